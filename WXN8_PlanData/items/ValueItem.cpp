/*
 * Turns a named, typed value into a small XML element and back. Writing goes from GetVarType,
 * which names the type, through valueText to the element text; reading takes the type number and
 * lets valueFromText rebuild the value from it. Input that yields no element is scanned as text by
 * readValueText instead. The number last read stays in m_storedVarType, while m_decimal remembers
 * that a double came in as a decimal. Conversion errors are not caught here, so they reach the
 * caller.
 */
#include "WXN8_PlanData/items/ValueItem.h"

#include "WXN8_PlanData/plan/Helper.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

#include <QtCore/QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.ValueItem", ValueItem);

namespace {

/** The number at the start of the text (0 without one), rounded to 16 bits; raises past that range. */
qint16 leadingTypeNumber(const QString& text)
{
    // Stored types are written as plain digits: read those without the pattern.
    if (!text.isEmpty() && text.size() <= 4) {
        // Four digits give at most 9999, so a text of plain digits cannot overflow 16 bits here.
        // For other texts the sum means nothing and is dropped, because digits is false.
        qint16 number = 0;
        bool digits = true;
        for (const QChar c : text) {
            digits = digits && c >= u'0' && c <= u'9';
            number = qint16(number * 10 + (c.unicode() - u'0'));
        }
        if (digits)
            return number;
    }
    static const QRegularExpression pattern(u"^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = com::roundHalfEven(match.captured(1).toDouble());
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
    // and raises.
    if (value < -32768.0 || value > 32767.0)
        com::raise(com::ComError::Overflow);
    return qint16(value);
}

} // namespace

ValueItem::ValueItem(QObject* parent) : QObject(parent) {}

qint16 ValueItem::GetVarType() const
{
    if (m_value.metaType() == QMetaType::fromType<XmlNode>())
        return m_value.value<XmlNode>().isNull() ? qint16(com::vbObject) : XmlValueType;
    // Tested before varTypeOf, because the variant itself holds just a double and cannot show that
    // it stands for a decimal.
    if (m_decimal && m_value.metaType() == QMetaType::fromType<double>())
        return qint16(com::vbDecimal);
    return qint16(com::varTypeOf(m_value));
}

QString ValueItem::plainValueText(const QVariant& value, qint16 varType)
{
    switch (varType) {
    case com::vbEmpty:
        return QString();
    case com::vbBoolean:
        return Helper::BoolToText(value.toBool());
    case XmlValueType:
        return value.value<XmlNode>().xml();
    default:
        // CStr writes the en-US form and raises for Null, arrays and objects without a text.
        return com::CStr(value);
    }
}

QString ValueItem::valueText(const QVariant& value, qint16 varType)
{
    const QString plain = plainValueText(value, varType);
    // Type 500 is already markup; escaping it would turn the element into text.
    return varType == XmlValueType ? plain : Helper::EscapeXMLText(plain);
}

QVariant ValueItem::valueFromText(const QString& text, qint16 varType)
{
    switch (varType) {
    case com::vbInteger:
        return QVariant::fromValue(com::CInt(text));
    case com::vbLong:
        return QVariant::fromValue(com::CLng(text));
    case com::vbSingle:
        return QVariant::fromValue(com::CSng(text));
    case com::vbDouble:
    // A decimal becomes a double, so its type is lost in the variant; both readers set m_decimal
    // after this call to keep it.
    case com::vbDecimal:
        return QVariant::fromValue(com::CDbl(text));
    case com::vbCurrency:
        return QVariant::fromValue(com::CCur(text));
    case com::vbDate:
        return QVariant::fromValue(com::CDate(text));
    case com::vbBoolean:
        return QVariant(Helper::TextToBool(text));
    case XmlValueType: {
        // Text that gives no element leaves a null node, for which GetVarType answers vbObject
        // instead of 500.
        const XmlNode element = Helper::GetXMLElement(QVariant(text), QString());
        return QVariant::fromValue(element);
    }
    default:
        return QVariant(text);
    }
}

QString ValueItem::Serialize(qint32 /*SerializeOptions*/, qint16 Level, const QString& RootTagName)
{
    // The body is indented at Level + 1, which must still fit 16 bits, so 32766 is the highest
    // level accepted.
    if (Level >= 32767)
        com::raise(com::ComError::Overflow);
    const bool property = m_rootType == vitemProperty;
    // A given tag replaces the element name alone. The attributes still follow m_rootType, so a
    // property keeps name and qualify under another tag.
    const QString tag = !RootTagName.isEmpty() ? RootTagName : property ? u"prop"_s : u"setting"_s;
    const qint16 varType = GetVarType();
    const QString value = valueText(m_value, varType);
    // Escaped, so that a name from outside cannot change the markup.
    const QString name = platform::xml::escapeAttribute(m_name);
    QString text = u"\r\n"_s + Helper::Indent(Level) + u"<"_s + tag;
    if (property)
        text += u" name=\""_s + name + u"\" qualify=\""_s + Helper::BoolToText(m_useToQualify) + u"\""_s;
    else
        text += u" id=\""_s + name + u"\""_s;
    text += u">\r\n"_s + Helper::Indent(qint16(Level + 1)) + u"<type>"_s + QString::number(varType) +
            u"</type><value>"_s + value + u"</value>\r\n"_s + Helper::Indent(Level) + u"</"_s + tag + u">"_s;
    // XML cannot hold a null character; one removal on the finished text covers name, value and
    // tag together.
    text.remove(QChar(0));
    return text;
}

DeserXMLStatus ValueItem::Deserialize(const QVariant& SerialData, const QString& RootName)
{
    const XmlNode element = Helper::GetXMLElement(SerialData, RootName);
    if (element.isNull()) {
        // A node without the wanted element is scanned through its markup, other input through its
        // string form. Name and root type stay as they were on this path.
        readValueText(SerialData.metaType() == QMetaType::fromType<XmlNode>() ? SerialData.value<XmlNode>().xml()
                                                                               : com::CStr(SerialData));
        return dxmlFailed;
    }
    if (RootName == u"prop"_s) {
        m_rootType = vitemProperty;
        if (!element.hasAttribute(u"name"_s))
            com::raise(com::ComError::InvalidUseOfNull);
        m_name = element.attribute(u"name"_s);
        // A missing qualify attribute counts as true, although a new item starts with false.
        m_useToQualify =
            !element.hasAttribute(u"qualify"_s) || Helper::TextToBool(element.attribute(u"qualify"_s));
    } else {
        m_rootType = vitemSetting;
        if (!element.hasAttribute(u"id"_s))
            com::raise(com::ComError::InvalidUseOfNull);
        m_name = element.attribute(u"id"_s);
    }
    bool haveValue = false;
    QString text;
    // The type has to come before the value, as Serialize writes them, because the choice between
    // markup and text below uses the number known at that moment. Without a type element the
    // earlier number stays, 0 in a new item.
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = child.nodeName();
        if (name == u"type"_s) {
            m_storedVarType = leadingTypeNumber(child.text());
        } else if (name == u"value"_s) {
            haveValue = true;
            if (m_storedVarType == XmlValueType && child.childCount() == 1) {
                text = child.firstChild().xml();
            } else {
                // The parser has already resolved the escapes: unescaping again would change text such as "&lt;".
                text = child.text();
                if (m_storedVarType == XmlValueType)
                    text.replace(u"&"_s, u"&amp;"_s);
            }
        }
    }
    // Converted after the loop, so the last value element counts. If the conversion raises, the
    // old value and decimal flag stay, but the name and stored type have already changed.
    m_value = valueFromText(haveValue ? text : QString(), m_storedVarType);
    m_decimal = m_storedVarType == com::vbDecimal;
    return dxmlFailed;
}

