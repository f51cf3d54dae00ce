#pragma once

#include "platform/odbc/RecordsetFilter.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace platform::odbc {

class OdbcConnection;

/**
 * The rows of one query, read whole into memory so that they can be scanned again and again, read-only. Values
 * given with the query are bound as parameters ("?" in the text), never pasted into it. Fields are found by name
 * without regard to letter case; a NULL value reads as com::NullValue().
 */
class Recordset
{
public:
    enum : qint32 {
        /** No field of that name. */
        ItemNotFound = qint32(0x800A0CC1u),
        /** No current row (the scan is at its end). */
        NoCurrentRecord = qint32(0x800A0BCDu),
        /** The recordset is not open. */
        ObjectClosed = qint32(0x800A0E78u),
    };

    /**
     * Runs `sql` on an open connection with `parameters` bound in order, and reads every row. The columns named in
     * `textColumns` are fetched as the text the source holds, whatever type the driver reports for them.
     */
    void open(OdbcConnection& connection,
              const QString& sql,
              const QVariantList& parameters = {},
              const QStringList& textColumns = {});
    bool isOpen() const { return m_open; }
    void close();

    /** Replaces the criteria; "" shows every row again. The scan restarts at the first visible row. */
    void setFilter(const QString& criteria);
    const QString& filter() const { return m_filterText; }

    void moveFirst();
    bool eof() const;
    void moveNext();
    /** The value of a field in the current row. */
    QVariant field(const QString& name) const;

    /** Rows visible under the criteria. */
    qsizetype recordCount() const { return m_visible.size(); }
    const QStringList& columnNames() const { return m_columns; }

private:
    int columnIndex(const QString& name) const;
    void requireOpen() const;

    QStringList m_columns;
    QList<QVariantList> m_rows;
    QList<qsizetype> m_visible;
    qsizetype m_position = 0;
    QString m_filterText;
    bool m_open = false;
};

} // namespace platform::odbc
