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
class PlanPictureFolder;

/**
 * A chart as the plan keeps it: identity, title, flags, view and group, properties and attachments, written as
 * its `chartitem` element. The chart's series and data live in the workbook.
 */
class ChartItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<ChartItem>
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QVariant GroupID READ GroupID WRITE setGroupID)
    Q_PROPERTY(QString Notes READ Notes WRITE setNotes)
    Q_PROPERTY(QString WxnID READ WxnID WRITE setWxnID)
    Q_PROPERTY(bool IsUsed READ IsUsed WRITE setIsUsed)
    Q_PROPERTY(bool IsDeleted READ IsDeleted WRITE setIsDeleted)
    Q_PROPERTY(bool UseDefaultFormat READ UseDefaultFormat WRITE setUseDefaultFormat)
    Q_PROPERTY(qint32 View READ View WRITE setView)
    Q_PROPERTY(QVariant OtherProperty READ otherPropertyObject)
    Q_PROPERTY(bool IsAddedByUser READ IsAddedByUser WRITE setIsAddedByUser)
    Q_PROPERTY(bool IsImportComponent READ IsImportComponent WRITE setIsImportComponent)
    Q_PROPERTY(QString LastModifiedBy READ LastModifiedBy WRITE setLastModifiedBy)
    Q_PROPERTY(bool IsCustomTitle READ IsCustomTitle WRITE setIsCustomTitle)
    Q_PROPERTY(bool InitData READ InitData WRITE setInitData)
public:
    Q_INVOKABLE explicit ChartItem(QObject* parent = nullptr);
    ~ChartItem() override;

    QString ID() const override { return m_id; }
    void setID(const QString& value) override { m_id = value; }
    QString Title() const override { return m_title; }
    void setTitle(const QString& value) override { m_title = value; }
    QVariant GroupID() const { return m_groupId; }
    void setGroupID(const QVariant& value) { m_groupId = value; }
    /** Held in memory only. */
    QString Notes() const { return m_notes; }
    void setNotes(const QString& value) { m_notes = value; }
    /** A built-in chart's fixed id; written as the element's id when not empty. */
    QString WxnID() const { return m_wxnId; }
    void setWxnID(const QString& value) { m_wxnId = value; }
    bool IsUsed() const { return m_isUsed; }
    void setIsUsed(bool value) { m_isUsed = value; }
    bool IsDeleted() const { return m_isDeleted; }
    void setIsDeleted(bool value) { m_isDeleted = value; }
    bool UseDefaultFormat() const { return m_useDefaultFormat; }
    void setUseDefaultFormat(bool value) { m_useDefaultFormat = value; }
    qint32 View() const { return m_view; }
    void setView(qint32 value) { m_view = value; }
    /** Created empty on first read. */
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
    /** The `chartitem` element text; never raises (a failing line is left out). */
    QString Serialize(qint32 SerializeOptions, qint16 Level = 1);
    /** Reads a `chartitem` element (held itself when a node) or a publish item. */
    void Deserialize(const QVariant& SerialData) override;
    bool IsCustomTitle() const { return m_isCustomTitle; }
    void setIsCustomTitle(bool value) { m_isCustomTitle = value; }
    /**
     * One collection for both sides: an item read from a publish form gives a new collection holding its
     * published picture on every read; any other item its attachments, bound on first read to the `blobs`
     * child of its own element (made when it has none).
     */
    std::shared_ptr<IcolBlobs> Blobs() override;
    void setBlobs(const std::shared_ptr<IcolBlobs>& value) override { m_blobs = value; }
    /** False whenever the chart was not added by the user, whatever was stored. */
    bool InitData() const { return m_isAddedByUser && m_initData; }
    void setInitData(bool value) { m_initData = value; }

    // Item-load interface.
    /** Options 0 and `Level` 1. */
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Basename() const override { return m_basename; }
    void setBasename(const QString& value) override { m_basename = value; }
    /** The picture paragraph of a publish form, "" otherwise. */
    QString Body() const override;
    /**
     * The picture (its bytes and file extension) the item publishes from now on, as a publish item would bring it; an
     * empty picture drops it, and the item holds its own attachments again.
     */
    void setPublishedPicture(const QByteArray& picture, const QString& extension);
    void setBody(const QString& /*value*/) override {}

    /** Where pictures of the item's blobs are written (the plan's folder). */
    void setPictureFolder(const std::shared_ptr<PlanPictureFolder>& folder) { m_pictureFolder = folder; }

signals:
    void SerializePlanComponent(platform::xml::XmlNode& eleItem, qint32& SerializeOptions);
    void GetPublishXML(const QVariant& ChartID, QString& sPublishXML, qint32& SerializeOptions);

private:
    QVariant otherPropertyObject();
    QString publishText(qint32 SerializeOptions);
    QString planComponentText(const QString& text, qint32 SerializeOptions);
    void readChild(const platform::xml::XmlNode& child);

    QString m_id;
    QString m_title = QStringLiteral("Untitled");
    QVariant m_groupId;
    QString m_notes;
    QString m_wxnId;
    bool m_isUsed = false;
    bool m_isDeleted = false;
    bool m_useDefaultFormat = false;
    qint32 m_view = tbPlanned;
    std::shared_ptr<OtherProperties> m_otherProperty;
    bool m_isAddedByUser = true;
    bool m_isImportComponent = false;
    com::Date m_lastModified;
    QString m_lastModifiedBy;
    bool m_isCustomTitle = false;
    std::shared_ptr<IcolBlobs> m_blobs;
    bool m_initData = true;
    platform::xml::XmlNode m_element;
    platform::xml::XmlNode m_publishElement;
    QString m_basename = QStringLiteral("chartitem");
    std::shared_ptr<PlanPictureFolder> m_pictureFolder;
};

} // namespace WXN8_PlanData
