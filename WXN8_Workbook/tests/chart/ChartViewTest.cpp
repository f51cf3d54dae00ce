/*
 * Exercises the chart view from outside, with a seeded workbook beneath it and a simulated host
 * above it. A ViewFixture binds a Chart to its own workbook and title list, and a Host answers the
 * chart's signals from plain maps and sets while logging most of them as text. Tests set the
 * host's answers first, then show, command or publish a chart, and compare the event log, the
 * drawn control's state or the written files. Publishing is observed through a static hook and the
 * shared resource folder is swapped in one test, so both have to be put back before the test ends.
 * Pictures saved to the screenshot folder are there to be looked at and are not compared.
 */
#include "../MasterTestSupport.h"

#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "common/ResourcesGlobal.h"
#include "platform/chart/ChartControl.h"
#include "platform/com/VariantArray.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/wmf/Metafile.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

using namespace WXN8_Workbook;
using platform::chart::ChartControl;
using platform::commandbar::Item;

namespace {

// The first four ids fill the fixture's title list in this order, Highlights first and Cash last,
// and the previous and next test depends on it.
const QString kHighlights = QStringLiteral("30000000000000000000000000000100");
const QString kMarket = QStringLiteral("30000000000000000000000000000200");
const QString kChartViewSalesChart = QStringLiteral("30000000000000000000000000000400");
const QString kCashChart = QStringLiteral("30000000000000000000000000001100");
// Left out of the fixture's title list: the chart is only published, which needs no entry there.
const QString kGantt = QStringLiteral("30000000000000000000000000000700");
// Reaches the view as a user's chart, either through the host's userCharts or through the flag in
// its title row.
const QString kUserChart = QStringLiteral("3000000000000000000000000000F001");

/** What a host keeps and answers: custom formats by chart, user charts, qualified views, and what it was told. */
struct Host
{
    // The handlers capture this, so a Host has to stay at its address while the chart can still
    // raise signals; copying or moving one would leave them pointing at the old object.
    explicit Host(Chart& chart) : chart(chart)
    {
        // Direct connections let the handler write its answer into the reference argument before
        // the emit returns to the chart.
        QObject::connect(&chart, &Chart::CheckForCustomFormat, [this](bool& custom, const QVariant& key) {
            // An empty key stands for the chart being shown, so the id is taken from shown. The
            // log still gets the key as it came, which is why tests look for "CheckForCustomFormat
            // " with a trailing space.
            const QString id = key.toString().isEmpty() ? shown : key.toString();
            custom = customFormats.contains(id);
            events.append(u"CheckForCustomFormat " + key.toString());
            // The member has to be named through this, because plain chart would mean the
            // constructor's parameter, which the lambda does not capture. The event is logged
            // before the nested call, so a second pass would show up as a second entry.
            if (reenter)
                this->chart.Display(kCashChart);
        });
        // The key is ignored and the answer depends on shown alone. Initial data is offered only
        // for a user chart, so initData has no effect on the others.
        QObject::connect(&chart, &Chart::CheckForUserDefined, [this](const QVariant&, bool& user, bool& init) {
            user = userCharts.contains(shown);
            init = user && initData;
        });
        // The host delivers a custom format as a file named after the key, for example folder + id
        // + ".s". The name is appended directly, so the folder must end with a separator for the
        // file to land inside it.
        QObject::connect(&chart, &Chart::LoadCustomChart, [this](const QVariant& key, const QString& folder) {
            events.append(u"LoadCustomChart " + key.toString());
            const QString file = folder + key.toString() + QStringLiteral(".s");
            // QFile::copy refuses to overwrite, so an earlier copy goes first. This also leaves no
            // stale format behind when the host has none for this key.
            QFile::remove(file);
            if (customFormats.contains(key.toString()))
                QFile::copy(customFormats.value(key.toString()), file);
        });
        // Only the path is kept; customFormats is not updated, so saving does not change what the
        // host answers later.
        QObject::connect(&chart, &Chart::SaveCustomChart, [this](const QVariant& key, const QString& file) {
            events.append(u"SaveCustomChart " + key.toString());
            savedFile = file;
        });
        // Forgetting the format here makes the next CheckForCustomFormat for this chart answer
        // false, which the reset test relies on.
        QObject::connect(&chart, &Chart::RemoveCustomChart, [this](const QVariant& key) {
            events.append(u"RemoveCustomChart " + key.toString());
            customFormats.remove(key.toString());
        });
        QObject::connect(&chart, &Chart::SelectedItemChange, [this](const QVariant& key) {
            events.append(u"SelectedItemChange " + key.toString());
        });
        QObject::connect(&chart, &Chart::ItemChanged, [this](const QVariant& key, const QString& name, const QVariant& value) {
            events.append(u"ItemChanged " + key.toString() + u' ' + name + u' ' + value.toString());
        });
        // The command is logged even when it is cancelled, so tests can tell a refused command
        // from one that was never reported.
        QObject::connect(&chart, &Chart::ButtonClicked, [this](const QString& tag, bool& cancel) {
            events.append(u"ButtonClicked " + tag);
            cancel = cancelCommands;
        });
        QObject::connect(&chart, &Chart::GetInitData, [](const QVariant&, QVariant& values) {
            // Both dimensions are indexed from 1 while the C++ table starts at 0, hence the + 1
            // below: cells[1][1], the 200, goes to index (2, 2). Row 1 holds the captions and
            // column 1 the names, which leaves two rows of figures.
            com::VariantArray array({{1, 3}, {1, 3}});
            const QVariant cells[3][3] = {{QString(), "A", "B"}, {"2024", 200.0, 300.0}, {"2025", 250.0, 320.0}};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) {
                    const qint32 index[2] = {r + 1, c + 1};
                    array.at(index, 2) = cells[r][c];
                }
            }
            values = QVariant::fromValue(array);
        });
        // The argument is left untouched unless the id is listed, so the chart's own preset value
        // stands for the rest.
        QObject::connect(&chart, &Chart::ChartQualified, [this](const QString& id, QVariant& qualified) {
            if (unqualified.contains(id))
                qualified = false;
        });
    }

    // Records the id before calling Display, because the handlers run inside that call and read
    // shown. It keeps the requested id even if the view refuses the chart.
    void show(const QString& id)
    {
        shown = id;
        chart.Display(id);
    }

    Chart& chart;
    // The id last asked for through show(), which may differ from the chart's CurrentID.
    QString shown;
    // Chart id to the path of the settings file the host keeps for it; the presence of a key is
    // the answer to CheckForCustomFormat.
    QMap<QString, QString> customFormats;
    QSet<QString> userCharts;
    QSet<QString> unqualified;
    bool initData = false;
    // Makes the custom format question start another Display while the first is still running.
    bool reenter = false;
    bool cancelCommands = false;
    QString savedFile;
    QStringList events;
};

