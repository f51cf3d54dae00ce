/*
 * Declares a topic whose fields can be set directly or filled from XML, and whose pictures stay
 * tied to the element it was read from. Only part of the state travels with that element; the rest
 * lives as long as the object and is lost on a write and reload. Child topics, and the blobs of a
 * topic without an element, come from whoever handles the signals. A shared_ptr must own the topic
 * before `Myself` is called.
 */
#pragma once

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/Date.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace WXN8_PlanData {

class LinkObject;
class OtherProperties;
class PlanPictureFolder;

/** A topic of formatted text, with notes, flags, pictures, and its own `topicitem` element. */
class TopicItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<TopicItem>
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString Notes READ Notes WRITE setNotes)
    Q_PROPERTY(QString WxnID READ WxnID WRITE setWxnID)
    Q_PROPERTY(bool IsUserModified READ IsUserModified WRITE setIsUserModified)
    Q_PROPERTY(bool IsUsed READ IsUsed WRITE setIsUsed)
    Q_PROPERTY(bool IsDeleted READ IsDeleted WRITE setIsDeleted)
    Q_PROPERTY(QString ParentID READ ParentID WRITE setParentID)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString TitleBackup READ TitleBackup WRITE setTitleBackup)
    Q_PROPERTY(bool IsCustomTitle READ IsCustomTitle WRITE setIsCustomTitle)
    Q_PROPERTY(bool IsAddedByUser READ IsAddedByUser WRITE setIsAddedByUser)
    Q_PROPERTY(bool IsImportComponent READ IsImportComponent WRITE setIsImportComponent)
    Q_PROPERTY(bool PrintPageBreak READ PrintPageBreak WRITE setPrintPageBreak)
    Q_PROPERTY(qint16 Level READ Level)
    Q_PROPERTY(QString LastModifiedBy READ LastModifiedBy WRITE setLastModifiedBy)
    Q_PROPERTY(QVariant OtherProperty READ otherPropertyObject)
