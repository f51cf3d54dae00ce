/*
 * Tests how edition descriptions are collected, shown as tabs and used to start an edition. The
 * table-driven cases feed small XML documents to the collector and compare the keys and titles
 * that win. The window tests set up a ShellMachine, register editions on it, call InitTemplates,
 * and only then construct and Load the window, whose widgets they find by object name. That order
 * matters, since each stage works on what the one before it set up. The template collection is a
 * process-wide instance and the environment is shared too, so a test that changes a variable for a
 * started program puts it back afterwards.
 */
#include "ShellMachine.h"

#include "WXN8_App/Shell/AppManagerApp.h"
#include "WXN8_App/Shell/AppManagerDescriptions.h"
#include "WXN8_App/Shell/frmAppManager.h"

#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::AppManagerDescriptions;
using WXN8_App::frmAppManager;

namespace {

// The window's description viewer is a browser engine: it runs as root without a sandbox or GPU here, and its
// set-up has to come before the application object.
const bool kBrowserEngineReady = [] {
    // An empty variable counts as unset here, so a value given by whoever starts the tests is
    // kept.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    // Comes after both variables are set, so that the set-up already runs with them in the
    // environment.
    platform::html::prepareWebEngine();
    return true;
}();

// Wraps the items in one root element, because an XML document can have only one and a case may
// list several items.
platform::xml::XmlDocument descriptionDocument(const QString& items)
{
    platform::xml::XmlDocument document;
    document.loadXML(u"<appmanager>"_s + items + u"</appmanager>"_s);
    return document;
}

struct Source
{
    // The id of the edition that supplies the items; an item with this same id counts as the
    // edition describing itself and may replace an earlier entry.
    const char* ownId;
    const char* items;
};

struct DescriptionCase
{
    const char* name;
    std::vector<Source> sources;
    // "key=title" per collected description, in order
    QStringList expected;
};

void PrintTo(const DescriptionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case feeds its sources in order. In ReplacementKeepsThePlace, the first source gives
// A.x=first and B.y=b; the second, whose own id is A.x, then changes only the title, so A.x=own
// still stands before B.y. An id list is split at the comma alone: 'A.x,B.' gives the keys A.x and
// B., while a blank after the comma becomes part of the next key.
const DescriptionCase kDescriptionCases[] = {
    {"FirstDescriptionWins",
     {{"", "<item id='A.x'><title>one</title></item><item id='A.x'><title>two</title></item>"}},
     {"A.x=one"}},
    {"OwnDescriptionReplacesAnEarlierOne",
     {{"B.y", "<item id='A.x'><title>B on A</title></item>"}, {"A.x", "<item id='A.x'><title>A on A</title></item>"}},
     {"A.x=A on A"}},
    {"AnotherEditionsDescriptionDoesNotReplace",
     {{"A.x", "<item id='A.x'><title>A on A</title></item>"}, {"B.y", "<item id='A.x'><title>B on A</title></item>"}},
     {"A.x=A on A"}},
    {"OneItemForTwoEditionsGivesTwoEntries",
     {{"", "<item id='A.x,B.'><title>both</title></item>"}},
     {"A.x=both", "B.=both"}},
    {"BlanksAfterTheCommaStay", {{"", "<item id='A.x, B.y'><title>t</title></item>"}}, {"A.x=t", " B.y=t"}},
    {"ReplacementKeepsThePlace",
     {{"", "<item id='A.x'><title>first</title></item><item id='B.y'><title>b</title></item>"},
      {"A.x", "<item id='A.x'><title>own</title></item>"}},
     {"A.x=own", "B.y=b"}},
};

class Descriptions : public ::testing::TestWithParam<DescriptionCase>
{
};

TEST_P(Descriptions, CollectTheWinningDescriptionPerEdition)
{
    AppManagerDescriptions descriptions;
    // Keeps every document alive until the descriptions have been read back, so the result does
    // not depend on whether the collector copies the nodes.
    std::vector<platform::xml::XmlDocument> documents;
    for (const Source& source : GetParam().sources) {
        documents.push_back(descriptionDocument(QString::fromUtf8(source.items)));
        descriptions.collect(documents.back().documentElement(), QString::fromUtf8(source.ownId));
    }
    QStringList collected;
    // Positions count from 1, so the loop includes count() itself.
    for (qsizetype i = 1; i <= descriptions.count(); ++i) {
        const QString key = descriptions.keyAt(i);
        collected << key + u'=' + descriptions.item(key).selectSingleNode(u"title"_s).text();
    }
    EXPECT_EQ(collected, GetParam().expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, Descriptions, ::testing::ValuesIn(kDescriptionCases), testsupport::CaseName{});

// Reads the tab captions in row order. The expected texts in the tests begin with a blank because
// the captions do.
QStringList tabTexts(const frmAppManager& window)
{
    QStringList texts;
    const auto* tabs = window.findChild<QListWidget*>(u"Tabs"_s);
    for (int row = 0; row < tabs->count(); ++row)
        texts << tabs->item(row)->text();
    return texts;
}

// Polls for a file that another process writes: up to 300 waits of 100 ms, about 30 seconds. The
// final check decides, so a file that appears during the last wait still counts.
bool waitForFile(const QString& path)
{
    for (int i = 0; i < 300 && !QFileInfo::exists(path); ++i)
        QThread::msleep(100);
    return QFileInfo::exists(path);
}

// Writes a shell script that leaves a file named "started" in its own folder, whatever the working
// directory is, as proof that it ran. The folder must already exist, and without the execute
// permission the script could not be started directly.
void makeLauncher(const QString& folder)
{
    QFile launcher(folder + u"/Launcher"_s);
    launcher.open(QIODevice::WriteOnly);
    launcher.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    launcher.close();
    launcher.setPermissions(launcher.permissions() | QFileDevice::ExeOwner);
}

TEST(AppManager, WithoutEditionsTheProgramsDescriptionsShowAndRunIsOff)
{
    ShellMachine machine;
    frmAppManager window(testsupport::built(u"WXN8_App"_s));
    window.Load();
    EXPECT_EQ(tabTexts(window), QStringList({u" WXN8 Plan Writer"_s}));
    EXPECT_FALSE(window.findChild<QPushButton*>(u"cmdRun"_s)->isEnabled());
    EXPECT_EQ(window.findChild<QLabel*>(u"lblHeader"_s)->text(), "Small Business Plan");
    EXPECT_EQ(window.windowTitle(), "Plan Writer Editions");
    EXPECT_TRUE(window.shownHtml().startsWith(u"<p><b>Small Business Plan</b> guides you"_s));
}

// Covers both ways of starting: FRE through a script that leaves a marker file, then SBP through
// the real program, recognised by the LastUse value it records.
TEST(AppManager, EditionsDescribeThemselvesAndRunStartsThemThroughTheirLauncherOrThisProgram)
{
    ShellMachine machine;
    const QString folder = machine.copyFirstRunEdition(u"FRE"_s, {});
    machine.registerEdition(u"FRE"_s, folder);
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    WXN8_Template::GlobalTemplates::instance().InitTemplates();

    frmAppManager window(testsupport::built(u"WXN8_App"_s));
    window.Load();
    // FRE's description of SBP came first, but SBP's own description replaces it.
    EXPECT_EQ(tabTexts(window), QStringList({u" First Run Planner"_s, u" WXN8 Plan Writer"_s}));
    auto* run = window.findChild<QPushButton*>(u"cmdRun"_s);
    EXPECT_TRUE(run->isEnabled());
    ASSERT_TRUE(window.edition(u"FRE.trial"_s));
    EXPECT_EQ(window.edition(u"FRE.trial"_s)->GetAppPath(), folder + u"/Launcher"_s);

    // An edition's own launcher goes first.
    makeLauncher(folder);
    // Run takes no argument: it starts the edition whose tab is shown, so the tab has to be chosen
    // first.
    window.ShowTab(u"FRE.trial"_s);
    EXPECT_TRUE(run->isEnabled());
    window.Run();
    EXPECT_TRUE(QFileInfo::exists(folder + u"/started"_s) || waitForFile(folder + u"/started"_s));

    // The staged edition's own launcher starts the program that the machine records, on the edition, as the tab
    // says: here unattended, so that the run ends.
    common::RegAPI::SetValue(Hive::Machine,
                             u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WXN8_App.exe"_s,
                             QString(),
                             testsupport::built(u"WXN8_App/WXN8_App"_s),
                             common::RegAPI::String);
    machine.setMachine(u"Version"_s, QStringLiteral(WXN8_VERSION));
    window.ShowTab(u"SBP.standard"_s);
    EXPECT_EQ(window.findChild<QLabel*>(u"lblHeader"_s)->text(), "Small Business Plan");
    EXPECT_EQ(window.shownHtml(), "<p> WXN8 Plan Writer is installed on this computer. Click Run to start it.</p>");
    EXPECT_TRUE(run->isEnabled());
    // The started program inherits this environment, so the answers must be set before Run and are
    // removed straight after it, lest they reach later tests.
    qputenv("WXN8_TEST_ANSWERS", "no");
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    window.Run();
    qunsetenv("WXN8_TEST_ANSWERS");
    // Restores the earlier state: a variable that was unset is removed again rather than left
    // behind as an empty one.
    if (sandbox.isEmpty())
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    else
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    for (int i = 0; i < 600 && machine.value(Hive::User, u"LastUse"_s, u"SBP"_s) == u"<none>"_s; ++i)
        QThread::msleep(100);
    EXPECT_NE(machine.value(Hive::User, u"LastUse"_s, u"SBP"_s), u"<none>"_s) << "the program did not start SBP";

    window.show();
    QDir().mkpath(testsupport::built(u"screenshots"_s));
    EXPECT_TRUE(window.grab().save(testsupport::built(u"screenshots/frmAppManager.png"_s)));
}

TEST(AppManager, OlderEditionIsReachedThroughADescriptionWithAnEmptyMode)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString folder = machine.path("work") + u"/old"_s;
    QDir().mkpath(folder);
    makeLauncher(folder);
    // Registers OLD under the key for core version 7 instead of through registerEdition, with its
    // folder as the value; the launcher path expected below is built from that folder.
    common::RegAPI::SetValue(
        Hive::Machine, WXN8_App::AppManagerApp::registryKey(7) + u"\\OLD"_s, QString(), folder, common::RegAPI::String);
    WXN8_Template::GlobalTemplates::instance().InitTemplates();

    frmAppManager window(testsupport::built(u"WXN8_App"_s));
    window.Load();
    // The key is the edition id, a dot and the mode; with an empty mode the dot remains.
    const auto* old = window.edition(u"OLD."_s);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->CoreVersion(), 7);
    EXPECT_EQ(old->GetAppPath(), folder + u"/Launcher"_s);
    EXPECT_TRUE(old->canRun());
}

TEST(AppManager, ATemplateBelowAnEditionAddsNoTab)
{
    ShellMachine machine;
    machine.registerEdition(u"FRE"_s, machine.firstRunEdition());
    // The copy gets an id of its own, FRE as its parent and a description key FRE.other, which
    // would show up as a further tab if child templates were collected.
    const QString child = machine.copyFirstRunEdition(u"child"_s,
                                                      {{u"id=\"FRE\""_s, u"id=\"FREX\""_s},
                                                       {u"<parentid></parentid>"_s, u"<parentid>FRE</parentid>"_s},
                                                       {u"FRE.trial"_s, u"FRE.other"_s}});
    machine.registerEdition(u"FREX"_s, child);
    WXN8_Template::GlobalTemplates::instance().InitTemplates();
    // Makes sure the child was really loaded; otherwise its missing tab would prove nothing.
    ASSERT_EQ(WXN8_Template::GlobalTemplates::instance().Templates()->count(), 2);

    frmAppManager window(testsupport::built(u"WXN8_App"_s));
    window.Load();
    EXPECT_FALSE(window.descriptions().contains(u"FRE.other"_s));
    // SBP is not registered here, so FRE's description of it is not replaced and supplies the
    // second tab.
    EXPECT_EQ(tabTexts(window), QStringList({u" First Run Planner"_s, u" Not the small business plan"_s}));
}

TEST(AppManagerApp, AnUnregisteredEditionHasNoLauncher)
{
    ShellMachine machine;
    WXN8_App::AppManagerApp app;
    app.setEditionID(u"GONE"_s);
    EXPECT_EQ(app.GetAppPath(), "");
    EXPECT_FALSE(app.canRun());
    // Asks again with an explicit core version, so that the lookup for an older edition is also
    // seen to give an empty path.
    app.setCoreVersion(5);
    EXPECT_EQ(app.GetAppPath(), "");
}

} // namespace
