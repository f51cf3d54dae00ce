/*
 * Keeps the rows of financial table definitions and hands them out as TableDefItem objects. When
 * the row collection signals that it needs an object, supplyItem answers with a fresh item whose
 * four events are wired to handlers here. Apart from the family check, those handlers find their
 * answers by selecting ranges in the workbook view, and they leave the selection where it ended.
 * Init has to bind a builder before Add can create a table.
 */
#include "WXN8_Workbook/definitions/TableDefinitions.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/BuilderDialogs.h"
#include "WXN8_Workbook/definitions/IBookviewMaster.h"

#include "platform/com/ComError.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_Workbook {

using namespace WorkbookHelper;
using platform::sheet::View;
using platform::xml::XmlNode;

TableDefinitions::TableDefinitions()
{
    rows().setIsTableDefinitions(true);
    connect(&rows(), &MovingCollectionWxn6::GetNewObject, this, &TableDefinitions::supplyItem);
}

TableDefinitions::~TableDefinitions() = default;

void TableDefinitions::Init(Builder& builder)
{
    bind(builder, QStringLiteral("Table Definitions"), 3, 25, 2);
}

// Only the item supplied last stays connected. An earlier one may live on with a caller, but its
// events no longer reach this collection, so it gets no workbook facts if it is read again.
void TableDefinitions::supplyItem(MovingCollectionWxn6::ItemPtr& newObject)
{
    if (m_item)
        disconnect(m_item.get(), nullptr, this, nullptr);
    m_item = std::make_shared<TableDefItem>();
    connect(m_item.get(), &TableDefItem::DetermineIsPAVobject, this, &TableDefinitions::determineIsPAVobject);
    connect(m_item.get(), &TableDefItem::GetDBARangeInfo, this, &TableDefinitions::getDBARangeInfo);
    connect(m_item.get(), &TableDefItem::GetInsertRulesObject, this, &TableDefinitions::getInsertRulesObject);
    connect(m_item.get(), &TableDefItem::GetSelection, this, &TableDefinitions::getSelection);
    newObject = m_item;
}

TableDefinitions::ItemPtr TableDefinitions::Item(const QString& key)
{
    return std::dynamic_pointer_cast<TableDefItem>(rows().Item(key));
}

TableDefinitions::ItemPtr TableDefinitions::ItemByIndex(int index)
{
    return std::dynamic_pointer_cast<TableDefItem>(rows().ItemByIndex(index));
}

TableDefinitions::ItemPtr TableDefinitions::ItemByPropertyValue(const QString& prop, const QString& propValue)
{
    return std::dynamic_pointer_cast<TableDefItem>(rows().ItemByPropertyValue(prop, propValue));
}

// Returns null before anything is written when no worksheet results. A worksheet passed in skips
// the dialog and also the test for a builder and view, so both must already be bound.
TableDefinitions::ItemPtr TableDefinitions::Add(const QString& key, const QString& title, const QString& worksheetName)
{
    QString worksheet = worksheetName;
    if (worksheet.isEmpty() && builder() && BookView())
        worksheet = builder()->dialogs().chooseWorksheet(*BookView(), title);
    if (worksheet.isEmpty())
        return nullptr;
    IBookviewMaster& master = this->master();
    View& view = *BookView();
    const ItemPtr item = std::dynamic_pointer_cast<TableDefItem>(rows().AddNew(key, title, worksheet));
    if (!item)
        throw com::ComError(
            com::ComError::ObjectVariableNotSet, QStringLiteral("TableDefinitions"), u"No definition row for " + key);
    rows().DefineRange(key, 19, u"dba_" + key, QStringLiteral("Future LastSavedID"));
    view.setCurrentSheet(SheetIndex(view, worksheet, worksheet));

    QString templateId;
    if (builder()->UseDialogs())
        templateId = builder()->dialogs().chooseTemplate(*builder());
    QString displayRange;
    if (!templateId.isEmpty()) {
        master.Execute(QStringLiteral("ApplyTableTemplate"), {key, templateId, worksheet});
        View& masterView = *master.BookView();
        // The used extent is measured after the template was applied, so the named range covers
        // what the template filled. With 12 used rows and 5 used columns, A1 to E12 is selected
        // and its reference read, then the selection returns to A1.
        int row = 0;
        int col = 0;
        UsedExtent(masterView, row, col);
        masterView.SelectRange(1, 1, row, col);
        const QString reference = masterView.Selection();
        masterView.SelectRange(1, 1, 1, 1);
        displayRange = SheetReference(worksheet, reference);
    } else {
        displayRange = SheetReference(worksheet, QStringLiteral("$A$1:$F$20"));
    }
    // A key of "t1" gives the workbook name table_t1 for the display range, while dba_t1 was
    // defined above. The item must carry both names before Save, which writes them into the row.
    view.setDefinedName(u"table_" + key, displayRange);
    item->RangeNames = std::make_shared<StringCollection>();
    item->RangeNames->add(u"table_" + key);
    item->dbRangeGroupName = u"dba_" + key;
    Save(item);
    // Save may find the new title already in the row and then refreshes only the one definition,
    // so the title list is refreshed explicitly.
    master.RefreshTableTitles();
    return item;
}

