// Plan Setup in the running program, its pages left as the user leaves them.
#include "PlanSetupInProgram.h"
#include "ProgramInProcess.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_WizardFramework/NavBar.h"
#include "Wxn8_SettingRZK/pages/OptionPage.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/Screenshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace plansetupinprogramtest {
namespace {

const bool kPlanSetupEnginePrepared = (platform::html::prepareWebEngine(), true);

class PlanSetupInProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kPlanSetupEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.copySamplePlan(u"plan.sbp"_s);
        ASSERT_FALSE(plan.isEmpty());
        Wxn8_SettingRZK::SetupHooks::setQuestion(
            [](QWidget*, const QString&, const QString&, Wxn8_SettingRZK::SetupHooks::Buttons buttons) {
                return buttons == Wxn8_SettingRZK::SetupHooks::Buttons::OkCancel
                           ? Wxn8_SettingRZK::SetupHooks::Answer::Ok
                           : Wxn8_SettingRZK::SetupHooks::Answer::Yes;
            });
    }
    void TearDown() override { Wxn8_SettingRZK::SetupHooks::setQuestion({}); }

    static QString setting(programtest::ProgramInProcess& program, const QString& id)
    {
        const auto item = program.app->Document()->Plandata()->Data()->PlanSettings()->Item(id);
        return item ? item->Value().toString() : QString();
    }

    /** Clicks the section bar's row that opens on that step. */
    static void clickSection(Wxn8_SettingRZK::frmWizard& form, const QString& id)
    {
        auto* wizard = form.body()->wizard();
        const auto steps = wizard->Steps();
        for (qsizetype i = 1; i <= steps->count(); ++i) {
            if (steps->at(i - 1)->ID() != id)
                continue;
            QLabel* row = wizard->navBar()->row(int(i));
            ASSERT_TRUE(row && row->isVisible() && row->isEnabled()) << id.toStdString();
            QTest::mouseClick(row, Qt::LeftButton);
            return;
        }
        FAIL() << id.toStdString();
    }

    shelltest::ShellMachine machine;
    QString plan;
};

// An answer clicked on a page stays when the user goes on through the section bar instead of Next.
TEST_F(PlanSetupInProgram, AnAnswerChangedOnAPageStaysWhenTheSectionBarLeavesIt)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    const QString before = setting(program, u"ProductsServices"_s);
    programtest::runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.body()->Navigate(u"stepSetServices1"_s);
        auto* page = qobject_cast<Wxn8_SettingRZK::OptionPage*>(form.body()->page(u"stepSetServices1"_s));
        ASSERT_NE(page, nullptr);
        const int other = page->body()->pOptionIndex() == 2 ? 1 : 2;
        QTest::mouseClick(page->body()->option(other), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(page->body()->pOptionIndex(), other);
        clickSection(form, u"stepSetStartdate1"_s);
        testsupport::saveScreenshot(form, u"plan-setup-left-by-section-bar"_s);
        EXPECT_EQ(form.body()->wizard()->CurrentStep()->ID(), u"stepSetStartdate1"_s);
        EXPECT_NE(setting(program, u"ProductsServices"_s), before) << "written on leaving the page";
        form.close();
    });
    EXPECT_NE(setting(program, u"ProductsServices"_s), before);
    EXPECT_EQ(setting(program, u"ProductsServices_IsModified"_s), u"true"_s);
}

// Each sample plan, opened with its own workbook, goes through Plan Setup from its Welcome page to Finish on the
// answers it holds, and no page meets a setting the sample lacks.
class SamplePlanSetup : public PlanSetupInProgram, public testing::WithParamInterface<const char*>
{
};

TEST_P(SamplePlanSetup, GoesFromWelcomeToFinishOnItsOwnAnswers)
{
    const QString name = QString::fromLatin1(GetParam());
    const QString folder = machine.path("work") + u'/';
    for (const QString& extension : {u".sbp"_s, u".xlsx"_s}) {
        ASSERT_TRUE(
            QFile::copy(machine.sampleEdition() + u"/Samples/"_s + name + extension, folder + name + extension));
        QFile::setPermissions(folder + name + extension, QFile::ReadOwner | QFile::WriteOwner);
    }
    QStringList said;
    Wxn8_SettingRZK::SetupHooks::setQuestion(
        [&](QWidget*, const QString&, const QString& text, Wxn8_SettingRZK::SetupHooks::Buttons) {
            said << text;
            return Wxn8_SettingRZK::SetupHooks::Answer::Ok;
        });
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(folder + name + u".sbp"_s));
    // The sample's answers are the ones its tables were built on: going through them changes no figure.
    const auto figures = [&] {
        WXN8_Document::WorkbookWrapper* workbook = program.app->Document()->Workbook();
        QStringList values;
        for (const QString& setting : {u"PS_Inventory"_s,
                                       u"PS_Receivables"_s,
                                       u"PS_Accrual"_s,
                                       u"PS_Startup"_s,
                                       u"PS_SalesBreakdown1"_s,
                                       u"PS_SalesBreakdown2"_s})
            values << setting + u'=' + workbook->GetRangeValues(setting, 1, 1).toString();
        // December of the first year.
        for (const QString& months : {u"Sales"_s, u"NetProfit"_s, u"CashBalance"_s})
            values << months + u'=' + QString::number(workbook->GetRangeValues(months, 1, 12).toDouble(), 'f', 2);
        return values;
    };
    const QStringList before = figures();
    QStringList visited;
    programtest::answerPlanSetup(program, [&](const QString& id, QWidget*) { visited << id; });
    EXPECT_GT(visited.size(), 5);
    EXPECT_EQ(said, QStringList()) << visited.join(u' ').toStdString();
    EXPECT_EQ(program.prompts.asked, QStringList());
    EXPECT_EQ(figures(), before);
}

INSTANTIATE_TEST_SUITE_P(Samples,
                         SamplePlanSetup,
                         testing::Values("HarbourStreetBakery", "GreenLaneGardenServices"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace plansetupinprogramtest
