#pragma once

#include <QtCore/QString>

namespace WXN8_HTMLViewer {

/** A name from page text reduced to a plain file name (no folders, not "." or ".."); empty when nothing is left. */
inline QString plainFileName(const QString& name)
{
    const QString plain = name.section(u'/', -1).section(u'\\', -1);
    return plain == u".." || plain == u"." ? QString() : plain;
}

} // namespace WXN8_HTMLViewer
