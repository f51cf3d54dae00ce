// The refresh wizard, driven with the mouse: the source plan, the mode, the kinds, then Finish or Cancel.
#include "RefreshFixture.h"

#include "Wxn8_WordWizards/WordWizardsLibrary.h"
#include "Wxn8_WordWizards/frmRefreshWizard.h"
#include "Wxn8_WordWizards/stepFinish.h"
#include "Wxn8_WordWizards/stepRefreshMode.h"
#include "Wxn8_WordWizards/stepSelectByType.h"
#include "Wxn8_WordWizards/stepSelectPlan.h"

#include "Wxn8_WordWizards/stepSelectItems.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "WXN8_WordApp/SimpleOutline.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

using namespace refreshtest;

namespace {

// Puts a shown wizard on top of the older and current plans of the base fixture. The form is
// declared in the derived class, so it is destroyed before the refresh object it was given.
class RefreshWizard : public RefreshTest
{
protected:
    void SetUp() override
    {
        form.setParentClass(&refresh);
        form.Init();
        form.show();
    }
    // Presses a button by its object name, so a test takes the same path as a user and a renamed
    // control breaks it here.
    void click(const char* name)
    {
        QTest::mouseClick(form.findChild<QPushButton*>(QLatin1StringView(name)), Qt::LeftButton);
    }
    QString step() const { return form.Wizard1()->CurrentStep()->ID(); }
    template <class T> T* control(const char* name) const { return form.findChild<T*>(QLatin1StringView(name)); }
    void screenshot(const QString& name) { testsupport::saveScreenshot(form, name); }

    Wxn8_WordWizards::frmRefreshWizard form;
};

TEST_F(RefreshWizard, RefreshesTheChosenKindsFromTheChosenPlanOnFinish)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Refresh Wizard"));
    ASSERT_EQ(step(), QStringLiteral("SelectPlan"));
    EXPECT_EQ(control<QListWidget>("List1")->currentItem()->text(), QStringLiteral("Business Plan"));
    screenshot(QStringLiteral("refresh-select-plan"));
    click("cmdNext");

    // No current item: only the other two ways are offered.
    ASSERT_EQ(step(), QStringLiteral("RefreshMode"));
    EXPECT_FALSE(control<QRadioButton>("optRefresh(0)")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("optRefresh(1)")->isChecked());
    // The title is looked up below the mode page and not below the whole form, so a label of the
    // same name on another page cannot be picked up.
    EXPECT_EQ(form.refreshMode()->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("No Current Item Selected"));
    screenshot(QStringLiteral("refresh-mode"));
    click("cmdNext");

    ASSERT_EQ(step(), QStringLiteral("SelectByType"));
    // The click goes near the left edge, since the default is the middle of the widget, which can
    // lie beyond the box and its text and then toggles nothing.
    QTest::mouseClick(control<QCheckBox>("chkByType(2)"), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(control<QCheckBox>("chkByType(2)")->isChecked()) << "topics left out";
    screenshot(QStringLiteral("refresh-by-type"));
    click("cmdNext");

    ASSERT_EQ(step(), QStringLiteral("Finish"));
    // The last step uses the same cmdNext button with another caption, so the click that finishes
    // looks like the earlier ones.
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("cmdNext"))->text(), QStringLiteral("Finish"));
    screenshot(QStringLiteral("refresh-finish"));
    EXPECT_EQ(target.tableTitle(kSales), QStringLiteral("Sales Plan")) << "nothing changes before Finish";
    click("cmdNext");

    EXPECT_FALSE(form.isVisible());
    // Compares shared pointers: the wizard must hand over the very plan held in the pool, not a
    // second one with equal content.
    EXPECT_EQ(refresh.SourcePlanData(), source.plan);
    expectTablesAndChartsCurrent();
    // The run closes with a report of 0, after the higher percentages.
    EXPECT_EQ(progress.last(), 0);
}

