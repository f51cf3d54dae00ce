// The import from an accounting data source, walked page by page in the wizard over real ODBC data sources: the
// two fixture companies on the SQLite driver and a driver that refuses every log-in.
#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/accounting/DataExchange.h"
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "Wxn8_ImportWizard/steps/MenuSteps.h"
#include "Wxn8_ImportWizard/tests/DataExchangePages.h"
#include "Wxn8_ImportWizard/tests/PageShots.h"
#include "Wxn8_ImportWizard/tests/WizardWalk.h"
#include "Wxn8_Port/PortLibrary.h"

#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/Variant.h"
#include "platform/odbc/tests/TestDataSources.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Modal.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace Wxn8_ImportWizard;
using namespace Qt::StringLiterals;
using WXN8_ODBCAcctg::ODBCAcctgDataExchange;

namespace {

using testsupport::PrintTo;

const QString kFixtures = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_ODBCAcctg/tests/fixtures/");
const QString kWorkshop = u"Riverbend Workshop Books"_s;
const QString kCatering = u"Harbourside Catering Ledger"_s;
const QString kRefusing = u"Workshop Server"_s;
const QString kSales = u"20000000000000000000000000000400"_s;
const QString kExpenses = u"20000000000000000000000000000600"_s;
// The blocks whose month figures SetUp turns into formulas; all others stay as the fixture has
// them.
const QStringList kBookBlocks = {u"db_sales_values_sales"_s,
                                 u"db_sales_values_costs"_s,
                                 u"db_personnel_medium"_s,
                                 u"db_income_range_cat3"_s,
                                 u"db_contributionmargin_cat2"_s};

// A single option, so the first Next in walk() leads straight into the data exchange. The
// sage-company books are walked with kind 2, myob-company and books-a with kind 1.
QString options(int kind)
{
    return u"<options><option><dataexchange><inittype>%1</inittype></dataexchange><caption>Books</caption>"
           "<description>d</description></option></options>"_s.arg(kind);
}

/** A plan with the financial tables the exchange writes, and the settings the steps read. */
class DataExchangeSteps : public ::testing::Test, protected wizardtest::WizardWalk
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.load(kFixtures + u"plan-tables.xml"_s));
        // The rows from the books as an earlier import wrote them, each month grown by the row's rate: no figure
        // the user typed, which a run that moves the plan's start would stop for.
        for (platform::xml::XmlNode block : document.documentElement().selectNodes(u"//block"_s)) {
            const QString id = block.attribute(u"id"_s);
            if (!kBookBlocks.contains(id))
                continue;
            // startrow is the row of the block's first line, and row moves on with each sibling,
            // so that every formula points to the rate in its own row.
            int row = block.attribute(u"startrow"_s).toInt();
            for (platform::xml::XmlNode r = block.firstChild(); !r.isNull(); r = r.nextSibling(), ++row) {
                int column = 0;
                for (platform::xml::XmlNode cell = r.firstChild(); !cell.isNull();
                     cell = cell.nextSibling(), ++column) {
                    bool number = false;
                    cell.text().toDouble(&number);
                    // Counted from 0, column 1 is B with the rate and columns 2 to 13 are the
                    // twelve months. A 100 in row 12 becomes "=100* (1 + B12)"; empty cells and
                    // words are not numbers and stay as they are.
                    if (column >= 2 && column < 14 && number)
                        cell.setText(u"=%1* (1 + B%2)"_s.arg(cell.text()).arg(row));
                }
            }
        }
        plan = std::make_shared<WXN8_PlanData::PlanData>();
        plan->setDocument(QVariant::fromValue(document));
        ASSERT_TRUE(plan->Data());
        settings(2025, false, false, false);
        Wxn8_Port::PortLibrary::setMessageHook(
            [this](const QString& prompt, qint32, const QString&) { boxes << prompt; });
    }
    // The hook is static and holds a pointer to this fixture, so it has to go before the fixture
    // does.
    void TearDown() override { Wxn8_Port::PortLibrary::setMessageHook({}); }

    // SetUp calls this first and many tests call it again with other values, so adding a name that
    // is already there has to change its value, unlike Add in the wizard's choice store. It must
    // run before walk(), whose exchange reads the starting year.
    void settings(int year, bool salesByUnits, bool annualDetail, bool nonProfit)
    {
        const auto all = plan->Data()->PlanSettings();
        all->Add(u"StartingYear"_s, year);
        all->Add(u"StartingMonth"_s, 1);
        all->Add(u"SalesByUnits"_s, salesByUnits);
        all->Add(u"AnnualDetail"_s, annualDetail);
        all->Add(u"NonProfit"_s, nonProfit);
    }
    QVariant setting(const QString& name) { return plan->Data()->PlanSettings()->Item(name)->Value(); }
    QString tableText(const QString& id) { return plan->Data()->Tables()->Item(id)->Serialize(0, 1); }
    /** The table's rows, without the stamps of its last save. */
    QString blocks(const QString& id)
    {
        // Cuts from the opening tag up to the closing one. If the table has no such element both
        // searches give -1 and the result is empty, so a comparison should first make sure that
        // there is text.
        const QString text = tableText(id);
        const qsizetype from = text.indexOf(u"<tableblocks>"_s);
        return text.mid(from, text.indexOf(u"</tableblocks>"_s) - from);
    }

    /**
     * Runs the wizard with the kind's option: `answer` acts on each page by its key before Next; the walk stops
     * when the window closes, or after `presses` presses of Next. Returns the pages shown, in order.
     */
    QStringList walk(int kind,
                     const std::function<void(const QString& key, QWidget* page)>& answer,
                     int presses = 20,
                     const QString& shots = QString())
    {
        QStringList pages;
        ImportWizard wizard;
        // The signal's argument is filled in by its receiver: each request gets a new exchange,
        // set up with the plan and with the starting year the plan has at that moment.
        QObject::connect(&wizard, &ImportWizard::RequestODBCDAtaExchange, [this](auto& exchange) {
            exchange = std::make_shared<ODBCAcctgDataExchange>();
            exchange->setWXNPlanData(com::fromObject(plan));
            exchange->setWXNStartingMonth(1);
            exchange->setWXNStartingYear(qint16(setting(u"StartingYear"_s).toInt()));
            ++requested;
            // Comes last, so a test's own hook meets an exchange that already knows its plan and
            // start.
            if (onExchange)
                onExchange(*exchange);
        });
        QObject::connect(&wizard, &ImportWizard::DestroyODBC, [this] { ++released; });
        // Registered before Go, which returns only after the window has closed; all pages are
        // answered from inside this callback.
        testsupport::whenModal<QDialog>([&](QDialog* window) {
            // Leaves the wizard's opening page, which is not put in the list. The pictures count
            // it as page 1, hence i + 2 below.
            next(*window);
            // The limit ends the walk on a page that refuses every Next; such a page appears in
            // the list once for each press.
            for (int i = 0; i < presses && window->isVisible(); ++i) {
                QWidget* page = shown(*window);
                const QString key = dataexchangetest::pageKey(page);
                pages << key;
                // Noted together with the key, so both lists have the same index. The fixture's
                // list is not cleared between walks, so after a second walk it is longer than the
                // pages returned.
                backEnabled << window->findChild<QPushButton*>(u"cmdBack"_s)->isEnabled();
                if (answer)
                    answer(key, page);
                // Taken after the answer, so the picture shows the page as the user would leave
                // it.
                if (!shots.isEmpty())
                    snapPage(*window, shots + QString::number(i + 2) + u'-' + key);
                // Read before Next, while the page is certainly still there. Pages other than
                // instruction pages give an empty caption.
                lastCaption = captionOf(page);
                // A page with Next switched off is the end of the road; the loop stops there with
                // the window still open.
                nextEnabled = window->findChild<QPushButton*>(u"cmdNext"_s)->isEnabled();
                if (!nextEnabled)
                    break;
                next(*window);
            }
            // Must be noted before reject(), which closes the window too and would hide whether
            // the wizard had finished by itself.
            closed = !window->isVisible();
            if (window->isVisible())
                window->reject();
        });
        wizard.Go(plan.get(), nullptr, options(kind), u"en-us"_s, QString());
        wizard.Dispose();
        return pages;
    }
    static QString captionOf(QWidget* page)
    {
        if (auto* step = qobject_cast<InstructionStep*>(page))
            return step->Instruction()->text();
        return QString();
    }

    platform::odbc::testing::TestDataSources sources;
    platform::xml::XmlDocument document;
    std::shared_ptr<WXN8_PlanData::PlanData> plan;
    // Set by a test before walk() to interfere with the exchange, for instance by connecting to
    // its signals.
    std::function<void(ODBCAcctgDataExchange&)> onExchange;
    QStringList boxes;
    QList<bool> backEnabled;
    QString lastCaption;
    bool nextEnabled = true;
    bool closed = false;
    int requested = 0;
    int released = 0;
};

