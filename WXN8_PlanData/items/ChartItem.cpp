/*
 * Turns a chart into XML text and reads it back, keeping the element it was read from as the
 * source of its attachments. Deserialize passes child elements to readChild, which stores simple
 * values and remembers the element that holds the published picture. Blobs and Body use that
 * picture element, and setPublishedPicture replaces it. Serialize builds the text from the fields,
 * asks for published content through a signal if an option calls for it, and can then rework the
 * result into a plan component with a new id.
 */
#include "WXN8_PlanData/items/ChartItem.h"

#include "WXN8_PlanData/items/ChartItemText.h"
#include "WXN8_PlanData/items/ItemValueText.h"
#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ComError.h"
#include "platform/com/ClassRegistry.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNodeList.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.ChartItem", ChartItem);

namespace {

// Changes a child that is already there; a missing one is not created.
void setChildText(const XmlNode& element, const QString& name, const QString& text)
{
    XmlNode child = element.selectSingleNode(u"./"_s + name);
    if (!child.isNull())
        child.setText(text);
}

} // namespace

ChartItem::ChartItem(QObject* parent) : QObject(parent) {}

ChartItem::~ChartItem()
{
    m_blobs.reset();
    m_element = XmlNode();
    m_publishElement = XmlNode();
}

// Created on first use. Serialize passes the member itself, so writing a chart does not create an
// empty property object.
std::shared_ptr<OtherProperties> ChartItem::OtherProperty()
{
    if (!m_otherProperty)
        m_otherProperty = std::make_shared<OtherProperties>();
    return m_otherProperty;
}

QVariant ChartItem::otherPropertyObject()
{
    // The variant holds a `shared_ptr<QObject>`, so a reader has to ask for exactly that type and
    // cast afterwards.
    return QVariant::fromValue(std::static_pointer_cast<QObject>(OtherProperty()));
}

QString ChartItem::Serialize(qint32 SerializeOptions, qint16 Level)
{
    const QString tabs = Helper::Indent(qint16(Level + 1));
    // m_wxnId, when set, is written as the id in place of m_id.
    const QString id = m_wxnId.isEmpty() ? m_id : m_wxnId;
    QString text = ItemXmlText::startTag(Level, u"chartitem"_s, id);
    text += ItemXmlText::line(tabs, u"title"_s, ItemXmlText::cdata(m_title));
    text += ItemXmlText::line(tabs, u"customtitle"_s, Helper::BoolToText(m_isCustomTitle));
    text += ItemXmlText::line(tabs, u"useradded"_s, Helper::BoolToText(m_isAddedByUser));
    text += ItemXmlText::line(tabs, u"importcomponent"_s, Helper::BoolToText(m_isImportComponent));
    text += ItemXmlText::line(tabs, u"initdata"_s, Helper::BoolToText(InitData()));
    try {
        // The right side is built before `+=` changes the text, so a failure drops this one line
        // and leaves the rest whole.
        text += ItemXmlText::line(tabs, u"lastmodified"_s, ItemXmlText::dateText(m_lastModified));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"ChartItem::Serialize"_s);
    }
    text += ItemXmlText::line(tabs, u"views"_s, QString::number(m_view));
    text += ItemXmlText::line(tabs, u"defaultformat"_s, Helper::BoolToText(m_useDefaultFormat));
    try {
        text += ItemXmlText::line(tabs, u"groupid"_s, platform::xml::escapeText(ItemValueText::keyText(m_groupId)));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"ChartItem::Serialize"_s);
    }
    text += ItemXmlText::otherPropertiesText(m_otherProperty, SerializeOptions, Level, false);
    try {
        // Attachments are copied from the element last read, not from the collection in m_blobs.
        text += ItemXmlText::blobsMarkup(m_element);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"ChartItem::Serialize"_s);
    }
    text += publishText(SerializeOptions);
    text += ItemXmlText::endTag(Level, u"chartitem"_s);
    // NULs go first: the plan-component form reads the text back as XML.
    text.remove(QChar(0));
    if (SerializeOptions & sxmlPlanComponent) {
        try {
            // If this fails, the assignment does not happen and the ordinary chart text is
            // returned.
            text = planComponentText(text, SerializeOptions);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"ChartItem::Serialize"_s);
        }
    }
    return text;
}

// Without the publish option no signal is sent and `publish` stays empty, so publishMarkup has
// only the stored picture element to work with. The options are copied first, which keeps a
// receiver from changing the caller's value.
QString ChartItem::publishText(qint32 SerializeOptions)
{
    try {
        QString publish;
        if (SerializeOptions & sxmlIncludePublishXML) {
            qint32 options = SerializeOptions;
            emit GetPublishXML(QVariant(m_id), publish, options);
        }
        return ChartItemText::publishMarkup(publish, m_publishElement);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"ChartItem::publishText"_s);
        return QString();
    }
}

