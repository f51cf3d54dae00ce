#include "platform/sheet/io/CsvReader.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace platform::sheet::io {
namespace {

using namespace Qt::StringLiterals;

constexpr int kMaxRow = 65536;
constexpr int kMaxColumn = 256;

// Windows-1252 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178,
};

/** The byte order of UTF-16 text without its mark, told by its Latin letters: every second byte of them is zero. */
std::optional<QStringDecoder::Encoding> utf16Unmarked(const QByteArray& bytes)
{
    const qsizetype length = qMin<qsizetype>(bytes.size() & ~qsizetype(1), 512);
    if (length < 4)
        return std::nullopt;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < length; i += 2) {
        evenZeros += bytes[i] == '\0';
        oddZeros += bytes[i + 1] == '\0';
    }
    const qsizetype pairs = length / 2;
    if (evenZeros == 0 && oddZeros * 10 >= pairs * 9)
        return QStringDecoder::Utf16LE;
    if (oddZeros == 0 && evenZeros * 10 >= pairs * 9)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

QString decode(QByteArray bytes)
{
    // UTF-16, as spreadsheet programs save "Unicode text": by its mark, or by the zeros of its Latin letters.
    std::optional<QStringDecoder::Encoding> utf16;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        utf16 = bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        bytes.remove(0, 2);
    } else {
        utf16 = utf16Unmarked(bytes);
    }
    if (utf16) {
        QStringDecoder decoder(*utf16, QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        text[i] = QChar(c >= 0x80 && c < 0xA0 ? kHigh1252[c - 0x80] : char16_t(c));
    }
    return text;
}

bool plainNumber(QStringView text, double& value)
{
    const QByteArray latin = text.toLatin1();
    const char* begin = latin.constData();
    const char* end = begin + latin.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, end, value);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// The lines looked at to find the separator and the decimal mark.
constexpr int kSampleLines = 100;

/**
 * Splits CSV text at `separator` outside quotes, each field's quotes taken off: `onField` takes each field in turn,
 * `onLineEnd` each line's end, and stops the reading by returning false.
 */
template <typename OnField, typename OnLineEnd>
void splitFields(const QString& text, QChar separator, OnField onField, OnLineEnd onLineEnd)
{
    QString field;
    bool inQuotes = false;
    bool lineHasContent = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != u'"')
                field.append(c);
            else if (i + 1 < n && text[i + 1] == u'"')
                field.append(text[++i]);
            else
                inQuotes = false;
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            inQuotes = true;
            lineHasContent = true;
        } else if (c == separator) {
            onField(std::exchange(field, QString()));
            lineHasContent = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            onField(std::exchange(field, QString()));
            lineHasContent = false;
            if (!onLineEnd())
                return;
        } else {
            field.append(c);
            lineHasContent = true;
        }
    }
    if (lineHasContent || !field.isEmpty()) {
        onField(std::move(field));
        onLineEnd();
    }
}

/** The fields of the file's first lines that hold anything, as `splitFields` reads them. */
QList<QStringList> sampleLines(const QString& text, QChar separator)
{
    QList<QStringList> lines;
    QStringList fields;
    splitFields(
        text,
        separator,
        [&](QString field) { fields << std::move(field); },
        [&] {
            if (fields.size() > 1 || !fields.first().trimmed().isEmpty())
                lines << fields;
            fields.clear();
            return lines.size() < kSampleLines;
        });
    return lines;
}

/** "1.234,56" as the en-US "1234.56"; other text as it is. */
QString withDecimalPoint(const QString& text)
{
    static const QRegularExpression grouped(u"^[-+(]?\\d{1,3}(\\.\\d{3})+(,\\d+)?\\)?%?$"_s);
    QString plain = text;
    if (grouped.match(plain).hasMatch())
        plain.remove(u'.');
    return plain.replace(u',', u'.');
}

/** "1,234.56" as "1234.56": thousands grouped by commas, as a quoted field of a comma file writes them. */
QString withoutGrouping(const QString& text)
{
    static const QRegularExpression grouped(u"^[-+(]?\\d{1,3}(,\\d{3})+(\\.\\d+)?\\)?%?$"_s);
    QString plain = text;
    if (grouped.match(plain).hasMatch())
        plain.remove(u',');
    return plain;
}

