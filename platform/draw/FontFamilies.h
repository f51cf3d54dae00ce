#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::draw {

/** The font family a name stands for, without the "[foundry]" that Qt appends where two foundries share a family:
 *  the name pages, documents and settings know the face by. */
QString plainFamily(const QString& name);

/** The families this machine has, each once and by its plain name, in the order Qt gives them. */
QStringList installedFamilies();

} // namespace platform::draw
