/*
 * Looks up texts in one resource set that is created on first use and then shared by later calls;
 * a resource set or group that is not found gives an empty string.
 */
#include "WXN8_QB2004/QB2004Texts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

using namespace Qt::StringLiterals;

namespace WXN8_QB2004::QB2004Texts {

namespace {

common::ResourcesGlobal& global()
{
    // Its address lies inside this library's own image, which lets moduleFolder work from the
    // library rather than the program.
    static const int anchor = 0;
    static common::ResourcesGlobal instance(u"QB2004"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    return instance;
}

} // namespace

QString text(const QString& group, const QString& id)
{
    const auto resources = global().GetResources();
    if (!resources)
        return QString();
    if (group.isEmpty())
        return resources->ItemValue(id);
    const auto inner = resources->resources(group);
    return inner ? inner->ItemValue(id) : QString();
}

} // namespace WXN8_QB2004::QB2004Texts
