/*
 * Checks how one outline node is written as a planitem element, read back, and linked to its item
 * in the plan store. A node's element always starts with its own fields; what follows depends on
 * the node type and options, either content or the parent, attached item and link. Reading is
 * lenient and keeps earlier values where the input gives none it can use. The last tests place
 * nodes in a list under an open plan's outline, because GetDataItem reaches the store only through
 * that chain.
 */
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/relationships/LinkObject.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include "PlanTestSupport.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::errorOf;

namespace {

/** An attached item answering the late-bound `Serialize` call. */
class AttachedItemStub : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE makes the method callable by name through the meta-object, which the node's
    // late-bound call relies on. The moc include at the end of the file belongs to this class. The
    // tabs and the options attribute reveal which arguments the node passed.
    Q_INVOKABLE QString Serialize(qint32 SerializeOptions, qint16 Level)
    {
        return QString(Level, '\t') + QString("<stub options=\"%1\"/>").arg(SerializeOptions);
    }
};

// A node with all the written fields filled in, which tests then change one at a time. In the
// default output an image adds no content after these fields, so the whole element can be compared
// exactly.
std::shared_ptr<OutlineNodeItem> imageNode()
{
    auto node = std::make_shared<OutlineNodeItem>();
    node->setNodeType(nodeImage);
    node->setID("N1");
    node->setParentID("P1");
    node->setLevel(2);
    node->setOutlineNumber("1.2");
    node->setTitle("Logo");
    node->setView(3);
    node->setGroupID("G7");
    node->setIsChapter(true);
    return node;
}

} // namespace

// The level argument only sets the indentation; the level attribute comes from the node, so one
// tab and level 2 appear together.
TEST(OutlineNodeItem, WritesItsElementWithoutContentForAnImage)
{
    EXPECT_EQ(imageNode()->Serialize(sxmlDefault, 1),
              "\t<planitem type=\"image\" id=\"N1\" level=\"2\" parentid=\"P1\" chapter=\"True\">\r\n"
              "\t\t<label>1.2</label>\r\n"
              "\t\t<title class=\"header1\"><![CDATA[Logo]]></title>\r\n"
              "\t\t<views>3</views>\r\n"
              "\t\t<groupid>G7</groupid>\r\n"
              "\t</planitem>");
}

TEST(OutlineNodeItem, NestOptionLeavesOnlyTypeAndIdOnTheOpeningTag)
{
    auto node = imageNode();
    node->setNodeType(nodeChart);
    // Nesting removes level, parentid and chapter from the tag. The chart option is added so that
    // the node writes relationship data rather than content, and level 0 gives no leading tab.
    const QString text = node->Serialize(sxmlNestOutline | sxmlExcludeChartBinaryImage, 0, "node");
    EXPECT_TRUE(text.startsWith("<node type=\"chart\" id=\"N1\">\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("<title class=\"charttitle\">"));
    EXPECT_TRUE(text.endsWith("\r\n</node>"));
}

TEST(OutlineNodeItem, ExcludedContentGivesParentDataItemAndLink)
{
    auto node = imageNode();
    // With nothing attached, dataitem and link are still written as empty elements.
    EXPECT_TRUE(node->Serialize(sxmlExcludeContent, 1)
                    .endsWith("\t\t<groupid>G7</groupid>\r\n"
                              "\t\t<parent>P1</parent>\r\n"
                              "\t\t<dataitem></dataitem>\r\n"
                              "\t\t<link></link>\r\n"
                              "\t</planitem>"));

    node->setDataItem(std::make_shared<AttachedItemStub>());
    node->setLink(std::make_shared<LinkObject>());
    // The attached item is called two levels deeper than the node, hence three tabs at level 1,
    // and gets the options unchanged as 256. An attached link writes a linkobject element in place
    // of the empty link.
    EXPECT_TRUE(node->Serialize(sxmlExcludeContent, 1)
                    .endsWith("\t\t<parent>P1</parent>\r\n"
                              "\t\t<dataitem>\r\n"
                              "\t\t\t<stub options=\"256\"/>\r\n"
                              "\t\t</dataitem>\r\n"
                              "\t\t<linkobject>\r\n"
                              "\t\t</linkobject>\r\n"
                              "\t</planitem>"));
}

