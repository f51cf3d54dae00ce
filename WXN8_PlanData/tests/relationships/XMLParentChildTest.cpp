/*
 * Pins down how one relationship group keeps its parent and child rows in an XML element: placing,
 * inserting, removing, merging, reading and sorting. The Group fixture parses a small plan, binds
 * a group to its root element and reads the rows back from the document as short id/parentid/order
 * strings, so expected results can be written as lists. Parameter tables cover the ordering rules
 * and the sort, while a separate swap-by-swap sort serves as the reference for generated rows.
 * Refresh may replace the element, so the tests fetch it again instead of relying on an older
 * node.
 */
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/relationships/MyChildren.h"
#include "WXN8_PlanData/relationships/XMLParentChild.h"

#include "platform/com/ComError.h"
#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QStringList>

#include <functional>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

/** Item objects with the properties a group reads by name. */
class TestTopic : public TopicItem
{
    Q_OBJECT
    Q_PROPERTY(QString ID MEMBER id)
public:
    QString id;
};

// Differs from the topic class in its base, and SetRelationship2 chooses the row type by that
// base.
class TestTable : public TableItem
{
    Q_OBJECT
    Q_PROPERTY(QString ID MEMBER id)
public:
    QString id;
};

// Carries its type in a property, because the class alone does not tell which kind of page it is.
class TestPage : public PlanStringItem
{
    Q_OBJECT
    Q_PROPERTY(QString ID MEMBER id)
    Q_PROPERTY(qint32 TypeID MEMBER typeId)
public:
    QString id;
    qint32 typeId = 0;
};

/** Rows written as `id/parentid/order` attributes. */
QString rowsXml(const QStringList& rows)
{
    // Empty parts survive the split, so "B//2" is row B at top level with order 2. A slash inside
    // an id would shift the parts, and a row needs both slashes because three parts are read.
    QString text = "<plandata><relationships>";
    for (const QString& row : rows) {
        const QStringList parts = row.split('/');
        text += QString("<parentchild id=\"%1\" type=\"topic\" parentid=\"%2\" order=\"%3\" level=\"0\" "
                        "outlinenumber=\"\"/>")
                    .arg(parts.at(0), parts.at(1), parts.at(2));
    }
    return text + "</relationships></plandata>";
}

// Opening again within a test reloads the document and binds the same group anew, which lets one
// test run two independent scenarios. The document is declared first so that it outlives the
// group.
class Group : public ::testing::Test
{
protected:
    void open(const QString& text)
    {
        ASSERT_TRUE(document.loadXML(text));
        group.Init(nullptr, document.documentElement(), 0);
    }
    void openRows(const QStringList& rows) { open(rowsXml(rows)); }
    /** The interface, with its default arguments. */
    IParentChild& api() { return group; }
    // Looked up on each call, because Refresh can swap the element for a new one and a kept node
    // would then point at the old rows.
    XmlNode element() const { return document.documentElement().selectSingleNode("relationships"); }
    /** The rows in document order as `id/parentid/order`. */
    QStringList rows() const
    {
        QStringList list;
        for (XmlNode row = element().firstChild(); !row.isNull(); row = row.nextSibling())
            list << row.attribute("id") + '/' + row.attribute("parentid") + '/' + row.attribute("order");
        return list;
    }
    // An empty order means append and a number means insert at that place. The parent goes through
    // a local copy, since SetRelationship takes it by reference and may clear it.
    void place(const QString& key, const QString& parent, const QVariant& order = QString(), bool remove = false)
    {
        QVariant parentKey = parent;
        group.SetRelationship(nodeTopic, key, parentKey, order, remove);
    }

    XmlDocument document;
    XMLParentChild group;
};

// Rows before and after are in the id/parentid/order form and in document order, so a case checks
// where a row stands as well as its number.
struct PlaceCase
{
    const char* name;
    QStringList before;
    const char* key;
    const char* parent;
    QVariant order;
    bool remove;
    QStringList after;
};

