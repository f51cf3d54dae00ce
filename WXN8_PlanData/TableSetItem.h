#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace WXN8_PlanData {

class IcolCharts;
class IcolTables;

/** One table set: the tables and charts that the store serves as `Tables` and `Charts`. */
class TableSetItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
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

private:
    QString m_id;
    std::shared_ptr<IcolTables> m_tables;
    std::shared_ptr<IcolCharts> m_charts;
};

} // namespace WXN8_PlanData
