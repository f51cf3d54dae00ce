#pragma once

#include "Wxn8_WordWizards/PlanListPool.h"
#include "Wxn8_WordWizards/RefreshContent.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "platform/settings/RegistryKey.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace refreshtest {

// The sample edition's current content, and a plan made with an older version of it: the user's executive summary
// and mission, the sales table and market chart under their old titles, no monthly sales chart yet.
inline const QString kCurrentContent = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/default.xml");
inline const QString kOlderContent = QStringLiteral(WXN8_FIXTURES_DIR "/older-content.sbp");
inline const QString kExecutiveSummary = QStringLiteral("10000000000000000000000000000100");
inline const QString kMission = QStringLiteral("10000000000000000000000000000120");
inline const QString kSales = QStringLiteral("20000000000000000000000000000400");
inline const QString kMarketChart = QStringLiteral("30000000000000000000000000000200");
inline const QString kSalesChart = QStringLiteral("30000000000000000000000000000400");
inline const QString kUsersSummary = QStringLiteral(
    "<P>Harbour Street Bakery bakes bread and cakes for the harbour district and caters for its offices.</P>");

/** A writable copy of a plan file, opened with its outline built. */
struct OpenPlan
{
    explicit OpenPlan(const QString& source)
    {
        path = dir.filePath(QStringLiteral("plan.sbp"));
        EXPECT_TRUE(QFile::copy(source, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(plan->OpenPlan(path));
        plan->Outline()->Refresh();
    }
    QString topicText(const QString& id) const { return plan->Data()->Topics()->Item(id)->Text(); }
    QString tableTitle(const QString& id) const { return plan->Data()->Tables()->Item(id)->Title(); }
    QString chartTitle(const QString& id) const
    {
        const auto chart = plan->Data()->Charts()->Item(id);
        return chart ? chart->Title() : QString();
    }
    std::shared_ptr<WXN8_PlanData::OutlineNodeItem> node(const QString& id) const
    {
        return plan->Outline()->Nodes()->Item(id);
    }
    /** The plan's content; the save stamps that every serialisation renews are left out. */
    QString serialized() const
    {
        static const QRegularExpression stamp(QStringLiteral("<lastsavedid>[^<]*</lastsavedid>"));
        return plan->Data()->Serialize().remove(stamp);
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<WXN8_PlanData::PlanData> plan = std::make_shared<WXN8_PlanData::PlanData>();
};

/** The sample edition installed, so that the item picker finds the rules of the plans' edition. */
struct SampleEditionInstalled
{
    SampleEditionInstalled()
    {
        platform::settings::RegistryKey(platform::settings::Scope::Machine, kTemplatesKey)
            .subkey(QStringLiteral("SBP"))
            .setString(QString(), QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan"));
        WXN8_Template::GlobalTemplates::instance().setTemplates(nullptr);
    }
    ~SampleEditionInstalled()
    {
        platform::settings::RegistryKey(platform::settings::Scope::Machine, kTemplatesKey).remove();
        WXN8_Template::GlobalTemplates::instance().setTemplates(nullptr);
    }
    static inline const QString kTemplatesKey = QStringLiteral("Software\\Quendral Software\\8.0");
};

/** The older plan as target, the current content as the one running application's plan. */
class RefreshTest : public ::testing::Test
{
protected:
    RefreshTest()
    {
        refresh.setTargetPlandata(target.plan);
        refresh.setApplicationPool(std::make_shared<Wxn8_WordWizards::PlanListPool>(
            QList<std::shared_ptr<WXN8_PlanData::PlanData>>{source.plan}));
        QObject::connect(&refresh,
                         &Wxn8_WordWizards::RefreshContent::ProgressBarChange,
                         [this](qint16 percent, const QString&) { progress << percent; });
    }

    /** The older plan's user text stays; its tables and charts now read as the current content's. */
    void expectTablesAndChartsCurrent() const
    {
        EXPECT_EQ(target.tableTitle(kSales), QStringLiteral("Sales Forecast"));
        EXPECT_EQ(target.chartTitle(kMarketChart), QStringLiteral("Market Analysis"));
        EXPECT_EQ(target.topicText(kExecutiveSummary), kUsersSummary);
        EXPECT_FALSE(target.topicText(kMission).isEmpty());
    }

    SampleEditionInstalled edition;
    OpenPlan source{kCurrentContent};
    OpenPlan target{kOlderContent};
    Wxn8_WordWizards::RefreshContent refresh;
    QList<qint16> progress;
};

} // namespace refreshtest
