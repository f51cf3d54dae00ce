/*
 * Checks how an OutlineNodes list that belongs to no plan is written as publish XML and read back.
 * The FreeList fixture gives each test a list and a pipeline double built on it: a test adds
 * nodes, sets the answers the double gives, serializes, then compares the text and the requests
 * the double noted. Further tests cover nesting, cancelling, the keys that nodes get on reading,
 * and the limit on the number of nodes. Lists that were filled are ended with the dispose command
 * before they go out of scope.
 */
#include "PlanTestSupport.h"
#include "PublishPipelineDouble.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::errorOf;
using plantest::expectSameNodeFields;

namespace {

/** A free-standing list, as the publishing pipeline holds one, with its pipeline. */
class FreeList : public ::testing::Test
{
protected:
    // Runs before any member is destroyed, so the list is disposed while the pipeline double still
    // exists.
    ~FreeList() override { list->Execute("dispose"); }

    // Adds a node under its own id as key, so Item(QVariant(id)) finds it later. A parentId equal
    // to the id makes a node at the top of the outline; a parentId that no node has stands for a
    // parent outside the list. The title is derived from the id, which the expected texts rely on.
    std::shared_ptr<OutlineNodeItem> add(qint32 type, const QString& id, const QString& parentId, qint16 level = 1)
    {
        auto node = list->Add(id, id);
        node->setNodeType(type);
        node->setParentID(parentId);
        node->setLevel(level);
        node->setTitle("Title " + id);
        return node;
    }

    // Keeps the order of the list, so comparing two results checks the order as well as the ids.
    QStringList ids(const OutlineNodes& nodes) const
    {
        QStringList result;
        for (const auto& node : nodes.items())
            result << node->ID();
        return result;
    }

    // Must be declared before the pipeline, which is built from it; members are destroyed in
    // reverse order, so the double also goes first.
    std::shared_ptr<OutlineNodes> list = std::make_shared<OutlineNodes>();
    PublishPipelineDouble pipeline{*list};
};

// The image element as it is expected in the output, with the bytes in base64. It has no indent
// and no line break of its own; the caller adds what surrounds it.
QString imageText(const char* extension, const QByteArray& bytes)
{
    return QString("<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" extension=\"%1\" dt:dt=\"bin.base64\">%2"
                   "</image>")
        .arg(extension, QString::fromLatin1(bytes.toBase64()));
}

} // namespace

