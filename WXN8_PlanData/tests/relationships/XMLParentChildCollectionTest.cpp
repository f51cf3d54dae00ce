/*
 * Exercises a collection of relationship groups against a live XML document, checking both what
 * the collection answers and what it leaves in the document. The Groups fixture loads a plan from
 * text or a fixture file and hands its root element to Init, after which lookups, additions,
 * removals, merges and serialization act on that same document. Tests therefore hold two views
 * side by side, the collection's count and the number of group elements. The last test runs the
 * plantool executable over the same fixture plan and compares its printed rows.
 */
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IParentChild2.h"
#include "WXN8_PlanData/relationships/XMLParentChild.h"
#include "WXN8_PlanData/relationships/XMLParentChildCollection.h"

#include "testsupport/Fixtures.h"

#include "platform/xml/XmlDocument.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testsupport::fixture;

namespace {

// The id is read through IParentChild2, so a null group, or one without that interface, yields the
// marker text instead of a crash in the comparison.
QString idOf(const std::shared_ptr<IParentChild>& group)
{
    const auto named = std::dynamic_pointer_cast<IParentChild2>(group);
    return named ? named->ID() : QString("<none>");
}

// The document is declared before the collection and so is destroyed after it, since members go in
// reverse order.
class Groups : public ::testing::Test
{
protected:
    void open(const QString& text)
    {
        ASSERT_TRUE(document.loadXML(text));
        groups.Init(nullptr, document.documentElement(), 0);
    }
    void openFixture(const char* name)
    {
        ASSERT_TRUE(document.load(fixture(QString("relationships/") + name)));
        groups.Init(nullptr, document.documentElement(), 0);
    }
    // Counts elements in the document, not groups in the collection, because a duplicate id makes
    // the two numbers differ.
    qsizetype groupElements() const { return document.selectNodes("//relationshipGroups/relationships").size(); }

