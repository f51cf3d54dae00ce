/*
 * Drives the wrapper with a chart view bound to it and checks both directions: calls on the
 * wrapper change what the view shows, and signals from the view change the plan's chart items. A
 * changed format stays in the view, marked dirty, until another item is shown; then the wrapper
 * stores it as a blob of the chart item, from which it is drawn again later. Publishing starts at
 * the plan, an item or an outline node and fetches data and picture through the bound view. Tests
 * on a plain BoundPlan show what publishing gives when no view is bound.
 */
#include "DocumentTestSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Workbook/chart/Chart.h"

#include "platform/chart/ChartControl.h"
#include "platform/com/VariantArray.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFile>

#include <QtTest/QSignalSpy>

using namespace documenttest;

namespace {

// A second chart of the outline, needed wherever a test has to leave one chart for another.
const QString kCashChart = QStringLiteral("30000000000000000000000000001100");

struct ChartPlan : BoundPlan
{
    ChartPlan()
    {
        // Keeps pictures and format files in a folder under the plan's test directory. The folder
        // is created before the view is bound and starts to use it.
        chart.setTempPath(dir.filePath(QStringLiteral("charts")));
        QDir().mkpath(dir.filePath(QStringLiteral("charts")));
        // The outline qualifies its items as the program's document has it do after opening.
        if (const auto outline = plan.Outline())
            outline->Refresh();
        // Binding comes last because it fills the view's title list from the outline, which must
        // have been refreshed by then.
        wrapper.InitChart(&chart);
    }
    // Asks the plan for the item on each call, so a check made after the wrapper has worked sees
    // what the plan holds now.
    std::shared_ptr<WXN8_PlanData::ChartItem> item(const QString& id) { return plan.Data()->Charts()->Item(id); }

    // A member of the derived struct, so it is destroyed before the wrapper in the base.
    WXN8_Workbook::Chart chart;
};

// Reads the captions under the first toolbar's Title button, the list from which a user picks a
// chart. It shows what the view offers, which can lag behind the outline.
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
    // The list follows the order of the outline's charts; the comparison fails if one is missing,
    // added or moved.
    EXPECT_EQ(offeredTitles(p.chart), (QStringList{"Highlights", "Market Analysis", "Sales Monthly", "Cash"}));
    EXPECT_EQ(p.chart.FontChartTitle().pointSize(), 12);
    EXPECT_EQ(p.chart.FontChartLegend().pointSize(), 9);
    EXPECT_EQ(p.chart.FontChartXLabels().pointSize(), 8);
    EXPECT_EQ(p.chart.FontChartYLabels().family(), QStringLiteral("Arial"));
    p.wrapper.ShowChartItem(kSalesChart);
    EXPECT_EQ(p.chart.CurrentID().toString(), kSalesChart);
    // Twelve points in the first series show that the chart was filled with data and not just
    // given its id.
    EXPECT_EQ(p.chart.chartControl()->PointCount(1), 12);
}

// Takes one format through its whole life: made custom, changed, stored on leaving, drawn again on
// return and dropped by a reset.
TEST(WorkbookWrapperCharts, AChangedFormatBecomesTheChartItemsCustomFormatAndComesBack)
{
    ChartPlan p;
    p.wrapper.ShowChartItem(kSalesChart);
    // This action clears UseDefaultFormat on the plan's item as well as in the view, before there
    // is any stored format.
    p.chart.DoAction(QStringLiteral("custom"));
    ASSERT_FALSE(p.item(kSalesChart)->UseDefaultFormat());
    p.chart.chartControl()->SetChartType(3);
    // The type was set on the control directly, so the dirty flag is raised by hand. Leaving the
    // chart stores its format because of this flag.
    p.chart.setIsDirty(true);
    QSignalSpy beforeSave(&p.wrapper, &WXN8_Document::WorkbookWrapper::BeforeSaveItem);
    // Moving to another chart is what triggers the save: one BeforeSaveItem, one blob on the chart
    // being left, and a flag that is down again.
    p.wrapper.ShowChartItem(kCashChart);
    EXPECT_EQ(beforeSave.size(), 1);
    EXPECT_EQ(p.item(kSalesChart)->Blobs()->Count(), 1) << "the format is kept with the chart";
    EXPECT_FALSE(p.chart.IsDirty().toBool());
    p.wrapper.ShowChartItem(kSalesChart);
    EXPECT_FALSE(p.chart.UseDefaultFormat());
    EXPECT_EQ(p.chart.chartControl()->GetChartType(), 3) << "drawn from the stored format";
    // A reset deletes the stored blob, so nothing of the custom format is left with the item.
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
    // Goes through setItem instead of ShowChartItem. The save must happen on this path too, or the
    // change would be lost when the user moves to a table.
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
    // A chart is shown first, so the empty id afterwards is the work of this call and not the
    // view's starting state.
    p.wrapper.setItem(QString());
    EXPECT_TRUE(p.chart.CurrentID().toString().isEmpty());
}

