// File, Import, figures from the bookkeeping: the accounting import's steps in the running program, on the sample
// edition and the fixture company file.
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
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WordProcessorPlanSample.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "Wxn8_ImportWizard/steps/MenuSteps.h"
#include "Wxn8_ImportWizard/tests/QuickbooksPages.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_SettingRZK/pages/OptionPage.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "Wxn8_SettingRZK/wizard/frmWizard.h"
#include "Wxn8_SettingRZK/wizard/wizardMain.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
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

#include <functional>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

const QString kCompany = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_QB2004/tests/fixtures/LanternLaneBakery.qbxml");

class AccountingImport : public SamplePlanInProgram
{
protected:
    void SetUp() override
    {
        shotPrefix = u"accounting-"_s;
        SamplePlanInProgram::SetUp();
        Wxn8_Port::PortLibrary::setMessageHook(
            [this](const QString& prompt, qint32, const QString&) { boxes << prompt; });
        Wxn8_Port::PortLibrary::setYesNoHook([this](const QString& prompt, const QString&) {
            questions << prompt;
            return answerYes;
        });
    }
    void TearDown() override
    {
        SamplePlanInProgram::TearDown();
        Wxn8_Port::PortLibrary::setYesNoHook({});
        Wxn8_Port::PortLibrary::setMessageHook({});
    }
    // The import replaces and adds to figures the plan already holds.
    bool withBakeryFigures() override { return true; }
    // A plan that forecasts its sales in amounts, to which the books' sales come in; one by units keeps its own.
    QString planFile() override { return samplePlanWith(u"plan.sbp"_s, {{u"SalesByUnits"_s, u"False"_s}}); }
    // The first year's monthly total sales, as the workbook shows them.
    QList<double> sales()
    {
        QList<double> months;
        for (int month = 1; month <= 12; ++month)
            months << app->Document()->Workbook()->GetRangeValues(u"Sales"_s, 1, month).toDouble();
        return months;
    }
    // What the workbook shows of the tables an import may write (the plan keeps their blocks in the workbook).
    QString tables()
    {
        WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
        QString text;
        for (const QString& range : {u"db_sales_units"_s,
                                     u"db_sales_costs"_s,
                                     u"db_personnel_pay"_s,
                                     u"db_profit_expenses"_s,
                                     u"db_sales_values_sales"_s,
                                     u"db_income_range_cat3"_s}) {
            for (int row = 1; row <= 4; ++row) {
                for (int column = 1; column <= 15; ++column)
                    text += workbook->GetRangeValues(range, row, column).toString() + u'|';
            }
            text += u'\n';
        }
        return text;
    }
    /** The cells of the statements that hold an error. */
    QStringList statementErrors()
    {
        auto& book = app->Document()->Workbook()->BookViewMaster()->BookView()->book();
        QStringList errors;
        for (const QString& name : {u"Profit and Loss"_s, u"Cash Flow"_s, u"Balance Sheet"_s}) {
            const int sheet = book.sheetIndex(name);
            for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
                for (int col = 1; col <= book.lastUsedColumn(sheet); ++col) {
                    if (book.value(sheet, row, col).isError())
                        errors << name + u' ' + QString::number(row) + u',' + QString::number(col);
                }
            }
        }
        return errors;
    }
    bool setting(const QString& name)
    {
        const auto settings = plan().Data()->PlanSettings();
        return settings->Exists(name) && settings->Item(name)->Value().toBool();
    }
    // Goes from the kind list to the company file's page, gives it `company` and presses Next.
    void giveCompanyFile(QDialog& window, const QString& company)
    {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(6);
        next(window);
        for (int i = 0; i < 3 && !shown<Wxn8_ImportWizard::GetFileStep>(window); ++i)
            next(window);
        auto* file = shown<Wxn8_ImportWizard::GetFileStep>(window);
        ASSERT_NE(file, nullptr);
        file->Text()->setText(company);
        next(window);
    }
    // Walks from the kind list to the outcome page with the company file given: the forecast with the growth of
    // sales at 8%, or the past results; `ticks` are the tables ticked where offered. Records the pages and the
    // outcome's text.
    void walk(QDialog& window, const QString& company, bool forecast, const QStringList& ticks, const QString& shots)
    {
        auto* kinds = shown<Wxn8_ImportWizard::ImportTypeStep>(window);
        ASSERT_NE(kinds, nullptr);
        kinds->Listbox()->setCurrentRow(6);
        if (!shots.isEmpty())
            snap(window, shots + u"01-kind"_s);
        next(window);
        pages.clear();
        for (int i = 0; i < 20 && window.isVisible(); ++i) {
            QWidget* page = nullptr;
            for (QWidget* child : window.findChildren<QWidget*>()) {
                if (child->objectName().startsWith(u"key_"_s) && child->isVisible())
                    page = child;
            }
            const QString key = quickbookstest::pageKey(page);
            pages << key;
            if (auto* file = qobject_cast<Wxn8_ImportWizard::GetFileStep*>(page)) {
                if (file->Text()->text().isEmpty()) {
                    const qsizetype said = boxes.size();
                    next(window); // no company file yet
                    EXPECT_EQ(boxes.size(), said + 1);
                }
                file->Text()->setText(company);
            }
            auto* choices = qobject_cast<Wxn8_ImportWizard::ChoiceStep*>(page);
            const auto choose = [choices](const QString& choice) {
                if (QAbstractButton* button = choices ? choices->choice(choice) : nullptr)
                    button->click();
            };
            if (key == u"historical"_s)
                choose(forecast ? u"optionforecast"_s : u"optionpast"_s);
            if (key == u"forecast-type"_s || key == u"past-type"_s) {
                for (const QString& choice : {u"sales_cos"_s, u"expense"_s, u"personnel"_s, u"past"_s}) {
                    if (key == u"past-type"_s && choices && choices->choice(choice))
                        pastOffered << choice;
                }
                for (const QString& choice :
                     {u"sales_forecast"_s, u"expense_forecast"_s, u"personnel_expense_forecast"_s}) {
                    if (key == u"forecast-type"_s && choices && choices->choice(choice))
                        forecastOffered << choice;
                }
                if (auto* boxes = qobject_cast<Wxn8_ImportWizard::MultiCheckBox*>(page))
                    typeFooter = boxes->Footer()->text();
                for (const QString& tick : ticks)
                    choose(tick);
            }
            if (auto* years = qobject_cast<Wxn8_ImportWizard::MenuDropdown*>(page)) {
                for (int i = 0; i < years->Dropdown()->count(); ++i)
                    yearsOffered << years->Dropdown()->itemText(i);
                yearsOffered << years->Dropdown()->currentText();
                if (!fiscalYear.isEmpty())
                    years->Dropdown()->setCurrentIndex(years->Dropdown()->findText(fiscalYear, Qt::MatchStartsWith));
            }
            if (auto* growth = qobject_cast<Wxn8_ImportWizard::GradeBox*>(page)) {
                growth->rateBox(0)->setText(u"8"_s);
                growth->rateBox(0)->editingFinished();
            }
            if (key.startsWith(u"import-"_s))
                outcome = qobject_cast<Wxn8_ImportWizard::InstructionStep*>(page)->Instruction()->text();
            if (key == u"fiscalyear"_s)
                fiscalNote = qobject_cast<Wxn8_ImportWizard::InstructionStep*>(page)->Instruction()->text();
            if (!shots.isEmpty())
                snap(window, shots + QString::number(i + 2).rightJustified(2, u'0') + u'-' + key);
            auto* close = window.findChild<QPushButton*>(u"cmdCancel"_s);
            closeText = close->text();
            backEnabled = window.findChild<QPushButton*>(u"cmdBack"_s)->isEnabled();
            if (closeOnLastPage && key.startsWith(u"import-"_s)) {
                close->click();
                break;
            }
            next(window);
        }
        EXPECT_FALSE(window.isVisible());
    }

    /** The fixture company with its company record changed, written into `dir`. */
    static QString changedCompany(const QTemporaryDir& dir, const std::function<void(platform::xml::XmlNode&)>& change)
    {
        platform::xml::XmlDocument company;
        EXPECT_TRUE(company.load(kCompany));
        platform::xml::XmlNode record = company.documentElement().selectSingleNode(u"CompanyRet"_s);
        change(record);
        const QString path = dir.filePath(u"changed.qbxml"_s);
        EXPECT_TRUE(company.save(path));
        return path;
    }
    /** The fixture company with the amounts of some transaction lines written as `amounts` says, into `dir`. */
    static QString companyWithAmounts(const QTemporaryDir& dir, const QList<std::pair<QString, QString>>& amounts)
    {
        platform::xml::XmlDocument company;
        EXPECT_TRUE(company.load(kCompany));
        for (const auto& [line, amount] : amounts) {
            platform::xml::XmlNode found = company.documentElement().selectSingleNode(line + u"/Amount"_s);
            EXPECT_FALSE(found.isNull()) << line.toStdString();
            found.setText(amount);
        }
        const QString path = dir.filePath(u"amounts.qbxml"_s);
        EXPECT_TRUE(company.save(path));
        return path;
    }
    /** The fixture company with every account's name followed by " B": other books, with the same amounts. */
    static QString renamedCompany(const QTemporaryDir& dir)
    {
        platform::xml::XmlDocument company;
        EXPECT_TRUE(company.load(kCompany));
        for (platform::xml::XmlNode name : company.documentElement().selectNodes(
                 u"AccountRet/Name | AccountRet/FullName | AccountRet/ParentRef/FullName"_s)) {
            QStringList parts = name.text().split(u':');
            for (QString& part : parts)
                part += u" B"_s;
            name.setText(parts.join(u':'));
        }
        const QString path = dir.filePath(u"renamed.qbxml"_s);
        EXPECT_TRUE(company.save(path));
        return path;
    }
    qint32 startingMonth() { return plan().Data()->PlanSettings()->Item(u"StartingMonth"_s)->Value().toInt(); }
    /** The company file `path` as one of the edition `edition` ("US", or "UK", whose imports write the amounts). */
    static QString inEdition(const QString& path, const QString& edition)
    {
        platform::xml::XmlDocument company;
        EXPECT_TRUE(company.load(path));
        company.documentElement().setAttribute(u"edition"_s, edition);
        EXPECT_TRUE(company.save(path));
        return path;
    }

    QStringList pages;
    QStringList boxes;
    QStringList questions; // the wizard's questions, answered `answerYes`
    bool answerYes = false;
    QString outcome;
    QString fiscalNote;
    QStringList pastOffered;      // the choices of the past results' page
    QStringList forecastOffered;  // and those of the forecast's
    QString typeFooter;           // the footer of the last of those pages
    QStringList yearsOffered;     // each fiscal-year list's entries, then the entry chosen first
    QString closeText;            // the caption of the button beside Back on the last page shown
    bool closeOnLastPage = false; // the walk leaves the outcome's page by that button instead of Finish
    bool backEnabled = true;      // whether Back led anywhere on the last page shown
    // The start of the entry the walk takes on the fiscal-year page; empty for the one chosen first, the company's
    // last year.
    QString fiscalYear;
};

