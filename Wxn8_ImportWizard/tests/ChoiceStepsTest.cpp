// The instruction page and the pages of check boxes and option buttons.

#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/steps/StepLayout.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include "PageShots.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;
using StepLayout::px;

namespace {

// Gives the page's set as the store holds it: null if the entry is an object of another type,
// while a key not in the store already fails in item().
std::shared_ptr<ChoiceSet> stored(const UserSet& store, UserSetEnum key)
{
    return std::dynamic_pointer_cast<ChoiceSet>(com::objectRefOf(store.item(key)));
}

TEST(InstructionPage, ItsTextFillsTheResizedPageBelowItsTopMargin)
{
    InstructionStep page;
    page.Instruction()->setText(u"The wizard reads your accounts and fills the tables you chose. Your own figures "
                                "in other tables stay as they are.\n\nClick Next to begin."_s);
    page.resize(px(6000), px(4000));
    page.show();
    snapPage(page, u"instruction"_s);
    QLabel* text = page.Instruction();
    // 120 twips are 8 pixels. The page of 4000 twips is 267 pixels high, which leaves 259 for the
    // text.
    EXPECT_EQ(text->mapTo(&page, QPoint(0, 0)), QPoint(0, px(120)));
    EXPECT_EQ(text->width(), px(6000));
    EXPECT_EQ(text->height(), px(4000) - px(120));
}

TEST(InstructionPage, ATextLongerThanThePageScrollsDownToItsLastLine)
{
    InstructionStep page;
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << u"Rent, month %1: (no number)"_s.arg(i);
    page.Instruction()->setText(lines.join(u'\n'));
    page.resize(px(4800), px(3600));
    page.show();
    QLabel* text = page.Instruction();
    auto* scroll = page.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(text->width(), scroll->viewport()->width()) << "the words wrap at the page's width";
    QScrollBar* bar = scroll->verticalScrollBar();
    // Layout after show() goes on through the event loop, so the bar is waited for before its
    // maximum is used.
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }));
    bar->setValue(bar->maximum());
    // The point just under the text, seen from the page, must have come up to the page's lower
    // edge or above it.
    EXPECT_LE(text->mapTo(&page, QPoint(0, text->height())).y(), page.height()) << "the last line can be read";
    snapPage(page, u"instruction-long"_s);
}

TEST(CheckBoxPage, ChoicesStackBelowTheTitleAndTakeThePageWidthLessTheirMargins)
{
    auto store = std::make_shared<UserSet>();
    MultiCheckBox page;
    page.setUserSet(store);
    page.setUserSetID(QBForecastType);
    page.Title()->setText(u"Which tables should the forecast fill?"_s);
    page.Footer()->setText(u"Tables you leave unticked keep their figures."_s);
    const char* captions[] = {"Sales forecast", "Cost of sales", "Expenses", "Personnel plan", "Past performance"};
    for (int i = 0; i < 5; ++i)
        page.AddChoice(QString(QChar(u'a' + i)), QString::fromLatin1(captions[i]));
    page.resize(px(4800), px(3600));
    page.Init();
    page.choice(u"a"_s)->setChecked(true);
    page.show();
    snapPage(page, u"check-boxes"_s);
    // Tops in twips, 350 apart: 695 is pixel 46 and 1045 is pixel 70. A margin of 300 on either
    // side leaves 4800 - 600 = 4200 for the width.
    const int tops[] = {695, 1045, 1395, 1745, 2095};
    for (int i = 0; i < 5; ++i) {
        const QAbstractButton* box = page.choice(QString(QChar(u'a' + i)));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->y(), px(tops[i])) << i;
        EXPECT_EQ(box->x(), px(300));
        EXPECT_EQ(box->width(), px(4200));
    }
}

