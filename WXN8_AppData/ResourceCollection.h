#pragma once

#include "WXN8_AppData/pathStack.h"

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxDomWriter.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QImage>

#include <memory>
#include <optional>

namespace WXN8_AppData {

/**
 * One resource file (".xml", or ".xmlc" when packed). Keys without a point are XPath below the root; keys with
 * a point are element paths ("instruction.table", "group.g1/text") found by a streamed read that stops at the
 * end of the match. Nothing is cached: each lookup reads the file again.
 */
class ResourceCollection : public QObject, private platform::xml::SaxContentHandler
{
    Q_OBJECT
    Q_PROPERTY(QString TempFolder READ TempFolder WRITE setTempFolder)
    Q_PROPERTY(QString Filename READ Filename WRITE setFilename)

public:
    explicit ResourceCollection(QObject* parent = nullptr);
    ~ResourceCollection() override;

    QString TempFolder() const;
    void setTempFolder(const QString& folder);
    /** The resource file; a name in the private temporary folder is made up when it is empty. */
    QString Filename();
    void setFilename(const QString& NewFilename);
    /** A new document of the whole file; one without a root element when the file cannot be read. */
    Q_INVOKABLE platform::xml::XmlDocument DomDocument() const;
    void InitStream();
    void AddToStream(const platform::xml::XmlNode& Element);
    /** Writes the stream document to Filename and drops it; refuses the resource file a store handed out. */
    void FlushStream();
    /** The element for the key, or a null node. */
    Q_INVOKABLE platform::xml::XmlNode Item(const QString& key);
    /** A file in TempFolder (or Filename) holding the item's value; an existing file is reused. */
    Q_INVOKABLE QString ItemFile(const QString& key, const QString& Filename = QString());
    /** The item's value loaded as a picture; its file is removed again. */
    QImage ItemPicture(const QString& key);
    /** The typed value of the item: bytes for "bin.base64", else text or the typed value. */
    Q_INVOKABLE QVariant ItemValue(const QString& key);
    static QByteArray File2ByteArray(const QString& Filename);

    /** Marks Filename as a template's resource file, which FlushStream never writes. */
    void setProtectedFile(const QString& path);
    /** The file name ItemFile uses for a key: the key itself when it is a plain name, else a safe name. */
    static QString safeFileName(const QString& key);

private:
    bool isCompressed() const;
    QByteArray uncompressToBytes() const;
    platform::xml::XmlNode streamedItem(const QString& key);

    bool startElement(const QString& namespaceUri,
                      const QString& localName,
                      const QString& qName,
                      const platform::xml::SaxAttributes& attributes) override;
    bool endElement(const QString& namespaceUri, const QString& localName, const QString& qName) override;
    bool characters(const QString& text) override;

    QString m_tempFolder;
    QString m_filename;
    QString m_protectedFile;
    bool m_generatedName = false;
    std::optional<platform::xml::XmlDocument> m_stream;

    // Streamed-search state, alive during one Item call.
    QString m_searchKey;
    std::unique_ptr<pathStack> m_path;
    qint16 m_depth = 0;
    qint16 m_matchedLevel = 1;
    bool m_capturing = false;
    std::unique_ptr<platform::xml::SaxDomWriter> m_writer;
    // The namespace declarations of each open element, outermost first.
    QList<QList<platform::xml::SaxAttributes::Attribute>> m_declarations;
};

} // namespace WXN8_AppData