/** The view bound to a private copy of the seed workbook, with the plan's four charts in its title list. */
struct ViewFixture
{
    // The workbook with its definitions is bound before the titles are loaded, since the title box
    // offers only charts that have a definition or were added by the user.
    ViewFixture() : host(chart)
    {
        chart.resize(700, 480);
        chart.setTempPath(temp.path());
        chart.Init(&seed.master);
        titles = std::make_shared<ChartTitleList>();
        for (const auto& [id, title] : QList<QPair<QString, QString>>{{kHighlights, "Highlights"},
                                                                      {kMarket, "Market Analysis"},
                                                                      {kChartViewSalesChart, "Sales Monthly"},
                                                                      {kCashChart, "Cash"}})
            titles->add(QVariantList{id, title, false}, id);
        chart.LoadTitles(titles);
    }

    // Reads the captions from the tool bar item rather than from the list, so it shows what
    // survived the view's filtering.
    QStringList titleEntries() const
    {
        QStringList captions;
        for (const auto& item : chart.Toolbars().first()->find(QStringLiteral("Title"))->subItems().items())
            captions.append(item->caption());
        return captions;
    }

    // Declaration order matters: members are built from top to bottom and destroyed in reverse.
    // The chart holds a pointer into seed and uses the folder of temp, so both must outlive it,
    // and host needs a finished chart to connect to.
    mastertest::SampleMaster seed;
    QTemporaryDir temp;
    Chart chart;
    Host host;
    ChartTitleListPtr titles;
};

// Returns the folder without a trailing slash, so callers add their own. mkpath creates missing
// parents and also succeeds when the folder already exists.
QString shots()
{
    const QString folder = testsupport::built(QStringLiteral("screenshots/chartview"));
    QDir().mkpath(folder);
    return folder;
}

TEST(ChartView, ShowsEachOfThePlansChartsFromItsDefinitionAndWorkbookRange)
{
    ViewFixture f;
    f.chart.show();
    // Expected chart type and series count for each listed chart; the file name doubles as the
    // label in failure messages.
    const struct
    {
        QString id;
        const char* file;
        int type;
        int series;
    } charts[] = {{kHighlights, "highlights", 12, 3},
                  {kMarket, "market", 13, 4},
                  {kChartViewSalesChart, "sales", 12, 1},
                  {kCashChart, "cash", 12, 1}};
    for (const auto& c : charts) {
        f.host.show(c.id);
        EXPECT_EQ(f.chart.CurrentID().toString(), c.id);
        ChartControl& drawn = *f.chart.chartControl();
        EXPECT_EQ(drawn.GetChartType(), c.type) << c.file;
        EXPECT_EQ(drawn.SeriesCount(), c.series) << c.file;
        EXPECT_EQ(drawn.GetTitleText(), f.titles->item(c.id).value(1).toString());
        EXPECT_FALSE(f.chart.IsDirty().toBool());
        // Runs the event loop briefly so that pending layout and paint work is done before the
        // picture is taken.
        QTest::qWait(20);
        f.chart.grab().save(shots() + u'/' + QString::fromLatin1(c.file) + QStringLiteral(".png"));
    }
    // Cash is the last entry of the table, so it is still the chart on show after the loop.
    EXPECT_EQ(f.chart.chartControl()->PointCount(1), 12) << "the cash balance of twelve months";
}

