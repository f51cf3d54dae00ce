// installedition: registers an edition folder in the machine settings, as an installer does.
//   installedition [--if-missing] FOLDER
// Writes the template key (its folder as the default value) and, under the edition key, "InstallDir" and
// "Version". With --if-missing nothing is written when the template is registered at that folder already.

#include "WXN8_Template/Template.h"

#include "platform/com/ComError.h"
#include "platform/settings/RegistryKey.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString kBaseKey = u"Software\\Quendral Software\\8.0"_s;

// Returns the exit status 1, so that main can report and leave in one statement. Usage errors
// leave with 2 instead.
int fail(const QString& message)
{
    std::fprintf(stderr, "installedition: %s\n", qPrintable(message));
    return 1;
}

void say(const QString& message)
{
    std::printf("installedition: %s\n", qPrintable(message));
}

// An empty value name reads the key's default value, where the folder is stored. An unregistered
// template gives an empty string, which cannot equal the absolute path it is compared with.
QString registeredFolder(const QString& templateId)
{
    const auto value = platform::settings::RegistryKey(platform::settings::Scope::Machine, kBaseKey)
                           .subkey(templateId)
                           .value(QString());
    return value ? QDir::cleanPath(value->toText()) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Removing the flag wherever it stands lets it come before or after the folder. What remains
    // must be exactly one argument, and one with a leading dash counts as an unknown option.
    const bool ifMissing = args.removeAll(u"--if-missing"_s) > 0;
    if (args.size() != 1 || args.first().startsWith(u'-')) {
        std::fprintf(stderr, "usage: installedition [--if-missing] FOLDER\n");
        return 2;
    }
    const QFileInfo info(args.first());
    if (!info.isDir())
        return fail(u"%1 is not a folder"_s.arg(args.first()));
    // An absolute, cleaned path does not depend on the working directory and has the same form as
    // the result of registeredFolder, so the two can be compared as strings.
    const QString folder = QDir::cleanPath(info.absoluteFilePath());

    WXN8_Template::Template edition;
    if (!edition.Init(QString(), folder) || edition.ID().isEmpty())
        return fail(u"%1 holds no readable edition description (appdata.xml)"_s.arg(folder));
    // The ids become key names in the settings, so they are checked before the first lookup or
    // write that uses them.
    if (!WXN8_Template::Template::isSafeTemplateId(edition.ID()) ||
        !WXN8_Template::Template::isSafeTemplateId(edition.EditionID()))
        return fail(u"%1: the template id or edition id is not a plain name"_s.arg(folder));

    const QString seedPlan = edition.ResourceFile(u"default.xml"_s, true);
    if (seedPlan.isEmpty())
        return fail(u"%1 has no seed plan default.xml"_s.arg(folder));
    const QString seedWorkbook = u"default."_s + edition.WorkbookExtension();
    // Unlike the seed plan, a missing workbook does not stop the registration.
    if (edition.ResourceFile(seedWorkbook, true).isEmpty())
        say(u"warning: the seed workbook %1 is missing from %2; new plans cannot get their tables and charts "
            "until it is added"_s.arg(seedWorkbook, folder));

    // The comparison is case-sensitive, so the same folder spelled in another case is registered
    // again.
    if (ifMissing && registeredFolder(edition.ID()) == folder) {
        say(u"%1 is registered already"_s.arg(edition.ID()));
        return 0;
    }
    // A ComError from one of these writes skips the rest and ends with exit status 1.
    try {
        edition.Register();
        edition.SetSetting(false, u"InstallDir"_s, folder);
        edition.SetSetting(false, u"Version"_s, edition.Version());
    } catch (const com::ComError& error) {
        return fail(u"cannot write the machine settings (%1)"_s.arg(error.description()));
    }
    say(u"registered %1 (edition %2) at %3"_s.arg(edition.ID(), edition.EditionID(), folder));
    return 0;
}
