#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class IcolCharts;
class IcolTables;

/**
 * One table set: the tables and charts that the store serves as `Tables` and `Charts`. It stores nothing of its
 * own; its element only wraps the tables.
 */
class TableSetItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
    Q_PROPERTY(qint32 Views READ Views)
public:
    Q_INVOKABLE explicit TableSetItem(QObject* parent = nullptr);
    ~TableSetItem() override;

    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    /** Empty until set. */
    std::shared_ptr<IcolTables> Tables() const { return m_tables; }
    void setTables(const std::shared_ptr<IcolTables>& value) { m_tables = value; }
    std::shared_ptr<IcolCharts> Charts() const { return m_charts; }
    void setCharts(const std::shared_ptr<IcolCharts>& value) { m_charts = value; }
    QVariant WxnID() const { return m_wxnId; }
    void setWxnID(const QVariant& value) { m_wxnId = value; }
    QString Title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    bool IsDirty() const { return m_isDirty; }
    void setIsDirty(bool value) { m_isDirty = value; }
    /** Nothing sets it. */
    qint32 Views() const { return 0; }
    /**
     * The `tablesetitem` element: empty `id` and `title`, then the tables at level 1 whatever `Level` is; the
     * charts are not written. Raises object variable not set (91) without a table collection.
     */
    QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1);
    /** A table set is never read back: changes nothing. */
    DeserXMLStatus Deserialize(const QVariant& SerialData);

private:
    QString m_id;
    std::shared_ptr<IcolTables> m_tables;
    std::shared_ptr<IcolCharts> m_charts;
    QVariant m_wxnId;
    QString m_title;
    bool m_isDirty = false;
};

} // namespace WXN8_PlanData