TEST(ChartView, OffersOnlyChartsWithADefinitionOrAddedByTheUser)
{
    ViewFixture f;
    auto titles = std::make_shared<ChartTitleList>();
    titles->add(QVariantList{kChartViewSalesChart, "Sales Monthly", false}, kChartViewSalesChart);
    // Neither defined in the workbook nor flagged as the user's, so this entry has to vanish from
    // the box.
    titles->add(QVariantList{QStringLiteral("30000000000000000000000000009999"), "Gone", false},
                QStringLiteral("30000000000000000000000000009999"));
    // Has no definition either, but the true in the third cell keeps it.
    titles->add(QVariantList{kUserChart, "My own chart", true}, kUserChart);
    // A row without the third cell counts as not added by the user; Cash stays because it has a
    // definition.
    titles->add(QVariantList{kCashChart, "Cash"}, kCashChart);
    f.chart.LoadTitles(titles);
    EXPECT_EQ(f.titleEntries(), (QStringList{"Sales Monthly", "My own chart", "Cash"}));
}

// The host's handler calls Display for the cash chart in the middle of showing the sales chart.
// Without the guard the nested call would ask about the custom format again and recurse; with it
// the question is logged once and the outer chart wins.
TEST(ChartView, ADisplayStartedInsideADisplayReturnsAtOnce)
{
    ViewFixture f;
    f.host.reenter = true;
    f.host.show(kChartViewSalesChart);
    EXPECT_EQ(f.chart.CurrentID().toString(), kChartViewSalesChart);
    EXPECT_EQ(f.host.events.count(QStringLiteral("CheckForCustomFormat ")), 1);
}

// An id without a definition must change neither the current id nor leave the drawn control
// disabled.
TEST(ChartView, AnUnknownChartLeavesThePreviousOneOnShow)
{
    ViewFixture f;
    f.host.show(kChartViewSalesChart);
    f.host.show(QStringLiteral("30000000000000000000000000009999"));
    EXPECT_EQ(f.chart.CurrentID().toString(), kChartViewSalesChart);
    EXPECT_TRUE(f.chart.chartControl()->isEnabled());
}

TEST(ChartView, PreviousAndNextWalkTheTitleList)
{
    ViewFixture f;
    // The spy also catches the signal raised by showing a chart, so the list expected below mixes
    // shows and actions.
    QSignalSpy changes(&f.chart, &Chart::SelectedItemChange);
    f.host.show(kHighlights);
    Item* previous = f.chart.Toolbars().first()->find(QStringLiteral("Previous"));
    EXPECT_FALSE(previous->isEnabled()) << "the first chart has none before it";
    // Does nothing on the first chart. The mixed spelling of these names also checks that DoAction
    // ignores case, unlike Execute.
    f.chart.DoAction(QStringLiteral("previous"));
    f.chart.DoAction(QStringLiteral("Next"));
    f.host.show(kCashChart);
    f.chart.DoAction(QStringLiteral("next"));
    f.chart.DoAction(QStringLiteral("previous"));
    QStringList keys;
    for (const auto& call : changes)
        keys.append(call.at(0).toString());
    // Highlights and Cash come from the two shows, Market from stepping on from Highlights, and
    // Sales from stepping back from Cash. Previous at the start and next at the end add nothing.
    EXPECT_EQ(keys, (QStringList{kHighlights, kMarket, kCashChart, kChartViewSalesChart}));
    // Stepping back only announced the sales chart, and the host does not answer by displaying it.
    // Cash therefore remains current, and nothing follows it.
    EXPECT_FALSE(f.chart.Toolbars().first()->find(QStringLiteral("Next"))->isEnabled());
}

