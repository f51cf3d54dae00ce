/*
 * Gives a registry value's text; numbers print signed, so a stored ffffffff reads "-1".
 */
#include "platform/settings/RegistryValue.h"

namespace platform::settings {

QString RegistryValue::toText() const
{
    switch (type) {
    case String:
        return text;
    case Number:
        return QString::number(number);
    default:
        return {};
    }
}

} // namespace platform::settings
