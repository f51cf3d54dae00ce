/*
 * Makes, holds and ends one ODBC connection. open() builds the environment and connection handles
 * in a local holder and moves it into the object only once the log-in has succeeded, so a raise on
 * the way frees what was allocated and leaves the object closed. close() and the destructor drop
 * that holder, whose own destructor disconnects and frees.
 */
#include "platform/odbc/OdbcConnection.h"

#include "platform/com/ComError.h"
#include "platform/odbc/detail/Diagnostics.h"

#include <sql.h>
#include <sqlext.h>

namespace platform::odbc {

namespace {

using detail::kSource;

} // namespace

struct OdbcConnection::Handles
{
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    bool connected = false;

    ~Handles()
    {
        // ODBC needs this order: disconnect, free the connection, then free the environment it was
        // allocated from.
        if (connected)
            SQLDisconnect(connection);
        if (connection != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, connection);
        if (environment != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, environment);
    }
};

OdbcConnection::OdbcConnection() = default;

// Defined here, where Handles is complete, since unique_ptr cannot delete an incomplete type.
OdbcConnection::~OdbcConnection() = default;

void OdbcConnection::open(const QString& dataSourceName, const QString& user, const QString& password)
{
    close();
    auto handles = std::make_unique<Handles>();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles->environment)))
        com::raise(detail::GeneralFailure, kSource, com::ComError::standardText(detail::GeneralFailure));
    // The version has to be set before a connection handle can be allocated on the environment.
    SQLSetEnvAttr(handles->environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, handles->environment, &handles->connection)))
        detail::raiseFromHandle(SQL_HANDLE_ENV, handles->environment, kSource);
    if (m_timeout > 0) {
        // ODBC takes the number itself in the pointer argument, not its address. A later
        // setTimeout() reaches these two attributes only at the next open().
        const auto seconds = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_timeout));
        SQLSetConnectAttr(handles->connection, SQL_ATTR_LOGIN_TIMEOUT, seconds, 0);
        SQLSetConnectAttr(handles->connection, SQL_ATTR_CONNECTION_TIMEOUT, seconds, 0);
    }

    QByteArray name = dataSourceName.toUtf8();
    QByteArray userBytes = user.toUtf8();
    QByteArray passwordBytes = password.toUtf8();
    const SQLRETURN status = SQLConnect(handles->connection,
                                        reinterpret_cast<SQLCHAR*>(name.data()),
                                        SQLSMALLINT(name.size()),
                                        reinterpret_cast<SQLCHAR*>(userBytes.data()),
                                        SQLSMALLINT(userBytes.size()),
                                        reinterpret_cast<SQLCHAR*>(passwordBytes.data()),
                                        SQLSMALLINT(passwordBytes.size()));
    // Done before the status is looked at, so that the bytes are overwritten after a failed log-in
    // too.
    detail::wipe(passwordBytes);
    if (!SQL_SUCCEEDED(status))
        detail::raiseFromHandle(SQL_HANDLE_DBC, handles->connection, kSource, {password});
    handles->connected = true;
    m_handles = std::move(handles);
    m_dataSourceName = dataSourceName;
}

bool OdbcConnection::isOpen() const
{
    // Reflects what open() and close() did; the driver is not asked, so a link dropped since then
    // still counts as open.
    return m_handles && m_handles->connected;
}

void OdbcConnection::close()
{
    m_handles.reset();
    m_dataSourceName.clear();
}

void* OdbcConnection::handle() const
{
    return m_handles ? m_handles->connection : nullptr;
}

} // namespace platform::odbc