TEST(ChartView, RenamingInTheTitleBoxRaisesOneItemChanged)
{
    ViewFixture f;
    f.chart.show();
    f.host.show(kChartViewSalesChart);
    auto* box = qobject_cast<QComboBox*>(f.chart.upperToolBar()->widgetOf(QStringLiteral("Title")));
    ASSERT_NE(box, nullptr);
    box->lineEdit()->setFocus();
    // Qt delivers a focus event only when the window is active, which a test run does not
    // guarantee, so the event that begins the edit is sent directly.
    QApplication::sendEvent(box->lineEdit(), new QFocusEvent(QEvent::FocusIn));
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("Monthly sales"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // Both Return and losing the focus can end an edit; the exact list below fails if the second
    // one reports the rename again.
    box->lineEdit()->clearFocus();
    const QStringList renames = f.host.events.filter(QStringLiteral("ItemChanged"));
    EXPECT_EQ(renames, (QStringList{u"ItemChanged " + kChartViewSalesChart + u" title Monthly sales"}));
}

TEST(ChartView, TypingAnotherChartsTitleSwitchesWithoutARename)
{
    ViewFixture f;
    f.chart.show();
    f.host.show(kChartViewSalesChart);
    auto* box = qobject_cast<QComboBox*>(f.chart.upperToolBar()->widgetOf(QStringLiteral("Title")));
    box->lineEdit()->setFocus();
    QApplication::sendEvent(box->lineEdit(), new QFocusEvent(QEvent::FocusIn));
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("Cash"));
    // Checked before Return is pressed: the typed text alone already matches another title and
    // switches.
    EXPECT_TRUE(f.host.events.contains(u"SelectedItemChange " + kCashChart));
    // Return must not take the matched text as a new title for the sales chart.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(f.host.events.filter(QStringLiteral("ItemChanged")).isEmpty());
}

TEST(ChartView, CommandsAreReportedFirstAndTheHostMayCancelThem)
{
    ViewFixture f;
    f.host.show(kChartViewSalesChart);
    f.host.cancelCommands = true;
    f.chart.DoAction(QStringLiteral("Default"));
    f.chart.DoAction(QStringLiteral("HDI_646"));
    // The tag is reported in the spelling the caller used, and the host hears of a command before
    // it takes effect.
    EXPECT_EQ(f.host.events.filter(QStringLiteral("ButtonClicked")),
              (QStringList{"ButtonClicked Default", "ButtonClicked HDI_646"}));
    EXPECT_TRUE(f.host.events.filter(QStringLiteral("ItemChanged")).isEmpty()) << "cancelled";
    f.host.cancelCommands = false;
    f.chart.DoAction(QStringLiteral("Custom"));
    // Choosing the custom format is reported as the property usedefaultformat turning false, and
    // it marks the chart as changed.
    EXPECT_TRUE(f.host.events.contains(u"ItemChanged " + kChartViewSalesChart + u" usedefaultformat false"));
    EXPECT_TRUE(f.chart.IsDirty().toBool());
}

// Execute compares keys by exact case, so "RefreshChart" is ignored while "refreshchart" displays
// the chart again. An unknown chart id yields an empty string, and a refresh with no current chart
// raises no events.
TEST(ChartView, ExecuteKeysAreExactAndUnknownIdsGiveNothing)
{
    ViewFixture f;
    f.host.show(kChartViewSalesChart);
    // Drops the events of the first show, so that what follows can only come from Execute.
    f.host.events.clear();
    f.chart.Execute(QStringLiteral("RefreshChart"));
    EXPECT_TRUE(f.host.events.isEmpty());
    f.chart.Execute(QStringLiteral("refreshchart"));
    EXPECT_EQ(f.host.events.first(), QStringLiteral("CheckForCustomFormat "));
    EXPECT_EQ(f.chart.Execute(QStringLiteral("serializechartdata"), {QStringLiteral("nochart")}).toString(), QString());
    EXPECT_EQ(f.chart.Execute(QStringLiteral("serializechartformat"), {QStringLiteral("nochart")}).toString(), QString());
    f.chart.setCurrentID(QString());
    f.host.events.clear();
    f.chart.Execute(QStringLiteral("refreshchart"));
    EXPECT_TRUE(f.host.events.isEmpty()) << "nothing is current";
}

// Builds a two-row range by hand so that the whole string can be compared. Columns 2 to 4 of rows
// 40 and 41 are the B40:D41 of the defined name, and c - 1 puts 1, 2 and 3 under A, B and C.
TEST(ChartView, SerializesTheChartDataAsOneStringOfRowsAndCells)
{
    ViewFixture f;
    auto& book = f.seed.book();
    const int sheet = book.sheetIndex(QStringLiteral("Sales Forecast"));
    book.setValue(sheet, 40, 2, platform::sheet::Value::fromText(QStringLiteral("A")));
    book.setValue(sheet, 40, 3, platform::sheet::Value::fromText(QStringLiteral("B")));
    book.setValue(sheet, 40, 4, platform::sheet::Value::fromText(QStringLiteral("C")));
    for (int c = 2; c <= 4; ++c)
        book.setValue(sheet, 41, c, platform::sheet::Value::fromNumber(c - 1));
    book.defineName(QStringLiteral("chart_small"), QStringLiteral("'Sales Forecast'!$B$40:$D$41"));
    auto charts = f.seed.master.builder();
    ASSERT_NE(charts, nullptr);
    auto item = charts->chartDefinitions()->Add(QStringLiteral("30000000000000000000000000000900"),
                                                QStringLiteral("Small"),
                                                QStringLiteral("chart_small"));
    // Called again without a master, now that the workbook has gained a name and a definition.
    f.chart.Init();
    EXPECT_EQ(f.chart.Execute(QStringLiteral("serializechartdata"), {QStringLiteral("30000000000000000000000000000900")})
                  .toString(),
              QStringLiteral("<chartdata><![CDATA[<r><c>A</c><c>B</c><c>C</c></r><r><c>1</c><c>2</c><c>3</c></r>]]></chartdata>"));
    const QString format =
        f.chart.Execute(QStringLiteral("serializechartformat"), {QStringLiteral("30000000000000000000000000000900")}).toString();
    EXPECT_TRUE(format.startsWith(QStringLiteral("<chartformat>\r\n\t<titlevisible><![CDATA[true]]></titlevisible>")))
        << format.toStdString();
    EXPECT_TRUE(format.endsWith(QStringLiteral("\r\n</chartformat>")));
}

