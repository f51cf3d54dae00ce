#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_EditText {

/**
 * One picture of a text: its id, its file extension and its bytes, or (until the text has been stored once) the
 * path of the file the bytes are read from.
 */
class BlobItem
{
public:
    QString ID;
    /** A path (QString) or the picture itself (QByteArray). */
    QVariant Value = QString();
    QString Extension;
    bool SaveThisBlob = true;

    /** The stored form: `<RootTagName id="...">`, the extension, the base64 data, the closing tag. */
    QString Serialize(qint16 Level, const QString& RootTagName, const QString& readableFolder) const;
};

/**
 * The pictures of one text, keyed by id (letter case ignored) in insertion order, with the folder of their
 * temporary files. A picture file is named by its id and extension only when the id is 32 hexadecimal digits and
 * the extension 1 to 5 letters or digits; a path is read for its bytes only inside that folder.
 */
class colBlobItems : public QObject
{
    Q_OBJECT
public:
    explicit colBlobItems(QObject* parent = nullptr);
    ~colBlobItems() override;

    /** A new blob (empty key: a new id) or the held one of that key, with Value = `blob`, its extension from it. */
    std::shared_ptr<BlobItem> Add(const QString& Key, const QVariant& Blob);
    qint32 Count() const { return qint32(m_items.size()); }
    /** Reads `<blobs><blobitem .../>...</blobs>` (any root name), writing each picture's temporary file. */
    void Deserialize(const QVariant& SerialData);
    std::shared_ptr<BlobItem> Item(const QString& key) const;
    /** From 1; nullptr when out of range. */
    std::shared_ptr<BlobItem> ItemByIndex(qint32 Index) const;
    const QList<std::shared_ptr<BlobItem>>& items() const { return m_items; }
    /** Deletes the blob's temporary file and takes it out. */
    void Remove(const QString& Key);
    /** Unless UseBuilder, deletes every temporary file; empties the list. */
    void RemoveAllData();
    /** Replaces the held blob of the item's id by the item, placed last; nothing when no blob has that id. */
    void Save(const std::shared_ptr<BlobItem>& item);
    QString Serialize(qint16 Level, const QString& RootTagName = QStringLiteral("blobs")) const;
    QString TempPath() const { return m_tempPath; }
    /** Stored with a trailing separator. */
    void setTempPath(const QString& value);
    bool UseBuilder() const { return m_useBuilder; }
    void setUseBuilder(bool value) { m_useBuilder = value; }
    /** The temporary file of a blob; empty when its id or extension cannot name one. */
    QString TempFileOf(const BlobItem& blob) const;
    /** Reports every temporary file through BlobTempFile (unless UseBuilder) and empties the list. */
    void End();

    /** Reads one `blobitem` element; false when it is none. */
    bool ReadBlob(BlobItem& blob, const QVariant& SerialData);

signals:
    void BlobTempFile(const QString& TempFile, const QString& ID);

private:
    qsizetype indexOf(const QString& key) const;
    void writeFile(const BlobItem& blob) const;

    QList<std::shared_ptr<BlobItem>> m_items;
    QString m_tempPath;
    bool m_useBuilder = false;
    bool m_ended = false;
};

} // namespace WXN8_EditText
