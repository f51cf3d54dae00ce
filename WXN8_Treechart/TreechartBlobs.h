#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_Treechart {

class TreechartBlobitem;

/**
 * The pictures of one chart node, kept in the node's blobs element: every change lands in that element at once.
 * A picture read through the collection is also written as a file `id.extension` into TempPath; names that are
 * not a 32-digit hex id with a short alphanumeric extension are never written.
 */
class TreechartBlobs : public QObject
{
    Q_OBJECT

public:
    explicit TreechartBlobs(QObject* parent = nullptr);
    ~TreechartBlobs() override;

    /** "UseInitNewItem" sets that option; other actions do nothing. */
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args);
    /** AddNew(Key), then the picture takes the file Blob and its extension, and is saved. */
    std::shared_ptr<TreechartBlobitem> Add(const QString& Key, const QString& Blob);
    qint32 Count() const;
    bool Deserialize(const QVariant& SerialData);
    QList<std::shared_ptr<TreechartBlobitem>> GetAllBlobs() const;
    /** The picture with that id, read afresh (its file written); null when there is none. */
    std::shared_ptr<TreechartBlobitem> Item(const QString& vntIndexKey);
    /** The Index-th picture counted from 1, read afresh (its file written); null outside 1..Count. */
    std::shared_ptr<TreechartBlobitem> ItemByIndex(qint32 Index);
    void Remove(const QString& Key);
    void RemoveAllData();
    /** Writes the picture into blobs, replacing the one with the same id or appending it. */
    void Save(const std::shared_ptr<TreechartBlobitem>& BlobItem);
    /** The bound blobs element's text (the arguments are not used). */
    QString Serialize(qint16 Level = 0, const QString& RootTagName = QString()) const;
    QString TempPath() const { return m_tempPath; }
    void setTempPath(const QString& path);
    std::shared_ptr<TreechartBlobitem> AddNew(const QString& Key);

    /** Binds to the node's blobs child, appending an empty one when it has none. */
    void BindToNode(const platform::xml::XmlNode& node);
    platform::xml::XmlNode blobsElement() const { return m_blobs; }
    bool useInitNewItem() const { return m_useInitNewItem; }

private:
    platform::xml::XmlNode findBlob(const QString& id) const;
    std::shared_ptr<TreechartBlobitem> readItem(const platform::xml::XmlNode& element);
    void setCurrentItem(std::shared_ptr<TreechartBlobitem> item);
    void writeFile(const QByteArray& bytes, const QString& newFileName) const;

    platform::xml::XmlNode m_blobs;
    std::shared_ptr<TreechartBlobitem> m_currItem;
    QString m_tempPath;
    bool m_useInitNewItem = true;
};

} // namespace WXN8_Treechart
