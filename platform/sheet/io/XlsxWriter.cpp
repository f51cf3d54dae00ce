/*
 * Turns a WorkbookModel into the XML parts of a spreadsheet package and hands each to a ZipWriter.
 * One SharedStrings table is passed through the sheets, filled as appendCell meets text cells, and
 * can be written out only after the last sheet. Sheets are tied together by position: the same
 * number, counted from 1, appears in a sheet's part name, content type, sheetId and relationship
 * id, so the functions that write these must change together.
 */
#include "platform/sheet/io/XlsxWriter.h"

#include "platform/sheet/io/XlsxStyles.h"
#include "platform/sheet/io/XmlOut.h"
#include "platform/sheet/io/ZipWriter.h"

#include <QtCore/QHash>

#include <algorithm>
#include <numeric>

namespace platform::sheet::io {
namespace {

using namespace Qt::StringLiterals;

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kDefaultColumnWidth = "9";      // the engine's default: nine digits
constexpr const char* kDefaultRowHeight = "12.75";    // 255 twips

// Gives each distinct text one number, in the order of first use. Texts "a", "b", "a" get 0, 1, 0,
// and the table is written with count 3 and uniqueCount 2.
class SharedStrings
{
public:
    int index(const QString& text)
    {
        ++m_count;
        const auto found = m_ids.constFind(text);
        if (found != m_ids.cend())
            return *found;
        const int id = int(m_list.size());
        // The id is the position the text is about to take in m_list, so both containers must grow
        // together; cells refer to texts by that position.
        m_ids.insert(text, id);
        m_list.push_back(text);
        return id;
    }

