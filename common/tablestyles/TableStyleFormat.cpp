/*
 * Writes a table style format as indented XML and reads it back. Serialize and Deserialize are
 * each one half of a recursion: lists and nested formats go through the helpers above them, which
 * call the same two methods on every inner format. Reading is lenient: elements with unknown names
 * are skipped and a number that does not fit leaves its field alone. Nested formats must form a
 * tree, since a format that contained itself would never finish writing.
 */
#include "common/tablestyles/TableStyleFormat.h"

#include "common/XmlElementOf.h"
#include "common/tablestyles/FontObject.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlNode.h"

#include <limits>

namespace common {

using platform::xml::XmlNode;

namespace {

const QString kNewLine = QStringLiteral("\r\n");
const QString kFormat = QStringLiteral("tableStyleFormat");

QString newLine(qint32 depth)
{
    return kNewLine + Indent(depth);
}

QString quoted(qint64 value)
{
    // Signed decimal, so a drawn border is written as "-1", quotes included.
    return QLatin1Char('"') + QString::number(value) + QLatin1Char('"');
}

QString word(bool value)
{
    // The quotes are part of the result; readFlag takes these same words back.
    return value ? QStringLiteral("\"True\"") : QStringLiteral("\"False\"");
}

// Reads a whole number into the field when the attribute is there and its value fits.
template <class Field>
void readNumber(const XmlNode& element, const QString& name, Field& field)
{
    // An absent attribute leaves the field as it was, so a partial element changes only what it
    // names.
    if (!element.hasAttribute(name))
        return;
    bool ok = false;
    const qlonglong value = element.attribute(name).trimmed().toLongLong(&ok);
    // For a 16-bit field 32767 is stored, while 40000 is ignored rather than cut to fit. Text such
    // as "abc" leaves ok false and is ignored too.
    if (ok && value >= std::numeric_limits<Field>::min() && value <= std::numeric_limits<Field>::max())
        field = Field(value);
}

// "True"/"False" in any case, or a number (0 false); anything else leaves the flag off.
bool readFlag(const XmlNode& element, const QString& name)
{
    // Unlike readNumber, this gives a definite false for an absent attribute, so the old flag does
    // not survive.
    if (!element.hasAttribute(name))
        return false;
    try {
        return com::CBool(QVariant(element.attribute(name)));
    } catch (const std::exception&) {
        return false;
    }
}

// Gives an empty list, not null, when no entry is found. Since writeList writes nothing for an
// empty list, that difference is lost when the format is saved and read into a new object.
std::shared_ptr<TableStyleFormatList> readList(const XmlNode& element)
{
    auto list = std::make_shared<TableStyleFormatList>();
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.baseName() != kFormat)
            continue;
        auto format = std::make_shared<TableStyleFormat>();
        // Reads the entry's own lists and nested formats too, so the depth of calls follows the
        // depth of the XML.
        format->Deserialize(QVariant::fromValue(child));
        list->append(format);
    }
    return list;
}

// Takes the first format element and ignores later ones. With none it returns a format holding the
// default values, not null, so the part counts as present.
std::shared_ptr<TableStyleFormat> readNested(const XmlNode& element)
{
    auto format = std::make_shared<TableStyleFormat>();
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == kFormat) {
            format->Deserialize(QVariant::fromValue(child));
            break;
        }
    }
    return format;
}

void writeList(QString& s, const std::shared_ptr<TableStyleFormatList>& list, const QString& name, qint16 level)
{
    if (!list || list->isEmpty())
        return;
    s += newLine(level + 1) + QLatin1Char('<') + name + QLatin1Char('>');
    for (const auto& entry : *list) {
        // Null entries are skipped. Serialize indents its own first line, so only a line break
        // goes before it here.
        if (entry)
            s += kNewLine + entry->Serialize(qint16(level + 2), kFormat);
    }
    s += newLine(level + 1) + QStringLiteral("</") + name + QLatin1Char('>');
}

// Only null leaves the part out; a format with nothing but default values is still written.
void writeNested(QString& s, const std::shared_ptr<TableStyleFormat>& format, const QString& name, qint16 level)
{
    if (!format)
        return;
    s += newLine(level + 1) + QLatin1Char('<') + name + QLatin1Char('>');
    s += kNewLine + format->Serialize(qint16(level + 2), kFormat);
    s += newLine(level + 1) + QStringLiteral("</") + name + QLatin1Char('>');
}

} // namespace

