// Cell formats of user-added tables as `style` elements.
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/CellStyleText.h"

#include "platform/sheet/View.h"
#include "platform/xml/XmlEscape.h"

namespace WXN8_Workbook {

using platform::sheet::BorderStyle;
using platform::sheet::CellFormat;
using platform::sheet::FormatChange;
using platform::xml::XmlNode;
using namespace WorkbookHelper;

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Only the style number of a side is read, so whatever else a border holds enters neither the key
// nor the stored text.
int borderOf(const CellFormat& format, int side)
{
    return int(format.borders[size_t(side)].style);
}

// The leading space lets calls be chained straight after an element name. Values are escaped here,
// so callers pass raw text; escaping it beforehand would escape it twice.
QString attr(const char16_t* name, const QString& value)
{
    return u' ' + QString::fromUtf16(name) + u"=\"" + platform::xml::escapeAttribute(value) + u'"';
}

QString num(qint64 value)
{
    return QString::number(value);
}

} // namespace

namespace CellStyleText {

// The parts are joined in a fixed order without separators: Verdana, size 10, bold, not italic,
// colour 0 starts the key as "Verdana10100". A property left out of this list cannot keep two
// formats apart, so one added to styleText belongs here too.
QString formatKey(const CellFormat& f)
{
    QString key = f.fontName + num(qint64(f.fontSize)) + flag(f.bold) + flag(f.italic) + num(f.fontColor) +
                  num(int(f.horizontal)) + num(int(f.vertical)) + flag(f.wrapText) + BoolToText(f.locked) +
                  BoolToText(f.hidden) + num(borderOf(f, platform::sheet::BorderLeft)) +
                  num(borderOf(f, platform::sheet::BorderRight)) + num(borderOf(f, platform::sheet::BorderTop)) +
                  num(borderOf(f, platform::sheet::BorderBottom)) + num(f.pattern) + num(f.patternForeground) +
                  num(f.patternBackground) + f.numberFormat;
    // Number formats may carry quoted literals; 0"x" enters the key as 0'x'.
    return key.replace(u'"', u'\'');
}

// ReadStyleXML looks these element and attribute names up literally, so a rename has to be made in
// both. It does not read styleid or tempkey.
QString styleText(const CellFormat& f, const QString& styleID, const QString& key)
{
    QString number = f.numberFormat;
    // ReadStyleXML turns the apostrophes back into double quotes, so 0"x" is stored as 0'x' and
    // read as 0"x" again.
    number.replace(u'"', u'\'');
    return u"<style" + attr(u"styleid", styleID) + attr(u"tempkey", key) + u"><font" + attr(u"name", f.fontName) +
           attr(u"size", num(qint64(f.fontSize))) + attr(u"color", num(f.fontColor)) +
           attr(u"bold", BoolToText(f.bold)) + attr(u"italic", BoolToText(f.italic)) + u"/><alignment" +
           attr(u"horizontal", num(int(f.horizontal))) + attr(u"vertical", num(int(f.vertical))) +
           attr(u"wordwrap", BoolToText(f.wrapText)) + u"/><protection" + attr(u"locked", BoolToText(f.locked)) +
           attr(u"hidden", BoolToText(f.hidden)) + u"/><number" + attr(u"format", number) + u"/><border" +
           attr(u"left", num(borderOf(f, platform::sheet::BorderLeft))) +
           attr(u"right", num(borderOf(f, platform::sheet::BorderRight))) +
           attr(u"top", num(borderOf(f, platform::sheet::BorderTop))) +
           attr(u"bottom", num(borderOf(f, platform::sheet::BorderBottom))) + u"/><pattern" +
           attr(u"fill", num(f.pattern)) + attr(u"crforeground", num(f.patternForeground)) +
           attr(u"crbackground", num(f.patternBackground)) + u"/></style>";
}

} // namespace CellStyleText

QString BookviewMaster::CellFormatKey(platform::sheet::View& book)
{
    return CellStyleText::formatKey(book.GetCellFormat().values());
}

// The key is taken as given, not computed from the view's format, so the view must still stand on
// the cell the key was made from.
QString BookviewMaster::WriteStyleXML(platform::sheet::View& book, const QString& styleID, const QString& key)
{
    return CellStyleText::styleText(book.GetCellFormat().values(), styleID, key);
}

