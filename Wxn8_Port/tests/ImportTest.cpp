// The engine on two real plans: what it proposes for each source item, and what applying writes.

#include "PortTestSupport.h"

#include "Wxn8_Port/document/PlanItems.h"
#include "Wxn8_Port/engine/Import.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using namespace porttest;
using namespace Wxn8_Port;

/** An engine from the source fixture plan into the target fixture plan, its events recorded. */
struct Job
{
    // Connects the recorders before any test calls Init(), so no event of the run is missed. The
    // lambdas hold the address of this object, which therefore has to stay where it was made.
    Job()
    {
        engine.setSourcePlandata(source.plan);
        engine.setTargetPlandata(target.plan);
        engine.setLocaleID(QStringLiteral("en-us"));
        // The request itself is recorded in every case. The document is filled only when the test
        // has set a map; left alone, it stays empty and the engine works without one. The map is
        // read when the signal arrives, so a test may set it after building the job.
        QObject::connect(&engine, &Import::getAppDataXML, [this](QString& name, platform::xml::XmlDocument& document) {
            events.append(QStringLiteral("map ") + name);
            if (!map.isEmpty())
                document.loadXML(map);
        });
        QObject::connect(&engine, &Import::beforeImport, [this] { events.append(QStringLiteral("before")); });
        QObject::connect(&engine, &Import::afterImport, [this] { events.append(QStringLiteral("after")); });
        // Both numbers and the caption go into one string, for example "progress 25 50 Import", so
        // values and order can be compared in one list.
        QObject::connect(&engine, &Import::progressBar, [this](qint32& first, qint32& second, QString& caption) {
            events.append(QStringLiteral("progress %1 %2 %3").arg(first).arg(second).arg(caption));
        });
        QObject::connect(&engine, &Import::beforeAddAsNew, [this](Import::Entry& entry) {
            events.append(QStringLiteral("add ") + entry->SourceItem()->ID());
        });
        QObject::connect(&engine, &Import::beforeOverwrite, [this](Import::Entry& entry) {
            events.append(QStringLiteral("overwrite ") + entry->SourceItem()->ID());
        });
    }
    // Members are destroyed in reverse order, so the engine goes before the two plans it was
    // given.
    PlanCopy source{QStringLiteral("source-plan.xml")};
    PlanCopy target{QStringLiteral("target-plan.xml")};
    Import engine;
    QString map;
    QStringList events;
};

// The expected proposal for one source item. The reason is a key into the "import-reasons" texts,
// not the text shown to the user.
struct Decision
{
    const char* name;
    QString sourceId;
    bool import, addAsNew, allowMap, allowAdd;
    QString targetId;
    const char* reason; // "" for none
};

// In these rows an item found in the target's outline is imported onto the same id. A topic the
// target lacks, or a table the user added, is imported as new instead. An item the target holds
// outside its outline is not imported, but the topic may still be added by choice while the chart
// may not. Mapping is open only to the two topics that are imported.
const Decision kDecisions[] = {
    {"TopicInTheTargetOutline", id(1, 100), true, false, true, true, id(1, 100), "tpc-targetQualified"},
    {"TopicTheTargetHoldsOutsideItsOutline", id(1, 120), false, false, false, true, "", "tpc-targetUnqualified"},
    {"TopicTheTargetLacks", id(1, 900), true, true, true, true, "", "tpc-targetAddAsNew"},
    {"TableInTheTargetOutline",
     id(2, 100),
     true,
     false,
     false,
     false,
     id(2, 100),
     "tbl-cht-pyr-org-lgl-cvr-targetTrue"},
    {"TableAddedByTheUser", id(2, 900), true, true, false, true, "", "tbl-cht-pyr-org-lgl-cvr-AddedByUser"},
    {"ChartTheTargetHoldsOutsideItsOutline", id(3, 100), false, false, false, false, "", "targetTrue-unqualified"},
    {"ChartTheTargetLacks", id(3, 200), false, false, false, false, "", "tbl-cht-pyr-org-lgl-cvr-targetFalse"},
    {"CoverPageInTheTargetOutline",
     id(4, 1),
     true,
     false,
     false,
     false,
     id(4, 1),
     "tbl-cht-pyr-org-lgl-cvr-targetTrue"},
    {"TableOfContents", id(4, 3), false, false, false, true, "", ""},
};

class PopulateItems : public testing::TestWithParam<Decision>
{
};

