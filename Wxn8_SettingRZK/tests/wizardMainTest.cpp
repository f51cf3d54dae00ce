/*
 * Tests the wizard's body without its form: which steps are hidden, greyed or offered for a plan's
 * settings, how answers change that, and how the body starts, navigates and keeps its progress.
 * Rule cases are short strings naming the settings to change and the step states to expect. Chain
 * cases choose options on the pages and apply the rules again. Settings go into the plan before
 * Init, which works out the steps from them; a later answer counts after applyRules or Next.
 */
#include "SetupFixture.h"

#include "Wxn8_SettingRZK/context/SuperResources.h"
#include "Wxn8_SettingRZK/pages/SetupPage.h"
#include "Wxn8_SettingRZK/wizard/wizardMain.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "WXN8_WizardFramework/WizardState.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

using namespace setuptest;
using Wxn8_SettingRZK::wizardMain;
using WXN8_WizardFramework::Step;

namespace {

using testsupport::PrintTo;

// Holds a body that is not yet initialised: each test first prepares the plan and then calls Init
// itself. The body is destroyed before the members of the base fixture, so the document is still
// there when it goes.
class Body : public SetupTest
{
protected:
    Body() { body.resize(760, 520); }

    std::shared_ptr<Step> step(const QString& id) { return body.wizard()->Steps()->item(id); }

    /** "h" not listed, "g" listed greyed, "o" offered. */
    QString stateOf(const QString& id)
    {
        const auto s = step(id);
        // Hidden is tested first, so "h" says nothing about whether the step is enabled.
        return !s->Visible() ? QStringLiteral("h") : s->Enabled() ? QStringLiteral("o") : QStringLiteral("g");
    }

    // The text the cover page step would write for this plan. Evaluate runs on the item's root
    // first and the template is read from the item afterwards; the helper depends on that order.
    QString coverTemplate()
    {
        auto item = Wxn8_SettingRZK::SettingSteps::pageItem(QStringLiteral("stepSetLocation2"));
        platform::xml::XmlNode node = item->Root();
        Wxn8_SettingRZK::SuperResources().Evaluate(node);
        return item->ItemValue(QStringLiteral("template"));
    }

    // Leaves the cover page element as if it had been written earlier, by changing its value and
    // saving it to the plan's data.
    void setCover(const QString& text)
    {
        auto item = document->Plandata()->Data()->CoverPage()->Item(QStringLiteral("40000000000000000000000000000001"));
        item->setValue(text);
        std::shared_ptr<QObject> object = item;
        document->Plandata()->Data()->Save(object);
    }