TEST(ChartView, DefaultAndCustomFormatsSwitchThroughSettingsFiles)
{
    ViewFixture f;
    // The host keeps a custom pie format for the sales chart.
    ChartControl designed;
    // The pie type differs from the sales chart's default 12, so the type alone tells which format
    // was drawn.
    designed.SetChartType(14);
    designed.SetTitleText(QStringLiteral("Sales as I like them"));
    const QString kept = f.temp.filePath(QStringLiteral("kept.s"));
    designed.WriteFormatFile(kept);
    f.host.customFormats.insert(kChartViewSalesChart, kept);

    // Showing asks CheckForCustomFormat, then LoadCustomChart copies the kept file into the folder
    // the view reads from. Only the format comes from that file; the figures still come from the
    // workbook.
    f.host.show(kChartViewSalesChart);
    EXPECT_FALSE(f.chart.UseDefaultFormat());
    EXPECT_TRUE(f.host.events.contains(u"LoadCustomChart " + kChartViewSalesChart));
    EXPECT_EQ(f.chart.chartControl()->GetChartType(), 14) << "drawn from the host's file";
    EXPECT_EQ(f.chart.chartControl()->state().data.columns, 12) << "with the workbook's data";
    EXPECT_TRUE(f.chart.Toolbars().last()->find(QStringLiteral("Designer"))->isEnabled());

    QString written;
    // The path comes back through the argument and the return value tells whether a file was
    // written.
    EXPECT_TRUE(f.chart.SaveChartFormat(written));
    EXPECT_EQ(written, f.chart.TempPath() + QStringLiteral("custom.s"));
    EXPECT_TRUE(QFile::exists(written));

    f.chart.DoAction(QStringLiteral("default"));
    EXPECT_TRUE(f.host.events.contains(u"SaveCustomChart " + kChartViewSalesChart))
        << "the custom format is handed over first";
    EXPECT_TRUE(f.host.events.contains(u"ItemChanged " + kChartViewSalesChart + u" usedefaultformat true"));

    // The host now answers that the chart has no custom format.
    f.host.customFormats.clear();
    f.host.show(kChartViewSalesChart);
    EXPECT_TRUE(f.chart.UseDefaultFormat());
    EXPECT_EQ(f.chart.chartControl()->GetChartType(), 12);
    EXPECT_FALSE(f.chart.Toolbars().last()->find(QStringLiteral("Designer"))->isEnabled());
    // Without removing the earlier file, the last check could not show that the refused save wrote
    // nothing.
    QFile::remove(written);
    EXPECT_FALSE(f.chart.SaveChartFormat(written)) << "nothing is written in the default format";
    EXPECT_FALSE(QFile::exists(f.chart.TempPath() + QStringLiteral("custom.s")));
}

// Covers both meanings of reset. A chart with a definition has its custom format removed by the
// host and is shown again in the default one; a user chart has no default to return to, so the
// stock format is applied to the control.
TEST(ChartView, ResetDropsTheCustomFormatOrAppliesTheStockOne)
{
    ViewFixture f;
    ChartControl designed;
    designed.SetChartType(3);
    const QString kept = f.temp.filePath(QStringLiteral("kept.s"));
    designed.WriteFormatFile(kept);
    f.host.customFormats.insert(kChartViewSalesChart, kept);
    f.host.show(kChartViewSalesChart);
    f.chart.DoAction(QStringLiteral("reset"));
    EXPECT_TRUE(f.host.events.contains(u"RemoveCustomChart " + kChartViewSalesChart));
    EXPECT_TRUE(f.chart.UseDefaultFormat()) << "shown again, the host answered no custom format";

    // A user chart has no range: the stock clustered bars.
    f.host.userCharts.insert(kUserChart);
    f.host.customFormats.insert(kUserChart, kept);
    // Lets the host supply the 3 by 3 array of GetInitData, since no workbook range feeds this
    // chart.
    f.host.initData = true;
    f.host.show(kUserChart);
    EXPECT_EQ(f.chart.CurrentID().toString(), kUserChart);
    EXPECT_EQ(f.chart.chartControl()->DataRowCount(), 2) << "the host's initial data";
    f.chart.DoAction(QStringLiteral("reset"));
    EXPECT_EQ(f.chart.chartControl()->GetChartType(), 12);
    EXPECT_FALSE(f.chart.chartControl()->state().seriesInRows);
}

