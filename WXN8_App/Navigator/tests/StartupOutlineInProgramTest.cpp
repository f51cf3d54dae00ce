// The start-up answer and the outline in the running program: the workspace's company page switches the full and the
// brief outline, Plan Setup proposes the answer the page gave, and a plan saved before Company History had its place
// gains it on opening.
#include "PlanSetupInProgram.h"
#include "ProgramInProcess.h"

#include "WXN8_App/Helper/frmHelp.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Wizard.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_Document/Document.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "Wxn8_SettingRZK/pages/OptionPage.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/Screenshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace startupoutlinetest {
namespace {

// The comma operator runs prepareWebEngine while the program's static objects are set up, before
// main and so before any test body. The constant is true in every case; asserting it in SetUp ties
// each test to that early call.
const bool kStartupOutlineEnginePrepared = (platform::html::prepareWebEngine(), true);

// Here the ids that begin with 1 belong to the Company chapter and its texts, those that begin
// with 2 to tables. The wizard's task names reuse the last digits, as in task_0220 for the
// start-up summary and task_t0100 for the Start-up table.
const QString kCompany = u"10000000000000000000000000000200"_s;
const QString kStartupSummary = u"10000000000000000000000000000220"_s;
const QString kLocations = u"10000000000000000000000000000230"_s;
const QString kHistory = u"10000000000000000000000000000240"_s;
const QString kStartupTable = u"20000000000000000000000000000100"_s;
const QString kPastPerformance = u"20000000000000000000000000000800"_s;

// Gives every test its own copy of the sample plan. The machine and the path are members, so they
// outlive each program a test body holds as a local, and a test can start a second program on the
// file the first one saved.
class StartupOutlineInProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
        // edition or a plan that could not be set up.
        ASSERT_TRUE(kStartupOutlineEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.copySamplePlan(u"plan.sbp"_s);
        ASSERT_FALSE(plan.isEmpty());
    }

    // Opens the fixture's plan in a new program. The checks are EXPECT because ASSERT can stand
    // only in a function that returns void; the program is therefore returned even when opening
    // failed, with the failure recorded.
    std::unique_ptr<programtest::ProgramInProcess> start()
    {
        auto program = std::make_unique<programtest::ProgramInProcess>(machine);
        EXPECT_TRUE(program->open(plan));
        program->window()->resize(1100, 760);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(program->window()));
        return program;
    }

    /** Shows a page of the workspace and clicks the radio button of the answer given, as the user does. */
    static void choose(programtest::ProgramInProcess& program, const QString& page, const QString& answer)
    {
        WXN8_App::PageView::PageView* view = program.window()->PageView();
        // A failed ASSERT here leaves choose alone. The test itself goes on, and its next wait for
        // the answer to take effect runs out.
        ASSERT_TRUE(view->ShowItem(page, false));
        const auto button = view->GetWorkspace()->GetMiscEditor()->GetHTMLView()->view()->element(answer);
        ASSERT_NE(button, nullptr) << page.toStdString();
        // The click goes through the page's own element rather than writing the setting directly,
        // so the page's handling of an answer is tested too. Callers poll with qWaitFor afterwards
        // and do not rely on the plan having changed when this returns.
        button->call(u"click"_s);
    }

    // Reads a plan setting as text. An absent setting gives an empty string, which equals neither
    // "true" nor "false", so a comparison with either fails instead of passing by accident.
    static QString setting(programtest::ProgramInProcess& program, const QString& id)
    {
        const auto item = program.app->Document()->Plandata()->Data()->PlanSettings()->Item(id);
        return item ? item->Value().toString() : QString();
    }

    static bool isStartup(programtest::ProgramInProcess& program)
    {
        // Needs an open plan that holds the Startup setting, because the item is dereferenced
        // directly. This is the name the program reads; plans from before kept the answer under
        // IsStartup, which writeOlderPlan puts back.
        return program.app->Document()->Plandata()->Data()->PlanSettings()->Item(u"Startup"_s)->Value().toBool();
    }

    /** The navigator's plan outline, as the user sees it. */
    static const WXN8_Outline::Outline& tree(programtest::ProgramInProcess& program)
    {
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
        // The pane is switched to its outline, and pending events are handled, before the outline
        // is read. The reference returned is to the pane's own object and must not be used after
        // the program is gone.
        pane->setNavigationMode(1);
        QApplication::processEvents();
        return *pane->planOutline()->superOutline()->outline();
    }

    static std::shared_ptr<WXN8_PlanData::OutlineNodes> nodes(programtest::ProgramInProcess& program)
    {
        // This is the outline in the plan's data, while tree() gives the one drawn in the
        // navigator; the tests check both. It is fetched anew on each call, so a polling lambda
        // sees the current nodes and not a list taken before the answer changed.
        return program.app->Document()->Plandata()->Outline()->Nodes();
    }

    shelltest::ShellMachine machine;
    QString plan;
};

