#include "platform/chart/ChartTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

namespace platform::chart {

namespace {

const int anchor = 0;

common::ResourcesGlobal& resourcesGlobal()
{
    static common::ResourcesGlobal global = [] {
        common::ResourcesGlobal made(QStringLiteral("ChartTexts"), common::ResourcesGlobal::moduleFolder(&anchor));
        made.setShareResources(true);
        return made;
    }();
    return global;
}

} // namespace

QString chartText(const QString& id)
{
    const QString text = resourcesGlobal().GetResources()->ItemValue(id);
    return text.isEmpty() ? id : text;
}

} // namespace platform::chart
