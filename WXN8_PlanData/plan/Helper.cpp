/*
 * Free functions that turn plan values into text and back, and move data to and from files,
 * keeping no state between calls. Text read from disk passes through DecodeText, which tries UTF-8
 * before falling back to a single-byte table. The XML escape and unescape functions ask
 * IsDecimalNumberText first and hand numbers back untouched. Failures surface in three ways:
 * ReadFileBytes raises, WriteFileBytes returns false, and ReadTextFile shows a message and returns
 * an empty string. The node-type and boolean functions come in pairs, so that what one writes its
 * partner reads back.
 */
#include "WXN8_PlanData/plan/Helper.h"

#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/UiHooks.h"

#include "common/XmlElementOf.h"
#include "platform/files/RegularFile.h"

#include "platform/com/ComError.h"
#include "platform/com/ItemId.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData::Helper {

QString NewItemID()
{
    return com::NewItemID();
}

// Trimming happens before the cut, so a blank just in front of the NUL survives: "ab ", NUL, "cd"
// gives "ab " with its blank.
QString TrimNull(const QString& text)
{
    QString result = text.trimmed();
    const qsizetype nul = result.indexOf(QChar(0));
    if (nul >= 0)
        result.truncate(nul);
    return result;
}

// One tab per level; zero and negative levels give an empty string.
QString Indent(qint16 Level)
{
    return Level > 0 ? QString(Level, QLatin1Char('\t')) : QString();
}

QString GetTempFolder()
{
    const QString path = QDir::tempPath();
    if (path.isEmpty())
        return QString();
    // The separator is added only when absent, so a root folder "/" does not become "//".
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool IsDecimalNumberText(const QString& text)
{
    // Accepts an optional sign, digits with an optional separator, and an exponent marked by E or
    // D. With '.', "1.", ".5" and "-2.5D+3" match, while "." and "1.234,5" do not. The separator
    // is escaped because an unescaped '.' would match any character.
    auto matches = [&text](QChar separator) {
        const QString sep = QRegularExpression::escape(QString(separator));
        const QRegularExpression pattern(u"^\\s*[+-]?(\\d+("_s + sep + u"\\d*)?|"_s + sep +
                                         u"\\d+)([eEdD][+-]?\\d+)?\\s*$"_s);
        return pattern.match(text).hasMatch();
    };
    if (text.isEmpty())
        return false;
    if (matches(QLatin1Char('.')))
        return true;
    // The regional form is tried only when the separator is a single character other than the '.'
    // already tested. Where it is a comma, "1,5" counts as a number too.
    const QString regional = QLocale().decimalPoint();
    return regional.size() == 1 && regional.at(0) != QLatin1Char('.') && matches(regional.at(0));
}

QString EscapeXMLText(const QString& text)
{
    // A text that matches the number pattern holds none of the three characters replaced below, so
    // returning it early changes nothing in the result.
    if (text.isEmpty() || IsDecimalNumberText(text))
        return text;
    QString result = text;
    // The ampersand must go first: replaced last, it would also hit the entities just inserted and
    // turn "<" into "&amp;lt;".
    result.replace(u"&"_s, u"&amp;"_s);
    result.replace(u"<"_s, u"&lt;"_s);
    result.replace(u">"_s, u"&gt;"_s);
    return result;
}

QString UnescapeXMLText(const QString& text)
{
    if (IsDecimalNumberText(text))
        return text;
    QString result = text;
    result.replace(u"&amp;"_s, u"&"_s);
    result.replace(u"&lt;"_s, u"<"_s);
    result.replace(u"&gt;"_s, u">"_s);
    return result;
}

QString EscapePublishText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Tab (9), line feed (10) and carriage return (13) are kept; the other codes below 32, and
        // 127, are dropped.
        const bool control = (u <= 8) || u == 11 || u == 12 || (u >= 14 && u <= 31) || u == 127;
        if (!control)
            result += c;
    }
    // Signs become either plain ASCII or a numeric character reference. Ampersands and angle
    // brackets already in the text are left as they are, so this does not replace EscapeXMLText.
    result.replace(QChar(0x2019), QLatin1Char('\''));
    // The numeric reference of the sign's own code point; the old code-page number reads back as a control.
    result.replace(QChar(0x2122), u"&#8482;"_s);
    result.replace(QChar(0x00AE), u"&#174;"_s);
    result.replace(QChar(0x00A9), u"&#169;"_s);
    result.replace(QChar(0x20AC), u"&#8364;"_s);
    result.replace(QChar(0x00A5), u"&#165;"_s);
    result.replace(QChar(0x00A3), u"&#163;"_s);
    result.replace(QChar(0x2013), QLatin1Char('-'));
    result.replace(QChar(0x00A7), u"&#167;"_s);
    result.replace(QChar(0x2026), u"..."_s);
    result.replace(QChar(0x201C), QLatin1Char('"'));
    result.replace(QChar(0x201D), QLatin1Char('"'));
    result.replace(QChar(0x2014), u" - "_s);
    return result;
}

