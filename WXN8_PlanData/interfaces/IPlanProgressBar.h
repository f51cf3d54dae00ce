#pragma once

#include <QtCore/QString>

namespace WXN8_PlanData {

/** What the store's collections call to report progress while they write. */
class IPlanProgressBar
{
public:
    virtual ~IPlanProgressBar() = default;

    virtual void ProgressBarChange(qint16 PercentComplete, qint32 IncrementNumber, const QString& Description) = 0;
};

} // namespace WXN8_PlanData