// Four definitions form one family: their ids differ only in the second digit, and PAVNumber sets
// the role of each. Tabs are shown by view mode, and the host can veto a member through
// ChartQualified.
TEST(ChartView, ViewTabsFollowTheViewModeAndTheHostsAnswer)
{
    ViewFixture f;
    auto* charts = f.seed.master.builder();
    ASSERT_NE(charts, nullptr);
    const QList<QPair<QString, int>> family{{QStringLiteral("30000000000000000000000000000800"), 1},
                                            {QStringLiteral("31000000000000000000000000000800"), 2},
                                            {QStringLiteral("32000000000000000000000000000800"), 3},
                                            {QStringLiteral("34000000000000000000000000000800"), 100}};
    for (const auto& [id, number] : family) {
        auto item = charts->chartDefinitions()->Add(id, u"Family " + id.left(2), QStringLiteral("chart_sales_monthly"));
        ASSERT_TRUE(item);
        item->PAVObject = true;
        item->PAVNumber = number;
        // The two fields are set after Add, so the item is saved once more to store them.
        charts->chartDefinitions()->Save(item);
    }
    f.chart.Init();
    QTabBar* tabs = f.chart.tabStrip();
    // Collects visible tab indexes in ascending order, so the expected lists must name the tabs in
    // that order too.
    auto visible = [&] {
        QList<int> shown;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                shown.append(i);
        }
        return shown;
    };
    f.host.show(QStringLiteral("30000000000000000000000000000800"));
    EXPECT_EQ(visible(), (QList<int>{tc1stYearplanned, tc2ndYearPlanned})) << "view mode 0";
    f.chart.setViewMode(tcvPlanned | tcvActual | tcvVariance);
    // The mode asks for three tabs, but the host refuses the member starting with 32, which leaves
    // planned and actual.
    f.host.unqualified.insert(QStringLiteral("32000000000000000000000000000800"));
    f.host.show(QStringLiteral("31000000000000000000000000000800"));
    EXPECT_EQ(visible(), (QList<int>{tcPlanned, tcActual}));
    EXPECT_EQ(tabs->currentIndex(), int(tcActual)) << "an actual view selects its tab";
    // Created after the last show so that it counts only the click.
    QSignalSpy changes(&f.chart, &Chart::SelectedItemChange);
    // Emitted by hand in place of a mouse click. The view answers by announcing the id of the
    // planned sibling, the one starting with 30.
    emit tabs->tabBarClicked(tcPlanned);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("30000000000000000000000000000800"));
}

TEST(ChartView, PublishesPicturesAndSettingsWithoutTouchingTheShownChart)
{
    ViewFixture f;
    f.host.show(kMarket);
    // A copy taken before publishing, to compare with the control afterwards.
    const platform::chart::ChartState before = f.chart.chartControl()->state();
    const bool defaultFormat = f.chart.UseDefaultFormat();
    // The file extension picks the picture format, and the returned path signals success.
    for (const QString& name : {QStringLiteral("sales.jpg"), QStringLiteral("sales.png"), QStringLiteral("sales.gif"),
                                QStringLiteral("sales.bmp")}) {
        const QString path = f.temp.filePath(name);
        EXPECT_EQ(f.chart.CreatePublishChart(kChartViewSalesChart, path, QString(), true), path) << name.toStdString();
        EXPECT_GT(QFileInfo(path).size(), 100) << name.toStdString();
        QFile::copy(path, shots() + QStringLiteral("/published-") + name);
    }
    const QString component = f.temp.filePath(QStringLiteral("chartcomponent.s"));
    // The ".s" extension writes a settings file instead of a picture. The title argument is
    // omitted here, which hides the title.
    EXPECT_EQ(f.chart.CreatePublishChart(kChartViewSalesChart, component, QString()), component);
    ChartControl read;
    read.ReadFormatFile(component);
    EXPECT_EQ(read.PointCount(1), 12) << "the settings file carries the data";
    EXPECT_FALSE(read.GetTitleVisible()) << "title hidden when not asked for";
    EXPECT_EQ(f.chart.chartControl()->state().chartType, before.chartType);
    EXPECT_EQ(f.chart.chartControl()->state().data.values, before.data.values);
    EXPECT_EQ(f.chart.CurrentID().toString(), kMarket);
    EXPECT_EQ(f.chart.UseDefaultFormat(), defaultFormat);
}

