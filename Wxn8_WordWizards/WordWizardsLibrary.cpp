/*
 * Serves the module's texts and pictures from one settings object and one icon set, each set up on
 * first use.
 */
#include "Wxn8_WordWizards/WordWizardsLibrary.h"

#include "common/Resources.h"

using namespace Qt::StringLiterals;

// Stays outside the namespaces, because Q_INIT_RESOURCE declares its function where it is used.
static void initWordWizardsIcons()
{
    Q_INIT_RESOURCE(Wxn8_WordWizards_icons);
}

namespace Wxn8_WordWizards {

namespace {
// Only its address counts, as the argument to moduleFolder.
const int anchor = 0;
}

common::ResourcesGlobal& resourcesGlobal()
{
    static common::ResourcesGlobal global(u"WordWizards"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    return global;
}

QString resourceText(const QString& id)
{
    return resourcesGlobal().GetResources()->ItemValue(id);
}

QString resourceText(const QString& group, const QString& item)
{
    return resourcesGlobal().GetResources()->resources(group)->ItemValue(item);
}

QPixmap picture(const QString& name)
{
    // The static makes the registration run once, before the first pixmap is looked up.
    static const bool loaded = (initWordWizardsIcons(), true);
    Q_UNUSED(loaded);
    return QPixmap(u":/Wxn8_WordWizards/icons/"_s + name + u"-32.png"_s);
}

} // namespace Wxn8_WordWizards