// An append takes the highest order among the parent's rows plus one, leaving 32000 out: 1, 2 and
// 32000 give 3. An insert at n keeps siblings below n and numbers the rest from n+1 in document
// order, not by their old order: 5, 3, 4 with an insert at 3 become 4, 5, 6. An order such as "2x"
// counts as 2, while "x" is left as it is. A key that already has a row is rewritten where it
// stands; with remove set, its rows are taken out first and a single one is added at the end.
const PlaceCase kPlaceCases[] = {
    {"AppendUnderParentWithoutRowsGivesOne", {"Q/X/1"}, "T", "P", QString(), false, {"Q/X/1", "T/P/1"}},
    {"AppendAfterOneTwoThreeGivesFour", {"A/P/1", "B/P/2", "C/P/3"}, "T", "P", QString(), false,
     {"A/P/1", "B/P/2", "C/P/3", "T/P/4"}},
    {"AppendAfterThreeOneTwoGivesFour", {"A/P/3", "B/P/1", "C/P/2"}, "T", "P", QString(), false,
     {"A/P/3", "B/P/1", "C/P/2", "T/P/4"}},
    {"AppendSkipsReservedRows", {"A/P/1", "B/P/2", "R/P/32000"}, "T", "P", QString(), false,
     {"A/P/1", "B/P/2", "R/P/32000", "T/P/3"}},
    {"AppendOfTheLastChildKeepsItsOrderAndPlace", {"A/P/1", "T/P/4", "B/P/2", "C/P/3"}, "T", "P", QString(), false,
     {"A/P/1", "T/P/4", "B/P/2", "C/P/3"}},
    {"AppendIgnoresOtherParents", {"A/P/1", "B/Q/7"}, "T", "P", QString(), false, {"A/P/1", "B/Q/7", "T/P/2"}},
    {"AppendToTopLevel", {"A//1", "B/A/5"}, "T", "", QString(), false, {"A//1", "B/A/5", "T//2"}},
    {"InsertAtTwoMovesTwoAndThreeDown", {"A/P/1", "B/P/2", "C/P/3"}, "T", "P", 2, false,
     {"A/P/1", "B/P/3", "C/P/4", "T/P/2"}},
    {"InsertAtOneLeavesReservedRow", {"A/P/1", "B/P/2", "R/P/32000"}, "T", "P", 1, false,
     {"A/P/2", "B/P/3", "R/P/32000", "T/P/1"}},
    {"InsertAtTwoAmongReserved", {"A/P/1", "B/P/2", "C/P/3", "R/P/32000"}, "T", "P", 2, false,
     {"A/P/1", "B/P/3", "C/P/4", "R/P/32000", "T/P/2"}},
    {"InsertRenumbersInDocumentOrder", {"A/P/5", "B/P/3", "C/P/4"}, "T", "P", 3, false,
     {"A/P/4", "B/P/5", "C/P/6", "T/P/3"}},
    {"InsertReadsTheLeadingNumberOfAnOrder", {"A/P/2x", "B/P/x"}, "T", "P", 1, false, {"A/P/2", "B/P/x", "T/P/1"}},
    {"InsertOfAPlacedItemRewritesItsRowWhereItStands", {"T/Q/1", "A/P/1"}, "T", "P", 1, false, {"T/P/1", "A/P/2"}},
    {"RemoveRelationshipsLeavesOneRowAtTheEnd", {"T/X/1", "A/P/1", "T/Y/1"}, "T", "P", QString(), true,
     {"A/P/1", "T/P/2"}},
    {"WithoutRemoveOnlyTheFirstRowOfTheKeyMoves", {"T/X/1", "A/P/1", "T/Y/1"}, "T", "P", QString(), false,
     {"T/P/2", "A/P/1", "T/Y/1"}},
};

class Place : public Group, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P(Place, FollowsTheOrderRules)
{
    const PlaceCase& c = GetParam();
    openRows(c.before);
    place(c.key, c.parent, c.order, c.remove);
    EXPECT_EQ(rows(), c.after);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Examples, Place, ::testing::ValuesIn(kPlaceCases), testsupport::CaseName{});

// Declared ahead because the case struct names the class in its function type, while the class
// takes that struct as its parameter type.
class SiblingsAfterEdits;

// The edit receives the running test itself, so a case can change the XML directly or go through
// the group.
struct SiblingsEditCase
{
    const char* name;
    std::function<void(SiblingsAfterEdits&)> edit;
    QStringList after;
};

// The helpers are public because the edits are lambdas outside the class and cannot reach the
// fixture's protected members.
class SiblingsAfterEdits : public Group, public ::testing::WithParamInterface<SiblingsEditCase>
{
public:
    // Returns the live node, so setting an attribute on it changes the document without the group
    // being told.
    XmlNode rowOf(const QString& id) const { return element().findChildById(id, "parentchild"); }
    XmlNode section() const { return element(); }
    void placeUnder(const QString& key, const QString& parent) { place(key, parent); }
    void placeAt(const QString& key, const QString& parent, int order) { place(key, parent, order); }
    // Goes through the interface, where the default for the second argument is available.
    void unplace(const QString& key) { api().RemoveRelationship(key); }
};

// The rows stand at A/P/1, C/Q/7 and B/P/2 when the edit runs. T must then get the highest order
// now under P plus one, however the change was made: with C moved under P it is 7 + 1 = 8, with B
// raised to 9 it is 10, and with B gone it is 2. A number remembered from placing B would give 3
// in each of these.
const SiblingsEditCase kSiblingsEditCases[] = {
    {"NothingBetween", [](SiblingsAfterEdits&) {}, {"A/P/1", "C/Q/7", "B/P/2", "T/P/3"}},
    {"RowMovedUnderTheParentInTheXml",
     [](SiblingsAfterEdits& s) { s.rowOf("C").setAttribute("parentid", "P"); },
     {"A/P/1", "C/P/7", "B/P/2", "T/P/8"}},
    {"RowAppendedToTheXml",
     [](SiblingsAfterEdits& s) {
         // The row is parsed in a document of its own and appended from there, so the group has no
         // part in its arrival.
         XmlDocument text;
         ASSERT_TRUE(text.loadXML(R"(<parentchild id="D" parentid="P" order="5"/>)"));
         s.section().appendChild(text.documentElement());
     },
     {"A/P/1", "C/Q/7", "B/P/2", "D/P/5", "T/P/6"}},
    {"RowRemovedFromTheXml",
     [](SiblingsAfterEdits& s) { s.section().removeChild(s.rowOf("B")); },
     {"A/P/1", "C/Q/7", "T/P/2"}},
    {"OrderChangedInTheXml",
     [](SiblingsAfterEdits& s) { s.rowOf("B").setAttribute("order", "9"); },
     {"A/P/1", "C/Q/7", "B/P/9", "T/P/10"}},
    {"RowMovedToAnotherParentWhereItStands",
     [](SiblingsAfterEdits& s) { s.placeUnder("A", "Q"); },
     {"A/Q/8", "C/Q/7", "B/P/2", "T/P/3"}},
    {"RowInsertedAtAnOrder",
     [](SiblingsAfterEdits& s) { s.placeAt("D", "P", 1); },
     {"A/P/2", "C/Q/7", "B/P/3", "D/P/1", "T/P/4"}},
    {"RowOfThePlacedKeyGivenAHigherOrder",
     [](SiblingsAfterEdits& s) { s.placeAt("B", "P", 6); },
     {"A/P/1", "C/Q/7", "B/P/6", "T/P/7"}},
    {"LastRowRemovedThroughTheGroup", [](SiblingsAfterEdits& s) { s.unplace("B"); }, {"A/P/1", "C/Q/7", "T/P/2"}},
    {"ManyRowsAppendedThroughTheGroup",
     [](SiblingsAfterEdits& s) {
         // Odd numbers go under P and even ones under Q, so the two parents' counts grow in turn.
         for (int i = 0; i < 40; ++i)
             s.placeUnder("N" + QString::number(i), i % 2 ? "P" : "Q");
         // N39 is the last row under P and held order 22, which must become free again for T.
         s.unplace("N39");
     },
     [] {
         // Under P, N1 gets 3 and N37 gets 3 + 18 = 21; under Q, N0 gets 8 and N38 gets 8 + 19 =
         // 27. T follows N37 with 22.
         QStringList rows{"A/P/1", "C/Q/7", "B/P/2"};
         for (int i = 0; i < 39; ++i)
             rows << "N" + QString::number(i) + (i % 2 ? "/P/" : "/Q/") +
                         QString::number(i % 2 ? 3 + i / 2 : 8 + i / 2);
         return rows << "T/P/22";
     }()},
};

