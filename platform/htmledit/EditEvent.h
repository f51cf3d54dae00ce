#pragma once

namespace platform::htmledit {

/**
 * The current event of the editing surface, handed to the handlers of its signals by reference: a handler reads
 * it and may change it, and the surface acts on what the last handler left.
 */
struct EditEvent
{
    /** Key down: the key's virtual key code (13 Enter, 9 Tab, 65 A...). Key press: the character's code. A
     * handler that sets it to 0 drops the key; another value makes the surface take that key instead. */
    int keyCode = 0;
    bool shiftKey = false;
    bool ctrlKey = false;
    bool altKey = false;
    /** Mouse button: 1 left, 2 right, 4 middle. */
    int button = 0;
    /** Mouse position in the surface, in pixels. */
    int clientX = 0;
    int clientY = 0;
    /** Context menu: false suppresses the surface's own menu. */
    bool returnValue = true;
};

} // namespace platform::htmledit
