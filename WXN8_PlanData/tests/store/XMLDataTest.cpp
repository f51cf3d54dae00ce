/*
 * Runs the XML store directly on a small document, without a plan object around it. The fixture's
 * open() parses the text, binds the store to the root element and picks the active table set; most
 * tests then call the store and look both at its answer and at the nodes it left in the document.
 * Because the store works on the same tree the test holds, missing sections show up as new
 * children of the root. Plan settings come from a test double that is handed to the store, and
 * progress is observed through the store's signal.
 */
#include "WXN8_PlanData/store/XMLData.h"
#include "WXN8_PlanData/interfaces/IAppData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IParentChildCollection.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolTableSets.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TableSetItem.h"
#include "WXN8_PlanData/store/XMLItemCollection.h"

#include "PlanSettingsDouble.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

class Store : public ::testing::Test
{
protected:
    void open(const QString& text)
    {
        // ASSERT leaves this helper only, not the calling test, so a text that does not parse lets
        // the test go on with a store that was not bound.
        ASSERT_TRUE(document.loadXML(text));
        store.Init(nullptr, document.documentElement());
        // Indexes start at 1, so this is the first table set. It has to follow Init, which gives
        // the store its root element.
        store.setActiveTableSet(store.TableSets()->ItemByIndex(1));
    }
    QStringList rootChildren() const
    {
        QStringList names;
        // Keeps document order and takes nodes of every kind, so the tests can check where a
        // section was added as well as that it exists.
        for (XmlNode child = document.documentElement().firstChild(); !child.isNull(); child = child.nextSibling())
            names << child.nodeName();
        return names;
    }

    // Declared before the store, so it is destroyed after the store that works on its nodes.
    XmlDocument document;
    XMLData store;
};

TEST_F(Store, NewStoreFlags)
{
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(store.UsePreventDuplicateTitles());
    EXPECT_TRUE(store.UseAutoLastModified());
    EXPECT_EQ(store.Myself(), nullptr);
    EXPECT_EQ(store.Collaborate(), nullptr);
}

