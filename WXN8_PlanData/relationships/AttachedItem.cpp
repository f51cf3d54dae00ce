/*
 * Converts one relationship row between its fields and a `parentchild` element. Deserialize takes
 * the key, parent, order and type from the element; Serialize writes these plus the outline
 * number, a title when there is one and, below the top level, the outline level, none of which
 * Deserialize reads back. Through the item-load interface, title and body are fixed answers and
 * their setters store nothing.
 */
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlEscape.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.AttachedItem", AttachedItem);

namespace {

/** Empty for an empty or null value. */
QString keyText(const QVariant& value)
{
    if (com::isEmpty(value) || com::isNull(value))
        return QString();
    return com::CStr(value);
}

// Null keeps a missing attribute apart from one that is present but empty.
QVariant attributeOrNull(const XmlNode& element, const QString& name)
{
    return element.hasAttribute(name) ? QVariant(element.attribute(name)) : com::NullValue();
}

} // namespace

AttachedItem::AttachedItem(QObject* parent) : QObject(parent) {}

AttachedItem::~AttachedItem() = default;

void AttachedItem::Deserialize(const QVariant& SerialData)
{
    const XmlNode element = Helper::GetXMLElement(SerialData, u"parentchild"_s);
    // Without an element the row keeps the values it had.
    if (element.isNull())
        return;
    m_id = attributeOrNull(element, u"id"_s);
    m_parentId = attributeOrNull(element, u"parentid"_s);
    m_order = readOrder(attributeOrNull(element, u"order"_s));
    // Id, parent and order are already overwritten when this raises, so a caller that catches the
    // error holds a half-read row with its former type.
    if (!element.hasAttribute(u"type"_s))
        com::raise(com::ComError::InvalidUseOfNull);
    m_typeId = Helper::NodeTypeFromName(element.attribute(u"type"_s));
}

qint16 AttachedItem::readOrder(const QVariant& stored)
{
    try {
        // A stored "40000" is above 32767, so the conversion raises and the row gets AfterAll.
        return com::CInt(stored);
    } catch (const com::ComError&) {
        return AfterAll;
    }
}

QString AttachedItem::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    Q_UNUSED(SerializeOptions);
    using platform::xml::escapeAttribute;
    try {
        // Keys are escaped too, so a key from outside cannot break the element.
        QString text = Helper::Indent(Level) + u'<' + RootTagName;
        text += u" id=\""_s + escapeAttribute(keyText(m_id)) + u'"';
        text += u" type=\""_s + Helper::NodeTypeName(m_typeId) + u'"';
        text += u" parentid=\""_s + escapeAttribute(keyText(m_parentId)) + u'"';
        text += u" order=\""_s + QString::number(m_order) + u'"';
        // Level sets only the indent and whether this attribute appears; the value written is the
        // row's own outline level.
        if (Level > 0)
            text += u" level=\""_s + QString::number(m_outlineLevel) + u'"';
        text += u" outlinenumber=\""_s + escapeAttribute(m_outlineNumber) + u'"';
        if (!m_title.isEmpty()) {
            QString title = Helper::EscapeXMLText(m_title);
            // Quotes are replaced after the escaping, so the ampersand of the entity does not go
            // through it as well.
            title.replace(u"\""_s, u"&quot;"_s);
            text += u" title=\""_s + title + u'"';
        }
        return text + u"/>"_s;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"AttachedItem::Serialize"_s);
        return QString();
    }
}

QString AttachedItem::Serialize()
{
    return Serialize(sxmlDefault, 1, u"parentchild"_s);
}

std::shared_ptr<QObject> AttachedItem::Myself()
{
    // Null when no shared_ptr owns the row, as for one created on the stack.
    return weak_from_this().lock();
}

QString AttachedItem::Title() const
{
    return u"Untitled"_s;
}

void AttachedItem::setTitle(const QString& /*value*/) {}

QString AttachedItem::ID() const
{
    return com::CStr(m_id);
}

void AttachedItem::setID(const QString& value)
{
    m_id = value;
}

QString AttachedItem::Basename() const
{
    return m_basename;
}

void AttachedItem::setBasename(const QString& value)
{
    m_basename = value;
}

QString AttachedItem::Body() const
{
    return QString();
}

void AttachedItem::setBody(const QString& /*value*/) {}

void AttachedItem::setBlobs(const std::shared_ptr<IcolBlobs>& /*value*/) {}

std::shared_ptr<IcolBlobs> AttachedItem::Blobs()
{
    return nullptr;
}

} // namespace WXN8_PlanData