TEST_F(AccountingImport, StepsLeadFromTheCompanyFileToTheRunAndSayWhatCameOfIt)
{
    ASSERT_FALSE(setting(u"QuickBooks"_s));
    WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
    const QString before = tables();
    runImportWizard([&](QDialog& window) {
        walk(window,
             kCompany,
             true,
             {u"sales_forecast"_s, u"expense_forecast"_s, u"personnel_expense_forecast"_s},
             u"ok-"_s);
    });
    EXPECT_EQ(pages.first(), u"introduction"_s);
    EXPECT_EQ(pages.mid(pages.indexOf(u"historical"_s)),
              (QStringList{u"historical"_s,
                           u"forecast-type"_s,
                           u"forecast-1st-fiscal"_s,
                           u"forecast-growth"_s,
                           u"ready-to-import"_s,
                           u"import-complete"_s}));
    EXPECT_TRUE(outcome.startsWith(u"Your tables now hold the company's figures."_s)) << outcome.toStdString();
    // The past results come in a second run, which no longer asks to set the plan up, once the business says it
    // is already trading: a start-up's plan has no Past Performance table.
    plan().Data()->PlanSettings()->Add(u"Startup"_s, false);
    plan().Outline()->RefreshOptimized();
    runImportWizard([&](QDialog& window) { walk(window, kCompany, false, {u"past"_s}, u"past-"_s); });
    EXPECT_FALSE(pages.contains(u"setting"_s));
    EXPECT_EQ(pages.mid(pages.size() - 3), (QStringList{u"past-type"_s, u"ready-to-import"_s, u"import-complete"_s}));
    // The sample edition's Past Performance table takes the company's past years.
    EXPECT_TRUE(outcome.startsWith(u"Your tables now hold the company's figures."_s)) << outcome.toStdString();
    EXPECT_TRUE(setting(u"QuickBooks"_s));
    // The plan now knows of the accounting program: the bookkeeping's expenses have their table in the outline.
    EXPECT_NE(plan().Outline()->Nodes()->Item(u"20000000000000000000000000000600"_s), nullptr);
    EXPECT_DOUBLE_EQ(workbook->GetRangeValues(u"db_pastperformance_shorttermassets"_s, 1, 4).toDouble(), 18250.4);
    EXPECT_EQ(workbook->GetRangeValues(u"db_pastperformance_capital"_s, 2, 4).toDouble(), 0);
    EXPECT_GT(workbook->GetRangeValues(u"db_pastperformance_sales"_s, 1, 4).toDouble(), 0);
    // Each employee gets a row of pay from the bookkeeping, which the plan's payroll takes in.
    const QString pay = u"db_personnel_medium"_s;
    EXPECT_EQ(workbook->GetRangeValues(pay, 2, 1).toString(), u"Ana Ferreira"_s);
    EXPECT_DOUBLE_EQ(workbook->GetRangeValues(pay, 2, 3).toDouble(), 2912);
    EXPECT_EQ(workbook->GetRangeValues(pay, 6, 1).toString(), u"Total pay from your bookkeeping"_s);
    EXPECT_DOUBLE_EQ(workbook->GetRangeValues(pay, 6, 3).toDouble(), 6372.8);
    // January's pay: the owner's and the baker's (the shop assistant starts in April) and the bookkeeping's.
    EXPECT_DOUBLE_EQ(workbook->GetRangeValues(u"db_personnel_pay"_s, 4, 3).toDouble(), 2500 + 2100 + 0 + 6372.8);
    // The income accounts come in below the units and prices, which stay as they were; so do the expenses typed
    // into the profit and loss, which takes the expenses from the bookkeeping in as one row.
    EXPECT_EQ(tables().section(u'\n', 0, 1), before.section(u'\n', 0, 1));
    // The expenses typed (rent, marketing, utilities: the first three rows of fifteen cells); the row below them,
    // the depreciation, now leaves the company's past equipment to its bookkeeping.
    EXPECT_EQ(tables().section(u'\n', 3, 3).section(u'|', 0, 44), before.section(u'\n', 3, 3).section(u'|', 0, 44));
    const QString sales = u"db_sales_values_sales"_s;
    EXPECT_EQ(workbook->GetRangeValues(sales, 2, 1).toString(), u"Bread Sales"_s);
    EXPECT_DOUBLE_EQ(workbook->GetRangeValues(sales, 2, 2).toDouble(), 0.08) << "the growth chosen in the steps";
    EXPECT_GT(workbook->GetRangeValues(sales, 2, 3).toDouble(), 0);
    const QString expenses = u"db_income_range_cat3"_s;
    EXPECT_EQ(workbook->GetRangeValues(expenses, 2, 1).toString(), u"Rent"_s);
    const double rent = workbook->GetRangeValues(expenses, 2, 3).toDouble();
    EXPECT_GT(rent, 0);
    EXPECT_EQ(workbook->GetRangeValues(u"table_profit"_s, 15, 1).toString(), u"Expenses from your bookkeeping"_s);
    EXPECT_GT(workbook->GetRangeValues(u"table_profit"_s, 15, 3).toDouble(), rent);
}

