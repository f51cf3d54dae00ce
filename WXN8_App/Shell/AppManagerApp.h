#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace WXN8_App {

/** One installed edition as the application manager starts it: its core version, edition id and mode. */
class AppManagerApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint16 CoreVersion READ CoreVersion WRITE setCoreVersion)
    Q_PROPERTY(QString EditionID READ EditionID WRITE setEditionID)
    Q_PROPERTY(QString Mode READ Mode WRITE setMode)

public:
    explicit AppManagerApp(QObject* parent = nullptr);

    qint16 CoreVersion() const { return m_coreVersion; }
    void setCoreVersion(qint16 value) { m_coreVersion = value; }
    QString EditionID() const { return m_editionId; }
    void setEditionID(const QString& value) { m_editionId = value; }
    QString Mode() const { return m_mode; }
    void setMode(const QString& value) { m_mode = value; }
    /** EditionID + "." + Mode. */
    Q_INVOKABLE QString ID() const;
    /** The edition's launcher: its registered folder + "/Launcher"; empty when the edition is not registered. */
    Q_INVOKABLE QString GetAppPath() const;
    /** True when GetAppPath names a program that exists and can be run. */
    bool canRun() const;

    /** The machine key under which editions of that core version are registered; empty for another version. */
    static QString registryKey(qint16 coreVersion);

private:
    qint16 m_coreVersion = 8;
    QString m_editionId;
    QString m_mode;
};

} // namespace WXN8_App
