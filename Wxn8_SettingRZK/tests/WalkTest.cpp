/*
 * Drives the whole setup wizard through its form as a user would and checks what reaches the plan
 * settings, the workbook and the outline. One loop answers the current page by its step id and
 * presses Next until the form reports itself finished. The tests then read the document back, or
 * open a second form on it to see the stored answers. The cases at the end change two answers in
 * such a second form and leave the pages by a section row or by Back. The pinned date and the
 * question hook are static, so they are set before a form exists and cleared afterwards.
 */
#include "SetupFixture.h"

#include "Wxn8_SettingRZK/pages/ColumnPage.h"
#include "Wxn8_SettingRZK/pages/InfoPages.h"
#include "Wxn8_SettingRZK/pages/ListPages.h"
#include "Wxn8_SettingRZK/pages/LocationPage.h"
#include "Wxn8_SettingRZK/pages/OptionPage.h"
#include "Wxn8_SettingRZK/pages/StartDatePage.h"
#include "Wxn8_SettingRZK/pages/TextPage.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "Wxn8_SettingRZK/wizard/frmWizard.h"
#include "Wxn8_SettingRZK/wizard/wizardMain.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_WizardFramework/NavBar.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "Wxn8_TableWizard2/commonEditColumn.h"
#include "Wxn8_TableWizard2/commonList.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "Wxn8_TableWizard2/commonTextSetting.h"
#include "platform/com/Variant.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QHash>
#include <QtTest/QTest>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <tuple>

using namespace setuptest;
using namespace Wxn8_SettingRZK;

namespace {

// Base of the walks. A question asked through the hook is answered Ok at once, so no message box
// can hold up an unattended run.
class Walk : public SetupTest
{
protected:
    Walk()
    {
        // Pins the day the start date page takes as today, so that the result does not depend on
        // when the test runs. The walk picks the same year, 2027, from the page's year list.
        StartDatePage::setToday(QDate(2027, 3, 1));
        SetupHooks::setQuestion(
            [](QWidget*, const QString&, const QString&, SetupHooks::Buttons) { return SetupHooks::Answer::Ok; });
    }
    ~Walk() override
    {
        // Both overrides were set through static functions and would otherwise carry over into the
        // next test of the process.
        SetupHooks::setQuestion({});
        StartDatePage::setToday(QDate());
    }

    // Finds the page by the current step's id and casts it. A page of another class gives null,
    // and the answering loop uses the result at once, so the class asked for has to match the step
    // id of its branch.
    template <class Page> Page* current(frmWizard& form)
    {
        return qobject_cast<Page*>(form.body()->page(form.body()->wizard()->CurrentStep()->ID()));
    }

    QString currentId(frmWizard& form) { return form.body()->wizard()->CurrentStep()->ID(); }

    bool outlineHolds(const QString& id)
    {
        // A missing node collection counts as not held, the same as an unknown id.
        const auto nodes = document->Plandata()->Outline()->Nodes();
        return nodes && nodes->Item(id) != nullptr;
    }