// The rent checks of January and February 2026 and the electricity bills of its first three months.
const QString kRentJanuary = u"CheckRet[TxnID = 'T00209-1']/ExpenseLineRet"_s;
const QString kRentFebruary = u"CheckRet[TxnID = 'T00226-1']/ExpenseLineRet"_s;
QString electricity(const char* bill)
{
    return u"BillRet[TxnID = '"_s + QLatin1StringView(bill) + u"']/ExpenseLineRet[AccountRef/ListID = '80000032-1']"_s;
}

TEST_F(AccountingImport, TheLastPageSaysTheImportIsDoneAndOffersCloseWhichKeepsIt)
{
    closeOnLastPage = true;
    runImportWizard([&](QDialog& window) { walk(window, kCompany, true, {u"expense_forecast"_s}, u"close-"_s); });
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u' ').toStdString();
    EXPECT_EQ(closeText, u"Close"_s) << "a Cancel there could undo nothing";
    EXPECT_FALSE(backEnabled) << "Back and Next would only run the import again";
    EXPECT_TRUE(outcome.contains(u"The import is done: closing this wizard keeps it"_s)) << outcome.toStdString();
    EXPECT_TRUE(setting(u"QuickBooks"_s));
    EXPECT_EQ(app->Document()->Workbook()->GetRangeValues(u"db_income_range_cat3"_s, 2, 1).toString(), u"Rent"_s);
}

TEST_F(AccountingImport, ASecondImportFromOtherBooksLeavesEveryRowItsOwnFigures)
{
    const QStringList blocks = {u"db_income_range_cat3"_s, u"db_sales_values_sales"_s};
    const QString file = machine.path("work") + u"/two-companies.sbp"_s;
    const auto imported = [&](const QString& company) {
        runImportWizard([&](QDialog& window) {
            walk(window, company, true, {u"sales_forecast"_s, u"expense_forecast"_s}, QString());
        });
        EXPECT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u' ').toStdString();
        EXPECT_TRUE(app->SavePlan(file, true));
        QStringList rows;
        for (const QString& block : blocks)
            rows += savedRows(file.chopped(4) + u".xlsx"_s, block);
        return rows;
    };
    const QStringList first = imported(kCompany);
    ASSERT_TRUE(first.filter(QRegularExpression(u"^Rent: "_s)).size() == 1) << first.join(u'\n').toStdString();
    QTemporaryDir dir;
    const QStringList second = imported(renamedCompany(dir));
    int accounts = 0;
    for (const QString& row : first) {
        // The rows of the first books, and those the plan had, keep their figures...
        EXPECT_EQ(second.count(row), first.count(row)) << row.toStdString() << "\n" << second.join(u'\n').toStdString();
        // ...and the same accounts of the other books have rows of their own with the same amounts.
        const QString name = row.section(u": "_s, 0, 0);
        const QString renamed = name + u" B: "_s + row.section(u": "_s, 1);
        if (second.contains(renamed))
            ++accounts;
    }
    EXPECT_GE(accounts, 6) << second.join(u'\n').toStdString();
}

