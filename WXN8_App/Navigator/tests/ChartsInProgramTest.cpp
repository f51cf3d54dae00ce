// Charts in the running program: the real application, main window, navigator and plan document on the sample
// edition, each chart opened from the outline, and the chart host answering the workspace for its chart.
#include "ProgramInProcess.h"

#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/PageView/ChartWrap.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/TableWrap.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/dialogs/frmPropsItem.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/chart/ChartControl.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Screenshot.h"

#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

// Runs during static initialisation, before main and so before an application object made there.
// The comma expression turns the call into a value that a constant can be initialised with.
const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kSalesTable = u"20000000000000000000000000000400"_s;
// The same id as the SalesMonthly entry of kCharts; the two must change together.
const QString kSalesChart = u"30000000000000000000000000000400"_s;

// A chart the sample edition is expected to hold. The name also serves as the screenshot's file
// name, while the title has to match the drawn text exactly, as in "MarketAnalysis" and "Market
// Analysis".
struct SampleChart
{
    const char* name;
    const char* id;
    const char* title;
};
using testsupport::PrintTo;

// The order counts: the test that sends Next from the sales chart at index 2 expects to arrive at
// index 3.
const SampleChart kCharts[] = {
    {"Highlights", "30000000000000000000000000000100", "Highlights"},
    {"MarketAnalysis", "30000000000000000000000000000200", "Market Analysis"},
    {"SalesMonthly", "30000000000000000000000000000400", "Sales Monthly"},
    {"Cash", "30000000000000000000000000001100", "Cash"},
};

