// The refresh as library calls: by kind, the current item and picked items, from the current content into a plan
// made with an older version of it.
#include "RefreshFixture.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "testsupport/CaseNames.h"

using namespace refreshtest;

namespace {

using testsupport::PrintTo;

TEST_F(RefreshTest, TablesAndChartsTakeTheCurrentContentAndTheUsersTopicsStay)
{
    refresh.setSourcePlanData(source.plan);
    // 6 is tables 2 | charts 4; the topics bit, 1, is left out, which is why the user's text has
    // to survive.
    refresh.RefreshAll(6);
    expectTablesAndChartsCurrent();
    // A refresh by kind only renews what the plan has: the newer monthly chart is not added.
    EXPECT_FALSE(target.node(kSalesChart));
}

TEST_F(RefreshTest, TopicsRefreshedByKindTakeTheCurrentText)
{
    refresh.setSourcePlanData(source.plan);
    refresh.RefreshAll(1);
    // The refreshed summary is expected to be empty, so the user's text has been replaced. The
    // table keeps its old title because bit 2 was not set.
    EXPECT_EQ(target.topicText(kExecutiveSummary), QString());
    EXPECT_EQ(target.tableTitle(kSales), QStringLiteral("Sales Plan"));
}

TEST_F(RefreshTest, ReportsProgressForEveryQualifiedItemThenZero)
{
    refresh.setSourcePlanData(source.plan);
    // Counted before the refresh, as the number of reports to expect: one for each qualified item,
    // whatever its kind, and a closing 0.
    const qint32 n = target.plan->Outline()->QualifiedItems()->Count();
    refresh.RefreshAll(2);
    ASSERT_EQ(progress.size(), n + 1);
    EXPECT_EQ(progress.at(n - 1), 100);
    EXPECT_EQ(progress.last(), 0);
    // Report i is i * 100 / n, rounded: with three items the values would be 33, 67 and 100.
    for (qint32 i = 1; i <= n; ++i)
        EXPECT_EQ(progress.at(i - 1), qint16(std::nearbyint(i * 100.0 / n))) << i;
}

TEST_F(RefreshTest, WithoutSourceChangesNothingButReportsItsEnd)
{
    const QString before = target.serialized();
    refresh.RefreshAll(7);
    refresh.RefreshSelectedItems({kSales});
    EXPECT_EQ(target.serialized(), before);
    // RefreshAll adds only the closing 0. RefreshSelectedItems still counts its single id, giving
    // 100 and then 0.
    EXPECT_EQ(progress, QList<qint16>({0, 100, 0}));
}

TEST(RefreshWithoutTarget, StillReportsItsEnd)
{
    Wxn8_WordWizards::RefreshContent refresh;
    QList<qint16> progress;
    QObject::connect(&refresh,
                     &Wxn8_WordWizards::RefreshContent::ProgressBarChange,
                     [&](qint16 percent, const QString&) { progress << percent; });
    refresh.RefreshAll(7);
    refresh.RefreshSelectedItems({kSales, kSalesChart});
    refresh.RefreshCurrentItem();
    // The first 0 comes from RefreshAll; two picked ids give 50, 100 and 0. RefreshCurrentItem
    // adds nothing.
    EXPECT_EQ(progress, QList<qint16>({0, 50, 100, 0}));
}

TEST_F(RefreshTest, PickedItemsTheTargetLacksAreAddedWhereTheSourceHasThem)
{
    refresh.setSourcePlanData(source.plan);
    // One id is absent from the target and the other is present, so a single call covers both
    // adding and refreshing.
    refresh.RefreshSelectedItems({kSalesChart, kSales});
    const auto added = target.node(kSalesChart);
    ASSERT_TRUE(added);
    const auto original = source.node(kSalesChart);
    // The new node has to match the source in both parent and order, not merely exist.
    EXPECT_EQ(added->ParentID(), original->ParentID());
    EXPECT_EQ(added->Order(), original->Order());
    EXPECT_EQ(target.chartTitle(kSalesChart), QStringLiteral("Sales Monthly"));
    EXPECT_EQ(target.tableTitle(kSales), QStringLiteral("Sales Forecast"));
    EXPECT_EQ(target.topicText(kExecutiveSummary), kUsersSummary);
    EXPECT_EQ(progress, QList<qint16>({50, 100, 0}));
}

TEST(RefreshByName, IsCreatedAndRefreshesThroughLateBoundCalls)
{
    // Declared first and so destroyed last, after both plans and the refresh object.
    SampleEditionInstalled edition;
    OpenPlan source{kCurrentContent};
    OpenPlan target{kOlderContent};
    const auto refresh = com::ClassRegistry::createAs<Wxn8_WordWizards::RefreshContent>(
        QStringLiteral("Wxn8_WordWizards.RefreshContent"));
    refresh->setTargetPlandata(target.plan);
    refresh->setSourcePlanData(source.plan);
    QVariantList args{6};
    // The method is named in lower case, so the call also relies on a lookup that ignores case.
    com::Dispatch::call(refresh.get(), QStringLiteral("refreshall"), args);
    EXPECT_EQ(target.tableTitle(kSales), QStringLiteral("Sales Forecast"));
    EXPECT_EQ(target.topicText(kExecutiveSummary), kUsersSummary);
}

struct CurrentCase
{
    const char* name;
    const char16_t* id;
    // Tells whether the sales table should take the source's title, "Sales Forecast", or keep
    // "Sales Plan".
    bool refreshed;
};

// The caller's item ids may carry a prefix before a "."; only what follows names the source's item.
const CurrentCase kCurrentCases[] = {
    {"PlainId", u"20000000000000000000000000000400", true},
    {"PrefixedId", u"word7.20000000000000000000000000000400", true},
    {"UnknownId", u"20000000000000000000000000000499", false},
};

class CurrentItem : public RefreshTest, public testing::WithParamInterface<CurrentCase>
{
};

TEST_P(CurrentItem, IsRefreshedFromTheSourcesItemOfItsKey)
{
    refresh.setSourcePlanData(source.plan);
    // A bare table item that is given nothing but an id, so the id alone has to lead to the
    // source's item.
    WXN8_PlanData::TableItem current;
    current.setID(QString::fromUtf16(GetParam().id));
    refresh.setCurrentItem(&current);
    refresh.RefreshCurrentItem();
    EXPECT_EQ(target.tableTitle(kSales),
              GetParam().refreshed ? QStringLiteral("Sales Forecast") : QStringLiteral("Sales Plan"));
    // Unlike the other two refresh calls, this one reports no progress, not even a closing 0,
    // whether or not the id is found.
    EXPECT_TRUE(progress.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ids, CurrentItem, testing::ValuesIn(kCurrentCases), testsupport::CaseName{});

} // namespace
