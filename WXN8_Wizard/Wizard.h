#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>

namespace WXN8_WizardFramework {
class Step;
class Wizard;
} // namespace WXN8_WizardFramework

namespace WXN8_Wizard {

class frmWizard;

/**
 * A wizard in a modal window of its own, built page by page: Init, AddControl of the first page, Show, and each
 * further page added from OnNext. Pages are widgets created by class name as children of the framework control;
 * Back drops the last one. One host object serves one run.
 */
class Wizard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool BackEnabled READ BackEnabled WRITE setBackEnabled)
    Q_PROPERTY(bool NextEnabled READ NextEnabled WRITE setNextEnabled)
    Q_PROPERTY(bool AtEnd READ AtEnd WRITE setAtEnd)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)

public:
    explicit Wizard(QObject* parent = nullptr);
    ~Wizard() override;

    std::shared_ptr<WXN8_WizardFramework::Step> CurrentStep() const;
    Q_INVOKABLE void Finish();
    /** Shows the window modally under that caption; returns once it has closed, by Finish, Cancel or its close box. */
    Q_INVOKABLE void Show(const QString& Title);
    /** Adds a page made from `ProgID` (or the one removed under that ID earlier); an empty ID becomes x1, x2... */
    Q_INVOKABLE void
    AddControl(const QString& ProgID, const QString& Title, const QString& ID = QString(), bool AutoShow = true);
    bool BackEnabled() const;
    void setBackEnabled(bool enabled);
    bool NextEnabled() const;
    void setNextEnabled(bool enabled);
    bool AtEnd() const;
    void setAtEnd(bool atEnd);
    Q_INVOKABLE void Init(const QString& LocaleID, const QString& Helpfile);
    Q_INVOKABLE void GoNext();
    Q_INVOKABLE void GoBack();
    /** Back until the first page. */
    Q_INVOKABLE void GoHome();
    Q_INVOKABLE bool StepExists(const QString& Key) const;
    bool Enabled() const;
    void setEnabled(bool enabled);
    /** Takes the step out, keeping its page for a later AddControl under the same ID. */
    Q_INVOKABLE void RemoveStep(const QString& Key);

    /** The window while it exists (for placing pages and screenshots). */
    frmWizard* window() const { return m_form; }
    /** The page control of the current step, or null. */
    QWidget* currentPage() const;

Q_SIGNALS:
    void OnNext();
    void OnBack();
    void OnHelp();
    void ShowStep();

private:
    WXN8_WizardFramework::Wizard& framework() const;

    QPointer<frmWizard> m_form;
    quint16 m_pageCount = 0;
};

} // namespace WXN8_Wizard