TEST_F(Store, AddOfATypeWithoutCollectionReturnsNothingAndMarksDirty)
{
    open("<plandata/>");
    for (const NodeTypeEnum type : {nodeImage, nodeTreeChart, nodeWorkbook, nodePlansetting})
        EXPECT_EQ(store.Add(type), nullptr);
    // The store counts as dirty at the end although none of the calls produced an item.
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(Store, CollectionsAreCreatedOnceAndBindMissingSectionsInFirstUseOrder)
{
    open("<plandata><topics/></plandata>");
    // Opening may already add sections, so the names present at this point are cut off below and
    // only later additions are compared.
    const QStringList start = rootChildren();
    const auto reminders = store.Reminders();
    store.Blobs();
    store.Topics();
    EXPECT_EQ(store.Reminders(), reminders);
    // Topics was in the text and adds nothing, and the second Reminders call returns the same
    // object without a second section. The order is that of the calls.
    EXPECT_EQ(rootChildren().mid(start.size()), (QStringList{"reminders", "blobs"}));
}

TEST_F(Store, OtherSettingsGetTheirGroupsInOrderAndCountAcrossThem)
{
    open("<plandata><othersettings><miscellaneous><setting id=\"a\"/></miscellaneous>"
         "<planinfo><setting id=\"b\"/><setting id=\"c\"/></planinfo></othersettings></plandata>");
    const auto settings = store.OtherSettings();
    QStringList groups;
    for (XmlNode group = document.selectSingleNode("//othersettings").firstChild(); !group.isNull();
         group = group.nextSibling())
        groups << group.nodeName();
    // The two groups found in the text keep their place in front; the seven missing ones are
    // appended behind them.
    EXPECT_EQ(groups,
              (QStringList{"miscellaneous",
                           "planinfo",
                           "topicsettings",
                           "tablesettings",
                           "chartsettings",
                           "orgchartsettings",
                           "pyramidsettings",
                           "printsettings",
                           "desktopsettings"}));
    // One setting in miscellaneous and two in planinfo give 3. A group that was only just created
    // counts 0, while a number that is no known group throws.
    EXPECT_EQ(settings->Count(prefAll), 3);
    EXPECT_EQ(settings->Count(prefPlan), 2);
    EXPECT_EQ(settings->Count(prefTopics), 0);
    EXPECT_THROW(settings->Count(PreferencesEnum(103)), com::ComError);
}

TEST_F(Store, KeyOfNoItemIsReadAsAPlanSettingName)
{
    open("<plandata><topics/></plandata>");
    auto settings = std::make_shared<PlanSettingsDouble>();
    settings->set("PlanTitle", "Coffee");
    store.setPlanSettings(settings);
    // No item has this id, so the lookup goes on to the plan settings and wraps the value found
    // there in a ValueItem. A name unknown to both gives null.
    const auto item = std::dynamic_pointer_cast<ValueItem>(store.Item("PlanTitle"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Value().toString(), "Coffee");
    EXPECT_EQ(store.Item("Nothing here"), nullptr);
    // Removing an unknown key does not throw, and the store is dirty afterwards.
    store.Remove("Nothing here");
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(Store, RelationshipGroupsAreAddedAndRemovedById)
{
    open("<plandata><relationshipGroups><relationships id=\"main\"/></relationshipGroups></plandata>");
    const auto groups = store.ParentChildCollection();
    EXPECT_EQ(groups->Count(), 1);
    // An id already in use gives null, not the existing group, so a caller that wants the group
    // has to ask Item for it.
    EXPECT_EQ(groups->Add("main"), nullptr);
    const auto second = groups->Add("second");
    ASSERT_TRUE(second);
    EXPECT_EQ(groups->Item("second"), second);
    // Indexes start at 1: main is 1, second is 2, and 3 is past the end and gives null.
    EXPECT_EQ(groups->ItemByIndex(2), second);
    EXPECT_EQ(groups->ItemByIndex(3), nullptr);
    EXPECT_EQ(document.selectNodes("//relationshipGroups/relationships").size(), 2);
    groups->Remove("second");
    EXPECT_EQ(groups->Item("second"), nullptr);
    EXPECT_EQ(document.selectNodes("//relationshipGroups/relationships").size(), 1);
}

// One call of GetUniqueTitle: the element type and proposed title that go in, and the title that
// must come out.
struct XMLDataTitleCase
{
    const char* name;
    NodeTypeEnum type;
    const char* proposed;
    const char* expected;
};

// Taken titles are compared without regard to case. An empty proposal starts from Untitled; that
// and untitled-2 are taken, so the result is Untitled-3. Sales collides with SALES and becomes
// Sales-2, keeping the case of the proposal. The nodeOther rows are not numbered, and the last two
// types give an empty title whatever is proposed.
const XMLDataTitleCase kXMLDataTitleCases[] = {
    {"EmptyTableTitleBecomesUntitledNumbered", nodeTable, "", "Untitled-3"},
    {"TakenTableTitleIsNumbered", nodeTable, "Sales", "Sales-2"},
    {"OtherElementKeepsTheProposal", nodeOther, "Sales", "Sales"},
    {"OtherElementWithoutProposalIsUntitled", nodeOther, "", "Untitled"},
    {"ImageHasNoTitle", nodeImage, "Sales", ""},
    {"PlanSettingHasNoTitle", nodePlansetting, "Sales", ""},
};

class StoreTitle : public Store, public ::testing::WithParamInterface<XMLDataTitleCase>
{
};

TEST_P(StoreTitle, FollowsTheDispatchTable)
{
    open("<plandata><tables>"
         "<tableitem id=\"1\"><title>Untitled</title></tableitem>"
         "<tableitem id=\"2\"><title>untitled-2</title></tableitem>"
         "<tableitem id=\"3\"><title>SALES</title></tableitem>"
         "</tables></plandata>");
    const XMLDataTitleCase& c = GetParam();
    EXPECT_EQ(store.GetUniqueTitle(c.type, QString::fromUtf8(c.proposed)), QString::fromUtf8(c.expected));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Examples, StoreTitle, ::testing::ValuesIn(kXMLDataTitleCases), testsupport::CaseName{});

TEST_F(Store, RemoveAllDataReportsNineStepsAndKeepsPagesAndTreeCharts)
{
    // One item in a section that gets emptied, and one each in two sections that must survive.
    open("<plandata><topics><topicitem id=\"T\"/></topics><coverpage><planstringitem id=\"P\"/></coverpage>"
         "<organizationalcharts><treechartitem id=\"O\"/></organizationalcharts></plandata>");
    QList<qint16> percents;
    QStringList descriptions;
    QObject::connect(&store, &XMLData::progressBarChange, [&](qint16 percent, const QString& description) {
        percents << percent;
        descriptions << description;
    });
    store.RemoveAllData();
    // Step n of nine reports n * 100 / 9 cut to a whole number: 100 / 9 gives 11, 500 / 9 gives
    // 55, 900 / 9 gives 100. A final -1 with an empty description marks the end.
    EXPECT_EQ(percents, (QList<qint16>{11, 22, 33, 44, 55, 66, 77, 88, 100, -1}));
    EXPECT_EQ(descriptions.first(), "remove all data");
    EXPECT_EQ(descriptions.last(), "");
    EXPECT_TRUE(document.selectSingleNode("//topicitem").isNull());
    EXPECT_FALSE(document.selectSingleNode("//coverpage/planstringitem").isNull());
    EXPECT_FALSE(document.selectSingleNode("//organizationalcharts/treechartitem").isNull());
}

TEST_F(Store, ProgressWithoutTotalPassesThePercentageOn)
{
    QList<qint16> percents;
    QObject::connect(&store, &XMLData::progressBarChange, [&](qint16 percent, const QString&) { percents << percent; });
    // With 1 as the second argument, the first is sent on as the percentage itself and is not
    // scaled.
    store.ProgressBarChange(37, 1, "serialize");
    EXPECT_EQ(percents, QList<qint16>{37});
}

TEST_F(Store, AppDataIsAppendedOnce)
{
    open("<plandata><topics/></plandata>");
    ASSERT_TRUE(store.AppData());
    // The second call must find the section made by the first; otherwise the list below would end
    // with two.
    store.AppData();
    EXPECT_EQ(rootChildren(), (QStringList{"topics", "tables", "charts", "appdata"}));
    EXPECT_EQ(store.AppData()->XMLObject(), document.documentElement().lastChild());
}

TEST_F(Store, DefaultTitleFollowsConditionsAndKeysStayOutOfXPath)
{
    open("<plandata><appdata><conditions><condition setting=\"Vat\" value=\"True\">"
         "<item key=\"T1\" value=\"VAT title\"/></condition></conditions>"
         "<item key=\"T2\" value=\"Plain title\"/>"
         "<item key='T3\"]|//item[@key=\"T2' value=\"Quoted\"/></appdata></plandata>");
    EXPECT_EQ(store.GetDefaultTitle("T2"), "Plain title");
    // This key holds quotes and XPath syntax. Pasted into a query it would also select the T2
    // item, which comes earlier in the document, so the answer Quoted shows that the key is
    // compared as plain text.
    EXPECT_EQ(store.GetDefaultTitle("T3\"]|//item[@key=\"T2"), "Quoted");
    // A condition on a plan setting the plan does not have gives no title.
    EXPECT_EQ(store.GetDefaultTitle("T1"), "");
    EXPECT_EQ(store.GetDefaultTitle("nothing"), "");
}

TEST_F(Store, DefaultTitleTakesTheFirstItemWhoseConditionsAllHold)
{
    // Nested conditions must hold together: the first title needs Vat true and Retail false, the
    // second Vat alone. The settings are booleans, and both spellings, TRUE and True, match a true
    // value.
    open("<plandata><appdata><conditions>"
         "<condition setting=\"Vat\" value=\"TRUE\"><condition setting=\"Retail\" value=\"False\">"
         "<item key=\"T1\" value=\"Wholesale VAT\"/></condition></condition>"
         "<condition setting=\"Vat\" value=\"True\"><item key=\"T1\" value=\"VAT\"/></condition>"
         "</conditions></appdata></plandata>");
    auto settings = std::make_shared<PlanSettingsDouble>();
    settings->set("Vat", true);
    settings->set("Retail", true);
    store.setPlanSettings(settings);
    EXPECT_EQ(store.GetDefaultTitle("T1"), "VAT");
    // Now both items qualify and the earlier one in the document wins. The change takes effect
    // without reloading, so the settings are consulted again on each call.
    settings->set("Retail", false);
    EXPECT_EQ(store.GetDefaultTitle("T1"), "Wholesale VAT");
    settings->set("Vat", false);
    EXPECT_EQ(store.GetDefaultTitle("T1"), "");
}

TEST_F(Store, ExecuteCommandsAreCaseSensitive)
{
    open("<plandata/>");
    EXPECT_TRUE(store.Execute("getschemapath").toString().endsWith("/WXNWordDoc.xsd"));
    // A name that differs in case is no error; it gives an invalid QVariant.
    EXPECT_FALSE(store.Execute("GetSchemaPath").isValid());
    EXPECT_EQ(store.Execute("getdocumentelement").value<XmlNode>(), document.documentElement());
    // Given this folder alone, each command answers with its own default file name; a name passed
    // as second argument is returned in its place.
    EXPECT_EQ(store.Execute("inittemplatefile", QVariantList{"/nonexistent"}).toString(), "WXN8_Plan.dot");
    EXPECT_EQ(store.Execute("inittemplatefilexml", QVariantList{"/nonexistent"}).toString(), "WXN8_PlanXML.dot");
    EXPECT_EQ(store.Execute("inittemplatefile", QVariantList{"/nonexistent", "../evil.dot"}).toString(), "../evil.dot");
}

TEST_F(Store, NewObjectFlagReachesTopicsTablesAndCharts)
{
    open("<plandata/>");
    const auto flags = [this] {
        QList<bool> values;
        // The flag is not read through the collection interfaces, so each collection is cast to
        // the XMLItemCollection behind it.
        for (auto* collection : {dynamic_cast<XMLItemCollection*>(store.Topics().get()),
                                 dynamic_cast<XMLItemCollection*>(store.Tables().get()),
                                 dynamic_cast<XMLItemCollection*>(store.Charts().get())}) {
            EXPECT_TRUE(collection);
            // EXPECT_TRUE does not stop the test, so a failed cast must be guarded here before the
            // pointer is used.
            values << (collection && collection->useInitNewItem());
        }
        return values;
    };
    store.Execute("InitNewObjectItems", false);
    EXPECT_FALSE(store.GetInitNewObjectItems());
    EXPECT_EQ(flags(), (QList<bool>{false, false, false}));
    // By now the three collections exist, so this shows that the command also reaches collections
    // already handed out.
    store.Execute("InitNewObjectItems", true);
    EXPECT_EQ(flags(), (QList<bool>{true, true, true}));
}

TEST_F(Store, DeserializeOfTextThatDoesNotParseIsBadArgument)
{
    open("<plandata/>");
    // The topics element is not closed, so parsing fails and the argument is refused. The next
    // text parses, and the whole-plan reader answers with a different status.
    EXPECT_EQ(store.Deserialize(QString("<plandata><topics></plandata>")), dxmlBadArgument);
    EXPECT_EQ(store.Deserialize(QString("<plandata/>")), dxmlFailed);
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(Store, WholePlanReaderReportsTheShareDoneBeforeEachChild)
{
    open("<plandata/>");
    QList<qint16> percents;
    QStringList descriptions;
    QObject::connect(&store, &XMLData::progressBarChange, [&](qint16 percent, const QString& description) {
        percents << percent;
        descriptions << description;
    });
    EXPECT_EQ(store.Deserialize(QString("<plandata><createdate/><otherelements/><tasks/></plandata>")), dxmlFailed);
    // Three children, so child n reports n * 100 / 3 cut to a whole number: 33, 66, 100. The
    // closing -1 has an empty description.
    EXPECT_EQ(percents, (QList<qint16>{33, 66, 100, -1}));
    EXPECT_EQ(descriptions, (QStringList{"deserialize", "deserialize", "deserialize", ""}));
}

TEST_F(Store, WholePlanTextOrdersSectionsAndNamesMiscElements)
{
    open("<plandata/>");
    const QString text = store.Serialize();
    // Nothing gave this store a plan type or product, so both attributes are written empty.
    EXPECT_TRUE(text.startsWith("<plandata ver=\"\" product=\"\">"));
    EXPECT_TRUE(text.endsWith("</plandata>"));
    EXPECT_LT(text.indexOf("<plansettings>"), text.indexOf("<topics>"));
    EXPECT_LT(text.indexOf("<topics>"), text.indexOf("<tables>"));
    XmlDocument parsed;
    EXPECT_TRUE(parsed.loadXML(text));
}

} // namespace
