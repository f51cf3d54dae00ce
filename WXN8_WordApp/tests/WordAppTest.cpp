// The word-processor pickers: built-in rules, their restriction, and the removal that only the host allows.
#include "WXN8_WordApp/Outline.h"
#include "WXN8_WordApp/SimpleOutline.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineLibrary.h"
#include "WXN8_Outline/SuperOutline.h"

#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/ItemTypeRule.h"
#include "WXN8_Template/ItemTypeRules.h"

#include "platform/com/ComError.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The outline library's small plan, reached lexically: this folder has no fixtures of its own.
const QString kPlanFixture =
    QDir::cleanPath(QStringLiteral(WXN8_FIXTURES_DIR "/../../../WXN8_Outline/tests/fixtures/small-plan.xml"));
// The item of the plan fixture that the removal test selects and removes.
const QString kMarket = QStringLiteral("10000000000000000000000000000003");

// A private copy of the fixture, opened and refreshed, so that a test can change the plan without
// touching the shared file. Members are destroyed in reverse order: the plan goes first and the
// folder with its file last.
struct Plan
{
    Plan()
    {
        path = dir.filePath(QStringLiteral("plan.xml"));
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(QFile::copy(kPlanFixture, path));
        // A copy takes over the permissions of its source, so a read-only fixture would otherwise
        // give a read-only plan.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(plan.OpenPlan(path));
        plan.Outline()->Refresh();
    }
    QTemporaryDir dir;
    QString path;
    WXN8_PlanData::PlanData plan;
};

// Checks the built-in rules first as they are built and then after RestrictRules has changed the
// same object.
TEST(WordAppOutline, BuiltInRulesFixThePagesAndLetTopicsTakeChildren)
{
    const auto rules = WXN8_WordApp::Outline::BuildDefaultRules();
    for (const qint32 type : {6, 7, 8, 9}) {
        EXPECT_FALSE(rules->Item(type)->AllowAddNew()) << type;
        EXPECT_FALSE(rules->Item(type)->AllowMove()) << type;
        EXPECT_FALSE(rules->Item(type)->AllowDelete()) << type;
    }
    EXPECT_TRUE(rules->Item(12)->PotentialParent());
    EXPECT_FALSE(rules->Item(13)->PotentialParent());
    EXPECT_TRUE(rules->AllowActualVariance());
    // Neither this value nor the two after it are named in the built-in XML, so these are the
    // defaults of the rule set.
    EXPECT_TRUE(rules->UseNumbering());
    EXPECT_TRUE(rules->AllowOtherTables());
    EXPECT_FALSE(rules->AllowOthers());
    WXN8_WordApp::Outline::RestrictRules(*rules);
    for (const qint32 type : {13, 10, 15, 16})
        EXPECT_FALSE(rules->Item(type)->AllowAddNew()) << type;
    EXPECT_TRUE(rules->Item(12)->AllowAddNew());
    EXPECT_FALSE(rules->AllowOtherTables());
    EXPECT_FALSE(rules->AllowOtherCharts());
}

// The set is empty, so the very first lookup, for type 13, finds no rule and raises.
TEST(WordAppOutline, RestrictingRulesWithoutATableRuleFails)
{
    WXN8_Template::ItemTypeRules empty;
    EXPECT_THROW(WXN8_WordApp::Outline::RestrictRules(empty), com::ComError);
}

// The unknown edition leads to the built-in rules. The refusals from RestrictRules show in
// CanInsert, while the delete and move limits of the fixed pages show in CanRemove and
// CanMoveDown.
TEST(WordAppOutline, AnEditionWithoutTemplateShowsThePlanForPickingTopics)
{
    Plan p;
    WXN8_WordApp::Outline picker;
    picker.Init(QStringLiteral("no-such-edition"), &p.plan);
    auto* super = picker.outline();
    // The topic button and the four refused ones have the same visibility value, so the toolbar
    // item alone does not tell which insertion is allowed.
    for (const char* key : {"InsertTopic", "InsertTable", "InsertChart", "InsertOrgChart", "InsertPyramid"})
        EXPECT_EQ(super->toolbar()->item(QString::fromLatin1(key)).visibility(), 1) << key;
    EXPECT_FALSE(super->PrintEnabled());
    EXPECT_FALSE(super->PropertiesEnabled());
    EXPECT_FALSE(super->outline()->IsAvailable(QStringLiteral("tables")));
    // What can be inserted depends on the selection, so the plan entry is selected before asking.
    super->SelectItem(QStringLiteral("plan"));
    EXPECT_TRUE(super->CanInsert(12));
    for (const qint32 type : {13, 10, 15, 16})
        EXPECT_FALSE(super->CanInsert(type)) << type;
    EXPECT_FALSE(super->outline()->CanRemove(QStringLiteral("40000000000000000000000000000003")));
    EXPECT_FALSE(super->outline()->CanMoveDown(QStringLiteral("40000000000000000000000000000001")));
}

