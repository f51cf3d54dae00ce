#include "platform/sheet/io/CsvReader.h"

#include <QtCore/QLocale>
#include <QtCore/QStringDecoder>

#include <charconv>
#include <cmath>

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

QString decode(QByteArray bytes)
{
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

CellValue valueOf(const QString& field)
{
    const QString t = field.trimmed();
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

bool CsvReader::read(const QByteArray& bytes, const QString& sheetName, WorkbookModel& model, QString* error,
                     QChar separator)
{
    Q_UNUSED(error);
    model = WorkbookModel{};
    SheetModel sheet;
    sheet.name = sheetName.isEmpty() ? u"Sheet1"_s : sheetName;
    const QString text = decode(bytes);
    qint64 skipped = 0;

    int row = 1;
    int col = 1;
    QString field;
    bool inQuotes = false;
    bool lineHasContent = false;
    auto endField = [&] {
        if (row <= kMaxRow && col <= kMaxColumn) {
            const CellValue value = valueOf(field);
            if (value.type != CellValue::Type::Empty)
                sheet.cells.push_back(CellRecord{row, col, value, {}, 0});
        } else if (!field.isEmpty()) {
            ++skipped;
        }
        field.clear();
        ++col;
    };
    auto endLine = [&] {
        endField();
        ++row;
        col = 1;
        lineHasContent = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            inQuotes = true;
            lineHasContent = true;
        } else if (c == separator) {
            endField();
            lineHasContent = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endLine();
        } else {
            field.append(c);
            lineHasContent = true;
        }
    }
    if (lineHasContent || !field.isEmpty())
        endField();
    model.cellsLeftOut = skipped;
    sheet.cellsLeftOut = skipped;
    if (skipped > 0)
        model.warnings.append(QString::number(skipped) + u" fields beyond row 65536 or column 256 left out"_s);
    model.sheets.push_back(std::move(sheet));
    return true;
}

} // namespace platform::sheet::io
