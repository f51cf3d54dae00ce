/*
 * Tests the diagnostics from a single component up to the built program. The parameterized test
 * gives CheckComponent() one component at a time and records the statuses its row goes through.
 * The other tests first set up a DiagMachine, which points the home and settings variables at
 * temporary folders, and then look at the rows, the saved report, the mail arguments or the output
 * of a child process. The variables belong to the whole process, so a DiagMachine has to exist
 * before the code that reads them runs, and it puts them back at its end.
 */
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include "WXN8_Diag/ComponentTable.h"
#include "WXN8_Diag/WXN8_VersionChecker.h"
#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtWidgets/QTreeWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace WXN8_Diag;
using common::RegAPI::Hive;

namespace {

/** A machine of its own (home, settings) with the built program recorded in a folder named "R&D <1>". */
struct DiagMachine
{
    // Removed with everything in it when the struct is destroyed.
    QTemporaryDir root;
    QByteArray saved[4];
    static constexpr const char* kNames[4] = {"HOME", "WXN8_MACHINE_SETTINGS", "WXN8_USER_SETTINGS", "XDG_CACHE_HOME"};
    QString program;

    DiagMachine()
    {
        // Each variable gets a folder of its own name below the root, so HOME becomes root/HOME,
        // which is what home() returns.
        for (int i = 0; i < 4; ++i) {
            saved[i] = qgetenv(kNames[i]);
            const QString folder = root.path() + u'/' + QString::fromLatin1(kNames[i]);
            QDir().mkpath(folder);
            qputenv(kNames[i], folder.toUtf8());
        }
        // The "&", "<", ">" and space in the name end up in the report's paths and show whether
        // they are escaped.
        const QString folder = root.path() + u"/R&D <1>"_s;
        QDir().mkpath(folder);
        program = folder + u"/WXN8_App"_s;
        // The copy keeps the file's permissions, so it still passes the executable check.
        QFile::copy(testsupport::built(u"WXN8_App/WXN8_App"_s), program);
        // Stored in the unnamed value, where build() looks for a program's path. No path is
        // recorded for the update program, and one test relies on that.
        setMachine(u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WXN8_App.exe"_s, QString(), program);
        setMachine(common::AppGlobal::ProductKey(), u"Version"_s, u"8.0.0"_s);
        // Differs from the product's 8.0.0, so a mix-up of the two version fields would be
        // noticed.
        setMachine(common::AppGlobal::SettingsKey(u"SBP"_s), u"Version"_s, u"2.00"_s);
    }
    // Restores the variables for the tests that follow; one that was unset before is unset again.
    ~DiagMachine()
    {
        for (int i = 0; i < 4; ++i) {
            if (saved[i].isEmpty())
                qunsetenv(kNames[i]);
            else
                qputenv(kNames[i], saved[i]);
        }
    }
    static void setMachine(const QString& key, const QString& name, const QString& value)
    {
        common::RegAPI::SetValue(Hive::Machine, key, name, value, common::RegAPI::String);
    }
    QString home() const { return root.path() + u"/HOME"_s; }
};

/** The row of the component whose name is `name`; empty when there is none. */
QStringList rowNamed(const WXN8_VersionChecker& checker, const QString& name)
{
    // value(0) gives an empty string for a row without texts instead of failing.
    for (int i = 0; i < checker.rowCount(); ++i) {
        if (checker.row(i).value(0) == name)
            return checker.row(i);
    }
    return {};
}

// Holds a function rather than a finished component, so that the component is made inside the test
// and not while the program's static data is being set up.
struct ComponentCase
{
    const char* name;
    std::function<std::shared_ptr<IComponent>()> make;
    QStringList statuses; // what the row shows one after another, each as a part of the status
};

// A missing file goes through one status, because the check ends before the test starts. The
// others show the testing status first and then their result.
const ComponentCase kComponentCases[] = {
    {"MissingFile",
     [] { return std::make_shared<LibraryComponent>(u"Gone"_s, u"/nonexistent/libgone.so.1"_s); },
     {u"File not found"_s}},
    {"LibraryThatDoesNotLoad",
     [] { return std::make_shared<LibraryComponent>(u"Broken"_s, testsupport::fixture(u"libbroken.so"_s)); },
     {u"Testing"_s, u"libbroken.so"_s}},
    {"ProgramThatIsNoProgram",
     [] { return std::make_shared<ProgramComponent>(u"Script"_s, testsupport::fixture(u"notaprogram.sh"_s), u"1"_s); },
     {u"Testing"_s, u"The file is not a program that can be run."_s}},
    {"FolderWithoutDictionaries",
     [] { return std::make_shared<FileComponent>(u"Words"_s, testsupport::fixture(u"nodictionaries"_s), u"*.dic"_s); },
     {u"Testing"_s, u"The folder holds no spelling dictionary."_s}},
    {"UnknownFontFamily",
     [] {
         // The file exists, though it is no font, so the check gets past the file and fails on the
         // family name alone.
         return std::make_shared<FontComponent>(u"Font"_s, testsupport::fixture(u"libbroken.so"_s), u"No Such Face"_s);
     },
     {u"Testing"_s, u"The font system does not know the font family No Such Face."_s}},
    {"PresentFile",
     [] { return std::make_shared<FileComponent>(u"Readme"_s, testsupport::fixture(u"nodictionaries/README"_s)); },
     {u"Testing"_s, u"Functioning"_s}},
};

class CheckedComponent : public ::testing::TestWithParam<ComponentCase>
{
};

} // namespace

TEST_P(CheckedComponent, ShowsTheStatusesOfItsCheckInTurn)
{
    // Each change of the status is noted as it happens, since the row itself keeps only the last
    // one.
    const ComponentCase& c = GetParam();
    WXN8_VersionChecker checker;
    QStringList shown;
    QAbstractItemModel* rows = checker.findChild<QTreeWidget*>()->model();
    // Connected before the check starts, or the first status would be missed.
    QObject::connect(rows, &QAbstractItemModel::dataChanged, [&] {
        const QString status = checker.row(0).value(1);
        // One check raises this signal many times: the name, file and version change while the
        // status is still empty, and the tool tip repeats a status already noted. Both are
        // skipped. With nothing noted yet the index is -1, for which value() gives an empty
        // string.
        if (!status.isEmpty() && shown.value(shown.size() - 1) != status)
            shown << status;
    });
    const auto component = c.make();
    checker.CheckComponent(*component);
    ASSERT_EQ(checker.rowCount(), 1);
    // Ends the test when the counts differ, so the loop below cannot index past the shorter list.
    ASSERT_EQ(shown.size(), c.statuses.size()) << shown.join(u" | "_s).toStdString();
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].contains(c.statuses[i])) << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(checker.row(0).value(2), component->Filename());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, CheckedComponent, ::testing::ValuesIn(kComponentCases), testsupport::CaseName{});

