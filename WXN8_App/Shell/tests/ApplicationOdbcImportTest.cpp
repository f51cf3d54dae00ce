// File, Import, figures from an accounting data source: the import's steps in the running program on the sample
// edition, over test data sources (the fixture companies on the SQLite driver, and a driver that refuses every
// log-in), into the sample plan's own tables.
#include "SamplePlanInProgram.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WordProcessorPlanSample.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/tests/DataExchangePages.h"
#include "Wxn8_Port/PortLibrary.h"
#include "platform/odbc/tests/TestDataSources.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Modal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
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

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

const QString kFixtures = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_ODBCAcctg/tests/fixtures/");
const QString kWorkshop = u"Riverbend Workshop Books"_s;
const QString kCatering = u"Harbourside Catering Ledger"_s;
const QString kServer = u"Catering Server"_s;
const QString kPayroll = u"Figures from accounting data with payroll (ODBC)"_s;
const QString kLedger = u"Figures from a nominal ledger (ODBC)"_s;
const QString kSales = u"db_sales_values_sales"_s;
const QString kExpenses = u"db_income_range_cat3"_s;
const QString kAlder = u"Alder Tea Room Books"_s;
const QString kBirch = u"Birch Bakehouse Books"_s;
const QString kQuince = u"Quince Tea Room Ledger"_s;

// The 2025 figures of the two calendar-year books, those of Alder and then those of Birch: each account's base
// plus ten times the month.
struct Account
{
    const char* name;
    int base;

    // The account's row as savedRows gives it.
    QString row() const
    {
        QStringList figures;
        for (int month = 1; month <= 12; ++month)
            figures << QString::number(base + 10 * month);
        return QString::fromUtf8(name) + u": "_s + figures.join(u' ');
    }
};
const Account kExpenseAccounts[] = {
    {"Alpha", 5000}, {"Beta", 6000}, {"Gamma", 7000}, {"Shop Rent", 800}, {"Advertising", 1300}, {"Electricity", 1100}};
const Account kIncomeAccounts[] = {{"Scones", 1000}, {"Pies", 2000}, {"Bread Sales", 3000}, {"Cake Sales", 4000}};

class OdbcImport : public SamplePlanInProgram
{
protected:
    void SetUp() override
    {
        shotPrefix = u"odbc-"_s;
        Wxn8_Port::PortLibrary::setMessageHook(
            [this](const QString& prompt, qint32, const QString&) { boxes << prompt; });
        Wxn8_Port::PortLibrary::setYesNoHook([this](const QString& prompt, const QString&) {
            questions << prompt;
            return answerYes;
        });
        SamplePlanInProgram::SetUp();
    }
    void TearDown() override
    {
        SamplePlanInProgram::TearDown();
        Wxn8_Port::PortLibrary::setYesNoHook({});
        Wxn8_Port::PortLibrary::setMessageHook({});
    }
    // The program as an edition for a region whose imports write the grown amounts, not growth formulas.
    void writeAmounts()
    {
        app->Template()->setLocale(u"en-gb"_s);
        app->setTemplate(app->Template());
    }

    // The choices of the past figures' page when the wizard goes that way with `option` on `source`.
    QStringList pastTypeChoices(const QString& option, const QString& source)
    {
        QStringList choices;
        walk(option, source, [&](const QString& key, QWidget* page) {
            if (key == u"historical"_s)
                choose(page, u"optionpast"_s);
            if (key == u"past-type"_s) {
                auto* step = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page);
                for (const QString& choice : {u"sales_cos"_s, u"expense"_s, u"personnel"_s, u"past"_s}) {
                    if (step->choice(choice))
                        choices << choice;
                }
            }
        });
        return choices;
    }

    // What the workbook shows of a block's first rows: labels, rates and months.
    QString blocks(const QString& range)
    {
        WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
        QString text;
        for (int row = 1; row <= 8; ++row) {
            for (int column = 1; column <= 15; ++column)
                text += workbook->GetRangeValues(range, row, column).toString() + u'|';
            text += u'\n';
        }
        return text;
    }
    QVariant setting(const QString& name) { return plan().Data()->PlanSettings()->Item(name)->Value(); }

    static QWidget* shown(QDialog& window)
    {
        for (QWidget* page : window.findChildren<QWidget*>()) {
            if ((page->objectName().startsWith(u"key_"_s) || page->objectName() == u"key_1"_s) && page->isVisible())
                return page;
        }
        return nullptr;
    }
    static void choose(QWidget* page, const QString& key)
    {
        if (auto* step = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page)) {
            if (QAbstractButton* button = step->choice(key))
                button->click();
        }
    }
    /** File, Import, the data-source option; `answer` acts on each page before Next. Returns the pages shown. */
    QStringList walk(const QString& option,
                     const QString& source,
                     const std::function<void(const QString& key, QWidget* page)>& answer,
                     const QString& shots = QString())
    {
        QStringList pages;
        bool ran = false;
        bool watchdog = false;
        QObject watching; // the watchdog's timer ends with this walk
        testsupport::whenModal<QDialog>([&](QDialog* window) {
            ran = true;
            auto* kinds = window->findChild<Wxn8_ImportWizard::ImportTypeStep*>();
            ASSERT_NE(kinds, nullptr);
            const QList<QListWidgetItem*> found = kinds->Listbox()->findItems(option, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            kinds->Listbox()->setCurrentItem(found.first());
            if (!shots.isEmpty())
                snap(*window, shots + u"1-kind"_s);
            next(*window);
            for (int i = 0; i < 20 && window->isVisible(); ++i) {
                QWidget* page = shown(*window);
                const QString key = dataexchangetest::pageKey(page);
                pages << key;
                if (key == u"odbc"_s) {
                    auto* list = qobject_cast<Wxn8_ImportWizard::MenuDropdown*>(page)->Dropdown();
                    list->setCurrentIndex(list->findText(source));
                }
                if (answer)
                    answer(key, page);
                if (auto* text = qobject_cast<Wxn8_ImportWizard::InstructionStep*>(page))
                    lastCaption = text->Instruction()->text();
                if (!shots.isEmpty())
                    snap(*window, shots + QString::number(i + 2) + u'-' + key);
                auto* close = window->findChild<QPushButton*>(u"cmdCancel"_s);
                closeText = close->text();
                backEnabled = window->findChild<QPushButton*>(u"cmdBack"_s)->isEnabled();
                if (closeOnLastPage && key.startsWith(u"import-"_s)) {
                    close->click();
                    break;
                }
                nextEnabled = window->findChild<QPushButton*>(u"cmdNext"_s)->isEnabled();
                if (!nextEnabled)
                    break;
                next(*window);
            }
            closed = !window->isVisible();
            // Nothing else happens once the window has closed; only this timer would wake a loop that missed
            // its stop.
            QTimer::singleShot(5000, &watching, [&] { watchdog = true; });
            if (window->isVisible())
                window->reject();
        });
        app->ImportWizard();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(watchdog) << "the wizard returned as soon as its window closed";
        return pages;
    }
    // Forecast from the books: sales (switched to amounts when asked) and expenses, of the financial year whose
    // entry starts with `year` ("July 2024").
    static std::function<void(const QString&, QWidget*)> forecast(const QString& year)
    {
        return [year](const QString& key, QWidget* page) {
            if (key == u"historical"_s)
                choose(page, u"optionforecast"_s);
            if (key == u"forecast-type"_s) {
                choose(page, u"sales_forecast"_s);
                choose(page, u"expense_forecast"_s);
            }
            if (key == u"salesprompt"_s)
                choose(page, u"salego"_s);
            if (key == u"forecast-1st-fiscal"_s) {
                auto* list = qobject_cast<Wxn8_ImportWizard::MenuDropdown*>(page)->Dropdown();
                list->setCurrentIndex(list->findText(year, Qt::MatchStartsWith));
                ASSERT_GE(list->currentIndex(), 0) << year.toStdString();
            }
        };
    }

    platform::odbc::testing::TestDataSources sources;
    QStringList boxes;
    QStringList questions; // the wizard's questions, answered `answerYes`
    bool answerYes = false;
    QString lastCaption;
    QString closeText;            // the caption of the button beside Back on the last page shown
    bool closeOnLastPage = false; // the walk leaves the outcome's page by that button instead of Finish
    bool backEnabled = true;      // whether Back led anywhere on the last page shown
    bool nextEnabled = true;
    bool closed = false;
};

