/*
 * Finds localized texts and binary data in an XML tree and hands them out as text, bytes or files.
 * Load fills m_root from a plain or packed file that ResourcesGlobal locates; after that, item()
 * is the one lookup behind the other accessors. The region held here steers item(), while the
 * choice of file follows the locale in ResourcesGlobal, so the two should agree.
 */
#include "common/Resources.h"

#include "common/CompressedResource.h"
#include "common/FileAPI.h"
#include "common/ResourcesGlobal.h"
#include "platform/files/AnsiCodePage.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/files/AtomicFile.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace common {

namespace {

// A byte array carried in text: two bytes to a character, low byte first.
QString bytesAsText(const QByteArray& bytes)
{
    // Rounding up keeps an odd last byte: 41 42 43 becomes the characters 0x4241 and 0x0043.
    QString text((bytes.size() + 1) / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes.at(2 * i));
        const auto high = 2 * i + 1 < bytes.size() ? static_cast<unsigned char>(bytes.at(2 * i + 1)) : 0;
        text[i] = QChar(char16_t(low | (high << 8)));
    }
    return text;
}

QString valueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return bytesAsText(value.toByteArray());
    return com::isEmpty(value) || com::isNull(value) ? QString() : com::CStr(value);
}

} // namespace

Resources::Resources() = default;

XmlNode Resources::item(const QString& id) const
{
    XmlNode fallback;
    for (XmlNode child = m_root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"resource"_s || child.attribute(u"id"_s) != id)
            continue;
        const QString region = child.attribute(u"region"_s);
        // An entry for another region matches neither branch, so a "gb" text is not used for "us"
        // even when it is the only one.
        if (region.isEmpty())
            fallback = child;
        else if (region == m_region)
            return child;
    }
    return fallback;
}

QString Resources::ItemValue(const QString& id) const
{
    const XmlNode element = item(id);
    return element.isNull() ? QString() : valueText(element.nodeTypedValue());
}

QByteArray Resources::ItemBytes(const QString& id) const
{
    const XmlNode element = item(id);
    if (element.isNull())
        return QByteArray();
    const QVariant value = element.nodeTypedValue();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    const QString text = valueText(value);
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    // Splits each character low byte first, the reverse of bytesAsText: "A" gives 41 00.
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QString Resources::ItemFile(const QString& id, const QString& filename) const
{
    // The old file goes before any check, so it does not come back when a later step raises.
    QFile::remove(filename);
    if (!QFileInfo(QFileInfo(filename).path()).isDir())
        com::raise(com::ComError::PathNotFound);
    // A missing id is no error here: it gives no bytes, and save is called with an empty array.
    const QByteArray bytes = ItemBytes(id);
    if (!platform::files::AtomicFile::save(filename, bytes))
        com::raise(com::ComError::PermissionDenied);
    return filename;
}

std::shared_ptr<Resources> Resources::resources(const QString& id) const
{
    auto child = std::make_shared<Resources>();
    child->m_language = m_language;
    child->m_region = m_region;
    // An unknown id still yields a collection, with a null root, so callers need not test the
    // pointer.
    child->m_root = item(id);
    return child;
}

QString Resources::LocaleID() const
{
    return m_language + u'-' + m_region;
}

void Resources::setLocaleID(const QString& locale)
{
    // Only the two ends count: "en-us" gives "en" and "us", while a bare "de" gives "de" for both.
    m_language = locale.left(2);
    m_region = locale.right(2);
}

QString Resources::regionalLocale(const QString& editionLocale, const QLocale& user)
{
    const QString region = user.language() == QLocale::C ? QString() : QLocale::territoryToCode(user.territory());
    if (region.size() != 2 || editionLocale.size() < 2)
        return editionLocale;
    // territoryToCode gives capitals such as "GB", but item() compares regions by exact case,
    // hence the lower case.
    return editionLocale.left(2) + u'-' + region.toLower();
}

void Resources::Load(const ResourcesGlobal& global, const QString& name, const QString& folder)
{
    const QString libraryFolder = global.LibraryFolder();
    const QString searched = folder.isEmpty() ? libraryFolder : QDir::cleanPath(folder);
    XmlDocument document;
    // The .xml variants are all tried before .xmlc, so a plain name.xml wins over a packed
    // name-en-us.xmlc in the same folder.
    const QString plain = global.LocalizedFileName(searched + u'/' + name + u".xml"_s);
    if (!plain.isEmpty()) {
        document.load(plain);
    } else {
        const QString compressed = global.LocalizedFileName(searched + u'/' + name + u".xmlc"_s);
        if (!compressed.isEmpty()) {
            document.loadXML(ReadCompressed(compressed));
        } else if (searched != libraryFolder) {
            // Recurses once at most, because an empty folder makes searched equal to
            // libraryFolder.
            Load(global, name, QString());
            return;
        }
    }
    // Also runs when no file was found, so a root from an earlier Load is replaced, not kept.
    m_root = document.documentElement();
}

QString Resources::ReadCompressed(const QString& path)
{
    const std::optional<QByteArray> xml =
        CompressedResource::unpack(FileAPI::File2ByteArray(path), CompressedResource::password());
    return xml ? platform::files::AnsiCodePage::decodeText(*xml) : QString();
}

} // namespace common