TEST(Diagnostics, ListsTheProgramItsLibrariesAndTheirVersions)
{
    DiagMachine machine;
    WXN8_VersionChecker checker;
    checker.TestComponents(u"SBP"_s);

    const QStringList program = rowNamed(checker, u"Plan Writer program"_s);
    // Compares the whole row: name, status, path and version, the last being the one recorded for
    // the machine.
    EXPECT_EQ(program, QStringList({u"Plan Writer program"_s, u"Functioning"_s, machine.program, u"8.0.0"_s}));
    const QStringList document = rowNamed(checker, u"Library libWXN8_Document.so"_s);
    ASSERT_FALSE(document.isEmpty());
    EXPECT_EQ(document.value(1), u"Functioning"_s);
    // One of our own libraries, so it carries the version built in, not one taken from its file
    // name.
    EXPECT_EQ(document.value(3), QStringLiteral(WXN8_VERSION));
    const QStringList core = rowNamed(checker, u"Library libQt6Core.so.6"_s);
    EXPECT_EQ(core.value(1), u"Functioning"_s);
    // Only the start is compared, as the rest depends on the Qt installed. The number comes from
    // the name of the file the link leads to.
    EXPECT_TRUE(core.value(3).startsWith(u"6."_s)) << core.value(3).toStdString();
    EXPECT_FALSE(rowNamed(checker, u"Library libQt6WebEngineCore.so.6"_s).isEmpty());
    // Only their presence is checked: whether they work depends on what the computer has
    // installed.
    for (const char* name : {"Spelling dictionaries", "Printing", "PDF viewer", "Mail program"})
        EXPECT_FALSE(rowNamed(checker, QString::fromUtf8(name)).isEmpty()) << name;
    // With no path recorded the file name is empty, so the check stops before the test.
    EXPECT_EQ(rowNamed(checker, u"Update Manager"_s).value(1), u"File not found"_s);

    const int rows = checker.rowCount();
    checker.TestComponents(u"SBP"_s);
    // Would be twice as many if the list were not cleared at the start of a run.
    EXPECT_EQ(checker.rowCount(), rows) << "a second run lists the components again, once";
    checker.resize(900, 600);
    checker.grab().save(testsupport::built(u"WXN8_Diag/tests/WXN8_VersionChecker.png"_s));
}