TEST(CheckBoxPage, TheStoreSeesTicksWithoutAnotherCallAndKeepsThemAfterThePageHasGone)
{
    auto store = std::make_shared<UserSet>();
    {
        // The inner block destroys the page, so the last check reads answers that the store has
        // kept without it.
        MultiCheckBox page;
        page.setUserSet(store);
        page.setUserSetID(QBPastType);
        page.AddChoice(u"pl"_s, u"Profit and loss"_s, 36010);
        page.AddChoice(u"bs"_s, u"Balance sheet"_s);
        page.Init();
        // Init already enters the unticked choices as 0, so a key can be read before the user has
        // clicked anything.
        EXPECT_EQ(stored(*store, QBPastType)->Value(u"pl"_s), QVariant(qint16(0)));
        page.choice(u"pl"_s)->click();
        EXPECT_EQ(stored(*store, QBPastType)->Value(u"pl"_s), QVariant(qint16(1)));
        EXPECT_EQ(page.choice(u"pl"_s)->property("WhatsThisHelpID").toInt(), 36010);
        // Without a third argument to AddChoice the help number reads as 0, which is also what an
        // unset property gives.
        EXPECT_EQ(page.choice(u"bs"_s)->property("WhatsThisHelpID").toInt(), 0);
        page.Init(); // a second Init replaces the entry
        EXPECT_EQ(store->Count(), 1);
    }
    // The tick was made before the second Init, so this also shows that replacing the entry does
    // not lose it.
    EXPECT_EQ(stored(*store, QBPastType)->chosenKeys(), QStringList{u"pl"_s});
}

TEST(CheckBoxPage, AKeyUsedTwiceIsRefused)
{
    MultiCheckBox page;
    page.AddChoice(u"pl"_s, u"Profit and loss"_s);
    try {
        page.AddChoice(u"pl"_s, u"Again"_s);
        ADD_FAILURE() << "a second choice under one key was accepted";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), com::ComError::KeyAlreadyAssociated);
    }
    // The refused call must leave no second check box on the page, since no key would lead to it.
    EXPECT_EQ(page.findChildren<QCheckBox*>().size(), 1);
}

TEST(OptionPage, TheLastChoiceAddedStartsChosen)
{
    auto store = std::make_shared<UserSet>();
    MultiRadio page;
    page.setUserSet(store);
    page.setUserSetID(QBForecast2nd);
    page.AddChoice(u"optionyes"_s, u"Yes"_s);
    page.AddChoice(u"optionno"_s, u"No"_s);
    page.Init();
    // Fetched once and read again after the click: the click has to change this same set, not put
    // a new one in the store.
    const auto set = stored(*store, QBForecast2nd);
    EXPECT_EQ(set->Value(u"optionno"_s), QVariant(true));
    EXPECT_EQ(set->Value(u"optionyes"_s), QVariant(false));
    page.choice(u"optionyes"_s)->click();
    EXPECT_EQ(set->chosenKeys(), QStringList{u"optionyes"_s});
}

TEST(OptionPage, AWrappedTitlePushesTheFirstChoiceBelowItsLastLine)
{
    MultiRadio page;
    page.resize(px(4800), px(3600));
    page.Title()->setText(u"Short"_s);
    page.AddChoice(u"one"_s, u"One"_s);
    page.setUserSet(std::make_shared<UserSet>());
    page.Init();
    // The place under a one-line title, kept to show that the longer title really moves the choice
    // down.
    const int oneLine = page.choice(u"one"_s)->y();
    page.Title()->setText(QString(u"A title long enough to wrap onto a second line of this page. "_s).repeated(2));
    page.Init();
    page.Footer()->setText(u"You can change this later in the plan's settings."_s);
    page.AddChoice(u"two"_s, u"Two"_s);
    page.show();
    // The footer, the second choice and show() came after the last Init, so the places are worked
    // out anew before they are read.
    page.Init();
    snapPage(page, u"options"_s);
    const int lines = page.Title()->height();
    // Makes sure that the title did wrap; otherwise the next check would say nothing about long
    // titles.
    EXPECT_GT(lines, page.Title()->fontMetrics().height());
    // The gap of 200 twips, 13 pixels, counts from the title's real lower edge and not from a
    // fixed top.
    EXPECT_EQ(page.choice(u"one"_s)->y(), page.Title()->y() + lines + px(200));
    EXPECT_GT(page.choice(u"one"_s)->y(), oneLine);
}

} // namespace
