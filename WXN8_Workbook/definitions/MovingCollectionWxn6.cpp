/*
 * Treats a block of sheet rows as a keyed list and uses the sheet itself as the store. A read
 * finds the row by key or index, asks the holder for an object through a signal and fills it from
 * the cells; a write spreads the object's array over the columns from column 1. InitCollection has
 * to run first, as it supplies the view, the sheet name and the row and column layout. Cell access
 * goes through sheetIndex, which makes the right sheet current before the view is used. On a
 * logistics sheet each row also has a defined name on its value cell, and that name helps decide
 * where the list ends.
 */
#include "WXN8_Workbook/definitions/MovingCollectionWxn6.h"

#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/Variant.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

#include <QtCore/QMetaProperty>

namespace WXN8_Workbook {

using platform::sheet::View;

namespace {

/** A property read by name, letter case ignored; invalid when the object has none. */
QVariant propertyByName(QObject* object, const QString& name)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // The first match wins, and inherited properties such as objectName take part.
        if (QString::fromLatin1(property.name()).compare(name, Qt::CaseInsensitive) == 0)
            return property.read(object);
    }
    return QVariant();
}

} // namespace

MovingCollectionWxn6::MovingCollectionWxn6(QObject* parent) : QObject(parent) {}

MovingCollectionWxn6::~MovingCollectionWxn6() = default;

QVariant MovingCollectionWxn6::Execute(QString&, QVariant&)
{
    return QVariant();
}

void MovingCollectionWxn6::InitCollection(
    View& bookView, int keyColumn, int lastColumn, int startRow, const QString& rangeNamePrefix)
{
    try {
        auto view = std::make_unique<View>();
        view->AttachBook(bookView.BookHandle());
        m_view = std::move(view);
    } catch (const std::exception&) {
    }
    m_keyColumn = keyColumn;
    m_lastColumn = lastColumn;
    m_startRow = startRow;
    m_prefix = rangeNamePrefix;
    try {
        // The sheet is taken from whatever is current in bookView, so the caller selects the
        // definition sheet before the call.
        m_sheetName = bookView.SheetName(bookView.CurrentSheet());
    } catch (const std::exception&) {
    }
}

int MovingCollectionWxn6::sheetIndex() const
{
    // Sheets may move or be added in between: the kept name finds the sheet again.
    const int index = m_view->book().sheetIndex(m_sheetName);
    // An index of 0 leaves the current sheet alone; Count takes it as an empty list, so FindRow
    // then finds no row.
    if (index > 0 && m_view->CurrentSheet() != index)
        m_view->setCurrentSheet(index);
    return index;
}

QString MovingCollectionWxn6::cellText(int row, int col) const
{
    sheetIndex();
    return m_view->CellText(row, col);
}

QString MovingCollectionWxn6::cellFormula(int row, int col) const
{
    sheetIndex();
    return m_view->CellFormula(row, col);
}

// Walks up from the last used row to the first one that belongs to the list, so blank rows inside
// the list are counted. With a start row of 5 and the last entry in row 9 the result is 9 - 5 + 1
// = 5, even if row 7 is blank. If nothing is found the walk stops at row 4 and the result is 0.
int MovingCollectionWxn6::Count() const
{
    int row = 0;
    try {
        if (!m_view || sheetIndex() == 0)
            return 0;
        row = m_view->LastUsedRow();
        while (row >= m_startRow) {
            const QString text = cellText(row, 1);
            bool counted = !text.isEmpty();
            // On a logistics sheet, text in column 1 counts only if a defined name of that text
            // exists, so remarks below the list do not extend it.
            if (counted && m_logistics) {
                try {
                    counted = !m_view->DefinedName(text).isEmpty();
                } catch (const std::exception&) {
                    counted = false;
                }
            }
            if (counted)
                break;
            --row;
        }
    } catch (const std::exception&) {
        return 0;
    }
    return qMax(0, row - m_startRow + 1);
}

// Returns the sheet row, not the index in the list, and 0 for no match. The comparison is with the
// shown text, is case-sensitive and stops at the first hit.
int MovingCollectionWxn6::FindRow(const QString& key) const
{
    try {
        const int count = Count();
        for (int row = m_startRow; row < m_startRow + count; ++row) {
            if (cellText(row, m_keyColumn) == key)
                return row;
        }
    } catch (const std::exception&) {
    }
    return 0;
}

