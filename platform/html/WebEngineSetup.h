#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QWebEngineProfile;

namespace platform::html {

/**
 * What the browser layer needs before the application object exists: the `wxn` scheme, the views' renderer, an
 * event loop in which the synchronous page calls can wait from anywhere, and the engine's process model (unless
 * QTWEBENGINE_CHROMIUM_FLAGS already chooses one).
 */
void prepareWebEngine();

/**
 * The engine's flags: `flags` (as given in QTWEBENGINE_CHROMIUM_FLAGS) with the program's process model: one renderer
 * process for all pages, started without the zygote processes when the engine's sandbox is off.
 */
QByteArray chromiumFlags(QByteArray flags, bool sandboxed);

/** The program's one browser profile, for viewers and editors alike: nothing on disk, `wxn:` loads refused. */
QWebEngineProfile* webProfile();

/** The browser engine's version and that of the Chromium it is built on, as a person reads them. */
QString engineVersion();

} // namespace platform::html
