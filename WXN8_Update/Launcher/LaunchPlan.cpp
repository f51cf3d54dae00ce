/*
 * Decides from the machine's settings whether the main program can be started, and with which
 * arguments. The plan begins as NotInstalled, so a failed check of the program file returns it
 * untouched; messageId later turns the outcome into the id of the text to show.
 */
#include "WXN8_Update/Launcher/LaunchPlan.h"

#include "WXN8_Update/Engine/UpdateSettings.h"
#include "WXN8_Update/Engine/Versions.h"

#include "common/AppGlobal.h"
#include "common/RegAPI.h"

#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace WXN8_Update {

LaunchPlan LaunchPlan::make(const QString& editionId, const QStringList& commandLine, const QString& minimumVersion)
{
    using common::RegAPI::Hive;
    LaunchPlan plan;
    const QString path =
        common::RegAPI::GetValue(Hive::Machine, UpdateSettings::appPathKey(u"WXN8_App"_s), QString(), QString());
    const QFileInfo program(path);
    if (path.isEmpty() || program.fileName() != u"WXN8_App"_s || !program.isFile() || !program.isExecutable())
        return plan;
    const QString version = common::RegAPI::GetValue(Hive::Machine, common::AppGlobal::ProductKey(), u"Version"_s, {});
    // An empty or malformed version also fails atLeast, so it is reported as too old, not as
    // missing.
    if (!Versions::atLeast(version.trimmed(), minimumVersion)) {
        plan.outcome = Outcome::TooOld;
        return plan;
    }
    plan.outcome = Outcome::Start;
    plan.program = program.absoluteFilePath();
    plan.arguments = QStringList{u"/id="_s + editionId} + commandLine;
    return plan;
}

QString LaunchPlan::messageId() const
{
    switch (outcome) {
    case Outcome::NotInstalled:
        return u"notinstalled"_s;
    case Outcome::TooOld:
        return u"tooold"_s;
    case Outcome::Start:
        break;
    }
    return QString();
}

} // namespace WXN8_Update
