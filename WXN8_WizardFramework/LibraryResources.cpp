/*
 * Keeps the library's resource settings and help file path as function-local statics, each built
 * on first use and then shared by the whole process.
 */
#include "WXN8_WizardFramework/LibraryResources.h"

#include "common/Resources.h"

namespace WXN8_WizardFramework {

namespace {
// Only its address matters: moduleFolder receives it to find the folder.
const int anchor = 0;

QString& helpFileValue()
{
    static QString value;
    return value;
}
} // namespace

common::ResourcesGlobal& resourcesGlobal()
{
    static common::ResourcesGlobal global(QStringLiteral("WizardFramework"),
                                          common::ResourcesGlobal::moduleFolder(&anchor));
    return global;
}

QString resourceText(const QString& id)
{
    return resourcesGlobal().GetResources()->ItemValue(id);
}

QString helpFile()
{
    return helpFileValue();
}

void setHelpFile(const QString& path)
{
    helpFileValue() = path;
}

} // namespace WXN8_WizardFramework
