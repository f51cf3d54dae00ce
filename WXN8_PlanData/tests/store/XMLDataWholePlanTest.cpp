/*
 * Tests reading and writing of a complete plan as one text, mostly through PlanData and its Data()
 * object. Plans come from fixture files or from a text written to a temporary folder; they are
 * serialized, read into another plan, or given single elements, and the results are compared as
 * text, as section names or as item counts. Separate fixtures listen to the plan's progress
 * signal, connected after the plan is open so that opening does not count. A recording collection
 * takes the place of the tree chart collections to show which one the reader chose. The last test
 * compares the command-line tool's output with the same text made in process.
 */
#include "PlanTestSupport.h"

#include "WXN8_PlanData/interfaces/IAppData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLData.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include "platform/com/FakeClock.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::plantool;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testsupport::fixture;

namespace {

/** The text without what changes by design: the date of writing, and the last-saved id a table gets when read. */
QString withoutFreshValues(QString text)
{
    static const QRegularExpression createDate(QStringLiteral("<createdate>[^<]*</createdate>"));
    static const QRegularExpression lastSavedId(QStringLiteral("<lastsavedid>[^<]*</lastsavedid>"));
    // The elements are emptied, not removed, so a text that lacks one of them still compares as
    // different.
    return text.replace(createDate, QStringLiteral("<createdate/>"))
        .replace(lastSavedId, QStringLiteral("<lastsavedid/>"));
}

/** The plan text written as "plan.xml" in the folder; its path. */
QString writtenPlan(const QTemporaryDir& folder, const QString& text)
{
    // The file lives in the caller's temporary folder, which is deleted with its QTemporaryDir;
    // the caller must keep that object until the plan has been opened. A second call with the same
    // folder overwrites the first plan.
    const QString path = folder.filePath(QStringLiteral("plan.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // The QFile is closed when it goes out of scope here, so the text is on disk before the caller
    // opens the path.
    return path;
}

QStringList wholePlanChildNames(const QString& text)
{
    // Parsing the text again also checks that it is well formed. Layout text and comments between
    // sections are left out of the names.
    XmlDocument document;
    EXPECT_TRUE(document.loadXML(text));
    QStringList names;
    for (XmlNode child = document.documentElement().firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            names << child.nodeName();
    }
    return names;
}

/** Records the items handed to it; stands for a tree chart collection. */
class RecordingTreeCharts : public IcolTreeCharts
{
public:
    std::shared_ptr<TreechartItem> Item(const QVariant&) override { return nullptr; }
    std::shared_ptr<TreechartItem> ItemByIndex(qint32) override { return nullptr; }
    qint32 Count() override { return 0; }
    bool Exists(const QString&) override { return false; }
    QString Serialize(qint32, qint16, const QString&) override { return QString(); }
    DeserXMLStatus Deserialize(const QVariant& SerialData) override
    {
        // The reader has to hand over an element node; a value holding anything else would turn
        // into an empty node here.
        const XmlNode element = SerialData.value<XmlNode>();
        // One entry is the element name and its id, such as treechartitem:A, so the list shows
        // both what arrived and in which order.
        read << element.nodeName() + QLatin1Char(':') + element.attribute(QStringLiteral("id"));
        return dxmlOK;
    }
    std::shared_ptr<TreechartItem> Add(const QVariant&, const QVariant&, const QVariant&, bool) override
    {
        return nullptr;
    }
    void Remove(const QVariant&) override {}
    QString GetUniqueTitle(const QString& ProposedTitle, const QString&) override { return ProposedTitle; }
    void RemoveAllData() override {}
    QVariant NewEnum() override { return QVariant(); }
    std::shared_ptr<SyncItem> Sync() override { return nullptr; }
    void Save(std::shared_ptr<TreechartItem>&) override {}

    QStringList read;
};

// One plan type: a filled plan, an empty plan of the same type to read it into, and the section
// name in which the two types differ.
struct RoundTrip
{
    const char* name;
    const char* plan;
    const char* empty;
    const char* relationships; // the relationships child this plan type writes
};

const RoundTrip kRoundTrips[] = {
    {"Version8", "wholeplan/plan-103.xml", "wholeplan/empty-103.xml", "relationshipGroups"},
    {"Version6", "wholeplan/plan-101.xml", "wholeplan/empty-101.xml", "relationships"},
};

class WholePlanRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(WholePlanRoundTrip, TextReadIntoAnEmptyPlanIsWrittenAgainUnchanged)
{
    const RoundTrip& c = GetParam();
    PlanData planA;
    ASSERT_TRUE(planA.OpenPlan(fixture(QString::fromUtf8(c.plan))));
    // Text A comes from the filled plan, goes into the empty plan B, and is written again as text
    // B. Whatever the reader drops or reorders shows up as a difference between the two.
    const QString textA = planA.Data()->Serialize();

    PlanData planB;
    ASSERT_TRUE(planB.OpenPlan(fixture(QString::fromUtf8(c.empty))));
    // A copy keeps the items' modification times.
    planB.Data()->setUseAutoLastModified(false);
    // The reader gives this status even when the content arrives, so it says nothing about how
    // much was read; the comparison of the texts does that.
    EXPECT_EQ(planB.Data()->Deserialize(textA), dxmlFailed);
    const QString textB = planB.Data()->Serialize();

    // As std::string, a mismatch is printed by the test framework as readable text.
    EXPECT_EQ(withoutFreshValues(textB).toStdString(), withoutFreshValues(textA).toStdString());
    // The order is part of the format being tested, so a new section needs its place in this list.
    EXPECT_EQ(wholePlanChildNames(textA),
              (QStringList{"createdate",
                           "plansettings",
                           "othersettings",
                           QString::fromUtf8(c.relationships),
                           "coverpage",
                           "legalpage",
                           "topics",
                           "tables",
                           "charts",
                           "organizationalcharts",
                           "strategypyramids",
                           "miscplanelements",
                           "blobs",
                           "tasks",
                           "tableofcontents",
                           "appendix",
                           "appdata"}));
    // Something of every kind made the trip.
    for (const char* id : {"PlanTitle",
                           "ShowNotes",
                           "\"TB1\" type=\"table\"",
                           "CP1",
                           "LP1",
                           "\"T2\"",
                           "TB1",
                           "M1",
                           "LOGO1",
                           "<status>-1</status>",
                           "TOC1",
                           "AP1",
                           "\"C1\"",
                           "\"OC1\"",
                           "\"SP1\""})
        EXPECT_TRUE(textB.contains(QString::fromUtf8(id))) << id;
    // Reminders are not part of the written plan text, which is why the list above has no section
    // for them.
    EXPECT_FALSE(textA.contains(QStringLiteral("reminder")));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Fixtures, WholePlanRoundTrip, ::testing::ValuesIn(kRoundTrips), testsupport::CaseName{});

// The ver and product put on the root of an input file, and the root start tag expected when that
// plan is written.
struct XMLDataWholePlanRootCase
{
    const char* name;
    const char* ver;
    const char* product;
    const char* startTag;
};

// The version is normalized, not copied: 7.1 is written as 7.00.00 and 6 as 6.00.xx. Known
// products come out in lower case, and an unknown one leaves the attribute empty without stopping
// the plan from opening.
const XMLDataWholePlanRootCase kRootCases[] = {
    {"Version8Vzt", "8.00.00", "VZT", "<plandata ver=\"8.00.00\" product=\"vzt\">"},
    {"Version7Rzk", "7.1", "rzk", "<plandata ver=\"7.00.00\" product=\"rzk\">"},
    {"Version6Kvr", "6", "KVR", "<plandata ver=\"6.00.xx\" product=\"kvr\">"},
    {"UnknownProductIsEmpty", "8.00.00", "XYZ", "<plandata ver=\"8.00.00\" product=\"\">"},
};

class WholePlanRoot : public ::testing::TestWithParam<XMLDataWholePlanRootCase>
{
};

TEST_P(WholePlanRoot, FollowsTypeAndProduct)
{
    const XMLDataWholePlanRootCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = writtenPlan(folder, QStringLiteral("<plandata ver=\"%1\" product=\"%2\"/>").arg(c.ver, c.product));
    // Fixes the date that goes into createdate, and stays in scope until the text is written. One
    // minute before midnight, a shift of the time would show as another day.
    com::FakeClock clock{2024, 1, 31, 23, 59};
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(path));
    const QStringList lines = plan.Data()->Serialize().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QString::fromUtf8(c.startTag));
    // Month first, without leading zeros.
    EXPECT_EQ(lines.at(1), "\t<createdate>1/31/2024</createdate>");
    EXPECT_EQ(lines.last(), "</plandata>");
}

INSTANTIATE_TEST_SUITE_P(Types, WholePlanRoot, ::testing::ValuesIn(kRootCases), testsupport::CaseName{});

TEST(WholePlanText, StoreOfNoPlanTypeWritesOnlyTheCommonSections)
{
    XmlDocument document;
    // The reminders section is there to show that it is not carried into the text.
    ASSERT_TRUE(document.loadXML(QStringLiteral("<plandata><reminders/></plandata>")));
    XMLData store;
    // The store is bound without a plan, so no plan type selects further sections, and
    // relationships is the name used for the relationship data.
    store.Init(nullptr, document.documentElement());
    const QString text = store.Serialize();
    EXPECT_TRUE(text.startsWith("<plandata ver=\"\" product=\"\">\r\n"));
    // Without an active table set the tables and charts cannot be read and are left out.
    EXPECT_EQ(wholePlanChildNames(text),
              (QStringList{"createdate", "plansettings", "relationships", "coverpage", "legalpage", "topics"}));
}

// The body is placed directly under the root of a plan; afterwards the section must be among the
// written names and the expected piece must occur in the text.
struct SectionCase
{
    const char* name;
    const char* body;
    const char* section;
    const char* expected;
};

// A comment node must not end or disturb the reading of items: T1 follows one directly, and B2
// comes after one that separates it from B1. The remaining rows hold nothing but line breaks and
// tabs, and the section is still written, with a start tag of its own.
const SectionCase kSectionCases[] = {
    {"CommentBeforeATopic",
     "<topics><!-- kept out --><topicitem id=\"T1\"><title>Summary</title></topicitem></topics>",
     "topics",
     "<topicitem id=\"T1\">"},
    {"CommentBetweenPictures",
     "<blobs><blobitem id=\"B1\"><extension>txt</extension></blobitem><!-- c --><blobitem id=\"B2\"/></blobs>",
     "blobs",
     "<blobitem id=\"B2\">"},
    {"TopicsOfLayoutOnly", "<topics>\r\n\t\t</topics>", "topics", "<topics>"},
    {"BlobsOfLayoutOnly", "<blobs>\r\n\t</blobs>", "blobs", "<blobs>"},
    {"TasksOfLayoutOnly", "<tasks>\n\t\t\n</tasks>", "tasks", "<tasks>"},
};

class WholePlanSection : public ::testing::TestWithParam<SectionCase>
{
};

TEST_P(WholePlanSection, IsWrittenWithItsItems)
{
    const SectionCase& c = GetParam();
    QTemporaryDir folder;
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(
        writtenPlan(folder, "<plandata ver=\"8.00.00\" product=\"VZT\">\r\n\t" + QString::fromUtf8(c.body) + "\r\n</plandata>")));
    const QString text = plan.Data()->Serialize();
    EXPECT_TRUE(wholePlanChildNames(text).contains(QString::fromUtf8(c.section))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.expected))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sections, WholePlanSection, ::testing::ValuesIn(kSectionCases), testsupport::CaseName{});

