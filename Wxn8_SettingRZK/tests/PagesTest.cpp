/*
 * Checks the setup pages against a seed plan, its workbook and an edition's resources, all
 * prepared by the fixture. Most tests follow the wizard's own path: put settings into the plan,
 * create the page through the factory, call Init, act on the controls, call Validate or Reset,
 * then compare settings, summary, workbook cells or outline. Rules with several variants are
 * tables of cases run by one parameterized test. Some state is shared by the whole process, such
 * as the error reporter, the steps' document and the start page's today, so a test that changes it
 * has to put it back.
 */
#include "SetupFixture.h"

#include "Wxn8_SettingRZK/pages/ColumnPage.h"
#include "Wxn8_SettingRZK/pages/InfoPages.h"
#include "Wxn8_SettingRZK/pages/ListPages.h"
#include "Wxn8_SettingRZK/pages/LocationPage.h"
#include "Wxn8_SettingRZK/pages/OptionPage.h"
#include "Wxn8_SettingRZK/pages/PageFactory.h"
#include "Wxn8_SettingRZK/pages/PageSupport.h"
#include "Wxn8_SettingRZK/pages/StartDatePage.h"
#include "Wxn8_SettingRZK/pages/TextPage.h"
#include "Wxn8_SettingRZK/wizard/ModifyAllSettings.h"
#include "Wxn8_SettingRZK/wizard/wizardMain.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/tests/LocaleScope.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "Wxn8_TableWizard2/BodyWorkbook.h"
#include "Wxn8_TableWizard2/commonEditColumn.h"
#include "Wxn8_TableWizard2/commonList.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "Wxn8_TableWizard2/commonTextSetting.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/EventLoop.h"
#include "testsupport/PrintQt.h"

#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <memory>

using namespace setuptest;
using namespace Wxn8_SettingRZK;

namespace {

using testsupport::PrintTo;

// Adds shorthands for settings and pages to the common fixture. The parameterized classes below
// derive from it together with WithParamInterface, because TestWithParam would bring in the gtest
// base class a second time.
class Pages : public SetupTest
{
protected:
    /** Applies "Name=Value;..." (True/False become true/false, anything else stays text). */
    void apply(const char* changes)
    {
        // Empty parts are skipped, so an empty string applies nothing and a trailing semicolon
        // does no harm.
        for (const QString& change : QString::fromUtf8(changes).split(u';', Qt::SkipEmptyParts)) {
            const QString name = change.section(u'=', 0, 0);
            // Everything after the first equals sign is the value. "Inventory=" therefore stores
            // an empty text, which several cases use as a question answered with nothing;
            // "ProductsServices=7" stores the text "7", not a number.
            const QString value = change.section(u'=', 1);
            if (value == u"True" || value == u"False")
                set(name, value == u"True");
            else
                set(name, value);
        }
    }

    // Creates the page the way the program does and checks that the factory chose the expected
    // class. There is no parent, so the unique pointer owns it. The fixed size gives the layout
    // something definite to work with.
    template <class Page> std::unique_ptr<Page> make(const QString& name)
    {
        std::unique_ptr<Page> page(qobject_cast<Page*>(createPage(name)));
        EXPECT_TRUE(page) << name.toStdString();
        page->resize(460, 300);
        return page;
    }

