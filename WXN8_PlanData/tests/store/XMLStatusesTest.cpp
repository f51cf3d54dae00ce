/*
 * Checks the task statuses of a plan, stored as taskitem elements in a tasks section. The fixture
 * binds an XMLData store to a document and takes the statuses object from it, so changes show both
 * in the XML and in the store's dirty flag. Lookups give separate objects, unlike a shared one, so
 * an edit reaches the document only through Save. Most checks therefore read the stored text
 * directly.
 */
#include "WXN8_PlanData/store/XMLStatuses.h"
#include "WXN8_PlanData/items/TaskStatusItem.h"
#include "WXN8_PlanData/store/XMLData.h"

#include "platform/com/ComError.h"
#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QList>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

class Statuses : public ::testing::Test
{
protected:
    // The store has to be bound to the root before its statuses are fetched, because fetching them
    // finds or creates the section.
    void open(const QString& text)
    {
        ASSERT_TRUE(document.loadXML(text));
        store.Init(nullptr, document.documentElement());
        statuses = std::dynamic_pointer_cast<XMLStatuses>(store.TaskStatuses());
        ASSERT_TRUE(statuses);
    }
    // Reads the status from the XML, not through the object under test. An unknown id gives the
    // word absent, which differs from the empty text of an item without a status.
    QString statusOf(const QString& id)
    {
        for (XmlNode item = tasks().firstChild(); !item.isNull(); item = item.nextSibling()) {
            if (item.attribute("id") == id)
                return item.selectSingleNode("status").text();
        }
        return "absent";
    }
    XmlNode tasks() const { return statuses->container(); }

    XmlDocument document;
    XMLData store;
    std::shared_ptr<XMLStatuses> statuses;
};

TEST_F(Statuses, MissingSectionIsAppendedLastAndADeepOneIsFound)
{
    open("<plandata><topics/></plandata>");
    EXPECT_EQ(document.documentElement().lastChild().nodeName(), "tasks");

    XmlDocument deep;
    ASSERT_TRUE(deep.loadXML("<plandata><a><tasks id=\"first\"/></a><tasks id=\"second\"/></plandata>"));
    XMLStatuses other;
    other.Init(nullptr, deep.documentElement(), 101);
    // The search goes to any depth in document order, so the nested section wins over the one
    // directly under the root.
    EXPECT_EQ(other.container().attribute("id"), "first");
}

TEST_F(Statuses, AddStoresIncompleteThenOverwritesInPlace)
{
    open("<plandata><tasks><taskitem id=\"A\"><status>1</status></taskitem></tasks></plandata>");
    // Incomplete is stored as 2 and Complete as 0. Adding an id that exists, as with A below,
    // changes its element in place and keeps it first, so the count ends at 2.
    const auto added = statuses->Add("T1", TaskStatus_Incomplete);
    EXPECT_EQ(added->ID(), "T1");
    EXPECT_EQ(statusOf("T1"), "2");
    EXPECT_TRUE(store.IsDirty());

    statuses->Add("A", TaskStatus_Complete);
    EXPECT_EQ(tasks().firstChild().attribute("id"), "A");
    EXPECT_EQ(statusOf("A"), "0");
    EXPECT_EQ(statuses->Count(), 2);
}

TEST_F(Statuses, EveryLookupGivesANewObject)
{
    open("<plandata><tasks><taskitem id=\"A\"><status>1</status></taskitem></tasks></plandata>");
    const auto first = statuses->Item("A");
    const auto second = statuses->ItemByIndex(1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // A change to the fetched object leaves the document at 1 until Save writes it. An unknown id
    // gives null, not an error.
    first->Status = 0;
    EXPECT_EQ(statusOf("A"), "1");
    statuses->Save(first);
    EXPECT_EQ(statusOf("A"), "0");
    EXPECT_EQ(statuses->Item("missing"), nullptr);
}

TEST_F(Statuses, DeserializeStoresTheReadStatusAndMarksDirty)
{
    open("<plandata/>");
    statuses->Deserialize(QString("<tasks><taskitem id=\"T\"><status>1</status></taskitem>"
                                  "<taskitem><status>1</status></taskitem></tasks>"));
    // The second taskitem has no id and is skipped, so one of the two is stored. Its status is
    // taken from the text, not reset to a default.
    EXPECT_EQ(statuses->Count(), 1);
    EXPECT_EQ(statusOf("T"), "1");
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(statuses->useInitNewItem());
}

TEST_F(Statuses, SerializeWritesEachStatusAndReportsProgress)
{
    open("<plandata/>");
    statuses->Add("A", TaskStatus_Complete);
    statuses->Add("B", TaskStatus_InProgress);
    QList<qint16> progress;
    // Connected after the two additions, so only the progress of writing is collected. With two
    // items the percentage is 50 after the first and 100 after the second.
    QObject::connect(&store, &XMLData::progressBarChange,
                     [&](qint16 percent, const QString&) { progress.append(percent); });
    EXPECT_EQ(statuses->Serialize(0, 1), "\t<tasks>\r\n"
                                         "\t\t<taskitem id=\"A\">\r\n\t\t\t<status>0</status>\r\n\t\t</taskitem>\r\n"
                                         "\t\t<taskitem id=\"B\">\r\n\t\t\t<status>1</status>\r\n\t\t</taskitem>\r\n"
                                         "\t</tasks>");
    EXPECT_EQ(progress, (QList<qint16>{50, 100}));
}

TEST_F(Statuses, GetAllTaskStatusesKeysByIdInDocumentOrder)
{
    open("<plandata><tasks><taskitem id=\"B\"><status>1</status></taskitem>"
         "<taskitem id=\"A\"><status>0</status></taskitem></tasks></plandata>");
    const auto all = statuses->GetAllTaskStatuses(QString());
    ASSERT_EQ(all->count(), 2);
    // The collection keeps the document order, B before A, and its at() counts from 0, while
    // ItemByIndex counts from 1. Keys ignore case, so a finds A.
    EXPECT_EQ(all->at(0)->ID(), "B");
    EXPECT_EQ(all->item(QString("a"))->Status, 0);
}

TEST_F(Statuses, RepeatedIdEndsGetAllWithDuplicateKey)
{
    open("<plandata><tasks><taskitem id=\"A\"/><taskitem id=\"A\"/></tasks></plandata>");
    try {
        // The ids serve as keys, so a repeated one throws from the collection and no partial
        // result is returned.
        statuses->GetAllTaskStatuses(QString());
        FAIL() << "no error";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), com::ComError::KeyAlreadyAssociated);
    }
}

TEST_F(Statuses, RemoveAllDataEmptiesTheSection)
{
    open("<plandata><tasks><taskitem id=\"A\"/><taskitem id=\"B\"/></tasks></plandata>");
    // Items without a status are removed too, and emptying the section counts as a change to the
    // store.
    statuses->RemoveAllData();
    EXPECT_EQ(statuses->Count(), 0);
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(Statuses, MyselfAndExecute)
{
    open("<plandata/>");
    EXPECT_EQ(statuses->Myself(), store.TaskStatuses());
    // Execute reaches the property by its name, with the same effect as setting it directly.
    statuses->Execute("UseInitNewItem", false);
    EXPECT_FALSE(statuses->useInitNewItem());
    QVariant rhs;
    EXPECT_FALSE(statuses->SaveTaskStatuses(rhs).isValid());
}

} // namespace