struct SequenceCase
{
    const char* name;
    int kind;
    const char* source; // "" for none on the machine
    bool salesByUnits;
    bool annualDetail;
    std::map<QString, QStringList> answers; // page key: choices to click, or the data source to pick
    QStringList pages;
    bool closes;
};

// The cases share a trunk and differ in the branches. The sales prompt comes only when sales are
// ticked and kept by units, the second year only with annual detail, and its fiscal year only
// after a yes. Past figures skip the year and growth pages. A choice that leaves nothing to fetch
// ends at nothingimport.
const SequenceCase kSequences[] = {
    {"ForecastWithEveryChoice",
     1,
     "workshop",
     true,
     true,
     {{u"historical"_s, {u"optionforecast"_s}},
      {u"forecast-type"_s, {u"sales_forecast"_s, u"expense_forecast"_s, u"personnel_expense_forecast"_s}},
      {u"salesprompt"_s, {u"salego"_s}},
      {u"forecast-2nd"_s, {u"optionyes"_s}}},
     {u"introduction"_s,
      u"odbc"_s,
      u"fiscalyear"_s,
      u"historical"_s,
      u"forecast-type"_s,
      u"salesprompt"_s,
      u"forecast-1st-fiscal"_s,
      u"forecast-2nd"_s,
      u"forecast-2nd-fiscal"_s,
      u"forecast-growth"_s,
      u"ready-to-import"_s,
      u"import-complete"_s},
     true},
    {"NoDataSourceOnTheMachine", 1, "", false, false, {}, {u"introduction"_s, u"no-odbc"_s}, true},
    {"NoDataSourceChosen", 1, "none", false, false, {}, {u"introduction"_s, u"odbc"_s, u"odbc-required"_s}, true},
    {"SalesKeptByUnitsAndNothingElse",
     1,
     "workshop",
     true,
     false,
     {{u"historical"_s, {u"optionforecast"_s}},
      {u"forecast-type"_s, {u"sales_forecast"_s}},
      {u"salesprompt"_s, {u"saleend"_s}}},
     {u"introduction"_s,
      u"odbc"_s,
      u"fiscalyear"_s,
      u"historical"_s,
      u"forecast-type"_s,
      u"salesprompt"_s,
      u"nothingimport"_s},
     true},
    {"PastPerformanceAloneIsNothing",
     1,
     "workshop",
     false,
     false,
     {{u"historical"_s, {u"optionpast"_s}}, {u"past-type"_s, {u"past"_s}}},
     {u"introduction"_s, u"odbc"_s, u"fiscalyear"_s, u"historical"_s, u"past-type"_s, u"nothingimport"_s},
     true},
    {"PastSalesWithoutUnitsAskNothing",
     2,
     "catering",
     false,
     false,
     {{u"historical"_s, {u"optionpast"_s}}, {u"past-type"_s, {u"sales_cos"_s, u"expense"_s}}},
     {u"introduction"_s,
      u"odbc"_s,
      u"fiscalyear"_s,
      u"historical"_s,
      u"past-type"_s,
      u"ready-to-import"_s,
      u"import-complete"_s},
     true},
    {"WithoutAnnualDetailNoSecondYear",
     2,
     "catering",
     true,
     false,
     {{u"historical"_s, {u"optionforecast"_s}}, {u"forecast-type"_s, {u"expense_forecast"_s}}},
     {u"introduction"_s,
      u"odbc"_s,
      u"fiscalyear"_s,
      u"historical"_s,
      u"forecast-type"_s,
      u"forecast-1st-fiscal"_s,
      u"forecast-growth"_s,
      u"ready-to-import"_s,
      u"import-complete"_s},
     true},
    {"SecondYearDeclinedSkipsItsFiscalYear",
     1,
     "workshop",
     false,
     true,
     {{u"historical"_s, {u"optionforecast"_s}}, {u"forecast-type"_s, {u"expense_forecast"_s}}},
     {u"introduction"_s,
      u"odbc"_s,
      u"fiscalyear"_s,
      u"historical"_s,
      u"forecast-type"_s,
      u"forecast-1st-fiscal"_s,
      u"forecast-2nd"_s,
      u"forecast-growth"_s,
      u"ready-to-import"_s,
      u"import-complete"_s},
     true},
    {"ARefusedLogInAsksForOneAndAWrongOneStops",
     1,
     "refusing",
     false,
     false,
     {{u"login"_s, {u"manager"_s, u"wrong"_s}}},
     {u"introduction"_s, u"odbc"_s, u"login"_s, u"connection-failed"_s},
     false},
};

