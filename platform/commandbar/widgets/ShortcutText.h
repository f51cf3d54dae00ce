#pragma once

#include <QtCore/QString>
#include <QtGui/QKeySequence>

namespace platform::commandbar {

/** The key sequence of a shortcut text such as "Ctrl+Shift+P", "F9", "Del" or "Alt+Left"; empty when the text
 * names no key. */
QKeySequence shortcutSequence(const QString& text);

} // namespace platform::commandbar
