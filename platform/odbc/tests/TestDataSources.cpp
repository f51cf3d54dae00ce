/*
 * Gives tests their own ODBC configuration and SQLite databases in a temporary folder. The first
 * use of processFolder writes the driver file and points the environment at the folder. After that
 * each TestDataSources object rewrites the data-source file from its entries whenever they change.
 * Because the file is shared by the process, objects whose lifetimes overlap would overwrite each
 * other's entries.
 */
#include "platform/odbc/tests/TestDataSources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <sqlite3.h>

namespace platform::odbc::testing {

namespace {

// These names are section headings in odbcinst.ini and the Driver values of the entries, and must
// be the same in both for the driver to be found.
const QString kSqliteDriver = QStringLiteral("WXN8 Test SQLite");
const QString kRefusingDriver = QStringLiteral("WXN8 Test Refusing");

void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

} // namespace

bool buildSqliteDatabase(const QString& sqlScript, const QString& databasePath, QString* error)
{
    QFile scriptFile(sqlScript);
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read ") + sqlScript;
        return false;
    }
    const QByteArray statements = scriptFile.readAll();
    // An old file would still hold its tables, and the script's CREATE TABLE statements would then
    // fail.
    QFile::remove(databasePath);
    sqlite3* database = nullptr;
    if (sqlite3_open(QFile::encodeName(databasePath).constData(), &database) != SQLITE_OK) {
        // sqlite3_open usually hands back a handle even when it fails. The message is read from
        // it, and it has to be closed all the same.
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(database));
        sqlite3_close(database);
        return false;
    }
    char* message = nullptr;
    // One transaction without a journal: the file is a throwaway, built in a few milliseconds.
    const QByteArray script = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;\n" + statements + "\nCOMMIT;";
    const bool ok = sqlite3_exec(database, script.constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok && error)
        *error = QString::fromUtf8(message);
    // The text belongs to SQLite and was copied into the QString above. Freeing null, as after
    // success, does nothing.
    sqlite3_free(message);
    sqlite3_close(database);
    return ok;
}

namespace {

const QTemporaryDir& processFolder()
{
    // Both statics are initialised once, in this order, since the lambda needs the folder. The
    // folder is deleted when the process ends.
    static const QTemporaryDir folder;
    static const bool pointed = [] {
        const QString drivers = u'[' + kSqliteDriver + u"]\nDriver = " + QStringLiteral(WXN8_SQLITE_ODBC_DRIVER) +
                                u"\n\n[" + kRefusingDriver + u"]\nDriver = " +
                                QStringLiteral(WXN8_REFUSING_ODBC_DRIVER) + u'\n';
        writeText(QDir(folder.path()).filePath(QStringLiteral("odbcinst.ini")), drivers);
        // ODBCSYSINI names the folder that holds odbcinst.ini and the system's odbc.ini, while
        // ODBCINI names the user's file itself. Both must be set before the driver manager first
        // reads them.
        qputenv("ODBCSYSINI", QFile::encodeName(folder.path()));
        qputenv("ODBCINI", QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("user-odbc.ini"))));
        return true;
    }();
    Q_UNUSED(pointed);
    return folder;
}

// Counts through the whole process, so each test gets a new file, 1.sqlite, 2.sqlite and so on,
// even if it reuses a data-source name.
int nextDatabase()
{
    static int count = 0;
    return ++count;
}

} // namespace

bool executeSql(const QString& databasePath, const QString& statements)
{
    sqlite3* database = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(databasePath).constData(), &database) == SQLITE_OK;
    ok = ok && sqlite3_exec(database, statements.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closes after a failed open too, as the handle may exist; closing null is harmless.
    sqlite3_close(database);
    return ok;
}

TestDataSources::TestDataSources()
{
    // Written even with no entries, to overwrite what the file held before.
    writeFiles();
}

TestDataSources::~TestDataSources()
{
    m_entries.clear();
    writeFiles();
}

QString TestDataSources::folder() const
{
    return processFolder().path();
}

QString TestDataSources::addSqlite(const QString& name, const QString& sqlScript)
{
    const QString database = QDir(folder()).filePath(QString::number(nextDatabase()) + u".sqlite");
    QString error;
    // Ends the process with SQLite's message, so a broken script does not show up later as a
    // puzzling test failure.
    if (!buildSqliteDatabase(sqlScript, database, &error))
        qFatal("%s", qPrintable(error));
    m_entries.append({name, kSqliteDriver, database});
    writeFiles();
    return database;
}

void TestDataSources::addRefusing(const QString& name)
{
    m_entries.append({name, kRefusingDriver, QString()});
    writeFiles();
}

void TestDataSources::addMissingDriver(const QString& name)
{
    m_entries.append({name, QStringLiteral("WXN8 Test No Such Driver"), QString()});
    writeFiles();
}

// Rewrites the file as a whole, one section per entry in the order they were added. A SQLite entry
// becomes a [name] heading, a Driver line and a Database line; the others have no Database line.
void TestDataSources::writeFiles() const
{
    QString text;
    for (const Entry& entry : m_entries) {
        text += u'[' + entry.name + u"]\nDriver = " + entry.driver + u'\n';
        if (!entry.database.isEmpty())
            text += u"Database = " + entry.database + u'\n';
        text += u'\n';
    }
    writeText(QDir(folder()).filePath(QStringLiteral("user-odbc.ini")), text);
    // An empty system file keeps the system list of data sources empty.
    writeText(QDir(folder()).filePath(QStringLiteral("odbc.ini")), QString());
}

} // namespace platform::odbc::testing
