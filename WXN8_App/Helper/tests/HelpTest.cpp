/*
 * Tests the help system at two levels: the project that reads a help folder, and the windows that
 * show it. The first half loads the sample edition's help pages and checks context ids, contents,
 * index, search and page paths without a window. The second half registers a help file for the
 * program and then opens windows through HelpLib, reading titles and text from the rendered page.
 * HelpLib reuses a window for the same folder, so the window fixture deletes open help windows
 * after a test.
 */
#include "HelperFakes.h"

#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/HelpProject.h"
#include "WXN8_App/Helper/frmHelp.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "platform/html/HtmlObject.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace helpertest;
using WXN8_App::HelpProject;
using WXN8_App::frmHelp;
namespace HelpLib = WXN8_App::HelpLib;

namespace {

// Both paths lead into the source tree, so the expected counts and titles below depend on the
// sample edition's pages and change with them.
const QString kEdition = sourceFolder(QStringLiteral("templates/SmallBusinessPlan"));
const QString kHelp = kEdition + QStringLiteral("/help");

class EditionHelp : public ::testing::Test
{
protected:
    // ASSERT in SetUp makes GoogleTest skip the test body when the folder can't be loaded.
    void SetUp() override { ASSERT_TRUE(project.load(kHelp)); }
    HelpProject project;
};

// An id that is missing from the context map gives an empty page name and no error.
TEST_F(EditionHelp, MapsContextIdsToPages)
{
    EXPECT_EQ(project.pageOf(738), QStringLiteral("welcome.htm"));
    EXPECT_EQ(project.pageOf(1046), QStringLiteral("examples.htm"));
    EXPECT_EQ(project.pageOf(555), QStringLiteral("glossary.htm"));
    EXPECT_TRUE(project.pageOf(4711).isEmpty());
    EXPECT_EQ(project.homePage(), QStringLiteral("welcome.htm"));
}

// Follows the topics of the contents and the index to a page path. An empty path means that the
// page does not exist in the folder, so a renamed page fails here under its old name.
TEST_F(EditionHelp, ContentsAndIndexNameOnlyPagesThatExist)
{
    ASSERT_EQ(project.contents().size(), 6);
    EXPECT_EQ(project.contents().first().title, QStringLiteral("Getting started"));
    EXPECT_EQ(project.contents().first().topics.first().page, QStringLiteral("welcome.htm"));
    int topics = 0;
    for (const HelpProject::Book& book : project.contents()) {
        for (const HelpProject::Topic& topic : book.topics) {
            ++topics;
            EXPECT_FALSE(project.pagePath(topic.page).isEmpty()) << topic.page.toStdString();
        }
    }
    EXPECT_EQ(topics, 26) << "every page of the context map has a place in the contents";
    ASSERT_GE(project.keywords().size(), 30);
    for (const HelpProject::Keyword& keyword : project.keywords()) {
        for (const HelpProject::Topic& topic : keyword.topics) {
            EXPECT_FALSE(project.pagePath(topic.page).isEmpty()) << topic.page.toStdString();
            EXPECT_FALSE(topic.title.isEmpty()) << topic.page.toStdString();
        }
    }
}

// A query with the title expected as the first hit; later hits are not compared, so the order of
// the results matters.
struct SearchCase
{
    const char* name;
    const char* words;
    const char* firstTitle; // "" when nothing is found
};

// "cash reserve" has to find a page holding both words, and three blanks hold no word at all and
// so find nothing, rather than matching every page.
const SearchCase kSearchCases[] = {
    {"OneWord", "thesaurus", "Finding another word"},
    {"AllWordsMustAppear", "cash reserve", "Planning the cash balance"},
    {"LetterCaseIgnored", "WORKING CAPITAL", "Glossary"},
    {"NoMatch", "zeppelin", ""},
    {"Blank", "   ", ""},
};

class HelpSearch : public EditionHelp, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(HelpSearch, FindsTopicsHoldingEveryWord)
{
    const auto hits = project.search(QString::fromLatin1(GetParam().words));
    // The empty title marks a query without hits. Returning here keeps first() from being called
    // on an empty list.
    if (!*GetParam().firstTitle) {
        EXPECT_TRUE(hits.isEmpty());
        return;
    }
    ASSERT_FALSE(hits.isEmpty());
    EXPECT_EQ(hits.first().topic.title, QString::fromLatin1(GetParam().firstTitle));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, HelpSearch, ::testing::ValuesIn(kSearchCases), testsupport::CaseName{});

// A page name must be a plain file name within the help folder. A parent path, an absolute path, a
// subfolder, an empty name and a trailing slash each give an empty path, even where the rest of
// the name is a real page.
TEST_F(EditionHelp, PageNamesNeverLeaveTheFolder)
{
    for (const char* name : {"../appdata.xml", "/etc/passwd", "sub/page.htm", "", "welcome.htm/"})
        EXPECT_TRUE(project.pagePath(QString::fromLatin1(name)).isEmpty()) << name;
    EXPECT_EQ(project.pagePath(QStringLiteral("welcome.htm")), kHelp + QStringLiteral("/welcome.htm"));
}

// A folder stands for itself and a file inside it for that folder. A .chm name stands for the
// "help" folder beside it whatever its own name, so help.chm and howdoi.chm lead to the same
// pages.
TEST(HelpFolder, AHelpFileNamesTheFolderBesideIt)
{
    EXPECT_EQ(HelpProject::folderOf(kHelp), kHelp);
    EXPECT_EQ(HelpProject::folderOf(kHelp + QStringLiteral("/contextmap.xml")), kHelp);
    EXPECT_EQ(HelpProject::folderOf(kEdition + QStringLiteral("/help.chm")), kHelp);
    EXPECT_EQ(HelpProject::folderOf(kEdition + QStringLiteral("/howdoi.chm")), kHelp);
    HelpProject missing;
    EXPECT_FALSE(missing.load(kEdition + QStringLiteral("/nohelp")));
}

class HelpWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useProgramTexts();
        // Calls that pass an empty help file fall back to this one, which resolves to the same
        // folder as kHelp.
        HelpLib::setProgramHelpFile(kEdition + QStringLiteral("/help.chm"));
    }
    void TearDown() override
    {
        // The windows are collected before deletion because deleting changes the list of top-level
        // widgets. Should one window take another with it, its guarded pointer turns null and
        // deleting that does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmHelp*>(window))
                windows.append(window);
        }
        qDeleteAll(windows);
    }

    // Reads the title of the page that was actually rendered, which proves more than the window's
    // own currentPage; without a document it is empty.
    static QString title(frmHelp* window)
    {
        const auto document = window->viewer()->document();
        return document ? document->get(QStringLiteral("title")).toString() : QString();
    }
    static QString bodyText(frmHelp* window)
    {
        const auto document = window->viewer()->document();
        const auto body = document ? document->object(QStringLiteral("body")) : nullptr;
        return body ? body->get(QStringLiteral("innerText")).toString() : QString();
    }
};

