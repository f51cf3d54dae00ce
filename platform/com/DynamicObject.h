#pragma once

#include "platform/com/Dispatch.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace com {

/**
 * An object whose members are known only at run time (a script class instance, a dictionary). A QObject that
 * also derives from this is called through these members instead of its meta-object.
 */
class DynamicObject
{
public:
    virtual ~DynamicObject() = default;
    /** A member id >= 0 for a name (letter case ignored), or -1. The name "" asks for the default member. */
    virtual int memberId(const QString& name) const = 0;
    /** Calls a member; `args` are by reference (a callee may write them back). */
    virtual QVariant invokeMember(int memberId, Dispatch::CallType type, QVariantList& args) = 0;
    /** The items of For Each; raise ObjectRequired-like errors when the object has none. */
    virtual QVariantList enumerate() { return {}; }
    virtual bool isEnumerable() const { return false; }
};

} // namespace com
