/*
 * Drives the table collection of an XML plan through its interface and checks both what it answers
 * and what lands in the document. The fixture parses a small plan in memory, hands it to PlanData
 * and keeps the document, so a test can query the stored nodes after a save. Host decisions come
 * in through PlanData's signals: handlers connected in a test supply publish text, propose titles
 * or cancel a step. Handlers are connected before the call that raises the signal.
 */
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableBlockItem.h"
#include "WXN8_PlanData/items/TableBlocks.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

// The one stored table has the id T1, the title Sales and the group G1. The duplicate title tests
// rely on that title, and the counts below include this table.
class Tables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.loadXML("<plandata ver=\"8.00.00\" product=\"VZT\"><tables>"
                                     "<tableitem id=\"T1\"><title>Sales</title><groupid>G1</groupid></tableitem>"
                                     "</tables></plandata>"));
        // The variant holds a copy of the document object, and tests later look in the member for
        // what the store wrote, so both must refer to the same nodes.
        plan.setDocument(QVariant::fromValue(document));
        ASSERT_TRUE(plan.Data());
        tables = plan.Data()->Tables();
        ASSERT_TRUE(tables);
    }

    platform::xml::XmlDocument document;
    PlanData plan;
    std::shared_ptr<IcolTables> tables;
};

/**
 * Answers the plan's table publishing event with texts the workbook binding never gives (its own tests publish real
 * tables): a blank annual table, text with a CDATA end in it.
 */
void answerXMLTablesPublish(PlanData& plan, const QString& annual, const QString& monthly)
{
    // The texts are captured by value because the handler runs after this function has returned.
    // Passing the plan as context ends the connection with the plan.
    QObject::connect(&plan, &PlanData::serializePublishTable, &plan, [=](const QVariant&, QVariant& array, qint32) {
        // toList gives a copy, so the changed list has to be assigned back to array. Slot 1 takes
        // the annual text and slot 2 the monthly one; slot 0 stays as sent, and a shorter list is
        // not extended.
        QVariantList parts = array.toList();
        if (parts.size() > 1)
            parts[1] = annual;
        if (parts.size() > 2)
            parts[2] = monthly;
        array = parts;
    });
}

// When answered is false no handler is connected, and annual is not used.
struct FragmentCase
{
    const char* name;
    bool answered;
    QString annual;
    QString expected; // what GetPublishXML appends to "before"
};

const FragmentCase kFragments[] = {
    {"BlankAnnualWritesNoContentLine",
     true,
     "   ",
     "\r\n\t<publishitem type=\"table\" id=\"T1\">"
     "\r\n\t\t<title class=\"header1\"><![CDATA[Sales]]></title>"
     "\r\n\t\t<groupid>G1</groupid>"
     "\r\n\t</publishitem>   "},
    {"NothingFromTheHostAddsNothing", false, "", ""},
};

// Joins the plan fixture with a parameter, so every case starts from a fresh plan with T1 in it.
class PublishFragment : public Tables, public ::testing::WithParamInterface<FragmentCase>
{
};

