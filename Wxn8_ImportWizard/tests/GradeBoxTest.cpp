// The growth-rate page: four rates kept in the store, set with a scroll bar or typed.

#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "platform/com/ComError.h"

#include "PageShots.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;

namespace {

// Row order on the page: an index into this table matches the index given to rateBox() and
// scrollBar(), so row 1 is DEGrowthCogs and row 2 is DEGrowthExpenses. The tests below use those
// row numbers directly.
const UserSetEnum kKeys[] = {DEGrowthSales, DEGrowthCogs, DEGrowthExpenses, DEGrowthPersonnel};

// The page gets its store in SetUp, but Init() is left to each test, so a test can put rates into
// the store or hide a row before the page reads them.
class GrowthPage : public testing::Test
{
protected:
    void SetUp() override { page.setUserSet(store); }
    QString rate(UserSetEnum key) const { return store->item(key).toString(); }
    std::shared_ptr<UserSet> store = std::make_shared<UserSet>();
    GradeBox page;
};

TEST_F(GrowthPage, AnEmptyStoreGetsZeroUnderEveryKey)
{
    page.Init();
    // The bar runs opposite to the rate: position = 999 - rate. A rate of 0 therefore sits at 999,
    // and the highest rate, 999, at position 0.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(rate(kKeys[row]), u"0"_s);
        EXPECT_EQ(page.rateBox(row)->text(), u"0%"_s);
        EXPECT_EQ(page.scrollBar(row)->value(), 999); // the bottom of the bar
    }
}

TEST_F(GrowthPage, TheUpArrowRaisesAStoredRateByOne)
{
    store->Add(u"12"_s, DEGrowthCogs);
    store->Add(u"999"_s, DEGrowthExpenses);
    page.Instruction()->setText(u"How much do you expect each to grow a year?"_s);
    page.GrowthSales()->setText(u"Sales"_s);
    page.GrowthCogs()->setText(u"Cost of sales"_s);
    page.GrowthExpenses()->setText(u"Expenses"_s);
    page.GrowthPersonnel()->setText(u"Personnel"_s);
    page.Footer()->setText(u"The rates apply to every month after the last one imported."_s);
    page.Init();
    page.show();
    snapPage(page, u"growth"_s);
    EXPECT_EQ(page.rateBox(1)->text(), u"12%"_s);
    EXPECT_EQ(page.scrollBar(1)->value(), 987);
    EXPECT_EQ(page.scrollBar(2)->value(), 0);
    EXPECT_EQ(page.rateBox(2)->text(), u"999%"_s);
    // Stepping the bar down by one raises the rate: 987 becomes 986, and 999 - 986 = 13. Box and
    // store both follow at once, with no need for the focus to move.
    page.scrollBar(1)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(page.rateBox(1)->text(), u"13%"_s);
    EXPECT_EQ(rate(DEGrowthCogs), u"13"_s);
}

TEST_F(GrowthPage, AStoredRateOutsideTheRangeStopsInit)
{
    // One above the top rate: 999 - 1000 would be position -1, which the bar doesn't have.
    store->Add(u"1000"_s, DEGrowthSales);
    EXPECT_THROW(page.Init(), com::ComError);
}

TEST_F(GrowthPage, ATypedRateCountsWhenTheBoxLosesTheFocus)
{
    page.Init();
    page.show();
    // Qt gives keyboard focus only inside the active window, so this has to come before
    // setFocus().
    QApplication::setActiveWindow(&page);
    page.rateBox(0)->setFocus();
    // With the old "0%" selected, the typed characters replace it instead of joining it.
    page.rateBox(0)->selectAll();
    QTest::keyClicks(page.rateBox(0), u"15"_s);
    // Typing alone changes neither the store nor the bar; both wait until the focus moves to
    // another box.
    EXPECT_EQ(rate(DEGrowthSales), u"0"_s);
    EXPECT_EQ(page.scrollBar(0)->value(), 999);
    page.rateBox(1)->setFocus();
    EXPECT_EQ(rate(DEGrowthSales), u"15"_s);
    EXPECT_EQ(page.scrollBar(0)->value(), 984);
    EXPECT_EQ(page.rateBox(0)->text(), u"15%"_s);
}

TEST_F(GrowthPage, EnterTakesATypedRateWhereTheFocusStays)
{
    page.Init();
    page.show();
    QApplication::setActiveWindow(&page);
    page.rateBox(2)->setFocus();
    page.rateBox(2)->selectAll();
    QTest::keyClicks(page.rateBox(2), u"7%"_s);
    QTest::keyClick(page.rateBox(2), Qt::Key_Return);
    // The focus is still here, so the new rate can only have come from the Return key, not from
    // leaving the box.
    EXPECT_TRUE(page.rateBox(2)->hasFocus());
    EXPECT_EQ(rate(DEGrowthExpenses), u"7"_s);
    EXPECT_EQ(page.rateBox(2)->text(), u"7%"_s);
}

TEST_F(GrowthPage, AHiddenRowShowsNeitherBoxNorBarButItsKeyStillGetsZero)
{
    page.GrowthPersonnel()->setVisible(false);
    page.Init();
    page.show();
    EXPECT_FALSE(page.rateBox(3)->isVisible());
    EXPECT_FALSE(page.scrollBar(3)->isVisible());
    // A control: isVisible() is false for every child of an unshown page, so a visible row 0 shows
    // that row 3 is hidden for its own sake.
    EXPECT_TRUE(page.rateBox(0)->isVisible());
    EXPECT_EQ(rate(DEGrowthPersonnel), u"0"_s);
}

TEST_F(GrowthPage, BeforeInitTheBarsTouchNothing)
{
    // Were the bar already connected, position 5 would store 994 and show it in the box.
    page.scrollBar(0)->setValue(5);
    EXPECT_EQ(store->Count(), 0);
    EXPECT_EQ(page.rateBox(0)->text(), u"0%"_s);
}

struct EntryCase
{
    const char* name;
    QString typed;
    int rate;
};

class TypedEntry : public testing::TestWithParam<EntryCase>
{
};

TEST_P(TypedEntry, GivesItsRate)
{
    // The C locale fixes the point as the decimal separator, so "9.5" reads the same on every
    // machine.
    EXPECT_EQ(GradeBox::rateOf(GetParam().typed, QLocale::c()), GetParam().rate);
}

// Percent signs go before the length is checked: "%1%5" has four characters yet gives 15, while
// "99.5" still has four and gives 0. Halves are settled on the bar's scale, to the even position:
// 9.5 is 989.5, which goes to 990 and gives 9; 8.5 is 990.5, which also goes to 990 and gives 9.
const EntryCase kEntries[] = {
    {"Plain", u"15"_s, 15},
    {"WithPercent", u"15%"_s, 15},
    {"PercentsAnywhere", u"%1%5"_s, 15},
    {"LeadingZero", u"015"_s, 15},
    {"Top", u"999"_s, 999},
    {"FourDigits", u"1000"_s, 0},
    {"FourCharacters", u"99.5"_s, 0},
    {"HalfBelowAnEvenPosition", u"9.5"_s, 9},
    {"HalfAboveAnEvenPosition", u"8.5"_s, 9},
    {"Fraction", u"0.4"_s, 0},
    {"Letters", u"abc"_s, 0},
    {"LoneMinus", u"-"_s, 0},
    {"BelowZero", u"-5"_s, 0},
    {"Empty", QString(), 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, TypedEntry, testing::ValuesIn(kEntries), testsupport::CaseName{});

} // namespace
