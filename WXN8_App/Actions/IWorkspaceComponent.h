#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QVariant>

namespace WXN8_App::Actions {

/** The contract of a host that the workspace shows one at a time. The defaults are the neutral answers. */
class IWorkspaceComponent
{
public:
    virtual ~IWorkspaceComponent() = default;
    /** The template's general instructions for this kind of host. */
    virtual platform::xml::XmlNode DefaultBehavior() { return {}; }
    /** Instructions that belong to the shown item itself, or a null node. */
    virtual platform::xml::XmlNode CustomBehavior() { return {}; }
    /** With an item, shows it; with an empty variant, answers whether the page now shown may be left. */
    virtual bool ShowItem(const QVariant& item)
    {
        Q_UNUSED(item);
        return false;
    }
    /** The host's part of the How-do-I menu, or a null node. */
    virtual platform::xml::XmlNode HowDoI() { return {}; }
    virtual qint32 HelpID() { return 0; }
    /** True when the page view is to run the item's "onfirstfocus" event as the host gets the focus. */
    virtual bool IsFirstFocus() { return false; }
    virtual bool ShowContextHelp() { return false; }
    virtual bool HasChanged() { return false; }
};

} // namespace WXN8_App::Actions