/** The sample edition's program with its main window, on a fresh machine, over a plan file of the sample edition. */
class ChartsInTheProgram : public testing::Test
{
protected:
    // The edition is registered and the plan and its workbook are in place before the program
    // starts. The plan is a copy of the edition's default file, so tests may change and save it.
    void SetUp() override
    {
        ASSERT_TRUE(kEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.path("work") + u"/bakery.sbp"_s;
        QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);
        // QFile::copy takes over the source's permissions, so a read-only sample would give a plan
        // that the saving tests could not write.
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        // The charts draw the bakery's figures.
        ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
        program = std::make_unique<programtest::ProgramInProcess>(machine);
        app = program->app.get();
        ASSERT_TRUE(program->open(plan));
        window()->resize(1100, 760);
        // The tests send mouse and key events and measure widgets, which needs a window that is
        // really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    void TearDown() override
    {
        // A borrowed pointer into program, cleared before its owner goes.
        app = nullptr;
        program.reset();
    }

    WXN8_App::Desktop::frmMain* window() const { return program->window(); }
    WXN8_App::PageView::Workspace* workspace() const { return window()->PageView()->GetWorkspace(); }
    WXN8_App::PageView::ChartWrap* chartHost() const
    {
        // Null when the workspace's chart editor is absent or of another class. chart() and
        // drawn() follow this pointer untested, so a chart has to be opened before they are used.
        return qobject_cast<WXN8_App::PageView::ChartWrap*>(workspace()->GetChartEditor());
    }
    WXN8_Workbook::Chart* chart() const { return chartHost()->ChartEditor(); }
    platform::chart::ChartControl* drawn() const { return chart()->chartControl(); }
    void click(const QString& id) { program->click(id); }
    std::shared_ptr<WXN8_PlanData::ChartItem> chartItem(const QString& id) const
    {
        return app->Document()->Plandata()->Data()->Charts()->Item(id);
    }
    /** The main window saved as a picture in the build folder, once the instruction page has painted. */
    bool shot(const QString& name) const
    {
        return testsupport::saveScreenshot(*window(), u"charts-in-program/"_s + name);
    }

    // Declared ahead of program, which is built on it: members are destroyed in reverse order, so
    // the machine outlives the program even when TearDown does not run.
    shelltest::ShellMachine machine;
    QString plan;
    std::unique_ptr<programtest::ProgramInProcess> program;
    Application* app = nullptr;
};

class EachSampleChart : public ChartsInTheProgram, public testing::WithParamInterface<SampleChart>
{
};

TEST_P(EachSampleChart, OpensFromTheOutlineDrawnInTheMainWindow)
{
    const SampleChart& c = GetParam();
    click(QString::fromLatin1(c.id));
    ASSERT_NE(chartHost(), nullptr);
    EXPECT_TRUE(chartHost()->isVisible());
    EXPECT_EQ(chart()->CurrentID().toString(), QString::fromLatin1(c.id));
    EXPECT_EQ(drawn()->GetTitleText(), QString::fromLatin1(c.title));
    EXPECT_GT(drawn()->DataRowCount(), 0) << "the chart holds the plan's figures";
    // The limits lie well below the window's 1100 by 760; they catch a chart that was never laid
    // out and leave room for changes to the panes around it.
    EXPECT_GT(drawn()->width(), 400);
    EXPECT_GT(drawn()->height(), 250);
    EXPECT_TRUE(shot(QString::fromLatin1(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Sample, EachSampleChart, testing::ValuesIn(kCharts), testsupport::CaseName{});

// Edits one table cell between two openings of the chart and compares the chart's figures, so the
// typed value has to pass through the workbook into a chart that was already shown once.
TEST_F(ChartsInTheProgram, ASalesFigureChangedInTheTableMovesTheBarOfTheSalesChart)
{
    click(kSalesChart);
    const QList<double> before = drawn()->state().data.values;
    ASSERT_FALSE(before.isEmpty());
    // The picture is kept besides the figures, because new figures alone would not prove that the
    // chart was painted again.
    const QImage drawnBefore = drawn()->renderImage();

    click(kSalesTable);
    auto* tables = qobject_cast<WXN8_App::PageView::TableWrap*>(workspace()->GetTableEditor());
    ASSERT_NE(tables, nullptr);
    auto* grid = tables->TableEditor()->Workbook();
    // The click goes to the viewport, so the viewport's offset within the grid is taken off the
    // cell's centre: a centre at (300, 120) with the viewport at (40, 20) is clicked at (260,
    // 100).
    const QPoint march = grid->cellRect(5, 5).center() - grid->viewport()->geometry().topLeft();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, march);
    QTest::keyClicks(grid, u"4000"_s);
    // Return finishes the entry, so that the figure is in the cell before the chart is opened
    // again.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(shot(u"SalesForecast-march-typed"_s));

    click(kSalesChart);
    EXPECT_EQ(chart()->CurrentID().toString(), kSalesChart);
    const QList<double> after = drawn()->state().data.values;
    ASSERT_EQ(after.size(), before.size());
    // Collecting every changed position, instead of looking at March alone, also catches a figure
    // that moved where it should not.
    QList<qsizetype> moved;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after[i] != before[i])
            moved << i;
    }
    ASSERT_EQ(moved.size(), 1) << "March alone changed";
    EXPECT_EQ(moved[0], 2) << "the plan's third month";
    // The figure rises by 3020 loaves, which at 5 each makes 15100. The doubles are compared
    // exactly, which works because the amounts are whole numbers.
    EXPECT_EQ(after[moved[0]] - before[moved[0]], (4000 - 980) * 5.0) << "March held 980 loaves at $5";
    EXPECT_NE(drawn()->renderImage(), drawnBefore) << "the bar is drawn anew";
    EXPECT_TRUE(shot(u"SalesMonthly-after-march"_s));
}

TEST_F(ChartsInTheProgram, ThePropertiesToolOpensTheChartsDialog)
{
    click(kSalesChart);
    ASSERT_FALSE(chart()->UseBuilder());
    QStringList seen;
    // The hook answers the dialog for the user. It is set before the tool is clicked, because the
    // dialog comes up while the click is still being handled.
    WXN8_Document::DocumentHooks::current().showProperties = [&](WXN8_Workbook::frmPropsItem& dialog) {
        seen << dialog.windowTitle();
        dialog.titleBox()->setText(u"Sales by month"_s);
        dialog.okButton()->click();
    };
    platform::commandbar::CommandBar& bar = *chart()->Toolbars().first();
    ASSERT_TRUE(bar.click(&bar.item(u"properties"_s)));
    // Comparing the whole list also proves that the dialog came up exactly once.
    EXPECT_EQ(seen, QStringList{u"Chart Properties and Notes"_s});
    EXPECT_EQ(chartItem(kSalesChart)->Title(), u"Sales by month"_s);
}

// One way to the Properties dialog. Without fromMenu, the item also decides which view's tool is
// used: the chart's for kSalesChart, the table's for anything else.
struct PropertiesOwnerCase
{
    const char* name;
    QString item;
    bool fromMenu; // Edit, Properties instead of the view's own tool
};

class PropertiesDialogOwner : public ChartsInTheProgram, public testing::WithParamInterface<PropertiesOwnerCase>
{
};

// A dialog without an owner may open behind the main window, where no click reaches it while it holds the program.
TEST_P(PropertiesDialogOwner, TheDialogOpensOverTheMainWindow)
{
    const PropertiesOwnerCase& c = GetParam();
    click(c.item);
    QWidget* owner = nullptr;
    QWindow* transientParent = nullptr;
    bool shown = false;
    WXN8_Document::DocumentHooks::current().showProperties = [&](WXN8_Workbook::frmPropsItem& dialog) {
        // The dialog may be parented to some inner widget; what counts is the top-level window
        // that widget belongs to.
        owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
        // The native window, and with it the transient parent, can be relied on only after the
        // dialog has been shown, so the hook shows it and waits before reading them.
        dialog.show();
        shown = QTest::qWaitForWindowExposed(&dialog);
        transientParent = dialog.windowHandle() ? dialog.windowHandle()->transientParent() : nullptr;
        testsupport::saveScreenshot(dialog, u"charts-in-program/properties-"_s + QLatin1StringView(c.name));
        // Closes the dialog without taking anything over, so the plan stays as it was and the
        // command that opened it can return.
        dialog.reject();
    };
    if (c.fromMenu) {
        program->pick(u"Desktop_Edit"_s, u"Edit_Properties"_s);
    } else if (c.item == kSalesChart) {
        platform::commandbar::CommandBar& bar = *chart()->Toolbars().first();
        ASSERT_TRUE(bar.click(&bar.item(u"properties"_s)));
    } else {
        auto* host = qobject_cast<WXN8_App::PageView::TableWrap*>(workspace()->GetTableEditor());
        ASSERT_NE(host, nullptr);
        // The table's tool is pressed with a mouse event on its own widget, so the tool bar's
        // handling of the click is covered too; the chart's tool is clicked through its command
        // bar.
        QWidget* tool = host->TableEditor()->toolBarView()->widgetOf(u"properties"_s);
        ASSERT_NE(tool, nullptr);
        QTest::mouseClick(tool, Qt::LeftButton);
    }
    // If no dialog came up, shown is still false and owner still null, so the case fails instead
    // of passing unnoticed.
    EXPECT_TRUE(shown);
    EXPECT_EQ(owner, window());
    EXPECT_EQ(transientParent, window()->windowHandle());
}

// The ids are copied from kSalesChart and kSalesTable during static initialisation. This works
// because they are defined further up in the same file; constants from another file might not be
// ready yet.
const PropertiesOwnerCase kPropertiesOwnerCases[] = {
    {"ChartTool", kSalesChart, false},
    {"ChartMenu", kSalesChart, true},
    {"TableTool", kSalesTable, false},
    {"TableMenu", kSalesTable, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, PropertiesDialogOwner, testing::ValuesIn(kPropertiesOwnerCases), testsupport::CaseName{});

// Ties the wording of the instruction page to the captions on the buttons: renaming a button
// without changing the text, or the reverse, fails here.
TEST_F(ChartsInTheProgram, TheInstructionsNameTheChartViewsButtonsForTypeAndColours)
{
    click(kSalesChart);
    WXN8_HTMLViewer::HTMLViewer* viewer = window()->PageView()->GetInstructions()->GetHTMLView();
    QString text;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The page loads in the background, so document and body may be null at first. The
            // check is repeated for up to 30 seconds, until the chart's title appears; text stays
            // outside the lambda for the checks that follow.
            const auto document = viewer->view()->document();
            const auto body = document ? document->object(u"body"_s) : nullptr;
            // simplified() turns line breaks and runs of blanks into single spaces, so a caption
            // is found even where the page wraps it.
            text = body ? com::CStr(body->get(u"innerText"_s)).simplified() : QString();
            return text.contains(u"Sales Monthly"_s);
        },
        30000))
        << text.toStdString();
    // The chart type is chosen in Chart Wizard and the colours in Chart Designer; Properties holds title and notes.
    const auto bars = chart()->Toolbars();
    ASSERT_EQ(bars.size(), 2);
    platform::commandbar::CommandBar& lower = *bars.at(1);
    EXPECT_TRUE(text.contains(lower.item(u"Custom"_s).caption())) << text.toStdString();
    // Format and Designer are expected to be enabled only after Custom has been clicked, so the
    // click comes before the loop.
    ASSERT_TRUE(lower.click(&lower.item(u"Custom"_s)));
    for (const char* key : {"Format", "Designer"}) {
        const platform::commandbar::Item& button = lower.item(QString::fromLatin1(key));
        EXPECT_TRUE(button.isEnabled()) << key;
        EXPECT_TRUE(text.contains(button.caption())) << key << ": " << text.toStdString();
    }
    // The search covers the whole page, so even a passing mention of the word fails.
    EXPECT_FALSE(text.contains(u"Properties"_s)) << text.toStdString();
    EXPECT_TRUE(shot(u"SalesMonthly-instructions"_s));
}