class WholePlanProgress : public ::testing::Test
{
protected:
    void open(const char* name)
    {
        ASSERT_TRUE(plan.OpenPlan(fixture(QString::fromUtf8(name))));
        // Connected after opening, so the lists hold the reports of the later read or write alone.
        // The signal is taken from the plan, which passes on what its store reports.
        QObject::connect(&plan, &PlanData::progressBarChange, [this](qint16 percent, const QString& description) {
            percents << percent;
            descriptions << description;
        });
    }

    PlanData plan;
    QList<qint16> percents;
    QStringList descriptions;
};

TEST_F(WholePlanProgress, WriterReachesAHundredAndEndsWithMinusOne)
{
    open("wholeplan/plan-103.xml");
    plan.Data()->Serialize();
    // Must stop the test here, because last() and the dereferenced maximum below need at least one
    // entry.
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), -1);
    EXPECT_EQ(descriptions.last(), "");
    EXPECT_EQ(*std::max_element(percents.begin(), percents.end()), 100);
    // The closing -1 is left out of the range, since it would break the rising order.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end() - 1));
}

TEST_F(WholePlanProgress, BlobsCountTowardsTheTotalAndAreReported)
{
    open("wholeplan/blobs-only.xml");
    plan.Data()->Serialize();
    EXPECT_EQ(percents, (QList<qint16>{33, 100, -1}));
}

