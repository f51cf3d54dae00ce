/*
 * Tests the instructions pane, which turns an instruction element into a page and shows it in the
 * web engine. Most tests pass XML to RenderBehavior and compare the text of the html element that
 * comes back; the last one loads sample instructions, clicks a tool link in the live page and
 * waits for its action. The fixture starts with a real plan, so that conditions on text have
 * settings to look up. Tests that need chosen settings or outline nodes drop that plan first and
 * fill the doubles.
 */
#include "WXN8_App/PageView/tests/PageFixture.h"

#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_HTMLViewer/tests/ViewerFixture.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtTest/QTest>

namespace WXN8_App::PageView::tests {
namespace {

using viewertest::waitFor;

/** The pane over the engine with a real plan (Industry "Retail", HasLoans True, Employees 12). */
class InstructionsTest : public ::testing::Test
{
protected:
    // The plan is put into the document before Init connects the pane to the dispatcher.
    InstructionsTest()
    {
        auto plan = std::make_shared<WXN8_PlanData::PlanData>();
        plan->OpenPlan(testsupport::fixture(QStringLiteral("../../../Actions/tests/fixtures/evaluate-plan.xml")));
        actions.app.document.realPlan = plan;
        pane.resize(560, 360);
        pane.show();
        pane.Init(&actions.dispatcher);
    }

    // Relies on the html element being the first child of the rendered node, ahead of images;
    // ThePageTextMayComeFromABehaviour checks that order.
    QString render(const QString& xml) { return pane.RenderBehavior(actions.element(xml)).firstChild().text(); }

    PageActions actions;
    // Declared after actions, so it is destroyed first, while the dispatcher it was given by
    // pointer still exists.
    Instructions pane;
};

TEST_F(InstructionsTest, ToolsThatAreNotAvailableAreSkippedWithoutUsingANumber)
{
    actions.app.document.realPlan.reset(); // the settings double
    actions.settings().set(QStringLiteral("HasLoans"), true);
    // HasLoans is true, so not='-1' hides the first tool and Loans takes number 0. A check of
    // unknown type leaves its tool visible as number 1. Plain has no action, so it becomes bold
    // text without a link and uses up no number.
    const QString html = render(QStringLiteral(
        "<instruction id='a'><tools>"
        "<tool><caption>Hidden</caption><available type='getsetting' not='-1'>HasLoans</available>"
        "<action type='help' id='1'/></tool>"
        "<tool><caption>Loans</caption><available type='getsetting'>HasLoans</available><action type='help' id='2'/>"
        "</tool>"
        "<tool><caption>Broken check</caption><available type='nosuchtype'/><action type='help' id='3'/></tool>"
        "<tool><caption>Plain</caption></tool></tools><html/></instruction>"));
    EXPECT_FALSE(html.contains(QStringLiteral("Hidden"))) << actions.hooks.messages.join(u'\n').toStdString();
    // The link's name and the id of the data island must agree, since a click on wxn:tool_0 has to
    // lead to the action stored under tool_0.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td nowrap>\r\n<b><a class=\"subtext\" href=\"wxn:tool_0\">Loans"
                                             "</a></b>\r\n<xml id=\"tool_0\">\r\n<action type=\"help\" id=\"2\"/>"
                                             "\r\n</xml>\r\n</td></tr>\r\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"wxn:tool_1\">Broken check</a></b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td nowrap>\r\n<b>Plain</b>\r\n</td></tr>\r\n")));
    EXPECT_FALSE(html.contains(QStringLiteral("tool_2")));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<table cellpadding=\"10\" align=\"right\">\r\n<tr>\r\n<td>\r\n")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table>\r\n</td>\r\n</tr>\r\n</table>\r\n")));
}

TEST_F(InstructionsTest, ToolsWithoutToolWriteNoBox)
{
    // Comparing the whole text proves that no empty table is left around the page.
    EXPECT_EQ(render(QStringLiteral("<instruction id='a'><tools/><html>text</html></instruction>")),
              QStringLiteral("text"));
}

TEST_F(InstructionsTest, AQualifiedItemMissingFromTheOutlineGetsTheItemNotFoundLine)
{
    actions.app.document.realPlan.reset(); // the outline double
    // Three cases follow from these lists: gone is qualified but has no node and gets the line,
    // here is in both, and other is in neither. The last two show their text alone.
    actions.app.document.planData.outline.qualified = QStringList({QStringLiteral("gone"), QStringLiteral("here")});
    actions.app.document.planData.outline.nodes.ids = QStringList({QStringLiteral("here")});
    const QString line = QStringLiteral("<p>") + actions.dispatcher.texts().misc(QStringLiteral("itemnotfound")) +
                         QStringLiteral("</p>\r\n");
    EXPECT_EQ(render(QStringLiteral("<instruction id='gone'><html>x</html></instruction>")), line + u'x');
    EXPECT_EQ(render(QStringLiteral("<instruction id='here'><html>x</html></instruction>")), QStringLiteral("x"));
    EXPECT_EQ(render(QStringLiteral("<instruction id='other'><html>x</html></instruction>")), QStringLiteral("x"));
}

