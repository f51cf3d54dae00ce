#pragma once

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

/**
 * One relationship row: the item `ID` placed under `ParentID` at `Order`, of node type `TypeID`. Written as one
 * empty `parentchild` element on one line.
 */
class AttachedItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<AttachedItem>
{
    Q_OBJECT
    Q_PROPERTY(QVariant ID READ IDValue WRITE setIDValue)
    Q_PROPERTY(QVariant ParentID READ ParentID WRITE setParentID)
    Q_PROPERTY(qint16 Order READ Order WRITE setOrder)
    Q_PROPERTY(qint32 TypeID READ TypeID WRITE setTypeID)
    Q_PROPERTY(QString Title READ titleField WRITE setTitleField)
    Q_PROPERTY(qint16 OutlineLevel READ OutlineLevel WRITE setOutlineLevel)
    Q_PROPERTY(QString OutlineNumber READ OutlineNumber WRITE setOutlineNumber)
public:
    Q_INVOKABLE explicit AttachedItem(QObject* parent = nullptr);
    ~AttachedItem() override;

    /** The item key; a null value when read from an element without `id`. */
    QVariant IDValue() const { return m_id; }
    void setIDValue(const QVariant& value) { m_id = value; }
    QVariant ParentID() const { return m_parentId; }
    void setParentID(const QVariant& value) { m_parentId = value; }
    qint16 Order() const { return m_order; }
    void setOrder(qint16 value) { m_order = value; }
    qint32 TypeID() const { return m_typeId; }
    void setTypeID(qint32 value) { m_typeId = value; }
    /** The row's own title field (the item-load `Title` is always "Untitled"). */
    QString titleField() const { return m_title; }
    void setTitleField(const QString& value) { m_title = value; }
    qint16 OutlineLevel() const { return m_outlineLevel; }
    void setOutlineLevel(qint16 value) { m_outlineLevel = value; }
    QString OutlineNumber() const { return m_outlineNumber; }
    void setOutlineNumber(const QString& value) { m_outlineNumber = value; }

    /**
     * Reads `id`, `parentid`, `order` and `type`; raises when `type` is missing. An `order` that is missing or no
     * 16-bit number reads as AfterAll.
     */
    void Deserialize(const QVariant& SerialData) override;
    /** The one-line element; `level` is written only when Level > 0. Empty text on failure. */
    Q_INVOKABLE QString Serialize(qint32 SerializeOptions, qint16 Level = 1,
                                  const QString& RootTagName = QStringLiteral("parentchild"));

    // Item-load interface.
    QString Serialize() override;
    std::shared_ptr<QObject> Myself() override;
    QString Title() const override;
    void setTitle(const QString& value) override;
    /** `ID` as text; raises for a null `ID`. */
    QString ID() const override;
    void setID(const QString& value) override;
    QString Basename() const override;
    void setBasename(const QString& value) override;
    QString Body() const override;
    void setBody(const QString& value) override;
    void setBlobs(const std::shared_ptr<IcolBlobs>& value) override;
    std::shared_ptr<IcolBlobs> Blobs() override;

    /** The order of a row whose stored order cannot be read: after every sibling, in the order of the file. */
    static constexpr qint16 AfterAll = 32767;
    /** A stored order (text or Null) as a 16-bit number; AfterAll when it cannot be read as one. */
    static qint16 readOrder(const QVariant& stored);

private:
    QVariant m_id;
    QVariant m_parentId;
    qint16 m_order = 0;
    qint32 m_typeId = 0;
    QString m_title;
    qint16 m_outlineLevel = 0;
    QString m_outlineNumber;
    QString m_basename;
};

} // namespace WXN8_PlanData