TEST_F(OdbcImport, TheChosenSourceFillsThePlansTablesAndStartsThePlanInItsFinancialYear)
{
    sources.addSqlite(kWorkshop, kFixtures + u"myob-company.sql"_s);
    ASSERT_FALSE(blocks(kSales).contains(u"Bicycle Sales"_s));
    const QStringList pages = walk(kPayroll, kWorkshop, forecast(u"July 2024"_s), u"ok-"_s);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.first(), u"introduction"_s);
    EXPECT_EQ(pages.last(), u"import-complete"_s) << pages.join(u',').toStdString() << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(blocks(kSales).contains(u"Bicycle Sales"_s));
    EXPECT_TRUE(blocks(kExpenses).contains(u"Shop Rent"_s));
    EXPECT_EQ(setting(u"StartingMonth"_s).toInt(), 7);
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2024);
    EXPECT_TRUE(lastCaption.contains(u"your plan now starts in July 2024"_s)) << lastCaption.toStdString();
    EXPECT_FALSE(setting(u"SalesByUnits"_s).toBool());
}

TEST_F(OdbcImport, TheLastPageSaysTheImportIsDoneAndOffersCloseWhichKeepsIt)
{
    sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    closeOnLastPage = true;
    const QStringList pages = walk(kPayroll, kAlder, forecast(u"January 2025"_s), u"close-"_s);
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    EXPECT_EQ(closeText, u"Close"_s) << "a Cancel there could undo nothing";
    EXPECT_FALSE(backEnabled) << "Back and Next would only run the import again";
    EXPECT_TRUE(lastCaption.contains(u"The import is done: closing this wizard keeps it"_s))
        << lastCaption.toStdString();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(blocks(kSales).contains(u"Scones"_s));
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2025);
}

TEST_F(OdbcImport, ASecondImportFromOtherBooksKeepsEveryRowsOwnFiguresAndTheRowsTheUserTyped)
{
    sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    sources.addSqlite(kBirch, kFixtures + u"books-b.sql"_s);
    WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
    QStringList pages = walk(kPayroll, kAlder, forecast(u"January 2025"_s));
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    // The user types a figure into a row of the block that is no account of either books.
    int depreciation = 0;
    for (int row = 1; row <= 12 && depreciation == 0; ++row) {
        if (workbook->GetRangeValues(kExpenses, row, 1).toString() == u"Depreciation"_s)
            depreciation = row;
    }
    ASSERT_GT(depreciation, 0) << blocks(kExpenses).toStdString();
    workbook->SetRangeValues(333, kExpenses, depreciation, 5);
    pages = walk(kPayroll, kBirch, forecast(u"January 2025"_s));
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    const QString file = machine.path("work") + u"/two-books.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QString saved = file.chopped(4) + u".xlsx"_s;

    const QStringList expenses = savedRows(saved, kExpenses);
    const QStringList sales = savedRows(saved, kSales);
    for (const Account& account : kExpenseAccounts)
        EXPECT_EQ(expenses.count(account.row()), 1) << account.row().toStdString() << "\n"
                                                    << expenses.join(u'\n').toStdString();
    for (const Account& account : kIncomeAccounts)
        EXPECT_EQ(sales.count(account.row()), 1) << account.row().toStdString() << "\n"
                                                 << sales.join(u'\n').toStdString();
    EXPECT_EQ(expenses.filter(u"Depreciation: 0 0 333 0 0 0 0 0 0 0 0 0"_s).size(), 1)
        << expenses.join(u'\n').toStdString();
}

// Books the tests import from: the fixture, the data source's name and the option that reads them.
struct Books
{
    const char* fixture;
    const char* source;
    bool ledger;
};
const Books kAlderBooks{"books-a.sql", "Alder Tea Room Books", false};
const Books kBirchBooks{"books-b.sql", "Birch Bakehouse Books", false};
const Books kRiverbendBooks{"myob-company.sql", "Riverbend Workshop Books", false};
const Books kCateringBooks{"sage-company.sql", "Harbourside Catering Ledger", true};

// A forecast from two books in turn, whose years start in other months: the second import moves the plan's start,
// and the rows of the first follow their months.
struct StartMovedCase
{
    const char* name;
    Books first;
    const char* firstYear;
    Books second;
    const char* secondYear;
    QStringList rows; // rows of the first books after the second import, sales then expenses
    int month;        // the plan's start after the second import
    int year;
};

/** The sample plan starting in January 2025, and forecasts from books in turn. */
class OdbcOnA2025Plan : public OdbcImport
{
protected:
    QString planFile() override
    {
        return samplePlanWith(u"moved.sbp"_s, {{u"StartingMonth"_s, u"1"_s}, {u"StartingYear"_s, u"2025"_s}});
    }
    QStringList imported(const Books& books, const char* year)
    {
        const QString source = QString::fromLatin1(books.source);
        sources.addSqlite(source, kFixtures + QString::fromLatin1(books.fixture));
        return walk(books.ledger ? kLedger : kPayroll, source, forecast(QString::fromLatin1(year)));
    }
};

// Each case where the imports write growth formulas, and where they write the grown amounts.
class OdbcStartMoved : public OdbcOnA2025Plan, public ::testing::WithParamInterface<std::tuple<StartMovedCase, bool>>
{
};

TEST_P(OdbcStartMoved, TheRowsOfTheFirstImportFollowTheirMonthsAndThoseThatLeaveAreNamed)
{
    const auto& [c, amounts] = GetParam();
    if (amounts)
        writeAmounts();
    QStringList pages = imported(c.first, c.firstYear);
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
    const QString written =
        app->Document()->Workbook()->BookViewMaster()->TableBlocks(u"20000000000000000000000000000400"_s).xml();
    EXPECT_EQ(QString(written).remove(u' ').contains(u"*(1+B"_s), !amounts) << "growth formulas, or the amounts";
    pages = imported(c.second, c.secondYear);
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
    EXPECT_EQ(setting(u"StartingMonth"_s).toInt(), c.month);
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), c.year);
    EXPECT_EQ(questions, QStringList()) << "no one typed a figure";
    const QString file = machine.path("work") + u"/moved-after.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QString saved = file.chopped(4) + u".xlsx"_s;
    const QStringList rows = savedRows(saved, kSales) + savedRows(saved, kExpenses);
    QStringList names;
    for (const QString& row : c.rows) {
        EXPECT_TRUE(rows.contains(row)) << row.toStdString() << "\n" << rows.join(u'\n').toStdString();
        names << row.section(u": "_s, 0, 0);
    }
    // The last page names the rows whose figures left the plan's first year: every one of them here.
    const QString note = dataexchangetest::pageText(u"import-complete"_s, u"months-moved"_s).section(u"#Rows#"_s, 0, 0);
    ASSERT_FALSE(note.isEmpty());
    const qsizetype at = lastCaption.indexOf(note);
    ASSERT_GE(at, 0) << lastCaption.toStdString();
    const QString named = lastCaption.mid(at + note.size()).section(u'\n', 0, 0);
    for (const QString& name : names)
        EXPECT_TRUE(named.contains(name)) << name.toStdString() << ": " << named.toStdString();
    EXPECT_TRUE(balances(saved)) << imbalances(saved).join(u'\n').toStdString();
}

QStringList monthsOf(const char* name, const QList<int>& figures)
{
    QStringList text;
    for (int figure : figures)
        text << QString::number(figure);
    return {QString::fromUtf8(name) + u": "_s + text.join(u' ')};
}

const StartMovedCase kStartMoves[] = {
    // A plan of 2025 from calendar books, then books whose year starts in July 2024: January 2025 stands under the
    // seventh month, and July to December 2025 are no longer in the plan's first year.
    {"AJulyYearAfterACalendarYear",
     kAlderBooks,
     "January 2025",
     kRiverbendBooks,
     "July 2024",
     monthsOf("Scones", {0, 0, 0, 0, 0, 0, 1010, 1020, 1030, 1040, 1050, 1060}) +
         monthsOf("Alpha", {0, 0, 0, 0, 0, 0, 5010, 5020, 5030, 5040, 5050, 5060}),
     7,
     2024},
    // Then books of the year before: nothing of 2025 is in the plan's year any more.
    {"TheCalendarYearBefore",
     kBirchBooks,
     "January 2025",
     kAlderBooks,
     "January 2024",
     monthsOf("Bread Sales", QList<int>(12, 0)) + monthsOf("Shop Rent", QList<int>(12, 0)),
     1,
     2024},
    // A ledger whose year starts in April 2024: January 2025 is its tenth month.
    {"AnAprilLedger",
     kAlderBooks,
     "January 2025",
     kCateringBooks,
     "April 2024",
     monthsOf("Pies", {0, 0, 0, 0, 0, 0, 0, 0, 0, 2010, 2020, 2030}) +
         monthsOf("Gamma", {0, 0, 0, 0, 0, 0, 0, 0, 0, 7010, 7020, 7030}),
     4,
     2024},
    // Then books of the year after: nothing of 2024 is in the plan's year any more.
    {"TheCalendarYearAfter",
     kAlderBooks,
     "January 2024",
     kBirchBooks,
     "January 2025",
     monthsOf("Scones", QList<int>(12, 0)) + monthsOf("Alpha", QList<int>(12, 0)),
     1,
     2025},
};
INSTANTIATE_TEST_SUITE_P(Cases,
                         OdbcStartMoved,
                         ::testing::Combine(::testing::ValuesIn(kStartMoves), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "InAmounts" : "");
                         });

