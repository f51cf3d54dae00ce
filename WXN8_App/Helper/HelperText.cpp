/*
 * Converts between URL text, XML and dictionaries, and maps file names and type codes to the
 * values callers need. AssembleURL and StringToDictionary are rough opposites: one encodes keys
 * and values and joins them with "=" and "&", the other splits on those signs and then decodes.
 * The methods keep no state between calls, and much of the real conversion is handed to Library.
 */
#include "WXN8_App/Helper/Dictionary.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Library/Library.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QHash>

// URL and dictionary text, export types, value conversion and identifiers.

namespace WXN8_App {

QString Helper::URLDecode(const QString& StringToDecode)
{
    return Library::DecodeURL(StringToDecode);
}

QString Helper::URLToURN(const QString& URL)
{
    // The first four characters are dropped whatever they are, and shorter input gives an empty
    // string. Quotes are swapped before decoding, so a literal apostrophe becomes a double quote
    // while one written as %27 comes out of the decoding unchanged.
    QString rest = URL.mid(4);
    rest.replace(QLatin1Char('\''), QLatin1Char('"'));
    return URLDecode(rest);
}

QVariant Helper::AssembleURL(const QVariant& URL, const QVariant& Data)
{
    QString url = com::CStr(URL);
    const qsizetype question = url.indexOf(QLatin1Char('?'));
    // Makes the text ready for a first pair: "p" becomes "p?", "p?a=1" becomes "p?a=1&", and "p?"
    // stays as it is.
    if (question < 0)
        url += QLatin1Char('?');
    else if (question != url.size() - 1)
        url += QLatin1Char('&');
    // Data that is not a Dictionary adds no pairs, and the URL is still returned.
    if (const auto* data = qobject_cast<const Dictionary*>(com::objectOf(Data))) {
        for (const QString& key : data->keys())
            url += URLEncode(key, false) + QLatin1Char('=') + URLEncode(com::CStr(data->Item(key)), false)
                + QLatin1Char('&');
    }
    // Each pair ends in "&", so one separator is left over, or a bare "?" when there were no
    // pairs. "p" with a=1 and b=2 becomes "p?a=1&b=2", and "p" with no data comes back as "p".
    if (url.endsWith(QLatin1Char('&')) || url.endsWith(QLatin1Char('?')))
        url.chop(1);
    return url;
}

QVariant Helper::StringToDictionary(const QString& mystring)
{
    // Empty input gives no object at all, so callers must test for that before using the result as
    // a dictionary.
    if (mystring.isEmpty())
        return com::Nothing();
    auto dictionary = std::make_shared<Dictionary>();
    for (const QString& segment : mystring.split(QLatin1Char('&'))) {
        // An empty segment (two "&" in a row, or one at either end) names nothing and is skipped.
        if (segment.isEmpty())
            continue;
        const QStringList parts = segment.split(QLatin1Char('='));
        // Decoding follows the splitting, so an encoded "&" or "=" stays inside its key or value.
        // "a=1&&b" gives a with "1" and b with an empty string.
        dictionary->Add(URLDecode(parts.at(0)), parts.size() > 1 ? URLDecode(parts.at(1)) : QString());
    }
    return com::fromObject(dictionary);
}

QVariant Helper::XMLToDictionary(const QVariant& xml, const QVariant& KeyAsAttrib)
{
    auto dictionary = std::make_shared<Dictionary>();
    const bool keyAsAttrib = !com::isEmpty(KeyAsAttrib) && !com::isMissing(KeyAsAttrib) && com::CBool(KeyAsAttrib);
    platform::xml::XmlDocument document;
    platform::xml::XmlNode element;
    // Takes an element or a string of XML. Anything else, including text that does not parse,
    // gives an empty dictionary, so the result is an object in every case.
    if (xml.canConvert<platform::xml::XmlNode>() && !xml.value<platform::xml::XmlNode>().isNull())
        element = xml.value<platform::xml::XmlNode>();
    else if (xml.typeId() == QMetaType::QString && document.loadXML(xml.toString()))
        element = document.documentElement();
    if (element.isNull() || !element.isElement())
        return com::fromObject(dictionary);
    for (platform::xml::XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            break;
        QString key = child.nodeName();
        if (keyAsAttrib) {
            // In this mode the key is the value of the child's first attribute, so attribute order
            // matters: a child with id="x" name="y" is stored under "x".
            const platform::xml::XmlNodeList attributes = child.attributes();
            if (attributes.length() == 0)
                break;
            key = attributes.item(0).nodeValue();
        }
        // The key is tested before adding, so the first entry for a key is the one kept. Reading
        // ends here, as it does at a child that is not an element, and the entries gathered so far
        // are returned.
        if (dictionary->Exists(key))
            break;
        dictionary->Add(key, child.nodeTypedValue());
    }
    return com::fromObject(dictionary);
}

qint32 Helper::GetExportType(const QString& Filename)
{
    static const QHash<QString, qint32> kTypes{{QStringLiteral("xml"), 7}, {QStringLiteral("gif"), 21},
        {QStringLiteral("pdf"), 6}, {QStringLiteral("txt"), 8}, {QStringLiteral("htm"), 3},
        {QStringLiteral("html"), 3}, {QStringLiteral("rtf"), 4}, {QStringLiteral("doc"), 5},
        {QStringLiteral("jpg"), 20}, {QStringLiteral("bmp"), 22}, {QStringLiteral("wmf"), 23},
        {QStringLiteral("xls"), 15}};
    const QString name = Library::GetFileName(Filename);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The text after the last dot is compared in lower case, so "Plan.v2.HTML" gives 3. A name
    // without a dot, with nothing after it or with an unlisted extension gives 0.
    return dot < 0 ? 0 : kTypes.value(name.mid(dot + 1).toLower(), 0);
}

QVariant Helper::CData(const QVariant& Value, const QVariant& DataType)
{
    const int type = com::CInt(DataType);
    // Four codes go to the library's conversion; every other code, known or not, yields the value
    // as text instead of an error.
    switch (type) {
    case 2:
    case 4:
    case 7:
    case 11: return Library::ConvertToVarType(Value, type);
    default: return com::CStr(Value);
    }
}

QString Helper::GetNewGUID()
{
    return Library::NewGUID(false);
}

} // namespace WXN8_App
