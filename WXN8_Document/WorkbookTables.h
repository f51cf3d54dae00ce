#pragma once

#include "WXN8_AcctgTables/PlanTables.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

namespace WXN8_Workbook {
class BookviewMaster;
}

namespace WXN8_Document {

/**
 * A plan's tables as its open workbook holds them: a plan kept in a document holds its tables' cells nowhere else.
 * Each table is read once and stands as read, or as handed back, until `write()`, so that two tables over the same
 * cells never move them twice; `write()` puts what was handed back into the workbook, after which the tables are read
 * from it again.
 */
class WorkbookTables : public WXN8_AcctgTables::PlanTables
{
public:
    explicit WorkbookTables(WXN8_Workbook::BookviewMaster& master) : m_master(master) {}

    QString tableText(const QString& id) override;
    QStringList tableIds() override;
    void deserialize(const QString& text) override;
    /** Writes the tables handed back into the workbook; false when there were none. */
    bool write();

private:
    WXN8_Workbook::BookviewMaster& m_master;
    QHash<QString, QString> m_handed; // each table's text as read, or as handed back
    QStringList m_changed;
};

} // namespace WXN8_Document