TEST(WorkbookWrapperCharts, AClosedPlanLeavesTheChartViewToTheNextPlansCustomFormat)
{
    // The page view keeps one chart view: the next plan binds it while the closed plan's wrapper still lives.
    ChartPlan first;
    first.wrapper.ShowChartItem(kCashChart);
    // The plan is closed before its workbook, and the first wrapper stays alive and bound to the
    // view for the rest of the test.
    first.plan.ClosePlan();
    first.wrapper.CloseWorkbook();

    BoundPlan next;
    ASSERT_TRUE(next.opened);
    next.plan.Outline()->Refresh();
    auto custom = next.plan.Data()->Charts()->Item(kSalesChart);
    // The custom flag is set and saved in the plan without the view taking part, so the view can
    // learn of it only from the second plan's item.
    custom->setUseDefaultFormat(false);
    next.plan.Data()->Charts()->Save(custom);
    // Binds the first plan's view to the second wrapper. From here on the view has to follow the
    // second plan.
    next.wrapper.InitChart(&first.chart);
    next.wrapper.ShowChartItem(kSalesChart);
    EXPECT_EQ(first.chart.CurrentID().toString(), kSalesChart);
    // False here means that the flag came from the new plan's item and was not overruled by the
    // wrapper of the closed plan.
    EXPECT_FALSE(first.chart.UseDefaultFormat());
}

// Runs once with the refresh allowed and once with it put off. The holder decides by setting the
// cancel argument of AutoRefreshChart.
TEST(WorkbookWrapperCharts, AnOutlineRefreshReloadsTheChartTitlesUnlessTheHolderPutsItOff)
{
    for (const bool putOff : {false, true}) {
        ChartPlan p;
        p.wrapper.ShowChartItem(kCashChart);
        QObject::connect(
            &p.wrapper, &WXN8_Document::WorkbookWrapper::AutoRefreshChart, [putOff](bool& cancel) { cancel = putOff; });
        // The list is emptied by hand, so that a title found later proves a reload. The outline
        // has not changed, and a list left alone would look the same.
        p.chart.Toolbars().first()->find(QStringLiteral("Title"))->subItems().clear();
        p.plan.Outline()->Refresh();
        // With putOff false the list has been filled again; with putOff true it is still empty.
        // One comparison covers both.
        EXPECT_EQ(offeredTitles(p.chart).isEmpty(), putOff) << putOff;
        if (!putOff) {
            EXPECT_EQ(p.chart.CurrentID().toString(), kCashChart) << "the chart is shown again";
        }
        // Calling the refresh directly makes up for the one put off. In the other round the list
        // is already full and has to stay so.
        p.wrapper.RefreshChart(false);
        EXPECT_FALSE(offeredTitles(p.chart).isEmpty()) << "a put-off refresh runs at the next chance";
    }
}

