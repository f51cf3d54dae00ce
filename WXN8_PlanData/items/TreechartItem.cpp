/*
 * Carries a tree chart between its fields and its XML, treating the editor's document as plain
 * text. Two elements are kept side by side: the one the item was read from, which holds the
 * attachments, and a publish element, which holds a finished picture and takes over `Blobs` and
 * `Body` once it exists. When writing, signal handlers can supply attachments for an item without
 * an element, and publish markup when the options ask for it. The date, attachment and publish
 * steps log a ComError and are left out.
 */
#include "WXN8_PlanData/items/TreechartItem.h"

#include "WXN8_PlanData/items/ChartItemText.h"
#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/relationships/MyChildren.h"

#include "platform/com/ComError.h"
#include "platform/com/ClassRegistry.h"
#include "platform/xml/XmlEscape.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.TreechartItem", TreechartItem);

TreechartItem::TreechartItem(QObject* parent) : QObject(parent) {}

TreechartItem::~TreechartItem()
{
    // Released before the elements it may be bound to; the default order, the reverse of
    // declaration, would drop the elements first.
    m_blobs.reset();
    m_element = XmlNode();
    m_publishElement = XmlNode();
}

std::shared_ptr<MyChildren> TreechartItem::Children()
{
    if (!m_children)
        m_children = std::make_shared<MyChildren>();
    return m_children;
}

std::shared_ptr<OtherProperties> TreechartItem::OtherProperty()
{
    if (!m_otherProperty)
        m_otherProperty = std::make_shared<OtherProperties>();
    return m_otherProperty;
}

QVariant TreechartItem::otherPropertyObject()
{
    return QVariant::fromValue(std::static_pointer_cast<QObject>(OtherProperty()));
}

QString TreechartItem::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    // Remembered because `Blobs()` passes it on when it binds attachments later, so writing under
    // another tag affects that call too.
    m_rootTagName = RootTagName;
    const QString tabs = Helper::Indent(qint16(Level + 1));
    const bool component = SerializeOptions & sxmlPlanComponent;
    // The new id goes into the text alone; the item keeps `m_id`, and each component write asks
    // for another one.
    const QString id = component ? Helper::NewItemID() : m_id;
    QString text = ItemXmlText::startTag(Level, RootTagName, id);
    text += ItemXmlText::line(tabs, u"title"_s, ItemXmlText::cdata(m_title));
    text += ItemXmlText::line(tabs, u"customtitle"_s, Helper::BoolToText(m_isCustomTitle));
    text += ItemXmlText::line(tabs, u"type"_s, QString::number(m_typeId));
    try {
        text += ItemXmlText::line(tabs, u"lastmodified"_s, ItemXmlText::dateText(m_lastModified));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TreechartItem::Serialize"_s);
    }
    text += ItemXmlText::line(tabs, u"lastmodifiedby"_s, platform::xml::escapeText(m_lastModifiedBy));
    // The editor's document goes in as it is; only the section end is kept out of it.
    text += ItemXmlText::valueLine(tabs, m_value);
    text += ItemXmlText::notesAndFlagLines(tabs, m_notes, m_isAddedByUser, m_isImportComponent, m_printPageBreak);
    text += ItemXmlText::otherPropertiesText(m_otherProperty, SerializeOptions, Level, component);
    text += attachmentsText(Level, component);
    text += publishText(SerializeOptions, component);
    text += ItemXmlText::endTag(Level, RootTagName);
    // A NUL would make the element unreadable, and the store would keep the old one.
    text.remove(QChar(0));
    return text;
}

QString TreechartItem::attachmentsText(qint16 Level, bool quiet)
{
    try {
        // The kept element comes first, even for a component; the signal is reached only without
        // an element and outside a component write.
        if (!m_element.isNull())
            return ItemXmlText::blobsLine(m_element, Level);
        // A plan component is written without asking the holder anything.
        if (quiet)
            return QString();
        QString other;
        emit SerializeOther(other, qint16(Level + 2));
        return other;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TreechartItem::attachmentsText"_s);
        return QString();
    }
}

