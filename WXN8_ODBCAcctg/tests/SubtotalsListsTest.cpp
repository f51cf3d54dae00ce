/*
 * Checks the sixteen-slot cSubtotals record and the list functions that add records up or index
 * them by account. The records come from recordOf, which fills slots from 1 upwards and leaves the
 * rest as createRecord made them.
 */
#include "WXN8_ODBCAcctg/SubtotalsLists.h"

#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"
#include "platform/com/ComError.h"
#include "testsupport/ComErrors.h"

#include <gtest/gtest.h>

using namespace WXN8_ODBCAcctg;

namespace {

std::shared_ptr<cSubtotals> recordOf(const QString& name, const QString& id, std::initializer_list<double> values)
{
    auto record = SubtotalsLists::createRecord(name);
    record->AccountID = id;
    qint16 slot = 1;
    for (double value : values)
        record->setSubTotal(slot++, value);
    return record;
}

} // namespace

TEST(cSubtotals, SixteenSlotsOfWhichTheFirstTwelveMakeTheTotal)
{
    cSubtotals record;
    EXPECT_FALSE(record.Exclude);
    // Slot n holds n, so the total is 1 + 2 + ... + 12 = 78; slots 13 to 16 hold 58 more, which
    // must stay out of it.
    for (qint16 slot = 1; slot <= 16; ++slot)
        record.setSubTotal(slot, slot);
    EXPECT_DOUBLE_EQ(record.Total(), 78);
    EXPECT_DOUBLE_EQ(record.SubTotal(16), 16);
    EXPECT_EQ(testsupport::errorOf([&] { record.SubTotal(0); }), com::ComError::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorOf([&] { record.setSubTotal(17, 1); }), com::ComError::SubscriptOutOfRange);
    record.Init();
    EXPECT_DOUBLE_EQ(record.SubTotal(16), 0);
    EXPECT_DOUBLE_EQ(record.Total(), 0);
}

TEST(SubtotalsLists, TotalTheMonthsAndStoreFoldsAListIntoOneSlot)
{
    ODBCAcctgDataExchange exchange;
    cSubtotals target;
    // The 999 shows that folding an empty list overwrites the slot with 0 instead of leaving or
    // adding to it.
    target.setSubTotal(13, 999);
    SubtotalsList empty(ListKind::Income);
    exchange.TotalTheMonthsandStore(13, target, empty);
    EXPECT_DOUBLE_EQ(target.SubTotal(13), 0);

    SubtotalsList list(ListKind::Income);
    list.tryAppend(recordOf("Sales", "1", {70, 30}), "Sales");
    list.tryAppend(recordOf("Refunds", "2", {-40}), "Refunds");
    // 70 + 30 from the first record and -40 from the second make 60.
    exchange.TotalTheMonthsandStore(14, target, list);
    EXPECT_DOUBLE_EQ(target.SubTotal(14), 60);
}

TEST(SubtotalsLists, TheAccountIndexKeepsTheFirstNameOfAnIdentifier)
{
    SubtotalsList list(ListKind::Expense);
    list.tryAppend(recordOf("Rent", "7", {}), "Rent");
    list.tryAppend(recordOf("Rates", "7", {}), "Rates");
    list.tryAppend(recordOf("Postage", "9", {}), "Postage");
    com::KeyedCollection<QString> index;
    // An entry from an earlier use, which the rebuild must throw away.
    index.tryAppend("stale", "1");
    SubtotalsLists::buildAccountIndex(list, index);
    EXPECT_EQ(index.count(), 2);
    // Rent and Rates share account 7, and the first one added wins.
    EXPECT_EQ(index.item(QString("7")), "Rent");
    EXPECT_EQ(index.item(QString("9")), "Postage");
    SubtotalsLists::buildAccountIndex(SubtotalsList(ListKind::Expense), index);
    EXPECT_EQ(index.count(), 0);
}
