/*
 * Turns an OpenDocument package into a WorkbookModel in one forward pass over content.xml.
 * OdsReader::read unpacks the package and hands the XML to a ContentReader, which goes down from
 * tables to rows to cells, all three levels pulling from the same XmlPull. Positions come from
 * counting elements and their repeat counts, so blank rows and cells have to be counted even
 * though they are not stored. Addresses and formulas pass through referenceFromAddress and
 * formulaFromOpenFormula on their way into the model. Trouble found in the XML is thrown as
 * Failure and ends as a false return with a message.
 */
#include "platform/sheet/io/OdsReader.h"

#include "platform/sheet/io/XmlPull.h"
#include "platform/sheet/io/ZipReader.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTimeZone>

#include <charconv>
#include <cmath>

namespace platform::sheet::io {
namespace {

using namespace Qt::StringLiterals;

// Last row and column kept, both 1-based and inclusive. The warning text in ContentReader::read
// spells out the same two numbers, so change them together.
constexpr int kOdsReaderMaxRow = 65536;
constexpr int kOdsReaderMaxColumn = 256;
// Limit for the whole document, not for one sheet; repeat counts let a short file ask for a huge
// number of cells.
constexpr qint64 kMaxCells = 4'000'000;

// Carries a message from any depth of the parse up to OdsReader::read, which catches it; it must
// not leave that function.
struct Failure
{
    QString message;
};

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Reads a repeat count and gives at least 1. from_chars leaves value alone when the text is no
// number or does not fit an int, so "abc" and "3000000000" both give 1, as does "0" through qMax.
int count(std::string_view text)
{
    int value = 1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return qMax(1, value);
}

// from_chars ignores the locale, so the decimal separator is a point on every system. Infinity and
// NaN parse but are refused here, as is empty text.
bool toDouble(std::string_view text, double& value)
{
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && std::isfinite(value);
}

// Tells whether a sheet name can stand before "!" without quotes: "Q1.Data" can, "2024" and "My
// Sheet" cannot.
bool plainSheetName(QStringView name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'.')
            return false;
    }
    return true;
}

// Quotes inside a quoted name are doubled, so Bob's becomes 'Bob''s'! with the closing exclamation
// mark included.
QString sheetPrefix(const QString& name)
{
    if (plainSheetName(name))
        return name + u'!';
    QString quoted = name;
    quoted.replace(u'\'', u"''"_s);
    return u'\'' + quoted + u"'!"_s;
}

// One end of an address: [$]['sheet'|sheet].cell; gives the sheet (maybe empty) and the cell text.
void splitEnd(QStringView end, QString& sheet, QString& cell)
{
    sheet.clear();
    qsizetype i = 0;
    if (i < end.size() && end[i] == u'$')
        ++i;
    // In a quoted name a doubled quote stands for one quote and a single one ends the name. If the
    // closing quote is missing, the name takes the rest of the text and the cell comes out empty.
    if (i < end.size() && end[i] == u'\'') {
        qsizetype j = i + 1;
        while (j < end.size()) {
            if (end[j] == u'\'') {
                if (j + 1 < end.size() && end[j + 1] == u'\'') {
                    sheet.append(u'\'');
                    j += 2;
                    continue;
                }
                break;
            }
            sheet.append(end[j++]);
        }
        i = j + 1;
    } else {
        // The last dot is the separator, because an unquoted sheet name may hold dots itself:
        // "Q1.Data.B2" gives sheet "Q1.Data" and cell "B2".
        const qsizetype dot = end.lastIndexOf(u'.');
        if (dot < 0) {
            // Without a dot the whole text is the cell. It is taken from the start, not from i, so
            // that the "$" of "$A$1" is kept.
            cell = end.toString();
            return;
        }
        sheet = end.mid(i, dot - i).toString();
        i = dot;
    }
    if (i < end.size() && end[i] == u'.')
        ++i;
    cell = end.mid(i).toString();
}

// Counts days from 30 December 1899, with the time as a fraction: noon on 1 January 1900 gives
// 2.5. setTimeZone keeps the clock reading and only relabels it as UTC, so neither the machine's
// zone nor daylight saving shifts the result.
double serialOf(const QDateTime& moment)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    QDateTime utc = moment;
    utc.setTimeZone(QTimeZone::utc());
    return double(epoch.msecsTo(utc)) / 86400000.0;
}

