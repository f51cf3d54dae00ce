/*
 * Pins down how node handles, documents, lists and XPath searches behave together. Most tests
 * parse a short text, pick nodes by path, edit the tree and then compare both the markup and the
 * handles taken before the edit, because a handle must stay usable whatever happens to its
 * surroundings. Tables of cases drive the parameterized tests for typed values, searches after
 * edits, XPath errors, plain paths and edit stamps. Several tests drop handles or documents in a
 * chosen order, so the position of those statements and scopes is part of what is tested.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <functional>

#include "platform/xml/tests/PrintQt.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace platform::xml;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// parse the caller therefore goes on, with the reason already reported. Callers may take a node
// straight from the returned temporary, since a handle keeps its document alive.
XmlDocument parse(const char* text)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.loadXML(QString::fromUtf8(text))) << qPrintable(doc.parseError().reason());
    return doc;
}

// Two topicitems with ids 1 and 2, each with a title, and a relationships element that serves as a
// second place to move nodes to.
const char* kXmlNodePlan = "<plandata><topics><topicitem id=\"1\"><title>One</title></topicitem>"
                           "<topicitem id=\"2\"><title>Two</title></topicitem></topics>"
                           "<relationships><parentchild parent=\"1\" child=\"2\"/></relationships></plandata>";

} // namespace

// ---- live handles

TEST(XmlNode, RemovedNodeStaysReadableAndCanBeInsertedElsewhere)
{
    XmlDocument doc = parse(kXmlNodePlan);
    XmlNode item = doc.selectSingleNode("//topicitem[@id='1']");
    XmlNode title = item.firstChild();
    XmlNode topics = item.parentNode();

    // removeChild returns the node it took out, equal to the handle passed in. The handle to the
    // title below it was taken earlier and must still read its text once the item is detached.
    EXPECT_EQ(topics.removeChild(item), item);
    EXPECT_TRUE(item.parentNode().isNull());
    EXPECT_FALSE(item.isInDocumentTree());
    EXPECT_EQ(item.attribute("id"), "1");
    EXPECT_EQ(title.text(), "One");
    EXPECT_EQ(topics.childCount(), 1);

    XmlNode relationships = doc.selectSingleNode("/plandata/relationships");
    relationships.appendChild(item);
    EXPECT_TRUE(item.isInDocumentTree());
    EXPECT_EQ(item.parentNode(), relationships);
    // Compares with the handle taken before the removal, which shows that the same nodes went back
    // into the tree and not copies of them.
    EXPECT_EQ(doc.selectSingleNode("//relationships/topicitem/title"), title);
}

TEST(XmlNode, HandleOutlivesItsDocumentAndSubtree)
{
    // Declared outside the block so that it is the sole handle left when the document and the item
    // go out of scope.
    XmlNode title;
    {
        XmlDocument doc = parse(kXmlNodePlan);
        XmlNode item = doc.selectSingleNode("//topicitem[@id='2']");
        title = item.firstChild();
        item.parentNode().removeChild(item);
    }
    // Document and removed subtree are still there for the one handle left.
    EXPECT_EQ(title.text(), "Two");
    // Walks upwards from the surviving handle. The detached item is still its parent, and the
    // document is still its owner although the item was no longer in the tree.
    EXPECT_EQ(title.parentNode().attribute("id"), "2");
    EXPECT_EQ(title.ownerDocument().documentElement().nodeName(), "plandata");
    // Lets go of the last handle here, which ends the life of both the detached item and the
    // document.
    title = XmlNode();
}

TEST(XmlNode, ReplacedNodeIsReturnedAndUsable)
{
    XmlDocument doc = parse(kXmlNodePlan);
    XmlNode topics = doc.selectSingleNode("//topics");
    XmlNode old = topics.firstChild();
    XmlNode fresh = doc.createElement("topicitem");
    fresh.setAttribute("id", "9");
    // The new node comes first and the old one second, and the old one is returned. It keeps its
    // content and can go back into the same parent.
    EXPECT_EQ(topics.replaceChild(fresh, old), old);
    EXPECT_EQ(topics.firstChild(), fresh);
    EXPECT_EQ(old.xml(), "<topicitem id=\"1\"><title>One</title></topicitem>");
    topics.appendChild(old);
    // Counts the new item, the untouched item 2 and the old item 1 put back at the end.
    EXPECT_EQ(topics.childCount(), 3);
}

// Setting text on a parent unlinks its children and leaves one text node in their place. A child
// somebody still holds must keep its attributes and its own subtree.
TEST(XmlNode, SetTextOnParentKeepsHeldChildren)
{
    XmlDocument doc = parse(kXmlNodePlan);
    XmlNode topics = doc.selectSingleNode("//topics");
    XmlNode second = topics.lastChild();
    topics.setText("gone");
    EXPECT_EQ(topics.childCount(), 1);
    EXPECT_EQ(topics.text(), "gone");
    EXPECT_EQ(second.attribute("id"), "2");
    EXPECT_EQ(second.selectSingleNode("title").text(), "Two");
}

// The prefix p is declared on the root, while the held node lies two levels below. The handle
// therefore has to keep its ancestors alive as well, or the namespace of its parent could no
// longer be read.
TEST(XmlNode, RemovedRootKeepsInnerHandlesAlive)
{
    XmlDocument doc = parse("<r xmlns:p=\"urn:p\"><p:c p:a=\"1\"><d/></p:c></r>");
    XmlNode inner = doc.selectSingleNode("//d");
    XmlNode root = doc.documentElement();
    doc.removeChild(root);
    root = XmlNode(); // the removed root is freed now, except what "inner" reaches
    EXPECT_EQ(inner.parentNode().nodeName(), "p:c");
    EXPECT_EQ(inner.parentNode().namespaceURI(), "urn:p");
    EXPECT_EQ(inner.parentNode().parentNode().nodeName(), "r");
}

// The declaration of p sits on element a, not on the element that moves. Once a is gone, the moved
// element must have a declaration of its own, both for reading its namespace and for writing its
// markup.
TEST(XmlNode, MovedNamespacedElementKeepsItsNamespace)
{
    XmlDocument doc = parse("<r><a xmlns:p=\"urn:p\"><p:c/></a><b/></r>");
    // Searches by local name because an unprefixed name in XPath matches elements in no namespace
    // only, and this element is in urn:p.
    XmlNode c = doc.selectSingleNode("//*[local-name() = 'c']");
    XmlNode a = doc.selectSingleNode("/r/a");
    doc.selectSingleNode("/r/b").appendChild(c);
    doc.documentElement().removeChild(a);
    a = XmlNode(); // frees the declaration's first home
    EXPECT_EQ(c.namespaceURI(), "urn:p");
    EXPECT_EQ(c.xml(), "<p:c xmlns:p=\"urn:p\"/>");
    // The markup of a whole document ends with a line feed, that of a single node does not.
    EXPECT_EQ(doc.xml(), "<r><b><p:c xmlns:p=\"urn:p\"/></b></r>\n");
}

// Attributes and text nodes are held to the same rule as elements: removal detaches them, and a
// handle still reads the old value.
TEST(XmlNode, HeldAttributeAndTextSurviveRemoval)
{
    XmlDocument doc = parse("<a id=\"1\" k=\"v\">text<b/></a>");
    XmlNode a = doc.documentElement();
    XmlNode attribute = a.attributeNode("k");
    XmlNode text = a.firstChild();
    a.removeAttribute("k");
    a.setText("other");
    EXPECT_EQ(attribute.nodeValue(), "v");
    EXPECT_EQ(attribute.xml(), "k=\"v\"");
    EXPECT_EQ(text.nodeValue(), "text");
    EXPECT_TRUE(text.parentNode().isNull());
    EXPECT_EQ(a.xml(), "<a id=\"1\">other</a>");
    a.appendChild(text);
    // The old text comes back behind the new one, so the element reads "other" followed by "text".
    EXPECT_EQ(a.text(), "othertext");
}

TEST(XmlNode, InnerNodeOfRemovedSubtreeMovesBackAndFreesTheRest)
{
    XmlDocument doc = parse(kXmlNodePlan);
    XmlNode title = doc.selectSingleNode("//topicitem[@id='1']/title");
    XmlNode topics = doc.selectSingleNode("//topics");
    // The expression firstChild() yields a temporary handle that ends with this statement. From
    // then on the title is the one thing that keeps the removed item alive.
    topics.removeChild(topics.firstChild()); // only "title" holds the removed item now
    // Moves the title out of the detached item, which leaves that item without any handle. The
    // title itself must survive this and become an ordinary part of the document again.
    doc.selectSingleNode("//relationships").appendChild(title);
    EXPECT_EQ(doc.selectSingleNode("//relationships/title"), title);
    EXPECT_TRUE(title.parentNode().parentNode().nodeName() == "plandata");
}

// The handle points below the node that is moved and is never passed to appendChild. It must
// nevertheless report the new document as its owner, and stay valid when the old document ends
// with the block.
TEST(XmlNode, HandlesInsideAdoptedSubtreeFollowTheirNewDocument)
{
    XmlDocument plan = parse(kXmlNodePlan);
    XmlNode inner;
    {
        XmlDocument other = parse("<topicitem id=\"5\"><title>Five</title></topicitem>");
        inner = other.selectSingleNode("//title");
        plan.selectSingleNode("//topics").appendChild(other.documentElement());
    }
    EXPECT_EQ(inner.ownerDocument(), plan);
    EXPECT_EQ(inner.text(), "Five");
    EXPECT_EQ(inner.parentNode(), plan.elementById("5"));
}

// Loading gives the document a new tree, while handles into the former one keep that tree together
// with an owner that no longer equals the reloaded document.
TEST(XmlNode, ReloadLeavesOldHandlesWithTheirOldTree)
{
    XmlDocument doc = parse(kXmlNodePlan);
    XmlNode old = doc.selectSingleNode("//topicitem");
    ASSERT_TRUE(doc.loadXML("<other/>"));
    EXPECT_EQ(old.attribute("id"), "1");
    EXPECT_NE(old.ownerDocument(), doc);
    EXPECT_EQ(old.ownerDocument().documentElement().nodeName(), "plandata");
    EXPECT_FALSE(doc.loadXML("<broken"));
    // A failed load leaves no root at all; the tree from the load before it is not kept.
    EXPECT_TRUE(doc.documentElement().isNull());
    EXPECT_EQ(old.parentNode().nodeName(), "topics");
}

// An edit that would break the tree returns a null handle and changes nothing. Tried in turn are
// putting b below its own child, inserting before a node that is not a child of b, and adding a
// second root.
TEST(XmlNode, CycleAndForeignReferenceAreRefused)
{
    XmlDocument doc = parse("<a><b><c/></b><d/></a>");
    XmlNode b = doc.selectSingleNode("//b");
    EXPECT_TRUE(b.firstChild().appendChild(b).isNull());
    EXPECT_TRUE(b.insertBefore(doc.createElement("x"), doc.selectSingleNode("//d")).isNull());
    EXPECT_TRUE(doc.appendChild(doc.createElement("second")).isNull());
    EXPECT_EQ(doc.xml(), "<a><b><c/></b><d/></a>\n");
}

// ---- adoption across documents

TEST(XmlNode, NodeOfAnotherDocumentIsAdopted)
{
    XmlDocument plan = parse(kXmlNodePlan);
    XmlNode element;
    {
        // The document ends with this block, so the element is later adopted from a document that
        // only the handle keeps alive. Its data type attribute has to go on working in the new
        // one.
        XmlDocument other = parse("<topicitem id=\"7\" xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">"
                                  "<data dt:dt=\"bin.base64\">aGk=</data></topicitem>");
        element = other.documentElement();
    }
    XmlNode topics = plan.selectSingleNode("//topics");
    topics.appendChild(element);
    EXPECT_EQ(element.ownerDocument(), plan);
    EXPECT_EQ(plan.elementById("7", "topicitem"), element);
    EXPECT_EQ(element.selectSingleNode("data").nodeTypedValue().toByteArray(), QByteArray("hi"));

    XmlDocument third = parse("<topicitem id=\"8\"/>");
    // Replacing with a foreign node moves it, so the other document loses its root. The id lookups
    // of the plan must follow both halves of the change: 8 is found and 7 is not.
    XmlNode replaced = topics.replaceChild(third.documentElement(), element);
    EXPECT_EQ(replaced, element);
    EXPECT_TRUE(third.documentElement().isNull());
    EXPECT_EQ(plan.elementById("8").parentNode(), topics);
    EXPECT_TRUE(plan.elementById("7").isNull());

    // The source document is a temporary that ends with this statement, yet the inserted element
    // stays.
    topics.insertBefore(parse("<topicitem id=\"0\"/>").documentElement(), topics.firstChild());
    EXPECT_EQ(topics.firstChild().attribute("id"), "0");
}

// Covers a document that has no root yet and one whose root gets replaced. In both cases the new
// root comes from another document.
TEST(XmlNode, SetDocumentElementFromAnotherDocument)
{
    XmlDocument doc;
    XmlDocument other = parse("<root><x/></root>");
    doc.setDocumentElement(other.documentElement());
    EXPECT_EQ(doc.xml(), "<root><x/></root>\n");
    doc.setDocumentElement(parse("<next/>").documentElement());
    EXPECT_EQ(doc.documentElement().nodeName(), "next");
}

// ---- reading and building

TEST(XmlNode, MissingAttributeIsNullEmptyIsNot)
{
    // A missing attribute gives a null string and one with an empty value gives a string that is
    // empty but not null, so callers can tell the two apart.
    XmlDocument doc = parse("<a empty=\"\" text=\"x &amp; y\"/>");
    XmlNode a = doc.documentElement();
    EXPECT_TRUE(a.attribute("missing").isNull());
    EXPECT_FALSE(a.attribute("empty").isNull());
    EXPECT_TRUE(a.attribute("empty").isEmpty());
    EXPECT_EQ(a.attribute("text"), "x & y");
    EXPECT_FALSE(a.hasAttribute("missing"));
    a.removeAttribute("text");
    EXPECT_TRUE(a.attribute("text").isNull());
    // The apostrophe stays as it is in the markup, because attribute values are written between
    // double quotes.
    a.setAttribute("q", "\"<&>'");
    EXPECT_EQ(a.xml(), "<a empty=\"\" q=\"&quot;&lt;&amp;&gt;'\"/>");
}

namespace {

QList<XmlAttributeValue> visited(const XmlNode& node)
{
    QList<XmlAttributeValue> values;
    node.visitAttributes([&](const XmlAttributeValue& value) { values.append(value); });
    return values;
}

// Joins prefix and local name as nodeName() does: p and k give "p:k", and an attribute without a
// prefix gives its local name alone.
QString nameOf(const XmlAttributeValue& value)
{
    const QString local = QString::fromUtf8(value.localName);
    return value.prefix.isEmpty() ? local : QString::fromUtf8(value.prefix) + u':' + local;
}

} // namespace

TEST(XmlNode, VisitedAttributesReadAsTheAttributeNodesDo)
{
    XmlDocument doc = parse("<a xmlns:p=\"urn:p\" id=\"T1\" p:k=\"v\" empty=\"\" refs=\"&lt;&amp;&#233;\"/>");
    XmlNode a = doc.documentElement();
    // Adds an attribute with a null string as its value. The loop below demands that both ways of
    // reading agree on null as well as on the text.
    a.setAttribute("added", QString());
    const XmlNodeList nodes = a.attributes();
    const QList<XmlAttributeValue> values = visited(a);
    // The loop indexes both lists, so it may run only when they have the same length. The
    // declaration of p is in neither: the order is id, p:k, empty, refs, added.
    ASSERT_EQ(values.size(), nodes.length());
    for (qsizetype i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(nameOf(values[i]).toStdString());
        const XmlNode node = nodes.item(i);
        EXPECT_EQ(nameOf(values[i]), node.nodeName());
        EXPECT_EQ(values[i].value, node.nodeValue());
        EXPECT_EQ(values[i].value.isNull(), node.nodeValue().isNull());
        EXPECT_EQ(values[i].inNamespace, !node.namespaceURI().isEmpty());
    }
    EXPECT_EQ(values[1].prefix, "p");
    EXPECT_EQ(values[1].localName, "k");
    EXPECT_TRUE(values[1].inNamespace);
    // The three references in refs are resolved to "<", "&" and the letter with code 233, which is
    // the two bytes C3 A9 in UTF-8.
    EXPECT_EQ(values[3].value, QString::fromUtf8("<&\xC3\xA9"));
    // The element is empty, so firstChild() is a null handle; visiting one calls the visitor not
    // even once.
    EXPECT_TRUE(visited(a.firstChild()).isEmpty());
    EXPECT_TRUE(visited(XmlNode()).isEmpty());
}

// Names are read through each document's own dictionary: reloading, freeing a document or moving an element
// between documents never gives a name of another document.
TEST(XmlNode, NamesStayTheirOwnAcrossDocuments)
{
    XmlDocument doc = parse("<alpha one=\"1\"><beta two=\"2\"/></alpha>");
    EXPECT_EQ(doc.documentElement().nodeName(), "alpha");
    EXPECT_EQ(doc.documentElement().firstChild().attributes().item(0).nodeName(), "two");
    // Every round loads fresh names into the same document, round 0 for example an element e0 with
    // the attribute ae0 and the child e0x. A name remembered from an earlier round would show up
    // as a mismatch.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const QString name = QStringLiteral("e") + QString::number(round);
        ASSERT_TRUE(doc.loadXML("<" + name + " a" + name + "=\"x\"><" + name + "x/></" + name + ">"));
        EXPECT_EQ(doc.documentElement().nodeName(), name);
        EXPECT_EQ(doc.documentElement().attributes().item(0).nodeName(), QStringLiteral("a") + name);
        EXPECT_EQ(doc.documentElement().firstChild().nodeName(), name + QStringLiteral("x"));
    }
    XmlDocument other = parse("<gamma><delta three=\"3\"/></gamma>");
    XmlNode delta = other.documentElement().firstChild();
    doc.documentElement().appendChild(delta);
    // Rebinds the variable, so nothing but the moved element is left of the former document. Its
    // names have to be readable through the document it now belongs to.
    other = parse("<epsilon><zeta four=\"4\"/></epsilon>");
    EXPECT_EQ(delta.nodeName(), "delta");
    EXPECT_EQ(delta.attributes().item(0).nodeName(), "three");
    EXPECT_EQ(other.documentElement().firstChild().nodeName(), "zeta");
}

// One small element holds each kind of child, so types and names can be read by position.
TEST(XmlNode, NamesTypesAndValues)
{
    XmlDocument doc = parse("<p:a xmlns:p=\"urn:p\" p:k=\"v\">t<![CDATA[c]]><!--m--><?pi d?></p:a>");
    XmlNode a = doc.documentElement();
    EXPECT_EQ(a.nodeName(), "p:a");
    EXPECT_EQ(a.baseName(), "a");
    EXPECT_EQ(a.prefix(), "p");
    EXPECT_EQ(a.nodeType(), XmlNodeType::Element);
    EXPECT_EQ(a.attribute("p:k"), "v");
    EXPECT_EQ(a.attributeNode("p:k").nodeType(), XmlNodeType::Attribute);
    EXPECT_EQ(a.attributeNode("p:k").baseName(), "k");
    // The declaration of p does not count as an attribute, which leaves p:k alone.
    EXPECT_EQ(a.attributes().length(), 1);
    const XmlNodeList children = a.childNodes();
    ASSERT_EQ(children.length(), 4);
    EXPECT_EQ(children.item(0).nodeType(), XmlNodeType::Text);
    EXPECT_EQ(children.item(1).nodeType(), XmlNodeType::CData);
    EXPECT_EQ(children.item(1).nodeName(), "#cdata-section");
    EXPECT_EQ(children.item(2).nodeType(), XmlNodeType::Comment);
    EXPECT_EQ(children.item(3).nodeType(), XmlNodeType::ProcessingInstruction);
    EXPECT_EQ(children.item(3).nodeName(), "pi");
    // Text and CDATA contribute to the text of an element, here "t" and "c"; the comment and the
    // processing instruction do not.
    EXPECT_EQ(a.text(), "tc");
    EXPECT_EQ(doc.node().nodeType(), XmlNodeType::Document);
    EXPECT_EQ(a.parentNode(), doc.node());
    EXPECT_EQ(children.item(1).previousSibling(), children.item(0));
    EXPECT_EQ(children.item(1).nextSibling(), children.item(2));
    EXPECT_TRUE(children.item(4).isNull());
}

// The text of an element is all the text inside it, read in place or put together, never null.
TEST(XmlNode, TextOfAnElementIsAllTheTextInside)
{
    const struct
    {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<a>plain &amp; simple</a>", "plain & simple"},
        {"<a><![CDATA[<b>kept</b>]]></a>", "<b>kept</b>"},
        {"<a></a>", ""},
        {"<a><![CDATA[]]></a>", ""},
        {"<a>one <![CDATA[two]]> three</a>", "one two three"},
        {"<a><b>in</b>side</a>", "inside"},
        {"<a><!-- note -->after</a>", "after"},
    };
    // The rows range from a single text node to several pieces. In the row with the nested b, "in"
    // and "side" join to "inside", so text at deeper levels counts too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        XmlDocument doc = parse(c.xml);
        const QString text = doc.documentElement().text();
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_FALSE(text.isNull());
        EXPECT_EQ(doc.node().text(), text);
    }
}

// appendChild returns the node it inserted, which lets the test create and place a node in one
// expression. Nothing made by a factory is part of the document until it is inserted.
TEST(XmlNode, BuildsWithFactoriesAndInsertsInOrder)
{
    XmlDocument doc;
    XmlNode root = doc.appendChild(doc.createElement("plandata"));
    XmlNode b = root.appendChild(doc.createElement("b"));
    root.insertBefore(doc.createElement("a"), b);
    // CDATA cannot contain its own end mark. The markup therefore splits the value into two
    // sections, "x]]" and ">y", and reading the text gives the original string again.
    b.appendChild(doc.createCDATASection("x]]>y"));
    b.appendChild(doc.createTextNode("<t>"));
    root.appendChild(doc.createComment("c"));
    XmlNode attribute = doc.createAttribute("id");
    // The attribute gets its value before it is attached, and the id lookup at the end must still
    // find the element by it.
    attribute.setText("5");
    b.setAttributeNode(attribute);
    EXPECT_EQ(doc.xml(), "<plandata><a/><b id=\"5\"><![CDATA[x]]]]><![CDATA[>y]]>&lt;t&gt;</b><!--c--></plandata>\n");
    EXPECT_EQ(b.text(), "x]]>y<t>");
    EXPECT_EQ(doc.elementById("5"), b);
}

// A deep copy has the whole subtree, a shallow one keeps the attributes but no children. Both
// start without a parent, and editing a copy does not touch the original.
TEST(XmlNode, CloneIsDetachedCopyDeepOrShallow)
{
    XmlDocument doc = parse(kXmlNodePlan);
    XmlNode item = doc.selectSingleNode("//topicitem[@id='1']");
    XmlNode deep = item.cloneNode(true);
    XmlNode shallow = item.cloneNode(false);
    EXPECT_TRUE(deep.parentNode().isNull());
    EXPECT_EQ(deep.xml(), item.xml());
    EXPECT_EQ(shallow.xml(), "<topicitem id=\"1\"/>");
    deep.setAttribute("id", "3");
    EXPECT_EQ(item.attribute("id"), "1");
    doc.selectSingleNode("//topics").appendChild(deep);
    EXPECT_EQ(doc.elementById("3"), deep);
}

TEST(XmlNode, TextSetterReplacesContent)
{
    XmlDocument doc = parse("<a><b/>x</a>");
    XmlNode a = doc.documentElement();
    a.setText("a < b & c");
    EXPECT_EQ(a.xml(), "<a>a &lt; b &amp; c</a>");
    // A null string removes the content without leaving an empty text node behind, hence the short
    // form of the tag.
    a.setText(QString());
    EXPECT_EQ(a.xml(), "<a/>");
    EXPECT_FALSE(a.hasChildNodes());
}

// Calls on a null handle can be chained without a check at each step: reads return null or empty
// results and edits do nothing. Its text is null, unlike the text of an empty element.
TEST(XmlNode, NullHandleReadsEmptyAndIgnoresEdits)
{
    XmlNode none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.nodeType(), XmlNodeType::Null);
    EXPECT_TRUE(none.text().isNull());
    EXPECT_TRUE(none.firstChild().isNull());
    EXPECT_TRUE(none.selectSingleNode("//a").isNull());
    none.setAttribute("a", "b");
    EXPECT_TRUE(none.appendChild(XmlNode()).isNull());
}

// ---- typed values

TEST(XmlNode, Base64TypedValueBothWays)
{
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. Four bytes plus the eight characters of " picture" make 12.
    const QByteArray bytes("\x00\x01\xfe\xff picture", 12);
    XmlDocument doc;
    XmlNode image = doc.appendChild(doc.createElement("image"));
    image.setAttribute("extension", "jpg");
    // Names the type before the value is stored, and declares the dt prefix on the element as a
    // side effect, as the markup below shows.
    image.setDataType("bin.base64");
    image.setNodeTypedValue(bytes);
    EXPECT_EQ(image.dataType(), "bin.base64");
    EXPECT_EQ(image.text(), QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(image.xml(), "<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" extension=\"jpg\" "
                           "dt:dt=\"bin.base64\">AAH+/yBwaWN0dXJl</image>");
    EXPECT_EQ(image.nodeTypedValue().toByteArray(), bytes);

    // Placed under a root that declares the prefix, it is still read back as bytes.
    XmlDocument plan = parse("<plandata xmlns:dt=\"urn:schemas-microsoft-com:datatypes\"><images/></plandata>");
    XmlNode placed = plan.selectSingleNode("//images").appendChild(image);
    EXPECT_EQ(plan.selectSingleNode("//image").nodeTypedValue().toByteArray(), bytes);
    // The moved element keeps its own declaration in its markup although the new root declares the
    // same prefix.
    EXPECT_TRUE(placed.xml().contains("xmlns:dt=\"urn:schemas-microsoft-com:datatypes\""));
}

// The markup of a single element must stand on its own, so it includes the declaration that the
// element inherits from the root. The markup of the whole document shows it on the root alone, so
// asking for the element's markup has not changed the tree.
TEST(XmlNode, InheritedDataTypeNamespaceAppearsInElementMarkup)
{
    XmlDocument doc = parse("<r xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">"
                            "<file id=\"a\" dt:dt=\"bin.base64\">aGk=</file></r>");
    XmlNode file = doc.selectSingleNode("//file");
    EXPECT_EQ(file.dataType(), "bin.base64");
    EXPECT_EQ(file.nodeTypedValue().toByteArray(), QByteArray("hi"));
    EXPECT_EQ(file.xml(),
              "<file xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" id=\"a\" dt:dt=\"bin.base64\">aGk=</file>");
    EXPECT_EQ(doc.xml(), "<r xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">"
                         "<file id=\"a\" dt:dt=\"bin.base64\">aGk=</file></r>\n");
}

struct TypedCase
{
    const char* name;
    // An empty string means that the element gets no data type at all.
    const char* type;
    const char* text;
    QVariant expected;
};

class XmlNodeTypedValue : public ::testing::TestWithParam<TypedCase>
{
};

// Builds a one-element document for the row, sets type and text separately, and reads the value
// back as a variant.
TEST_P(XmlNodeTypedValue, ReadsTextAsItsType)
{
    const TypedCase& c = GetParam();
    XmlDocument doc;
    XmlNode element = doc.appendChild(doc.createElement("v"));
    if (*c.type)
        element.setDataType(c.type);
    element.setText(c.text);
    EXPECT_EQ(element.nodeTypedValue(), c.expected);
}

// Without a type, or with the type string, "12" stays text, while int turns it into the number 12.
// For bin.hex the digits 68 and 69 are the two bytes of "hi".
const TypedCase kTypedCases[] = {
    {"Untyped", "", "12", QVariant(QStringLiteral("12"))},
    {"String", "string", "12", QVariant(QStringLiteral("12"))},
    {"Int", "int", "12", QVariant(12)},
    {"Number", "number", "1.5", QVariant(1.5)},
    {"BooleanTrue", "boolean", "1", QVariant(true)},
    {"BooleanFalse", "boolean", "0", QVariant(false)},
    {"Date", "date", "2024-01-31", QVariant(QDate(2024, 1, 31))},
    {"BinHex", "bin.hex", "6869", QVariant(QByteArray("hi"))},
    {"Base64", "bin.base64", "aGk=", QVariant(QByteArray("hi"))},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, XmlNodeTypedValue, ::testing::ValuesIn(kTypedCases), testsupport::CaseName{});

// ---- XPath

TEST(XmlNode, XPathRelativeAbsoluteAndTranslate)
{
    // Three titles exist, two of them below topics, so the counts tell whether a search started at
    // the context node or at the document.
    XmlDocument doc = parse("<plandata><topics><topicitem id=\"1\"><title>Sales Plan</title></topicitem>"
                            "<topicitem id=\"2\"><title>SALES PLAN (2)</title></topicitem></topics>"
                            "<other><title>x</title></other></plandata>");
    XmlNode topics = doc.selectSingleNode("/plandata/topics");
    EXPECT_EQ(topics.selectNodes("topicitem").length(), 2);
    EXPECT_EQ(topics.selectNodes("topicitem/title").length(), 2);
    // "//" from an element searches the whole document.
    EXPECT_EQ(topics.selectNodes("//title").length(), 3);
    EXPECT_EQ(topics.selectNodes(".//title").length(), 2);
    // Steps up to topics and down to its second topicitem; a path may also end at an attribute,
    // whose text is its value.
    EXPECT_EQ(topics.firstChild().selectSingleNode("../topicitem[2]/@id").text(), "2");
    // XPath 1.0 has no function for upper case, so translate maps each small letter to its
    // capital. "Sales Plan" becomes "SALES PLAN", and both titles pass the test for the start.
    const XmlNodeList matches = topics.selectNodes(
        "topicitem[starts-with(translate(title, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'), "
        "'SALES PLAN')]");
    EXPECT_EQ(matches.length(), 2);
    EXPECT_TRUE(topics.selectSingleNode("nothing").isNull());
    EXPECT_TRUE(topics.selectSingleNode("[[bad xpath").isNull());
}

// One edit together with the ids that two searches must give afterwards, in document order. The
// edit is a plain function pointer, so its lambda cannot capture anything.
struct SearchAfterEditCase
{
    const char* name;
    void (*edit)(XmlDocument& doc);
    QStringList anywhere; // ids that "//b" finds afterwards
    QStringList underC; // ids that "//c/b" finds afterwards
};

const SearchAfterEditCase kSearchAfterEditCases[] = {
    {"NoEdit", [](XmlDocument&) {}, {"1", "2", "3"}, {"2"}},
    {"AppendedElement",
     [](XmlDocument& doc) {
         // The new element becomes the last child of c, so in document order its id 4 comes before
         // 3 although it was added later.
         XmlNode b = doc.createElement("b");
         b.setAttribute("id", "4");
         doc.selectSingleNode("//c").appendChild(b);
     },
     {"1", "2", "4", "3"}, {"2", "4"}},
    {"AppendedBehindEveryElement",
     [](XmlDocument& doc) {
         // Brings in a c inside another c, both behind the existing elements. The b with id 6 lies
         // below two of them and must be listed once.
         XmlDocument other = parse("<c><b id=\"5\"/><c><b id=\"6\"/></c></c>");
         doc.documentElement().appendChild(other.documentElement());
         // Has no id, so its entry is a null string, which compares equal to the empty string
         // expected in the table.
         doc.documentElement().appendChild(doc.createElement("b"));
     },
     {"1", "2", "3", "5", "6", ""}, {"2", "5", "6"}},
    {"RemovedSubtree",
     [](XmlDocument& doc) { doc.selectSingleNode("//a").removeChild(doc.selectSingleNode("//c")); }, {"1", "3"}, {}},
    {"MovedToTheFront",
     [](XmlDocument& doc) {
         // The b with id 3 moves from the last place to the first. Results must follow the new
         // position and not the order in which elements were created or read.
         XmlNode root = doc.documentElement();
         root.insertBefore(root.lastChild(), root.firstChild());
     },
     {"3", "1", "2"}, {"2"}},
    {"AdoptedFromAnotherDocument",
     [](XmlDocument& doc) {
         XmlDocument other = parse("<c><b id=\"9\"/></c>");
         doc.documentElement().appendChild(other.documentElement());
     },
     {"1", "2", "3", "9"}, {"2", "9"}},
    {"TextReplacesTheChildren", [](XmlDocument& doc) { doc.selectSingleNode("//a").setText("x"); }, {"3"}, {}},
    {"ChangedAttribute", [](XmlDocument& doc) { doc.selectSingleNode("//b").setAttribute("id", "5"); },
     {"5", "2", "3"}, {"2"}},
    {"Reloaded", [](XmlDocument& doc) { doc.loadXML("<r><c><b id=\"7\"/></c></r>"); }, {"7"}, {"7"}},
};

class XmlNodeSearchAfterEdit : public ::testing::TestWithParam<SearchAfterEditCase>
{
};

// Searches of the whole document, asked again and again, follow every edit between them.
TEST_P(XmlNodeSearchAfterEdit, FindsWhatTheDocumentHoldsNow)
{
    // Reduces a result to its ids, so that a failure shows readable lists and the order is
    // compared too.
    const auto ids = [](const XmlNodeList& nodes) {
        QStringList list;
        for (const XmlNode& node : nodes)
            list << node.attribute("id");
        return list;
    };
    // The element x:b has the right local name but lies in a namespace, so its id n must not turn
    // up in any result for b.
    const QByteArray text = "<r><a><b id=\"1\"/><c><b id=\"2\"/></c></a><x:b xmlns:x=\"urn:x\" id=\"n\"/>"
                            "<b id=\"3\"/></r>";
    // The directory and the file in it are deleted when this object goes out of scope at the end
    // of the test.
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing writes out what is still buffered; the document reads the file by its path and needs
    // the full text on disk.
    file.close();
    // A text and a file: a file's elements are indexed while it is read.
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "text");
        XmlDocument doc;
        ASSERT_TRUE(fromFile ? doc.load(path) : doc.loadXML(QString::fromUtf8(text)));
        // The same searches run three times, so an answer kept from the first round has to equal a
        // fresh one. It also ensures that searches were made before the edit.
        for (int round = 0; round < 3; ++round) {
            // The extra parentheses keep the commas in the list from being taken as separators of
            // macro arguments.
            EXPECT_EQ(ids(doc.selectNodes("//b")), (QStringList{"1", "2", "3"}));
            EXPECT_EQ(ids(doc.selectNodes("//c/b")), QStringList{"2"});
        }
        EXPECT_TRUE(doc.selectSingleNode("//nothing").isNull());
        EXPECT_EQ(doc.selectNodes("//c").length(), 1);
        EXPECT_EQ(doc.selectSingleNode("//r"), doc.documentElement());
        GetParam().edit(doc);
        // Asks again after the edit, several times as before: the first round must notice the
        // change, and the later ones must repeat the same answer.
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(ids(doc.selectNodes("//b")), GetParam().anywhere);
            EXPECT_EQ(ids(doc.selectNodes("//c/b")), GetParam().underC);
            // The search for a single node has to agree with the first entry of the full list.
            EXPECT_EQ(doc.selectSingleNode("//b").attribute("id"), GetParam().anywhere.value(0));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         XmlNodeSearchAfterEdit,
                         ::testing::ValuesIn(kSearchAfterEditCases),
                         testsupport::CaseName{});

// A variable is bound as a value and compared as a whole, whatever characters it contains. Quotes
// and brackets in it cannot end the predicate or add another path.
TEST(XmlNode, XPathVariablesNeverBecomeExpressionText)
{
    // The id of the first element is itself written like a piece of XPath, and the search by
    // variable must find exactly that element.
    XmlDocument doc = parse("<r><i id=\"a'] | //*[@id='b\"/><i id=\"b\"/><i id=\"it's\"/></r>");
    const QString hostile = "a'] | //*[@id='b";
    EXPECT_EQ(doc.selectNodes("//i[@id=$id]", {{"id", hostile}}).length(), 1);
    EXPECT_EQ(doc.selectNodes("//i[@id=$id]", {{"id", "it's"}}).length(), 1);
    // This helper takes the value as a plain argument, and the apostrophe in it must do no harm
    // there either.
    EXPECT_EQ(doc.documentElement().findDescendantsByAttribute("i", "id", "it's").length(), 1);
    // A number is bound as a number, so it can be compared with position(); 2 picks the second
    // element, whose id is b.
    EXPECT_EQ(doc.selectNodes("//i[position() = $n]", {{"n", 2}}).item(0).attribute("id"), "b");
}

struct XPathErrorCase
{
    const char* name;
    const char* xpath;
    const char* reason;
};

class XmlNodeXPathError : public ::testing::TestWithParam<XPathErrorCase>
{
};

// Checks the error report of both kinds of search. A failed search returns an empty list or a null
// handle, and the reason is available only through the error object passed in.
TEST_P(XmlNodeXPathError, BadExpressionGivesNothingAndSaysWhy)
{
    const XPathErrorCase& c = GetParam();
    XmlDocument doc = parse(kXmlNodePlan);
    XPathError error;
    EXPECT_TRUE(doc.selectNodes(c.xpath, &error).isEmpty());
    EXPECT_EQ(error.reason(), c.reason);
    EXPECT_EQ(error.expression(), c.xpath);

    XPathError single;
    // Also passes a variable the expressions do not use. That must not change the reason, not even
    // for the row about an undefined variable, which refers to another name.
    EXPECT_TRUE(doc.documentElement().selectSingleNode(c.xpath, {{"known", 1}}, &single).isNull());
    EXPECT_EQ(single.reason(), c.reason);

    // A good expression clears what an earlier one left.
    EXPECT_EQ(doc.selectNodes("//topicitem", &error).length(), 2);
    EXPECT_FALSE(error.isError());
}

// The rows cover text that cannot be parsed, names that are unknown when the expression is
// evaluated, and count(), which is valid XPath but yields a number where nodes are wanted.
const XPathErrorCase kXPathErrorCases[] = {
    {"UnclosedPredicate", "//topicitem[@id='1'", "Invalid predicate"},
    {"Garbage", "[[bad xpath", "Invalid expression"},
    {"UnknownFunction", "//topicitem[no-such-function()]", "Unregistered function"},
    {"UnboundVariable", "//topicitem[@id=$unbound]", "Undefined variable"},
    {"NotANodeSet", "count(//topicitem)", "Expression does not select nodes"},
    {"Empty", "", "Empty expression"},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlNodeXPathError, ::testing::ValuesIn(kXPathErrorCases), testsupport::CaseName{});

TEST(XmlNode, XPathErrorPointsAtTheFault)
{
    XPathError error;
    parse(kXmlNodePlan).selectSingleNode("/plandata/topics/+", &error);
    EXPECT_TRUE(error.isError());
    // Positions count from zero: "/plandata" takes 0 to 8, "/topics" 9 to 15, the last slash is
    // 16, and the plus sign stands at 17.
    EXPECT_EQ(error.position(), 17);
}

// ---- meta-types

TEST(XmlNode, HandlesTravelInVariantsAndByTypeName)
{
    // The three handle types must pass through QVariant without losing identity: what comes out
    // equals the handle put in, and does not merely look like it.
    XmlDocument doc = parse(kXmlNodePlan);
    const XmlNode item = doc.elementById("2");
    const XmlNodeList items = doc.selectNodes("//topicitem");

    const QVariant node = QVariant::fromValue(item);
    EXPECT_EQ(node.value<XmlNode>(), item);
    EXPECT_EQ(node, QVariant::fromValue(item));
    EXPECT_EQ(QVariant::fromValue(items).value<XmlNodeList>().item(1), item);
    EXPECT_EQ(QVariant::fromValue(doc).value<XmlDocument>(), doc);

    struct Named
    {
        const char* name;
        QVariant value;
    };
    // Pairs each full type name with a variant that holds a value of the type, so the lookup by
    // name can be compared with the type known at compile time.
    const Named named[] = {{"platform::xml::XmlNode", node},
                           {"platform::xml::XmlNodeList", QVariant::fromValue(items)},
                           {"platform::xml::XmlDocument", QVariant::fromValue(doc)}};
    for (const Named& n : named) {
        const QMetaType type = QMetaType::fromName(n.name);
        // Stops before the copy below, which needs a valid type to be constructed.
        ASSERT_TRUE(type.isValid()) << n.name;
        EXPECT_EQ(type, n.value.metaType()) << n.name;
        // A copy made through the type found by name is the same handle.
        const QVariant copy(type, n.value.constData());
        // One side is turned into a std::string so that the characters are compared and not two
        // pointers.
        EXPECT_EQ(copy.typeName(), std::string(n.name));
    }
    // Reads the handle back out of a variant that was built from nothing but the type name and a
    // pointer to the data.
    EXPECT_EQ(QVariant(QMetaType::fromName("platform::xml::XmlNode"), node.constData()).value<XmlNode>(), item);
}

TEST(XmlEscape, EscapesTextAndAttributes)
{
    EXPECT_EQ(escapeText("a<b>&\"c\""), "a&lt;b&gt;&amp;\"c\"");
    // Tab, carriage return and line feed are written as character references because an XML parser
    // turns the bare characters in an attribute value into spaces. Double quotes are escaped here
    // but not in text.
    EXPECT_EQ(escapeAttribute("a\"b\t\r\n<&"), "a&quot;b&#9;&#13;&#10;&lt;&amp;");
}

// ---- plain paths ("//a/b", "./a/b") give what the same steps give through the general evaluator

namespace {

// The same query written twice, once as a short path and once with its axes spelled out. The
// expected count is stored as well, so two results that are wrong in the same way do not pass as
// equal.
struct PathCase
{
    const char* context; // selects the context node; empty: the document
    const char* plain;
    const char* general;
    int expected;
};

// Lets googletest show the plain path when it prints a parameter, and is found because it shares
// the namespace of the type.
void PrintTo(const PathCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.plain);
}

class PlainPaths : public ::testing::TestWithParam<PathCase>
{
};

// Holds elements that a search for b must leave out: x:b, and the b below other, which inherits a
// default namespace. It also has a b inside a b, a comment that reads b, and a name with dot,
// hyphen and underscore.
const char* kPaths = "<root xmlns:x=\"urn:x\"><a><b id=\"1\"><c id=\"c1\"/></b><x:b id=\"ns\"/>text<b id=\"2\"/></a>"
                     "<a><b id=\"3\"><b id=\"4\"><c id=\"c2\"/></b></b></a><!-- b --><other xmlns=\"urn:d\">"
                     "<b id=\"default\"/></other><b id=\"5\"/><a.b-c_1><b id=\"6\"/></a.b-c_1></root>";

TEST_P(PlainPaths, SelectWhatTheGeneralStepsSelect)
{
    const PathCase& c = GetParam();
    XmlDocument doc = parse(kPaths);
    // An empty context means the search goes through the document itself; the context handle then
    // stays null and is not used.
    const bool fromDocument = *c.context == 0;
    const XmlNode context = fromDocument ? XmlNode() : doc.selectSingleNode(QString::fromUtf8(c.context));
    ASSERT_TRUE(fromDocument || !context.isNull());
    const auto select = [&](const char* path) {
        return fromDocument ? doc.selectNodes(QString::fromUtf8(path)) : context.selectNodes(QString::fromUtf8(path));
    };
    const XmlNodeList plain = select(c.plain);
    const XmlNodeList general = select(c.general);
    // The sizes must be right before the loop compares the two lists item by item. Order matters
    // there, since both must be in document order.
    ASSERT_EQ(plain.size(), c.expected) << c.plain;
    ASSERT_EQ(general.size(), c.expected) << c.general;
    for (qsizetype i = 0; i < plain.size(); ++i)
        EXPECT_EQ(plain.item(i), general.item(i)) << c.plain << " at " << i;
    const XmlNode first = fromDocument ? doc.selectSingleNode(QString::fromUtf8(c.plain))
                                       : context.selectSingleNode(QString::fromUtf8(c.plain));
    // When nothing is expected, item(0) of the empty list is a null handle, and the single search
    // has to return null as well.
    EXPECT_EQ(first, general.item(0)) << c.plain;
}

// For "//b" the six hits are the ids 1 to 6. From an element, "//c" still covers the whole
// document and finds both, whereas "./b" looks at direct children alone.
const PathCase kPathCases[] = {
    {"", "//b", "/descendant-or-self::node()/child::b", 6},
    {"", "//a/b", "/descendant-or-self::node()/child::a/child::b", 3},
    {"", "//a/b/c", "/descendant-or-self::node()/child::a/child::b/child::c", 1},
    {"", "//b/b/c", "/descendant-or-self::node()/child::b/child::b/child::c", 1},
    {"", "//root", "/descendant-or-self::node()/child::root", 1},
    {"", "//a.b-c_1/b", "/descendant-or-self::node()/child::a.b-c_1/child::b", 1},
    {"", "//missing", "/descendant-or-self::node()/child::missing", 0},
    {"", "./root/a", "child::root/child::a", 2},
    {"//a", "./b", "child::b", 2},
    {"//a", "//c", "/descendant-or-self::node()/child::c", 2},
    {"(//a)[2]", "./b/b/c", "child::b/child::b/child::c", 1},
    {"//*[local-name() = 'other']", "./b", "child::b", 0},
    {"//c", "./b", "child::b", 0},
};
INSTANTIATE_TEST_SUITE_P(Queries,
                         PlainPaths,
                         ::testing::ValuesIn(kPathCases),
                         testsupport::NameFrom<&PathCase::plain>{});

} // namespace

namespace {

struct EditStampCase
{
    const char* name;
    std::function<void(XmlDocument&)> edit;
};

// The first child of the root is item A, below it come the title and then its text node. Each row
// changes something in A or in the list of children of the root, and none reaches into item B.
const EditStampCase kEditStampCases[] = {
    {"text of an element", [](XmlDocument& d) { d.documentElement().firstChild().firstChild().setText("Budget"); }},
    {"value of a text node",
     [](XmlDocument& d) { d.documentElement().firstChild().firstChild().firstChild().setNodeValue("Budget"); }},
    {"attribute set", [](XmlDocument& d) { d.documentElement().firstChild().setAttribute("parentid", "Q"); }},
    {"attribute in a namespace set",
     [](XmlDocument& d) { d.documentElement().firstChild().setAttributeNS("urn:x", "x:mark", "1"); }},
    {"attribute removed", [](XmlDocument& d) { d.documentElement().firstChild().removeAttribute("id"); }},
    {"data type set", [](XmlDocument& d) { d.documentElement().firstChild().setDataType("int"); }},
    {"child appended", [](XmlDocument& d) { d.documentElement().appendChild(d.createElement("item")); }},
    {"child inserted before another",
     [](XmlDocument& d) {
         d.documentElement().insertBefore(d.createElement("item"), d.documentElement().firstChild());
     }},
    {"child moved among its siblings",
     [](XmlDocument& d) { d.documentElement().appendChild(d.documentElement().firstChild()); }},
    {"child removed", [](XmlDocument& d) { d.documentElement().removeChild(d.documentElement().firstChild()); }},
    {"child replaced",
     [](XmlDocument& d) {
         d.documentElement().replaceChild(d.createElement("item"), d.documentElement().firstChild());
     }},
};

class EditStamp : public testing::TestWithParam<EditStampCase>
{
};

} // namespace

// An edit must change the stamp of the root, which lies above it, and leave the stamp of item B
// alone. A caller can thus compare stamps to learn whether a subtree has changed.
TEST_P(EditStamp, ChangesWithAnEditBelowANodeAndOnlyThen)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(R"(<items><item id="A"><title>Plan</title></item><item id="B"/></items>)"));
    const XmlNode root = document.documentElement();
    // Taken before the edit, because afterwards the last child of the root may be another node.
    const XmlNode other = root.lastChild();
    const quint64 rootBefore = root.editStamp();
    const quint64 otherBefore = other.editStamp();
    // Zero is the stamp of a null handle, so a real node must have another one.
    ASSERT_NE(rootBefore, 0u);
    ASSERT_NE(otherBefore, rootBefore);
    GetParam().edit(document);
    EXPECT_NE(root.editStamp(), rootBefore);
    EXPECT_EQ(other.editStamp(), otherBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, EditStamp, testing::ValuesIn(kEditStampCases), testsupport::CaseName{});

TEST(XmlNode, EditStampStaysThroughReadsAndDiffersBetweenDocumentsAndLoads)
{
    XmlDocument document;
    XmlDocument other;
    ASSERT_TRUE(document.loadXML("<items><item id=\"A\"><title>Plan</title></item></items>"));
    ASSERT_TRUE(other.loadXML("<items><item id=\"A\"><title>Plan</title></item></items>"));
    const XmlNode root = document.documentElement();
    const quint64 stamp = root.editStamp();
    // These reads go through text, id lookup and XPath, and none of them may count as an edit.
    EXPECT_EQ(root.firstChild().text(), "Plan");
    EXPECT_FALSE(root.findChildById("A", "item").isNull());
    EXPECT_FALSE(root.selectSingleNode("item/title").isNull());
    EXPECT_EQ(root.editStamp(), stamp);
    // Equal text does not mean an equal stamp; a stamp from one document must not be mistaken for
    // one from another.
    EXPECT_NE(other.documentElement().editStamp(), stamp);
    ASSERT_TRUE(document.loadXML("<items><item id=\"A\"><title>Plan</title></item></items>"));
    // Asks the document for its root again, because the earlier handle still belongs to the tree
    // from before the reload. Loading the very same text has to give a new stamp too.
    EXPECT_NE(document.documentElement().editStamp(), stamp);
    EXPECT_EQ(XmlNode().editStamp(), 0u);
}
