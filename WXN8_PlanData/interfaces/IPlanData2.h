#pragma once

#include <QtCore/QString>

#include <memory>

namespace WXN8_PlanData {

class OutlineCollection;

/**
 * Second interface of the plan object: its outlines and the plan setting that names the outline to show.
 * `OutlineCollection` is spelled with a small first letter here, since the class of that name is in scope.
 */
class IPlanData2
{
public:
    virtual ~IPlanData2() = default;

    virtual void setOutlineCollection(const std::shared_ptr<OutlineCollection>& value) = 0;
    virtual std::shared_ptr<OutlineCollection> outlineCollection() const = 0;
    virtual bool UsePlansettingOutlineSync() const = 0;
    virtual void setUsePlansettingOutlineSync(bool value) = 0;
    virtual QString PlanSettingOutlineID() const = 0;
    virtual void setPlanSettingOutlineID(const QString& value) = 0;
};

} // namespace WXN8_PlanData
