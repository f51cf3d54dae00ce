// The item list and the plan-component document it writes and reads.

#include "PortTestSupport.h"

#include "Wxn8_Port/document/ImportItems.h"
#include "Wxn8_Port/document/PlanItems.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using namespace porttest;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using Wxn8_Port::ImportItems;

// Looks the item up in the outline of the given copy, so the same id gives a different object for
// the source copy and for the target copy.
std::shared_ptr<WXN8_PlanData::OutlineNodeItem> nodeOf(const PlanCopy& copy, const QString& itemId)
{
    return copy.plan->Outline()->Nodes()->Item(itemId);
}

// One row serves twice, first to fill an entry and then to check what was read back. The rows are
// filled by position: {..., true, false, true, true} means import, not as new, mapping allowed,
// adding allowed.
struct Written
{
    QString sourceId, targetId;
    bool import, addAsNew, allowMap, allowAdd;
};

// Writes a list, checks the text with a plain XML reader, then reads it into a second list. The
// middle step matters because a writer and a reader that share the same mistake would still agree
// with each other.
TEST(ImportItems, EveryAttributeRoundTripsThroughTheDocumentText)
{
    PlanCopy source(QStringLiteral("source-plan.xml"));
    PlanCopy target(QStringLiteral("target-plan.xml"));
    // Each flag is true in two rows and false in two, and two rows have no target, so a flag that
    // is stuck at one value or a target that is made up shows.
    const QList<Written> written{
        {id(1, 110), id(1, 110), true, false, true, true},    // replaces itself
        {id(1, 900), QString(), true, true, false, true},     // added as new, no target
        {id(2, 100), id(2, 100), false, false, false, false}, // a table, nothing allowed
        {id(4, 1), QString(), false, true, true, false},      // the cover page
    };
    ImportItems list;
    list.Init(source.plan, source.plan, QStringLiteral("en-us"));
    for (const Written& w : written) {
        // The target nodes come from the source copy here. Reading has to find the receiving
        // plan's own item by the id, which is checked further down.
        auto entry = list.Add(nodeOf(source, w.sourceId),
                              w.targetId.isEmpty() ? nullptr : nodeOf(source, w.targetId),
                              w.allowMap,
                              w.allowAdd);
        entry->setImport(w.import);
        entry->setAddAsNew(w.addAsNew);
        // Set to some text on purpose, so that the empty reason found after reading shows that
        // reasons do not travel with the document.
        entry->setReason(QStringLiteral("not written"));
    }
    list.editions().Add(QStringLiteral("SBP"));
    const QString text = list.Serialize(0, 1, QStringLiteral("planitem"));

    XmlDocument document;
    ASSERT_TRUE(document.loadXML(text));
    const XmlNode root = document.documentElement();
    EXPECT_EQ(root.attribute(QStringLiteral("EditionID")), QStringLiteral("SBP8"));
    EXPECT_EQ(root.attribute(QStringLiteral("Version")), QStringLiteral("8"));
    const XmlNode first = root.firstChild();
    // A false flag is written as 0 and a true one as -1. The first row is not added as new but may
    // be mapped, which gives "0" here and "-1" for allowmap.
    EXPECT_EQ(first.attribute(QStringLiteral("addasnew")), QStringLiteral("0"));
    EXPECT_EQ(first.attribute(QStringLiteral("allowmap")), QStringLiteral("-1"));
    EXPECT_EQ(first.attribute(QStringLiteral("nodetype")), QStringLiteral("12"));
    EXPECT_EQ(first.firstChild().nodeName(), QStringLiteral("planitem")); // a topic takes the root tag name
    // The second row has no target. Its attribute is left out altogether, not written with an
    // empty value.
    EXPECT_FALSE(first.nextSibling().hasAttribute(QStringLiteral("targetid")));
    // XPath counts from 1, so this is the third row, the table. Its element is tableitem even
    // though Serialize() was given "planitem".
    EXPECT_EQ(root.selectSingleNode(QStringLiteral("importitem[3]/tableitem")).isNull(), false);
    EXPECT_TRUE(root.selectSingleNode(QStringLiteral("mapoptions")).isNull());
    EXPECT_EQ(root.lastChild().xml(), QStringLiteral("<editions><edition id=\"SBP\"/></editions>"));

    ImportItems read;
    // This list gets no second plan. Targets are looked up in the plan passed to Deserialize() on
    // the next line.
    read.Init(target.plan, nullptr, QStringLiteral("en-us"));
    ASSERT_TRUE(read.Deserialize(text, target.plan));
    ASSERT_EQ(read.Count(), written.size());
    // The rows count from 0 and the list from 1. Item() also takes an id, as used below, and the
    // cast to qint32 picks the lookup by position.
    for (qsizetype i = 0; i < written.size(); ++i) {
        const Written& w = written[i];
        // Adds the row's source id to a failure message, which would otherwise not tell the four
        // rows apart.
        SCOPED_TRACE(w.sourceId.toStdString());
        const auto entry = read.Item(qint32(i + 1));
        EXPECT_EQ(entry->SourceItem()->ID(), w.sourceId);
        EXPECT_EQ(entry->Import(), w.import);
        EXPECT_EQ(entry->AddAsNew(), w.addAsNew);
        EXPECT_EQ(entry->AllowMap(), w.allowMap);
        EXPECT_EQ(entry->AllowAdd(), w.allowAdd);
        EXPECT_EQ(entry->Reason(), QString());
        // A target is the receiving plan's own item of that id.
        EXPECT_EQ(entry->TargetItem() ? entry->TargetItem()->ID() : QString(), w.targetId);
        // Compares the objects themselves, not just their ids, so a copy of the item carrying the
        // right id would fail.
        if (entry->TargetItem()) {
            EXPECT_EQ(entry->TargetItem(), target.plan->Outline()->QualifiedItems()->Item(w.targetId));
        }
    }
    EXPECT_EQ(read.Item(id(2, 100))->SourceItem()->NodeType(), WXN8_PlanData::nodeTable);
    EXPECT_EQ(read.editions().items(), QStringList{QStringLiteral("SBP")});
    // The items live in the list's stage, with their content.
    const auto topic = read.Item(id(1, 900))->SourceItem()->GetDataItem();
    // Stops the test here if there is no data item, because the next line dereferences it.
    ASSERT_TRUE(topic);
    EXPECT_TRUE(Wxn8_Port::PlanItems::body(topic.get()).contains(QStringLiteral("Three friends")));
    EXPECT_EQ(read.Item(id(1, 900))->SourceItem()->Title(), QStringLiteral("Our Story"));
    EXPECT_TRUE(source.outlineIds().contains(id(1, 900))); // the source plan is not touched
}

