/*
 * Checks how the setup form opens, finishes and closes, and what it asks when it is closed early.
 * The fixture puts a hook in place of the question box that notes the title and text and returns a
 * preset answer. A test therefore sets its answer before closing the form, then looks at the
 * questions noted, the settings and whether the form is still visible. The last test goes in by
 * the registered class name and closes the modal form from a timer.
 */
#include "SetupFixture.h"

#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "Wxn8_SettingRZK/wizard/Wizard.h"
#include "Wxn8_SettingRZK/wizard/frmWizard.h"
#include "Wxn8_SettingRZK/wizard/wizardMain.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "common/Resources.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

using namespace setuptest;
using Wxn8_SettingRZK::frmWizard;
using Wxn8_SettingRZK::SetupHooks;

namespace {

using testsupport::PrintTo;

class Form : public SetupTest
{
protected:
    Form()
    {
        SetupHooks::setQuestion([this](QWidget*, const QString& title, const QString& text, SetupHooks::Buttons) {
            asked.append(title + u'|' + text);
            return answer;
        });
    }
    // The hook captures this fixture, so it has to go with it: a question asked later would
    // otherwise reach a destroyed object.
    ~Form() override { SetupHooks::setQuestion({}); }

    bool complete() { return PlanValues(QStringLiteral("PSComplete")); }
    // Shares its name with Wxn8_SettingRZK::PlanValues, which is why the call spells out the
    // namespace.
    bool PlanValues(const QString& name) { return Wxn8_SettingRZK::PlanValues::isTrue(setting(name)); }

