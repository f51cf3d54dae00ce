#include "platform/html/WebEngineSetup.h"

#include <QtCore/QCoreApplication>
#include <QtWebEngineCore/QWebEngineUrlScheme>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace platform::html {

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
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The page's answers to a synchronous call arrive through the engine's own timers and events. The GLib event
    // loop does not run a source again while it is being dispatched, so a wait that starts inside one (a timer,
    // a posted call) would never see them; Qt's own event loop has no such limit.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

QString engineVersion()
{
    return QString::fromLatin1(qWebEngineVersion()) + QStringLiteral(" (Chromium ") +
           QString::fromLatin1(qWebEngineChromiumVersion()) + u')';
}

} // namespace platform::html