QByteArray ReadFileBytes(const QString& FileName)
{
    QFile file(FileName);
    // The cases that raise have no break, so this switch relies on com::raise not returning.
    switch (platform::files::RegularFile::openForReading(file)) {
    case platform::files::RegularFile::Open::Opened:
        break;
    case platform::files::RegularFile::Open::Missing:
        com::raise(com::ComError::FileNotFound);
    case platform::files::RegularFile::Open::NotRegular:
    case platform::files::RegularFile::Open::Unreadable:
        com::raise(com::ComError::PermissionDenied);
    }
    const QByteArray bytes = file.readAll();
    // An empty result raises whether the file has no content or the read delivered nothing, so a
    // caller that gets bytes back has at least one.
    if (bytes.isEmpty())
        com::raise(com::ComError::SubscriptOutOfRange);
    return bytes;
}

bool WriteFileBytes(const QString& FileName, const QVariant& Bytes)
{
    // The type must be exactly QByteArray, although QVariant could convert a string as well. The
    // test comes before the file is opened, because opening truncates it: a wrong variant leaves
    // existing content intact.
    if (Bytes.metaType() != QMetaType::fromType<QByteArray>())
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = Bytes.toByteArray();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    // Closing flushes buffered data, so an error such as a full disk may appear only then; the
    // error state is therefore read after close().
    return written && file.error() == QFileDevice::NoError;
}

QString DecodeText(const QByteArray& bytes)
{
    // Stateless makes a multi-byte sequence cut off at the end count as an error instead of being
    // held back for a further call. Such input therefore takes the fallback as well.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Windows-1252: Latin-1 except for the printable signs placed at 0x80..0x9F.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    text.clear();
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const uchar b = uchar(byte);
        // Only 0x80 to 0x9F go through the table: byte 0x80 takes entry 0, U+20AC. Other bytes
        // equal their code point, so 0xE9 becomes U+00E9.
        text += (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

QString ReadTextFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        UiHooks::showMessage(file.errorString());
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own, so the error state is checked to keep a partly
    // read file from passing as complete. An empty file gives "" without a message.
    if (file.error() != QFileDevice::NoError) {
        UiHooks::showMessage(file.errorString());
        return QString();
    }
    return DecodeText(bytes);
}

// Values without a name of their own become "other", which NodeTypeFromName maps to nodeOther
// because it is not in its table.
QString NodeTypeName(qint32 NodeType)
{
    switch (NodeType) {
    case nodeTOC:
        return u"toc"_s;
    case nodeAppendix:
        return u"appendix"_s;
    case nodeLegalPage:
        return u"legalpage"_s;
    case nodeCoverPage:
        return u"coverpage"_s;
    case nodeChart:
        return u"chart"_s;
    case nodeImage:
        return u"image"_s;
    case nodeTopic:
        return u"topic"_s;
    case nodeTable:
        return u"table"_s;
    case nodeOrgChart:
        return u"orgchart"_s;
    case nodeStrategyPyramid:
        return u"pyramid"_s;
    default:
        return u"other"_s;
    }
}

// The comparison is exact and case-sensitive, so "Chart" yields nodeOther. Both "toc" and
// "tableofcontents" are read as nodeTOC, but NodeTypeName writes only "toc".
NodeTypeEnum NodeTypeFromName(const QString& Name)
{
    static const struct
    {
        const char16_t* name;
        NodeTypeEnum type;
    } names[] = {{u"chart", nodeChart},
                 {u"image", nodeImage},
                 {u"table", nodeTable},
                 {u"topic", nodeTopic},
                 {u"coverpage", nodeCoverPage},
                 {u"legalpage", nodeLegalPage},
                 {u"toc", nodeTOC},
                 {u"tableofcontents", nodeTOC},
                 {u"appendix", nodeAppendix},
                 {u"orgchart", nodeOrgChart},
                 {u"pyramid", nodeStrategyPyramid}};
    for (const auto& entry : names) {
        if (Name == QStringView(entry.name))
            return entry.type;
    }
    return nodeOther;
}

platform::xml::XmlNode GetXMLElement(const QVariant& SerialData, const QString& RootName)
{
    return common::GetXMLElement(SerialData, RootName);
}

QString BoolToText(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

// Only the word "true", in any letter case, counts as true. Blanks are not trimmed, and "1", "yes"
// and an empty text are false.
bool TextToBool(const QString& text)
{
    // ASCII text, the usual case, keeps its length when upper-cased: compared without a copy.
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return text.toUpper() == u"TRUE"_s;
    }
    return text.size() == 4 && text.compare(u"TRUE"_s, Qt::CaseInsensitive) == 0;
}

} // namespace WXN8_PlanData::Helper