// The editions element is written even when it holds nothing, and no importitem appears. The whole
// root is compared as text, so any further attribute or element would fail.
TEST(ImportItems, AnEmptyListWritesTheRootAndAnEmptyEditionsElementOnly)
{
    PlanCopy source(QStringLiteral("source-plan.xml"));
    ImportItems list;
    list.Init(source.plan, source.plan, QStringLiteral("en-us"));
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(list.Serialize(0, 1, QStringLiteral("planitem"))));
    EXPECT_EQ(document.documentElement().xml(),
              QStringLiteral("<importitems EditionID=\"SBP8\" Version=\"8\"><editions/></importitems>"));
}

// One faulty document body. %T in the entry marks the places where a complete topic is put in.
struct Malformed
{
    const char* name;
    const char* entry;
};

// A small topic that is complete in itself; %1 takes its id. The tests below share it, so that the
// item is sound and the fault lies in what surrounds it.
const QString kTopic = QStringLiteral("<planitem id=\"%1\"><title><![CDATA[X]]></title></planitem>");

// Entries outside the writer's form: the whole document is refused and the list keeps what it held.
const Malformed kMalformed[] = {
    {"FlagMissing",
     R"(<importitem sourceid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" nodetype="12">%T</importitem>)"},
    {"FlagNotANumber",
     R"(<importitem sourceid="10000000000000000000000000000100" addasnew="yes" allowmap="0" allowadd="-1" import="-1" nodetype="12">%T</importitem>)"},
    {"SourceIdClimbsFolders",
     R"(<importitem sourceid="../../10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12">%T</importitem>)"},
    {"SourceIdHoldsAQuote",
     R"(<importitem sourceid="1000000000000000000000000000010'" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12">%T</importitem>)"},
    {"TargetIdClimbsFolders",
     R"(<importitem sourceid="10000000000000000000000000000100" targetid="..\x" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12">%T</importitem>)"},
    {"UnknownNodeType",
     R"(<importitem sourceid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="99">%T</importitem>)"},
    {"NoItem",
     R"(<importitem sourceid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12"/>)"},
    {"ItemOfAnotherId",
     R"(<importitem sourceid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12"><planitem id="10000000000000000000000000000110"/></importitem>)"},
    {"TwoItems",
     R"(<importitem sourceid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12">%T%T</importitem>)"},
    {"SameSourceTwice",
     R"(<importitem sourceid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12">%T</importitem><importitem sourceid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12">%T</importitem>)"},
};

class MalformedEntry : public testing::TestWithParam<Malformed>
{
};

// The list holds one entry before the faulty document is read. Refusing has to be all or nothing:
// the old entry stays and nothing from the document joins it.
TEST_P(MalformedEntry, RefusesTheDocumentAndKeepsTheList)
{
    PlanCopy source(QStringLiteral("source-plan.xml"));
    PlanCopy target(QStringLiteral("target-plan.xml"));
    ImportItems list;
    list.Init(target.plan, source.plan, QStringLiteral("en-us"));
    list.Add(nodeOf(source, id(1, 110)));
    // Every %T is replaced, so the row with two of them in one entry gets two items, and the
    // repeated source gets one item in each of its entries. Rows without %T bring their own item
    // or none.
    const QString entries =
        QString::fromUtf8(GetParam().entry)
            .replace(QStringLiteral("%T"), kTopic.arg(QStringLiteral("10000000000000000000000000000100")));
    // This root has no EditionID, yet the same root is accepted in the removal test below, so the
    // refusal comes from the entries.
    EXPECT_FALSE(list.Deserialize(
        QStringLiteral("<importitems Version=\"8\">") + entries + QStringLiteral("</importitems>"), target.plan));
    // The count shows that nothing was added and the id that the old entry was not swapped. With
    // the repeated source, the first entry is good by itself and still must not remain.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(1)->SourceItem()->ID(), id(1, 110));
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedEntry, testing::ValuesIn(kMalformed), testsupport::CaseName{});

// Reading an entry also puts its item into the list's stage, a plan of its own. Removing the entry
// has to clear both, or the item would stay behind in the stage with no entry that refers to it.
TEST(ImportItems, RemovingAnEntryDropsItsStageItem)
{
    PlanCopy target(QStringLiteral("target-plan.xml"));
    ImportItems list;
    list.Init(target.plan, nullptr, QStringLiteral("en-us"));
    // Both values go into one arg() call, which fills the places in a single pass. Text inside the
    // inserted topic is therefore not searched for further places.
    const QString entry =
        QStringLiteral(
            R"(<importitem sourceid="%1" addasnew="-1" allowmap="0" allowadd="-1" import="-1" nodetype="12">%2</importitem>)")
            .arg(id(1, 700), kTopic.arg(id(1, 700)));
    ASSERT_TRUE(list.Deserialize(
        QStringLiteral("<importitems Version=\"8\">") + entry + QStringLiteral("</importitems>"), target.plan));
    // Shows that the item is in the stage to begin with; otherwise its absence at the end would
    // prove nothing.
    ASSERT_TRUE(list.Stage()->Data()->Item(id(1, 700), WXN8_PlanData::nodePlansetting));
    list.Remove(id(1, 700));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Stage()->Data()->Item(id(1, 700), WXN8_PlanData::nodePlansetting));
}

} // namespace
