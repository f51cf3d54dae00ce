// Workbook helpers that read ranges, column lists, insert rules and format elements.
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/View.h"

#include <QtCore/QLocale>

namespace WXN8_Workbook::WorkbookHelper {

using platform::sheet::FormatChange;
using platform::sheet::View;
using platform::xml::XmlNode;

// Takes at most the first four characters, so "Plan2024" gives "UserPlan" and a shorter text is
// used whole. Texts that agree in their first four characters get the same sheet name.
QString UserSheetName(const QString& text)
{
    return u"User" + text.left(4);
}

namespace {

// A part of a column list as a column number: one capital letter, or two letters from AA to DZ; 0 for none.
int listColumn(const QString& part)
{
    if (part.size() == 1) {
        const char16_t c = part.at(0).unicode();
        // Code 64 is the one before 'A', so A gives 1 and Z gives 26. A small letter falls outside
        // the range and gives 0.
        return c >= u'A' && c <= u'Z' ? c - 64 : 0;
    }
    static const char16_t* const ranges[][2] = {{u"AA", u"AZ"}, {u"BA", u"BZ"}, {u"CA", u"CZ"}, {u"DA", u"DZ"}};
    for (int k = 0; k < 4; ++k) {
        // The bounds are compared as strings, code unit by code unit. For "BC" the second pair
        // matches with k = 1, giving 26 * 2 + 3 = 55.
        if (part >= QStringView(ranges[k][0]) && part <= QStringView(ranges[k][1]))
            return 26 * (k + 1) + (part.back().unicode() - 64);
    }
    return 0;
}

} // namespace

// Turns a list such as "A,C:E" into {0, 1, 3, 4, 5} when those columns have a width. The leading 0
// is a placeholder, so callers start at index 1. Columns come in list order, repeats are kept, and
// a column without width is left out.
QList<int> ColumnListNumbers(const QString& list, View& view)
{
    QList<int> columns{0};
    try {
        // Splitting an empty list yields one empty piece, as a closing comma does. Dropping it
        // here lets an empty list end as just the placeholder.
        QStringList pieces = list.split(u',');
        if (!pieces.isEmpty() && pieces.last().isEmpty())
            pieces.removeLast();
        for (const QString& piece : pieces) {
            int start = 0;
            int end = 0;
            const QStringList parts = piece.split(u':');
            for (int i = 0; i < parts.size(); ++i) {
                // A part that listColumn can't read leaves its bound at 0. Each part after the
                // first writes to end, so the last readable one counts.
                if (const int column = listColumn(parts.at(i)))
                    (i == 0 ? start : end) = column;
            }
            // An end of 0 means a single column. A reversed range such as "E:C" runs from 5 to 3
            // and adds nothing.
            if (end != 0) {
                for (int c = start; c <= end; ++c) {
                    if (view.ColWidth(c) > 0)
                        columns << c;
                }
            } else if (view.ColWidth(start) > 0) {
                columns << start;
            }
        }
    } catch (const std::exception&) {
        // A failure discards the columns found so far, placeholder included, so this result is
        // shorter than that of an empty list.
        return {};
    }
    return columns;
}

// Finds what a row inserted at row must be duplicated into, from the insert rules if there are
// some, else from a range named in the row itself. A false answer leaves targets as the caller
// passed it. The view's selection is moved along the way and isn't put back.
bool DuplicateInsertTargets(qint32 row, const TableDefItem& definition, View& view, QStringList& targets)
{
    if (definition.DuplicateInsertCol == 0)
        return false;
    const XmlNode rules = definition.objInsertRules;
    bool rulePath = false;
    // A throw while asking for children still selects the rule path, so the lookup by column 21
    // runs only when the rules are null or childless.
    if (!rules.isNull()) {
        try {
            rulePath = rules.hasChildNodes();
        } catch (const std::exception&) {
            rulePath = true;
        }
    }
    if (rulePath) {
        for (XmlNode rule = rules.firstChild(); !rule.isNull(); rule = rule.nextSibling()) {
            if (!rule.isElement())
                continue;
            const QString id = rule.attribute(QStringLiteral("id"));
            try {
                // Selecting the id is how its rows become known. An id that the view refuses with
                // an exception skips this rule and the search goes on.
                view.setSelection(id);
            } catch (const std::exception&) {
                continue;
            }
            // Both end rows belong to the rule, and columns play no part. The first matching rule
            // in document order wins.
            if (view.SelStartRow() <= row && row <= view.SelEndRow()) {
                // The rule's own range leads the list and the comma-separated names from its text
                // follow. An id "R1" with the text "R2,R3" gives R1, R2, R3.
                targets = QStringList{id};
                const QString text = rule.text();
                if (!text.isEmpty())
                    targets << text.split(u',');
                return true;
            }
        }
        // Once rules exist they decide alone: a row outside them doesn't fall back to column 21.
        return false;
    }
    if (!definition.RangeNames || definition.RangeNames->isEmpty())
        return false;
    view.setSelection(definition.RangeNames->at(0));
    // Both numbers count from the sheet's edge, not from the range just selected; 21 is column U.
    // The cell holds the name of the range that lists the targets.
    const QString group = view.TextRC(row, 21);
    if (group.trimmed().isEmpty())
        return false;
    const QVariant values = RangeValues(view, group, -1, -1, true);
    targets.clear();
    const auto array = values.value<com::VariantArray>();
    // Only the first column of the range is taken, one target for each row, without skipping
    // blanks.
    for (qint32 k = 1; k <= array.ubound(1); ++k) {
        const qint32 index[2] = {k, 1};
        targets << com::CStr(array.at(index, 2));
    }
    return true;
}

// Walks the formula once, copying quoted parts and operators and collecting whole names. A name
// holding an underscore followed by a digit is offered to accept with those pairs removed, and is
// replaced only when accept agrees. "Rate_1*2" offers "Rate_1" and "Rate" and may become "Rate*2".
QString StripUnderscoreDigits(const QString& formula,
                              const std::function<bool(const QString& token, const QString& stripped)>& accept)
{
    auto startsName = [](QChar c) { return c.isLetter() || c == u'_' || c == u'\\'; };
    auto continuesName = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; };
    QString out;
    out.reserve(formula.size());
    qsizetype i = 0;
    while (i < formula.size()) {
        const QChar c = formula.at(i);
        if (c == u'"' || c == u'\'') {
            // A text or a quoted sheet name, with doubled quotes inside, is copied as it stands.
            qsizetype end = i + 1;
            while (end < formula.size()) {
                if (formula.at(end) == c) {
                    // A doubled quote stands for one quote inside the text, so both are stepped
                    // over and the quoted part goes on.
                    if (end + 1 < formula.size() && formula.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // With no closing quote, end equals the formula's size; mid then copies the rest and
            // the loop ends.
            out += formula.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        // A letter directly after a digit or a point doesn't start a name, so the E in 1E5 is
        // copied as a plain character.
        if (!startsName(c) || (i > 0 && continuesName(formula.at(i - 1)))) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < formula.size() && continuesName(formula.at(end)))
            ++end;
        const QString token = formula.mid(i, end - i);
        QString stripped;
        for (qsizetype k = 0; k < token.size(); ++k) {
            // Skips the underscore and exactly one digit: "Rate_12" becomes "Rate2" and "A_1_2"
            // becomes "A".
            if (token.at(k) == u'_' && k + 1 < token.size() && token.at(k + 1).isDigit())
                ++k;
            else
                stripped += token.at(k);
        }
        // accept is asked only when something was removed and something remains, so a name such as
        // "_1" stays without asking.
        out += stripped != token && !stripped.isEmpty() && accept(token, stripped) ? stripped : token;
        i = end;
    }
    return out;
}

// Accepts a number written in the default locale or in the C locale. Blank text is not a number
// here, though NumericValue reads it as 0.
bool IsNumericText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    const QVariant value(text);
    return com::IsNumeric(value, QLocale()) || com::IsNumeric(value, QLocale::c());
}

// Tries the locales in the same order as IsNumericText, so the default locale decides a text that
// both could read. Callers test the text with IsNumericText first, or pass an empty one to get 0.
double NumericValue(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    const QVariant value(text);
    if (com::IsNumeric(value, QLocale()))
        return com::CDbl(value, QLocale());
    return com::CDbl(value, QLocale::c());
}

namespace {

// Doubles and logicals pass unchanged. Other types go through their text, so an integer, or a text
// that reads as a number, comes back as a double.
QVariant numberOrText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Bool)
        return value;
    const QString text = value.toString();
    return IsNumericText(text) ? QVariant(NumericValue(text)) : QVariant(text);
}

} // namespace

