#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <utility>

namespace testsupport {

using namespace Qt::StringLiterals;

/** A shape of a slide as written: its frame in points, and for a table its columns and cells. */
struct SlideShape
{
    QString kind; // "sp", "pic" or "graphicFrame"
    QRectF frame;
    QList<double> columns;
    /** Per cell of a table: its grid column, its span, its text and its type in points. */
    struct Cell
    {
        int column = 0;
        int span = 1;
        QString text;
        double size = 0;
        bool bold = false;
        QString font;
    };
    QList<Cell> cells;
    /** Per text paragraph: "number", "bullet" or "" and its text. */
    QList<std::pair<QString, QString>> paragraphs;
};

inline QList<SlideShape> slideShapes(const QByteArray& slide)
{
    QList<SlideShape> shapes;
    QXmlStreamReader xml(slide);
    int depth = 0;
    int shapeDepth = -1;
    int column = 0;
    SlideShape::Cell cell;
    bool inCell = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.qualifiedName() == u"a:tc" && inCell) {
                shapes.last().cells << cell;
                column += cell.span;
                inCell = false;
            }
            if (--depth == shapeDepth)
                shapeDepth = -1;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        ++depth;
        const QStringView name = xml.qualifiedName();
        const auto attribute = [&](const char16_t* key) { return xml.attributes().value(QString::fromUtf16(key)); };
        if (shapeDepth < 0 && (name == u"p:sp" || name == u"p:pic" || name == u"p:graphicFrame")) {
            shapes << SlideShape{};
            shapes.last().kind = name.mid(2).toString();
            shapeDepth = depth - 1;
        } else if (shapeDepth >= 0 && name == u"a:off" && shapes.last().frame.isNull()) {
            shapes.last().frame.moveTo(attribute(u"x").toDouble() / 12700, attribute(u"y").toDouble() / 12700);
        } else if (shapeDepth >= 0 && name == u"a:ext" && shapes.last().frame.isEmpty()) {
            shapes.last().frame.setSize(
                QSizeF(attribute(u"cx").toDouble() / 12700, attribute(u"cy").toDouble() / 12700));
        } else if (name == u"a:gridCol") {
            shapes.last().columns << attribute(u"w").toDouble() / 12700;
        } else if (name == u"a:tr") {
            column = 0;
        } else if (name == u"a:tc") {
            if (attribute(u"hMerge") == u"1" || attribute(u"vMerge") == u"1") {
                ++column;
                continue;
            }
            cell = SlideShape::Cell{};
            cell.column = column;
            cell.span = qMax(1, attribute(u"gridSpan").toInt());
            inCell = true;
        } else if (name == u"a:rPr" && inCell && attribute(u"sz").toDouble() > 0) {
            cell.size = attribute(u"sz").toDouble() / 100;
            cell.bold = cell.bold || attribute(u"b") == u"1";
        } else if (name == u"a:latin" && inCell) {
            cell.font = attribute(u"typeface").toString();
        } else if (name == u"a:t") {
            const QString text = xml.readElementText();
            --depth;
            if (inCell)
                cell.text += text;
            else if (!shapes.isEmpty() && !shapes.last().paragraphs.isEmpty())
                shapes.last().paragraphs.last().second += text;
        } else if (name == u"a:p" && !inCell && !shapes.isEmpty()) {
            shapes.last().paragraphs << std::make_pair(QString(), QString());
        } else if ((name == u"a:buAutoNum" || name == u"a:buChar") && !inCell) {
            shapes.last().paragraphs.last().first = name == u"a:buAutoNum" ? u"number"_s : u"bullet"_s;
        }
    }
    return shapes;
}

/** The metrics of a cell's font at 100 pixels to the em (Arial where it names none). */
inline QFontMetricsF cellMetrics(const SlideShape::Cell& cell)
{
    QFont font(cell.font.isEmpty() ? QStringLiteral("Arial") : cell.font);
    font.setPixelSize(100);
    font.setBold(cell.bold);
    return QFontMetricsF(font);
}

/** The widest word of a cell in the type and font the slide gives it, in points. */
inline double widestWord(const SlideShape::Cell& cell)
{
    const QFontMetricsF metrics = cellMetrics(cell);
    double widest = 0;
    for (const QString& word : QString(cell.text).replace(QChar(0xA0), u' ').split(u' ', Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word) * cell.size / 100);
    return widest;
}

/** A cell's whole text on one line in the type and font the slide gives it, in points. */
inline double lineWidth(const SlideShape::Cell& cell)
{
    return cellMetrics(cell).horizontalAdvance(QString(cell.text).replace(QChar(0xA0), u' ').trimmed()) * cell.size /
           100;
}

/** Whether two frames share more than a hairline. */
inline bool overlap(const QRectF& a, const QRectF& b)
{
    return a.intersected(b).width() > 0.5 && a.intersected(b).height() > 0.5;
}

} // namespace testsupport
