#pragma once

namespace platform::html {

/** What the browser layer needs before the application object exists: the `wxn` scheme and shared GL contexts. */
void prepareWebEngine();

} // namespace platform::html
