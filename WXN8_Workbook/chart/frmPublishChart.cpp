/*
 * Holds the chart on a white form while it is published and writes it to a file. The caller
 * formats and fills the chart, sets ChartFileName and perhaps beforeWriting, then calls either
 * Init, to write without showing the form, or showWhileDrawing, whose showEvent queues Init. Init
 * works once per form, and a failed write leaves its text in WriteError.
 */
#include "WXN8_Workbook/chart/frmPublishChart.h"

#include "WXN8_Workbook/chart/ChartRendering.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "platform/chart/ChartControl.h"
#include "platform/com/ComError.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTimer>

namespace WXN8_Workbook {

namespace {

// 15 twips make a pixel at 96 dots per inch. The division drops the remainder: 9084 gives 605 and
// 5268 gives 351.
int frmPublishChartPixels(int twips)
{
    return twips / 15;
}

} // namespace

frmPublishChart::frmPublishChart(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPublishChart"));
    setWindowTitle(workbookText(QStringLiteral("caption_renderingchart"), QStringLiteral("Rendering Chart...")));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(frmPublishChartPixels(9084), frmPublishChartPixels(5268));
    m_chart = new platform::chart::ChartControl(this);
    m_chart->setObjectName(QStringLiteral("VtChart1"));
    m_chart->setGeometry(0, 0, frmPublishChartPixels(9072), frmPublishChartPixels(m_chartHeight));
    m_chart->SetStartOption(0);
}

frmPublishChart::~frmPublishChart() = default;

void frmPublishChart::grow(int twips)
{
    m_chartHeight += twips;
    resize(width(), height() + frmPublishChartPixels(twips));
    // Sized from the running total in twips, so repeated calls do not add up rounding losses in
    // the chart's height.
    m_chart->resize(m_chart->width(), frmPublishChartPixels(m_chartHeight));
}

void frmPublishChart::Init()
{
    if (m_activated)
        return;
    // Set before the work, so a failed attempt is not repeated by a later showing.
    m_activated = true;
    try {
        if (m_chart->GetChartType() == 21) {
            m_chart->Refresh();
            ChartRendering::AdjustGanttAxes(*m_chart);
        }
        m_chart->SetBuildMode(0);
        m_chart->SetRepaint(true);
        if (beforeWriting)
            beforeWriting(*m_chart);
        m_chart->Refresh();
        CreateChartFile();
    } catch (const std::exception&) {
    }
    hide();
}

bool frmPublishChart::CreateChartFile()
{
    WriteError.clear();
    try {
        m_chart->Refresh();
        // Lower case serves the comparison only; the file is written under the name as given.
        const QString name = ChartFileName.toLower();
        if (name.endsWith(u".s"))
            m_chart->WriteFormatFile(ChartFileName);
        else if (name.endsWith(u"wmf"))
            m_chart->WritePicture(ChartFileName, platform::chart::PictureMetafile, 0);
        else if (name.endsWith(u"jpg"))
            m_chart->WritePicture(ChartFileName, platform::chart::PictureJpeg, 65);
        else
            m_chart->WritePicture(ChartFileName, platform::chart::PictureRaster, 0);
        return true;
    } catch (const com::ComError& error) {
        WriteError = error.description();
    } catch (const std::exception& error) {
        WriteError = QString::fromUtf8(error.what());
    }
    return false;
}

void frmPublishChart::showWhileDrawing()
{
    setModal(true);
    exec();
}

void frmPublishChart::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation draws and writes, then the form hides itself.
    QTimer::singleShot(0, this, [this] {
        // Init normally hides the form, which ends exec(). If it had already run, it returns at
        // once and accept() closes the form instead.
        Init();
        if (isVisible())
            accept();
    });
}

} // namespace WXN8_Workbook