bool MovingCollectionWxn6::ItemExists(const QString& key) const
{
    return FindRow(key) != 0;
}

void MovingCollectionWxn6::setUseLoadFormulas(const QVariant& on)
{
    m_useLoadFormulas = com::CBool(on);
}

MovingCollectionWxn6::ItemPtr MovingCollectionWxn6::supplyObject()
{
    ItemPtr object;
    // The handler fills the reference while the signal is being emitted, so it has to be connected
    // directly. Without a handler the object stays null and readRow reports failure.
    emit GetNewObject(object);
    // The caller and m_current share this object, which is how readRow fills the item that Item
    // returns.
    m_current = object;
    return object;
}

void MovingCollectionWxn6::InitNewItem(const ItemPtr& newObject)
{
    m_current = newObject;
}

bool MovingCollectionWxn6::readRow(int row)
{
    try {
        if (!m_current)
            return false;
        // Only shown texts depend on computed results, so the recalculation is skipped when
        // formulas are loaded.
        if (!m_useLoadFormulas)
            m_view->book().recalc();
        QVariantList values;
        for (int col = 1; col <= m_lastColumn; ++col) {
            // The view gives formulas without "=". The sign is added here so that items can tell a
            // formula from text, and writeRow takes it off again: A1*2 becomes "=A1*2" and is
            // written back as A1*2.
            const QString formula = cellFormula(row, col);
            values << (!formula.isEmpty() && m_useLoadFormulas ? u'=' + formula : cellText(row, col));
        }
        m_current->setDefinitionArray(values);
        // This has to follow setDefinitionArray: TableDefItem empties its show list there and
        // later subtracts the hide ranges it has just loaded. The formulas of column 15 and
        // columns 27 to 29 are joined into one text, from which the range names are picked.
        if (m_tableDefinitions) {
            QString text = cellFormula(row, 15);
            for (int col = 27; col <= 29; ++col) {
                const QString formula = cellFormula(row, col);
                text += u", " + (formula.isEmpty() ? cellText(row, col) : formula);
            }
            const QString element = u"<tableDefItem><hideRangesFormula>" + WorkbookHelper::CData(text) +
                                    u"</hideRangesFormula></tableDefItem>";
            m_current->Deserialize(element);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool MovingCollectionWxn6::writeRow(int row, const ItemPtr& item)
{
    try {
        const QVariantList values = item->DefinitionArray();
        sheetIndex();
        // The item's array sets how many columns are written, not m_lastColumn. Array position 0
        // goes to column 1, and an empty value is written as empty text.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& value = values.at(i);
            const int col = i + 1;
            const int type = com::varTypeOf(value);
            if (type == com::vbDouble || type == com::vbSingle || type == com::vbInteger || type == com::vbLong) {
                // A number stays a number, so formulas that use the cell can compute with it.
                m_view->setNumberRC(row, col, value);
                continue;
            }
            const QString text = com::isEmpty(value) ? QString() : com::CStr(value);
            if (text.startsWith(u'='))
                m_view->setFormulaRC(row, col, text.mid(1));
            else
                m_view->setTextRC(row, col, text);
        }
        m_view->FitRowHeights(row, 1, row, 1, true);
        // The grid shows computed values at once: the list's end is found by the shown texts.
        m_view->book().recalc();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

MovingCollectionWxn6::ItemPtr MovingCollectionWxn6::Item(const QString& key)
{
    const int row = FindRow(key);
    if (row == 0)
        return nullptr;
    // Asked for only after the key was found, so a miss raises no signal.
    ItemPtr object = supplyObject();
    return readRow(row) ? object : nullptr;
}

MovingCollectionWxn6::ItemPtr MovingCollectionWxn6::ItemByIndex(int index)
{
    // The index starts at 1: with a start row of 5, index 1 is row 5 and index 3 is row 7.
    if (index < 1 || index > Count())
        return nullptr;
    ItemPtr object = supplyObject();
    return readRow(m_startRow + index - 1) ? object : nullptr;
}

MovingCollectionWxn6::ItemPtr MovingCollectionWxn6::ItemByPropertyValue(const QString& prop, const QString& propValue)
{
    try {
        const int count = Count();
        for (int index = 1; index <= count; ++index) {
            ItemPtr item = ItemByIndex(index);
            if (!item)
                continue;
            const QVariant value = propertyByName(item->Myself(), prop);
            // A missing property ends the search, as the other rows are expected to yield the same
            // kind of object. A row that cannot be read is merely skipped.
            if (!value.isValid())
                return nullptr;
            if (WorkbookHelper::TrimNull(com::CStr(value)) == propValue)
                return item;
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

void MovingCollectionWxn6::nameValueCell(const QString& name, int row)
{
    // The reference is built from the view's selection, so the value cell in column 2 is selected
    // first.
    m_view->SetSelection(row, 2, row, 2);
    m_view->setDefinedName(name, WorkbookHelper::SheetReference(m_sheetName, m_view->Selection()));
}

MovingCollectionWxn6::ItemPtr
MovingCollectionWxn6::AddNew(const QString& key, const QString& title, const QString& worksheetName)
{
    try {
        // An empty key is not looked up, because it would match a list row whose key cell is
        // blank. It gets a generated ID and a row of its own.
        ItemPtr item = key.isEmpty() ? nullptr : Item(key);
        const int existingRow = item ? FindRow(key) : 0;
        if (!item)
            item = supplyObject();
        if (!item)
            return nullptr;
        item->setID(key.isEmpty() ? WorkbookHelper::NewItemID() : key);
        item->setTitle(title);
        item->setWorksheetName(worksheetName);
        // A key that has a row keeps it, so keys stay unique within the sheet.
        int row = existingRow;
        if (row == 0) {
            // The first row after the list: a start row of 5 and three entries give row 8.
            row = m_startRow + Count();
            if (m_logistics) {
                sheetIndex();
                m_view->SetSelection(row, -1, row, -1);
                m_view->InsertCells(2);
                // Count accepts the row only once its name is defined; without this step the new
                // entry would lie outside the list.
                nameValueCell(item->ID(), row);
            }
        }
        if (!writeRow(row, item))
            return nullptr;
        return item;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// An unknown key or a null object writes nothing, and the caller is not told.
void MovingCollectionWxn6::Save(const QString& key, const ItemPtr& movingObject)
{
    const int row = FindRow(key);
    if (row != 0 && movingObject)
        writeRow(row, movingObject);
}

void MovingCollectionWxn6::RemoveItem(const QString& key)
{
    const int row = FindRow(key);
    if (row == 0)
        return;
    // A failure to remove the name, for instance because there is none, does not keep the row from
    // being deleted.
    if (m_logistics) {
        try {
            m_view->DeleteDefinedName(key);
        } catch (const std::exception&) {
        }
    }
    try {
        sheetIndex();
        m_view->setActiveRow(row);
        m_view->SetSelection(row, -1, row, -1);
        m_view->DeleteCells(3);
    } catch (const std::exception&) {
    }
}

MovingCollectionWxn6::ItemPtr MovingCollectionWxn6::ChangeKey(const QString& oldKey, const QString& newKey)
{
    // The row number is kept for the whole change, since the old key no longer finds the row once
    // the new ID is written.
    const int row = FindRow(oldKey);
    if (row == 0)
        return nullptr;
    ItemPtr item = Item(oldKey);
    if (item) {
        try {
            m_view->DeleteDefinedName(oldKey);
        } catch (const std::exception&) {
        }
        try {
            item->setID(newKey);
            writeRow(row, item);
        } catch (const std::exception&) {
        }
    }
    if (m_logistics) {
        try {
            sheetIndex();
            nameValueCell(newKey, row);
        } catch (const std::exception&) {
        }
    }
    return item;
}

void MovingCollectionWxn6::DefineRange(const QString& key, int column, const QString& rangeName, const QVariant& value)
{
    const int row = FindRow(key);
    if (row == 0)
        return;
    // The cell is selected before anything else, because both the entry of the value and the
    // reference for the name work on the selection.
    sheetIndex();
    m_view->SetSelection(row, column, row, column);
    if (value.isValid())
        m_view->setActiveCellEntry(com::CStr(value));
    m_view->setDefinedName(
        rangeName, WorkbookHelper::SheetReference(m_view->SheetName(m_view->CurrentSheet()), m_view->Selection()));
}

} // namespace WXN8_Workbook
