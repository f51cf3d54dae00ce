/*
 * Opens the chart's modal dialogs from code, works their widgets by object name and checks what
 * reaches the chart after they close. withDialog carries this: it arranges for a callback to run
 * once the dialog shows, then makes the opening call, which returns after the callback has
 * accepted or rejected the dialog. A spy on ChartChanged counts the signals, so that an accepted
 * dialog counts as one change and a cancelled one as none. The widget names used here must match
 * those in the dialogs.
 */
#include "platform/chart/ChartControl.h"
#include "platform/chart/ChartDialogs.h"

#include "testsupport/Fixtures.h"
#include "testsupport/Modal.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include <functional>

using namespace platform::chart;

namespace {

// Two rows of three columns, with series in rows: sales of 100, 200, 300 and costs of 60, 120,
// 180. The chart gets no title, which the cancel test depends on.
void fill(ChartControl& chart)
{
    chart.SetGridSize(1, 1, 2, 3);
    const char* months[] = {"Jan", "Feb", "Mar"};
    for (int c = 1; c <= 3; ++c)
        chart.SetColumnLabel(c, 1, QString::fromLatin1(months[c - 1]));
    chart.SetRowLabel(1, 1, QStringLiteral("Sales"));
    chart.SetRowLabel(2, 1, QStringLiteral("Costs"));
    for (int c = 1; c <= 3; ++c) {
        chart.SetDataValue(1, c, 100 * c, false);
        chart.SetDataValue(2, c, 60 * c, false);
    }
    chart.SetSeriesInRows(true);
}

/** Runs `open` on the chart and, once the dialog shows, hands it to `drive`, which closes it. */
void withDialog(ChartControl& chart,
                const std::function<void(ChartControl&)>& open,
                const std::function<void(QDialog&)>& drive)
{
    // Lives outside the callback, so it can tell afterwards whether a dialog came up at all.
    // Without it, a call that opens nothing would skip the checks in `drive` and pass unnoticed.
    bool driven = false;
    // Has to be set up before `open`, which doesn't return while the modal dialog is running.
    testsupport::whenModal<QDialog>([&](QDialog* dialog) {
        driven = true;
        drive(*dialog);
    });
    open(chart);
    EXPECT_TRUE(driven);
}

// Saves a picture of the widget as it looks at this moment, so callers place it before or after
// their changes on purpose.
void shoot(QWidget& widget, const QString& name)
{
    const QString folder = testsupport::built(QStringLiteral("screenshots/chart"));
    QDir().mkpath(folder);
    widget.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

TEST(ChartDialogs, TheDataEditorChangesValuesAndLabels)
{
    ChartControl chart;
    fill(chart);
    QSignalSpy changes(&chart, &ChartControl::ChartChanged);
    withDialog(chart, [](ChartControl& c) { c.EditChartData(); }, [](QDialog& dialog) {
        auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("grdData"));
        ASSERT_NE(grid, nullptr);
        shoot(dialog, QStringLiteral("data-editor"));
        // Row 0 and column 0 of the table hold the labels, so table positions equal the chart's
        // own numbers from 1. Cell (0, 1) is the label of column 1, and (1, 2) the value 200 in
        // row 1, column 2.
        grid->item(0, 1)->setText(QStringLiteral("January"));
        grid->item(1, 2)->setText(QStringLiteral("250"));
        grid->item(2, 3)->setText(QString());
        dialog.findChild<QSpinBox*>(QStringLiteral("spnColumns"))->setValue(4);
        // Column 4 exists only after the spin box has gone from 3 to 4. Its cell gets a new item,
        // which the table then owns, rather than relying on one being there.
        grid->setItem(1, 4, new QTableWidgetItem(QStringLiteral("410")));
        dialog.accept();
    });
    // Three edited cells, a new column and its value still make a single signal.
    EXPECT_EQ(changes.size(), 1);
    const DataGrid& data = chart.state().data;
    EXPECT_EQ(data.columns, 4);
    EXPECT_EQ(data.columnLabel(1), QStringLiteral("January"));
    EXPECT_EQ(data.value(1, 2), 250);
    EXPECT_TRUE(data.isNull(2, 3)) << "an emptied cell has no value";
    EXPECT_EQ(data.value(1, 4), 410);
}

TEST(ChartDialogs, TheWizardSetsTypeSeriesAndTitles)
{
    ChartControl chart;
    fill(chart);
    QSignalSpy changes(&chart, &ChartControl::ChartChanged);
    withDialog(chart, [](ChartControl& c) { c.OpenChartWizard(); }, [](QDialog& dialog) {
        dialog.resize(460, 380);
        shoot(dialog, QStringLiteral("wizard"));
        auto* types = dialog.findChild<QListWidget*>(QStringLiteral("lstType"));
        for (int i = 0; i < types->count(); ++i) {
            // Finds the entry by the type code stored with it, not by its place in the list, so
            // the order of the list may change.
            if (types->item(i)->data(Qt::UserRole).toInt() == 3)
                types->setCurrentRow(i);
        }
        dialog.findChild<QRadioButton*>(QStringLiteral("optColumns"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(QStringLiteral("First quarter"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtYTitle"))->setText(QStringLiteral("Dollars"));
        dialog.accept();
    });
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(chart.GetChartType(), 3);
    // fill had put the series in rows; the radio button for columns must turn that around.
    EXPECT_FALSE(chart.state().seriesInRows);
    EXPECT_EQ(chart.GetTitleText(), QStringLiteral("First quarter"));
    EXPECT_EQ(chart.state().axes[AxisY].title, QStringLiteral("Dollars"));
}

// One title before the wizard, one typed into it, and the place where it should end up. The
// chart's title starts as "Sales by month" at the right in all cases.
struct WizardTitleCase
{
    const char* name;
    bool shown;        // the chart's title before the wizard
    const char* typed; // into the wizard's title box
    int location;      // where the title stands afterwards
};

// The title moves to the top when its text is new or when it was hidden before. Accepting the same
// text for a visible title leaves it at the right.
const WizardTitleCase kWizardTitleCases[] = {
    // A chart format with no format of its own puts its title at the right.
    {"ANewTitleGoesAboveTheChart", true, "Monthly sales", LocationTop},
    {"AHiddenTitleShownGoesAboveTheChart", false, "Sales by month", LocationTop},
    {"TheSameTitleStaysWhereItStood", true, "Sales by month", LocationRight},
};

class WizardTitle : public testing::TestWithParam<WizardTitleCase>
{
};

TEST_P(WizardTitle, StandsAboveTheChartWhenTheWizardGivesIt)
{
    ChartControl chart;
    fill(chart);
    chart.SetTitleText(QStringLiteral("Sales by month"));
    // Visibility is set after the text, so that the case decides it whatever setting a text does
    // to it.
    chart.SetTitleVisible(GetParam().shown);
    chart.SetTitleLocation(LocationRight);
    withDialog(chart, [](ChartControl& c) { c.OpenChartWizard(); }, [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(QString::fromUtf8(GetParam().typed));
        dialog.accept();
    });
    EXPECT_TRUE(chart.GetTitleVisible());
    EXPECT_EQ(chart.GetTitleText(), QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(chart.state().title.location, GetParam().location);
}

// The case names are used as test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, WizardTitle, testing::ValuesIn(kWizardTitleCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(ChartDialogs, TheDesignerSetsTextsAxesColoursAndBackdrop)
{
    ChartControl chart;
    fill(chart);
    chart.SetTitleText(QStringLiteral("Sales"));
    QSignalSpy changes(&chart, &ChartControl::ChartChanged);
    withDialog(chart, [](ChartControl& c) { c.OpenChartDesigner(); }, [](QDialog& dialog) {
        shoot(dialog, QStringLiteral("designer"));
        // The choices are made by position, and the checks below fix what a position means: 1 is
        // the bottom for the title, 2 the gradient for the fill and 1 the single frame. Reordering
        // a list breaks this test.
        dialog.findChild<QComboBox*>(QStringLiteral("cboTitleLocation"))->setCurrentIndex(1);
        dialog.findChild<QCheckBox*>(QStringLiteral("chkFootnoteVisible"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("txtFootnote"))->setText(QStringLiteral("Before tax"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtYFormat"))->setText(QStringLiteral("#,##0"));
        // Replaces the automatic scale by a fixed one from 0 to 1000, whose 4 divisions are 250
        // each.
        dialog.findChild<QCheckBox*>(QStringLiteral("chkAutoScale"))->setChecked(false);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("spnMinimum"))->setValue(0);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("spnMaximum"))->setValue(1000);
        dialog.findChild<QSpinBox*>(QStringLiteral("spnDivisions"))->setValue(4);
        // The cast isn't checked at run time; it relies on OpenChartDesigner opening a
        // ChartDesigner. Series 2 is the "Costs" row.
        static_cast<ChartDesigner&>(dialog).setSeriesColour(2, QColor(0, 128, 0));
        dialog.findChild<QComboBox*>(QStringLiteral("cboFill"))->setCurrentIndex(2);
        dialog.findChild<QComboBox*>(QStringLiteral("cboFrame"))->setCurrentIndex(1);
        dialog.accept();
    });
    EXPECT_EQ(changes.size(), 1);
    const ChartState& state = chart.state();
    EXPECT_EQ(state.title.location, LocationBottom);
    EXPECT_TRUE(state.footnote.visible);
    EXPECT_EQ(state.footnote.text, QStringLiteral("Before tax"));
    EXPECT_EQ(state.axes[AxisY].labelFormat, QStringLiteral("#,##0"));
    EXPECT_EQ(state.axes[AxisY].scale, (ValueScale{false, 0, 1000, 4}));
    EXPECT_EQ(state.seriesColours.value(2), QColor(0, 128, 0));
    EXPECT_EQ(state.backdropFill, FillGradient);
    EXPECT_EQ(state.frameStyle, FrameSingle);
}

// The text is typed before the dialog is rejected, so the test shows that edits stay in the dialog
// until it is accepted. The chart's title must still be empty, as fill left it.
TEST(ChartDialogs, CancelChangesNothingAndRaisesNothing)
{
    ChartControl chart;
    fill(chart);
    QSignalSpy changes(&chart, &ChartControl::ChartChanged);
    withDialog(chart, [](ChartControl& c) { c.OpenChartDesigner(); }, [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(QStringLiteral("Changed"));
        dialog.reject();
    });
    EXPECT_EQ(changes.size(), 0);
    EXPECT_TRUE(chart.GetTitleText().isEmpty());
}

} // namespace