// Puts the host's questions to one chart in three states: with no properties of its own, with its
// own help id and instructions, and with a help id that is no number. Then it checks the list of
// items and the Next command.
TEST_F(ChartsInTheProgram, TheHostAnswersForTheShownChartAndHandsItsCommandsOn)
{
    click(kSalesChart);
    auto* host = chartHost();
    EXPECT_EQ(host->HelpID(), WXN8_App::PageView::ChartWrap::kDefaultHelpID);
    EXPECT_TRUE(host->CustomBehavior().isNull()) << "the sample's charts carry no instructions of their own";
    EXPECT_TRUE(host->HasChanged());
    EXPECT_FALSE(host->IsFirstFocus());
    EXPECT_FALSE(host->ShowContextHelp());

    const auto charts = app->Document()->Plandata()->Data()->Charts();
    auto item = chartItem(kSalesChart);
    item->OtherProperty()->Add(u"instructionsandexamples"_s, u"<p>Show each month beside last year's.</p>"_s);
    item->OtherProperty()->Add(u"helpid"_s, 4711);
    // The chart is not opened again after the save, so the new answers show that the host looks at
    // the plan's item when asked and does not keep what it found on opening.
    charts->Save(item);
    EXPECT_EQ(host->HelpID(), 4711);
    EXPECT_EQ(host->CustomBehavior().xml(), u"<p>Show each month beside last year's.</p>"_s);
    // Text that is no number must lead back to the default help id, not to 0 or an error.
    item->OtherProperty()->Item(u"helpid"_s)->setValue(u"not a number"_s);
    charts->Save(item);
    EXPECT_EQ(host->HelpID(), WXN8_App::PageView::ChartWrap::kDefaultHelpID);

    const QVariantMap items = host->AvailableItems();
    // Looks each sample chart up by its id, so further items in the map would not fail the test.
    for (const SampleChart& c : kCharts)
        EXPECT_EQ(items.value(QString::fromLatin1(c.id)).toString(), QString::fromLatin1(c.title)) << c.name;

    QStringList clicks;
    QObject::connect(chart(), &WXN8_Workbook::Chart::ButtonClicked, [&](const QString& tag, bool&) { clicks << tag; });
    host->DoAction(u"Next"_s, 5);
    EXPECT_EQ(clicks, QStringList{u"Next"_s}) << "the key goes on as written";
    // SalesMonthly stands at index 2, so one step on is Cash at index 3.
    EXPECT_EQ(chart()->CurrentID().toString(), QString::fromLatin1(kCharts[3].id)) << "the next chart of the list";
    EXPECT_TRUE(chartHost()->isVisible());
}

