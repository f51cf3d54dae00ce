#pragma once

#include <QtCore/QString>

#include <memory>

namespace platform::odbc {

/**
 * One connection to a data source. The user and the password go to the driver as arguments of their own, never
 * inside a connection text, and the password's bytes are overwritten once the driver has them. Failures raise
 * com::ComError with the driver's message (a refused log-in as 0x80040E4D), the password blanked out of it.
 */
class OdbcConnection
{
public:
    OdbcConnection();
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    /** Opens data source `dataSourceName`; an open connection is closed first. */
    void open(const QString& dataSourceName, const QString& user, const QString& password);
    bool isOpen() const;
    /** 1 while open, 0 when closed. */
    int state() const { return isOpen() ? 1 : 0; }
    void close();
    const QString& dataSourceName() const { return m_dataSourceName; }

    /** Seconds a log-in, and each later statement, may take before the driver gives up; 0 waits for ever. */
    void setTimeout(int seconds) { m_timeout = seconds; }
    int timeout() const { return m_timeout; }

    /** The driver's connection handle, for statements on it; null when closed. */
    void* handle() const;

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    QString m_dataSourceName;
    int m_timeout = 30;
};

} // namespace platform::odbc
