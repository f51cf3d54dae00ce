#pragma once

#include "common/ResourcesGlobal.h"

#include <QtCore/QString>
#include <QtGui/QPixmap>

namespace WXN8_Review {

/** The library's resource settings: file "Review", beside the library. */
common::ResourcesGlobal& resourcesGlobal();

/** A top-level text of the library's resource file; empty when missing. */
QString resourceText(const QString& id);
/** The item `item` of the resource group `group`; empty when missing. */
QString resourceText(const QString& group, const QString& item);

/** The help file named by the last Init. */
QString helpFile();
void setHelpFile(const QString& path);

/** The pages' pictures: "success", "warning" and "info". */
QPixmap picture(const QString& name);

} // namespace WXN8_Review
