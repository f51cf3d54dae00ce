#pragma once

#include "common/ResourcesGlobal.h"

#include <QtCore/QString>
#include <QtGui/QPixmap>

namespace Wxn8_WordWizards {

/** The library's resource settings: file "WordWizards", beside the library. */
common::ResourcesGlobal& resourcesGlobal();

/** A text of the library's resource file; empty when missing. */
QString resourceText(const QString& id);
/** The item `item` of the resource group `group`. */
QString resourceText(const QString& group, const QString& item);

/** The mode page's pictures: "topic", "table" and "chart". */
QPixmap picture(const QString& name);

} // namespace Wxn8_WordWizards
