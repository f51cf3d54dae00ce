#pragma once

namespace common {

namespace Permissions {

/** True: the system has user accounts and rights. */
bool IsWinNT();
/** True when the per-machine settings can be written (the "administrator" of this product). */
bool IsAdministrator();

} // namespace Permissions

} // namespace common