class Sequences : public DataExchangeSteps, public ::testing::WithParamInterface<SequenceCase>
{
};

TEST_P(Sequences, FollowTheAnswers)
{
    const SequenceCase& c = GetParam();
    const QString source = QString::fromLatin1(c.source);
    QString picked;
    // With "none" the workshop books are on the machine but picked stays empty, so nothing is
    // chosen in the list and odbc-required follows. An empty source registers nothing and leads to
    // no-odbc.
    if (source == u"workshop"_s || source == u"none"_s) {
        sources.addSqlite(kWorkshop, kFixtures + u"myob-company.sql"_s);
        picked = source == u"workshop"_s ? kWorkshop : QString();
    } else if (source == u"catering"_s) {
        sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
        picked = kCatering;
    } else if (source == u"refusing"_s) {
        sources.addRefusing(kRefusing);
        picked = kRefusing;
    }
    // Replaces the defaults from SetUp before the wizard starts, because these two switches decide
    // which pages it shows.
    settings(2025, c.salesByUnits, c.annualDetail, false);
    const QStringList pages = walk(
        c.kind,
        [&](const QString& key, QWidget* page) {
            if (key == u"odbc"_s && !picked.isEmpty()) {
                auto* list = qobject_cast<MenuDropdown*>(page)->Dropdown();
                list->setCurrentIndex(list->findText(picked));
            }
            // The year preselected is the last the fixture books hold figures for.
            const auto answer = c.answers.find(key);
            // A page without an answer is left with its preselected choice; that is how
            // SecondYearDeclinedSkipsItsFiscalYear says no to the second year.
            if (answer == c.answers.end())
                return;
            // For the log-in page the answer is the user name and then the password, not choices
            // to click.
            if (auto* login = qobject_cast<Login*>(page)) {
                login->Username()->setText(answer->second.value(0));
                login->Password()->setText(answer->second.value(1));
                return;
            }
            for (const QString& choice : answer->second)
                choose(page, choice);
        },
        20,
        u"seq-"_s + QString::fromLatin1(c.name) + u'-');
    EXPECT_EQ(pages, c.pages) << boxes.join(u'\n').toStdString();
    // Only the refused log-in leaves the window open, as its last page has no Next to press.
    EXPECT_EQ(closed, c.closes);
    // An ASSERT, since the loop below reads both lists by one index and would run past the end of
    // a shorter one.
    ASSERT_EQ(backEnabled.size(), pages.size());
    EXPECT_FALSE(backEnabled.first()) << "the first page of the import leads nowhere back";
    // Every page leads back but the one that says the import is done.
    for (qsizetype i = 1; i < pages.size(); ++i)
        EXPECT_EQ(backEnabled.at(i), pages.at(i) != u"import-complete"_s) << pages.at(i).toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // Each pass gives its exchange back at its end, and once more when the pass's object goes.
    EXPECT_EQ(released, 2 * requested);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sequences, ::testing::ValuesIn(kSequences), testsupport::CaseName{});

