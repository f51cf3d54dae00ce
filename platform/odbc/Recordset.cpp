/*
 * Runs a query through ODBC and scans its result from memory. open() prepares, binds, executes,
 * describes the columns and fetches the rows, and stores them in the object only after the last
 * fetch; the statement is freed when it returns, so scanning needs no connection. setFilter()
 * works out m_visible, a list of indexes into m_rows, and m_position counts within that list, not
 * within m_rows. Moving, reading a field and filtering raise ObjectClosed until an open() has
 * succeeded.
 */
#include "platform/odbc/Recordset.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/detail/Diagnostics.h"

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <vector>

namespace platform::odbc {

namespace {

using detail::kSource;

// Owns a statement handle, so that it is freed on each way out of open(), a raise included.
struct Statement
{
    SQLHSTMT handle = SQL_NULL_HSTMT;
    ~Statement()
    {
        if (handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, handle);
    }
};

/** A parameter's value kept alive, in the driver's form, until the statement has run. */
struct BoundValue
{
    SQLBIGINT integer = 0;
    double number = 0;
    QByteArray text;
    // The driver reads this through its address at execution: a byte count, or SQL_NULL_DATA for
    // NULL.
    SQLLEN indicator = 0;
};

// Raises for a failed call on the statement. SQL_NO_DATA passes because it is an outcome, not an
// error: SQLExecute gives it for an update or delete that touched no row.
void check(SQLRETURN status, const Statement& statement)
{
    if (!SQL_SUCCEEDED(status) && status != SQL_NO_DATA)
        detail::raiseFromHandle(SQL_HANDLE_STMT, statement.handle, kSource);
}

// Binds one value by address, so `bound` must stay in place until SQLExecute has run. Positions
// count from 1. The value's type picks the SQL type: 2.5 goes as a double, "abc" as a text of 3
// bytes, true as the integer 1.
void bind(const Statement& statement, SQLUSMALLINT position, const QVariant& value, BoundValue& bound)
{
    SQLRETURN status = SQL_SUCCESS;
    if (com::isNull(value) || !value.isValid()) {
        // No buffer is passed for NULL; the indicator alone carries it, and VARCHAR of size 1 is
        // just a type to declare.
        bound.indicator = SQL_NULL_DATA;
        status = SQLBindParameter(
            statement.handle, position, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &bound.indicator);
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        bound.number = value.toDouble();
        status = SQLBindParameter(
            statement.handle, position, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &bound.number, 0, nullptr);
    } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        bound.text = value.toString().toUtf8();
        bound.indicator = SQLLEN(bound.text.size());
        // The column size is kept at 1 or more, since a driver may refuse 0; the indicator still
        // says 0 bytes for an empty text.
        status = SQLBindParameter(statement.handle,
                                  position,
                                  SQL_PARAM_INPUT,
                                  SQL_C_CHAR,
                                  SQL_VARCHAR,
                                  SQLULEN(qMax<qsizetype>(1, bound.text.size())),
                                  0,
                                  bound.text.data(),
                                  bound.indicator,
                                  &bound.indicator);
    } else {
        bound.integer = value.toLongLong();
        status = SQLBindParameter(
            statement.handle, position, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &bound.integer, 0, nullptr);
    }
    check(status, statement);
}

enum class ColumnKind { Integer, Number, Text };

ColumnKind kindOf(SQLSMALLINT type)
{
    switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
        return ColumnKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return ColumnKind::Number;
    // Types not listed above, such as dates, are read in the driver's text form.
    default:
        return ColumnKind::Text;
    }
}

// Reads one column of the current row. open() calls it in rising column order, which ODBC drivers
// may insist on for SQLGetData.
QVariant readValue(const Statement& statement, SQLUSMALLINT column, ColumnKind kind)
{
    SQLLEN indicator = 0;
    if (kind == ColumnKind::Integer) {
        SQLBIGINT value = 0;
        check(SQLGetData(statement.handle, column, SQL_C_SBIGINT, &value, 0, &indicator), statement);
        return indicator == SQL_NULL_DATA ? com::NullValue() : QVariant(qint64(value));
    }
    if (kind == ColumnKind::Number) {
        double value = 0;
        check(SQLGetData(statement.handle, column, SQL_C_DOUBLE, &value, 0, &indicator), statement);
        return indicator == SQL_NULL_DATA ? com::NullValue() : QVariant(value);
    }
    QByteArray bytes;
    char chunk[1024];
    // A text longer than the chunk arrives in pieces. One of 2500 bytes reports 2500, then 1477,
    // then 454 left, and gives 1023 + 1023 + 454, because a full chunk ends in a terminator.
    // SQL_SUCCESS marks the last piece.
    for (;;) {
        const SQLRETURN status = SQLGetData(statement.handle, column, SQL_C_CHAR, chunk, sizeof chunk, &indicator);
        if (status == SQL_NO_DATA)
            break;
        check(status, statement);
        if (indicator == SQL_NULL_DATA)
            return com::NullValue();
        const qsizetype available = (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof chunk))
                                        ? qsizetype(sizeof chunk) - 1
                                        : qsizetype(indicator);
        bytes.append(chunk, available);
        if (status == SQL_SUCCESS)
            break;
    }
    // Decoded only when complete, as the edge of a chunk may split a UTF-8 character.
    return QString::fromUtf8(bytes);
}

} // namespace

