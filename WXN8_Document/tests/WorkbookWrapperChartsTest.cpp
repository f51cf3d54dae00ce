#include "DocumentTestSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Workbook/chart/Chart.h"

#include "platform/chart/ChartControl.h"
#include "platform/com/VariantArray.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include <QtTest/QSignalSpy>

using namespace documenttest;

namespace {

const QString kSalesChart = QStringLiteral("30000000000000000000000000000400");
const QString kCashChart = QStringLiteral("30000000000000000000000000001100");

struct ChartPlan : BoundPlan
{
    ChartPlan()
    {
        chart.setTempPath(dir.filePath(QStringLiteral("charts")));
        QDir().mkpath(dir.filePath(QStringLiteral("charts")));
        // The outline qualifies its items as the program's document has it do after opening.
        if (const auto outline = plan.Outline())
            outline->Refresh();
        wrapper.InitChart(&chart);
    }
    std::shared_ptr<WXN8_PlanData::ChartItem> item(const QString& id) { return plan.Data()->Charts()->Item(id); }

    WXN8_Workbook::Chart chart;
};

QStringList offeredTitles(WXN8_Workbook::Chart& chart)
{
    QStringList titles;
    for (const auto& entry : chart.Toolbars().first()->find(QStringLiteral("Title"))->subItems().items())
        titles.append(entry->caption());
    return titles;
}

TEST(WorkbookWrapperCharts, BindsTheViewWithTheOutlinesChartsAndTheDefaultFonts)
{
    ChartPlan p;
    ASSERT_TRUE(p.opened);
    EXPECT_EQ(offeredTitles(p.chart), (QStringList{"Highlights", "Market Analysis", "Sales Monthly", "Cash"}));
    EXPECT_EQ(p.chart.FontChartTitle().pointSize(), 12);
    EXPECT_EQ(p.chart.FontChartLegend().pointSize(), 9);
    EXPECT_EQ(p.chart.FontChartXLabels().pointSize(), 8);
    EXPECT_EQ(p.chart.FontChartYLabels().family(), QStringLiteral("Arial"));
    p.wrapper.ShowChartItem(kSalesChart);
    EXPECT_EQ(p.chart.CurrentID().toString(), kSalesChart);
    EXPECT_EQ(p.chart.chartControl()->PointCount(1), 12);
}

TEST(WorkbookWrapperCharts, AChangedFormatBecomesTheChartItemsCustomFormatAndComesBack)
{
    ChartPlan p;
    p.wrapper.ShowChartItem(kSalesChart);
    p.chart.DoAction(QStringLiteral("custom"));
    ASSERT_FALSE(p.item(kSalesChart)->UseDefaultFormat());
    p.chart.chartControl()->SetChartType(3);
    p.chart.setIsDirty(true);
    QSignalSpy beforeSave(&p.wrapper, &WXN8_Document::WorkbookWrapper::BeforeSaveItem);
    p.wrapper.ShowChartItem(kCashChart);
    EXPECT_EQ(beforeSave.size(), 1);
    EXPECT_EQ(p.item(kSalesChart)->Blobs()->Count(), 1) << "the format is kept with the chart";
    EXPECT_FALSE(p.chart.IsDirty().toBool());
    p.wrapper.ShowChartItem(kSalesChart);
    EXPECT_FALSE(p.chart.UseDefaultFormat());
    EXPECT_EQ(p.chart.chartControl()->GetChartType(), 3) << "drawn from the stored format";
    p.chart.DoAction(QStringLiteral("reset"));
    EXPECT_EQ(p.item(kSalesChart)->Blobs()->Count(), 0);
}

TEST(WorkbookWrapperCharts, LeavingAChangedChartForATableStoresItsFormatFirst)
{
    ChartPlan p;
    p.wrapper.ShowChartItem(kSalesChart);
    p.chart.DoAction(QStringLiteral("custom"));
    p.chart.chartControl()->SetChartType(3);
    p.chart.setIsDirty(true);
    QSignalSpy beforeSave(&p.wrapper, &WXN8_Document::WorkbookWrapper::BeforeSaveItem);
    p.wrapper.setItem(QStringLiteral("20000000000000000000000000000400")); // the sales forecast table
    EXPECT_EQ(beforeSave.size(), 1);
    EXPECT_EQ(p.item(kSalesChart)->Blobs()->Count(), 1);
    EXPECT_FALSE(p.chart.IsDirty().toBool());
}

TEST(WorkbookWrapperCharts, NoItemClearsTheChartView)
{
    ChartPlan p;
    p.wrapper.ShowChartItem(kSalesChart);
    ASSERT_EQ(p.chart.CurrentID().toString(), kSalesChart);
    p.wrapper.setItem(QString());
    EXPECT_TRUE(p.chart.CurrentID().toString().isEmpty());
}

TEST(WorkbookWrapperCharts, AnOutlineRefreshReloadsTheChartTitlesUnlessTheHolderPutsItOff)
{
    for (const bool putOff : {false, true}) {
        ChartPlan p;
        p.wrapper.ShowChartItem(kCashChart);
        QObject::connect(
            &p.wrapper, &WXN8_Document::WorkbookWrapper::AutoRefreshChart, [putOff](bool& cancel) { cancel = putOff; });
        p.chart.Toolbars().first()->find(QStringLiteral("Title"))->subItems().clear();
        p.plan.Outline()->Refresh();
        EXPECT_EQ(offeredTitles(p.chart).isEmpty(), putOff) << putOff;
        if (!putOff) {
            EXPECT_EQ(p.chart.CurrentID().toString(), kCashChart) << "the chart is shown again";
        }
        p.wrapper.RefreshChart(false);
        EXPECT_FALSE(offeredTitles(p.chart).isEmpty()) << "a put-off refresh runs at the next chance";
    }
}

TEST(WorkbookWrapperCharts, TheViewSettingsReachAChartViewBoundAlone)
{
    ChartPlan p;
    const QString sharedHelp = p.chart.HelpFile();
    QWidget owner;
    p.wrapper.setOwnerform(&owner);
    p.wrapper.setShowTabs(false);
    p.wrapper.setLocaleID(QStringLiteral("en-gb"));
    p.wrapper.setHelpfile(QStringLiteral("plans.help"));
    EXPECT_EQ(p.chart.OwnerForm(), &owner);
    EXPECT_FALSE(p.chart.ShowTabs());
    EXPECT_FALSE(p.wrapper.ShowTabs());
    p.wrapper.setShowTabs(true);
    EXPECT_TRUE(p.wrapper.ShowTabs()) << "read from the chart view";
    EXPECT_EQ(p.chart.LocaleID(), QStringLiteral("en-gb"));
    EXPECT_EQ(p.chart.HelpFile(), QStringLiteral("plans.help"));
    p.wrapper.setOwnerform(nullptr);
    p.chart.setHelpFile(sharedHelp);
}

TEST(WorkbookWrapperCharts, ARenameReachesTheChartItemTheOutlineAndTheTitleList)
{
    ChartPlan p;
    p.wrapper.ShowChartItem(kCashChart);
    QSignalSpy changes(&p.wrapper, &WXN8_Document::WorkbookWrapper::ChartItemChanged);
    emit p.chart.ItemChanged(kCashChart, QStringLiteral("title"), QStringLiteral("Cash in the bank"));
    EXPECT_EQ(p.item(kCashChart)->Title(), QStringLiteral("Cash in the bank"));
    EXPECT_TRUE(offeredTitles(p.chart).contains(QStringLiteral("Cash in the bank")));
    EXPECT_EQ(changes.size(), 1);
}

TEST(WorkbookWrapperCharts, InitialDataOfAUserChartIsFiveYearsOfFourSeries)
{
    ChartPlan p;
    QVariant values;
    emit p.chart.GetInitData(QStringLiteral("x"), values);
    const auto array = values.value<com::VariantArray>();
    auto at = [&](qint32 r, qint32 c) {
        const qint32 index[2] = {r, c};
        return array.at(index, 2);
    };
    const qint32 year = p.wrapper.GetRangeValues(QStringLiteral("PS_StartingYear"), 1, 1).toInt();
    EXPECT_EQ(at(2, 1).toString(), QString::number(year));
    EXPECT_EQ(at(6, 1).toString(), QString::number(year + 4));
    EXPECT_EQ(at(1, 2).toString(), QStringLiteral("A"));
    EXPECT_EQ(at(1, 5).toString(), QStringLiteral("D"));
    EXPECT_EQ(at(3, 4).toInt(), 400);
}

TEST(WorkbookWrapperCharts, AChartOutsideTheOutlineIsNotQualified)
{
    ChartPlan p;
    QVariant qualified = true;
    emit p.chart.ChartQualified(QStringLiteral("31000000000000000000000000000400"), qualified);
    EXPECT_FALSE(qualified.toBool());
    qualified = true;
    emit p.chart.ChartQualified(kCashChart, qualified);
    EXPECT_TRUE(qualified.toBool());
}

} // namespace