TEST_F(DataExchangeSteps, ARefusedLogInShowsTheDriversRefusalWithoutThePassword)
{
    sources.addRefusing(kRefusing);
    const QStringList pages = walk(2, [&](const QString& key, QWidget* page) {
        if (key == u"odbc"_s)
            qobject_cast<MenuDropdown*>(page)->Dropdown()->setCurrentIndex(0);
        if (auto* login = qobject_cast<Login*>(page)) {
            login->Username()->setText(u"manager"_s);
            // The semicolon and the PWD= make the password look like one more field of a
            // connection string, so the checks below also notice a password that was cut there and
            // only partly taken out.
            login->Password()->setText(u"h4rb0ur;PWD=x"_s);
        }
    });
    // The fourth page, after introduction, odbc and login. value() gives an empty text if the walk
    // was shorter, so the test fails without reading past the end.
    ASSERT_EQ(pages.value(3), u"connection-failed"_s);
    EXPECT_FALSE(nextEnabled);
    // Words say what went wrong; the driver's own text follows them.
    const QString refused = dataexchangetest::pageText(u"import-complete"_s, u"login-refused"_s);
    ASSERT_FALSE(refused.isEmpty());
    EXPECT_TRUE(lastCaption.contains(refused + u"\r\nError:[28000]"_s)) << lastCaption.toStdString();
    EXPECT_TRUE(lastCaption.contains(u"Login failed for user 'manager'"_s)) << lastCaption.toStdString();
    EXPECT_TRUE(lastCaption.endsWith(u"\r\nNumber:-2147217843"_s)) << lastCaption.toStdString();
    EXPECT_FALSE(lastCaption.contains(u"h4rb0ur"_s)) << lastCaption.toStdString();
    // No other part of the connection string may reach the page either, not even the name of the
    // data source field.
    EXPECT_FALSE(lastCaption.contains(u"DSN="_s)) << lastCaption.toStdString();
    EXPECT_FALSE(lastCaption.contains(u"PWD="_s)) << lastCaption.toStdString();
}