// With the pie's figures all zero, publishing returns an empty name, writes no file and sets
// PublishedWithoutFigures. One figure above zero is enough for a picture, and the next successful
// publish clears the mark.
TEST(ChartView, APieWithoutFiguresPublishesNoPictureAndSaysSo)
{
    ViewFixture f;
    auto& book = f.seed.book();
    const int sheet = book.sheetIndex(QStringLiteral("Sales Forecast"));
    for (int row = 39; row <= 42; ++row)
        book.setValue(sheet, row, 3, platform::sheet::Value::fromNumber(0));
    const QString path = f.temp.filePath(QStringLiteral("market.png"));
    EXPECT_EQ(f.chart.CreatePublishChart(kMarket, path, QString(), true), QString());
    EXPECT_FALSE(QFileInfo::exists(path)) << "no empty circle";
    EXPECT_TRUE(f.chart.PublishedWithoutFigures());

    book.setValue(sheet, 40, 3, platform::sheet::Value::fromNumber(850));
    EXPECT_EQ(f.chart.CreatePublishChart(kMarket, path, QString(), true), path);
    EXPECT_FALSE(f.chart.PublishedWithoutFigures());
}

TEST(ChartView, WithoutANameAMetafileIsPublishedInTheTemporaryFolder)
{
    ViewFixture f;
    // An empty file name makes the view choose one: the temporary folder, the chart id and ".wmf".
    const QString expected = f.chart.TempPath() + kChartViewSalesChart + QStringLiteral(".wmf");
    ASSERT_EQ(f.chart.CreatePublishChart(kChartViewSalesChart, QString(), QString(), true), expected);
    const platform::wmf::Metafile metafile = platform::wmf::Metafile::fromFile(expected);
    ASSERT_TRUE(metafile.isValid());
    EXPECT_FALSE(metafile.isTruncated());
    // A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips. Integer division gives
    // 604 by 348 pixels.
    EXPECT_EQ(metafile.sizeAt(96), QSize(9072 / 15, 5232 / 15)) << "the publishing form's chart, in pixels";
    const QImage played = metafile.toImage(metafile.sizeAt(96));
    played.save(shots() + QStringLiteral("/published-sales-wmf.png"));
    QFile::copy(expected, shots() + QStringLiteral("/published-sales.wmf"));
    // The twelve monthly bars come back as coloured areas, not an empty frame.
    int coloured = 0;
    for (int y = 0; y < played.height(); ++y) {
        for (int x = 0; x < played.width(); ++x) {
            const QColor c = played.pixelColor(x, y);
            // White, grey and black have little or no saturation and do not count; the second
            // condition drops very dark colours. The bool adds 0 or 1.
            coloured += c.saturation() > 80 && c.value() > 60;
        }
    }
    // At 604 by 348 pixels more than 4203 must be coloured, about two percent of the picture.
    EXPECT_GT(coloured, played.width() * played.height() / 50);
}

TEST(ChartView, GanttChartsGrowThreeHundredTwipsARowUpToTwelveThousand)
{
    ViewFixture f;
    int height = 0;
    // The observer is static and captures a local by reference, so it has to be cleared before the
    // test returns. ASSERT macros in between would return early and skip that.
    Chart::setPublishObserver([&](ChartControl& drawn) { height = drawn.height(); });
    // Five milestones: 1500 twips, less than the chart's own 5232.
    f.chart.CreatePublishChart(kGantt, f.temp.filePath(QStringLiteral("gantt.png")), QString(), true);
    EXPECT_EQ(height, 5232 / 15);
    auto& book = f.seed.book();
    const int sheet = book.sheetIndex(QStringLiteral("Milestones"));
    // Adds 45 rows to the five already there. Fifty rows at 300 twips would need 15000, which is
    // cut to 12000, or 800 pixels.
    for (int r = 9; r <= 53; ++r) {
        book.setValue(sheet, r, 1, platform::sheet::Value::fromText(QStringLiteral("Task %1").arg(r)));
        book.setValue(sheet, r, 2, platform::sheet::Value::fromNumber(45300 + r));
        book.setValue(sheet, r, 3, platform::sheet::Value::fromNumber(45310 + r));
    }
    // The name has to be widened, or the added rows stay outside the chart's range. Row 3 holds
    // the headings, leaving rows 4 to 53.
    book.defineName(QStringLiteral("chart_milestones"), QStringLiteral("Milestones!$A$3:$C$53"));
    const QString path = f.temp.filePath(QStringLiteral("gantt-50.png"));
    EXPECT_EQ(f.chart.CreatePublishChart(kGantt, path, QString(), true), path);
    EXPECT_EQ(height, 12000 / 15) << "fifty rows stop at 12000 twips";
    EXPECT_EQ(QImage(path).height(), 12000 / 15);
    Chart::setPublishObserver(nullptr);
}

