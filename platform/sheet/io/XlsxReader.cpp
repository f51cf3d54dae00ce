/*
 * Turns a spreadsheet package into a WorkbookModel in one pass over its parts. The package
 * relationships lead to the workbook part, which yields the sheet list, names and settings; shared
 * strings and styles follow, and the sheets come last because their cells point into both by
 * index. Sheets and their part names are kept in two lists of the same order. Errors deep in the
 * parsing are thrown as XlsxReaderFailure and turned into a false result at the public entry
 * point, so the helpers in between need no error returns.
 */
#include "platform/sheet/io/XlsxReader.h"

#include "platform/sheet/io/FormulaShift.h"
#include "platform/sheet/io/XlsxStyles.h"
#include "platform/sheet/io/XmlOut.h"
#include "platform/sheet/io/XmlPull.h"
#include "platform/sheet/io/ZipReader.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTimeZone>

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace platform::sheet::io {
namespace {

using namespace Qt::StringLiterals;

// Rows and columns count from 1, so both limits are themselves still inside the model.
constexpr int kXlsxReaderMaxRow = 65536;
constexpr int kXlsxReaderMaxColumn = 256;

// Thrown by the helpers here and caught in XlsxReader::read. The flag tells a part that is too
// large from one that is damaged; failZip alone fills it in.
struct XlsxReaderFailure
{
    QString message;
    bool overLimit = false;
};

[[noreturn]] void fail(const QString& message)
{
    throw XlsxReaderFailure{message};
}

QString xlsxReaderQs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool toBool(std::string_view text)
{
    return text == "1" || text == "true";
}

// Text that does not start with a number, or a number too large for int, gives the fallback.
// Characters after the digits are ignored, so "12x" gives 12.
int toInt(std::string_view text, int fallback)
{
    int value = fallback;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() ? value : fallback;
}

// Unlike toInt, this demands that the whole text be a number once outer spaces are gone, and it
// refuses infinities and NaN.
bool xlsxReaderToDouble(std::string_view text, double& value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign, so a leading plus has to go first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(value);
}

// "AB12" -> row and column; false when it is no cell reference.
bool parseCell(std::string_view ref, int& row, int& col)
{
    // The outputs are written only at the end, so a refused reference leaves the caller's row and
    // col as they were.
    size_t i = 0;
    qint64 c = 0;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        // Letters count in base 26 without a zero: A is 1, Z is 26, and "AB" gives 1 * 26 + 2 =
        // 28. Masking out 0x20 folds lower case to upper.
        c = c * 26 + ((ref[i] & ~0x20) - 'A' + 1);
        // A fourth letter ends the attempt; three letters are the most a reference may have.
        if (++i > 3)
            return false;
    }
    // Letters alone or digits alone are no reference.
    if (i == 0 || i == ref.size())
        return false;
    qint64 r = 0;
    for (size_t j = i; j < ref.size(); ++j) {
        // At most eight digits pass, which keeps the row well inside int for the cast below.
        if (ref[j] < '0' || ref[j] > '9' || j - i > 7)
            return false;
        r = r * 10 + (ref[j] - '0');
    }
    if (r < 1)
        return false;
    row = int(r);
    col = int(c);
    return true;
}

// Joins a relationship target to the folder of its source part, inside the package.
QString resolvePart(const QString& sourceFolder, const QString& target)
{
    // A leading slash means the target counts from the package root; otherwise it counts from the
    // source's folder. With "xl/" and "../docProps/app.xml" the result is "docProps/app.xml".
    QString path = target.startsWith(u'/') ? target.mid(1) : sourceFolder + target;
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            // A ".." at the root has nothing to remove and is dropped, so the path cannot climb
            // out of the package.
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != u".") {
            parts.append(part);
        }
    }
    return parts.join(u'/');
}

