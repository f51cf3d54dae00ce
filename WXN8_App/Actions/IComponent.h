#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_App::Actions {

/** The command contract of a pane that receives menu and tool-bar keys. The defaults are the neutral answers. */
class IComponent
{
public:
    virtual ~IComponent() = default;
    /** Carries out the command `key`; True, False (key not known) or Empty. No caller relies on the result. */
    virtual QVariant DoAction(const QString& key, const QVariant& info = QVariant())
    {
        Q_UNUSED(key);
        Q_UNUSED(info);
        return {};
    }
    /** Whether the command can run now; a key the pane does not know answers False. */
    virtual bool ActionAvailable(const QString& key)
    {
        Q_UNUSED(key);
        return false;
    }
};

} // namespace WXN8_App::Actions
