/*
 * Gives a page its name as object name, under which derived pages find their resources, and a
 * white background.
 */
#include "Wxn8_SettingRZK/pages/SetupPage.h"

namespace Wxn8_SettingRZK {

SetupPage::SetupPage(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    // A child widget does not paint its window colour unless this is set.
    setAutoFillBackground(true);
}

} // namespace Wxn8_SettingRZK
