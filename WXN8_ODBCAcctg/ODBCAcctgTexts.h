#pragma once

#include <QtCore/QString>

namespace WXN8_ODBCAcctg {

/** A text of the library's resource file ODBCAcctg.xml. */
QString odbcAcctgText(const QString& id);

} // namespace WXN8_ODBCAcctg