TEST_F(DataExchangeSteps, SageSourcesArePreselectedByTheirNameAndTheLastOneWins)
{
    sources.addRefusing(u"SageLine50 Shop"_s);
    sources.addRefusing(u"sageline50 lower"_s);
    // Added after Shop but before it in the alphabet, so the result tells the last one added from
    // the last one by name. Other Books comes later still and must not be taken.
    sources.addRefusing(u"SageLine50 Cafe"_s);
    sources.addRefusing(u"Other Books"_s);
    QString preselected;
    // Two presses suffice: introduction, then the odbc page whose list is read. Whatever would
    // follow is cut off by the reject() in walk().
    walk(
        2,
        [&](const QString& key, QWidget* page) {
            if (key == u"odbc"_s)
                preselected = qobject_cast<MenuDropdown*>(page)->Dropdown()->currentText();
        },
        2);
    EXPECT_EQ(preselected, u"SageLine50 Cafe"_s);
    // The same data sources with kind 1 must give no preselection. The variable still holds the
    // first walk's name, so a walk that never reached the odbc page would fail as well.
    walk(
        1,
        [&](const QString& key, QWidget* page) {
            if (key == u"odbc"_s)
                preselected = qobject_cast<MenuDropdown*>(page)->Dropdown()->currentText();
        },
        2);
    EXPECT_TRUE(preselected.isEmpty()) << preselected.toStdString();
}

