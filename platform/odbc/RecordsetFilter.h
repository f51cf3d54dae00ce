#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace platform::odbc {

/**
 * A criteria text that narrows a recordset's visible rows, evaluated on the rows in memory and never handed to
 * the driver: comparisons `Field op value` (op one of =, <>, <, >, <=, >=; value a number or a 'quoted' text with
 * '' for a quote) joined by AND and OR (AND binds tighter) with parentheses. Two sides that both read as numbers
 * compare as numbers, others as texts without regard to letter case; an empty (NULL) field matches nothing.
 * A text that does not parse raises 0x800A0BB9.
 */
class RecordsetFilter
{
public:
    /** Field values of one row by the position that `fieldIndex` gave at parsing. */
    using Row = std::function<QVariant(int fieldIndex)>;
    /** The position of a field name, or -1 when the recordset has no such field. */
    using FieldIndex = std::function<int(const QString& name)>;

    static RecordsetFilter parse(const QString& criteria, const FieldIndex& fieldIndex);

    RecordsetFilter();
    ~RecordsetFilter();
    RecordsetFilter(RecordsetFilter&&) noexcept;
    RecordsetFilter& operator=(RecordsetFilter&&) noexcept;

    bool isEmpty() const;
    bool matches(const Row& row) const;

    enum : qint32 { BadCriteria = qint32(0x800A0BB9u) };

private:
    struct Node;
    std::unique_ptr<Node> m_root;
};

} // namespace platform::odbc
