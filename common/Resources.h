#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QByteArray>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <memory>

namespace common {

class ResourcesGlobal;

/**
 * One loaded resource collection: the `resource` children of Root, looked up by id with the entry written for
 * the locale's region preferred. A collection without Root answers every lookup with nothing or empty text.
 */
class Resources
{
public:
    /** A new collection: locale "en-us", no root. */
    Resources();

    /**
     * The `resource` child of Root with that id: the first whose region equals the locale's region (letter case
     * counts), else the last one without a region, else a null node. The id is compared in code, never put in XPath.
     */
    platform::xml::XmlNode item(const QString& id) const;
    /** The chosen item's typed value as text; empty when there is none. Binary values keep their bytes, two
     *  to a character. */
    QString ItemValue(const QString& id) const;
    /** The chosen item's bytes: decoded for a binary item, UTF-16LE code units for a text item, none when missing. */
    QByteArray ItemBytes(const QString& id) const;
    /** Replaces the file with ItemBytes and returns its name; raises com::ComError 76 or 70 when it cannot. */
    QString ItemFile(const QString& id, const QString& filename) const;
    /** A child collection rooted at item(id), with the same locale. */
    std::shared_ptr<Resources> resources(const QString& id) const;

    /** Language, "-", region. */
    QString LocaleID() const;
    /** The first two characters become the language, the last two the region. */
    void setLocaleID(const QString& locale);
    /**
     * The locale whose regional texts the user reads: the edition's language ("en-us") with the region of the user's
     * locale ("en-gb" in the United Kingdom), or the edition's locale where the user's names no country.
     */
    static QString regionalLocale(const QString& editionLocale, const QLocale& user = QLocale());

    /**
     * Loads the library's resource file `name` (".xml" variants first, then ".xmlc") from `folder`, the
     * library's folder when empty; when nothing is found in another folder, the library's folder is searched.
     */
    void Load(const ResourcesGlobal& global, const QString& name, const QString& folder = QString());
    /** The XML text of a compressed resource file, empty when it does not unpack. */
    static QString ReadCompressed(const QString& path);

    platform::xml::XmlNode Root() const { return m_root; }
    void setRoot(const platform::xml::XmlNode& root) { m_root = root; }

private:
    QString m_language = QStringLiteral("en");
    QString m_region = QStringLiteral("us");
    platform::xml::XmlNode m_root;
};

} // namespace common
