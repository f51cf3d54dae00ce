#pragma once

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/Date.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class OtherProperties;
class TableBlocks;

/**
 * A financial table: its `tableitem` element and the data blocks that travel in it. Without an element of its
 * own it asks its holder for blocks and publish text through its signals.
 */
class TableItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<TableItem>
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString PrintRange READ PrintRange WRITE setPrintRange)
    Q_PROPERTY(QString Notes READ Notes WRITE setNotes)
    Q_PROPERTY(QVariant GroupID READ GroupID WRITE setGroupID)
    Q_PROPERTY(qint32 View READ View WRITE setView)
    Q_PROPERTY(qint32 PublishStyle READ PublishStyle WRITE setPublishStyle)
    Q_PROPERTY(QVariant OtherProperty READ otherPropertyObject)
    Q_PROPERTY(bool IsUsed READ IsUsed WRITE setIsUsed)
    Q_PROPERTY(bool IsAddedByUser READ IsAddedByUser WRITE setIsAddedByUser)
public:
    Q_INVOKABLE explicit TableItem(QObject* parent = nullptr);
    ~TableItem() override;

    QString ID() const override { return m_id; }
    void setID(const QString& value) override { m_id = value; }
    QVariant WxnID() const { return m_wxnId; }
    void setWxnID(const QVariant& value) { m_wxnId = value; }
    QVariant LastSavedID() const { return m_lastSavedId; }
    void setLastSavedID(const QVariant& value) { m_lastSavedId = value; }
    bool IsUsed() const { return m_isUsed; }
    void setIsUsed(bool value) { m_isUsed = value; }
    bool IsUserModified() const { return m_isUserModified; }
    void setIsUserModified(bool value) { m_isUserModified = value; }
    bool IsDeleted() const { return m_isDeleted; }
    void setIsDeleted(bool value) { m_isDeleted = value; }
    QString Title() const override { return m_title; }
    void setTitle(const QString& value) override { m_title = value; }
    QString PrintRange() const { return m_printRange; }
    void setPrintRange(const QString& value) { m_printRange = value; }
    /** Into the held element, or to the holder when there is none; never raises. */
    void SaveBlocks(std::shared_ptr<TableBlocks> oTableBlocks);
    std::shared_ptr<TableBlocks> GetBlocks();
    QString Notes() const { return m_notes; }
    void setNotes(const QString& value) { m_notes = value; }
    QVariant GroupID() const { return m_groupId; }
    void setGroupID(const QVariant& value) { m_groupId = value; }
    qint32 View() const { return m_view; }
    void setView(qint32 value) { m_view = value; }
    /** The `tableitem` element text; never raises. */
    Q_INVOKABLE QString Serialize(qint32 SerializeOptions, qint16 Level = 1);
    std::shared_ptr<TableBlocks> ReadTableData() { return nullptr; }
    void SaveTableData(std::shared_ptr<TableBlocks>& /*vBlocks*/) {}
    /** Created empty on first read and held. */
    std::shared_ptr<OtherProperties> OtherProperty();
    void setOtherProperty(const std::shared_ptr<OtherProperties>& value) { m_otherProperty = value; }
    bool IsAddedByUser() const { return m_isAddedByUser; }
    void setIsAddedByUser(bool value) { m_isAddedByUser = value; }
    bool IsImportComponent() const { return m_isImportComponent; }
    void setIsImportComponent(bool value) { m_isImportComponent = value; }
    com::Date LastModified() const { return m_lastModified; }
    void setLastModified(com::Date value) { m_lastModified = value; }
    QString LastModifiedBy() const { return m_lastModifiedBy; }
    void setLastModifiedBy(const QString& value) { m_lastModifiedBy = value; }
    /** The held element (a null node when none). */
    platform::xml::XmlNode XMLObject() const { return m_element; }
    /** An XML element (XmlNode) or an empty variant; raises 13 for anything else. */
    void setXMLObject(const QVariant& value);
    bool IsCustomTitle() const { return m_isCustomTitle; }
    void setIsCustomTitle(bool value) { m_isCustomTitle = value; }
    qint32 PublishStyle() const { return m_publishStyle; }
    void setPublishStyle(qint32 value) { m_publishStyle = value; }

    /** Reads a `tableitem` element (held itself when a node) or a publish item; the status is always 0. */
    void Deserialize(const QVariant& SerialData) override;
    /** Options 0 and `Level` 1. */
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Basename() const override { return m_baseName; }
    void setBasename(const QString& value) override { m_baseName = value; }
    QString Body() const override;
    /** The annual and monthly text the item publishes from now on, as a publish item would bring them. */
    void setPublishedText(const QString& annual, const QString& monthly);
    void setBody(const QString& /*value*/) override {}
    void setBlobs(const std::shared_ptr<IcolBlobs>& /*value*/) override {}
    std::shared_ptr<IcolBlobs> Blobs() override { return nullptr; }

signals:
    void GetTableBlocks(const QVariant& TableID, std::shared_ptr<WXN8_PlanData::TableBlocks>& oTableBlocks);
    void SaveTableBlocks(const QVariant& TableID, std::shared_ptr<WXN8_PlanData::TableBlocks>& oTableBlocks);
    void GetSerializedTableBlocks(const QVariant& TableID, QString& sSerializedBlocks, qint16 Level);
    void SaveSerializedTableBlocks(const QVariant& TableID, QString& SerializedBlocks);
    void SerializePlanComponent(platform::xml::XmlNode& eleItem, qint32& SerializeOptions);
    void GetPublishXML(const QVariant& TableID, QString& sPublishXML, qint32& SerializeOptions);

private:
    QVariant otherPropertyObject();
    QString blocksText(qint32 options, qint16 level);
    QString planComponentText(const QString& text, qint32 options);
    void readChildren(const platform::xml::XmlNode& element);

    QString m_id;
    QVariant m_wxnId;
    QVariant m_lastSavedId;
    bool m_isUsed = false;
    bool m_isUserModified = false;
    bool m_isDeleted = false;
    QString m_title;
    QString m_printRange;
    QString m_notes;
    QVariant m_groupId;
    qint32 m_view = tbPlanned;
    std::shared_ptr<OtherProperties> m_otherProperty;
    bool m_isAddedByUser = true;
    bool m_isImportComponent = false;
    com::Date m_lastModified;
    QString m_lastModifiedBy;
    platform::xml::XmlNode m_element;
    bool m_isCustomTitle = false;
    qint32 m_publishStyle = 0;
    platform::xml::XmlNode m_publishElement;
    QString m_baseName;
};

} // namespace WXN8_PlanData
