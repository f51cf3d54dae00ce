/*
 * Checks the status element of TaskStatusItem and the named properties of SyncItem. Status values
 * are written and read back, then read from awkward texts to show how the number is taken.
 * SyncItem is driven through setProperty and property, so its values pass through QVariant.
 */
#include "WXN8_PlanData/items/SyncItem.h"
#include "WXN8_PlanData/items/TaskStatusItem.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

TEST(TaskStatusItem, WritesThreeLinesAndReadsThemBack)
{
    TaskStatusItem item;
    item.setIDValue("T1");
    item.Status = TaskStatus_Unknown;
    const QString text = item.Serialize(0, 1);
    EXPECT_EQ(text, "\t<taskitem id=\"T1\">\r\n\t\t<status>-1</status>\r\n\t</taskitem>");
    TaskStatusItem back;
    back.Deserialize(text);
    EXPECT_EQ(back.ID(), "T1");
    EXPECT_EQ(back.Status, -1);
}

TEST(TaskStatusItem, NewItemDefaults)
{
    TaskStatusItem item;
    EXPECT_EQ(item.Status, 0);
    EXPECT_EQ(item.Basename(), "taskitem");
    EXPECT_EQ(item.Title(), "");
}

struct StatusCase
{
    const char* name;
    const char* children;
    qint32 status;
};

// The test presets 9, which tells a value that was kept from one that was read. Text without a
// number gives 0, but 1E20 is a number too large for the field and leaves the 9. Leading blanks
// are skipped, and 2.5 rounds to the even 2.
const StatusCase kStatusCases[] = {
    {"NoNumberIsZero", "<status>done</status>", 0},
    {"LeadingNumber", "<status> 1 step</status>", 1},
    {"HalfRoundsToEven", "<status>2.5</status>", 2},
    {"LastStatusWins", "<status>1</status><other>5</other><status>2</status>", 2},
    {"OutOfRangeKeepsValue", "<status>1E20</status>", 9},
};

class TaskStatusRead : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(TaskStatusRead, TakesTheNumberAtTheStart)
{
    TaskStatusItem item;
    item.Status = 9;
    item.Deserialize(QString::fromLatin1("<taskitem id=\"T\">%1</taskitem>").arg(QLatin1String(GetParam().children)));
    EXPECT_EQ(item.Status, GetParam().status);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, TaskStatusRead, ::testing::ValuesIn(kStatusCases), testsupport::CaseName{});

TEST(TaskStatusItem, LevelAtTheTopOfTheRangeOverflows)
{
    TaskStatusItem item;
    try {
        // 32767 is the largest 16-bit level. The children need the next one, which doesn't fit, so
        // the call has to fail and not wrap round to a negative indent.
        item.Serialize(0, 32767);
        FAIL() << "no error";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), com::ComError::Overflow);
    }
}

TEST(SyncItem, KeepsWhatIsWritten)
{
    SyncItem sync;
    EXPECT_EQ(sync.Permission, 0);
    sync.setProperty("Permission", 42);
    sync.setProperty("SyncedBy", QString("ann"));
    // The fraction is the time of day, .5 being noon, and it has to survive the trip through
    // QVariant.
    sync.setProperty("DateSynced", QVariant::fromValue(com::Date(45000.5)));
    sync.setProperty("IsDirty", true);
    EXPECT_EQ(sync.property("Permission").toInt(), 42);
    EXPECT_EQ(sync.property("SyncedBy").toString(), "ann");
    EXPECT_EQ(sync.property("DateSynced").value<com::Date>(), com::Date(45000.5));
    EXPECT_TRUE(sync.property("IsDirty").toBool());
    EXPECT_FALSE(sync.IsStructureDirty);
}

} // namespace
