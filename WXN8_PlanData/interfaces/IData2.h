#pragma once

#include <memory>

namespace WXN8_PlanData {

class IParentChildCollection;

/** Second interface of a plan store: the plan's relationship groups. */
class IData2
{
public:
    virtual ~IData2() = default;

    virtual std::shared_ptr<IParentChildCollection> ParentChildCollection() = 0;
    virtual void setParentChildCollection(const std::shared_ptr<IParentChildCollection>& value) = 0;
};

} // namespace WXN8_PlanData
