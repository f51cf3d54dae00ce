#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/DialogPrompts.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ScriptedPrompts.h"
#include "WXN8_App/Shell/Startup.h"

#include "WXN8_Template/TemplateHooks.h"
#include "platform/com/ComError.h"
#include "platform/html/WebEngineSetup.h"

#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>

namespace {

bool anyWindowShown()
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window->isVisible())
            return true;
    }
    return false;
}

// An unattended run (tests) names the windows it would wait for instead of waiting.
void reportWindows()
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window->isVisible())
            std::fprintf(stderr, "window %s\n", qPrintable(window->objectName()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    platform::html::prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quendral Software"));
    QApplication::setApplicationName(QStringLiteral("WXN8"));
    QApplication::setApplicationVersion(QStringLiteral("8.0"));
    QApplication::setWindowIcon(QIcon(QApplication::applicationDirPath() + QStringLiteral("/icons/app.ico")));

    // WXN8_TEST_ANSWERS (tests only) answers every prompt from a list and never waits for a window.
    const bool unattended = qEnvironmentVariableIsSet("WXN8_TEST_ANSWERS");
    WXN8_App::DialogPrompts dialogs;
    WXN8_App::ScriptedPrompts scripted(qEnvironmentVariable("WXN8_TEST_ANSWERS"));
    WXN8_App::ShellPrompts::install(unattended ? static_cast<WXN8_App::ShellPrompts*>(&scripted) : &dialogs);
    WXN8_Template::TemplateHooks::install(unattended ? static_cast<WXN8_Template::TemplateHooks*>(&scripted)
                                                     : &dialogs);

    WXN8_App::DesktopPanes::installMenuBar(WXN8_App::MenuBar::newMenuBar);
    WXN8_App::DesktopPanes::installDesktop(&WXN8_App::Desktop::frmMain::create);
    WXN8_App::DesktopPanes::installNavigator(
        [](QWidget* parent) { return new WXN8_App::Navigator::Navigator(parent); });

    int result = 0;
    try {
        WXN8_App::Startup::Main(QApplication::arguments().mid(1));
        if (unattended)
            reportWindows();
        else if (anyWindowShown())
            result = app.exec();
    } catch (const com::ComError& error) {
        const QString description =
            error.description().isEmpty() ? com::ComError::standardText(error.number()) : error.description();
        std::fprintf(stderr, "error %s\n", qPrintable(description));
        WXN8_App::ShellPrompts::current().Message(
            QStringLiteral("error"), description, WXN8_App::ShellPrompts::Icon::Critical);
        result = 1;
    }
    // Windows still open (an unattended run's) go before the browser engine shuts down.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows) {
        if (window && !window->parentWidget())
            delete window.data();
    }
    // Applications still in the pool end here, so their temporary folders go.
    WXN8_App::AppPool::Items().clear();
    WXN8_App::ShellPrompts::install(nullptr);
    WXN8_Template::TemplateHooks::install(nullptr);
    return result;
}
