#pragma once

#include <QtCore/QStringList>

namespace platform::odbc {

/** The data sources the driver manager knows: the user's and the machine's, in the driver manager's order. */
class DataSources
{
public:
    /** Names of every data source; empty when the driver manager cannot be reached. */
    static QStringList names();
};

} // namespace platform::odbc