TEST_F(FreeList, AsksItsOwnHolderForChartsAndTables)
{
    // Five nodes that differ in how they are asked for: S1 has its parent in the list, S2 names a
    // parent that is not there, and the topic T1 needs no answer from the holder.
    add(nodeChart, "C1", "C1");
    add(nodeTable, "S1", "C1", 2);
    add(nodeTable, "S2", "NOWHERE", 2);
    add(nodeOrgChart, "O1", "O1");
    add(nodeTopic, "T1", "T1");
    // O1 is left out on purpose: it is asked for like C1, but gets no picture.
    pipeline.charts = {"C1"};
    pipeline.annual = "<table>annual</table>";
    pipeline.monthly = "<table>monthly</table>";

    const QString text = list->Serialize();

    // The requests come in list order. S1 is asked with 2 and gets the annual table, S2 is asked
    // with 3 and gets the monthly one, because its parent is not found.
    EXPECT_EQ(pipeline.calls,
              QStringList({"SerializePublishChart:C1",
                           "SerializePublishTable:S1:2",
                           "SerializePublishTable:S2:3",
                           "SerializePublishChart:O1"}));
    // Compares the whole text, so indents and line breaks count too. The image starts at the left
    // margin, and a blank line stands before a table's content. O1, which got no picture, simply
    // closes after its groupid. Only the title of the chart has the class charttitle; the org
    // chart keeps header1.
    EXPECT_EQ(text,
              "\t<outlinenodes>\r\n"
              "\t\t<planitem type=\"chart\" id=\"C1\" level=\"1\" parentid=\"C1\" chapter=\"False\">\r\n"
              "\t\t\t<label></label>\r\n"
              "\t\t\t<title class=\"charttitle\"><![CDATA[Title C1]]></title>\r\n"
              "\t\t\t<views>0</views>\r\n"
              "\t\t\t<groupid></groupid>\r\n" +
                  imageText("jpg", pipeline.picture) +
                  "\r\n"
                  "\t\t</planitem>\r\n"
                  "\t\t<planitem type=\"table\" id=\"S1\" level=\"2\" parentid=\"C1\" chapter=\"False\">\r\n"
                  "\t\t\t<label></label>\r\n"
                  "\t\t\t<title class=\"header1\"><![CDATA[Title S1]]></title>\r\n"
                  "\t\t\t<views>0</views>\r\n"
                  "\t\t\t<groupid></groupid>\r\n"
                  "\r\n"
                  "\t\t\t<content class=\"annual\"><![CDATA[<table>annual</table>]]></content>\r\n"
                  "\t\t</planitem>\r\n"
                  "\t\t<planitem type=\"table\" id=\"S2\" level=\"2\" parentid=\"NOWHERE\" chapter=\"False\">\r\n"
                  "\t\t\t<label></label>\r\n"
                  "\t\t\t<title class=\"header1\"><![CDATA[Title S2]]></title>\r\n"
                  "\t\t\t<views>0</views>\r\n"
                  "\t\t\t<groupid></groupid>\r\n"
                  "\r\n"
                  "\t\t\t<appendix class=\"monthly\"><![CDATA[<table>monthly</table>]]></appendix>\r\n"
                  "\t\t</planitem>\r\n"
                  "\t\t<planitem type=\"orgchart\" id=\"O1\" level=\"1\" parentid=\"O1\" chapter=\"False\">\r\n"
                  "\t\t\t<label></label>\r\n"
                  "\t\t\t<title class=\"header1\"><![CDATA[Title O1]]></title>\r\n"
                  "\t\t\t<views>0</views>\r\n"
                  "\t\t\t<groupid></groupid>\r\n"
                  "\t\t</planitem>\r\n"
                  "\t\t<planitem type=\"topic\" id=\"T1\" level=\"1\" parentid=\"T1\" chapter=\"False\">\r\n"
                  "\t\t\t<label></label>\r\n"
                  "\t\t\t<title class=\"header1\"><![CDATA[Title T1]]></title>\r\n"
                  "\t\t\t<views>0</views>\r\n"
                  "\t\t\t<groupid></groupid>\r\n"
                  "\t\t</planitem>\r\n"
                  "\t</outlinenodes>");
}

// One table node with the type of its parent and both texts the holder offers. Both are usually
// filled, so a wrong choice between them shows up in the result.
struct TableCase
{
    const char* name;
    qint32 parentType; // 0: the parent is in no list
    QString annual;
    QString monthly;
    const char* expected; // "" for no content
};

// Adds the parameter to the fixture, while the plain tests go on using FreeList itself.
class FreeListTable : public FreeList, public ::testing::WithParamInterface<TableCase>
{
};

TEST_P(FreeListTable, WritesTheAnnualOrMonthlyForm)
{
    const TableCase& c = GetParam();
    if (c.parentType != 0)
        add(c.parentType, "P", "P");
    add(nodeTable, "S", "P", 2);
    pipeline.annual = c.annual;
    pipeline.monthly = c.monthly;
    // Written alone at level 1, so the closing tag that is searched for below has one tab in
    // front.
    const QString element = list->Item(QVariant("S"))->Serialize(sxmlDefault, 1);
    // 19 is the length of the empty groupid element, 9 characters to open and 10 to close. The
    // slice therefore starts right behind the last field that each item carries.
    const qsizetype start = element.indexOf("<groupid></groupid>") + 19;
    // If the table wrote no content, the closing tag follows at once, end equals start and the
    // slice is empty.
    const qsizetype end = element.lastIndexOf("\r\n\t</planitem>");
    EXPECT_EQ(element.mid(start, end - start), QString::fromUtf8(c.expected));
}

