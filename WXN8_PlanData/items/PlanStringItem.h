/*
 * Holds one plan page as plain fields beside the XML element it came from, and offers it through
 * Qt properties as well as the item-load interface. The plain setters change a field and leave the
 * stored element alone, so an edit reaches the XML only through the text that Serialize() builds.
 * Deserialize() works the other way, filling the fields from an element. The item does not write
 * or load child pages itself: it exchanges their text with listeners of its signals.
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

// Forward declarations are enough for shared_ptr members and parameters; creating the object needs
// the full type, which the source file includes.
class MyChildren;
class PlanPictureFolder;

/** A plan-string page (cover page, legal page, contents, appendix, other element) and its `planstringitem`. */
class PlanStringItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<PlanStringItem>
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
public:
    // Q_INVOKABLE lets the meta-object create an item. It has to be put in a shared_ptr before
    // Myself() is called.
    Q_INVOKABLE explicit PlanStringItem(QObject* parent = nullptr);
    ~PlanStringItem() override;

    QString ID() const override { return m_id; }
    void setID(const QString& value) override { m_id = value; }
    // A second name for the same field: setting either id changes both.
    QString WxnID() const { return m_id; }
    void setWxnID(const QString& value) { m_id = value; }
    QString Title() const override { return m_title; }
    void setTitle(const QString& value) override { m_title = value; }
    QString Value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    qint16 TypeID() const { return m_typeId; }
    void setTypeID(qint16 value) { m_typeId = value; }
    /** Created empty on first read; the item never writes it. */
    std::shared_ptr<MyChildren> Children();
    // After a null value the next Children() call creates a new empty collection.
    void setChildren(const std::shared_ptr<MyChildren>& value) { m_children = value; }
    com::Date LastModified() const { return m_lastModified; }
    void setLastModified(com::Date value) { m_lastModified = value; }
    QString LastModifiedBy() const { return m_lastModifiedBy; }
    void setLastModifiedBy(const QString& value) { m_lastModifiedBy = value; }
    QString Notes() const { return m_notes; }
    void setNotes(const QString& value) { m_notes = value; }
    /** Reads any element (node or text); the status is always dxmlFailed. */
    void Deserialize(const QVariant& SerialData) override;
    // SerializeOptions is a set of bit flags, of which sxmlPlanComponent and sxmlIncludeChildren
    // are tested. Level is the indent of the element's own tags, and its children go one deeper:
    // Level 1 puts `title` at 2.
    Q_INVOKABLE QString Serialize(qint32 SerializeOptions, qint16 Level = 1, const QString& RootTagName = QStringLiteral("planstringitem"));
    std::shared_ptr<IcolBlobs> Blobs() override;
    /** Ignored, as the item-load interface asks. */
    void setBlobs(const std::shared_ptr<IcolBlobs>&) override {}
    // Null until Deserialize(), setXMLObject() or Blobs() supplies an element.
    platform::xml::XmlNode XMLObject() const { return m_xmlObject; }
    void setXMLObject(const QVariant& value);
    bool IsAddedByUser() const { return m_isAddedByUser; }
    void setIsAddedByUser(bool value) { m_isAddedByUser = value; }
    bool IsImportComponent() const { return m_isImportComponent; }
    void setIsImportComponent(bool value) { m_isImportComponent = value; }
    bool PrintPageBreak() const { return m_printPageBreak; }
    void setPrintPageBreak(bool value) { m_printPageBreak = value; }
    bool IsCustomTitle() const { return m_isCustomTitle; }
    void setIsCustomTitle(bool value) { m_isCustomTitle = value; }

    // Item-load interface.
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Basename() const override { return m_basename; }
    void setBasename(const QString& value) override { m_basename = value; }
    // The same text as Value(); it is changed through setValue(), as setBody() does nothing.
    QString Body() const override { return m_value; }
    void setBody(const QString&) override {}

    // Set this before the first Blobs() call: the folder is handed over when the collection is
    // created, so a later change reaches only the next collection.
    void setPictureFolder(const std::shared_ptr<PlanPictureFolder>& folder) { m_pictureFolder = folder; }

signals:
    // For both Serialize signals the listener fills sXML by reference and the item reads it right
    // after the emit, so the connection has to be direct.
    void SerializeOther(QString& sXML, qint16 Level);
    void SerializeChildren(const QString& PlanStringID, QString& sXML, qint16 Level);
    // Emitted while Deserialize() is still running, so fields whose elements come after `children`
    // are not yet filled.
    void DerializeChildren(const QString& PlanStringID, const QString& sXML);

private:
    QString serializeBlobs(qint16 Level);
    // Sets `rebuild` to true after converting publish pictures and otherwise leaves it untouched.
    void readChild(const platform::xml::XmlNode& child, bool& rebuild);

    QString m_id;
    QString m_title;
    QString m_value;
    qint16 m_typeId = 0;
    std::shared_ptr<MyChildren> m_children;
    com::Date m_lastModified;
    QString m_lastModifiedBy;
    QString m_notes;
    // A cache: null makes the next Blobs() call bind a new collection to m_xmlObject.
    std::shared_ptr<IcolBlobs> m_blobs;
    platform::xml::XmlNode m_xmlObject;
    bool m_isAddedByUser = false;
    bool m_isImportComponent = false;
    bool m_printPageBreak = false;
    bool m_isCustomTitle = false;
    QString m_rootName = QStringLiteral("PlanStringItem");
    // Kept for the interface only; Serialize() takes its tag from RootTagName.
    QString m_basename = QStringLiteral("planstringitem");
    std::shared_ptr<PlanPictureFolder> m_pictureFolder;
};

} // namespace WXN8_PlanData