/** B is placed under P after A, an edit, then T is placed under P. */
TEST_P(SiblingsAfterEdits, FollowTheRowsAsTheyStand)
{
    // B is left out of these rows and placed by the next call, so the group has already worked out
    // an order under P before the edit.
    openRows({"A/P/1", "C/Q/7"});
    place("B", "P");
    GetParam().edit(*this);
    place("T", "P");
    EXPECT_EQ(rows(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, SiblingsAfterEdits, ::testing::ValuesIn(kSiblingsEditCases), testsupport::CaseName{});

// Compares the whole markup, so the attribute sequence is fixed too. The order is 1 because P has
// no rows yet.
TEST_F(Group, WrittenRowCarriesTypeLevelZeroAndEmptyOutlineNumber)
{
    openRows({});
    QVariant parent = "P";
    group.SetRelationship(nodeTable, "T", parent, QString(), false);
    EXPECT_EQ(element().firstChild().xml(),
              "<parentchild id=\"T\" type=\"table\" parentid=\"P\" order=\"1\" level=\"0\" outlinenumber=\"\"/>");
}

// A row cannot be its own parent, so the key goes to top level, where it follows B with order 2.
// The caller's variable is emptied as well and then tells where the row really went.
TEST_F(Group, ParentEqualToKeyPlacesAtTopLevelAndClearsTheCallersParent)
{
    openRows({"B//1"});
    QVariant parent = "A";
    group.SetRelationship(nodeTable, "A", parent, QString(), false);
    EXPECT_EQ(parent.toString(), "");
    EXPECT_EQ(rows(), (QStringList{"B//1", "A//2"}));
}

// The order "x" adds nothing to the highest value, so T follows B's 1 with 2, and A's text is not
// rewritten.
TEST_F(Group, AppendingBelowAnUnreadableOrderPlacesAfterTheReadableOnes)
{
    openRows({"A/P/x", "B/P/1"});
    place("T", "P");
    EXPECT_EQ(rows(), (QStringList{"A/P/x", "B/P/1", "T/P/2"}));
}

// The switch has to hold on three ways in: placing by key, placing an item object and merging XML.
// The insert at 1 would otherwise also have renumbered A.
TEST_F(Group, DisabledGroupChangesNoRow)
{
    openRows({"A/P/1"});
    group.setDisableSetRelationship(true);
    place("T", "P", 1);
    auto topic = std::make_shared<TestTopic>();
    topic->id = "T";
    std::shared_ptr<QObject> item = topic;
    api().SetRelationship2(item, "P");
    group.Deserialize("<parentchild id=\"X\" type=\"topic\" parentid=\"P\" order=\"1\"/>");
    EXPECT_EQ(rows(), QStringList{"A/P/1"});
}

// The row's type comes from the object's class or its type property, and its key from the ID
// property.
TEST_F(Group, SetRelationship2PlacesItemsByTheirClass)
{
    open("<plandata><relationships>"
         "<parentchild id=\"APX\" type=\"appendix\" parentid=\"\" order=\"1\"/>"
         "<parentchild id=\"T1\" type=\"topic\" parentid=\"\" order=\"2\"/>"
         "<parentchild id=\"S\" type=\"topic\" parentid=\"T1\" order=\"1\"/>"
         "</relationships></plandata>");
    auto table = std::make_shared<TestTable>();
    table->id = "TB";
    std::shared_ptr<QObject> item = table;
    api().SetRelationship2(item, "T1");
    // Under an appendix the row is stored with the appendix id in front, as "APX.TB". The same
    // table can so stand under T1 and under APX, and the second placement does not move the first.
    api().SetRelationship2(item, "APX");
    EXPECT_EQ(group.GetNodeType("TB"), nodeTable);
    EXPECT_EQ(group.Item("TB")->ParentID().toString(), "T1");
    const auto appendixRow = group.Item("APX.TB");
    ASSERT_TRUE(appendixRow);
    EXPECT_EQ(appendixRow->ParentID().toString(), "APX");

    auto topic = std::make_shared<TestTopic>();
    topic->id = "S";
    item = topic;
    api().SetRelationship2(item); // keeps its parent
    EXPECT_EQ(group.Item("S")->ParentID().toString(), "T1");
    // "plan" as parent stands for top level and is stored as an empty parent id. APX and T1 hold 1
    // and 2 there, so S gets 3.
    api().SetRelationship2(item, "plan");
    EXPECT_EQ(group.Item("S")->ParentID().toString(), "");
    EXPECT_EQ(group.Item("S")->Order(), 3);

    auto page = std::make_shared<TestPage>();
    page->id = "CP";
    // The type is set on the object before placing, as the row is written from its value at that
    // moment.
    page->typeId = nodeCoverPage;
    item = page;
    api().SetRelationship2(item, "plan");
    EXPECT_EQ(group.GetNodeType("CP"), nodeCoverPage);

    std::shared_ptr<QObject> plain = std::make_shared<AttachedItem>();
    plain->setProperty("ID", "O");
    api().SetRelationship2(plain, "plan");
    EXPECT_EQ(group.Item("O")->TypeID(), nodeOther); // type 0 is written as "other"
}

// With a parent given, just the row under that parent goes: A under Q is removed and A at top
// level stays. B keeps naming A as its parent after A is gone, so it is no root and the root
// outline is empty.
TEST_F(Group, RemoveRelationshipLeavesTheChildrensRows)
{
    openRows({"A//1", "B/A/1", "A/Q/1"});
    group.RemoveRelationship("A", "Q");
    EXPECT_EQ(rows(), (QStringList{"A//1", "B/A/1"}));
    group.RemoveRelationship("A", QString());
    EXPECT_EQ(rows(), QStringList{"B/A/1"});
    EXPECT_EQ(group.GetRootOutline({})->count(), 0);
}

// The flag chooses between direct children and the whole subtree; P's own row stays in both cases.
// Without it, G1 and G2 remain with parents that have no row any more.
TEST_F(Group, RemoveChildRelationshipsRemovesTheSubtreeOrTheChildren)
{
    openRows({"P//1", "C1/P/1", "G1/C1/1", "C2/P/2", "G2/C2/1", "X//2"});
    group.RemoveChildRelationships("P", false);
    EXPECT_EQ(rows(), (QStringList{"P//1", "G1/C1/1", "G2/C2/1", "X//2"}));

    // Loads the starting rows again, because the first half has already removed C1 and C2.
    openRows({"P//1", "C1/P/1", "G1/C1/1", "C2/P/2", "G2/C2/1", "X//2"});
    group.RemoveChildRelationships("P", true);
    EXPECT_EQ(rows(), (QStringList{"P//1", "X//2"}));
}

// A and B are each other's parent, so a walk down from A comes back to A. It must still end, and
// A's own row goes too, as a descendant of B.
TEST_F(Group, RemoveChildRelationshipsEndsOnRowsThatFormACycle)
{
    openRows({"A/B/1", "B/A/1", "C/A/2"});
    group.RemoveChildRelationships("A", true);
    EXPECT_EQ(rows(), QStringList{});
}

// Just the parentchild rows are removed. The comment stays and is what Count still reports, since
// Count takes in every child node.
TEST_F(Group, RemoveAllRelationshipsKeepsOtherNodes)
{
    open("<plandata><relationships><parentchild id=\"A\" type=\"topic\" parentid=\"\" order=\"1\"/>"
         "<!--note--></relationships></plandata>");
    group.RemoveAllRelationships();
    EXPECT_EQ(group.Count(), 1);
    EXPECT_EQ(element().firstChild().xml(), "<!--note-->");
}

// The list follows the document and not the order values, so B with 2 precedes A with 1. The
// second A has the same type and id and is dropped, which leaves the first one's order of 1, and Q
// belongs to another parent.
TEST_F(Group, GetChildrenListsRowsInDocumentOrder)
{
    open("<plandata><relationships>"
         "<parentchild id=\"B\" type=\"table\" parentid=\"P\" order=\"2\"/>"
         "<parentchild id=\"A\" type=\"topic\" parentid=\"P\" order=\"1\"/>"
         "<parentchild id=\"Z\" type=\"topic\" parentid=\"P\" order=\"oops\"/>"
         "<parentchild id=\"A\" type=\"topic\" parentid=\"P\" order=\"3\"/>"
         "<parentchild id=\"Q\" type=\"topic\" parentid=\"Other\" order=\"1\"/>"
         "</relationships></plandata>");
    const auto children = group.GetChildren("P");
    ASSERT_EQ(children->Count(), 3);
    EXPECT_EQ(children->ItemByIndex(1)->IDValue().toString(), "B");
    EXPECT_EQ(children->ItemByIndex(1)->TypeID(), nodeTable);
    EXPECT_EQ(children->ItemByIndex(2)->Order(), 1);
    EXPECT_EQ(children->ItemByIndex(2)->ParentID().toString(), "P");
    // A row whose order cannot be read stays, after its readable siblings.
    EXPECT_EQ(children->ItemByIndex(3)->IDValue().toString(), "Z");
    // The unreadable order is reported as AfterAll, a value that callers can compare with the
    // orders of the other rows.
    EXPECT_EQ(children->ItemByIndex(3)->Order(), AttachedItem::AfterAll);
}

// Repeated calls return the same list object until a row changes. Placing D under A alters no
// root, yet it still makes the next call build a new list.
TEST_F(Group, RootOutlineIsHeldFromRefreshToTheNextChange)
{
    openRows({"B//2", "A//1", "C/A/1"});
    group.Refresh();
    const auto roots = group.GetRootOutline({});
    ASSERT_EQ(roots->count(), 2);
    // An entry holds id, type and order, and positions start at 1. A comes first because Refresh
    // has sorted it above B.
    EXPECT_EQ(roots->item(1), (QVariantList{QString("A"), qint32(nodeTopic), qint16(1)}));
    EXPECT_EQ(group.GetRootOutline({}), roots);
    place("D", "A");
    EXPECT_NE(group.GetRootOutline({}), roots);
}

// The one-pass reading gives each parent the rows GetChildren gives, duplicates dropped as MyChildren drops them
// (one row per type and id, the id without regard to case), and leaves the root list GetRootOutline would make.
TEST_F(Group, ChildrenByParentReadsAsGetChildrenDoes)
{
    // The rows cover the awkward cases: the ids "A" and "a" clash as topics but not with the table
    // "A", the accented pair differs in case alone, one order is missing and another cannot be
    // read, D has no parentid attribute, and the element named "other" is no row at all.
    const QString text =
        "<plandata><relationships>"
        "<parentchild id=\"A\" type=\"topic\" parentid=\"\" order=\"2\"/>"
        "<parentchild id=\"a\" type=\"topic\" parentid=\"\" order=\"1\"/>"
        "<parentchild id=\"A\" type=\"table\" parentid=\"\" order=\"3\"/>"
        "<parentchild id=\"\u00C9t\u00E9\" type=\"topic\" parentid=\"A\" order=\"1\"/>"
        "<parentchild id=\"\u00E9T\u00C9\" type=\"topic\" parentid=\"A\"/>"
        "<parentchild id=\"B\" type=\"chart\" parentid=\"A\" order=\"x\"/>"
        "<parentchild id=\"C\" type=\"topic\" parentid=\"B\" order=\"4\"/>"
        "<parentchild id=\"D\" type=\"topic\" order=\"1\"/>"
        "<other id=\"E\" type=\"topic\" parentid=\"A\" order=\"1\"/>"
        "</relationships></plandata>";
    open(text);
    group.Refresh();
    const QHash<QString, QList<XMLParentChild::ChildRow>> byParent = group.ChildrenByParent();
    // The three keys are the empty parent, A and B. D appears as a parent nowhere, so it has no
    // entry, and the lookup below gives an empty list to match GetChildren.
    EXPECT_EQ(byParent.size(), 3);
    for (const QString& parent : {QString(), QString("A"), QString("B"), QString("D")}) {
        SCOPED_TRACE(parent.toStdString());
        const auto children = group.GetChildren(parent);
        const QList<XMLParentChild::ChildRow> rows = byParent.value(parent);
        ASSERT_EQ(rows.size(), children->Count());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The rows count from 0 and the collection from 1.
            const auto expected = children->ItemByIndex(qint32(i + 1));
            EXPECT_EQ(rows[i].id, expected->IDValue().toString());
            EXPECT_EQ(rows[i].type, expected->TypeID());
            EXPECT_EQ(rows[i].order, expected->Order());
        }
    }
    const auto roots = group.GetRootOutline({});

    // A second group on its own document never runs the one-pass reading, so its root list is
    // built independently and can serve as the expected value.
    XmlDocument fresh;
    ASSERT_TRUE(fresh.loadXML(text));
    XMLParentChild alone;
    alone.Init(nullptr, fresh.documentElement(), 0);
    alone.Refresh();
    const auto expected = alone.GetRootOutline({});
    ASSERT_EQ(roots->count(), expected->count());
    for (qint32 i = 1; i <= roots->count(); ++i)
        EXPECT_EQ(roots->item(i), expected->item(i));
}

// Sorting and reading in one go gives what a sort and a separate reading give, whether the rows are moved where
// they stand or the element is written anew (a comment among the rows).
TEST(GroupRefreshAndRead, GivesWhatRefreshThenChildrenByParentGive)
{
    // "b" as a table and "B" as a topic are distinct rows, while the two topics named "B" are
    // duplicates with orders 1 and 0. Which of them survives depends on reading after the sort.
    const QString rows = "<parentchild id=\"C\" type=\"topic\" parentid=\"B\" order=\"4\"/>"
                         "<parentchild id=\"A\" type=\"topic\" parentid=\"\" order=\"2\"/>"
                         "<other id=\"E\" type=\"topic\" parentid=\"A\" order=\"1\"/>"
                         "<parentchild id=\"b\" type=\"table\" parentid=\"A\" order=\"3\"/>"
                         "<parentchild id=\"B\" type=\"topic\" parentid=\"A\" order=\"1\"/>"
                         "<parentchild id=\"B\" type=\"topic\" parentid=\"A\" order=\"0\"/>"
                         "<parentchild id=\"D\" type=\"topic\" parentid=\"\" order=\"1\"/>";
    // The first round has no comment and the second adds one, which steers the sort onto its other
    // path.
    for (const QString& extra : {QString(), QString("<!-- note -->")}) {
        SCOPED_TRACE(extra.toStdString());
        const QString text = "<plandata><relationships>" + rows + extra + "</relationships></plandata>";
        XmlDocument oneDoc;
        ASSERT_TRUE(oneDoc.loadXML(text));
        XMLParentChild one;
        one.Init(nullptr, oneDoc.documentElement(), 0);
        const auto together = one.RefreshAndReadChildren();

        XmlDocument twoDoc;
        ASSERT_TRUE(twoDoc.loadXML(text));
        XMLParentChild two;
        two.Init(nullptr, twoDoc.documentElement(), 0);
        two.Refresh();
        const auto apart = two.ChildrenByParent();

        // The documents must match as text, so the combined call has to leave the same rows behind
        // and not just return the same lists.
        EXPECT_EQ(oneDoc.xml(), twoDoc.xml());
        // Equal key counts together with a lookup of each key show that both readings hold the
        // same parents.
        ASSERT_EQ(together.keys().size(), apart.keys().size());
        for (auto it = apart.cbegin(); it != apart.cend(); ++it) {
            const QList<XMLParentChild::ChildRow> got = together.value(it.key());
            ASSERT_EQ(got.size(), it.value().size()) << it.key().toStdString();
            for (qsizetype i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].id, it.value()[i].id);
                EXPECT_EQ(got[i].type, it.value()[i].type);
                EXPECT_EQ(got[i].order, it.value()[i].order);
            }
        }
        // Both groups have read their children by now, and the root lists they offer afterwards
        // must agree entry by entry.
        const auto roots = one.GetRootOutline({});
        const auto expected = two.GetRootOutline({});
        ASSERT_EQ(roots->count(), expected->count());
        for (qint32 i = 1; i <= roots->count(); ++i)
            EXPECT_EQ(roots->item(i), expected->item(i));
    }
}