TEST_F(AccountingImport, AmountsAsBooksWriteThemAreReadAndTheOthersAreListedOnTheLastPage)
{
    QTemporaryDir dir;
    const QString company = companyWithAmounts(dir,
                                               {{kRentJanuary, u"2,310.00"_s},
                                                {kRentFebruary, u"(200.00)"_s},
                                                {electricity("T00208-1"), u"abc"_s},
                                                {electricity("T00225-1"), u"NaN"_s},
                                                {electricity("T00241-1"), QString()}});
    runImportWizard([&](QDialog& window) { walk(window, company, true, {u"expense_forecast"_s}, u"amounts-"_s); });
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u' ').toStdString();
    for (const QString& listed : {u"\n2026-01-14, Utilities:Electricity: abc"_s,
                                  u"\n2026-02-14, Utilities:Electricity: NaN"_s,
                                  u"\n2026-03-14, Utilities:Electricity: (empty)"_s})
        EXPECT_TRUE(outcome.contains(listed)) << outcome.toStdString();
    const QString file = machine.path("work") + u"/amounts.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QStringList rows = savedRows(file.chopped(4) + u".xlsx"_s, u"db_income_range_cat3"_s);
    // The expenses keep their growth of 0%.
    const QStringList rent = rows.filter(QRegularExpression(u"^Rent: "_s));
    ASSERT_EQ(rent.size(), 1) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rent.first().startsWith(u"Rent: 2310 -200 2310 "_s)) << rent.first().toStdString();
}

