/*
 * Gives access to one shared set of program texts, created on first use.
 */
#include "WXN8_App/Shell/AppResources.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::AppResources {

common::ResourcesGlobal& global()
{
    static common::ResourcesGlobal resources(u"App"_s);
    return resources;
}

QString text(const QString& group, const QString& id)
{
    const auto all = global().GetResources();
    const auto groupResources = all ? all->resources(group) : nullptr;
    // A missing resource set or group ends here as an empty text.
    return groupResources ? groupResources->ItemValue(id) : QString();
}

} // namespace WXN8_App::AppResources
