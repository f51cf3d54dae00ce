/*
 * Converts a tree chart between XML and members, along with its attachments and its published
 * picture. Deserialize keeps the source element in m_element and has readChild fill the members,
 * one of which, m_publishElement, marks where a picture was found. Serialize writes the fields
 * first, then the attachments from m_element, then the publish markup. Once m_publishElement is
 * set, Blobs() serves the picture instead of the attachments.
 */
#include "WXN8_PlanData/TreechartItem.h"

#include "WXN8_PlanData/ChartItemText.h"
#include "WXN8_PlanData/Helper.h"
#include "WXN8_PlanData/ItemXmlText.h"
#include "WXN8_PlanData/MyChildren.h"
#include "WXN8_PlanData/OtherProperties.h"

#include "platform/xml/XmlEscape.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

const QString kNewLine = u"\r\n"_s;
const QString kCdataEnd = u"]]>"_s;
// Serialize replaces kCdataEnd with this and readChild does the reverse, so the two constants must
// change together or saved values will not read back.
const QString kCdataEndWritten = u"]]&gt;"_s;

} // namespace

TreechartItem::TreechartItem(QObject* parent) : QObject(parent) {}

TreechartItem::~TreechartItem()
{
    // The collection goes first, then the elements it may have been built from.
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
    // Made on first use, so callers get no null; from then on Serialize includes its text as well,
    // unless a plan component is being written.
    if (!m_otherProperty)
        m_otherProperty = std::make_shared<OtherProperties>();
    return m_otherProperty;
}

QVariant TreechartItem::otherPropertyObject()
{
    // Wrapped as the QObject base pointer, the type a caller has to ask the variant for.
    return QVariant::fromValue(std::static_pointer_cast<QObject>(OtherProperty()));
}

QString TreechartItem::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    // Kept for Blobs(), which passes it on when it builds the attachments.
    m_rootTagName = RootTagName;
    const QString tabs = Helper::Indent(qint16(Level + 1));
    const bool component = SerializeOptions & sxmlPlanComponent;
    // The new id exists only in the text returned; m_id is unchanged, so writing two components
    // gives two ids for one item.
    const QString id = component ? Helper::NewItemID() : m_id;
    QString text =
        Helper::Indent(Level) + u'<' + RootTagName + u" id=\""_s + platform::xml::escapeAttribute(id) + u"\">"_s;
    text += ChartItemText::line(tabs, u"title"_s, ItemXmlText::cdata(m_title));
    text += ChartItemText::line(tabs, u"customtitle"_s, Helper::BoolToText(m_isCustomTitle));
    text += ChartItemText::line(tabs, u"type"_s, QString::number(m_typeId));
    try {
        // A date that cannot be written is left out and the remaining lines still follow.
        text += ChartItemText::line(tabs, u"lastmodified"_s, ItemXmlText::dateText(m_lastModified));
    } catch (...) {
    }
    text += ChartItemText::line(tabs, u"lastmodifiedby"_s, platform::xml::escapeText(m_lastModifiedBy));
    // The editor's document goes in as it is; only the section end is kept out of it.
    QString value = m_value;
    // Keeps the value from closing its own section: "x]]>y" goes out as "x]]&gt;y".
    value.replace(kCdataEnd, kCdataEndWritten);
    text += ChartItemText::line(tabs, u"value"_s, u"<![CDATA["_s + value + u"]]>"_s);
    text += ChartItemText::line(tabs, u"notes"_s, ItemXmlText::cdata(m_notes));
    text += ChartItemText::line(tabs, u"useradded"_s, Helper::BoolToText(m_isAddedByUser));
    text += ChartItemText::line(tabs, u"importcomponent"_s, Helper::BoolToText(m_isImportComponent));
    text += ChartItemText::line(tabs, u"pagebreak"_s, Helper::BoolToText(m_printPageBreak));
    if (component) {
        text += kNewLine + tabs + u"<otherproperties/>"_s;
    } else if (m_otherProperty) {
        // The text is appended only after the call returns, so properties that throw add nothing
        // at all.
        try {
            text += m_otherProperty->Serialize(SerializeOptions, qint16(Level + 1), u"otherproperties"_s);
        } catch (...) {
        }
    }
    text += attachmentsText(Level, component);
    text += publishText(SerializeOptions, component);
    text += kNewLine + Helper::Indent(Level) + u"</"_s + RootTagName + u'>';
    // A NUL would make the element unreadable, and the store would keep the old one.
    text.remove(QChar(0));
    return text;
}

QString TreechartItem::attachmentsText(qint16 Level, bool quiet)
{
    try {
        // A held element decides alone: if it has no blobs the result is empty and the holder is
        // not asked. The line break is added only when there is markup, which avoids a blank line.
        if (!m_element.isNull()) {
            const QString blobs = ItemXmlText::blobsMarkup(m_element);
            return blobs.isEmpty() ? QString() : kNewLine + Helper::Indent(qint16(Level + 1)) + blobs;
        }
        // A plan component is written without asking the holder anything.
        if (quiet)
            return QString();
        QString other;
        // The answer is read as soon as emit returns, so the slot must be connected directly.
        emit SerializeOther(other, qint16(Level + 2));
        return other;
    } catch (...) {
        return QString();
    }
}