TEST_F(AccountingImport, AnAmountNoBusinessHasIsRefusedWithItsAccountNamedAndThePlanUnchanged)
{
    QTemporaryDir dir;
    const QString company = companyWithAmounts(dir, {{kRentJanuary, u"1e308"_s}});
    const QString before = tables();
    runImportWizard([&](QDialog& window) {
        giveCompanyFile(window, company);
        snap(window, u"beyond-company"_s);
        EXPECT_NE(shown<Wxn8_ImportWizard::GetFileStep>(window), nullptr) << "the wizard stays on the company page";
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(u"The amount 1e308 of Rent on 2026-01-01"_s)) << boxes.first().toStdString();
    EXPECT_FALSE(boxes.first().contains(u"(error"_s)) << "the words say it all: " << boxes.first().toStdString();
    EXPECT_EQ(tables(), before);
}

using testsupport::PrintTo;

struct CompanyEmptyYearCase
{
    const char* name;
    bool forecast;
    QStringList ticks;
    const char* period; // as the refusal names it
    const char* said;   // where the page says the year comes from, or how to choose another
};

class AccountingEmptyYear : public AccountingImport, public ::testing::WithParamInterface<CompanyEmptyYearCase>
{
};

TEST_P(AccountingEmptyYear, IsRefusedWithThePeriodNamedAndThePlanUnchanged)
{
    const CompanyEmptyYearCase& c = GetParam();
    const QStringList blocks = {u"db_income_range_cat3"_s, u"db_sales_values_sales"_s, u"db_sales_values_costs"_s};
    const auto saved = [&](const QString& name) {
        const QString file = machine.path("work") + u'/' + name + u".sbp"_s;
        EXPECT_TRUE(app->SavePlan(file, true));
        QStringList rows;
        for (const QString& block : blocks)
            rows += savedRows(file.chopped(4) + u".xlsx"_s, block);
        return rows;
    };
    // The company's books hold 2024 and 2026: what it did in 2025 it did in 2024. The plan is of 2027.
    platform::xml::XmlDocument books;
    ASSERT_TRUE(books.load(kCompany));
    for (auto date : books.documentElement().selectNodes(u"//TxnDate[starts-with(., '2025-')]"_s))
        date.setText(u"2024"_s + date.text().mid(4));
    QTemporaryDir dir;
    const QString company = dir.filePath(u"gap.qbxml"_s);
    ASSERT_TRUE(books.save(company));
    ASSERT_EQ(plan().Data()->PlanSettings()->Item(u"StartingYear"_s)->Value().toInt(), 2027);
    // The year list offers the year between the two the books hold, marked as empty.
    fiscalYear = u"January 2025 to December 2025 (no figures in your books)"_s;
    const QStringList before = saved(u"before"_s);
    const platform::sheet::Book& book = app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    const QStringList bookkeeping = sheetEntries(book, u"Bookkeeping Expenses"_s);
    runImportWizard([&](QDialog& window) {
        walk(window, company, c.forecast, c.ticks, u"empty-year-"_s + QString::fromLatin1(c.name) + u'-');
    });
    EXPECT_EQ(pages.value(pages.size() - 1), u"import-no-figures"_s) << pages.join(u' ').toStdString();
    EXPECT_TRUE(outcome.contains(u"Your books hold no figures for "_s + QString::fromLatin1(c.period) + u'.'))
        << outcome.toStdString();
    EXPECT_TRUE(outcome.contains(QString::fromUtf8(c.said))) << outcome.toStdString();
    EXPECT_FALSE(outcome.contains(u"Error"_s)) << outcome.toStdString();
    EXPECT_FALSE(setting(u"QuickBooks"_s));
    EXPECT_EQ(saved(u"after"_s), before);
    // Hidden cells too: the refused run's first pass wrote rows into the sheet, which are taken out again.
    EXPECT_EQ(sheetEntries(book, u"Bookkeeping Expenses"_s), bookkeeping);
}

const CompanyEmptyYearCase kCompanyEmptyYears[] = {
    {"TheForecastOfAYearMarkedEmpty",
     true,
     {u"sales_forecast"_s, u"expense_forecast"_s},
     "January 2025 to December 2025",
     "choose a fiscal year that your books hold"},
    {"ThePastResultsOfThePlansFirstYear",
     false,
     {u"sales_cos"_s, u"expense"_s},
     "January 2027 to December 2027",
     "Past results are read from the fiscal year your plan starts with"},
};
INSTANTIATE_TEST_SUITE_P(Cases, AccountingEmptyYear, ::testing::ValuesIn(kCompanyEmptyYears), testsupport::CaseName{});

// Past performance alone from the company file (2025 and 2026), for a trading business whose plan starts in the
// year of the case: the three years before it.
struct CompanyPastPerformanceCase
{
    const char* name;
    const char* year;
    const char* lacking; // the years the refusal names; null when the books hold them
    QStringList rows;    // rows of the saved table after an import
    const char* left;    // the years before the books that the last page names as left as they were
};

class AccountingPastPerformance : public AccountingImport,
                                  public ::testing::WithParamInterface<CompanyPastPerformanceCase>
{
protected:
    QString planFile() override
    {
        return samplePlanWith(u"trading.sbp"_s,
                              {{u"Startup"_s, u"False"_s}, {u"StartingYear"_s, QString::fromLatin1(GetParam().year)}});
    }
    QStringList saved(const QString& name)
    {
        const QString file = machine.path("work") + u'/' + name + u".sbp"_s;
        EXPECT_TRUE(app->SavePlan(file, true));
        return savedPastPerformance(file.chopped(4) + u".xlsx"_s);
    }
};

TEST_P(AccountingPastPerformance, TakesTheYearsTheBooksHoldOrNamesThoseTheyLackAndChangesNothing)
{
    const CompanyPastPerformanceCase& c = GetParam();
    // Figures the owner typed into each past year's sales and cash.
    WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
    for (int year = 1; year <= 3; ++year) {
        workbook->SetRangeValues(111 * year, u"db_pastperformance_sales"_s, 1, year + 1);
        workbook->SetRangeValues(1000 + year, u"db_pastperformance_shorttermassets"_s, 1, year + 1);
    }
    const QStringList before = saved(u"before"_s);
    ASSERT_TRUE(before.contains(u"Sales: 111 222 333"_s)) << before.join(u'\n').toStdString();
    runImportWizard([&](QDialog& window) {
        walk(window, kCompany, false, {u"past"_s}, u"past-performance-"_s + QString::fromLatin1(c.name) + u'-');
    });
    const QStringList after = saved(u"after"_s);
    if (!c.lacking) {
        ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << outcome.toStdString();
        for (const QString& row : c.rows)
            EXPECT_TRUE(after.contains(row)) << row.toStdString() << "\n" << after.join(u'\n').toStdString();
        const QString left = quickbookstest::pageText(u"import-complete"_s, u"past-years-left"_s)
                                 .replace(u"#Period#"_s, QString::fromLatin1(c.left));
        EXPECT_EQ(outcome.contains(left), c.left != nullptr) << outcome.toStdString();
        return;
    }
    EXPECT_EQ(pages.value(pages.size() - 1), u"import-no-figures"_s) << pages.join(u' ').toStdString();
    EXPECT_TRUE(outcome.contains(u"Your books hold no figures for "_s + QString::fromLatin1(c.lacking) + u'.'))
        << outcome.toStdString();
    EXPECT_TRUE(outcome.contains(u"Past performance is read from the three fiscal years before your plan starts"_s))
        << outcome.toStdString();
    EXPECT_FALSE(outcome.contains(u"Error"_s)) << outcome.toStdString();
    EXPECT_FALSE(setting(u"QuickBooks"_s));
    EXPECT_EQ(after, before);
}

const CompanyPastPerformanceCase kCompanyPastPerformance[] = {
    // The year before the books is the business's before it kept them: what the owner typed for it stays.
    {"AYearBeforeTheBooksBegin",
     "2027",
     nullptr,
     {u"Years: 2024 2025 2026"_s, u"Sales: 111 85559.5 93259"_s, u"Cash: 1001 18250.4 18250.4"_s},
     "January 2024 to December 2024"},
    // A business that began in 2025: the three years before the plan all come before the books.
    {"EveryYearBeforeTheBooksBegin",
     "2025",
     nullptr,
     {u"Years: 2022 2023 2024"_s, u"Sales: 111 222 333"_s, u"Cash: 1001 1002 1003"_s},
     "January 2022 to December 2024"},
    {"AYearAfterTheBooksEnd", "2028", "January 2027 to December 2027", {}, nullptr},
    {"YearsAfterTheBooksEnd", "2030", "January 2027 to December 2029", {}, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Cases,
                         AccountingPastPerformance,
                         ::testing::ValuesIn(kCompanyPastPerformance),
                         testsupport::CaseName{});

// A plan of 2030, years after any the company file holds.
class AccountingImportOnA2030Plan : public AccountingImport
{
protected:
    QString planFile() override { return samplePlanWith(u"plan2030.sbp"_s, {{u"StartingYear"_s, u"2030"_s}}); }
};

TEST_F(AccountingImportOnA2030Plan, TheForecastsYearListIsTheBooksYearsAndTheLatestIsTaken)
{
    runImportWizard([&](QDialog& window) { walk(window, kCompany, true, {u"expense_forecast"_s}, u"year-list-"_s); });
    EXPECT_EQ(yearsOffered,
              QStringList({u"January 2026 to December 2026"_s,
                           u"January 2025 to December 2025"_s,
                           u"January 2026 to December 2026"_s}));
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << outcome.toStdString();
    const QString file = machine.path("work") + u"/plan2030-after.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    const QStringList rent =
        savedRows(file.chopped(4) + u".xlsx"_s, u"db_income_range_cat3"_s).filter(QRegularExpression(u"^Rent: "_s));
    ASSERT_EQ(rent.size(), 1);
    EXPECT_NE(rent.first(), u"Rent: 0 0 0 0 0 0 0 0 0 0 0 0"_s) << "the 2026 rent came in";
}

// The bakery sample plan, which has no past performance table.
class AccountingImportOnTheBakery : public AccountingImport
{
protected:
    QString planFile() override
    {
        const QString plan = machine.path("work") + u"/bakery.sbp"_s;
        const QString samples = machine.sampleEdition() + u"/Samples/HarbourStreetBakery"_s;
        if (!QFile::copy(samples + u".sbp"_s, plan))
            return QString();
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        return plan;
    }
};

TEST_F(AccountingImportOnTheBakery, OffersNoPastPerformanceForThePlanHasNoTableForIt)
{
    // A business already trading, which would have its past years' totals and balances.
    plan().Data()->PlanSettings()->Add(u"Startup"_s, false);
    plan().Outline()->RefreshOptimized();
    runImportWizard([&](QDialog& window) { walk(window, kCompany, false, {}, u"bakery-"_s); });
    // Nor sales, which the bakery forecasts by units.
    EXPECT_EQ(pastOffered, QStringList({u"expense"_s, u"personnel"_s}));
}

TEST_F(AccountingImportOnTheBakery, KeepsItsSalesByUnitsAndTheBooksSalesDoNotAddToThem)
{
    WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
    const QList<double> before = sales();
    const QString units = tables().section(u'\n', 0, 1);
    ASSERT_GT(before.value(0), 0) << "the bakery's units times its prices";
    runImportWizard([&](QDialog& window) {
        walk(window, kCompany, true, {u"sales_forecast"_s, u"expense_forecast"_s}, u"bakery-units-"_s);
    });
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u' ').toStdString();
    EXPECT_EQ(forecastOffered, QStringList({u"expense_forecast"_s, u"personnel_expense_forecast"_s}));
    EXPECT_TRUE(typeFooter.endsWith(quickbookstest::pageText(u"sales-by-units"_s, u"profit"_s)))
        << typeFooter.toStdString();
    EXPECT_EQ(sales(), before);
    EXPECT_EQ(tables().section(u'\n', 0, 1), units);
    EXPECT_NE(workbook->GetRangeValues(u"db_sales_values_sales"_s, 2, 1).toString(), u"Bread Sales"_s);
    EXPECT_EQ(workbook->GetRangeValues(u"db_income_range_cat3"_s, 2, 1).toString(), u"Rent"_s);
    EXPECT_TRUE(setting(u"SalesByUnits"_s));
}

TEST_F(AccountingImport, AYesInPlanSetupSparesTheImportItsSetUpQuestion)
{
    // Plan Setup taken to its end.
    QStringList visited;
    Wxn8_SettingRZK::SetupHooks::setModalRunner([&](QDialog& dialog) {
        auto* form = qobject_cast<Wxn8_SettingRZK::frmWizard*>(&dialog);
        ASSERT_NE(form, nullptr);
        Wxn8_SettingRZK::wizardMain* body = form->body();
        for (int guard = 0; guard < 80 && !form->IsFinished; ++guard) {
            const QString id = body->wizard()->CurrentStep()->ID();
            visited << id;
            // A business already trading, whose books are kept in the accounting program.
            if (id == u"stepSetQuickbooks1"_s || id == u"stepSetStartup1"_s)
                qobject_cast<Wxn8_SettingRZK::OptionPage*>(body->page(id))
                    ->body()
                    ->setPOptionIndex(id == u"stepSetStartup1"_s ? 2 : 1);
            body->wizard()->Nav_Next();
        }
        EXPECT_TRUE(form->IsFinished);
    });
    const auto wizard = com::ClassRegistry::create(u"Wxn8_SettingRZK.Wizard"_s);
    QVariantList args{QVariant::fromValue<QObject*>(app->Document().get())};
    com::Dispatch::call(wizard.get(), u"Init"_s, args);
    Wxn8_SettingRZK::SetupHooks::setModalRunner({});
    ASSERT_TRUE(visited.contains(u"stepSetQuickbooks1"_s)) << visited.join(u' ').toStdString();
    EXPECT_TRUE(setting(u"QuickBooks"_s));

    // File, Import goes from the company file straight on to the kind of figures.
    runImportWizard([&](QDialog& window) { walk(window, kCompany, false, {u"past"_s}, QString()); });
    EXPECT_FALSE(pages.contains(u"setting"_s)) << pages.join(u' ').toStdString();
    EXPECT_EQ(pages.last(), u"import-complete"_s) << pages.join(u' ').toStdString();
}

TEST_F(AccountingImport, ACompanyFileThatNamesNoFiscalYearIsReadFromThePlansFirstMonth)
{
    QTemporaryDir dir;
    const QString company =
        changedCompany(dir, [](platform::xml::XmlNode& record) { record.parentNode().removeChild(record); });
    const qint32 month = startingMonth();
    ASSERT_EQ(month, 1);
    runImportWizard([&](QDialog& window) { walk(window, company, true, {u"sales_forecast"_s}, u"no-fiscal-year-"_s); });
    ASSERT_TRUE(pages.contains(u"fiscalyear"_s)) << pages.join(u' ').toStdString();
    EXPECT_TRUE(fiscalNote.contains(u"running from January to December"_s)) << fiscalNote.toStdString();
    EXPECT_FALSE(fiscalNote.contains(u'#'));
    EXPECT_EQ(pages.last(), u"import-complete"_s) << pages.join(u' ').toStdString();
    EXPECT_EQ(boxes.size(), 1) << "only the walk's Next without a file: " << boxes.join(u'\n').toStdString();
    EXPECT_EQ(startingMonth(), month) << "the plan keeps its first month";
}

// Company files of an edition whose imports write growth formulas, or of one whose imports write the amounts.
class AccountingImportOfEdition : public AccountingImport, public ::testing::WithParamInterface<const char*>
{
protected:
    QString companyEdition() const { return QString::fromLatin1(GetParam()); }
    QString aprilCompany(const QTemporaryDir& dir)
    {
        return inEdition(changedCompany(dir,
                                        [](platform::xml::XmlNode& record) {
                                            record.selectSingleNode(u"FirstMonthFiscalYear"_s).setText(u"April"_s);
                                        }),
                         companyEdition());
    }
    QString otherCompany(const QTemporaryDir& dir) { return inEdition(renamedCompany(dir), companyEdition()); }
};

TEST_P(AccountingImportOfEdition, ACompanyFileWhoseYearStartsInAprilMovesTheOpenTablesAndTheSavedWorkbookAtOnce)
{
    QTemporaryDir dir;
    const QString company = aprilCompany(dir);
    WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
    const int year = plan().Data()->PlanSettings()->Item(u"StartingYear"_s)->Value().toInt();
    ASSERT_EQ(startingMonth(), 1);
    ASSERT_EQ(workbook->GetRangeValues(u"PS_StartingMonth"_s, 1, 1).toInt(), 1);
    const QString file = machine.path("work") + u"/april.sbp"_s;
    const QString saved = file.chopped(4) + u".xlsx"_s;
    const auto rentOf = [&](const QString& name) {
        EXPECT_TRUE(app->SavePlan(file, true));
        return savedRows(saved, u"db_income_range_cat3"_s).filter(QRegularExpression(u'^' + name + u": "_s));
    };
    // Other books first, whose year starts in January: their rent of April stands under the fourth month.
    runImportWizard([&](QDialog& window) { walk(window, otherCompany(dir), true, {u"expense_forecast"_s}, {}); });
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u' ').toStdString();
    const QString written = workbook->BookViewMaster()->TableBlocks(u"20000000000000000000000000000600"_s).xml();
    EXPECT_EQ(QString(written).remove(u' ').contains(u"*(1+B"_s), companyEdition() == u"US"_s)
        << "growth formulas, or the amounts";
    const QStringList calendarRent = rentOf(u"Rent B"_s);
    ASSERT_EQ(calendarRent.size(), 1);
    QStringList months = calendarRent.first().section(u": "_s, 1).split(u' ');
    ASSERT_EQ(months.size(), 12);
    fiscalYear = u"April %1"_s.arg(year - 1);
    // The plan's own tables move with the start too: the owner lets their January to March go.
    answerYes = true;
    runImportWizard([&](QDialog& window) { walk(window, company, true, {u"expense_forecast"_s}, u"april-"_s); });
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u' ').toStdString();
    EXPECT_TRUE(outcome.contains(u"Your plan now starts in April %1,"_s.arg(year))) << outcome.toStdString();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains(u"Owner: January %1 to March %1 (2,500 each)"_s.arg(year)))
        << questions.first().toStdString();
    EXPECT_FALSE(questions.first().contains(u"Rent B"_s)) << "the books' rows are no typed figures";
    EXPECT_TRUE(outcome.contains(u"January %1 to March %1 came into your plan's first year"_s.arg(year + 1)))
        << outcome.toStdString();
    EXPECT_EQ(startingMonth(), 4);
    // The open workbook heads its months from April, without the plan being opened again.
    EXPECT_EQ(workbook->GetRangeValues(u"PS_StartingMonth"_s, 1, 1).toInt(), 4);
    const double firstMonth = workbook->GetRangeValues(u"sales_months"_s, 1, 2).toDouble();
    EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(firstMonth)).toString(Qt::ISODate),
              QDate(year, 4, 1).toString(Qt::ISODate));
    // The other books' rent follows its months: January to March are before the plan now, and named.
    months = months.mid(3) + QStringList{u"0"_s, u"0"_s, u"0"_s};
    EXPECT_EQ(rentOf(u"Rent B"_s), QStringList(u"Rent B: "_s + months.join(u' ')));
    EXPECT_TRUE(outcome.contains(quickbookstest::pageText(u"import-complete"_s, u"months-moved"_s)
                                     .replace(u"#Rows#"_s, u"Rent B"_s)
                                     .section(u"Rent B"_s, 0, 0)))
        << outcome.toStdString();
    EXPECT_TRUE(outcome.contains(u"Rent B"_s)) << outcome.toStdString();
    ASSERT_TRUE(app->SavePlan(file, true));
    // The owner's pay of April on stands under its months; January to March of the next year take December's.
    EXPECT_EQ(savedRows(saved, u"db_personnel_pay"_s).filter(QRegularExpression(u"^Owner: "_s)),
              QStringList(u"Owner: 2500 2500 2500 2600 2600 2600 2600 2600 2600 2600 2600 2600"_s));
    const QStringList month = savedRows(saved, u"PS_StartingMonth"_s, 0, 1);
    ASSERT_EQ(month.size(), 1);
    EXPECT_TRUE(month.first().endsWith(u": 4"_s)) << month.first().toStdString();
    EXPECT_TRUE(balances(saved)) << imbalances(saved).join(u'\n').toStdString();
}