// Keeps the closing slash so that callers can append a name directly; a part at the root gives an
// empty folder.
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// Gives the days since 30 December 1899, with the time of day as the fraction: 1900-01-01T12:00
// becomes 2.5. Text that is neither a date with time nor a plain date ends the read.
double serialFromIso(const QString& text)
{
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    if (!moment.isValid())
        fail(u"The date "_s + text + u" cannot be read"_s);
    // Keeps the clock reading and changes only the zone, so daylight saving on the local machine
    // cannot shift the serial by an hour.
    moment.setTimeZone(QTimeZone::utc());
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return double(epoch.msecsTo(moment)) / 86400000.0;
}

// Newer functions are stored with these markers, so "_xlfn.XLOOKUP(A1)" becomes "XLOOKUP(A1)". The
// test up front spares the common formula two searches.
QString stripFunctionPrefixes(QString formula)
{
    if (formula.contains(u"_xl"))
        formula.remove(u"_xlfn."_s).remove(u"_xlws."_s);
    return formula;
}

// Holds the state of one read: the open package, the shared strings and the count of cells left
// out. The strings and the count only grow, so each package needs a fresh object.
class PackageReader
{
public:
    explicit PackageReader(WorkbookModel& model)
        : m_model(model)
    {
    }

    // The order matters. readWorkbook creates the sheets that readSheet fills, and readCell checks
    // its style and string indexes against lists that must be complete by then.
    void read(const QByteArray& package)
    {
        if (!m_zip.open(package))
            failZip();
        const QString workbookPart = officeDocument();
        const QHash<QString, QString> relations = readRelations(workbookPart);
        std::vector<QString> sheetParts = readWorkbook(workbookPart, relations);
        // The hash has no fixed order, which is harmless because strings and styles do not depend
        // on each other.
        for (auto it = relations.cbegin(); it != relations.cend(); ++it) {
            // Meets the "#type" keys of readRelations. Comparing the end alone accepts both the
            // transitional and the strict form of the type address.
            if (it.key().endsWith(u"/sharedStrings"))
                readSharedStrings(it.value());
            else if (it.key().endsWith(u"/styles"))
                readStyles(it.value());
        }
        // sheetParts[i] belongs to m_model.sheets[i], since readWorkbook appends to both together.
        for (size_t i = 0; i < sheetParts.size(); ++i)
            readSheet(m_model.sheets[i], sheetParts[i]);
        m_model.cellsLeftOut = m_skipped;
        if (m_skipped > 0)
            m_model.warnings.append(QString::number(m_skipped) + u" cells beyond row 65536 or column 256 left out"_s);
    }

private:
    // Gives a part's bytes or throws, so callers need not test the result. Where a part may be
    // absent they ask contains() first.
    QByteArray part(const QString& name)
    {
        auto bytes = m_zip.read(name);
        if (!bytes)
            failZip();
        return *bytes;
    }

    [[noreturn]] void failZip() { throw XlsxReaderFailure{m_zip.error(), m_zip.isOverLimit()}; }

    // Call this after a parse loop: next() returning false ends the loop for a broken text as well
    // as for a finished one, and this tells them apart.
    void check(const XmlPull& xml, const QString& name)
    {
        if (xml.failed())
            fail(name + u": "_s + xml.error());
    }

    // Finds the workbook by relationship type, since its path is free. Without a matching
    // relationship the customary path is tried before giving up.
    QString officeDocument()
    {
        const QString rels = u"_rels/.rels"_s;
        if (m_zip.contains(rels)) {
            const QByteArray bytes = part(rels);
            XmlPull xml(bytes);
            while (xml.next()) {
                if (!xml.isStart("Relationship"))
                    continue;
                if (xml.attribute("Type").endsWith(u"/officeDocument"))
                    return resolvePart({}, xml.attribute("Target"));
            }
            check(xml, rels);
        }
        if (m_zip.contains(u"xl/workbook.xml"_s))
            return u"xl/workbook.xml"_s;
        fail(u"The package holds no spreadsheet workbook"_s);
    }

