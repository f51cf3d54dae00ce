/*
 * Converts a table between its fields and `tableitem` XML. Whether m_element is set decides where
 * the blocks live: in its `tableblocks` child, or with a holder reached through signals.
 * Deserialize sets m_element and lets readChildren fill the fields, while Serialize builds new
 * text from the fields and adds other properties, blocks and publish text. For a plan component
 * that text goes through planComponentText, which supplies the blocks and new ids. Field setters
 * do not touch m_element, so XMLObject does not show their changes.
 */
#include "WXN8_PlanData/items/TableItem.h"

#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/TableBlocks.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ComError.h"
#include "platform/com/ClassRegistry.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNodeList.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.TableItem", TableItem);

namespace {

const QString kTableItemNewLine = u"\r\n"_s;

/** Keeps the first child node of every row (and every style part) and writes "*null*" into the others. */
void blankCells(const XmlNode& tableBlocks)
{
    for (XmlNode part = tableBlocks.firstChild(); !part.isNull(); part = part.nextSibling()) {
        if (!part.isElement())
            continue;
        for (XmlNode row = part.firstChild(); !row.isNull(); row = row.nextSibling()) {
            if (!row.isElement())
                continue;
            XmlNode cell = row.firstChild();
            // Starts at the second node, with a guard for a row that has none. A row of Sales, 10,
            // 20 becomes Sales, *null*, *null*.
            for (cell = cell.isNull() ? cell : cell.nextSibling(); !cell.isNull(); cell = cell.nextSibling())
                cell.setText(u"*null*"_s);
        }
    }
}

// Looks at direct children only and returns the first match, so an element of the same name deeper
// down is not picked up. No match gives a null node.
XmlNode childElement(const XmlNode& parent, const QString& name)
{
    for (XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == name)
            return child;
    }
    return XmlNode();
}

} // namespace

TableItem::TableItem(QObject* parent) : QObject(parent), m_title(u"Untitled"_s), m_baseName(u"tableitem"_s) {}

TableItem::~TableItem() = default;

std::shared_ptr<OtherProperties> TableItem::OtherProperty()
{
    if (!m_otherProperty)
        m_otherProperty = std::make_shared<OtherProperties>();
    return m_otherProperty;
}

// The variant holds a shared_ptr to QObject, not to OtherProperties, and shares ownership with
// this item. Reading the property creates the set if there is none.
QVariant TableItem::otherPropertyObject()
{
    return QVariant::fromValue(std::static_pointer_cast<QObject>(OtherProperty()));
}

// Stores the blocks by way of their text, so later changes to the passed collection do not reach
// the element until it is saved again. A null collection leaves a held element unchanged, but is
// passed on to the holder when there is no element.
void TableItem::SaveBlocks(std::shared_ptr<TableBlocks> oTableBlocks)
{
    try {
        if (m_element.isNull()) {
            emit SaveTableBlocks(QVariant(m_id), oTableBlocks);
            return;
        }
        if (!oTableBlocks)
            return;
        const XmlNode blocks = Helper::GetXMLElement(oTableBlocks->Serialize(sxmlDefault, 1), u"tableblocks"_s);
        if (blocks.isNull())
            return;
        const XmlNode old = childElement(m_element, u"tableblocks"_s);
        if (old.isNull())
            m_element.appendChild(blocks);
        else
            m_element.replaceChild(blocks, old);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TableItem::SaveBlocks"_s);
    }
}

std::shared_ptr<TableBlocks> TableItem::GetBlocks()
{
    if (m_element.isNull()) {
        std::shared_ptr<TableBlocks> blocks;
        // The slot fills the local pointer through the reference, so it must be connected
        // directly; a queued call would run too late. With no slot connected the result is null.
        emit GetTableBlocks(QVariant(m_id), blocks);
        return blocks;
    }
    const XmlNode child = childElement(m_element, u"tableblocks"_s);
    if (child.isNull())
        return nullptr;
    // The collection is built from text and is independent of the element; changes to it must go
    // back through SaveBlocks.
    auto blocks = std::make_shared<TableBlocks>();
    blocks->Deserialize(child.xml());
    return blocks;
}