// Turns an ISO 8601 duration into days, the unit serialOf uses: "PT36H00M00S" is 129600 seconds
// and gives 1.5. Parts that are absent count as 0, and text that does not match gives 0 without a
// Failure.
double durationDays(const QString& text)
{
    static const QRegularExpression pattern(u"^(-)?P(?:(\\d+)D)?T?(?:(\\d+)H)?(?:(\\d+)M)?(?:([\\d.]+)S)?$"_s);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return 0.0;
    const double seconds = m.captured(2).toDouble() * 86400 + m.captured(3).toDouble() * 3600
                           + m.captured(4).toDouble() * 60 + m.captured(5).toDouble();
    return (m.captured(1).isEmpty() ? 1.0 : -1.0) * seconds / 86400.0;
}

// Serves one document: the cell count, the skipped count and the set of sheet names run on across
// its sheets, so an instance is not for reuse.
class ContentReader
{
public:
    explicit ContentReader(WorkbookModel& model)
        : m_model(model)
    {
    }

    void read(const QByteArray& xml)
    {
        XmlPull in(xml);
        while (in.next()) {
            if (!in.isStart())
                continue;
            const std::string_view name = in.name();
            if (name == "table") {
                // readTable reads on to the table's own end tag, so this loop goes on with
                // whatever follows the sheet.
                readTable(in);
            } else if (name == "named-range" || name == "named-expression") {
                // localSheet keeps its default of -1, which makes the name one of the book. It is
                // stored only if both the name and what it refers to were given.
                DefinedName n;
                in.attributes([&](std::string_view a, std::string_view v) {
                    if (a == "name")
                        n.name = qs(v);
                    else if (a == "cell-range-address")
                        n.refersTo = referenceFromAddress(qs(v));
                    else if (a == "expression")
                        n.refersTo = formulaFromOpenFormula(qs(v));
                });
                if (!n.name.isEmpty() && !n.refersTo.isEmpty())
                    m_model.names.push_back(n);
            } else if (name == "iteration") {
                in.attributes([&](std::string_view a, std::string_view v) {
                    if (a == "status")
                        m_model.iterate = v == "enable";
                    else if (a == "steps")
                        m_model.maxIterations = qBound(1, count(v), 32767);
                    else if (a == "minimum-difference")
                        toDouble(v, m_model.maxChange);
                });
            } else if (name == "automatic-styles" || name == "font-face-decls" || name == "scripts"
                       || name == "forms" || name == "shapes") {
                // Passing over the whole element keeps anything nested in it, such as a table,
                // from being taken for a sheet.
                in.skip();
            }
        }
        if (in.failed())
            throw Failure{u"content.xml: "_s + in.error()};
        if (m_model.sheets.empty())
            throw Failure{u"The document holds no sheet"_s};
        // m_skipped grows by the same amounts as the sheets' own cellsLeftOut, so this total
        // equals their sum.
        m_model.cellsLeftOut = m_skipped;
        if (m_skipped > 0)
            m_model.warnings.append(QString::number(m_skipped) + u" cells beyond row 65536 or column 256 left out"_s);
    }

private:
    void readTable(XmlPull& in)
    {
        SheetModel sheet;
        in.attributes([&](std::string_view a, std::string_view v) {
            if (a == "name")
                sheet.name = qs(v);
            else if (a == "protected")
                sheet.isProtected = v == "true";
        });
        // Names are compared with case folded, so "Data" and "DATA" count as the same sheet and
        // the document is refused.
        if (sheet.name.isEmpty() || m_names.contains(sheet.name.toCaseFolded()))
            throw Failure{u"The document names a sheet twice or not at all"_s};
        m_names.insert(sheet.name.toCaseFolded());
        // The depth at the start tag tells this table's end tag from that of a table nested inside
        // it.
        const int depth = in.depth();
        int row = 0;
        int column = 0;
        while (in.next() && !(in.isEnd("table") && in.depth() == depth)) {
            if (!in.isStart())
                continue;
            const std::string_view name = in.name();
            if (name == "table-column") {
                int repeat = 1;
                bool hidden = false;
                in.attributes([&](std::string_view a, std::string_view v) {
                    if (a == "number-columns-repeated")
                        repeat = count(v);
                    else if (a == "visibility")
                        hidden = v != "visible";
                });
                for (int c = column + 1; hidden && c <= qMin(column + repeat, kOdsReaderMaxColumn); ++c)
                    sheet.hiddenColumns.insert(c);
                // column is the last column described so far. The sum is made in 64 bits and
                // capped so that repeated large counts cannot overflow it; the cap lies far beyond
                // column 256, so it changes nothing that is kept.
                column = int(qMin<qint64>(qint64(column) + repeat, 1 << 20));
            } else if (name == "table-row") {
                readRow(in, sheet, row);
            } else if (name == "shapes" || name == "named-expressions" || name == "table-source") {
                // Names declared inside a table belong to that sheet alone and are not taken into
                // the model.
                in.skip();
            }
        }
        m_model.sheets.push_back(std::move(sheet));
    }