// The mark set by "publishbw" is used up by one publish: the first picture is drawn with patterns,
// the second without. The observer looks at the control while it is being published.
TEST(ChartView, TheBlackAndWhiteMarkHoldsForTheNextPictureOnly)
{
    ViewFixture f;
    bool patterned = false;
    Chart::setPublishObserver([&](ChartControl& drawn) { patterned = !drawn.state().patterns.isEmpty(); });
    f.chart.Execute(QStringLiteral("publishbw"));
    EXPECT_TRUE(f.chart.PublishBlackAndWhite());
    f.chart.CreatePublishChart(kHighlights, f.temp.filePath(QStringLiteral("bw.png")), QString(), true);
    EXPECT_TRUE(patterned);
    EXPECT_FALSE(f.chart.PublishBlackAndWhite());
    f.chart.CreatePublishChart(kHighlights, f.temp.filePath(QStringLiteral("colour.png")), QString(), true);
    EXPECT_FALSE(patterned);
    Chart::setPublishObserver(nullptr);
}

struct SymbolCase
{
    const char* name;
    QString symbol;
    QString formatSymbol;
};

class CurrencySymbols : public ::testing::TestWithParam<SymbolCase>
{
};

// Puts a backslash before each capital letter from A to Z, so that a number format shows it
// literally, and leaves other characters alone: HK$ becomes \H\K$, while hk$ stays as it is.
TEST_P(CurrencySymbols, TakeTheirNumberFormatForm)
{
    Chart chart;
    chart.Execute(QStringLiteral("initcurrencysymbols"), {GetParam().symbol});
    EXPECT_EQ(chart.CurrencySymbol(), GetParam().symbol);
    EXPECT_EQ(chart.CurrencyFormatSymbol(), GetParam().formatSymbol);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Symbols,
                         CurrencySymbols,
                         ::testing::Values(SymbolCase{"HongKong", "HK$", "\\H\\K$"},
                                           SymbolCase{"NewZealand", "NZ$", "\\N\\Z$"},
                                           SymbolCase{"Rand", "R", "\\R"},
                                           SymbolCase{"Australia", "$A", "$\\A"},
                                           SymbolCase{"Pound", QString(QChar(0xA3)), QString(QChar(0xA3))},
                                           SymbolCase{"LowerCaseKeptAsItIs", "hk$", "hk$"}),
                         testsupport::CaseName{});

TEST(ChartView, ALocaleFileChangesCaptionsTabsAndToolItemsUpToAComment)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Workbook-xx.xml")));
    // These asserts stand before the shared library folder is changed, so an early return cannot
    // leave it pointing at the temporary one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<resources>
  <control id="SSTab1"><item id="TabCaption"><tab id="0"><value>Geplant</value></tab><tab id="3"><value>Jahr 1</value></tab></item></control>
  <section type="toolbar"><item id="Default"><caption>Standard</caption><ToolTipText>Standardformat</ToolTipText></item></section>
  <!-- the walk stops here -->
  <section type="toolbar"><item id="Custom"><caption>Eigenes</caption></item></section>
</resources>)");
    // Closing flushes the text to disk before the view reads the file.
    file.close();
    const QString kept = resourcesGlobal().LibraryFolder();
    resourcesGlobal().setLibraryFolder(folder.path());
    Chart chart;
    // Looks for Workbook-xx.xml in the library folder during this call, so the folder can be
    // restored straight afterwards for the other tests.
    chart.setLocaleID(QStringLiteral("xx"));
    resourcesGlobal().setLibraryFolder(kept);
    EXPECT_EQ(chart.tabStrip()->tabText(0), QStringLiteral("Geplant"));
    EXPECT_EQ(chart.tabStrip()->tabText(3), QStringLiteral("Jahr 1"));
    Item* standard = chart.Toolbars().last()->find(QStringLiteral("Default"));
    EXPECT_EQ(standard->caption(), QStringLiteral("Standard"));
    EXPECT_EQ(standard->toolTip(), QStringLiteral("Standardformat"));
    // The item after the XML comment is not reached, so Custom keeps its built-in caption.
    EXPECT_EQ(chart.Toolbars().last()->find(QStringLiteral("Custom"))->caption(), QStringLiteral("Custom Format"));
}

TEST(ChartView, LaysTheChartOutInAScrollPortOfAtLeastItsOwnSize)
{
    Chart chart;
    // About 333 by 200 pixels, smaller than the 604 by 348 chart, which must keep its size and be
    // scrolled instead of shrunk.
    chart.resize(5000 / 15, 3000 / 15);
    chart.show();
    EXPECT_EQ(chart.chartControl()->size(), QSize(9072 / 15, 5232 / 15));
    chart.setShowTabs(false);
    chart.Toolbars().last()->setVisible(false);
    // Resizing to the same size would send no resize event, so one pixel is added to make the view
    // lay itself out without the tabs and the lower tool bar.
    chart.resize(chart.size() + QSize(1, 1));
    auto* port = chart.findChild<QWidget*>(QStringLiteral("VSViewPort1"));
    EXPECT_EQ(port->y(), chart.upperToolBar()->height()) << "right under the upper tool bar";
    EXPECT_EQ(chart.PublishChartHeight(), 0);
    EXPECT_EQ(chart.PublishChartWidth(), 0);
}

} // namespace
