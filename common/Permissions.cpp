/*
 * Answers from a constant and from the settings store's Machine scope, not from account names.
 */
#include "common/Permissions.h"

#include "platform/settings/Registry.h"

namespace common::Permissions {

bool IsWinNT()
{
    return true;
}

bool IsAdministrator()
{
    return platform::settings::Registry::isWritable(platform::settings::Scope::Machine);
}

} // namespace common::Permissions