    // row comes in as the last row number used and goes out moved on by the repeat count. With row
    // 10 and a repeat of 3, first is 11 and both row and last are 13.
    void readRow(XmlPull& in, SheetModel& sheet, int& row)
    {
        int repeat = 1;
        bool hidden = false;
        in.attributes([&](std::string_view a, std::string_view v) {
            if (a == "number-rows-repeated")
                repeat = count(v);
            else if (a == "visibility")
                hidden = v != "visible";
        });
        const int first = row + 1;
        row = int(qMin<qint64>(qint64(row) + repeat, 1 << 22));
        const int last = qMin(row, kOdsReaderMaxRow);
        for (int r = first; hidden && r <= last; ++r)
            sheet.hiddenRows.insert(r);

        // Cells are only ever appended, so the range from before to after is exactly what this row
        // stored. For blank rows it is empty, and a long blank run at the end of a sheet costs no
        // copies.
        const size_t before = sheet.cells.size();
        int column = 0;
        while (in.next() && !in.isEnd("table-row")) {
            if (!in.isStart())
                continue;
            if (in.name() == "table-cell" || in.name() == "covered-table-cell")
                readCell(in, sheet, first, column);
        }
        // A repeated row repeats its cells.
        const size_t after = sheet.cells.size();
        for (int r = first + 1; r <= last && after > before; ++r) {
            for (size_t i = before; i < after; ++i) {
                // The cell is copied before add runs, because push_back may move the vector's
                // storage. Going row by row, then cell by cell, keeps the cells in the order
                // SheetModel asks for.
                CellRecord copy = sheet.cells[i];
                copy.row = r;
                add(sheet, std::move(copy));
            }
        }
        // Counts the repeats that fall below the last row. A row of 3 cells starting at 65535 with
        // a repeat of 4 ends at 65538, so 3 * 2 = 6 cells are added to the count.
        if (first <= kOdsReaderMaxRow && row > kOdsReaderMaxRow && after > before) {
            m_skipped += qint64(after - before) * (row - kOdsReaderMaxRow);
            sheet.cellsLeftOut += qint64(after - before) * (row - kOdsReaderMaxRow);
        }
    }

    // Both single cells and copies made for repeats must come through here, as this is where the
    // document's limit is kept.
    void add(SheetModel& sheet, CellRecord&& cell)
    {
        if (++m_cells > kMaxCells)
            throw Failure{u"The document holds more cells than a book can"_s};
        sheet.cells.push_back(std::move(cell));
    }

