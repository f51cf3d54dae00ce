// The import from an accounting company file, walked page by page in the wizard with the real exchange on the
// fixture company, which keeps its books from January.
#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/accounting/Quickbooks.h"
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "Wxn8_ImportWizard/steps/MenuSteps.h"
#include "Wxn8_ImportWizard/tests/PageShots.h"
#include "Wxn8_ImportWizard/tests/QuickbooksPages.h"
#include "Wxn8_ImportWizard/tests/WizardWalk.h"
#include "Wxn8_Port/PortLibrary.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_QB2004/QB2004Texts.h"
#include "WXN8_QB2004/QBDataExchange.h"
#include "WXN8_QB2004/tests/PlanFixture.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Modal.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Wxn8_ImportWizard;
using namespace Qt::StringLiterals;
using WXN8_QB2004::QBDataExchange;

namespace {

using testsupport::PrintTo;

const QString kCompany = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_QB2004/tests/fixtures/LanternLaneBakery.qbxml");
// A single option of the accounting kind, so the wizard's opening page has just one import to
// offer.
const QString kOptions = u"<options><option><quickbooks/><caption>Books</caption><description>d</description>"
                         "</option></options>"_s;
const QString kQuickbooksStepsSales = u"20000000000000000000000000000400"_s;
const QString kQuickbooksStepsExpenses = u"20000000000000000000000000000600"_s;
const QString kMargin = u"20000000000000000000000000002090"_s;

/** A plan of tables that the exchange writes, the settings the steps read, and a holder of the plan's exchange. */
class QuickbooksSteps : public ::testing::Test, protected wizardtest::WizardWalk
{
protected:
    void SetUp() override
    {
        load(accountingPlanXml());
        // Messages are collected here instead of being shown, so a message box cannot halt the
        // walk, and the tests can check both its text and its style.
        Wxn8_Port::PortLibrary::setMessageHook([this](const QString& prompt, qint32 style, const QString&) {
            boxes << prompt;
            styles << style;
        });
    }
    // The hook holds a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { Wxn8_Port::PortLibrary::setMessageHook({}); }

    // Builds a new plan from the XML and gives it the default settings, so a test that loads
    // another plan must call settings afterwards if it wants different ones. A failed assertion
    // here ends this function but not the test that called it.
    void load(const QString& xml)
    {
        ASSERT_TRUE(document.loadXML(xml));
        plan = std::make_shared<WXN8_PlanData::PlanData>();
        plan->setDocument(QVariant::fromValue(document));
        ASSERT_TRUE(plan->Data());
        // April as the plan's first month differs from the company's January, so by default the
        // wizard has a difference between the fiscal years to explain.
        settings(4, false);
    }
    void settings(int month, bool annualDetail, int year = 2027)
    {
        const auto all = plan->Data()->PlanSettings();
        all->Add(u"StartingYear"_s, year);
        all->Add(u"StartingMonth"_s, month);
        all->Add(u"AnnualDetail"_s, annualDetail);
        all->Add(u"NonProfit"_s, false);
    }
    bool has(const QString& name) { return plan->Data()->PlanSettings()->Exists(name); }
    QVariant setting(const QString& name) { return plan->Data()->PlanSettings()->Item(name)->Value(); }
    QString tableText(const QString& id) { return plan->Data()->Tables()->Item(id)->Serialize(0, 1); }
    /** The table's rows, without the stamps of its last save. */
    QString blocks(const QString& id)
    {
        // Takes the text from the opening tableblocks tag up to its closing tag. Comparing this
        // part before and after a walk shows whether figures changed, without being upset by what
        // Serialize writes around it.
        const QString text = tableText(id);
        const qsizetype from = text.indexOf(u"<tableblocks>"_s);
        return text.mid(from, text.indexOf(u"</tableblocks>"_s) - from);
    }
    QStringList rowNames(const QString& id)
    {
        platform::xml::XmlDocument item;
        EXPECT_TRUE(item.loadXML(tableText(id)));
        QStringList names;
        // XPath counts from 1, so c[1] is the first cell of each row, the one that holds the row's
        // name. The rows of all the table's blocks end up in one list.
        for (const auto& cell : item.selectNodes(u"//block/r/c[1]"_s))
            names << cell.text();
        return names;
    }