    /** Answers a new plan's setup as a bakery owner would, taking a picture of each page before Next. */
    QStringList answerEveryPage(frmWizard& form)
    {
        QStringList visited;
        // IsFinished ends the loop once Next completes the last step. The bound stops a page that
        // refuses Next from looping forever: its id would then repeat in the returned list. The
        // full walk needs 35 turns, well under 60.
        for (int guard = 0; guard < 60 && !form.IsFinished; ++guard) {
            // Read afresh on each turn, because Next decides from the answers just given which
            // step follows.
            const QString id = currentId(form);
            visited.append(id);
            screenshot(&form, QStringLiteral("page-") + id);
            // Steps without a branch, such as stepSetLocation2, stepSetOutlineType1 and
            // stepSetSalesB1, go on with whatever answer they open with.
            if (id == u"stepSetStartdate1") {
                auto* page = current<StartDatePage>(form);
                // The list counts from 0 and the setting from 1, so index 8 ends up as
                // StartingMonth 9.
                page->monthList()->setCurrentIndex(8); // September
                page->yearList()->setCurrentText(QStringLiteral("2027"));
            } else if (id == u"stepSetTitle1") {
                current<TextPage>(form)->body()->textBox()->setText(QStringLiteral("Harbour Bakery Business Plan"));
            } else if (id == u"stepSetLocation1") {
                auto* page = current<LocationPage>(form);
                page->box(1)->setText(QStringLiteral("Harbour Bakery"));
                page->box(2)->setText(QStringLiteral("4 Quay Street"));
            } else if (id == u"stepSetServices1") {
                // The option number is not the stored value: option 1 leaves ProductsServices at
                // 0.
                current<OptionPage>(form)->body()->setPOptionIndex(1); // products
            } else if (id == u"stepSetStartup1") {
                // This stores Startup as False, which later sends the opening stock to the past
                // year's cell instead of the start-up one.
                current<OptionPage>(form)->body()->setPOptionIndex(2); // already trading
            } else if (id == u"stepSetAddSettings1") {
                auto* page = current<AddSectionsPage>(form);
                // Rows are numbered from 1, hence the inclusive bound.
                for (int row = 1; row <= page->rowCount(); ++row)
                    page->box(row)->setChecked(true);
            } else if (id == u"stepSetVAT") {
                // Choosing a period also brings up stepSetVATRate, which the walk answers further
                // down.
                current<VatPage>(form)->body()->setPOptionIndex(2); // quarterly from January
            } else if (id == u"stepSetSalesBreakdown") {
                // Index 2 is the third entry and is stored as SalesBreakdownKind 3, so three
                // naming pages follow, stepSetSalesB1 to stepSetSalesB3.
                current<BreakdownPage>(form)->control()->pullDown()->setCurrentIndex(2); // three groups
            } else if (id == u"stepSetSalesB3") {
                current<TextPage>(form)->body()->textBox()->setText(QStringLiteral("Wholesale to cafes"));
            } else if (id == u"stepSetAccrual1" || id == u"stepSetReceivables1" || id == u"stepSetInventory1" ||
                       id == u"stepSetFunctional1") {
                // A yes brings up the figure pages of receivables and inventory and the four label
                // pages of stepSetFunctional1. The payment delay page does not hang on its yes: it
                // is offered after a no to accrual as well.
                current<OptionPage>(form)->body()->setPOptionIndex(1); // yes
            } else if (id == u"stepSetbyPeople2") {
                // On this page the second option is the one that leads on to stepSetbyPeople3,
                // where the other questions use their third. stepSetbyPeople1 has no branch here,
                // so the answer it opens with is what leads to this page.
                current<OptionPage>(form)->body()->setPOptionIndex(2); // still not sure
            } else if (id == u"stepSetbyPeople3") {
                current<OptionPage>(form)->body()->setPOptionIndex(1); // each person by name
            } else if (id == u"stepSetOtherIncome1") {
                current<OptionPage>(form)->body()->setPOptionIndex(2); // no
            } else if (id == u"stepSetPaymentDelay" || id == u"stepSetReceivPercent" || id == u"stepSetReceivCollect" ||
                       id == u"stepSetInvenPurchase" || id == u"stepSetInvenOnhand" || id == u"stepSetVATRate") {
                // Each id in this condition needs an entry in figures: value() returns an empty
                // string for an unknown key, and typing nothing would leave the old figure in the
                // box.
                type(current<ColumnPage>(form)->body()->dataBox(1), figures.value(id));
            } else if (id == u"stepSetFuncLabel4") {
                current<TextPage>(form)->body()->textBox()->setText(QStringLiteral("Deliveries"));
            } else if (id == u"stepSummaryIntro") {
                // Copied while the page is the current one, since the wizard has moved past it by
                // the time the loop returns.
                summary = current<SummaryPage>(form)->lines();
            }
            // Next writes the answer to the plan and works out the following steps, so the
            // controls must be filled in before it.
            form.body()->wizard()->Nav_Next();
        }
        return visited;
    }

    /** Types a figure into a column page's box as the user would, replacing what it shows. */
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        // The first key replaces the selection. Without it the digits would be inserted into the
        // figure already shown.
        box->selectAll();
        // Key events make the line edit emit textEdited, which setText does not, so the page sees
        // an edit by the user.
        QTest::keyClicks(box, text);
    }

    // Reads the first cell of a named range as a number; rows and columns count from 1.
    double cell(const QString& range) { return com::CDbl(document->Workbook()->GetRangeValues(range, 1, 1)); }

