#pragma once

#include <QtCore/QObject>

#include <memory>

namespace WXN8_Workbook {

class BuilderDialogs;
class ChartDefinitions;
class IBookviewMaster;
class Logistics;
class TableDefinitions;
class TableTemplates;

/**
 * Everything defined about one plan workbook: its table and chart definitions, logistics values and table
 * templates, each made (and bound to the master's workbook) on first use.
 */
class Builder : public QObject
{
    Q_OBJECT

public:
    explicit Builder(QObject* parent = nullptr);
    ~Builder() override;

    /** The collection, made and bound on first read; null when it could not be made or bound. */
    std::shared_ptr<ChartDefinitions> chartDefinitions();
    void setChartDefinitions(std::shared_ptr<ChartDefinitions> collection);
    std::shared_ptr<TableDefinitions> tableDefinitions();
    void setTableDefinitions(std::shared_ptr<TableDefinitions> collection);
    IBookviewMaster* BookviewMaster() const { return m_master; }
    void setBookviewMaster(IBookviewMaster* master) { m_master = master; }
    std::shared_ptr<Logistics> logistics();
    void setLogistics(std::shared_ptr<Logistics> collection);
    bool UseDialogs() const { return m_useDialogs; }
    void setUseDialogs(bool on) { m_useDialogs = on; }
    std::shared_ptr<TableTemplates> tableTemplates();
    void setTableTemplates(std::shared_ptr<TableTemplates> templates);
    void AttachMaster(IBookviewMaster* master) { m_master = master; }

    /** The dialogs that TableDefinitions.Add shows; the library's own dialogs unless replaced. */
    BuilderDialogs& dialogs();
    void setDialogs(std::shared_ptr<BuilderDialogs> dialogs) { m_dialogs = std::move(dialogs); }

private:
    IBookviewMaster* m_master = nullptr;
    std::shared_ptr<TableTemplates> m_tableTemplates;
    std::shared_ptr<TableDefinitions> m_tableDefinitions;
    std::shared_ptr<ChartDefinitions> m_chartDefinitions;
    std::shared_ptr<Logistics> m_logistics;
    std::shared_ptr<BuilderDialogs> m_dialogs;
    bool m_useDialogs = true;
};

} // namespace WXN8_Workbook
