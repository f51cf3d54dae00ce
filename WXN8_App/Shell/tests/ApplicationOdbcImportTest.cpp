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
#include "WXN8_PlanData/plan/PlanData.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/tests/DataExchangePages.h"
#include "Wxn8_Port/PortLibrary.h"
#include "platform/odbc/tests/TestDataSources.h"

#include "testsupport/Modal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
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

class OdbcImport : public SamplePlanInProgram
{
protected:
    void SetUp() override
    {
        shotPrefix = u"odbc-"_s;
        Wxn8_Port::PortLibrary::setMessageHook(
            [this](const QString& prompt, qint32, const QString&) { boxes << prompt; });
        SamplePlanInProgram::SetUp();
    }
    void TearDown() override
    {
        SamplePlanInProgram::TearDown();
        Wxn8_Port::PortLibrary::setMessageHook({});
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
    // Forecast from the books: sales (switched to amounts when asked) and expenses.
    static void forecast(const QString& key, QWidget* page)
    {
        if (key == u"historical"_s)
            choose(page, u"optionforecast"_s);
        if (key == u"forecast-type"_s) {
            choose(page, u"sales_forecast"_s);
            choose(page, u"expense_forecast"_s);
        }
        if (key == u"salesprompt"_s)
            choose(page, u"salego"_s);
    }

    platform::odbc::testing::TestDataSources sources;
    QStringList boxes;
    QString lastCaption;
    bool nextEnabled = true;
    bool closed = false;
};

TEST_F(OdbcImport, TheChosenSourceFillsThePlansTablesAndStartsThePlanInItsFinancialYear)
{
    sources.addSqlite(kWorkshop, kFixtures + u"myob-company.sql"_s);
    const int year = setting(u"StartingYear"_s).toInt();
    ASSERT_GT(year, 2000);
    ASSERT_FALSE(blocks(kSales).contains(u"Bicycle Sales"_s));
    const QStringList pages = walk(kPayroll, kWorkshop, forecast, u"ok-"_s);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.first(), u"introduction"_s);
    EXPECT_EQ(pages.last(), u"import-complete"_s) << pages.join(u',').toStdString() << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(blocks(kSales).contains(u"Bicycle Sales"_s));
    EXPECT_TRUE(blocks(kExpenses).contains(u"Shop Rent"_s));
    EXPECT_EQ(setting(u"StartingMonth"_s).toInt(), 7);
    EXPECT_EQ(setting(u"StartingYear"_s).toInt(), year) << "the fiscal year offered first is the plan's own";
    EXPECT_FALSE(setting(u"SalesByUnits"_s).toBool());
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
            forecast(key, page);
            if (key == u"ready-to-import"_s)
                armed = true;
        },
        u"failed-"_s);
    EXPECT_EQ(pages.value(pages.size() - 1), u"import-failed"_s) << pages.join(u',').toStdString();
    EXPECT_FALSE(nextEnabled);
    EXPECT_TRUE(lastCaption.contains(u"Nominal_Ledger"_s)) << lastCaption.toStdString();
    EXPECT_EQ(blocks(kSales), sales);
    EXPECT_EQ(blocks(kExpenses), expenses);
    EXPECT_EQ(setting(u"StartingYear"_s), year);
    EXPECT_EQ(setting(u"StartingMonth"_s), month);
    EXPECT_EQ(setting(u"SalesByUnits"_s), units);
}

} // namespace
