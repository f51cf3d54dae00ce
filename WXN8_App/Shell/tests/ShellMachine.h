#pragma once

#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"
#include "testsupport/ProgramsOfAFolder.h"

#include "WXN8_App/Helper/AppTexts.h"

#include "WXN8_Template/GlobalTemplates.h"
#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "common/ResourcesGlobal.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

namespace shelltest {

using common::RegAPI::Hive;

/** What one run of the program left: exit code and what it wrote to standard error. */
struct RunResult
{
    int exitCode = -1;
    QString errors;
    qint64 pid = 0;
    bool contains(const QString& text) const { return errors.contains(text); }
};

/**
 * A machine of its own: home, settings of both scopes and the common data folder in one temporary folder,
 * pointed to by the environment that the tests and the program read. Editions are registered as an installer
 * does; the program runs unattended with scripted answers.
 */
class ShellMachine
{
public:
    ShellMachine()
    {
        const QString root = m_root.path();
        for (const char* sub : {"home", "machine", "user", "common", "work", "tmp"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        const char* names[] = {"HOME", "WXN8_MACHINE_SETTINGS", "WXN8_USER_SETTINGS", "WXN8_COMMON_DATA"};
        for (int i = 0; i < 4; ++i)
            m_saved[i] = qgetenv(names[i]);
        qputenv("HOME", path("home").toUtf8());
        qputenv("WXN8_MACHINE_SETTINGS", path("machine").toUtf8());
        qputenv("WXN8_USER_SETTINGS", path("user").toUtf8());
        qputenv("WXN8_COMMON_DATA", path("common").toUtf8());
        WXN8_App::appResources().setLibraryFolder(testsupport::built(QStringLiteral("WXN8_App")));
        WXN8_Template::GlobalTemplates::instance().setTemplates(nullptr);
    }

    ~ShellMachine()
    {
        // What a test's program started on its own (an edition run from the manager) may still be closing, and it
        // writes into this machine.
        testsupport::endDetachedProgramsWithEnvironment("WXN8_USER_SETTINGS=" + path("user").toUtf8());
        WXN8_Template::GlobalTemplates::instance().setTemplates(nullptr);
        const char* names[] = {"HOME", "WXN8_MACHINE_SETTINGS", "WXN8_USER_SETTINGS", "WXN8_COMMON_DATA"};
        for (int i = 0; i < 4; ++i) {
            if (m_saved[i].isEmpty())
                qunsetenv(names[i]);
            else
                qputenv(names[i], m_saved[i]);
        }
    }

    QString path(const char* relative) const { return m_root.path() + u'/' + QString::fromLatin1(relative); }

    /** Registers the edition folder under its template id. */
    void registerEdition(const QString& id, const QString& folder)
    {
        common::RegAPI::SetValue(
            Hive::Machine, common::AppGlobal::SettingsKey(id), QString(), folder, common::RegAPI::String);
    }
    QString sampleEdition() const { return testsupport::built(QStringLiteral("templates/SmallBusinessPlan")); }
    /** The sample edition registered as SBP on a machine past its first run: no update check, no first-run dialog. */
    void registerSampleEdition()
    {
        registerEdition(QStringLiteral("SBP"), sampleEdition());
        setMachine(QStringLiteral("RanOnce"), QStringLiteral("-1"));
        setMachine(QStringLiteral("WebUpdate"), QStringLiteral("0"));
        setMachine(QStringLiteral("FMK"), QStringLiteral("0"));
    }
    /** Copies `source` to `target`, which the test may then write, as a user's own file is. */
    static bool copyWritable(const QString& source, const QString& target)
    {
        if (!QFile::copy(source, target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return true;
    }
    /** A writable copy of the sample edition's plan in the work folder under that file name; empty on failure. */
    QString copySamplePlan(const QString& fileName) const
    {
        const QString plan = path("work") + u'/' + fileName;
        return copyWritable(sampleEdition() + QStringLiteral("/default.xml"), plan) ? plan : QString();
    }
    /** A writable copy of the edition's sample `name` with its workbook beside it in the work folder; the plan's path, empty on failure. */
    QString copySample(const QString& name) const
    {
        const QString plan = path("work") + u'/' + name;
        for (const QString& extension : {QStringLiteral(".sbp"), QStringLiteral(".xlsx")}) {
            QFile::remove(plan + extension);
            if (!copyWritable(sampleEdition() + QStringLiteral("/Samples/") + name + extension, plan + extension))
                return QString();
        }
        return plan + QStringLiteral(".sbp");
    }
    /** Puts a copy of the bakery sample's own workbook beside `plan`: the plan then opens on a model with figures. */
    bool copyBakeryWorkbookBeside(const QString& plan) const
    {
        const QString book = plan.left(plan.lastIndexOf(u'.')) + QStringLiteral(".xlsx");
        QFile::remove(book);
        return copyWritable(sampleEdition() + QStringLiteral("/Samples/HarbourStreetBakery.xlsx"), book);
    }
    /**
     * The bakery sample loaded into a word-processor plan by plantool's `todoc` with `options` ("--markup",
     * "--publish"), written in the work folder under `fileName`; empty when the tool failed.
     */
    QString sampleWordProcessorPlan(const QStringList& options, const QString& fileName) const
    {
        const QString document = path("work") + u'/' + fileName;
        QProcess tool;
        tool.start(testsupport::built(QStringLiteral("WXN8_PlanData/tests/tools/plantool/plantool")),
                   QStringList{QStringLiteral("todoc")}
                       << options << sampleEdition() + QStringLiteral("/Samples/HarbourStreetBakery.sbp") << document);
        if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return QString();
        return document;
    }
    QString firstRunEdition() const { return testsupport::fixture(QStringLiteral("FirstRunEdition")); }

    void setMachine(const QString& name, const QString& value)
    {
        common::RegAPI::SetValue(Hive::Machine, common::AppGlobal::ProductKey(), name, value, common::RegAPI::String);
    }
    /** A value under the product key (or its sub-key), or "<none>". */
    QString value(Hive hive, const QString& name, const QString& subKey = QString()) const
    {
        QString text;
        if (!common::RegAPI::QueryValue(hive, common::AppGlobal::SettingsKey(subKey), name, text))
            return QStringLiteral("<none>");
        return text;
    }

    /** A fake update manager that appends each command line it gets to a file; registered as the real one. */
    void installUpdateManager()
    {
        const QString script = path("work") + QStringLiteral("/update-manager");
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\necho \"started:$*\" >> \"$(dirname \"$0\")/update-manager.log\"\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        common::RegAPI::SetValue(
            Hive::Machine,
            QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Wxn8_Update.exe"),
            QString(),
            script,
            common::RegAPI::String);
    }
    /** The update manager's starts so far; waits a little for a detached start to write. */
    QString updateManagerStarts(bool expectSome) const
    {
        QFile log(path("work") + QStringLiteral("/update-manager.log"));
        for (int i = 0; expectSome && i < 300 && !log.exists(); ++i)
            QThread::msleep(100);
        if (!log.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(log.readAll()).trimmed();
    }

    /** A copy of the first-run edition in the work folder, with each (from, to) text replaced in its files. */
    QString copyFirstRunEdition(const QString& name, const QList<QPair<QString, QString>>& replacements) const
    {
        const QString folder = path("work") + u'/' + name;
        QDir().mkpath(folder);
        const QDir fixture(firstRunEdition());
        for (const QString& file : fixture.entryList(QDir::Files)) {
            QFile source(fixture.filePath(file));
            source.open(QIODevice::ReadOnly);
            QByteArray bytes = source.readAll();
            if (file.endsWith(QStringLiteral(".xml"))) {
                QString text = QString::fromUtf8(bytes);
                for (const auto& [from, to] : replacements)
                    text.replace(from, to);
                bytes = text.toUtf8();
            }
            QFile target(folder + u'/' + file);
            target.open(QIODevice::WriteOnly);
            target.write(bytes);
        }
        return folder;
    }

    QString updatesFolder() const { return path("common") + QStringLiteral("/Quendral Software/8.0/Updates"); }

    /** What the program's runs left in their temporary folder. */
    QStringList temporaryEntries() const
    {
        return QDir(path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    /** Every line of the run logs in the user's log folder. */
    QString logLines() const
    {
        QString lines;
        QDirIterator it(path("home") + QStringLiteral("/.local/share/Quendral Software/8.0/Logs"), QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                lines += QString::fromUtf8(file.readAll());
        }
        return lines;
    }

    RunResult run(const QStringList& arguments, const QString& answers = QString(), const QString& actions = {}) const
    {
        QProcess process;
        start(process, arguments, answers, actions);
        RunResult result;
        if (process.waitForStarted())
            result.pid = process.processId();
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    /**
     * Starts the program, unattended unless `attended` (then it shows its windows and waits in its event loop as
     * for a user); `actions` (an element of action elements) run once it is up.
     */
    void start(QProcess& process,
               const QStringList& arguments,
               const QString& answers,
               const QString& actions,
               bool attended = false) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("wxn8.shell.info=true"));
        // A program killed by a test leaves its private folder here, not in the system's temporary folder.
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder.isEmpty() ? path("tmp") : temporaryFolder);
        if (!attended)
            environment.insert(QStringLiteral("WXN8_TEST_ANSWERS"), answers);
        if (!actions.isEmpty())
            environment.insert(QStringLiteral("WXN8_TEST_ACTIONS"), actions);
        if (!screenshots.isEmpty())
            environment.insert(QStringLiteral("WXN8_TEST_SCREENSHOTS"), screenshots);
        for (const auto& [name, value] : extraEnvironment)
            environment.insert(name, value);
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu --no-sandbox"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(path("work"));
        process.start(testsupport::built(QStringLiteral("WXN8_App/WXN8_App")), arguments);
    }

    /** A folder for a picture of each window the program names at the end of a run; none when empty. */
    QString screenshots;
    /** Variables set for the program on top of the test's own environment. */
    QList<QPair<QString, QString>> extraEnvironment;
    /** The program's temporary folder (TMPDIR) when not empty, else the machine's own. */
    QString temporaryFolder;

private:
    QTemporaryDir m_root;
    QByteArray m_saved[4];
};

} // namespace shelltest