// Z first passes Y because P comes before Q, then X because 1 is less than 2. In the next pass Y
// passes X because 0 is less than 2. Y therefore ends between the two rows of P, although it
// belongs to another parent.
TEST_F(Group, RefreshSortsEachParentsRowsWithTheBubblePasses)
{
    openRows({"X/P/2", "Y/Q/0", "Z/P/1"});
    group.Refresh();
    EXPECT_EQ(rows(), (QStringList{"Z/P/1", "Y/Q/0", "X/P/2"}));
}

// The first pass carries E to the top, as an empty parent id precedes any other. The second lifts
// D past A (1 before 5) and C (1 before 3), and the third lifts A past C because parent A comes
// before B. Sorting by parent and then by order would give a different list.
TEST_F(Group, RefreshOfMixedParentsInterleavesAsTheComparatorDoes)
{
    openRows({"C/B/3", "A/A/5", "D/B/1", "E//2"});
    group.Refresh();
    // Passes from the end: a row rises past a greater parent id or a greater order.
    EXPECT_EQ(rows(), (QStringList{"E//2", "D/B/1", "A/A/5", "C/B/3"}));
}

// The extra attribute is lost because the element is written anew with its id alone. The second
// Refresh follows no change and so must leave the same node in place.
TEST_F(Group, RefreshKeepsOnlyTheIdAttributeAndRunsOnlyAfterChanges)
{
    open("<plandata><relationshipGroups><relationships id=\"g\" extra=\"1\">"
         "<parentchild id=\"B\" type=\"topic\" parentid=\"\" order=\"2\"/>"
         "<parentchild id=\"A\" type=\"topic\" parentid=\"\" order=\"1\"/>"
         "</relationships></relationshipGroups></plandata>");
    XMLParentChild g;
    g.InitFromElement(nullptr, document.documentElement().selectSingleNode("//relationships"), 0);
    g.Refresh();
    // Fetched after the first Refresh, since the earlier node has been replaced.
    const XmlNode rebuilt = document.documentElement().selectSingleNode("//relationships");
    EXPECT_EQ(rebuilt.attributes().size(), 1);
    EXPECT_EQ(rebuilt.attribute("id"), "g");
    EXPECT_EQ(rebuilt.firstChild().attribute("id"), "A");
    g.Refresh();
    EXPECT_EQ(document.documentElement().selectSingleNode("//relationships"), rebuilt);
    QVariant parent = QString();
    g.SetRelationship(nodeTopic, "C", parent, QString(), false);
    EXPECT_EQ(rebuilt.childCount(), 3); // the group goes on with the rebuilt element
}

