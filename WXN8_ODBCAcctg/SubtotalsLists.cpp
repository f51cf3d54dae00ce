#include "WXN8_ODBCAcctg/SubtotalsLists.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/odbc/Recordset.h"

namespace WXN8_ODBCAcctg {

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

} // namespace WXN8_ODBCAcctg
