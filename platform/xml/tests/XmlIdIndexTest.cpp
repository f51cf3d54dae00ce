/*
 * Checks that lookups by id agree with the tree after each kind of edit. For every row of the edit
 * table the test loads the same small plan, compares the lookups with a plain walk, runs the edit
 * and compares again. The first comparison matters: it makes the document answer id queries before
 * the edit, so the second one shows whether those answers were kept up to date rather than built
 * fresh. A separate test covers lookups limited to one container, both inside the document and in
 * a detached subtree.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include "platform/xml/tests/PrintQt.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::xml;

namespace {

// Id 1 is used twice, by a topicitem and by a tableitem, so lookups must cope with duplicates; 2a
// sits one level deeper than the other ids, so a child lookup and a descendant lookup differ on
// it.
const char* kPlan = "<plandata><topics><topicitem id=\"1\"/><topicitem id=\"2\"><sub id=\"2a\"/></topicitem>"
                    "</topics><tables><tableitem id=\"1\"/></tables><relationships/></plandata>";

// Holds the ids of the plan and the ones the edits bring in. An id that is absent at the moment is
// checked too, and must then give an empty list.
const QStringList kIds = {"1", "2", "2a", "3", "4", "5", "x"};

// What the index must say: every element of the tree with that id, by a plain walk in document order.
QList<XmlNode> scan(const XmlDocument& doc, const QString& id)
{
    QList<XmlNode> found;
    // A std::function, because the lambda has to call itself by name. Each element is added before
    // its children are visited, which gives document order.
    std::function<void(const XmlNode&)> walk = [&](const XmlNode& node) {
        for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.nodeType() != XmlNodeType::Element)
                continue;
            if (child.attribute("id") == id)
                found.append(child);
            walk(child);
        }
    };
    walk(doc.node());
    return found;
}

// Compares whole lists, so a missing element, a stale one or a wrong order all fail. The second
// check covers the narrower lookup of a direct topicitem child of topics.
void expectIndexMatchesTree(const XmlDocument& doc)
{
    for (const QString& id : kIds) {
        EXPECT_EQ(doc.elementsById(id).nodes(), scan(doc, id)) << "id " << qPrintable(id);
        // Looked up again on each call, since some edits replace the whole tree and an older
        // handle would point into the former one.
        const XmlNode topics = doc.selectSingleNode("/plandata/topics");
        // Stays a null handle when no direct child matches, as for 2a, and the lookup must then
        // return null as well.
        XmlNode expected;
        for (const XmlNode& node : scan(doc, id))
            if (node.nodeName() == "topicitem" && node.parentNode() == topics) {
                expected = node;
                break;
            }
        EXPECT_EQ(topics.findChildById(id, "topicitem"), expected) << "id " << qPrintable(id);
    }
}

} // namespace

struct EditCase
{
    const char* name;
    std::function<void(XmlDocument&)> edit;
};

class XmlIdIndex : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(XmlIdIndex, StaysRightAfterEdit)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML(kPlan));
    expectIndexMatchesTree(doc); // builds the index before the edit
    GetParam().edit(doc);
    expectIndexMatchesTree(doc);
}

static XmlNode byPath(XmlDocument& doc, const char* path)
{
    return doc.selectSingleNode(QString::fromUtf8(path));
}

const EditCase kEdits[] = {
    {"AppendNew",
     [](XmlDocument& doc) {
         XmlNode item = doc.createElement("topicitem");
         item.setAttribute("id", "3");
         byPath(doc, "//topics").appendChild(item);
     }},
    {"SetIdBeforeAndAfterInsert",
     [](XmlDocument& doc) {
         // The item goes into the tree without an id and then gets 4 and 5 in turn; afterwards 4
         // must find nothing and 5 must find the item.
         XmlNode item = doc.createElement("topicitem");
         byPath(doc, "//topics").appendChild(item);
         item.setAttribute("id", "4");
         item.setAttribute("id", "5");
     }},
    {"AppendManyGrowsTable",
     [](XmlDocument& doc) {
         XmlNode topics = byPath(doc, "//topics");
         // Gives ids n0 to n1498 and, to the last item, 3, which is the one the comparison asks
         // for after all the growth.
         for (int i = 0; i < 1500; ++i) {
             XmlNode item = doc.createElement("topicitem");
             item.setAttribute("id", i == 1499 ? QStringLiteral("3") : QStringLiteral("n%1").arg(i));
             topics.appendChild(item);
         }
     }},
    {"RenameOftenSweepsRemovedIds",
     [](XmlDocument& doc) {
         // After 3000 passing ids the item ends as x. Id 1 must then give the tableitem alone.
         XmlNode item = byPath(doc, "//topicitem[1]");
         for (int i = 0; i < 3000; ++i)
             item.setAttribute("id", QStringLiteral("renamed-%1").arg(i));
         item.setAttribute("id", "x");
     }},
    {"ChangeIdThroughAttributeNode", [](XmlDocument& doc) { byPath(doc, "//topicitem[1]/@id").setText("x"); }},
    {"RemoveAttribute", [](XmlDocument& doc) { byPath(doc, "//topicitem[1]").removeAttribute("id"); }},
    {"RemoveSubtree",
     [](XmlDocument& doc) {
         // Takes out 2 and, with it, the nested 2a.
         XmlNode item = byPath(doc, "//topicitem[2]");
         item.parentNode().removeChild(item);
         item.setAttribute("id", "x"); // detached: not in the index
     }},
    {"ReplaceChild",
     [](XmlDocument& doc) {
         XmlNode fresh = doc.createElement("topicitem");
         fresh.setAttribute("id", "3");
         byPath(doc, "//topics").replaceChild(fresh, byPath(doc, "//topicitem[2]"));
     }},
    {"InsertCloneAndEditCopy",
     [](XmlDocument& doc) {
         // The copy brings a second 2 and 2a into the tree. Changing the copied sub to 4 must
         // leave the original 2a findable.
         XmlNode clone = byPath(doc, "//topicitem[2]").cloneNode(true);
         byPath(doc, "//relationships").appendChild(clone);
         clone.firstChild().setAttribute("id", "4");
     }},
    {"MoveWithinDocument",
     [](XmlDocument& doc) { byPath(doc, "//tables").insertBefore(byPath(doc, "//topicitem[2]"), byPath(doc, "//tableitem")); }},
    {"MoveAmongSiblings",
     [](XmlDocument& doc) { byPath(doc, "//topics").insertBefore(byPath(doc, "//topicitem[2]"), byPath(doc, "//topicitem[1]")); }},
    {"SetTextDropsChildren", [](XmlDocument& doc) { byPath(doc, "//topicitem[2]").setText("plain"); }},
    {"AdoptFromOtherDocument",
     [](XmlDocument& doc) {
         XmlDocument other;
         // A failed ASSERT leaves this lambda only; the caller still runs its second comparison.
         ASSERT_TRUE(other.loadXML("<topicitem id=\"3\"><sub id=\"1\"/></topicitem>"));
         other.elementsById("3"); // the other document's index must forget it too
         byPath(doc, "//topics").appendChild(other.documentElement());
         EXPECT_TRUE(other.elementsById("3").isEmpty());
     }},
    {"ReplaceRoot",
     [](XmlDocument& doc) {
         XmlDocument other;
         ASSERT_TRUE(other.loadXML("<plandata><topics><topicitem id=\"5\"/></topics></plandata>"));
         doc.setDocumentElement(other.documentElement());
     }},
    {"SetAttributeNode",
     [](XmlDocument& doc) {
         XmlNode attribute = doc.createAttribute("id");
         attribute.setText("4");
         byPath(doc, "//topicitem[1]").setAttributeNode(attribute);
     }},
    {"Reload", [](XmlDocument& doc) { ASSERT_TRUE(doc.loadXML("<plandata><topics><topicitem id=\"x\"/></topics></plandata>")); }},
};

using testsupport::PrintTo;
// The using-declaration above makes PrintTo visible in the namespace of EditCase, where googletest
// looks for it when it prints a parameter.
INSTANTIATE_TEST_SUITE_P(Edits, XmlIdIndex, ::testing::ValuesIn(kEdits), testsupport::CaseName{});

// Id 1 exists in both containers, so each lookup has to check that the element found lies inside
// the node asked, and that its name fits when one is given.
TEST(XmlIdIndex, LookupInsideContainerChecksAncestryAndName)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML(kPlan));
    XmlNode topics = doc.selectSingleNode("//topics");
    XmlNode tables = doc.selectSingleNode("//tables");
    EXPECT_EQ(topics.findDescendantById("1").nodeName(), "topicitem");
    EXPECT_EQ(tables.findDescendantById("1").nodeName(), "tableitem");
    EXPECT_TRUE(tables.findDescendantById("1", "topicitem").isNull());
    EXPECT_EQ(topics.findDescendantById("2a").nodeName(), "sub");
    EXPECT_TRUE(topics.findChildById("2a").isNull());
    EXPECT_EQ(doc.elementsById("1").length(), 2);
    // The topicitem with id 1 comes first in the document, so the name has to steer the lookup
    // past it to the tableitem.
    EXPECT_EQ(doc.elementById("1", "tableitem").parentNode(), tables);

    // A detached subtree is searched by walking it.
    doc.documentElement().removeChild(topics);
    EXPECT_EQ(topics.findDescendantById("2a").nodeName(), "sub");
    EXPECT_EQ(topics.findChildById("1", "topicitem").attribute("id"), "1");
    // With topics detached, the document knows the tableitem alone under id 1, while topics still
    // finds its own.
    EXPECT_EQ(doc.elementsById("1").length(), 1);
}
