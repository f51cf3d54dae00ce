/*
 * Drives the TreeChart widget as a host and a user would: it sets a mode, locale or title, loads
 * chart XML, switches tabs, selects nodes and uses the tool bar, then reads back the XML, the tree
 * labels, the dirty flag and the signals. Tests that need a widget build their own, so no chart
 * state passes from one to the next. The order of calls matters in many of them: the mode is set
 * before empty XML is loaded, and the description tab is shown before text is typed. Typed text is
 * followed from the editor into the chart document, both when the XML is asked for and when
 * another node is selected.
 */
#include "WXN8_Treechart/control/TreeChart.h"

#include "NodeText.h"
#include "WXN8_Treechart/Outline.h"
#include "WXN8_Treechart/TreeChartItem.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/NodeTextEditor.h"
#include "platform/draw/Drawing.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPdfWriter>
#include <QtTest/QTest>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"

#include <gtest/gtest.h>

using namespace WXN8_Treechart;
using namespace treecharttest;
using namespace Qt::StringLiterals;

namespace {

// The description page embeds the topic editor, which runs on the browser engine.
const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

// A chart of a top node with two children; the first child's text is "<p>Old</p>".
const QString TwoReports = QStringLiteral(
    "<?xml version=\"1.0\"?><treechart type=\"organizational\"><nodes>"
    "<node id=\"T\"><title><![CDATA[Ada]]></title><subtitle><![CDATA[Owner]]></subtitle><text><![CDATA[]]></text>"
    "<nodes><node id=\"A\"><title><![CDATA[Ben]]></title><subtitle><![CDATA[]]></subtitle>"
    "<text><![CDATA[<p>Old</p>]]></text></node>"
    "<node id=\"B\"><title><![CDATA[Cy]]></title><subtitle><![CDATA[Sales]]></subtitle><text><![CDATA[]]></text></node>"
    "</nodes></node></nodes></treechart>");

// Finds node elements at any depth, because "//node" searches the whole document. Text that does
// not parse gives -1, so a broken document cannot be taken for a chart with zero nodes.
int countNodes(const QString& xml)
{
    platform::xml::XmlDocument document;
    if (!document.loadXML(xml))
        return -1;
    return document.selectNodes(QStringLiteral("//node")).length();
}

// Collects the first column of each item, parents before their children, so the size of the list
// is also the number of nodes in the tree. The iterator takes a non-const widget, hence the cast;
// nothing is changed through it.
QStringList labels(const QTreeWidget& tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        texts << (*it)->text(0);
    return texts;
}

// Matches on the node id held under Qt::UserRole in the first column, since labels may repeat or
// change. An unknown id gives nullptr, which the callers pass on to setCurrentItem unchecked, so
// the ids used must exist in the loaded chart.
QTreeWidgetItem* treeNode(const QTreeWidget& tree, const QString& id)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == id)
            return *it;
    return nullptr;
}

// What a kind's seed has to contain. nodes counts the whole tree with its top, while topChildren
// counts only the level below it: the organisation chart has 1 + 3 = 4 nodes, and the pyramid has
// 10 of which 3 hang directly under the top.
struct SeedCase
{
    const char* name;
    qint16 mode;
    int nodes;
    int topChildren;
    const char* topLabel;
};

class SeedChart : public testing::TestWithParam<SeedCase>
{
};

} // namespace

// Empty XML asks the chart for a seed, and the mode picks which one, so setMode has to come before
// setTreeXML.
TEST_P(SeedChart, EmptyXmlLoadsTheKindsSeedWithNewIds)
{
    TreeChart chart;
    chart.setMode(GetParam().mode);
    chart.setTreeXML(QString());
    const QString first = chart.TreeXML();
    EXPECT_EQ(countNodes(first), GetParam().nodes);
    ASSERT_EQ(chart.TreeView1()->topLevelItemCount(), 1);
    EXPECT_EQ(chart.TreeView1()->topLevelItem(0)->childCount(), GetParam().topChildren);
    EXPECT_EQ(chart.TreeView1()->topLevelItem(0)->text(0), GetParam().topLabel);
    // The XML and the tree view are counted separately, so a node that is in the document but was
    // not added to the tree shows up here.
    EXPECT_EQ(labels(*chart.TreeView1()).size(), GetParam().nodes);
    // Fatal on failure, because the lines below dereference the current item.
    ASSERT_TRUE(chart.CurrentItem());
    // An empty parent id marks the top node, so this checks that loading selects the top.
    EXPECT_EQ(chart.CurrentItem()->ParentID, QString());
    // Loading a seed is not an edit, so a host must not be told there is something to save.
    EXPECT_EQ(chart.IsDirty().toBool(), false);

    // Copied before the next load, which replaces the current item. The second seed must get a
    // different id for its top, so ids cannot be constants of the seed.
    const QString topId = chart.CurrentItem()->ID;
    chart.setTreeXML(QString());
    EXPECT_NE(chart.CurrentItem()->ID, topId);
    EXPECT_TRUE(first.startsWith(QStringLiteral("<?xml version=\"1.0\"?>")));
}

