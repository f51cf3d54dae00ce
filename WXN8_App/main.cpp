#include "WXN8_App/Collaborate/CollaborateTexts.h"
#include "WXN8_App/Collaborate/frmCollaborate.h"
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Options/OptionHooks.h"
#include "WXN8_App/PageView/frmPropsItem.h"
#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/DialogPrompts.h"
#include "WXN8_App/Shell/ScriptedPrompts.h"
#include "WXN8_App/Shell/SessionEnd.h"
#include "WXN8_App/Shell/Startup.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Template/TemplateHooks.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebBrowser.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtWebEngineWidgets/QWebEngineView>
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

// An unattended run (tests) names the windows it would wait for instead of waiting, and the address of each page
// they show once it has loaded.
void reportWindow(QWidget* window)
{
    std::fprintf(stderr, "window %s\n", qPrintable(window->objectName()));
    const QString pictures = qEnvironmentVariable("WXN8_TEST_SCREENSHOTS");
    const QPointer<QWidget> shown(window);
    QList<QPointer<platform::html::WebBrowser>> browsers;
    for (platform::html::WebBrowser* browser : window->findChildren<platform::html::WebBrowser*>())
        browsers << browser;
    for (const QPointer<platform::html::WebBrowser>& browser : browsers) {
        if (!shown || !browser || !browser->isVisible())
            continue;
        browser->waitWhileBusy(10000);
        if (!shown || !browser)
            continue;
        QString text;
        try {
            if (const auto body = browser->document()->object(QStringLiteral("body")))
                text = com::CStr(body->get(QStringLiteral("innerText"))).simplified().left(80);
        } catch (const com::ComError&) {
        }
        if (!shown || !browser)
            continue;
        std::fprintf(stderr,
                     "page %s %s | %s\n",
                     qPrintable(shown->objectName()),
                     qPrintable(browser->view()->url().toString()),
                     qPrintable(text));
    }
    // WXN8_TEST_SCREENSHOTS (tests only): a folder that receives a picture of each window named, taken once
    // its pages have had time to paint.
    if (!pictures.isEmpty() && shown) {
        QEventLoop paint;
        QTimer::singleShot(700, &paint, &QEventLoop::quit);
        paint.exec();
        if (shown)
            shown->grab().save(pictures + u'/' + shown->objectName() + QStringLiteral(".png"));
    }
}

void reportWindows()
{
    // Reporting runs event loops, in which a window of the list may be deleted: each is checked before its turn.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows) {
        if (window && window->isVisible())
            reportWindow(window);
    }
}

/**
 * In an unattended run, a window shown modally (a print preview) would wait for a user: once it has been open
 * and quiet for a while, it is named like the windows left open and closed. A window that says it is busy (the
 * wait window while a document is built) closes by itself and is left alone.
 */
void closeModalWindowsWhenQuiet(QTimer& timer)
{
    static QPointer<QWidget> seen;
    static int quietTicks = 0;
    QObject::connect(&timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal != seen || modal->property("busy").toBool()) {
            seen = modal;
            quietTicks = 0;
            return;
        }
        if (++quietTicks < 4)
            return;
        reportWindow(modal);
        modal->close();
        seen = nullptr;
        quietTicks = 0;
    });
    timer.start(250);
}

// WXN8_TEST_ACTIONS (tests only): an element whose children run as actions in the running edition, as a user's
// commands would.
void runTestActions()
{
    const QString xml = qEnvironmentVariable("WXN8_TEST_ACTIONS");
    if (xml.isEmpty() || WXN8_App::AppPool::Items().count() == 0)
        return;
    platform::xml::XmlDocument actions;
    if (!actions.loadXML(xml)) {
        std::fprintf(stderr, "error unreadable test actions\n");
        return;
    }
    // Held here: an action may end the application.
    const std::shared_ptr<WXN8_App::Application> application = WXN8_App::AppPool::Items().at(0);
    // Each action's time is told, so that a script can measure how long a user's command keeps the program busy.
    for (const platform::xml::XmlNode& action : actions.documentElement().childNodes()) {
        if (!action.isElement())
            continue;
        QElapsedTimer spent;
        spent.start();
        application->RunActions(platform::xml::XmlNodeList(QList<platform::xml::XmlNode>{action}));
        std::fprintf(stderr,
                     "action %s %lld ms\n",
                     qPrintable(action.attribute(QStringLiteral("type"))),
                     static_cast<long long>(spent.elapsed()));
        std::fflush(stderr);
    }
    std::fprintf(stderr, "actions done\n");
    std::fflush(stderr);
}

