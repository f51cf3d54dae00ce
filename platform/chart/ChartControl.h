#pragma once

#include "platform/chart/ChartOperations.h"
#include "platform/chart/ChartState.h"

#include <QtWidgets/QWidget>

#include <memory>

class QGraphicsScene;
class QGraphicsView;

namespace platform::chart {

class ChartScene;

/**
 * A chart drawn with Qt Charts from a ChartState: bar, line, area, step, combination, horizontal bar, pie, XY,
 * radar, bubble and Gantt charts, the 3-D codes drawn flat with depth. It keeps its state while hidden, draws
 * into pictures at any size, writes and reads its settings file and offers its own data editor, wizard and
 * designer.
 */
class ChartControl : public QWidget, public ChartOperations
{
    Q_OBJECT

public:
    explicit ChartControl(QWidget* parent = nullptr);
    ~ChartControl() override;

    const ChartState& state() const { return m_state; }
    /** Replaces the whole state (the dialogs' OK); raises ChartChanged when byUser. */
    void setState(const ChartState& state, bool byUser = false);
    /** The chart drawn at that size (the control's own size when empty). */
    QImage renderImage(QSize size = QSize()) const;
    bool isBuilding() const { return m_buildMode != 0; }
    bool allowUserChanges() const { return m_allowUserChanges; }
    bool dataEditFlag(int index) const { return m_dataEditFlags.value(index); }
    int startOption() const { return m_startOption; }
    /** The view the chart is drawn in (tests find series and axes through it). */
    QGraphicsView* view() const { return m_view; }

    // ChartOperations
    void ResetToDefaults() override;
    void SetBuildMode(int mode) override;
    void SetRepaint(bool on) override;
    bool GetRepaint() const override { return m_repaint; }
    void Refresh() override;
    void Layout() override;
    void SetChartType(int code) override;
    int GetChartType() const override { return m_state.chartType; }
    void SetStacked(bool stacked) override;
    void SetShowLegend(bool show) override;
    void SetSeriesInRows(bool inRows) override;
    void SetTitleVisible(bool visible) override;
    bool GetTitleVisible() const override { return m_state.title.visible; }
    void SetTitleLocation(int location) override;
    void SetTitleText(const QString& text) override;
    QString GetTitleText() const override { return m_state.title.text; }
    void SetTitleFont(const ChartFont& font) override;
    void SetLegendLocation(int location) override;
    void SetLegendFont(const ChartFont& font) override;
    void SetFootnoteVisible(bool visible) override;
    void SetFootnoteLocation(int location) override;
    void SetFootnoteText(const QString& text) override;
    void SetFootnoteFont(const ChartFont& font) override;
    void SetBackdropFill(int style) override;
    int GetBackdropFill() const override { return m_state.backdropFill; }
    void SetBackdropColour(const QColor& colour) override;
    void SetBackdropGradient(const QColor& from, const QColor& to) override;
    void SetFrameStyle(int style) override;
    void SetFrameColour(const QColor& colour) override;
    void SetFrameWidth(double width) override;
    void HideAxis(int axis) override;
    void SetAxisLabelFormat(int axis, const QString& format) override;
    QString GetAxisLabelFormat(int axis) const override;
    void SetAxisLabelFont(int axis, const ChartFont& font) override;
    void SetAxisLabelPlacement(int axis, bool autoPlacement, bool standingText) override;
    void SetAxisTitle(int axis, const QString& text, double size) override;
    void SetCategoryScale(int axis, bool autoSpacing, bool labelsOnTicks) override;
    void SetAxisCrossing(int axis, bool automatic, int crossingAxis, int index, bool labelsInside) override;
    void SetTickStyle(int axis, int style) override;
    void SetValueScale(int axis, const ValueScale& scale) override;
    ValueScale GetValueScale(int axis) const override;
    void SetDateScale(int axis, bool automatic, double interval) override;
    void SetPlotLayout(const PlotLayout& layout) override;
    int SeriesCount() const override;
    int PointCount(int series) const override;
    void SetSeriesFillColour(int series, const QColor& colour) override;
    void SetPointPattern(int series, int point, const PointPattern& pattern) override;
    void ResetLabels() override;
    void SetGridSize(int rowLabelLevels, int columnLabelLevels, int rows, int columns) override;
    void SetColumnLabel(int column, int level, const QString& text) override;
    void SetRowLabel(int row, int level, const QString& text) override;
    void SetDataValue(int row, int column, double value, bool isNull) override;
    void SetColumnLabelCount(int count) override;
    int DataRowCount() const override { return m_state.data.rows; }
    void ReadFormatFile(const QString& path) override;
    void WriteFormatFile(const QString& path) override;
    void WritePicture(const QString& path, int kind, int option) override;
    void SetAllowUserChanges(bool allow) override { m_allowUserChanges = allow; }
    void SetAllowUserSelection(bool allow) override { m_allowUserSelection = allow; }
    bool GetAllowUserSelection() const override { return m_allowUserSelection; }
    void SetDataEditFlag(int index, bool on) override { m_dataEditFlags[index] = on; }
    void SetStartOption(int option) override { m_startOption = option; }
    void SetChartEnabled(bool enabled) override { setEnabled(enabled); }
    void EditChartData() override;
    void OpenChartWizard() override;
    void OpenChartDesigner() override;

signals:
    /** The user changed the chart through one of its dialogs. */
    void ChartChanged();
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AxisState& axis(int id);
    const AxisState& axis(int id) const;
    DataGrid& grid() { return m_state.data; }
    void checkRow(int row) const;
    void checkColumn(int column) const;
    /** Marks the picture stale and redraws it unless building or repainting is off. */
    void changed();
    void rebuild() const;

    ChartState m_state;
    int m_buildMode = 0;
    bool m_repaint = true;
    bool m_allowUserChanges = true;
    bool m_allowUserSelection = true;
    QMap<int, bool> m_dataEditFlags;
    int m_startOption = 0;
    QGraphicsView* m_view = nullptr;
    std::unique_ptr<ChartScene> m_scene;
    mutable bool m_stale = true;
};

} // namespace platform::chart
