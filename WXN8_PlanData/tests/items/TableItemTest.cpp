/*
 * Checks TableItem as the meeting point of a table's own fields, its properties and its blocks.
 * Fields are set or read from XML and compared after Serialize, often by reading the text into a
 * second item. Blocks come from one of two sources: the XML element the item was read from, or, if
 * it has none, handlers connected to its signals. The option flags passed to Serialize choose what
 * is left out, blanked or given new ids, and the plan component form is the one that renames most.
 */
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/TableBlockItem.h"
#include "WXN8_PlanData/items/TableBlocks.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The leading cell "Label" and the first style child differ from the values behind them, which the
// blanking test relies on. The useradded flag and the id "B1" matter for the plan component test.
const QString kStoredTable = "<tableitem id=\"T1\"><title><![CDATA[Sales]]></title><useradded>True</useradded>"
                             "<groupid>G</groupid>"
                             "<tableblocks><styles><style><a>1</a><b>2</b></style></styles>"
                             "<block id=\"B1\"><r><c>Label</c><c>10</c><c>20</c></r></block></tableblocks>"
                             "</tableitem>";

TEST(TableItem, NewItemWritesTheFullLayout)
{
    auto item = std::make_shared<TableItem>();
    item->setID("ABC");
    item->setLastSavedID("L1");
    // LastSavedID is set beforehand because an empty one would be filled with a generated id and
    // the text could not be compared.
    EXPECT_EQ(item->Serialize(0, 1),
              "\t<tableitem id=\"ABC\">"
              "\r\n\t\t<title><![CDATA[Untitled]]></title>"
              "\r\n\t\t<customtitle>False</customtitle>"
              "\r\n\t\t<notes><![CDATA[]]></notes>"
              "\r\n\t\t<useradded>True</useradded>"
              "\r\n\t\t<importcomponent>False</importcomponent>"
              "\r\n\t\t<views>1</views>"
              "\r\n\t\t<printrange></printrange>"
              "\r\n\t\t<lastsavedid>L1</lastsavedid>"
              "\r\n\t\t<lastmodified>12:00:00 AM</lastmodified>"
              "\r\n\t\t<groupid></groupid>"
              "\r\n\t\t<publishstyle>0</publishstyle>"
              "\r\n\t</tableitem>");
}

TEST(TableItem, EmptyLastSavedIdIsMadeOnceAndKept)
{
    TableItem item;
    const QString first = item.Serialize(0, 1);
    const QString id = item.LastSavedID().toString();
    EXPECT_EQ(id.size(), 32);
    // Equal output from the second call shows that the generated id was stored in the item and not
    // made anew for each call.
    EXPECT_EQ(item.Serialize(0, 1), first);
}

TEST(TableItem, WxnIdIsWrittenAndReadBackAsId)
{
    TableItem item;
    item.setID("OWN");
    item.setWxnID("TEMPLATE");
    item.setTitle("a ]]> b & <c>");
    TableItem copy;
    // The text has a single id attribute and WxnID takes precedence there, so "OWN" is lost in the
    // copy. The reader can't tell where the id came from and leaves WxnID unset.
    copy.Deserialize(item.Serialize(0, 1));
    EXPECT_EQ(copy.ID(), "TEMPLATE");
    EXPECT_FALSE(copy.WxnID().isValid());
    EXPECT_EQ(copy.Title(), "a ]]> b & <c>");
}

TEST(TableItem, TextsAndIdsReadBackWhateverTheirCharacters)
{
    // The values hit different escaping rules: "]]>" would end a CDATA section, quotes would end
    // an attribute, and "]]>]]>" has two terminators in a row. The empty string checks that
    // nothing turns into a default such as "Untitled".
    const QString texts[] = {"plain", "a ]]> b", "x & y < z > \"q\" 'a'", "]]>]]>", ""};
    for (const QString& value : texts) {
        TableItem item;
        item.setID("id " + value);
        item.setTitle(value);
        item.setNotes(value + " notes");
        item.setPrintRange(value);
        item.setGroupID(value);
        // The prefix keeps this id non-empty even for the empty text, since Serialize would
        // replace an empty one with a generated id.
        item.setLastSavedID(QString("L" + value));
        TableItem copy;
        copy.Deserialize(item.Serialize(0, 1));
        EXPECT_EQ(copy.ID(), "id " + value);
        EXPECT_EQ(copy.Title(), value);
        EXPECT_EQ(copy.Notes(), value + " notes");
        EXPECT_EQ(copy.PrintRange(), value);
        EXPECT_EQ(copy.GroupID().toString(), value);
        EXPECT_EQ(copy.LastSavedID().toString(), "L" + value);
    }
}