TEST(OutlineNodeItem, AttachedPlanItemWritesItsOwnElementInsideDataItem)
{
    auto node = imageNode();
    auto topic = std::make_shared<TopicItem>();
    topic->setID("T9");
    topic->setTitle("Attached");
    node->setDataItem(topic);
    const QString text = node->Serialize(sxmlExcludeContent, 1);
    // A real topic goes through the same call as the stub, so its text must equal a direct
    // Serialize with the same options at level 3.
    EXPECT_TRUE(text.contains("\t\t<dataitem>\r\n" + topic->Serialize(sxmlExcludeContent, 3) + "\r\n\t\t</dataitem>"))
        << text.toStdString();

    // An attached object that cannot write itself spoils the whole element.
    node->setDataItem(std::make_shared<QObject>());
    EXPECT_EQ(node->Serialize(sxmlExcludeContent, 1), "");
}

// relationshipData tells which of two outcomes is expected: the parent, data item and link, or the
// content.
struct ContentCase
{
    const char* name;
    qint32 nodeType;
    qint32 options;
    bool relationshipData;
};

class OutlineNodeItemContentOption : public ::testing::TestWithParam<ContentCase>
{
};

TEST_P(OutlineNodeItemContentOption, ChoosesContentOrRelationshipData)
{
    const ContentCase& c = GetParam();
    auto node = imageNode();
    node->setNodeType(c.nodeType);
    // The given content stands in for what the node would build.
    const QString text = node->Serialize(c.options, 1, "planitem", QString("<given/>"));
    // The two checks are opposites, so each case proves that exactly one of the two blocks is
    // written.
    EXPECT_EQ(text.contains("<parent>P1</parent>"), c.relationshipData) << text.toStdString();
    EXPECT_EQ(text.contains("\r\n<given/>"), !c.relationshipData);
}

// Each exclude option affects only its own kinds of node: topic content covers topic, cover and
// legal pages but not the table of contents, and the chart option covers the three chart kinds.
// sxmlExcludeContent applies to the appendix as well.
const ContentCase kContentCases[] = {
    {"TopicDefault", nodeTopic, sxmlDefault, false},
    {"TopicWithoutTopicContent", nodeTopic, sxmlExcludeTopicContent, true},
    {"CoverWithoutTopicContent", nodeCoverPage, sxmlExcludeTopicContent, true},
    {"LegalWithoutTopicContent", nodeLegalPage, sxmlExcludeTopicContent, true},
    {"TocKeepsContentWithoutTopicContent", nodeTOC, sxmlExcludeTopicContent, false},
    {"TableWithoutTableContent", nodeTable, sxmlExcludeTableContent, true},
    {"TopicKeepsContentWithoutTableContent", nodeTopic, sxmlExcludeTableContent, false},
    {"ChartWithoutPicture", nodeChart, sxmlExcludeChartBinaryImage, true},
    {"OrgChartWithoutPicture", nodeOrgChart, sxmlExcludeChartBinaryImage, true},
    {"PyramidWithoutPicture", nodeStrategyPyramid, sxmlExcludeChartBinaryImage, true},
    {"AppendixWithoutAnyContent", nodeAppendix, sxmlExcludeContent, true},
    {"OtherKeepsContentWithoutChartPicture", nodeOther, sxmlExcludeChartBinaryImage, false},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Options,
                         OutlineNodeItemContentOption,
                         ::testing::ValuesIn(kContentCases),
                         testsupport::CaseName{});

TEST(OutlineNodeItem, EmptyGivenContentAddsNothing)
{
    auto node = imageNode();
    node->setNodeType(nodeTopic);
    // An empty string counts as given content, so the topic ends after its group like an image,
    // and only the type attribute differs.
    EXPECT_EQ(node->Serialize(sxmlDefault, 1, "planitem", QString()),
              imageNode()->Serialize(sxmlDefault, 1).replace("\"image\"", "\"topic\""));
}

TEST(OutlineNodeItem, NullGroupGivesNoElementAtAll)
{
    auto node = imageNode();
    // A null group cannot be turned into text, so the result is an empty string, not an element
    // without its group.
    node->setGroupID(com::NullValue());
    EXPECT_EQ(node->Serialize(sxmlDefault, 1), "");
}

// One awkward text, used for several fields at once.
struct TextCase
{
    const char* name;
    QString text;
};

class OutlineNodeItemText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(OutlineNodeItemText, TitleLabelIdsAndGroupReadBackUnchanged)
{
    const QString text = GetParam().text;
    // The same text lands in attributes, in plain elements and in the CDATA title, and each place
    // needs its own protection: quotes matter in attributes, the section end in the title.
    auto node = imageNode();
    node->setTitle(text);
    node->setOutlineNumber(text);
    node->setID(text);
    node->setParentID(text);
    node->setGroupID(text);
    const QString element = node->Serialize(sxmlDefault, 1);
    platform::xml::XmlDocument document;
    // Parsing the output separately shows that it is well-formed, apart from what the node's own
    // reader makes of it.
    ASSERT_TRUE(document.loadXML(element)) << element.toStdString();

