#pragma once

#include <QtCore/QStringList>

namespace WXN8_App {

/**
 * What the program calls each recent plan: its file name, and for plans of the same name the last folders of their
 * paths, as many as it takes to tell them apart.
 */
QStringList recentFileNames(const QStringList& paths);

} // namespace WXN8_App
