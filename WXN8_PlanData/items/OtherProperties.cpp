/*
 * Keeps an item's extra named values in one keyed collection and converts them to and from XML
 * text. Deserialize reads each `prop` element through a temporary ValueItem and passes its name
 * and value to Add, so loaded entries are built in the same way as those added by a caller.
 * Serialize walks the same collection and lets every ValueItem write its own markup. Both log a
 * com::ComError and go on with less data, whereas Add lets it through to its caller.
 */
#include "WXN8_PlanData/items/OtherProperties.h"

#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlNode.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.OtherProperties", OtherProperties);

OtherProperties::OtherProperties(QObject* parent) : QObject(parent) {}

OtherProperties::~OtherProperties() = default;

std::shared_ptr<ValueItem> OtherProperties::Add(const QString& Name, const QVariant& vntValue)
{
    auto item = std::make_shared<ValueItem>();
    item->setUseToQualify(true);
    item->setName(Name);
    item->setValue(vntValue);
    item->setRootType(vitemProperty);
    // The key is handed over separately from the item's own name, so renaming the returned item
    // later does not move it to another key.
    m_items.add(item, Name);
    return item;
}

std::shared_ptr<ValueItem> OtherProperties::Item(const QVariant& Name) const
{
    return m_items.item(Name);
}

qint32 OtherProperties::Count() const
{
    return qint32(m_items.count());
}

void OtherProperties::Remove(const QVariant& Key)
{
    m_items.remove(Key);
}

QList<std::shared_ptr<ValueItem>> OtherProperties::items() const
{
    return QList<std::shared_ptr<ValueItem>>(m_items.begin(), m_items.end());
}

QString OtherProperties::Serialize(qint32 /*SerializeOptions*/, qint16 Level, const QString& /*RootTagName*/)
{
    if (m_items.isEmpty())
        return QString();
    try {
        // The properties are indented at Level + 1 as a qint16; 32767 + 1 does not fit, so that
        // level gives empty text.
        if (Level >= 32767)
            return QString();
        QString text = u"\r\n"_s + Helper::Indent(Level) + u"<otherproperties>"_s;
        for (const std::shared_ptr<ValueItem>& item : m_items)
            text += u"\r\n"_s + Helper::Indent(qint16(Level + 1)) + item->Serialize(sxmlDefault, 1, QString());
        return text + u"\r\n"_s + Helper::Indent(Level) + u"</otherproperties>"_s;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"OtherProperties::Serialize"_s);
        return QString();
    }
}

DeserXMLStatus OtherProperties::Deserialize(const QVariant& SerialData)
{
    QList<XmlNode> props;
    const XmlNode container = Helper::GetXMLElement(SerialData, u"otherproperties"_s);
    if (!container.isNull()) {
        for (XmlNode child = container.firstChild(); !child.isNull(); child = child.nextSibling()) {
            // A comment or text between the properties ends the scan.
            if (!child.isElement())
                break;
            if (child.nodeName() == u"prop"_s)
                props.append(child);
        }
    } else {
        // Without a container the data may be one bare `prop`, which then goes through the same
        // loop.
        const XmlNode single = Helper::GetXMLElement(SerialData, u"prop"_s);
        if (!single.isNull())
            props.append(single);
    }
    for (const XmlNode& prop : props) {
        try {
            const QString name = prop.attribute(u"name"_s); // null when there is none
            // A name held already is passed over before Add could raise on it, so the first value
            // wins: `a`=1 followed by `a`=2 keeps 1.
            if (name.isNull() || m_items.contains(name))
                continue;
            ValueItem read;
            // Read from the element itself: writing it out and parsing it again gives the same value.
            read.Deserialize(QVariant::fromValue(prop), u"prop"_s);
            // Add marks each new item as a qualifier, so the flag that was read has to be set
            // afterwards.
            Add(name, read.Value())->setUseToQualify(read.UseToQualify());
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"OtherProperties::Deserialize"_s);
            // A property that cannot be read is skipped.
        }
    }
    return dxmlFailed;
}

} // namespace WXN8_PlanData