    QString text(const QString& name) { return PlanValues::text(setting(name)); }
};

// ---- option pages: the answer each proposes, and what each option writes

struct OptionCase
{
    const char* name;
    const char* page;
    // In the format of apply. A setting that is not named here keeps the value of the seed plan.
    const char* settings;
    qint16 proposed; // 0: nothing proposed
    qint16 chosen;   // the option then chosen
    // The setting compared before and after; it need not be one that the page writes, as the
    // review case shows.
    const char* setting;
    const char* written; // text of the setting afterwards; nullptr: left as it was
};

// The services cases store the option number less one: option 3 writes "2", and a stored "2" shows
// option 3. On most yes/no pages option 1 writes True and option 2 False. The exceptions are the
// point of the table: the longer-plan page, the second sales-by-units page and the first two
// people pages write False for option 1. Where a case writes nullptr, the option is a guide or
// review choice, or nothing was chosen, and the plan must stay as it was.
const OptionCase kOptionCases[] = {
    {"ServicesUnansweredProposesServices",
     "stepSetServices1",
     "ProductsServices=0;ProductsServices_IsModified=False",
     2,
     3,
     "ProductsServices",
     "2"},
    {"ServicesAnsweredShowsTheStoredBoth",
     "stepSetServices1",
     "ProductsServices=2;ProductsServices_IsModified=True",
     3,
     1,
     "ProductsServices",
     "0"},
    {"ServicesStoredOutsideTheOptionsProposesNothing",
     "stepSetServices1",
     "ProductsServices=7;ProductsServices_IsModified=True",
     0,
     0,
     "ProductsServices",
     nullptr},
    {"NonprofitUnansweredProposesNoEvenWhenStoredTrue",
     "stepSetNonprofit1",
     "NonProfit=True;NonProfit_IsModified=False",
     2,
     1,
     "NonProfit",
     "True"},
    {"NonprofitAnsweredTrueProposesYes",
     "stepSetNonprofit1",
     "NonProfit=True;NonProfit_IsModified=True",
     1,
     2,
     "NonProfit",
     "False"},
    {"StartupUnansweredProposesYes",
     "stepSetStartup1",
     "Startup=False;Startup_IsModified=False",
     1,
     2,
     "Startup",
     "False"},
    {"StartupAnsweredFalseProposesNo",
     "stepSetStartup1",
     "Startup=False;Startup_IsModified=True",
     2,
     1,
     "Startup",
     "True"},
    {"LongerPlanYesWritesStandardTermFalse",
     "stepSetLongterm1",
     "StandardTerm=True;StandardTerm_IsModified=True",
     2,
     1,
     "StandardTerm",
     "False"},
    {"SalesByUnitsGuideWritesNothing",
     "stepSetSbUnits1",
     "SalesByUnits=True;SalesByUnits_IsModified=False",
     3,
     3,
     "SalesByUnits",
     nullptr},
    {"SalesByUnitsSecondPageYesWritesFalse", "stepSetSbUnits2", "SalesByUnits=True", 2, 1, "SalesByUnits", "False"},
    {"ManufactureShowsTheStoredValue", "stepManufacturer1", "Manufacture=True", 1, 2, "Manufacture", "False"},
    {"BusinessCustomersUnansweredProposesNo",
     "stepSetB2B",
     "ConsumerOrCompany=True;ConsumerOrCompany_IsModified=False",
     2,
     1,
     "ConsumerOrCompany",
     "True"},
    {"InventoryUnansweredProposesGuideWhichWritesNothing",
     "stepSetInventory1",
     "Inventory=True;Inventory_IsModified=False",
     3,
     3,
     "Inventory",
     nullptr},
    {"InventoryAnsweredTrueProposesYes",
     "stepSetInventory1",
     "Inventory=True;Inventory_IsModified=True",
     1,
     2,
     "Inventory",
     "False"},
    {"InventoryAnsweredEmptyProposesNo",
     "stepSetInventory1",
     "Inventory=;Inventory_IsModified=True",
     2,
     1,
     "Inventory",
     "True"},
    {"InventoryFollowUpEmptyProposesNo", "stepSetInventory2", "Inventory=", 2, 2, "Inventory", "False"},
    {"ReceivablesUnansweredProposesGuide",
     "stepSetReceivables1",
     "Receivables=False;Receivables_IsModified=False",
     3,
     1,
     "Receivables",
     "True"},
    {"ReceivablesFollowUpTrueProposesYes", "stepSetReceivables2", "Receivables=True", 1, 1, "Receivables", "True"},
    {"ExpenseCategoriesAnsweredFalseProposesNo",
     "stepSetFunctional1",
     "ExpenseCategories=False;ExpenseCategories_IsModified=True",
     2,
     1,
     "ExpenseCategories",
     "True"},
    {"ExpenseCategoriesFollowUpEmptyProposesNo",
     "stepSetFunctional2",
     "ExpenseCategories=",
     2,
     2,
     "ExpenseCategories",
     "False"},
    {"PeopleAnsweredTrueProposesYesInSecondPlace",
     "stepSetbyPeople1",
     "PersonnelbyPeople=True;PersonnelbyPeople_IsModified=True",
     2,
     1,
     "PersonnelbyPeople",
     "False"},
    {"PeopleAnsweredFalseProposesNoInFirstPlace",
     "stepSetbyPeople1",
     "PersonnelbyPeople=False;PersonnelbyPeople_IsModified=True",
     1,
     2,
     "PersonnelbyPeople",
     "True"},
    {"PeopleUnansweredProposesGuide",
     "stepSetbyPeople1",
     "PersonnelbyPeople=True;PersonnelbyPeople_IsModified=False",
     3,
     3,
     "PersonnelbyPeople",
     nullptr},
    {"PeopleSecondPageTrueProposesGuideWhichKeepsIt",
     "stepSetbyPeople2",
     "PersonnelbyPeople=True",
     2,
     2,
     "PersonnelbyPeople",
     nullptr},
    {"PeopleSecondPageEmptyProposesNo", "stepSetbyPeople2", "PersonnelbyPeople=", 1, 1, "PersonnelbyPeople", "False"},
    {"PeopleThirdPageEmptyProposesNo", "stepSetbyPeople3", "PersonnelbyPeople=", 2, 1, "PersonnelbyPeople", "True"},
    {"OtherIncomeAnsweredTrueProposesYes",
     "stepSetOtherIncome1",
     "NetOtherIncome=True;NetOtherIncome_IsModified=True",
     1,
     2,
     "NetOtherIncome",
     "False"},
    {"OtherIncomeFollowUpEmptyProposesNo", "stepSetOtherIncome2", "NetOtherIncome=", 2, 2, "NetOtherIncome", "False"},
    {"AccrualUnansweredProposesGuide",
     "stepSetAccrual1",
     "Accrual=True;Accrual_IsModified=False",
     3,
     3,
     "Accrual",
     nullptr},
    {"AccrualSecondPageAnsweredFalseProposesNo",
     "stepSetAccrual2",
     "Accrual=False;Accrual_IsModified=True",
     2,
     1,
     "Accrual",
     "True"},
    {"AccrualThirdPageAnsweredTrueProposesYes",
     "stepSetAccrual3",
     "Accrual=True;Accrual_IsModified=True",
     1,
     2,
     "Accrual",
     "False"},
    {"AccrualLastPageUnansweredProposesYes",
     "stepSetAccrual4",
     "Accrual=False;Accrual_IsModified=False",
     1,
     1,
     "Accrual",
     "True"},
    {"ReviewProposesYesAndWritesNothing", "stepReviewSetting", "Accrual=False", 1, 2, "Accrual", nullptr},
};

class OptionRules : public Pages, public ::testing::WithParamInterface<OptionCase>
{
};

// One case covers three promises: what the page proposes on entry, that the summary is the label
// of the proposed option, and what Validate writes for the option then chosen.
TEST_P(OptionRules, ProposeFromThePlanAndWriteTheChoice)
{
    const OptionCase& c = GetParam();
    apply(c.settings);
    // Read before the page exists, so that a case expecting no write can compare with the real
    // earlier text.
    const QString before = text(QString::fromLatin1(c.setting));
    auto page = make<OptionPage>(QString::fromLatin1(c.page));
    page->Init();
    EXPECT_EQ(page->body()->pOptionIndex(), c.proposed);
    if (c.proposed > 0)
        EXPECT_EQ(page->pSummary(), page->body()->optionLabel(c.proposed)->text());
    else
        EXPECT_TRUE(page->pSummary().isEmpty());
    // Choosing 0 leaves the page without an option, as for a stored value outside the list;
    // Validate must then write nothing.
    if (c.chosen > 0)
        page->body()->setPOptionIndex(c.chosen);
    page->Validate();
    EXPECT_EQ(text(QString::fromLatin1(c.setting)), c.written ? QString::fromLatin1(c.written) : before);
    // The wizard learns from this flag whether an answer was given, so it must agree with the
    // setting: no write, no answer.
    EXPECT_EQ(page->wroteAnswer(), c.written != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionRules, ::testing::ValuesIn(kOptionCases), testsupport::CaseName{});

TEST_F(Pages, AChoiceMadeOnThePageSurvivesInitAndReset)
{
    apply("Manufacture=True");
    auto page = make<OptionPage>(QStringLiteral("stepManufacturer1"));
    page->Init();
    // The stored answer is True, so the page proposed 1. Picking 2 makes choice and plan differ; a
    // page that read the plan again on Init or Reset would return to 1.
    page->body()->setPOptionIndex(2);
    page->Init();
    page->Reset();
    EXPECT_EQ(page->body()->pOptionIndex(), 2);
}

// ---- further questions: which pages propose again on Reset, and which keep the user's choice

struct ResetCase
{
    const char* name;
    const char* page;
    const char* settings;
    qint16 picked;     // what the user chooses after Init
    qint16 afterReset; // what a further Reset leaves chosen
};

// In the first case the plan holds an answered True, the user picks 2, and Reset proposes 1 again
// from the plan. The unanswered accrual page returns to its guide, option 3. Follow-up, later
// accrual and review pages leave the picked option alone.
const ResetCase kResetCases[] = {
    {"FirstPageProposesAgain", "stepSetInventory1", "Inventory=True;Inventory_IsModified=True", 2, 1},
    {"FirstPageUnansweredGoesBackToGuide", "stepSetAccrual1", "Accrual=True;Accrual_IsModified=False", 2, 3},
    {"PeopleFirstPageProposesAgain",
     "stepSetbyPeople1",
     "PersonnelbyPeople=False;PersonnelbyPeople_IsModified=True",
     2,
     1},
    {"SecondAccrualPageKeepsTheChoice", "stepSetAccrual2", "Accrual=True;Accrual_IsModified=False", 2, 2},
    {"LastAccrualPageKeepsTheChoice", "stepSetAccrual4", "Accrual=True;Accrual_IsModified=True", 2, 2},
    {"FollowUpKeepsTheChoice", "stepSetReceivables2", "Receivables=False", 1, 1},
    {"PeopleSecondPageKeepsTheChoice", "stepSetbyPeople2", "PersonnelbyPeople=False", 2, 2},
    {"ReviewKeepsTheChoice", "stepReviewSetting", "", 2, 2},
};

class ResetRules : public Pages, public ::testing::WithParamInterface<ResetCase>
{
};

// The pick is made after Init and is not validated, so the plan still holds the earlier answer
// when Reset runs.
TEST_P(ResetRules, FirstPagesProposeAgainWhileTheOthersKeepAChoiceMade)
{
    const ResetCase& c = GetParam();
    apply(c.settings);
    auto page = make<OptionPage>(QString::fromLatin1(c.page));
    page->Init();
    page->body()->setPOptionIndex(c.picked);
    page->Reset();
    EXPECT_EQ(page->pOptionIndex(), c.afterReset);
    // The summary has to name the option that is chosen after Reset, not the one picked before it.
    EXPECT_EQ(page->pSummary(), page->body()->optionLabel(c.afterReset)->text());
}

INSTANTIATE_TEST_SUITE_P(Cases, ResetRules, ::testing::ValuesIn(kResetCases), testsupport::CaseName{});

// Validate on a first page has a second effect besides the setting: the outline is rebuilt from
// the answers. The test answers yes and then no, and watches one section come and go.
TEST_F(Pages, AnsweringAFirstPageRefreshesTheOutlineSoThatItsSectionAppears)
{
    const QString inventory = QStringLiteral("10000000000000000000000000000340");
    // Fetches the nodes anew at each use, so that a check after Validate sees the outline as it is
    // then.
    const auto nodes = [&] { return document->Plandata()->Outline()->Nodes(); };
    ASSERT_TRUE(nodes());
    EXPECT_EQ(nodes()->Item(inventory), nullptr) << "the seed plan holds no stock";
    auto page = make<OptionPage>(QStringLiteral("stepSetInventory1"));
    page->Init();
    page->body()->setPOptionIndex(1);
    page->Validate();
    EXPECT_TRUE(PlanValues::isTrue(setting(QStringLiteral("Inventory"))));
    EXPECT_FALSE(PlanValues::isTrue(setting(QStringLiteral("Inventory_IsModified")))) << "the page marks nothing";
    EXPECT_NE(nodes()->Item(inventory), nullptr);
    // The same page object is validated twice; a page must accept a changed answer without a new
    // Init.
    page->body()->setPOptionIndex(2);
    page->Validate();
    EXPECT_EQ(nodes()->Item(inventory), nullptr);
}

TEST_F(Pages, AFirstPageThatReadsAMissingSettingFailsAfterFillingItsList)
{
    // Taking away the companion setting makes the proposal fail, since a first page needs it to
    // tell an answered question from an open one.
    document->Plandata()->Data()->PlanSettings()->Remove(QStringLiteral("Receivables_IsModified"));
    auto page = make<OptionPage>(QStringLiteral("stepSetReceivables1"));
    EXPECT_THROW(page->Init(), com::ComError);
    // The page counts as initialised although Init threw, and no option is chosen. That is why the
    // second Init returns without an error instead of trying again.
    EXPECT_TRUE(page->Initialized());
    EXPECT_EQ(page->body()->pOptionIndex(), 0);
    EXPECT_NO_THROW(page->Init()) << "a second Init does nothing";
}

// Two options that share an id: the receivables question lists both, the others only the first.
struct DuplicateCase
{
    const char* name;
    const char* page;
    const char* expected;
};

// The two pages get the same options and differ in their rule alone. Ids 1, 1, 2, 3 give four
// labels on the receivables page; on the inventory page the second option with id 1 is dropped and
// the first stays.
const DuplicateCase kDuplicateCases[] = {
    {"ReceivablesListsEveryOption", "stepSetReceivables1", "Yes|Yes, on account|No|Guide"},
    {"InventoryListsOneOptionPerId", "stepSetInventory1", "Yes|No|Guide"},
};

class DuplicateOptions : public Pages, public ::testing::WithParamInterface<DuplicateCase>
{
};

// The edition is replaced by a small one made here, so the result depends on nothing but the
// option list.
TEST_P(DuplicateOptions, AreListedByThePagesRule)
{
    const QString options = QStringLiteral("<resource id=\"options\"><resource id=\"1\">Yes</resource>"
                                           "<resource id=\"1\">Yes, on account</resource>"
                                           "<resource id=\"2\">No</resource><resource id=\"3\">Guide</resource>"
                                           "</resource>");
    QString resources = QStringLiteral("<resources>");
    // Both pages are present in both cases, each holding the same options; the parameter picks the
    // one to open.
    for (const char* page : {"stepSetReceivables1", "stepSetInventory1"})
        resources += QStringLiteral("<resource id=\"%1\"><resource id=\"title\">T</resource>%2</resource>")
                         .arg(QString::fromLatin1(page), options);
    useEditionWith(resources + QStringLiteral("</resources>"));
    apply("Inventory_IsModified=False;Receivables_IsModified=False");
    auto page = make<OptionPage>(QString::fromLatin1(GetParam().page));
    page->Init();
    QStringList labels;
    // The labels are counted from 1, and a null label marks the end of the list.
    for (int i = 1; page->body()->optionLabel(i); ++i)
        labels.append(page->body()->optionLabel(i)->text());
    EXPECT_EQ(labels.join(u'|'), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateOptions, ::testing::ValuesIn(kDuplicateCases), testsupport::CaseName{});

TEST_F(Pages, ExpenseCategoryLabelsEditATextSettingNamedByTheirTexts)
{
    auto page = make<TextPage>(QStringLiteral("stepSetFuncLabel2"));
    page->Init();
    EXPECT_EQ(page->body()->textBox()->text(), QStringLiteral("Operations"));
    EXPECT_EQ(page->pSummary(), QStringLiteral("Category 2: Operations"));
    // The blanks are deliberate: they must reach the setting untrimmed. The summary then shows two
    // blanks after the colon, one as separator and one from the text.
    page->body()->textBox()->setText(QStringLiteral(" Production "));
    page->Validate();
    EXPECT_EQ(setting(QStringLiteral("ExpenseCategory2")).toString(), QStringLiteral(" Production "));
    EXPECT_EQ(page->pSummary(), QStringLiteral("Category 2:  Production "));
    // Typed after Validate and never stored, so Reset has to bring back the validated text.
    page->body()->textBox()->setText(QStringLiteral("typed, not kept"));
    page->Reset();
    EXPECT_EQ(page->body()->textBox()->text(), QStringLiteral(" Production "));
}

// ---- workbook figures

struct MaskCase
{
    const char* name;
    const char* mask;
    double value;
    const char* shown;
};

// The first section of a mask is the one for positive values. "#,##0;(#,##0)" is cut to "#,##0",
// so -1234 shows as "-1,234" and not in brackets. A currency tag keeps its sign, "[$$-1009]"
// giving "$", while a tag that holds just a locale disappears.
const MaskCase kMaskCases[] = {
    {"BracketedNegativesKeepTheirFirstSection", "#,##0_);(#,##0)", 1234, "1,234"},
    {"CanadianDollarBecomesADollarSign", "[$$-1009]#,##0", 1234, "$1,234"},
    {"Percent", "0%", 0.25, "25%"},
    {"NegativeReadsWithAMinusSign", "#,##0;(#,##0)", -1234, "-1,234"},
    {"BritishLocaleTagDropped", "[$-809]#,##0.00", 12.5, "12.50"},
    {"NoMaskShowsThePlainValue", "", 1234.5, "1234.5"},
};

// Needs neither a plan nor a workbook, since both functions under test are static; hence the plain
// gtest base.
class SummaryMasks : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(SummaryMasks, ShowTheValueInTheCellsFirstFormatSection)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(
        Wxn8_TableWizard2::BodyWorkbook::formatByMask(c.value, ColumnPage::reducedMask(QString::fromLatin1(c.mask))),
        QString::fromLatin1(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryMasks, ::testing::ValuesIn(kMaskCases), testsupport::CaseName{});

// A column page differs from the others in that typing reaches the workbook at once. Validate is
// not called here, and the cell still has to change.
TEST_F(Pages, AColumnPageShowsItsCellAndWritesWhatIsTypedStraightIntoTheWorkbook)
{
    auto* workbook = document->Workbook();
    ASSERT_NE(workbook, nullptr);
    const QString range = QStringLiteral("CP_CollectionDays_Variable1");
    auto page = make<ColumnPage>(QStringLiteral("stepSetReceivCollect"));
    // Asked before Init: the title comes from the resources and does not need the filled body.
    EXPECT_EQ(page->pTitle(), QStringLiteral("Collection days"));
    page->Init();
    auto* body = page->body();
    ASSERT_EQ(body->rowCount(), 1);
    EXPECT_EQ(body->nameLabel(1)->toolTip(), QStringLiteral("Days customers take to pay:"));
    EXPECT_EQ(body->dataBox(1)->text(), QStringLiteral("30"));
    EXPECT_EQ(page->pSummary(), QStringLiteral("Days customers take to pay: 30"));
    page->show();
    body->dataBox(1)->setFocus();
    // Selecting first makes the keys replace the "30"; without it they would be inserted next to
    // the old digits.
    body->dataBox(1)->selectAll();
    QTest::keyClicks(body->dataBox(1), QStringLiteral("45"));
    // The summary below is read from the same cell, so it follows the typing as well.
    EXPECT_EQ(com::CDbl(workbook->GetRangeValues(range, 1, 1)), 45);
    EXPECT_EQ(page->pSummary(), QStringLiteral("Days customers take to pay: 45"));
    page->Reset();
    EXPECT_EQ(body->dataBox(1)->text(), QStringLiteral("45")) << "Reset changes nothing";
}

// Plan Setup refuses a figure it cannot read with the edition's message and keeps the figure the plan had.
TEST_F(Pages, AColumnPageRefusesAWordForANumberWithTheEditionsMessage)
{
    auto* workbook = document->Workbook();
    ASSERT_NE(workbook, nullptr);
    QStringList said;
    // The reporter replaces the message box that would otherwise block the test. It captures
    // `said` by reference and is held outside this test, so it has to be cleared before `said`
    // goes out of scope.
    Wxn8_TableWizard2::BodyWorkbook::setErrorReporter([&](QWidget*, const QString& message) { said << message; });
    auto page = make<ColumnPage>(QStringLiteral("stepSetReceivCollect"));
    page->Init();
    auto* body = page->body();
    // A second place for the focus to go, since leaving the box is what has the figure checked. It
    // is declared after the page and so destroyed before it; the other way round the page would
    // try to delete a child that lives on the stack.
    QLineEdit elsewhere(page.get());
    page->show();
    page->activateWindow();
    // Focus events reach a widget in an active window, so the test stops here if the window cannot
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    body->dataBox(1)->setFocus(Qt::TabFocusReason);
    body->dataBox(1)->selectAll();
    QTest::keyClicks(body->dataBox(1), QStringLiteral("thirty"));
    elsewhere.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(said.isEmpty()) << "nothing said inside the focus change";
    // The message is queued while the focus is changing and appears once the event loop turns,
    // which is why the list is checked both before and after this line.
    testsupport::turnEventLoop();
    Wxn8_TableWizard2::BodyWorkbook::setErrorReporter({});
    // The cell and the box both return to the earlier figure; the word typed is left in neither.
    EXPECT_EQ(com::CDbl(workbook->GetRangeValues(QStringLiteral("CP_CollectionDays_Variable1"), 1, 1)), 30);
    EXPECT_EQ(body->dataBox(1)->text(), QStringLiteral("30"));
    EXPECT_EQ(said,
              QStringList{QStringLiteral(
                  "\"thirty\" is not a number. Type the figure in digits, for example 4500, 4,500 or $4,500.")});

    // A plan in pounds gives its example in pounds.
    document->Plandata()->Data()->OtherSettings()->Add(
        WXN8_PlanData::prefTables, QStringLiteral("currencysymbol"), QStringLiteral("£"));
    // The second half repeats the steps with a new page, created after the currency symbol was
    // added. The list is emptied so that exactly one message is expected.
    said.clear();
    Wxn8_TableWizard2::BodyWorkbook::setErrorReporter([&](QWidget*, const QString& message) { said << message; });
    auto pounds = make<ColumnPage>(QStringLiteral("stepSetReceivCollect"));
    pounds->Init();
    QLineEdit away(pounds.get());
    pounds->show();
    pounds->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pounds.get()));
    pounds->body()->dataBox(1)->setFocus(Qt::TabFocusReason);
    pounds->body()->dataBox(1)->selectAll();
    QTest::keyClicks(pounds->body()->dataBox(1), QStringLiteral("thirty"));
    away.setFocus(Qt::TabFocusReason);
    testsupport::turnEventLoop();
    Wxn8_TableWizard2::BodyWorkbook::setErrorReporter({});
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().endsWith(QStringLiteral("or £4,500."))) << said.first().toStdString();
}

struct TypedFigureCase
{
    const char* name;
    const char* page;
    const char* typed;
    // The number in the cell. A share typed as "40%" is stored as 40, not as 0.4.
    double stored;
    const char* shown;
};

// Each figure is typed as the page shows it: per cent figures with or without their sign.
const TypedFigureCase kTypedFigures[] = {
    {"CreditShareWithItsSign", "stepSetReceivPercent", "40%", 40, "40"},
    {"CreditShareWithASpacedSign", "stepSetReceivPercent", "40 %", 40, "40"},
    {"CreditShareAsShown", "stepSetReceivPercent", "40", 40, "40"},
    {"CollectionDays", "stepSetReceivCollect", "45", 45, "45"},
};

class TypedFigures : public Pages, public ::testing::WithParamInterface<TypedFigureCase>
{
};

// Each case types its figure over the old one and leaves the box. The cell, the text shown again
// and the absence of a message are checked together, because a figure might be stored correctly
// and still be reported.
TEST_P(TypedFigures, AreStoredAsTheyReadWithoutAMessage)
{
    const TypedFigureCase& c = GetParam();
    QStringList said;
    Wxn8_TableWizard2::BodyWorkbook::setErrorReporter([&](QWidget*, const QString& message) { said << message; });
    auto page = make<ColumnPage>(QString::fromLatin1(c.page));
    page->Init();
    auto* body = page->body();
    QLineEdit elsewhere(page.get());
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    body->dataBox(1)->setFocus(Qt::TabFocusReason);
    body->dataBox(1)->selectAll();
    QTest::keyClicks(body->dataBox(1), QString::fromLatin1(c.typed));
    // Moving the focus ends the entry; until then the box holds the text as typed, with its sign.
    elsewhere.setFocus(Qt::TabFocusReason);
    testsupport::turnEventLoop();
    // Cleared before the checks, since a failing check must not leave a reporter that refers to
    // this test's list.
    Wxn8_TableWizard2::BodyWorkbook::setErrorReporter({});
    // The range is asked of the page itself, so the table does not have to repeat the cell names.
    EXPECT_EQ(com::CDbl(document->Workbook()->GetRangeValues(page->dataRange(), 1, 1)), c.stored);
    EXPECT_EQ(body->dataBox(1)->text(), QString::fromLatin1(c.shown));
    EXPECT_TRUE(said.isEmpty()) << said.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedFigures, ::testing::ValuesIn(kTypedFigures), testsupport::CaseName{});

struct RefillCase
{
    const char* name;
    const char* page;
    const char* range;
    bool refilled;
};

// The column mode decides: pages that fill once keep the first figure in the box, while the
// opening inventory page reads its cell each time Init runs.
const RefillCase kRefillCases[] = {
    {"CollectionDaysFillOnce", "stepSetReceivCollect", "CP_CollectionDays_Variable1", false},
    {"CreditShareFillsOnce", "stepSetReceivPercent", "CP_CreditShare_Variable1", false},
    {"OpeningInventoryFillsOnEveryInit", "stepSetInvenPurchase", "setup_opening_inventory", true},
};

class ColumnRefill : public Pages, public ::testing::WithParamInterface<RefillCase>
{
};

TEST_P(ColumnRefill, ASecondInitShowsTheWorkbookAgainOnlyOnTheOpeningInventory)
{
    const RefillCase& c = GetParam();
    auto page = make<ColumnPage>(QString::fromLatin1(c.page));
    page->Init();
    const QString first = page->body()->dataBox(1)->text();
    // Changes the cell behind the page's back, as another part of the program could between two
    // visits.
    document->Workbook()->SetRangeValues(7, QString::fromLatin1(c.range), 1, 1);
    page->Init();
    EXPECT_EQ(page->body()->dataBox(1)->text(), c.refilled ? QStringLiteral("7") : first);
    // A page that refills on each Init does not report itself as initialised, which is what lets
    // the next Init run again.
    EXPECT_EQ(page->Initialized(), !c.refilled);
    // The summary takes the figure from the workbook on every page, so it ends in 7 even where the
    // box still shows the old figure.
    EXPECT_TRUE(page->pSummary().endsWith(QStringLiteral(": 7"))) << page->pSummary().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ColumnRefill, ::testing::ValuesIn(kRefillCases), testsupport::CaseName{});

struct OpeningStockCase
{
    const char* name;
    bool startup;
    bool modelHasThePastsStock; // false: a workbook of an earlier model
    const char* range;
};

// The first two cases differ in the start-up answer and lead to different cells. The third is a
// trading business too, but its workbook lacks the name for the past cell, so the page falls back
// to the start-up cell.
const OpeningStockCase kOpeningStockCases[] = {
    {"AStartUpBuysItInItsStartUpTable", true, true, "setup_opening_inventory"},
    {"ABusinessAlreadyTradingHoldsItInItsLastPastYear", false, true, "setup_opening_inventory_past"},
    {"AnEarlierModelKeepsItsOwnCell", false, false, "setup_opening_inventory"},
};

class OpeningStock : public Pages, public ::testing::WithParamInterface<OpeningStockCase>
{
};

// The opening stock lands once, where the plan's opening balances take it from; a workbook made before it had a place
// in the past performance keeps the start-up cell, without a message.
TEST_P(OpeningStock, LandsWhereThePlansOpeningBalancesTakeIt)
{
    const OpeningStockCase& c = GetParam();
    set(QStringLiteral("Startup"), c.startup);
    auto* master = document->Workbook()->BookViewMaster();
    ASSERT_NE(master, nullptr);
    // Removing the defined name is enough to imitate the earlier model; the sheets themselves stay
    // as they are.
    if (!c.modelHasThePastsStock)
        master->BookView()->book().deleteName(QStringLiteral("setup_opening_inventory_past"));
    QStringList said;
    Wxn8_TableWizard2::BodyWorkbook::setErrorReporter([&](QWidget*, const QString& message) { said << message; });
    auto page = make<ColumnPage>(QStringLiteral("stepSetInvenPurchase"));
    page->Init();
    // Cleared as soon as Init is over; the messages gathered up to then are checked below.
    Wxn8_TableWizard2::BodyWorkbook::setErrorReporter({});
    EXPECT_EQ(page->dataRange(), QString::fromLatin1(c.range));
    EXPECT_TRUE(said.isEmpty()) << said.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningStock, ::testing::ValuesIn(kOpeningStockCases), testsupport::CaseName{});

// A business already trading holds its opening stock in its last past year, whose balance sheet balanced without it:
// the page says what else to enter there, and until it is entered the balance sheet's check says where its
// difference comes from instead of calling itself always zero.
TEST_F(Pages, ATradingBusinessesOpeningStockSaysWhatElseToEnterAndTheBalanceSheetWhereItsDifferenceIs)
{
    set(QStringLiteral("Startup"), false);
    auto* workbook = document->Workbook();
    ASSERT_NE(workbook, nullptr);
    // The plan's setting and the workbook's own start-up cell are set alike, so both describe a
    // business already trading.
    workbook->SetRangeValues(false, QStringLiteral("PS_Startup"), 1, 1);
    auto page = make<ColumnPage>(QStringLiteral("stepSetInvenPurchase"));
    page->Init();
    page->show();
    QStringList texts;
    // Gathers the text of all labels on the page, because the hint may stand in any of them.
    for (const QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(
        texts.join(u' ').contains(QStringLiteral("change in the same year of Past Performance what paid for it")))
        << texts.join(u'|').toStdString();
    auto* box = page->body()->dataBox(1);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("5000"));
    EXPECT_EQ(com::CDbl(workbook->GetRangeValues(QStringLiteral("setup_opening_inventory_past"), 1, 1)), 5000);
    auto* master = workbook->BookViewMaster();
    // Typing changes the cell; the balance sheet has to be calculated before its results are read.
    master->Recalc();
    const platform::sheet::Book& book = master->BookView()->book();
    const int balance = book.sheetIndex(QStringLiteral("Balance Sheet"));
    // The row of the check line on the balance sheet: column 1 holds its wording and column 2 the
    // difference.
    constexpr int kCheck = 19;
    EXPECT_EQ(book.value(balance, kCheck, 1).toText(),
              QStringLiteral("Difference (the history in Past Performance does not balance)"));
    // The 5000 was entered on one side with nothing against it, so the difference equals the stock
    // exactly.
    EXPECT_EQ(book.value(balance, kCheck, 2).number(), 5000) << "the stock, and nothing that paid for it";
}

TEST_F(Pages, AColumnPageOfAPlanWithoutItsWorkbookSummarisesByItsLabel)
{
    // Shares the template with the fixture's document, so the resources are found, but it has no
    // workbook from which to read a figure.
    auto bare = std::make_shared<WXN8_Document::Document>();
    bare->setTemplate(document->Template());
    ASSERT_EQ(bare->Workbook(), nullptr);
    Wxn8_SettingRZK::SettingSteps::setPSettingStepsDocument(bare);
    auto page = make<ColumnPage>(QStringLiteral("stepSetReceivCollect"));
    // The label stands alone, without a blank or a figure after it, and no error is raised.
    EXPECT_EQ(page->pSummary(), QStringLiteral("Days customers take to pay:"));
    // The steps' document is shared state; the fixture's own has to be put back before the bare
    // one goes out of use.
    Wxn8_SettingRZK::SettingSteps::setPSettingStepsDocument(document);
}

// The edition made here has a header for the page and nothing else. Init fails on the missing
// texts, yet the page counts as initialised and a second Init passes. The summary reads the texts
// itself and so still raises an error.
TEST_F(Pages, AColumnPageWithoutItsTextsFailsInTheBodyAndStaysInitialized)
{
    useEditionWith(QStringLiteral("<resources><resource id=\"stepSetPaymentDelay\">"
                                  "<resource id=\"header\">How long?</resource></resource></resources>"));
    auto page = make<ColumnPage>(QStringLiteral("stepSetPaymentDelay"));
    EXPECT_THROW(page->Init(), com::ComError);
    EXPECT_TRUE(page->Initialized());
    EXPECT_NO_THROW(page->Init());
    EXPECT_THROW(page->pSummary(), com::ComError);
}

TEST_F(Pages, CoverPageYesWritesTheCoverFromTheCompanyDetails)
{
    // The angle brackets in the company name are there to show that the name is escaped when it is
    // put into the cover's markup.
    apply("CompanyName=Harbour <Bakery>;PlanTitle=Business Plan 2027");
    auto page = make<OptionPage>(QStringLiteral("stepSetLocation2"));
    page->Init();
    // No option is chosen by hand: the page proposes yes, and Validate acts on the proposal.
    page->Validate();
    const auto cover =
        document->Plandata()->Data()->CoverPage()->Item(QStringLiteral("40000000000000000000000000000001"));
    EXPECT_TRUE(cover->Value().contains(QStringLiteral("<B>Harbour &lt;Bakery&gt;</B>")))
        << cover->Value().toStdString();
    EXPECT_TRUE(cover->Value().contains(QStringLiteral("Business Plan 2027")));
}

// ---- regional option lists

struct RegionCase
{
    const char* name;
    const char* locale;
    const char* expected;
};

// Four children, three ids. For "gb" the regional "colour" replaces "color" in its place; for "au"
// the plain one stays. The option with id "c" exists for "us" alone and is missing from both
// results.
const RegionCase kRegionCases[] = {
    {"RegionalVariantReplacesThePlainOne", "en-gb", "colour|b"},
    {"OtherRegionsSeeThePlainOne", "en-au", "color|b"},
};

class RegionalOptions : public Pages, public ::testing::WithParamInterface<RegionCase>
{
};

// The edition's region decides for a user whose locale names no country.
TEST_P(RegionalOptions, KeepOneOptionPerId)
{
    // The "C" locale has no country, so the region has to come from the edition's locale set on
    // the next line. The scope ends with the test.
    const LocaleScope noCountry("C");
    edition->setLocale(QString::fromLatin1(GetParam().locale));
    platform::xml::XmlDocument xml;
    ASSERT_TRUE(xml.loadXML(QStringLiteral("<options><resource id=\"a\">color</resource>"
                                           "<resource id=\"a\" region=\"gb\">colour</resource>"
                                           "<resource id=\"b\">b</resource>"
                                           "<resource id=\"c\" region=\"us\">only us</resource></options>")));
    const QStringList texts = PageSupport::regionalTexts(xml.documentElement());
    EXPECT_EQ(texts.join(u'|'), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, RegionalOptions, ::testing::ValuesIn(kRegionCases), testsupport::CaseName{});

// ---- start date

struct YearCase
{
    const char* name;
    int stored;
    int today;
    int first;
    int last;
};

// Both years count. Stored 2030 with today in 2026 starts at max(2045, 2041) = 2045 and ends at
// min(2015, 2011) = 2011. When both years are 2006, the range is 2021 to 1991, which is 31 years.
const YearCase kYearCases[] = {
    {"SameYearOffersThirtyOneYears", 2006, 2006, 2021, 1991},
    {"OldPlanReachesBackFromItsYear", 1990, 2006, 2021, 1975},
    {"FuturePlanReachesForwardFromItsYear", 2030, 2026, 2045, 2011},
};

class StartYears : public Pages, public ::testing::WithParamInterface<YearCase>
{
protected:
    // The date is static and would outlast the test. Resetting it in the destructor works even
    // when a check ends the test early.
    ~StartYears() override { StartDatePage::setToday(QDate()); }
};

TEST_P(StartYears, OfferFifteenYearsAroundTheStoredAndTheCurrentYear)
{
    const YearCase& c = GetParam();
    StartDatePage::setToday(QDate(c.today, 6, 1));
    set(QStringLiteral("StartingYear"), c.stored);
    auto page = make<StartDatePage>(QStringLiteral("stepSetStartdate1"));
    page->Init();
    QComboBox* years = page->yearList();
    EXPECT_EQ(years->itemText(0).toInt(), c.first);
    EXPECT_EQ(years->itemText(years->count() - 1).toInt(), c.last);
    // Together with the first and last year, the count shows that no year is missing or listed
    // twice.
    EXPECT_EQ(years->count(), c.first - c.last + 1);
    EXPECT_EQ(years->currentText().toInt(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartYears, ::testing::ValuesIn(kYearCases), testsupport::CaseName{});

// Goes through the page once from stored settings to written ones. The check box is the part to
// watch: a stored True shows as unchecked, and a checked box is written as False.
TEST_F(Pages, StartDateShowsTheStoredMonthAndWritesTheChoiceWithTheFiscalYearBoxInverted)
{
    // Fixes the year list, which would otherwise move with the calendar.
    StartDatePage::setToday(QDate(2027, 1, 1));
    apply("FiscalYearDiffers=True");
    set(QStringLiteral("StartingMonth"), 12);
    set(QStringLiteral("StartingYear"), 2027);
    auto page = make<StartDatePage>(QStringLiteral("stepSetStartdate1"));
    page->Init();
    EXPECT_EQ(page->monthList()->currentText(), QStringLiteral("December"));
    EXPECT_FALSE(page->checkBox()->isChecked());
    page->show();
    // The click lands on the wording, not on the box, and so tests the event filter. The log entry
    // proves that it counted as a click by the user.
    QTest::mouseClick(page->checkLabel(), Qt::LeftButton);
    EXPECT_TRUE(page->checkBox()->isChecked());
    EXPECT_TRUE(log.contains(QStringLiteral("Step.CheckDate.Click\t(1)")));
    page->monthList()->setCurrentIndex(0);
    // The summary names the stored month until the page is validated.
    EXPECT_EQ(page->pSummary(), QStringLiteral("Start month: December Year: 2027"));
    page->Validate();
    // January is at index 0 of the list and is stored as 1.
    EXPECT_EQ(setting(QStringLiteral("StartingMonth")).toInt(), 1);
    EXPECT_EQ(text(QStringLiteral("FiscalYearDiffers")), QStringLiteral("False"));
    EXPECT_EQ(page->pSummary(), QStringLiteral("Start month: January Year: 2027"));
    // These two entries come from Validate, which reads month and year through the logging
    // properties.
    EXPECT_TRUE(log.contains(QStringLiteral("Step.MonthValue.Click\t(January)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Step.YearValue.Click\t(2027)")));
    // Puts the real current date back for the tests that follow.
    StartDatePage::setToday(QDate());
}

// ---- text pages

TEST_F(Pages, TitlePageKeepsWhatWasTypedWhileLabelPagesReloadTheStoredText)
{
    apply("PlanTitle=Old title;SalesBreakdown1=Bread");
    auto title = make<TextPage>(QStringLiteral("stepSetTitle1"));
    auto label = make<TextPage>(QStringLiteral("stepSetSalesB1"));
    title->Init();
    label->Init();
    EXPECT_EQ(title->pSummary(), QStringLiteral("Plan title: Old title"));
    EXPECT_EQ(label->pSummary(), QStringLiteral("Sales group 1: Bread"));
    // The blanks around the title are kept through to the setting, as the last check shows.
    title->body()->textBox()->setText(QStringLiteral("  New title "));
    label->body()->textBox()->setText(QStringLiteral("Cakes"));
    // Each page gets the call that could lose its text: the title page a second Init, which
    // returns at once, and the label page a Reset, which loads "Bread" again.
    title->Init();
    label->Reset();
    EXPECT_EQ(title->body()->textBox()->text(), QStringLiteral("  New title "));
    EXPECT_EQ(label->body()->textBox()->text(), QStringLiteral("Bread"));
    title->Validate();
    EXPECT_EQ(text(QStringLiteral("PlanTitle")), QStringLiteral("  New title "));
}

// ---- company address rows

struct LocationCase
{
    const char* name;
    const char* userLocale; // the edition's is "en-us"
    const char* cityLabel;
};

// The country of the user's locale decides the wording; the edition's locale counts where the
// user's names none. The edition is "en-us" throughout, so the last case has to show the American
// label.
const LocationCase kLocationCases[] = {
    {"UnitedStates", "en_US", "City, state and ZIP:"},
    {"UnitedKingdom", "en_GB", "Town and postcode:"},
    {"OtherRegion", "en_AU", "Town or city, region and postcode:"},
    {"NoCountryTheEditions", "C", "City, state and ZIP:"},
};

class LocationRows : public Pages, public ::testing::WithParamInterface<LocationCase>
{
};

TEST_P(LocationRows, OneRowPerSettingWithTheRegionsLabel)
{
    // Set before the page is made, and restored when the scope ends.
    const LocaleScope user(GetParam().userLocale);
    edition->setLocale(QStringLiteral("en-us"));
    apply("CompanyName=Harbour Bakery;CompanyCity=Portsmouth");
    auto page = make<LocationPage>(QStringLiteral("stepSetLocation1"));
    page->Init();
    ASSERT_EQ(page->rowCount(), 4);
    EXPECT_EQ(page->label(3)->text(), QString::fromLatin1(GetParam().cityLabel));
    EXPECT_EQ(page->box(1)->text(), QStringLiteral("Harbour Bakery"));
    EXPECT_EQ(page->box(3)->text(), QStringLiteral("Portsmouth"));
    // The rows are stacked by measured height with 4 between the boxes, and each label ends 5 to
    // the left of its box, whatever the font.
    EXPECT_EQ(page->box(2)->y(), page->box(1)->y() + page->box(1)->height() + 4);
    EXPECT_EQ(page->label(2)->x() + page->label(2)->width() + 5, page->box(2)->x());
    // The fourth row is the country. The text goes to its setting unchanged; the summary is a
    // fixed text and does not repeat the address.
    page->box(4)->setText(QStringLiteral("United Kingdom"));
    page->Validate();
    EXPECT_EQ(text(QStringLiteral("CompanyCountry")), QStringLiteral("United Kingdom"));
    EXPECT_EQ(page->pSummary(), QStringLiteral("Company name and address"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LocationRows, ::testing::ValuesIn(kLocationCases), testsupport::CaseName{});

// ---- sales tax

TEST_F(Pages, SalesTaxSelectsTheStoredIdAndWritesTheChosenId)
{
    set(QStringLiteral("vat_pp"), 3);
    auto page = make<VatPage>(QStringLiteral("stepSetVAT"));
    page->Init();
    EXPECT_EQ(page->body()->pOptionIndex(), 3);
    EXPECT_EQ(page->pSummary(), QStringLiteral("Sales tax: paid quarterly from February"));
    // Picked but not validated, so Reset returns to the stored id 3.
    page->body()->setPOptionIndex(1);
    page->Reset();
    EXPECT_EQ(page->body()->pOptionIndex(), 3);
    page->body()->setPOptionIndex(4);
    page->Validate();
    // The type is part of the expectation: the id is compared as a 16-bit integer and not as text.
    EXPECT_EQ(setting(QStringLiteral("vat_pp")), QVariant::fromValue(qint16(4)));
}

// ---- breakdown

struct BreakdownCase
{
    const char* name;
    bool storedOption;
    int storedCount;
    bool chooseFirst;
    int chosenCount;     // 0: keep
    const char* written; // SalesBreakdownKind afterwards
    const char* ready;   // readiness of the three label pages afterwards
};

// The flags are the readiness of label pages 1 to 3. Two groups give "TTF" and three give "TTT". A
// single line gives "FFF" while the stored count stays 2, so choosing groups again later finds the
// earlier number.
const BreakdownCase kBreakdownCases[] = {
    {"UnchangedWritesTheSameAnswer", true, 2, true, 0, "2", "TTF"},
    {"ThreeGroupsOpenTheThirdLabelPage", true, 2, true, 3, "3", "TTT"},
    {"SingleLineKeepsTheCountAndClosesTheLabelPages", true, 2, false, 0, "2", "FFF"},
    {"SwitchingToGroupsEnablesTheList", false, 1, true, 1, "1", "TFF"},
};

class Breakdowns : public Pages, public ::testing::WithParamInterface<BreakdownCase>
{
};

// Covers the list being enabled along with the first option, both settings, and the label pages
// that the wizard will offer next.
TEST_P(Breakdowns, WriteTheChoiceAndTheLabelPagesThatFollow)
{
    const BreakdownCase& c = GetParam();
    set(QStringLiteral("SalesBreakdown"), c.storedOption);
    set(QStringLiteral("SalesBreakdownKind"), QVariant::fromValue(qint16(c.storedCount)));
    auto page = make<BreakdownPage>(QStringLiteral("stepSetSalesBreakdown"));
    page->Init();
    rzkOpPull* control = page->control();
    EXPECT_EQ(control->pullDown()->isEnabled(), c.storedOption);
    // The list offers counts from 1, so a stored count of 2 stands at index 1.
    EXPECT_EQ(control->pullDown()->currentIndex(), c.storedCount - 1);
    EXPECT_EQ(page->pSummary(),
              c.storedOption ? QStringLiteral("Break sales into groups")
                             : QStringLiteral("Show sales as a single line"));
    (c.chooseFirst ? control->option1() : control->option2())->click();
    // The list must follow the click itself, before Validate is called.
    EXPECT_EQ(control->pullDown()->isEnabled(), c.chooseFirst);
    // Zero in the table leaves the list as Init set it.
    if (c.chosenCount > 0)
        control->pullDown()->setCurrentIndex(c.chosenCount - 1);
    page->Validate();
    EXPECT_EQ(text(QStringLiteral("SalesBreakdown")), c.chooseFirst ? QStringLiteral("True") : QStringLiteral("False"));
    EXPECT_EQ(text(QStringLiteral("SalesBreakdownKind")), QString::fromLatin1(c.written));
    QString ready;
    for (int n = 1; n <= 3; ++n)
        ready += PlanValues::isReady(QStringLiteral("SalesBreakdown%1").arg(n)) ? u'T' : u'F';
    EXPECT_EQ(ready, QString::fromLatin1(c.ready));
}

INSTANTIATE_TEST_SUITE_P(Cases, Breakdowns, ::testing::ValuesIn(kBreakdownCases), testsupport::CaseName{});

// ---- outline type and additional sections

TEST_F(Pages, OutlineTypeListsThePlansOutlinesAndSwitchesTheCurrentOne)
{
    set(QStringLiteral("OutlineType"), QStringLiteral("brief"));
    auto page = make<OutlineTypePage>(QStringLiteral("stepSetOutlineType1"));
    page->Init();
    EXPECT_EQ(page->body()->optionLabel(1)->text(), QStringLiteral("A complete plan, for a lender or an investor"));
    // The page finds "brief" among the plan's outlines and shows it as the second option.
    EXPECT_EQ(page->body()->pOptionIndex(), 2);
    EXPECT_EQ(page->pSummary(), QStringLiteral("A brief plan, for my own use"));
    page->body()->setPOptionIndex(1);
    page->Validate();
    EXPECT_EQ(text(QStringLiteral("OutlineType")), QStringLiteral("main"));
    // Besides storing the id, Validate has to make the plan use that outline at once.
    EXPECT_EQ(document->Plandata()->Outline()->ID(), QStringLiteral("main"));
}

TEST_F(Pages, AdditionalSectionsPlaceOrRemoveTheTickedSections)
{
    const QString history = QStringLiteral("10000000000000000000000000000240");
    const QString risks = QStringLiteral("10000000000000000000000000000550");
    const auto inOutline = [&](const QString& id) {
        return document->Plandata()->Outline()->Nodes()->Item(id) != nullptr;
    };
    set(QStringLiteral("Startup"), true);
    // Changing the setting does not rebuild the outline by itself, so this call brings the two
    // into line before the page reads them.
    PlanValues::refreshOutline();
    auto page = make<AddSectionsPage>(QStringLiteral("stepSetAddSettings1"));
    page->Init();
    ASSERT_EQ(page->rowCount(), 2);
    EXPECT_FALSE(page->box(1)->isChecked());
    // Placing the section waits for Validate; the log entry, with row and state, is written when
    // the box changes.
    page->box(1)->setChecked(true);
    EXPECT_TRUE(log.contains(QStringLiteral("Step.AddSetting.Click\t(1,1)")));
    page->Validate();
    EXPECT_TRUE(inOutline(risks));
    // The section must land under its proper parent, not just somewhere in the outline.
    EXPECT_EQ(document->Plandata()->Outline()->Nodes()->Item(risks)->ParentID(),
              QStringLiteral("10000000000000000000000000000500"));

    // An established business has its history with the answer, with its table under it: not a section to clear.
    set(QStringLiteral("Startup"), false);
    PlanValues::refreshOutline();
    EXPECT_TRUE(inOutline(history));
    // The page reads the outline again on a second Init, so the box is now ticked for the section
    // placed above.
    page->Init();
    ASSERT_EQ(page->rowCount(), 2);
    EXPECT_TRUE(page->box(1)->isChecked());
    // Clearing the box removes that section, while the history, which belongs to the start-up
    // answer, has to stay.
    page->box(1)->setChecked(false);
    page->Validate();
    EXPECT_FALSE(inOutline(risks));
    EXPECT_TRUE(inOutline(history));
}

// ---- summary

struct SummaryCase
{
    const char* name;
    const char* settings;
    const char* present; // step ids that must be listed
    const char* absent;  // step ids that must not be listed
};

// An empty settings string leaves the seed plan alone, and then the questions not yet answered are
// missing. Marking a question as modified brings its line in; a question that is not ready is left
// out; a brief outline drops the additional sections.
const SummaryCase kSummaryCases[] = {
    {"NewPlanListsTheCompanyAndTheAlwaysListedPages",
     "",
     "stepSetStartdate1 stepSetTitle1 stepSetLocation1 stepSetOutlineType1 stepSetAddSettings1",
     "stepSetServices1 stepSetStartup1 stepSetVAT stepSetSalesB3"},
    {"AnsweredQuestionsAreListed",
     "ProductsServices_IsModified=True;Startup_IsModified=True",
     "stepSetServices1 stepSetStartup1",
     "stepSetNonprofit1"},
    {"NoBusinessQuestionReadyLeavesOutTheSection",
     "ProductsServices_IsReady=False;Startup_IsReady=False;NonProfit_IsReady=False",
     "stepSetOutlineType1",
     "stepSetServices1 Type of Business"},
    {"BriefPlanHasNoAdditionalSections", "OutlineType=brief", "stepSetOutlineType1", "stepSetAddSettings1"},
};

class SummaryLines : public Pages, public ::testing::WithParamInterface<SummaryCase>
{
};

// Uses the whole wizard body instead of a single page, because the summary is built from the other
// pages and their steps.
TEST_P(SummaryLines, ListTheAnsweredQuestionsUnderTheirSections)
{
    apply(GetParam().settings);
    wizardMain body;
    body.resize(760, 520);
    body.Init(document, 0);
    // Navigating enters the summary page, which fills its lines from the settings applied above.
    body.Navigate(QStringLiteral("stepSummaryIntro"));
    auto* summary = qobject_cast<SummaryPage*>(body.page(QStringLiteral("stepSummaryIntro")));
    const QStringList steps = summary->lineSteps();
    for (const QString& id : QString::fromLatin1(GetParam().present).split(u' ', Qt::SkipEmptyParts))
        EXPECT_TRUE(steps.contains(id)) << id.toStdString();
    for (const QString& id : QString::fromLatin1(GetParam().absent).split(u' ', Qt::SkipEmptyParts))
        EXPECT_FALSE(steps.contains(id)) << id.toStdString();
    // Headings are among the lines too, with their title in the place of a step id.
    EXPECT_EQ(steps.first(), QStringLiteral("Your Company"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryLines, ::testing::ValuesIn(kSummaryCases), testsupport::CaseName{});

TEST_F(Pages, ClickingAnAnswerGoesToItsPageAndAHeadingDoesNothing)
{
    wizardMain body;
    body.resize(760, 520);
    body.Init(document, 0);
    body.Navigate(QStringLiteral("stepSummaryIntro"));
    auto* summary = qobject_cast<SummaryPage*>(body.page(QStringLiteral("stepSummaryIntro")));
    // Lines are counted from 1. The first is a heading, and clicking it must leave the wizard
    // where it is; the third belongs to the title page.
    summary->clickLine(1);
    EXPECT_EQ(body.wizard()->CurrentStep()->ID(), QStringLiteral("stepSummaryIntro"));
    summary->clickLine(3);
    EXPECT_EQ(body.wizard()->CurrentStep()->ID(), QStringLiteral("stepSetTitle1"));
}

TEST_F(Pages, TheMouseWheelOverTheAnswersScrollsThem)
{
    wizardMain body;
    // Deliberately low, so that the answers do not fit and the scroll bar appears.
    body.resize(760, 300);
    body.show();
    body.Init(document, 0);
    body.Navigate(QStringLiteral("stepSummaryIntro"));
    auto* summary = qobject_cast<SummaryPage*>(body.page(QStringLiteral("stepSummaryIntro")));
    ASSERT_NE(summary, nullptr);
    auto* bar = summary->findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    ASSERT_TRUE(bar && bar->isVisible()) << "the answers overflow the page";
    EXPECT_EQ(bar->value(), 0) << "the list shows its top, and the bar says so";
    // The answers' labels pass the wheel on to the panel that holds them.
    QLabel* answer = summary->findChildren<QLabel*>(QStringLiteral("lblCol1")).at(2);
    auto* panel = summary->findChild<QFrame*>(QStringLiteral("Picture1"));
    // The position is the middle of one answer, translated into the panel's coordinates, so that
    // the event looks as if it had been passed up from that label.
    const QPointF at = answer->mapTo(panel, QPointF(answer->width() / 2.0, answer->height() / 2.0));
    // An angle of -120 is one notch of a common wheel turned towards the user, which scrolls down.
    QWheelEvent down(
        at, panel->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel, &down);
    EXPECT_GT(bar->value(), 0);
    // The answers lie on a widget that moves against the bar: at a bar value of 30 it stands at
    // -30.
    EXPECT_EQ(answer->parentWidget()->y(), -bar->value()) << "the answers moved up with the bar";
}

// ---- welcome and closing pages

TEST_F(Pages, WelcomeLinksAndTheClosingHelpLinkRunThroughTheDocument)
{
    apply("ProductsServices_IsModified=True;Startup_IsModified=True");
    // The full wizard is needed, since it connects the links of its pages to the document.
    wizardMain body;
    body.resize(760, 520);
    body.Init(document, 0);
    auto* welcome = qobject_cast<IntroPage*>(body.page(QStringLiteral("stepIntro")));
    platform::xml::XmlDocument xml;
    ASSERT_TRUE(xml.loadXML(QStringLiteral("<planning type=\"help\" id=\"1024\"/>")));
    platform::xml::XmlNode result;
    // Emits the viewer's signal directly, as a click on a link would, and gets the answer back
    // through `result`.
    Q_EMIT welcome->viewer()->RunAction(xml.documentElement(), result);
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.last(), QStringLiteral("doaction"));
    EXPECT_EQ(result.attribute(QStringLiteral("id")), QStringLiteral("1024"));

    body.Navigate(QStringLiteral("stepConcludeIntro"));
    auto* closing = qobject_cast<HeaderPage*>(body.page(QStringLiteral("stepConcludeIntro")));
    // The link can be visible and take a click once the body itself is shown.
    body.show();
    ASSERT_TRUE(closing->helpLink()->isVisible());
    QTest::mouseClick(closing->helpLink(), Qt::LeftButton);
    EXPECT_EQ(actions.last(), QStringLiteral("showhelp"));
    // The fixture records the requests; the last one has to carry the help topic 1024.
    EXPECT_EQ(requests.last().toInt(), 1024);
}

// ---- every page the edition may offer finds its texts

class EditionPages : public Pages, public ::testing::WithParamInterface<const char*>
{
};

// A broad check that each listed page can be opened with the edition's texts alone. It looks at no
// particular wording, just that Init raises nothing and that the summary is not empty.
TEST_P(EditionPages, InitFromTheEditionsTexts)
{
    const QString name = QString::fromLatin1(GetParam());
    // Held as the base class, because the pages in the list are of different classes.
    std::unique_ptr<SetupPage> page(createPage(name));
    page->resize(560, 360);
    page->Init();
    EXPECT_TRUE(page->Initialized());
    EXPECT_FALSE(page->pSummary().isEmpty()) << name.toStdString();
    screenshot(page.get(), QStringLiteral("page-") + name);
}

// The step id also serves as the test's name. This works because gtest accepts letters, digits and
// underscores there, so an id added to the list has to keep to them.
INSTANTIATE_TEST_SUITE_P(Pages,
                         EditionPages,
                         ::testing::Values("stepSetAccrual1",
                                           "stepSetAccrual2",
                                           "stepSetAccrual3",
                                           "stepSetAccrual4",
                                           "stepSetPaymentDelay",
                                           "stepSetReceivables1",
                                           "stepSetReceivables2",
                                           "stepSetReceivPercent",
                                           "stepSetReceivCollect",
                                           "stepSetInventory1",
                                           "stepSetInventory2",
                                           "stepSetInvenOnhand",
                                           "stepSetFunctional1",
                                           "stepSetFunctional2",
                                           "stepSetFuncLabel1",
                                           "stepSetFuncLabel4",
                                           "stepSetbyPeople1",
                                           "stepSetbyPeople2",
                                           "stepSetbyPeople3",
                                           "stepSetOtherIncome1",
                                           "stepSetOtherIncome2",
                                           "stepReviewSetting",
                                           "stepManufacturer1",
                                           "stepRetail1",
                                           "stepSetB2B",
                                           "stepSetNonprofit1",
                                           "stepSetChannels",
                                           "stepSetSimplePlan1",
                                           "stepSetAnnualDetail1",
                                           "stepSetLongterm1",
                                           "stepSetSbUnits1",
                                           "stepSetSbUnits2",
                                           "stepSetSbUnits3",
                                           "stepSetExpenseBreakdown",
                                           "stepSetExpenseB1",
                                           "stepFinancialSection",
                                           "stepSetFinancials1"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- marking the ready questions answered

struct MarkCase
{
    const char* name;
    const char* settings; // "Name=Value;..."; "-Name" removes the setting
    const char* question;
    const char* modifiedAfter; // "True", "False", or "missing"
};

// A question is marked when its readiness is True and its companion exists. The second case shows
// that no companion is created, the third that a missing readiness counts as not ready, and the
// fourth that False leaves the answer mark as it was.
const MarkCase kMarkCases[] = {
    {"ReadyQuestionBecomesAnswered", "Inventory_IsReady=True;Inventory_IsModified=False", "Inventory", "True"},
    {"ReadyQuestionWithoutCompanionGetsNone",
     "Receivables_IsReady=True;-Receivables_IsModified",
     "Receivables",
     "missing"},
    {"CompanionWithoutReadinessIsSkipped", "-Accrual_IsReady;Accrual_IsModified=False", "Accrual", "False"},
    {"QuestionThatDoesNotApplyIsSkipped", "NonProfit_IsReady=False;NonProfit_IsModified=False", "NonProfit", "False"},
};

class MarkAnswered : public Pages, public ::testing::WithParamInterface<MarkCase>
{
};

TEST_P(MarkAnswered, OnlyReadyQuestionsWithACompanionAreMarked)
{
    const MarkCase& c = GetParam();
    for (const QString& change : QString::fromLatin1(c.settings).split(u';', Qt::SkipEmptyParts)) {
        if (change.startsWith(u'-')) {
            // A setting that the seed plan does not hold is passed over, so a case can ask for its
            // absence either way.
            if (PlanValues::hasSetting(change.mid(1)))
                document->Plandata()->Data()->PlanSettings()->Remove(change.mid(1));
        } else
            apply(change.toLatin1().constData());
    }
    // Created by its registered name and called through dispatch, as a late-bound caller would do,
    // so the registration and the method name "Go" are tested too.
    auto marker = com::ClassRegistry::create(QStringLiteral("Wxn8_SettingRZK.ModifyAllSettings"));
    QVariantList args{QVariant::fromValue<QObject*>(document.get())};
    com::Dispatch::call(marker.get(), QStringLiteral("Go"), args);
    const QString companion = QString::fromLatin1(c.question) + QStringLiteral("_IsModified");
    // A missing companion becomes the word "missing", so that absence and False can be told apart
    // in one comparison.
    EXPECT_EQ(PlanValues::hasSetting(companion) ? text(companion) : QStringLiteral("missing"),
              QString::fromLatin1(c.modifiedAfter));
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkAnswered, ::testing::ValuesIn(kMarkCases), testsupport::CaseName{});

} // namespace