TEST_P(PublishFragment, ComesThroughTheHolderEventsWithTheExactLayout)
{
    if (GetParam().answered)
        answerXMLTablesPublish(plan, GetParam().annual, QString());
    std::shared_ptr<TableItem> item = tables->Item("T1");
    ASSERT_TRUE(item);
    // Starting from a non-empty text shows that the fragment is appended. With no answer from the
    // host the result must still be exactly "before".
    QString text = "before";
    qint32 options = sxmlIncludePublishXML;
    emit item->GetPublishXML(QVariant("T1"), text, options);
    EXPECT_EQ(text, "before" + GetParam().expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Tables, PublishFragment, ::testing::ValuesIn(kFragments), testsupport::CaseName{});

TEST_F(Tables, TitlesAndIdsOfAFragmentReadBackWhateverTheirCharacters)
{
    // The id holds an ampersand and a quote, which need escaping in an attribute. The title and
    // the content hold ]]>, which would end a CDATA section early if written as it stands.
    std::shared_ptr<TableItem> item = tables->Add("A&\"B");
    ASSERT_TRUE(item);
    item->setTitle("Costs ]]> & <more>");
    item->setGroupID("G<1>");
    tables->Save(item);
    answerXMLTablesPublish(plan, "x ]]> y", QString());
    QString text;
    qint32 options = sxmlIncludePublishXML;
    emit tables->Item("A&\"B")->GetPublishXML(QVariant("A&\"B"), text, options);
    platform::xml::XmlDocument fragment;
    // The fragment begins with a line break and a tab, so it is trimmed to leave a single root
    // element for the parser.
    ASSERT_TRUE(fragment.loadXML(text.trimmed())) << text.toStdString();
    const platform::xml::XmlNode root = fragment.documentElement();
    EXPECT_EQ(root.attribute("id"), "A&\"B");
    EXPECT_EQ(root.selectSingleNode("title").text(), "Costs ]]> & <more>");
    EXPECT_EQ(root.selectSingleNode("groupid").text(), "G<1>");
    EXPECT_EQ(root.selectSingleNode("content").text(), "x ]]> y");
}

TEST_F(Tables, RefusedRemoveKeepsTheTableAndReportsNoChange)
{
    QStringList changes;
    // The handler sets cancel through its reference, which is how a host refuses a removal.
    QObject::connect(&plan, &PlanData::beforeItemRemove, [](const QString&, qint16, bool& cancel) { cancel = true; });
    QObject::connect(&plan, &PlanData::afterItemChange, [&](std::shared_ptr<QObject>&, const QString& action) {
        changes << action;
    });
    // The flag is cleared first, so that a true value after Remove could only come from Remove
    // itself.
    plan.Data()->setIsDirty(false);
    tables->Remove("T1");
    EXPECT_EQ(tables->Count(), 1);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(plan.Data()->IsDirty());
}

TEST_F(Tables, DuplicateTitleOnSaveTakesTheProposedTitleReadBack)
{
    QString proposedSeen;
    QObject::connect(
        &plan, &PlanData::itemSaveDuplicateTitle, [&](const QString&, const QString&, QString& proposed, bool&) {
            // The proposal is noted before it is overwritten. The checks below then show that the
            // store offered something other than Sales and that it read the handler's text back.
            proposedSeen = proposed;
            proposed = "Host title";
        });
    std::shared_ptr<TableItem> item = tables->Add("T2");
    ASSERT_TRUE(item);
    item->setTitle("Sales");
    tables->Save(item);
    EXPECT_FALSE(proposedSeen.isEmpty());
    EXPECT_NE(proposedSeen, "Sales");
    EXPECT_EQ(tables->Item("T2")->Title(), "Host title");
}

TEST_F(Tables, CancelledDuplicateTitleKeepsTheStoredTitle)
{
    QObject::connect(&plan,
                     &PlanData::itemSaveDuplicateTitle,
                     [](const QString&, const QString&, QString&, bool& cancel) { cancel = true; });
    std::shared_ptr<TableItem> item = tables->Add("T2");
    ASSERT_TRUE(item);
    item->setTitle("Costs");
    // Costs clashes with no other title, so this save goes through. The next one clashes with T1's
    // Sales and is cancelled, which leaves Costs in the store although the item in hand says
    // Sales.
    tables->Save(item);
    item->setTitle("Sales");
    tables->Save(item);
    EXPECT_EQ(tables->Item("T2")->Title(), "Costs");
}

TEST_F(Tables, RefusedRemovalInRemoveAllDataKeepsOnlyThatTable)
{
    tables->Add("T2");
    QObject::connect(&plan, &PlanData::beforeItemRemove, [](const QString& id, qint16 type, bool& cancel) {
        // Assigned on every call, so T2 gets false and goes while T1 stays. The type is tested
        // too, since the id alone does not tell which kind of item is meant.
        cancel = id == "T1" && type == nodeTable;
    });
    tables->RemoveAllData();
    ASSERT_EQ(tables->Count(), 1);
    EXPECT_EQ(tables->ItemByIndex(1)->ID(), "T1");
}

TEST_F(Tables, EveryTableReadInGetsAFreshLastSavedId)
{
    // Both tables come in with the same id, OLD. Two different ids of 32 characters afterwards
    // prove that the value read is replaced, and separately for each table.
    tables->Deserialize(QString("<tables>"
                                "<tableitem id=\"N1\"><title>One</title><lastsavedid>OLD</lastsavedid></tableitem>"
                                "<tableitem id=\"N2\"><title>Two</title><lastsavedid>OLD</lastsavedid></tableitem>"
                                "</tables>"));
    const QString first = tables->Item("N1")->LastSavedID().toString();
    const QString second = tables->Item("N2")->LastSavedID().toString();
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(second.size(), 32);
    EXPECT_NE(first, second);
    tables->Deserialize(QString("<tableitem id=\"N3\"><lastsavedid>OLD</lastsavedid></tableitem>"));
    // T1 from the fixture plus N1, N2 and N3 makes four: Deserialize adds to what is there, and
    // takes a bare tableitem as well as a whole tables element.
    EXPECT_EQ(tables->Count(), 4);
    EXPECT_EQ(tables->Item("N3")->LastSavedID().toString().size(), 32);
}

TEST_F(Tables, SerializingWithoutContentLeavesEveryNumberInTheStore)
{
    auto blocks = std::make_shared<TableBlocks>();
    blocks->Deserialize("<tableblocks><block id=\"B1\"><r><c>Units</c><c>100</c><c>120</c></r></block></tableblocks>");
    tables->Item("T1")->SaveBlocks(blocks);
    // Only the serialized text may lose its numbers: the label Units stays and both figures become
    // *null*. The checks after this read the store again to show that the masking did not reach
    // it.
    const QString text = plan.Data()->Tables()->Serialize(sxmlExcludeTableContent, 1);
    EXPECT_TRUE(text.contains("<r><c>Units</c><c>*null*</c><c>*null*</c></r>"));
    const QVariantList rows = tables->Item("T1")->GetBlocks()->Item("B1")->DataArray().toList();
    // Rows and columns count from one in these lists, so rows[1] is the first row and its entry 2
    // is the second cell, 100.
    EXPECT_EQ(rows[1].toList()[2].toString(), "100");
    EXPECT_EQ(rows[1].toList()[3].toString(), "120");
    EXPECT_EQ(document.documentElement().selectNodes("//c[. = '*null*']").size(), 0);
}

TEST_F(Tables, UnboundItemStoresItsBlocksInPlaceThroughTheCollection)
{
    std::shared_ptr<TableItem> item = tables->Item("T1");
    // Without its element the item cannot write to the document by itself, so SaveBlocks has to
    // find T1 by way of the collection.
    item->setXMLObject(QVariant());
    // Saving twice shows that the second set of blocks replaces the first instead of being put
    // beside it.
    for (const char* id : {"First", "Second"}) {
        auto blocks = std::make_shared<TableBlocks>();
        blocks->Deserialize(QString("<tableblocks><block id=\"%1\"><r><c>x</c></r></block></tableblocks>").arg(id));
        item->SaveBlocks(blocks);
    }
    const platform::xml::XmlNode stored = document.documentElement().selectSingleNode("//tableitem[@id='T1']");
    ASSERT_EQ(stored.selectNodes("tableblocks").size(), 1);
    EXPECT_EQ(stored.selectSingleNode("tableblocks/block").attribute("id"), "Second");
    // The three children are title, groupid and the single tableblocks, which comes last.
    EXPECT_EQ(stored.childCount(), 3);
    EXPECT_EQ(stored.lastChild().nodeName(), "tableblocks");
    EXPECT_EQ(item->GetBlocks()->Item(1)->ID(), "Second");
    // The store hands back the indented element without a line break before it.
    EXPECT_TRUE(item->Serialize(0, 2).contains("</publishstyle>\t\t\t<tableblocks>"));
}

} // namespace
