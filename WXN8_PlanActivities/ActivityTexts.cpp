/*
 * Finds the localized text file in the library's own folder and hands its root element to a fresh
 * Resources object, which the caller shares. A missing or unreadable file still yields an object,
 * never null, so the windows can ask it for texts without a check.
 */
#include "WXN8_PlanActivities/ActivityTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanActivities::ActivityTexts {

std::shared_ptr<common::Resources> load(const QString& localeId)
{
    // Its address lies inside this library, which gives moduleFolder a point in the module whose
    // folder is wanted.
    static const int anchor = 0;
    common::ResourcesGlobal global(u"PlanActivities"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    global.setLocaleID(localeId);
    auto resources = std::make_shared<common::Resources>();
    resources->setLocaleID(localeId);
    // Only the plain form: this library ships no compressed resource file.
    const QString path = global.LocalizedFileName(global.LibraryFolder() + u"/PlanActivities.xml"_s);
    if (path.isEmpty())
        return resources;
    platform::xml::XmlDocument document;
    if (document.load(path))
        resources->setRoot(document.documentElement());
    return resources;
}

} // namespace WXN8_PlanActivities::ActivityTexts
