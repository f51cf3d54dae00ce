// Moving every table's data between the workbook and the plan's table items.
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/GridOperations.h"

#include "platform/com/Variant.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QScopeGuard>

namespace WXN8_Workbook {

using platform::sheet::View;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using namespace WorkbookHelper;

namespace {

// Name of the sheet holding one row per user-added table. writeUserTableStamp uses it both to find
// the sheet and to build the defined name, so the two must agree.
const QString kUserTables = QStringLiteral("userdefinedinfo");
// The one table for which fitDuplicateInsertRanges also calls fitLinkedBlocks; the ID is compared
// as exact text.
const QString kLinkedSalesTable = QStringLiteral("20000000000000000000000000000400");

// The first match wins if two blocks carry the same id. Without a match the result is a null node,
// which callers must test before use.
XmlNode blockNamed(const XmlNode& tableBlocks, const QString& id)
{
    for (const XmlNode& block : ChildElements(tableBlocks, QStringLiteral("block"))) {
        if (block.attribute(QStringLiteral("id")) == id)
            return block;
    }
    return XmlNode();
}

// Integer division drops the fraction, so 1 of 3 gives 33. A total of zero counts as finished and
// avoids dividing by zero.
qint16 percent(int done, int total)
{
    return total > 0 ? qint16(done * 100 / total) : qint16(100);
}

} // namespace

// The order is fixed as columns, styles, blocks, and null parts are left out. blocksDigest hashes
// the resulting text, so another order here would make unchanged tables look changed.
XmlNode
BookviewMaster::buildTableBlocksElement(const XmlNode& columns, const XmlNode& styles, const QList<XmlNode>& blocks)
{
    XmlDocument document;
    document.loadXML(QStringLiteral("<tableblocks/>"));
    XmlNode element = document.documentElement();
    if (!columns.isNull())
        element.appendChild(columns);
    if (!styles.isNull())
        element.appendChild(styles);
    for (const XmlNode& block : blocks)
        element.appendChild(block);
    return element;
}

// Reads the table from the workbook as it stands now. A user-added table gives one block, found by
// its ID, along with its styles and columns; any other table gives one block per entry of dbRanges
// and neither styles nor columns. Ranges that serialise to null are dropped, so the element can
// come back without blocks.
XmlNode BookviewMaster::tableBlocksOf(const TableDBRangesItem& entry)
{
    XmlNode columns;
    XmlNode styles;
    QList<XmlNode> blocks;
    if (entry.IsUserAdded) {
        step([&] {
            const XmlNode block = SerializeTableBlock(*m_view, entry.ID, &styles, &columns, true);
            if (!block.isNull())
                blocks << block;
        });
    } else if (entry.dbRanges) {
        for (const QString& range : *entry.dbRanges) {
            step([&] {
                const XmlNode block = SerializeTableBlock(*m_view, range);
                if (!block.isNull())
                    blocks << block;
            });
        }
    }
    return buildTableBlocksElement(columns, styles, blocks);
}

// Unlike tableBlocksOf, this walks RangeNames instead of dbRanges, asks for formatted text and
// leaves out styles and columns. An unknown ID gives a null node, while a known table with nothing
// to show gives an empty element.
XmlNode BookviewMaster::shownBlocksOf(const QString& tableID)
{
    TableDBRangesItemPtr entry;
    step([&] { entry = m_registry.item(tableID); });
    if (!entry)
        return XmlNode();
    QList<XmlNode> blocks;
    QStringList ranges;
    // Without a list of range names, the table's own ID serves as its only range.
    if (entry->IsUserAdded || !entry->RangeNames) {
        ranges << entry->ID;
    } else {
        for (const QString& range : *entry->RangeNames)
            ranges << range;
    }
    for (const QString& range : ranges) {
        step([&] {
            const XmlNode block =
                SerializeTableBlock(*m_view, range, nullptr, nullptr, entry->IsUserAdded, PubTableFormattedText);
            if (!block.isNull())
                blocks << block;
        });
    }
    return buildTableBlocksElement(XmlNode(), XmlNode(), blocks);
}

// Hashes the serialised text, so a difference in markup counts as a change even where the values
// are equal.
QByteArray BookviewMaster::blocksDigest(const XmlNode& tableBlocks)
{
    return QCryptographicHash::hash(tableBlocks.xml().toUtf8(), QCryptographicHash::Sha1);
}

void BookviewMaster::rememberSavedBlocks()
{
    for (const TableDBRangesItemPtr& entry : m_registry) {
        // The same condition as hasBlocks in SaveTableData: only tables that can produce blocks
        // get a digest to compare with later.
        if (entry->IsUserAdded || (entry->dbRanges && !entry->dbRanges->isEmpty()))
            entry->SavedBlocks = blocksDigest(tableBlocksOf(*entry));
    }
}

// The table's row is found through its defined name. If that name cannot be selected, a new row is
// started below the last used one. Either way the view's selection or current sheet may have moved
// afterwards.
void BookviewMaster::writeUserTableStamp(const TableDBRangesItem& entry, const QString& stamp)
{
    View& view = *m_view;
    platform::sheet::Book& book = view.book();
    int sheet = 0;
    int row = 0;
    try {
        view.setSelection(entry.dbRangeGroupName);
        sheet = view.CurrentSheet();
        row = view.SelStartRow();
    } catch (const std::exception&) {
        sheet = SheetIndex(view, kUserTables, kUserTables);
        view.setCurrentSheet(sheet);
        row = book.lastUsedRow(sheet) + 1;
    }
    book.setValue(sheet, row, 1, platform::sheet::Value::fromText(entry.ID));
    book.setValue(sheet, row, 2, platform::sheet::Value::fromText(stamp));
    book.setValue(sheet, row, 3, platform::sheet::Value::fromText(entry.Title));
    // The name covers only the stamp cell in column B; row 7 gives $B$7:$B$7. The next save finds
    // the row through it, and loadTableDataPhase writes the last saved ID through the same name.
    book.defineName(entry.dbRangeGroupName, SheetReference(kUserTables, QStringLiteral("$B$%1:$B$%1").arg(row)));
}

// Asks listeners to bring the dirty flags up to date, then offers each changed table's blocks
// through SaveTableDataBlocks. A cancelled table does not stop the others, but makes the result
// false.
bool BookviewMaster::SaveTableData()
{
    const int total = int(m_registry.count());
    int counter = 0;
    bool allHandedOver = true;
    emit UpdateTableDirtyFlags();
    m_dirtyTracking = false;
    // A handler's error must not leave changes untracked.
    const auto tracking = qScopeGuard([this] { m_dirtyTracking = true; });
    // The loop walks its own list, so a handler that changes the registry does not disturb it.
    const QList<TableDBRangesItemPtr> entries = m_registry.items();
    for (const TableDBRangesItemPtr& entry : entries) {
        // A return inside this lambda ends the work on one table only; the progress below still
        // advances for skipped tables.
        [&] {
            const bool hasBlocks = entry->IsUserAdded || (entry->dbRanges && !entry->dbRanges->isEmpty());
            XmlNode element;
            if (!entry->IsDirty && m_useLoadSaveOptimization) {
                // A table changed by a way that does not mark it (a change applied to every table) differs from
                // what its item last received: it is saved as the workbook holds it.
                if (!hasBlocks || entry->SavedBlocks.isEmpty())
                    return;
                element = tableBlocksOf(*entry);
                if (blocksDigest(element) == entry->SavedBlocks)
                    return;
            }
            bool saveTable = true;
            // A listener can decline a table here. It then keeps its dirty flag and old stamp, and
            // the method's result is not affected, unlike with a cancel below.
            emit SaveTableVerify(entry->ID, saveTable);
            if (!saveTable)
                return;
            if (hasBlocks) {
                // An unmarked table was already serialised for the comparison above, and that
                // element is reused.
                if (element.isNull())
                    element = tableBlocksOf(*entry);
                // Taken before the element goes to the handlers, so it describes what the workbook
                // held, whatever they do with the nodes.
                const QByteArray digest = blocksDigest(element);
                bool cancel = false;
                emit SaveTableDataBlocks(entry->ID, cancel, element);
                // Leaving here keeps IsDirty, SavedBlocks and the stamp as they were, so the table
                // still counts as changed at the next save.
                if (cancel) {
                    allHandedOver = false;
                    return;
                }
                entry->SavedBlocks = digest;
            }
            // Each saved table gets a fresh stamp, including a dirty one without blocks. The same
            // value goes into the workbook and to the listeners of UpdateLastSavedID.
            const QString stamp = NewItemID();
            step([&] {
                if (entry->IsUserAdded)
                    writeUserTableStamp(*entry, stamp);
                else
                    SetRangeValues(stamp, entry->dbRangeGroupName, 1, 1);
            });
            emit UpdateLastSavedID(entry->ID, stamp);
            entry->IsDirty = false;
        }();
        ++counter;
        emit TablesSavedPercent(percent(counter, total));
    }
    // A value outside 0 to 100, sent once after the last table.
    emit TablesSavedPercent(-1);
    emit SetTableModifiedFlag(false);
    m_dirtyTracking = true;
    m_tablesRemoved = false;
    return allHandedOver;
}

// The first phase prepares the rows and the second writes the contents into them, so the order
// matters. Only the second phase's result is reported.
bool BookviewMaster::LoadTableData()
{
    loadTableDataPhase(true);
    return loadTableDataPhase(false);
}

// Both phases ask the listeners for every table's blocks. Saved IDs, dirty flags and digests are
// updated only in the second, so the first leaves the entries' state as the second needs to find
// it.
bool BookviewMaster::loadTableDataPhase(bool rowsOnly)
{
    emit UpdateTableDirtyFlags();
    m_dirtyTracking = false;
    const auto tracking = qScopeGuard([this] { m_dirtyTracking = true; });
    if (m_registry.isEmpty()) {
        m_dirtyTracking = true;
        // With no tables registered, loading succeeds only if the workbook has this sheet.
        return m_view->book().sheetIndex(QStringLiteral("Table Definitions")) > 0;
    }
    // The rows phase goes through all tables twice, and the progress total allows for it: with 5
    // tables, the first one done reports 10 percent.
    const int walks = rowsOnly ? 2 : 1;
    const int total = int(m_registry.count()) * walks;
    int counter = 0;
    const QList<TableDBRangesItemPtr> entries = m_registry.items();
    for (int walk = 0; walk < walks; ++walk) {
        for (const TableDBRangesItemPtr& entry : entries) {
            step([&] {
                bool cancel = false;
                // A dirty table, or any table when the optimisation is off, is requested with an
                // empty ID. Whatever the variable holds after the signal is what gets stored
                // below.
                QString lastSavedID = !entry->IsDirty && m_useLoadSaveOptimization ? entry->LastSavedID : QString();
                XmlNode tableBlocks;
                emit LoadTableDataBlocks(entry->ID, lastSavedID, cancel, tableBlocks);
                // A table that is cancelled or has nothing to load keeps its dirty flag and last
                // saved ID.
                if (cancel || !loadEntryBlocks(*entry, tableBlocks, rowsOnly))
                    return;
                if (!rowsOnly) {
                    step([&] { SetRangeValues(lastSavedID, entry->dbRangeGroupName, 1, 1); });
                    entry->LastSavedID = lastSavedID;
                    entry->IsDirty = false;
                }
            });
            ++counter;
            emit TablesLoadedPercent(percent(counter, total));
        }
    }
    emit SetTableModifiedFlag(false);
    emit TablesLoadedPercent(-1);
    m_dirtyTracking = true;
    m_view->setEnableProtection(false);
    // This must come before rememberSavedBlocks. Digests taken earlier would miss what
    // recalculation alters, and those tables would look changed at the next save.
    for (int i = 0; i < 4; ++i)
        m_view->Recalc();
    // What the items hold from now on, as far as a save needs to know.
    if (!rowsOnly)
        rememberSavedBlocks();
    return true;
}

// Decides whether the blocks may be written at all. True means they were passed to
// writeTableBlocks, not that each block was written.
bool BookviewMaster::loadEntryBlocks(const TableDBRangesItem& entry, XmlNode& tableBlocks, bool rowsOnly)
{
    // For these tables one block with a differing row count rejects the whole table, in both
    // phases.
    if (entry.PAVNumber == tbActual && blockRowsDiffer(tableBlocks))
        return false;
    // Looks at the second character of the ID: in the rows phase, a duplicate-insert table passes
    // only if it is 0, as in kLinkedSalesTable.
    if (rowsOnly && entry.ID.mid(1, 1) != u"0" && entry.DuplicateInsertCol > 0)
        return false;
    if (tableBlocks.isNull() || ChildElements(tableBlocks, QStringLiteral("block")).isEmpty())
        return false;
    // The ranges are fitted to the incoming row counts before the blocks are written to them.
    if (rowsOnly && entry.DuplicateInsertCol >= 1)
        step([&] { fitDuplicateInsertRanges(entry, tableBlocks); });
    writeTableBlocks(entry, tableBlocks, rowsOnly);
    return true;
}

// Returns a null node for an unknown ID and for a table that is not user-added and has no ranges.
XmlNode BookviewMaster::TableBlocks(const QString& tableId)
{
    if (!m_registry.contains(tableId))
        return XmlNode();
    const TableDBRangesItemPtr entry = m_registry.item(tableId);
    if (!entry->IsUserAdded && (!entry->dbRanges || entry->dbRanges->isEmpty()))
        return XmlNode();
    return tableBlocksOf(*entry);
}

// Runs the two phases of LoadTableData for one table, with blocks given by the caller instead of
// requested by signal. It does not itself update SavedBlocks, LastSavedID or IsDirty, so a later
// save still compares with the earlier digest.
bool BookviewMaster::LoadTableBlocks(const QString& tableId, XmlNode tableBlocks)
{
    if (!m_registry.contains(tableId))
        return false;
    const TableDBRangesItemPtr entry = m_registry.item(tableId);
    bool loaded = false;
    step([&] {
        loadEntryBlocks(*entry, tableBlocks, true);
        loaded = loadEntryBlocks(*entry, tableBlocks, false);
    });
    m_view->Recalc();
    return loaded;
}

// Styles are collected before any block is written because the blocks refer to them; column widths
// follow last. A rows-only call skips both.
void BookviewMaster::writeTableBlocks(const TableDBRangesItem& entry,
                                      const XmlNode& tableBlocks,
                                      bool rowsOnly,
                                      bool writeLocked)
{
    StyleFormats formats;
    XmlNode columns;
    bool hasStyles = false;
    if (!rowsOnly) {
        for (const XmlNode& child : ChildElements(tableBlocks)) {
            if (child.nodeName() == u"columns") {
                columns = child;
            } else if (child.nodeName() == u"styles") {
                // Set even if no style can be read, in which case the blocks get an empty map
                // instead of a null pointer.
                hasStyles = true;
                for (const XmlNode& style : ChildElements(child, QStringLiteral("style"))) {
                    if (const auto format = ReadStyleXML(style))
                        formats.insert(style.attribute(QStringLiteral("styleid")), *format);
                }
            }
        }
    }
    for (XmlNode block : ChildElements(tableBlocks, QStringLiteral("block"))) {
        step([&] {
            // The id the block arrived with is replaced by the table's own sheet, so the data
            // lands there. This changes the node being loaded.
            if (entry.IsUserAdded)
                block.setAttribute(QStringLiteral("id"), UserTableSheet(entry.ID, QString()));
            DeserializeTableBlock(block, hasStyles ? &formats : nullptr, rowsOnly, entry.InsertRulesCol, writeLocked);
        });
    }
    if (rowsOnly || columns.isNull())
        return;
    for (const XmlNode& col : ChildElements(columns, QStringLiteral("col"))) {
        step([&] {
            const int key = col.attribute(QStringLiteral("key")).toInt();
            const double width = col.attribute(QStringLiteral("width")).toDouble();
            // Halves go to the even neighbour: 8.5 becomes 8 and 9.5 becomes 10.
            m_view->setColWidth(key, int(com::roundHalfEven(width)));
        });
    }
}

// Compares each child's number of elements with the height of the range its id names. It moves the
// view's selection, and an error outside the selection itself ends the check with false.
bool BookviewMaster::blockRowsDiffer(const XmlNode& tableBlocks)
{
    try {
        for (const XmlNode& child : ChildElements(tableBlocks)) {
            try {
                m_view->setSelection(child.attribute(QStringLiteral("id")));
            } catch (const std::exception&) {
                // An id that cannot be selected has no height to compare, so it does not count as
                // a difference.
                continue;
            }
            // Both end rows belong to the selection, hence the 1: rows 5 to 9 are 5 rows.
            if (ChildElements(child).size() != m_view->SelEndRow() - m_view->SelStartRow() + 1)
                return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

void BookviewMaster::fitDuplicateInsertRanges(const TableDBRangesItem& entry, XmlNode& tableBlocks)
{
    // DuplicateInsertTargets takes a definition, so one is put together from the registry entry.
    // RangeNames is the entry's own collection, not a copy.
    TableDefItem definition;
    definition.setID(entry.ID);
    definition.RangeNames = entry.RangeNames;
    definition.DuplicateInsertCol = entry.DuplicateInsertCol;
    definition.objInsertRules = entry.objInsertRules;
    // Zero means no column is set; 20 is also the default of InsertRulesCol.
    const qint16 rulesColumn = entry.InsertRulesCol != 0 ? entry.InsertRulesCol : qint16(20);
    for (const QString& range : *entry.dbRanges) {
        step([&] {
            m_view->setSelection(range);
            const int first = m_view->SelStartRow();
            QStringList targets;
            if (!DuplicateInsertTargets(first, definition, *m_view, targets))
                return;
            // A range without an incoming block keeps its present rows.
            XmlNode block = blockNamed(tableBlocks, range);
            if (block.isNull())
                return;
            const qint32 n = qint32(ChildElements(block).size());
            if (entry.ID == kLinkedSalesTable)
                fitLinkedBlocks(definition, tableBlocks, range, n);
            // All targets go through the first pass before any goes through the second. The second
            // pass uses each target's own result, matched by position, and not n; both lists must
            // therefore keep the same order.
            QList<qint32> results;
            for (const QString& target : targets)
                results << FitTableRows(target, n, false, rulesColumn);
            for (int i = 0; i < targets.size(); ++i)
                FitTableRows(targets.at(i), results.at(i), true, rulesColumn);
        });
    }
}

// Brings the blocks linked with this range to n rows. Only the first child of the rules is read:
// its id attribute and its comma-separated text. With the text "a,b,c", range b and n = 12, a
// block a of 10 rows is fitted to 12, while a block c of 12 is left alone.
void BookviewMaster::fitLinkedBlocks(const TableDefItem& definition,
                                     XmlNode& tableBlocks,
                                     const QString& range,
                                     qint32 n)
{
    try {
        const XmlNode rules = definition.objInsertRules;
        if (rules.isNull() || !rules.hasChildNodes())
            return;
        const QList<XmlNode> children = ChildElements(rules);
        if (children.isEmpty())
            return;
        // Only the blocks of the range's own group: the rows from the bookkeeping are a group of their own.
        const QStringList linked = children.first().text().split(u',');
        // The ids are compared exactly as split, with no trimming, so a space after a comma would
        // prevent a match.
        if (children.first().attribute(QStringLiteral("id")) != range && !linked.contains(range))
            return;
        for (const QString& id : linked) {
            XmlNode block = blockNamed(tableBlocks, id);
            if (!block.isNull() && ChildElements(block).size() != n)
                FitBlockRows(block, n);
        }
    } catch (const std::exception&) {
    }
}

} // namespace WXN8_Workbook
