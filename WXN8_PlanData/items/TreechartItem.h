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

class MyChildren;
class OtherProperties;
class PlanPictureFolder;

/**
 * An organisation chart or a strategy pyramid. Its content is the tree chart editor's own document, carried
 * untouched as the text `Value`.
 */
class TreechartItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<TreechartItem>
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString WxnID READ ID WRITE setID)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Value READ Value WRITE setValue)
    Q_PROPERTY(qint16 TypeID READ TypeID WRITE setTypeID)
    Q_PROPERTY(QString LastModifiedBy READ LastModifiedBy WRITE setLastModifiedBy)
    Q_PROPERTY(QString Notes READ Notes WRITE setNotes)
    Q_PROPERTY(bool IsAddedByUser READ IsAddedByUser WRITE setIsAddedByUser)
    Q_PROPERTY(bool IsImportComponent READ IsImportComponent WRITE setIsImportComponent)
    Q_PROPERTY(bool PrintPageBreak READ PrintPageBreak WRITE setPrintPageBreak)
    Q_PROPERTY(bool IsCustomTitle READ IsCustomTitle WRITE setIsCustomTitle)
    Q_PROPERTY(QVariant OtherProperty READ otherPropertyObject)
public:
    Q_INVOKABLE explicit TreechartItem(QObject* parent = nullptr);
    ~TreechartItem() override;

    QString ID() const override { return m_id; }
    void setID(const QString& value) override { m_id = value; }
    /** The same value as ID. */
    QString WxnID() const { return m_id; }
    void setWxnID(const QString& value) { m_id = value; }
    QString Title() const override { return m_title; }
    void setTitle(const QString& value) override { m_title = value; }
    /** The tree chart's own XML document as text. */
    QString Value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    /** nodeOrgChart or nodeStrategyPyramid; set by the owning collection. */
    qint16 TypeID() const { return m_typeId; }
    void setTypeID(qint16 value) { m_typeId = value; }
    /** Created empty on first read; never written by the item. */
    std::shared_ptr<MyChildren> Children();
    void setChildren(const std::shared_ptr<MyChildren>& value) { m_children = value; }
    com::Date LastModified() const { return m_lastModified; }
    void setLastModified(com::Date value) { m_lastModified = value; }
    QString LastModifiedBy() const { return m_lastModifiedBy; }
    void setLastModifiedBy(const QString& value) { m_lastModifiedBy = value; }
    QString Notes() const { return m_notes; }
    void setNotes(const QString& value) { m_notes = value; }
    /** Reads a `treechartitem` element (held itself when a node) or a publish item. */
    void Deserialize(const QVariant& SerialData) override;
    /** The element text under `RootTagName`, which is remembered; never raises (a failing step is left out). */
    QString
    Serialize(qint32 SerializeOptions, qint16 Level = 1, const QString& RootTagName = QStringLiteral("treechartitem"));
    /**
     * One collection for both sides: an item read from a publish form gives a new collection holding its
     * published picture on every read; any other item its attachments, bound on first read to the `blobs`
     * child of its own element (an empty element named by the last root tag is made when it has none).
     */
    std::shared_ptr<IcolBlobs> Blobs() override;
    void setBlobs(const std::shared_ptr<IcolBlobs>& value) override { m_blobs = value; }
    platform::xml::XmlNode XMLObject() const { return m_element; }
    /** An XML element (or Empty to clear); raises a type mismatch for anything else. */
    void setXMLObject(const QVariant& value);
    bool IsAddedByUser() const { return m_isAddedByUser; }
    void setIsAddedByUser(bool value) { m_isAddedByUser = value; }
    bool IsImportComponent() const { return m_isImportComponent; }
    void setIsImportComponent(bool value) { m_isImportComponent = value; }
    bool PrintPageBreak() const { return m_printPageBreak; }
    void setPrintPageBreak(bool value) { m_printPageBreak = value; }
    bool IsCustomTitle() const { return m_isCustomTitle; }
    void setIsCustomTitle(bool value) { m_isCustomTitle = value; }
    /** Created empty on first read. */
    std::shared_ptr<OtherProperties> OtherProperty();
    void setOtherProperty(const std::shared_ptr<OtherProperties>& value) { m_otherProperty = value; }

    // Item-load interface.
    /** Options 0, `Level` 1, root "treechartitem". */
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Basename() const override { return m_basename; }
    void setBasename(const QString& value) override { m_basename = value; }
    /** The picture paragraph of a publish form, "" otherwise. */
    QString Body() const override;
    /** The picture the item publishes from now on, as a publish item would bring it (its body and its blob). */
    void setPublishedPicture(const QByteArray& picture, const QString& extension);
    void setBody(const QString& /*value*/) override {}

    /** Where pictures of the item's blobs are written (the plan's folder). */
    void setPictureFolder(const std::shared_ptr<PlanPictureFolder>& folder) { m_pictureFolder = folder; }

signals:
    void SerializeOther(QString& sXML, qint16 Level);
    void GetPublishXML(const QVariant& TreeChartID, QString& sPublishXML, qint32& SerializeOptions);

private:
    QVariant otherPropertyObject();
    QString attachmentsText(qint16 Level, bool quiet);
    QString publishText(qint32 SerializeOptions, bool quiet);
    void readChild(const platform::xml::XmlNode& child);

    QString m_id;
    QString m_title = QStringLiteral("Untitled");
    QString m_value;
    qint16 m_typeId = 0;
    std::shared_ptr<MyChildren> m_children;
    com::Date m_lastModified;
    QString m_lastModifiedBy;
    QString m_notes;
    std::shared_ptr<IcolBlobs> m_blobs;
    bool m_isAddedByUser = false;
    bool m_isImportComponent = false;
    bool m_printPageBreak = false;
    bool m_isCustomTitle = false;
    std::shared_ptr<OtherProperties> m_otherProperty;
    platform::xml::XmlNode m_element;
    platform::xml::XmlNode m_publishElement;
    QString m_rootTagName = QStringLiteral("treechartitem");
    QString m_basename = QStringLiteral("treechartitem");
    std::shared_ptr<PlanPictureFolder> m_pictureFolder;
};

} // namespace WXN8_PlanData
