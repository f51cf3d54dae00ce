#pragma once

#include <QtCore/QStringList>

namespace WXN8_App {

/** The program's entry: reads the command line, then launches an edition or shows the application manager. */
namespace Startup {

/** Runs start-up on the arguments after the program path. Launch errors are raised to the caller. */
void Main(const QStringList& arguments);

} // namespace Startup
} // namespace WXN8_App
