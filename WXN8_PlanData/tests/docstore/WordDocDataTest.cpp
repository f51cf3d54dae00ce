/*
 * Tests a plan store that keeps its data in a word processing document, checking it through its
 * own calls and through the bookmarks, blocks and XML parts left in that document. A test usually
 * attaches a store to a plan and a new document with Init, feeds it items by Add, Save or
 * Deserialize, and then reads them back. Signals of plan and store are gathered as text lists, so
 * the order of notifications can be compared as well. Later tests repeat the same steps for two
 * document forms, bookmarks and XML markup, and one group goes through a saved file.
 */
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"
#include "WXN8_PlanData/docstore/WordDocEmptyCollections.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/docstore/WordDocParentChild.h"
#include "WXN8_PlanData/docstore/WordDocTables.h"
#include "WXN8_PlanData/docstore/WordDocTreecharts.h"
#include "WXN8_PlanData/docstore/WordDocXMLParentChild.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolReminders.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::wordproc::WordDocument;

namespace {

// The XML literals in the tests below spell these keys out again instead of using the constants. A
// changed key has to be changed there too, or lookups by constant will miss what the XML loaded.
const QString kTopicA = u"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A"_s;
const QString kTopicB = u"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B"_s;
const QString kTable = u"2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A"_s;
const QString kCover = u"40000000000000000000000000000001"_s;

/** A store over a new document, owned by a plan that records what it hears. */
struct StoreFixture
{
    StoreFixture()
    {
        // The parent is set before Init. The store is a member as well as a child of the plan, so
        // the order of the members below matters: store is declared after plan and is therefore
        // destroyed first, leaving the parent before the parent would delete its children.
        store.setParent(&plan);
        store.Init(&plan, document);
        QObject::connect(
            &plan, &PlanData::afterItemChange, [this](std::shared_ptr<QObject>& item, const QString& action) {
                // An action sent without an item is recorded with "(none)" added, so
                // "remove(none)" means that a removal was told but no item came with it.
                actions << action + (item ? QString() : u"(none)"_s);
            });
        QObject::connect(&store, &WordDocData::progressBarChange, [this](qint16 percent, const QString& text) {
            // Percent and text are joined by a space even when the text is empty. The message that
            // ends an operation therefore reads "-1 " with a trailing space, and comparisons must
            // include that space.
            progress << QString::number(percent) + u' ' + text;
        });
    }

