#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_PlanData {

/** One data block of a table: a `block` element of `r` rows of cells, held and written back unchanged. */
class TableBlockItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
public:
    Q_INVOKABLE explicit TableBlockItem(QObject* parent = nullptr);

    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    QString VZT4PlanLink() const { return m_planLink; }
    void setVZT4PlanLink(const QString& value) { m_planLink = value; }
    QString RangeName() const { return m_rangeName; }
    void setRangeName(const QString& value) { m_rangeName = value; }
    /** The held block with its `id` set to `ID`, indented; never raises. */
    QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 0);
    DeserXMLStatus Deserialize(const QVariant& SerialData);
    /**
     * Cell texts by row and column from 1 (a list of rows, each a list of cells; row 0 and column 0 empty);
     * an empty variant without a block. Raises when the block is empty or a row is wider than the first.
     */
    QVariant DataArray() const;
    qint32 Columns() const;
    qint32 Rows() const;
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    /** A deep copy of the block's `columns` child; raises when there is none. */
    QVariant ColumnWidths() const;
    void setColumnWidths(const QVariant& value);
    /** The held block, made as an empty `block` element on first use. */
    QVariant XMLObject();
    void setXMLObject(const QVariant& value);

    platform::xml::XmlNode element();

private:
    QString m_id;
    QString m_planLink;
    QString m_rangeName;
    platform::xml::XmlNode m_block;
};

} // namespace WXN8_PlanData
