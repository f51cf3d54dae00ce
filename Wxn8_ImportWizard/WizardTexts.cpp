/*
 * Looks up the wizard's texts in one resource object that global() builds on first use and the
 * functions here share. A locale set through setLocale() therefore applies to the lookups that
 * follow, whichever page makes them.
 */
#include "Wxn8_ImportWizard/WizardTexts.h"

#include "Wxn8_Port/PortLibrary.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

using namespace Qt::StringLiterals;

namespace Wxn8_ImportWizard::WizardTexts {

namespace {

common::ResourcesGlobal& global()
{
    // Its address lies inside the module that holds this code, which gives moduleFolder()
    // something to locate the folder by.
    static const int anchor = 0;
    static common::ResourcesGlobal instance(u"ImportWizard"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    return instance;
}

} // namespace

void setLocale(const QString& localeId)
{
    global().setLocaleID(localeId);
}

QString locale()
{
    return global().LocaleID();
}

QString libraryFolder()
{
    return global().LibraryFolder();
}

// An empty group cannot be passed on as a group name, so it selects the top level, where title()
// finds its text.
QString text(const QString& group, const QString& id)
{
    const auto resources = global().GetResources();
    if (group.isEmpty())
        return resources->ItemValue(id);
    return resources->resources(group)->ItemValue(id);
}

QString text(const QString& group, const QString& inner, const QString& id)
{
    return global().GetResources()->resources(group)->resources(inner)->ItemValue(id);
}

QString title()
{
    return text(QString(), u"title"_s);
}

void inform(const QString& group, const QString& id)
{
    QString caption = title();
    Wxn8_Port::PortLibrary::ShowMessage(text(group, id), Wxn8_Port::PortLibrary::Information, caption);
}

} // namespace Wxn8_ImportWizard::WizardTexts
