#include "platform/sheet/grid/GridResources.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

namespace platform::sheet::grid {

namespace {

const int anchor = 0;

common::ResourcesGlobal& resourcesGlobal()
{
    static common::ResourcesGlobal global = [] {
        common::ResourcesGlobal made(QStringLiteral("SheetGrid"), common::ResourcesGlobal::moduleFolder(&anchor));
        made.setShareResources(true);
        return made;
    }();
    return global;
}

} // namespace

QString gridText(const QString& id)
{
    const QString text = resourcesGlobal().GetResources()->ItemValue(id);
    return text.isEmpty() ? id : text;
}

} // namespace platform::sheet::grid