    /**
     * Runs the wizard: `answer` acts on each page by its key before Next (the company page then gets `company`);
     * the walk stops when the window closes, or after `presses` presses of Next. Returns the pages shown.
     */
    QStringList walk(const std::function<void(const QString& key, QWidget* page)>& answer,
                     int presses = 20,
                     const QString& shots = QString())
    {
        QStringList pages;
        ImportWizard wizard;
        // As the program's workbook does: one exchange bound to the plan, kept until it is let go.
        QObject::connect(&wizard, &ImportWizard::RequestQBDAtaExchange, [this](auto& exchange) {
            // Later requests get the same exchange until DestroyQB lets it go. The plan's first
            // month and year are copied into it when it is made, so a test has to change the
            // plan's settings before the walk and not during it.
            if (!held) {
                held = std::make_shared<QBDataExchange>();
                const bool rzk = plan->PlanProduct() == WXN8_PlanData::wxnRZK;
                held->setWXNProduct(rzk ? QBDataExchange::QBWXN_RZK : QBDataExchange::QBWXN_VZT);
                held->setWXNPlanData(plan.get());
                held->setWXNStartingMonth(qint16(setting(u"StartingMonth"_s).toInt()));
                held->setWXNStartingYear(qint16(setting(u"StartingYear"_s).toInt()));
            }
            exchange = held;
            // A second reference keeps the exchange alive after DestroyQB has dropped held, so it
            // can still be inspected.
            last = held;
        });
        QObject::connect(&wizard, &ImportWizard::DestroyQB, [this] { held.reset(); });
        QObject::connect(&wizard, &ImportWizard::LogEvent, [this](const QString& data) { logged << data; });
        // Go does not return until the window closes, so the walk is set up beforehand and runs
        // from inside the modal loop.
        testsupport::whenModal<QDialog>([&](QDialog* window) {
            // Leaves the wizard's opening page, so the pages recorded start with the first one of
            // the import itself.
            next(*window);
            for (int i = 0; i < presses && window->isVisible(); ++i) {
                QWidget* page = shown(*window);
                const QString key = quickbookstest::pageKey(page);
                pages << key;
                // Recorded together with the page and before the answer, so entry i of this list
                // belongs to page i, even when the answer goes Back.
                backEnabled << window->findChild<QPushButton*>(u"cmdBack"_s)->isEnabled();
                if (answer) {
                    answer(key, page);
                    page = shown(*window); // an answer may have gone Back
                }
                // The path is filled in after the answer has run, so an answer may still change
                // company for the page being shown.
                if (auto* file = qobject_cast<GetFileStep*>(page))
                    file->Text()->setText(company);
                // The first page recorded is the second one of the window, which is why its
                // picture gets the number 0 + 2.
                if (!shots.isEmpty())
                    snapPage(*window, shots + QString::number(i + 2) + u'-' + key);
                // Keeps the text of the latest instruction page. The closing pages are of this
                // kind, so after the walk it holds the result the user was told.
                if (auto* step = qobject_cast<InstructionStep*>(page))
                    lastCaption = step->Instruction()->text();
                // A key starting with import- means that the run is over and its result is
                // showing. The exchange is remembered at this point because the next press may let
                // it go or bring in another one.
                if (key.startsWith(u"import-"_s))
                    ran = last;
                next(*window);
            }
            // Noted before the window is closed by force below, so it tells whether the wizard
            // closed by itself.
            closed = !window->isVisible();
            // If the presses run out first, the window is still open and Go would wait for it
            // without end.
            if (window->isVisible())
                window->reject();
        });
        wizard.Go(plan.get(), nullptr, kOptions, u"en-us"_s, QString());
        wizard.Dispose();
        return pages;
    }

