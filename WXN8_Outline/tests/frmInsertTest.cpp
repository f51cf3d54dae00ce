// The insert dialog's choices and results.
#include "WXN8_Outline/frmInsert.h"
#include "WXN8_Outline/OutlineLibrary.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"

#include <QtGui/QCloseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include "testsupport/Fixtures.h"

namespace {

// Counts from 1, so row 0 of the list is "ID1" and row 2 is "ID3". A count of 0 gives an empty
// list.
QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>> items(int count)
{
    QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>> list;
    for (int i = 1; i <= count; ++i) {
        auto item = std::make_shared<WXN8_PlanData::OutlineNodeItem>();
        item->setID(QStringLiteral("ID%1").arg(i));
        item->setTitle(QStringLiteral("Table %1").arg(i));
        list.append(item);
    }
    return list;
}

// Holds a dialog prepared for one combination of choices. The language is set first because the
// tests compare English texts, and Init comes last, once the dialog knows whether a new item is
// allowed and which items exist.
struct Dialog
{
    Dialog(bool addNew, int count, qint32 type = 13)
    {
        WXN8_Outline::OutlineLibrary::init(QStringLiteral("en-us"), QString());
        form = std::make_unique<WXN8_Outline::frmInsert>();
        form->setAddNew(addNew);
        form->setAvailableItems(items(count));
        form->Init(type);
    }
    // Finds a widget by its object name and gives null when there is none. The tests use the
    // result unchecked, so renaming a widget in the dialog crashes them.
    template <class T> T* child(const char* name) { return form->findChild<T*>(QString::fromLatin1(name)); }
    std::unique_ptr<WXN8_Outline::frmInsert> form;
};

// The second option is checked although both are disabled. The click on OK must have no effect, so
// OK() keeps its false.
TEST(frmInsert, NoChoiceAtAllReturnsNotOK)
{
    Dialog d(false, 0);
    EXPECT_FALSE(d.child<QRadioButton>("optChoice0")->isEnabled());
    EXPECT_FALSE(d.child<QRadioButton>("optChoice1")->isEnabled());
    EXPECT_TRUE(d.child<QRadioButton>("optChoice1")->isChecked());
    QTest::mouseClick(d.child<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(d.form->OK());
}

// The name becomes part of the test's name and of a picture's file name, so it must be unique and
// made of letters, digits or underscores.
struct OkCase
{
    const char* name;
    bool addNew;
    int count;
    bool okEnabled;
};

const OkCase kOkCases[] = {
    {"NothingToChoose", false, 0, false},
    {"OnlyANewItem", true, 0, true},
    {"OnlyExistingItems", false, 2, true},
};

class frmInsertOk : public ::testing::TestWithParam<OkCase>
{
};

// Also saves a picture for each case, such as insert-dialog-OnlyANewItem.png, without comparing it
// to anything.
TEST_P(frmInsertOk, OKIsEnabledOnlyWhenThereIsSomethingToInsert)
{
    Dialog d(GetParam().addNew, GetParam().count, 10);
    EXPECT_EQ(d.child<QPushButton>("cmdOK")->isEnabled(), GetParam().okEnabled);
    EXPECT_TRUE(d.form->grab().save(
        testsupport::built(QStringLiteral("WXN8_Outline/insert-dialog-%1.png").arg(QLatin1String(GetParam().name)))));
}

INSTANTIATE_TEST_SUITE_P(Choices,
                         frmInsertOk,
                         ::testing::ValuesIn(kOkCases),
                         [](const ::testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

// Uses the helper's default type 13, which is where the "Insert Table" caption comes from.
TEST(frmInsert, NewItemWithTheDefaultTitle)
{
    Dialog d(true, 0);
    EXPECT_TRUE(d.child<QRadioButton>("optChoice0")->isChecked());
    EXPECT_TRUE(d.child<QLineEdit>("txtTitle")->isEnabled());
    EXPECT_EQ(d.child<QLineEdit>("txtTitle")->text(), QStringLiteral("Untitled"));
    EXPECT_EQ(d.form->windowTitle(), QStringLiteral("Insert Table"));
    QTest::mouseClick(d.child<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(d.form->OK());
    EXPECT_TRUE(d.form->IsNew());
    EXPECT_EQ(d.form->Title(), QStringLiteral("Untitled"));
}

// The first row is already current, so pressing OK without touching the list yields "ID1".
TEST(frmInsert, ExistingChoiceReturnsTheFirstItemsKey)
{
    Dialog d(false, 3);
    EXPECT_TRUE(d.child<QRadioButton>("optChoice1")->isChecked());
    EXPECT_EQ(d.child<QListWidget>("lstExisting")->currentRow(), 0);
    QTest::mouseClick(d.child<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(d.form->OK());
    EXPECT_FALSE(d.form->IsNew());
    EXPECT_EQ(d.form->Key(), QStringLiteral("ID1"));
}

// The cleared title comes back empty and is not replaced by "Untitled". Existing items are on
// offer too, but the new item remains the choice.
TEST(frmInsert, AnEmptyTitleIsAccepted)
{
    Dialog d(true, 2);
    d.child<QLineEdit>("txtTitle")->clear();
    QTest::mouseClick(d.child<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(d.form->OK());
    EXPECT_TRUE(d.form->IsNew());
    EXPECT_EQ(d.form->Title(), QString());
}

// For a type without a caption of its own, here 20, the dialog falls back to the general "Insert
// item" and leaves the image label empty.
TEST(frmInsert, UnknownTypeKeepsTheCaptionAndShowsNoPicture)
{
    Dialog d(true, 0, 20);
    EXPECT_EQ(d.form->windowTitle(), QStringLiteral("Insert item"));
    EXPECT_TRUE(d.child<QLabel>("myImage")->pixmap().isNull());
}

// Closing without a button has to count as a refusal, even though a new item could have been
// inserted.
TEST(frmInsert, ClosingTheWindowCancels)
{
    Dialog d(true, 1);
    d.form->show();
    d.form->close();
    EXPECT_FALSE(d.form->OK());
    EXPECT_TRUE(d.form->isHidden());
}

TEST(frmInsert, DoubleClickingAnEntryAccepts)
{
    Dialog d(false, 3);
    auto* list = d.child<QListWidget>("lstExisting");
    list->setCurrentRow(2);
    // Emitting the signal does not move the current row as a real double click would, so the row
    // is set first. Row 2 holds "ID3".
    emit list->itemDoubleClicked(list->item(2));
    EXPECT_TRUE(d.form->OK());
    EXPECT_EQ(d.form->Key(), QStringLiteral("ID3"));
}

// Waits until the window is really on screen before grabbing it; the assertion ends the test if
// that does not happen.
TEST(frmInsert, Screenshot)
{
    Dialog d(true, 3);
    d.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.form.get()));
    EXPECT_TRUE(d.form->grab().save(testsupport::built(QStringLiteral("WXN8_Outline/insert-dialog.png"))));
}

} // namespace
