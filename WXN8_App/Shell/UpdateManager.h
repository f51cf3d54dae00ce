#pragma once

#include <QtCore/QString>

namespace WXN8_App {

/** Where the update manager and its update queue are, and how the program starts it. */
namespace UpdateManager {

/** The queue folder: common data + "Quendral Software/8.0/Updates". */
QString updateFolder();
/** The update manager program: the machine's recorded path, else beside this program. */
QString programPath();
/** True when the update manager program exists and can be run. */
bool isInstalled();
/** Starts the update manager with the arguments (no shell); a failed start is not reported. */
void start(const QString& arguments);
/** Deletes the files of the queue folder (sub-folders stay); a missing folder is nothing to do. */
void clearUpdateFolder();

} // namespace UpdateManager
} // namespace WXN8_App
