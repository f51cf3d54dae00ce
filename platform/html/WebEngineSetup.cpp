#include "platform/html/WebEngineSetup.h"

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickWindow>
#include <QtWebEngineCore/QWebEngineProfile>
#include <QtWebEngineCore/QWebEngineUrlRequestJob>
#include <QtWebEngineCore/QWebEngineUrlScheme>
#include <QtWebEngineCore/QWebEngineUrlSchemeHandler>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace platform::html {

namespace {

// The X11 platform's choice of OpenGL integration, read when a first OpenGL context is asked for.
constexpr char kWindowSystemOpenGL[] = "QT_XCB_GL_INTEGRATION";

// "wxn:" addresses name actions, never content.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

} // namespace

void prepareWebEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QWebEngineUrlScheme scheme(QByteArrayLiteral("wxn"));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    // The views draw the engine's pages with Qt Quick's software renderer, and the window system's OpenGL stays
    // unloaded: the engine would otherwise make a shared OpenGL context while the application object is built,
    // which on a software OpenGL driver takes a fifth of a second and tens of megabytes. The setting is taken back
    // once the application runs, so that programs started from here keep theirs. A renderer named in
    // QT_QUICK_BACKEND is kept, with the shared context it needs.
    const QByteArray quickBackend = qgetenv("QT_QUICK_BACKEND");
    if (quickBackend.isEmpty() || quickBackend == "software") {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        if (qEnvironmentVariableIsEmpty(kWindowSystemOpenGL) && !QCoreApplication::instance()) {
            qputenv(kWindowSystemOpenGL, "none");
            // Start-up routines run last added first, before the engine's: the setting goes once events flow.
            qAddPreRoutine([] {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { qunsetenv(kWindowSystemOpenGL); }, Qt::QueuedConnection);
            });
        }
    } else {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
    // The page's answers to a synchronous call arrive through the engine's own timers and events. The GLib event
    // loop does not run a source again while it is being dispatched, so a wait that starts inside one (a timer,
    // a posted call) would never see them; Qt's own event loop has no such limit.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool sandboxed = !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") && !flags.contains("--no-sandbox");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags(flags, sandboxed));
}

QByteArray chromiumFlags(QByteArray flags, bool sandboxed)
{
    if (flags.contains("--renderer-process-limit") || flags.contains("--single-process"))
        return flags;
    if (!flags.isEmpty())
        flags += ' ';
    // The program's pages are its own and local: one renderer process serves them all, where the engine would start
    // one per page (50-80 MB each).
    flags += "--renderer-process-limit=1 --process-per-site";
    // The engine's two zygote processes (about 50 MB each) only fork sandboxed renderers; without the sandbox the
    // renderer starts on its own.
    if (!sandboxed)
        flags += " --no-zygote";
    return flags;
}

QWebEngineProfile* webProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile();
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->setSpellCheckEnabled(false);
        p->installUrlSchemeHandler(QByteArrayLiteral("wxn"), new RefusingSchemeHandler(p));
        return p;
    }();
    return profile;
}

QString engineVersion()
{
    return QString::fromLatin1(qWebEngineVersion()) + QStringLiteral(" (Chromium ") +
           QString::fromLatin1(qWebEngineChromiumVersion()) + u')';
}

} // namespace platform::html
