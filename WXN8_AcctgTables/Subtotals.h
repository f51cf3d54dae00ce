#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

#include <array>
#include <memory>
#include <vector>

namespace WXN8_AcctgTables {

/** One account's or employee's sums: slots 1-12 the months of a period, 13-16 the totals of four later years. */
class Subtotals
{
public:
    QString Description;

    /** Slot 1 to 16; any other index raises error 9. */
    double SubTotal(qint16 index) const;
    void setSubTotal(qint16 index, double value);
    void addSubTotal(qint16 index, double value) { setSubTotal(index, SubTotal(index) + value); }
    /** Slots 1 to 12. */
    double Total() const;

private:
    std::array<double, 16> m_slots{};
};

/** Month-sum set: records keyed by name without regard to letter case, the first record of a name wins. */
class SubtotalsSet
{
public:
    /** Adds a zero record named `name`; false (and nothing added) when the name is taken. */
    bool add(const QString& name);
    Subtotals* find(const QString& name);
    const Subtotals* find(const QString& name) const;
    qsizetype count() const { return qsizetype(m_records.size()); }
    Subtotals& at(qsizetype index) { return *m_records.at(size_t(index)); }
    const Subtotals& at(qsizetype index) const { return *m_records.at(size_t(index)); }

private:
    std::vector<std::unique_ptr<Subtotals>> m_records;
    QHash<QString, Subtotals*> m_index;
};

/** The highest month 1-12 in which any record has a non-zero sum; 0 for none (a missing set gives 12). */
qint16 monthsOfActivity(const SubtotalsSet* set);

} // namespace WXN8_AcctgTables
