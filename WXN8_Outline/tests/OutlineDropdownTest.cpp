// The drop-down of plan items.
#include "OutlineTestSupport.h"

#include "WXN8_Outline/OutlineDropdown.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"

#include "platform/com/ComError.h"
#include "testsupport/Fixtures.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

using namespace outlinetest;

namespace {

// Update is left to the tests, so they can change the exclusions or the plan first. The copy is
// declared before the drop-down and therefore outlives it.
struct DropdownFixture
{
    explicit DropdownFixture(std::shared_ptr<WXN8_Template::ItemTypeRules> r = rules())
    {
        dropdown.Init(QStringLiteral("en-us"));
        dropdown.setRules(r);
        dropdown.setPlandata(&copy.plan);
    }
    QStringList entries() const
    {
        QStringList lines;
        // Puts the indentation before the text, so "4 1.1 Objectives" is a row indented by 4 with
        // the text "1.1 Objectives".
        for (int row = 0; row < dropdown.combo()->count(); ++row)
            lines.append(QString::number(dropdown.indentation(row)) + u' ' + dropdown.combo()->itemText(row));
        return lines;
    }
    PlanCopy copy;
    WXN8_Outline::OutlineDropdown dropdown;
};

TEST(OutlineDropdown, ListsThePlanTheOutlineAndTheGroupsIndented)
{
    DropdownFixture f;
    f.dropdown.Update();
    // Each level adds 2: the plan and the groups stand at 0, chapters at 2, Objectives at 4 and
    // its table Start-up at 6. Sales Forecast is listed twice, under Market and as an appendix
    // entry.
    EXPECT_EQ(f.entries().join(u'|'),
              QStringLiteral("0 Riverside Bakery|2 Cover Page|2 Table of Contents|2 1.0 Executive Summary|"
                             "4 1.1 Objectives|6 Start-up|4 1.2 Mission|2 2.0 Company|4 2.1 Owners|2 3.0 Market|"
                             "4 Sales Monthly|4 Sales Forecast|2 Appendix|4 Sales Forecast|0 Unplaced Tables|"
                             "2 Unplaced Table|0 Unplaced Charts|2 Unplaced Chart"));
    EXPECT_EQ(f.dropdown.SelectedItem(), QString());
}

TEST(OutlineDropdown, ExcludedTablesAreListedNowhere)
{
    DropdownFixture f;
    // 13 is the item type of tables. It has to be excluded before Update, which builds the rows.
    f.dropdown.ExcludedTypes().insert(13);
    f.dropdown.Update();
    // "Table of Contents" keeps the word Table in the list, so the group's caption decides this
    // check.
    EXPECT_FALSE(f.entries().join(u'|').contains(QStringLiteral("Table")) &&
                 f.entries().join(u'|').contains(QStringLiteral("Unplaced Tables")));
    EXPECT_LT(f.dropdown.combo()->findText(QStringLiteral("Start-up")), 0);
}

TEST(OutlineDropdown, OthersGroupIsListedEvenWhenEmptyAndEachItemOnce)
{
    DropdownFixture f(rules({{QStringLiteral("allowothers"), QStringLiteral("-1")}}));
    f.dropdown.Update();
    const QStringList entries = f.entries();
    EXPECT_TRUE(entries.contains(QStringLiteral("0 Items Outside the Outline")));
    // The unplaced table could belong to its own group and to the others group; it must appear
    // under one of them.
    EXPECT_EQ(entries.count(QStringLiteral("2 Unplaced Table")), 1);
}

TEST(OutlineDropdown, PlanCaptionStandsInForAMissingTitle)
{
    DropdownFixture f;
    f.copy.plan.Data()->PlanSettings()->Remove(QStringLiteral("PlanTitle"));
    f.dropdown.Update();
    EXPECT_EQ(f.dropdown.combo()->itemText(0), QStringLiteral("Business Plan"));
}

TEST(OutlineDropdown, ReturnsTheChosenKey)
{
    DropdownFixture f;
    f.dropdown.Update();
    QStringList clicked;
    QObject::connect(
        &f.dropdown, &WXN8_Outline::OutlineDropdown::itemClick, [&](const QString& key) { clicked.append(key); });
    const int row = f.dropdown.combo()->findText(QStringLiteral("Unplaced Charts"));
    f.dropdown.combo()->setCurrentIndex(row);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it.
    emit f.dropdown.combo()->activated(row);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("charts")});
    f.dropdown.setSelectedItem(kAppendix + u'.' + table(2));
    EXPECT_EQ(f.dropdown.SelectedItem(), kAppendix + u'.' + table(2));
    // An empty key clears the selection, while an unknown key raises an error.
    f.dropdown.setSelectedItem(QString());
    EXPECT_EQ(f.dropdown.SelectedItem(), QString());
    EXPECT_EQ(f.dropdown.SelectedText(), QString());
    EXPECT_THROW(f.dropdown.setSelectedItem(QStringLiteral("nothing")), com::ComError);
}

TEST(OutlineDropdown, UpdateWithoutPlanRaises)
{
    // No plan, rules or locale have been set here.
    WXN8_Outline::OutlineDropdown dropdown;
    EXPECT_THROW(dropdown.Update(), com::ComError);
}

TEST(OutlineDropdown, Screenshot)
{
    DropdownFixture f;
    f.dropdown.Update();
    f.dropdown.resize(300, 30);
    f.dropdown.setSelectedItem(topic(11));
    f.dropdown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.dropdown));
    // Checks that the picture could be written, not what it shows.
    EXPECT_TRUE(f.dropdown.grab().save(testsupport::built(QStringLiteral("WXN8_Outline/dropdown.png"))));
}

} // namespace