TEST(TableItem, PropertiesAreReadWrittenAndReachableByName)
{
    TableItem item;
    item.setLastSavedID("L");
    EXPECT_FALSE(item.Serialize(0, 1).contains("otherproperties"));
    // Asking for the collection must not change the output: while it holds no property, no
    // otherproperties element is written.
    EXPECT_EQ(item.OtherProperty()->Count(), 0);
    EXPECT_FALSE(item.Serialize(0, 1).contains("otherproperties"));
    item.OtherProperty()->Add("Region", "North");

    TableItem copy;
    copy.Deserialize(item.Serialize(0, 1));
    ASSERT_EQ(copy.OtherProperty()->Count(), 1);
    EXPECT_EQ(copy.OtherProperty()->Item("region")->Value().toString(), "North");
    // The name is looked up without regard to case and must yield the very object the getter
    // returns, not a copy.
    EXPECT_EQ(com::objectOf(com::Dispatch::get(&copy, "otherproperty")), copy.OtherProperty().get());

    XmlDocument component;
    ASSERT_TRUE(component.loadXML(copy.Serialize(sxmlPlanComponent, 1)));
    const XmlNode properties = component.documentElement().selectSingleNode("otherproperties");
    // In the plan component form the single properties are gone, and the element only holds the
    // text "True".
    EXPECT_EQ(properties.selectNodes("prop").size(), 0);
    EXPECT_EQ(properties.text(), "True");
}

// A stored item read onto one that already has properties (a plan merged onto its template's seed) keeps only its own.
TEST(TableItem, AWholeItemReadOntoAnotherReplacesItsProperties)
{
    TableItem seed;
    seed.OtherProperty()->Add("QuickBooks", true)->setUseToQualify(true);
    // kStoredTable has no otherproperties element, and its absence clears the seed's properties
    // rather than leaving them in place.
    seed.Deserialize(kStoredTable);
    EXPECT_EQ(seed.OtherProperty()->Count(), 0);
    EXPECT_FALSE(seed.Serialize(0, 1).contains("QuickBooks"));

    // Added again so that the second half also starts with a property to lose, this time to an
    // item that brings its own.
    seed.OtherProperty()->Add("QuickBooks", true)->setUseToQualify(true);
    TableItem stored;
    stored.OtherProperty()->Add("Region", "North");
    seed.Deserialize(stored.Serialize(0, 1));
    ASSERT_EQ(seed.OtherProperty()->Count(), 1);
    EXPECT_EQ(seed.OtherProperty()->Item("Region")->Value().toString(), "North");
}

TEST(TableItem, ExcludingContentBlanksTheCopyAndKeepsTheStore)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(kStoredTable));
    TableItem item;
    // The element is passed as a node, not as text, so the item works on the live document. That
    // makes the check at the end meaningful: blanking has to happen on a copy.
    item.Deserialize(QVariant::fromValue(document.documentElement()));
    const QString text = item.Serialize(sxmlExcludeTableContent, 1);
    // The first cell of a row is its label and stays, while 10 and 20 become "*null*". Styles
    // follow the same pattern, with the first child kept.
    EXPECT_TRUE(text.contains("<r><c>Label</c><c>*null*</c><c>*null*</c></r>"));
    EXPECT_TRUE(text.contains("<style><a>1</a><b>*null*</b></style>"));
    EXPECT_EQ(document.documentElement().selectSingleNode("//block").xml(),
              "<block id=\"B1\"><r><c>Label</c><c>10</c><c>20</c></r></block>");
}

TEST(TableItem, BlocksTravelThroughTheHeldElement)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(kStoredTable));
    TableItem item;
    item.Deserialize(QVariant::fromValue(document.documentElement()));
    auto blocks = std::make_shared<TableBlocks>();
    blocks->Deserialize("<tableblocks><block id=\"New\"><r><c>x</c></r></block></tableblocks>");
    item.SaveBlocks(blocks);
    // One tableblocks element after saving means the old one was replaced, not joined by a second.
    // The change shows in the document because the item holds its element.
    EXPECT_EQ(document.documentElement().selectNodes("./tableblocks").size(), 1);
    EXPECT_EQ(item.GetBlocks()->Item(1)->ID(), "New");
    EXPECT_FALSE(item.Serialize(sxmlExludeTableBlocks, 1).contains("tableblocks"));
}

