// The chart editor's files: the chart XML, and the laid-out chart as a metafile, JPEG or BMP image.
#include "WXN8_Treechart/DrawTree.h"
#include "WXN8_Treechart/Outline.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/TreeChart.h"
#include "platform/draw/Drawing.h"
#include "platform/files/AtomicFile.h"

#include <QtCore/QFile>
#include <QtGui/QImageWriter>

#include <exception>

namespace WXN8_Treechart {

namespace {

// Loads and saves the chart XML and writes the laid-out chart as an image. SavetoFile handles XML
// itself and passes other types to SaveImagetoFile, which draws the chart into m_hiddenDrawing and
// saves the result. CreatePublishChart does this for a chart given as XML by way of a second
// TreeChart, so the chart being edited stays as it is. Both image methods leave the reason for a
// failed write in m_writeError.
constexpr int JpegQuality = 75;

// Writes the image in that format through a temporary file, so a failed write leaves the old file whole; error
// says why it failed.
bool saveImage(const QImage& image, const QString& path, const char* format, QString& error, int quality = -1)
{
    return platform::files::AtomicFile::save(
        path,
        [&](QIODevice& device) {
            QImageWriter writer(&device, format);
            // The default of -1 keeps the writer's own setting, as for BMP.
            if (quality >= 0)
                writer.setQuality(quality);
            return writer.write(image);
        },
        &error);
}

} // namespace

bool TreeChart::SavetoFile(const QString& TreeChartFilePath, qint16 TreeFileType)
{
    if (TreeFileType == tftXML) {
        // The file is written from m_chart, so text still in the editor has to go in first.
        StoreNodeText();
        return m_chart->SaveFile(TreeChartFilePath);
    }
    return SaveImagetoFile(TreeChartFilePath, TreeFileType);
}

bool TreeChart::Load(const QString& TreeChartFilePath)
{
    try {
        // The old item is dropped before the chart is replaced, so its text is not stored into the
        // new one. The previous chart is gone from here on, even when loading fails.
        m_currentItem.reset();
        m_chart = std::make_unique<TreeChartXML>();
        if (m_chart->LoadFile(TreeChartFilePath))
            m_chart->outline().Refresh();
        RefreshTreeAndDrawing();
        QTreeWidgetItem* first = m_treeView->topLevelItem(0);
        if (!first)
            return false;
        m_treeView->setCurrentItem(first);
        nodeClicked(first);
        return m_currentItem != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

bool TreeChart::SaveImagetoFile(const QString& TreeChartFilePath, qint16 TreeFileType)
{
    m_writeError.clear();
    DrawTree tree;
    tree.setFontName(m_fontName);
    tree.setFontSize(m_fontSize);
    tree.setFontBold(m_bold);
    tree.setFontItalic(m_italic);
    tree.setMargin(0);
    tree.Attach(m_chart->outline().Nodes(), m_hiddenDrawing);
    // The first pass lays the chart out within MaxWidth to measure it; the second draws it at the
    // measured size, with the orientation taken from m_lastVertical.
    tree.setWidth(m_maxWidth);
    bool forceVertical = false;
    tree.Draw(forceVertical);

    tree.setHeight(tree.TreeChartHeight());
    tree.setWidth(tree.TreeChartWidth());
    tree.setVerticalOrientation(m_lastVertical);
    tree.setLockOrientation(true);
    PublishChartHeight = tree.TreeChartHeight();
    PublishChartWidth = tree.TreeChartWidth();
    forceVertical = false;
    tree.Draw(forceVertical);

    // The published sizes are already set here, so a call with an empty path still measures the
    // chart; it answers false with PublishError empty.
    if (TreeChartFilePath.isEmpty() || PublishChartWidth <= 0 || PublishChartHeight <= 0)
        return false;
    switch (TreeFileType) {
    case tftBitmap:
        return saveImage(m_hiddenDrawing->DrawingPicture().convertToFormat(QImage::Format_RGB888),
                         TreeChartFilePath,
                         "bmp",
                         m_writeError);
    case tftJpeg:
        return saveImage(m_hiddenDrawing->DrawingPicture().convertToFormat(QImage::Format_RGB888),
                         TreeChartFilePath,
                         "jpeg",
                         m_writeError,
                         JpegQuality);
    case tftMetafile:
        return platform::files::AtomicFile::save(TreeChartFilePath, m_hiddenDrawing->metafile(), &m_writeError);
    default:
        return false;
    }
}

QString TreeChart::CreatePublishChart(const QString& TreeChartXML,
                                      const QString& ChartFileName,
                                      const QString& FontName,
                                      qint16 FontSize,
                                      qint32* lPublishChartWidth)
{
    m_writeError.clear();
    const QString fontName = FontName.isEmpty() ? m_fontName : FontName;
    const qint16 fontSize = FontSize == 0 ? m_fontSize : FontSize;
    // A missing or zero width becomes m_maxWidth, and the width used is handed back even if
    // nothing is written later.
    qint32 width = lPublishChartWidth && *lPublishChartWidth != 0 ? *lPublishChartWidth : m_maxWidth;
    if (lPublishChartWidth)
        *lPublishChartWidth = width;

    // A name with no extension and no folder names a metafile in the temporary folder.
    QString fileName = ChartFileName;
    QString baseName;
    // "chart1" becomes "chart1.wmf" in TempPath, while "chart1.jpg" has a dot and is taken as a
    // path. An empty name ends the call below with an empty answer.
    if (!fileName.isEmpty() && !fileName.contains(u'.') && !fileName.contains(u'/') && !fileName.contains(u'\\')) {
        baseName = fileName;
        fileName.clear();
    }
    if (fileName.isEmpty()) {
        if (baseName.isEmpty())
            return QString();
        fileName = TempPath() + baseName + QStringLiteral(".wmf");
    }

    TreeChart publisher;
    publisher.setFontName(fontName);
    publisher.setFontSize(fontSize);
    publisher.setFontBold(m_bold);
    publisher.setFontItalic(m_italic);
    publisher.setMaxWidth(width);
    publisher.setTreeXML(TreeChartXML);
    // Only the last three characters count, in any case: "chart1.jpg" gives JPG and a JPEG,
    // "chart1.tif" gives TIF and so a BMP.
    const QString extension = fileName.right(3).toUpper();
    const qint16 type = extension == u"WMF" ? tftMetafile : extension == u"JPG" ? tftJpeg : tftBitmap;
    const bool written = publisher.SaveImagetoFile(fileName, type);
    // The publisher ends with this call, so its sizes and error text are copied for the caller to
    // read here.
    PublishChartHeight = publisher.PublishChartHeight;
    PublishChartWidth = publisher.PublishChartWidth;
    m_writeError = publisher.m_writeError;
    return written ? fileName : QString();
}

} // namespace WXN8_Treechart