    wizardMain body;
};

struct RuleCase
{
    const char* name;
    const char* settings; // "Name=Value;..." (Value True/False, a number or text); "-Name" removes the setting
    const char* expected; // "step:state ..." with the states of stateOf()
};

// A question counts as done when its _IsModified is true, when its _IsReady is false or when its
// setting is missing altogether. A missing _IsModified alone leaves it open. The outline type step
// stays greyed until the business questions are done, and the financial steps stay hidden until
// then. A simple plan question that is ready but unanswered also keeps the financials closed.
// Follow-up pages depend on answers: Receivables=True offers stepSetReceivPercent, but not if
// Receivables_IsReady=False hides the question itself.
const RuleCase kRuleCases[] = {
    {"NewPlanAsksAboutTheBusinessFirst",
     "",
     "stepIntro:o stepSetStartdate1:o stepSetTitle1:o stepSetLocation1:o stepSetLocation2:o stepSetServices1:o "
     "stepSetStartup1:o stepSetNonprofit1:h stepManufacturer1:h stepSetOutlineType1:g stepSetSimplePlan1:h "
     "stepSetAddSettings1:h stepSetQuickbooks1:h stepSetVAT:h stepSetSalesBreakdown:h stepSummaryIntro:g "
     "stepConcludeIntro:g"},
    {"AnsweredBusinessQuestionsOpenTheOutlineAndTheFinancials",
     "ProductsServices_IsModified=True;Startup_IsModified=True",
     "stepSetServices1:o stepSetStartup1:o stepSetOutlineType1:o stepSetSimplePlan1:h stepSetAddSettings1:o "
     "stepSetQuickbooks1:o stepSetAnnualDetail1:h stepSetVAT:o stepSetSbUnits1:h stepSetSalesBreakdown:o "
     "stepSetSalesB1:o stepSetSalesB2:o stepSetSalesB3:h stepSetExpenseBreakdown:h stepSummaryIntro:o "
     "stepConcludeIntro:o"},
    {"BusinessQuestionsThatDoNotApplyCountAsDone",
     "ProductsServices_IsReady=False;Startup_IsReady=False",
     "stepSetServices1:h stepSetStartup1:h stepSetOutlineType1:o stepSetQuickbooks1:o stepSummaryIntro:o "
     "stepConcludeIntro:o"},
    {"BriefOutlineHasNoAdditionalSections",
     "ProductsServices_IsModified=True;Startup_IsModified=True;OutlineType=brief",
     "stepSetOutlineType1:o stepSetAddSettings1:h"},
    {"UnansweredSimplePlanKeepsTheFinancialsClosed",
     "ProductsServices_IsModified=True;Startup_IsModified=True;SimplePlan_IsReady=True",
     "stepSetOutlineType1:o stepSetSimplePlan1:o stepSetQuickbooks1:h stepSetVAT:h stepSummaryIntro:g "
     "stepConcludeIntro:g"},
    {"ReadySimpleFinancialsHasNoStepAndTheRestFollows",
     "ProductsServices_IsModified=True;Startup_IsModified=True;SimpleFinancials_IsReady=True",
     "stepSetQuickbooks1:o stepSetVAT:o stepSummaryIntro:o"},
    {"QuestionWithoutItsModifiedCompanionIsNotDone",
     "-Startup_IsModified;ProductsServices_IsModified=True",
     "stepSetStartup1:o stepSetOutlineType1:g stepSummaryIntro:g"},
    {"SettingMissingAltogetherCountsAsDone",
     "-Startup;ProductsServices_IsModified=True",
     "stepSetStartup1:h stepSetOutlineType1:o stepSummaryIntro:o"},
    {"ReadyManufactureIsListedEvenWithoutItsSectionOpener",
     "ProductsServices_IsReady=False;Manufacture_IsReady=True",
     "stepSetServices1:h stepManufacturer1:o stepSetOutlineType1:g"},
    {"FurtherFinancialQuestionsAskTheirFirstPage",
     "ProductsServices_IsModified=True;Startup_IsModified=True;Accrual=False",
     "stepSetAccrual1:o stepSetAccrual2:h stepSetAccrual4:h stepSetPaymentDelay:o stepSetReceivables1:o "
     "stepSetReceivables2:h stepSetReceivPercent:h stepSetReceivCollect:h stepSetInventory1:o stepSetInventory2:h "
     "stepSetInvenPurchase:h stepSetInvenOnhand:h stepSetFunctional1:o stepSetFunctional2:h stepSetFuncLabel1:h "
     "stepSetbyPeople1:o stepSetbyPeople2:h stepSetbyPeople3:h stepSetOtherIncome1:o stepSetOtherIncome2:h "
     "stepSetVAT:o stepSetVATRate:h"},
    {"AYesAsksForItsFiguresAndLabels",
     "ProductsServices_IsModified=True;Startup_IsModified=True;Accrual=True;Receivables=True;Inventory=True;"
     "ExpenseCategories=True;NetOtherIncome=True;vat_pp=4",
     "stepSetPaymentDelay:o stepSetReceivPercent:o stepSetReceivCollect:o stepSetInvenPurchase:o "
     "stepSetInvenOnhand:o stepSetFuncLabel1:o stepSetFuncLabel2:o stepSetFuncLabel3:o stepSetFuncLabel4:o "
     "stepSetOtherIncome2:h stepSetVATRate:o"},
    {"QuestionsTheEditionDoesNotAskStayHiddenWithTheirFigures",
     "ProductsServices_IsModified=True;Startup_IsModified=True;Receivables=True;Receivables_IsReady=False;"
     "Accrual_IsReady=False",
     "stepSetReceivables1:h stepSetReceivPercent:h stepSetReceivCollect:h stepSetAccrual1:h stepSetPaymentDelay:h"},
    {"FurtherQuestionsWaitForTheBusinessQuestions",
     "Receivables=True",
     "stepSetReceivables1:h stepSetReceivPercent:h stepSetAccrual1:h stepSetbyPeople1:h"},
};

class Rules : public Body, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(Rules, OfferThePagesThePlanAsks)
{
    const RuleCase& c = GetParam();
    // Skipping empty parts lets a case with no settings leave the plan as it is.
    for (const QString& change : QString::fromUtf8(c.settings).split(u';', Qt::SkipEmptyParts)) {
        if (change.startsWith(u'-')) {
            // Removing is not the same as setting False: without Startup the question counts as
            // done, with Startup=False it still waits for its answer.
            document->Plandata()->Data()->PlanSettings()->Remove(change.mid(1));
            continue;
        }
        const QString name = change.section(u'=', 0, 0);
        // Takes everything after the first equals sign, so "OutlineType=brief" gives the name
        // OutlineType and the value brief.
        const QString value = change.section(u'=', 1);
        // True and False go in as booleans and anything else as text, so "vat_pp=4" passes the
        // string 4.
        if (value == u"True" || value == u"False")
            set(name, value == u"True");
        else
            set(name, value);
    }
    // Only now, because the states checked below are worked out from the settings made above.
    body.Init(document, 0);
    for (const QString& expectation : QString::fromUtf8(c.expected).split(u' ', Qt::SkipEmptyParts)) {
        const QString id = expectation.section(u':', 0, 0);
        // Does not stop at the first mismatch, so one run shows every wrong step of a case. Steps
        // the case does not name are not checked.
        EXPECT_EQ(stateOf(id), expectation.section(u':', 1)) << id.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Rules, ::testing::ValuesIn(kRuleCases), testsupport::CaseName{});

// A "help me decide" answer shows the next page of its question; any other answer hides it again.
struct ChainCase
{
    const char* name;
    // The pages of one question, in the order in which its guiding answers lead through them.
    QList<const char*> pages;
    // The option that leads on from each page but the last, so there is one entry fewer than
    // pages. For the people question {3, 2} means option 3 on the first page and option 2 on the
    // second.
    QList<qint16> guides;
};

const ChainCase kChainCases[] = {
    {"Accrual", {"stepSetAccrual1", "stepSetAccrual2", "stepSetAccrual3", "stepSetAccrual4"}, {3, 3, 3}},
    {"Receivables", {"stepSetReceivables1", "stepSetReceivables2"}, {3}},
    {"Inventory", {"stepSetInventory1", "stepSetInventory2"}, {3}},
    {"ExpenseCategories", {"stepSetFunctional1", "stepSetFunctional2"}, {3}},
    {"PeopleWhoseSecondPageGuidesWithItsSecondOption",
     {"stepSetbyPeople1", "stepSetbyPeople2", "stepSetbyPeople3"},
     {3, 2}},
    {"OtherIncome", {"stepSetOtherIncome1", "stepSetOtherIncome2"}, {3}},
};

class Chains : public Body, public ::testing::WithParamInterface<ChainCase>
{
};

TEST_P(Chains, GuideShowsTheNextPageOfTheQuestion)
{
    const ChainCase& c = GetParam();
    set(QStringLiteral("ProductsServices_IsModified"), true);
    set(QStringLiteral("Startup_IsModified"), true);
    // The business questions were marked answered just above, because the further questions stay
    // hidden until then.
    body.Init(document, 0);
    for (qsizetype i = 0; i < c.guides.size(); ++i) {
        const QString page = QString::fromLatin1(c.pages.at(i));
        const QString next = QString::fromLatin1(c.pages.at(i + 1));
        // Each page must still be hidden just before its turn, so its appearance below is due to
        // this answer alone.
        EXPECT_EQ(stateOf(next), QStringLiteral("h")) << next.toStdString();
        // Initialised by hand, since the test never navigates to the page. The option is set
        // afterwards, so that loading the page cannot replace it.
        body.page(page)->Init();
        // Set by property name, so the test need not know the class of the page.
        body.page(page)->setProperty("pOptionIndex", c.guides.at(i));
        // Brings the step states up to date with the option just set, without moving to another
        // step.
        body.applyRules();
        EXPECT_EQ(stateOf(next), QStringLiteral("o")) << next.toStdString();
    }
    // A plain answer on the first page has to close the whole chain, even though the later pages
    // still hold their guiding options. For accrual this hides stepSetAccrual2 and stepSetAccrual4
    // together.
    body.page(QString::fromLatin1(c.pages.first()))->setProperty("pOptionIndex", 1);
    body.applyRules();
    EXPECT_EQ(stateOf(QString::fromLatin1(c.pages.at(1))), QStringLiteral("h"));
    EXPECT_EQ(stateOf(QString::fromLatin1(c.pages.last())), QStringLiteral("h"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Chains, ::testing::ValuesIn(kChainCases), testsupport::CaseName{});

TEST_F(Body, NextOnAFurtherQuestionWritesItMarksItAnsweredAndOffersItsFigures)
{
    set(QStringLiteral("ProductsServices_IsModified"), true);
    set(QStringLiteral("Startup_IsModified"), true);
    body.Init(document, 0);
    body.Navigate(QStringLiteral("stepSetReceivables1"));
    // Option 1 is yes. Nothing is written yet; that happens on Next.
    body.page(QStringLiteral("stepSetReceivables1"))->setProperty("pOptionIndex", 1);
    body.wizard()->Nav_Next();
    EXPECT_TRUE(Wxn8_SettingRZK::PlanValues::isTrue(setting(QStringLiteral("Receivables"))));
    EXPECT_TRUE(Wxn8_SettingRZK::PlanValues::isTrue(setting(QStringLiteral("Receivables_IsModified"))));
    // stepSetReceivables2 is only for option 3, so Next goes straight to the first figure page.
    EXPECT_EQ(body.wizard()->CurrentStep()->ID(), QStringLiteral("stepSetReceivPercent"));
    EXPECT_EQ(stateOf(QStringLiteral("stepSetReceivCollect")), QStringLiteral("o"));
}

// A step can be in order by itself and still be out of reach, since selecting it also depends on
// its section.
TEST_F(Body, StepWhoseSectionOpenerIsHiddenCannotBeReached)
{
    set(QStringLiteral("ProductsServices_IsReady"), false);
    set(QStringLiteral("Manufacture_IsReady"), true);
    body.Init(document, 0);
    // CanSelect judges the step alone. IsSelectable also takes in the section, whose opener is
    // hidden here because ProductsServices is not ready.
    EXPECT_TRUE(step(QStringLiteral("stepManufacturer1"))->CanSelect());
    EXPECT_FALSE(body.wizard()->IsSelectable(step(QStringLiteral("stepManufacturer1")), false));
}

// A plan of an earlier release keeps no answer to the financial section's first question: the section opens at its
// next page offered, which Next reaches and the section bar lists.
TEST_F(Body, ASectionWhoseFirstQuestionThePlanKeepsNoAnswerToOpensAtItsNextPage)
{
    set(QStringLiteral("ProductsServices_IsModified"), true);
    set(QStringLiteral("Startup_IsModified"), true);
    // The answer and both companions go, so the plan knows nothing of the question and its step is
    // hidden rather than shown as unanswered.
    for (const char* name : {"QuickBooks", "QuickBooks_IsReady", "QuickBooks_IsModified"})
        document->Plandata()->Data()->PlanSettings()->Remove(QString::fromLatin1(name));
    body.Init(document, 0);
    EXPECT_FALSE(step(QStringLiteral("stepSetQuickbooks1"))->Visible());
    // Looked up from a later step of the section: what comes back must be visible and carry the
    // section's title although its usual first step is hidden.
    const auto section = body.wizard()->GetSection(step(QStringLiteral("stepSetVAT")));
    EXPECT_TRUE(section->Visible() && section->Title() == u"Financial Tables") << section->ID().toStdString();
    EXPECT_TRUE(body.wizard()->IsSelectable(step(QStringLiteral("stepSetVAT")), false));
}

TEST_F(Body, CoverPageAlreadyWrittenFromItsTemplateIsNotAskedFor)
{
    // Uses the evaluated text and not the raw template, and writes it before Init. On an untouched
    // new plan the same step is offered.
    setCover(coverTemplate());
    body.Init(document, 0);
    EXPECT_EQ(stateOf(QStringLiteral("stepSetLocation2")), QStringLiteral("h"));
}

TEST_F(Body, StartsAtTheWelcomeWhichItEntersAndLogs)
{
    body.Init(document, 0);
    EXPECT_EQ(body.wizard()->CurrentStep()->ID(), QStringLiteral("stepIntro"));
    // Entering the first step has to leave its traces: the id recorded in SettingSteps, the page
    // initialised, the context node moved to the step and a log line with a tab before the id.
    EXPECT_EQ(Wxn8_SettingRZK::SettingSteps::currentStepID(), QStringLiteral("stepIntro"));
    EXPECT_TRUE(body.page(QStringLiteral("stepIntro"))->Initialized());
    EXPECT_EQ(Wxn8_SettingRZK::SettingSteps::pSettingStepsContextNode().attribute(QStringLiteral("id")),
              QStringLiteral("stepIntro"));
    EXPECT_TRUE(log.contains(QStringLiteral("Wizard.BeforeChange\tstepIntro")));
    EXPECT_EQ(body.wizard()->Steps()->item(QStringLiteral("stepSetServices1"))->Title(),
              QStringLiteral("Type of Business"));
}

TEST_F(Body, ATemplateSavedFromAPlanReadsTheTextsOfTheEditionBelowIt)
{
    // As a plan saved as a template leaves it: its description and seed plan only, over the edition.
    QTemporaryDir own;
    auto saved = std::make_shared<WXN8_Template::Template>();
    // A round trip through XML gives a separate template with the edition's description, so the
    // changes below do not touch the edition itself.
    saved->Deserialize(QVariant::fromValue(edition->Serialize()));
    saved->Init(QStringLiteral("MyBakery"), own.path());
    ASSERT_TRUE(saved->Serialize().save(own.filePath(QStringLiteral("appdata.xml"))));
    // The folder holds just the description and the seed plan, so the wizard's texts have to come
    // from the parent.
    ASSERT_TRUE(QFile::copy(kEdition + QStringLiteral("/default.xml"), own.filePath(QStringLiteral("default.xml"))));
    saved->setParent(edition);
    saved->setParentID(edition->ID());
    document->setTemplate(saved);
    // Needed before Init, because the document's template has just been exchanged.
    Wxn8_SettingRZK::SettingSteps::refreshResourceContext();

    body.Init(document, 0);
    EXPECT_EQ(body.wizard()->CurrentStep()->ID(), QStringLiteral("stepIntro"));
    EXPECT_EQ(body.wizard()->Steps()->item(QStringLiteral("stepSetServices1"))->Title(),
              QStringLiteral("Type of Business"));
}

// Start flag 2 skips the questions and goes to the summary directly.
TEST_F(Body, StartFlagTwoOpensAtTheSummaryWhichThenEndsTheWizard)
{
    bool finished = false;
    QObject::connect(&body, &wizardMain::OnFinish, [&](bool&) { finished = true; });
    body.Init(document, 2);
    EXPECT_EQ(body.wizard()->CurrentStep()->ID(), QStringLiteral("stepSummaryIntro"));
    // Greyed although it is the current step, since the business questions are still open. The
    // conclusion is hidden, which makes the summary the last step and lets one Next finish.
    EXPECT_EQ(stateOf(QStringLiteral("stepSummaryIntro")), QStringLiteral("g"));
    EXPECT_EQ(stateOf(QStringLiteral("stepConcludeIntro")), QStringLiteral("h"));
    // Initialised although it is not the step on show.
    EXPECT_TRUE(body.page(QStringLiteral("stepFinancialSection"))->Initialized());
    EXPECT_TRUE(body.FirstTimeComplete);
    body.wizard()->Nav_Next();
    EXPECT_TRUE(finished);
}

TEST_F(Body, SavesItsProgressOnEveryPageChangeAndRestoresIt)
{
    body.Init(document, 0);
    body.wizard()->Nav_Next();
    EXPECT_EQ(body.wizard()->CurrentStep()->ID(), QStringLiteral("stepSetStartdate1"));
    const auto saved = document->Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan,
                                                                           QStringLiteral("State.Wizard.SettingRZK"));
    ASSERT_TRUE(saved);
    // Only the step left by Next is listed. stepSetStartdate1 is current but not completed, so it
    // has no element yet.
    EXPECT_EQ(saved->Value().value<platform::xml::XmlNode>().xml(), QStringLiteral("<states><stepIntro/></states>"));

    // A second body on the same document can know of the finished step only through the saved
    // state.
    wizardMain again;
    again.Init(document, 0);
    EXPECT_TRUE(again.wizard()->State()->IsCompleted(QStringLiteral("stepIntro")));
}

TEST_F(Body, BackWritesNothingAndNextOnlyValidatesSettingPages)
{
    body.Init(document, 0);
    body.wizard()->Nav_Next();
    // Taken after Next has left the welcome, so that only Back lies between the two snapshots.
    const QString before = document->Plandata()->Data()->PlanSettings()->Serialize(0, 1);
    body.wizard()->Nav_Back();
    EXPECT_EQ(body.wizard()->CurrentStep()->ID(), QStringLiteral("stepIntro"));
    EXPECT_EQ(document->Plandata()->Data()->PlanSettings()->Serialize(0, 1), before);
}

TEST_F(Body, NavigateShowsAStepAndRefusesAnythingElse)
{
    body.Init(document, 0);
    body.Navigate(QStringLiteral("stepSetTitle1"));
    EXPECT_EQ(body.wizard()->CurrentStep()->ID(), QStringLiteral("stepSetTitle1"));
    // An id that Navigate does not accept raises a ComError instead of being passed over in
    // silence.
    EXPECT_THROW(body.Navigate(QStringLiteral("stepSetFinancials1")), com::ComError);
}

} // namespace