// The bakery's plan of 2025 from books of that year, switched to amounts, with figures the owner typed into the rows
// from the books: Other sales January 4,444 and June 6,666, and 7,777 over the imported February of Bread Sales,
// saved; the imports write growth formulas, or the grown amounts. Books of 2024 would take the typed figures out of
// the plan's first year, and the imported ones too: the import asks about the typed ones alone. No changes nothing;
// Yes imports, and the last page lists them.
class OdbcTypedFigures : public OdbcOnA2025Plan, public ::testing::WithParamInterface<bool>
{
protected:
    bool withBakeryFigures() override { return true; }
    int rowOf(const QString& name)
    {
        for (int row = 1; row <= 12; ++row) {
            if (app->Document()->Workbook()->GetRangeValues(kSales, row, 1).toString() == name)
                return row;
        }
        return 0;
    }
    QStringList salesSaved(const QString& name)
    {
        const QString file = machine.path("work") + u'/' + name + u".sbp"_s;
        EXPECT_TRUE(app->SavePlan(file, true));
        const QStringList rows = savedRows(file.chopped(4) + u".xlsx"_s, kSales);
        return rows.filter(QRegularExpression(u"^(Other sales|Bread Sales): "_s));
    }
};

TEST_P(OdbcTypedFigures, AreAskedAboutWhenAnImportWouldTakeThemOutOfThePlansFirstYear)
{
    if (GetParam())
        writeAmounts();
    QStringList pages = imported(kBirchBooks, "January 2025");
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
    WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
    const int other = rowOf(u"Other sales"_s);
    const int bread = rowOf(u"Bread Sales"_s);
    ASSERT_GT(other, 0) << blocks(kSales).toStdString();
    ASSERT_GT(bread, 0) << blocks(kSales).toStdString();
    ASSERT_TRUE(workbook->SetRangeValues(4444, kSales, other, 3));
    ASSERT_TRUE(workbook->SetRangeValues(6666, kSales, other, 8));
    ASSERT_TRUE(workbook->SetRangeValues(7777, kSales, bread, 4));
    const QStringList typed = salesSaved(u"typed"_s);
    ASSERT_EQ(typed,
              QStringList({u"Other sales: 4444 0 0 0 0 6666 0 0 0 0 0 0"_s,
                           u"Bread Sales: 3010 7777 3030 3040 3050 3060 3070 3080 3090 3100 3110 3120"_s}));
    const QString figures =
        u"Other sales: January 2025 (4,444), June 2025 (6,666)\nBread Sales: February 2025 (7,777)"_s;
    // No: nothing changes, and the last page says why.
    pages = imported(kAlderBooks, "January 2024");
    ASSERT_EQ(questions.size(), 1) << questions.join(u"\n---\n").toStdString();
    EXPECT_TRUE(questions.first().contains(u"Your plan would start in January 2024"_s))
        << questions.first().toStdString();
    EXPECT_TRUE(questions.first().contains(figures)) << questions.first().toStdString();
    EXPECT_FALSE(questions.first().contains(u"3,010"_s)) << "what the import wrote is no typed figure";
    EXPECT_EQ(pages.value(pages.size() - 1), u"import-failed"_s) << lastCaption.toStdString();
    EXPECT_FALSE(nextEnabled);
    EXPECT_TRUE(lastCaption.contains(figures)) << lastCaption.toStdString();
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2025);
    EXPECT_EQ(salesSaved(u"kept"_s), typed);
    // Yes: the books of 2024 come in, and the last page lists the typed figures that left apart from the rows of the
    // books.
    answerYes = true;
    questions.clear();
    pages = imported(kAlderBooks, "January 2024");
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2024);
    EXPECT_TRUE(lastCaption.contains(figures)) << lastCaption.toStdString();
    const QString note = dataexchangetest::pageText(u"import-complete"_s, u"months-moved"_s).section(u"#Rows#"_s, 0, 0);
    ASSERT_FALSE(note.isEmpty());
    const qsizetype at = lastCaption.indexOf(note);
    ASSERT_GE(at, 0) << lastCaption.toStdString();
    const QString named = lastCaption.mid(at + note.size()).section(u'\n', 0, 0);
    EXPECT_TRUE(named.contains(u"Bread Sales"_s)) << named.toStdString();
    EXPECT_FALSE(named.contains(u"Other sales"_s)) << "its figures were all typed: " << named.toStdString();
    EXPECT_EQ(salesSaved(u"gone"_s),
              QStringList({u"Other sales: 0 0 0 0 0 0 0 0 0 0 0 0"_s, u"Bread Sales: 0 0 0 0 0 0 0 0 0 0 0 0"_s}));
}

INSTANTIATE_TEST_SUITE_P(Imports, OdbcTypedFigures, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WritingAmounts" : "WritingGrowthFormulas");
});

// The bakery's plan of 2025 with its own tables (pay, headcount, rent, marketing, the loan's repayments) and books of
// that year imported and saved; then books whose year starts earlier. Those tables move with the start as Plan Setup
// moves them: the import first asks about the figures typed there that would leave; No changes nothing; Yes keeps
// each figure under its own month, fills the months that come in from the first month held and says so, and the rows
// from the books are the new books'.
struct OwnTablesCase
{
    const char* name;
    Books first;
    Books second;
    const char* secondYear;
    int months;            // the move, earlier when below 0
    const char* firstLeft; // the first month that leaves the plan's first year
    QStringList books;     // rows of the second books in the saved workbook
};

const OwnTablesCase kOwnTables[] = {
    {"TheCalendarYearBefore",
     kBirchBooks,
     kAlderBooks,
     "January 2024",
     -12,
     "January 2025",
     monthsOf("Scones", {501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512}) +
         monthsOf("Alpha", {2501, 2502, 2503, 2504, 2505, 2506, 2507, 2508, 2509, 2510, 2511, 2512})},
    {"AnAprilLedger", kAlderBooks, kCateringBooks, "April 2024", -9, "April 2025", {}},
};

class OdbcOwnTablesMoved : public OdbcOnA2025Plan,
                           public ::testing::WithParamInterface<std::tuple<OwnTablesCase, bool>>
{
protected:
    bool withBakeryFigures() override { return true; }
    // The twelve months of the plan's own rows, as the plan saved now holds them.
    QMap<QString, QStringList> ownRows(const QString& name)
    {
        const QString file = machine.path("work") + u'/' + name + u".sbp"_s;
        EXPECT_TRUE(app->SavePlan(file, true));
        const QString saved = file.chopped(4) + u".xlsx"_s;
        EXPECT_TRUE(balances(saved)) << imbalances(saved).join(u'\n').toStdString();
        QMap<QString, QStringList> rows;
        for (const QString& block :
             {u"db_personnel_pay"_s, u"db_personnel_count"_s, u"db_profit_expenses"_s, u"db_cash_repayment"_s}) {
            for (const QString& row : savedRows(saved, block)) {
                const QString label = row.section(u": "_s, 0, 0);
                if (QStringList{u"Owner"_s, u"Baker"_s, u"Rent"_s, u"Marketing"_s, u"Loan repayments due"_s}.contains(
                        label))
                    rows.insert(block + u' ' + label, row.section(u": "_s, 1).split(u' '));
            }
        }
        books = savedRows(saved, kSales) + savedRows(saved, kExpenses);
        return rows;
    }
    QStringList books; // the rows from the books, as ownRows read them last
};