TableStyleFormat::TableStyleFormat(QObject* parent)
    : QObject(parent)
{
}

TableStyleFormat::~TableStyleFormat() = default;

// The text starts with its own indentation and has no line break at either end; callers add those.
// At Level 1 the root has one tab, the border and list tags two, and the formats inside a list
// three.
QString TableStyleFormat::Serialize(qint16 Level, const QString& RootTagName) const
{
    QString s = Indent(Level) + QLatin1Char('<') + RootTagName + QLatin1Char('>');
    s += newLine(Level + 1) + QStringLiteral("<border color=") + quoted(BorderColor) + QStringLiteral(" left=")
        + quoted(BorderLeft) + QStringLiteral(" right=") + quoted(BorderRight) + QStringLiteral(" top=")
        + quoted(BorderTop) + QStringLiteral(" bottom=") + quoted(BorderBottom) + QStringLiteral(" />");
    s += newLine(Level + 1) + QStringLiteral("<color crforeground=") + quoted(ColorForeground)
        + QStringLiteral(" crbackground=") + quoted(ColorBackground) + QStringLiteral("/>");
    // Without a font the element is left out, and reading such text leaves the reader's Font
    // untouched.
    if (Font) {
        s += newLine(Level + 1) + QStringLiteral("<fontFormat bold=") + word(Font->Bold) + QStringLiteral(" italic=")
            + word(Font->Italic) + QStringLiteral("/>");
    }
    writeList(s, SubtotalRows, QStringLiteral("subtotalRows"), Level);
    writeList(s, AlternateRows, QStringLiteral("alternateRows"), Level);
    writeList(s, AlternateColumns, QStringLiteral("alternateColumns"), Level);
    writeNested(s, FirstRow, QStringLiteral("firstRow"), Level);
    writeNested(s, FirstColumn, QStringLiteral("firstColumn"), Level);
    writeNested(s, LastColumn, QStringLiteral("lastColumn"), Level);
    s += newLine(Level) + QStringLiteral("</") + RootTagName + QLatin1Char('>');
    // XML cannot contain the null character, so it is taken out of the finished text.
    s.remove(QChar(0));
    return s;
}

// Changes this object in place. Fields whose elements are missing keep their values, so use a new
// object when nothing old may remain.
qint16 TableStyleFormat::Deserialize(const QVariant& SerialData)
{
    const XmlNode element = GetXMLElement(SerialData);
    if (element.isNull())
        return 0;
    try {
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            // Skips text and comments between the elements.
            if (!child.isElement())
                continue;
            const QString name = child.nodeName();
            if (name == QLatin1String("border")) {
                readNumber(child, QStringLiteral("color"), BorderColor);
                readNumber(child, QStringLiteral("left"), BorderLeft);
                readNumber(child, QStringLiteral("right"), BorderRight);
                readNumber(child, QStringLiteral("top"), BorderTop);
                readNumber(child, QStringLiteral("bottom"), BorderBottom);
            } else if (name == QLatin1String("color")) {
                readNumber(child, QStringLiteral("crforeground"), ColorForeground);
                readNumber(child, QStringLiteral("crbackground"), ColorBackground);
            } else if (name == QLatin1String("alternateColumns")) {
                // Replaces the whole list instead of adding to it; if the element occurs twice,
                // the last one counts.
                AlternateColumns = readList(child);
            } else if (name == QLatin1String("alternateRows")) {
                AlternateRows = readList(child);
            } else if (name == QLatin1String("subtotalRows")) {
                SubtotalRows = readList(child);
            } else if (name == QLatin1String("firstRow")) {
                FirstRow = readNested(child);
            } else if (name == QLatin1String("firstColumn")) {
                FirstColumn = readNested(child);
            } else if (name == QLatin1String("lastColumn")) {
                LastColumn = readNested(child);
            } else if (name == QLatin1String("fontFormat")) {
                // A new object, so the face and size return to Arial and 10, and anyone still
                // holding the earlier font sees no change.
                Font = std::make_shared<FontObject>();
                Font->Bold = readFlag(child, QStringLiteral("bold"));
                Font->Italic = readFlag(child, QStringLiteral("italic"));
            }
        }
    } catch (const std::exception&) {
        // What was read so far stays.
    }
    return 0;
}

} // namespace common
