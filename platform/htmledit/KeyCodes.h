#pragma once

namespace platform::htmledit {

/** The virtual key code of a Qt key (65 for A, 13 for Enter...); 0 when it has none. */
int virtualKeyCode(int qtKey, bool keypad = false);
/** The Qt key of a virtual key code; 0 when it has none. */
int qtKeyOfVirtualKey(int code);

} // namespace platform::htmledit