// Offsets count from 1 within the range and -1 means its full extent. Two real offsets give one
// value, otherwise the result is a two-dimensional array, even for a single row. For C5:E9 with
// row 2 and column -1, row1 and row2 are 5 + 2 - 1 = 6 and the array is 1 by 3. The selection
// stays on the range.
QVariant RangeValues(View& view, const QString& rangeName, qint32 rowOffset, qint32 colOffset, bool valuesOnly)
{
    view.setSelection(rangeName);
    const int firstRow = view.SelStartRow();
    const int firstCol = view.SelStartCol();
    if (rowOffset != -1 && colOffset != -1) {
        const int row = firstRow + rowOffset - 1;
        const int col = firstCol + colOffset - 1;
        // A single cell is read as formatted text whatever valuesOnly says;
        // BookviewMaster::GetRangeValues reads its single cells itself.
        return numberOrText(view.FormattedTextRC(row, col));
    }
    const int row1 = rowOffset == -1 ? firstRow : firstRow + rowOffset - 1;
    const int row2 = rowOffset == -1 ? view.SelEndRow() : row1;
    const int col1 = colOffset == -1 ? firstCol : firstCol + colOffset - 1;
    const int col2 = colOffset == -1 ? view.SelEndCol() : col1;
    com::VariantArray array({{1, row2 - row1 + 1}, {1, col2 - col1 + 1}});
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            // The array counts from 1 in both dimensions, so sheet positions are shifted by the
            // first row and column.
            const qint32 index[2] = {r - row1 + 1, c - col1 + 1};
            if (valuesOnly) {
                const platform::sheet::Value value = view.book().value(view.CurrentSheet(), r, c);
                // A stored number is taken directly, so its display format can't round it.
                array.at(index, 2) = value.isNumber() ? QVariant(value.number()) : numberOrText(value.toText());
            } else {
                array.at(index, 2) = numberOrText(view.FormattedTextRC(r, c));
            }
        }
    }
    return QVariant::fromValue(array);
}

