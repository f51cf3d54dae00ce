/*
 * Converts one named value between three forms: the object's fields, a sheet row of name, value
 * and type word, and a <logisticItem> XML element. The row form carries the type as a word and the
 * XML form as the numeric code, and either way the type decides how the value's text is converted.
 * Text that starts with "=" is a formula and stays text whatever the type says. A conversion that
 * throws leaves the previous Value in place.
 */
#include "WXN8_Workbook/definitions/LogisticItem.h"

#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlEscape.h"

namespace WXN8_Workbook {

using namespace WorkbookHelper;
using platform::xml::XmlNode;

namespace {

/** A plain decimal number with a full stop, or the user's form of one. */
bool readNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    if (!ok && com::IsNumeric(text)) {
        value = com::CDbl(text);
        ok = true;
    }
    return ok;
}

} // namespace

LogisticItem::LogisticItem(QObject* parent) : QObject(parent) {}

LogisticItem::~LogisticItem() = default;

QString LogisticItem::TypeWord(int dataType)
{
    if (dataType == com::vbBoolean)
        return QStringLiteral("true or false");
    if (dataType == com::vbString)
        return QStringLiteral("text");
    return QStringLiteral("number");
}

// An unknown or empty word counts as text. The trip through the sheet is not exact for numbers: a
// Double, code 5, is written as "number" and comes back as 4.
qint16 LogisticItem::TypeCode(const QString& word)
{
    if (word == u"true or false")
        return com::vbBoolean;
    if (word == u"number")
        return com::vbSingle;
    return com::vbString;
}

qint16 LogisticItem::GetVarType() const
{
    return qint16(com::varTypeOf(Value));
}

QVariantList LogisticItem::DefinitionArray() const
{
    return {Name, Value, TypeWord(DataType)};
}

void LogisticItem::setDefinitionArray(const QVariantList& a)
{
    auto text = [&](int column) {
        // Columns count from 1. A row that is too short or an empty cell yields an empty string.
        return column <= a.size() && !com::isEmpty(a.at(column - 1)) ? com::CStr(a.at(column - 1)) : QString();
    };
    try {
        Name = text(1);
        DataType = TypeCode(text(3));
        const QString value = text(2);
        if (!value.startsWith(u'=')) {
            double number = 0;
            if (DataType == com::vbSingle && readNumber(value, number)) {
                Value = number;
                return;
            }
            if (DataType == com::vbBoolean) {
                Value = com::CBool(value);
                return;
            }
        }
        Value = value;
    } catch (const std::exception&) {
    }
}

QString LogisticItem::Serialize(int, int level) const
{
    QStringList lines;
    lines << Indent(level) + u"<logisticItem id=\"" + platform::xml::escapeAttribute(Name) + u"\">";
    // If the value has no text form, its element is left out and the type is still written.
    try {
        lines << CDataElement(level + 1, QStringLiteral("value"), com::CStr(Value));
    } catch (const std::exception&) {
    }
    lines << CDataElement(level + 1, QStringLiteral("type"), QString::number(DataType));
    lines << Indent(level) + u"</logisticItem>";
    return lines.join(QStringLiteral("\r\n"));
}

int LogisticItem::DeserializeElement(const QVariant& serialData)
{
    // The text is held back until ReadElement is done, because Serialize writes "value" before
    // "type" and the conversion needs the type.
    QString value;
    const bool found = ReadElement(serialData, QStringLiteral("logisticItem"), Name, [&](const XmlNode& node) {
        if (node.nodeName() == u"value")
            value = node.text();
        else if (node.nodeName() == u"type")
            DataType = com::CInt(node.text());
    });
    if (!found)
        return 0;
    try {
        double number = 0;
        if (value.startsWith(u'='))
            Value = value;
        else if (DataType == com::vbBoolean)
            Value = com::CBool(value);
        else if (DataType == com::vbString)
            Value = value;
        else if (readNumber(value, number))
            Value = number;
        else
            Value = value;
    } catch (const std::exception&) {
    }
    return 0;
}

} // namespace WXN8_Workbook
