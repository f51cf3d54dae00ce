#pragma once

#include <QtCore/QString>

namespace WXN8_PlanData {

/** The id of a relationship group, which is also the id of the outline built from it. */
class IParentChild2
{
public:
    virtual ~IParentChild2() = default;

    virtual QString ID() const = 0;
    virtual void setID(const QString& value) = 0;
};

} // namespace WXN8_PlanData