// Where the Start-up table stands for a start-up, and Past Performance for a business already trading, in each
// outline.
struct OutlineCase
{
    const char* name;
    const char* outlineAnswer; // the radio button of the outline page
    // Compared with the OutlineType setting once the outline page was answered. The same two words
    // are the ids of the relationships elements in the plan file.
    const char* type;
    // The entry the Start-up table hangs under while the plan is a start-up's; tableParent is the
    // one for Past Performance once the business is trading.
    QString startupParent;
    QString tableParent;
};

// In the full outline the two tables have different parents: Start-up stands under the start-up
// summary, Past Performance under Company History. The brief outline puts both straight under the
// Company chapter.
const OutlineCase kOutlineCases[] = {
    {"FullPlan", "1", "main", kStartupSummary, kHistory},
    {"BriefPlan", "2", "brief", kCompany, kCompany},
};

/** The titles of the items under "Unplaced Tables". */
QStringList unplacedTitles(const WXN8_Outline::Outline& outline)
{
    QStringList titles;
    // Without a "tables" node there is nothing unplaced and the list stays empty. Only direct
    // children are read, by the text of their first column.
    if (const QTreeWidgetItem* unplaced = outline.nodeItem(u"tables"_s)) {
        for (int i = 0; i < unplaced->childCount(); ++i)
            titles.append(unplaced->child(i)->text(0));
    }
    return titles;
}

class StartupAnswerOnTheCompanyPage : public StartupOutlineInProgram, public testing::WithParamInterface<OutlineCase>
{
};

