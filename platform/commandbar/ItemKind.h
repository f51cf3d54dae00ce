#pragma once

#include <QtCore/QtGlobal>

namespace platform::commandbar {

/**
 * What an item is and how a bar shows it. The numbers are the codes callers pass when they add items; a code
 * outside this list behaves as a command.
 */
enum class ItemKind : qint32 {
    ToolSeparator = 103,
    DropDownButton = 105,
    Menu = 107,
    Button = 109,
    ToggleButton = 110,
    CaptionButton = 112,
    Command = 200,
    CheckCommand = 201,
    CheckEntry = 202,
    SubMenu = 203,
    Separator = 204, // with a caption: a heading line
    Option = 205,    // one checked at a time among the options of one collection
    Progress = 308,
    ListEntry = 901, // an entry of a box, or a tab of a tab strip
    Label = 1002,
    Gap = 1104,
    EditBox = 1401,
    DropDownList = 1501, // a box the user may type into or pick an entry of
    FixedList = 1502,    // a box whose value is picked from its entries only
};

inline bool isSeparatorKind(ItemKind kind)
{
    return kind == ItemKind::ToolSeparator || kind == ItemKind::Separator;
}

/** Items whose sub-items drop down as a menu. */
inline bool opensMenu(ItemKind kind)
{
    return kind == ItemKind::DropDownButton || kind == ItemKind::Menu || kind == ItemKind::SubMenu;
}

inline bool isCheckableKind(ItemKind kind)
{
    return kind == ItemKind::ToggleButton || kind == ItemKind::CheckCommand || kind == ItemKind::CheckEntry ||
           kind == ItemKind::Option;
}

/** Items that hold a value the user types or picks. */
inline bool isBoxKind(ItemKind kind)
{
    return kind == ItemKind::EditBox || kind == ItemKind::DropDownList || kind == ItemKind::FixedList;
}

/** Items that never run a command when clicked. */
inline bool isPassiveKind(ItemKind kind)
{
    return isSeparatorKind(kind) || kind == ItemKind::Gap || kind == ItemKind::Label || kind == ItemKind::Progress;
}

} // namespace platform::commandbar
