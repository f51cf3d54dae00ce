#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_App::Publish {

/**
 * What publishing asks of the tree chart editor that draws organisation charts and strategy pyramids: a picture
 * file of a chart's XML, its seed XML and chart-kind title, and the size of the last picture (twips). The tree
 * chart binding hands the editor over; the members keep the editor's own names.
 */
class TreeChartControl
{
public:
    virtual ~TreeChartControl() = default;

    /** Draws the chart into a file (a bare name: a metafile in the editor's temporary folder); the path written. */
    virtual QString CreatePublishChart(const QString& TreeChartXML,
                                       const QString& ChartFileName,
                                       const QString& FontName = QString(),
                                       qint16 FontSize = 0,
                                       qint32* lPublishChartWidth = nullptr) = 0;
    /** "getseedxml" (true: an organisation chart) and "getorgcharttitle". */
    virtual QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) = 0;
    virtual qint32 PublishChartHeight() const = 0;
    virtual qint32 PublishChartWidth() const = 0;
    /** Why the last CreatePublishChart could not write its file ("No space left on device"); empty when it did. */
    virtual QString PublishError() const = 0;
};

} // namespace WXN8_App::Publish
