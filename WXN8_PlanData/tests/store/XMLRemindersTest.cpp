/*
 * Checks the reminders section of a plan, reached through an XMLData store bound to a small
 * document. The central rule is that the section hands out one shared ReminderItem, which each
 * lookup refills, so a pointer kept from an earlier call shows the reminder loaded last. Adding
 * and saving write that object's state into the document, which makes the order of calls matter.
 */
#include "WXN8_PlanData/store/XMLReminders.h"
#include "WXN8_PlanData/items/ReminderItem.h"
#include "WXN8_PlanData/store/XMLData.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

class Reminders : public ::testing::Test
{
protected:
    void open(const QString& text)
    {
        ASSERT_TRUE(document.loadXML(text));
        store.Init(nullptr, document.documentElement());
        reminders = std::dynamic_pointer_cast<XMLReminders>(store.Reminders());
        ASSERT_TRUE(reminders);
    }

    XmlDocument document;
    XMLData store;
    std::shared_ptr<XMLReminders> reminders;
};

// Title and count differ between the two reminders, so a test can tell which one the shared object
// holds.
const char* const kTwo = "<plandata><reminders>"
                         "<reminderitem id=\"R1\"><title>First</title><timesshown>1</timesshown></reminderitem>"
                         "<reminderitem id=\"R2\"><title>Second</title><timesshown>2</timesshown></reminderitem>"
                         "</reminders></plandata>";

TEST_F(Reminders, EveryLookupAnswersTheOneSharedObject)
{
    open(kTwo);
    const auto first = reminders->ItemByIndex(1);
    EXPECT_EQ(first->Title(), "First");
    const auto second = reminders->ItemByIndex(2);
    // Both pointers are the same object, so the second lookup changes what first shows, and asking
    // for R1 fills it again. Copy the values needed before the next lookup.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Title(), "Second");
    EXPECT_EQ(reminders->Item("R1"), first);
    EXPECT_EQ(first->TimesShown, 1);
}

TEST_F(Reminders, AddWritesTheSharedObjectsStateAtThatMoment)
{
    open(kTwo);
    // Loads R1 into the shared object on purpose: the new R3 then starts with its title and its
    // timesshown of 1, not with blank fields.
    reminders->Item("R1");
    const auto added = reminders->Add("R3");
    EXPECT_EQ(added->ID(), "R3");
    EXPECT_TRUE(store.IsDirty());
    const XmlNode element = reminders->container().lastChild();
    EXPECT_EQ(element.attribute("id"), "R3");
    // The title is checked against the loaded reminder's own id, so it stays as it was.
    EXPECT_EQ(element.selectSingleNode("title").text(), "First");
    EXPECT_EQ(element.selectSingleNode("timesshown").text(), "1");
    EXPECT_EQ(reminders->Count(), 3);
}

TEST_F(Reminders, AddOfAnExistingIdLoadsIt)
{
    open(kTwo);
    // An id that exists is loaded, not written over, so its own title comes back and no element is
    // added.
    EXPECT_EQ(reminders->Add("R2")->Title(), "Second");
    EXPECT_EQ(reminders->Count(), 2);
}

TEST_F(Reminders, SaveReplacesInPlaceAndSerializeRoundTrips)
{
    open(kTwo);
    auto item = reminders->Item("R1");
    // The ampersand has to be escaped on writing, or the text could not be loaded into the copy
    // below.
    item->Reminder = "Call & write";
    reminders->Save(item);
    const QString text = reminders->Serialize(0, 1);
    EXPECT_TRUE(text.startsWith("\t<reminders>\r\n\t\t<reminderitem id=\"R1\">\r\n\t\t\t<active>False</active>"));
    EXPECT_TRUE(text.endsWith("</reminderitem>\r\n\t</reminders>"));

    XmlDocument other;
    ASSERT_TRUE(other.loadXML("<plandata/>"));
    XMLReminders copy;
    copy.Init(nullptr, other.documentElement(), 101);
    copy.Deserialize(text);
    // The copy starts without a reminders section, so equal text means that loading kept the
    // fields that are written.
    EXPECT_EQ(copy.Serialize(0, 1), text);
    EXPECT_TRUE(copy.useInitNewItem());
}

TEST_F(Reminders, RemoveAndRemoveAllData)
{
    open(kTwo);
    reminders->Remove("R1");
    // Removing an unknown id does nothing and does not throw.
    reminders->Remove("absent");
    EXPECT_EQ(reminders->Count(), 1);
    reminders->RemoveAllData();
    EXPECT_EQ(reminders->Count(), 0);
    EXPECT_EQ(reminders->Myself(), store.Reminders());
}

} // namespace
