/*
 * Tests the history with its entries in memory and on disk. The History cases run once for each
 * store and expect the same results from both. The plain tests below them cover what differs:
 * switching between stores, whether returned nodes are live, and who removes the file.
 */
#include "WXN8_AppData/ResourceStack.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using WXN8_AppData::ResourceStack;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The element belongs to a document of its own, so Add has to accept nodes from a foreign
// document.
XmlNode element(const QString& name)
{
    XmlDocument document;
    return document.appendChild(document.createElement(name));
}

QString nameOf(const XmlNode& node)
{
    return node.isNull() ? QString("none") : node.nodeName();
}

/** Each history case runs with the store in memory and on disk. */
class History : public ::testing::TestWithParam<bool>
{
protected:
    // Switching to disk writes the empty store to a generated file at once. With false the call
    // changes nothing, as memory is the default.
    void SetUp() override { m_stack.setStoreOnDisk(GetParam()); }
    ResourceStack m_stack;
};

} // namespace

TEST_P(History, NewStackIsEmpty)
{
    EXPECT_EQ(m_stack.Count(), 0);
    EXPECT_EQ(m_stack.CurrentIndex(), 0);
    EXPECT_TRUE(m_stack.CurrentItem().isNull());
}

// After A and B the position is 2, and going back makes it 1. Adding C then drops B and moves to
// 2, leaving A and C.
TEST_P(History, AddingAfterGoingBackDropsTheForwardEntries)
{
    m_stack.Add(element("A"));
    m_stack.Add(element("B"));
    EXPECT_EQ(nameOf(m_stack.PreviousItem()), "A");
    EXPECT_EQ(nameOf(m_stack.Add(element("C"))), "C");
    EXPECT_EQ(m_stack.CurrentIndex(), 2);
    EXPECT_EQ(m_stack.Count(), 2);
    EXPECT_EQ(nameOf(m_stack.PreviousItem()), "A");
    EXPECT_EQ(nameOf(m_stack.NextItem()), "C");
}

// With one entry the position goes 1, 0, 1, 2. Positions 0 and 2 hold no element but are kept, so
// one step the other way reaches A again.
TEST_P(History, MovesPastEitherEndWithoutBoundChecks)
{
    m_stack.Add(element("A"));
    EXPECT_EQ(nameOf(m_stack.PreviousItem()), "none");
    EXPECT_EQ(m_stack.CurrentIndex(), 0);
    EXPECT_EQ(nameOf(m_stack.NextItem()), "A");
    EXPECT_EQ(nameOf(m_stack.NextItem()), "none");
    EXPECT_EQ(m_stack.CurrentIndex(), 2);
}

TEST_P(History, AddAtPositionZeroReplacesEverything)
{
    m_stack.Add(element("A"));
    m_stack.Add(element("B"));
    m_stack.setCurrentIndex(0);
    m_stack.Add(element("C"));
    EXPECT_EQ(m_stack.Count(), 1);
    EXPECT_EQ(nameOf(m_stack.CurrentItem()), "C");
}

// Position 5 lies past the single entry, so nothing is dropped. B becomes entry 2 while the
// position goes to 6, where there is no element.
TEST_P(History, AddBeyondTheEndAppendsAndKeepsTheIndexAhead)
{
    m_stack.Add(element("A"));
    m_stack.setCurrentIndex(5);
    m_stack.Add(element("B"));
    EXPECT_EQ(m_stack.Count(), 2);
    EXPECT_EQ(m_stack.CurrentIndex(), 6);
    EXPECT_TRUE(m_stack.CurrentItem().isNull());
}

// The position is a 16-bit number; at either limit the move raises before changing it, instead of
// wrapping round.
TEST_P(History, IndexOverflowRaisesAndKeepsTheIndex)
{
    m_stack.setCurrentIndex(32767);
    EXPECT_THROW(m_stack.NextItem(), com::ComError);
    EXPECT_EQ(m_stack.CurrentIndex(), 32767);
    m_stack.setCurrentIndex(-32768);
    EXPECT_THROW(m_stack.PreviousItem(), com::ComError);
    EXPECT_EQ(m_stack.CurrentIndex(), -32768);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Store, History, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "OnDisk" : "InMemory");
});

TEST(ResourceStack, SwitchingStoresKeepsEntriesAndPosition)
{
    ResourceStack stack;
    stack.Add(element("A"));
    stack.Add(element("B"));
    stack.setStoreOnDisk(true);
    // On disk the document is released between calls, so the property has no value.
    EXPECT_FALSE(stack.xmlDoc().has_value());
    const QString file = stack.Filename();
    EXPECT_TRUE(QFile::exists(file));
    stack.setStoreOnDisk(false);
    // Switching back to memory reads the file but leaves it in place.
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_TRUE(stack.xmlDoc().has_value());
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.CurrentIndex(), 2);
    EXPECT_EQ(nameOf(stack.CurrentItem()), "B");
}

// In memory Add returns the node inside the store, so a later change to it shows up in
// CurrentItem.
TEST(ResourceStack, InMemoryEntriesAreLive)
{
    ResourceStack stack;
    XmlNode added = stack.Add(element("A"));
    added.setAttribute("seen", "1");
    EXPECT_EQ(stack.CurrentItem().attribute("seen"), "1");
}

// On disk Add returns a node of a document that is then released. The change comes after the save,
// so the next read does not see it.
TEST(ResourceStack, OnDiskEntriesAreFreshCopies)
{
    ResourceStack stack;
    stack.setStoreOnDisk(true);
    XmlNode added = stack.Add(element("A"));
    added.setAttribute("seen", "1");
    EXPECT_TRUE(stack.CurrentItem().attribute("seen").isNull());
}

TEST(ResourceStack, EndRemovesOnlyAFileItNamedItself)
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath("history.xml");
    QString generated;
    {
        ResourceStack mine;
        mine.setStoreOnDisk(true);
        mine.Add(element("A"));
        generated = mine.Filename();
        ResourceStack theirs;
        // The name is chosen before switching to disk, so the file is written there and counts as
        // the caller's.
        theirs.setFilename(chosen);
        theirs.setStoreOnDisk(true);
        theirs.Add(element("A"));
    }
    EXPECT_FALSE(QFile::exists(generated));
    EXPECT_TRUE(QFile::exists(chosen));
}

TEST(ResourceStack, MissingStoreFileRaisesObjectNotSet)
{
    QTemporaryDir dir;
    ResourceStack stack;
    stack.setFilename(dir.filePath("history.xml"));
    stack.setStoreOnDisk(true);
    // Removes the file behind the stack's back. The next read yields a document without a root,
    // which must surface as an error and not as a count of zero.
    QFile::remove(dir.filePath("history.xml"));
    try {
        stack.Count();
        FAIL();
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), com::ComError::ObjectVariableNotSet);
    }
}
