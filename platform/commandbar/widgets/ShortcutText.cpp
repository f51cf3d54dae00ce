#include "platform/commandbar/widgets/ShortcutText.h"

namespace platform::commandbar {

QKeySequence shortcutSequence(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QKeySequence sequence = QKeySequence::fromString(trimmed, QKeySequence::PortableText);
    // One shortcut per item: anything after the first key (or an unknown name) gives none.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return {};
    return sequence;
}

} // namespace platform::commandbar