// Reads the finished text back as XML and changes that copy, so the chart's own fields stay as
// they are. The copy is marked as user-added and imported, loses its properties and gets a new id.
// With a generated id of `N1`, the element carries `newid="N1"` during the signal and ends with id
// and groupid `N1` and no newid.
QString ChartItem::planComponentText(const QString& text, qint32 SerializeOptions)
{
    XmlNode element = Helper::GetXMLElement(QVariant(text), QString());
    if (element.isNull())
        return text;
    setChildText(element, u"useradded"_s, u"True"_s);
    setChildText(element, u"importcomponent"_s, u"True"_s);
    setChildText(element, u"defaultformat"_s, u"False"_s);
    XmlNode properties = element.selectSingleNode(u"./otherproperties"_s);
    if (!properties.isNull()) {
        // Matching by local name finds `prop` elements with or without a namespace prefix. The
        // index moves on while nodes are removed, so the loop relies on a list that does not
        // shrink with the element.
        const platform::xml::XmlNodeList props = properties.selectNodes(u"./*[local-name() = 'prop']"_s);
        for (qsizetype i = 0; i < props.size(); ++i)
            properties.removeChild(props.item(i));
    }
    const QString generated = Helper::NewItemID();
    element.setAttribute(u"newid"_s, generated);
    qint32 options = SerializeOptions;
    // The lines below read the receiver's result at once, so it has to be connected directly; a
    // queued call would come too late.
    emit SerializePlanComponent(element, options);
    // A receiver that clears the element leaves the chart out: the result is an empty string.
    if (element.isNull())
        return QString();
    // The holder may hand back another element; it keeps the new id only when it carries one.
    const QString newId = element.hasAttribute(u"newid"_s) ? element.attribute(u"newid"_s) : generated;
    element.setAttribute(u"id"_s, newId);
    setChildText(element, u"groupid"_s, newId);
    element.removeAttribute(u"newid"_s);
    return element.xml();
}

void ChartItem::Deserialize(const QVariant& SerialData)
{
    m_element = ChartItemText::readElement(SerialData, u"chartitem"_s, nullptr);
    // The cached attachments belong to the previous element, so they are dropped even when the new
    // data gives no element. In that case the simple fields keep their values.
    m_blobs.reset();
    if (m_element.isNull())
        return;
    ItemXmlText::readChildElements(m_element, &m_id, [this](const XmlNode& child) { readChild(child); });
}

void ChartItem::readChild(const XmlNode& child)
{
    // The helper writes straight into the members through these pointers. It is tried first, and
    // only names it does not take reach the chart's own list below.
    const ItemXmlText::CommonFields common{.title = &m_title,
                                           .isCustomTitle = &m_isCustomTitle,
                                           .lastModified = &m_lastModified,
                                           .isAddedByUser = &m_isAddedByUser,
                                           .isImportComponent = &m_isImportComponent,
                                           .otherProperty = &m_otherProperty};
    if (ItemXmlText::readCommonChild(child, common))
        return;
    const QString name = child.nodeName();
    if (name == u"initdata"_s) {
        m_initData = Helper::TextToBool(child.text());
    } else if (name == u"views"_s) {
        ChartItemText::readInteger(child.text(), &m_view);
    } else if (name == u"defaultformat"_s) {
        m_useDefaultFormat = Helper::TextToBool(child.text());
    } else if (name == u"groupid"_s) {
        m_groupId = child.text();
    } else if (name == u"publishitem"_s) {
        m_publishElement = child;
    } else if (name == u"image"_s) {
        // An image directly under the chart makes the chart element itself the picture element. In
        // both forms the image is then a child of m_publishElement. If both occur, the later one
        // in the document wins.
        m_publishElement = m_element;
    }
}

std::shared_ptr<IcolBlobs> ChartItem::Blobs()
{
    // A published picture takes precedence and its collection is built anew on each call. Ordinary
    // attachments are built once and kept until the next Deserialize.
    if (!m_publishElement.isNull())
        return ChartItemText::pictureBlobs(m_publishElement, m_pictureFolder);
    if (!m_blobs)
        m_blobs = ItemXmlText::attachments(m_element, u"chartitem"_s, m_pictureFolder);
    return m_blobs;
}

QString ChartItem::Serialize()
{
    return Serialize(sxmlDefault, 1);
}

std::shared_ptr<QObject> ChartItem::Myself()
{
    return shared_from_this();
}

QString ChartItem::Body() const
{
    // There is no stored body; the text is made from the picture element on demand.
    return ChartItemText::pictureBody(m_publishElement);
}

void ChartItem::setPublishedPicture(const QByteArray& picture, const QString& extension)
{
    // An empty picture removes the published one, and Blobs then falls back to the ordinary
    // attachments.
    if (picture.isEmpty()) {
        m_publishElement = XmlNode();
        return;
    }
    platform::xml::XmlDocument document;
    XmlNode image = document.createElement(u"image"_s);
    document.appendChild(image);
    image.setAttribute(u"extension"_s, extension);
    // The type is set before the bytes so that the image element is marked as base64 when it
    // receives them.
    image.setDataType(u"bin.base64"_s);
    image.setNodeTypedValue(picture);
    // The id is escaped because a quote or ampersand in it would break the text that is parsed
    // next.
    const QString text =
        u"<publishitem id=\""_s + platform::xml::escapeAttribute(m_id) + u"\">"_s + image.xml() + u"</publishitem>"_s;
    // Parsing the text gives a `publishitem` element with an image child, the same shape readChild
    // keeps, so Blobs and Body need no separate case.
    m_publishElement = Helper::GetXMLElement(text, QString());
}

} // namespace WXN8_PlanData