    OutlineNodeItem read;
    read.Deserialize(element);
    EXPECT_EQ(read.Title(), text);
    EXPECT_EQ(read.OutlineNumber(), text);
    EXPECT_EQ(read.ID(), text);
    EXPECT_EQ(read.ParentID(), text);
    EXPECT_EQ(read.GroupID().toString(), text);
}

const TextCase kTextCases[] = {
    {"LessThan", "a < b"},
    {"Ampersand", "R&D"},
    {"CdataEnd", "x ]]> y"},
    {"Quotes", "\"quoted\" 'single'"},
    {"MarkupLike", "<![CDATA[ &amp; ]]>"},
};

INSTANTIATE_TEST_SUITE_P(Escaping, OutlineNodeItemText, ::testing::ValuesIn(kTextCases), testsupport::CaseName{});

TEST(OutlineNodeItem, ReadsBackEveryFieldForEachNamedType)
{
    // Chapter follows the parity of the type number, so both flag values occur: 6 writes True, 7
    // writes False. The node that reads starts from defaults, so whatever it reports must come
    // from the text.
    for (const qint32 type : {6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 20}) {
        auto node = imageNode();
        node->setNodeType(type);
        node->setIsChapter(type % 2 == 0);
        OutlineNodeItem read;
        read.Deserialize(node->Serialize(sxmlExcludeContent, 1));
        EXPECT_EQ(read.NodeType(), type);
        EXPECT_EQ(read.ID(), "N1");
        EXPECT_EQ(read.ParentID(), "P1");
        EXPECT_EQ(read.Level(), 2);
        EXPECT_EQ(read.IsChapter(), type % 2 == 0);
        EXPECT_EQ(read.OutlineNumber(), "1.2");
        EXPECT_EQ(read.Title(), "Logo");
        EXPECT_EQ(read.View(), 3);
        EXPECT_EQ(read.GroupID().toString(), "G7");
    }
}

// The fields after element are the state expected once the read is over, whether taken from the
// input or kept from before.
struct OutlineNodeItemReadCase
{
    const char* name;
    const char* element;
    qint32 nodeType;
    bool chapter;
    qint32 view;
    qint16 level;
};

class OutlineNodeItemRead : public ::testing::TestWithParam<OutlineNodeItemReadCase>
{
};

TEST_P(OutlineNodeItemRead, ReadsWhatItCanAndKeepsTheRest)
{
    const OutlineNodeItemReadCase& c = GetParam();
    OutlineNodeItem node;
    // These starting values differ from what most inputs carry, so a kept value can be told from
    // one that was read.
    node.setNodeType(nodeTable);
    node.setIsChapter(true);
    node.setView(7);
    node.setLevel(4);
    // The result is dxmlFailed for every case, including those where fields were read, so it does
    // not tell a caller whether the node changed.
    EXPECT_EQ(node.Deserialize(QString::fromUtf8(c.element)), dxmlFailed);
    EXPECT_EQ(node.NodeType(), c.nodeType);
    EXPECT_EQ(node.IsChapter(), c.chapter);
    EXPECT_EQ(node.View(), c.view);
    EXPECT_EQ(node.Level(), c.level);
}

// Missing and unreadable differ for chapter: no attribute sets it to false, while maybe keeps the
// earlier true. It also accepts numbers, -1 as true and 0 as false. A missing type becomes
// nodeOther, whereas missing or unreadable views and level keep 7 and 4. A wrong root or broken
// XML changes nothing.
const OutlineNodeItemReadCase kOutlineNodeItemReadCases[] = {
    {"NoTypeIsOther", "<planitem id=\"a\"/>", nodeOther, false, 7, 4},
    {"TableOfContentsName", "<planitem type=\"tableofcontents\" chapter=\"TRUE\"/>", nodeTOC, true, 7, 4},
    {"ChapterAnyCase", "<planitem type=\"topic\" chapter=\"false\" level=\"2\"/>", nodeTopic, false, 7, 2},
    {"ChapterNumber", "<planitem type=\"pyramid\" chapter=\"-1\"/>", nodeStrategyPyramid, true, 7, 4},
    {"ChapterUnreadableKeeps", "<planitem type=\"chart\" chapter=\"maybe\"/>", nodeChart, true, 7, 4},
    {"ViewsNotANumberKeeps",
     "<planitem type=\"orgchart\" chapter=\"0\"><views>abc</views></planitem>",
     nodeOrgChart,
     false,
     7,
     4},
    {"ViewsAndLevelRead", "<planitem type=\"table\" level=\"3\"><views>2</views></planitem>", nodeTable, false, 2, 3},
    {"LevelUnreadableKeeps", "<planitem type=\"image\" level=\"x\"/>", nodeImage, false, 7, 4},
    {"OtherRootReadsNothing", "<publishitem type=\"topic\" chapter=\"False\"/>", nodeTable, true, 7, 4},
    {"NotXmlReadsNothing", "<planitem", nodeTable, true, 7, 4},
};