/** The group element as reading it back from its start tag and its children's markup in that order gives it. */
QString readBack(const QString& startTag, const QStringList& children)
{
    // The expected text goes through the same parser and writer as the real one, so differences in
    // escaping or spacing cannot come from the test. The start tag must open a relationships
    // element, as the closing tag is fixed.
    XmlDocument rebuilt;
    // An EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(rebuilt.loadXML(startTag + "\r\n" + children.join("\r\n") + "\r\n</relationships>"));
    return rebuilt.documentElement().xml();
}

// Positions refer to the children list, so 2, 1, 0 means that the third child comes first after
// sorting.
struct SortCase
{
    const char* name;
    const char* startTag;
    QStringList children;
    QList<int> sorted; // the children's positions in sorted order
    const char* rebuiltTag; // what a rebuilt element starts with
    bool sameElement; // the rows are moved where they stand
};

// Plain rows are moved within their element, even when values hold markup, line breaks or
// characters outside ASCII. The element is written anew when a row has content, when another kind
// of node stands among the rows, or when a namespace is involved on a row or on the element
// itself. The comment, which has neither parent nor order, rises above the rows: positions 1, 2,
// 0. In the last case the rebuilt start tag comes without the declaration.
const SortCase kSortCases[] = {
    {"PlainRowsMoveWhereTheyStand", "<relationships>",
     {"<parentchild id=\"X\" type=\"topic\" parentid=\"P\" order=\"2\"/>",
      "<parentchild id=\"Y\" type=\"topic\" parentid=\"Q\" order=\"0\"/>",
      "<parentchild id=\"Z\" type=\"topic\" parentid=\"P\" order=\"1\"/>"},
     {2, 1, 0}, "<relationships>", true},
    {"MarkupAndLineBreaksInValuesStay", "<relationships id=\"g&amp;&quot;1\">",
     {"<parentchild id=\"X\" parentid=\"a&amp;b\" order=\"2\" note=\"x&#10;y&#9;z&#13;&lt;&gt;&quot;'\"/>",
      "<parentchild id=\"Y\" parentid=\"a&amp;b\" order=\"1\" note=\"\xC3\xA9\xF0\x9F\x98\x80\"/>"},
     {1, 0}, "<relationships id=\"g&amp;&quot;1\">", true},
    {"RowWithChildrenIsWrittenAnew", "<relationships>",
     {"<parentchild id=\"X\" parentid=\"P\" order=\"2\"><!--kept--></parentchild>",
      "<parentchild id=\"Y\" parentid=\"P\" order=\"1\"/>"},
     {1, 0}, "<relationships>", false},
    {"CommentAmongRowsRisesFirst", "<relationships>",
     {"<parentchild id=\"X\" parentid=\"P\" order=\"2\"/>", "<!--note-->",
      "<parentchild id=\"Y\" parentid=\"P\" order=\"1\"/>"},
     {1, 2, 0}, "<relationships>", false},
    {"NamespacedAttributeIsWrittenAnew", "<relationships>",
     {"<parentchild xmlns:x=\"urn:x\" x:note=\"1\" id=\"X\" parentid=\"P\" order=\"2\"/>",
      "<parentchild id=\"Y\" parentid=\"P\" order=\"1\"/>"},
     {1, 0}, "<relationships>", false},
    {"DeclarationOnTheElementIsDropped", "<relationships xmlns:x=\"urn:x\">",
     {"<parentchild id=\"X\" parentid=\"P\" order=\"2\"/>", "<parentchild id=\"Y\" parentid=\"P\" order=\"1\"/>"},
     {1, 0}, "<relationships>", false},
};

