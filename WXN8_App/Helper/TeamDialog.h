#pragma once

#include "platform/xml/XmlNode.h"

#include <functional>
#include <optional>

class QWidget;

namespace WXN8_App {

/**
 * The dialog in which the user edits the plan's team: it is given the `members` element and hands back the edited
 * one when the user confirms. The collaboration dialogs install the window; tests install a hook that answers.
 */
class TeamDialog
{
public:
    /** The edited `members` element, or nothing when the user cancelled. */
    using Hook = std::function<std::optional<platform::xml::XmlNode>(QWidget* owner, const platform::xml::XmlNode& members)>;

    static void setHook(Hook hook);
    /** Raises 429 while no dialog is installed. */
    static std::optional<platform::xml::XmlNode> ask(QWidget* owner, const platform::xml::XmlNode& members);
};

} // namespace WXN8_App