    XmlDocument document;
    XMLParentChildCollection groups;
};

// Group keys ignore case, and a number passed to Item is taken as a position starting at 1. A
// position or an id that is not there gives null.
TEST_F(Groups, OneGroupPerElementAndTheFirstOfADuplicateId)
{
    openFixture("groups.xml");
    ASSERT_EQ(groups.Count(), 2);
    EXPECT_EQ(idOf(groups.ItemByIndex(1)), "main");
    EXPECT_EQ(groups.Item("MAIN"), groups.ItemByIndex(1));
    EXPECT_EQ(groups.Item(2), groups.ItemByIndex(2));
    EXPECT_EQ(groups.ItemByIndex(1)->Count(), 5);
    // nodePlansetting is also the answer for a key that has no row, so the duplicate's row was not
    // merged into the first group.
    EXPECT_EQ(groups.ItemByIndex(1)->GetNodeType("DUP"), nodePlansetting);
    EXPECT_EQ(groups.ItemByIndex(3), nullptr);
    EXPECT_EQ(groups.Item("zz"), nullptr);
    // The enumeration is a plain list counted from 0, while ItemByIndex counts from 1; the order
    // is the same.
    const QVariantList enumerated = groups.NewEnum().toList();
    ASSERT_EQ(enumerated.size(), 2);
    EXPECT_EQ(enumerated.at(0).value<std::shared_ptr<IParentChild>>(), groups.ItemByIndex(1));
    EXPECT_EQ(enumerated.at(1).value<std::shared_ptr<IParentChild>>(), groups.ItemByIndex(2));

    const QString text = groups.Serialize(0, 1);
    EXPECT_FALSE(text.contains("DUP"));
    EXPECT_EQ(groupElements(), 3); // the duplicate stays in the document
}

// A relationships element without an enclosing groups element is taken as the single group, and
// the id "main" can be read from the document afterwards. Add has nowhere to append a group here,
// so it returns null and the count stays at 1.
TEST_F(Groups, LoneRelationshipsElementBecomesMain)
{
    openFixture("lone.xml");
    ASSERT_EQ(groups.Count(), 1);
    EXPECT_EQ(idOf(groups.Item("main")), "main");
    EXPECT_EQ(document.documentElement().selectSingleNode("relationships").attribute("id"), "main");
    EXPECT_EQ(groups.Item("main")->Count(), 2);
    EXPECT_EQ(groups.Add("x"), nullptr); // no groups element
    EXPECT_EQ(groups.Count(), 1);
}

TEST_F(Groups, PlanWithNeitherElementGetsAnEmptyMainSectionAtTheEnd)
{
    openFixture("none.xml");
    ASSERT_EQ(groups.Count(), 1);
    const XmlNode last = document.documentElement().lastChild();
    EXPECT_EQ(last.nodeName(), "relationships");
    EXPECT_EQ(last.attribute("id"), "main");
    // The parent is passed as a named variable because SetRelationship can write back to it.
    QVariant parent = QString();
    groups.Item("main")->SetRelationship(nodeTopic, "T", parent, QString(), false);
    // The node fetched before the call sees the new row, so the group writes into this very
    // element and not into a copy.
    EXPECT_EQ(last.childCount(), 1);
}

// Add returns null for an id already in use, whether it came from the file or from an earlier Add,
// and the count does not move. After Remove the document is back at its three elements, the
// duplicate among them.
TEST_F(Groups, AddAppendsAGroupOnceAndRemoveTakesItOut)
{
    openFixture("groups.xml");
    const auto added = groups.Add("x");
    ASSERT_TRUE(added);
    EXPECT_EQ(groups.Count(), 3);
    EXPECT_EQ(groups.Item("x"), added);
    EXPECT_EQ(document.documentElement().selectSingleNode("relationshipGroups").lastChild().attribute("id"), "x");
    EXPECT_EQ(groups.Add("x"), nullptr);
    EXPECT_EQ(groups.Add("main"), nullptr);
    EXPECT_EQ(groups.Count(), 3);

    groups.Remove("x");
    EXPECT_EQ(groups.Item("x"), nullptr);
    EXPECT_EQ(groups.Count(), 2);
    EXPECT_EQ(groupElements(), 3);
    groups.Remove("nothing");
    EXPECT_EQ(groups.Count(), 2);
}

// A quote and a bracket would break a query that had the id pasted into it. The element count of 3
// after Remove shows that the element was found by its exact id.
TEST_F(Groups, GroupIdWithQuotesIsKeptAsText)
{
    openFixture("groups.xml");
    const auto added = groups.Add("a\"b]");
    ASSERT_TRUE(added);
    EXPECT_EQ(idOf(added), "a\"b]");
    groups.Remove("a\"b]");
    EXPECT_EQ(groupElements(), 3);
}

// Group "b" starts with T2 at order 1; the incoming N is inserted at 1 under the same empty
// parent, so T2 moves to 2. The group without an id is skipped and does not turn up as "unknown",
// which leaves main, b and new.
TEST_F(Groups, DeserializeMergesIntoKnownGroupsAndCreatesNewOnes)
{
    openFixture("groups.xml");
    groups.Deserialize("<relationshipGroups>"
                       "<relationships id=\"b\"><parentchild id=\"N\" type=\"topic\" parentid=\"\" order=\"1\"/>"
                       "</relationships>"
                       "<relationships id=\"new\"><parentchild id=\"Q\" type=\"chart\" parentid=\"\" order=\"1\"/>"
                       "</relationships>"
                       "<relationships><parentchild id=\"Z\" type=\"topic\" parentid=\"\" order=\"1\"/>"
                       "</relationships>"
                       "</relationshipGroups>");
    EXPECT_EQ(groups.Count(), 3);
    EXPECT_EQ(groups.Item("b")->Count(), 2);
    EXPECT_EQ(groups.Item("b")->Item("T2")->Order(), 2);
    EXPECT_EQ(groups.Item("new")->GetNodeType("Q"), nodeChart);
    EXPECT_EQ(groups.Item("unknown"), nullptr);
}

// The text opens with a line break, lines end in CR LF, and each group sits one tab deeper than
// the enclosing element.
TEST_F(Groups, SerializeWritesEachGroupIndented)
{
    open("<plandata><relationshipGroups><relationships id=\"a\"/><relationships id=\"b\"/>"
         "</relationshipGroups></plandata>");
    EXPECT_EQ(groups.Serialize(0, 0),
              "\r\n<relationshipGroups>\r\n\t<relationships id=\"a\"/>\r\n\t<relationships id=\"b\"/>"
              "\r\n</relationshipGroups>");
}

TEST_F(Groups, RemoveAllDataRemovesNothing)
{
    openFixture("groups.xml");
    const QString before = document.xml();
    groups.RemoveAllData();
    EXPECT_EQ(groups.Count(), 2);
    EXPECT_EQ(document.xml(), before);
}

TEST_F(Groups, GroupSortsAndKeepsItsIdAfterRefresh)
{
    openFixture("groups.xml");
    const auto main = groups.Item("main");
    main->Refresh();
    // The element is fetched after Refresh, since sorting may put a new element in place of the
    // old one.
    const XmlNode first = document.documentElement().selectSingleNode("relationshipGroups").firstChild();
    EXPECT_EQ(first.attribute("id"), "main");
    QStringList ids;
    for (XmlNode row = first.firstChild(); !row.isNull(); row = row.nextSibling())
        ids << row.attribute("id");
    // The rows are not grouped by parent: APX is at top level but has order 3, and ends below S1,
    // which has order 1 under T1.
    EXPECT_EQ(ids, (QStringList{"T1", "T2", "APX.S1", "S1", "APX"}));
}

// The columns end with the type and the depth, 1 for a top-level row and 2 for a child. Children
// follow directly after their parent, so S1 comes before T2 although both the stored and the
// sorted rows may run differently. The duplicate group is not printed.
TEST(PlanToolRows, PrintsEachGroupInOutlineOrder)
{
    QProcess process;
    process.start(testsupport::built("WXN8_PlanData/tests/tools/plantool/plantool"),
                  {"rows", fixture("relationships/groups.xml")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              "main\t\tT1\t1\ttopic\t1\n"
              "main\tT1\tS1\t1\ttable\t2\n"
              "main\t\tT2\t2\ttopic\t1\n"
              "main\t\tAPX\t3\tappendix\t1\n"
              "main\tAPX\tAPX.S1\t1\ttable\t2\n"
              "b\t\tT2\t1\ttopic\t1\n");
}

} // namespace