    platform::xml::XmlDocument document;
    std::shared_ptr<WXN8_PlanData::PlanData> plan;
    std::shared_ptr<QBDataExchange> held;
    std::shared_ptr<QBDataExchange> last;
    std::shared_ptr<QBDataExchange> ran; // the exchange of the pass that ran the import
    QString company = kCompany;
    QStringList boxes;
    QList<qint32> styles;
    QStringList logged;
    QList<bool> backEnabled;
    QString lastCaption;
    bool closed = false;
};

struct WalkCase
{
    const char* name;
    bool alreadySetUp; // the plan setting "QuickBooks"
    int startingMonth; // the plan's; the company's year starts in January
    bool annualDetail;
    const char* edition;
    // A page without an entry is left as it opens, so these cases test the wizard's defaults as
    // well. PastResultsOnly gives no answer for "historical" and still reaches "past-type": past
    // results are the choice made beforehand.
    std::map<QString, QStringList> answers; // page key: the choices to click
    QStringList pages;
    bool imported; // the plan's settings were written by a run
};

// Holds for a plan whose year does not start in January and which has not been set up before. With
// the same first month "fiscalyear" drops out, and with the plan already set up "setting" does, so
// those cases spell out their pages in full.
const QStringList kStart = {u"introduction"_s, u"setting"_s, u"company"_s, u"fiscalyear"_s};

// The forecast path asks for a fiscal year and for growth, the path for past results asks for
// neither. The edition in the last case has one page, "rz-tables", in place of both "historical"
// and "forecast-type". NothingTickedImportsNothing goes through all the forecast pages, yet must
// leave the plan's settings unwritten.
const WalkCase kWalks[] = {
    {"ForecastOfEveryTable",
     false,
     4,
     false,
     "",
     {{u"historical"_s, {u"optionforecast"_s}},
      {u"forecast-type"_s, {u"sales_forecast"_s, u"expense_forecast"_s, u"personnel_expense_forecast"_s}}},
     kStart + QStringList{u"historical"_s,
                          u"forecast-type"_s,
                          u"forecast-1st-fiscal"_s,
                          u"forecast-growth"_s,
                          u"ready-to-import"_s,
                          u"import-complete"_s},
     true},
    {"PastResultsOnly",
     false,
     4,
     false,
     "",
     {{u"past-type"_s, {u"past"_s}}},
     kStart + QStringList{u"historical"_s, u"past-type"_s, u"ready-to-import"_s, u"import-complete"_s},
     true},
    {"APlanAlreadySetUpIsNotAskedAgain",
     true,
     4,
     false,
     "",
     {{u"past-type"_s, {u"expense"_s}}},
     QStringList{u"introduction"_s,
                 u"company"_s,
                 u"fiscalyear"_s,
                 u"historical"_s,
                 u"past-type"_s,
                 u"ready-to-import"_s,
                 u"import-complete"_s},
     true},
    {"DecliningEndsTheWizard",
     false,
     4,
     false,
     "",
     {{u"setting"_s, {u"optiondont"_s}}},
     {u"introduction"_s, u"setting"_s, u"settingend"_s},
     false},
    {"AFiscalYearLikeThePlansIsNotExplained",
     false,
     1,
     false,
     "",
     {{u"past-type"_s, {u"expense"_s}}},
     {u"introduction"_s,
      u"setting"_s,
      u"company"_s,
      u"historical"_s,
      u"past-type"_s,
      u"ready-to-import"_s,
      u"import-complete"_s},
     true},
    {"AnnualDetailAsksForTheSecondYear",
     false,
     4,
     true,
     "",
     {{u"historical"_s, {u"optionforecast"_s}},
      {u"forecast-type"_s, {u"expense_forecast"_s}},
      {u"forecast-2nd"_s, {u"optionyes"_s}}},
     kStart + QStringList{u"historical"_s,
                          u"forecast-type"_s,
                          u"forecast-1st-fiscal"_s,
                          u"forecast-2nd"_s,
                          u"forecast-2nd-fiscal"_s,
                          u"forecast-growth"_s,
                          u"ready-to-import"_s,
                          u"import-complete"_s},
     true},
    {"NothingTickedImportsNothing",
     false,
     4,
     false,
     "",
     {{u"historical"_s, {u"optionforecast"_s}}},
     kStart + QStringList{u"historical"_s,
                          u"forecast-type"_s,
                          u"forecast-1st-fiscal"_s,
                          u"forecast-growth"_s,
                          u"ready-to-import"_s,
                          u"import-noimport"_s},
     false},
    {"ContributionMarginEditionsChooseTheirTablesAtOnce",
     false,
     4,
     false,
     "ZUBENS",
     {{u"rz-tables"_s, {u"sales_forecast"_s}}},
     kStart + QStringList{u"rz-tables"_s,
                          u"forecast-1st-fiscal"_s,
                          u"forecast-growth"_s,
                          u"ready-to-import"_s,
                          u"import-complete"_s},
     true},
};

class Walks : public QuickbooksSteps, public ::testing::WithParamInterface<WalkCase>
{
};

TEST_P(Walks, FollowTheAnswersAndThePlan)
{
    const WalkCase& c = GetParam();
    // The plan starts in a year the fixture company's books hold: the years the walks take by default.
    settings(c.startingMonth, c.annualDetail, 2026);
    // Existence of this setting marks a plan that has been set up, and a successful run adds it as
    // well. That is why the check after the walk accepts either reason for finding it.
    if (c.alreadySetUp)
        plan->Data()->PlanSettings()->Add(u"QuickBooks"_s, true);
    // An empty edition leaves EditionID out of the plan altogether instead of storing an empty
    // text.
    if (*c.edition)
        plan->Data()->OtherSettings()->Add(WXN8_PlanData::prefPlan, u"EditionID"_s, QString::fromLatin1(c.edition));
    const QStringList pages = walk(
        [&](const QString& key, QWidget* page) {
            const auto answer = c.answers.find(key);
            if (answer != c.answers.end()) {
                for (const QString& choice : answer->second)
                    choose(page, choice);
            }
        },
        20,
        u"qb-"_s + QString::fromLatin1(c.name) + u'-');
    // Joined into one text each, so a failure shows both paths side by side, followed by the
    // messages that may explain why the walk went another way.
    EXPECT_EQ(pages.join(u','), c.pages.join(u',')) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // The loop below reads both lists by the same index, so a difference in length has to end the
    // test here.
    ASSERT_EQ(backEnabled.size(), pages.size());
    EXPECT_FALSE(backEnabled.first()) << "the first page of the import leads nowhere back";
    // Every page leads back but the one that says the import is done.
    for (qsizetype i = 1; i < pages.size(); ++i)
        EXPECT_EQ(backEnabled.at(i), pages.at(i) != u"import-complete"_s) << pages.at(i).toStdString();
    EXPECT_EQ(has(u"QuickBooks"_s), c.imported || c.alreadySetUp);
    // A run moves the plan's first month to the company's January: a plan set to 4 reads 1
    // afterwards. Without a run it keeps the month the case gave it.
    EXPECT_EQ(setting(u"StartingMonth"_s).toInt(), c.imported ? 1 : c.startingMonth);
    // The success entry follows from reaching a closing page of the run, so it is expected for
    // "import-noimport" too, where nothing was ticked. Only the walk that ends at "settingend"
    // goes without it.
    EXPECT_EQ(logged.contains(u"Import.Success"_s), pages.last().startsWith(u"import-"_s));
}

INSTANTIATE_TEST_SUITE_P(Cases, Walks, ::testing::ValuesIn(kWalks), testsupport::CaseName{});

// Walks the forecast path once and compares each choice with the matching property of the
// exchange, then with the tables and settings of the plan. The plan is left at its default of
// April 2027, so values taken from the plan can be told from those taken from the books, which
// hold 2025 and 2026.
TEST_F(QuickbooksSteps, TheForecastRunSetsEveryChoiceOnTheExchangeAndFillsTheTables)
{
    QStringList years;
    QString fiscalNote;
    walk([&](const QString& key, QWidget* page) {
        if (key == u"fiscalyear"_s)
            fiscalNote = qobject_cast<InstructionStep*>(page)->Instruction()->text();
        if (key == u"historical"_s)
            choose(page, u"optionforecast"_s);
        if (key == u"forecast-type"_s) {
            choose(page, u"sales_forecast"_s);
            choose(page, u"expense_forecast"_s);
        }
        if (key == u"forecast-1st-fiscal"_s) {
            auto* list = qobject_cast<MenuDropdown*>(page)->Dropdown();
            for (int i = 0; i < list->count(); ++i)
                years << list->itemText(i);
            // The current entry is added after the list's own entries, so the third text expected
            // below is the year chosen beforehand and not a third year on offer.
            years << list->currentText();
        }
        if (key == u"ready-to-import"_s) {
            EXPECT_FALSE(has(u"QuickBooks"_s)) << "nothing is written before the run";
        }
        if (auto* growth = qobject_cast<GradeBox*>(page)) {
            // Setting the text from code does not raise editingFinished as leaving the box does,
            // so the signal is raised by hand to make the page take the 8.
            growth->rateBox(0)->setText(u"8"_s);
            growth->rateBox(0)->editingFinished();
        }
    });
    EXPECT_TRUE(fiscalNote.contains(u"from January to December"_s)) << fiscalNote.toStdString();
    EXPECT_TRUE(fiscalNote.contains(u"start in January as well"_s)) << fiscalNote.toStdString();
    // A # left in the text would be a placeholder that was not replaced by its month.
    EXPECT_FALSE(fiscalNote.contains(u'#'));
    // The years of the books, not the plan's 2027, with the last of them chosen first.
    EXPECT_EQ(years,
              QStringList({u"January 2026 to December 2026"_s,
                           u"January 2025 to December 2025"_s,
                           u"January 2026 to December 2026"_s}));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(ran->IncludeIncomeAccounts());
    EXPECT_TRUE(ran->IncludeExpenseAccounts());
    EXPECT_FALSE(ran->IncludePersonnel());
    EXPECT_FALSE(ran->IncludePastPerformance());
    EXPECT_FALSE(ran->UseAnnualColumnsUpdate());
    EXPECT_EQ(ran->StartingYear(), 2026);
    // No second year was asked for, because the plan has no annual detail. The value is the year
    // after the plan's 2027, not the year after the 2026 chosen from the books.
    EXPECT_EQ(ran->StartingYear2(), 2028);
    EXPECT_EQ(ran->GrowthRateIncome(), 8);
    EXPECT_EQ(ran->BalancesImport(), QBDataExchange::BalImport_Planned);
    EXPECT_TRUE(rowNames(kQuickbooksStepsSales).contains(u"Bread Sales"_s));
    EXPECT_TRUE(rowNames(kQuickbooksStepsExpenses).contains(u"Rent"_s));
    EXPECT_TRUE(setting(u"QuickBooks"_s).toBool());
    EXPECT_EQ(setting(u"StartingMonth"_s).toInt(), 1);
    EXPECT_TRUE(lastCaption.startsWith(u"Your tables now hold the company's figures."_s));
    EXPECT_TRUE(lastCaption.contains(u"starts in January"_s)) << lastCaption.toStdString();
}

/** The fixture company with its company record changed, written into `dir`. */
QString changedCompany(const QTemporaryDir& dir, const std::function<void(platform::xml::XmlDocument&)>& change)
{
    // The fixture is loaded afresh and saved under another path, so the shared company file stays
    // as it is. The caller's temporary directory must outlive the walk, since the returned file
    // goes with it. The function returns a value and so uses EXPECT; the ASSERT forms work only in
    // functions that return nothing.
    platform::xml::XmlDocument books;
    EXPECT_TRUE(books.load(kCompany));
    change(books);
    const QString path = dir.filePath(u"changed.qbxml"_s);
    EXPECT_TRUE(books.save(path));
    return path;
}

TEST_F(QuickbooksSteps, ACompanyFileThatNamesNoFiscalYearHasItStartInThePlansFirstMonth)
{
    QTemporaryDir dir;
    company = changedCompany(dir, [](platform::xml::XmlDocument& books) {
        // Without this record the company says nothing about its fiscal year. That is handled
        // differently from a record whose month is absent or unreadable, which is refused on the
        // company page.
        const auto record = books.documentElement().selectSingleNode(u"CompanyRet"_s);
        record.parentNode().removeChild(record);
    });
    QString fiscalNote;
    QStringList years;
    const QStringList pages = walk(
        [&](const QString& key, QWidget* page) {
            if (key == u"fiscalyear"_s)
                fiscalNote = qobject_cast<InstructionStep*>(page)->Instruction()->text();
            if (key == u"historical"_s)
                choose(page, u"optionforecast"_s);
            if (key == u"forecast-type"_s)
                choose(page, u"sales_forecast"_s);
            if (key == u"forecast-1st-fiscal"_s) {
                auto* list = qobject_cast<MenuDropdown*>(page)->Dropdown();
                for (int i = 0; i < list->count(); ++i)
                    years << list->itemText(i);
                // The books hold the first nine months of the year chosen first.
            }
        },
        20,
        u"qb-no-fiscal-year-"_s);
    ASSERT_TRUE(pages.contains(u"fiscalyear"_s)) << pages.join(u',').toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(fiscalNote.contains(u"running from April to March"_s)) << fiscalNote.toStdString();
    EXPECT_FALSE(fiscalNote.contains(u'#'));
    // Three years are offered although the books cover only the calendar years 2025 and 2026.
    // Counted from April, January to March 2025 belongs to the year that began in April 2024, so
    // that one holds figures as well.
    EXPECT_EQ(
        years,
        QStringList({u"April 2026 to March 2027"_s, u"April 2025 to March 2026"_s, u"April 2024 to March 2025"_s}));
    ASSERT_EQ(pages.last(), u"import-complete"_s) << pages.join(u',').toStdString();
    ASSERT_TRUE(ran);
    // The plan's April takes the place of the missing month in the exchange too, so the run has no
    // reason to move the plan's first month.
    EXPECT_EQ(ran->StartingMonth(), 4);
    EXPECT_EQ(setting(u"StartingMonth"_s).toInt(), 4) << "the plan keeps its first month";
}

struct FiscalMonthCase
{
    const char* name;
    // Receives the node itself: one case changes its text, the other takes it out through its
    // parent.
    std::function<void(platform::xml::XmlNode&)> change; // on the company's first fiscal month
    QString named;                                       // what the message says of it
};

const FiscalMonthCase kFiscalMonths[] = {
    {"NotAMonth",
     [](platform::xml::XmlNode& month) { month.setText(u"Smarch"_s); },
     u"gives \"Smarch\" as the first month"_s},
    {"Missing",
     [](platform::xml::XmlNode& month) { month.parentNode().removeChild(month); },
     u"gives no first month"_s},
};

class UnreadableFiscalMonths : public QuickbooksSteps, public ::testing::WithParamInterface<FiscalMonthCase>
{
};

TEST_P(UnreadableFiscalMonths, AreNamedInTheMessageAndTheWizardStaysOnTheCompanyPage)
{
    QTemporaryDir dir;
    company = changedCompany(dir, [](platform::xml::XmlDocument& books) {
        auto month = books.documentElement().selectSingleNode(u"CompanyRet/FirstMonthFiscalYear"_s);
        GetParam().change(month);
    });
    // Three presses are enough: two lead to the company page, and the third is refused there. An
    // empty answer leaves each page as it opens.
    const QStringList pages = walk({}, 3);
    EXPECT_EQ(pages.join(u','), u"introduction,setting,company"_s);
    // Exactly one message for the one refused press.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(GetParam().named)) << boxes.first().toStdString();
    EXPECT_FALSE(has(u"QuickBooks"_s));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFiscalMonths, ::testing::ValuesIn(kFiscalMonths), testsupport::CaseName{});

// The flags and the use of annual columns depend on three things together: the path taken, the
// plan's annual detail, and whether the plan has tables for a second year.
struct BalancesCase
{
    const char* name;
    bool secondYearTables;
    bool annualDetail;
    const char* historical;
    qint16 flags;
    bool annualColumns;
};

// Past results give 4 where the second-year tables exist and fall back to 1 where they do not. A
// forecast gives 1, and asking for a second year adds 8 to it, which makes 9. Annual columns go
// with past results and stay off for forecasts.
const BalancesCase kBalances[] = {
    {"PastIntoAPlanWithSecondYearTables", true, false, "optionpast", 4, true},
    {"PastIntoAPlanWithoutThem", false, false, "optionpast", 1, true},
    {"ForecastOfOneYear", true, false, "optionforecast", 1, false},
    {"ForecastOfTwoYears", true, true, "optionforecast", 9, false},
};

class Balances : public QuickbooksSteps, public ::testing::WithParamInterface<BalancesCase>
{
};

TEST_P(Balances, FollowThePathAndThePlansTables)
{
    const BalancesCase& c = GetParam();
    if (!c.secondYearTables) {
        QString xml = accountingPlanXml();
        // Changing the last digit of the id hides the table: it is still in the plan, but a lookup
        // by the expected id no longer finds it.
        xml.replace(u"\"21000000000000000000000000000400\""_s, u"\"21000000000000000000000000000401\""_s);
        load(xml);
    }
    // Has to come after load, which sets the plan back to April 2027 without annual detail.
    settings(1, c.annualDetail, 2026); // the years taken by default are the fixture company's
    // Answers the pages of both paths in one place. A page that the case does not pass through is
    // not shown, so its answer goes unused.
    walk([&](const QString& key, QWidget* page) {
        if (key == u"historical"_s)
            choose(page, QString::fromLatin1(c.historical));
        if (key == u"forecast-type"_s)
            choose(page, u"expense_forecast"_s);
        if (key == u"past-type"_s)
            choose(page, u"expense"_s);
        if (key == u"forecast-2nd"_s)
            choose(page, u"optionyes"_s);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->BalancesImport(), c.flags);
    EXPECT_EQ(ran->UseAnnualColumnsUpdate(), c.annualColumns);
    EXPECT_TRUE(ran->IncludeExpenseAccounts());
    EXPECT_TRUE(lastCaption.startsWith(u"Your tables now hold"_s)) << lastCaption.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, Balances, ::testing::ValuesIn(kBalances), testsupport::CaseName{});

TEST_F(QuickbooksSteps, ASecondYearTheBooksLackIsNamedAndTheTablesStayAsTheyWere)
{
    // Books of 2024 and 2026: what the fixture company did in 2025 it did in 2024.
    QTemporaryDir dir;
    company = changedCompany(dir, [](platform::xml::XmlDocument& books) {
        // Replaces the first four characters and keeps the rest: 2025-03-14 becomes 2024-03-14.
        // Every day of 2025 also exists in 2024, so no date becomes invalid.
        for (auto date : books.documentElement().selectNodes(u"//TxnDate[starts-with(., '2025-')]"_s))
            date.setText(u"2024"_s + date.text().mid(4));
    });
    // Annual detail is what brings up the question about a second year. The plan starts in January
    // like the company, so the page on fiscal years is left out.
    settings(1, true);
    const QString sales = blocks(kQuickbooksStepsSales);
    QStringList years;
    const QStringList pages = walk([&](const QString& key, QWidget* page) {
        if (key == u"historical"_s)
            choose(page, u"optionforecast"_s);
        if (key == u"forecast-type"_s)
            choose(page, u"sales_forecast"_s);
        if (key == u"forecast-2nd"_s)
            choose(page, u"optionyes"_s);
        // The first year from 2026, which the books hold; the second from 2025, which they do not.
        if (key == u"forecast-2nd-fiscal"_s) {
            auto* list = qobject_cast<MenuDropdown*>(page)->Dropdown();
            for (int i = 0; i < list->count(); ++i)
                years << list->itemText(i);
            // Entry 1 is 2025, the year in the middle. The list still offers it, with a note that
            // it has no figures, so a user can pick it and the run has to deal with that.
            list->setCurrentIndex(1);
        }
    });
    EXPECT_EQ(years,
              QStringList({u"January 2026 to December 2026"_s,
                           u"January 2025 to December 2025 (no figures in your books)"_s,
                           u"January 2024 to December 2024"_s}));
    ASSERT_EQ(pages.last(), u"import-no-figures"_s) << pages.join(u',').toStdString();
    EXPECT_TRUE(lastCaption.contains(u"no figures for January 2025 to December 2025."_s)) << lastCaption.toStdString();
    // The first year does have figures, so this also checks that the run does not write one year
    // and then give up at the other.
    EXPECT_EQ(blocks(kQuickbooksStepsSales), sales);
    EXPECT_FALSE(has(u"QuickBooks"_s));
}

// Fills in the forecast pages, goes back and takes the path of past results instead. The table
// ticked, the growth of 8 and the fiscal year 2025 must all stay out of the run that follows.
TEST_F(QuickbooksSteps, AForecastLeftByBackLendsThePastRunNothing)
{
    settings(4, false, 2026); // the past results are the plan's first year, which the books hold
    bool backed = false;
    const QStringList pages = walk([&](const QString& key, QWidget* page) {
        if (key == u"historical"_s)
            choose(page, u"optionforecast"_s);
        if (key == u"forecast-type"_s)
            choose(page, u"sales_forecast"_s);
        if (auto* growth = qobject_cast<GradeBox*>(page); growth && !backed) {
            growth->rateBox(0)->setText(u"8"_s);
            growth->rateBox(0)->editingFinished();
            // Back to the choice of forecast or past results, which now goes to the past results.
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Three steps back from "forecast-growth": to "forecast-1st-fiscal", to
            // "forecast-type" and to "historical".
            for (int i = 0; i < 3; ++i)
                window->findChild<QPushButton*>(u"cmdBack"_s)->click();
            choose(shown(*window), u"optionpast"_s);
            backed = true;
        }
        if (key == u"forecast-1st-fiscal"_s)
            qobject_cast<MenuDropdown*>(page)->Dropdown()->setCurrentIndex(1); // 2025
        if (key == u"past-type"_s)
            choose(page, u"personnel"_s);
    });
    // The return to "historical" happens within one answer and is not recorded as a page of its
    // own, so "past-type" follows directly on "forecast-growth" in the list.
    ASSERT_EQ(pages.mid(pages.size() - 3).join(u','), u"past-type,ready-to-import,import-complete"_s);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(ran->IncludeIncomeAccounts()) << "the sales ticked for the forecast stay out";
    EXPECT_TRUE(ran->IncludePersonnel());
    EXPECT_TRUE(ran->UseAnnualColumnsUpdate());
    EXPECT_EQ(ran->GrowthRateIncome(), 0);
    // Year 2025 was picked on the forecast path. Past results use the plan's first year, so a 2025
    // here would mean that the abandoned choice came through.
    EXPECT_EQ(ran->StartingYear(), 2026) << "the forecast's fiscal year is not the past results'";
}

TEST_F(QuickbooksSteps, ACompanyFileCutBeforeTheRunIsNamedAsUnreadableAndThePlanKept)
{
    QTemporaryDir dir;
    company = dir.filePath(u"cut.qbxml"_s);
    // Works on a copy, because the file is cut to half its size later in the walk.
    ASSERT_TRUE(QFile::copy(kCompany, company));
    const QString sales = blocks(kQuickbooksStepsSales);
    const QStringList pages = walk([&](const QString& key, QWidget* page) {
        if (key == u"historical"_s)
            choose(page, u"optionforecast"_s);
        if (key == u"forecast-type"_s)
            choose(page, u"sales_forecast"_s);
        // The file is cut short while the wizard waits on its last question.
        if (key == u"ready-to-import"_s) {
            QFile file(company);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // By now the file has passed the check on the company page, so the failure can only
            // show up when the run reads it again. The assertions in this answer end the answer,
            // not the test.
            ASSERT_TRUE(file.resize(file.size() / 2));
        }
    });
    ASSERT_EQ(pages.last(), u"import-failed"_s) << pages.join(u',').toStdString();
    EXPECT_TRUE(lastCaption.contains(u"The company file could not be opened."_s)) << lastCaption.toStdString();
    // The reason must be the exchange's own wording and not the text of a runtime error from
    // further down.
    EXPECT_FALSE(lastCaption.contains(u"Object variable"_s)) << lastCaption.toStdString();
    EXPECT_EQ(blocks(kQuickbooksStepsSales), sales);
    EXPECT_FALSE(has(u"QuickBooks"_s));
}

struct CompanyCase
{
    const char* name;
    QString path;
    QString said;   // the start of the message
    QString advice; // what the message adds to the exchange's reason
};

// A case without advice passes that check by itself, since every text contains the empty one. For
// NoPath only the start of the message counts.
const CompanyCase kCompanies[] = {
    {"NoPath", u""_s, u"Choose a company file first"_s, QString()},
    {"NoSuchFile",
     u"/nonexistent/books.qbxml"_s,
     u"The company file could not be opened. (error -2147220472)"_s,
     u"Check that the path names"_s},
};

class CompanyFiles : public QuickbooksSteps, public ::testing::WithParamInterface<CompanyCase>
{
};

// The six presses are introduction, setting, three on the company page and one on "fiscalyear".
// The first two on the company page are refused with a message each; on the third visit the answer
// sees two messages and supplies the fixture's path, which the walk then types in.
TEST_P(CompanyFiles, AreRefusedWithAMessageAndTheWizardStaysUntilTheRightOne)
{
    company = GetParam().path;
    const QStringList pages = walk(
        [&](const QString& key, QWidget*) {
            if (key == u"company"_s && boxes.size() == 2)
                company = kCompany;
        },
        6,
        u"qb-company-"_s + QString::fromLatin1(GetParam().name) + u'-');
    EXPECT_EQ(pages.join(u','), u"introduction,setting,company,company,company,fiscalyear"_s);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.first().startsWith(GetParam().said)) << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().contains(GetParam().advice)) << boxes.first().toStdString();
    // The style is a set of bits, so the help button is tested by itself, whatever else is set.
    EXPECT_TRUE(styles.first() & Wxn8_Port::PortLibrary::HelpButton) << "OK and Help";
    EXPECT_FALSE(has(u"QuickBooks"_s));
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanyFiles, ::testing::ValuesIn(kCompanies), testsupport::CaseName{});

