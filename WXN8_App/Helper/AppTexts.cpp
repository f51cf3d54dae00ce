/*
 * Looks up the main program's texts and locale through one shared settings object, built on the
 * first call and handed out by reference, so that changes made by one caller are seen by the
 * others.
 */
#include "WXN8_App/Helper/AppTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {
// Only its address is used, as a place inside this module from which moduleFolder can start.
const int anchor = 0;
}

common::ResourcesGlobal& appResources()
{
    static common::ResourcesGlobal global(u"App"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    return global;
}

QString appText(const QString& group, const QString& id)
{
    const auto resources = appResources().GetResources();
    if (!resources)
        return QString();
    const auto groupResources = resources->resources(group);
    return groupResources ? groupResources->ItemValue(id) : QString();
}

QString appLocale()
{
    const QString locale = appResources().LocaleID();
    return locale.isEmpty() ? u"en-us"_s : locale;
}

} // namespace WXN8_App