QString TableItem::blocksText(qint32 options, qint16 level)
{
    if (m_element.isNull()) {
        QString text;
        // The holder's text is used as it comes, so it has to bring its own line break and indent,
        // which the other route adds below.
        emit GetSerializedTableBlocks(QVariant(m_id), text, qint16(level + 1));
        return text;
    }
    XmlNode child = childElement(m_element, u"tableblocks"_s);
    if (child.isNull())
        return QString();
    if (options & sxmlExcludeTableContent) {
        // The plan's own blocks keep their numbers: the blanking works on a copy.
        child = child.cloneNode(true);
        blankCells(child);
    }
    return kTableItemNewLine + Helper::Indent(qint16(level + 1)) + child.xml();
}

QString TableItem::Serialize(qint32 SerializeOptions, qint16 Level)
{
    const qint16 inner = qint16(Level + 1);
    const QString tabs = Helper::Indent(inner);
    // WxnID takes precedence over ID when it is not empty. Deserialize reads the attribute into
    // ID, so an item with ID A and WxnID W comes back with ID W.
    QString text =
        ItemXmlText::startTag(Level, u"tableitem"_s, m_wxnId.toString().isEmpty() ? m_id : m_wxnId.toString());
    // Kept in the member once made, so serializing the item again writes the same value.
    if (m_lastSavedId.toString().isEmpty())
        m_lastSavedId = Helper::NewItemID();
    text += ItemXmlText::line(tabs, u"title"_s, ItemXmlText::cdata(m_title));
    text += ItemXmlText::line(tabs, u"customtitle"_s, Helper::BoolToText(m_isCustomTitle));
    text += ItemXmlText::line(tabs, u"notes"_s, ItemXmlText::cdata(m_notes));
    text += ItemXmlText::line(tabs, u"useradded"_s, Helper::BoolToText(m_isAddedByUser));
    text += ItemXmlText::line(tabs, u"importcomponent"_s, Helper::BoolToText(m_isImportComponent));
    text += ItemXmlText::line(tabs, u"views"_s, QString::number(m_view));
    text += ItemXmlText::line(tabs, u"printrange"_s, platform::xml::escapeText(m_printRange));
    text += ItemXmlText::line(tabs, u"lastsavedid"_s, platform::xml::escapeText(m_lastSavedId.toString()));
    text += ItemXmlText::line(tabs, u"lastmodified"_s, ItemXmlText::dateText(m_lastModified));
    text += ItemXmlText::line(tabs, u"groupid"_s, platform::xml::escapeText(m_groupId.toString()));
    text += ItemXmlText::line(tabs, u"publishstyle"_s, QString::number(m_publishStyle));
    // Each optional section has its own try: a ComError drops only that section, and the text
    // gathered so far stays whole.
    try {
        // Tests the member and not OtherProperty(), which would create a set merely because the
        // item was written.
        if (m_otherProperty)
            text += m_otherProperty->Serialize(SerializeOptions, inner, u"otherproperties"_s);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TableItem::Serialize"_s);
    }
    try {
        // A plan component gets its blocks in planComponentText, so adding them here as well would
        // write them twice.
        if (!(SerializeOptions & (sxmlPlanComponent | sxmlExludeTableBlocks)))
            text += blocksText(SerializeOptions, Level);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TableItem::Serialize"_s);
    }
    try {
        QString publish;
        if (SerializeOptions & sxmlIncludePublishXML) {
            // The signal takes a changeable reference. The copy keeps a slot from altering the
            // options tested again below.
            qint32 options = SerializeOptions;
            emit GetPublishXML(QVariant(m_id), publish, options);
        }
        // The holder's publish text wins; the held element is used when the option is off or the
        // holder supplied nothing.
        if (publish.isEmpty() && !m_publishElement.isNull())
            publish = m_publishElement.xml();
        text += publish;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TableItem::Serialize"_s);
    }
    text += ItemXmlText::endTag(Level, u"tableitem"_s);
    if (SerializeOptions & sxmlPlanComponent) {
        try {
            // If this raises, `text` still holds the ordinary item, and that is returned.
            text = planComponentText(text, SerializeOptions);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"TableItem::Serialize"_s);
        }
    }
    text.remove(QChar(u'\0'));
    return text;
}