    // Relationship types by id are kept as "id" -> target and, for the workbook's own parts, "#type" -> target.
    QHash<QString, QString> readRelations(const QString& source)
    {
        QHash<QString, QString> relations;
        // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels".
        const QString name = folderOf(source) + u"_rels/"_s + source.mid(folderOf(source).size()) + u".rels"_s;
        // A part without relationships is allowed here; a workbook that lists sheets then fails in
        // readWorkbook, where their ids find no target.
        if (!m_zip.contains(name))
            return relations;
        const QByteArray bytes = part(name);
        XmlPull xml(bytes);
        while (xml.next()) {
            if (!xml.isStart("Relationship"))
                continue;
            QString id, type, target, mode;
            xml.attributes([&](std::string_view a, std::string_view v) {
                if (a == "Id")
                    id = xlsxReaderQs(v);
                else if (a == "Type")
                    type = xlsxReaderQs(v);
                else if (a == "Target")
                    target = xlsxReaderQs(v);
                else if (a == "TargetMode")
                    mode = xlsxReaderQs(v);
            });
            // External targets lie outside the package and have no part to read.
            if (mode == u"External")
                continue;
            const QString path = resolvePart(folderOf(source), target);
            relations.insert(id, path);
            // Several sheets share one type, so the last one wins under this key. That does no
            // harm, because sheets are looked up by id.
            relations.insert(u"#"_s + type, path);
        }
        check(xml, name);
        return relations;
    }

    // Fills the model's sheets, names and calculation settings and returns the part name of each
    // sheet, in the same order as the sheets.
    std::vector<QString> readWorkbook(const QString& name, const QHash<QString, QString>& relations)
    {
        const QByteArray bytes = part(name);
        XmlPull xml(bytes);
        std::vector<QString> parts;
        QSet<QString> seen;
        while (xml.next()) {
            if (!xml.isStart())
                continue;
            const std::string_view element = xml.name();
            if (element == "sheet") {
                SheetModel sheet;
                QString id;
                xml.attributes([&](std::string_view a, std::string_view v) {
                    if (a == "name")
                        sheet.name = xlsxReaderQs(v);
                    else if (a == "state")
                        sheet.visibility = v == "hidden"       ? SheetModel::Visibility::Hidden
                                           : v == "veryHidden" ? SheetModel::Visibility::VeryHidden
                                                               : SheetModel::Visibility::Visible;
                    else if (a == "id")
                        id = xlsxReaderQs(v);
                });
                // Names are compared case-folded, so "Data" and "DATA" count as the same sheet.
                if (sheet.name.isEmpty() || seen.contains(sheet.name.toCaseFolded()))
                    fail(u"The workbook names a sheet twice or not at all"_s);
                seen.insert(sheet.name.toCaseFolded());
                const QString target = relations.value(id);
                // Checked here so that a missing part is reported with the sheet's name.
                if (target.isEmpty() || !m_zip.contains(target))
                    fail(u"The sheet "_s + sheet.name + u" has no part in the package"_s);
                parts.push_back(target);
                m_model.sheets.push_back(std::move(sheet));
            } else if (element == "definedName") {
                DefinedName n;
                xml.attributes([&](std::string_view a, std::string_view v) {
                    if (a == "name")
                        n.name = xlsxReaderQs(v);
                    else if (a == "localSheetId")
                        n.localSheet = toInt(v, -1);
                });
                n.refersTo = stripFunctionPrefixes(xml.readText());
                // The model keeps the reference without its leading equals sign.
                if (n.refersTo.startsWith(u'='))
                    n.refersTo.remove(0, 1);
                if (!n.name.isEmpty())
                    m_model.names.push_back(n);
            } else if (element == "calcPr") {
                // A calcPr element without the iterate attribute means no iteration. Without the
                // element the model's own default stays.
                m_model.iterate = false;
                // The iteration count is held to 1 through 32767: 0 becomes 1 and 40000 becomes
                // 32767, while unreadable text counts as 100.
                xml.attributes([&](std::string_view a, std::string_view v) {
                    if (a == "iterate")
                        m_model.iterate = toBool(v);
                    else if (a == "iterateCount")
                        m_model.maxIterations = qBound(1, toInt(v, 100), 32767);
                    else if (a == "iterateDelta")
                        xlsxReaderToDouble(v, m_model.maxChange);
                });
            } else if (element == "workbookPr") {
                const QString date1904 = xml.attribute("date1904");
                m_date1904 = date1904 == u"1" || date1904 == u"true";
            }
        }
        check(xml, name);
        if (m_model.sheets.empty())
            fail(u"The workbook holds no sheet"_s);
        // The serials are not converted, so the user is told instead.
        if (m_date1904)
            m_model.warnings.append(u"The file counts dates from 1904; date serials were kept as stored"_s);
        return parts;
    }