// A null node gives no value, while a style element without known children gives a change with
// nothing set. Unknown child elements are skipped.
std::optional<FormatChange> BookviewMaster::ReadStyleXML(const XmlNode& style)
{
    if (style.isNull())
        return std::nullopt;
    FormatChange format;
    const auto number = ReadIntegerAttribute;
    // A missing attribute leaves the setter uncalled, so absent is not the same as false.
    auto boolean = [](const XmlNode& node, const QString& name, auto set) {
        if (node.hasAttribute(name))
            set(TextToBool(node.attribute(name)));
    };
    for (XmlNode child = style.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString tag = child.nodeName();
        if (tag == u"font") {
            ReadFontXML(child, format);
        } else if (tag == u"alignment") {
            number(child, QStringLiteral("horizontal"), [&](qint64 v) {
                // Numbers outside 1 to 7 are dropped before the cast: 0 or 8 sets no alignment.
                if (v >= 1 && v <= 7)
                    format.setHorizontal(platform::sheet::HorizontalAlign(v));
            });
            number(child, QStringLiteral("vertical"), [&](qint64 v) {
                if (v >= 1 && v <= 3)
                    format.setVertical(platform::sheet::VerticalAlign(v));
            });
            boolean(child, QStringLiteral("wordwrap"), [&](bool v) { format.setWrapText(v); });
        } else if (tag == u"protection") {
            boolean(child, QStringLiteral("locked"), [&](bool v) { format.setLocked(v); });
            boolean(child, QStringLiteral("hidden"), [&](bool v) { format.setHidden(v); });
        } else if (tag == u"number") {
            if (child.hasAttribute(QStringLiteral("format")))
                format.setNumberFormat(child.attribute(QStringLiteral("format")).replace(u'\'', u'"'));
        } else if (tag == u"border") {
            static const struct
            {
                const char16_t* name;
                int side;
            } sides[] = {{u"left", platform::sheet::BorderLeft},
                         {u"right", platform::sheet::BorderRight},
                         {u"top", platform::sheet::BorderTop},
                         {u"bottom", platform::sheet::BorderBottom}};
            for (const auto& side : sides) {
                number(child, QString::fromUtf16(side.name), [&](qint64 v) {
                    // Border numbers are clamped where alignments are dropped: 9 becomes 7 and -1
                    // becomes 0.
                    format.setBorder(side.side, BorderStyle(qBound(qint64(0), v, qint64(7))), 0);
                });
            }
            // A border element speaks for all four sides: those without an attribute are also set,
            // with the style the format holds for them at this point.
            for (const auto& side : sides)
                format.setBorder(side.side, format.values().borders[size_t(side.side)].style, 0);
        } else if (tag == u"pattern") {
            // setPattern takes all three parts at once, so each call passes the other two from v.
            // This relies on v following format; with a snapshot, the last call would put the
            // earlier colours back.
            const CellFormat& v = format.values();
            number(child, QStringLiteral("crbackground"), [&](qint64 c) {
                format.setPattern(v.pattern, v.patternForeground, quint32(c));
            });
            number(child, QStringLiteral("crforeground"), [&](qint64 c) {
                format.setPattern(v.pattern, quint32(c), v.patternBackground);
            });
            number(child, QStringLiteral("fill"), [&](qint64 c) {
                format.setPattern(quint8(c), v.patternForeground, v.patternBackground);
            });
        }
    }
    return format;
}

// Works on a copy, so one parsed style can serve many cells with different edges. A border
// argument of 0 keeps the style's own border; others are clamped to 0 to 7, so 9 becomes 7. The
// result goes to the master's own view, at whatever it has selected.
void BookviewMaster::ApplyCellStyle(const FormatChange& format, int leftBorder, int topBorder)
{
    FormatChange change = format;
    if (leftBorder != 0)
        change.setBorder(platform::sheet::BorderLeft, BorderStyle(qBound(0, leftBorder, 7)), 0);
    if (topBorder != 0)
        change.setBorder(platform::sheet::BorderTop, BorderStyle(qBound(0, topBorder, 7)), 0);
    m_view->SetCellFormat(change);
}

} // namespace WXN8_Workbook