// Goes from start-up to trading and back within one program, so leftovers of one answer would show
// in the next. For each state the plan's nodes and the drawn tree must agree on which table is
// there and what it hangs under.
TEST_P(StartupAnswerOnTheCompanyPage, SwitchesTheOutlineAsPlanSetupsAnswerDoes)
{
    const OutlineCase& c = GetParam();
    const auto program = start();
    choose(*program, u"setup_outline"_s, QString::fromLatin1(c.outlineAnswer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return setting(*program, u"OutlineType"_s) == QLatin1String(c.type); }, 30000));
    ASSERT_TRUE(isStartup(*program));
    EXPECT_EQ(nodes(*program)->Item(kPastPerformance), nullptr);
    {
        // The reference is kept to this block because the next answer changes the outline; it is
        // fetched again through tree() afterwards.
        const WXN8_Outline::Outline& outline = tree(*program);
        ASSERT_NE(outline.nodeItem(kStartupTable), nullptr);
        EXPECT_EQ(outline.nodeItem(kStartupTable)->parent(), outline.nodeItem(c.startupParent));
        EXPECT_FALSE(unplacedTitles(outline).contains(u"Start-up"_s));
    }

    // An established business: the start-up entries go, Past Performance stands in its place, none unplaced.
    choose(*program, u"setup_company"_s, u"2"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isStartup(*program); }, 30000));
    // The setting and the outline are waited for separately: the setting having changed does not
    // by itself show that the nodes have been brought into line with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodes(*program)->Item(kPastPerformance) != nullptr; }, 30000));
    for (const QString& id : {kStartupSummary, kStartupTable})
        EXPECT_EQ(nodes(*program)->Item(id), nullptr) << id.toStdString();
    // Only the full outline case has Company History as the parent. With the start-up summary gone
    // it is the second entry of chapter 2, after the ownership text at 2.1, hence 2.2.
    if (c.tableParent == kHistory) {
        EXPECT_EQ(nodes(*program)->Item(kHistory)->OutlineNumber(), u"2.2"_s);
    }
    const WXN8_Outline::Outline& outline = tree(*program);
    ASSERT_NE(outline.nodeItem(kPastPerformance), nullptr);
    EXPECT_EQ(outline.nodeItem(kPastPerformance)->parent(), outline.nodeItem(c.tableParent));
    EXPECT_FALSE(unplacedTitles(outline).contains(u"Past Performance"_s));
    testsupport::saveScreenshot(*program->window(), u"outline-trading-"_s + QLatin1String(c.type));
    // Switching the answer must not put any question to the user; whatever the program had asked
    // through its prompts would be listed here.
    EXPECT_TRUE(program->prompts.asked.isEmpty()) << program->prompts.asked.join(u' ').toStdString();

    // A start-up again.
    choose(*program, u"setup_company"_s, u"1"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodes(*program)->Item(kPastPerformance) == nullptr; }, 30000));
    EXPECT_TRUE(isStartup(*program));
}

// The case's name becomes the end of the test's name, as in
// Outlines/StartupAnswerOnTheCompanyPage.SwitchesTheOutlineAsPlanSetupsAnswerDoes/BriefPlan.
// GoogleTest wants these names unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Outlines,
                         StartupAnswerOnTheCompanyPage,
                         testing::ValuesIn(kOutlineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupOutlineInProgram, BackPassesOverTheStartUpTasksOnceTheBusinessIsTrading)
{
    const auto program = start();
    auto* navigator = qobject_cast<WXN8_App::Navigator::Navigator*>(program->window()->Navigator());
    ASSERT_NE(navigator, nullptr);
    WXN8_App::PageView::PageView* view = program->window()->PageView();
    const QString ownership = u"10000000000000000000000000000210"_s;

    // A start-up's way back from Locations and Facilities goes through its start-up summary.
    ASSERT_TRUE(view->ShowItem(kLocations, false));
    navigator->MoveBack();
    EXPECT_EQ(view->CurrentID(), kStartupSummary);

    choose(*program, u"setup_company"_s, u"2"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isStartup(*program); }, 30000));
    // MoveBack is tried only after the summary has left the outline; pressed earlier, it could
    // still find the summary on offer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodes(*program)->Item(kStartupSummary) == nullptr; }, 30000));
    // These are the tasks of the start-up summary and the Start-up table. With both unavailable,
    // Back from Locations lands on the ownership text, and Forward from there returns to
    // Locations.
    for (const QString& task : {u"task_0220"_s, u"task_t0100"_s})
        EXPECT_FALSE(navigator->planWizard()->IsAvailable(task)) << task.toStdString();
    ASSERT_TRUE(view->ShowItem(kLocations, false));
    navigator->MoveBack();
    EXPECT_EQ(view->CurrentID(), ownership);
    navigator->MoveForward();
    EXPECT_EQ(view->CurrentID(), kLocations);
}

// Back and Next walk the task list over the items the outline offers, whatever the business, its books and what the
// user took out of the outline.
struct WalkCase
{
    const char* name;
    const char* sample;        // a sample plan of the edition with its workbook; nullptr: a new plan
    const char* companyAnswer; // the company page's button: "1" a start-up, "2" already trading
    const char* books;         // the plan's answer to keeping books in an accounting program; nullptr: none stored
    const char16_t* takenOut;  // an item the user removes from the outline first
    bool bookkeepingWalked;    // the expenses from the user's bookkeeping are among the items walked
};