// Turns finished item text into a component: marked as user-added and imported, without a last
// saved id, and with a new identity. Text that does not parse is returned unchanged.
QString TableItem::planComponentText(const QString& text, qint32 options)
{
    XmlNode element = Helper::GetXMLElement(text, QString());
    if (element.isNull())
        return text;
    childElement(element, u"useradded"_s).setText(u"True"_s);
    childElement(element, u"importcomponent"_s).setText(u"True"_s);
    childElement(element, u"lastsavedid"_s).setText(QString());
    XmlNode properties = childElement(element, u"otherproperties"_s);
    if (!properties.isNull()) {
        const platform::xml::XmlNodeList props = properties.selectNodes(u"./prop"_s);
        for (qsizetype i = 0; i < props.size(); ++i)
            properties.removeChild(props.item(i));
        properties.setText(u"True"_s);
    }
    XmlNode reference;
    // A user's table carries the blocks it holds; one that holds none (as in a word-processor plan, whose figures
    // stay in the workbook) has its holder write them, as the template's tables do.
    const XmlNode held = m_isAddedByUser && !m_element.isNull() ? childElement(m_element, u"tableblocks"_s) : XmlNode();
    if (!held.isNull()) {
        // The clone takes the new block id, so the table's own element keeps its old one. Only the
        // first block is renumbered.
        const XmlNode copy = element.appendChild(held.cloneNode(true));
        reference = childElement(copy, u"block"_s);
        if (!reference.isNull())
            reference.setAttribute(u"id"_s, Helper::NewItemID());
    } else {
        qint32 copy = options;
        emit SerializePlanComponent(element, copy);
        // A slot can refuse the component by setting the node to null; Serialize then returns an
        // empty string.
        if (element.isNull())
            return QString();
        reference = element.selectSingleNode(u"//block"_s);
    }
    // The item takes its id from the first block, and an existing `groupid` follows. A first block
    // with id B7 gives id B7 and group B7; without a block a new id is made.
    QString newId = reference.isNull() ? QString() : reference.attribute(u"id"_s);
    if (reference.isNull())
        newId = Helper::NewItemID();
    element.setAttribute(u"id"_s, newId);
    XmlNode group = childElement(element, u"groupid"_s);
    if (!group.isNull())
        group.setText(newId);
    return element.xml();
}

// Tries `tableitem` first, then `publishitem`, with a `planitem` renamed to `publishitem` and
// parsed again. Fields that the data does not mention keep their earlier values.
void TableItem::Deserialize(const QVariant& SerialData)
{
    m_element = Helper::GetXMLElement(SerialData, u"tableitem"_s);
    if (m_element.isNull()) {
        XmlNode element = Helper::GetXMLElement(SerialData, QString());
        if (!element.isNull() && element.baseName() == u"planitem"_s) {
            QString text = element.xml();
            text.replace(u"planitem"_s, u"publishitem"_s);
            element = Helper::GetXMLElement(text, QString());
        }
        m_element = !element.isNull() && element.baseName() == u"publishitem"_s ? element : XmlNode();
    }
    // m_element is already null here, so unreadable data also detaches the item from its former
    // element: the fields stay, and blocks go through the signals from now on.
    if (m_element.isNull())
        return;
    // The id must be read before the children, because readChildren sends it along with the
    // blocks.
    if (m_element.hasAttribute(u"id"_s))
        m_id = m_element.attribute(u"id"_s);
    // A whole item read onto this one brings its own properties: none when it lists none.
    if (m_element.baseName() == u"tableitem"_s)
        m_otherProperty.reset();
    readChildren(m_element);
}

