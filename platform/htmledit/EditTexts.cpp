#include "platform/htmledit/EditTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

namespace platform::htmledit {

namespace {

const int anchor = 0;

common::ResourcesGlobal& resourcesGlobal()
{
    static common::ResourcesGlobal global = [] {
        common::ResourcesGlobal made(QStringLiteral("HtmlEdit"), common::ResourcesGlobal::moduleFolder(&anchor));
        made.setShareResources(true);
        return made;
    }();
    return global;
}

} // namespace

QString editText(const QString& id)
{
    const QString text = resourcesGlobal().GetResources()->ItemValue(id);
    return text.isEmpty() ? id : text;
}

} // namespace platform::htmledit
