/*
 * Converts the style part of a spreadsheet to and from a flat list of CellStyle. The file keeps
 * fonts, fills, borders and number formats in separate tables, and each cell format points into
 * them by position. Writing collects the distinct entries into such tables first and then prints
 * them; reading gathers the tables and resolves each cell format as it comes, which relies on the
 * tables standing before the formats. In both directions the position in the list is the style
 * number that cells use, so entries are neither merged nor reordered. Colours are held with red in
 * the lowest byte.
 */
#include "platform/sheet/io/XlsxStyles.h"

#include "platform/sheet/io/XmlOut.h"
#include "platform/sheet/io/XmlPull.h"

#include <QtCore/QHash>

#include <array>
#include <charconv>

namespace platform::sheet::io::XlsxStyles {
namespace {

using namespace Qt::StringLiterals;

// The ids have gaps, so the table is searched by id or by format text and not indexed.
struct Builtin
{
    int id;
    const char* format;
};

// Number formats every reader knows by id; the en-US forms of the locale-dependent ones.
constexpr Builtin kBuiltins[] = {
    {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
    {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/?\?"}, {14, "m/d/yyyy"}, {15, "d-mmm-yy"}, {16, "d-mmm"},
    {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
    {22, "m/d/yyyy h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"},
    {49, "@"},
};

// A pattern's code is its position here, used for both reading and writing. Reordering would
// change the meaning of stored codes, and the value 17 used further down means "gray125".
constexpr std::array<const char*, 19> kPatterns = {
    "none", "solid", "mediumGray", "darkGray", "lightGray", "darkHorizontal", "darkVertical", "darkDown",
    "darkUp", "darkGrid", "darkTrellis", "lightHorizontal", "lightVertical", "lightDown", "lightUp",
    "lightGrid", "lightTrellis", "gray125", "gray0625",
};

// The position is the line style code; 0 means no line. The numbers in readSide must match this
// order.
constexpr std::array<const char*, 8> kBorders = {"", "thin", "medium", "dashed", "dotted", "thick", "double", "hair"};

// The position is the alignment code: 0 is unset and 1 is general. The 6 used for "distributed" in
// read() is "justify" here.
constexpr std::array<const char*, 8> kHorizontal = {"", "general", "left", "center", "right", "fill", "justify",
                                                    "centerContinuous"};
// Position 3, bottom, is what read() falls back to.
constexpr std::array<const char*, 4> kVertical = {"", "top", "center", "bottom"};

// The default indexed palette, as RRGGBB.
constexpr quint32 kPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// The default office theme (lt1, dk1, lt2, dk2 in the order theme indexes use), as RRGGBB.
constexpr quint32 kTheme[12] = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31,
                                0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};

// Swaps red and blue: 0xFF9900 becomes 0x0099FF. Applied twice it gives the first value back, and
// the top byte is dropped.
quint32 fromRgb(quint32 rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// from_chars leaves its target alone when it fails, so the fallback survives unreadable or
// overflowing text without a test.
int toInt(std::string_view text, int fallback = 0)
{
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double toDouble(std::string_view text, double fallback = 0.0)
{
    double value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool toBool(std::string_view text)
{
    return text == "1" || text == "true" || text == "on";
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Gives the position of a name in one of the tables above, so the table doubles as the list of
// codes.
template <size_t N>
int codeOf(const std::array<const char*, N>& names, std::string_view name, int fallback)
{
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i])
            return int(i);
    }
    return fallback;
}

// Reads the colour attributes of a <color>, <fgColor> or <bgColor> element.
quint32 readColor(XmlPull& xml, quint32 fallback)
{
    // Stays at the fallback when the element names no colour or an index outside the tables.
    quint32 color = fallback;
    double tint = 0.0;
    // Attributes are taken in file order, and a later one that sets the colour replaces an earlier
    // one. The tint is just noted, since it may stand before the colour it applies to.
    xml.attributes([&](std::string_view name, std::string_view value) {
        if (name == "rgb") {
            color = colorFromText(qs(value));
        } else if (name == "indexed") {
            // Two indexes past the palette stand for the system colours, text and background: 64
            // gives black and 65 gives white.
            const int index = toInt(value, -1);
            if (index >= 0 && index < 64)
                color = fromRgb(kPalette[index]);
            else if (index == 64)
                color = 0;
            else if (index == 65)
                color = 0xFFFFFF;
        } else if (name == "theme") {
            // Resolved against the default theme above, so a theme of the workbook's own has no
            // influence.
            const int index = toInt(value, -1);
            if (index >= 0 && index < 12)
                color = fromRgb(kTheme[index]);
        } else if (name == "tint") {
            tint = qBound(-1.0, toDouble(value), 1.0);
        } else if (name == "auto" && toBool(value)) {
            color = fallback;
        }
    });
    if (tint != 0.0) {
        // Lighten towards white or darken towards black by the tint.
        quint32 mixed = 0;
        // Each channel is mixed by itself. With a tint of 0.5 a channel of 100 becomes 100 + 155 *
        // 0.5 = 177.5, rounded to 178; with -0.25 it becomes 75.
        for (int shift = 0; shift < 24; shift += 8) {
            const double channel = (color >> shift) & 0xFF;
            const double out = tint < 0 ? channel * (1.0 + tint) : channel + (255.0 - channel) * tint;
            mixed |= quint32(qBound(0, qRound(out), 255)) << shift;
        }
        color = mixed;
    }
    return color;
}

// The defaults apply to whatever a font element leaves out when reading, and write() puts a font
// with these values first. Comparison and qHash let it serve as a hash key.
struct Font
{
    QString name = u"Arial"_s;
    double size = 10.0;
    quint32 color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const Font&) const = default;
};

// The default is no pattern with black on white. read() turns each fill without a pattern into
// exactly this value.
struct Fill
{
    int pattern = 0;
    quint32 fg = 0;
    quint32 bg = 0xFFFFFF;
    bool operator==(const Fill&) const = default;
};

struct Border
{
    BorderLine left, right, top, bottom;
    bool operator==(const Border&) const = default;
};

// Equal fonts must give equal hashes, so this may use only fields that operator== compares too.
// The same holds for the two overloads below.
size_t qHash(const Font& f, size_t seed = 0)
{
    return qHashMulti(seed, f.name, f.size, f.color, f.bold, f.italic, f.underline, f.strike);
}
size_t qHash(const Fill& f, size_t seed = 0)
{
    return qHashMulti(seed, f.pattern, f.fg, f.bg);
}
size_t qHash(const Border& b, size_t seed = 0)
{
    return qHashMulti(seed, b.left.style, b.left.color, b.right.style, b.right.color, b.top.style, b.top.color,
                      b.bottom.style, b.bottom.color);
}

// Returns the position of an equal item, or appends the item and returns its new position. The map
// and the list must be used as a pair: with two entries present, a new item gets 2, and asking
// again gives 2 without growing the list.
template <typename T>
int intern(QHash<T, int>& ids, std::vector<T>& list, const T& item)
{
    const auto found = ids.constFind(item);
    if (found != ids.cend())
        return *found;
    const int id = int(list.size());
    ids.insert(item, id);
    list.push_back(item);
    return id;
}

void writeColor(XmlOut& out, const char* element, quint32 color)
{
    out.raw("<").raw(element).raw(" rgb=\"").raw(colorText(color)).raw("\"/>");
}

void writeSide(XmlOut& out, const char* element, const BorderLine& line)
{
    out.raw("<").raw(element);
    // Code 0 and codes outside the table give an empty element, which means no line. This also
    // guards the table access below.
    if (line.style <= 0 || line.style >= int(kBorders.size())) {
        out.raw("/>");
        return;
    }
    out.raw(" style=\"").raw(kBorders[size_t(line.style)]).raw("\">");
    writeColor(out, "color", line.color);
    out.raw("</").raw(element).raw(">");
}

// Expects the reader on the side's start tag and leaves it on the matching end tag, so the
// caller's loop goes on with the next side.
void readSide(XmlPull& xml, BorderLine& line)
{
    const std::string_view element = xml.name();
    const QString style = xml.attribute("style");
    // The dash variants without a code of their own are folded into dashed, so "dashDot" is read
    // as 3 and written back as "dashed". Unknown names give no line.
    static const QHash<QString, int> kStyles = {
        {u"thin"_s, 1},   {u"medium"_s, 2}, {u"dashed"_s, 3}, {u"dotted"_s, 4},  {u"thick"_s, 5},
        {u"double"_s, 6}, {u"hair"_s, 7},   {u"mediumDashed"_s, 3}, {u"dashDot"_s, 3}, {u"mediumDashDot"_s, 3},
        {u"dashDotDot"_s, 3}, {u"mediumDashDotDot"_s, 3}, {u"slantDashDot"_s, 3},
    };
    line.style = kStyles.value(style, 0);
    // The depth makes the loop stop at this element's own end tag and not at a nested one of the
    // same name.
    const int depth = xml.depth();
    while (xml.next() && !(xml.isEnd(element) && xml.depth() == depth)) {
        if (xml.isStart("color"))
            line.color = readColor(xml, 0);
    }
}

} // namespace

// Writes opaque alpha and then red, green and blue: 0x0099FF becomes "FFFF9900".
QByteArray colorText(quint32 color)
{
    // Eight hex digits and the closing zero; the zero is not part of the result.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "FF%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return QByteArray(buffer, 8);
}

// Takes the last six digits, so texts with and without alpha both work and the alpha is ignored:
// "80FF9900" gives 0x0099FF. Unreadable text gives black.
quint32 colorFromText(QStringView argb)
{
    bool ok = false;
    const quint32 value = argb.right(6).toUInt(&ok, 16);
    return ok ? fromRgb(value) : 0;
}

// An unknown id gives an empty string, which read() replaces with "General".
QString builtinFormat(int id)
{
    for (const Builtin& b : kBuiltins) {
        if (b.id == id)
            return QString::fromLatin1(b.format);
    }
    return {};
}

// The text must match exactly. For -1, write() assigns an id of its own.
int builtinId(const QString& format)
{
    for (const Builtin& b : kBuiltins) {
        if (format == QLatin1StringView(b.format))
            return b.id;
    }
    return -1;
}

// Works in two steps, because the tables stand before the cell formats in the file: first each
// style is broken up into table positions, then everything is printed. No style is dropped, so
// style i becomes cell format i.
QByteArray write(const std::vector<CellStyle>& styles)
{
    std::vector<Font> fonts;
    std::vector<Fill> fills{Fill{}, Fill{17, 0, 0xFFFFFF}};  // every reader expects none and gray125 first
    std::vector<Border> borders;
    QHash<Font, int> fontIds;
    // Seeded with the two fixed fills so that a style using one of them gets its position and no
    // second copy.
    QHash<Fill, int> fillIds{{fills[0], 0}, {fills[1], 1}};
    QHash<Border, int> borderIds;
    QHash<QString, int> customFormats;
    // Keeps the custom formats in the order their ids were given, which the hash does not.
    std::vector<QString> customOrder;
    struct Xf
    {
        int numFmt, font, fill, border;
    };
    std::vector<Xf> xfs;
    xfs.reserve(styles.size());

    // The default font and border take position 0, the one the base format printed below refers
    // to.
    intern(fontIds, fonts, Font{});
    intern(borderIds, borders, Border{});
    for (const CellStyle& s : styles) {
        Xf xf{};
        xf.numFmt = builtinId(s.numberFormat);
        if (xf.numFmt < 0) {
            auto found = customFormats.constFind(s.numberFormat);
            if (found == customFormats.cend()) {
                // Custom ids begin at 164, above the range reserved for built-in formats. The
                // first new format gets 164 and the second 165, while a repeated one keeps its id.
                found = customFormats.insert(s.numberFormat, 164 + int(customOrder.size()));
                customOrder.push_back(s.numberFormat);
            }
            xf.numFmt = *found;
        }
        xf.font = intern(fontIds, fonts,
            Font{s.fontName, s.fontSize, s.fontColor, s.bold, s.italic, s.underline, s.strikeout});
        // Without a pattern the colours have no effect, so all such styles share fill 0 whatever
        // colours they carry.
        xf.fill = s.pattern <= 0 ? 0 : intern(fillIds, fills, Fill{s.pattern, s.patternForeground, s.patternBackground});
        xf.border = intern(borderIds, borders, Border{s.left, s.right, s.top, s.bottom});
        // Added even when an equal entry exists, because cells refer to it by position.
        xfs.push_back(xf);
    }

    // The schema fixes the order of the sections, so the blocks below must not be swapped.
    XmlOut out;
    out.raw("<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
    // The section is left out when there is nothing to list.
    if (!customOrder.empty()) {
        out.raw("<numFmts").attr("count", qint64(customOrder.size())).raw(">");
        // Must repeat the numbering used above, 164 plus the position, or the cell formats would
        // point at the wrong code.
        for (size_t i = 0; i < customOrder.size(); ++i)
            out.raw("<numFmt").attr("numFmtId", qint64(164 + i)).attr("formatCode", customOrder[i]).raw("/>");
        out.raw("</numFmts>");
    }
    out.raw("<fonts").attr("count", qint64(fonts.size())).raw(">");
    for (const Font& f : fonts) {
        out.raw("<font>");
        if (f.bold)
            out.raw("<b/>");
        if (f.italic)
            out.raw("<i/>");
        if (f.underline)
            out.raw("<u/>");
        if (f.strike)
            out.raw("<strike/>");
        out.raw("<sz").attrNumber("val", f.size).raw("/>");
        writeColor(out, "color", f.color);
        out.raw("<name").attr("val", f.name).raw("/></font>");
    }
    out.raw("</fonts><fills").attr("count", qint64(fills.size())).raw(">");
    for (const Fill& f : fills) {
        // The bound keeps the table access in range: a code below 0 is written as "none" and one
        // above 18 as the last pattern.
        out.raw("<fill><patternFill patternType=\"").raw(kPatterns[size_t(qBound(0, f.pattern, 18))]).raw("\"");
        // No pattern and gray125 are written without colours, so the two leading fills keep their
        // plain form.
        if (f.pattern <= 0 || f.pattern == 17) {
            out.raw("/></fill>");
            continue;
        }
        out.raw(">");
        writeColor(out, "fgColor", f.fg);
        writeColor(out, "bgColor", f.bg);
        out.raw("</patternFill></fill>");
    }
    out.raw("</fills><borders").attr("count", qint64(borders.size())).raw(">");
    for (const Border& b : borders) {
        out.raw("<border>");
        writeSide(out, "left", b.left);
        writeSide(out, "right", b.right);
        writeSide(out, "top", b.top);
        writeSide(out, "bottom", b.bottom);
        out.raw("<diagonal/></border>");
    }
    // One base format and the style "Normal" that names it. The xfId of each cell format below
    // refers to this single entry.
    out.raw("</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
            "</cellStyleXfs><cellXfs")
        .attr("count", qint64(xfs.size()))
        .raw(">");
    for (size_t i = 0; i < xfs.size(); ++i) {
        // Alignment and protection have no tables of their own, so they are taken from the style
        // itself at the same position.
        const CellStyle& s = styles[i];
        const Xf& xf = xfs[i];
        out.raw("<xf")
            .attr("numFmtId", xf.numFmt)
            .attr("fontId", xf.font)
            .attr("fillId", xf.fill)
            .attr("borderId", xf.border)
            .raw(" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\""
                 " applyAlignment=\"1\" applyProtection=\"1\"><alignment");
        // General is the default and needs no attribute, so codes 0 and 1 write none.
        if (s.horizontal > 1 && s.horizontal < int(kHorizontal.size()))
            out.raw(" horizontal=\"").raw(kHorizontal[size_t(s.horizontal)]).raw("\"");
        // Bottom is written out although it is the default; only 0 and codes outside the table
        // leave the attribute out.
        if (s.vertical >= 1 && s.vertical < int(kVertical.size()))
            out.raw(" vertical=\"").raw(kVertical[size_t(s.vertical)]).raw("\"");
        if (s.wrap)
            out.raw(" wrapText=\"1\"");
        // Both flags are written out. A cell counts as locked when the attribute is missing, so an
        // unlocked cell must say so.
        out.raw("/><protection").attr("locked", s.locked ? 1 : 0).attr("hidden", s.hidden ? 1 : 0).raw("/></xf>");
    }
    out.raw("</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
            "</cellStyles></styleSheet>");
    return out.bytes();
}

// Fills the tables as their elements come and builds a CellStyle for each cell format on the spot.
// A format that stood before its font or fill would keep the CellStyle defaults for it.
bool read(const QByteArray& xml, std::vector<CellStyle>& styles, QString* error)
{
    QHash<int, QString> formats;
    std::vector<Font> fonts;
    std::vector<Fill> fills;
    std::vector<Border> borders;
    styles.clear();

    XmlPull in(xml);
    // The xf element occurs under both cellXfs and cellStyleXfs, and only the first kind describes
    // cells. Mixing them would shift every style number.
    enum class Section { None, CellXfs, StyleXfs, Other } section = Section::None;
    while (in.next()) {
        if (in.isEnd()) {
            if (in.name() == "cellXfs" || in.name() == "cellStyleXfs" || in.name() == "dxfs")
                section = Section::None;
            continue;
        }
        const std::string_view name = in.name();
        if (name == "cellXfs") {
            section = Section::CellXfs;
        } else if (name == "cellStyleXfs") {
            section = Section::StyleXfs;
        } else if (name == "dxfs" || name == "extLst" || name == "colors") {
            // Differential formats contain font, fill and border elements as well; reading them
            // would add entries to the tables. A palette in colors is passed over too, so the
            // default one applies.
            in.skip();
        } else if (name == "numFmt") {
            int id = -1;
            QString code;
            in.attributes([&](std::string_view a, std::string_view v) {
                if (a == "numFmtId")
                    id = toInt(v, -1);
                else if (a == "formatCode")
                    code = qs(v);
            });
            // An entry without a usable id is dropped, and a repeated id takes the later code.
            if (id >= 0)
                formats.insert(id, code);
        } else if (name == "font") {
            Font font;
            while (in.next() && !in.isEnd("font")) {
                if (!in.isStart())
                    continue;
                const std::string_view child = in.name();
                const QString val = in.attribute("val");
                // The element alone switches the property on: <b/> is bold and <b val="0"/> is
                // not.
                const bool on = val.isEmpty() || val == u"1" || val == u"true";
                if (child == "b")
                    font.bold = on;
                else if (child == "i")
                    font.italic = on;
                else if (child == "strike")
                    font.strike = on;
                else if (child == "u")
                    font.underline = val != u"none" && (val.isEmpty() || val != u"0");
                else if (child == "sz")
                    font.size = val.toDouble();
                else if (child == "name")
                    font.name = val;
                else if (child == "color")
                    font.color = readColor(in, 0);
            }
            fonts.push_back(font);
        } else if (name == "fill") {
            Fill fill;
            while (in.next() && !in.isEnd("fill")) {
                if (in.isStart("patternFill")) {
                    fill.pattern = codeOf(kPatterns, in.attribute("patternType").toStdString(), 0);
                } else if (in.isStart("fgColor")) {
                    fill.fg = readColor(in, 0);
                } else if (in.isStart("bgColor")) {
                    fill.bg = readColor(in, 0xFFFFFF);
                } else if (in.isStart("gradientFill")) {
                    // A gradient has no pattern code and is read as no fill.
                    fill.pattern = 0;
                    in.skip();
                }
            }
            // Drops colours that would have no effect, so that fills without a pattern compare
            // equal.
            if (fill.pattern == 0)
                fill = Fill{};
            // Added even when it is the default, as formats count positions. The same goes for
            // fonts and borders.
            fills.push_back(fill);
        } else if (name == "border") {
            Border border;
            while (in.next() && !in.isEnd("border")) {
                if (!in.isStart())
                    continue;
                const std::string_view side = in.name();
                // "start" and "end" are other names for left and right in some files.
                if (side == "left" || side == "start")
                    readSide(in, border.left);
                else if (side == "right" || side == "end")
                    readSide(in, border.right);
                else if (side == "top")
                    readSide(in, border.top);
                else if (side == "bottom")
                    readSide(in, border.bottom);
            }
            borders.push_back(border);
        } else if (name == "xf" && section == Section::CellXfs) {
            CellStyle style;
            int numFmt = 0, font = 0, fill = 0, border = 0;
            in.attributes([&](std::string_view a, std::string_view v) {
                if (a == "numFmtId")
                    numFmt = toInt(v);
                else if (a == "fontId")
                    font = toInt(v);
                else if (a == "fillId")
                    fill = toInt(v);
                else if (a == "borderId")
                    border = toInt(v);
            });
            // A code given in the file wins over the built-in one with the same id.
            style.numberFormat = formats.contains(numFmt) ? formats.value(numFmt) : builtinFormat(numFmt);
            if (style.numberFormat.isEmpty())
                style.numberFormat = u"General"_s;
            // A position outside the table is no error: the style keeps the CellStyle defaults for
            // this group. Fill and border below do the same.
            if (font >= 0 && font < int(fonts.size())) {
                const Font& f = fonts[size_t(font)];
                style.fontName = f.name;
                style.fontSize = f.size;
                style.fontColor = f.color;
                style.bold = f.bold;
                style.italic = f.italic;
                style.underline = f.underline;
                style.strikeout = f.strike;
            }
            if (fill >= 0 && fill < int(fills.size())) {
                const Fill& f = fills[size_t(fill)];
                style.pattern = f.pattern;
                style.patternForeground = f.fg;
                style.patternBackground = f.bg;
            }
            if (border >= 0 && border < int(borders.size())) {
                const Border& b = borders[size_t(border)];
                style.left = b.left;
                style.right = b.right;
                style.top = b.top;
                style.bottom = b.bottom;
            }
            // The attributes had to be read before this loop, which moves the reader on to the
            // child elements and stops at the end tag.
            while (in.next() && !in.isEnd("xf")) {
                if (in.isStart("alignment")) {
                    // Values without a code take the nearest one: horizontal "distributed" becomes
                    // justify, and vertical "justify" and "distributed" become center. Other
                    // unknown names give general and bottom.
                    in.attributes([&](std::string_view a, std::string_view v) {
                        if (a == "horizontal")
                            style.horizontal = v == "distributed" ? 6 : codeOf(kHorizontal, v, 1);
                        else if (a == "vertical")
                            style.vertical = v == "justify" || v == "distributed" ? 2 : codeOf(kVertical, v, 3);
                        else if (a == "wrapText")
                            style.wrap = toBool(v);
                    });
                } else if (in.isStart("protection")) {
                    in.attributes([&](std::string_view a, std::string_view v) {
                        if (a == "locked")
                            style.locked = toBool(v);
                        else if (a == "hidden")
                            style.hidden = toBool(v);
                    });
                }
            }
            // Code 0 means unset, so the effective default is stored instead: general here and
            // bottom below.
            if (style.horizontal == 0)
                style.horizontal = 1;
            if (style.vertical == 0)
                style.vertical = 3;
            styles.push_back(style);
        }
    }
    // The loop also ends on broken text. The styles read up to that point stay in the list, so
    // callers must go by the return value.
    if (in.failed()) {
        if (error)
            *error = u"styles: "_s + in.error();
        return false;
    }
    // Cells fall back to style 0, so at least one style has to exist.
    if (styles.empty())
        styles.push_back(CellStyle{});
    return true;
}

} // namespace platform::sheet::io::XlsxStyles
