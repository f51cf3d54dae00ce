// The start-up answer and the outline in the running program: the workspace's company page switches the full and the
// brief outline.
#include "ProgramInProcess.h"

#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_Document/Document.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/Screenshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace startupoutlinetest {
namespace {

const bool kStartupOutlineEnginePrepared = (platform::html::prepareWebEngine(), true);

const QString kCompany = u"10000000000000000000000000000200"_s;
const QString kStartupSummary = u"10000000000000000000000000000220"_s;
const QString kHistory = u"10000000000000000000000000000240"_s;
const QString kStartupTable = u"20000000000000000000000000000100"_s;
const QString kPastPerformance = u"20000000000000000000000000000800"_s;

class StartupOutlineInProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kStartupOutlineEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.copySamplePlan(u"plan.sbp"_s);
        ASSERT_FALSE(plan.isEmpty());
    }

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
        ASSERT_TRUE(view->ShowItem(page, false));
        const auto button = view->GetWorkspace()->GetMiscEditor()->GetHTMLView()->view()->element(answer);
        ASSERT_NE(button, nullptr) << page.toStdString();
        button->call(u"click"_s);
    }

    static QString setting(programtest::ProgramInProcess& program, const QString& id)
    {
        const auto item = program.app->Document()->Plandata()->Data()->PlanSettings()->Item(id);
        return item ? item->Value().toString() : QString();
    }

    static bool isStartup(programtest::ProgramInProcess& program)
    {
        return program.app->Document()->Plandata()->Data()->PlanSettings()->Item(u"Startup"_s)->Value().toBool();
    }

    /** The navigator's plan outline, as the user sees it. */
    static const WXN8_Outline::Outline& tree(programtest::ProgramInProcess& program)
    {
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
        pane->setNavigationMode(1);
        QApplication::processEvents();
        return *pane->planOutline()->superOutline()->outline();
    }

    static std::shared_ptr<WXN8_PlanData::OutlineNodes> nodes(programtest::ProgramInProcess& program)
    {
        return program.app->Document()->Plandata()->Outline()->Nodes();
    }

    shelltest::ShellMachine machine;
    QString plan;
};

// Where Past Performance stands for a business already trading, in each outline.
struct OutlineCase
{
    const char* name;
    const char* outlineAnswer; // the radio button of the outline page
    const char* type;
    QString tableParent;
};

const OutlineCase kOutlineCases[] = {
    {"FullPlan", "1", "main", kHistory},
    {"BriefPlan", "2", "brief", kCompany},
};

class StartupAnswerOnTheCompanyPage : public StartupOutlineInProgram, public testing::WithParamInterface<OutlineCase>
{
};

TEST_P(StartupAnswerOnTheCompanyPage, SwitchesTheOutlineAsPlanSetupsAnswerDoes)
{
    const OutlineCase& c = GetParam();
    const auto program = start();
    choose(*program, u"setup_outline"_s, QString::fromLatin1(c.outlineAnswer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return setting(*program, u"OutlineType"_s) == QLatin1String(c.type); }, 30000));
    ASSERT_TRUE(isStartup(*program));
    EXPECT_EQ(nodes(*program)->Item(kPastPerformance), nullptr);

    // An established business: the start-up entries go, Past Performance stands in its place, none unplaced.
    choose(*program, u"setup_company"_s, u"2"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isStartup(*program); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodes(*program)->Item(kPastPerformance) != nullptr; }, 30000));
    for (const QString& id : {kStartupSummary, kStartupTable})
        EXPECT_EQ(nodes(*program)->Item(id), nullptr) << id.toStdString();
    if (c.tableParent == kHistory) {
        EXPECT_EQ(nodes(*program)->Item(kHistory)->OutlineNumber(), u"2.2"_s);
    }
    const WXN8_Outline::Outline& outline = tree(*program);
    ASSERT_NE(outline.nodeItem(kPastPerformance), nullptr);
    EXPECT_EQ(outline.nodeItem(kPastPerformance)->parent(), outline.nodeItem(c.tableParent));
    const QTreeWidgetItem* unplaced = outline.nodeItem(u"tables"_s);
    ASSERT_NE(unplaced, nullptr);
    for (int i = 0; i < unplaced->childCount(); ++i) {
        EXPECT_NE(unplaced->child(i)->text(0), u"Past Performance"_s);
    }
    testsupport::saveScreenshot(*program->window(), u"outline-trading-"_s + QLatin1String(c.type));
    EXPECT_TRUE(program->prompts.asked.isEmpty()) << program->prompts.asked.join(u' ').toStdString();

    // A start-up again.
    choose(*program, u"setup_company"_s, u"1"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodes(*program)->Item(kPastPerformance) == nullptr; }, 30000));
    EXPECT_TRUE(isStartup(*program));
}

INSTANTIATE_TEST_SUITE_P(Outlines,
                         StartupAnswerOnTheCompanyPage,
                         testing::ValuesIn(kOutlineCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace startupoutlinetest