INSTANTIATE_TEST_SUITE_P(Elements,
                         OutlineNodeItemRead,
                         ::testing::ValuesIn(kOutlineNodeItemReadCases),
                         testsupport::CaseName{});

TEST(OutlineNodeItem, NestedNodesAreNotRead)
{
    OutlineNodeItem node;
    // The inner planitem has its own id and title, so a search through all descendants could pick
    // up the wrong ones.
    node.Deserialize(QString("<planitem type=\"topic\" id=\"T1\"><title>Top</title><children>"
                             "<planitem type=\"topic\" id=\"T2\"><title>Inner</title></planitem>"
                             "</children></planitem>"));
    EXPECT_EQ(node.ID(), "T1");
    EXPECT_EQ(node.Title(), "Top");
}

// Gives each test an open plan and a node list whose parent is the plan's outline.
class OutlineNodeItemPlan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the plan does not open, gtest skips the test body but still calls TearDown, so the
        // list has to exist already; its member initializer sees to that.
        ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("publish/publish-plan.xml")));
        // The list receives a raw pointer, so the outline must stay alive while the list is in
        // use.
        list->setParent(plan.Outline().get());
    }
    // Dispose runs while the plan still exists, because members are destroyed only after TearDown.
    void TearDown() override { list->Execute("dispose"); }

    // The type must be set before GetDataItem is called, since it decides which kind of item is
    // looked up.
    std::shared_ptr<OutlineNodeItem> node(qint32 type, const QString& id)
    {
        auto added = list->Add(id, id);
        added->setNodeType(type);
        return added;
    }

    // Declared before the list so that it is destroyed after it; members go in reverse order.
    PlanData plan;
    std::shared_ptr<OutlineNodes> list = std::make_shared<OutlineNodes>();
};

TEST_F(OutlineNodeItemPlan, FindsEachKindOfItemInTheStore)
{
    const std::pair<qint32, const char*> items[] = {
        {nodeCoverPage, "C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0"},
        {nodeTopic, "A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1"},
        {nodeTable, "5151515151515151515151515151515A"},
        {nodeChart, "C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1"},
        {nodeOrgChart, "0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C"},
        {nodeStrategyPyramid, "9F9F9F9F9F9F9F9F9F9F9F9F9F9F9F9F"},
        {nodeAppendix, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
    };
    for (const auto& [type, id] : items) {
        const std::shared_ptr<QObject> item = node(type, id)->GetDataItem();
        ASSERT_TRUE(item) << id;
        // Items come back as plain QObjects of different classes, so the ID is read by name rather
        // than through a cast.
        EXPECT_EQ(com::Dispatch::get(item.get(), "ID").toString(), id);
    }
    // An id that the store does not hold gives null, not an error.
    EXPECT_FALSE(node(nodeTopic, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF")->GetDataItem());
    // This id belongs to a topic found above, but an image has no item in the store, so the node
    // type rules out a match.
    EXPECT_FALSE(node(nodeImage, "A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1")->GetDataItem());
}

TEST_F(OutlineNodeItemPlan, TopicWithoutParentTakesTheNodesParent)
{
    auto topicNode = node(nodeTopic, "A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1");
    // The parent is set on the node, not on the topic; GetDataItem passes it on to a topic that
    // has none.
    topicNode->setParentID("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    const auto topic = std::dynamic_pointer_cast<TopicItem>(topicNode->GetDataItem());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->ParentID(), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
}

TEST(OutlineNodeItem, DetachedNodeCannotReachTheStore)
{
    auto node = imageNode();
    node->setNodeType(nodeTopic);
    // Without a list there is no way to the store, and the call raises instead of returning null
    // as it does for an unknown id.
    EXPECT_EQ(errorOf([&] { node->GetDataItem(); }), com::ComError::ObjectVariableNotSet);
    auto list = std::make_shared<OutlineNodes>();
    auto listed = list->Add("A1");
    listed->setNodeType(nodeTopic);
    // Being in a list is not enough: this one has no outline as its parent, so the chain breaks
    // one step later with the same error.
    EXPECT_EQ(errorOf([&] { listed->GetDataItem(); }), com::ComError::ObjectVariableNotSet);
    list->Execute("dispose");
}

#include "OutlineNodeItemTest.moc"
