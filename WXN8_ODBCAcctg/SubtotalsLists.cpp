/*
 * Turns query rows into lists of account or employee records and reads the amounts that go into
 * their slots. readAmount lets amountOf sort a field into a number, an empty field or a text, then
 * lists what is no number and counts non-zero figures in the shared ExchangeData. An amount too
 * large for any books raises from amountOf and passes through readAmount uncaught.
 */
#include "WXN8_ODBCAcctg/SubtotalsLists.h"

#include "WXN8_ODBCAcctg/ExchangeData.h"
#include "WXN8_ODBCAcctg/ODBCAcctgTexts.h"
#include "platform/acctg/AmountText.h"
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
            // An identifier that cannot be read leaves AccountID unset but keeps the record, since
            // the list is keyed by name.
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
    // Cleared first, so that a second call replaces the sum and does not add to it: Totals of 100
    // and 250 give 350 each time.
    target.setSubTotal(bucket, 0);
    for (const auto& record : list) {
        if (!record)
            return;
        target.setSubTotal(bucket, target.SubTotal(bucket) + record->Total());
    }
}

QString SubtotalsLists::amountWhere(const QString& account, int month, int year)
{
    // A fixed locale keeps the month names English whatever the machine's regional settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return account + QStringLiteral(", ") + english.monthName(month) + u' ' + QString::number(year);
}

SubtotalsLists::Amount SubtotalsLists::amountOf(const QVariant& field, const QString& where, double& value)
{
    if (com::isNull(field) || !field.isValid())
        return Amount::Empty;
    double number = 0;
    QString text;
    if (field.typeId() == QMetaType::Double || field.typeId() == QMetaType::LongLong ||
        field.typeId() == QMetaType::Int) {
        number = field.toDouble();
        // The error message quotes this text; 17 significant digits are enough to tell any double
        // from its neighbours.
        text = QString::number(number, 'g', 17);
    } else {
        text = field.toString().trimmed();
        if (text.isEmpty())
            return Amount::Empty;
        if (!platform::acctg::readAmount(text, number)) {
            // "Infinity" spells an amount beyond any books, not a text; "NaN" is no number at all.
            bool spelled = false;
            number = QString(text).remove(u',').toDouble(&spelled);
            if (!spelled || !std::isinf(number))
                return Amount::NotANumber;
        }
    }
    // Sums of such amounts are no figures any longer: the sheet shows errors instead of totals.
    if (std::isnan(number))
        return Amount::NotANumber;
    // NaN has to be gone by here, as it would fail isfinite and raise instead of being listed. The
    // limit itself is out and the sign does not matter: 999,999,999,999,999 passes, while 1e15 and
    // -1e15 raise.
    if (!std::isfinite(number) || std::fabs(number) >= kLargestAmount)
        com::raise(kAmountBeyondBooks,
                   QString(),
                   odbcAcctgText(QStringLiteral("AmountBeyondBooks"))
                       .replace(QStringLiteral("#Amount#"), text)
                       .replace(QStringLiteral("#Where#"), where));
    value = number;
    return Amount::Number;
}

bool SubtotalsLists::readAmount(
    ExchangeData& data, const QVariant& field, const QString& account, int month, int year, double& value)
{
    const QString where = amountWhere(account, month, year);
    double number = 0;
    const Amount read = amountOf(field, where, number);
    if (read != Amount::Number) {
        // What the books hold is listed as they hold it, not silently taken as 0.
        const QString shown =
            read == Amount::Empty ? odbcAcctgText(QStringLiteral("NoNumber")) : field.toString().trimmed();
        // Gives entries such as "Rent, January 2024: tba", and the caller's value stays untouched.
        data.unreadAmounts << where + QStringLiteral(": ") + shown;
        return false;
    }
    // A zero is still handed over and gives true; it is just not counted.
    value = number;
    // Zeros are no figures: books that hold only zeros for a period hold nothing for it.
    if (number != 0)
        ++data.amountsRead;
    return true;
}

} // namespace WXN8_ODBCAcctg