// Other books first, then a company file whose year starts in April, with figures the owner typed into the rows from
// the books: January and February would be before the plan then, and so would what the books gave for January to
// March. The import asks about the typed figures alone (June stays in the plan's year): No changes nothing; Yes
// imports, the last page lists them, and June's figure follows its month.
TEST_P(AccountingImportOfEdition, ACompanyFileWhoseYearStartsInAprilAsksAboutTheFiguresTypedIntoTheRowsFromTheBooks)
{
    QTemporaryDir dir;
    const QString company = aprilCompany(dir);
    WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
    const int year = plan().Data()->PlanSettings()->Item(u"StartingYear"_s)->Value().toInt();
    runImportWizard([&](QDialog& window) { walk(window, otherCompany(dir), true, {u"expense_forecast"_s}, {}); });
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u' ').toStdString();
    const QString expenses = u"db_income_range_cat3"_s;
    const auto rowOf = [&](const QString& name) {
        for (int row = 1; row <= 30; ++row) {
            if (workbook->GetRangeValues(expenses, row, 1).toString() == name)
                return row;
        }
        return 0;
    };
    const int other = rowOf(u"Other"_s);
    const int rent = rowOf(u"Rent B"_s);
    ASSERT_GT(other, 0);
    ASSERT_GT(rent, 0);
    ASSERT_TRUE(workbook->SetRangeValues(4444, expenses, other, 3));
    ASSERT_TRUE(workbook->SetRangeValues(6666, expenses, other, 8));
    ASSERT_TRUE(workbook->SetRangeValues(7777, expenses, rent, 4));
    const QString file = machine.path("work") + u"/typed.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    workbook->BookViewMaster()->Recalc();
    const QString before = tables();
    fiscalYear = u"April %1"_s.arg(year - 1);
    const QStringList typed = {u"Other: January %1 (4,444)"_s.arg(year), u"Rent B: February %1 (7,777)"_s.arg(year)};
    runImportWizard([&](QDialog& window) { walk(window, company, true, {u"expense_forecast"_s}, u"typed-"_s); });
    ASSERT_EQ(questions.size(), 1) << questions.join(u"\n---\n").toStdString();
    for (const QString& line : QStringList{u"Your plan would start in April %1"_s.arg(year)} + typed)
        EXPECT_TRUE(questions.first().contains(line)) << line.toStdString() << "\n" << questions.first().toStdString();
    EXPECT_FALSE(questions.first().contains(u"6,666"_s)) << "June stays in the plan's year";
    EXPECT_FALSE(questions.first().contains(u"Rent B: January"_s)) << "what the books gave is no typed figure";
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-typed-figures"_s) << pages.join(u' ').toStdString();
    for (const QString& line : typed)
        EXPECT_TRUE(outcome.contains(line)) << line.toStdString() << "\n" << outcome.toStdString();
    EXPECT_EQ(startingMonth(), 1);
    EXPECT_EQ(tables(), before);
    // Yes: the company's figures come in, and June's figure follows its month.
    answerYes = true;
    runImportWizard([&](QDialog& window) { walk(window, company, true, {u"expense_forecast"_s}, {}); });
    ASSERT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u' ').toStdString();
    EXPECT_EQ(questions.size(), 2);
    for (const QString& line : typed)
        EXPECT_TRUE(outcome.contains(line)) << line.toStdString() << "\n" << outcome.toStdString();
    EXPECT_EQ(startingMonth(), 4);
    ASSERT_TRUE(app->SavePlan(file, true));
    EXPECT_EQ(savedRows(file.chopped(4) + u".xlsx"_s, expenses).filter(QRegularExpression(u"^Other: "_s)),
              QStringList(u"Other: 0 0 6666 0 0 0 0 0 0 0 0 0"_s));
}