TEST(TableItem, ItemWithoutElementAsksItsHolder)
{
    TableItem item;
    item.setID("T9");
    QStringList calls;
    // This item was never read from XML, so it has no element and turns to its holder. Handlers
    // answer through reference parameters, and those for blocks and publish XML get the id first.
    QObject::connect(&item, &TableItem::GetTableBlocks, [&](const QVariant& id, std::shared_ptr<TableBlocks>& b) {
        calls << "get:" + id.toString();
        b = std::make_shared<TableBlocks>();
    });
    QObject::connect(&item, &TableItem::GetSerializedTableBlocks, [&](const QVariant&, QString& s, qint16 level) {
        calls << "ser:" + QString::number(level);
        s = "\r\n\t\t<tableblocks/>";
    });
    QObject::connect(&item, &TableItem::GetPublishXML, [&](const QVariant&, QString& s, qint32&) { s = "<pub/>"; });
    EXPECT_NE(item.GetBlocks(), nullptr);
    const QString text = item.Serialize(sxmlIncludePublishXML, 1);
    // The handler texts are inserted as they are, blocks before publish XML, so a handler has to
    // bring its own line break. Only the one before the closing tag is added by Serialize.
    EXPECT_TRUE(text.endsWith("\r\n\t\t<tableblocks/><pub/>\r\n\t</tableitem>"));
    // The holder is given level 2 for an item written at level 1, as blocks sit one deeper. There
    // is no second "get", so Serialize asks for the text and never for the block objects.
    EXPECT_EQ(calls, QStringList({"get:T9", "ser:2"}));
}

TEST(TableItem, PlanComponentOfAUserTableTakesItsNewFirstBlockId)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(kStoredTable));
    TableItem item;
    item.Deserialize(QVariant::fromValue(document.documentElement()));
    XmlDocument component;
    ASSERT_TRUE(component.loadXML(item.Serialize(sxmlPlanComponent, 1)));
    const XmlNode root = component.documentElement();
    const QString blockId = root.selectSingleNode("tableblocks/block").attribute("id");
    // The block gets a new 32-character id in place of "B1", and the item's id and groupid must
    // follow it, or the component would no longer point to its own block.
    EXPECT_EQ(blockId.size(), 32);
    EXPECT_NE(blockId, "B1");
    EXPECT_EQ(root.attribute("id"), blockId);
    EXPECT_EQ(root.selectSingleNode("groupid").text(), blockId);
    EXPECT_EQ(root.selectSingleNode("importcomponent").text(), "True");
    // Left empty here, unlike in the normal form, where a missing id is generated.
    EXPECT_EQ(root.selectSingleNode("lastsavedid").text(), "");
    EXPECT_EQ(root.selectNodes("tableblocks").size(), 1);
}

TEST(TableItem, PlanComponentOfATemplateTableTakesTheHoldersBlockId)
{
    TableItem item;
    // With the flag off, the blocks come from the SerializePlanComponent handler, which appends
    // them to the element under construction. Their id is taken over unchanged, so no new one is
    // made.
    item.setIsAddedByUser(false);
    QObject::connect(&item, &TableItem::SerializePlanComponent, [](XmlNode& element, qint32&) {
        XmlDocument blocks;
        // This document is local to the handler, so the appended element has to outlive it.
        blocks.loadXML("<tableblocks><block id=\"FROMBOOK\"/></tableblocks>");
        element.appendChild(blocks.documentElement());
    });
    XmlDocument component;
    ASSERT_TRUE(component.loadXML(item.Serialize(sxmlPlanComponent, 1)));
    EXPECT_EQ(component.documentElement().attribute("id"), "FROMBOOK");
    EXPECT_EQ(component.documentElement().selectSingleNode("groupid").text(), "FROMBOOK");
}

TEST(TableItem, PublishItemReadsPlanitemAndPicksTheBody)
{
    struct Case
    {
        const char* text;
        const char* basename;
        const char* body;
    };
    // In the first row the word "planitem" is replaced even inside the content text, so "a
    // planitem" is read as "a publishitem". The second row has no content element, and the
    // appendix supplies both Basename and Body.
    const Case cases[] = {
        {"<planitem id=\"P\"><content><![CDATA[a planitem]]></content></planitem>", "content", "a publishitem"},
        {"<publishitem id=\"P\"><appendix>monthly</appendix></publishitem>", "appendix", "monthly"},
    };
    for (const Case& c : cases) {
        TableItem item;
        item.Deserialize(QString(c.text));
        EXPECT_EQ(item.ID(), "P");
        EXPECT_EQ(item.Basename(), c.basename);
        EXPECT_EQ(item.Body(), c.body);
    }
}

} // namespace
