/*
 * Turns an attachment into XML text and reads it back. Its value is picture bytes, a file name set
 * by the program, or plain text read from an element, and m_textFromData keeps the two kinds of
 * string apart. Deserialize fills the fields child by child and announces content as it meets it,
 * while Serialize writes the fields and leaves the value to dataElementText. A ComError from a
 * value is logged where it occurs, so the rest of the item is still read or written.
 */
#include "WXN8_PlanData/items/BlobItem.h"

#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.BlobItem", BlobItem);

namespace {

const QString kNewLine = u"\r\n"_s;

// An unset id gives an empty string, so the id attribute and the file name can be built without
// one.
QString variantText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    return com::CStr(value);
}

/** Bytes of typed base64 content; the text itself for untyped content. */
QVariant typedContent(const XmlNode& element)
{
    if (element.dataType().isNull())
        return element.text();
    return element.nodeTypedValue();
}

} // namespace

BlobItem::BlobItem(QObject* parent) : QObject(parent) {}

QString BlobItem::Serialize(qint32 /*SerializeOptions*/, qint16 Level, const QString& RootTagName)
{
    const QString inner = Helper::Indent(qint16(Level + 1));
    QString text = Helper::Indent(Level) + u'<' + RootTagName + u" id=\""_s +
                   platform::xml::escapeAttribute(variantText(m_id)) + u"\">"_s;
    text += kNewLine + inner + u"<groupid>"_s + QString::number(m_groupId) + u"</groupid>"_s;
    text += kNewLine + inner + u"<miscid>"_s + platform::xml::escapeText(com::CStr(m_miscId)) + u"</miscid>"_s;
    text += kNewLine + inner + u"<extension>"_s + platform::xml::escapeText(m_extension) + u"</extension>"_s;
    // Extension is written before data because raiseFile uses the extension when the data is read
    // back. If the data cannot be written, this adds an empty line and the root element is still
    // closed.
    text += kNewLine + dataElementText();
    text += kNewLine + Helper::Indent(Level) + u"</"_s + RootTagName + u'>';
    return text;
}

QByteArray BlobItem::pictureBytes() const
{
    // The exact type is compared because Qt can convert a string to a QByteArray, and a file name
    // would then pass for picture bytes.
    if (m_value.metaType() == QMetaType::fromType<QByteArray>())
        return m_value.toByteArray();
    // Text that came from a plan is kept as text: a received plan must not make us read a local file.
    if (m_value.metaType() != QMetaType::fromType<QString>() || m_textFromData)
        com::raise(com::ComError::TypeMismatch);
    return Helper::ReadFileBytes(m_value.toString());
}

QString BlobItem::dataElementText() const
{
    try {
        if (m_value.metaType() == QMetaType::fromType<QString>() && m_value.toString().isEmpty())
            return u"<data/>"_s;
        // Has to come before pictureBytes, which raises TypeMismatch for text read from data.
        if (m_textFromData)
            return u"<data>"_s + platform::xml::escapeText(com::CStr(m_value)) + u"</data>"_s;
        const QByteArray bytes = pictureBytes();
        XmlDocument document;
        XmlNode data = document.createElement(u"data"_s);
        document.appendChild(data);
        // Marks the element as base64 before it receives the bytes; typedContent later relies on
        // this mark to tell bytes from text.
        data.setDataType(u"bin.base64"_s);
        data.setNodeTypedValue(bytes);
        return data.xml();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"BlobItem::dataElementText"_s);
        return QString();
    }
}

void BlobItem::setValueFromData(const QVariant& value)
{
    m_value = value;
    // Only bytes are a picture; any other content of a plan is plain text and never names a file.
    m_textFromData = value.metaType() != QMetaType::fromType<QByteArray>();
}

// Uses the id and extension as they stand at the call: id `7` and extension `png` give the name
// `7.png`.
void BlobItem::raiseFile()
{
    emit ByteArrayToFile(m_value, variantText(m_id) + u'.' + m_extension);
}

void BlobItem::Deserialize(const QVariant& vXML)
{
    const XmlNode element = Helper::GetXMLElement(vXML, u"blobitem"_s);
    if (element.isNull())
        return;
    // A missing id clears the old one, so a reused object does not keep the key of the item it
    // held before.
    m_id = element.hasAttribute(u"id"_s) ? QVariant(element.attribute(u"id"_s)) : QVariant();
    // Short form: the extension is an attribute and the content sits directly in the root element.
    // The long form, which Serialize writes, uses the child elements read below.
    if (element.hasAttribute(u"extension"_s)) {
        m_extension = element.attribute(u"extension"_s);
        try {
            setValueFromData(typedContent(element));
            raiseFile();
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"BlobItem::Deserialize"_s);
        }
    }
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        try {
            const QString name = child.nodeName();
            if (name == u"groupid"_s) {
                bool ok = false;
                // Text that is not a number or does not fit 16 bits, such as 40000, leaves the
                // group as it was.
                const qint16 value = child.text().trimmed().toShort(&ok);
                if (ok)
                    m_groupId = value;
            } else if (name == u"miscid"_s) {
                m_miscId = child.text();
            } else if (name == u"extension"_s) {
                m_extension = child.text();
            } else if (name == u"data"_s) {
                setValueFromData(typedContent(child));
                raiseFile();
            }
        } catch (const com::ComError& error) {
            // A child that fails is skipped, and the loop goes on with the next one.
            logIgnoredError(error, u"BlobItem::Deserialize"_s);
        }
    }
}

QString BlobItem::Serialize()
{
    return Serialize(sxmlDefault, 1, u"blobitem"_s);
}

std::shared_ptr<QObject> BlobItem::Myself()
{
    // Works only while a shared_ptr owns the item; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    return shared_from_this();
}

} // namespace WXN8_PlanData
