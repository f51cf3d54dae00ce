#pragma once

#include <QtCore/QString>

namespace platform::html {

/**
 * What the browser layer needs before the application object exists: the `wxn` scheme, shared GL contexts and
 * an event loop in which the synchronous page calls can wait from anywhere.
 */
void prepareWebEngine();

/** The browser engine's version and that of the Chromium it is built on, as a person reads them. */
QString engineVersion();

} // namespace platform::html