    // Cells name a string by its position, so each closed entry adds one string even when it is
    // empty; dropping one would shift all that follow.
    void readSharedStrings(const QString& name)
    {
        // A relationship to an absent part is tolerated. Cells that use shared strings then fail
        // on their index.
        if (!m_zip.contains(name))
            return;
        const QByteArray bytes = part(name);
        XmlPull xml(bytes);
        QString current;
        while (xml.next()) {
            if (xml.isStart("si")) {
                current.clear();
            } else if (xml.isEnd("si")) {
                m_strings.push_back(decodeEscapes(current));
            } else if (xml.isStart("t")) {
                // Rich text is split into runs with one t each. Joining them keeps the text and
                // drops the run formatting.
                current += xml.readText();
            } else if (xml.isStart("rPh")) {
                // Phonetic hints hold t elements too, which would otherwise be mixed into the
                // string.
                xml.skip();
            }
        }
        check(xml, name);
    }

    void readStyles(const QString& name)
    {
        if (!m_zip.contains(name))
            return;
        QString error;
        if (!XlsxStyles::read(part(name), m_model.styles, &error))
            fail(error);
    }

    // Walks one sheet part from start to end. row and col hold the position last seen, because
    // rows and cells may leave out their own reference.
    void readSheet(SheetModel& sheet, const QString& name)
    {
        const QByteArray bytes = part(name);
        XmlPull xml(bytes);
        int row = 0;
        int col = 0;
        // The first cell of a shared formula: its text, and the position from which the other
        // cells' offsets are counted.
        struct Shared
        {
            QString formula;
            int row, col;
        };
        // Shared formula numbers belong to one sheet, so the map must not outlive this call.
        QHash<int, Shared> shared;
        // A rough guess that saves regrowing the list; a wrong guess costs memory or time but
        // changes no result.
        sheet.cells.reserve(size_t(bytes.size() / 40));
        bool root = true;
        while (xml.next()) {
            if (!xml.isStart())
                continue;
            const std::string_view element = xml.name();
            // A relationship that leads to the workbook or any part but a sheet's is a damaged package.
            if (std::exchange(root, false) && element != "worksheet" && element != "chartsheet" &&
                element != "dialogsheet" && element != "macrosheet")
                fail(name + u" is no sheet"_s);
            if (element == "c") {
                readCell(xml, sheet, row, col, shared);
            } else if (element == "row") {
                // A row without a number follows the one before it.
                int r = row + 1;
                double height = -1;
                bool custom = false, hidden = false;
                xml.attributes([&](std::string_view a, std::string_view v) {
                    if (a == "r")
                        r = toInt(v, r);
                    else if (a == "ht")
                        xlsxReaderToDouble(v, height);
                    else if (a == "customHeight")
                        custom = toBool(v);
                    else if (a == "hidden")
                        hidden = toBool(v);
                });
                // This is the row limit of the file format, higher than the model's. Rows between
                // the two are accepted, and their cells are counted as left out.
                if (r < 1 || r > 1048576)
                    fail(name + u": bad row number"_s);
                row = r;
                // Starts over so that the row's first cell without a reference lands in column 1.
                col = 0;
                if (row <= kXlsxReaderMaxRow) {
                    // Points become twentieths of a point: a height of 15 is stored as 300.
                    // Heights not marked custom are not kept.
                    if (custom && height >= 0)
                        sheet.rowHeights[row] = qBound(0, qRound(height * 20.0), 32767);
                    if (hidden)
                        sheet.hiddenRows.insert(row);
                }
            } else if (element == "col") {
                int min = 0, max = 0;
                double width = -1;
                bool custom = false, hidden = false;
                xml.attributes([&](std::string_view a, std::string_view v) {
                    if (a == "min")
                        min = toInt(v, 0);
                    else if (a == "max")
                        max = toInt(v, 0);
                    else if (a == "width")
                        xlsxReaderToDouble(v, width);
                    else if (a == "customWidth")
                        custom = toBool(v);
                    else if (a == "hidden")
                        hidden = toBool(v);
                });
                if (min < 1 || max < min)
                    fail(name + u": bad column range"_s);
                // One element often covers all columns to the right, so the range is cut at the
                // model's last column: 1 to 16384 becomes 1 to 256.
                for (int c = min; c <= qMin(max, kXlsxReaderMaxColumn); ++c) {
                    // Character widths become 1/256 of a character, with 255 characters as the
                    // most: a width of 10.5 is stored as 2688.
                    if (custom && width >= 0)
                        sheet.columnWidths[c] = qBound(0, qRound(width * 256.0), 255 * 256);
                    if (hidden)
                        sheet.hiddenColumns.insert(c);
                }
            } else if (element == "sheetProtection") {
                sheet.isProtected = toBool(xml.attribute("sheet").toStdString());
            } else if (element == "extLst" || element == "mergeCells" || element == "conditionalFormatting"
                       || element == "dataValidations") {
                // Passes over the whole subtree, so nothing nested in it can be taken for a row,
                // column or cell.
                xml.skip();
            }
        }
        check(xml, name);
    }

