/*
 * Looks up the library's texts and elements in one resource object, made on first use and shared
 * by later calls, with the caller's English wording as the fallback.
 */
#include "WXN8_Document/DocumentTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

using namespace Qt::StringLiterals;

namespace WXN8_Document::DocumentTexts {

namespace {

common::ResourcesGlobal& resourcesGlobal()
{
    // Only its address matters: it lies inside this library and so leads moduleFolder to the
    // library's folder.
    static const int anchor = 0;
    static common::ResourcesGlobal global = [] {
        common::ResourcesGlobal made(u"WXN8_Document"_s, common::ResourcesGlobal::moduleFolder(&anchor));
        made.setShareResources(true);
        return made;
    }();
    return global;
}

} // namespace

QString text(const QString& id, const QString& english, const QList<QPair<QString, QString>>& fills)
{
    QString found = resourcesGlobal().GetResources()->ItemValue(id);
    if (found.isEmpty())
        found = english;
    // Placeholders are also filled in the English fallback, one after another in list order.
    for (const auto& [placeholder, value] : fills)
        found.replace(placeholder, value);
    return found;
}

platform::xml::XmlNode node(const QString& id)
{
    return resourcesGlobal().GetResources()->item(id);
}

} // namespace WXN8_Document::DocumentTexts
