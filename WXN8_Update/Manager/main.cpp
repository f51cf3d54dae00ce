// WXN8_Update: the update manager. One instance per user; a later start hands its command line to it and ends.
//   WXN8_Update [/show] [/shutdown] [/installupdates] [/id=EDITION] [/pid=PROCESS]

#include "WXN8_Update/Manager/SingleInstance.h"
#include "WXN8_Update/Manager/frmMain.h"

#include "common/StopSignals.h"
#include "platform/files/PrivateFolder.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// An unattended run (tests) names the window it would wait for and pictures it into WXN8_TEST_SCREENSHOTS.
bool reportWindow(QWidget& window)
{
    if (!qEnvironmentVariableIsSet("WXN8_TEST_ANSWERS") || !window.isVisible())
        return false;
    std::fprintf(stderr, "window %s\n", qPrintable(window.objectName()));
    const QString pictures = qEnvironmentVariable("WXN8_TEST_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        QEventLoop paint;
        QTimer::singleShot(300, &paint, &QEventLoop::quit);
        paint.exec();
        window.grab().save(QDir(pictures).filePath(u"WXN8_Update.png"_s));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    // Made before anything goes into the temporary folder: a request to stop ends the program as "/shutdown" does,
    // and the private folder goes with it.
    common::StopSignals sessionEnd({SIGTERM, SIGHUP, SIGINT});
    const QStringList commandLine = application.arguments().mid(1);
    if (WXN8_Update::SingleInstance::SendCommandLine(commandLine))
        return 0;

    WXN8_Update::SingleInstance instance;
    if (!instance.listen() && WXN8_Update::SingleInstance::SendCommandLine(commandLine))
        return 0;
    // What runs of this program and the main program that did not end cleanly left in the temporary folder.
    platform::files::PrivateFolder::removeStale(QDir::tempPath());
    WXN8_Update::frmMain window;
    QObject::connect(
        &window, &WXN8_Update::frmMain::ended, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&sessionEnd, &common::StopSignals::raised, &window, [&window] {
        window.RunCommandline({u"/shutdown"_s});
    });
    QObject::connect(&instance, &WXN8_Update::SingleInstance::commandLine, &window, [&window](const QStringList& line) {
        window.RunCommandline(line);
        reportWindow(window);
    });
    window.RunCommandline(commandLine);
    if (reportWindow(window))
        return 0;
    return application.exec();
}