TEST_F(QuickbooksSteps, AFailedRunSaysWhyOnItsPageAndLeavesThePlanAsItWas)
{
    platform::xml::XmlDocument books;
    ASSERT_TRUE(books.load(kCompany));
    auto failure = books.createElement(u"ProcessorFailure"_s);
    // Eight requests are answered before the failure, enough to get past the company page, so it
    // strikes during the run.
    failure.setAttribute(u"afterRequests"_s, u"8"_s);
    failure.setAttribute(u"number"_s, u"-2147220470"_s);
    failure.setAttribute(u"description"_s, u"The connection to the company file was lost."_s);
    books.documentElement().appendChild(failure);
    QTemporaryDir dir;
    company = dir.filePath(u"failing.qbxml"_s);
    ASSERT_TRUE(books.save(company));
    const QString sales = blocks(kQuickbooksStepsSales);
    const QStringList pages = walk(
        [&](const QString& key, QWidget* page) {
            if (key == u"historical"_s)
                choose(page, u"optionforecast"_s);
            if (key == u"forecast-type"_s) {
                choose(page, u"sales_forecast"_s);
                choose(page, u"expense_forecast"_s);
            }
        },
        20,
        u"qb-failed-"_s);
    ASSERT_EQ(pages.last(), u"import-failed"_s) << pages.join(u',').toStdString();
    EXPECT_TRUE(lastCaption.startsWith(u"Nothing in your plan was changed."_s));
    EXPECT_TRUE(lastCaption.contains(u"The connection to the company file was lost."_s)) << lastCaption.toStdString();
    // A failure during the run is told on the closing page alone. Message boxes are for a refused
    // company file, where the wizard stays on its page.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(logged.contains(u"Import.Success"_s));
    // Guards the comparison below, which would also hold if both texts were empty.
    EXPECT_FALSE(sales.isEmpty());
    EXPECT_EQ(blocks(kQuickbooksStepsSales), sales);
    EXPECT_FALSE(has(u"QuickBooks"_s));
    EXPECT_EQ(setting(u"StartingMonth"_s).toInt(), 4);
}