TEST(Diagnostics, TheReportIsWellFormedWithAPathHoldingAnAmpersand)
{
    DiagMachine machine;
    WXN8_VersionChecker checker;
    // Before any run the report is just the root element with two empty versions.
    EXPECT_EQ(checker.GetReport().trimmed(), u"<dependencies Version=\"\" CoreVersion=\"\"/>"_s);
    // No version is recorded for this edition, so the edition's field shows the error text while
    // the product's version is still found.
    checker.TestComponents(u"NOPE"_s);
    QString said;
    // Set before saving, since a message box would wait for a click that never comes.
    checker.setMessageHook([&](const QString& text) { said = text; });

    checker.SaveReport();

    EXPECT_EQ(said, u"The report was saved to your desktop"_s);
    platform::xml::XmlDocument report;
    // The desktop is looked for under the temporary home. Loading fails if the path was written
    // without escaping.
    ASSERT_TRUE(report.load(machine.home() + u"/Desktop/report.xml"_s));
    const platform::xml::XmlNode root = report.documentElement();
    EXPECT_EQ(root.nodeName(), u"dependencies"_s);
    EXPECT_EQ(root.attribute(u"Version"_s), u"Version Error."_s);
    EXPECT_EQ(root.attribute(u"CoreVersion"_s), u"8.0.0"_s);
    // The main program is the first component listed, so it is the first element of the report.
    const platform::xml::XmlNode first = root.firstChild();
    EXPECT_EQ(first.attribute(u"Path"_s), machine.program);
    EXPECT_EQ(first.attribute(u"Version"_s), u"8.0.0"_s);
    EXPECT_EQ(first.text(), u"Functioning"_s);
    // One File element for each row, none lost or added.
    EXPECT_EQ(report.documentElement().selectNodes(u"File"_s).length(), checker.rowCount());
}

TEST(Diagnostics, EmailingAttachesTheReportToANewMailToSupport)
{
    DiagMachine machine;
    QTemporaryDir captured;
    const QByteArray path = qgetenv("PATH");
    // The fixtures' folder is put in front, so its xdg-email is found before one of the system;
    // the rest of the PATH stays in use for the other lookups.
    qputenv("PATH", QByteArray(WXN8_FIXTURES_DIR "/bin:") + path);
    qputenv("WXN8_CAPTURE", (captured.path() + u"/args"_s).toUtf8());
    WXN8_VersionChecker checker;
    checker.TestComponents(u"SBP"_s);

    checker.EmailReport();

    // Can be restored at once: the program has been looked up and started by the time
    // EmailReport() returns.
    qputenv("PATH", path);
    QFile arguments(captured.path() + u"/args"_s);
    // The mail program is started detached, so there is no process to wait for. Its output file is
    // awaited instead, for at most 300 times 100 ms, or 30 seconds.
    for (int i = 0; i < 300 && !arguments.exists(); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(arguments.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The arguments are captured one to a line, so the line after "--attach" is the path of the
    // report.
    const qsizetype attach = lines.indexOf(u"--attach"_s);
    ASSERT_GE(attach, 0) << lines.join(u' ').toStdString();
    EXPECT_EQ(lines.last(), u"support@quendral.example"_s);
    platform::xml::XmlDocument report;
    // Loads the attached file itself, which shows that it exists and can be read after the call.
    ASSERT_TRUE(report.load(lines.value(attach + 1)));
    EXPECT_EQ(report.documentElement().firstChild().attribute(u"Path"_s), machine.program);
}

TEST(Diagnostics, TheProgramShowsItsTableAndPrintsTheReport)
{
    DiagMachine machine;
    QTemporaryDir pictures;
    QProcess diag;
    // Taken after the DiagMachine is made, so the child process sees the temporary home and
    // settings too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty value will do: the program only asks whether the variable is set.
    environment.insert(u"WXN8_TEST_ANSWERS"_s, QString());
    environment.insert(u"WXN8_TEST_SCREENSHOTS"_s, pictures.path());
    // Draws without a display, so the test also runs where there is none.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    diag.setProcessEnvironment(environment);
    diag.start(testsupport::built(u"WXN8_Diag/WXN8_Diag"_s), {u"/id=SBP"_s});
    // Allows two minutes, as the child loads and tests each library in the list.
    ASSERT_TRUE(diag.waitForFinished(120000));
    EXPECT_EQ(diag.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(diag.readAllStandardError()).contains(u"window frmDiag"_s));
    platform::xml::XmlDocument report;
    // Parses the whole of standard output, so anything printed there besides the report would make
    // this fail.
    ASSERT_TRUE(report.loadBytes(diag.readAllStandardOutput()));
    EXPECT_EQ(report.documentElement().attribute(u"Version"_s), u"2.00"_s);
    EXPECT_EQ(report.documentElement().firstChild().attribute(u"Path"_s), machine.program);
    const QImage picture(pictures.path() + u"/WXN8_Diag.png"_s);
    EXPECT_FALSE(picture.isNull());
    // Kept in the build folder, because the temporary one is deleted when the test ends.
    picture.save(testsupport::built(u"WXN8_Diag/tests/WXN8_Diag.png"_s));
}
