#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace WXN8_AppData {

/**
 * A back-and-forward history of XML elements, kept in memory or, with StoreOnDisk, in a file between calls.
 * Adding an element drops every entry after the current position.
 */
class ResourceStack : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint16 CurrentIndex READ CurrentIndex WRITE setCurrentIndex)
    Q_PROPERTY(QString Filename READ Filename WRITE setFilename)
    Q_PROPERTY(bool StoreOnDisk READ StoreOnDisk WRITE setStoreOnDisk)

public:
    explicit ResourceStack(QObject* parent = nullptr);
    ~ResourceStack() override;

    /** The store; nothing while StoreOnDisk is on. */
    std::optional<platform::xml::XmlDocument> xmlDoc() const;
    void setXmlDoc(std::optional<platform::xml::XmlDocument> document);
    qint16 CurrentIndex() const;
    void setCurrentIndex(qint16 index);
    QString Filename();
    void setFilename(const QString& NewFilename);
    platform::xml::XmlNode Add(const platform::xml::XmlNode& Element);
    qint16 Count();
    platform::xml::XmlNode CurrentItem();
    platform::xml::XmlNode NextItem();
    platform::xml::XmlNode PreviousItem();
    bool StoreOnDisk() const;
    void setStoreOnDisk(bool NewValue);

private:
    void load();
    void save();
    void drop();
    platform::xml::XmlNode root() const;

    std::optional<platform::xml::XmlDocument> m_xmlDoc;
    qint16 m_currentIndex = 0;
    QString m_filename;
    bool m_generatedName = false;
    bool m_storeOnDisk = false;
};

} // namespace WXN8_AppData