struct SilentProcessorCase
{
    const char* name;
    int afterRequests; // requests answered before the processor stops; the first asks for the fiscal year
    bool failsAtTheCompany;
};

// With no request answered, the question about the fiscal year already fails and the company page
// refuses the file. With eight answered the wizard gets past that page and the run itself fails.
const SilentProcessorCase kSilentProcessors[] = {
    {"AtTheFiscalYear", 0, true},
    {"MidRun", 8, false},
};

class SilentProcessor : public QuickbooksSteps, public ::testing::WithParamInterface<SilentProcessorCase>
{
};

// A processor that stops answering gives a number and no description: the wizard still says why.
TEST_P(SilentProcessor, IsNamedWithItsErrorAndNoPageGoesWithoutItsMonthsOrReason)
{
    const SilentProcessorCase& c = GetParam();
    const qint32 number = -2147023170;
    platform::xml::XmlDocument books;
    ASSERT_TRUE(books.load(kCompany));
    auto failure = books.createElement(u"ProcessorFailure"_s);
    failure.setAttribute(u"afterRequests"_s, QString::number(c.afterRequests));
    // Only the number is set. The missing description is the point of the test: the message has to
    // be put together without one.
    failure.setAttribute(u"number"_s, QString::number(number));
    books.documentElement().appendChild(failure);
    QTemporaryDir dir;
    company = dir.filePath(u"silent.qbxml"_s);
    ASSERT_TRUE(books.save(company));
    const QString sales = blocks(kQuickbooksStepsSales);
    const QStringList pages = walk(
        [&](const QString& key, QWidget* page) {
            if (key == u"historical"_s)
                choose(page, u"optionforecast"_s);
            if (key == u"forecast-type"_s)
                choose(page, u"sales_forecast"_s);
        },
        c.failsAtTheCompany ? 4 : 20);
    // The expected sentence is taken from the exchange's own texts with the number filled in, so
    // the test follows a change of wording.
    const QString said = WXN8_QB2004::QB2004Texts::text(u"errors"_s, u"no-answer"_s).arg(number);
    // Words say what happened; the number follows them.
    ASSERT_GT(said.indexOf(QString::number(number)), said.indexOf(u"stopped answering"_s));
    // The same sentence appears in two places: at the start of a message box when the company page
    // fails, or within the text of the closing page when the run does. Four presses in the first
    // case end on the company page, shown a second time after the refusal.
    if (c.failsAtTheCompany) {
        EXPECT_FALSE(pages.contains(u"fiscalyear"_s)) << pages.join(u',').toStdString();
        EXPECT_EQ(pages.last(), u"company"_s) << pages.join(u',').toStdString();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.first().startsWith(said)) << boxes.first().toStdString();
    } else {
        ASSERT_EQ(pages.last(), u"import-failed"_s) << pages.join(u',').toStdString();
        EXPECT_TRUE(lastCaption.contains(u"could not be read to the end: "_s + said)) << lastCaption.toStdString();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    }
    EXPECT_EQ(blocks(kQuickbooksStepsSales), sales);
    EXPECT_FALSE(has(u"QuickBooks"_s));
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentProcessor, ::testing::ValuesIn(kSilentProcessors), testsupport::CaseName{});