    // row is the element's first row, and column the last column used before this cell. The value
    // is picked from the attributes by type, with the paragraphs as text for strings, errors and
    // untyped cells.
    void readCell(XmlPull& in, SheetModel& sheet, int row, int& column)
    {
        int repeat = 1;
        QString type, calcType, formula, stringValue;
        QByteArray value, dateValue, timeValue, boolValue;
        in.attributes([&](std::string_view a, std::string_view v) {
            if (a == "number-columns-repeated")
                repeat = count(v);
            else if (a == "value-type" && type.isEmpty())
                type = qs(v);
            else if (a == "value")
                value = QByteArray(v.data(), qsizetype(v.size()));
            else if (a == "date-value")
                dateValue = QByteArray(v.data(), qsizetype(v.size()));
            else if (a == "time-value")
                timeValue = QByteArray(v.data(), qsizetype(v.size()));
            else if (a == "boolean-value")
                boolValue = QByteArray(v.data(), qsizetype(v.size()));
            else if (a == "string-value")
                stringValue = qs(v);
            else if (a == "formula")
                formula = formulaFromOpenFormula(qs(v));
        });
        // The calcext namespace repeats value-type; its "error" marks a formula error.
        in.attributes([&](std::string_view a, std::string_view v) {
            if (a == "value-type" && v == "error")
                calcType = u"error"_s;
        });
        QStringList paragraphs;
        const int depth = in.depth();
        if (in.isStart() && !in.isEnd()) {
            while (in.next() && !(in.isEnd() && in.depth() == depth)) {
                // Each paragraph becomes one line of the text. Other children, such as a cell's
                // annotation, are skipped, so their paragraphs do not end up in the cell.
                if (in.isStart("p")) {
                    paragraphs.append(in.readText([](XmlPull& child) -> QString {
                        if (child.name() == "s") {
                            const QString c = child.attribute("c");
                            // A run of blanks is written as one element with a count, so a count
                            // of 3 gives three spaces. A missing or unreadable count gives one,
                            // and 1000 is the most.
                            return QString(c.isEmpty() ? 1 : qBound(1, c.toInt(), 1000), u' ');
                        }
                        if (child.name() == "tab")
                            return u"\t"_s;
                        if (child.name() == "line-break")
                            return u"\n"_s;
                        return {};
                    }));
                } else if (in.isStart()) {
                    in.skip();
                }
            }
        }

        CellRecord cell;
        cell.row = row;
        cell.formula = formula;
        double number = 0;
        // Has to come before the other types: an error cell also carries an ordinary value type
        // and would otherwise be stored as that. The shown text, such as "#DIV/0!", is what is
        // kept.
        if (calcType == u"error") {
            cell.value = CellValue::fromError(paragraphs.join(u'\n'));
        } else if (type == u"float" || type == u"percentage" || type == u"currency") {
            if (!toDouble(std::string_view(value.constData(), size_t(value.size())), number))
                throw Failure{u"A cell holds a number that cannot be read"_s};
            cell.value = CellValue::fromNumber(number);
        } else if (type == u"date") {
            // A value with date and time is tried first, then a date alone, which is taken at
            // midnight.
            QDateTime moment = QDateTime::fromString(QString::fromLatin1(dateValue), Qt::ISODateWithMs);
            if (!moment.isValid())
                moment = QDateTime(QDate::fromString(QString::fromLatin1(dateValue), Qt::ISODate), QTime(0, 0));
            if (!moment.isValid())
                throw Failure{u"A cell holds a date that cannot be read"_s};
            cell.value = CellValue::fromNumber(serialOf(moment));
        } else if (type == u"time") {
            cell.value = CellValue::fromNumber(durationDays(QString::fromLatin1(timeValue)));
        } else if (type == u"boolean") {
            cell.value = CellValue::fromBool(boolValue == "true" || boolValue == "1");
        } else if (type == u"string") {
            // The string-value attribute holds the exact text where it is given and so goes before
            // the displayed paragraphs.
            cell.value = CellValue::fromText(!stringValue.isEmpty() ? stringValue : paragraphs.join(u'\n'));
        } else if (!paragraphs.isEmpty()) {
            cell.value = CellValue::fromText(paragraphs.join(u'\n'));
        }

        // A formula without a result is still content; WorkbookFile::load recalculates the book
        // when it finds one. Cells with neither are not stored, however often they repeat.
        const bool hasContent = cell.value.type != CellValue::Type::Empty || !cell.formula.isEmpty();
        for (int i = 0; i < repeat && hasContent; ++i) {
            const int col = column + 1 + i;
            // Everything from here on lies outside the sheet, so the rest is counted at once and
            // the loop ends. After column 254 a repeat of 5 stores 255 and 256 and counts 3 as
            // left out.
            if (col > kOdsReaderMaxColumn || row > kOdsReaderMaxRow) {
                m_skipped += repeat - i;
                sheet.cellsLeftOut += repeat - i;
                break;
            }
            CellRecord copy = cell;
            copy.col = col;
            add(sheet, std::move(copy));
        }
        // Moves on for blank and covered cells as well, or the cells after them would land too far
        // left.
        column = int(qMin<qint64>(qint64(column) + repeat, 1 << 20));
    }

    WorkbookModel& m_model;
    QSet<QString> m_names;
    qint64 m_cells = 0;
    qint64 m_skipped = 0;
};

} // namespace