TEST_F(InstructionsTest, TextWhoseConditionsFailIsLeftOutWithItsNestedText)
{
    // With Industry Retail and Employees 12, the first case stays but its nested one, asking for
    // 3, goes. The Bakery case fails and takes its nested text along. A setting that the plan
    // lacks counts as not matching, and an element without conditions stays.
    EXPECT_EQ(render(QStringLiteral(
                  "<instruction id='a'><html><![CDATA[<p>All.</p>]]>"
                  "<case setting1='Industry' value1='Retail'>Retail.<case setting1='Employees' value1='3'>Few.</case>"
                  "</case><case setting1='Industry' value1='Bakery'>Bakery.<b>nested</b></case>"
                  "<case setting1='NotInThePlan' value1='1'>Unknown.</case><any>Always.</any></html></instruction>")),
              QStringLiteral("<p>All.</p>Retail.Always."));
}

TEST_F(InstructionsTest, ThePageTextMayComeFromABehaviour)
{
    EXPECT_EQ(render(QStringLiteral("<instruction id='a'><html type='display'><text>Shown.</text></html>"
                                    "<images><a.gif/></images></instruction>")),
              QStringLiteral("Shown.\r\n"));
    // The root need not be called instruction, and the images are passed on behind the html
    // element.
    const XmlNode page =
        pane.RenderBehavior(actions.element(QStringLiteral("<b id='a'><html/><images><a.gif/></images></b>")));
    EXPECT_EQ(childList(page), QStringList({QStringLiteral("<html>"), QStringLiteral("<images>")}));
}

TEST_F(InstructionsTest, AnswersHelpIdSixtyAndTheEditKeys)
{
    EXPECT_EQ(pane.DoAction(QStringLiteral("HelpID")), QVariant(qint16(60)));
    // HelpID answers with a number when run, yet it is not reported as an available action.
    EXPECT_FALSE(pane.ActionAvailable(QStringLiteral("helpid")));
    EXPECT_EQ(pane.DoAction(QStringLiteral("Edit_Cut")), QVariant(true));
    EXPECT_EQ(pane.DoAction(QStringLiteral("Edit_Copy")), QVariant(true));
    // A key the pane does not handle gives false, not an empty variant.
    EXPECT_EQ(pane.DoAction(QStringLiteral("File_Print")), QVariant(false));
}

TEST_F(InstructionsTest, EveryAssignmentOfIsVisibleRaisesShowOrHide)
{
    QStringList events;
    QObject::connect(&pane, &Instructions::Show, [&] { events.append(QStringLiteral("Show")); });
    QObject::connect(&pane, &Instructions::Hide, [&] { events.append(QStringLiteral("Hide")); });
    pane.setIsVisible(true);
    // Assigning the same value again raises Show once more, so whoever listens must cope with
    // repeated signals.
    pane.setIsVisible(true);
    pane.setIsVisible(false);
    EXPECT_EQ(events, QStringList({QStringLiteral("Show"), QStringLiteral("Show"), QStringLiteral("Hide")}));
    EXPECT_FALSE(pane.IsVisible());
}

TEST_F(InstructionsTest, ShowsTheSampleEditionsInstructionsAndItsToolLinksRunTheirActions)
{
    actions.app.templ.addResource(QStringLiteral("instructions"), sampleFile(QStringLiteral("instructions.xml")));
    // An unknown id is answered with false, and the pane can still show a valid item afterwards.
    EXPECT_FALSE(pane.ShowItem(QStringLiteral("no-such-item"), false));
    ASSERT_TRUE(pane.ShowItem(QStringLiteral("10000000000000000000000000000100"), false));
    const auto view = pane.GetHTMLView()->view();
    // Checked before the click: without a stored action the click would lead nowhere and the wait
    // below would just run out.
    ASSERT_FALSE(pane.GetHTMLView()->GetAction(QStringLiteral("tool_1")).isNull());
    view->document()
        ->object(QStringLiteral("querySelector"), {QStringLiteral("a[href='wxn:tool_1']")})
        ->call(QStringLiteral("click"));
    // The click passes through the web engine, which works asynchronously, so the test waits for
    // the help request instead of reading it at once.
    ASSERT_TRUE(waitFor([&] { return !actions.hooks.help.isEmpty(); }));
    EXPECT_EQ(actions.hooks.help.first().first(), QStringLiteral("1204"));
}

} // namespace
} // namespace WXN8_App::PageView::tests
