#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/accounting/AccountingPage.h"
#include "Wxn8_ImportWizard/accounting/AccountingSequence.h"
#include "Wxn8_Port/PortLibrary.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_QB2004/tests/PlanFixture.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace Wxn8_ImportWizard;

namespace {

using testsupport::PrintTo;

const QString kCompany = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_QB2004/tests/fixtures/LanternLaneBakery.qbxml");
const QString kOptions = "<options><option><quickbooks/><caption>Books</caption><description>d</description></option>"
                         "</options>";

struct FiscalCase
{
    const char* name;
    qint16 firstMonth;
    qint16 year;
    QString fourth;
};

class FiscalYears : public ::testing::TestWithParam<FiscalCase>
{
};

TEST_P(FiscalYears, ReadFromTheFirstMonthToTheMonthBeforeIt)
{
    const QStringList entries = AccountingSequence::fiscalYears(GetParam().firstMonth, GetParam().year);
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries.at(3), GetParam().fourth);
    EXPECT_EQ(entries.at(0).right(4).toInt() - entries.at(6).right(4).toInt(), 6);
}

const FiscalCase kFiscal[] = {
    {"JulyStart", 7, 2006, "July 2006 to June 2007"},
    {"CalendarYear", 1, 2006, "January 2006 to December 2006"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FiscalYears, ::testing::ValuesIn(kFiscal), testsupport::CaseName{});

class AccountingSteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.loadXML(accountingPlanXml()));
        plan.setDocument(QVariant::fromValue(document));
        plan.Data()->PlanSettings()->Add("StartingYear", 2027);
        plan.Data()->PlanSettings()->Add("StartingMonth", 4);
        Wxn8_Port::PortLibrary::setMessageHook(
            [this](const QString& prompt, qint32, const QString&) { boxes << prompt; });
    }
    void TearDown() override { Wxn8_Port::PortLibrary::setMessageHook({}); }
    template <class Page> static Page* shown(QDialog& window)
    {
        for (Page* page : window.findChildren<Page*>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }
    static void next(QDialog& window) { window.findChild<QPushButton*>("cmdNext")->click(); }
    QStringList rowNames(const QString& tableId, const QString& blockId)
    {
        platform::xml::XmlDocument item;
        EXPECT_TRUE(item.loadXML(plan.Data()->Tables()->Item(tableId)->Serialize(0, 1)));
        QStringList names;
        for (const auto& cell : item.selectNodes("//block[@id = '" + blockId + "']/r/c[1]"))
            names << cell.text();
        return names;
    }

    platform::xml::XmlDocument document;
    WXN8_PlanData::PlanData plan;
    QStringList boxes;
};

TEST_F(AccountingSteps, TheRunFillsThePlansTablesAndOnlyThenItsSettings)
{
    ImportWizard wizard;
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        next(*window);
        AccountingPage* page = shown<AccountingPage>(*window);
        ASSERT_NE(page, nullptr);
        page->Path()->setText(kCompany);
        next(*window);
        page = shown<AccountingPage>(*window);
        ASSERT_NE(page, nullptr) << boxes.join('\n').toStdString();
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            offered << box->objectName();
        page->check("sales_forecast")->setChecked(false);
        next(*window);
        page = shown<AccountingPage>(*window);
        EXPECT_EQ(page->Choices()->currentText(), "January 2026 to December 2026");
        EXPECT_FALSE(plan.Data()->PlanSettings()->Exists("QuickBooks")) << "nothing is written before the run";
        next(*window);
        next(*window);
        next(*window);
        page = shown<AccountingPage>(*window);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Title()->text(), "Your tables now hold the company's figures.")
            << boxes.join('\n').toStdString();
        next(*window);
        EXPECT_FALSE(window->isVisible());
    });
    wizard.Go(&plan, nullptr, kOptions, "en-us", QString());
    wizard.Dispose();
    EXPECT_EQ(offered, (QStringList{"sales_forecast", "expense_forecast", "personnel_expense_forecast", "past"}));
    EXPECT_EQ(rowNames("20000000000000000000000000000800", "db_pastperformance_sales").size(), 4);
    EXPECT_TRUE(rowNames("20000000000000000000000000000600", "db_income_range_cat3").contains("Rent"));
    EXPECT_TRUE(rowNames("20000000000000000000000000000500", "db_personnel_medium").contains("Ana Ferreira"));
    EXPECT_FALSE(rowNames("20000000000000000000000000000400", "db_sales_values_sales").contains("Bread Sales"));
    EXPECT_TRUE(plan.Data()->PlanSettings()->Item("QuickBooks")->Value().toBool());
    EXPECT_EQ(plan.Data()->PlanSettings()->Item("StartingMonth")->Value().toInt(), 1);
}

TEST_F(AccountingSteps, AnUnreadableCompanyFileIsReportedAndTheWizardStays)
{
    ImportWizard wizard;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        next(*window);
        AccountingPage* page = shown<AccountingPage>(*window);
        ASSERT_NE(page, nullptr);
        page->Path()->setText("/nonexistent/books.qbxml");
        next(*window);
        EXPECT_EQ(shown<AccountingPage>(*window), page);
        window->reject();
    });
    wizard.Go(&plan, nullptr, kOptions, "en-us", QString());
    wizard.Dispose();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith("Error (")) << boxes.first().toStdString();
    EXPECT_FALSE(plan.Data()->PlanSettings()->Exists("QuickBooks"));
}

} // namespace