TEST_P(OdbcOwnTablesMoved, FollowTheirMonthsAsPlanSetupMovesThemAfterTheSameQuestion)
{
    const auto& [c, yes] = GetParam();
    QStringList pages = imported(c.first, "January 2025");
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
    const QMap<QString, QStringList> before = ownRows(u"first"_s);
    const QStringList firstBooks = books;
    ASSERT_EQ(before.value(u"db_profit_expenses Marketing"_s).mid(0, 2), QStringList({u"1700"_s, u"400"_s}));
    ASSERT_EQ(before.size(), 7) << QStringList(before.keys()).join(u'|').toStdString();
    answerYes = yes;
    pages = imported(c.second, c.secondYear);
    // The same question as for typed figures in the rows from the books, of the plan's own tables too.
    ASSERT_EQ(questions.size(), 1);
    const QString left = QString::fromLatin1(c.firstLeft);
    // A run of months that held the same figure reads as one.
    for (const QString& line : QStringList{u"Owner: "_s + left + u" to June 2025 (2,500 each)"_s,
                                           u"Owner: "_s + left + u" to December 2025 (1 each)"_s,
                                           u"Rent: "_s + left + u" to December 2025 (1,200 each)"_s,
                                           u"Loan repayments due: "_s + left + u" to December 2025 (250 each)"_s})
        EXPECT_TRUE(questions.first().contains(line)) << line.toStdString() << "\n" << questions.first().toStdString();
    const QMap<QString, QStringList> after = ownRows(u"second"_s);
    if (!yes) {
        EXPECT_EQ(pages.value(pages.size() - 1), u"import-failed"_s) << lastCaption.toStdString();
        EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2025);
        EXPECT_EQ(after, before);
        EXPECT_EQ(books, firstBooks);
        return;
    }
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2024);
    for (auto row = before.cbegin(); row != before.cend(); ++row) {
        QStringList months;
        for (int m = 0; m < 12; ++m) {
            const int from = m + c.months;
            months << (from < 0 ? row->first() : row->at(from));
        }
        EXPECT_EQ(after.value(row.key()).mid(0, 12), months) << row.key().toStdString();
    }
    for (const QString& row : c.books)
        EXPECT_TRUE(books.contains(row)) << row.toStdString() << "\n" << books.join(u'\n').toStdString();
    EXPECT_TRUE(lastCaption.contains(u"took the figures of January 2025"_s)) << lastCaption.toStdString();
    const QStringList once = lastCaption.split(u"\n\n"_s).filter(u"What these rows held for January 2025"_s);
    ASSERT_EQ(once.size(), 1) << lastCaption.toStdString();
    EXPECT_TRUE(once.first().contains(u"Marketing"_s)) << once.first().toStdString();
    EXPECT_FALSE(once.first().contains(u"Rent"_s)) << once.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         OdbcOwnTablesMoved,
                         ::testing::Combine(::testing::ValuesIn(kOwnTables), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Yes" : "No");
                         });

// Books that keep the year's closing entries in a 13th period (books-year-end.sql), imported as the forecast year:
// the entries count in December, which the saved workbook holds, and the last page lists them.
TEST_F(OdbcOnA2025Plan, ClosingEntriesOfAThirteenthPeriodCountInTheYearsLastMonthAndAreListed)
{
    const Books books{"books-year-end.sql", "Elm Row Bakery Books", false};
    const QStringList pages = imported(books, "January 2025");
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
    const QString file = machine.path("work") + u"/year-end.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QString saved = file.chopped(4) + u".xlsx"_s;
    // The twelve months and the year's total.
    const QString bread = u"Bread Sales: "_s + QStringList(11, u"10651"_s).join(u' ') + u" 20650 137811"_s;
    const QString rent = u"Shop Rent: "_s + QStringList(11, u"500"_s).join(u' ') + u" 8355 13855"_s;
    EXPECT_TRUE(savedRows(saved, kSales, 2, 13).contains(bread)) << savedRows(saved, kSales, 2, 13).join(u'\n').toStdString();
    EXPECT_TRUE(savedRows(saved, kExpenses, 2, 13).contains(rent))
        << savedRows(saved, kExpenses, 2, 13).join(u'\n').toStdString();
    const QString note = dataexchangetest::pageText(u"import-complete"_s, u"year-end"_s);
    ASSERT_FALSE(note.isEmpty());
    EXPECT_TRUE(lastCaption.contains(note + u"\nShop Rent, December 2025: 7,777\nBread Sales, December 2025: 9,999"_s))
        << lastCaption.toStdString();
    EXPECT_TRUE(balances(saved)) << imbalances(saved).join(u'\n').toStdString();
}

// Payroll books that keep no wages: without the table of wages, or without employees too.
class OdbcBooksWithoutWages : public OdbcImport, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(OdbcBooksWithoutWages, ImportWhatTheyHoldAndOfferNoPersonnel)
{
    const QString database = sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    ASSERT_TRUE(platform::odbc::testing::executeSql(database, QString::fromLatin1(GetParam())));
    bool personnel = true;
    const QStringList pages = walk(
        kPayroll,
        kAlder,
        [&](const QString& key, QWidget* page) {
            if (key == u"forecast-type"_s)
                personnel = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page)->choice(
                                u"personnel_expense_forecast"_s) != nullptr;
            forecast(u"January 2025"_s)(key, page);
        },
        u"no-wages-"_s);
    EXPECT_EQ(boxes, QStringList());
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    EXPECT_TRUE(pages.contains(u"forecast-1st-fiscal"_s)) << pages.join(u',').toStdString();
    EXPECT_FALSE(personnel) << "the books have no personnel to give";
    const QString file = machine.path("work") + u"/no-wages.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QString saved = file.chopped(4) + u".xlsx"_s;
    EXPECT_TRUE(savedRows(saved, kExpenses).contains(kExpenseAccounts[0].row()))
        << savedRows(saved, kExpenses).join(u'\n').toStdString();
    EXPECT_TRUE(savedRows(saved, kSales).contains(kIncomeAccounts[0].row()));
    EXPECT_TRUE(balances(saved)) << imbalances(saved).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Books,
                         OdbcBooksWithoutWages,
                         ::testing::Values("DROP TABLE WageDollarHistory",
                                           "DROP TABLE WageDollarHistory; DROP TABLE Employees"),
                         [](const auto& info) { return std::string(info.index == 0 ? "NoWages" : "NoEmployees"); });

// A press of Next whose page cannot be built says so and leaves the wizard on the page it was on, whole.
TEST_F(OdbcImport, APageThatCannotBeBuiltLeavesTheWizardOnThePageBefore)
{
    const QString database = sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    QStringList titles;
    const QStringList pages = walk(kPayroll, kAlder, [&](const QString& key, QWidget* page) {
        if (key == u"historical"_s)
            choose(page, u"optionforecast"_s);
        if (key != u"forecast-type"_s)
            return;
        titles << qobject_cast<Wxn8_ImportWizard::MultiCheckBox*>(page)->Title()->text();
        if (titles.size() > 1)
            return;
        choose(page, u"expense_forecast"_s);
        // The books lose their activities as the year list is about to read them.
        ASSERT_TRUE(platform::odbc::testing::executeSql(database, u"DROP TABLE AccountActivities"_s));
    });
    ASSERT_FALSE(boxes.isEmpty()) << pages.join(u',').toStdString();
    EXPECT_TRUE(boxes.first().startsWith(Wxn8_ImportWizard::WizardTexts::text(QString(), u"step-failed"_s)))
        << boxes.first().toStdString();
    // Each press of Next finds the same page again, whole: its question stays.
    const qsizetype at = pages.indexOf(u"forecast-type"_s);
    ASSERT_GE(at, 0) << pages.join(u',').toStdString();
    EXPECT_EQ(pages.mid(at), QStringList(pages.size() - at, u"forecast-type"_s)) << pages.join(u',').toStdString();
    ASSERT_GT(titles.size(), 1);
    EXPECT_EQ(titles.last(), titles.first());
    EXPECT_FALSE(titles.first().isEmpty());
}

// The past figures, the year before the plan's: sales and expenses, and past performance when offered.
void past(const QString& key, QWidget* page)
{
    if (key == u"historical"_s) {
        if (auto* step = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page))
            step->choice(u"optionpast"_s)->click();
    }
    if (key == u"past-type"_s) {
        auto* step = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page);
        for (const QString& choice : {u"sales_cos"_s, u"expense"_s, u"past"_s}) {
            if (QAbstractButton* button = step->choice(choice))
                button->click();
        }
    }
    if (key == u"salesprompt"_s) {
        if (auto* step = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page))
            step->choice(u"salego"_s)->click();
    }
}

using testsupport::PrintTo;

struct EmptyYearCase
{
    const char* name;
    const char* entry;  // the forecast's year list entry taken; null for the past figures
    const char* period; // as the refusal names it
    const char* said;   // where the page says the year comes from, or how to choose another
};

class OdbcEmptyYear : public OdbcImport, public ::testing::WithParamInterface<EmptyYearCase>
{
};

TEST_P(OdbcEmptyYear, IsRefusedWithThePeriodNamedAndThePlanUnchanged)
{
    // Books of 2023 and 2025: what Alder did in 2024 it did in 2023.
    const QString database = sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    ASSERT_TRUE(platform::odbc::testing::executeSql(
        database, u"UPDATE AccountActivities SET FinancialYear = 2023 WHERE FinancialYear = 2024"_s));
    const QString sales = blocks(kSales);
    const QString expenses = blocks(kExpenses);
    const int year = setting(u"StartingYear"_s).toInt();
    ASSERT_EQ(year, 2027) << "the books hold 2023 and 2025 only";
    std::function<void(const QString&, QWidget*)> answers = past;
    if (GetParam().entry)
        answers = forecast(QString::fromLatin1(GetParam().entry));
    const QStringList pages = walk(kPayroll, kAlder, answers, u"empty-year-"_s);
    EXPECT_EQ(pages.value(pages.size() - 1), u"import-failed"_s) << pages.join(u',').toStdString();
    EXPECT_FALSE(nextEnabled);
    EXPECT_EQ(closeText, u"Cancel"_s) << "nothing was imported";
    EXPECT_TRUE(lastCaption.contains(QString::fromLatin1(GetParam().period))) << lastCaption.toStdString();
    EXPECT_TRUE(lastCaption.contains(QString::fromUtf8(GetParam().said))) << lastCaption.toStdString();
    EXPECT_EQ(blocks(kSales), sales);
    EXPECT_EQ(blocks(kExpenses), expenses);
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), year);
}