// A topic as parent selects the annual text; an appendix, or no parent in the list, selects the
// monthly one. If the selected text is empty or only blanks, nothing is written, and the other
// text is not used instead. The content line has three tabs although the item is at level 1, so
// its indent does not follow the level. In the last case the text holds the characters that end a
// CDATA section, so it is cut between the second bracket and the angle sign and goes on in a
// second section.
const TableCase kTableCases[] = {
    {"UnderTopicAnnual", nodeTopic, "A", "M", "\r\n\r\n\t\t\t<content class=\"annual\"><![CDATA[A]]></content>"},
    {"UnderTopicEmptyAnnual", nodeTopic, "", "M", ""},
    {"UnderAppendixMonthly",
     nodeAppendix,
     "A",
     "M",
     "\r\n\r\n\t\t\t<appendix class=\"monthly\"><![CDATA[M]]></appendix>"},
    {"UnderAppendixBlankMonthly", nodeAppendix, "A", "  \t ", ""},
    {"NoParentMonthly", 0, "A", "M", "\r\n\r\n\t\t\t<appendix class=\"monthly\"><![CDATA[M]]></appendix>"},
    {"CdataEndSplit",
     nodeTopic,
     "a]]>b",
     "",
     "\r\n\r\n\t\t\t<content class=\"annual\"><![CDATA[a]]]]><![CDATA[>b]]></content>"},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Forms, FreeListTable, ::testing::ValuesIn(kTableCases), testsupport::CaseName{});

