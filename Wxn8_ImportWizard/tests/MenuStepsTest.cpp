// The drop-down, list and login pages: each writes its answer to the store as it changes.

#include "Wxn8_ImportWizard/steps/MenuSteps.h"
#include "Wxn8_ImportWizard/steps/StepLayout.h"
#include "platform/com/Variant.h"

#include "PageShots.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;
using StepLayout::px;

namespace {

// The store and the id are set before the list is filled, so a write caused by the filling would
// show up in the check below. A combo box that was empty normally makes its first entry current
// when entries are added, and that change must not reach the store as if it were a choice.
TEST(DropdownPage, TheHoldersDefaultIsStoredAndAChoiceReplacesIt)
{
    auto store = std::make_shared<UserSet>();
    MenuDropdown page;
    page.setUserSet(store);
    page.setUserSetID(QBForecast1stFiscal);
    page.Dropdown()->addItems({u"2024"_s, u"2025"_s, u"2026"_s});
    EXPECT_FALSE(store->Exists(QBForecast1stFiscal)); // filling chooses nothing
    page.Dropdown()->setCurrentIndex(2);
    // What is stored is the position in the list as a 16-bit number, not the text: 2026 is the
    // third entry and gives 2.
    EXPECT_EQ(store->item(QBForecast1stFiscal), QVariant(qint16(2)));
    page.show();
    page.Dropdown()->setFocus();
    // Home moves the list to its first entry, so this checks that a change made by the user
    // replaces the 2 set by code with 0.
    QTest::keyClick(page.Dropdown(), Qt::Key_Home);
    EXPECT_EQ(store->item(QBForecast1stFiscal), QVariant(qint16(0)));
}

TEST(DropdownPage, TheListSitsBelowTheInstructionHoweverLongItIs)
{
    MenuDropdown page;
    page.Instruction()->setText(u"Choose the first month of your fiscal year."_s);
    page.Footer()->setText(u"Your plan's tables start in this month."_s);
    page.Dropdown()->addItems({u"January"_s, u"April"_s, u"July"_s, u"October"_s});
    page.Dropdown()->setCurrentIndex(1);
    page.resize(px(4800), px(3600));
    page.show();
    // Lets the pending resize and layout events run first, so that the positions compared below
    // are the final ones.
    QCoreApplication::processEvents();
    snapPage(page, u"dropdown"_s);
    const QLabel* instruction = page.Instruction();
    EXPECT_EQ(instruction->width(), page.width());
    // The position is worked out from the height the instruction really has, so a longer text
    // pushes the list down instead of running into it.
    EXPECT_EQ(page.Dropdown()->y(), instruction->y() + instruction->height() + px(200));
}

TEST(ListPage, TheStoreReportsTheEntriesPickedWithControlHeld)
{
    auto store = std::make_shared<UserSet>();
    MenuListbox page;
    page.setUserSet(store);
    page.setUserSetID(QBRzSelectedExpenses);
    page.Listbox()->addItems({u"Rent"_s, u"Utilities"_s, u"Insurance"_s, u"Marketing"_s});
    page.show();
    // visualItemRect gives coordinates of the list's viewport, so the click has to be sent to the
    // viewport; sent to the list itself it would be off by the frame.
    auto click = [&](int row, Qt::KeyboardModifiers keys) {
        const QRect at = page.Listbox()->visualItemRect(page.Listbox()->item(row));
        QTest::mouseClick(page.Listbox()->viewport(), Qt::LeftButton, keys, at.center());
    };
    click(1, Qt::NoModifier);
    // Control adds row 3 and keeps row 1. A plain click here would leave row 3 as the only one
    // selected.
    click(3, Qt::ControlModifier);
    page.Instruction()->setText(u"Which expense accounts should the plan show?"_s);
    page.Footer()->setText(u"Hold Ctrl to pick more than one."_s);
    snapPage(page, u"list"_s);
    std::shared_ptr<ListSelection> chosen;
    {
        // The store keeps the selection as an object inside a variant. The cast gives null if some
        // other kind of object was stored, and the test stops there rather than read through it.
        const auto list = std::dynamic_pointer_cast<ListSelection>(com::objectRefOf(store->item(QBRzSelectedExpenses)));
        ASSERT_NE(list, nullptr);
        chosen = list;
    }
    ASSERT_EQ(chosen->ListCount(), 4);
    const bool expected[] = {false, true, false, true};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(chosen->Selected(row), expected[row]) << row;
}

// Selecting an entry from code must reach the store in the same way as a click, or entries the
// holder marks in advance would be lost if the user went straight on.
TEST(ListPage, EntriesMarkedByTheHolderAreStoredBeforeAnyClick)
{
    auto store = std::make_shared<UserSet>();
    MenuListbox page;
    page.setUserSet(store);
    page.setUserSetID(QBRzSelectedExpenses);
    page.Listbox()->addItems({u"Rent"_s, u"Utilities"_s});
    page.Listbox()->item(0)->setSelected(true);
    ASSERT_TRUE(store->Exists(QBRzSelectedExpenses));
    EXPECT_TRUE(page.selection()->Selected(0));
    EXPECT_FALSE(page.selection()->Selected(1));
}

TEST(ListPage, TheListFillsThePageBetweenInstructionAndFooter)
{
    MenuListbox page;
    page.resize(px(6000), px(4500));
    page.show();
    // In page units the list starts 300 down and is 4500 - 700 = 3800 high, so it ends at 4100 and
    // the footer follows at 4200.
    EXPECT_EQ(page.Listbox()->geometry(), QRect(px(120), px(300), px(6000 - 120), px(4500 - 700)));
    // QRect::bottom is the last row inside the rectangle, one less than top plus height, hence the
    // 1 added before the gap.
    EXPECT_EQ(page.Footer()->y(), page.Listbox()->geometry().bottom() + 1 + px(100));
    EXPECT_EQ(page.Instruction()->height(), px(200));
}

TEST(LoginPage, EveryKeystrokeIsStoredAndAClearedBoxLeavesAnEmptyText)
{
    auto store = std::make_shared<UserSet>();
    Login page;
    page.setUserSet(store);
    page.show();
    QStringList seen;
    // The letters are typed one by one and the store is read after each, so a page that wrote only
    // on leaving the box would fail here.
    for (QChar letter : u"pa"_s) {
        QTest::keyClick(page.Username(), letter.toLatin1());
        seen << store->item(DEUsername).toString();
    }
    EXPECT_EQ(seen, (QStringList{u"p"_s, u"pa"_s}));
    page.Username()->clear();
    // Clearing the box must leave the entry in place with an empty text; a removed entry would
    // read as empty too, so its presence is checked separately.
    ASSERT_TRUE(store->Exists(DEUsername));
    EXPECT_EQ(store->item(DEUsername).toString(), QString());
    QTest::keyClicks(page.Password(), u"s3cret"_s);
    EXPECT_EQ(store->item(DEPassword).toString(), u"s3cret"_s);
    EXPECT_EQ(page.Password()->echoMode(), QLineEdit::Password); // shown as stars only
    QTest::keyClicks(page.Username(), u"pat"_s);
    page.Instruction()->setText(u"Type the name and password you open your accounts with."_s);
    page.Footer()->setText(u"The password is used for this import only and is not kept."_s);
    QCoreApplication::processEvents();
    snapPage(page, u"login"_s);
    // Six mask characters for the six letters of the password: the box shows its length but not
    // its text.
    EXPECT_EQ(page.Password()->displayText().size(), 6);
    EXPECT_FALSE(page.Password()->displayText().contains(u"s3cret"_s));
}

TEST(LoginPage, ASecondLineOfInstructionMovesBothRowsDownByALine)
{
    Login page;
    page.show();
    page.Instruction()->setText(u"Type the name you log in with."_s);
    QCoreApplication::processEvents();
    const int userTop = page.Username()->y();
    const int passwordTop = page.Password()->y();
    const int height = page.Instruction()->height();
    EXPECT_EQ(userTop, page.Instruction()->y() + height + px(300));
    page.Instruction()->setText(u"Type the name you log in with.\nThen your password."_s);
    QCoreApplication::processEvents();
    const int grown = page.Instruction()->height() - height;
    // The label must grow by about one line of its font, with one pixel allowed for rounding. The
    // same growth is then expected of both rows, so the gaps between them stay as they were.
    EXPECT_GE(grown, page.Instruction()->fontMetrics().height() - 1);
    EXPECT_EQ(page.Username()->y(), userTop + grown);
    EXPECT_EQ(page.Password()->y(), passwordTop + grown);
}

} // namespace