TEST_F(QuickbooksSteps, TheExpenseAccountsChosenOnTheListAreTheOnesImported)
{
    QString xml = accountingPlanXml();
    // The changed product makes the walk set the exchange up as QBWXN_RZK, and with that the
    // wizard asks which expense accounts to show.
    xml.replace(u"product=\"VZT\""_s, u"product=\"RZK\""_s);
    // Puts two tables ahead of the plan's own: the margin table that the chosen accounts are
    // written to, with one account already in it, and an empty table of expenses.
    xml.replace(u"<tables>"_s,
                u"<tables><tableitem id=\"20000000000000000000000000002090\"><title>Margin</title><tableblocks>"
                "<block id=\"db_contributionmargin_cat2\" startrow=\"4\"><r><c>officers' salaries</c><c>0.1</c>"
                "<c>5</c></r><r><c>Total</c><c>*null*</c><c>=SUM(C4)</c></r><r><c>Check</c><c>*null*</c><c>0</c>"
                "</r></block></tableblocks></tableitem>"
                "<tableitem id=\"20000000000000000000000000003500\"><title>Expenses</title><tableblocks/>"
                "</tableitem>"_s);
    load(xml);
    QStringList offered;
    QStringList preselected;
    const QStringList pages = walk(
        [&](const QString& key, QWidget* page) {
            if (key == u"historical"_s)
                choose(page, u"optionforecast"_s);
            if (key == u"forecast-type"_s)
                choose(page, u"expense_forecast"_s);
            if (auto* list = qobject_cast<MenuListbox*>(page)) {
                for (int i = 0; i < list->Listbox()->count(); ++i) {
                    QListWidgetItem* account = list->Listbox()->item(i);
                    offered << account->text();
                    // Noted before the selection is changed on the next lines. The account already
                    // in the margin table comes selected, although the plan writes it in small
                    // letters and the books with capitals.
                    if (account->isSelected())
                        preselected << account->text();
                    // Sets every entry one way or the other, so the account selected beforehand is
                    // dropped and only Rent and Insurance remain.
                    account->setSelected(account->text() == u"Rent"_s || account->text() == u"Insurance"_s);
                }
            }
        },
        20,
        u"qb-rz-"_s);
    EXPECT_TRUE(pages.contains(u"rz-expenseaccounts"_s)) << pages.join(u',').toStdString();
    EXPECT_EQ(offered.size(), 8);
    EXPECT_EQ(preselected.join(u','), u"Officers' Salaries"_s);
    ASSERT_TRUE(ran);
    QStringList selected;
    // Reads the choice back from the exchange's own XML, where a selected account carries the text
    // True, written with a capital.
    for (const auto& account : ran->SelectedExpenses().selectNodes(u"account[@selected = 'True']/name"_s))
        selected << account.text();
    EXPECT_EQ(selected.join(u','), u"Rent,Insurance"_s);
    const QStringList rows = rowNames(kMargin);
    EXPECT_TRUE(rows.contains(u"Rent"_s)) << rows.join(u',').toStdString();
    EXPECT_TRUE(rows.contains(u"Insurance"_s));
    EXPECT_FALSE(rows.contains(u"Officers' Salaries"_s)) << "the account left out gets no row of its own";
}

TEST(QuickbooksMonths, NamesFollowTheYearRoundAndTheCallerSeesTheMonthBroughtIn)
{
    // Months past December wrap round by twelves: 25 - 24 = 1, January. The argument is passed by
    // reference and comes back as 1, while zero and negative months give an empty name.
    qint16 month = 25;
    EXPECT_EQ(Quickbooks::GetMonth(month), u"January"_s);
    EXPECT_EQ(month, 1);
    month = 0;
    EXPECT_EQ(Quickbooks::GetMonth(month), QString());
    month = -3;
    EXPECT_EQ(Quickbooks::GetMonth(month), QString());
}

} // namespace
