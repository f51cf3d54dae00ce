#pragma once

#include "common/widgets/ResourceReceiver.h"

#include <QtWidgets/QDialog>

#include <functional>

namespace platform::chart {
class ChartControl;
}

namespace WXN8_Workbook {

/**
 * The hidden form a chart is drawn on for publishing: one chart of 9072 x 5232 twips. It is shown only while a
 * custom format or a grown Gantt chart is drawn, and hides again once the file is written.
 */
class frmPublishChart : public QDialog, public common::ResourceReceiver
{
    Q_OBJECT

public:
    explicit frmPublishChart(QWidget* parent = nullptr);
    ~frmPublishChart() override;

    platform::chart::ChartControl* chart() const { return m_chart; }
    QString ChartFileName;
    /** Draws and writes once, then hides the form. */
    void Init();
    /** Writes ChartFileName whole, or leaves it as it was and says why in WriteError: a settings file for ".s",
     *  else a picture by the name's ending. */
    bool CreateChartFile();
    QString WriteError;
    void DeserializeResources(const platform::xml::XmlNode&) override {}
    /** The chart's height in twips. */
    int chartHeight() const { return m_chartHeight; }
    /** Grows the form and its chart by so many twips. */
    void grow(int twips);
    /** Runs before the file is written (the publishing black-and-white mark). */
    std::function<void(platform::chart::ChartControl&)> beforeWriting;
    /** Shows the form modally until Init has run. */
    void showWhileDrawing();

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::chart::ChartControl* m_chart;
    bool m_activated = false;
    int m_chartHeight = 5232;
};

} // namespace WXN8_Workbook
