#pragma once

#include <QtCore/QtGlobal>

#include <memory>

namespace WXN8_PlanData {
class PlanData;
}

namespace Wxn8_WordWizards {

/** The running applications the wizard may take a source plan from, each with the plan it has open. */
class ApplicationPool
{
public:
    virtual ~ApplicationPool() = default;
    virtual qint32 Count() const = 0;
    /** The plan of the application at a 1-based position; null when it has none. */
    virtual std::shared_ptr<WXN8_PlanData::PlanData> PlanData(qint32 position) const = 0;
};

} // namespace Wxn8_WordWizards
