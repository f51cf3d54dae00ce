#pragma once

#include "testsupport/Fixtures.h"
#include "testsupport/ProgramsOfAFolder.h"

#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Update/Engine/UpdateSettings.h"
#include "common/AppGlobal.h"
#include "common/RegAPI.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

namespace updatetest {

using common::RegAPI::Hive;

/** What one run of a program left: its exit code and standard error. */
struct ProgramRun
{
    int exitCode = -1;
    QString errors;
};

/**
 * A machine of its own: home, settings of both scopes and the common data folder in one temporary folder, pointed
 * to by the environment that the libraries and the programs read.
 */
class UpdateMachine
{
public:
    UpdateMachine()
    {
        for (const char* sub : {"home", "machine", "user", "common", "work", "tmp", "pictures"})
            QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
        for (int i = 0; i < kNames; ++i) {
            m_saved[i] = qgetenv(kVariables[i]);
            qputenv(kVariables[i], path(kFolders[i]).toUtf8());
        }
        WXN8_Template::GlobalTemplates::instance().setTemplates(nullptr);
    }
    ~UpdateMachine()
    {
        // A program the manager started again after an update may still be closing: it writes into this machine.
        testsupport::endDetachedProgramsWithEnvironment("WXN8_USER_SETTINGS=" + path("user").toUtf8());
        WXN8_Template::GlobalTemplates::instance().setTemplates(nullptr);
        for (int i = 0; i < kNames; ++i) {
            if (m_saved[i].isEmpty())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], m_saved[i]);
        }
    }
    UpdateMachine(const UpdateMachine&) = delete;
    UpdateMachine& operator=(const UpdateMachine&) = delete;

    QString path(const char* relative) const { return m_root.path() + u'/' + QString::fromLatin1(relative); }

    void setMachine(const QString& name, const QString& value, const QString& subKey = QString()) const
    {
        common::RegAPI::SetValue(
            Hive::Machine, common::AppGlobal::SettingsKey(subKey), name, value, common::RegAPI::String);
    }
    /** A value under the product key (or its sub-key), or "<none>". */
    QString value(Hive hive, const QString& name, const QString& subKey = QString()) const
    {
        QString text;
        if (!common::RegAPI::QueryValue(hive, common::AppGlobal::SettingsKey(subKey), name, text))
            return QStringLiteral("<none>");
        return text;
    }
    /** Records a program's full path as an installer does. */
    void setProgramPath(const QString& program, const QString& path) const
    {
        common::RegAPI::SetValue(
            Hive::Machine, WXN8_Update::UpdateSettings::appPathKey(program), QString(), path, common::RegAPI::String);
    }
    /** Registers an edition folder under its template id, with its recorded content version. */
    void registerEdition(const QString& id, const QString& folder, const QString& version = QString()) const
    {
        common::RegAPI::SetValue(
            Hive::Machine, common::AppGlobal::SettingsKey(id), QString(), folder, common::RegAPI::String);
        if (!version.isEmpty())
            setMachine(QStringLiteral("Version"), version, id);
    }
    /** The bundled edition as the build stages it, launcher included. */
    static QString sampleEdition() { return testsupport::built(QStringLiteral("templates/SmallBusinessPlan")); }
    static QString mainProgram() { return testsupport::built(QStringLiteral("WXN8_App/WXN8_App")); }

    /** The environment of a program run on this machine, unattended and offscreen. */
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("wxn8.shell.info=true"));
        environment.insert(QStringLiteral("TMPDIR"), path("tmp"));
        environment.insert(QStringLiteral("WXN8_TEST_ANSWERS"), QString());
        environment.insert(QStringLiteral("WXN8_TEST_SCREENSHOTS"), path("pictures"));
        return environment;
    }
    ProgramRun run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(path("work"));
        process.start(program, arguments);
        ProgramRun result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private:
    static constexpr int kNames = 4;
    static constexpr const char* kVariables[kNames] = {
        "HOME", "WXN8_MACHINE_SETTINGS", "WXN8_USER_SETTINGS", "WXN8_COMMON_DATA"};
    static constexpr const char* kFolders[kNames] = {"home", "machine", "user", "common"};

    QTemporaryDir m_root;
    QByteArray m_saved[kNames];
};

} // namespace updatetest