    // One "title|text" entry per question, in the order asked. Empty means that the form closed or
    // finished silently.
    QStringList asked;
    // Cancel unless a test says otherwise, so an unexpected question on closing leaves the form
    // open and shows up.
    SetupHooks::Answer answer = SetupHooks::Answer::Cancel;
};

TEST_F(Form, TakesItsCaptionFromTheResources)
{
    frmWizard form;
    form.Init(document, 0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Plan Setup"));
    EXPECT_FALSE(form.body()->PSComplete);
}

TEST_F(Form, FinishMarksTheSetupCompleteWithoutAQuestion)
{
    frmWizard form;
    // Start flag 2 opens at the summary as the last step, so a single Next finishes the wizard.
    form.Init(document, 2);
    form.show();
    form.body()->wizard()->Nav_Next();
    EXPECT_TRUE(form.IsFinished);
    EXPECT_TRUE(complete());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(form.isVisible());
}

struct FirstRunCase
{
    const char* name;
    // Chooses start flag 2 instead of 0, and with it the other wording of the question.
    bool reachedSummary;
    SetupHooks::Answer answer;
    // Key of the expected text in the "main" page item, not the text itself.
    const char* question;
    bool closes;
};

const FirstRunCase kFirstRunCases[] = {
    {"OkLeavesAndMarksTheSetupComplete", false, SetupHooks::Answer::Ok, "okcancel", true},
    {"CancelStaysOpen", false, SetupHooks::Answer::Cancel, "okcancel", false},
    {"AfterTheSummaryTheOtherQuestionIsAsked", true, SetupHooks::Answer::Ok, "okcancel-firsttime", true},
};

class FirstRun : public Form, public ::testing::WithParamInterface<FirstRunCase>
{
};

TEST_P(FirstRun, ClosingAnUnfinishedFirstSetupAsks)
{
    const FirstRunCase& c = GetParam();
    answer = c.answer;
    frmWizard form;
    form.Init(document, c.reachedSummary ? 2 : 0);
    form.show();
    form.close();
    // Exactly one question, and first() below needs that entry to exist.
    ASSERT_EQ(asked.size(), 1);
    auto main = Wxn8_SettingRZK::SettingSteps::pageItem(QStringLiteral("main"));
    EXPECT_EQ(asked.first(), QStringLiteral("Plan Setup|") + main->ItemValue(QString::fromLatin1(c.question)));
    // Closing and being marked complete go together: Ok does both, although no page was answered,
    // and Cancel does neither.
    EXPECT_EQ(form.isVisible(), !c.closes);
    EXPECT_EQ(complete(), c.closes);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstRun, ::testing::ValuesIn(kFirstRunCases), testsupport::CaseName{});

struct ChangedCase
{
    const char* name;
    SetupHooks::Answer answer;
    const char* titleAfter;
    double collectionDaysAfter; // a figure a column page writes into the workbook
    bool closes;
};

const ChangedCase kChangedCases[] = {
    {"YesKeepsTheNewAnswers", SetupHooks::Answer::Yes, "Changed", 45, true},
    {"NoPutsBackTheOpeningAnswersAndFigures", SetupHooks::Answer::No, "Business Plan", 30, true},
    {"CancelReturnsToTheWizard", SetupHooks::Answer::Cancel, "Changed", 45, false},
};

class CompletedSetup : public Form, public ::testing::WithParamInterface<ChangedCase>
{
};

TEST_P(CompletedSetup, ClosingWithChangedAnswersAsksWhetherToKeepThem)
{
    const ChangedCase& c = GetParam();
    answer = c.answer;
    set(QStringLiteral("PSComplete"), true);
    frmWizard form;
    // Init stands after PSComplete is set and before the changes below. So the form takes the
    // setup as completed, and the answers it opened with are the old ones: "Business Plan" and 30
    // days.
    form.Init(document, 0);
    form.show();
    set(QStringLiteral("PlanTitle"), QStringLiteral("Changed"));
    auto* workbook = document->Workbook();
    ASSERT_NE(workbook, nullptr);
    const QString days = QStringLiteral("CP_CollectionDays_Variable1");
    ASSERT_EQ(com::CDbl(workbook->GetRangeValues(days, 1, 1)), 30);
    // This figure lives in the workbook and the title in the settings, so a No has to put back
    // both: 45 returns to 30.
    workbook->SetRangeValues(45, days, 1, 1);
    form.close();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(setting(QStringLiteral("PlanTitle")).toString(), QString::fromUtf8(c.titleAfter));
    EXPECT_EQ(com::CDbl(workbook->GetRangeValues(days, 1, 1)), c.collectionDaysAfter);
    EXPECT_EQ(form.isVisible(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompletedSetup, ::testing::ValuesIn(kChangedCases), testsupport::CaseName{});

// The counterpart of the cases above: with nothing changed there is nothing to ask about.
TEST_F(Form, ClosingACompletedSetupUnchangedAsksNothing)
{
    set(QStringLiteral("PSComplete"), true);
    frmWizard form;
    form.Init(document, 0);
    form.show();
    form.close();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Form, EntryRunsTheModalWizardOnTheDocumentByClassName)
{
    answer = SetupHooks::Answer::Ok;
    auto wizard = com::ClassRegistry::create(QStringLiteral("Wxn8_SettingRZK.Wizard"));
    QString shown;
    // The form may pump events while it prepares, so wait until it is the modal window.
    QTimer poll;
    // Init does not return while the modal form is open, so the work on the form is arranged
    // beforehand. Each tick returns until the form is the active modal window.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = qobject_cast<frmWizard*>(QApplication::activeModalWidget());
        if (!form)
            return;
        // Stopped first, so that events handled during the picture or the closing cannot bring
        // another tick in here.
        poll.stop();
        shown = form->body()->wizard()->CurrentStep()->ID();
        screenshot(form, QStringLiteral("wizard-welcome"));
        form->close();
    });
    poll.start(20);
    QVariantList args{QVariant::fromValue<QObject*>(document.get())};
    com::Dispatch::call(wizard.get(), QStringLiteral("Init"), args);
    EXPECT_EQ(shown, QStringLiteral("stepIntro"));
    EXPECT_TRUE(Wxn8_SettingRZK::SettingSteps::pSettingStepsDocument() == nullptr);
    // Init has let go of the document by the time it returns, so it is handed back before the
    // settings are read.
    Wxn8_SettingRZK::SettingSteps::setPSettingStepsDocument(document);
    EXPECT_TRUE(complete());
}

} // namespace