const EmptyYearCase kEmptyYears[] = {
    // The year list offers the year between the two the books hold, marked as empty.
    {"AForecastOfAYearMarkedEmpty",
     "January 2024 to December 2024 (no figures in your books)",
     "January 2024 to December 2024",
     "choose a financial year that your books hold"},
    {"ThePastYearBeforeThePlan",
     nullptr,
     "January 2026 to December 2026",
     "Past figures are read from the financial year before your plan starts."},
};
INSTANTIATE_TEST_SUITE_P(Cases, OdbcEmptyYear, ::testing::ValuesIn(kEmptyYears), testsupport::CaseName{});

// The past figures of the tables ticked, the year before the plan's.
std::function<void(const QString&, QWidget*)> pastOf(const QStringList& ticks)
{
    return [ticks](const QString& key, QWidget* page) {
        auto* step = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page);
        if (key == u"historical"_s)
            step->choice(u"optionpast"_s)->click();
        if (key == u"past-type"_s) {
            for (const QString& tick : ticks)
                step->choice(tick)->click();
        }
        if (key == u"salesprompt"_s)
            step->choice(u"salego"_s)->click();
    };
}

// The sample plan set to start in 2026: the year before it is the last year of the books.
class OdbcImportOnA2026Plan : public OdbcImport
{
protected:
    QString planFile() override { return samplePlanWith(u"plan2026.sbp"_s, {{u"StartingYear"_s, u"2026"_s}}); }
};

TEST_F(OdbcImportOnA2026Plan, ASecondPastImportReadsTheSameYearAndLeavesThePlansStartWhereTheFirstPutIt)
{
    sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    ASSERT_EQ(setting(u"StartingYear"_s).toInt(), 2026);
    QStringList pages = walk(kPayroll, kAlder, pastOf({u"sales_cos"_s}));
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2025) << "the plan starts with the year its past figures are of";
    EXPECT_TRUE(lastCaption.contains(u"your plan now starts in January 2025"_s)) << lastCaption.toStdString();
    pages = walk(kPayroll, kAlder, pastOf({u"expense"_s}));
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2025);

    const QString file = machine.path("work") + u"/past-twice.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QString saved = file.chopped(4) + u".xlsx"_s;
    // The sales of the first run and the expenses of the second are of the year the plan starts with.
    const QStringList sales = savedRows(saved, kSales);
    const QStringList expenses = savedRows(saved, kExpenses);
    for (const Account& account : {kIncomeAccounts[0], kIncomeAccounts[1]})
        EXPECT_TRUE(sales.contains(account.row())) << account.row().toStdString() << "\n"
                                                   << sales.join(u'\n').toStdString();
    for (const Account& account : {kExpenseAccounts[0], kExpenseAccounts[1], kExpenseAccounts[2]})
        EXPECT_TRUE(expenses.contains(account.row())) << account.row().toStdString() << "\n"
                                                      << expenses.join(u'\n').toStdString();

    // A forecast makes the plan's first year a forecast again: past figures are then the year before it.
    pages = walk(kPayroll, kAlder, forecast(u"January 2025"_s));
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    pages = walk(kPayroll, kAlder, pastOf({u"expense"_s}));
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2024);
}

// The past expenses and past performance from the catering ledger (April 2022 to March 2025), for a trading
// business whose plan starts in the month and year of the case: the expenses of the financial year before it, with
// which the plan then starts, and the past performance of the three years before that, each column under the label
// of its own year.
struct PastPerformanceCase
{
    const char* name;
    const char* month;
    const char* year;
    int emptyFrom; // the ledger's months emptied, of its 36 from the oldest: from and to (none when to is 0)
    int emptyTo;
    const char* lacking; // the years the refusal names; null when the ledger holds them
    QStringList rows;    // rows of the saved table after an import
    const char* left;    // the years before the ledger that the last page names as left as they were
    const char* moved;   // the years whose typed figures the last page names as gone with the plan's new start
};

class OdbcPastPerformance : public OdbcImport, public ::testing::WithParamInterface<PastPerformanceCase>
{
protected:
    QString planFile() override
    {
        return samplePlanWith(u"trading.sbp"_s,
                              {{u"Startup"_s, u"False"_s},
                               {u"StartingMonth"_s, QString::fromLatin1(GetParam().month)},
                               {u"StartingYear"_s, QString::fromLatin1(GetParam().year)}});
    }
    QStringList saved(const QString& name)
    {
        const QString file = machine.path("work") + u'/' + name + u".sbp"_s;
        EXPECT_TRUE(app->SavePlan(file, true));
        const QString workbook = file.chopped(4) + u".xlsx"_s;
        return savedPastPerformance(workbook) + savedRows(workbook, kExpenses);
    }
};

TEST_P(OdbcPastPerformance, TakesTheYearsTheLedgerHoldsOrNamesThoseItLacksAndChangesNothing)
{
    const PastPerformanceCase& c = GetParam();
    const QString database = sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    // The ledger's 36 months, the oldest first: two years back, the year before and this year.
    QStringList emptied;
    for (int month = c.emptyFrom; month <= c.emptyTo; ++month) {
        const char* year = month <= 12 ? "Prior_Yr2" : month <= 24 ? "Prior_Yr" : "Balance";
        emptied << u"%1_Mth%2 = NULL"_s.arg(QLatin1StringView(year)).arg((month - 1) % 12 + 1);
    }
    if (!emptied.isEmpty()) {
        ASSERT_TRUE(
            platform::odbc::testing::executeSql(database, u"UPDATE Nominal_Ledger SET "_s + emptied.join(u", "_s)));
    }
    // Figures the owner typed into each past year's sales and cash.
    WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
    for (int year = 1; year <= 3; ++year) {
        workbook->SetRangeValues(111 * year, u"db_pastperformance_sales"_s, 1, year + 1);
        workbook->SetRangeValues(1000 + year, u"db_pastperformance_shorttermassets"_s, 1, year + 1);
    }
    const QStringList before = saved(u"before"_s);
    ASSERT_TRUE(before.contains(u"Sales: 111 222 333"_s)) << before.join(u'\n').toStdString();
    const platform::sheet::Book& book = app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    const QStringList bookkeeping = sheetEntries(book, u"Bookkeeping Expenses"_s);
    const QStringList pages = walk(
        kLedger, kCatering, pastOf({u"expense"_s, u"past"_s}), u"past-performance-"_s + QString::fromLatin1(c.name));
    const QStringList after = saved(u"after"_s);
    if (!c.lacking) {
        ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
        for (const QString& row : c.rows)
            EXPECT_TRUE(after.contains(row)) << row.toStdString() << "\n" << after.join(u'\n').toStdString();
        const QString left = dataexchangetest::pageText(u"import-complete"_s, u"past-years-left"_s)
                                 .replace(u"#Period#"_s, QString::fromLatin1(c.left));
        EXPECT_EQ(lastCaption.contains(left), c.left != nullptr) << lastCaption.toStdString();
        const QString moved = dataexchangetest::pageText(u"import-complete"_s, u"past-years-moved"_s)
                                  .replace(u"#Years#"_s, QString::fromLatin1(c.moved));
        EXPECT_EQ(lastCaption.contains(moved), c.moved != nullptr) << lastCaption.toStdString();
        return;
    }
    EXPECT_EQ(pages.value(pages.size() - 1), u"import-failed"_s) << pages.join(u',').toStdString();
    EXPECT_FALSE(nextEnabled);
    EXPECT_TRUE(lastCaption.contains(u"Your books hold no figures for "_s + QString::fromLatin1(c.lacking) + u'.'))
        << lastCaption.toStdString();
    EXPECT_TRUE(
        lastCaption.contains(dataexchangetest::pageText(u"import-complete"_s, u"no-figures-past-performance"_s)))
        << lastCaption.toStdString();
    EXPECT_EQ(after, before);
    // Hidden cells too: the refused run's first pass wrote rows into the sheet, which are taken out again.
    EXPECT_EQ(sheetEntries(book, u"Bookkeeping Expenses"_s), bookkeeping);
    EXPECT_EQ(setting(u"StartingMonth"_s).toString(), QString::fromLatin1(c.month));
    EXPECT_EQ(setting(u"StartingYear"_s).toString(), QString::fromLatin1(c.year));
}

