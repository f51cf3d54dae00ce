#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_PlanData {

/** A linked object of a `LinkObject`; both members give an empty variant unless a class overrides them. */
class ILinkObjectLoad
{
public:
    virtual ~ILinkObjectLoad() = default;

    virtual QVariant Load(const QString& XMLstring)
    {
        Q_UNUSED(XMLstring);
        return QVariant();
    }
    virtual QVariant Save() { return QVariant(); }
};

} // namespace WXN8_PlanData
