// installprograms: records the programs of a build in the machine settings, as an installer does.
//   installprograms BUILD_FOLDER
// Writes the full paths of the main program and the update manager (their "App Paths" values) and the main
// program's version ("Version" under the product key), which the launchers check.

#include "WXN8_Update/Engine/UpdateSettings.h"

#include "common/AppGlobal.h"
#include "common/RegAPI.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

bool record(const QString& program, const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isExecutable()) {
        std::fprintf(stderr, "installprograms: %s is not a program\n", qPrintable(path));
        return false;
    }
    return common::RegAPI::SetValue(common::RegAPI::Hive::Machine,
                                    WXN8_Update::UpdateSettings::appPathKey(program),
                                    QString(),
                                    file.absoluteFilePath(),
                                    common::RegAPI::String);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() != 1 || !QFileInfo(args.first()).isDir()) {
        std::fprintf(stderr, "usage: installprograms BUILD_FOLDER\n");
        return 2;
    }
    const QDir build(args.first());
    // The update manager is recorded when it was built; the launchers need only the main program.
    const QString manager = build.filePath(u"WXN8_Update/WXN8_Update"_s);
    const bool written = record(u"WXN8_App"_s, build.filePath(u"WXN8_App/WXN8_App"_s)) &&
                         (!QFileInfo::exists(manager) || record(u"Wxn8_Update"_s, manager)) &&
                         common::RegAPI::SetValue(common::RegAPI::Hive::Machine,
                                                  common::AppGlobal::ProductKey(),
                                                  u"Version"_s,
                                                  QStringLiteral(WXN8_VERSION),
                                                  common::RegAPI::String);
    if (!written) {
        std::fprintf(stderr, "installprograms: the machine settings were not written\n");
        return 1;
    }
    std::printf(
        "installprograms: recorded the programs of %s, version %s\n", qPrintable(build.absolutePath()), WXN8_VERSION);
    return 0;
}