// Each case populates the whole list again and looks at one entry. Items that are not proposed for
// import have entries too, so the lookup by source id finds something for every row.
TEST_P(PopulateItems, DecidesEachSourceItem)
{
    const Decision& d = GetParam();
    Job job;
    job.engine.Init();
    job.engine.PopulateItems();
    const auto entry = job.engine.Items()->Item(d.sourceId);
    EXPECT_EQ(entry->Import(), d.import);
    EXPECT_EQ(entry->AddAsNew(), d.addAsNew);
    EXPECT_EQ(entry->AllowMap(), d.allowMap);
    EXPECT_EQ(entry->AllowAdd(), d.allowAdd);
    // An entry without a target gives a null string and the row an empty one; Qt treats the two as
    // equal.
    EXPECT_EQ(entry->TargetItem() ? entry->TargetItem()->ID() : QString(), d.targetId);
    // *d.reason is the first character, which is zero for "". Such a row expects no text at all
    // and skips the lookup.
    EXPECT_EQ(entry->Reason(),
              *d.reason ? portText(QStringLiteral("import-reasons"), QString::fromUtf8(d.reason)) : QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, PopulateItems, testing::ValuesIn(kDecisions), testsupport::CaseName{});

// Without a map, topic 120 gets no target and is not imported, as the table above shows. With a
// map row from 120 to 300 it gets topic 300 as its target and is marked for import.
TEST(Import, TheMapFileOfTheSourceEditionRedirectsATarget)
{
    Job job;
    job.map = QStringLiteral("<maps><map source=\"%1\" target=\"%2\"/></maps>").arg(id(1, 120), id(1, 300));
    job.engine.Init();
    EXPECT_EQ(job.engine.SourceEditionID(), QStringLiteral("SBP8"));
    job.engine.PopulateItems();
    // The full list is compared, so the map is asked for exactly once and neither Init() nor
    // PopulateItems() raises another recorded event.
    EXPECT_EQ(job.events, QStringList{QStringLiteral("map Import\\sbp88.xml")});
    const auto mapped = job.engine.Items()->Item(id(1, 120));
    ASSERT_TRUE(mapped->TargetItem());
    EXPECT_EQ(mapped->TargetItem()->ID(), id(1, 300));
    EXPECT_TRUE(mapped->Import());
    // Items the map does not name look for their own id.
    EXPECT_EQ(job.engine.Items()->Item(id(1, 100))->TargetItem()->ID(), id(1, 100));
}

TEST(Import, VersionDigitsOfPlanTypes)
{
    // From 99 to 103 the digit is the type less 95, so 99 gives 4 and 103 gives 8. Outside that
    // range there is no digit: 104 gives 0, not 9.
    const QList<std::pair<qint32, int>> digits{{99, 4}, {100, 5}, {101, 6}, {102, 7}, {103, 8}, {104, 0}, {0, 0}};
    for (const auto& [type, digit] : digits)
        EXPECT_EQ(Import::versionDigit(type), digit) << type;
}

// The offered choices are the numbers 0 and 1. A row made from a source id alone still has a
// TargetID item, which is empty.
TEST(Import, AMapRowHoldsBothIdsAndTheTwoChoices)
{
    const auto row = Import::AddMapRow(QStringLiteral("S1"), QStringLiteral("T1"));
    ASSERT_EQ(row.count(), 3);
    EXPECT_EQ(row.item(QStringLiteral("sourceid")).toString(), QStringLiteral("S1"));
    EXPECT_EQ(row.item(QStringLiteral("TargetID")).toString(), QStringLiteral("T1"));
    EXPECT_EQ(row.item(QStringLiteral("TargetList")).toList(), (QVariantList{0, 1}));
    EXPECT_TRUE(Import::AddMapRow(QStringLiteral("S2")).item(QStringLiteral("TargetID")).toString().isEmpty());
}

// setProperty() returns true only for a property the class declares; an unknown name would be
// stored as a dynamic one and return false. The assertion therefore checks the names as well as
// the values.
TEST(Import, ThePlansTypesAndProductsAreKeptByName)
{
    Import engine;
    const char* const names[] = {"SourcePlanType", "TargetPlanType", "SourcePlanProduct", "TargetPlanProduct"};
    qint32 value = 100;
    for (const char* name : names) {
        // Read before anything is set, to show the starting value of 0.
        EXPECT_EQ(engine.property(name).toInt(), 0) << name;
        // The value goes up before use, so the four properties get 101 to 104. With four different
        // numbers, a getter that reads its neighbour's value shows up below.
        ASSERT_TRUE(engine.setProperty(name, ++value)) << name;
    }
    EXPECT_EQ(engine.SourcePlanType(), 101);
    EXPECT_EQ(engine.TargetPlanType(), 102);
    EXPECT_EQ(engine.SourcePlanProduct(), 103);
    EXPECT_EQ(engine.TargetPlanProduct(), 104);
}

// Runs the proposals unchanged and checks the three outcomes: items written over, items left alone
// and items added.
TEST(Import, ApplyingWritesOverwritesAndNewItemsIntoTheTarget)
{
    Job job;
    job.engine.Init();
    job.engine.PopulateItems();
    ScriptedUser user;
    EXPECT_TRUE(job.engine.ApplyItems());

    PlanCopy& target = job.target;
    // Overwritten: the source's content under the target's id and title.
    EXPECT_TRUE(target.itemXml(id(1, 100)).contains(QStringLiteral("We bake bread for the harbour.")));
    // The text comes from the source, but the title stays the target's own.
    EXPECT_EQ(target.title(id(1, 100)), QStringLiteral("Summary"));
    EXPECT_TRUE(target.itemXml(id(2, 100)).contains(QStringLiteral("18000")));
    EXPECT_TRUE(target.itemXml(id(4, 1)).contains(QStringLiteral("Harbour Street Bakery")));
    // Not imported: untouched.
    EXPECT_TRUE(target.itemXml(id(1, 120)).contains(QStringLiteral("Our own mission.")));
    // The target never had this chart, so an empty title means that it was not added.
    EXPECT_EQ(target.title(id(3, 200)), QString());

    // Added: new ids, unique titles, under the source's parent where the target has it.
    QString story, equipment;
    // Added items get ids that cannot be known beforehand, so they are searched for. The story is
    // found by its text because its title changes on the way in; the equipment table keeps its
    // title and is found by that.
    for (const QString& itemId : target.outlineIds()) {
        if (target.itemXml(itemId).contains(QStringLiteral("Three friends")))
            story = itemId;
        if (target.title(itemId) == QStringLiteral("Equipment"))
            equipment = itemId;
    }
    // Both searches must have succeeded, as the checks below would otherwise ask the plan about an
    // empty id.
    ASSERT_FALSE(story.isEmpty());
    ASSERT_FALSE(equipment.isEmpty());
    EXPECT_NE(story, id(1, 900));
    EXPECT_NE(target.title(story), QStringLiteral("Our Story")); // the target has a topic of that title
    EXPECT_TRUE(target.title(story).startsWith(QStringLiteral("Our Story")));
    EXPECT_EQ(target.parentOf(story), id(1, 100));
    EXPECT_EQ(target.parentOf(equipment), id(1, 100));
    const QString storyXml = target.itemXml(story);
    EXPECT_TRUE(storyXml.contains(QStringLiteral("instructionsandexamples")));
    EXPECT_FALSE(storyXml.contains(QStringLiteral("Retail")));
    EXPECT_TRUE(user.messages.isEmpty());
}

// PopulateItems() is left out, so the list holds just the four entries added here and the map is
// never asked for. Only the first two are marked.
TEST(Import, ProgressCountsEveryEntryAndEndsWithMinusOne)
{
    Job job;
    job.engine.Init();
    auto nodes = job.source.plan->Outline()->Nodes();
    const QString ids[] = {id(1, 100), id(1, 110), id(1, 120), id(2, 100)};
    for (int i = 0; i < 4; ++i) {
        auto entry = job.engine.Items()->Add(nodes->Item(ids[i]), job.target.plan->Outline()->Nodes()->Item(ids[i]));
        entry->setImport(i < 2);
    }
    ScriptedUser user;
    EXPECT_TRUE(job.engine.ApplyItems());
    // With four entries, each is worth 25. After the first the numbers are 25 and 50, for the
    // entry done and the one after it; after the second they are 50 and 75. The unmarked two
    // report nothing, and -1 -1 closes the run before the final event. The overwrite event comes
    // twice for each entry written.
    EXPECT_EQ(job.events,
              (QStringList{QStringLiteral("before"),
                           QStringLiteral("overwrite ") + ids[0],
                           QStringLiteral("overwrite ") + ids[0],
                           QStringLiteral("progress 25 50 Import"),
                           QStringLiteral("overwrite ") + ids[1],
                           QStringLiteral("overwrite ") + ids[1],
                           QStringLiteral("progress 50 75 Import"),
                           QStringLiteral("progress -1 -1 Import"),
                           QStringLiteral("after")}));
}

// The map request comes from PopulateItems(). Applying still raises its opening and closing events
// and the final -1 -1, so a listener that prepares something beforehand can always clean up.
TEST(Import, NothingMarkedChangesNothing)
{
    Job job;
    job.engine.Init();
    job.engine.PopulateItems();
    for (const auto& entry : job.engine.Items()->Items())
        entry->setImport(false);
    // Taken after populating, so a difference can come only from applying.
    const QString before = job.target.plan->Data()->Serialize();
    // False means here that nothing was applied, although no error occurred.
    EXPECT_FALSE(job.engine.ApplyItems());
    EXPECT_EQ(job.events,
              (QStringList{QStringLiteral("map Import\\sbp88.xml"),
                           QStringLiteral("before"),
                           QStringLiteral("progress -1 -1 Import"),
                           QStringLiteral("after")}));
    EXPECT_EQ(job.target.plan->Data()->Serialize(), before);
}

// The entry sends topic 110 to a different topic, 300, but nothing was converted for it. The
// target keeps its text and the user gets one message that carries a title, so the skipped entry
// does not pass silently.
TEST(Import, AMappedEntryWithNothingConvertedIsReportedAndWritesNothing)
{
    Job job;
    job.engine.Init();
    auto entry = job.engine.Items()->Add(job.source.plan->Outline()->Nodes()->Item(id(1, 110)),
                                         job.target.plan->Outline()->Nodes()->Item(id(1, 300)));
    entry->setImport(true);
    ScriptedUser user;
    job.engine.ApplyItems();
    EXPECT_TRUE(job.target.itemXml(id(1, 300)).contains(QStringLiteral("Already here.")));
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_TRUE(user.messages.first().contains(QStringLiteral("Our Story")));
}

} // namespace