// The ledger's sales by financial year: April 2022 134123.41, April 2023 141575.6, April 2024 149027.82; its cash at
// their ends, rolled back from the balance now: -17110.92, -5.46 and 18000. The owner typed 111 and 1001 for 2022,
// 222 and 1002 for 2023, 333 and 1003 for 2024; with the plan starting a year earlier, each stays under its own year,
// and 2024's leave the table.
const PastPerformanceCase kPastPerformanceCases[] = {
    // The past figures are of April 2024 to March 2025, where the plan then starts; the first of the three years
    // before is before the ledger begins, and nothing was typed for it.
    {"YearsTheLedgerHoldsBeforeThePastFigures",
     "4",
     "2025",
     1,
     0,
     nullptr,
     {u"Years: 2021 2022 2023"_s, u"Sales: 0 134123.41 141575.6"_s, u"Cash: 0 -17110.92 -5.46"_s},
     "April 2021 to March 2022",
     "2024"},
    // A business that began in April 2023: what the owner typed for the years before stays under its year.
    {"AYearBeforeTheLedgerBegins",
     "4",
     "2025",
     1,
     12,
     nullptr,
     {u"Years: 2021 2022 2023"_s, u"Sales: 0 111 141575.6"_s, u"Cash: 0 1001 -5.46"_s},
     "April 2021 to March 2023",
     "2024"},
    // A business that began in April 2024: the expenses of April 2024 to March 2025 are in the ledger, and the
    // three years before them all come before it, so they keep what the owner typed for them.
    {"EveryYearBeforeTheLedgerBegins",
     "4",
     "2025",
     1,
     24,
     nullptr,
     {u"Years: 2021 2022 2023"_s, u"Sales: 0 111 222"_s, u"Cash: 0 1001 1002"_s},
     "April 2021 to March 2024",
     "2024"},
    // A ledger that lacks April 2023 to March 2024, after its first year.
    {"AYearTheLedgerLacksAfterItBegins", "4", "2025", 13, 24, "April 2023 to March 2024", {}, nullptr, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Cases,
                         OdbcPastPerformance,
                         ::testing::ValuesIn(kPastPerformanceCases),
                         testsupport::CaseName{});

// The catering ledger kept in years from July (July 2024 to June 2025 and the two before), for a trading business
// whose plan starts in January: its past figures are of the last July-to-June year that ends before the plan, never
// the one that holds the plan's start, and the last page says how Past Performance heads such years.
struct JulyLedgerCase
{
    const char* name;
    const char* year; // the plan's first, in January
    QStringList said; // what the last page says of the years read
    int startingYear; // the plan's first year after the import
};

class OdbcJulyLedger : public OdbcImport, public ::testing::WithParamInterface<JulyLedgerCase>
{
protected:
    QString planFile() override
    {
        return samplePlanWith(u"trading.sbp"_s,
                              {{u"Startup"_s, u"False"_s},
                               {u"StartingMonth"_s, u"1"_s},
                               {u"StartingYear"_s, QString::fromLatin1(GetParam().year)}});
    }
};

TEST_P(OdbcJulyLedger, ReadsThePastYearThatEndsBeforeThePlan)
{
    const JulyLedgerCase& c = GetParam();
    const QString database = sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    ASSERT_TRUE(platform::odbc::testing::executeSql(database, u"UPDATE Company SET Start_Month = 7"_s));
    walk(kLedger, kCatering, pastOf({u"expense"_s, u"past"_s}));
    for (const QString& said : c.said)
        EXPECT_TRUE(lastCaption.contains(said)) << said.toStdString() << "\n" << lastCaption.toStdString();
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), c.startingYear);
}

const JulyLedgerCase kJulyLedgers[] = {
    // The year before the plan, July 2025 to June 2026, is after the ledger's last.
    {"AYearAfterTheLedger", "2027", {u"Your books hold no figures for July 2025 to June 2026."_s}, 2027},
    // July 2023 to June 2024 is in the ledger: the plan then starts in July 2023, its past years headed 2020 to 2022.
    {"AYearTheLedgerHolds",
     "2025",
     {u"your plan now starts in July 2023, with the financial year they were read from"_s,
      u"Past Performance heads each of its financial years with the calendar year the year begins in: 2020 stands for "
      u"July 2020 to June 2021"_s},
     2023},
};
INSTANTIATE_TEST_SUITE_P(Cases, OdbcJulyLedger, ::testing::ValuesIn(kJulyLedgers), testsupport::CaseName{});

// A business already trading whose plan starts in April 2025.
class OdbcImportOnATradingPlan : public OdbcImport
{
protected:
    QString planFile() override
    {
        return samplePlanWith(
            u"trading.sbp"_s,
            {{u"Startup"_s, u"False"_s}, {u"StartingMonth"_s, u"4"_s}, {u"StartingYear"_s, u"2025"_s}});
    }
};

TEST_F(OdbcImportOnATradingPlan, PastPerformanceAloneIsImported)
{
    sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    const QStringList pages = walk(kLedger, kCatering, pastOf({u"past"_s}), u"past-alone-"_s);
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString() << "\n"
                                                                   << lastCaption.toStdString();
    const QString file = machine.path("work") + u"/past-alone.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QStringList past = savedPastPerformance(file.chopped(4) + u".xlsx"_s);
    EXPECT_TRUE(past.contains(u"Years: 2021 2022 2023"_s)) << past.join(u'\n').toStdString();
    EXPECT_TRUE(past.contains(u"Sales: 0 134123.41 141575.6"_s)) << past.join(u'\n').toStdString();
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2024);
}

// The tea room's ledger of 2023 to 2025 on a trading business's plan of 2026: the past figures are of 2025, with
// which the plan then starts, and past performance of 2022 to 2024.
class OdbcLedgerOfThreeYears : public OdbcImport
{
protected:
    QString planFile() override
    {
        return samplePlanWith(
            u"quince.sbp"_s,
            {{u"Startup"_s, u"False"_s}, {u"StartingMonth"_s, u"1"_s}, {u"StartingYear"_s, u"2026"_s}});
    }
};

TEST_F(OdbcLedgerOfThreeYears, PastPerformanceHoldsEachYearsClosingBalancesAndBalances)
{
    sources.addSqlite(kQuince, kFixtures + u"ledger-three-years.sql"_s);
    const QStringList pages = walk(kLedger, kQuince, pastOf({u"expense"_s, u"past"_s}), u"quince-"_s);
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
    EXPECT_FALSE(lastCaption.contains(u"(no number)"_s)) << "the empty months of 2022 are before the books";
    const QString file = machine.path("work") + u"/quince.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QString saved = file.chopped(4) + u".xlsx"_s;
    const QStringList table = savedPastPerformance(saved);
    // The bank and the loan at the end of 2023 and of 2024, rolled back from now through the later years'
    // movements; the profits kept make up the rest of the net worth.
    for (const QString& row : {u"Years: 2022 2023 2024"_s,
                               u"Sales: 0 12000 14400"_s,
                               u"Cash: 0 28600 31000"_s,
                               u"Long-term liabilities: 0 18800 17600"_s,
                               u"Paid-in capital: 0 5000 5000"_s,
                               u"Retained earnings: 0 4800 8400"_s})
        EXPECT_TRUE(table.contains(row)) << row.toStdString() << "\n" << table.join(u'\n').toStdString();
    const QStringList difference =
        savedRows(saved, u"table_pastperformance"_s, 1, 3).filter(u"Difference (should be zero)"_s);
    ASSERT_EQ(difference.size(), 1);
    EXPECT_TRUE(difference.first().endsWith(u" 0 0"_s)) << difference.first().toStdString();
}

// A plan of 2030, years after any the books hold.
class OdbcImportOnA2030Plan : public OdbcImport
{
protected:
    QString planFile() override { return samplePlanWith(u"plan2030.sbp"_s, {{u"StartingYear"_s, u"2030"_s}}); }
};

TEST_F(OdbcImportOnA2030Plan, TheForecastsYearListIsTheBooksYearsAndTheLatestIsTaken)
{
    sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    QStringList entries;
    const QStringList pages = walk(
        kPayroll,
        kAlder,
        [&](const QString& key, QWidget* page) {
            if (key == u"historical"_s)
                choose(page, u"optionforecast"_s);
            if (key == u"forecast-type"_s)
                choose(page, u"expense_forecast"_s);
            if (key == u"forecast-1st-fiscal"_s) {
                auto* list = qobject_cast<Wxn8_ImportWizard::MenuDropdown*>(page)->Dropdown();
                for (int i = 0; i < list->count(); ++i)
                    entries << list->itemText(i);
                entries << list->currentText();
            }
        },
        u"year-list-"_s);
    EXPECT_EQ(entries,
              QStringList({u"January 2025 to December 2025"_s,
                           u"January 2024 to December 2024"_s,
                           u"January 2025 to December 2025"_s}));
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2025);
    const QString file = machine.path("work") + u"/plan2030-after.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    EXPECT_TRUE(savedRows(file.chopped(4) + u".xlsx"_s, kExpenses).contains(kExpenseAccounts[0].row()));
}