INSTANTIATE_TEST_SUITE_P(Editions, AccountingImportOfEdition, ::testing::Values("US", "UK"), [](const auto& info) {
    return std::string(info.param);
});

// The bakery sample as a plan file and as the word-processor document File, Export writes of it: the company's pay
// comes into both alike, and each saved plan opens again with the figures. (The document holds no table of the
// bookkeeping's expenses, which the plan file gains with the company: its expenses are not offered there.)
TEST_F(AccountingImport, APlanKeptInADocumentTakesTheCompanysFiguresAsThePlanFileDoesAndKeepsThemWhenSaved)
{
    const QString sample = machine.copySample(u"HarbourStreetBakery"_s);
    const QString document = shelltest::exportedWordProcessorPlan(machine, u"HarbourStreetBakery"_s, u"plan.docx"_s);
    ASSERT_FALSE(sample.isEmpty());
    ASSERT_FALSE(document.isEmpty());
    // The rows the import writes and the totals of the statements, as the open workbook shows them.
    const auto figures = [&] {
        WXN8_Document::WorkbookWrapper* workbook = app->Document()->Workbook();
        QString text;
        for (const QString& range : {u"db_personnel_medium"_s, u"db_personnel_pay"_s}) {
            for (int row = 1; row <= 8; ++row) {
                for (int column = 1; column <= 15; ++column)
                    text += workbook->GetRangeValues(range, row, column).toString() + u'|';
                text += u'\n';
            }
        }
        for (const QString& months : {u"Sales"_s, u"NetProfit"_s, u"CashBalance"_s}) {
            for (int month = 1; month <= 12; ++month)
                text += workbook->GetRangeValues(months, 1, month).toString() + u'|';
            text += u'\n';
        }
        return text;
    };
    const auto importedInto = [&](const QString& file) {
        reopen(file);
        runImportWizard(
            [&](QDialog& window) { walk(window, kCompany, true, {u"personnel_expense_forecast"_s}, QString()); });
        EXPECT_EQ(pages.value(pages.size() - 1), u"import-complete"_s) << pages.join(u' ').toStdString();
        const QString imported = figures();
        EXPECT_TRUE(app->SavePlan(QString(), true));
        reopen(file);
        return std::pair{imported, figures()};
    };
    const auto [fileImported, fileReopened] = importedInto(sample);
    ASSERT_TRUE(fileImported.contains(u"Ana Ferreira|"_s)) << fileImported.toStdString();
    EXPECT_EQ(fileReopened, fileImported);
    const auto [wordImported, wordReopened] = importedInto(document);
    EXPECT_EQ(wordImported, fileImported);
    EXPECT_EQ(wordReopened, fileImported);
}

