#pragma once

#include <QtCore/QString>

namespace platform::html {

/**
 * The script that every document of a browser gets, in the program's own script world: a table of handles for
 * the DOM objects that C++ holds, the calls behind them, and the reports (popup, script links) that go back
 * through console messages that begin with `token`.
 */
QString bridgeScript(const QString& token);

} // namespace platform::html
