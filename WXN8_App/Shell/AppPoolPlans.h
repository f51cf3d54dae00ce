#pragma once

#include "Wxn8_WordWizards/ApplicationPool.h"

namespace WXN8_App {

/** The running applications of `AppPool`, as the content refresh sees them: each with the plan it has open. */
class AppPoolPlans : public Wxn8_WordWizards::ApplicationPool
{
public:
    qint32 Count() const override;
    std::shared_ptr<WXN8_PlanData::PlanData> PlanData(qint32 position) const override;
};

} // namespace WXN8_App