class Sort : public Group, public ::testing::WithParamInterface<SortCase>
{
};

TEST_P(Sort, GivesTheElementThatReadingItsSortedRowsGives)
{
    const SortCase& c = GetParam();
    open(QString("<plandata>") + c.startTag + c.children.join(QString()) + "</relationships></plandata>");
    // This node and the last row are taken before the sort, so identity can show whether the old
    // nodes are still in use afterwards.
    const XmlNode before = element();
    const XmlNode lastRow = before.lastChild();
    group.Refresh();
    QStringList sorted;
    for (int position : c.sorted)
        sorted << c.children.at(position);
    EXPECT_EQ(element().xml(), readBack(c.rebuiltTag, sorted));
    EXPECT_EQ(element() == before, c.sameElement);
    // After a rebuild the old row no longer belongs to the current element; after a move it still
    // does.
    EXPECT_EQ(lastRow.parentNode() == element(), c.sameElement);
    // The total includes the comment among the rows, since Count is not limited to parentchild
    // elements.
    EXPECT_EQ(group.Count(), c.children.size());
}

INSTANTIATE_TEST_SUITE_P(Rows, Sort, ::testing::ValuesIn(kSortCases), testsupport::CaseName{});

/** Parent id, order and id of a row, in the plain passes: from the end, a row rises past a greater parent id or a
 *  greater order; every pass runs to the top of the rows not yet fixed. */
