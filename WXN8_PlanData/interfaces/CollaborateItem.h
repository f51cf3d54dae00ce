#pragma once

#include <QtCore/QVariant>

namespace WXN8_PlanData {

/** Record of the type library; no code creates one. */
class CollaborateItem
{
public:
    QVariant ID;
    bool Dirty = false;
    qint16 State = 0;
};

} // namespace WXN8_PlanData