    // What is typed on each figure page, keyed by step id and held as text because it goes in as
    // keystrokes. The workbook checks and the summary texts below repeat these numbers, so they
    // change together.
    const QHash<QString, QString> figures = {{QStringLiteral("stepSetPaymentDelay"), QStringLiteral("14")},
                                             {QStringLiteral("stepSetReceivPercent"), QStringLiteral("25")},
                                             {QStringLiteral("stepSetReceivCollect"), QStringLiteral("35")},
                                             {QStringLiteral("stepSetInvenPurchase"), QStringLiteral("3000")},
                                             {QStringLiteral("stepSetInvenOnhand"), QStringLiteral("0.25")},
                                             {QStringLiteral("stepSetVATRate"), QStringLiteral("20")}};
    // Filled by answerEveryPage. It stays empty if the walk never reaches the summary, and the
    // searches in it then fail.
    QStringList summary;
};

// One walk feeds all the checks: first the order of the pages, then the settings, the workbook,
// the outline and the summary.
TEST_F(Walk, ANewPlanGoesThroughEveryPageAndTheAnswersReachThePlan)
{
    frmWizard form;
    form.resize(760, 520);
    form.Init(document, 0);
    form.show();
    const QStringList visited = answerEveryPage(form);

    // The exact list also proves what is not shown. stepSetAccrual2, stepSetReceivables2 and
    // stepSetInventory2 belong to a "help me decide" answer, so a plain yes must pass over them.
    EXPECT_EQ(visited,
              QStringList({"stepIntro",
                           "stepSetStartdate1",
                           "stepSetTitle1",
                           "stepSetLocation1",
                           "stepSetLocation2",
                           "stepSetServices1",
                           "stepSetStartup1",
                           "stepSetOutlineType1",
                           "stepSetAddSettings1",
                           "stepSetQuickbooks1",
                           "stepSetAccrual1",
                           "stepSetPaymentDelay",
                           "stepSetVAT",
                           "stepSetVATRate",
                           "stepSetReceivables1",
                           "stepSetReceivPercent",
                           "stepSetReceivCollect",
                           "stepSetInventory1",
                           "stepSetInvenPurchase",
                           "stepSetInvenOnhand",
                           "stepSetSalesBreakdown",
                           "stepSetSalesB1",
                           "stepSetSalesB2",
                           "stepSetSalesB3",
                           "stepSetFunctional1",
                           "stepSetFuncLabel1",
                           "stepSetFuncLabel2",
                           "stepSetFuncLabel3",
                           "stepSetFuncLabel4",
                           "stepSetbyPeople1",
                           "stepSetbyPeople2",
                           "stepSetbyPeople3",
                           "stepSetOtherIncome1",
                           "stepSummaryIntro",
                           "stepConcludeIntro"}));
    // The checks below are about a finished setup, so a walk that got stuck ends here instead of
    // failing each of them.
    ASSERT_TRUE(form.IsFinished);
    EXPECT_EQ(setting(QStringLiteral("StartingMonth")).toInt(), 9);
    EXPECT_EQ(setting(QStringLiteral("StartingYear")).toInt(), 2027);
    EXPECT_EQ(setting(QStringLiteral("PlanTitle")).toString(), QStringLiteral("Harbour Bakery Business Plan"));
    EXPECT_EQ(setting(QStringLiteral("CompanyName")).toString(), QStringLiteral("Harbour Bakery"));
    EXPECT_EQ(setting(QStringLiteral("ProductsServices")).toInt(), 0);
    // False alone cannot be told from a question nobody answered, so the _IsModified companion is
    // checked with it.
    EXPECT_FALSE(PlanValues::isTrue(setting(QStringLiteral("Startup"))));
    EXPECT_TRUE(PlanValues::isTrue(setting(QStringLiteral("Startup_IsModified"))));
    EXPECT_EQ(setting(QStringLiteral("vat_pp")).toInt(), 2);
    EXPECT_EQ(setting(QStringLiteral("SalesBreakdownKind")).toInt(), 3);
    EXPECT_EQ(setting(QStringLiteral("SalesBreakdown3")).toString(), QStringLiteral("Wholesale to cafes"));
    EXPECT_TRUE(PlanValues::isTrue(setting(QStringLiteral("PSComplete"))));
    // The further questions: their answers, their figures in the workbook and their sections in the outline.
    for (const char* yes : {"Accrual", "Receivables", "Inventory", "ExpenseCategories", "PersonnelbyPeople"}) {
        EXPECT_TRUE(PlanValues::isTrue(setting(QString::fromLatin1(yes)))) << yes;
        EXPECT_TRUE(PlanValues::isTrue(setting(QString::fromLatin1(yes) + QStringLiteral("_IsModified")))) << yes;
    }
    EXPECT_FALSE(PlanValues::isTrue(setting(QStringLiteral("NetOtherIncome"))));
    EXPECT_TRUE(PlanValues::isTrue(setting(QStringLiteral("NetOtherIncome_IsModified"))));
    EXPECT_EQ(setting(QStringLiteral("ExpenseCategory4")).toString(), QStringLiteral("Deliveries"));
    EXPECT_EQ(cell(QStringLiteral("CP_PaymentDays_Variable1")), 14);
    // Per cents are kept as typed: 25 and not 0.25, and likewise 20 for the tax rate below.
    EXPECT_EQ(cell(QStringLiteral("CP_CreditShare_Variable1")), 25);
    EXPECT_EQ(cell(QStringLiteral("CP_CollectionDays_Variable1")), 35);
    EXPECT_EQ(cell(QStringLiteral("CP_InventoryTurns_Variable1")), 0.25);
    // A business already trading holds its opening stock in its last past year, and the plan opens with it once:
    // the start-up table, which it has none of, neither adds it nor pays for it.
    EXPECT_EQ(cell(QStringLiteral("setup_opening_inventory_past")), 3000);
    EXPECT_EQ(cell(QStringLiteral("setup_opening_inventory")), 0);
    EXPECT_EQ(cell(QStringLiteral("PS_SalesTaxRate")), 20);
    // The third group's rows are its own: its first year's price is its own sales over its own units.
    auto* master = document->Workbook()->BookViewMaster();
    ASSERT_NE(master, nullptr);
    // Gives group 1 40 units at 9 and group 3 100 units at 2.5, both in column 3. The numbers
    // differ so that a mix-up shows: group 3's sales of 250 over group 1's 40 units would give
    // 6.25 instead of 2.5.
    for (const auto& [group, units, price] : {std::tuple{1, 40, 9.0}, std::tuple{3, 100, 2.5}}) {
        master->SetRangeValues(units, QStringLiteral("db_sales_units"), group, 3);
        master->SetRangeValues(price, QStringLiteral("db_sales_prices"), group, 3);
    }
    // The balance table and the year column are read only after this, so that they take in the
    // units and prices just set.
    master->Recalc();
    // Reads one row of the balance table in column 2, where the opening figures stand.
    const auto opening = [&](int row) {
        return com::CDbl(master->GetRangeValues(QStringLiteral("table_balance"), row, 2, true));
    };
    // 3000 and not 6000 shows that the stock is counted once, and cash of 0 shows that nothing was
    // paid for it.
    EXPECT_EQ(opening(7), 3000) << "the opening stock";
    EXPECT_EQ(opening(5), 0) << "the opening cash, which the stock did not come out of";
    EXPECT_EQ(com::CDbl(master->GetRangeValues(QStringLiteral("table_startup"), 23, 2, true)), 0) << "no shortfall";
    // Column 15 holds the first year. Its price is sales over units, 250 / 100 = 2.5 for group 3
    // and 360 / 40 = 9 for group 1.
    const int year1 = 15;
    EXPECT_EQ(com::CDbl(master->GetRangeValues(QStringLiteral("db_sales_prices"), 3, year1, true)), 2.5);
    EXPECT_EQ(com::CDbl(master->GetRangeValues(QStringLiteral("db_sales_prices"), 1, year1, true)), 9);
    // These stand in the outline because of answers to the further questions, while the id after
    // them must be absent because of a no. Together they show the answers steering the outline
    // both ways.
    for (const char* id :
         {"10000000000000000000000000000340", "10000000000000000000000000000760", "10000000000000000000000000000780"})
        EXPECT_TRUE(outlineHolds(QString::fromLatin1(id))) << id;
    EXPECT_FALSE(outlineHolds(QStringLiteral("10000000000000000000000000000770"))) << "no other income";
    // An established business has its history, with its past performance; the sections ticked stand in the outline.
    EXPECT_TRUE(outlineHolds(QStringLiteral("10000000000000000000000000000240")));
    EXPECT_TRUE(outlineHolds(QStringLiteral("20000000000000000000000000000800")));
    EXPECT_TRUE(outlineHolds(QStringLiteral("10000000000000000000000000000550")));
    // The summary lists every answer under its section.
    const QString listed = summary.join(u'|');
    for (const char* answer : {"Your Company",
                               "September",
                               "2027",
                               "Harbour Bakery Business Plan",
                               "Products",
                               "No, the business is already trading",
                               "A complete plan",
                               "Additional sections",
                               "Sales tax: paid quarterly from January",
                               "Sales tax rate: 20",
                               "Break sales into groups",
                               "Sales group 3: Wholesale to cafes",
                               "Yes, use the accrual basis",
                               "Days to pay suppliers: 14",
                               "Per cent of sales on credit: 25",
                               "Days customers take to pay: 35",
                               "Yes, we keep stock",
                               "Opening inventory: 3000",
                               "Yes, group expenses into categories",
                               "Category 4: Deliveries",
                               "List each person by name",
                               "No, only our sales"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(answer))) << answer << " in " << listed.toStdString();
}