// The bakery sample plan, which has no past performance table.
class OdbcImportOnTheBakery : public OdbcImport
{
protected:
    QString planFile() override
    {
        const QString plan = machine.path("work") + u"/bakery.sbp"_s;
        const QString samples = machine.sampleEdition() + u"/Samples/HarbourStreetBakery"_s;
        if (!QFile::copy(samples + u".sbp"_s, plan) || !QFile::copy(samples + u".xlsx"_s, plan.chopped(4) + u".xlsx"_s))
            return QString();
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        return plan;
    }
};

TEST_F(OdbcImportOnTheBakery, OffersNoPastPerformanceForThePlanHasNoTableForIt)
{
    sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    // A business already trading, which would have its past years' totals and balances.
    plan().Data()->PlanSettings()->Add(u"Startup"_s, false);
    plan().Outline()->RefreshOptimized();
    EXPECT_EQ(pastTypeChoices(kLedger, kCatering), QStringList({u"sales_cos"_s, u"expense"_s}));
}

// The bakery sells by units; the books hold amounts. The owner either switches the forecast to amounts, whose
// sales are then the books', or keeps the units, to which the books' sales do not add.
struct SalesPromptCase
{
    const char* name;
    const char* answer;
    bool switched;
};

class OdbcSalesOnTheBakery : public OdbcImportOnTheBakery, public ::testing::WithParamInterface<SalesPromptCase>
{
protected:
    // The plan starts with the books' year: no figure moves.
    QString planFile() override
    {
        return withSettings(OdbcImportOnTheBakery::planFile(), {{u"StartingYear"_s, u"2025"_s}});
    }
    // The first year's monthly total sales, as the workbook shows them.
    QList<double> sales()
    {
        QList<double> months;
        for (int month = 1; month <= 12; ++month)
            months << app->Document()->Workbook()->GetRangeValues(u"Sales"_s, 1, month).toDouble();
        return months;
    }
};

TEST_P(OdbcSalesOnTheBakery, AreTheBooksSalesAfterTheSwitchAndTheUnitsAloneWhenTheyStay)
{
    const SalesPromptCase& c = GetParam();
    sources.addSqlite(kBirch, kFixtures + u"books-b.sql"_s);
    const QString units = blocks(u"db_sales_units"_s);
    const QList<double> before = sales();
    ASSERT_GT(before.value(0), 0) << "the bakery's units times its prices";
    QString keepUnits;
    const QStringList pages = walk(kPayroll, kBirch, [&](const QString& key, QWidget* page) {
        forecast(u"January 2025"_s)(key, page);
        if (key == u"salesprompt"_s) {
            keepUnits = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page)->choice(u"saleend"_s)->text();
            choose(page, QString::fromLatin1(c.answer));
        }
    });
    // The books' cost of sales stays out with their sales, as the choice says.
    EXPECT_TRUE(keepUnits.contains(u"cost of sales"_s)) << keepUnits.toStdString();
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    ASSERT_TRUE(pages.contains(u"salesprompt"_s));
    EXPECT_EQ(setting(u"SalesByUnits"_s).toBool(), !c.switched);
    // Birch's 2025 sales: Bread Sales 3000 and Cake Sales 4000, each plus ten times the month.
    QList<double> expected = before;
    if (c.switched) {
        for (int month = 1; month <= 12; ++month)
            expected[month - 1] = 7000 + 20 * month;
    }
    EXPECT_EQ(sales(), expected);
    if (c.switched) {
        // The products' units, prices and unit costs no longer count.
        WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
        for (const QString& block : {u"db_sales_units"_s, u"db_sales_prices"_s, u"db_sales_costs"_s}) {
            for (int row = 1; row <= 2; ++row) {
                for (int month = 3; month <= 14; ++month)
                    EXPECT_EQ(workbook->GetRangeValues(block, row, month).toDouble(), 0) << block.toStdString();
            }
        }
    } else {
        EXPECT_EQ(blocks(u"db_sales_units"_s), units);
    }
    // The saved plan keeps them.
    const QString file = machine.path("work") + u"/bakery-books.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    QStringList figures;
    for (const double month : expected)
        figures << QString::number(month, 'g', 12);
    EXPECT_EQ(savedRows(file.chopped(4) + u".xlsx"_s, u"Sales"_s, 0).value(0).section(u": "_s, 1), figures.join(u' '));
}

const SalesPromptCase kSalesPrompts[] = {
    {"SwitchedToAmounts", "salego", true},
    {"KeptByUnits", "saleend", false},
};
INSTANTIATE_TEST_SUITE_P(Cases, OdbcSalesOnTheBakery, ::testing::ValuesIn(kSalesPrompts), testsupport::CaseName{});

// The bakery sample as a plan file and as the word-processor document File, Export writes of it: books of 2025, sales
// switched to amounts and expenses, come into both alike, and each saved plan opens again with the figures. The
// sample starts in 2027: its own figures leave the plan's first year with the books' start, as the owner lets them.
class OdbcIntoTheBakeryDocument : public OdbcImportOnTheBakery
{
protected:
    void SetUp() override
    {
        OdbcImportOnTheBakery::SetUp();
        answerYes = true;
    }
    // The plan's first year, the rows the import writes, the products' units it sets to 0 and the totals of the
    // statements, as the open workbook shows them.
    QString figures()
    {
        QString text = setting(u"StartingYear"_s).toString() + u'\n';
        for (const QString& range : {kSales, u"db_sales_values_costs"_s, kExpenses, u"db_sales_units"_s})
            text += blocks(range);
        for (const QString& months : {u"Sales"_s, u"NetProfit"_s, u"CashBalance"_s}) {
            for (int month = 1; month <= 12; ++month)
                text += app->Document()->Workbook()->GetRangeValues(months, 1, month).toString() + u'|';
            text += u'\n';
        }
        return text;
    }
    // The books imported into the plan `file`, opened afresh: the figures right after, and once saved and opened
    // again.
    std::pair<QString, QString> importedInto(const QString& file)
    {
        reopen(file);
        const QStringList pages = walk(kPayroll, kBirch, forecast(u"January 2025"_s));
        EXPECT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
        const QString imported = figures();
        EXPECT_TRUE(app->SavePlan(QString(), true));
        reopen(file);
        return {imported, figures()};
    }
};

TEST_F(OdbcIntoTheBakeryDocument, TakesTheBooksAsThePlanFileDoesAndKeepsThemWhenSaved)
{
    sources.addSqlite(kBirch, kFixtures + u"books-b.sql"_s);
    const QString document = shelltest::exportedWordProcessorPlan(machine, u"HarbourStreetBakery"_s, u"plan.docx"_s);
    ASSERT_FALSE(document.isEmpty());
    const auto [fileImported, fileReopened] = importedInto(machine.path("work") + u"/bakery.sbp"_s);
    ASSERT_TRUE(fileImported.contains(u"Bread Sales|0|3010|3020|"_s)) << fileImported.toStdString();
    EXPECT_EQ(fileReopened, fileImported);
    const auto [wordImported, wordReopened] = importedInto(document);
    EXPECT_EQ(wordImported, fileImported);
    EXPECT_EQ(wordReopened, fileImported);
}

// What the plan keeps of its imports stays in the document: imports that write the amounts, a forecast of 2024 and,
// the document saved and opened again, one of 2025, which takes the first one's figures out of the plan's year and
// asks nothing of them, for no one typed them; then past figures twice, the second of the same year as the first.
TEST_F(OdbcIntoTheBakeryDocument, KeepsWhatItsImportsDidWhenSavedAndOpenedAgain)
{
    sources.addSqlite(kBirch, kFixtures + u"books-b.sql"_s);
    sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    const QString document = shelltest::exportedWordProcessorPlan(machine, u"HarbourStreetBakery"_s, u"plan.docx"_s);
    ASSERT_FALSE(document.isEmpty());
    const auto run = [&](const QString& books, const std::function<void(const QString&, QWidget*)>& answer) {
        reopen(document);
        writeAmounts();
        const QStringList pages = walk(kPayroll, books, answer);
        EXPECT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << lastCaption.toStdString();
        EXPECT_TRUE(app->SavePlan(QString(), true));
        return setting(u"StartingYear"_s).toInt();
    };
    EXPECT_EQ(run(kAlder, forecast(u"January 2024"_s)), 2024);
    EXPECT_EQ(run(kBirch, forecast(u"January 2025"_s)), 2025);
    // The plan's own figures that leave are asked about; the first books' rows are no typed figures.
    ASSERT_FALSE(questions.isEmpty());
    for (const QString& asked : questions) {
        for (const QString& row : {u"Scones: "_s, u"Pies: "_s, u"Alpha: "_s, u"Beta: "_s, u"Gamma: "_s})
            EXPECT_FALSE(asked.contains(row)) << row.toStdString() << "\n" << asked.toStdString();
    }
    EXPECT_EQ(run(kAlder, pastOf({u"expense"_s})), 2024);
    EXPECT_EQ(run(kAlder, pastOf({u"expense"_s})), 2024) << "the same year's past figures again";
}

