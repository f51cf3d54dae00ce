#pragma once

namespace platform::html {

/**
 * What the browser layer needs before the application object exists: the `wxn` scheme, shared GL contexts and
 * an event loop in which the synchronous page calls can wait from anywhere.
 */
void prepareWebEngine();

} // namespace platform::html