    QByteArray write() const
    {
        XmlOut out;
        out.raw("<sst xmlns=\"").raw(kMain).raw("\"").attr("count", m_count).attr("uniqueCount", qint64(m_list.size()));
        out.raw(">");
        for (const QString& s : m_list)
            out.raw("<si><t xml:space=\"preserve\">").text(s).raw("</t></si>");
        out.raw("</sst>");
        return out.bytes();
    }

private:
    QHash<QString, int> m_ids;
    std::vector<QString> m_list;
    qint64 m_count = 0;
};

// Writes a cell in one of two shapes. A formula cell carries its result inline, with text under
// t="str", and never touches the shared table; a plain text cell goes through strings and stores
// just the index. Numbers need no t attribute, as n is the default type.
void appendCell(XmlOut& out, const CellRecord& cell, SharedStrings& strings)
{
    out.raw("<c r=\"").raw(cellReference(cell.row, cell.col)).raw("\"");
    if (cell.style > 0)
        out.attr("s", cell.style);
    const CellValue& v = cell.value;
    if (!cell.formula.isEmpty()) {
        switch (v.type) {
        case CellValue::Type::Text: out.raw(" t=\"str\""); break;
        case CellValue::Type::Bool: out.raw(" t=\"b\""); break;
        case CellValue::Type::Error: out.raw(" t=\"e\""); break;
        default: break;
        }
        out.raw("><f>").text(cell.formula).raw("</f>");
        switch (v.type) {
        case CellValue::Type::Empty: break;
        case CellValue::Type::Number: out.raw("<v>").number(v.number).raw("</v>"); break;
        case CellValue::Type::Bool: out.raw(v.number != 0.0 ? "<v>1</v>" : "<v>0</v>"); break;
        default: out.raw("<v>").text(v.text).raw("</v>"); break;
        }
        out.raw("</c>");
        return;
    }
    switch (v.type) {
    case CellValue::Type::Empty: out.raw("/>"); return;
    case CellValue::Type::Number: out.raw("><v>").number(v.number); break;
    case CellValue::Type::Text: out.raw(" t=\"s\"><v>").integer(strings.index(v.text)); break;
    case CellValue::Type::Bool: out.raw(v.number != 0.0 ? " t=\"b\"><v>1" : " t=\"b\"><v>0"); break;
    case CellValue::Type::Error: out.raw(" t=\"e\"><v>").text(v.text); break;
    }
    out.raw("</v></c>");
}

// Writes one worksheet part. Its elements follow the sequence the schema fixes (dimension,
// sheetFormatPr, cols, sheetData, sheetProtection), so a new element has to go in at its schema
// place. Text cells add to strings as a side effect.
QByteArray writeSheet(const SheetModel& sheet, SharedStrings& strings)
{
    // Room for the whole part up front, so that it is never copied while it grows.
    qsizetype expected = 1 << 12;
    for (const CellRecord& cell : sheet.cells)
        expected += 64 + cell.formula.size() + cell.value.text.size();
    XmlOut out(expected);
    out.raw("<worksheet xmlns=\"").raw(kMain).raw("\" xmlns:r=\"").raw(kRelNs).raw("\">");

    std::vector<size_t> order(sheet.cells.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const auto before = [&](size_t a, size_t b) {
        const CellRecord& x = sheet.cells[a];
        const CellRecord& y = sheet.cells[b];
        return x.row != y.row ? x.row < y.row : x.col < y.col;
    };
    // Rows and columns must ascend in the output, and the row loop below relies on cells of one
    // row lying side by side. Input already in order skips the sort.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);

    // Rows come from the ends of the sorted order, but columns need a scan, since the first row
    // need not hold the leftmost cell. Cells D1 and B2 give B1:D2. A sheet without cells writes no
    // dimension.
    if (!order.empty()) {
        int lastCol = 1;
        for (const CellRecord& c : sheet.cells)
            lastCol = std::max(lastCol, c.col);
        const CellRecord& first = sheet.cells[order.front()];
        const CellRecord& last = sheet.cells[order.back()];
        int firstCol = lastCol;
        for (const CellRecord& c : sheet.cells)
            firstCol = std::min(firstCol, c.col);
        out.raw("<dimension ref=\"")
            .raw(cellReference(first.row, firstCol))
            .raw(":")
            .raw(cellReference(last.row, lastCol))
            .raw("\"/>");
    }
    out.raw("<sheetFormatPr defaultColWidth=\"").raw(kDefaultColumnWidth);
    out.raw("\" defaultRowHeight=\"").raw(kDefaultRowHeight).raw("\"/>");

    // Columns with a width and hidden columns are joined in one ordered set, so a column in both
    // gets a single col element and the elements ascend.
    std::set<int> columns = sheet.hiddenColumns;
    for (const auto& [col, width] : sheet.columnWidths)
        columns.insert(col);
    if (!columns.empty()) {
        out.raw("<cols>");
        for (int col : columns) {
            out.raw("<col").attr("min", col).attr("max", col);
            const auto width = sheet.columnWidths.find(col);
            // Widths are stored in 1/256 of a digit width: 2304 gives 9.
            if (width != sheet.columnWidths.end())
                out.attrNumber("width", width->second / 256.0).raw(" customWidth=\"1\"");
            else
                out.raw(" width=\"").raw(kDefaultColumnWidth).raw("\"");
            if (sheet.hiddenColumns.count(col))
                out.raw(" hidden=\"1\"");
            out.raw("/>");
        }
        out.raw("</cols>");
    }

    out.raw("<sheetData>");
    auto height = sheet.rowHeights.begin();
    auto hidden = sheet.hiddenRows.begin();
    size_t next = 0;
    // Merges three ascending sequences: sorted cells, rowHeights and hiddenRows. A pass takes the
    // smallest pending row and moves on every sequence that stands at it, so the loop ends when
    // all three run out. With a height on row 2, and a hidden flag and cells on row 3, it writes a
    // childless row 2 with ht, then row 3.
    for (;;) {
        // The next row that holds cells, a height or a hidden flag.
        int row = INT_MAX;
        if (next < order.size())
            row = sheet.cells[order[next]].row;
        if (height != sheet.rowHeights.end())
            row = std::min(row, height->first);
        if (hidden != sheet.hiddenRows.end())
            row = std::min(row, *hidden);
        if (row == INT_MAX)
            break;
        out.raw("<row").attr("r", row);
        if (height != sheet.rowHeights.end() && height->first == row) {
            // Heights are in twips, twenty to a point: 255 gives 12.75.
            out.attrNumber("ht", height->second / 20.0).raw(" customHeight=\"1\"");
            ++height;
        }
        if (hidden != sheet.hiddenRows.end() && *hidden == row) {
            out.raw(" hidden=\"1\"");
            ++hidden;
        }
        if (next < order.size() && sheet.cells[order[next]].row == row) {
            out.raw(">");
            while (next < order.size() && sheet.cells[order[next]].row == row)
                appendCell(out, sheet.cells[order[next++]], strings);
            out.raw("</row>");
        } else {
            out.raw("/>");
        }
    }
    out.raw("</sheetData>");
    if (sheet.isProtected)
        out.raw("<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>");
    out.raw("</worksheet>");
    return out.bytes();
}

QByteArray writeWorkbook(const WorkbookModel& book)
{
    XmlOut out;
    out.raw("<workbook xmlns=\"").raw(kMain).raw("\" xmlns:r=\"").raw(kRelNs).raw("\">");
    out.raw("<workbookPr/>");
    // Opens on the first visible sheet, so that a hidden one is not made the active tab; when none
    // is visible, index 0 stays.
    int active = 0;
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        if (book.sheets[i].visibility == SheetModel::Visibility::Visible) {
            active = int(i);
            break;
        }
    }
    out.raw("<bookViews><workbookView").attr("activeTab", active).attr("firstSheet", active).raw("/></bookViews>");
    out.raw("<sheets>");
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        const SheetModel& s = book.sheets[i];
        out.raw("<sheet").attr("name", s.name).attr("sheetId", qint64(i + 1));
        if (s.visibility == SheetModel::Visibility::Hidden)
            out.raw(" state=\"hidden\"");
        else if (s.visibility == SheetModel::Visibility::VeryHidden)
            out.raw(" state=\"veryHidden\"");
        // Must be the id that writeWorkbookRelations gives the same sheet; both count from 1.
        out.raw(" r:id=\"rId").integer(qint64(i + 1)).raw("\"/>");
    }
    out.raw("</sheets>");
    if (!book.names.empty()) {
        out.raw("<definedNames>");
        for (const DefinedName& n : book.names) {
            out.raw("<definedName").attr("name", n.name);
            // localSheetId is a zero-based position in the sheet list; without it the name applies
            // to the whole workbook.
            if (n.localSheet >= 0)
                out.attr("localSheetId", n.localSheet);
            out.raw(">").text(n.refersTo).raw("</definedName>");
        }
        out.raw("</definedNames>");
    }
    out.raw("<calcPr").attr("iterate", book.iterate ? 1 : 0).attr("iterateCount", book.maxIterations);
    out.attrNumber("iterateDelta", book.maxChange).raw("/></workbook>");
    return out.bytes();
}

// The part names must match those XlsxWriter::write adds to the zip, apart from the leading slash,
// which belongs here and not there.
QByteArray writeContentTypes(size_t sheets)
{
    XmlOut out;
    out.raw("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>");
    for (size_t i = 1; i <= sheets; ++i) {
        out.raw("<Override PartName=\"/xl/worksheets/sheet").integer(qint64(i));
        out.raw(".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>");
    }
    out.raw("<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
            "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>");
    return out.bytes();
}

// Ids 1 to sheets belong to the worksheets, and the two parts after them take the next numbers:
// with 3 sheets, styles is rId4 and sharedStrings rId5. Targets are relative to the xl folder.
QByteArray writeWorkbookRelations(size_t sheets)
{
    XmlOut out;
    out.raw("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (size_t i = 1; i <= sheets; ++i) {
        out.raw("<Relationship Id=\"rId").integer(qint64(i)).raw("\" Type=\"").raw(kRelNs);
        out.raw("/worksheet\" Target=\"worksheets/sheet").integer(qint64(i)).raw(".xml\"/>");
    }
    out.raw("<Relationship Id=\"rId").integer(qint64(sheets + 1)).raw("\" Type=\"").raw(kRelNs);
    out.raw("/styles\" Target=\"styles.xml\"/>");
    out.raw("<Relationship Id=\"rId").integer(qint64(sheets + 2)).raw("\" Type=\"").raw(kRelNs);
    out.raw("/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
    return out.bytes();
}

QByteArray writePackageRelations()
{
    XmlOut out;
    out.raw("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"")
        .raw(kRelNs)
        .raw("/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    return out.bytes();
}

} // namespace

// Column letters count in base 26 without a zero digit, hence the col - 1 in both steps. Column 28
// gives 27 % 26 = 1, so B, and 27 / 26 = 1, so A; the letters arise last first and are turned
// round to AB. Three letters reach to column 18278, and a col of 0 or less yields the row number
// alone.
QByteArray cellReference(int row, int col)
{
    char buffer[16];
    char letters[4];
    int n = 0;
    while (col > 0 && n < 3) {
        letters[n++] = char('A' + (col - 1) % 26);
        col = (col - 1) / 26;
    }
    int length = 0;
    while (n > 0)
        buffer[length++] = letters[--n];
    length += std::snprintf(buffer + length, sizeof buffer - size_t(length), "%d", row);
    return QByteArray(buffer, length);
}

QByteArray XlsxWriter::write(const WorkbookModel& book)
{
    SharedStrings strings;
    ZipWriter zip;
    const size_t count = book.sheets.size();
    bool ok = zip.add(u"[Content_Types].xml"_s, writeContentTypes(count)) && zip.add(u"_rels/.rels"_s, writePackageRelations())
              && zip.add(u"xl/workbook.xml"_s, writeWorkbook(book))
              && zip.add(u"xl/_rels/workbook.xml.rels"_s, writeWorkbookRelations(count));
    // Sheets go before sharedStrings.xml because writing them fills strings; a table written
    // earlier would miss texts the cells point to.
    for (size_t i = 0; ok && i < count; ++i)
        ok = zip.add(u"xl/worksheets/sheet"_s + QString::number(i + 1) + u".xml"_s, writeSheet(book.sheets[i], strings));
    ok = ok && zip.add(u"xl/styles.xml"_s, XlsxStyles::write(book.styles))
         && zip.add(u"xl/sharedStrings.xml"_s, strings.write());
    return ok ? zip.finish() : QByteArray();
}

} // namespace platform::sheet::io
