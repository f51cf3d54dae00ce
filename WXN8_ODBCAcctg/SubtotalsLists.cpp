#include "WXN8_ODBCAcctg/SubtotalsLists.h"

#include "WXN8_ODBCAcctg/ExchangeData.h"
#include "WXN8_ODBCAcctg/ODBCAcctgTexts.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/odbc/Recordset.h"

#include <QtCore/QLocale>

#include <cmath>

namespace WXN8_ODBCAcctg {

namespace {

// An amount no business's books hold: at this size an amount cannot be kept to the cent.
constexpr double kLargestAmount = 1e15;

} // namespace

std::shared_ptr<SubtotalsList> SubtotalsLists::build(platform::odbc::Recordset& rows,
                                                     const QString& nameColumn,
                                                     const QString& idColumn,
                                                     ListKind kind)
{
    auto list = std::make_shared<SubtotalsList>(kind);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QString name;
        try {
            name = com::CStr(rows.field(nameColumn));
        } catch (const com::ComError&) {
            continue;
        }
        auto record = std::make_shared<cSubtotals>();
        try {
            record->AccountID = com::CStr(rows.field(idColumn));
        } catch (const com::ComError&) {
        }
        record->Description = name;
        list->tryAppend(std::move(record), name);
    }
    return list;
}

std::shared_ptr<SubtotalsList> SubtotalsLists::buildEmployees(platform::odbc::Recordset& rows)
{
    return build(rows, QStringLiteral("Name"), QStringLiteral("CardRecordID"), ListKind::Employee);
}

std::shared_ptr<cSubtotals> SubtotalsLists::createRecord(const QString& description)
{
    auto record = std::make_shared<cSubtotals>();
    record->Description = description;
    return record;
}

void SubtotalsLists::buildAccountIndex(const SubtotalsList& list, com::KeyedCollection<QString>& index)
{
    index.clear();
    for (const auto& record : list)
        index.tryAppend(record->Description, record->AccountID);
}

void SubtotalsLists::totalTheMonthsAndStore(qint16 bucket, cSubtotals& target, const SubtotalsList& list)
{
    target.setSubTotal(bucket, 0);
    for (const auto& record : list) {
        if (!record)
            return;
        target.setSubTotal(bucket, target.SubTotal(bucket) + record->Total());
    }
}

bool SubtotalsLists::readAmount(
    ExchangeData& data, const QVariant& field, const QString& account, int month, double& value)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString where = account + QStringLiteral(", ") + english.monthName(month);
    double number = 0;
    try {
        // The value is read as the number the books hold, whatever the user's decimal separator.
        number = com::CDbl(field);
    } catch (const com::ComError&) {
        const QString shown = com::isNull(field) || !field.isValid() ? QString() : com::CStr(field).trimmed();
        data.unreadAmounts << where + QStringLiteral(": ") +
                                  (shown.isEmpty() ? odbcAcctgText(QStringLiteral("NoNumber")) : shown);
        return false;
    }
    // Sums of such amounts are no figures any longer: the sheet shows errors instead of totals.
    if (!std::isfinite(number) || std::fabs(number) >= kLargestAmount)
        com::raise(kAmountBeyondBooks,
                   QString(),
                   odbcAcctgText(QStringLiteral("AmountBeyondBooks"))
                       .replace(QStringLiteral("#Amount#"), com::CStr(field).trimmed())
                       .replace(QStringLiteral("#Where#"), where));
    value = number;
    ++data.amountsRead;
    return true;
}

} // namespace WXN8_ODBCAcctg
