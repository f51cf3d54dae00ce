/*
 * Turns the inline styling of HTML fragments into settings on the print control: indents, spacing,
 * fonts, colours and list labels. Values are found by plain text search, not by an HTML parser,
 * and one that is missing or unreadable mostly leaves the setting as it was. ParseStyleAttribute
 * saves the control's format in an MsoStyle, which puts it back when it is destroyed, so the
 * caller has to keep that object for as long as the paragraph is being printed.
 */
#include "WXN8_Publish/html/HtmlFormatting.h"

#include "WXN8_Publish/engine/PrintSettings.h"

#include "platform/com/ComError.h"
#include "platform/print/PrintControl.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using platform::print::PrintControl;

namespace WXN8_Publish {

namespace {

constexpr Qt::CaseSensitivity NoCase = Qt::CaseInsensitive;

/** The leading number of a text ("+1" reads 1); nothing when it starts with none. */
std::optional<double> leadingNumber(QStringView text)
{
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    // Digits and dots are taken greedily and converted together: "12pt" gives 12, while "1.5.2" or
    // a lone sign gives nothing.
    while (end < text.size() && (text[end].isDigit() || text[end] == u'.'))
        ++end;
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

/** A length in inches ("0.5in", "-.25in"); nothing for another unit or no number. */
std::optional<double> inchesOf(const QString& part)
{
    if (!part.endsWith(u"in"_s, NoCase))
        return std::nullopt;
    return leadingNumber(QStringView(part).chopped(2));
}

// One name serves each MsoStyle, so two live objects on the same control share one saved format
// and the first to go removes it.
const QString scratchName = u"msoScratch"_s;

/** The FACE value of a FONT tag's attribute text: quoted or up to a blank, the first of a list of families. */
std::optional<QString> faceValue(const QString& attributes, bool needBlank)
{
    const qsizetype at = attributes.indexOf(u"FACE="_s, 0, NoCase);
    if (at < 0)
        return std::nullopt;
    QString value = attributes.mid(at + 5);
    if (value.startsWith(u'"')) {
        const qsizetype end = value.indexOf(u'"', 1);
        value = end < 0 ? value.mid(1) : value.mid(1, end - 1);
    } else {
        const qsizetype end = value.indexOf(u' ');
        if (end < 0 && needBlank)
            return std::nullopt;
        value = end < 0 ? value : value.left(end);
    }
    if (value.contains(u','))
        value = value.left(value.indexOf(u',')).trimmed();
    return value;
}

/** The value after NAME= with one opening double quote skipped. */
std::optional<QString> quotedStart(const QString& attributes, const QString& name)
{
    const qsizetype at = attributes.indexOf(name, 0, NoCase);
    if (at < 0)
        return std::nullopt;
    QString value = attributes.mid(at + name.size());
    if (value.startsWith(u'"'))
        value.remove(0, 1);
    return value;
}

} // namespace

// The separator picks the rules. With = an unquoted value ends at a blank; with any other, blanks
// belong to the value and a semicolon ends it, so "margin:0in 0in 8pt;" gives "0in 0in 8pt".
// Quotes are dropped, and a closing angle bracket ends the value even inside them. A missing name
// and an empty value both give an empty text.
QString GetAttributeValue(const QString& name, const QString& tag, const QString& separator)
{
    const qsizetype at = tag.indexOf(name + separator, 0, NoCase);
    if (at < 0)
        return QString();
    const bool html = separator == u"="_s;
    QString value;
    bool quoted = false;
    for (qsizetype i = at + name.size() + separator.size(); i < tag.size(); ++i) {
        const QChar c = tag.at(i);
        if (c == u'"') {
            if (quoted)
                break;
            quoted = true;
        } else if (c == u' ' && html && !quoted) {
            break;
        } else if (c == u'>' || (c == u';' && !html)) {
            break;
        } else {
            value += c;
        }
    }
    return value;
}

MsoStyle::~MsoStyle()
{
    if (!m_control)
        return;
    try {
        m_control->applyStyle(scratchName);
    } catch (const com::ComError&) {
        // Another style already put the format back.
    }
    m_control->removeStyle(scratchName);
}

void MsoStyle::Init(PrintControl& control)
{
    m_control = &control;
    control.saveStyle(scratchName);
}

// Applies the items of a style attribute in their written order and gives back an object even when
// there is no attribute, so the caller never gets null. Order matters: TEXT-INDENT builds on the
// left indent that an earlier MARGIN set.
std::unique_ptr<MsoStyle> ParseStyleAttribute(
    PrintControl& control, const QString& tag, const PrintSettings& settings, const QString& label, QChar kind)
{
    auto style = std::make_unique<MsoStyle>();
    style->Init(control);
    const bool listItem = tag.startsWith(u"<li"_s, NoCase);
    const qsizetype at = tag.indexOf(u"style="_s, 0, NoCase);
    if (at < 0)
        return style;
    const qsizetype close = tag.indexOf(u'"', at + 7);
    if (close < 0)
        return style;
    const qint32 baseIndent = settings.IndentLeft.toInt();
    // 1440 twips make an inch: 0.5 gives 720, -.25 gives -360.
    const auto twips = [](double inches) { return qint32(std::nearbyint(inches * 1440)); };

    const QStringList items = tag.mid(at + 7, close - at - 7).split(u';');
    for (const QString& item : items) {
        // A keyword counts only with a blank after its colon: "margin: 0in" splits into key and
        // value, "margin:0in" stays one word and matches no branch.
        const QStringList parts = item.trimmed().split(u' ');
        const QString key = parts.first().toUpper();
        // Each step is left out when its value is missing or not a number.
        try {
            if (key == u"LINE-HEIGHT:"_s) {
                if (const auto percent = leadingNumber(parts.value(1)))
                    style->LineHeightPercent = qint16(std::nearbyint(*percent));
                else if (parts.size() > 1)
                    style->LineHeightPercent = 0;
            } else if (key == u"MARGIN:"_s) {
                // Part 1 is the top, part 3 the bottom and the last part the left margin. For "0in
                // 0in 8pt .5in", Y stays, the indent becomes 720 plus the base indent, and the
                // positive bottom in points sets the line height to 200.
                if (const auto top = inchesOf(parts.value(1)))
                    control.setCurrentY(control.currentY() + twips(*top));
                const auto left = inchesOf(parts.last());
                control.setIndentLeft(left ? twips(*left) + baseIndent : baseIndent);
                control.setCurrentX(control.marginLeft() + control.indentLeft());
                const QString bottom = parts.size() > 3 ? parts.at(3) : parts.last();
                if (bottom.endsWith(u"pt"_s, NoCase)) {
                    const auto points = leadingNumber(QStringView(bottom).chopped(2));
                    if (points && *points > 0)
                        style->LineHeightPercent = 200;
                }
            } else if (key == u"TEXT-INDENT:"_s) {
                if (const auto indent = inchesOf(parts.value(1)))
                    control.setCurrentX(control.marginLeft() + control.indentLeft() + twips(*indent));
            } else if (key == u"TAB-STOPS:"_s && listItem) {
                const auto stop = inchesOf(parts.last());
                control.setIndentLeft(stop ? twips(*stop) + baseIndent : baseIndent);
                if (!label.isEmpty()) {
                    // The label starts its own width plus this gap before the text: margin 1440,
                    // indent 720, label width 100 and kind O put it at 1760, with the text at
                    // 2160. The dot is not part of the measured width and goes into the gap.
                    const qint32 gap = kind == u'O' ? 300 : 175;
                    control.setCurrentX(control.marginLeft() + control.indentLeft() - control.textWidth(label) - gap);
                    control.addText(kind == u'O' ? label + u'.' : label);
                }
                control.setCurrentX(control.marginLeft() + control.indentLeft());
            }
        } catch (const com::ComError&) {
            // The next item is applied all the same.
        }
    }
    return style;
}

// Sets line spacing and the space around a paragraph. The style object is replaced only for a tag
// that has both a style and a class; otherwise the caller's object stays untouched.
void ApplyParagraphStyle(PrintControl& control,
                         const QString& tag,
                         const PrintSettings& settings,
                         std::unique_ptr<MsoStyle>& style)
{
    try {
        if (!tag.contains(u"style"_s, NoCase)) {
            control.setSpaceBefore(0);
            control.setSpaceAfter(QVariant(u"12pt"_s));
            return;
        }
        if (tag.contains(u"class"_s, NoCase))
            style = ParseStyleAttribute(control, tag, settings, QString(), u'U');
        if (tag.contains(u"line-height"_s, NoCase)) {
            const QString height = GetAttributeValue(u"Line-Height"_s, tag, u":"_s).trimmed();
            if (height == u"200%"_s)
                control.setLineSpacing(200);
            else if (height == u"150%"_s)
                control.setLineSpacing(150);
        }
        // Asks only for the word: a tag with just margin-left passes this test, then finds no
        // "margin:" value below and leaves both spaces alone.
        if (!tag.contains(u"margin"_s, NoCase)) {
            control.setSpaceBefore(0);
            control.setSpaceAfter(QVariant(u"12pt"_s));
            return;
        }
        const QStringList parts = GetAttributeValue(u"margin"_s, tag, u":"_s).trimmed().split(u' ');
        if (parts.isEmpty() || parts.first().isEmpty())
            return;
        control.setSpaceBefore(QVariant(parts.at(0)));
        // CSS order puts the bottom third, so "0in 0in 8pt" gives 8pt after; with one or two
        // values the space after is left as it was.
        if (parts.size() > 2)
            control.setSpaceAfter(QVariant(parts.at(2)));
    } catch (const com::ComError&) {
        // What was set before the failing value stays.
    }
}

QString ToRomanNumeral(qint32 number)
{
    if (number < 1)
        return QString();
    if (number >= 4000)
        return QString::number(number);
    // Has to stay in falling order with the subtractive pairs included, since the loop takes the
    // largest value that fits: 1994 gives M, CM, XC, IV.
    static const std::pair<qint32, const char*> values[] = {{1000, "M"},
                                                            {900, "CM"},
                                                            {500, "D"},
                                                            {400, "CD"},
                                                            {100, "C"},
                                                            {90, "XC"},
                                                            {50, "L"},
                                                            {40, "XL"},
                                                            {10, "X"},
                                                            {9, "IX"},
                                                            {5, "V"},
                                                            {4, "IV"},
                                                            {1, "I"}};
    QString text;
    for (const auto& [value, letters] : values) {
        while (number >= value) {
            text += QLatin1StringView(letters);
            number -= value;
        }
    }
    return text;
}

// Only the first character of the type counts, and a blank type means digits. Below 1, letters
// fall back to digits while Roman kinds give an empty text.
QString GetListItemLabel(qint32 number, const QString& type)
{
    const QString kind = type.trimmed().isEmpty() ? u"1"_s : type.trimmed();
    const QChar first = kind.at(0);
    if ((first == u'A' || first == u'a') && number >= 1) {
        // A, B, ... Z, AA, AB, ...
        QString label;
        // There is no zero digit, hence the n - 1: 26 gives Z, 27 gives AA, and 28 gives B, then A
        // in front, so AB.
        for (qint32 n = number; n > 0; n = (n - 1) / 26)
            label.prepend(QChar(first.unicode() + (n - 1) % 26));
        return label;
    }
    if (first == u'I')
        return ToRomanNumeral(number);
    if (first == u'i')
        return ToRomanNumeral(number).toLower();
    return QString::number(number);
}

// The size has to be at least 1, as it indexes the table from 1; size 3 gives 12 points.
double htmlFontPoints(qint32 size)
{
    static const double points[] = {8, 10, 12, 14, 18, 24, 36};
    return size <= 7 ? points[size - 1] : size * 3 + 3;
}

// Red goes into the lowest byte: #FF8000 becomes 0x0080FF. A colour name gives 0, black, and an
// unreadable pair gives 0 for its channel. Text after the six digits is ignored, so the caller can
// pass the rest of the tag.
qint32 htmlColor(QStringView value)
{
    if (!value.startsWith(u'#'))
        return 0;
    qint32 color = 0;
    for (int part = 0; part < 3; ++part) {
        bool ok = false;
        const int channel = value.mid(1 + part * 2, 2).toInt(&ok, 16);
        color |= (ok ? channel : 0) << (8 * part);
    }
    return color;
}

// Walks the tags in front of the first text and stops there; a CR LF pair between tags is skipped,
// but a blank ends the walk. The first face and size win, whereas the colour is set anew by each
// FONT tag.
void ApplyLeadingFontTags(PrintControl& control, const QString& fragment)
{
    bool faceOpen = true;
    bool sizeOpen = true;
    qsizetype p = 0;
    while (p < fragment.size()) {
        if (fragment.at(p) != u'<') {
            if (QStringView(fragment).mid(p).startsWith(u"\r\n"_s)) {
                p += 2;
                continue;
            }
            return;
        }
        if (QStringView(fragment).mid(p).startsWith(u"<FONT"_s, NoCase)) {
            const qsizetype close = fragment.indexOf(u'>', p);
            if (close < 0)
                return;
            const QString attributes = fragment.mid(p + 6, close - p - 6);
            if (faceOpen && attributes.contains(u"FACE="_s, NoCase)) {
                faceOpen = false;
                const std::optional<QString> face = faceValue(attributes, true);
                if (!face)
                    return;
                control.setFontName(*face);
            }
            double size = 3;
            if (const auto value = quotedStart(attributes, u"SIZE="_s)) {
                if (const auto number = leadingNumber(*value))
                    size = std::nearbyint(*number);
            }
            // A first tag without SIZE counts as size 3 and settles the size. A negative size is
            // skipped and leaves it open for a later tag.
            if (size > 0 && sizeOpen) {
                sizeOpen = false;
                control.setFontSize(htmlFontPoints(qint32(size)));
            }
            control.setTextColor(0);
            if (const auto value = quotedStart(attributes, u"COLOR="_s))
                control.setTextColor(htmlColor(*value));
            p = close + 1;
        } else if (QStringView(fragment).mid(p).startsWith(u"</FONT>"_s, NoCase)) {
            control.setFontUnderline(false);
            control.setTextColor(0);
            p += 7;
        } else {
            const qsizetype close = fragment.indexOf(u'>', p + 1);
            if (close < 0)
                return;
            p = close + 1;
        }
    }
}

void ApplySpanStyle(PrintControl& control, const QString& tag)
{
    try {
        const qsizetype family = tag.indexOf(u"FONT-FAMILY:"_s, 0, NoCase);
        if (family >= 0) {
            const qsizetype from = family + 12;
            qsizetype end = tag.indexOf(u';', from);
            if (end < 0)
                end = tag.indexOf(u'"', from);
            if (end >= 0) {
                const QString value = tag.mid(from, end - from).remove(u'\'').trimmed();
                // If the control reports another name after the change, the family was not taken
                // and the earlier font returns.
                const QString before = control.fontName();
                control.setFontName(value);
                if (control.fontName() != value)
                    control.setFontName(before);
            }
        }
        const qsizetype size = tag.indexOf(u"FONT-SIZE:"_s, 0, NoCase);
        if (size >= 0) {
            const qsizetype end = tag.indexOf(u"pt"_s, size + 10, NoCase);
            if (end >= 0) {
                if (const auto points = leadingNumber(tag.mid(size + 10, end - size - 10).trimmed()))
                    control.setFontSize(*points);
            }
        }
        const qsizetype weight = tag.indexOf(u"FONT-WEIGHT:"_s, 0, NoCase);
        // The offset of 13 passes the keyword and one blank, so the value is seen only in the form
        // "font-weight: normal".
        if (weight >= 0 && tag.mid(weight + 13, 6).toLower() == u"normal"_s)
            control.setFontBold(false);
    } catch (const com::ComError&) {
        // What was set before the failing value stays.
    }
}

} // namespace WXN8_Publish
