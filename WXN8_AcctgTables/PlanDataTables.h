#pragma once

#include "WXN8_AcctgTables/PlanTables.h"

namespace WXN8_PlanData {
class PlanData;
}

namespace WXN8_AcctgTables {

/** The plan's tables reached through its store: `Data`, `tables(id)`, `Serialize`, and `Data.Deserialize`. */
class PlanDataTables : public PlanTables
{
public:
    explicit PlanDataTables(WXN8_PlanData::PlanData* plan) : m_plan(plan) {}

    QString tableText(const QString& id) override;
    QStringList tableIds() override;
    void deserialize(const QString& text) override;

private:
    WXN8_PlanData::PlanData* m_plan;
};

} // namespace WXN8_AcctgTables