TEST_F(AccountingImport, ACompanyFileWhoseProgramLacksTheRequestVersionIsRefusedForWhatItLacks)
{
    platform::xml::XmlDocument books;
    ASSERT_TRUE(books.load(kCompany));
    for (auto version : books.documentElement().selectNodes(u"//SupportedQBXMLVersion[. = '1.1']"_s))
        version.parentNode().removeChild(version);
    QTemporaryDir dir;
    const QString company = dir.filePath(u"versions.qbxml"_s);
    ASSERT_TRUE(books.save(company));
    const QString before = tables();
    runImportWizard([&](QDialog& window) {
        giveCompanyFile(window, company);
        snap(window, u"versions-company"_s);
        EXPECT_NE(shown<Wxn8_ImportWizard::GetFileStep>(window), nullptr) << "the wizard stays on the company page";
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(u"The company file's program answers requests in versions 1.0, 2.0, 3.0, but "
                                         u"not in version 1.1"_s))
        << boxes.first().toStdString();
    for (const QString& notTheCause : {u"R2"_s, u"English"_s, u"month"_s})
        EXPECT_FALSE(boxes.first().contains(notTheCause)) << boxes.first().toStdString();
    EXPECT_FALSE(setting(u"QuickBooks"_s));
    EXPECT_EQ(tables(), before);
}

TEST_F(AccountingImport, AnUnreadableFirstFiscalMonthIsNamedAndTheWizardStaysOnTheCompanyPage)
{
    QTemporaryDir dir;
    const QString company = changedCompany(dir, [](platform::xml::XmlNode& record) {
        record.selectSingleNode(u"FirstMonthFiscalYear"_s).setText(u"Smarch"_s);
    });
    const QString before = tables();
    runImportWizard([&](QDialog& window) {
        giveCompanyFile(window, company);
        EXPECT_NE(shown<Wxn8_ImportWizard::GetFileStep>(window), nullptr) << "the wizard stays on the company page";
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(u"\"Smarch\""_s)) << boxes.first().toStdString();
    EXPECT_FALSE(setting(u"QuickBooks"_s));
    EXPECT_EQ(tables(), before);
}

TEST_F(AccountingImport, AProcessorFailingMidRunLeavesThePlanUnchangedAndSaysWhy)
{
    platform::xml::XmlDocument company;
    ASSERT_TRUE(company.load(kCompany));
    auto failure = company.createElement(u"ProcessorFailure"_s);
    failure.setAttribute(u"afterRequests"_s, u"20"_s);
    failure.setAttribute(u"number"_s, u"-2147220470"_s);
    failure.setAttribute(u"description"_s, u"The connection to the company file was lost."_s);
    company.documentElement().appendChild(failure);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"failing.qbxml"_s);
    ASSERT_TRUE(company.save(path));
    const QString before = tables();
    ASSERT_TRUE(before.contains(u"|940|"_s)) << before.toStdString();
    runImportWizard([&](QDialog& window) {
        walk(window,
             path,
             true,
             {u"sales_forecast"_s, u"expense_forecast"_s, u"personnel_expense_forecast"_s},
             u"failed-"_s);
    });
    EXPECT_EQ(pages.last(), u"import-failed"_s);
    EXPECT_EQ(closeText, u"Cancel"_s) << "nothing was imported";
    EXPECT_TRUE(outcome.startsWith(u"Nothing in your plan was changed."_s)) << outcome.toStdString();
    EXPECT_TRUE(outcome.contains(u"The connection to the company file was lost."_s));
    EXPECT_FALSE(setting(u"QuickBooks"_s));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(statementErrors(), QStringList()) << "the rows the import rebuilt are still read";
}

} // namespace