TEST_F(DataExchangeSteps, TheRunFillsTheTablesAndThenTheSettingsAndEveryPageIsShown)
{
    sources.addSqlite(kWorkshop, kFixtures + u"myob-company.sql"_s);
    // A start that differs from the books in both year and month, so the settings found after the
    // run can only have come from the books.
    settings(2026, true, true, false);
    QStringList fiscalYears;
    QString growthRows;
    const QStringList pages = walk(
        1,
        [&](const QString& key, QWidget* page) {
            if (key == u"odbc"_s)
                qobject_cast<MenuDropdown*>(page)->Dropdown()->setCurrentIndex(0);
            if (key == u"historical"_s)
                choose(page, u"optionforecast"_s);
            if (key == u"forecast-type"_s) {
                choose(page, u"sales_forecast"_s);
                choose(page, u"expense_forecast"_s);
            }
            if (key == u"salesprompt"_s)
                choose(page, u"salego"_s);
            if (key == u"forecast-1st-fiscal"_s) {
                auto* list = qobject_cast<MenuDropdown*>(page)->Dropdown();
                for (int i = 0; i < list->count(); ++i)
                    fiscalYears << list->itemText(i);
                // The chosen entry is added after the whole list, so the expected texts name it
                // twice: once in its place and once as the selection.
                fiscalYears << list->currentText();
            }
            if (auto* growth = qobject_cast<GradeBox*>(page)) {
                // One digit for each row in the order sales, cost of sales, expenses, personnel.
                // Sales and expenses were ticked, and sales bring their costs along, hence 1110.
                for (QLabel* row :
                     {growth->GrowthSales(), growth->GrowthCogs(), growth->GrowthExpenses(), growth->GrowthPersonnel()})
                    growthRows += row->isVisibleTo(growth) ? u'1' : u'0';
                growth->rateBox(0)->setText(u"10"_s);
                // setText does not emit editingFinished, which normally follows Enter or the loss
                // of focus, so it is sent by hand to stand for a finished entry.
                growth->rateBox(0)->editingFinished();
            }
        },
        20,
        u"odbc-"_s);
    ASSERT_EQ(pages.last(), u"import-complete"_s) << pages.join(u',').toStdString();
    EXPECT_TRUE(closed);
    // The books' years, not the plan's, with the last of them chosen first.
    EXPECT_EQ(fiscalYears,
              QStringList({u"July 2024 to June 2025"_s, u"July 2023 to June 2024"_s, u"July 2024 to June 2025"_s}));
    EXPECT_EQ(growthRows, u"1110"_s);
    // The chosen year, July 2024 to June 2025, gives the plan its start: 2024 and month 7 in place
    // of 2026 and 1.
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2024);
    EXPECT_EQ(setting(u"StartingMonth"_s).toInt(), 7);
    // The plan began with sales by units; the salego answer agrees to switch it to amounts.
    EXPECT_FALSE(setting(u"SalesByUnits"_s).toBool());
    EXPECT_TRUE(tableText(kSales).contains(u"Bicycle Sales"_s));
    EXPECT_TRUE(tableText(kExpenses).contains(u"Shop Rent"_s));
}

TEST_F(DataExchangeSteps, ASourceThatStopsAnsweringMidRunLeavesThePlanAsItWasAndSaysWhy)
{
    const QString database = sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    settings(2025, false, false, false);
    // Kept before the walk, to be compared with the same tables after the failed run.
    const QString sales = blocks(kSales);
    const QString expenses = blocks(kExpenses);
    onExchange = [&](ODBCAcctgDataExchange& exchange) {
        // Dropping the table from inside the exchange's own signal lets the pages before it read
        // the books as usual, so the failure falls into the run and not into an earlier step.
        QObject::connect(&exchange, &ODBCAcctgDataExchange::XMLprocessing, [database](QVariant&) {
            platform::odbc::testing::executeSql(database, u"DROP TABLE Nominal_Ledger"_s);
        });
    };
    const QStringList pages = walk(2, [&](const QString& key, QWidget* page) {
        if (key == u"odbc"_s)
            qobject_cast<MenuDropdown*>(page)->Dropdown()->setCurrentIndex(0);
        if (key == u"historical"_s)
            choose(page, u"optionforecast"_s);
        if (key == u"forecast-type"_s) {
            choose(page, u"sales_forecast"_s);
            choose(page, u"expense_forecast"_s);
        }
    });
    ASSERT_EQ(pages.last(), u"import-failed"_s) << pages.join(u',').toStdString();
    EXPECT_FALSE(nextEnabled);
    const QString failed = dataexchangetest::pageText(u"import-complete"_s, u"failed"_s);
    const QString notRead = dataexchangetest::pageText(u"import-complete"_s, u"not-read"_s);
    ASSERT_FALSE(notRead.isEmpty());
    EXPECT_TRUE(lastCaption.startsWith(failed + notRead)) << "words first: " << lastCaption.toStdString();
    // The driver's text, which names the table, has to come after the plain words and not in place
    // of them.
    EXPECT_GT(lastCaption.indexOf(u"Nominal_Ledger"_s), lastCaption.indexOf(notRead)) << lastCaption.toStdString();
    // blocks() is empty when it finds no rows, and two empty texts would be equal without proving
    // anything.
    EXPECT_FALSE(sales.isEmpty());
    EXPECT_EQ(blocks(kSales), sales);
    EXPECT_EQ(blocks(kExpenses), expenses);
    // A finished run with these books would have moved the start to April 2024, so 2025 and 1 show
    // that the settings were left alone as well.
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), 2025);
    EXPECT_EQ(setting(u"StartingMonth"_s).toInt(), 1);
}

