/*
 * Checks the text form of ReminderItem in both directions. One expected string, kWritten, serves
 * as the output of a filled item and as the input for reading, so the two directions can't drift
 * apart unnoticed. A table of fragments then shows how single children are converted when their
 * text is odd, out of order or unknown. The last tests separate an element without an id, which is
 * still read, from an element of another name, which is not.
 */
#include "WXN8_PlanData/items/ReminderItem.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

// Written at level 1: one tab for the element, two for its children, and no line break at the end.
// The title uses entities and no CDATA, so "&" becomes "&amp;".
const char* const kWritten = "\t<reminderitem id=\"R1\">\r\n"
                             "\t\t<active>True</active>\r\n"
                             "\t\t<deleted>False</deleted>\r\n"
                             "\t\t<title>Tax &amp; fees &lt;Q1&gt;</title>\r\n"
                             "\t\t<reminder>Pay</reminder>\r\n"
                             "\t\t<startdate>1/2/2026</startdate>\r\n"
                             "\t\t<enddate>3/4/2026</enddate>\r\n"
                             "\t\t<recurringoption>weekly</recurringoption>\r\n"
                             "\t\t<recurringpattern>Mon</recurringpattern>\r\n"
                             "\t\t<recurringfactor>2</recurringfactor>\r\n"
                             "\t\t<timesshown>5</timesshown>\r\n"
                             "\t\t<readonly>True</readonly>\r\n"
                             "\t</reminderitem>";

// Sets what kWritten shows, except IsDeleted: its "False" line comes from the default of a new
// item.
void fill(ReminderItem& item)
{
    item.setIDValue("R1");
    item.IsActive = true;
    item.setTitle("Tax & fees <Q1>");
    item.Reminder = "Pay";
    item.StartDate = "1/2/2026";
    item.EndDate = "3/4/2026";
    item.RecurringOption = "weekly";
    item.RecurringPattern = "Mon";
    item.RecurringFactor = 2;
    item.TimesShown = 5;
    item.IsReadOnly = true;
}

TEST(ReminderItem, WritesElevenChildrenInOrderWithEscapedText)
{
    ReminderItem item;
    fill(item);
    EXPECT_EQ(item.Serialize(0, 1), kWritten);
    // Without arguments the result is the same, so the default level is 1, not 0.
    EXPECT_EQ(item.Serialize(), kWritten);
}

TEST(ReminderItem, ReadsBackWhatItWrote)
{
    ReminderItem item;
    item.Deserialize(QString::fromLatin1(kWritten));
    EXPECT_EQ(item.ID(), "R1");
    EXPECT_EQ(item.Title(), "Tax & fees <Q1>");
    EXPECT_TRUE(item.IsActive);
    EXPECT_FALSE(item.IsDeleted);
    EXPECT_TRUE(item.IsReadOnly);
    EXPECT_EQ(item.RecurringFactor, 2);
    EXPECT_EQ(item.TimesShown, 5);
    EXPECT_EQ(item.Serialize(0, 1), kWritten);
}

TEST(ReminderItem, NulCharactersAreDroppedFromTheText)
{
    ReminderItem item;
    // The length 3 is passed because fromUtf16 would otherwise stop at the NUL and the title would
    // be just "a". XML 1.0 can't hold that character, so Serialize leaves it out and writes "ab".
    item.setTitle(QString::fromUtf16(u"a\u0000b", 3));
    EXPECT_TRUE(item.Serialize(0, 0).contains("<title>ab</title>"));
}

// The expected values cover all four fields under test, so each row also shows that children it
// doesn't contain leave their fields alone. The two numbers follow different rules: a factor of
// "x" keeps the old 7, while a shown count of "never" becomes 0 and "3 times" becomes 3. A factor
// of 2.5 rounds to the even neighbour 2.
struct ReadCase
{
    const char* name;
    const char* children;
    bool active;
    qint32 factor;
    qint32 shown;
    const char* title;
};

// The item starts with factor 7, shown 1, title "old".
const ReadCase kReadCases[] = {
    {"FlagTrueAnyCase", "<active>true</active>", true, 7, 1, "old"},
    {"FlagUpperCase", "<active>TRUE</active>", true, 7, 1, "old"},
    {"FlagOtherTextIsFalse", "<active>yes</active>", false, 7, 1, "old"},
    {"FactorNotANumberKeepsValueOthersRead", "<recurringfactor>x</recurringfactor><title>t</title>", false, 7, 1, "t"},
    {"FactorHalfRoundsToEven", "<recurringfactor>2.5</recurringfactor>", false, 2, 1, "old"},
    {"ShownLeadingNumber", "<timesshown>3 times</timesshown>", false, 7, 3, "old"},
    {"ShownNoNumberIsZero", "<timesshown>never</timesshown>", false, 7, 0, "old"},
    {"OtherOrderAndUnknownChildren", "<x>1</x><timesshown>4</timesshown><active>True</active>", true, 7, 4, "old"},
};

class ReminderItemRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ReminderItemRead, ReadsChildrenByName)
{
    const ReadCase& c = GetParam();
    ReminderItem item;
    item.RecurringFactor = 7;
    item.TimesShown = 1;
    item.setTitle("old");
    item.Deserialize(QString::fromLatin1("<reminderitem id=\"A\">%1</reminderitem>").arg(QLatin1String(c.children)));
    EXPECT_EQ(item.IsActive, c.active);
    EXPECT_EQ(item.RecurringFactor, c.factor);
    EXPECT_EQ(item.TimesShown, c.shown);
    EXPECT_EQ(item.Title(), c.title);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, ReminderItemRead, ::testing::ValuesIn(kReadCases), testsupport::CaseName{});

TEST(ReminderItem, ElementWithoutIdReadsANullId)
{
    ReminderItem item;
    item.setIDValue("keep");
    item.Deserialize(QString("<reminderitem><title>t</title></reminderitem>"));
    // The missing attribute replaces "keep" with Null instead of preserving it, and Null is
    // written as an empty id.
    EXPECT_TRUE(com::isNull(item.IDValue()));
    // The opening tag with an empty id is exactly 20 characters long.
    EXPECT_EQ(item.Serialize(0, 0).left(20), "<reminderitem id=\"\">");
}

TEST(ReminderItem, OtherElementChangesNothing)
{
    ReminderItem item;
    item.setTitle("kept");
    item.Deserialize(QString("<taskitem id=\"A\"><title>t</title></taskitem>"));
    EXPECT_EQ(item.Title(), "kept");
    // Contrast with the test above: had the foreign element been read as one without an id, the id
    // would now be Null.
    EXPECT_FALSE(com::isNull(item.IDValue()));
}

} // namespace