// A null field means that the step is left out. TradingWithBooks differs from TradingWithoutBooks
// only in the stored answer, so the bookkeeping item appearing in one walk and not in the other
// can come from that answer alone.
const WalkCase kWalkCases[] = {
    {"StartUpWithoutBooks", nullptr, "1", "False", nullptr, false},
    {"TradingWithoutBooks", nullptr, "2", "False", nullptr, false},
    {"TradingWithBooks", nullptr, "2", "True", nullptr, true},
    {"MissionTakenOut", nullptr, "1", "False", u"10000000000000000000000000000120", false},
    {"TradingSampleWithoutBooks", "GreenLaneGardenServices", "2", nullptr, nullptr, false},
};

class BackAndNextOverTheTasks : public StartupOutlineInProgram, public testing::WithParamInterface<WalkCase>
{
protected:
    /** The items shown while Next (+1) or Back (-1) is pressed until the shown item no longer changes. */
    static QStringList walk(programtest::ProgramInProcess& program, int direction)
    {
        auto* navigator = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
        WXN8_App::PageView::PageView* view = program.window()->PageView();
        // The item shown at the start counts as the first of the walk, so the list is never empty
        // and last() can be read at once.
        QStringList shown{view->CurrentID()};
        // The bound ends a walk that goes round in circles, which would otherwise never meet an
        // unchanged item. Normally the loop stops at either end of the list, where pressing the
        // button leaves CurrentID as it was, and that item is not added twice.
        for (int guard = 0; guard < 200; ++guard) {
            if (direction > 0)
                navigator->MoveForward();
            else
                navigator->MoveBack();
            if (view->CurrentID() == shown.last())
                break;
            shown << view->CurrentID();
        }
        return shown;
    }
};