TEST_F(DataExchangeSteps, ASourceGoneAfterItsPageSaysWhyAndTheWizardStays)
{
    const QString database = sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    const QStringList pages = walk(
        2,
        [&](const QString& key, QWidget* page) {
            if (key == u"odbc"_s)
                qobject_cast<MenuDropdown*>(page)->Dropdown()->setCurrentIndex(0);
            // The table goes after the fiscal year page has read the books, so the next attempt to
            // use them, at Next on this page, is the one that fails.
            if (key == u"historical"_s)
                platform::odbc::testing::executeSql(database, u"DROP TABLE Company"_s);
        },
        6);
    // Of the six presses three lead to this page and three fail on it. Each failure keeps the page
    // and gives one message, hence three boxes.
    EXPECT_EQ(pages.mid(3), QStringList({u"historical"_s, u"historical"_s, u"historical"_s}));
    ASSERT_EQ(boxes.size(), 3);
    const QString notOpened = dataexchangetest::pageText(u"import-complete"_s, u"not-opened"_s);
    ASSERT_FALSE(notOpened.isEmpty());
    EXPECT_TRUE(boxes.first().startsWith(dataexchangetest::pageText(u"import-complete"_s, u"failed"_s) + notOpened))
        << boxes.first().toStdString();
    // The driver's words about the Company table may come only after the explanation, so their
    // place must lie beyond its length.
    EXPECT_GT(boxes.first().indexOf(u"Company"_s), notOpened.size()) << boxes.first().toStdString();
}

TEST_F(DataExchangeSteps, DataSourcesThatChangeBetweenPagesAreSaidInWordsAndTheWizardStays)
{
    sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    sources.addSqlite(u"Second Ledger"_s, kFixtures + u"sage-company.sql"_s);
    std::optional<platform::odbc::testing::TestDataSources> fewer;
    const QStringList pages = walk(
        2,
        [&](const QString& key, QWidget* page) {
            // Picks the second of the two data sources, the one that is gone by the next step.
            if (key == u"odbc"_s)
                qobject_cast<MenuDropdown*>(page)->Dropdown()->setCurrentIndex(1);
            // The second data source goes while the wizard waits.
            if (key == u"fiscalyear"_s && !fewer) {
                // The optional puts off building the shorter list until this page is reached, and
                // the test for !fewer keeps the second showing of the page from building it again.
                fewer.emplace();
                fewer->addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
            }
        },
        4);
    // Four presses: introduction, odbc, and fiscalyear twice, because Next could not leave it.
    EXPECT_EQ(pages.mid(2), QStringList({u"fiscalyear"_s, u"fiscalyear"_s})) << pages.join(u',').toStdString();
    ASSERT_FALSE(boxes.isEmpty());
    const QString changed = dataexchangetest::pageText(u"odbc"_s, u"sources-changed"_s);
    ASSERT_FALSE(changed.isEmpty());
    // The message opens with the general words for a failed step and ends with the particular
    // reason; what stands between them is not checked.
    EXPECT_TRUE(boxes.first().startsWith(Wxn8_ImportWizard::WizardTexts::text(QString(), u"step-failed"_s)))
        << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().endsWith(changed)) << boxes.first().toStdString();
}

TEST_F(DataExchangeSteps, ALedgerOffersNoPersonnelAndANonProfitPlanReadsFunding)
{
    sources.addSqlite(kCatering, kFixtures + u"sage-company.sql"_s);
    // Sales by units has to be on, or the sales prompt whose non-profit title is checked would not
    // appear.
    settings(2025, true, false, true);
    QString salesCaption;
    // Both flags start as true, so the test fails if the page that should clear them is never
    // shown.
    bool personnelOffered = true;
    bool personnelRow = true;
    QString promptTitle;
    walk(2, [&](const QString& key, QWidget* page) {
        if (key == u"odbc"_s)
            qobject_cast<MenuDropdown*>(page)->Dropdown()->setCurrentIndex(0);
        if (key == u"historical"_s)
            choose(page, u"optionforecast"_s);
        if (key == u"forecast-type"_s) {
            auto* step = qobject_cast<MultiCheckBox*>(page);
            salesCaption = step->choice(u"sales_forecast"_s)->text();
            // choice() gives null for a key that was not added, so this tells a choice left out
            // from one that is merely unticked.
            personnelOffered = step->choice(u"personnel_expense_forecast"_s) != nullptr;
            choose(page, u"sales_forecast"_s);
        }
        if (key == u"salesprompt"_s) {
            promptTitle = qobject_cast<MultiRadio*>(page)->Title()->text();
            choose(page, u"salego"_s);
        }
        if (auto* growth = qobject_cast<GradeBox*>(page))
            personnelRow = growth->GrowthPersonnel()->isVisibleTo(growth);
    });
    // The key stays sales_forecast in a non-profit plan; only its caption speaks of funding.
    EXPECT_EQ(salesCaption, dataexchangetest::pageText(u"forecast-type"_s, u"funding_forecast"_s));
    EXPECT_EQ(promptTitle, dataexchangetest::pageText(u"salesprompt"_s, u"sub-title-nonprofit"_s));
    EXPECT_FALSE(personnelOffered);
    EXPECT_FALSE(personnelRow);
    EXPECT_FALSE(setting(u"SalesByUnits"_s).toBool()) << "the funding was switched to amounts";
}