public:
    Q_INVOKABLE explicit TopicItem(QObject* parent = nullptr);
    ~TopicItem() override;

    QString ID() const override { return m_id; }
    void setID(const QString& value) override { m_id = value; }
    QString Text() const { return m_text; }
    void setText(const QString& value) { m_text = value; }
    QString Notes() const { return m_notes; }
    void setNotes(const QString& value) { m_notes = value; }
    // Held apart from `ID`: setting one does not change the other, and `Serialize` does not write
    // this one.
    QString WxnID() const { return m_wxnId; }
    void setWxnID(const QString& value) { m_wxnId = value; }
    // `IsUserModified` and `IsUsed` are left to the caller: no other setter here raises the
    // modified flag, and neither flag is written to the element.
    bool IsUserModified() const { return m_isUserModified; }
    void setIsUserModified(bool value) { m_isUserModified = value; }
    bool IsUsed() const { return m_isUsed; }
    void setIsUsed(bool value) { m_isUsed = value; }
    // Written as `deleted` and read back, so a deleted topic still produces its element instead of
    // being left out.
    bool IsDeleted() const { return m_isDeleted; }
    void setIsDeleted(bool value) { m_isDeleted = value; }
    QString ParentID() const { return m_parentId; }
    void setParentID(const QString& value) { m_parentId = value; }
    QString Title() const override { return m_title; }
    void setTitle(const QString& value) override { m_title = value; }
    QString TitleBackup() const { return m_titleBackup; }
    void setTitleBackup(const QString& value) { m_titleBackup = value; }
    bool IsCustomTitle() const { return m_isCustomTitle; }
    void setIsCustomTitle(bool value) { m_isCustomTitle = value; }
    bool IsAddedByUser() const { return m_isAddedByUser; }
    void setIsAddedByUser(bool value) { m_isAddedByUser = value; }
    bool IsImportComponent() const { return m_isImportComponent; }
    void setIsImportComponent(bool value) { m_isImportComponent = value; }
    bool PrintPageBreak() const { return m_printPageBreak; }
    void setPrintPageBreak(bool value) { m_printPageBreak = value; }
    /** Created empty on first read. */
    std::shared_ptr<OtherProperties> OtherProperty();
    // Null is accepted; the next `OtherProperty()` then creates a new empty one.
    void setOtherProperty(const std::shared_ptr<OtherProperties>& value) { m_otherProperty = value; }
    Q_INVOKABLE QString Serialize(qint32 SerializeOptions, qint16 Level = 1, const QString& RootTagName = QStringLiteral("topicitem"));
    /** Reads a `topicitem` (or a publish `planitem`) element, node or text; the status is always dxmlFailed. */
    void Deserialize(const QVariant& SerialData) override;
    std::shared_ptr<LinkObject> Link() const { return nullptr; }
    void setLink(const std::shared_ptr<LinkObject>&) {}
    // Fixed at 0 and unrelated to the `Level` argument of `Serialize`, which sets the indentation.
    qint16 Level() const { return 0; }
    com::Date LastModified() const { return m_lastModified; }
    void setLastModified(com::Date value) { m_lastModified = value; }
    // Neither written by `Serialize` nor read by `Deserialize`, unlike `LastModified`.
    QString LastModifiedBy() const { return m_lastModifiedBy; }
    void setLastModifiedBy(const QString& value) { m_lastModifiedBy = value; }
    /** Bound on first read to the `blobs` child of the topic's own element (made when the topic has none). */
    std::shared_ptr<IcolBlobs> Blobs() override;
    // Replaces what `Blobs()` returns, but `Serialize` takes the blobs markup from the element or
    // from `SerializeOther`, not from this pointer. Null makes the next `Blobs()` bind again.
    void setBlobs(const std::shared_ptr<IcolBlobs>& value) override { m_blobs = value; }
    platform::xml::XmlNode XMLObject() const { return m_xmlObject; }
    /** Any element; a variant that holds no element clears it, anything else raises a type mismatch. */
    void setXMLObject(const QVariant& value);

    // Item-load interface.
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Basename() const override { return m_basename; }
    void setBasename(const QString& value) override { m_basename = value; }
    // The same field as `Text`, so the item-load interface and the property see one value.
    QString Body() const override { return m_text; }
    void setBody(const QString& value) override { m_text = value; }

    /** Where the topic's pictures are written when its blobs are loaded (the plan's folder). */
    void setPictureFolder(const std::shared_ptr<PlanPictureFolder>& folder) { m_pictureFolder = folder; }

signals:
    // Handlers of this signal and the next answer by writing to `sXML`, so they must run during
    // the emit. A ComError they raise is logged and their part is left out.
    void SerializeOther(QString& sXML, qint16 Level);
    void SerializeChildren(const QString& TopicID, QString& sXML, qint16 Level);
    // Emitted while a `children` element is read, with the XML of that element in `sXML`.
    void DerializeChildren(const QString& TopicID, const QString& sXML);

private:
    /** `OtherProperty` for by-name reads (qualification). */
    QVariant otherPropertyObject();
    QString serializeBlobs(qint32 SerializeOptions, qint16 Level);
    // Sets `rebuild` after converting embedded images, and otherwise leaves it as it was.
    void readChild(const platform::xml::XmlNode& child, bool& rebuild);

    QString m_id;
    QString m_text;
    QString m_notes;
    QString m_wxnId;
    bool m_isUserModified = false;
    bool m_isUsed = true;
    bool m_isDeleted = false;
    QString m_parentId;
    QString m_title = QStringLiteral("Untitled");
    QString m_titleBackup;
    bool m_isCustomTitle = false;
    bool m_isAddedByUser = false;
    bool m_isImportComponent = false;
    bool m_printPageBreak = false;
    std::shared_ptr<OtherProperties> m_otherProperty;
    com::Date m_lastModified;
    QString m_lastModifiedBy;
    // Empty until first asked for, and reset by each `Deserialize` so that it does not stay bound
    // to the former element.
    std::shared_ptr<IcolBlobs> m_blobs;
    platform::xml::XmlNode m_xmlObject;
    QString m_basename = QStringLiteral("topicitem");
    // Handed over when `Blobs()` binds, so it must be set before the first read; a later change
    // does not bind again.
    std::shared_ptr<PlanPictureFolder> m_pictureFolder;
};

} // namespace WXN8_PlanData