// Splits the text into addresses, then each address at its colon, and rebuilds them joined by
// commas: "Sheet1.A1:Sheet1.B2 Sheet1.D4" becomes "Sheet1!A1:B2,Sheet1!D4".
QString referenceFromAddress(QStringView address)
{
    // Several addresses are separated by blanks.
    QStringList areas;
    std::vector<QStringView> parts;
    bool inQuotes = false;
    qsizetype from = 0;
    // Runs one step past the end so that the last address is stored too. A doubled quote inside a
    // name flips inQuotes twice and so leaves it as it was; blanks in a row yield no empty parts.
    for (qsizetype i = 0; i <= address.size(); ++i) {
        if (i < address.size() && address[i] == u'\'')
            inQuotes = !inQuotes;
        if (i == address.size() || (address[i] == u' ' && !inQuotes)) {
            if (i > from)
                parts.push_back(address.mid(from, i - from));
            from = i + 1;
        }
    }
    for (QStringView area : parts) {
        QString sheet, cell, sheet2, cell2;
        qsizetype colon = -1;
        bool quoted = false;
        for (qsizetype i = 0; i < area.size(); ++i) {
            if (area[i] == u'\'')
                quoted = !quoted;
            else if (area[i] == u':' && !quoted) {
                colon = i;
                break;
            }
        }
        splitEnd(colon < 0 ? area : area.left(colon), sheet, cell);
        QString text = (sheet.isEmpty() ? QString() : sheetPrefix(sheet)) + cell;
        if (colon >= 0) {
            // The second end often leaves its sheet out, and A1 form names the sheet once for the
            // whole range, so a repeated name is dropped.
            splitEnd(area.mid(colon + 1), sheet2, cell2);
            if (!sheet2.isEmpty() && sheet2 != sheet)
                return address.toString();  // a range across sheets has no A1 form here
            text += u':' + cell2;
        }
        areas.append(text);
    }
    return areas.join(u',');
}

// Walks the expression once, copying strings as they are, converting bracketed references and
// exchanging separators outside both.
QString formulaFromOpenFormula(const QString& expression)
{
    QStringView t(expression);
    const qsizetype colon = t.indexOf(u':');
    const qsizetype equals = t.indexOf(u'=');
    // The colon must come before any "=" and have no "[" before it. Otherwise it belongs to a
    // range, as in "[.A1:.B2]", and cutting there would lose the first cell.
    if (colon >= 0 && (equals < 0 || colon < equals) && !t.left(colon).contains(u'['))
        t = t.mid(colon + 1);  // namespace prefix such as "of:"
    if (t.startsWith(u'='))
        t = t.mid(1);
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'"') {
            qsizetype j = i + 1;
            // Steps over doubled quotes in pairs and stops at the closing one, so a ";" in a text
            // such as "a;b" is not changed. An unclosed string runs to the end.
            while (j < t.size() && !(t[j] == u'"' && !(j + 1 < t.size() && t[j + 1] == u'"')))
                j += t[j] == u'"' ? 2 : 1;
            out.append(t.mid(i, qMin(j + 1, t.size()) - i));
            i = j;
        } else if (c == u'[') {
            qsizetype j = i + 1;
            bool quoted = false;
            // A "]" inside a quoted sheet name does not end the reference.
            while (j < t.size() && (quoted || t[j] != u']')) {
                if (t[j] == u'\'')
                    quoted = !quoted;
                ++j;
            }
            out.append(referenceFromAddress(t.mid(i + 1, j - i - 1)));
            i = j;
        } else if (c == u';') {
            out.append(u',');
        } else if (c == u'~') {
            // The tilde joins references into a union, which A1 form also writes with a comma.
            out.append(u',');
        } else {
            out.append(c);
        }
    }
    return out;
}

bool OdsReader::read(const QByteArray& package, WorkbookModel& model, QString* error, bool* overLimit)
{
    // Whatever the caller's model held is dropped first. After a failure it may hold the sheets
    // read up to then, so it is of use only when the result is true.
    model = WorkbookModel{};
    model.iterate = false;
    ZipReader zip;
    // Asks zip for its limit state at the moment of failing, which lets the caller tell a part
    // that is too large from a damaged file. Both out pointers may be null.
    auto failWith = [&](const QString& message) {
        if (error)
            *error = message;
        if (overLimit)
            *overLimit = zip.isOverLimit();
        return false;
    };
    if (overLimit)
        *overLimit = false;
    if (!zip.open(package))
        return failWith(zip.error());
    // A package without this entry is accepted. Comparing only the start lets longer types such as
    // the spreadsheet template pass as well.
    if (zip.contains(u"mimetype"_s)) {
        const auto mime = zip.read(u"mimetype"_s);
        if (!mime || !mime->trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet"))
            return failWith(u"The package is no spreadsheet document"_s);
    }
    const auto content = zip.read(u"content.xml"_s);
    if (!content)
        return failWith(zip.error());
    try {
        ContentReader(model).read(*content);
    } catch (const Failure& failure) {
        return failWith(failure.message);
    }
    return true;
}

} // namespace platform::sheet::io
