/*
 * Reads old plan databases through mdbtools. A file must pass a header check before the library
 * opens it; its table catalog is then loaded, and the two queries look up their tables through the
 * handle kept in m_handle. Both queries go through readTable, which binds the wanted columns to
 * text buffers and copies them row by row. Without a successful open, or after close, they return
 * no value.
 */
#include "WXN8_PlanData/plan/OldPlanDatabaseFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <mdbtools.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

// Sole owner of an open mdbtools handle, which must not be null. Copying is deleted so that
// mdb_close runs once per handle.
struct OldPlanDatabaseFile::Handle
{
    explicit Handle(MdbHandle* opened) : mdb(opened) {}
    ~Handle() { mdb_close(mdb); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    MdbHandle* mdb;
};

namespace {

using Row = QList<std::optional<QString>>;

/** True when the file starts like a database file; anything else never reaches the database library. */
bool hasDatabaseHeader(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Four leading bytes plus a signature of 15 characters make 19; a shorter file cannot qualify.
    const QByteArray head = file.read(19);
    if (head.size() < 19 || head.at(0) != 0)
        return false;
    const QByteArray signature = head.mid(4);
    return signature == "Standard Jet DB" || signature == "Standard ACE DB";
}

/**
 * Rows of a table as text, up to `maxRows` (all when negative), one entry per wanted column in the given order:
 * none for a column the table lacks, "" for a null value. None when the table cannot be read.
 */
std::optional<QList<Row>>
readTable(MdbHandle* mdb, const char* tableName, const QStringList& columns, qsizetype maxRows)
{
    QByteArray name(tableName);
    MdbTableDef* table = mdb_read_table_by_name(mdb, name.data(), MDB_TABLE);
    if (!table)
        return std::nullopt;
    // A buffer left empty marks a column the table lacks. The outer vectors keep their size from
    // here on, since the library is given pointers into them.
    std::vector<std::vector<char>> buffers(size_t(columns.size()));
    std::vector<int> lengths(size_t(columns.size()), 0);
    // Declared after the buffers and so destroyed before them: the table definition goes while the
    // memory bound to it still exists.
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owner(table, mdb_free_tabledef);
    if (!mdb_read_columns(table))
        return std::nullopt;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        for (guint j = 0; j < table->columns->len; ++j) {
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, j));
            if (QString::fromUtf8(column->name).compare(columns.at(i), Qt::CaseInsensitive) != 0)
                continue;
            std::vector<char>& buffer = buffers[size_t(i)];
            buffer.assign(mdb->bind_size + 1, 0);
            // Bound column numbers start at 1, hence j + 1.
            mdb_bind_column(table, int(j) + 1, buffer.data(), &lengths[size_t(i)]);
            break;
        }
    }
    QList<Row> rows;
    mdb_rewind_table(table);
    // The row limit is tested before fetching, so a limit of 1 never reads a second row.
    while ((maxRows < 0 || rows.size() < maxRows) && mdb_fetch_row(table)) {
        Row row;
        for (size_t i = 0; i < buffers.size(); ++i) {
            if (buffers[i].empty())
                row.append(std::nullopt);
            else
                row.append(QString::fromUtf8(buffers[i].data(), qMax(lengths[i], 0)));
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

OldPlanDatabaseFile::OldPlanDatabaseFile() = default;

// Defined here, where Handle is a complete type, because the owning pointer has to delete it.
OldPlanDatabaseFile::~OldPlanDatabaseFile() = default;

bool OldPlanDatabaseFile::open(const QString& path, const QString& /*password*/)
{
    // Drops an earlier database first, so a failed open leaves nothing open rather than the
    // previous file.
    close();
    if (!hasDatabaseHeader(path))
        return false;
    MdbHandle* mdb = mdb_open(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), MDB_NOFLAGS);
    if (!mdb)
        return false;
    // Ownership is taken before the catalog is read, so that close() can release the handle if
    // that fails.
    m_handle = std::make_unique<Handle>(mdb);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        close();
        return false;
    }
    return true;
}

std::optional<QList<QPair<QString, QString>>> OldPlanDatabaseFile::registryStrings()
{
    if (!m_handle)
        return std::nullopt;
    const auto rows = readTable(m_handle->mdb, "RegistryStrings", {u"RegistryID"_s, u"Value"_s}, -1);
    if (!rows)
        return std::nullopt;
    QList<QPair<QString, QString>> pairs;
    for (const Row& row : *rows)
        pairs.append({row.at(0).value_or(QString()), row.at(1).value_or(QString())});
    return pairs;
}

std::optional<OldPlanDatabase::PlanRow> OldPlanDatabaseFile::firstPlanRow()
{
    if (!m_handle)
        return std::nullopt;
    const auto rows = readTable(m_handle->mdb, "tblPlan", {u"Version"_s, u"productid"_s}, 1);
    if (!rows)
        return std::nullopt;
    // An empty table has no first row whose version could be read.
    if (rows->isEmpty())
        return PlanRow{std::nullopt, QString()};
    // A missing version column stays distinguishable from an empty version, whereas a missing
    // product id simply becomes "".
    return PlanRow{rows->first().at(0), rows->first().at(1).value_or(QString())};
}

void OldPlanDatabaseFile::close()
{
    m_handle.reset();
}

} // namespace WXN8_PlanData
