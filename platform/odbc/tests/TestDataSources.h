#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace platform::odbc::testing {

/**
 * Data sources of a test. The driver manager is pointed, once per process (it reads where its files are only
 * once), at a private folder's driver and data-source files, so the machine's own data sources stay out of the
 * tests; each object starts the list of data sources afresh and empties it when it goes.
 */
class TestDataSources
{
public:
    TestDataSources();
    ~TestDataSources();
    TestDataSources(const TestDataSources&) = delete;
    TestDataSources& operator=(const TestDataSources&) = delete;

    /** Builds a SQLite database from `sqlScript` (a file) and adds a data source named `name` for it. */
    QString addSqlite(const QString& name, const QString& sqlScript);
    /** Adds a data source on the driver that refuses every log-in. */
    void addRefusing(const QString& name);
    /** Adds a data source on a driver that does not exist. */
    void addMissingDriver(const QString& name);

    QString folder() const;

private:
    struct Entry
    {
        QString name;
        QString driver;
        QString database;
    };

    void writeFiles() const;

    QList<Entry> m_entries;
};

/** Runs SQL statements on a SQLite database file, as another program changing it would. */
bool executeSql(const QString& databasePath, const QString& statements);

/** Builds a SQLite database file from a file of SQL statements; false with a message on failure. */
bool buildSqliteDatabase(const QString& sqlScript, const QString& databasePath, QString* error = nullptr);

} // namespace platform::odbc::testing