void TableDefinitions::Save(const ItemPtr& item)
{
    if (!item)
        return;
    // The stored definition is read before the write, since afterwards its old title could no
    // longer be compared. A change from "Sales" to "Revenue" refreshes the titles; an equal title
    // refreshes only this id. If the lookup fails, the item is compared with itself and counts as
    // unchanged.
    const QString id = item->ID();
    ItemPtr stored;
    try {
        stored = Item(id);
    } catch (const std::exception&) {
    }
    if (!stored)
        stored = item;
    // A failed write is swallowed, and the refresh below still runs.
    try {
        rows().Save(id, item);
    } catch (const std::exception&) {
    }
    try {
        if (stored->Title() != item->Title())
            master().RefreshTableTitles();
        else
            master().RefreshTableDefinition(id);
    } catch (const std::exception&) {
    }
}

void TableDefinitions::determineIsPAVobject(const QString& key, bool& pav)
{
    pav = isFamilyMember(key);
}

// Splits the cells of the range, row by row, into database range names and a saved id. Cells
// "DB1", "db2" and "X7" add the first two to ranges and set lastSavedID to "X7". The last cell not
// starting with DB wins, even a blank one. The caller must pass an existing ranges collection; a
// range that cannot be selected leaves both results untouched.
void TableDefinitions::getDBARangeInfo(const QString& dbaRange, StringCollectionPtr& ranges, QString& lastSavedID)
{
    if (dbaRange.isEmpty() || !BookView())
        return;
    try {
        BookView()->setSelection(dbaRange);
    } catch (const std::exception&) {
        return;
    }
    try {
        for (int row = BookView()->SelectionTopRow(); row <= BookView()->SelectionBottomRow(); ++row) {
            for (int col = BookView()->SelectionLeftColumn(); col <= BookView()->SelectionRightColumn(); ++col) {
                const QString text = BookView()->CellText(row, col);
                if (text.left(2).toUpper() == u"DB") {
                    if (!ranges->contains(text))
                        ranges->add(text, text);
                } else {
                    lastSavedID = text;
                }
            }
        }
    } catch (const std::exception&) {
    }
}

// Adds one duplicateInsertRule per range name that belongs to an insert group. Column 35 in the
// range's top row names the group, and the group's first column lists its members. If that lists
// A, B and C, the rule for B has id "B" and text "A,C".
void TableDefinitions::getInsertRulesObject(const QString&, StringCollectionPtr& rangeNames, XmlNode& rules)
{
    if (!rangeNames || !BookView())
        return;
    for (const QString& name : *rangeNames) {
        try {
            BookView()->setSelection(name);
            const QString group = BookView()->CellText(BookView()->SelectionTopRow(), 35);
            if (!group.contains(u"insertgroup", Qt::CaseInsensitive))
                continue;
            BookView()->setSelection(group);
            bool member = false;
            QStringList others;
            const int col = BookView()->SelectionLeftColumn();
            for (int row = BookView()->SelectionTopRow(); row <= BookView()->SelectionBottomRow(); ++row) {
                const QString text = BookView()->CellText(row, col);
                if (text == name)
                    member = true;
                else
                    others << text;
            }
            // A group that does not list the range itself yields no rule; the comparison is
            // case-sensitive.
            if (!member)
                continue;
            // A rule already held for this id is kept as it is, so repeated reads do not add
            // duplicates.
            bool present = false;
            for (XmlNode node = rules.firstChild(); !node.isNull(); node = node.nextSibling()) {
                if (node.isElement() && node.nodeName() == u"duplicateInsertRule" &&
                    node.attribute(QStringLiteral("id")) == name)
                    present = true;
            }
            if (present)
                continue;
            XmlNode rule = rules.ownerDocument().createElement(QStringLiteral("duplicateInsertRule"));
            rule.setAttribute(QStringLiteral("id"), name);
            rule.setText(others.join(u','));
            rules.appendChild(rule);
        } catch (const std::exception&) {
        }
    }
}

void TableDefinitions::getSelection(
    const QString& rangeName, qint32& row1, qint32& col1, qint32& row2, qint32& col2, bool& failed)
{
    try {
        BookView()->setSelection(rangeName);
        BookView()->GetSelectionBounds(0, row1, col1, row2, col2);
    } catch (const std::exception&) {
        // The exception becomes a flag because the item that raised the event checks failed to
        // stop reading its builder block.
        failed = true;
    }
}

} // namespace WXN8_Workbook