TEST(WorkbookWrapperCharts, TheViewSettingsReachAChartViewBoundAlone)
{
    ChartPlan p;
    // Remembered so that the last line can put it back for whatever uses the setting next.
    const QString sharedHelp = p.chart.HelpFile();
    QWidget owner;
    p.wrapper.setOwnerform(&owner);
    p.wrapper.setShowTabs(false);
    p.wrapper.setLocaleID(QStringLiteral("en-gb"));
    p.wrapper.setHelpfile(QStringLiteral("plans.help"));
    EXPECT_EQ(p.chart.OwnerForm(), &owner);
    EXPECT_FALSE(p.chart.ShowTabs());
    // No table editor is bound, so the wrapper has to take this answer from the chart view.
    EXPECT_FALSE(p.wrapper.ShowTabs());
    p.wrapper.setShowTabs(true);
    EXPECT_TRUE(p.wrapper.ShowTabs()) << "read from the chart view";
    EXPECT_EQ(p.chart.LocaleID(), QStringLiteral("en-gb"));
    EXPECT_EQ(p.chart.HelpFile(), QStringLiteral("plans.help"));
    // The owner widget is declared after the plan and so is destroyed first. Clearing it here
    // keeps the view from holding the address of a widget that is gone.
    p.wrapper.setOwnerform(nullptr);
    p.chart.setHelpFile(sharedHelp);
}

TEST(WorkbookWrapperCharts, ARenameReachesTheChartItemTheOutlineAndTheTitleList)
{
    ChartPlan p;
    p.wrapper.ShowChartItem(kCashChart);
    QSignalSpy changes(&p.wrapper, &WXN8_Document::WorkbookWrapper::ChartItemChanged);
    // Raised by hand with the three things the view reports: the chart's id, the property changed
    // and its new value.
    emit p.chart.ItemChanged(kCashChart, QStringLiteral("title"), QStringLiteral("Cash in the bank"));
    EXPECT_EQ(p.item(kCashChart)->Title(), QStringLiteral("Cash in the bank"));
    EXPECT_TRUE(offeredTitles(p.chart).contains(QStringLiteral("Cash in the bank")));
    // The rename updates the item, the outline and the list, yet the holder hears of it once.
    EXPECT_EQ(changes.size(), 1);
}

TEST(WorkbookWrapperCharts, InitialDataOfAUserChartIsFiveYearsOfFourSeries)
{
    ChartPlan p;
    QVariant values;
    // The slot answers through the second argument, so the values are there as soon as the signal
    // returns.
    emit p.chart.GetInitData(QStringLiteral("x"), values);
    const auto array = values.value<com::VariantArray>();
    // Picks one cell of the two-dimensional array by row and column, both counted from one.
    auto at = [&](qint32 r, qint32 c) {
        const qint32 index[2] = {r, c};
        return array.at(index, 2);
    };
    // Row 1 holds the series names from column 2 on, and column 1 the years from row 2 on. A plan
    // starting in 2020 would thus have 2020 at (2, 1) and 2024 at (6, 1).
    const qint32 year = p.wrapper.GetRangeValues(QStringLiteral("PS_StartingYear"), 1, 1).toInt();
    EXPECT_EQ(at(2, 1).toString(), QString::number(year));
    EXPECT_EQ(at(6, 1).toString(), QString::number(year + 4));
    EXPECT_EQ(at(1, 2).toString(), QStringLiteral("A"));
    EXPECT_EQ(at(1, 5).toString(), QStringLiteral("D"));
    // Row 3, column 4 is the second year of the third series.
    EXPECT_EQ(at(3, 4).toInt(), 400);
}

TEST(WorkbookWrapperCharts, AChartOutsideTheOutlineIsNotQualified)
{
    ChartPlan p;
    // Starts as true so that a false afterwards must have been written by the slot. It is set to
    // true again before the second question, where the slot has to leave or make it so.
    QVariant qualified = true;
    emit p.chart.ChartQualified(QStringLiteral("31000000000000000000000000000400"), qualified);
    EXPECT_FALSE(qualified.toBool());
    qualified = true;
    emit p.chart.ChartQualified(kCashChart, qualified);
    EXPECT_TRUE(qualified.toBool());
}

