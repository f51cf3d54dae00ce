#pragma once

#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/store/XMLItemCollection.h"

#include "platform/xml/XmlNode.h"

#include <memory>

namespace WXN8_PlanData {

class BlobItem;

/**
 * Binary attachments over a `blobs` element (of the plan, or of an item's own element). Loading a blob writes
 * its bytes as `ID.Extension` into the plan's private picture folder; ids and extensions that fail the folder's
 * checks are refused (nothing written, the reason kept in lastFileError()).
 */
class XMLBlobs : public IcolBlobs, public XMLItemCollection
{
public:
    XMLBlobs();
    ~XMLBlobs() override;
    /** Binds to `source` from the element ("./blobs" when empty), appending `blobs` when missing. An owner that
     *  is a plan store (oData) gives its picture folder; an item owner passes nullptr. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType, const QString& source);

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
    /** The picture folder with a trailing separator (the plan's private folder unless set). */
    QString TempPath() const override;
    void setTempPath(const QString& value) override;

    IcolBlobs* Myself() { return this; }

    /** The folder where loaded blobs are written; the owner's plan folder, or a shared private one. */
    void setPictureFolder(const std::shared_ptr<PlanPictureFolder>& folder);
    std::shared_ptr<PlanPictureFolder> pictureFolder() const { return m_pictureFolder; }
    /** Why the last blob file was refused or failed; empty after a file was written. */
    QString lastFileError() const { return m_lastFileError; }
    /** Full path of the last blob file written. */
    QString lastFilePath() const { return m_lastFilePath; }

private:
    std::shared_ptr<IXMLObjectLoad> newItem();
    std::shared_ptr<BlobItem> setCurrent(const std::shared_ptr<IXMLObjectLoad>& item);
    void writeFile(const QVariant& bytes, const QString& fileName);

    std::shared_ptr<BlobItem> m_currItem;
    QString m_tempPath;
    QString m_lastFileError;
    QString m_lastFilePath;
};

} // namespace WXN8_PlanData
