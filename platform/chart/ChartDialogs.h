#pragma once

#include "platform/chart/ChartState.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWizard>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace platform::chart {

class ChartControl;

/** The chart's own dialogs, run modally on the chart; OK hands the changed state back as a change by the user. */
void runDataEditor(ChartControl& chart);
void runChartWizard(ChartControl& chart);
void runChartDesigner(ChartControl& chart);

/** The data grid: column labels across the top, row labels down the side, values in between (empty: no value). */
class ChartDataEditor : public QDialog
{
    Q_OBJECT

public:
    ChartDataEditor(const ChartState& state, QWidget* parent = nullptr);
    ChartState result() const;

private:
    void resizeGrid();

    ChartState m_state;
    QSpinBox* m_rows;
    QSpinBox* m_columns;
    QTableWidget* m_grid;
};

/** Type, series layout, titles and legend, page by page. */
class ChartWizard : public QWizard
{
    Q_OBJECT

public:
    ChartWizard(const ChartState& state, QWidget* parent = nullptr);
    ChartState result() const;

private:
    ChartState m_state;
    QListWidget* m_types;
    QRadioButton* m_rows;
    QRadioButton* m_columns;
    QCheckBox* m_stacked;
    QLineEdit* m_title;
    QCheckBox* m_legend;
    QLineEdit* m_xTitle;
    QLineEdit* m_yTitle;
};

/** Every look of the chart on four pages: texts, axes, colours, backdrop and frame. */
class ChartDesigner : public QDialog
{
    Q_OBJECT

public:
    ChartDesigner(const ChartState& state, QWidget* parent = nullptr);
    ChartState result() const;
    /** The colour a series will get (what the colour button asks the user for). */
    void setSeriesColour(int series, const QColor& colour);

private:
    QWidget* textsPage();
    QWidget* axesPage();
    QWidget* coloursPage();
    QWidget* backdropPage();
    void showSeriesColours();
    QColor pickColour(const QColor& start);

    ChartState m_state;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_titleVisible = nullptr;
    QComboBox* m_titleLocation = nullptr;
    QDoubleSpinBox* m_titleSize = nullptr;
    QCheckBox* m_legend = nullptr;
    QComboBox* m_legendLocation = nullptr;
    QLineEdit* m_footnote = nullptr;
    QCheckBox* m_footnoteVisible = nullptr;
    QComboBox* m_footnoteLocation = nullptr;
    QLineEdit* m_yFormat = nullptr;
    QCheckBox* m_autoScale = nullptr;
    QDoubleSpinBox* m_minimum = nullptr;
    QDoubleSpinBox* m_maximum = nullptr;
    QSpinBox* m_divisions = nullptr;
    QLineEdit* m_xTitle = nullptr;
    QLineEdit* m_yTitle = nullptr;
    QListWidget* m_series = nullptr;
    QComboBox* m_fill = nullptr;
    QComboBox* m_frame = nullptr;
    QDoubleSpinBox* m_frameWidth = nullptr;
};

} // namespace platform::chart
