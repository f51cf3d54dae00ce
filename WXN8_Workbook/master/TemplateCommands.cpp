// Table templates poured into a table's worksheet, and the table style published tables take.
#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/definitions/TableTemplates.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/GridOperations.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "common/tablestyles/TableStyleItem.h"
#include "common/tablestyles/colTableStyles.h"
#include "common/widgets/PlainMessageBox.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace WXN8_Workbook {

using platform::sheet::View;
using platform::xml::XmlNode;
using namespace WorkbookHelper;

namespace {

/** A text of the library's resources, or the built-in English when there is none. */
QString resourceText(const QString& id, const QString& fallback)
{
    // Neither a failed load nor an empty text reaches the caller; both lead to the fallback.
    try {
        common::Resources resources;
        resources.Load(resourcesGlobal(), QStringLiteral("Workbook"));
        const QString text = resources.ItemValue(id);
        if (!text.isEmpty())
            return text;
    } catch (const std::exception&) {
    }
    return fallback;
}

bool askWithMessageBox(const QString& caption, const QString& question)
{
    // A message box needs a QApplication. In a process without one the answer counts as no, so a
    // template is not applied unasked.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    return common::PlainMessageBox::question(nullptr, caption, question, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

} // namespace

// Writes one range with its styles and columns as a tableblocks text of a single block. A range
// that gives no block, or an exception on the way, results in an empty string.
QString BookviewMaster::TemplateBlocksXML(const QString& rangeName)
{
    try {
        XmlNode styles;
        XmlNode columns;
        // Fills styles and columns besides returning the block, so it must run before the element
        // is put together.
        const XmlNode block = SerializeTableBlock(*m_view, rangeName, &styles, &columns, false, 0);
        if (block.isNull())
            return QString();
        return buildTableBlocksElement(columns, styles, {block}).xml();
    } catch (const std::exception&) {
        return QString();
    }
}

// Pours a template into a table's worksheet from its first cell on, after asking the user. The
// template's block is tied to a temporary range name that covers as many rows and columns as the
// block has, and the name is deleted after the write. Failures end the call without a message.
void BookviewMaster::ApplyTemplateBlocks(const QString& tableID, const QString& templateID, const QString& worksheet)
{
    try {
        View& view = *m_view;
        QString sheetName = worksheet;
        // Without a worksheet from the caller, the name is taken from the table itself.
        if (sheetName.isEmpty()) {
            if (!m_builder) {
                const TableDBRangesItemPtr entry = m_registry.item(tableID);
                view.setSelection(entry->RangeNames->item(1));
                sheetName = view.SheetName(view.CurrentSheet());
            } else if (const auto definition = m_builder->tableDefinitions()->Item(tableID)) {
                sheetName = definition->Worksheet;
            }
        }
        if (sheetName.isEmpty() || !m_builder)
            return;
        const auto templates = m_builder->tableTemplates();
        const auto item = templates ? templates->Item(templateID) : nullptr;
        if (!item)
            return;
        const QString question =
            resourceText(QStringLiteral("prompt_applytabletemplate"),
                         QStringLiteral("Are you sure you want to apply the '%1' table template to the current table?"))
                .arg(item->Title());
        const QString caption =
            resourceText(QStringLiteral("caption_applytabletemplate"), QStringLiteral("Apply table template"));
        // A callback in m_confirm takes the place of the message box, so a host can ask in its own
        // way. No cell has been written yet, so a refusal leaves the sheet's contents as they
        // were.
        const bool ok = m_confirm ? m_confirm(caption, question) : askWithMessageBox(caption, question);
        if (!ok)
            return;
        // A temporary entry with just the table's ID, so the write does not work on the one in the
        // registry.
        TableDBRangesItem entry;
        entry.ID = tableID;
        entry.IsUserAdded = false;
        const XmlNode tableBlocks = item->TableBlocks();
        const QList<XmlNode> blocks = ChildElements(tableBlocks, QStringLiteral("block"));
        if (blocks.isEmpty())
            return;
        XmlNode block = blocks.first();
        const QList<XmlNode> rows = ChildElements(block, QStringLiteral("r"));
        if (rows.isEmpty())
            return;
        // The first row's cells decide the width for the whole block. Twelve rows whose first has
        // five cells select rows 1 to 12 and columns 1 to 5; a first row without cells still
        // counts as one column, as a range cannot be empty.
        const int rowCount = int(rows.size());
        const int colCount = int(ChildElements(rows.first(), QStringLiteral("c")).size());
        view.setCurrentSheet(SheetIndex(view, sheetName));
        view.SetSelection(1, 1, rowCount, qMax(colCount, 1));
        const QString scratch = u"template_" + templateID;
        // Sheets of user tables carry blanks in their names: the reference quotes the sheet.
        view.book().defineName(scratch, SheetReference(sheetName, view.Selection()));
        view.SetSelection(1, 1, 1, 1);
        // The block's id must be the same string as the name defined above, since that name marks
        // where the block lies on this sheet.
        block.setAttribute(QStringLiteral("id"), scratch);
        // Protection is lifted for the write and set again before the temporary name goes.
        view.setEnableProtection(false);
        writeTableBlocks(entry, tableBlocks, false, true);
        view.setEnableProtection(true);
        view.book().deleteName(scratch);
    } catch (const std::exception&) {
    }
}

// Empty text clears the style. Otherwise a new item is filled before it replaces the old one, so a
// text that makes Deserialize throw leaves the current style in place.
void BookviewMaster::setTableStyleText(const QString& text)
{
    if (text.isEmpty()) {
        m_tableStyle.reset();
        return;
    }
    auto style = std::make_shared<common::TableStyleItem>();
    style->Deserialize(text);
    m_tableStyle = style;
}

QString BookviewMaster::tableStyleText() const
{
    return m_tableStyle ? m_tableStyle->Serialize(1, QStringLiteral("tableStyleItem")) : QString();
}

// Picks a style from the collection, ignoring the case of the ID. Without a collection the current
// style stays, whereas an ID the collection lacks clears it.
void BookviewMaster::setTableStyleByID(const QString& id)
{
    if (!m_tableStyles)
        return;
    const auto found = m_tableStyles->constFind(id.toLower());
    if (found == m_tableStyles->constEnd()) {
        m_tableStyle.reset();
        return;
    }
    auto style = std::make_shared<common::TableStyleItem>();
    style->Deserialize(*found);
    m_tableStyle = style;
}

// Accepts a colTableStyles object or a map from ID to style text. Both are kept as texts under
// lower-case IDs, so setTableStyleByID builds a fresh item each time and later changes to the
// source have no effect. Any other value gives an empty collection, with which every ID clears the
// style.
void BookviewMaster::setTableStyleCollection(const QVariant& collection)
{
    QHash<QString, QString> texts;
    if (auto* styles = qobject_cast<common::colTableStyles*>(collection.value<QObject*>())) {
        for (const QVariant& value : styles->NewEnum()) {
            if (auto* style = qobject_cast<common::TableStyleItem*>(value.value<QObject*>()))
                texts.insert(style->ID.toLower(), style->Serialize());
        }
    } else {
        const QVariantMap map = collection.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            texts.insert(it.key().toLower(), it.value().toString());
    }
    m_tableStyles = texts;
}

} // namespace WXN8_Workbook
