#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace Wxn8_SettingRZK {

/**
 * A page of the setup wizard, named after its class; its resource item in SettingRZK.xml has the same id. The
 * wizard and the summary page call Init when the page is entered, Validate when the user moves forward, and Reset
 * before they read the one-line answer pSummary. A page that asks nothing keeps the defaults.
 */
class SetupPage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString pSummary READ pSummary WRITE setPSummary)
    Q_PROPERTY(bool Initialized READ Initialized WRITE setInitialized)

public:
    explicit SetupPage(const QString& name, QWidget* parent = nullptr);

    virtual QString pSummary() { return m_summary; }
    void setPSummary(const QString& summary) { m_summary = summary; }
    bool Initialized() const { return m_initialized; }
    void setInitialized(bool initialized) { m_initialized = initialized; }

    Q_INVOKABLE virtual void Init() { m_initialized = true; }
    Q_INVOKABLE virtual void Reset() {}
    Q_INVOKABLE virtual void Validate() {}
    /** Whether the last Validate wrote an answer (an option such as "help me decide" writes none). */
    virtual bool wroteAnswer() const { return true; }
    /** The chosen option from 1, 0 while none; pages without options answer 0. */
    virtual qint16 chosenOption() { return 0; }

protected:
    QString m_summary;
    bool m_initialized = false;
};

} // namespace Wxn8_SettingRZK
