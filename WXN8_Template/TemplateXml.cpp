/*
 * Helpers for template XML: required values that raise when absent, Boolean texts, element
 * building and a check that a folder's XML files load. For that check, firstUnreadableFile selects
 * files with isXmlFile and passes them to loadError, which reports failure as a returned
 * XmlParseError, a default one meaning no error.
 */
#include "WXN8_Template/TemplateXml.h"

#include "WXN8_AppData/Compression.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_Template::TemplateXml {

QString requiredChildText(const XmlNode& parent, const QString& name)
{
    // Looks at direct children only and takes the first match; an empty element is accepted, an
    // absent one raises.
    for (XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == name)
            return child.text();
    }
    com::raise(com::ComError::ObjectVariableNotSet);
}

QString requiredAttribute(const XmlNode& element, const QString& name)
{
    const QString value = element.attribute(name);
    // Tests for null, not empty: an attribute present with empty text passes.
    if (value.isNull())
        com::raise(com::ComError::InvalidUseOfNull);
    return value;
}

bool toBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    // Other text must be a number: "-1" and "0.5" give true, "0" gives false, and empty text
    // raises.
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        com::raise(com::ComError::TypeMismatch);
    return number != 0.0;
}

QString booleanText(bool value)
{
    return value ? u"-1"_s : u"0"_s;
}

XmlNode appendTextElement(XmlNode parent, const QString& name, const QString& text)
{
    XmlNode element = parent.ownerDocument().createElement(name);
    element.setText(text);
    return parent.appendChild(element);
}

XmlNode newRootElement(const QString& name)
{
    XmlDocument document;
    return document.appendChild(document.createElement(name));
}

bool isXmlFile(const QString& name)
{
    static const QStringList kSuffixes = {u"xml"_s, u"xsl"_s, u"xslt"_s, u"xsd"_s, u"xmlc"_s};
    // Only the part after the last dot counts, in any letter case: "rules.v2.XSD" gives "xsd" and
    // matches.
    return kSuffixes.contains(QFileInfo(name).suffix().toLower());
}

platform::xml::XmlParseError loadError(const QString& path, const QString& name)
{
    using platform::xml::XmlParseError;
    XmlDocument document;
    if (!isXmlFile(name))
        return XmlParseError();
    if (!name.endsWith(u".xmlc"_s, Qt::CaseInsensitive))
        return document.load(path) ? XmlParseError() : document.parseError();
    QFile file(path);
    // A file that can't be opened becomes empty input, so it ends in the same unreadable error as
    // one that unpacks to nothing.
    const QByteArray bytes =
        WXN8_AppData::Compression::unpack(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    if (bytes.isEmpty())
        return XmlParseError(XmlParseError::ErrorFileUnreadable, QString(), path, 0, 0, 0);
    return document.loadBytes(bytes, path) ? XmlParseError() : document.parseError();
}

platform::xml::XmlParseError firstUnreadableFile(const QString& folder)
{
    QStringList files;
    QDirIterator found(folder, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        if (isXmlFile(path))
            files.append(path);
    }
    // Directory iteration has no guaranteed order; sorting makes the first error reported the same
    // on every run.
    files.sort();
    for (const QString& path : files) {
        const platform::xml::XmlParseError error = loadError(path, path);
        if (error.isError())
            return error;
    }
    return platform::xml::XmlParseError();
}

} // namespace WXN8_Template::TemplateXml
