#pragma once

#include <QtCore/QString>

namespace WXN8_Diag {

/** The diagnostics' texts ("Diag.xml" beside the library), by id. */
QString diagText(const QString& id);

} // namespace WXN8_Diag