TEST_F(Walk, RunningTheWizardAgainShowsTheAnswers)
{
    {
        // The inner scope destroys this form before the next one opens, so the answers have to
        // come from the document and not from pages still alive.
        frmWizard form;
        form.Init(document, 0);
        form.show();
        answerEveryPage(form);
    }
    frmWizard again;
    again.resize(760, 520);
    again.Init(document, 0);
    again.show();
    auto* body = again.body();
    // Jumps to the step by its id instead of walking there with Next. Each page is entered before
    // its controls are read.
    body->Navigate(QStringLiteral("stepSetTitle1"));
    EXPECT_EQ(qobject_cast<TextPage*>(body->page(QStringLiteral("stepSetTitle1")))->body()->textBox()->text(),
              QStringLiteral("Harbour Bakery Business Plan"));
    body->Navigate(QStringLiteral("stepSetStartdate1"));
    auto* date = qobject_cast<StartDatePage*>(body->page(QStringLiteral("stepSetStartdate1")));
    EXPECT_EQ(date->monthList()->currentText(), QStringLiteral("September"));
    body->Navigate(QStringLiteral("stepSetServices1"));
    // The way back of the mapping: the stored 0 has to show as option 1 again.
    EXPECT_EQ(qobject_cast<OptionPage*>(body->page(QStringLiteral("stepSetServices1")))->body()->pOptionIndex(), 1);
    body->Navigate(QStringLiteral("stepSetVAT"));
    EXPECT_EQ(qobject_cast<VatPage*>(body->page(QStringLiteral("stepSetVAT")))->body()->pOptionIndex(), 2);
    // All four were answered yes on their first page, and yes is option 1 on each.
    for (const char* first : {"stepSetAccrual1", "stepSetReceivables1", "stepSetInventory1", "stepSetFunctional1"}) {
        body->Navigate(QString::fromLatin1(first));
        EXPECT_EQ(qobject_cast<OptionPage*>(body->page(QString::fromLatin1(first)))->body()->pOptionIndex(), 1)
            << first;
    }
    body->Navigate(QStringLiteral("stepSetbyPeople1"));
    // The walk settled this question on its third page with option 1. The first page shows the
    // same answer under its own number 2, so option numbers do not carry over from page to page.
    EXPECT_EQ(qobject_cast<OptionPage*>(body->page(QStringLiteral("stepSetbyPeople1")))->body()->pOptionIndex(), 2);
    body->Navigate(QStringLiteral("stepSetReceivCollect"));
    EXPECT_EQ(qobject_cast<ColumnPage*>(body->page(QStringLiteral("stepSetReceivCollect")))->body()->dataBox(1)->text(),
              QStringLiteral("35"));
    body->Navigate(QStringLiteral("stepSetFuncLabel4"));
    EXPECT_EQ(qobject_cast<TextPage*>(body->page(QStringLiteral("stepSetFuncLabel4")))->body()->textBox()->text(),
              QStringLiteral("Deliveries"));
    // No page was answered in this form, so the summary is built from what the plan holds.
    body->Navigate(QStringLiteral("stepSummaryIntro"));
    screenshot(&again, QStringLiteral("page-stepSummaryIntro-again"));
    EXPECT_TRUE(qobject_cast<SummaryPage*>(body->page(QStringLiteral("stepSummaryIntro")))
                    ->lines()
                    .join(u'|')
                    .contains(QStringLiteral("Sales group 3: Wholesale to cafes")));
}

} // namespace

