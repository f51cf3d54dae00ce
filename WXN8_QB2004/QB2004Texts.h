#pragma once

#include <QtCore/QString>

namespace WXN8_QB2004::QB2004Texts {

/** A text of the library's resource file by group and id (an empty group: the top level). */
QString text(const QString& group, const QString& id);

} // namespace WXN8_QB2004::QB2004Texts