QStringList sortedByPlainPasses(QList<QStringList> rows)
{
    // A row is held as id, parent id, order. This is no proper ordering: a row with an empty
    // parent and order 3 and one with parent A and order 1 each rise past the other. The result
    // depends on the sequence of swaps, so a library sort cannot replace the passes.
    const auto rises = [](const QStringList& row, const QStringList& above) {
        return row[1] < above[1] || row[2].toInt() < above[2].toInt();
    };
    // After pass i the first i rows are settled, which is why the inner loop stops at i.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        for (qsizetype j = rows.size() - 1; j >= i; --j) {
            if (rises(rows[j], rows[j - 1]))
                rows.swapItemsAt(j, j - 1);
        }
    }
    QStringList list;
    for (const QStringList& row : rows)
        list << row.join('/');
    return list;
}

// Runs generated rows through the group and through the reference passes. Ids are unique, so a
// different order among rows with equal parent and order would show up.
TEST(GroupSort, OrdersRowsAsThePlainPassesDo)
{
    const QStringList parents{"", "A", "B", "C", "D"};
    // The fixed start value gives the same rows on every run, so a failing round number can be
    // reproduced.
    quint32 state = 7;
    const auto next = [&state](quint32 range) {
        // The unsigned arithmetic wraps by definition. The upper 16 bits are used because the low
        // bits of such a generator repeat in short cycles.
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        QList<QStringList> rows;
        // The first 30 rounds have 1 to 12 rows and the others 1 to 90, so both short and long
        // lists are sorted.
        const quint32 count = 1 + next(round < 30 ? 12 : 90);
        // Five parents and orders 0 to 5 make ties frequent. The braces evaluate from left to
        // right, so the parent is drawn before the order and the sequence stays repeatable.
        for (quint32 k = 0; k < count; ++k)
            rows << QStringList{"R" + QString::number(k), parents[next(parents.size())], QString::number(next(6))};
        QStringList markup;
        for (const QStringList& row : rows)
            markup << row.join('/');
        XmlDocument document;
        ASSERT_TRUE(document.loadXML(rowsXml(markup)));
        // Each round has its own document and group, so nothing carries over from the round
        // before.
        XMLParentChild group;
        group.Init(nullptr, document.documentElement(), 0);
        group.Refresh();
        QStringList result;
        const XmlNode element = document.documentElement().selectSingleNode("relationships");
        for (XmlNode row = element.firstChild(); !row.isNull(); row = row.nextSibling())
            result << row.attribute("id") + '/' + row.attribute("parentid") + '/' + row.attribute("order");
        EXPECT_EQ(result, sortedByPlainPasses(rows));
    }
}

