#pragma once

#include "platform/commandbar/ItemKind.h"

#include <QtCore/QString>

#include <span>

namespace platform::commandbar {
class CommandBar;
}

namespace WXN8_App::MenuBar {

/** One item of the menu strip: its depth (0 on the strip), key, kind, creation caption, shortcut and image. */
struct MenuEntry
{
    int level;
    const char16_t* key;
    platform::commandbar::ItemKind kind;
    const char16_t* caption = u"";
    const char16_t* shortcut = u"";
    const char16_t* image = u"";
};

/** One item of the tool bar with its width in pixels; `pressed` starts a toggle button pressed. */
struct ToolEntry
{
    const char16_t* key;
    platform::commandbar::ItemKind kind;
    const char16_t* caption;
    const char16_t* image;
    float width;
    bool pressed = false;
};

std::span<const MenuEntry> menuStripLayout();
std::span<const ToolEntry> toolBarLayout();

/** Adds the menus, the progress item, the gap and the How-do-I drop-down to an empty strip. */
void buildMenuStrip(platform::commandbar::CommandBar& strip);
/** Adds the buttons to an empty tool bar. */
void buildToolBar(platform::commandbar::CommandBar& toolBar);

/** Image keys the bars use, once each. */
QStringList imageKeys();

} // namespace WXN8_App::MenuBar
