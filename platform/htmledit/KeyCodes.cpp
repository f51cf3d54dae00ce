/*
 * Translates between Qt keys and virtual key codes, by arithmetic where the codes run in sequence
 * and by one shared table for the rest. Both directions give 0 for a key they do not know. The way
 * back is not exact, since several Qt keys can share a code.
 */
#include "platform/htmledit/KeyCodes.h"

#include <Qt>

#include <array>
#include <utility>

namespace platform::htmledit {

namespace {

// Keys whose codes do not follow from letters, digits and function keys.
constexpr std::array<std::pair<int, int>, 32> kKeys{{
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},         {Qt::Key_Return, 13},        {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},        {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},           {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},     {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},         {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},     {Qt::Key_End, 35},        {Qt::Key_Home, 36},          {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},           {Qt::Key_Right, 39},      {Qt::Key_Down, 40},          {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},       {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187},        {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},       {Qt::Key_Period, 190},    {Qt::Key_Slash, 191},        {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
}};

} // namespace

int virtualKeyCode(int qtKey, bool keypad)
{
    if (keypad) {
        // Keypad digits have codes of their own: keypad 5 gives 96 + 5 = 101, while the 5 of the
        // main row gives 53.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    // Qt numbers letters and digits by their ASCII capitals, which are the virtual key codes too.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // Qt reports Shift+Tab as a key of its own, but the virtual key is still Tab.
    if (qtKey == Qt::Key_Backtab)
        return 9;
    for (const auto& [key, code] : kKeys) {
        if (key == qtKey)
            return code;
    }
    return 0;
}

int qtKeyOfVirtualKey(int code)
{
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return code;
    if (code >= 112 && code < 112 + 24)
        return Qt::Key_F1 + (code - 112);
    // The first match wins, so 13 gives Key_Return and not Key_Enter. Keypad codes such as 101 are
    // not in the table and give 0.
    for (const auto& [key, known] : kKeys) {
        if (known == code)
            return key;
    }
    return 0;
}

} // namespace platform::htmledit