CellValue valueOf(const QString& field, bool decimalComma)
{
    // A number is read from its en-US form; the field's own text stays as it is.
    const QString t = decimalComma ? withDecimalPoint(field.trimmed()) : withoutGrouping(field.trimmed());
    if (t.isEmpty())
        return {};
    double number = 0;
    if (plainNumber(t, number))
        return CellValue::fromNumber(number);
    if (t.endsWith(u'%') && plainNumber(QStringView(t).chopped(1).trimmed(), number))
        return CellValue::fromNumber(number / 100.0);
    if (t.compare(u"TRUE"_s, Qt::CaseInsensitive) == 0)
        return CellValue::fromBool(true);
    if (t.compare(u"FALSE"_s, Qt::CaseInsensitive) == 0)
        return CellValue::fromBool(false);
    bool ok = false;
    const QLocale locale;
    number = locale.toDouble(t, &ok);
    if (ok && std::isfinite(number) && locale.language() != QLocale::C)
        return CellValue::fromNumber(number);
    return CellValue::fromText(field);
}

} // namespace

QChar CsvReader::separatorOf(const QString& text)
{
    // The separator that splits the most lines into the same number of fields, more than one; a comma before the
    // others, and when none splits a line.
    QChar best = u',';
    qsizetype bestLines = 0;
    for (const QChar candidate : {QChar(u','), QChar(u';'), QChar(u'\t'), QChar(u'|')}) {
        QHash<qsizetype, qsizetype> linesOfFields;
        for (const QStringList& line : sampleLines(text, candidate)) {
            if (line.size() > 1)
                ++linesOfFields[line.size()];
        }
        for (const qsizetype lines : std::as_const(linesOfFields)) {
            if (lines > bestLines) {
                best = candidate;
                bestLines = lines;
            }
        }
    }
    return best;
}

bool CsvReader::decimalCommaIn(const QString& text, QChar separator)
{
    if (separator == u',')
        return false;
    static const QRegularExpression comma(u"^[-+(]?\\d{1,3}(\\.\\d{3})*,\\d+\\)?%?$|^[-+(]?\\d+,\\d+\\)?%?$"_s);
    // A point followed by other than three digits is a decimal point.
    static const QRegularExpression point(u"^[-+(]?\\d*\\.(\\d{1,2}|\\d{4,})\\)?%?$"_s);
    bool commas = false;
    for (const QStringList& line : sampleLines(text, separator)) {
        for (const QString& field : line) {
            const QString t = field.trimmed();
            if (point.match(t).hasMatch())
                return false;
            commas = commas || comma.match(t).hasMatch();
        }
    }
    return commas;
}

bool CsvReader::read(const QByteArray& bytes, const QString& sheetName, WorkbookModel& model, QString* error,
                     QChar separator)
{
    Q_UNUSED(error);
    model = WorkbookModel{};
    SheetModel sheet;
    sheet.name = sheetName.isEmpty() ? u"Sheet1"_s : sheetName;
    const QString text = decode(bytes);
    if (separator.isNull())
        separator = separatorOf(text);
    const bool decimalComma = decimalCommaIn(text, separator);
    qint64 skipped = 0;

    int row = 1;
    int col = 1;
    splitFields(
        text,
        separator,
        [&](const QString& field) {
            if (row <= kMaxRow && col <= kMaxColumn) {
                const CellValue value = valueOf(field, decimalComma);
                if (value.type != CellValue::Type::Empty)
                    sheet.cells.push_back(CellRecord{row, col, value, {}, 0});
            } else if (!field.isEmpty()) {
                ++skipped;
            }
            ++col;
        },
        [&] {
            ++row;
            col = 1;
            return true;
        });
    model.cellsLeftOut = skipped;
    sheet.cellsLeftOut = skipped;
    if (skipped > 0)
        model.warnings.append(QString::number(skipped) + u" fields beyond row 65536 or column 256 left out"_s);
    model.sheets.push_back(std::move(sheet));
    return true;
}

} // namespace platform::sheet::io
