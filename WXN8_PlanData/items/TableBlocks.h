#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class TableBlockItem;

/** The data blocks of one table, keyed by block id, with the table's `columns` and `styles` elements. */
class TableBlocks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 Count READ Count)
public:
    Q_INVOKABLE explicit TableBlocks(QObject* parent = nullptr);
    ~TableBlocks() override;

    QVariant TableID;

    /** Raises 457 when the key is held already. */
    QVariant Add(const QVariant& Key, std::shared_ptr<TableBlockItem>& objNewMember);
    /** By key (any case) or position from 1; raises 5 or 9 when there is none. */
    std::shared_ptr<TableBlockItem> Item(const QVariant& vntIndexKey) const;
    qint32 Count() const;
    void Remove(const QVariant& vntIndexKey);
    QList<std::shared_ptr<TableBlockItem>> NewEnum() const;
    QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1);
    /** Adds the blocks of a `tableblocks` element (or one `block`); later blocks replace same-id ones. */
    DeserXMLStatus Deserialize(const QVariant& SerialData);
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    /** The held `styles` element, made empty on first use. */
    QVariant Styles();
    void setStyles(const QVariant& value);
    QVariant Columns();
    void setColumns(const QVariant& value);

private:
    void readBlock(const platform::xml::XmlNode& element);

    com::KeyedCollection<std::shared_ptr<TableBlockItem>> m_blocks;
    platform::xml::XmlNode m_styles;
    platform::xml::XmlNode m_columns;
};

/** Declared conversion contract between `tableblocks` elements and blocks; its own members do nothing. */
class ITableBlocks
{
public:
    virtual ~ITableBlocks() = default;
    virtual std::shared_ptr<TableBlocks> GetTableBlocks(platform::xml::XmlNode& nodeTableBlocks);
    virtual QString GetSerializedTableBlocks(platform::xml::XmlNode& nodeTableBlocks, qint16 Level = 1);
    virtual platform::xml::XmlNode SaveSerializedTableBlocks(const QString& SerialData);
    virtual platform::xml::XmlNode SaveTableBlocks(std::shared_ptr<TableBlocks>& oTableBlocks);
};

} // namespace WXN8_PlanData
