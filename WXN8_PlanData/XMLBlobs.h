/*
 * Declares a blob collection that callers use through IcolBlobs, while XMLSectionCollection gives
 * it the XML section underneath. An object is built unbound, and Init then ties it to a store, an
 * element and a query. Init is not part of the overridden interface, so the code that creates the
 * object has to call it on the concrete type before passing the collection on as IcolBlobs.
 */
#pragma once

#include "WXN8_PlanData/IcolBlobs.h"
#include "WXN8_PlanData/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

/** Binary attachments over a `blobs` element (of the plan, or of an item's own element). */
class XMLBlobs : public IcolBlobs, public XMLSectionCollection
{
public:
    XMLBlobs();
    /** Binds to `source` from the element ("./blobs" when empty), appending `blobs` when missing. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType, const QString& source);

    // MiscID is a non-const reference, so callers must pass a QVariant variable and cannot pass a
    // temporary.
    QVariant Add(const QVariant& Key, NodeTypeEnum GroupID, QVariant& MiscID, const QVariant& Blob) override;
    std::shared_ptr<BlobItem> Item(const QVariant& vntIndexKey) override;
    std::shared_ptr<BlobItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<BlobItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Save(const std::shared_ptr<BlobItem>& Item) override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override;
    void RemoveByMiscID(const QVariant& Key) override;
    QVariant NewEnum() override;
    QString Serialize(qint32 SerializeOptions,
                      qint16 Level,
                      const QString& RootTagName,
                      NodeTypeEnum NodeType,
                      const QVariant& MiscID) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    std::shared_ptr<com::KeyedCollection<std::shared_ptr<BlobItem>>> GetAllBlobs(NodeTypeEnum NodeType,
                                                                                 const QVariant& MiscID) override;
    QVariant SaveBlobs(QVariant& RHS) override;
    QString TempPath() const override;
    void setTempPath(const QString& value) override;

private:
    // Held per object, so two bound collections can have different paths.
    QString m_tempPath;
};

} // namespace WXN8_PlanData