void ValueItem::readValueText(const QString& source)
{
    const qsizetype open = source.indexOf(u"<type>"_s);
    if (open < 0)
        return;
    const qsizetype close = source.indexOf(u"</type>"_s);
    // The 6 is the length of the opening type tag. With that tag at 0, one digit and the closing
    // tag at 7, mid(6, 1) takes the digit.
    if (close > open)
        m_storedVarType = leadingTypeNumber(source.mid(open + 6, close - open - 6));
    else
        m_storedVarType = com::vbString;
    QString text = source;
    // The text is cut at the closing tag first; the 7 below then skips the opening tag. Without an
    // opening tag the remaining text is used as it stands, with no unescaping.
    const qsizetype end = text.indexOf(u"</value>"_s);
    if (end >= 0)
        text.truncate(end);
    const qsizetype start = text.indexOf(u"<value>"_s);
    if (start >= 0)
        text = Helper::UnescapeXMLText(text.mid(start + 7));
    m_value = m_storedVarType == XmlValueType ? QVariant(text) : valueFromText(text, m_storedVarType);
    m_decimal = m_storedVarType == com::vbDecimal;
}

void ValueItem::Deserialize(const QVariant& vXML)
{
    Deserialize(vXML, u"setting"_s);
}

QString ValueItem::Serialize()
{
    return Serialize(sxmlDefault, 1, QString());
}

std::shared_ptr<QObject> ValueItem::Myself()
{
    // lock gives null for an item that no shared_ptr owns, where shared_from_this would throw.
    return weak_from_this().lock();
}

} // namespace WXN8_PlanData