// The last argument turns each case's name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(TreeChart,
                         SeedChart,
                         testing::Values(SeedCase{"Organisation", modeOrg, 4, 3, "Jordan Morgan/ President"},
                                         SeedCase{"Pyramid", modeStrategy, 10, 3, "Strategy"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A set drops repeated labels, so two boxes with the same text would leave 3 entries for 4 boxes.
// The failure message lists the labels to show which ones clash.
TEST(TreeChart, ANewOrganisationChartShowsNoTwoBoxesAlike)
{
    TreeChart chart;
    chart.setMode(modeOrg);
    chart.setTreeXML(QString());
    const QStringList boxes = labels(*chart.TreeView1());
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(QSet<QString>(boxes.begin(), boxes.end()).size(), 4) << boxes.join(u" | "_s).toStdString();
}

// No mode is set here. Passing false to the seed request returns the pyramid, and the empty load
// after it must then build 10 nodes too, which shows that the request also switches the chart's
// own kind.
TEST(TreeChart, SeedRequestChangesTheKindOfLaterSeeds)
{
    TreeChart chart;
    const QString seed = chart.Execute(QStringLiteral("GetSeedXML"), false).toString();
    EXPECT_TRUE(seed.contains(QStringLiteral("type=\"strategypyramid\"")));
    EXPECT_EQ(countNodes(seed), 10);
    chart.setTreeXML(QString());
    EXPECT_EQ(labels(*chart.TreeView1()).size(), 10);
    // An unknown action returns an invalid QVariant, which a host can tell apart from an empty
    // string.
    EXPECT_FALSE(chart.Execute(QStringLiteral("nosuchaction")).isValid());
}

TEST(TreeChart, SeedNamesFollowTheLocale)
{
    // org is handed to the seed request: true asks for the organisation chart, false for the
    // pyramid. Each case names one text that must occur and one that must not.
    struct Case
    {
        QString locale;
        bool org;
        QString present;
        QString absent;
    };
    // The pyramid takes the British names for "en-uk" in either letter case, but the organisation
    // chart takes them only for the lower-case id: "EN-UK" gives Programme in one and Morgan in
    // the other. The bracket in "Program 1]" ties the match to a name that ends there, directly
    // before the end of its CDATA section.
    const Case cases[] = {
        {"en-uk", false, "Programme 1", "Program 1]"},
        {"EN-UK", false, "Programme 2", "Program 2]"},
        {"en-uk", true, "Hughes", "Morgan"},
        {"EN-UK", true, "Morgan", "Hughes"},
        {"en-us", false, "Program 1]", "Programme"},
    };
    for (const Case& c : cases) {
        TreeChart chart;
        chart.setLocaleID(c.locale);
        // The action is in lower case here and in mixed case in the seed request test above, so
        // action names have to match without regard to case.
        const QString seed = chart.Execute(QStringLiteral("getseedxml"), c.org).toString();
        EXPECT_TRUE(seed.contains(c.present)) << qPrintable(c.locale) << c.org;
        EXPECT_FALSE(seed.contains(c.absent)) << qPrintable(c.locale) << c.org;
    }
}

TEST(TreeChart, TheDescriptionEditorsBarShowsTheNodesNameAndKeepsOnlyItsEditingCommands)
{
    TreeChart chart;
    chart.setTreeXML(TwoReports);
    // Index 1 is the description tab. It is brought to the front before the node is selected, so
    // the editor loads that node's text and name.
    chart.SSTab1()->setCurrentIndex(1);
    chart.TreeView1()->setCurrentItem(treeNode(*chart.TreeView1(), QStringLiteral("A")));
    platform::commandbar::CommandBar* bar = chart.EditText()->editor()->Toolbars().first();
    // Lists only the visible items, in bar order. An item without a key is written as "|", so it
    // still takes a place in the list.
    QStringList shown;
    for (const auto& item : bar->items().items())
        if (item->isShown())
            shown << (item->key().isEmpty() ? QStringLiteral("|") : item->key());
    // Comparing the first four places fixes the order as well as the presence: a separator left
    // between the name and Cut would push Paste out of the slice and fail the test.
    EXPECT_EQ(shown.mid(0, 4), (QStringList{NodeTextEditor::kNameItem, u"Cut"_s, u"Copy"_s, u"Paste"_s}));
    EXPECT_TRUE(shown.contains(u"Spellcheck"_s));
    EXPECT_TRUE(shown.contains(u"sep3"_s)) << "separators after Cut stay";
    EXPECT_EQ(bar->item(NodeTextEditor::kNameItem).kind(), platform::commandbar::ItemKind::Label);
    EXPECT_EQ(bar->item(NodeTextEditor::kNameItem).caption(), u"Ben"_s);
}

TEST(TreeChart, TypedTextMakesTheChartDirtyAndIsInTheXml)
{
    TreeChart chart;
    chart.setTreeXML(TwoReports);
    // Cleared first, so that a set flag further down can come only from the typing.
    chart.setIsDirty(false);
    chart.SSTab1()->setCurrentIndex(1);
    chart.TreeView1()->setCurrentItem(treeNode(*chart.TreeView1(), QStringLiteral("A")));
    EXPECT_TRUE(shownText(chart).contains(QStringLiteral("Old")));
    EXPECT_EQ(chart.EditText()->TitleCaption(), QStringLiteral("Ben"));

    typeInto(chart, QStringLiteral(" and new"));
    EXPECT_TRUE(chart.IsDirty().toBool());
    // The XML is requested before the document is inspected, so the checks below see the document
    // as it is after the editor's text has been asked for.
    const QString xml = chart.TreeXML();
    ASSERT_TRUE(chart.ChartDocument().GetTreeChartItem(QStringLiteral("A")));
    EXPECT_TRUE(chart.ChartDocument().GetTreeChartItem(QStringLiteral("A"))->Text.contains(QStringLiteral("and new")));
    // Only the selected node may receive the typed text; B was empty in the loaded chart and stays
    // so.
    EXPECT_EQ(chart.ChartDocument().GetTreeChartItem(QStringLiteral("B"))->Text, QString());
    EXPECT_EQ(countNodes(xml), 3);

    // Resetting the chart's flag has to reset the editor's as well. Both are checked, since the
    // typed text is still in the editor at this point.
    chart.setIsDirty(false);
    EXPECT_FALSE(chart.EditText()->IsDirty());
    EXPECT_FALSE(chart.IsDirty().toBool());
}

// Covers the hand-over between nodes: no save is called, so the change of selection alone has to
// move the editor's text into B before T's text is shown.
TEST(TreeChart, ShowingAnotherNodeStoresTheTextOfTheNodeShownBefore)
{
    TreeChart chart;
    chart.setTreeXML(TwoReports);
    chart.SSTab1()->setCurrentIndex(1);
    chart.TreeView1()->setCurrentItem(treeNode(*chart.TreeView1(), QStringLiteral("B")));
    typeInto(chart, QStringLiteral("Leads sales"));
    chart.TreeView1()->setCurrentItem(treeNode(*chart.TreeView1(), QStringLiteral("T")));
    EXPECT_TRUE(chart.ChartDocument().GetTreeChartItem(QStringLiteral("B"))->Text.contains(u"Leads sales"));
    EXPECT_FALSE(shownText(chart).contains(u"Leads sales"));
    // The caption joins title and subtitle with "/ ", so Ada with the subtitle Owner gives "Ada/
    // Owner". Without a subtitle only the title is shown, as with Ben in the test above.
    EXPECT_EQ(chart.EditText()->TitleCaption(), QStringLiteral("Ada/ Owner"));
    EXPECT_TRUE(chart.IsDirty().toBool());

    // On the chart tab the editor is not loaded, and switching back shows the current node's text.
    chart.SSTab1()->setCurrentIndex(0);
    chart.TreeView1()->setCurrentItem(treeNode(*chart.TreeView1(), QStringLiteral("B")));
    chart.SSTab1()->setCurrentIndex(1);
    EXPECT_TRUE(shownText(chart).contains(u"Leads sales"));
}

TEST(TreeChart, TextHoldingTheSectionEndSurvivesTheRoundTrip)
{
    TreeChart chart;
    chart.setTreeXML(TwoReports);
    chart.SSTab1()->setCurrentIndex(1);
    // No node is selected by hand, so the text goes to T, the current node after loading. The
    // editor holds HTML, so the typed ">" is stored as "&gt;" and the text reads "a]]&gt;b".
    typeInto(chart, QStringLiteral("a]]>b"));
    // A second chart parses the XML, so the check covers writing and reading together rather than
    // what the first chart still holds in memory.
    TreeChart reopened;
    reopened.setTreeXML(chart.TreeXML());
    EXPECT_TRUE(reopened.ChartDocument().GetTreeChartItem(QStringLiteral("T"))->Text.contains(u"a]]&gt;b"));
}

TEST(TreeChart, TextThatDoesNotParseLeavesAnEmptyChartWithoutCurrentNode)
{
    TreeChart chart;
    // A good chart is loaded first, so the empty state checked below has to come from the failed
    // load clearing it. Neither the old chart nor a seed may remain.
    chart.setTreeXML(TwoReports);
    chart.setTreeXML(QStringLiteral("<treechart><nodes>"));
    EXPECT_EQ(chart.TreeView1()->topLevelItemCount(), 0);
    EXPECT_FALSE(chart.CurrentItem());
    EXPECT_EQ(chart.TreeXML(), QString());
}

// Empty parts are left out altogether: with neither text nor blobs only the outer element and a
// line break remain. Text is wrapped in a CDATA section, while the blobs argument is inserted as
// the markup it already is.
TEST(TreeChart, EmbeddedTextElement)
{
    EXPECT_EQ(TreeChart::CreateTextEmbeddedXML(QString(), QString()),
              QStringLiteral("<textEmbedded>\r\n</textEmbedded>"));
    EXPECT_EQ(TreeChart::CreateTextEmbeddedXML(QStringLiteral("<p>x</p>"), QStringLiteral("<blobs/>")),
              QStringLiteral("<textEmbedded>\r\n\t<text><![CDATA[<p>x</p>]]></text>\r\n\t<blobs/>\r\n</textEmbedded>"));
}

TEST(TreeChart, TempPathEndsWithASeparator)
{
    TreeChart chart;
    EXPECT_TRUE(chart.TempPath().endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(chart.TempPath()).isDir());
    // The setter adds the missing separator, so callers can append a file name directly.
    chart.setTempPath(QStringLiteral("/tmp/charts"));
    EXPECT_EQ(chart.TempPath(), QStringLiteral("/tmp/charts/"));
}

TEST(TreeChart, ResourcesGiveTabCaptionsAndTheChartTitle)
{
    TreeChart chart;
    EXPECT_EQ(chart.Execute(QStringLiteral("getorgcharttitle")).toString(), QStringLiteral("Organizational Chart"));
    EXPECT_EQ(chart.SSTab1()->tabText(1), QStringLiteral("Description"));
    chart.setLocaleID(QStringLiteral("en-uk"));
    EXPECT_EQ(chart.Execute(QStringLiteral("getorgcharttitle")).toString(), QStringLiteral("Organisational Chart"));
    // A locale id without texts of its own is still reported back as it was set, while the
    // captions stay those of the last locale that had them, here en-uk.
    chart.setLocaleID(QStringLiteral("../../etc"));
    EXPECT_EQ(chart.LocaleID(), QStringLiteral("../../etc"));
    EXPECT_EQ(chart.Execute(QStringLiteral("getorgcharttitle")).toString(), QStringLiteral("Organisational Chart"));
}

TEST(TreeChart, DrawsTheChartOnScreenAndPrintsItOnALetterPage)
{
    TreeChart chart;
    chart.setTreeXML(TwoReports);
    // Letter paper is 8.5 by 11 inches. At 1440 units to the inch that is 12240 wide and, for the
    // printed page below, 15840 high.
    EXPECT_DOUBLE_EQ(chart.VSDraw2()->drawingSize().width(), 12240);
    EXPECT_FALSE(chart.LastVerticalOrientation());

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
    {
        // The inner block ends the writer's life before the file is measured, because QPdfWriter
        // completes the document when it is destroyed.
        QPdfWriter writer(pdf);
        EXPECT_TRUE(chart.PrintChart(writer));
    }
    // QFileInfo reports 0 for a missing file, so this fails both when nothing was written and when
    // the file is next to empty.
    EXPECT_GT(QFileInfo(pdf).size(), 500);
    EXPECT_DOUBLE_EQ(chart.VSDraw1()->drawingSize().width(), 12240);
    EXPECT_DOUBLE_EQ(chart.VSDraw1()->drawingSize().height(), 15840);
}

TEST(TreeChart, TheChartTabDrawsEachKindsSeedOnScreen)
{
    // Dark pixels on the chart tab: the boxes' borders and names. Saved as pictures for a reader to look at.
    const auto darkPixels = [](const QImage& image) {
        // Counts pixels with a grey value below 96 of 255, so pale fills and the background do not
        // add to the sum.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        return dark;
    };
    // Kept outside the loop so that the two kinds can be compared after both charts are gone.
    QImage pictures[2];
    for (const qint16 mode : {modeOrg, modeStrategy}) {
        TreeChart chart;
        chart.resize(1000, 600);
        chart.setMode(mode);
        chart.setTreeXML(QString());
        // Each entry is a key followed by its title. The titles are loaded before one of them is
        // set, so the chart can find its place in the list.
        chart.LoadTitles({QVariantList{u"1"_s, u"Our Team"_s}, QVariantList{u"2"_s, u"Growth Plan"_s}});
        chart.setTitle(mode == modeOrg ? u"Our Team"_s : u"Growth Plan"_s);
        chart.show();
        // Waits until the window system has shown the widget, so the picture is taken after
        // layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        ASSERT_EQ(chart.SSTab1()->currentIndex(), 0) << "the chart tab shows first";
        QImage& picture = pictures[mode == modeOrg ? 0 : 1];
        // Only the page of the current tab is grabbed, so the tool bar and the tab captions do not
        // count towards the dark pixels. The file saved below shows the whole widget.
        picture = chart.SSTab1()->currentWidget()->grab().toImage();
        EXPECT_GT(darkPixels(picture), 500) << "mode " << mode;
        const QString name = mode == modeOrg ? QStringLiteral("org") : QStringLiteral("pyramid");
        // QPixmap::save does not create folders, so the path has to exist first.
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        chart.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/treechart-%1.png").arg(name));
    }
    EXPECT_NE(pictures[0], pictures[1]) << "an organisation chart and a pyramid look different";
}

namespace {

// What one user action on the chart tool bar reports.
struct NavigationCase
{
    const char* name;
    const char* shown;    // the title the host set
    const char* action;   // "click:<key>" or "pick:<text>"
    bool cancel;          // the host cancels ButtonClicked
    const char* clicked;  // ButtonClicked tags, joined
    const char* selected; // SelectedItemChange keys, joined
};

class ChartNavigation : public testing::TestWithParam<NavigationCase>
{
};

} // namespace

TEST_P(ChartNavigation, ReportsTheButtonsAndThePickedChart)
{
    const NavigationCase& c = GetParam();
    TreeChart chart;
    // Titles loaded after the title leave Previous and Next enabled, so each can be clicked.
    chart.setTitle(QString::fromUtf8(c.shown));
    // The keys b and c share the title Sales on purpose, so a pick by text has two candidates.
    chart.LoadTitles({QVariantList{u"a"_s, u"Team"_s},
                      QVariantList{u"b"_s, u"Sales"_s},
                      QVariantList{u"c"_s, u"Sales"_s},
                      QVariantList{u"d"_s, u"Board"_s}});
    QStringList clicked;
    QStringList selected;
    // cancel is a reference into the emitting call. The handler runs before the emit returns, so
    // the chart can read the answer and decide whether to step.
    QObject::connect(&chart, &TreeChart::ButtonClicked, [&](const QString& tag, bool& cancel) {
        clicked << tag;
        cancel = c.cancel;
    });
    QObject::connect(&chart, &TreeChart::SelectedItemChange, [&](const QVariant& key) { selected << key.toString(); });
    const QString action = QString::fromUtf8(c.action);
    auto* bar = chart.Toolbars();
    // The prefix is cut off by its length: "click:" has 6 characters and "pick:" has 5, so
    // "pick:Sales" commits "Sales". An action that does not start with "click:" is treated as a
    // pick.
    if (action.startsWith(u"click:"))
        bar->click(bar->find(action.mid(6)));
    else
        bar->commitValue(bar->find(u"Title"_s), action.mid(5));
    // An empty joined string means the signal did not come at all.
    EXPECT_EQ(clicked.join(u' '), QString::fromUtf8(c.clicked));
    EXPECT_EQ(selected.join(u' '), QString::fromUtf8(c.selected));
}

// Team is the first title, with key a. Next therefore reports b, and Previous has nowhere to go
// and reports a again. A cancelled click still reports its button but selects nothing. Picking
// Sales gives b, the first of the two, and a pick raises no ButtonClicked.
INSTANTIATE_TEST_SUITE_P(
    TreeChart,
    ChartNavigation,
    testing::Values(NavigationCase{"NextStepsOn", "Team", "click:Next", false, "Next", "b"},
                    NavigationCase{"PreviousOnTheFirstReportsItself", "Team", "click:Previous", false, "Previous", "a"},
                    NavigationCase{"CancelledNextStaysPut", "Team", "click:Next", true, "Next", ""},
                    NavigationCase{"PropertiesIsTheHostsAlone", "Team", "click:properties", false, "properties", ""},
                    NavigationCase{"APickedSharedTitleIsTheFirst", "Team", "pick:Sales", false, "", "b"},
                    NavigationCase{"AnUnknownTitleIsNoChart", "Team", "pick:Nobody", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TreeChart, TheShownTitleEnablesPreviousAndNext)
{
    struct Case
    {
        QVariantList titles;
        QString shown;
        bool previous;
        bool next;
    };
    const Case cases[] = {
        {{QVariantList{u"a"_s, u"Team"_s}, QVariantList{u"b"_s, u"Board"_s}}, u"Team"_s, false, true},
        {{QVariantList{u"a"_s, u"Team"_s}, QVariantList{u"b"_s, u"Board"_s}}, u"Board"_s, true, false},
        {{QVariantList{u"a"_s, u"Team"_s}}, u"Team"_s, false, false},
    };
    for (const Case& c : cases) {
        TreeChart chart;
        // The titles come before the shown title here, the reverse of the navigation test, because
        // the button states are worked out from the title's place in the list. The first of two
        // has only Next, the last only Previous, and a single title has neither.
        chart.LoadTitles(c.titles);
        chart.setTitle(c.shown);
        EXPECT_EQ(chart.Title(), c.shown);
        EXPECT_EQ(chart.Toolbars()->item(u"Previous"_s).isEnabled(), c.previous) << qPrintable(c.shown);
        EXPECT_EQ(chart.Toolbars()->item(u"Next"_s).isEnabled(), c.next) << qPrintable(c.shown);
    }
}

// The caption depends on both mode and locale, so changing either one has to refresh it. A chart
// without a set mode is captioned as an organisation chart.
TEST(TreeChart, TheTitleBoxIsCaptionedWithTheChartKind)
{
    TreeChart chart;
    EXPECT_EQ(chart.Toolbars()->item(u"Title"_s).caption(), u"Organizational Chart"_s);
    chart.setMode(modeStrategy);
    EXPECT_EQ(chart.Toolbars()->item(u"Title"_s).caption(), u"Strategy Pyramid"_s);
    chart.setMode(modeOrg);
    chart.setLocaleID(u"en-uk"_s);
    EXPECT_EQ(chart.Toolbars()->item(u"Title"_s).caption(), u"Organisational Chart"_s);
}
