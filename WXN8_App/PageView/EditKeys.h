#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace WXN8_HTMLViewer {
class HTMLViewer;
}

namespace WXN8_App::PageView {

/** The seven editing keys of the menu bar ("edit_copy" ...) carried out on a page viewer. */
class EditKeys
{
public:
    /** Whether the key (letter case ignored) can run now; False for a key that is not an editing key. */
    static bool available(WXN8_HTMLViewer::HTMLViewer& viewer, const QString& key);
    /** Runs an editing key and answers True (also when clear or cut was not possible); nullopt for other keys. */
    static std::optional<QVariant> run(WXN8_HTMLViewer::HTMLViewer& viewer, const QString& key);
};

} // namespace WXN8_App::PageView
