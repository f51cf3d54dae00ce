#pragma once

#include <QtCore/QString>

class QWidget;

namespace Wxn8_SettingRZK {

class SetupPage;

/** A new page of that name (a plain page for a name the library has no page class for). */
SetupPage* createPage(const QString& name, QWidget* parent = nullptr);

} // namespace Wxn8_SettingRZK