TEST_F(HelpWindow, OpensATopicByContextIdInTheProgramsHelp)
{
    frmHelp* window = HelpLib::ShowContext(1046, QString());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->folder(), kHelp);
    EXPECT_EQ(window->currentPage(), QStringLiteral("examples.htm"));
    EXPECT_EQ(title(window), QStringLiteral("Examples"));
    // The first call named no help file and this one names the folder itself, yet both resolve to
    // kHelp and so share a window, which moves on to the new page.
    EXPECT_EQ(HelpLib::ShowContext(555, kHelp), window) << "one window per help folder";
    EXPECT_EQ(title(window), QStringLiteral("Glossary"));
    screenshot(window, QStringLiteral("help-topic"));
}

// The tabs are contents 0, index 1 and search 2. Opening the contents also loads the project's
// home page.
TEST_F(HelpWindow, ShowsTheContentsAndFollowsAContentsEntry)
{
    frmHelp* window = HelpLib::ShowContents(QString());
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabPanes"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(window->currentPage(), QStringLiteral("welcome.htm"));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treContents"));
    ASSERT_EQ(tree->topLevelItemCount(), 6);
    QTreeWidgetItem* tables = tree->topLevelItem(2)->child(0);
    EXPECT_EQ(tables->text(0), QStringLiteral("Entering numbers in a table"));
    // The signal is emitted directly because the mouse or key gesture that activates an item
    // differs between platforms and styles.
    emit tree->itemActivated(tables, 0);
    EXPECT_EQ(title(window), QStringLiteral("Entering numbers in a table"));
    screenshot(window, QStringLiteral("help-contents"));
}

// The list narrows while typing, without Return. A row reads "keyword - topic title", so the two
// rows left by "cash f" can lead to different pages; the second opens the glossary.
TEST_F(HelpWindow, TheIndexNarrowsToTheTypedKeyword)
{
    frmHelp* window = HelpLib::ShowIndex(QString());
    EXPECT_EQ(window->findChild<QTabWidget*>(QStringLiteral("tabPanes"))->currentIndex(), 1);
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("txtKeyword")), QStringLiteral("cash f"));
    auto* list = window->findChild<QListWidget*>(QStringLiteral("lstIndex"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("cash flow - Planning the cash balance"));
    emit list->itemActivated(list->item(1));
    EXPECT_EQ(window->currentPage(), QStringLiteral("glossary.htm"));
    screenshot(window, QStringLiteral("help-index"));
}

TEST_F(HelpWindow, SearchFindsAWordAndOpensTheTopic)
{
    frmHelp* window = HelpLib::ShowSearch(QString());
    EXPECT_EQ(window->findChild<QTabWidget*>(QStringLiteral("tabPanes"))->currentIndex(), 2);
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("txtSearch")), QStringLiteral("dictionary"));
    // Unlike the index, the search is started with Return after the word is typed.
    QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
    auto* results = window->findChild<QListWidget*>(QStringLiteral("lstResults"));
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(), QStringLiteral("Checking the spelling"));
    emit results->itemActivated(results->item(0));
    EXPECT_EQ(title(window), QStringLiteral("Checking the spelling"));
    screenshot(window, QStringLiteral("help-search"));
}

// Neither failure returns null: the window opens and carries the message as its page. An unknown
// id leaves currentPage empty, and a folder without help pages gets a window of its own with a
// different text.
TEST_F(HelpWindow, AnUnmappedIdOrAMissingFolderSaysSoInTheWindow)
{
    frmHelp* window = HelpLib::ShowContext(4711, QString());
    EXPECT_TRUE(window->currentPage().isEmpty());
    EXPECT_EQ(bodyText(window).trimmed(), QStringLiteral("There is no help topic for this item."));

    QTemporaryDir empty;
    frmHelp* missing = HelpLib::ShowContext(738, empty.path());
    EXPECT_NE(missing, window);
    EXPECT_EQ(bodyText(missing).trimmed(), QStringLiteral("The help pages of this edition are not installed."));
}

} // namespace