// The forecast's year list on a plan of 2030, years after any the books hold.
struct YearListCase
{
    const char* name;
    int kind;
    const char* fixture;
    const char* source;
    QStringList entries; // the list, the entry chosen first after it
    int startingYear;    // the plan's first year after the run with that entry
};

class YearLists : public DataExchangeSteps, public ::testing::WithParamInterface<YearListCase>
{
};

TEST_P(YearLists, HoldTheBooksYearsWithTheLatestChosenAndTheEmptyOnesMarked)
{
    const YearListCase& c = GetParam();
    sources.addSqlite(QString::fromLatin1(c.source), kFixtures + QString::fromLatin1(c.fixture));
    settings(2030, false, false, false);
    QStringList entries;
    const QStringList pages = walk(c.kind, [&](const QString& key, QWidget* page) {
        if (key == u"odbc"_s)
            qobject_cast<MenuDropdown*>(page)->Dropdown()->setCurrentIndex(0);
        if (key == u"historical"_s)
            choose(page, u"optionforecast"_s);
        if (key == u"forecast-type"_s)
            choose(page, u"expense_forecast"_s);
        if (key == u"forecast-1st-fiscal"_s) {
            auto* list = qobject_cast<MenuDropdown*>(page)->Dropdown();
            for (int i = 0; i < list->count(); ++i)
                entries << list->itemText(i);
            // The selection follows the list as one more entry, so a list of two years gives three
            // texts.
            entries << list->currentText();
        }
    });
    EXPECT_EQ(entries, c.entries);
    // lastCaption goes into the message because a failed run explains itself on its last page.
    ASSERT_EQ(pages.last(), u"import-complete"_s) << lastCaption.toStdString();
    // The plan takes the year in which the chosen entry starts, so April 2024 to March 2025 gives
    // 2024, and nothing of the former 2030 remains.
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), c.startingYear);
}

// In the second case the two oldest years carry no figures. They are listed all the same, with a
// mark, and do not affect the choice, since the latest year has figures.
const YearListCase kYearLists[] = {
    {"CalendarBooksOfTwoYears",
     1,
     "books-a.sql",
     "Alder Tea Room Books",
     {u"January 2025 to December 2025"_s, u"January 2024 to December 2024"_s, u"January 2025 to December 2025"_s},
     2025},
    {"ALedgerOfFiveYearsTheOldestTwoEmpty",
     2,
     "sage-company.sql",
     "Harbourside Catering Ledger",
     {u"April 2024 to March 2025"_s,
      u"April 2023 to March 2024"_s,
      u"April 2022 to March 2023"_s,
      u"April 2021 to March 2022 (no figures in your books)"_s,
      u"April 2020 to March 2021 (no figures in your books)"_s,
      u"April 2024 to March 2025"_s},
     2024},
};
INSTANTIATE_TEST_SUITE_P(Cases, YearLists, ::testing::ValuesIn(kYearLists), testsupport::CaseName{});

TEST(DataExchangeMonths, NamesFollowTheYearRound)
{
    // Months count on past December for years that start later than January: 13 is January again
    // and 24 the second December. 0 lies before the first month and gives an empty name instead of
    // wrapping back to December.
    EXPECT_EQ(DataExchange::monthName(13), u"January"_s);
    EXPECT_EQ(DataExchange::monthName(24), u"December"_s);
    EXPECT_EQ(DataExchange::monthName(0), QString());
}

} // namespace