// A desktop program needs a display: without one it says so instead of running where nobody sees it. A platform
// chosen on purpose (the tests choose "offscreen") is left to Qt.
bool hasDisplay(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (!hasDisplay(argc, argv)) {
        std::fprintf(
            stderr, "%s\n", qPrintable(WXN8_App::appText(QStringLiteral("startup"), QStringLiteral("nodisplay"))));
        return 2;
    }
    platform::html::prepareWebEngine();
    QApplication app(argc, argv);
    // The end of the desktop session and a request to stop end the program as a close does.
    WXN8_App::SessionEnd sessionEnd;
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
    WXN8_App::Publish::install();
    // The import and collaboration windows are shown as the program's other dialogs are (answered in a test run).
    WXN8_App::Collaborate::frmCollaborate::install();
    const auto showDialog = [](QDialog& dialog) {
        WXN8_App::ShellPrompts::current().ShowDialog(dialog.objectName(), dialog);
    };
    WXN8_App::Collaborate::setModalRunner(showDialog);
    Wxn8_Port::PortLibrary::setModalRunner(showDialog);
    Wxn8_SettingRZK::SetupHooks::setModalRunner(showDialog);

    // The item property dialogs are shown by the prompts; an unattended run answers them and the option questions.
    WXN8_App::PageView::frmPropsItem::setModalRunner(
        [](const QString& id, QDialog& dialog) { WXN8_App::ShellPrompts::current().ShowDialog(id, dialog); });
    if (unattended) {
        WXN8_App::Options::setOptionQuestion([&scripted](const QString& title, const QString& text) {
            return scripted.Confirm(title, text, WXN8_App::ShellPrompts::Icon::Question);
        });
    }

    if (unattended) {
        // The plan document's boxes and the file dialogs take their answers from the same list.
        WXN8_Document::DocumentHooks::current().message = [&scripted](const WXN8_Document::MessageRequest& request) {
            using WXN8_Document::MessageAnswer;
            using Buttons = WXN8_Document::MessageRequest::Buttons;
            switch (request.buttons) {
            case Buttons::YesNo:
                return scripted.Question(request.id, request.text) ? MessageAnswer::Yes : MessageAnswer::No;
            case Buttons::OkCancel:
                return scripted.Confirm(request.id, request.text, WXN8_App::ShellPrompts::Icon::None)
                           ? MessageAnswer::Ok
                           : MessageAnswer::Cancel;
            case Buttons::Ok:
                break;
            }
            scripted.Message(request.id, request.text, WXN8_App::ShellPrompts::Icon::None);
            return MessageAnswer::Ok;
        };
        WXN8_Workbook::EditorHooks::current().message = [&scripted](const WXN8_Workbook::EditorMessage& message) {
            using WXN8_Workbook::EditorAnswer;
            const QString id = message.id.isEmpty() ? QStringLiteral("tableeditor") : message.id;
            switch (message.buttons) {
            case WXN8_Workbook::EditorMessage::Buttons::YesNo:
                return scripted.Question(id, message.prompt) ? EditorAnswer::Yes : EditorAnswer::No;
            case WXN8_Workbook::EditorMessage::Buttons::OkCancel:
                return scripted.Confirm(id, message.prompt, WXN8_App::ShellPrompts::Icon::None) ? EditorAnswer::Ok
                                                                                                : EditorAnswer::Cancel;
            case WXN8_Workbook::EditorMessage::Buttons::Ok:
                break;
            }
            scripted.Message(id, message.prompt, WXN8_App::ShellPrompts::Icon::None);
            return EditorAnswer::Ok;
        };
        Wxn8_SettingRZK::SetupHooks::setQuestion(
            [&scripted](QWidget*, const QString&, const QString& text, Wxn8_SettingRZK::SetupHooks::Buttons buttons) {
                using Answer = Wxn8_SettingRZK::SetupHooks::Answer;
                if (buttons == Wxn8_SettingRZK::SetupHooks::Buttons::OkCancel)
                    return scripted.Confirm(QStringLiteral("setup_leave"), text, WXN8_App::ShellPrompts::Icon::None)
                               ? Answer::Ok
                               : Answer::Cancel;
                switch (scripted.YesNoCancel(QStringLiteral("setup_keep"), text)) {
                case WXN8_App::ShellPrompts::Reply::Yes:
                    return Answer::Yes;
                case WXN8_App::ShellPrompts::Reply::Cancel:
                    return Answer::Cancel;
                default:
                    return Answer::No;
                }
            });
        WXN8_App::FileDialogs::setHook([&scripted](const WXN8_App::FileDialogs::Request& request) {
            const QString answer = scripted.FileName(request.save ? QStringLiteral("save") : QStringLiteral("open"));
            return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
        });
    }

    QTimer modalWatch;
    if (unattended)
        closeModalWindowsWhenQuiet(modalWatch);

    int result = 0;
    try {
        WXN8_App::Startup::Main(QApplication::arguments().mid(1));
        if (unattended && anyWindowShown() && qEnvironmentVariableIsSet("WXN8_TEST_ACTIONS")) {
            // The actions run inside the event loop, as a user's commands do; windows still open afterwards are
            // named and closed, while actions that close the last window end the loop by themselves.
            QTimer::singleShot(0, [&result] {
                try {
                    runTestActions();
                } catch (const com::ComError& error) {
                    std::fprintf(stderr, "error %s\n", qPrintable(error.description()));
                    result = 1;
                }
                if (anyWindowShown() || result != 0) {
                    reportWindows();
                    QApplication::exit(result);
                }
            });
            const int loop = app.exec();
            result = result != 0 ? result : loop;
        } else if (unattended) {
            runTestActions();
            reportWindows();
        } else {
            runTestActions();
            if (anyWindowShown() && !WXN8_App::SessionEnd::requested())
                result = app.exec();
        }
    } catch (const com::ComError& error) {
        const QString description =
            error.description().isEmpty() ? com::ComError::standardText(error.number()) : error.description();
        std::fprintf(stderr, "error %s\n", qPrintable(description));
        WXN8_App::ShellPrompts::current().Message(
            QStringLiteral("error"), description, WXN8_App::ShellPrompts::Icon::Critical);
        result = 1;
    }
    if (WXN8_App::SessionEnd::requested())
        WXN8_App::SessionEnd::closeApplications();
    // Applications still in the pool end first: their plans close and their main windows unload.
    const QList<std::shared_ptr<WXN8_App::Application>> running = WXN8_App::AppPool::Items().items();
    for (const auto& application : running) {
        bool cancel = false;
        try {
            application->ExitApp(cancel, true, false);
        } catch (const com::ComError& error) {
            std::fprintf(stderr, "error %s\n", qPrintable(error.description()));
        }
    }
    // An application that ended inside the event loop is released by a call still waiting there.
    QCoreApplication::sendPostedEvents();
    // Windows still open (an unattended run's) go before the browser engine shuts down; the applications
    // themselves, and with them their temporary folders, go last.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows) {
        if (window && !window->parentWidget())
            delete window.data();
    }
    WXN8_App::AppPool::Items().clear();
    WXN8_App::ShellPrompts::install(nullptr);
    WXN8_Template::TemplateHooks::install(nullptr);
    WXN8_Document::DocumentHooks::reset();
    WXN8_App::FileDialogs::setHook({});
    return result;
}
