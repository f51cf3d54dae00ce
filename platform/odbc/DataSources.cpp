/*
 * Walks the ODBC driver manager's list of data sources and returns their names, using an
 * environment handle that lives only for the one call. A failure part way ends the walk and
 * returns the names read so far.
 */
#include "platform/odbc/DataSources.h"

#include <sql.h>
#include <sqlext.h>

namespace platform::odbc {

QStringList DataSources::names()
{
    QStringList result;
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return result;
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);

    SQLCHAR name[1024];
    SQLCHAR description[1024];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    // A name that comes with information (success with info) is listed and the enumeration goes on.
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        const SQLRETURN status = SQLDataSources(environment,
                                                direction,
                                                name,
                                                sizeof name,
                                                &nameLength,
                                                description,
                                                sizeof description,
                                                &descriptionLength);
        // SQL_NO_DATA at the end of the list is not a success code, so it leaves the loop as an
        // error does.
        if (!SQL_SUCCEEDED(status))
            break;
        // The reported length may be that of the uncut name: 1500 is bounded to 1023, what fits
        // before the terminator.
        const qsizetype length = qBound(qsizetype(0), qsizetype(nameLength), qsizetype(sizeof name) - 1);
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(name), length);
        if (!text.trimmed().isEmpty())
            result.append(text);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return result;
}

} // namespace platform::odbc