    std::shared_ptr<WordDocument> document = std::make_shared<WordDocument>();
    PlanData plan;
    WordDocData store;
    QStringList actions;
    QStringList progress;
};

struct AddCase
{
    // Used as the suffix of the generated test name, so it must be unique in its table and hold no
    // spaces or punctuation.
    const char* name;
    NodeTypeEnum type;
    const char* itemClass; // empty: nothing is added
};

class WordDocDataAdd : public ::testing::TestWithParam<AddCase>
{
};

TEST_P(WordDocDataAdd, AddGoesToTheCollectionOfTheNodeType)
{
    StoreFixture fixture;
    const AddCase& c = GetParam();
    const std::shared_ptr<QObject> item = fixture.store.Add(c.type, kTopicA);
    // Checked before the branch because Add marks the store dirty even for a node type that yields
    // no item.
    EXPECT_TRUE(fixture.store.IsDirty());
    // The wrapper compares the text. Comparing the bare pointers would compare addresses instead.
    if (QByteArray(c.itemClass).isEmpty()) {
        EXPECT_EQ(item, nullptr);
        EXPECT_TRUE(fixture.document->bookmarks().isEmpty());
        return;
    }
    ASSERT_TRUE(item);
    EXPECT_EQ(QByteArray(item->metaObject()->className()), QByteArray("WXN8_PlanData::") + c.itemClass);
    EXPECT_TRUE(fixture.store.Item(kTopicA, c.type));
    // The list is read after the lookup above, so this also shows that Item tells the plan
    // nothing: the one "add" is from the call to Add.
    EXPECT_EQ(fixture.actions, QStringList{u"add"_s});
}

// Several node types share an item class: org charts and pyramids both give a TreechartItem, and
// the three kinds of page a PlanStringItem. nodeTreeChart itself belongs to the types that add
// nothing. A new node type needs a row here, with an empty class if Add should return null for it.
const AddCase kAddCases[] = {
    {"Topic", nodeTopic, "TopicItem"},
    {"Table", nodeTable, "TableItem"},
    {"Chart", nodeChart, "ChartItem"},
    {"OrgChart", nodeOrgChart, "TreechartItem"},
    {"Pyramid", nodeStrategyPyramid, "TreechartItem"},
    {"CoverPage", nodeCoverPage, "PlanStringItem"},
    {"LegalPage", nodeLegalPage, "PlanStringItem"},
    {"Contents", nodeTOC, "PlanStringItem"},
    {"PlanSetting", nodePlansetting, ""},
    {"Image", nodeImage, ""},
    {"TreeChart", nodeTreeChart, ""},
    {"Workbook", nodeWorkbook, ""},
};

// GoogleTest accepts letters, digits and underscores in these names, so the name field of the case
// is passed on as it is.
INSTANTIATE_TEST_SUITE_P(NodeTypes, WordDocDataAdd, ::testing::ValuesIn(kAddCases), [](const auto& info) {
    return std::string(info.param.name);
});

// Looking up by key alone tries some collections in turn, unlike the lookup with a node type. The
// cover page shows the difference: the test above finds such a page when its type is given, while
// here the same kind of page gives null.
TEST(WordDocData, AKeyAloneIsFoundInTheProbedCollectionsAndAnUnknownOneNowhere)
{
    StoreFixture fixture;
    fixture.store.Add(nodeTopic, kTopicA);
    fixture.store.Add(nodeTable, kTable);
    fixture.store.Add(nodeCoverPage, kCover);
    EXPECT_TRUE(std::dynamic_pointer_cast<TopicItem>(fixture.store.Item(kTopicA)));
    EXPECT_TRUE(std::dynamic_pointer_cast<TableItem>(fixture.store.Item(kTable)));
    // A chart has a body like a topic's, yet is found as the chart it is.
    fixture.store.Add(nodeChart, u"3A3A3A3A3A3A3A3A3A3A3A3A3A3A3A3A"_s);
    EXPECT_TRUE(std::dynamic_pointer_cast<ChartItem>(fixture.store.Item(u"3A3A3A3A3A3A3A3A3A3A3A3A3A3A3A3A"_s)));
    // Pages are found by key only through relationships that know their type.
    EXPECT_EQ(fixture.store.Item(kCover), nullptr);
    EXPECT_EQ(fixture.store.Item(u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"_s), nullptr);
    // Removing an unknown key must be harmless, so the number of bookmarks is taken before the
    // call and compared after it. The removal that follows uses a known key, again without a type,
    // and does empty the topics.
    const qsizetype marks = fixture.document->bookmarks().size();
    fixture.store.Remove(u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"_s);
    EXPECT_EQ(fixture.document->bookmarks().size(), marks);
    fixture.store.Remove(kTopicA);
    EXPECT_EQ(fixture.store.Topics()->Count(), 0);
}

TEST(WordDocData, SaveWritesTheItemIntoItsCollectionAndSkipsUnknownKinds)
{
    StoreFixture fixture;
    std::shared_ptr<QObject> topic = fixture.store.Add(nodeTopic, kTopicA);
    // Add returns a plain QObject pointer, so the cast is needed to reach the title. The new title
    // is then handed to the store with Save, and the check below reads it through a fresh lookup
    // in the collection.
    std::dynamic_pointer_cast<TopicItem>(topic)->setTitle(u"Market Analysis"_s);
    EXPECT_FALSE(fixture.store.Save(topic).isValid());
    EXPECT_EQ(fixture.store.Topics()->Item(kTopicA)->Title(), u"Market Analysis"_s);

    auto page = std::make_shared<PlanStringItem>();
    page->setID(kCover);
    page->setTypeID(5);
    std::shared_ptr<QObject> object = page;
    // The earlier Add and Save have already marked the store dirty and recorded actions. Both are
    // reset so that what is checked next can come from nothing but the save of the page.
    fixture.store.setIsDirty(false);
    fixture.actions.clear();
    EXPECT_FALSE(fixture.store.Save(object).isValid());
    EXPECT_TRUE(fixture.store.IsDirty());
    // Save takes the pointer by a name it could change. For a kind it skips, the caller's pointer
    // stays the same and no action is told, although the store still becomes dirty.
    EXPECT_EQ(object, page);
    EXPECT_TRUE(fixture.actions.isEmpty());
}

TEST(WordDocData, CancelInAnyLetterCaseStopsAPlanXmlLoadBeforeItsNextElement)
{
    const QString plan = u"<plandata><topics><topicitem id=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\"><title>Goals</title>"
                         "</topicitem></topics></plandata>"_s;
    // The last word, "stop", is the control: it is no cancel word, so the topic loads. A fresh
    // store in each round keeps a cancel request of one round out of the next.
    for (const QString& action : {u"cancel"_s, u"Cancel"_s, u"CANCEL"_s, u"stop"_s}) {
        StoreFixture fixture;
        // The request is made before the load begins, so the store has to remember it until
        // Deserialize looks for it.
        EXPECT_FALSE(fixture.store.Execute(action).isValid());
        fixture.store.Deserialize(plan);
        const bool cancelled = action != u"stop"_s;
        EXPECT_EQ(fixture.store.Topics()->Count(), cancelled ? 0 : 1) << action.toStdString();
        // A cancelled load does not send the closing "-1 " message either, so a listener cannot
        // count on that message to learn that loading has ended.
        EXPECT_EQ(fixture.progress.contains(u"-1 "_s), !cancelled) << action.toStdString();
    }
}

TEST(WordDocData, AContainerLoadsEachChildInOrderWithProgressPerChildNode)
{
    StoreFixture fixture;
    fixture.store.Deserialize(u"<plandata><plansettings><setting id=\"PlanTitle\"><type>8</type><value>A</value>"
                              "</setting></plansettings><!-- note --><topics>"
                              "<topicitem id=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\"><title>Goals</title></topicitem>"
                              "<topicitem id=\"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B\"><title>Market</title></topicitem>"
                              "</topics><tables><tableitem id=\"2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A\"><title>Sales</title>"
                              "</tableitem></tables></plandata>"_s);
    // The root has four child nodes, as the XML comment counts like an element: plansettings, the
    // comment, topics and tables. Each is worth 100 / 4 = 25 percent, whatever number of items it
    // holds, so the two topics together move the progress by one step.
    EXPECT_EQ(
        fixture.progress,
        (QStringList{u"25 deserialize"_s, u"50 deserialize"_s, u"75 deserialize"_s, u"100 deserialize"_s, u"-1 "_s}));
    ASSERT_EQ(fixture.store.Topics()->Count(), 2);
    // ItemByIndex counts from 1, so index 2 is the second topic, and the order of the XML is kept.
    EXPECT_EQ(fixture.store.Topics()->ItemByIndex(2)->Title(), u"Market"_s);
    EXPECT_EQ(fixture.store.Tables()->Count(), 1);
    ASSERT_EQ(fixture.store.PlanSettings()->Count(), 1);
    EXPECT_EQ(fixture.store.PlanSettings()->Item(u"PlanTitle"_s)->Value(), QVariant(u"A"_s));
    EXPECT_TRUE(fixture.store.IsDirty());
    // Each loaded topic is added, then saved.
    EXPECT_EQ(fixture.actions.mid(0, 4), (QStringList{u"add"_s, u"save"_s, u"add"_s, u"save"_s}));
}

// One XML text and the number of topics, org charts and pyramids expected after loading it into an
// empty store. The three counts are checked for every row, so an item that lands in the wrong
// collection fails twice.
struct RootCase
{
    const char* name;
    const char* xml;
    int topics;
    int orgCharts;
    int pyramids;
};

class WordDocDataRoots : public ::testing::TestWithParam<RootCase>
{
};

TEST_P(WordDocDataRoots, PlanElementNamesAreMatchedExactly)
{
    StoreFixture fixture;
    fixture.store.Deserialize(QString::fromUtf8(GetParam().xml));
    EXPECT_EQ(fixture.store.Topics()->Count(), GetParam().topics);
    EXPECT_EQ(fixture.store.OrgCharts()->Count(), GetParam().orgCharts);
    EXPECT_EQ(fixture.store.StrategyPyramids()->Count(), GetParam().pyramids);
}

// A lone item is loaded without a container around it. For a treechartitem the type element
// decides where it goes: 15 adds to the org charts, 16 to the strategy pyramids, and without a
// type it goes to neither. Text that cannot be parsed leaves the three collections empty and
// raises no exception.
const RootCase kRoots[] = {
    {"LoneTopicItem", "<topicitem id=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\"><title>Goals</title></topicitem>", 1, 0, 0},
    // An unknown root is a container: its items load one by one, its other children not at all.
    {"CapitalisedNameIsAContainer",
     "<Topics><topicitem id=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\"><title>Goals</title></topicitem>"
     "<topic id=\"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B\"/></Topics>",
     1,
     0,
     0},
    {"OrgChartByType",
     "<treechartitem id=\"5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A\"><title>Team</title><type>15</type>"
     "</treechartitem>",
     0,
     1,
     0},
    {"PyramidByType",
     "<treechartitem id=\"5B5B5B5B5B5B5B5B5B5B5B5B5B5B5B5B\"><title>Aims</title><type>16</type>"
     "</treechartitem>",
     0,
     0,
     1},
    {"TreeChartWithoutType",
     "<treechartitem id=\"5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C5C\"><title>Aims</title>"
     "</treechartitem>",
     0,
     0,
     0},
    {"NotXml", "<topics><topicitem", 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Roots, WordDocDataRoots, ::testing::ValuesIn(kRoots), [](const auto& info) {
    return std::string(info.param.name);
});

struct PublishRootCase
{
    const char* name;
    const char* xml;
    const char* root;
};

class WordDocDataPublishRoots : public ::testing::TestWithParam<PublishRootCase>
{
};

// Publish XML, whatever the letter case of its root, builds the document rather than loading plan XML: an item
// whose type is no kind word places nothing, and the build ends its progress.
TEST_P(WordDocDataPublishRoots, BuildTheDocumentInsteadOfLoadingPlanXml)
{
    StoreFixture fixture;
    // Deserialize returns 0 here although nothing was placed, so the return value does not tell a
    // caller whether the document received content. The checks below look at the document itself.
    EXPECT_EQ(fixture.store.Deserialize(QString::fromUtf8(GetParam().xml)), 0);
    EXPECT_TRUE(fixture.store.IsDirty());
    EXPECT_EQ(fixture.store.Topics()->Count(), 0);
    EXPECT_TRUE(fixture.document->sections().first().blocks.isEmpty());
    ASSERT_FALSE(fixture.progress.isEmpty());
    EXPECT_EQ(fixture.progress.last(), u"-1 "_s);
}

// The first two rows give a number as the type, the third gives no type at all, and the outcome is
// the same. The third also covers the spelling of the root: with capitals it still counts as
// publish XML, while the plan element names tested above must match exactly.
const PublishRootCase kPublishRoots[] = {
    {"PublishPlan",
     "<publishplan><planoutline><planitem id=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\" type=\"12\"><title>Goals</title>"
     "</planitem></planoutline></publishplan>",
     "publishplan"},
    {"PlanOutline",
     "<planoutline><planitem id=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\" type=\"12\"><title>Goals</title></planitem>"
     "</planoutline>",
     "planoutline"},
    {"PlanItemInCapitals",
     "<PlanItem id=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\"><title>Goals</title></PlanItem>",
     "PlanItem"},
};

INSTANTIATE_TEST_SUITE_P(Roots, WordDocDataPublishRoots, ::testing::ValuesIn(kPublishRoots), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(WordDocData, ATableStyleRootInAnyLetterCaseSetsTheStyleOfTheTablesToCome)
{
    StoreFixture fixture;
    // The style is the text of the element; the id does not show in the result. The store and its
    // table collection must then agree on the name, since the test reads it from both.
    fixture.store.Deserialize(u"<TableStyle id=\"3\">Table Grid</TableStyle>"_s);
    EXPECT_EQ(fixture.store.tableStyle(), u"Table Grid"_s);
    EXPECT_EQ(std::dynamic_pointer_cast<WordDocTables>(fixture.store.Tables())->tableStyle(), u"Table Grid"_s);

    StoreFixture plain;
    // Without a style root the collection starts from this default, which the next test also
    // expects when a style is not known.
    EXPECT_EQ(std::dynamic_pointer_cast<WordDocTables>(plain.store.Tables())->tableStyle(), u"Table Classic 1"_s);
}

TEST(WordDocData, AMarkupDocumentTakesTheStyleOfItsFirstPlanTable)
{
    // Builds a document of three blocks, an empty paragraph, a table and another paragraph, and
    // marks it up by block index. Both ends of a range are inclusive: plan and mainBody cover
    // blocks 0 to 2, and the table element covers block 1 alone. Adding a block before the table
    // means moving these indexes.
    const auto markupWithTable = [](const QString& styleId) {
        auto document = std::make_shared<WordDocument>();
        document->appendParagraph({});
        platform::wordproc::Table table;
        table.style = styleId;
        table.rows.append(platform::wordproc::TableRow{});
        document->appendTable(table);
        document->appendParagraph({});
        const QString uri = WordDocHelper::PlanNamespace();
        document->addMarkup({.uri = uri, .element = u"plan"_s, .attributes = {}, .section = 0, .first = 0, .last = 2});
        document->addMarkup(
            {.uri = uri, .element = u"mainBody"_s, .attributes = {}, .section = 0, .first = 0, .last = 2});
        document->addMarkup({.uri = uri,
                             .element = u"table"_s,
                             .attributes = {{u"id"_s, kTable}},
                             .section = 0,
                             .first = 1,
                             .last = 1});
        return document;
    };
    // The document stores a style id while the store answers with a style name, so "TableList6"
    // has to come back as "Table List 6". An id the document cannot resolve gives the default
    // style rather than an empty name.
    const struct
    {
        QString styleId;
        QString expected;
    } cases[] = {
        {u"TableList6"_s, u"Table List 6"_s},
        {u"NoSuchStyle"_s, u"Table Classic 1"_s},
    };
    for (const auto& c : cases) {
        PlanData plan;
        WordDocData store;
        store.Init(&plan, markupWithTable(c.styleId));
        // The mode is not passed in: Init finds it from the markup in the document. If it were not
        // recognised, the style check below would be testing the other form, so the test stops
        // here.
        ASSERT_EQ(store.storageMode(), u"xmlmarkup"_s);
        // Called for its effect, with the result dropped: the collection is asked for first, and
        // then the style is read from the store.
        store.Tables();
        EXPECT_EQ(store.tableStyle(), c.expected) << c.styleId.toStdString();
    }
}

TEST(WordDocData, ARefreshedPlanStringItemReachesThePageThatHoldsIt)
{
    StoreFixture fixture;
    fixture.store.Deserialize(u"<coverpage><planstringitem id=\"40000000000000000000000000000001\"><title>Cover"
                              "</title><value>&lt;P&gt;Old&lt;/P&gt;</value></planstringitem></coverpage>"_s);
    ASSERT_EQ(fixture.store.CoverPage()->Count(), 1);
    // This root does not say which page it belongs to. The key does: it is the one loaded into the
    // cover page above, so the text of that page is replaced and the count stays at 1. The value
    // is escaped HTML, and its plain words are what appear in the document.
    fixture.store.Deserialize(u"<planstringitem id=\"40000000000000000000000000000001\"><title>Cover</title>"
                              "<value>&lt;P&gt;Harbour Street Bakery&lt;/P&gt;</value></planstringitem>"_s);
    EXPECT_EQ(fixture.store.CoverPage()->Count(), 1);
    EXPECT_TRUE(fixture.document->text().contains(u"Harbour Street Bakery"_s));
    EXPECT_FALSE(fixture.document->text().contains(u"Old"_s));
    // One that is neither cover nor legal page loads nothing.
    fixture.store.Deserialize(u"<planstringitem id=\"40000000000000000000000000000009\"><title>X</title>"
                              "</planstringitem>"_s);
    EXPECT_EQ(fixture.store.LegalPage()->Count(), 0);
}

TEST(WordDocData, UniqueTitlesComeFromTheCollectionsWhichProposeNone)
{
    StoreFixture fixture;
    // Comparing with QString() accepts a null string and an empty one alike. For charts and topics
    // no title is proposed, even when one is passed in, so a caller must be ready for an empty
    // answer. For nodeOther the given title comes back unchanged, and an empty one becomes
    // "Untitled".
    EXPECT_EQ(fixture.store.GetUniqueTitle(nodeChart, u"Sales"_s), QString());
    EXPECT_EQ(fixture.store.GetUniqueTitle(nodeOther, QString()), u"Untitled"_s);
    EXPECT_EQ(fixture.store.GetUniqueTitle(nodeOther, u"Notes"_s), u"Notes"_s);
    EXPECT_EQ(fixture.store.GetUniqueTitle(nodeTopic, u"Goals"_s), QString());
    EXPECT_EQ(fixture.store.GetDefaultTitle(kTopicA), QString());
}

TEST(WordDocData, SerializeWritesTheIdentityOfTheOwningPlan)
{
    StoreFixture fixture;
    EXPECT_TRUE(fixture.store.Serialize().startsWith(u"<plandata ver=\"7.00.00\" product=\"\">"_s));
    PlanData plan;
    // Here the plan is given the document and makes its own store, reached through Data(). That
    // store writes a product and a creation date, while the one the fixture attached by hand
    // writes an empty product.
    plan.setDocument(QVariant::fromValue(std::make_shared<WordDocument>()));
    const QString text = plan.Data()->Serialize();
    EXPECT_TRUE(text.startsWith(u"<plandata ver=\"7.00.00\" product=\"vzt\">\r\n\t<createdate>"_s));
    EXPECT_TRUE(text.endsWith(u"\r\n</plandata>"_s));
    // The fixture does not listen to the second store, so this closing message is from the first
    // Serialize.
    EXPECT_EQ(fixture.progress.last(), u"-1 "_s);
}

TEST(WordDocData, RemoveAllDataReportsEachStepAndStopsAtAMissingCollection)
{
    StoreFixture fixture;
    fixture.store.Add(nodeCoverPage, kCover);
    // Drops what was recorded before, so that the list below holds the messages of the removal
    // alone.
    fixture.progress.clear();
    // A document plan has no blobs: the seventh step fails, what was done stays done, and nothing more is told.
    EXPECT_THROW(fixture.store.RemoveAllData(), com::ComError);
    // The percentages fit nine steps in whole numbers: 100 / 9 gives 11, 200 / 9 gives 22, and the
    // sixth step 600 / 9 gives 66. There is no closing "-1 " because the exception leaves the
    // method first, so a caller that shows progress has to end it on its own.
    EXPECT_EQ(fixture.progress,
              (QStringList{u"11 remove all data"_s,
                           u"22 remove all data"_s,
                           u"33 remove all data"_s,
                           u"44 remove all data"_s,
                           u"55 remove all data"_s,
                           u"66 remove all data"_s}));
    // Pages are not emptied.
    EXPECT_EQ(fixture.store.CoverPage()->Count(), 1);
}

TEST(WordDocData, TheDocumentEndsWithAPageOrASectionBreakOnRequest)
{
    StoreFixture fixture;
    fixture.store.Add(nodeTopic, kTopicA);
    fixture.store.AppendPageBreak();
    const auto& blocks = fixture.document->sections().last().blocks;
    ASSERT_FALSE(blocks.isEmpty());
    // The page break adds a paragraph without text at the end of the last section. The bookmark of
    // the topic must survive this, or the topic could no longer be found by its key.
    EXPECT_TRUE(blocks.last().paragraph.text().isEmpty());
    EXPECT_TRUE(fixture.document->bookmarkExists(u"WxnTopic"_s + kTopicA));
    fixture.store.AppendSectionBreak();
    // A new document has one section, and the break opens a second one after it.
    EXPECT_EQ(fixture.document->sections().size(), 2);
}

TEST(WordDocData, ProgressOfACollectionPassesUnchangedWhileNoTotalIsSet)
{
    StoreFixture fixture;
    // The middle argument does not appear in the message; percent and text go through as given.
    fixture.store.ProgressBarChange(40, 1, u"writing"_s);
    EXPECT_EQ(fixture.progress, QStringList{u"40 writing"_s});
}

TEST(WordDocData, SettersOfTheCollectionsTheStoreOwnsAreIgnoredAndTopicsAreMadeAgain)
{
    StoreFixture fixture;
    const auto relationships = fixture.store.ParentChild();
    ASSERT_TRUE(relationships);
    fixture.store.setParentChild(nullptr);
    EXPECT_EQ(fixture.store.ParentChild(), relationships);
    const auto settings = fixture.store.PlanSettings();
    fixture.store.setPlanSettings(nullptr);
    EXPECT_EQ(fixture.store.PlanSettings(), settings);
    EXPECT_EQ(fixture.store.Collaborate(), nullptr);
    EXPECT_EQ(fixture.store.ParentChildCollection(), nullptr);
    const auto topics = fixture.store.Topics();
    fixture.store.setTopics(nullptr);
    EXPECT_NE(fixture.store.Topics(), nullptr);
    // The old collection is still held by the local pointer, so its address cannot be used again
    // for the new one. Without that pointer this comparison could fail by chance.
    EXPECT_NE(fixture.store.Topics(), topics);
    // Other settings keep what they are given; reminders and task statuses are there, and keep nothing.
    const auto others = fixture.store.OtherSettings();
    fixture.store.setOtherSettings(others);
    // The option is added through the pointer taken earlier and read through the store, which
    // shows that both reach the same settings after the setter was called.
    others->Add(prefPlan, u"TemplateID"_s, u"SBP"_s);
    const auto kept = fixture.store.OtherSettings()->Item(prefPlan, u"TemplateID"_s);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Value(), QVariant(u"SBP"_s));
    EXPECT_EQ(fixture.store.Reminders()->Count(), 0);
    EXPECT_EQ(fixture.store.TaskStatuses()->Count(), 0);
    // Table sets are there, and empty.
    EXPECT_EQ(fixture.store.TableSets()->Count(), 0);
    EXPECT_EQ(fixture.store.TableSets()->ItemByIndex(1), nullptr);
}

struct FormCase
{
    const char* name;
    // Passed to PlanDocumentTemplate to choose the form of the document. The mode below is what
    // the store must then report by itself.
    bool markup;
    const char* mode;
    const char* movedParent; // the parent of a topic placed again at the top level
};

/** A store over a new document of the case's form, owned by a plan. */
class WordDocDataForms : public ::testing::TestWithParam<FormCase>
{
protected:
    void SetUp() override
    {
        store.setParent(&plan);
        store.Init(&plan, document);
    }

    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can already be
    // used in a member initialiser. As in the other fixture, the store is declared after its plan
    // and is destroyed before it.
    std::shared_ptr<WordDocument> document = std::make_shared<WordDocument>(PlanDocumentTemplate(GetParam().markup));
    PlanData plan;
    WordDocData store;
};

// The store of either form reads and writes its items through the relationships and collections of that form.
TEST_P(WordDocDataForms, TopicsAndTablesArePlacedUnderTheirParentsAndReadBackAsRows)
{
    EXPECT_EQ(store.storageMode(), QString::fromLatin1(GetParam().mode));
    if (GetParam().markup)
        EXPECT_TRUE(std::dynamic_pointer_cast<WordDocXMLParentChild>(store.ParentChild()));
    else
        EXPECT_TRUE(std::dynamic_pointer_cast<WordDocParentChild>(store.ParentChild()));

    // Builds a chain three levels deep: the first topic at the top, the second topic under it and
    // the table under the second. The rows checked below must name the direct parent, not the
    // topmost one.
    store.Topics()->Add(kTopicA, QString(), u"999999"_s);
    store.Topics()->Add(kTopicB, kTopicA, u"999999"_s);
    store.Tables()->Add(kTable, kTopicB, u"999999"_s);
    auto topic = store.Topics()->Item(kTopicB);
    ASSERT_TRUE(topic);
    topic->setTitle(u"Pricing"_s);
    store.Topics()->Save(topic);

    const QString rows = store.ParentChild()->Serialize(0, 1);
    EXPECT_TRUE(rows.contains(u"id=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\" type=\"topic\" parentid=\"\""_s))
        << rows.toStdString();
    EXPECT_TRUE(rows.contains(u"id=\"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B\" type=\"topic\" "
                              "parentid=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\""_s))
        << rows.toStdString();
    EXPECT_TRUE(rows.contains(u"id=\"2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A\" type=\"table\" "
                              "parentid=\"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B\""_s))
        << rows.toStdString();
    EXPECT_EQ(store.Topics()->Item(kTopicB)->Title(), u"Pricing"_s);
    EXPECT_EQ(store.Topics()->Count(), 2);
    EXPECT_EQ(store.Tables()->Count(), 1);

    // Placing an item that is there again moves it in markup form only; a bookmark document keeps its place.
    QVariant top;
    // The variant is left invalid, which stands for no parent. In markup form the second topic
    // goes to the top and its parent becomes empty; in bookmark form the row still names the first
    // topic.
    store.ParentChild()->SetRelationship(nodeTopic, kTopicB, top, u"999999"_s);
    const QString moved = store.ParentChild()->Serialize(0, 1);
    // The closing quote is part of the searched text. For the markup form the expected parent is
    // empty, and without the quote the search would match a row with any parent at all.
    EXPECT_TRUE(moved.contains(u"id=\"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B\" type=\"topic\" parentid=\""_s +
                               QString::fromLatin1(GetParam().movedParent) + u'"'))
        << moved.toStdString();
    EXPECT_EQ(store.Topics()->Item(kTopicB)->Title(), u"Pricing"_s);

    // Removing an item takes out its marks and leaves the others.
    store.Remove(kTable, nodeTable);
    // In bookmark form the second topic still has this topic as its parent. Removing the parent
    // must not take the child with it, which the checks on the remaining rows confirm for both
    // forms.
    store.Remove(kTopicA, nodeTopic);
    const QString left = store.ParentChild()->Serialize(0, 1);
    EXPECT_FALSE(left.contains(kTable)) << left.toStdString();
    // This looks for the key as an id, so it makes no statement about the key standing as the
    // parent in another row. For the table above, the key must be gone from the text altogether.
    EXPECT_FALSE(left.contains(u"id=\"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A\""_s)) << left.toStdString();
    EXPECT_TRUE(left.contains(u"id=\"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B\""_s)) << left.toStdString();
    EXPECT_EQ(store.Topics()->Count(), 1);
    EXPECT_EQ(store.Tables()->Count(), 0);
}

// A topic that starts a page when printed starts one in the document of either form: its title breaks the page before,
// and no longer once the topic no longer asks.
TEST_P(WordDocDataForms, ATopicThatStartsAPrintedPageBreaksThePageBeforeItsTitle)
{
    // Returns the break flag of the first paragraph whose text is the title, or an empty optional
    // when there is none. A missing title therefore fails the comparison with false as well,
    // instead of passing as a title without a break.
    const auto titleBreaks = [this](const QString& title) {
        for (const auto& section : document->sections()) {
            for (const auto& block : section.blocks) {
                if (block.kind == platform::wordproc::Block::Kind::Paragraph && block.paragraph.text() == title)
                    return std::optional<bool>(block.paragraph.pageBreakBefore);
            }
        }
        return std::optional<bool>();
    };
    for (const auto& [id, title, pageBreak] :
         {std::tuple{kTopicA, u"Kitchen"_s, false}, std::tuple{kTopicB, u"Shop"_s, true}}) {
        store.Topics()->Add(id, QString(), u"999999"_s);
        auto topic = store.Topics()->Item(id);
        ASSERT_TRUE(topic);
        topic->setTitle(title);
        topic->setPrintPageBreak(pageBreak);
        store.Topics()->Save(topic);
    }
    EXPECT_EQ(titleBreaks(u"Kitchen"_s), false);
    EXPECT_EQ(titleBreaks(u"Shop"_s), true);
    // The topic is fetched anew so that the flag has to come from what was stored, not from the
    // object edited in the loop. Clearing it and saving again must then take the break away from
    // the title already in the document.
    auto shop = store.Topics()->Item(kTopicB);
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->PrintPageBreak()) << "read back from the part";
    shop->setPrintPageBreak(false);
    store.Topics()->Save(shop);
    EXPECT_EQ(titleBreaks(u"Shop"_s), false);
}

// With the print option of chapter page breaks, every chapter but the first breaks the page before its title as the
// document is written, as in print; a topic below a chapter only when it asks itself. Without it, only those that ask.
TEST_P(WordDocDataForms, ChapterPageBreaksBreakThePageBeforeEveryChapterButTheFirst)
{
    // Lists the text of the paragraphs that start a page, in document order, so the expected lists
    // below depend on the order of the topics.
    const auto breaks = [this] {
        QStringList titles;
        for (const auto& section : document->sections()) {
            for (const auto& block : section.blocks) {
                if (block.kind == platform::wordproc::Block::Kind::Paragraph && block.paragraph.pageBreakBefore)
                    titles << block.paragraph.text();
            }
        }
        return titles;
    };
    const QString ovens = u"0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C"_s;
    const QString cafe = u"0D0D0D0D0D0D0D0D0D0D0D0D0D0D0D0D"_s;
    for (const auto& [id, parent, title, pageBreak] : {std::tuple{kTopicA, QString(), u"Kitchen"_s, false},
                                                       std::tuple{ovens, kTopicA, u"Ovens"_s, false},
                                                       std::tuple{kTopicB, QString(), u"Shop"_s, false},
                                                       std::tuple{cafe, kTopicB, u"Café"_s, true}}) {
        store.Topics()->Add(id, parent, u"999999"_s);
        auto topic = store.Topics()->Item(id);
        ASSERT_TRUE(topic);
        topic->setTitle(title);
        topic->setPrintPageBreak(pageBreak);
        store.Topics()->Save(topic);
    }
    // Kitchen and Shop are chapters, Ovens and Café lie below them, and Café asks for a break
    // itself. With the option on, Shop and Café break; with it off, Café alone. The third round
    // turns it on again, which shows that breaks are both set and taken back, and that the option
    // does not turn into a wish stored with the topic.
    for (const auto& [chapters, broken] : {std::pair{true, QStringList{u"Shop"_s, u"Café"_s}},
                                           std::pair{false, QStringList{u"Café"_s}},
                                           std::pair{true, QStringList{u"Shop"_s, u"Café"_s}}}) {
        store.OtherSettings()->Add(prefPrinting, u"chapterpagebreaks"_s, chapters);
        // The option is set first and the document written afterwards. Adding the same option
        // again replaces its value, or the second and third rounds would give the result of the
        // first.
        store.KeepPlanPart();
        EXPECT_EQ(breaks(), broken) << "chapter page breaks " << chapters;
    }
}

// The last column is where the two forms differ: after the second topic is placed at the top
// level, the bookmark form still names the first topic as its parent and the markup form names
// none.
const FormCase kForms[] = {
    {"Bookmarks", false, "bookmarks", "0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A"},
    {"Markup", true, "xmlmarkup", ""},
};

INSTANTIATE_TEST_SUITE_P(Forms, WordDocDataForms, ::testing::ValuesIn(kForms), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(WordDocTables, ATableStandsInTheContentTheAppendixOrBothAsItsBaseNameSays)
{
    struct Case
    {
        QString basename;
        QString parent;
        bool content;
        bool appendix;
    };
    // Without a parent the base name decides: "tableitem" puts the table into content and
    // appendix, "content" into the content alone. With the parent "appendix" it stands in the
    // appendix alone. In that last row the base name is not set on the item and serves the failure
    // message.
    const Case cases[] = {
        {u"tableitem"_s, QString(), true, true},
        {u"content"_s, QString(), true, false},
        {u"tableitem"_s, u"appendix"_s, false, true},
    };
    for (const Case& c : cases) {
        StoreFixture fixture;
        auto table = fixture.store.Tables()->Add(kTable, c.parent);
        ASSERT_TRUE(table);
        if (c.parent.isEmpty())
            table->setBasename(c.basename);
        // Add has told the plan about the table already. Clearing the list leaves the
        // notifications of Save, where a second "add" appears if an appendix copy had to be made.
        fixture.actions.clear();
        fixture.store.Tables()->Save(table);
        const QString what = c.basename + u'/' + c.parent;
        EXPECT_EQ(fixture.document->bookmarkExists(u"WxnBody"_s + kTable), c.content) << what.toStdString();
        EXPECT_EQ(fixture.document->bookmarkExists(u"WxnAppdx"_s + kTable), c.appendix) << what.toStdString();
        // The appendix copy of a table saved into both is added before the save is told.
        EXPECT_EQ(fixture.actions,
                  c.content && c.appendix ? (QStringList{u"add"_s, u"save"_s}) : QStringList{u"save"_s})
            << what.toStdString();
    }
}

// In markup form the appendix copy of a table goes into the plan's appendix element, named after the appendix,
// and is found there again rather than made twice.
TEST(WordDocTables, TheAppendixCopyOfAMarkupTableGoesIntoTheAppendixOnce)
{
    auto document = std::make_shared<WordDocument>(PlanDocumentTemplate(true));
    PlanData plan;
    WordDocData store;
    store.setParent(&plan);
    store.Init(&plan, document);
    const QString appendix = u"40000000000000000000000000000005"_s;
    store.Appendix()->Add(appendix, QString(), u"999999"_s);
    store.Topics()->Add(kTopicA, QString(), u"1"_s);
    auto table = store.Tables()->Add(kTable, kTopicA);
    ASSERT_TRUE(table);
    store.Tables()->Save(table);
    auto again = store.Tables()->Item(kTable);
    ASSERT_TRUE(again);
    // The table is fetched and saved a second time, now with the base name that asks for both
    // places. The copy from an earlier save has to be recognised by its key, or the rows would
    // list it twice.
    again->setBasename(u"tableitem"_s);
    store.Tables()->Save(again);

    const QString rows = store.ParentChild()->Serialize(0, 1);
    // The key of the copy is the appendix key, a dot and the table key. Its row names the appendix
    // as parent, while the original stays under its own key.
    EXPECT_EQ(rows.count(u"id=\"40000000000000000000000000000005.2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A\""_s), 1)
        << rows.toStdString();
    EXPECT_TRUE(rows.contains(u"id=\"40000000000000000000000000000005.2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A\" "
                              "type=\"table\" parentid=\"40000000000000000000000000000005\""_s))
        << rows.toStdString();
    // The quote stands directly before the key, so the longer key of the appendix copy does not
    // match here and the original is counted alone.
    EXPECT_EQ(rows.count(u"id=\"2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A\""_s), 1) << rows.toStdString();
}

TEST(WordDocOtherPlanElements, FetchedPagesWithoutATitleTakeTheirDefaultTitle)
{
    StoreFixture fixture;
    const struct
    {
        std::shared_ptr<IcolOtherPlanElements> pages;
        QString title;
    } cases[] = {
        {fixture.store.CoverPage(), u"Cover Page"_s},
        {fixture.store.LegalPage(), u"Legal Page"_s},
        {fixture.store.TableOfContents(), u"Table of Contents"_s},
        {fixture.store.Appendix(), QString()},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A single digit completes the key, so each collection gets a page of its own. Ten cases
        // or more would make the key longer than the others.
        const QString key = u"4000000000000000000000000000000"_s + QString::number(++n);
        auto added = c.pages->Add(key);
        // The title is emptied and saved on purpose, so that the default has to appear when the
        // page is fetched. The appendix has no default and gives an empty title back.
        added->setTitle(QString());
        c.pages->Save(added);
        const auto page = c.pages->Item(key);
        ASSERT_TRUE(page) << n;
        EXPECT_EQ(page->Title(), c.title) << n;
        EXPECT_EQ(c.pages->Item(u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"_s), nullptr);
        // One page was added and counting starts at 1, so index 2 is just past the end and gives
        // null.
        EXPECT_EQ(c.pages->ItemByIndex(2), nullptr);
    }
}

TEST(WordDocOtherPlanElements, AContainerOfPagesLoadsEachAndALonePageNone)
{
    StoreFixture fixture;
    const auto pages = fixture.store.Appendix();
    // Three pages in a container give three pairs of "add" and "save". The lone page loaded after
    // them is not accepted by the collection itself, so the count stays at 3.
    pages->Deserialize(u"<appendix><planstringitem id=\"40000000000000000000000000000005\"><title>A</title>"
                       "</planstringitem><planstringitem id=\"40000000000000000000000000000006\"><title>B</title>"
                       "</planstringitem><planstringitem id=\"40000000000000000000000000000007\"><title>C</title>"
                       "</planstringitem></appendix>"_s);
    EXPECT_EQ(pages->Count(), 3);
    EXPECT_EQ(fixture.actions, (QStringList{u"add"_s, u"save"_s, u"add"_s, u"save"_s, u"add"_s, u"save"_s}));
    pages->Deserialize(u"<planstringitem id=\"40000000000000000000000000000008\"><title>D</title></planstringitem>"_s);
    EXPECT_EQ(pages->Count(), 3);
    // Removing what is not there still tells the plan, with no item.
    fixture.actions.clear();
    fixture.store.setIsDirty(false);
    pages->Remove(u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"_s);
    EXPECT_TRUE(fixture.store.IsDirty());
    EXPECT_EQ(fixture.actions, QStringList{u"remove(none)"_s});
}

TEST(WordDocTreecharts, TheKeyPrefixOfTheInitTextChoosesPyramidsOrOrgCharts)
{
    StoreFixture fixture;
    const struct
    {
        const char* init;
        NodeTypeEnum type;
    } cases[] = {
        {"<init><keyprefix>WxnPyram</keyprefix></init>", nodeStrategyPyramid},
        {"<init><keyprefix>WXNPYRAM</keyprefix></init>", nodeStrategyPyramid},
        {"<init><keyprefix>WxnOrgCh</keyprefix></init>", nodeOrgChart},
    };
    // The second row shows that the prefix is compared without regard to letter case. A text
    // without a keyprefix element is refused with an exception, so a collection is not left
    // guessing its node type.
    for (const auto& c : cases) {
        WordDocTreecharts charts;
        charts.Init(&fixture.store, fixture.document, 103, QString::fromUtf8(c.init));
        EXPECT_EQ(charts.nodeType(), c.type) << c.init;
    }
    WordDocTreecharts broken;
    EXPECT_THROW(broken.Init(&fixture.store, fixture.document, 103, u"<init/>"_s), com::ComError);
}

// A plan kept in a document carries its plan settings and its workbook in a part of the document of its own: a plan
// opened from the written file answers with them, and the document's other parts stay as they were.
TEST(WordDocData, PlanSettingsAndTheWorkbookRideInTheDocumentAndComeBackWithIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"kept.docx"_s);
    const QByteArray other("<notes xmlns=\"urn:example\">kept</notes>");
    const QByteArray workbook("PK\x03\x04 workbook bytes \x00\xff", 24);
    {
        // The scope ends the life of the first plan and its document before the file is opened
        // again. Whatever the second plan answers must then have come from the file.
        PlanData plan;
        auto document = std::make_shared<WordDocument>();
        // A part that has nothing to do with the plan, put in first. It has to come through both
        // saves unchanged and still stand in first place.
        document->setCustomXmlParts({other});
        plan.setDocument(QVariant::fromValue(document));
        // A bare pointer to the store the plan holds, valid as long as the plan keeps that store.
        // The cast is needed for the workbook calls, which are made here on WordDocData.
        auto* store = dynamic_cast<WordDocData*>(plan.Data().get());
        ASSERT_NE(store, nullptr);
        store->Deserialize(u"<plansettings><setting id=\"PlanTitle\"><type>8</type><value>Harbour &amp; Co</value>"
                           "</setting><setting id=\"Inventory\"><type>11</type><value>True</value></setting>"
                           "</plansettings>"_s);
        ASSERT_NE(store->PlanSettings()->Add(u"StartingMonth"_s, 4), nullptr);
        ASSERT_NE(store->OtherSettings()->Add(prefPrinting, u"papersize"_s, u"A4"_s), nullptr);
        store->setCarriedWorkbook(workbook);
        plan.SavePlan(path);
    }
    // check_docstore_files.sh has LibreOffice save the document again.
    if (const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES"); !samples.isEmpty())
        QFile::copy(path, samples + u"/docstore-settings.docx"_s);
    PlanData again;
    ASSERT_TRUE(again.OpenPlan(path));
    const auto settings = again.Data()->PlanSettings();
    // Two settings came from the XML and one from Add, which makes three. The paper size belongs
    // to the other settings and is not counted here.
    ASSERT_EQ(settings->Count(), 3);
    // The type number decides the kind of value read back: with type 8 the value is text, with
    // type 11 the word True becomes a boolean. The escaped ampersand of the XML returns as a plain
    // one.
    EXPECT_EQ(settings->Item(u"PlanTitle"_s)->Value(), QVariant(u"Harbour & Co"_s));
    EXPECT_EQ(settings->Item(u"Inventory"_s)->Value(), QVariant(true));
    EXPECT_EQ(settings->Item(u"StartingMonth"_s)->Value().toInt(), 4);
    const auto paper = again.Data()->OtherSettings()->Item(prefPrinting, u"papersize"_s);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->Value(), QVariant(u"A4"_s));
    EXPECT_EQ(dynamic_cast<WordDocData*>(again.Data().get())->CarriedWorkbook(), workbook);

    // A change made after opening is written into the same part, beside the other one.
    settings->Add(u"StartingMonth"_s, 7);
    again.SavePlan(path);
    // The file is read without a plan to see its raw parts. Two are expected, the foreign one and
    // the plan's own; a third would mean that the second save had added a part instead of
    // rewriting the first.
    platform::wordproc::DocxReader reader;
    const std::optional<WordDocument> read = reader.load(path);
    ASSERT_TRUE(read) << reader.error().toStdString();
    ASSERT_EQ(read->customXmlParts().size(), 2);
    EXPECT_EQ(read->customXmlParts().first(), other);
    PlanData third;
    ASSERT_TRUE(third.OpenPlan(path));
    EXPECT_EQ(third.Data()->PlanSettings()->Item(u"StartingMonth"_s)->Value().toInt(), 7);
}

// A document that carries no settings, as one written elsewhere, takes new settings; until it holds some it gains
// no part.
TEST(WordDocData, ADocumentWithoutSettingsTakesNewOnesAndGainsAPartOnlyWithThem)
{
    StoreFixture fixture;
    // Writing with nothing to carry must leave the document as it was, so merely opening and
    // saving a plain document does not add a part to it.
    fixture.store.KeepPlanPart();
    EXPECT_TRUE(fixture.document->customXmlParts().isEmpty());
    EXPECT_TRUE(fixture.store.CarriedWorkbook().isEmpty());
    EXPECT_EQ(fixture.store.PlanSettings()->Count(), 0);

    const auto added = fixture.store.PlanSettings()->Add(u"StartingYear"_s, 2027);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(fixture.store.PlanSettings()->Item(u"StartingYear"_s)->Value().toInt(), 2027);
    // Adding the setting changes what the store answers at once, and the part is looked for after
    // this call has written it.
    fixture.store.KeepPlanPart();
    ASSERT_EQ(fixture.document->customXmlParts().size(), 1);
    EXPECT_TRUE(fixture.document->customXmlParts().first().contains("<setting id=\"StartingYear\">"));

    // An option alone is something to carry too.
    StoreFixture options;
    // The value is false on purpose: an option counts as something to carry because it was set,
    // not because it is switched on.
    ASSERT_NE(options.store.OtherSettings()->Add(prefTables, u"showgridlines"_s, false), nullptr);
    options.store.KeepPlanPart();
    ASSERT_EQ(options.document->customXmlParts().size(), 1);
    EXPECT_TRUE(options.document->customXmlParts().first().contains("<tablesettings><setting id=\"showgridlines\">"));
}

TEST(WordDocEmptyCollections, PlanSettingsAndTaskStatusesKeepNothing)
{
    WordDocPlanSettings planSettings;
    // The setter accepts the value and the getter still says false, so code that sets this option
    // on such a plan must not rely on reading it back.
    planSettings.setUseAutoContentUpdate(true);
    EXPECT_FALSE(planSettings.UseAutoContentUpdate());
    WordDocStatuses statuses;
    // Held in a variable so that it can be compared after the call: the statuses return an invalid
    // variant and leave the argument as it was.
    QVariant argument = 5;
    EXPECT_FALSE(statuses.SaveTaskStatuses(argument).isValid());
    EXPECT_EQ(argument, QVariant(5));
}

} // namespace