// The CDATA section lets the description carry characters such as < and & without escaping. The
// number is inserted as given.
QString ExcelErrorXML(const QString& number, const QString& description)
{
    return u"<excelError><number>" + number + u"</number><description><![CDATA[" + description +
           u"]]></description></excelError>";
}

// Only attributes that are present touch the format, so an element with nothing but bold leaves
// name, size, colour and italic as they were.
void ReadFontXML(const XmlNode& font, FormatChange& format)
{
    if (font.hasAttribute(QStringLiteral("name")))
        format.setFontName(font.attribute(QStringLiteral("name")));
    ReadIntegerAttribute(font, QStringLiteral("size"), [&](qint64 v) { format.setFontSize(double(v)); });
    ReadIntegerAttribute(font, QStringLiteral("color"), [&](qint64 v) { format.setFontColor(quint32(v)); });
    if (font.hasAttribute(QStringLiteral("bold")))
        format.setBold(TextToBool(font.attribute(QStringLiteral("bold"))));
    if (font.hasAttribute(QStringLiteral("italic")))
        format.setItalic(TextToBool(font.attribute(QStringLiteral("italic"))));
}

// Applies the child elements in document order, so a later element overrides an earlier one for
// the same property. Other tags are ignored, and without an element the format stays untouched.
void ApplyFormatXML(const QVariant& formatXML, FormatChange& format)
{
    const XmlNode element = GetXMLElement(formatXML, QString());
    if (element.isNull())
        return;
    // Each property is one step: a missing or unreadable attribute skips only its own.
    const auto number = ReadIntegerAttribute;
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString tag = child.nodeName();
        if (tag == u"font") {
            ReadFontXML(child, format);
        } else if (tag == u"border") {
            static const struct
            {
                const char16_t* style;
                const char16_t* color;
                int side;
            } sides[] = {{u"left", u"crleft", platform::sheet::BorderLeft},
                         {u"right", u"crright", platform::sheet::BorderRight},
                         {u"top", u"crtop", platform::sheet::BorderTop},
                         {u"bottom", u"crbottom", platform::sheet::BorderBottom}};
            // setBorder writes style and colour together, so each step passes on the part it
            // doesn't change. The colours follow in a second loop, which reads the border again
            // and so keeps the style set here.
            for (const auto& side : sides) {
                const auto& current = format.values().borders[size_t(side.side)];
                // Styles are clamped to 0 to 7: a 9 becomes 7 and a -1 becomes 0.
                number(child, QString::fromUtf16(side.style), [&](qint64 v) {
                    format.setBorder(
                        side.side, platform::sheet::BorderStyle(qBound(qint64(0), v, qint64(7))), current.color);
                });
            }
            for (const auto& side : sides) {
                const auto& current = format.values().borders[size_t(side.side)];
                number(child, QString::fromUtf16(side.color), [&](qint64 v) {
                    format.setBorder(side.side, current.style, quint32(v));
                });
            }
        } else if (tag == u"pattern") {
            const auto& values = format.values();
            // setPattern takes all three parts at once, so each of these steps hands back the
            // other two from values.
            number(child, QStringLiteral("crbackground"), [&](qint64 v) {
                format.setPattern(values.pattern, values.patternForeground, quint32(v));
            });
            number(child, QStringLiteral("crforeground"), [&](qint64 v) {
                format.setPattern(values.pattern, quint32(v), values.patternBackground);
            });
            number(child, QStringLiteral("fill"), [&](qint64 v) {
                format.setPattern(quint8(v), values.patternForeground, values.patternBackground);
            });
            // Has to come last: with pattern 0 the foreground becomes 0xFFFFFF even if
            // crforeground was given. This also applies when the element has no fill and the
            // pattern was 0 before.
            if (format.values().pattern == 0)
                format.setPattern(0, 0xFFFFFF, format.values().patternBackground);
        }
    }
}

} // namespace WXN8_Workbook::WorkbookHelper
