/*
 * Looks up the library's texts through a single ResourcesGlobal, which keeps the locale between
 * calls, while text() asks it for the resources anew each time.
 */
#include "Wxn8_Port/PortTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

using namespace Qt::StringLiterals;

namespace Wxn8_Port::PortTexts {

namespace {

common::ResourcesGlobal& global()
{
    // Its address lies inside this library, which lets moduleFolder find this library's folder
    // rather than the program's.
    static const int anchor = 0;
    static common::ResourcesGlobal instance(u"Port"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    return instance;
}

} // namespace

QString locale()
{
    return global().LocaleID();
}

void setLocale(const QString& localeId)
{
    global().setLocaleID(localeId);
}

QString libraryFolder()
{
    return global().LibraryFolder();
}

std::shared_ptr<common::Resources> load()
{
    return global().GetResources();
}

QString text(const QString& group, const QString& id)
{
    const auto resources = load();
    if (group.isEmpty())
        return resources->ItemValue(id);
    return resources->resources(group)->ItemValue(id);
}

QString title()
{
    return text(QString(), u"title"_s);
}

} // namespace Wxn8_Port::PortTexts
