// Table blocks: a workbook range as a `block` element and back, with the row fitting of insert rules.
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/CellStyleText.h"
#include "WXN8_Workbook/master/GridOperations.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <array>
#include <vector>

namespace WXN8_Workbook {

using platform::sheet::View;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using namespace WorkbookHelper;

namespace {

const QString kIncomeCat3 = QStringLiteral("db_income_range_cat3");

XmlNode newElement(const QString& name)
{
    // The name goes into the markup as it stands, so it must be a valid XML element name.
    XmlDocument document;
    document.loadXML(u'<' + name + u"/>");
    return document.documentElement();
}

// Called before loops and allocations sized by input. A count equal to the limit passes. The
// Overflow number matters: the row-fitting methods swallow other errors but let this one through.
void checkLimit(qint64 count, const char* what)
{
    if (count > BookviewMaster::kMaxBlockRows)
        throw com::ComError(com::ComError::Overflow,
                            QStringLiteral("BookviewMaster"),
                            QStringLiteral("A table block cannot hold more than %1 %2.")
                                .arg(BookviewMaster::kMaxBlockRows)
                                .arg(QString::fromLatin1(what)));
}

// The leading decimal number of a text read with "." as decimal point, as far as it goes.
double tableBlockXmlLeadingNumber(const QString& text)
{
    // Collects characters up to the first that cannot belong to the number: "12.5 kg" gives 12.5,
    // "1.2.3" gives 1.2 and "1e5" gives 1. A sign counts just in first place, and text without
    // digits gives 0.
    QString number;
    const QString trimmed = text.trimmed();
    bool point = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c.isDigit())
            number += c;
        else if (c == u'.' && !point)
            point = true, number += c;
        else if ((c == u'-' || c == u'+') && i == 0)
            number += c;
        else
            break;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

// Writes a range as a block element of rows and cells. The range is a user table's sheet, a named
// range or, with an empty name, the current selection. A null styles or columns pointer means that
// part is not wanted; a pointer to a null node gets a new element, and an existing element is
// added to. The view's sheet and selection may change on the way. If the assembled text does not
// parse, the answer is a null node.
XmlNode BookviewMaster::SerializeTableBlock(
    View& book, const QString& rangeName, XmlNode* styles, XmlNode* columns, bool isUserTable, qint32 options)
{
    int row1 = 1;
    int col1 = 1;
    int row2 = 1;
    int col2 = 1;
    QString id = rangeName;
    bool selectionBlock = false;
    if (isUserTable) {
        QString sheet;
        try {
            sheet = UserTableSheet(rangeName, QString());
            if (!sheet.isEmpty())
                book.setCurrentSheet(SheetIndex(book, sheet));
        } catch (const std::exception&) {
        }
        UsedExtent(book, row2, col2);
    } else {
        if (!rangeName.isEmpty()) {
            try {
                book.setSelection(rangeName);
            } catch (const std::exception&) {
            }
        } else {
            // A selection has no name to serve as id, so it gets a new one.
            id = NewItemID();
            selectionBlock = true;
        }
        row1 = book.SelStartRow();
        col1 = book.SelStartCol();
        row2 = book.SelEndRow();
        col2 = book.SelEndCol();
    }
    // Counted in 64 bits, so the sums cannot overflow. A selection also pays for the placeholder
    // rows above it: rows 5 to 9 make 5 rows plus 4.
    checkLimit(qint64(row2) - row1 + 1 + (selectionBlock ? row1 - 1 : 0), "rows");
    checkLimit(qint64(col2) - col1 + 1, "columns");
    const platform::sheet::Book& data = book.book();
    const int sheet = book.CurrentSheet();

    if (columns) {
        if (columns->isNull())
            *columns = newElement(QStringLiteral("columns"));
        // Columns already listed keep their entry, so several tables can share one columns element
        // without repeating a key.
        QSet<QString> keys;
        for (const XmlNode& col : ChildElements(*columns, QStringLiteral("col")))
            keys.insert(col.attribute(QStringLiteral("key")));
        XmlDocument owner = columns->ownerDocument();
        for (int c = col1; c <= col2; ++c) {
            const QString key = QString::number(c);
            if (keys.contains(key))
                continue;
            XmlNode col = owner.createElement(QStringLiteral("col"));
            col.setAttribute(QStringLiteral("key"), key);
            col.setAttribute(QStringLiteral("width"),
                             data.isColumnHidden(sheet, c) ? QStringLiteral("0")
                                                           : QString::number(data.columnWidth(sheet, c)));
            columns->appendChild(col);
        }
    }

    QString text = QStringLiteral("<block startrow=\"%1\" startcol=\"%2\">").arg(row1).arg(col1);
    if (styles && styles->isNull())
        *styles = newElement(QStringLiteral("styles"));
    QHash<QString, QString> styleOfKey;
    // Numbering goes on after the styles already present: with three of them the next is s4. The
    // format lookup itself starts empty in each call, so formats are shared within one block.
    int styleCount = styles ? int(ChildElements(*styles, QStringLiteral("style")).size()) : 0;
    // The rows above a selection are written as empty rows marked "remove", so the selected rows
    // keep their distance from the top. A selection starting at row 5 gets four of them.
    if (selectionBlock && !(options & (PubTableValuesOnly | PubTableFormattedText))) {
        QString empty;
        for (int c = col1; c <= col2; ++c)
            empty += QStringLiteral("<c></c>");
        for (int r = 1; r < row1; ++r)
            text += u"<r action=\"remove\">" + empty + u"</r>";
    }
    // The C locale writes numbers with "." as decimal point, whatever the user's settings.
    const QLocale english = QLocale::c();
    for (int r = row1; r <= row2; ++r) {
        // A height of 0 stands for a hidden row, and DeserializeTableBlock hides the row again
        // when it reads it.
        const int height = data.isRowHidden(sheet, r) ? 0 : data.rowHeight(sheet, r);
        text += u"<r height=\"" + QString::number(height) + u"\">";
        for (int c = col1; c <= col2; ++c) {
            QString content;
            QString val;
            bool hasVal = false;
            // When both option bits are set, values win over formatted text. With neither,
            // formulas are kept.
            if (options & PubTableValuesOnly) {
                content = book.TextRC(r, c);
            } else if (options & PubTableFormattedText) {
                content = book.FormattedTextRC(r, c);
            } else {
                const QString formula = data.formula(sheet, r, c);
                if (!formula.isEmpty()) {
                    // The book gives formulas without "=", so the sign is added here and
                    // writeBlockCell takes it off again. The computed result travels beside the
                    // formula in the val attribute.
                    content = u'=' + formula;
                    const platform::sheet::Value value = data.value(sheet, r, c);
                    val = value.isNumber() ? com::doubleText(value.number(), english) : book.TextRC(r, c);
                    hasVal = true;
                } else {
                    content = book.TextRC(r, c);
                }
            }
            text += QStringLiteral("<c");
            if (styles) {
                const platform::sheet::CellFormat format = data.format(sheet, r, c);
                // Cells whose formats give the same key share one style element; the first such
                // cell creates it and the others just name its id.
                const QString key = CellStyleText::formatKey(format);
                auto found = styleOfKey.constFind(key);
                if (found == styleOfKey.constEnd()) {
                    const QString styleID = u's' + QString::number(++styleCount);
                    found = styleOfKey.insert(key, styleID);
                    XmlDocument parsed;
                    if (parsed.loadXML(CellStyleText::styleText(format, styleID, key)))
                        styles->appendChild(parsed.documentElement());
                }
                text += u" style=\"" + *found + u'"';
            }
            if (hasVal)
                text += u" val=\"" + platform::xml::escapeAttribute(val) + u'"';
            text += u'>' + platform::xml::escapeText(content) + u"</c>";
        }
        text += QStringLiteral("</r>");
    }
    text += QStringLiteral("</block>");
    if (styles) {
        // The key is a working aid of this call and does not belong in the finished styles.
        for (XmlNode style : ChildElements(*styles, QStringLiteral("style")))
            style.removeAttribute(QStringLiteral("tempkey"));
    }
    XmlDocument document;
    if (!document.loadXML(text))
        return XmlNode();
    XmlNode block = document.documentElement();
    // Set through the node instead of the text above, so a range name with quotes or "&" needs no
    // escaping.
    block.setAttribute(QStringLiteral("id"), id);
    return block;
}

// Writes one block cell to the current sheet if the cell there may be changed. Formula cells and
// column 1 are guarded; a constant in another column is written without a look at its lock.
// Numbers are tried first, then formulas, the "*null*" mark, blank text and plain text.
void BookviewMaster::writeBlockCell(
    const XmlNode& cell, int row, int col, bool formulaOverwrite, qint16 rulesColumn, bool writeLocked)
{
    View& view = *m_view;
    const platform::sheet::Book& data = view.book();
    const int sheet = view.CurrentSheet();
    const bool hasFormula = !data.formula(sheet, row, col).isEmpty();
    bool write = true;
    if (hasFormula && !formulaOverwrite) {
        write = false;
    } else if (hasFormula || col == 1) {
        // Formulas and column 1 reach this test. With writeLocked false, a locked formula stays. A
        // locked label in column 1 is replaced just where the rules column of its row holds 3;
        // with 2 or 4 there, or without a rules column, it stays.
        if (!writeLocked && data.format(sheet, row, col).locked) {
            if (hasFormula)
                write = false;
            else
                write = rulesColumn != 0 && view.NumberRC(row, rulesColumn) == 3;
        }
    }
    if (!write)
        return;
    const QString text = cell.text();
    // The currency symbol is taken off for the number test alone: "$1200" is stored as 1200, while
    // text that is no number is written from the original string.
    QString plain = text;
    if (!m_currencySymbol.isEmpty())
        plain.remove(m_currencySymbol);
    plain = TrimNull(plain);
    if (IsNumericText(plain)) {
        if (plain.contains(m_decimalSeparator))
            view.setNumberRC(row, col, tableBlockXmlLeadingNumber(plain));
        else
            view.setNumberRC(row, col, NumericValue(plain));
    } else if (text.startsWith(u'=')) {
        view.setFormulaRC(row, col, text.mid(1));
    } else if (text == u"*null*") {
        // The mark means leave the sheet's cell as it is, unlike blank text, which empties it.
        return;
    } else if (text.trimmed().isEmpty()) {
        view.book().setValue(sheet, row, col, platform::sheet::Value());
    } else {
        view.setTextRC(row, col, text.trimmed());
    }
}

// Puts a block back into the workbook. The id is looked up as a range name, then as a sheet name;
// false means it is neither. The range's rows are fitted to the block first, then heights, cells
// and styles are written from the range's top left cell. With rowsOnly it stops after the fitting.
// One cell that fails does not stop the others.
bool BookviewMaster::DeserializeTableBlock(
    const XmlNode& blockElement, const StyleFormats* styleFormats, bool rowsOnly, qint16 rulesColumn, bool writeLocked)
{
    View& view = *m_view;
    XmlNode block = blockElement;
    const QString id = block.attribute(QStringLiteral("id"));
    // Formulas may be overwritten unless the attribute says "false", so a block without the
    // attribute overwrites them.
    const bool formulaOverwrite = block.attribute(QStringLiteral("formulaoverwrite")).toLower() != u"false";
    QList<XmlNode> rows = ChildElements(block, QStringLiteral("r"));
    checkLimit(rows.size(), "rows");
    bool rangeExists = true;
    try {
        // An exception here is how an unknown range name shows itself.
        view.setSelection(id);
    } catch (const std::exception&) {
        rangeExists = false;
    }
    const QString lower = id.toLower();
    // This id is taken as a sheet name even when a range of that name exists, so its rows are not
    // fitted.
    if (lower == u"depreciation") {
        rangeExists = false;
    } else if (rangeExists &&
               (lower == u"db_investmentanalysis_initialinvestment" || lower == u"db_investmentanalysis_assumptions")) {
        // The second row decides. A block of 19 cells per row meeting a range of another width is
        // spread out so that its last cells land in the range's last columns.
        if (rows.size() >= 2 && ChildElements(rows.at(1), QStringLiteral("c")).size() == 19 &&
            view.SelEndCol() - view.SelStartCol() + 1 != 19)
            WidenInvestmentRows(block);
    } else if (rangeExists && lower == u"db_generalassumptions") {
        const int rangeRows = view.SelEndRow() - view.SelStartRow() + 1;
        // This range keeps its size: surplus rows are dropped from the end of the block, so the
        // fitting below finds nothing to insert.
        while (rows.size() > rangeRows)
            block.removeChild(rows.takeLast());
    }
    int originRow = 1;
    int originCol = 1;
    if (rangeExists) {
        originRow = view.SelStartRow();
        originCol = view.SelStartCol();
        // Placing a block never saves the workbook: a load must not write the file it reads.
        const qint32 k = FitTableRows(id, qint32(rows.size()), false, rulesColumn);
        // The first call has already deleted or inserted the rows. A negative k says that rows
        // were inserted, and the second call fills them with formulas, formats and rules; for a
        // positive k it returns at once.
        if (k != 0)
            FitTableRows(id, k, true, rulesColumn);
        // Selected again by name, because the range has other rows now than when it was first
        // selected.
        view.setSelection(id);
    } else {
        // Sheets count from 1, so 0 means that no sheet has this name either. For a sheet, writing
        // starts at row 1, column 1.
        const int sheet = view.book().sheetIndex(id);
        if (sheet == 0)
            return false;
        view.setCurrentSheet(sheet);
    }
    if (rowsOnly)
        return true;

    // The first row sets the width for the border table. Longer rows are still written, but their
    // extra cells are kept out of the table by the checks on j.
    const int width = rows.isEmpty() ? 0 : int(ChildElements(rows.first(), QStringLiteral("c")).size());
    // Right and bottom border styles stored for each cell position, so a neighbour can take them over.
    std::vector<std::array<int, 4>> borders(size_t(width + 2) * size_t(rows.size() + 2), std::array<int, 4>{});
    auto border = [&](int i, int j) -> std::array<int, 4>& {
        // Rows and columns count from 1 with a spare entry at each edge. For a width of 3 the
        // stride is 5, so row 2, column 3 is entry 13.
        return borders[size_t(i) * size_t(width + 2) + size_t(j)];
    };
    bool noHeight = true;
    int removeRows = 0;
    for (int i = 1; i <= rows.size(); ++i) {
        const XmlNode& r = rows.at(i - 1);
        const int sheetRow = originRow + i - 1;
        if (r.attribute(QStringLiteral("action")) == u"remove")
            ++removeRows;
        // A failing height has its own handler, so the cells of the row are still written. Zero or
        // less hides the row and does not count as a height given.
        try {
            if (r.hasAttribute(QStringLiteral("height"))) {
                const int height = int(qRound(r.attribute(QStringLiteral("height")).toDouble()));
                if (height <= 0) {
                    view.setRowHidden(sheetRow, true);
                } else {
                    view.setRowHidden(sheetRow, false);
                    view.setRowHeight(sheetRow, height);
                    noHeight = false;
                }
            }
        } catch (const std::exception&) {
        }
        const QList<XmlNode> cells = ChildElements(r, QStringLiteral("c"));
        checkLimit(cells.size(), "cells in a row");
        for (int j = 1; j <= cells.size(); ++j) {
            const XmlNode& cell = cells.at(j - 1);
            const int sheetCol = originCol + j - 1;
            try {
                // ApplyCellStyle gets no position and works on the selection, so the cell must be
                // selected before its style is applied.
                view.SetSelection(sheetRow, sheetCol, sheetRow, sheetCol);
                writeBlockCell(cell, sheetRow, sheetCol, formulaOverwrite, rulesColumn, writeLocked);
                if (!styleFormats || !cell.hasAttribute(QStringLiteral("style")))
                    continue;
                const auto format = styleFormats->constFind(cell.attribute(QStringLiteral("style")));
                if (format == styleFormats->constEnd())
                    continue;
                const auto& sides = format->values().borders;
                // A side the format does not set counts as 0. The shift relies on the property
                // flags following the same order as the sides in the borders array.
                std::array<int, 4> own{};
                for (int s = 0; s < 4; ++s)
                    own[size_t(s)] = format->isSet(platform::sheet::FormatChange::Property(
                                         platform::sheet::FormatChange::BorderTop << s))
                                         ? int(sides[size_t(s)].style)
                                         : 0;
                if (j <= width && i <= rows.size())
                    border(i, j) = own;
                // Cells go left to right and top to bottom, so the neighbours' borders are already
                // stored. The cell to the left gives its right side and the one above its bottom
                // side; at the block's edge the value is 0.
                const int left = j - 1 >= 1 && j - 1 <= width ? border(i, j - 1)[platform::sheet::BorderRight] : 0;
                const int top = i - 1 >= 1 && j <= width ? border(i - 1, j)[platform::sheet::BorderBottom] : 0;
                ApplyCellStyle(*format, left, top);
            } catch (const std::exception&) {
            }
        }
    }
    // No row brought a positive height, so the heights are fitted to the contents.
    if (noHeight && rows.size() > 1) {
        try {
            view.FitRowHeights(originRow, 1, originRow + int(rows.size()) - 1, 1, true);
        } catch (const std::exception&) {
        }
    }
    // Deleting waits until the cells are written, since taking out rows at the top would shift
    // every row number the loop still had to use.
    if (removeRows > 1)
        view.book().deleteRows(view.CurrentSheet(), 1, removeRows);
    return true;
}

// Finds the rules column by exact worksheet name, 0 for none. When several tables share a sheet,
// the last one in the registry decides.
qint16 BookviewMaster::rulesColumnOf(const QString& sheetName) const
{
    qint16 rulesColumn = 0;
    for (const TableDBRangesItemPtr& entry : m_registry) {
        if (entry->WorksheetName == sheetName)
            rulesColumn = entry->InsertRulesCol;
    }
    return rulesColumn;
}

// Reads the names of a group's blocks from the first column of the range groupName. Blank cells
// are skipped. An error gives an empty list, not a part of one, so callers do not work on half a
// group.
QStringList BookviewMaster::insertGroupBlocks(const QString& groupName)
{
    QStringList blocks;
    try {
        const auto names = RangeValues(*m_view, groupName, -1, -1, true).value<com::VariantArray>();
        for (qint32 k = 1; k <= names.ubound(1); ++k) {
            const qint32 index[2] = {k, 1};
            const QString name = com::CStr(names.at(index, 2)).trimmed();
            if (!name.isEmpty())
                blocks << name;
        }
    } catch (const std::exception&) {
        return {};
    }
    return blocks;
}

// Adds one item per label to every block of the group and returns how many were added. Rows are
// first inserted above the last item, then the old last item is moved up over them. With labels to
// add, the list of blocks must not be empty, as its first block sets the item count and takes the
// labels.
qint32 BookviewMaster::appendInsertGroupItems(const QStringList& blocks, const QStringList& labels)
{
    View& view = *m_view;
    platform::sheet::Book& book = view.book();
    const bool protection = view.EnableProtection();
    const int currentSheet = view.CurrentSheet();
    view.setEnableProtection(false);
    qint32 added = 0;
    QSet<QString> sheets;
    try {
        for (const QString& label : labels) {
            view.setSelection(blocks.first());
            const int items = view.SelEndRow() - view.SelStartRow() + 1;
            // A new row has to go between two existing ones to fall inside the range, so a list of
            // one row cannot grow.
            if (items < 2)
                break;
            checkLimit(items + 1, "rows");
            // The new item comes in above the last one in every block, as an inserted row does. Every block grows
            // before any new row takes its formulas: a formula that reads the item's row in a later block (a
            // year's price from its sales) then finds the new item's row there, not another item's.
            QStringList grown;
            for (const QString& name : blocks) {
                view.setSelection(name);
                if (view.SelEndRow() <= view.SelStartRow())
                    continue;
                // Inserting at the last row pushes that row down, and the range name stretches
                // over the new one.
                book.insertRows(view.CurrentSheet(), view.SelEndRow(), 1);
                grown << name;
            }
            for (const QString& name : std::as_const(grown)) {
                view.setSelection(name);
                const int sheet = view.CurrentSheet();
                // The block's last row is the item that stood last; the new one is above it.
                const int last = view.SelEndRow() - 1;
                const qint16 rulesColumn = rulesColumnOf(view.SheetName(sheet));
                const int lastColumn = book.lastUsedColumn(sheet);
                // The whole row of the last item is copied, so the new item starts with its
                // formulas and formats as well as its figures, rule and label. The steps below
                // correct the last three.
                book.paste(
                    book.copy(sheet, platform::sheet::Area::range(last + 1, 1, last + 1, lastColumn)), sheet, last, 1);
                // The copy brought the rule of the list's end. The new row stands inside the list,
                // so it gets 3; a rule of 0 stays.
                if (rulesColumn > 0 && view.NumberRC(last, rulesColumn) != 0)
                    view.setNumberRC(last, rulesColumn, 3.0);
                // Unlocked constants are the figures of the copied item and restart at 0.
                // Formulas, locked cells and text stay, and column 1 is left to the label below.
                for (int col = 2; col <= lastColumn; ++col) {
                    view.SetSelection(last, col, last, col);
                    if (view.SelectionLocked() == 0 && book.formula(sheet, last, col).isEmpty() &&
                        book.value(sheet, last, col).isNumber())
                        book.setValue(sheet, last, col, platform::sheet::Value::fromNumber(0.0));
                }
                // The label goes into the first block. In the others, column 1 keeps what the
                // copied row brought.
                if (name == blocks.first() && !label.isEmpty())
                    book.setEntry(sheet, last, 1, label);
                sheets.insert(view.SheetName(sheet));
            }
            ++added;
        }
        // The item that stood last moves up above the new ones, taking what refers to it along, so the items
        // stand in the order they were named in; the rules column keeps each position's rule.
        for (const QString& name : blocks) {
            if (added == 0)
                break;
            view.setSelection(name);
            const int sheet = view.CurrentSheet();
            const int first = view.SelStartRow();
            const int last = view.SelEndRow();
            const int rulesColumn = rulesColumnOf(view.SheetName(sheet));
            // Rules belong to positions, not to items, so they are noted before the swaps carry
            // them along and written back afterwards.
            QList<double> rules;
            for (int row = first; rulesColumn > 0 && row <= last; ++row)
                rules << view.NumberRC(row, rulesColumn);
            // With items A, B, C and two new ones, the rows stand as A, B, D, E, C. Swapping rows
            // 4 and 5, then 3 and 4, gives A, B, C, D, E.
            for (int row = last - 1; row >= qMax(first, last - added); --row)
                book.swapRows(sheet, row, row + 1);
            for (int row = first; rulesColumn > 0 && row <= last; ++row) {
                if (view.NumberRC(row, rulesColumn) != rules.at(row - first))
                    view.setNumberRC(row, rulesColumn, rules.at(row - first));
            }
        }
    } catch (const com::ComError& error) {
        // Protection and the current sheet are put back before the error goes on. Errors other
        // than Overflow end here, and the count of items added so far is returned.
        view.setEnableProtection(protection);
        view.setCurrentSheet(currentSheet);
        if (error.number() == com::ComError::Overflow)
            throw;
    } catch (const std::exception&) {
    }
    view.setEnableProtection(protection);
    view.setCurrentSheet(currentSheet);
    for (const QString& sheet : sheets)
        markSheetDirty(sheet);
    return added;
}

// Deletes the item at a place counted from 0 in every block of more than one row. All blocks are
// checked before the first is touched, so a refusal leaves the group as it was.
bool BookviewMaster::removeInsertGroupItem(const QStringList& blocks, int offset)
{
    View& view = *m_view;
    platform::sheet::Book& book = view.book();
    // Every block keeps two items at least, as a list keeps its first and last rows; a block of one row is no list.
    for (const QString& name : blocks) {
        view.setSelection(name);
        const int items = view.SelEndRow() - view.SelStartRow() + 1;
        // Two items or fewer, or a place past the end of some block, refuse the removal for the
        // whole group.
        if (items > 1 && (items < 3 || offset >= items))
            return false;
    }
    const bool protection = view.EnableProtection();
    const int currentSheet = view.CurrentSheet();
    view.setEnableProtection(false);
    try {
        for (const QString& name : blocks) {
            view.setSelection(name);
            const int sheet = view.CurrentSheet();
            const int first = view.SelStartRow();
            const int last = view.SelEndRow();
            if (last <= first)
                continue;
            const int row = first + offset;
            const qint16 rulesColumn = rulesColumnOf(view.SheetName(sheet));
            // Read before the deletion, as the rule goes with the row.
            const double rule = rulesColumn > 0 ? view.NumberRC(row, rulesColumn) : 0;
            book.deleteRows(sheet, row, 1);
            // The list's first or last row that went leaves its rule to the row that takes its place.
            if (rule == 2 || rule == 4)
                view.setNumberRC(rule == 2 ? row : row - 1, rulesColumn, rule);
            markSheetDirty(view.SheetName(sheet));
        }
    } catch (const std::exception&) {
    }
    view.setEnableProtection(protection);
    view.setCurrentSheet(currentSheet);
    return true;
}

// Brings the group up to count items; it does not shrink a longer one. Returns the number added, 0
// when the group is empty, long enough or a single row.
qint32 BookviewMaster::GrowInsertGroup(const QString& groupName, qint32 count, const QStringList& labelFormulas)
{
    if (!m_view)
        return 0;
    const QStringList blocks = insertGroupBlocks(groupName);
    if (blocks.isEmpty())
        return 0;
    m_view->setSelection(blocks.first());
    const int items = m_view->SelEndRow() - m_view->SelStartRow() + 1;
    if (items >= count || items < 2)
        return 0;
    QStringList labels;
    // Labels are taken by item place from 0: growing from 3 to 5 items uses entries 3 and 4. A
    // place beyond the list gives an empty label, and the copied label then stays.
    for (int item = items; item < count; ++item)
        labels << labelFormulas.value(item);
    const qint32 added = appendInsertGroupItems(blocks, labels);
    if (added > 0)
        m_view->Recalc();
    return added;
}

// Makes the items match a list of label formulas: those at places from count on are removed,
// missing ones from place from up to count are added, and entries before from are left alone. The
// result is the net change. With from 2, count 4 and items for entries 0, 1, 2, 4 and 5, two go
// and one comes, giving -1.
qint32 BookviewMaster::FollowInsertGroupLabels(const QString& groupName,
                                               qint32 count,
                                               const QStringList& labelFormulas,
                                               qint32 from)
{
    if (!m_view)
        return 0;
    const QStringList blocks = insertGroupBlocks(groupName);
    if (blocks.isEmpty())
        return 0;
    // Compares formulas without letter case, spaces or a leading "=", so "= A1 + b2" equals
    // "a1+B2". The texts are passed by value, as they are edited here.
    const auto sameFormula = [](QString a, QString b) {
        for (QString* text : {&a, &b}) {
            *text = text->trimmed();
            if (text->startsWith(u'='))
                text->remove(0, 1);
            text->remove(u' ');
        }
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    // The place in the first block of the item each label names, -1 for none.
    const auto carriers = [&] {
        m_view->setSelection(blocks.first());
        const int sheet = m_view->CurrentSheet();
        QList<int> at(labelFormulas.size(), -1);
        for (int row = m_view->SelStartRow(); row <= m_view->SelEndRow(); ++row) {
            const QString formula = m_view->book().formula(sheet, row, 1);
            for (qsizetype k = 0; k < labelFormulas.size() && !formula.isEmpty(); ++k) {
                // The first row with a matching formula is taken, and later duplicates are passed
                // over. Labels typed as plain text have no formula and match nothing.
                if (at.at(k) < 0 && sameFormula(formula, labelFormulas.at(k)))
                    at[k] = row - m_view->SelStartRow();
            }
        }
        return at;
    };
    qint32 changed = 0;
    // The last first, so that the places of the others stay.
    for (qsizetype guard = 0; guard < labelFormulas.size(); ++guard) {
        // Looked up anew in every round, since a removal moves the rows below it. The loop bound
        // allows at most one removal per label.
        const QList<int> at = carriers();
        int offset = -1;
        for (qsizetype k = qMax<qint32>(from, count); k < labelFormulas.size(); ++k)
            offset = qMax(offset, at.at(k));
        if (offset < 0 || !removeInsertGroupItem(blocks, offset))
            break;
        --changed;
    }
    // Places are read once more after the removals, so the search for missing labels sees the list
    // as it now stands.
    const QList<int> at = carriers();
    QStringList missing;
    for (qsizetype k = from; k < qMin<qsizetype>(count, labelFormulas.size()); ++k) {
        if (at.at(k) < 0)
            missing << labelFormulas.at(k);
    }
    // New items go to the end of the list in label order, not to the place their entry has in
    // labelFormulas.
    changed += appendInsertGroupItems(blocks, missing);
    if (changed != 0)
        m_view->Recalc();
    return changed;
}

// Fits a range to a number of rows in two calls. With apply false, count is the wanted row count:
// rows are deleted or inserted, and the result is the surplus, negative when rows were added. With
// apply true, count is that negative result, and the inserted rows get formulas, formats and
// rules. Zero means nothing was done, which includes errors other than Overflow.
qint32 BookviewMaster::FitTableRows(const QString& rangeName, qint32 count, bool apply, qint16 rulesColumn)
{
    // A positive surplus was deleted in the first call, so there is nothing left to fill.
    if (apply && count >= 1)
        return 0;
    View& view = *m_view;
    try {
        view.setEnableProtection(false);
        view.setSelection(rangeName);
        // Without a rules column the place for new rows is unknown, so the range keeps its size.
        if (rulesColumn == 0)
            return 0;
        const int sheet = view.CurrentSheet();
        const int first = view.SelStartRow();
        const int last = view.SelEndRow();
        qint32 k = 0;
        if (apply) {
            k = count;
        } else {
            checkLimit(count, "rows");
            const qint32 rows = last - first + 1;
            // A range of 5 rows and a block of 8 give -3; 10 rows and a block of 6 give 4. For a
            // block of one row the range keeps two, so 5 rows give 3.
            k = rows - (count == 1 && rows > 1 ? 2 : count);
        }
        if (k == 0)
            return 0;
        int insertAt = 0;
        // Rows change just below the first row with a rule. For a range of rows 10 to 14 with its
        // first rule in row 11 that is row 12. In the second call the inserted rows lie below that
        // rule, so the same place is found.
        for (int row = first; row <= last; ++row) {
            if (view.NumberRC(row, rulesColumn) != 0) {
                insertAt = row + 1;
                break;
            }
        }
        // Without a rule, or with the first one in the last row, the place would fall outside the
        // range; the second row is used instead.
        if (insertAt == 0 || insertAt > last)
            insertAt = first + 1;
        platform::sheet::Book& data = view.book();
        if (k > 0) {
            // Only rows of the range go: what lies below the table stays.
            k = qMin(k, qint32(last - insertAt + 1));
            // In rows 10 to 14 with insertAt 12, a surplus of 4 is cut to 3. The result carries
            // the reduced number.
            if (k > 0)
                data.deleteRows(sheet, insertAt, k);
        } else {
            const int n = -k;
            if (!apply) {
                data.insertRows(sheet, insertAt, n);
                if (rangeName.compare(kIncomeCat3, Qt::CaseInsensitive) == 0) {
                    // Row insertAt + n is the one that stood at insertAt before the insertion; its
                    // first cell lends its format to the first cells of the new rows.
                    const platform::sheet::Clip clip = data.copy(sheet, platform::sheet::Area::cell(insertAt + n, 1));
                    for (int row = insertAt; row < insertAt + n; ++row)
                        data.paste(clip, sheet, row, 1, platform::sheet::Book::PasteKind::Formats);
                }
            } else {
                // The row above the new ones serves as the model for their formulas.
                GridOperations::copyRowFormulas(view, insertAt - 1, insertAt, insertAt + n - 1);
                // The new rows look like the row they follow: number formats, shading and locking.
                const int lastColumn = data.lastUsedColumn(sheet);
                if (lastColumn >= 1) {
                    const platform::sheet::Clip formats =
                        data.copy(sheet, platform::sheet::Area::range(insertAt - 1, 1, insertAt - 1, lastColumn));
                    for (int row = insertAt; row < insertAt + n; ++row)
                        data.paste(formats, sheet, row, 1, platform::sheet::Book::PasteKind::Formats);
                }
                // New rows are inner rows of the list and get rule 3, but just where the copying
                // left something in the rules column.
                for (int row = insertAt; row < insertAt + n; ++row) {
                    if (!view.TextRC(row, rulesColumn).isEmpty())
                        view.setNumberRC(row, rulesColumn, 3.0);
                }
                if (rangeName.compare(kIncomeCat3, Qt::CaseInsensitive) == 0) {
                    view.setSelection(rangeName);
                    const int top = view.SelStartRow();
                    const int bottom = view.SelEndRow();
                    data.setValue(sheet, top, rulesColumn, platform::sheet::Value());
                    // This range has its rules written afresh: for rows 20 to 25, row 20 is blank,
                    // 21 gets 2, rows 22 to 24 get 3 and 25 gets 4.
                    for (int row = top + 1; row <= bottom; ++row)
                        view.setNumberRC(row, rulesColumn, row == top + 1 ? 2.0 : row == bottom ? 4.0 : 3.0);
                }
            }
        }
        view.setEnableProtection(false);
        return k;
    } catch (const com::ComError& error) {
        // A count over the limit must reach the caller; other failures read as nothing to fit.
        if (error.number() == com::ComError::Overflow)
            throw;
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Spreads rows of 19 to 33 cells out to 33 by putting "*null*" cells in front of the sixteenth.
// The block itself is changed, so the caller's row nodes show the new cells.
void BookviewMaster::WidenInvestmentRows(XmlNode& block)
{
    try {
        for (const XmlNode& row : ChildElements(block, QStringLiteral("r"))) {
            QList<XmlNode> cells = ChildElements(row, QStringLiteral("c"));
            if (cells.size() <= 18 || cells.size() > 33)
                continue;
            XmlDocument owner = row.ownerDocument();
            const XmlNode anchor = cells.at(15);
            // The anchor stays the same node while cells go in before it. A row of 19 gets 14
            // placeholders, and its cells 16 to 19 move to places 30 to 33. The sheet's cells
            // under the placeholders keep their contents.
            for (qsizetype n = cells.size(); n < 33; ++n) {
                XmlNode placeholder = owner.createElement(QStringLiteral("c"));
                placeholder.setText(QStringLiteral("*null*"));
                XmlNode(row).insertBefore(placeholder, anchor);
            }
        }
    } catch (const std::exception&) {
    }
}

// Fits the block, not the sheet, to n rows. The first row stays, and rows are added or removed at
// the second place. Nothing happens for an empty block, for n of 0 or less, or when the count
// already matches; formulas stay in that case too.
void BookviewMaster::FitBlockRows(XmlNode& block, qint32 n)
{
    QList<XmlNode> rows = ChildElements(block);
    if (rows.size() == n || rows.isEmpty() || n <= 0)
        return;
    checkLimit(n, "rows");
    while (rows.size() < n) {
        // A new row is a copy of the first one with its text kept, numbers set to 0 and formulas
        // replaced by the mark that leaves the sheet's cell untouched.
        XmlNode copy = rows.first().cloneNode(true);
        for (XmlNode cell : ChildElements(copy)) {
            const QString text = cell.text();
            if (text.startsWith(u'='))
                cell.setText(QStringLiteral("*null*"));
            else if (IsNumericText(text))
                cell.setText(QStringLiteral("0"));
        }
        // With a single row there is no second one to insert before, so the copy goes to the end.
        // Growing rows 1, 2, 3 to five gives 1, copy, copy, 2, 3.
        if (rows.size() > 1)
            block.insertBefore(copy, rows.at(1));
        else
            block.appendChild(copy);
        rows.insert(1, copy);
    }
    while (rows.size() > n) {
        const qsizetype before = ChildElements(block).size();
        block.removeChild(rows.at(1));
        rows.removeAt(1);
        if (ChildElements(block).size() == before)
            break;
    }
    // Once the number of rows has changed, formulas in the kept rows may point to the wrong ones,
    // so they too give way to the sheet's own.
    for (const XmlNode& row : ChildElements(block)) {
        for (XmlNode cell : ChildElements(row)) {
            if (cell.text().startsWith(u'='))
                cell.setText(QStringLiteral("*null*"));
        }
    }
}

} // namespace WXN8_Workbook