TEST_F(RefreshWizard, RefreshesThePickedItemsAndKeepsThePickAcrossBack)
{
    click("cmdNext");
    QTest::mouseClick(control<QRadioButton>("optRefresh(2)"), Qt::LeftButton, {}, QPoint(6, 6));
    click("cmdNext");
    ASSERT_EQ(step(), QStringLiteral("SelectItems"));

    // The picker shows the source's outline; the user ticks the newer monthly chart and the sales table.
    WXN8_Outline::Outline* outline = form.selectItems()->findChild<WXN8_WordApp::SimpleOutline*>("Outline1")->outline();
    // The chart is missing from the older plan and the table is there under an old title, so one
    // pick tests adding and the other replacing.
    for (const QString& id : {kSalesChart, kSales}) {
        QTreeWidgetItem* node = outline->nodeItem(id);
        ASSERT_TRUE(node) << id.toStdString();
        node->setCheckState(0, Qt::Checked);
        // Scrolling only brings the ticked node into the screenshot; the tick itself does not
        // depend on it.
        node->treeWidget()->scrollToItem(node);
    }
    screenshot(QStringLiteral("refresh-select-items"));
    click("cmdNext");
    ASSERT_EQ(step(), QStringLiteral("Finish"));

    // Back to the picker: it is built afresh from the source and shows the same ticks.
    click("cmdBack");
    ASSERT_EQ(step(), QStringLiteral("SelectItems"));
    // The outline pointer was fetched before Back and is used again, so the outline object has to
    // outlive the rebuilding of its content.
    QStringList picked = outline->CheckedItems();
    // Sorting makes the comparison independent of the order in which ticks are reported. The
    // table's ID starts with 2 and the chart's with 3, so the table comes first.
    picked.sort();
    EXPECT_EQ(picked, QStringList({kSales, kSalesChart}));
    // The first click leads from the picker to the Finish step, the second one carries the refresh
    // out.
    click("cmdNext");
    click("cmdNext");

    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(target.node(kSalesChart)) << "the item the older plan lacked is added";
    EXPECT_EQ(target.chartTitle(kSalesChart), QStringLiteral("Sales Monthly"));
    EXPECT_EQ(target.tableTitle(kSales), QStringLiteral("Sales Forecast"));
    EXPECT_EQ(target.chartTitle(kMarketChart), QStringLiteral("Market Pie")) << "an item left unticked stays";
    EXPECT_EQ(target.topicText(kExecutiveSummary), kUsersSummary);
}

TEST_F(RefreshWizard, CancelledLeavesThePlanAsItWas)
{
    // The comparison text leaves out the save stamp, which would differ between two serialisations
    // of an unchanged plan.
    const QString before = target.serialized();
    // With the defaults untouched, three clicks lead through the plan, mode and kinds pages to
    // Finish.
    click("cmdNext");
    click("cmdNext");
    click("cmdNext");
    ASSERT_EQ(step(), QStringLiteral("Finish"));
    click("cmdCancel");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(target.serialized(), before);
    // No report at all shows that the refresh was never started, not merely that it changed
    // nothing.
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(RefreshWizard, WithACurrentItemOffersItAndGoesStraightToFinish)
{
    // The fixture's form was initialised without a current item, so it is put away and a second
    // wizard is built once the item is set.
    form.hide();
    auto chart = std::make_shared<WXN8_PlanData::TreechartItem>();
    chart->setID(QStringLiteral("50000000000000000000000000000100"));
    chart->setTitle(QStringLiteral("Organization"));
    // The item is passed as a raw pointer. The chart is declared before the wizard and is
    // therefore still alive when the wizard is destroyed.
    refresh.setCurrentItem(chart.get());
    Wxn8_WordWizards::frmRefreshWizard wizard;
    wizard.setParentClass(&refresh);
    wizard.Init();
    wizard.show();
    QTest::mouseClick(wizard.findChild<QPushButton*>(QStringLiteral("cmdNext")), Qt::LeftButton);
    auto* mode = wizard.refreshMode();
    EXPECT_EQ(mode->ItemTitle(), QStringLiteral("Organization"));
    EXPECT_EQ(mode->ItemType(), 3) << "a tree chart shows as a chart";
    EXPECT_TRUE(wizard.findChild<QRadioButton*>(QStringLiteral("optRefresh(0)"))->isEnabled());
    // Modes count from 1 while the buttons count from 0: optRefresh(0) is mode 1, the current
    // item.
    EXPECT_EQ(mode->RefreshMode(), 1);
    QTest::mouseClick(wizard.findChild<QPushButton*>(QStringLiteral("cmdNext")), Qt::LeftButton);
    // One click after the mode page the wizard is at Finish: refreshing the current item needs
    // neither the kinds page nor the picker.
    EXPECT_EQ(wizard.Wizard1()->CurrentStep()->ID(), QStringLiteral("Finish"));
}

// Emits the signal by hand, so the bar is tested without a refresh. The wizard still stands on its
// first page, hence isVisibleTo: it tells whether the bar would show once its page does, where
// isVisible would be false throughout.
TEST_F(RefreshWizard, ShowsItsProgressAndHidesItOnMinusOne)
{
    QProgressBar* bar = form.finish()->ProgressBar();
    emit refresh.ProgressBarChange(40, QString());
    EXPECT_TRUE(bar->isVisibleTo(form.finish()));
    EXPECT_EQ(bar->value(), 40);
    emit refresh.ProgressBarChange(-1, QString());
    EXPECT_FALSE(bar->isVisibleTo(form.finish()));
    EXPECT_EQ(bar->value(), 0);
}

// Built without the fixture, because the fixture supplies an application pool and this case needs
// a refresh object that has none. The wizard is opened inside Go(), so a timer set up beforehand
// has to find the window and answer it.
TEST(RefreshWizardAlone, WithoutARunningPlanSaysSoAndRefreshesNothing)
{
    OpenPlan target(kOlderContent);
    const QString before = target.serialized();
    Wxn8_WordWizards::RefreshContent refresh;
    refresh.setTargetPlandata(target.plan);
    bool driven = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<Wxn8_WordWizards::frmRefreshWizard*>(window);
            // Other top-level windows and a wizard not yet on screen are passed over; the next
            // tick, 20 ms later, looks again.
            if (!form || !form->isVisible())
                continue;
            // Stopped before the click, so that no later tick drives the same window a second
            // time.
            driver.stop();
            driven = true;
            EXPECT_EQ(form->Wizard1()->CurrentStep()->ID(), QStringLiteral("PlanNotOpen"));
            EXPECT_EQ(form->Wizard1()->CurrentStep()->Title(), QStringLiteral("Refresh Wizard cancelled"));
            QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
            form->grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/refresh-plan-not-open.png"));
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdNext")), Qt::LeftButton);
        }
    });
    driver.start(20);
    refresh.Go();
    // Without this check the test would also pass if Go() returned without showing anything.
    EXPECT_TRUE(driven);
    EXPECT_EQ(target.serialized(), before);
}