void Recordset::open(OdbcConnection& connection,
                     const QString& sql,
                     const QVariantList& parameters,
                     const QStringList& textColumns)
{
    // The old rows go first, so an open() that raises leaves the recordset closed, not showing the
    // previous query.
    close();
    if (!connection.isOpen())
        com::raise(ObjectClosed, kSource, com::ComError::standardText(ObjectClosed));
    Statement statement;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &statement.handle)))
        detail::raiseFromHandle(SQL_HANDLE_DBC, connection.handle(), kSource);
    if (connection.timeout() > 0) {
        SQLSetStmtAttr(statement.handle,
                       SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(connection.timeout())),
                       0);
    }

    QByteArray text = sql.toUtf8();
    check(SQLPrepare(statement.handle, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size())), statement);
    // Sized once, ahead of binding: growing the vector later would move values whose addresses the
    // driver holds.
    std::vector<BoundValue> bound(size_t(parameters.size()));
    for (qsizetype i = 0; i < parameters.size(); ++i)
        bind(statement, SQLUSMALLINT(i + 1), parameters[i], bound[size_t(i)]);
    check(SQLExecute(statement.handle), statement);

    SQLSMALLINT columnCount = 0;
    check(SQLNumResultCols(statement.handle, &columnCount), statement);
    QStringList columns;
    std::vector<ColumnKind> kinds;
    for (SQLUSMALLINT column = 1; column <= SQLUSMALLINT(columnCount); ++column) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        check(
            SQLDescribeCol(statement.handle, column, name, sizeof name, &nameLength, &type, &size, &digits, &nullable),
            statement);
        const QString columnName =
            QString::fromUtf8(reinterpret_cast<const char*>(name),
                              qBound(qsizetype(0), qsizetype(nameLength), qsizetype(sizeof name) - 1));
        columns.append(columnName);
        // A driver that converts a text in a column of numbers reads "1,234.56" as 1: such columns come as text.
        kinds.push_back(textColumns.contains(columnName, Qt::CaseInsensitive) ? ColumnKind::Text : kindOf(type));
    }

    QList<QVariantList> rows;
    for (;;) {
        const SQLRETURN status = SQLFetch(statement.handle);
        if (status == SQL_NO_DATA)
            break;
        check(status, statement);
        QVariantList row;
        row.reserve(columnCount);
        for (SQLUSMALLINT column = 1; column <= SQLUSMALLINT(columnCount); ++column)
            row.append(readValue(statement, column, kinds[column - 1]));
        rows.append(std::move(row));
    }

    m_columns = std::move(columns);
    m_rows = std::move(rows);
    // Must be set before setFilter(), which would raise ObjectClosed otherwise. The empty criteria
    // then fills m_visible with the index of every row.
    m_open = true;
    setFilter(QString());
}

void Recordset::close()
{
    m_columns.clear();
    m_rows.clear();
    m_visible.clear();
    m_position = 0;
    m_filterText.clear();
    m_open = false;
}

void Recordset::setFilter(const QString& criteria)
{
    requireOpen();
    // Parsed before any member changes, so a text that fails leaves the earlier filter and
    // position in force.
    const RecordsetFilter filter =
        RecordsetFilter::parse(criteria, [this](const QString& name) { return columnIndex(name); });
    QList<qsizetype> visible;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QVariantList& row = m_rows[i];
        if (filter.matches([&row](int column) { return row.value(column); }))
            visible.append(i);
    }
    // If rows 1 and 4 match, m_visible is {1, 4}, recordCount() is 2 and position 1 means row 4.
    m_visible = std::move(visible);
    m_filterText = criteria;
    m_position = 0;
}

void Recordset::moveFirst()
{
    requireOpen();
    m_position = 0;
}

bool Recordset::eof() const
{
    requireOpen();
    // The end is one past the last visible row; with no visible row it is reached at once.
    return m_position >= m_visible.size();
}

void Recordset::moveNext()
{
    if (eof())
        com::raise(NoCurrentRecord, kSource, com::ComError::standardText(NoCurrentRecord));
    ++m_position;
}

QVariant Recordset::field(const QString& name) const
{
    if (eof())
        com::raise(NoCurrentRecord, kSource, com::ComError::standardText(NoCurrentRecord));
    const int column = columnIndex(name);
    if (column < 0)
        com::raise(ItemNotFound, kSource, com::ComError::standardText(ItemNotFound));
    return m_rows[m_visible[m_position]].value(column);
}

// Finds the first column of that name, so a later column with the same name cannot be read through
// field().
int Recordset::columnIndex(const QString& name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void Recordset::requireOpen() const
{
    if (!m_open)
        com::raise(ObjectClosed, kSource, com::ComError::standardText(ObjectClosed));
}

} // namespace platform::odbc
