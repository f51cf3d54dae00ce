#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace WXN8_Log {

/**
 * Run log: one file per run of a program, named by a new GUID, in the user's log folder.
 * The running log is held under an advisory lock so that other programs leave it alone.
 */
class Logger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LogFile READ LogFile)
    Q_PROPERTY(bool LoggingEnabled READ LoggingEnabled WRITE setLoggingEnabled)
    Q_PROPERTY(qint32 MaxSize READ MaxSize WRITE setMaxSize)

public:
    /** A logger whose folder is \a logFolder; empty means the user's log folder. Raises when it cannot be made. */
    explicit Logger(const QString& logFolder = QString(), QObject* parent = nullptr);
    ~Logger() override;

    /** The program's one logger, made on first use. */
    static Logger& instance();

    Q_INVOKABLE void LogEntry(const QString& Message);
    QString LogFile() const;
    bool LoggingEnabled() const;
    void setLoggingEnabled(bool NewValue);
    Q_INVOKABLE QString RetreiveData();
    Q_INVOKABLE static QString GetGUID(bool ApplyFormatting);
    qint32 MaxSize() const;
    void setMaxSize(qint32 value);
    Q_INVOKABLE void KillAllLogs();
    Q_INVOKABLE static QString StripExtension(const QString& Filename);
    Q_INVOKABLE static QString GetExtension(const QString& Filename);
    Q_INVOKABLE QString RetrieveFile();
    Q_INVOKABLE static bool IsLockedForRead(const QString& Path);

    /** The user's log folder: the user's data folder + "Quendral Software/8.0/Logs". */
    static QString defaultLogFolder();
    static bool IsLogFileName(const QString& name);
    static bool IsGuidText(const QString& text);
    /** Days since 30 December 1899 with the time of day as the fraction. */
    static double toOleDate(const QDateTime& local);
    /** General number form: at most 15 significant digits, no trailing zeros, a point as separator. */
    static QString oleDateText(double oleDate);

private:
    bool logsBelowMaxSize() const;
    void openLogFile();
    void closeLogFile();

    QString m_folder;
    QString m_logFile;
    qint32 m_maxSize = 5242880;
    bool m_loggingEnabled = false;
    bool m_openMark = false;
    int m_fd = -1;
};

} // namespace WXN8_Log