// Prepares the plan file first, then answers the company page, then takes an item out, and only
// then walks. The file must be finished before start(), which opens it.
TEST_P(BackAndNextOverTheTasks, ShowOnlyItemsTheOutlineOffers)
{
    const WalkCase& c = GetParam();
    const QString bookkeeping = u"20000000000000000000000000000600"_s;
    if (c.sample) {
        const QString sample = machine.sampleEdition() + u"/Samples/"_s + QLatin1String(c.sample);
        // Plan and workbook are replaced together under the fixture plan's base name, so that
        // plan.sbp has the sample's plan.xlsx beside it. The result of remove is not looked at,
        // since there may be no such file yet.
        for (const QString& extension : {u".sbp"_s, u".xlsx"_s}) {
            const QString copy = plan.left(plan.lastIndexOf(u'.')) + extension;
            QFile::remove(copy);
            ASSERT_TRUE(shelltest::ShellMachine::copyWritable(sample + extension, copy));
        }
    }
    if (c.books) {
        platform::xml::XmlDocument document;
        ASSERT_TRUE(document.load(plan));
        document.documentElement()
            .selectSingleNode(u"plansettings/setting[@id='QuickBooks']/value"_s)
            .setText(QString::fromLatin1(c.books));
        ASSERT_TRUE(document.save(plan));
    }
    const auto program = start();
    choose(*program, u"setup_company"_s, QString::fromLatin1(c.companyAnswer));
    // For a plan that is a start-up's already, answer "1" changes nothing and the wait ends at
    // once. The comparison looks at the first character of the answer only.
    ASSERT_TRUE(QTest::qWaitFor([&] { return isStartup(*program) == (*c.companyAnswer == '1'); }, 30000));
    auto* navigator = qobject_cast<WXN8_App::Navigator::Navigator*>(program->window()->Navigator());
    WXN8_Outline::SuperOutline* outline = navigator->planOutline()->superOutline();
    if (c.takenOut) {
        outline->outline()->Remove(QString::fromUtf16(c.takenOut));
        // Makes sure the item is really gone; otherwise the walk would show it rightly and the
        // case would prove nothing.
        ASSERT_FALSE(outline->IsAvailable(QString::fromUtf16(c.takenOut)));
    }
    const auto data = program->app->Document()->Plandata()->Data();
    // An id that the plan's data does not know cannot be taken out of the outline, so it passes.
    // Only ids with a data item are looked up in the outline.
    const auto offered = [&](const QString& id) { return !data->Item(id) || outline->IsAvailable(id); };

    ASSERT_TRUE(program->window()->PageView()->ShowItem(u"myplan"_s, false));
    const QStringList forward = walk(*program, 1);
    // Starts where the forward walk ended, so the two walks together cover the list in both
    // directions.
    const QStringList back = walk(*program, -1);
    for (const QStringList& shown : {forward, back}) {
        // Keeps the loop below from passing on almost nothing: a walk stuck on its first page
        // would hold one id, and that id might well be offered.
        EXPECT_GT(shown.size(), 40) << shown.join(u' ').toStdString();
        for (const QString& id : shown)
            EXPECT_TRUE(offered(id)) << id.toStdString() << " of " << c.name;
        EXPECT_EQ(shown.contains(bookkeeping), c.bookkeepingWalked);
    }
    // Back has to return to the page the forward walk began on. A walk cut short by the bound, or
    // stuck halfway, would most likely end on another item.
    EXPECT_EQ(back.last(), u"myplan"_s);
    EXPECT_TRUE(program->prompts.asked.isEmpty()) << program->prompts.asked.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Plans, BackAndNextOverTheTasks, testing::ValuesIn(kWalkCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The start-up answer given on the company page of a new plan, and what Plan Setup's start-up page then proposes.
struct CompanyAnswerCase
{
    const char* name;
    QStringList clicks; // the company page's radio buttons, clicked in turn
    qint16 answer;      // 1 start-up, 2 already trading: the page's selected button and Plan Setup's proposal
};

// The first and the last case end with the same answer, 1, but differ in Startup_IsModified: it is
// "false" where nothing was clicked and "true" after the two clicks.
const CompanyAnswerCase kCompanyAnswerCases[] = {
    {"NewPlan", {}, 1},
    {"AlreadyTrading", {u"2"_s}, 2},
    {"AlreadyTradingThenStartup", {u"2"_s, u"1"_s}, 1},
};

class PlanSetupAfterTheCompanyPage : public StartupOutlineInProgram,
                                     public testing::WithParamInterface<CompanyAnswerCase>
{
protected:
    /** The company page's selected button, "1" or "2", once the page is shown afresh; empty when none is. */
    static QString selectedOnCompanyPage(programtest::ProgramInProcess& program)
    {
        WXN8_App::PageView::PageView* view = program.window()->PageView();
        // Another page is shown first, so that the company page is left and its buttons are read
        // from a fresh showing, not from the state the last click left behind.
        EXPECT_TRUE(view->ShowItem(u"setup"_s, false));
        EXPECT_TRUE(view->ShowItem(u"setup_company"_s, false));
        QString selected;
        for (const QString& button : {u"1"_s, u"2"_s}) {
            const auto element = view->GetWorkspace()->GetMiscEditor()->GetHTMLView()->view()->element(button);
            // The ids of all checked buttons are joined, so two checked at once give "12", which
            // matches neither answer, and none checked gives an empty string.
            if (element && element->get(u"checked"_s).toBool())
                selected += button;
        }
        return selected;
    }
};

TEST_P(PlanSetupAfterTheCompanyPage, ProposesThePagesAnswerAndFinishingKeepsIt)
{
    const CompanyAnswerCase& c = GetParam();
    const bool startup = c.answer == 1;
    const auto program = start();
    for (const QString& click : c.clicks) {
        choose(*program, u"setup_company"_s, click);
        ASSERT_TRUE(QTest::qWaitFor([&] { return isStartup(*program) == (click == u"1"); }, 30000));
    }
    // A choice on the page marks the question answered; a new plan's is not yet.
    EXPECT_EQ(setting(*program, u"Startup_IsModified"_s), c.clicks.isEmpty() ? u"false"_s : u"true"_s);
    EXPECT_EQ(selectedOnCompanyPage(*program), QString::number(c.answer));
    testsupport::saveScreenshot(*program->window(), u"company-page-"_s + QLatin1String(c.name));

    // Zero is no valid answer. If the start-up page never comes up, or is not an OptionPage and
    // the lambda returns early, the comparison with 1 or 2 fails.
    qint16 proposed = 0;
    programtest::answerPlanSetup(*program, [&](const QString& id, QWidget* page) {
        if (id != u"stepSetStartup1")
            return;
        auto* options = qobject_cast<Wxn8_SettingRZK::OptionPage*>(page);
        ASSERT_NE(options, nullptr);
        // The option index counts from 1, like the ids of the company page's buttons, so it is
        // compared with the answer directly.
        proposed = options->pOptionIndex();
        testsupport::saveScreenshot(*page->window(), u"plan-setup-startup-"_s + QLatin1String(c.name));
    });
    EXPECT_EQ(proposed, c.answer) << "Plan Setup's start-up page";

    // Finished with what the page proposed, Plan Setup keeps the answer, and both show it.
    EXPECT_EQ(isStartup(*program), startup);
    EXPECT_EQ(setting(*program, u"Startup_IsModified"_s), u"true"_s);
    // Exactly one of the two tables is in the outline: Start-up for answer 1, Past Performance for
    // answer 2.
    EXPECT_EQ(nodes(*program)->Item(kStartupTable) != nullptr, startup);
    EXPECT_EQ(nodes(*program)->Item(kPastPerformance) != nullptr, !startup);
    EXPECT_EQ(selectedOnCompanyPage(*program), QString::number(c.answer));
    EXPECT_TRUE(program->prompts.asked.isEmpty()) << program->prompts.asked.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers,
                         PlanSetupAfterTheCompanyPage,
                         testing::ValuesIn(kCompanyAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

/**
 * The seed plan as plans of the release before were saved: no Company History nor Past Performance in either
 * outline, the workspace page's start-up answer under its old name, and what the user wrote (`edit`).
 */
void writeOlderPlan(const QString& path, const std::function<void(platform::xml::XmlDocument&)>& edit)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.load(path));
    const platform::xml::XmlNode root = document.documentElement();
    // Marks the file as older than 8.00.001, the version the upgrade test expects to read back
    // after opening and saving.
    root.selectSingleNode(u"othersettings/planinfo/setting[@id='Version']/value"_s).setText(u"8.00.000"_s);
    for (const QString& id : {kHistory, kPastPerformance}) {
        // The query names no outline, so it finds the entry in the full and the brief one alike.
        // The loop counts on the list found staying as it is while its entries leave the document.
        // Texts under topics are not touched, so a text for Company History can exist without a
        // place in the outline.
        const platform::xml::XmlNodeList entries =
            root.selectNodes(u"relationshipGroups/relationships/parentchild[@id=$id]"_s, {{u"id"_s, id}});
        for (qsizetype i = 0; i < entries.size(); ++i)
            entries.item(i).parentNode().removeChild(entries.item(i));
    }
    const platform::xml::XmlNode briefStartup = root.selectSingleNode(
        u"relationshipGroups/relationships[@id='brief']/parentchild[@id=$id]"_s, {{u"id"_s, kStartupTable}});
    briefStartup.parentNode().removeChild(briefStartup);
    // Closes the gap that Company History leaves: Locations becomes third, after the ownership
    // text and the start-up summary.
    root.selectSingleNode(u"relationshipGroups/relationships[@id='main']/parentchild[@id=$id]"_s,
                          {{u"id"_s, kLocations}})
        .setAttribute(u"order"_s, u"3"_s);
    platform::xml::XmlNode settings = root.selectSingleNode(u"plansettings"_s);
    for (const auto& [id, value] : {std::pair{u"IsStartup"_s, u"True"_s},
                                    std::pair{u"IsStartup_IsReady"_s, u"False"_s},
                                    std::pair{u"IsStartup_IsModified"_s, u"False"_s}}) {
        platform::xml::XmlNode entry = document.createElement(u"setting"_s);
        entry.setAttribute(u"id"_s, id);
        for (const auto& [name, text] : {std::pair{u"type"_s, u"11"_s}, std::pair{u"value"_s, value}})
            entry.appendChild(document.createElement(name)).setText(text);
        // Each entry goes in front of the first child, so the three end up in reverse order, with
        // IsStartup_IsModified at the top.
        settings.insertBefore(entry, settings.firstChild());
    }
    // Runs after all other changes and before saving, so the caller can overwrite what was just
    // added, such as turning IsStartup from True to False.
    edit(document);
    ASSERT_TRUE(document.save(path));
}

void setText(platform::xml::XmlDocument& document, const QString& query, const QString& id, const QString& text)
{
    document.documentElement().selectSingleNode(query, {{u"id"_s, id}}).setText(text);
}

TEST_F(StartupOutlineInProgram, TheStartUpQuestionsHelpLinkOpensThePageThatAnswersIt)
{
    const auto program = start();
    QString page;
    QString title;
    programtest::answerPlanSetup(*program, [&](const QString& id, QWidget* shown) {
        if (id != u"stepSetStartup1")
            return;
        auto* link = shown->findChild<QLabel*>(u"lblHelp"_s);
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(link->isVisible());
        QTest::mouseClick(link, Qt::LeftButton);
        // The help window is a top-level window of its own, so it is searched for among all of
        // them while Plan Setup is still open. It is closed again here, so that it does not stay
        // open while the rest of Plan Setup is answered.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* help = qobject_cast<WXN8_App::frmHelp*>(window);
            if (!help || !help->isVisible())
                continue;
            page = help->currentPage();
            const auto document = help->viewer()->document();
            title = document ? document->get(u"title"_s).toString() : QString();
            testsupport::saveScreenshot(*help, u"plan-setup-startup-help"_s);
            help->close();
        }
    });
    // Both strings stay empty if the start-up page or a visible help window never appeared, so
    // these checks also cover a link that opens nothing.
    EXPECT_EQ(page, u"startup.htm"_s);
    EXPECT_EQ(title, u"Start-up or established business?"_s);
}

TEST_F(StartupOutlineInProgram, APlanSavedBeforeGainsCompanyHistoryInItsPlaceAndKeepsWhatTheUserWrote)
{
    // A business already trading, answered on the workspace page, with texts in the Company chapter and a chapter of
    // the user's own after it.
    writeOlderPlan(plan, [](platform::xml::XmlDocument& document) {
        const QString topicText = u"topics/topicitem[@id=$id]/text"_s;
        // Written under the old name only. The later check through isStartup reads Startup, so it
        // passes only if opening the plan carried the answer over.
        setText(document, u"plansettings/setting[@id=$id]/value"_s, u"IsStartup"_s, u"False"_s);
        setText(document, topicText, kLocations, u"<P>A yard on Mill Lane.</P>"_s);
        setText(document, topicText, kHistory, u"<P>Trading since 2019.</P>"_s);
        platform::xml::XmlNode main =
            document.documentElement().selectSingleNode(u"relationshipGroups/relationships[@id='main']"_s);
        // Cloning the entry of Locations gives the moved topic the same parent and attributes;
        // only id and order are changed. The topic's former entry is removed before the clone is
        // added, so that it stands in the full outline once.
        platform::xml::XmlNode own =
            main.selectSingleNode(u"parentchild[@id=$id]"_s, {{u"id"_s, kLocations}}).cloneNode(true);
        own.setAttribute(u"id"_s, u"10000000000000000000000000000110"_s); // Objectives, moved by the user
        own.setAttribute(u"order"_s, u"5"_s);
        main.removeChild(main.selectSingleNode(u"parentchild[@id='10000000000000000000000000000110']"_s));
        main.appendChild(own);
    });
    // Used on the plan as first opened and again after saving and reopening, so the upgrade must
    // hold and must not be applied a second time with a different result.
    const auto expectTheUpgradedOutline = [&](programtest::ProgramInProcess& program) {
        EXPECT_FALSE(isStartup(program));
        const auto all = nodes(program);
        for (const QString& id : {kStartupSummary, kStartupTable})
            EXPECT_EQ(all->Item(id), nullptr) << id.toStdString();
        // The numbers follow the position among the entries shown, not the order attribute: the
        // moved topic has order 5 in the file but comes fourth, as 2.4, since the start-up summary
        // is left out for a trading business.
        const QStringList expected{u"2.1"_s, u"2.2"_s, u"2.3"_s, u"2.4"_s};
        const QStringList ids{
            u"10000000000000000000000000000210"_s, kHistory, kLocations, u"10000000000000000000000000000110"_s};
        for (qsizetype i = 0; i < ids.size(); ++i) {
            ASSERT_NE(all->Item(ids.at(i)), nullptr) << ids.at(i).toStdString();
            EXPECT_EQ(all->Item(ids.at(i))->OutlineNumber(), expected.at(i)) << ids.at(i).toStdString();
        }
        const WXN8_Outline::Outline& outline = tree(program);
        ASSERT_NE(outline.nodeItem(kPastPerformance), nullptr);
        EXPECT_EQ(outline.nodeItem(kPastPerformance)->parent(), outline.nodeItem(kHistory));
        const auto topics = program.app->Document()->Plandata()->Data()->Topics();
        EXPECT_TRUE(topics->Item(kHistory)->Text().contains(u"Trading since 2019."_s));
        EXPECT_TRUE(topics->Item(kLocations)->Text().contains(u"A yard on Mill Lane."_s));
    };
    {
        const auto program = start();
        expectTheUpgradedOutline(*program);
        // Called for its effect, not its result: it brings the outline into view for the
        // screenshot.
        tree(*program);
        testsupport::saveScreenshot(*program->window(), u"outline-plan-saved-before"_s);
        ASSERT_TRUE(program->app->SavePlan(QString(), true));
    }
    // Saved, the plan is of this release and holds the start-up answer under the name the outline reads.
    platform::xml::XmlDocument saved;
    ASSERT_TRUE(saved.load(plan));
    EXPECT_EQ(saved.documentElement().selectSingleNode(u"othersettings/planinfo/setting[@id='Version']/value"_s).text(),
              u"8.00.001"_s);
    EXPECT_TRUE(saved.documentElement().selectSingleNode(u"plansettings/setting[@id='IsStartup']"_s).isNull());
    // The brief outline's Company chapter holds the Start-up table, then Past Performance.
    for (const auto& [id, order] : {std::pair{kStartupTable, u"1"_s}, std::pair{kPastPerformance, u"2"_s}}) {
        // The Start-up table's entry is expected in the file although the business is trading. The
        // file holds the entries for both answers, and the running program leaves out those that
        // do not fit.
        const platform::xml::XmlNode entry = saved.documentElement().selectSingleNode(
            u"relationshipGroups/relationships[@id='brief']/parentchild[@id=$id]"_s, {{u"id"_s, id}});
        ASSERT_FALSE(entry.isNull()) << id.toStdString();
        EXPECT_EQ(entry.attribute(u"parentid"_s), kCompany);
        EXPECT_EQ(entry.attribute(u"order"_s), order) << id.toStdString();
    }
    const auto again = start();
    expectTheUpgradedOutline(*again);
}

} // namespace
} // namespace startupoutlinetest