/** Gives a chart a format of its own, kept with its item, as the chart view does after a change. */
void giveOwnFormat(ChartPlan& p, const QString& id)
{
    // Custom format, a new chart type and the dirty flag prepare the change. Nothing is stored yet
    // at that point.
    p.wrapper.ShowChartItem(id);
    p.chart.DoAction(QStringLiteral("custom"));
    p.chart.chartControl()->SetChartType(3);
    p.chart.setIsDirty(true);
    // Leaving the chart is what stores the format. The other chart is picked from the two so that
    // this is a real move even when the id is the cash chart's.
    p.wrapper.ShowChartItem(id == kCashChart ? kSalesChart : kCashChart);
}

TEST(WorkbookWrapperCharts, AnExportedChartComponentCarriesItsFormatAsItsOneBlob)
{
    ChartPlan p;
    giveOwnFormat(p, kSalesChart);
    ASSERT_EQ(p.item(kSalesChart)->Blobs()->Count(), 1);
    // Serializing as a component makes a copy meant for another plan, hence the new id below; the
    // format has to go along under that id.
    const QString component = p.item(kSalesChart)->Serialize(WXN8_PlanData::sxmlPlanComponent, 1);
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(component)) << component.toStdString();
    const platform::xml::XmlNode element = document.documentElement();
    const QString newId = element.attribute(QStringLiteral("id"));
    EXPECT_NE(newId, kSalesChart);
    // The old blob is gone; the one left is the format file under the chart's new id.
    ASSERT_EQ(element.selectNodes(QStringLiteral("./blobs")).size(), 1) << component.toStdString();
    const platform::xml::XmlNodeList blobs = element.selectNodes(QStringLiteral("./blobs/*"));
    ASSERT_EQ(blobs.size(), 1) << component.toStdString();
    EXPECT_EQ(blobs.item(0).attribute(QStringLiteral("id")), newId);
    EXPECT_EQ(blobs.item(0).selectSingleNode(QStringLiteral("miscid")).text(), newId);
    EXPECT_EQ(blobs.item(0).selectSingleNode(QStringLiteral("extension")).text(), QStringLiteral("s"));
    EXPECT_FALSE(blobs.item(0).selectSingleNode(QStringLiteral("data")).text().isEmpty());
    // The format passes through this file on its way into the component, and the file must be gone
    // afterwards.
    EXPECT_FALSE(QFile::exists(p.chart.TempPath() + QStringLiteral("chartcomponent.s")));
    EXPECT_EQ(p.item(kSalesChart)->Blobs()->Count(), 1) << "the plan's own chart keeps its format";
}

TEST(WorkbookWrapperCharts, ChartDataIsPublishedWithItsFormatText)
{
    ChartPlan p;
    QString data;
    p.plan.RaiseSerializePublishChartData(kSalesChart, data, 0);
    // The expected text is built from the view's own two answers. Both are checked for content
    // first, so that the comparison can't succeed on empty strings.
    const QString format = p.chart.Execute(QStringLiteral("serializechartformat"), {kSalesChart}).toString();
    const QString values = p.chart.Execute(QStringLiteral("serializechartdata"), {kSalesChart}).toString();
    ASSERT_FALSE(format.isEmpty());
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(data, format + QStringLiteral("\r\n") + values);
}

TEST(WorkbookWrapperCharts, WithoutAChartViewNoPictureIsDrawnAndTheDataIsALineBreak)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    // Holds a value beforehand so that the empty path shows that it was cleared and not merely
    // left alone.
    QString path = QStringLiteral("earlier");
    bound.plan.RaiseSerializePublishChart(kSalesChart, path, 0);
    EXPECT_TRUE(path.isEmpty());
    QString data;
    bound.plan.RaiseSerializePublishChartData(kSalesChart, data, 0);
    // Format and values are both empty without a view, so only the line break that joins them is
    // left.
    EXPECT_EQ(data, QStringLiteral("\r\n"));
}

/** The outline's node of the chart, as publishing walks it. */
std::shared_ptr<WXN8_PlanData::OutlineNodeItem> chartNode(WXN8_PlanData::PlanData& plan, const QString& id)
{
    // Goes through the nodes in order and returns the first with this id. Null means that the
    // outline has no such node, which the callers check before they use it.
    for (const auto& node : plan.Outline()->Nodes()->items()) {
        if (node->ID() == id)
            return node;
    }
    return nullptr;
}