    // Reads from a cell's start tag to its end tag and appends the cell if it holds anything. col
    // enters as the last column used and leaves as this cell's column. The map type is a template
    // parameter because Shared is local to readSheet.
    template <typename SharedMap>
    void readCell(XmlPull& xml, SheetModel& sheet, int row, int& col, SharedMap& shared)
    {
        CellRecord cell;
        cell.row = row;
        cell.col = col + 1;
        std::string_view type = "n";
        // Owns the type text, because type is a view that is still compared after the reader has
        // moved on.
        std::string typeText;
        xml.attributes([&](std::string_view a, std::string_view v) {
            if (a == "r") {
                int r = 0, c = 0;
                if (!parseCell(v, r, c))
                    fail(u"Bad cell reference "_s + xlsxReaderQs(v));
                // Inside a row the two must agree. With no row seen yet, the cell's own reference
                // supplies the row.
                if (r != row && row > 0)
                    fail(u"The cell "_s + xlsxReaderQs(v) + u" lies outside its row"_s);
                cell.row = r;
                cell.col = c;
            } else if (a == "t") {
                typeText.assign(v);
            } else if (a == "s") {
                cell.style = toInt(v, 0);
            }
        });
        if (!typeText.empty())
            type = typeText;
        if (cell.row < 1)
            fail(u"A cell lies outside any row"_s);
        // Set before any early return, so a dropped cell still moves the next one along.
        col = cell.col;
        // An unknown style falls back to the first one instead of failing the read. This needs the
        // styles to be loaded already.
        if (cell.style < 0 || cell.style >= int(m_model.styles.size()))
            cell.style = 0;

        // The buffer is reused to save an allocation per cell, so the previous cell's text must go
        // first.
        m_value.clear();
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        while (xml.next() && !xml.isEnd("c")) {
            if (!xml.isStart())
                continue;
            const std::string_view element = xml.name();
            if (element == "v") {
                m_value.assign(xml.readTextUtf8());
                hasValue = true;
            } else if (element == "f") {
                QString kind, ref;
                int si = -1;
                xml.attributes([&](std::string_view a, std::string_view v) {
                    if (a == "t")
                        kind = xlsxReaderQs(v);
                    else if (a == "ref")
                        ref = xlsxReaderQs(v);
                    else if (a == "si")
                        si = toInt(v, -1);
                });
                const QString text = stripFunctionPrefixes(xml.readText());
                if (kind == u"shared" && si >= 0) {
                    if (!text.isEmpty()) {
                        // The cell that carries the text is the master. Cells with the same number
                        // and no text derive theirs from it.
                        shared.insert(si, {text, cell.row, cell.col});
                        cell.formula = text;
                    } else if (const auto found = shared.constFind(si); found != shared.cend()) {
                        // A master in B2 used from B5 is shifted by 3 rows and 0 columns. If no
                        // master came before, the formula stays empty and the stored value is
                        // still read.
                        cell.formula = shiftFormula(found->formula, cell.row - found->row, cell.col - found->col);
                    }
                } else if (kind != u"dataTable") {
                    // Array formulas come this way too and are kept as ordinary text. For data
                    // tables just the stored value remains.
                    cell.formula = text;
                }
            } else if (element == "is") {
                hasInline = true;
                while (xml.next() && !xml.isEnd("is")) {
                    if (xml.isStart("t"))
                        inlineText += xml.readText();
                    else if (xml.isStart("rPh"))
                        xml.skip();
                }
            }
        }

        // Most values are numbers: those are read from the bytes, the others as text.
        const QString valueText = hasValue && type != "n" && !m_value.empty() ? xlsxReaderQs(m_value) : QString();
        // Inline text counts even under another type, provided the cell has no v element.
        if (type == "inlineStr" || (hasInline && !hasValue)) {
            cell.value = CellValue::fromText(decodeEscapes(inlineText));
        } else if (!hasValue || (type != "s" && type != "str" && m_value.empty())) {
            cell.value = {};
        } else if (type == "s") {
            bool ok = false;
            const int index = valueText.trimmed().toInt(&ok);
            // Failing is deliberate here: any substitute would put wrong text into the cell.
            if (!ok || index < 0 || index >= int(m_strings.size()))
                fail(u"A cell refers to a shared string that does not exist"_s);
            cell.value = CellValue::fromText(m_strings[size_t(index)]);
        } else if (type == "str") {
            cell.value = CellValue::fromText(decodeEscapes(valueText));
        } else if (type == "b") {
            cell.value = CellValue::fromBool(valueText.trimmed() == u"1" || valueText.trimmed() == u"true");
        } else if (type == "e") {
            cell.value = CellValue::fromError(valueText.trimmed());
        } else if (type == "d") {
            cell.value = CellValue::fromNumber(serialFromIso(valueText.trimmed()));
        } else {
            // Unknown types end here as well and must hold a number. The message quotes no more
            // than 40 characters of the value.
            double number = 0;
            if (!xlsxReaderToDouble(m_value, number))
                fail(u"The cell value "_s + xlsxReaderQs(m_value).left(40) + u" is no number"_s);
            cell.value = CellValue::fromNumber(number);
        }

        // Blank unstyled cells carry nothing. They are dropped before the limit test, so they do
        // not count as left out.
        if (cell.value.type == CellValue::Type::Empty && cell.formula.isEmpty() && cell.style == 0)
            return;
        if (cell.row > kXlsxReaderMaxRow || cell.col > kXlsxReaderMaxColumn) {
            // Counted twice, for the workbook's warning and for this sheet.
            ++m_skipped;
            ++sheet.cellsLeftOut;
            return;
        }
        sheet.cells.push_back(std::move(cell));
    }

    WorkbookModel& m_model;
    ZipReader m_zip;
    // In file order; a cell's shared string index points straight into it.
    std::vector<QString> m_strings;
    std::string m_value; // a cell's value text, kept between cells
    qint64 m_skipped = 0;
    bool m_date1904 = false;
};

} // namespace

// Clears the model first, so nothing of an earlier workbook remains. Only XlsxReaderFailure is
// caught, so other exceptions, such as one for exhausted memory, reach the caller.
bool XlsxReader::read(const QByteArray& package, WorkbookModel& model, QString* error, bool* overLimit)
{
    model = WorkbookModel{};
    if (overLimit)
        *overLimit = false;
    try {
        PackageReader(model).read(package);
    } catch (const XlsxReaderFailure& failure) {
        if (error)
            *error = failure.message;
        if (overLimit)
            *overLimit = failure.overLimit;
        return false;
    }
    return true;
}

} // namespace platform::sheet::io