QString TreechartItem::publishText(qint32 SerializeOptions, bool quiet)
{
    try {
        QString publish;
        if ((SerializeOptions & sxmlIncludePublishXML) && !quiet) {
            // The signal takes the options by reference, so a copy is passed: what a handler
            // changes there does not affect this write.
            qint32 options = SerializeOptions;
            emit GetPublishXML(QVariant(m_id), publish, options);
        }
        // Without the option, or for a component, `publish` is still empty here, and the kept
        // publish element is the only other source.
        return ChartItemText::publishMarkup(publish, m_publishElement);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TreechartItem::publishText"_s);
        return QString();
    }
}

void TreechartItem::Deserialize(const QVariant& SerialData)
{
    QString planItemType;
    // Assigned before the null test, so input without a usable element clears the old element and
    // attachments while the text fields stay.
    m_element = ChartItemText::readElement(SerialData, u"treechartitem"_s, &planItemType);
    m_blobs.reset();
    if (m_element.isNull())
        return;
    if (!planItemType.isNull())
        m_basename = planItemType;
    ItemXmlText::readChildElements(m_element, &m_id, [this](const XmlNode& child) { readChild(child); });
}

void TreechartItem::readChild(const XmlNode& child)
{
    const ItemXmlText::CommonFields common{.title = &m_title,
                                           .isCustomTitle = &m_isCustomTitle,
                                           .notes = &m_notes,
                                           .lastModified = &m_lastModified,
                                           .lastModifiedBy = &m_lastModifiedBy,
                                           .isAddedByUser = &m_isAddedByUser,
                                           .isImportComponent = &m_isImportComponent,
                                           .printPageBreak = &m_printPageBreak,
                                           .otherProperty = &m_otherProperty};
    if (ItemXmlText::readCommonChild(child, common))
        return;
    const QString name = child.nodeName();
    if (name == u"type"_s) {
        qint32 type = m_typeId;
        // The range is tested before the cast: 40000 would turn into -25536. Text that is not a
        // number or is out of range leaves the type as it was.
        if (ChartItemText::readInteger(child.text(), &type) && type >= -32768 && type <= 32767)
            m_typeId = qint16(type);
    } else if (name == u"value"_s) {
        // Only what the writer protected is turned back: the editor's own entities stay as it wrote them.
        m_value = ItemXmlText::valueFromText(child.text());
    } else if (name == u"publishitem"_s) {
        m_publishElement = child;
    } else if (name == u"image"_s) {
        // An `image` directly under the item means that the item's own element is the publish
        // form.
        m_publishElement = m_element;
    }
}

std::shared_ptr<IcolBlobs> TreechartItem::Blobs()
{
    // Tested first, so a collection given to `setBlobs` is not returned while a publish element
    // exists.
    if (!m_publishElement.isNull())
        return ChartItemText::pictureBlobs(m_publishElement, m_pictureFolder);
    if (!m_blobs)
        m_blobs = ItemXmlText::attachments(m_element, m_rootTagName, m_pictureFolder);
    return m_blobs;
}

void TreechartItem::setXMLObject(const QVariant& value)
{
    m_element = ItemXmlText::elementValue(value);
}

QString TreechartItem::Serialize()
{
    return Serialize(sxmlDefault, 1, u"treechartitem"_s);
}

std::shared_ptr<QObject> TreechartItem::Myself()
{
    // Throws std::bad_weak_ptr unless a shared_ptr already owns the item.
    return shared_from_this();
}

QString TreechartItem::Body() const
{
    return ChartItemText::pictureBody(m_publishElement);
}

void TreechartItem::setPublishedPicture(const QByteArray& picture, const QString& extension)
{
    // Base64 is plain ASCII without markup characters, so it needs no escaping and Latin-1 loses
    // nothing; 3 bytes become 4 characters. The id is copied now, so a later `setID` does not
    // reach this element.
    const QString text = u"<publishitem id=\""_s + platform::xml::escapeAttribute(m_id) + u"\"><image extension=\""_s +
                         platform::xml::escapeAttribute(extension) + u"\">"_s +
                         QString::fromLatin1(picture.toBase64()) + u"</image></publishitem>"_s;
    m_publishElement = Helper::GetXMLElement(text, QString());
}

} // namespace WXN8_PlanData