struct KindsCase
{
    const char* name;
    // The bit set of kinds: topics 1, tables 2, charts 4. The boxes follow another order, so box 0
    // is bit 2, box 1 is bit 4 and box 2 is bit 1.
    qint32 types;
    bool tables, charts, topics; // chkByType(0), (1), (2)
};

// ChartsAndTopics, for example, is 4 + 1 = 5 and must tick boxes 1 and 2 but not box 0.
const KindsCase kKinds[] = {
    {"TablesOnly", 2, true, false, false},
    {"ChartsAndTopics", 5, false, true, true},
    {"Everything", 7, true, true, true},
    {"Nothing", 0, false, false, false},
};

class KindsPage : public testing::TestWithParam<KindsCase>
{
};

// Checks both directions: the set ticks the right boxes, and reading the boxes gives the same set
// back.
TEST_P(KindsPage, TicksTheBoxOfEachKindInTheSet)
{
    Wxn8_WordWizards::stepSelectByType page;
    page.setTypesSelected(GetParam().types);
    const bool expected[] = {GetParam().tables, GetParam().charts, GetParam().topics};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.findChild<QCheckBox*>(QStringLiteral("chkByType(%1)").arg(i))->isChecked(), expected[i]) << i;
    EXPECT_EQ(page.TypesSelected(), GetParam().types);
}

INSTANTIATE_TEST_SUITE_P(Sets, KindsPage, testing::ValuesIn(kKinds), testsupport::CaseName{});

// Walks one page through changing item types. Type 0 means no current item, which disables the
// first way and moves the choice to mode 2.
TEST(ModePage, ACurrentItemAfterNoneIsOfferedAgainAndTheChoiceStays)
{
    Wxn8_WordWizards::stepRefreshMode page;
    auto* current = page.findChild<QRadioButton*>(QStringLiteral("optRefresh(0)"));
    auto* picture = page.findChild<QLabel*>(QStringLiteral("imgSelected"));
    page.setItemType(0);
    EXPECT_FALSE(current->isEnabled());
    EXPECT_EQ(page.RefreshMode(), 2);
    page.setRefreshMode(3);
    page.setItemType(2);
    EXPECT_TRUE(current->isEnabled());
    EXPECT_EQ(page.RefreshMode(), 3) << "the earlier choice stays";
    // Pixmaps have no equality operator, so both pictures are compared as images.
    EXPECT_EQ(picture->pixmap().toImage(), Wxn8_WordWizards::picture(QStringLiteral("table")).toImage());
    page.setRefreshMode(7);
    EXPECT_EQ(page.RefreshMode(), 3) << "an unknown mode changes nothing";
    page.setItemType(6);
    EXPECT_EQ(picture->pixmap().toImage(), Wxn8_WordWizards::picture(QStringLiteral("topic")).toImage());
}

} // namespace
