/*
 * Serves a list of plans, fixed at construction, through the pool interface and shares ownership
 * of them.
 */
#pragma once

#include "Wxn8_WordWizards/ApplicationPool.h"

#include <QtCore/QList>

namespace Wxn8_WordWizards {

/** Applications given by the plans they have open, in order. */
class PlanListPool : public ApplicationPool
{
public:
    explicit PlanListPool(QList<std::shared_ptr<WXN8_PlanData::PlanData>> plans = {}) : m_plans(std::move(plans)) {}

    qint32 Count() const override { return qint32(m_plans.size()); }
    std::shared_ptr<WXN8_PlanData::PlanData> PlanData(qint32 position) const override
    {
        // Position 1 reads index 0; zero, negative positions and those past the end give null and
        // never reach at().
        return position >= 1 && position <= m_plans.size() ? m_plans.at(position - 1) : nullptr;
    }

private:
    QList<std::shared_ptr<WXN8_PlanData::PlanData>> m_plans;
};

} // namespace Wxn8_WordWizards