TEST_F(WholePlanProgress, ReaderReportsTheShareOfChildNodesRead)
{
    open("wholeplan/empty-103.xml");
    const QString text = "<plandata><createdate>1/1/2024</createdate><topics><topicitem id=\"N1\"/></topics>"
                         "<appdata><injected/></appdata><plansettings/></plandata>";
    EXPECT_EQ(plan.Data()->Deserialize(text), dxmlFailed);
    // Four children give 25 for each. The share counts child nodes and not what was taken from
    // them: appdata has its step although its content does not reach the plan, as the last check
    // shows.
    EXPECT_EQ(percents, (QList<qint16>{25, 50, 75, 100, -1}));
    EXPECT_EQ(descriptions, (QStringList{"deserialize", "deserialize", "deserialize", "deserialize", ""}));
    EXPECT_EQ(plan.Data()->Topics()->Count(), 1);
    EXPECT_FALSE(plan.Data()->AppData()->Serialize().contains(QStringLiteral("injected")));
}

TEST_F(WholePlanProgress, ReaderCountsTextNodesToo)
{
    open("wholeplan/empty-103.xml");
    plan.Data()->Deserialize(QString("<plandata>a<!--b--><topics/></plandata>"));
    // The text a, the comment b and the topics element are three child nodes, so each is worth a
    // third, cut to a whole number.
    EXPECT_EQ(percents, (QList<qint16>{33, 66, 100, -1}));
}