void TableItem::readChildren(const XmlNode& element)
{
    const ItemXmlText::CommonFields common{.title = &m_title,
                                           .isCustomTitle = &m_isCustomTitle,
                                           .notes = &m_notes,
                                           .lastModified = &m_lastModified,
                                           .isAddedByUser = &m_isAddedByUser,
                                           .isImportComponent = &m_isImportComponent,
                                           .otherProperty = &m_otherProperty};
    // The walk ends at the first node that is not an element.
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            break;
        if (ItemXmlText::readCommonChild(child, common))
            continue;
        const QString name = child.nodeName();
        const QString value = child.text();
        if (name == u"views"_s) {
            // toInt gives 0 for text that is no number: " 3 " becomes 3 and "abc" becomes 0. The
            // publish style below follows the same rule.
            m_view = value.trimmed().toInt();
        } else if (name == u"lastsavedid"_s) {
            m_lastSavedId = value;
        } else if (name == u"groupid"_s) {
            m_groupId = value;
        } else if (name == u"printrange"_s) {
            m_printRange = value;
        } else if (name == u"publishstyle"_s) {
            m_publishStyle = value.trimmed().toInt();
        } else if (name == u"tableblocks"_s) {
            // The holder is sent the blocks although the element holds them too; GetBlocks goes on
            // reading from the element. The signal needs a changeable string, hence the local.
            QString blocks = child.xml();
            emit SaveSerializedTableBlocks(QVariant(m_id), blocks);
        } else if (name == u"content"_s || name == u"appendix"_s || name == u"publishitem"_s) {
            // Direct `content` or `appendix` children have no wrapper of their own, so the element
            // being read serves as the publish element.
            m_publishElement = name == u"publishitem"_s ? child : element;
            const bool hasContent = !childElement(m_publishElement, u"content"_s).isNull();
            const bool hasAppendix = !childElement(m_publishElement, u"appendix"_s).isNull();
            // Content alone selects `content`, and a missing content selects `appendix`. With both
            // present the base name stays as it was.
            if (!hasContent)
                m_baseName = u"appendix"_s;
            else if (!hasAppendix)
                m_baseName = u"content"_s;
        }
    }
}

// Replaces the element without reading it: unlike after Deserialize, the fields keep their values.
// An empty variant sends block access back to the signals.
void TableItem::setXMLObject(const QVariant& value)
{
    m_element = ItemXmlText::elementValue(value);
}

QString TableItem::Serialize()
{
    return Serialize(sxmlDefault, 1);
}

// The item must already be owned by a shared_ptr; otherwise shared_from_this throws
// std::bad_weak_ptr.
std::shared_ptr<QObject> TableItem::Myself()
{
    return shared_from_this();
}

// An empty text leaves its element out, so an annual text alone gives a single `content`. The base
// name is not changed, so Body goes on looking for the name set before.
void TableItem::setPublishedText(const QString& annual, const QString& monthly)
{
    QString text = u"<publishitem>"_s;
    if (!annual.isEmpty())
        text += u"<content class=\"annual\">"_s + ItemXmlText::cdata(annual) + u"</content>"_s;
    if (!monthly.isEmpty())
        text += u"<appendix class=\"monthly\">"_s + ItemXmlText::cdata(monthly) + u"</appendix>"_s;
    text += u"</publishitem>"_s;
    m_publishElement = Helper::GetXMLElement(text, QString());
}

QString TableItem::Body() const
{
    if (m_baseName.isEmpty() || m_publishElement.isNull())
        return QString();
    // The leading // searches from the document root, not just below the publish element. Passing
    // the name as a variable keeps it from being parsed as part of the expression.
    const XmlNode found = m_publishElement.selectSingleNode(u"//*[name() = $name]"_s, {{u"name"_s, m_baseName}});
    return found.text();
}

} // namespace WXN8_PlanData