QString TreechartItem::publishText(qint32 SerializeOptions, bool quiet)
{
    try {
        QString publish;
        // The holder is asked only when the flag is set and this is no plan component. Otherwise
        // publish stays empty and publishMarkup has just the kept element to work from.
        if ((SerializeOptions & sxmlIncludePublishXML) && !quiet) {
            // The signal is given a copy, so a slot that alters the options cannot change the
            // caller's.
            qint32 options = SerializeOptions;
            emit GetPublishXML(QVariant(m_id), publish, options);
        }
        return ChartItemText::publishMarkup(publish, m_publishElement);
    } catch (...) {
        return QString();
    }
}

void TreechartItem::Deserialize(const QVariant& SerialData)
{
    QString planItemType;
    m_element = ChartItemText::readElement(SerialData, u"treechartitem"_s, &planItemType);
    m_blobs.reset();
    if (m_element.isNull())
        return;
    // Null means that no type was reported, and the current m_basename is kept.
    if (!planItemType.isNull())
        m_basename = planItemType;
    if (m_element.hasAttribute(u"id"_s))
        m_id = m_element.attribute(u"id"_s);
    for (XmlNode child = m_element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // An exception ends the reading of this child only; fields already read stay, and the loop
        // goes on.
        try {
            readChild(child);
        } catch (...) {
        }
    }
}

void TreechartItem::readChild(const XmlNode& child)
{
    const QString name = child.nodeName();
    if (name == u"title"_s) {
        m_title = child.text();
    } else if (name == u"customtitle"_s) {
        m_isCustomTitle = Helper::TextToBool(child.text());
    } else if (name == u"type"_s) {
        qint32 type = m_typeId;
        // The number is read as 32 bits and then checked, because a bare cast would wrap: 40000
        // would become -25536. Out of range, m_typeId is kept.
        if (ChartItemText::readInteger(child.text(), &type) && type >= -32768 && type <= 32767)
            m_typeId = qint16(type);
    } else if (name == u"value"_s) {
        // Only what the writer protected is turned back: the editor's own entities stay as it wrote them.
        QString value = child.text();
        value.replace(kCdataEndWritten, kCdataEnd);
        m_value = value;
    } else if (name == u"notes"_s) {
        m_notes = child.text();
    } else if (name == u"lastmodified"_s) {
        com::Date date;
        if (ItemXmlText::readDate(child.text(), &date))
            m_lastModified = date;
    } else if (name == u"lastmodifiedby"_s) {
        m_lastModifiedBy = child.text();
    } else if (name == u"useradded"_s) {
        m_isAddedByUser = Helper::TextToBool(child.text());
    } else if (name == u"importcomponent"_s) {
        m_isImportComponent = Helper::TextToBool(child.text());
    } else if (name == u"pagebreak"_s) {
        m_printPageBreak = Helper::TextToBool(child.text());
    } else if (name == u"otherproperties"_s) {
        auto properties = std::make_shared<OtherProperties>();
        properties->Deserialize(QVariant::fromValue(child));
        // Stored only after a complete read, so if Deserialize throws, the earlier properties stay
        // in place.
        m_otherProperty = properties;
    } else if (name == u"publishitem"_s) {
        m_publishElement = child;
    } else if (name == u"image"_s) {
        // With a direct image child the whole chart element acts as the publish element. If a
        // publishitem is present too, the later of the two wins.
        m_publishElement = m_element;
    }
}

std::shared_ptr<IcolBlobs> TreechartItem::Blobs()
{
    // The picture takes precedence over attachments, and its collection is built on every call and
    // not kept in m_blobs, so two calls need not return the same object.
    if (!m_publishElement.isNull())
        return ChartItemText::pictureBlobs(m_publishElement, m_pictureFolder);
    if (!m_blobs)
        m_blobs = ChartItemText::attachments(m_element, m_rootTagName, m_pictureFolder);
    return m_blobs;
}

void TreechartItem::setXMLObject(const QVariant& value)
{
    // Only the kept element changes; no field is read from it, and m_publishElement stays as it
    // was.
    m_element = ItemXmlText::elementValue(value);
}

QString TreechartItem::Serialize()
{
    return Serialize(sxmlDefault, 1, u"treechartitem"_s);
}

std::shared_ptr<QObject> TreechartItem::Myself()
{
    // Valid only while a shared_ptr owns the chart; without one this throws std::bad_weak_ptr.
    return shared_from_this();
}

QString TreechartItem::Body() const
{
    return ChartItemText::pictureBody(m_publishElement);
}

} // namespace WXN8_PlanData