// Starts each test from an empty plan, so an item count afterwards tells exactly what the reader
// took in.
class WholePlanReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plan.OpenPlan(fixture(QStringLiteral("wholeplan/empty-103.xml"))));
        data = plan.Data();
        // Qt lets a slot take fewer arguments than the signal sends; the description is not needed
        // here.
        QObject::connect(&plan, &PlanData::progressBarChange, [this](qint16 percent) { percents << percent; });
    }

    PlanData plan;
    std::shared_ptr<IData> data;
    QList<qint16> percents;
};

TEST_F(WholePlanReader, ArgumentsThatAreNoElementReadNothing)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(QStringLiteral("<topics><topicitem id=\"X\"/></topics>")));
    // A number, a document where its root element is wanted, a text with an unclosed topicitem,
    // and an empty node, because the topicitem has no child to return.
    const QVariant arguments[] = {QVariant(42),
                                  QVariant::fromValue(document),
                                  QVariant(QStringLiteral("<topics><topicitem id=\"X\"></topics>")),
                                  QVariant::fromValue(document.documentElement().firstChild().firstChild())};
    for (const QVariant& argument : arguments) {
        // Reset in each round, so every refused argument has to set the flag again by itself.
        data->setIsDirty(false);
        EXPECT_EQ(data->Deserialize(argument), dxmlBadArgument) << argument.typeName();
        EXPECT_TRUE(data->IsDirty());
    }
    EXPECT_EQ(data->Topics()->Count(), 0);
    // Refusal comes before any progress is reported, so not even the closing -1 is sent.
    EXPECT_TRUE(percents.isEmpty());
}

TEST_F(WholePlanReader, SingleItemIsRoutedAloneWithoutProgress)
{
    // The root is no plandata, so it is read as a single item. There are no sections to count and
    // no progress is sent.
    EXPECT_EQ(data->Deserialize(QString("<topicitem id=\"N1\"><title>New</title></topicitem>")), dxmlFailed);
    EXPECT_EQ(data->Topics()->Count(), 1);
    EXPECT_TRUE(percents.isEmpty());
}

TEST_F(WholePlanReader, ElementIsReadInPlace)
{
    XmlDocument other;
    // The element belongs to a different document than the plan, and is passed as a node instead
    // of as text.
    ASSERT_TRUE(other.loadXML(QStringLiteral("<plandata><topics><topicitem id=\"N1\"/></topics></plandata>")));
    EXPECT_EQ(data->Deserialize(QVariant::fromValue(other.documentElement())), dxmlFailed);
    EXPECT_EQ(data->Topics()->Count(), 1);
}

TEST_F(WholePlanReader, TaskContainerGivenAloneIsAHolderOfUnroutedItems)
{
    // Given alone, tasks is not treated as a section: its children are tried one at a time as
    // single items, and a taskitem has no route of its own. Inside a plandata root the same
    // element is read as the task section and the count becomes 1.
    data->Deserialize(QString("<tasks><taskitem id=\"T1\"><status>-1</status></taskitem></tasks>"));
    EXPECT_EQ(data->TaskStatuses()->Count(), 0);
    data->Deserialize(
        QString("<plandata><tasks><taskitem id=\"T1\"><status>-1</status></taskitem></tasks></plandata>"));
    EXPECT_EQ(data->TaskStatuses()->Count(), 1);
}