namespace {

// One way of leaving a changed page, and whether the change must survive it.
struct LeaveCase
{
    const char* name;
    const char* leaveTo; // the section row clicked, or empty for Back
    bool kept;
};

// The rows lie on both sides of the changed pages. Seen from stepSetVAT, the summary is ahead and
// the other two are behind; seen from stepSetTitle1, stepSetQuickbooks1 is ahead too. The
// direction must not matter: only Back drops the change.
const LeaveCase kLeaveCases[] = {
    {"ThroughYourAnswers", "stepSummaryIntro", true},
    {"ThroughFinancialTables", "stepSetQuickbooks1", true},
    {"ThroughYourCompany", "stepSetStartdate1", true},
    {"ByBack", "", false},
};

// Adds the case parameter and a real mouse click on the section bar to the walking fixture.
class LeavingAChangedPage : public Walk, public ::testing::WithParamInterface<LeaveCase>
{
protected:
    /** Clicks the section bar's row of that step, as the user does. */
    static void clickSection(frmWizard& form, const QString& id)
    {
        auto* wizard = form.body()->wizard();
        const auto steps = wizard->Steps();
        for (qsizetype i = 1; i <= steps->count(); ++i) {
            if (steps->at(i - 1)->ID() == id) {
                // The bar numbers its rows from 1 in step order, while at() counts from 0.
                QLabel* row = wizard->navBar()->row(int(i));
                // Qt ignores a click on a disabled widget, so the row is checked first. A failed
                // assertion leaves only this helper; the test itself runs on.
                ASSERT_TRUE(row && row->isVisible() && row->isEnabled()) << id.toStdString();
                QTest::mouseClick(row, Qt::LeftButton);
                return;
            }
        }
        // Reached when no step has the id.
        FAIL() << id.toStdString();
    }
};

// A page left without Next keeps the answer the user changed on it, unless Back leaves it.
TEST_P(LeavingAChangedPage, KeepsTheAnswerUnlessBackLeavesIt)
{
    const LeaveCase& c = GetParam();
    {
        // A full walk first, so that both pages changed below already hold a stored answer: period
        // 2 and the bakery's title.
        frmWizard form;
        form.Init(document, 0);
        form.show();
        answerEveryPage(form);
    }
    frmWizard again;
    again.resize(760, 520);
    again.Init(document, 0);
    again.show();
    // The keys and clicks below are meant for a window that is really on screen, and show() alone
    // does not wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    auto* body = again.body();
    // The sales tax period moves one up the list; the title gets a new word typed at its end.
    body->Navigate(QStringLiteral("stepSetVAT"));
    auto* vat = current<VatPage>(again);
    ASSERT_NE(vat, nullptr);
    // The key must start from the stored 2; one step up then gives 1, which can be told from the
    // old answer.
    ASSERT_EQ(vat->body()->pOptionIndex(), 2);
    vat->body()->list()->setFocus();
    // Uses the keyboard rather than setPOptionIndex, so the change comes in as the user's own.
    QTest::keyClick(vat->body()->list(), Qt::Key_Up);
    ASSERT_EQ(vat->body()->pOptionIndex(), 1);
    // What the plan holds while the changed page is still open. Back must leave it at that.
    const QVariant before = setting(QStringLiteral("vat_pp"));
    if (QString::fromLatin1(c.leaveTo).isEmpty())
        body->wizard()->Nav_Back();
    else
        clickSection(again, QString::fromLatin1(c.leaveTo));
    screenshot(&again, QStringLiteral("left-vat-") + QString::fromLatin1(c.name));
    // Makes sure the page was really left. Otherwise an unchanged setting could pass the Back case
    // without Back having done anything.
    EXPECT_NE(currentId(again), QStringLiteral("stepSetVAT"));
    EXPECT_EQ(setting(QStringLiteral("vat_pp")).toInt(), c.kept ? 1 : before.toInt());

    // The same way out is tried on a second kind of page, where the answer is typed text and not a
    // list row. The form has to be still open after the first leaving.
    body->Navigate(QStringLiteral("stepSetTitle1"));
    QLineEdit* title = current<TextPage>(again)->body()->textBox();
    title->setFocus();
    // Puts the cursor at the end and drops any selection, so that the keys add to the title
    // instead of replacing it.
    title->end(false);
    QTest::keyClicks(title, QStringLiteral(" 2028"));
    if (QString::fromLatin1(c.leaveTo).isEmpty())
        body->wizard()->Nav_Back();
    else
        clickSection(again, QString::fromLatin1(c.leaveTo));
    EXPECT_EQ(setting(QStringLiteral("PlanTitle")).toString(),
              c.kept ? QStringLiteral("Harbour Bakery Business Plan 2028") : QStringLiteral("Harbour Bakery Business Plan"));
}

// Runs the test once per row of the table; the last argument supplies the name of each run.
INSTANTIATE_TEST_SUITE_P(Cases, LeavingAChangedPage, ::testing::ValuesIn(kLeaveCases), testsupport::CaseName{});

} // namespace