TEST_F(OdbcImport, PastPerformanceIsOfferedOnlyByTheLedgerAndOnlyWhenThePlanShowsItsTable)
{
    sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    // A start-up's plan keeps the table but does not show it: it has no past years.
    EXPECT_EQ(pastTypeChoices(kLedger, kCatering), QStringList({u"sales_cos"_s, u"expense"_s}));
    plan().Data()->PlanSettings()->Add(u"Startup"_s, false);
    plan().Outline()->RefreshOptimized();
    EXPECT_EQ(pastTypeChoices(kLedger, kCatering), QStringList({u"sales_cos"_s, u"expense"_s, u"past"_s}));
    // The books with payroll give no past years' totals and balances.
    EXPECT_EQ(pastTypeChoices(kPayroll, kAlder), QStringList({u"sales_cos"_s, u"expense"_s, u"personnel"_s}));
}

// Amounts as books write them, in the books' column of amounts declared as numbers or as text.
class OdbcWrittenAmounts : public OdbcImport, public ::testing::WithParamInterface<bool>
{
};

TEST_P(OdbcWrittenAmounts, AreReadWhateverTheColumnTypeAndWhatIsNoNumberIsListedAsTheBooksHoldIt)
{
    const QString database = sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    if (GetParam()) {
        ASSERT_TRUE(platform::odbc::testing::executeSql(
            database,
            u"CREATE TABLE Activities (AccountID INTEGER, FinancialYear INTEGER, Period INTEGER, Amount TEXT);"
            u"INSERT INTO Activities SELECT AccountID, FinancialYear, Period, CAST(Amount AS TEXT)"
            u" FROM AccountActivities;"
            u"DROP TABLE AccountActivities; ALTER TABLE Activities RENAME TO AccountActivities;"_s));
    }
    const auto set = [](const char* amount, int account, int period) {
        return u"UPDATE AccountActivities SET Amount = %1 WHERE AccountID = %2 AND FinancialYear = 2025"
               u" AND Period = %3;"_s.arg(QLatin1StringView(amount))
                   .arg(account)
                   .arg(period);
    };
    ASSERT_TRUE(platform::odbc::testing::executeSql(database,
                                                    set("'abc'", 140, 3) + set("NULL", 141, 4) + set("'NaN'", 141, 5) +
                                                        set("'-5,000.00'", 142, 1) + set("'(200.00)'", 142, 2) +
                                                        set("'1,234.56'", 142, 3)));
    const QStringList pages = walk(kPayroll, kAlder, forecast(u"January 2025"_s), u"unread-"_s);
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u',').toStdString();
    // Only what is no number is listed, with its year and as the books hold it.
    for (const QString& listed :
         {u"\nAlpha, March 2025: abc"_s, u"\nBeta, April 2025: (no number)"_s, u"\nBeta, May 2025: NaN"_s})
        EXPECT_TRUE(lastCaption.contains(listed)) << lastCaption.toStdString();
    EXPECT_FALSE(lastCaption.contains(u"Gamma"_s)) << lastCaption.toStdString();
    const QString file = machine.path("work") + u"/unread.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QStringList expenses = savedRows(file.chopped(4) + u".xlsx"_s, kExpenses);
    for (const QString& row : {u"Alpha: 5010 5020 0 5040 5050 5060 5070 5080 5090 5100 5110 5120"_s,
                               u"Beta: 6010 6020 6030 0 0 6060 6070 6080 6090 6100 6110 6120"_s,
                               u"Gamma: -5000 -200 1234.56 7040 7050 7060 7070 7080 7090 7100 7110 7120"_s})
        EXPECT_TRUE(expenses.contains(row)) << row.toStdString() << "\n" << expenses.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Columns, OdbcWrittenAmounts, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "Text" : "Number");
});

TEST_F(OdbcImport, AnAmountNoBusinessHasIsRefusedWithItsRowNamedAndThePlanUnchanged)
{
    const QString database = sources.addSqlite(kAlder, kFixtures + u"books-a.sql"_s);
    ASSERT_TRUE(platform::odbc::testing::executeSql(
        database,
        u"UPDATE AccountActivities SET Amount = 1e308 WHERE AccountID = 142 AND FinancialYear = 2025 AND Period = 5;"_s));
    const QString sales = blocks(kSales);
    const QString expenses = blocks(kExpenses);
    const QStringList pages = walk(kPayroll, kAlder, forecast(u"January 2025"_s));
    EXPECT_EQ(pages.value(pages.size() - 1), u"import-failed"_s) << pages.join(u',').toStdString();
    EXPECT_TRUE(lastCaption.contains(u"Gamma, May"_s)) << lastCaption.toStdString();
    EXPECT_EQ(blocks(kSales), sales);
    EXPECT_EQ(blocks(kExpenses), expenses);
}

TEST_F(OdbcImport, AWrongPasswordGivesTheDriversRefusalWithoutTheConnectionStringOrThePassword)
{
    sources.addRefusing(kServer);
    const QStringList pages = walk(
        kLedger,
        kServer,
        [](const QString&, QWidget* page) {
            if (auto* login = qobject_cast<Wxn8_ImportWizard::Login*>(page)) {
                login->Username()->setText(u"owner"_s);
                login->Password()->setText(u"Sprocket!42"_s);
            }
        },
        u"login-"_s);
    EXPECT_EQ(pages, QStringList({u"introduction"_s, u"odbc"_s, u"login"_s, u"connection-failed"_s}));
    EXPECT_FALSE(nextEnabled);
    EXPECT_TRUE(lastCaption.contains(u"Login failed for user 'owner'"_s)) << lastCaption.toStdString();
    EXPECT_FALSE(lastCaption.contains(u"Sprocket"_s)) << lastCaption.toStdString();
    EXPECT_FALSE(lastCaption.contains(u"DSN="_s)) << lastCaption.toStdString();
    EXPECT_FALSE(lastCaption.contains(u"UID="_s)) << lastCaption.toStdString();
}

TEST_F(OdbcImport, ASourceThatStopsAnsweringMidRunLeavesThePlanUnchangedAndSaysWhy)
{
    const QString database = sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    const QString sales = blocks(kSales);
    const QString expenses = blocks(kExpenses);
    const QVariant year = setting(u"StartingYear"_s);
    const QVariant month = setting(u"StartingMonth"_s);
    const QVariant units = setting(u"SalesByUnits"_s);
    bool armed = false;
    // Between the run's two passes the workbook reloads what the first wrote: the books go away just then.
    QObject::connect(
        app->Document()->Workbook(), &WXN8_Document::WorkbookWrapper::BeforeTableDataLoad, [&](const QString&, bool&) {
            if (armed) {
                armed = false;
                platform::odbc::testing::executeSql(database, u"DROP TABLE Nominal_Ledger"_s);
            }
        });
    const QStringList pages = walk(
        kLedger,
        kCatering,
        [&](const QString& key, QWidget* page) {
            forecast(u"April 2024"_s)(key, page);
            if (key == u"ready-to-import"_s)
                armed = true;
        },
        u"failed-"_s);
    EXPECT_EQ(pages.value(pages.size() - 1), u"import-failed"_s) << pages.join(u',').toStdString();
    EXPECT_FALSE(nextEnabled);
    // Words say what went wrong before the data source's own text.
    const QString notRead = dataexchangetest::pageText(u"import-complete"_s, u"not-read"_s);
    EXPECT_GT(lastCaption.indexOf(u"Nominal_Ledger"_s), lastCaption.indexOf(notRead)) << lastCaption.toStdString();
    EXPECT_GE(lastCaption.indexOf(notRead), 0) << lastCaption.toStdString();
    EXPECT_EQ(blocks(kSales), sales);
    EXPECT_EQ(blocks(kExpenses), expenses);
    EXPECT_EQ(setting(u"StartingYear"_s), year);
    EXPECT_EQ(setting(u"StartingMonth"_s), month);
    EXPECT_EQ(setting(u"SalesByUnits"_s), units);
}

} // namespace
