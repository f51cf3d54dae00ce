/*
 * Reads the limits for actions from the machine settings and answers whether a URL, program or
 * wizard class is allowed. A missing list reads as empty and allows nothing by itself; https
 * addresses and the built-in wizards do not depend on the lists.
 */
#include "WXN8_App/Actions/ActionPolicy.h"
#include "WXN8_App/Actions/HttpTransfer.h"

#include "platform/settings/RegistryKey.h"

#include <QtCore/QUrl>

namespace WXN8_App::Actions {

namespace {

QStringList listValue(const platform::settings::RegistryKey& key, const QString& name)
{
    const auto value = key.value(name);
    if (!value)
        return {};
    // Blank entries are dropped and the others trimmed: "a; ;b" gives "a" and "b".
    QStringList items;
    for (const QString& part : value->toText().split(u';', Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

} // namespace

QString ActionPolicy::settingsPath()
{
    return QStringLiteral("Software\\Quendral Software\\8.0\\Actions");
}

ActionPolicy ActionPolicy::fromMachineSettings()
{
    const platform::settings::RegistryKey key(platform::settings::Scope::Machine, settingsPath());
    ActionPolicy policy;
    policy.remoteHosts = listValue(key, QStringLiteral("RemoteHosts"));
    policy.launchPrograms = listValue(key, QStringLiteral("LaunchPrograms"));
    policy.wizardClasses = listValue(key, QStringLiteral("WizardClasses"));
    // A missing, non-numeric, zero or negative value leaves the default of 10000.
    if (const auto budget = key.value(QStringLiteral("ScriptBudget"))) {
        bool ok = false;
        const int ms = budget->toText().toInt(&ok);
        if (ok && ms > 0)
            policy.scriptBudgetMs = ms;
    }
    return policy;
}

bool ActionPolicy::allowsRemoteUrl(const QString& url) const
{
    if (!HttpTransfer::isWebUrl(url))
        return false;
    // Any https host passes, while an http host must be listed.
    const QUrl parsed(url);
    return parsed.scheme().compare(u"https", Qt::CaseInsensitive) == 0
        || remoteHosts.contains(parsed.host(), Qt::CaseInsensitive);
}

bool ActionPolicy::allowsProgram(const QString& program) const
{
    // The whole string must equal an entry apart from case, so listing a bare file name does not
    // allow a full path to it.
    return !program.isEmpty() && launchPrograms.contains(program, Qt::CaseInsensitive);
}

bool ActionPolicy::allowsWizard(const QString& className) const
{
    return !className.isEmpty() && (wizardClasses.contains(className, Qt::CaseInsensitive) ||
                                    builtInWizards().contains(className, Qt::CaseInsensitive));
}

const QStringList& ActionPolicy::builtInWizards()
{
    static const QStringList classes = {QStringLiteral("Wxn8_SettingRZK.Wizard")};
    return classes;
}

} // namespace WXN8_App::Actions
