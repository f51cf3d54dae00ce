#pragma once

#include <QtCore/QString>

namespace WXN8_AppData {

/** A new, unused name in the process's private temporary folder; nothing is created under it. */
QString newTempName();

} // namespace WXN8_AppData