TEST_F(WholePlanReader, NamesAreComparedWithTheirCase)
{
    // Inside a plandata root the section name must match exactly, so Topics is passed over
    // together with its item.
    data->Deserialize(QString("<plandata><Topics><topicitem id=\"N1\"/></Topics></plandata>"));
    EXPECT_EQ(data->Topics()->Count(), 0);
    // Given alone, the unknown name is only a holder whose children are tried one by one. The
    // topicitem has a route, so it is read this time.
    data->Deserialize(QString("<Topics><topicitem id=\"N1\"/></Topics>"));
    EXPECT_EQ(data->Topics()->Count(), 1);
}

TEST_F(WholePlanReader, TreeChartItemsReachThePlansTreeChartCollections)
{
    // Type 16 goes to the strategy pyramids and type 15 to the organizational charts.
    data->Deserialize(QString("<treechartitem id=\"P\"><title>Growth</title><type>16</type></treechartitem>"));
    data->Deserialize(QString("<treechartitem id=\"O\"><title>Team</title><type>15</type></treechartitem>"));
    EXPECT_NE(data->StrategyPyramids()->Item("P"), nullptr);
    EXPECT_NE(data->OrgCharts()->Item("O"), nullptr);
    EXPECT_EQ(data->StrategyPyramids()->Count(), 1);
    EXPECT_EQ(data->OrgCharts()->Count(), 1);
}

TEST_F(WholePlanReader, TreeChartItemGoesByItsTypeNumber)
{
    auto orgCharts = std::make_shared<RecordingTreeCharts>();
    auto pyramids = std::make_shared<RecordingTreeCharts>();
    // Both collections are replaced before anything is read, so each routed element ends in one of
    // the two lists.
    data->setOrgCharts(orgCharts);
    data->setStrategyPyramids(pyramids);
    // Only 16 leads to the pyramids; everything else, including no type at all, goes to the
    // organizational charts. In C the number is 16.5 and does not match. In E the leading number
    // of the first type counts, past the blank and despite the word behind it, and the second type
    // is ignored. In F the type sits inside the title and is not the item's own.
    const QString items[] = {
        "<treechartitem id=\"A\"><type>16</type></treechartitem>",
        "<treechartitem id=\"B\"><type>15</type></treechartitem>",
        "<treechartitem id=\"C\"><type>16.5</type></treechartitem>",
        "<treechartitem id=\"D\"><title>no type</title></treechartitem>",
        "<treechartitem id=\"E\"><type> 16 pyramid</type><type>15</type></treechartitem>",
        "<treechartitem id=\"F\"><title><type>16</type></title></treechartitem>",
    };
    for (const QString& item : items)
        data->Deserialize(item);
    // Whole sections are routed by their element name, so G and H need no type.
    data->Deserialize(QString("<plandata><organizationalcharts id=\"G\"/><strategypyramids id=\"H\"/></plandata>"));
    EXPECT_EQ(pyramids->read, (QStringList{"treechartitem:A", "treechartitem:E", "strategypyramids:H"}));
    EXPECT_EQ(
        orgCharts->read,
        (QStringList{
            "treechartitem:B", "treechartitem:C", "treechartitem:D", "treechartitem:F", "organizationalcharts:G"}));
}

TEST(WholePlanTool, SerializePrintsTheWholePlanText)
{
    const plantest::ToolRun run = plantool({"serialize", fixture("wholeplan/plan-103.xml")});
    EXPECT_EQ(run.status, 0);
    const QString& out = run.out;
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(fixture("wholeplan/plan-103.xml")));
    // The tool ends its output with one line break, hence the added one. Tool and test write at
    // different moments, so the values that change with each run are blanked on both sides.
    EXPECT_EQ(withoutFreshValues(out).toStdString(), withoutFreshValues(plan.Data()->Serialize() + "\n").toStdString());

    // A refused file gives status 1 and a message on the error stream, and leaves standard output
    // empty, so a caller that redirects the output gets no partial plan.
    const plantest::ToolRun refused = plantool({"serialize", fixture("no-plandata.xml")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains("Unknown XML file"));
}

} // namespace
