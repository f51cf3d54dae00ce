/*
 * Cuts a trailing bracketed foundry off font family names, and lists installed families once where
 * the cut names match regardless of case.
 */
#include "platform/draw/FontFamilies.h"

#include <QtGui/QFontDatabase>

namespace platform::draw {

QString plainFamily(const QString& name)
{
    const QString trimmed = name.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'[');
    // A bracket at index 0 is kept, so "[urw]" does not become an empty name.
    if (open <= 0 || !trimmed.endsWith(u']'))
        return trimmed;
    return trimmed.left(open).trimmed();
}

QStringList installedFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        const QString plain = plainFamily(family);
        if (!families.contains(plain, Qt::CaseInsensitive))
            families << plain;
    }
    return families;
}

} // namespace platform::draw