// With no rows there is nothing to sort, so the element is not written anew and keeps even an
// attribute that a rebuild would drop.
TEST_F(Group, RefreshOfAnEmptyElementChangesNothing)
{
    open("<plandata><relationships keep=\"1\"/></plandata>");
    const XmlNode before = element();
    group.Refresh();
    EXPECT_EQ(element(), before);
    EXPECT_EQ(element().attribute("keep"), "1");
}

// The group reports "unknown" as soon as it is bound, and the name is found in the document after
// Refresh.
TEST_F(Group, ElementWithoutIdBecomesUnknown)
{
    open("<plandata><relationshipGroups><relationships>"
         "<parentchild id=\"A\" type=\"topic\" parentid=\"\" order=\"1\"/>"
         "</relationships></relationshipGroups></plandata>");
    XMLParentChild g;
    g.InitFromElement(nullptr, document.documentElement().selectSingleNode("//relationships"), 0);
    EXPECT_EQ(g.ID(), "unknown");
    g.Refresh();
    EXPECT_EQ(document.documentElement().selectSingleNode("//relationships").attribute("id"), "unknown");
}

// X is placed at 1, and Y, also asking for 1, pushes it to 2. The row without an order is appended
// with 3. The incoming orders are thus requests handled one by one, not values copied as they are.
TEST_F(Group, DeserializeMergesRowsWithTheInsertRule)
{
    openRows({});
    group.Deserialize("<relationships>"
                      "<parentchild id=\"X\" type=\"topic\" parentid=\"P\" order=\"1\"/>"
                      "<parentchild id=\"Y\" type=\"topic\" parentid=\"P\" order=\"1\"/>"
                      "<parentchild id=\"late\" type=\"topic\" parentid=\"P\"/>"
                      "<parentchild id=\"bad\" parentid=\"P\" order=\"1\"/>"
                      "</relationships>");
    // A row without an order goes after its siblings; one without a type is skipped.
    EXPECT_EQ(rows(), (QStringList{"X/P/2", "Y/P/1", "late/P/3"}));
}

// A single row may be passed without an enclosing element. A already has a row, which is rewritten
// with the new parent and type, and order 4 is kept although Q has no other rows.
TEST_F(Group, DeserializeOfASingleRowLoadsIt)
{
    openRows({"A/P/1"});
    group.Deserialize("<parentchild id=\"A\" type=\"table\" parentid=\"Q\" order=\"4\"/>");
    EXPECT_EQ(rows(), QStringList{"A/Q/4"});
    EXPECT_EQ(group.GetNodeType("A"), nodeTable);
}

// GetNodeType has no separate answer for a missing row, so a caller who needs to know whether the
// key is there has to look at Item.
TEST_F(Group, MissingKeyGivesNothingAndZero)
{
    openRows({"A/P/1"});
    EXPECT_EQ(group.Item("nope"), nullptr);
    EXPECT_EQ(group.GetNodeType("nope"), nodePlansetting);
}

// The parent comes from each child and not from the key passed in: N goes under P at 1 and moves A
// to 2, while M goes under Q. The key itself must have a row; with "nope" the call throws instead
// of saving.
TEST_F(Group, SaveChildrenPlacesEachChildUnderItsOwnParent)
{
    openRows({"P//1", "A/P/1"});
    auto children = std::make_shared<MyChildren>();
    children->Add(nodeTopic, "N", 1, "P");
    children->Add(nodeTopic, "M", 1, "Q");
    group.SaveChildren("P", children);
    EXPECT_EQ(rows(), (QStringList{"P//1", "A/P/2", "N/P/1", "M/Q/1"}));

    try {
        group.SaveChildren("nope", children);
        // Reached if nothing was thrown, so a silent return fails the test.
        FAIL();
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), com::ComError::ObjectVariableNotSet);
    }
}

// A caller that needs the number of rows cannot take it from Count when comments stand among them.
TEST_F(Group, CountCountsEveryChildNode)
{
    open("<plandata><relationships><parentchild id=\"A\" type=\"topic\" parentid=\"\" order=\"1\"/>"
         "<!--x--></relationships></plandata>");
    EXPECT_EQ(group.Count(), 2);
}

// The key holds a double quote and the parent a single one, so neither quoting style would suit
// both in a query text. They have to be matched by comparing attribute values.
TEST_F(Group, KeysWithQuotesAreComparedAsText)
{
    openRows({});
    place("a\"b", "p'q");
    EXPECT_EQ(group.Item("a\"b")->ParentID().toString(), "p'q");
    EXPECT_EQ(group.GetChildren("p'q")->Count(), 1);
}

} // namespace

#include "XMLParentChildTest.moc"
