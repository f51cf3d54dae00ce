/*
 * Declares the contract for adding, finding, saving and removing attachments and for turning them
 * into text and back. Besides its own key, an attachment is added with a node type and a second
 * id. The same two values are parameters of Serialize and GetAllBlobs, where they default to
 * nodePlansetting and an empty string.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace com {
template <class T> class KeyedCollection;
}

namespace WXN8_PlanData {

class BlobItem;

/** Binary attachments (pictures) of items, keyed by blob id. */
class IcolBlobs
{
public:
    virtual ~IcolBlobs() = default;

    /** Returns a variant holding the `BlobItem`. */
    virtual QVariant Add(const QVariant& Key, NodeTypeEnum GroupID, QVariant& MiscID, const QVariant& Blob) = 0;
    virtual std::shared_ptr<BlobItem> Item(const QVariant& vntIndexKey) = 0;
    virtual std::shared_ptr<BlobItem> ItemByIndex(qint32 Index) = 0;
    virtual std::shared_ptr<BlobItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) = 0;
    virtual qint32 Count() = 0;
    virtual void Save(const std::shared_ptr<BlobItem>& Item) = 0;
    virtual void Remove(const QVariant& Key) = 0;
    virtual void RemoveAllData() = 0;
    // The key here is the second id given to Add, not the attachment's own key, which is what
    // Remove takes.
    virtual void RemoveByMiscID(const QVariant& Key) = 0;
    virtual QVariant NewEnum() = 0;
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault,
                              qint16 Level = 1,
                              const QString& RootTagName = QStringLiteral("blobs"),
                              NodeTypeEnum NodeType = nodePlansetting,
                              const QVariant& MiscID = QString()) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
    virtual std::shared_ptr<com::KeyedCollection<std::shared_ptr<BlobItem>>>
    GetAllBlobs(NodeTypeEnum NodeType = nodePlansetting, const QVariant& MiscID = QString()) = 0;
    // The argument is a non-const reference, so callers need a variant variable and cannot pass a
    // temporary.
    virtual QVariant SaveBlobs(QVariant& RHS) = 0;
    virtual QString TempPath() const = 0;
    virtual void setTempPath(const QString& value) = 0;
};

} // namespace WXN8_PlanData
