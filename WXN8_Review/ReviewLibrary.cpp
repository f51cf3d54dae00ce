/*
 * Supplies review pages with texts, pictures and the help file path. The resource settings and the
 * path are created on first use and then shared by all callers; the path is empty until
 * setHelpFile is called.
 */
#include "WXN8_Review/ReviewLibrary.h"

#include "common/Resources.h"

#include <QtCore/QHash>

using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE has to be used outside any namespace.
static void initReviewIcons()
{
    Q_INIT_RESOURCE(WXN8_Review_icons);
}

namespace WXN8_Review {

namespace {
// Its address, not its value, tells moduleFolder which library to look for.
const int anchor = 0;

QString& helpFileValue()
{
    static QString value;
    return value;
}
} // namespace

common::ResourcesGlobal& resourcesGlobal()
{
    static common::ResourcesGlobal global(u"Review"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    return global;
}

QString resourceText(const QString& id)
{
    return resourcesGlobal().GetResources()->ItemValue(id);
}

QString resourceText(const QString& group, const QString& item)
{
    return resourcesGlobal().GetResources()->resources(group)->ItemValue(item);
}

QString helpFile()
{
    return helpFileValue();
}

void setHelpFile(const QString& path)
{
    helpFileValue() = path;
}

QPixmap picture(const QString& name)
{
    // The static initializer registers the icons once, before the first lookup below.
    static const bool loaded = (initReviewIcons(), true);
    Q_UNUSED(loaded);
    return QPixmap(u":/WXN8_Review/icons/"_s + name + u"-32.png"_s);
}

} // namespace WXN8_Review