TEST_F(FreeList, PictureOptionsAndRefusedFiles)
{
    add(nodeChart, "C1", "C1");
    pipeline.charts = {"C1"};
    const auto chart = list->Item(QVariant("C1"));
    // The option changes the extension that is written; the expected bytes are the same picture.
    EXPECT_TRUE(chart->Serialize(sxmlImagesAsWMF).contains(imageText("wmf", pipeline.picture)));
    EXPECT_FALSE(chart->Serialize(sxmlExcludeChartBinaryImage).contains("<image"));

    // A path that is no picture file of the holder's, or no file at all, gives no picture.
    QTemporaryDir dir;
    QFile other(dir.filePath("passwords.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("secret");
    other.close();
    // The link has the name of a picture but leads to the text file, so judging by the name alone
    // would put that file's bytes into the output.
    ASSERT_TRUE(QFile::link(dir.filePath("passwords.txt"), dir.filePath("SerChart.jpg")));
    for (const QString& path :
         {dir.filePath("passwords.txt"), dir.filePath("SerChart.jpg"), dir.filePath("none.jpg")}) {
        // Removes each earlier handler of this signal, the double's as well as the one from the
        // previous round, so that only the current path is answered.
        QObject::disconnect(list.get(), &OutlineNodes::serializePublishChart, nullptr, nullptr);
        QObject::connect(list.get(),
                         &OutlineNodes::serializePublishChart,
                         list.get(),
                         [path](const QVariant&, QString& out) { out = path; });
        const QString text = chart->Serialize(sxmlDefault);
        EXPECT_FALSE(text.contains("<image")) << path.toStdString();
        // A refused picture does not spoil the element: it still closes normally after its last
        // field.
        EXPECT_TRUE(text.endsWith("<groupid></groupid>\r\n\t</planitem>"));
    }
}

TEST_F(FreeList, NestOptionWritesChildrenInsideTheirParent)
{
    // Two trees: S1 under T1, and a chain three deep in which C3 is under T3 and T3 is under T2.
    add(nodeTopic, "T1", "T1");
    add(nodeTable, "S1", "T1", 2);
    add(nodeTopic, "T2", "T2");
    add(nodeTopic, "T3", "T2", 2);
    add(nodeChart, "C3", "T3", 3);

    const QString text = list->Serialize(sxmlNestOutline | sxmlExcludeContent, 0, "planoutline");

    // The start of an item in this form: the tag carries only type and id, and the parent follows
    // later as an element of its own.
    const auto open = [](const char* type, const char* id, int level) -> QString {
        return QString(level, '\t') + QString("<planitem type=\"%1\" id=\"%2\">\r\n").arg(type, id) +
               QString(level + 1, '\t') + "<label></label>\r\n" + QString(level + 1, '\t') +
               QString("<title class=\"%1\"><![CDATA[Title %2]]></title>\r\n")
                   .arg(QString(type) == "chart" ? "charttitle" : "header1", id) +
               QString(level + 1, '\t') + "<views>0</views>\r\n" + QString(level + 1, '\t') + "<groupid></groupid>\r\n";
    };
    // The part that comes after the plain fields and before any children.
    const auto relations = [](const char* parent, int level) -> QString {
        const QString inner(level + 1, '\t');
        return inner + "<parent>" + parent + "</parent>\r\n" + inner + "<dataitem></dataitem>\r\n" + inner +
               "<link></link>\r\n";
    };
    // The children tag is indented one step deeper than its parent item, and the items inside it
    // have the same indent as the tag. S1 at level 2 and the children tag around it both start
    // with two tabs.
    const QString expected = "<planoutline>\r\n" + open("topic", "T1", 1) + relations("T1", 1) + "\t\t<children>\r\n" +
                             open("table", "S1", 2) + relations("T1", 2) +
                             "\t\t</planitem>\r\n\t\t</children>\r\n\t</planitem>\r\n" + open("topic", "T2", 1) +
                             relations("T2", 1) + "\t\t<children>\r\n" + open("topic", "T3", 2) + relations("T2", 2) +
                             "\t\t\t<children>\r\n" + open("chart", "C3", 3) + relations("T3", 3) +
                             "\t\t\t</planitem>\r\n\t\t\t</children>\r\n\t\t</planitem>\r\n\t\t</children>\r\n"
                             "\t</planitem>\r\n</planoutline>";
    EXPECT_EQ(text, expected);
    // The index counts from 1 and ends one past the last of the five nodes.
    EXPECT_EQ(list->SerializeIndex(), 6);

    // Read back, a nested list gives the nodes at its top only.
    OutlineNodes read;
    read.Deserialize(text);
    EXPECT_EQ(ids(read), QStringList({"T1", "T2"}));
    read.Execute("dispose");
}

TEST_F(FreeList, NodeWrittenOutsideItsListFindsItsOwnPlace)
{
    add(nodeTopic, "T1", "T1");
    add(nodeTopic, "T2", "T2");
    add(nodeTable, "S2", "T2", 2);
    // The index is set to T1, the wrong node, to show that T2 looks up its own place before its
    // children are collected.
    list->setSerializeIndex(1);
    const QString text = list->Item(QVariant("T2"))->Serialize(sxmlNestOutline | sxmlExcludeContent, 1);
    EXPECT_TRUE(text.contains("<children>\r\n\t\t<planitem type=\"table\" id=\"S2\">")) << text.toStdString();
    // T2 is at place 2 and its child S2 at place 3, where the index stays. Writing a whole list
    // instead ends one past its last node.
    EXPECT_EQ(list->SerializeIndex(), 3);

    // An index that names no node of the list is a failure of the whole element.
    list->setSerializeIndex(0);
    EXPECT_EQ(list->Item(QVariant("T2"))->Serialize(sxmlNestOutline, 1), "");
}

TEST_F(FreeList, CancelStopsTheNextNonEmptyWrite)
{
    OutlineNodes empty;
    // Command names are accepted in either case; the calls below use lower case.
    empty.Execute("Cancel");
    EXPECT_EQ(empty.Serialize(sxmlDefault, 1, "planoutline"), "\t<planoutline>\r\n\t</planoutline>");
    EXPECT_TRUE(empty.takeCancel()); // an empty list leaves the flag set

    add(nodeImage, "I1", "I1");
    list->Execute("cancel");
    // The cancelled write gives no text at all, not a partial list, and uses up the flag, so the
    // next write goes through.
    EXPECT_EQ(list->Serialize(), "");
    EXPECT_TRUE(list->Serialize().contains("id=\"I1\"")); // the flag was cleared
}

TEST_F(FreeList, HolderCanCancelWhileTheListIsWritten)
{
    add(nodeChart, "C1", "C1");
    add(nodeChart, "C2", "C2");
    // This handler runs in the middle of the write, while C1 waits for its answer.
    QObject::connect(list.get(), &OutlineNodes::serializePublishChart, list.get(), [this](const QVariant&, QString&) {
        list->Execute("cancel");
    });
    EXPECT_EQ(list->Serialize(), "");
    // C2 is never asked for, so the cancel takes effect before the next node.
    EXPECT_EQ(pipeline.calls, QStringList({"SerializePublishChart:C1"}));
    EXPECT_FALSE(list->takeCancel());
}

TEST_F(FreeList, PublishTextIsCleanedAfterWriting)
{
    // The input holds a trade mark sign, a long dash and the control character 1. The sign U+2122
    // comes out as its decimal reference, 8482, the dash as a hyphen between spaces, and the
    // control character disappears; XML 1.0 does not allow it even inside CDATA.
    add(nodeImage, "I1", "I1")->setTitle(QString::fromUtf8("Brand\xe2\x84\xa2 \xe2\x80\x94 \x01ok"));
    EXPECT_TRUE(list->Serialize().contains("<![CDATA[Brand&#8482;  -  ok]]>"));
}

TEST_F(FreeList, ReadsBackTheNodesItWrote)
{
    add(nodeTopic, "T1", "T1")->setOutlineNumber("1.0");
    list->Item(QVariant("T1"))->setIsChapter(true);
    add(nodeTable, "S1", "T1", 2)->setGroupID("G1");
    add(nodeChart, "C1", "T1", 2)->setView(2);
    // Holds markup characters and the end mark of a CDATA section, so reading must join the split
    // sections into one title again.
    add(nodeImage, "I1", "I1")->setTitle("Odd <&> ]]> title");

    auto read = std::make_shared<OutlineNodes>();
    // Content is excluded, as only the fields of the nodes are compared here.
    read->Deserialize(list->Serialize(sxmlExcludeContent, 2, "planoutline"));
    ASSERT_EQ(ids(*read), ids(*list));
    for (qint32 i = 1; i <= list->Count(); ++i) {
        const auto a = list->Item(QVariant(i));
        // A number passed to Item is a place counted from 1, a string is a key. Going by key shows
        // that the nodes read are filed under their ids.
        const auto b = read->Item(QVariant(a->ID()));
        ASSERT_TRUE(b) << a->ID().toStdString();
        expectSameNodeFields(*b, *a);
        // A node that was read must belong to the new list.
        EXPECT_EQ(b->ParentNodes(), read);
    }
    read->Execute("dispose");
}

TEST(PublishList, ReadingKeysFollowTheGroupTopAndTheOutline)
{
    // In a list without an outline this is the only parent here that becomes part of a key: T1 is
    // filed under the group id, a dot and its own id, the others under their bare ids.
    const QString group = "40000000000000000000000000000004";
    const QString items = "<outlinenodes>"
                          "<planitem type=\"topic\" id=\"T1\" parentid=\"" +
                          group +
                          "\"/>"
                          "<planitem type=\"table\" id=\"S1\" parentid=\"APX\"/>"
                          "<planitem type=\"table\" id=\"S2\" parentid=\"T1\"/>"
                          "<planitem type=\"table\" id=\"S3\" parentid=\"GONE\"/>"
                          "<planitem type=\"topic\" id=\"T2\" parentid=\"\"/>"
                          "<other id=\"X\"/>"
                          "</outlinenodes>";

    OutlineNodes free;
    free.Deserialize(items);
    QStringList keys;
    // A key that is not found is replaced by a marked text, so a failed comparison names it.
    for (const QString& key : {QString(group + ".T1"), QString("S1"), QString("S2"), QString("S3"), QString("T2")})
        keys << (free.Item(QVariant(key)) ? key : "missing " + key);
    EXPECT_EQ(keys, QStringList({group + ".T1", "S1", "S2", "S3", "T2"}));
    // The element that is not a planitem adds no node.
    EXPECT_EQ(free.Count(), 5);

    PlanOutline outline;
    auto shown = std::make_shared<OutlineNodes>();
    // APX is shown by the outline, yet as an appendix it still prefixes the key of S1. T1 is shown
    // as a topic, so S2 below it keeps its bare id.
    shown->Add("APX", "APX")->setNodeType(nodeAppendix);
    shown->Add("T1", "T1")->setNodeType(nodeTopic);
    outline.setNodes(shown);
    OutlineNodes owned;
    // The parent has to be set before reading, since the keys are formed from what the outline
    // shows at that time.
    owned.setParent(&outline);
    owned.Deserialize(items);
    keys.clear();
    // Under an outline every parent the outline does not show keys the node below it, the group top too.
    for (const QString& key :
         {QString(group + ".T1"), QString("APX.S1"), QString("S2"), QString("GONE.S3"), QString("T2")})
        keys << (owned.Item(QVariant(key)) ? key : "missing " + key);
    EXPECT_EQ(keys, QStringList({group + ".T1", "APX.S1", "S2", "GONE.S3", "T2"}));

    free.Execute("dispose");
    owned.Execute("dispose");
    shown->Execute("dispose");
}

TEST(PublishList, ASinglePlanItemGivesOneNode)
{
    OutlineNodes list;
    // A planitem may itself be the root; no list element is needed around it.
    list.Deserialize(QString("<planitem type=\"chart\" id=\"C9\" level=\"3\"><title>Alone</title></planitem>"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(QVariant(1))->Title(), "Alone");
    EXPECT_EQ(list.Item(QVariant(1))->Level(), 3);
    // Text that cannot be parsed leaves the earlier content in place.
    list.Deserialize(QString("not xml"));
    EXPECT_EQ(list.Count(), 1);
    list.Execute("dispose");
}

TEST_F(FreeList, OutlineWithoutPlanLeavesTheListToAskItsOwnHolder)
{
    PlanOutline outline;
    // The list now has an outline, but no plan stands behind it whose holders could answer, so the
    // request still goes out through the list.
    list->setParent(&outline);
    add(nodeTable, "S1", "S1");
    pipeline.annual = "A";
    EXPECT_TRUE(list->Serialize().contains("<content class=\"annual\"><![CDATA[A]]></content>"));
    EXPECT_EQ(pipeline.calls, QStringList({"SerializePublishTable:S1:2"}));
    // The outline is local and is gone before the fixture disposes the list, so the link must be
    // cut here.
    list->setParent(nullptr);
}

TEST(PublishList, MoreNodesThanTheIndexHoldsIsAnOverflow)
{
    auto list = std::make_shared<OutlineNodes>();
    // Adds 32768 nodes, one more than the greatest signed 16-bit value. The empty key may be
    // repeated.
    for (int i = 0; i <= 32767; ++i)
        list->Add(QString());
    EXPECT_EQ(errorOf([&] { list->Serialize(); }), com::ComError::Overflow);
    list->Execute("dispose");
}
