#pragma once

#include <QtCore/QString>

namespace WXN8_App {

/**
 * The program's error log: each error inside the program on a line of its own (the time, the routine that broke
 * off, what went wrong), in the user's data folder, whether or not the run log is kept. It stays bounded: once the
 * file would pass its size, it becomes the older half (the same name with ".old") and a new file begins.
 */
class ErrorLog
{
public:
    static constexpr qint64 kDefaultMaxBytes = 256 * 1024;

    explicit ErrorLog(QString path, qint64 maxBytes = kDefaultMaxBytes);

    /** The program's own log, in the user's data folder beside the run logs' folder (of the user as it is now). */
    static ErrorLog program();
    /** Where the program's own log is written: "Quendral Software/8.0/Errors.txt" in the user's data folder. */
    static QString programPath();

    QString path() const { return m_path; }
    /** The older half the log kept when it grew past its size. */
    QString olderPath() const;
    /** Adds a line; a log that cannot be written loses the line and nothing else. */
    void append(const QString& routine, const QString& details);

private:
    QString m_path;
    qint64 m_maxBytes;
};

} // namespace WXN8_App
