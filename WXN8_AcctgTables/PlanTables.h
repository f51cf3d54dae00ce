#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_AcctgTables {

/** What the exchanges need of the open plan: a table's text by id, and a table batch handed back. */
class PlanTables
{
public:
    virtual ~PlanTables() = default;
    /** The table's `tableitem` text; raises when the plan has no such table. */
    virtual QString tableText(const QString& id) = 0;
    /** The ids of the plan's tables, in the plan's order. */
    virtual QStringList tableIds() = 0;
    /** Loads a `tables` batch (or one `tableitem`) into the plan; an empty or bad text changes nothing. */
    virtual void deserialize(const QString& text) = 0;
};

} // namespace WXN8_AcctgTables
