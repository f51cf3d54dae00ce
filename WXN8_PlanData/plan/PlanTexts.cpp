/*
 * Supplies the user-visible texts of the plan code: looks an id up in the resources, falls back to
 * the English wording passed in, and fills in the arguments.
 */
#include "WXN8_PlanData/plan/PlanTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData::PlanTexts {

namespace {

common::ResourcesGlobal& resourcesGlobal()
{
    static const int anchor = 0;
    // Built once, on first use, and shared by text and setResourceFolder.
    static common::ResourcesGlobal global = [] {
        common::ResourcesGlobal made(u"WXN8_PlanData"_s, common::ResourcesGlobal::moduleFolder(&anchor));
        made.setShareResources(true);
        return made;
    }();
    return global;
}

} // namespace

QString text(const QString& id, const QString& english, const QStringList& args)
{
    QString found = resourcesGlobal().GetResources()->ItemValue(id);
    if (found.isEmpty())
        found = english;
    // One pass, so that an argument holding "%2" stays as it is.
    QString result;
    for (qsizetype i = 0; i < found.size(); ++i) {
        // Placeholders have one digit, so "%12" is argument 1 followed by "2". With one argument,
        // "%1 %2" keeps its "%2", as does a percent sign at the end.
        const qsizetype number = i + 1 < found.size() ? found.at(i + 1).digitValue() : -1;
        if (found.at(i) == u'%' && number >= 1 && number <= args.size()) {
            result += args.at(number - 1);
            ++i;
        } else {
            result += found.at(i);
        }
    }
    return result;
}

void setResourceFolder(const QString& folder)
{
    // Acts on the shared object, so lookups made afterwards use the new folder.
    resourcesGlobal().setResourceFolder(folder);
    resourcesGlobal().setShareResources(true);
}

} // namespace WXN8_PlanData::PlanTexts