TEST(WorkbookWrapperCharts, APublishedChartOfTheOutlineCarriesItsDataBehindThenItsPicture)
{
    ChartPlan p;
    const auto node = chartNode(p.plan, kSalesChart);
    ASSERT_NE(node, nullptr);
    const QString text = node->Serialize(WXN8_PlanData::sxmlDefault, 1);
    const QString format = p.chart.Execute(QStringLiteral("serializechartformat"), {kSalesChart}).toString();
    const QString values = p.chart.Execute(QStringLiteral("serializechartdata"), {kSalesChart}).toString();
    // Serializing the node leaves its picture in this file, so the test can compare the embedded
    // text with the bytes actually drawn.
    QFile picture(p.chart.TempPath() + QStringLiteral("SerChart.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QString image = QString::fromLatin1(picture.readAll().toBase64());
    ASSERT_FALSE(image.isEmpty());
    // One unbroken string is searched for, so the order counts as well: the data first, then
    // directly behind it the image element with the whole file in base64.
    EXPECT_TRUE(text.contains(QStringLiteral("<databehind>") + format + QStringLiteral("\r\n") + values +
                              QStringLiteral("</databehind><image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" "
                                             "extension=\"jpg\" dt:dt=\"bin.base64\">") +
                              image + QStringLiteral("</image>")))
        << text.toStdString();
}

TEST(WorkbookWrapperCharts, WithoutAChartViewAPublishedChartOfTheOutlineHasNoPicture)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    bound.plan.Outline()->Refresh();
    const auto node = chartNode(bound.plan, kSalesChart);
    ASSERT_NE(node, nullptr);
    const QString text = node->Serialize(WXN8_PlanData::sxmlDefault, 1);
    // The image element is left out altogether when there is no view, while databehind stays,
    // holding just the joining line break.
    EXPECT_FALSE(text.contains(QStringLiteral("<image"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<databehind>\r\n</databehind>"))) << text.toStdString();
}

struct WorkbookWrapperPictureCase
{
    const char* name;
    // Added to the publishing flag when the item is serialized. Zero adds nothing and leaves the
    // default kind, a JPEG picture.
    qint32 options;
    const char* file;
    QByteArray magic; // the first bytes of the picture
};

class WorkbookWrapperChartPicture : public testing::TestWithParam<WorkbookWrapperPictureCase>
{
};

// Checks the picture in two places: the file must begin as its kind does, and the item's text must
// carry the same bytes.
TEST_P(WorkbookWrapperChartPicture, APublishedChartIsDrawnAsThePictureKindAsked)
{
    ChartPlan p;
    const QString file = p.chart.TempPath() + QString::fromLatin1(GetParam().file);
    const QString text = p.item(kSalesChart)->Serialize(WXN8_PlanData::sxmlIncludePublishXML | GetParam().options, 1);
    QFile picture(file);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray bytes = picture.readAll();
    EXPECT_TRUE(bytes.startsWith(GetParam().magic));
    // The item carries that picture, labelled with its kind.
    const QString extension = QFileInfo(file).suffix();
    EXPECT_TRUE(text.contains(QStringLiteral("extension=\"%1\" dt:dt=\"bin.base64\">%2</image>")
                                  .arg(extension, QString::fromLatin1(bytes.toBase64()))));
}

const WorkbookWrapperPictureCase kWorkbookWrapperPictures[] = {
    {"Metafile", WXN8_PlanData::sxmlImagesAsWMF, "SerChart.wmf", QByteArray::fromHex("d7cdc69a")},
    {"Jpeg", 0, "SerChart.jpg", QByteArray::fromHex("ffd8")},
};
// The name becomes part of the test's name, so it must be unique in the list and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Kinds,
                         WorkbookWrapperChartPicture,
                         testing::ValuesIn(kWorkbookWrapperPictures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
