/*
 * Works out where the settings file of the user or machine scope lies and asks the matching
 * RegistryStore whether it can be written.
 */
#include "platform/settings/Registry.h"

#include "platform/settings/RegistryStore.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace platform::settings {

using namespace Qt::StringLiterals;

QString Registry::folder(Scope scope)
{
    // The environment variable wins over the standard location; one set to an empty text counts as
    // unset.
    const QString fromEnvironment =
        qEnvironmentVariable(scope == Scope::User ? "WXN8_USER_SETTINGS" : "WXN8_MACHINE_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);

    const QString base = QStandardPaths::writableLocation(scope == Scope::User ? QStandardPaths::GenericConfigLocation
                                                                               : QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return scope == Scope::User ? base + u"/Quendral Software"_s : base + u"/Quendral Software/machine"_s;
}

QString Registry::filePath(Scope scope)
{
    const QString dir = folder(scope);
    // An empty folder must stay empty here, or the path would become "/registry.ini" in the root
    // directory.
    return dir.isEmpty() ? QString() : dir + u"/registry.ini"_s;
}

bool Registry::isWritable(Scope scope)
{
    return RegistryStore::of(scope).probeWritable();
}

} // namespace platform::settings
