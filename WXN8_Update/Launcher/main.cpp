// Launcher: starts the main program on this launcher's edition, passing its own arguments on.
// The edition id and the least program version it needs are built in.

#include "WXN8_Update/Launcher/LaunchPlan.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString text(const QString& id)
{
    static const int anchor = 0;
    common::ResourcesGlobal global(u"Launcher"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    return global.GetResources()->ItemValue(id);
}

bool canShowWindows()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The refusal on standard error and, where a screen is, in an error box titled with the program's title.
int refuse(int argc, char** argv, const QString& message)
{
    std::fprintf(stderr, "Launcher: %s\n", qPrintable(message));
    if (!canShowWindows())
        return 1;
    QApplication application(argc, argv);
    QMessageBox box(QMessageBox::Critical, text(u"title"_s), message, QMessageBox::Ok);
    box.setObjectName(u"Launcher"_s);
    box.setTextFormat(Qt::PlainText);
    // WXN8_TEST_SCREENSHOTS (tests only): the box is pictured into that folder instead of waiting for a click.
    const QString pictures = qEnvironmentVariable("WXN8_TEST_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        box.show();
        QApplication::processEvents();
        box.grab().save(QDir(pictures).filePath(u"Launcher.png"_s));
        return 1;
    }
    if (QGuiApplication::platformName() != u"offscreen"_s)
        box.exec();
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine.append(QString::fromLocal8Bit(argv[i]));
    const auto plan = WXN8_Update::LaunchPlan::make(
        QStringLiteral(WXN8_LAUNCHER_EDITION), commandLine, QStringLiteral(WXN8_LAUNCHER_MINIMUM));
    if (plan.outcome != WXN8_Update::LaunchPlan::Outcome::Start)
        return refuse(argc, argv, text(plan.messageId()));

    // The main program takes this process's place: nothing waits for it, and its exit status is the launch's.
    std::vector<QByteArray> bytes;
    bytes.push_back(QFile::encodeName(plan.program));
    for (const QString& argument : plan.arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> arguments;
    for (QByteArray& argument : bytes)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    ::execv(arguments.front(), arguments.data());
    return refuse(argc, argv, text(u"cannotstart"_s).replace(u"#program#"_s, plan.program));
}