// Runs the same removal twice, each time on a fresh plan. The host first leaves the cancel as it
// arrives and the item stays; then it clears the cancel and the item is gone.
TEST(WordAppOutline, RemovalIsCancelledUnlessTheHostAllowsIt)
{
    // Answers yes to the question in place of a dialog, which would wait for a user.
    WXN8_Outline::OutlineLibrary::setYesNoAsker([](const QString&, const QString&) { return true; });
    for (const bool allow : {false, true}) {
        Plan p;
        WXN8_WordApp::Outline picker;
        picker.Init(QStringLiteral("no-such-edition"), &p.plan);
        QStringList actions;
        QObject::connect(
            &picker, &WXN8_WordApp::Outline::doAction, [&](const QString& action, const QVariant& args, bool& cancel) {
                // Recorded before the flag is cleared, so both rounds must show that the action
                // arrives cancelled.
                actions.append(action + u' ' + args.toString() + (cancel ? u" cancel" : u""));
                if (allow)
                    cancel = false;
            });
        picker.outline()->SelectItem(kMarket);
        picker.outline()->RemoveItem();
        EXPECT_EQ(actions, QStringList{QStringLiteral("RemoveItem ") + kMarket + QStringLiteral(" cancel")});
        EXPECT_EQ(picker.outline()->IsAvailable(kMarket), !allow);
    }
    // The asker is shared by the whole process, so it is taken out again for later tests.
    WXN8_Outline::OutlineLibrary::setYesNoAsker({});
}

// MoveNext goes from the selected item to its first child, so the id selected before comes back as
// the parent. The list holds a single pair, so selecting on the inner outline raised no showItem.
TEST(WordAppOutline, ShowItemCarriesTheParent)
{
    Plan p;
    WXN8_WordApp::Outline picker;
    picker.Init(QStringLiteral("no-such-edition"), &p.plan);
    QStringList shown;
    QObject::connect(&picker, &WXN8_WordApp::Outline::showItem, [&](const QString& id, const QString& parent, bool&) {
        shown << id << parent;
    });
    picker.outline()->outline()->setSelectedItem(QStringLiteral("10000000000000000000000000000011"));
    picker.outline()->MoveNext();
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("20000000000000000000000000000001"),
                           QStringLiteral("10000000000000000000000000000011")}));
}

// Checks the static key function alone, without a widget or a selection.
TEST(WordAppOutline, SelectItemUsesTheAppendixKeyUnderTheFixedAppendix)
{
    const QString appendix = QStringLiteral("40000000000000000000000000000004");
    EXPECT_EQ(WXN8_WordApp::Outline::itemKey(QStringLiteral("T"), appendix), appendix + QStringLiteral(".T"));
    EXPECT_EQ(WXN8_WordApp::Outline::itemKey(QStringLiteral("T"), QStringLiteral("P")), QStringLiteral("T"));
}

TEST(WordAppSimpleOutline, InitFailsForAnEditionWithoutTemplate)
{
    Plan p;
    WXN8_WordApp::SimpleOutline picker;
    EXPECT_THROW(picker.Init(QStringLiteral("no-such-edition"), &p.plan), com::ComError);
    // The plan is still null, which shows that Init raised before handing it over.
    EXPECT_EQ(picker.outline()->Plandata(), nullptr);
}

TEST(WordAppOutline, Screenshot)
{
    Plan p;
    WXN8_WordApp::Outline picker;
    picker.Init(QStringLiteral("no-such-edition"), &p.plan);
    picker.resize(300, 400);
    picker.show();
    // Waits for the window to be on screen, so the grab shows the laid-out picker.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Saving does not create folders, so the target folder must exist already or the test fails.
    EXPECT_TRUE(picker.grab().save(QStringLiteral(WXN8_BINARY_DIR "/WXN8_WordApp/wordapp-outline.png")));
}

} // namespace
