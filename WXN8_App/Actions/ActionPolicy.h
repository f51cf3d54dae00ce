#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_App::Actions {

/**
 * What content may reach outside the program, read from the machine settings under
 * "Software\Quendral Software\8.0\Actions": the http hosts "remote" may ask ("RemoteHosts"), the programs
 * "launchurl" may start ("LaunchPrograms"), the wizard classes "wizard" may create ("WizardClasses"), each a list
 * separated by ";", and the milliseconds a script runs before the user is asked to stop it ("ScriptBudget").
 * The wizards built into the program (the plan setup) are always allowed.
 */
struct ActionPolicy
{
    QStringList remoteHosts;
    QStringList launchPrograms;
    QStringList wizardClasses;
    int scriptBudgetMs = 10000;

    static ActionPolicy fromMachineSettings();
    static QString settingsPath();

    bool allowsRemoteUrl(const QString& url) const;
    bool allowsProgram(const QString& program) const;
    bool allowsWizard(const QString& className) const;
    static const QStringList& builtInWizards();
};

} // namespace WXN8_App::Actions