// One way to rename a chart. The two flags are independent, and kChartRenames runs all four
// combinations.
struct ChartRenameCase
{
    const char* name;
    bool titleBox;     // typed into the chart's title box; otherwise given in Chart Properties
    bool customFormat; // the chart's own format, saved with the plan, in place of the default one
};

class ChartRename : public ChartsInTheProgram, public testing::WithParamInterface<ChartRenameCase>
{
protected:
    QString outlineTitle(const QString& id) const
    {
        // A failed lookup becomes a marker text, so a lost outline item shows up as a readable
        // mismatch in the comparison instead of an exception that ends the test.
        try {
            const auto node = app->Document()->Plandata()->Outline()->QualifiedItems()->Item(id);
            return node ? node->Title() : QString();
        } catch (const std::exception&) {
            return u"<not in the outline>"_s;
        }
    }
};

// A chart's new title names its outline item, and both stay after the plan is saved and opened again.
TEST_P(ChartRename, TheNewTitleStaysAfterSaveAndReopen)
{
    const ChartRenameCase& c = GetParam();
    const QString title = u"Monthly sales, first year"_s;
    click(kSalesChart);
    if (c.customFormat) {
        // The last tool bar is the lower one, with Custom; the properties tool used further down
        // sits on the first.
        platform::commandbar::CommandBar& lower = *chart()->Toolbars().last();
        ASSERT_TRUE(lower.click(&lower.item(u"Custom"_s)));
        // Leaving for the table and coming back means the rename starts from the chart as opened
        // with its own format, not from the state right after the click.
        click(kSalesTable);
        click(kSalesChart);
    }
    if (c.titleBox) {
        auto* box = qobject_cast<QComboBox*>(chart()->upperToolBar()->widgetOf(u"Title"_s));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->lineEdit(), nullptr);
        box->lineEdit()->setFocus();
        // Lets the focus change be handled before the text is selected; the selection then makes
        // the typed title replace the old one instead of being added to it.
        QApplication::processEvents();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), title);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    } else {
        WXN8_Document::DocumentHooks::current().showProperties = [&](WXN8_Workbook::frmPropsItem& dialog) {
            dialog.titleBox()->setText(title);
            dialog.okButton()->click();
        };
        platform::commandbar::CommandBar& bar = *chart()->Toolbars().first();
        ASSERT_TRUE(bar.click(&bar.item(u"properties"_s)));
    }
    EXPECT_EQ(outlineTitle(kSalesChart), title);
    // Showing the chart again could write an old title back if the new one had reached only the
    // view or only the plan, so the outline and the drawing are both checked after a round trip.
    click(kSalesTable);
    click(kSalesChart);
    EXPECT_EQ(outlineTitle(kSalesChart), title) << "shown again in this session";
    EXPECT_EQ(drawn()->GetTitleText(), title) << "drawn over the chart";

    ASSERT_TRUE(app->SavePlan(QString(), true));
    app->ClosePlan();
    // Started again on the saved plan.
    app = nullptr;
    // The old program has to be gone before make_unique builds the next; assigning straight away
    // would construct the second while the first still existed.
    program.reset();
    program = std::make_unique<programtest::ProgramInProcess>(machine);
    app = program->app.get();
    ASSERT_TRUE(program->open(plan));
    window()->resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    // Checked before anything is clicked, so these titles can only come from the saved file. The
    // same checks follow after the click, because opening the chart might overwrite them.
    EXPECT_EQ(chartItem(kSalesChart)->Title(), title);
    EXPECT_EQ(outlineTitle(kSalesChart), title);
    click(kSalesChart);
    EXPECT_EQ(outlineTitle(kSalesChart), title) << "shown after reopening";
    EXPECT_EQ(chartItem(kSalesChart)->Title(), title);
    EXPECT_EQ(drawn()->GetTitleText(), title) << "drawn over the chart after reopening";
    EXPECT_TRUE(shot(u"renamed-"_s + QLatin1StringView(c.name)));
}

const ChartRenameCase kChartRenames[] = {{"TitleBox", true, false},
                                         {"Properties", false, false},
                                         {"CustomFormatTitleBox", true, true},
                                         {"CustomFormatProperties", false, true}};
INSTANTIATE_TEST_SUITE_P(Cases, ChartRename, testing::ValuesIn(kChartRenames), testsupport::CaseName{});

TEST_F(ChartsInTheProgram, TheChartShownLastIsRememberedWithThePlan)
{
    click(kSalesChart);
    ASSERT_TRUE(app->SavePlan(QString(), true));
    app->ClosePlan();
    // Read as raw bytes, so the test sees what was written and not what the program makes of it on
    // loading.
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains(kSalesChart.toLatin1()));
    const qsizetype at = saved.indexOf("ChartID");
    ASSERT_GE(at, 0) << "the chart shown last is among the plan's settings";
    // The id may be in the file just because the chart belongs to the plan, so the check that
    // counts looks for it within the 200 bytes starting at the first "ChartID".
    EXPECT_TRUE(saved.mid(at, 200).contains(kSalesChart.toLatin1())) << saved.mid(at, 200).toStdString();
}

} // namespace
