// The cell-format object, protection and shown texts through a view.
#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"

#include <gtest/gtest.h>

using namespace platform::sheet;

namespace {

// Each cell's number tells its position, for example 2003.5 for row 2, column 3. The whole block
// starts out italic with the format "0.0", which gives the tests existing properties that a later
// change must respect.
class Formats : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int r = 1; r <= 4; ++r) {
            for (int c = 1; c <= 3; ++c)
                view.setNumberRC(r, c, r * 1000 + c + 0.5);
        }
        FormatChange italic;
        italic.setItalic(true);
        italic.setNumberFormat("0.0");
        view.SetSelection(1, 1, 4, 3);
        view.SetCellFormat(italic);
    }
    View view;
};

// The selection has two separate areas. Bold and the bottom border reach A1, A2 and C4, while A3
// and B4 next to them stay as they were, and the italic and "0.0" from the setup survive because
// the change doesn't set them.
TEST_F(Formats, AppliedObjectChangesOnlyWhatItSets)
{
    view.setSelection("A1:A2,C4");
    FormatChange change;
    change.setBold(true);
    change.setBorder(BorderBottom, BorderStyle::Medium, 0x0000FF);
    view.SetCellFormat(change);

    const CellFormat a1 = view.book().format(1, 1, 1);
    EXPECT_TRUE(a1.bold);
    EXPECT_TRUE(a1.italic);
    EXPECT_EQ(a1.numberFormat, "0.0");
    EXPECT_EQ(a1.borders[BorderBottom].style, BorderStyle::Medium);
    EXPECT_EQ(a1.borders[BorderTop].style, BorderStyle::None);
    EXPECT_TRUE(view.book().format(1, 4, 3).bold);
    EXPECT_FALSE(view.book().format(1, 3, 1).bold);
    EXPECT_FALSE(view.book().format(1, 4, 2).bold);
}

// A1 is bold and A2 isn't, so no single answer fits the selection and Bold is left unset. Italic
// is the same in both cells and is reported.
TEST_F(Formats, ReadObjectLeavesMixedPropertiesUnset)
{
    view.SetSelection(1, 1, 1, 1);
    FormatChange bold;
    bold.setBold(true);
    view.SetCellFormat(bold);
    view.SetSelection(1, 1, 2, 1);
    const FormatChange read = view.GetCellFormat();
    EXPECT_FALSE(read.isSet(FormatChange::Bold));
    EXPECT_TRUE(read.isSet(FormatChange::Italic));
    EXPECT_EQ(view.CellNumberFormat(), "0.0");
}

TEST_F(Formats, ShownTextFollowsTheNumberFormat)
{
    EXPECT_EQ(view.FormattedTextRC(2, 3), "2003.5");
    view.SetSelection(2, 3, 2, 3);
    view.setCellNumberFormat("$#,##0.00");
    EXPECT_EQ(view.FormattedTextRC(2, 3), "$2,003.50");
    EXPECT_EQ(view.TextRC(2, 3), "2003.5");
}

// B2 is unlocked before protection is switched on. The other cells refuse writing without having
// been locked here, so locked is the default state.
TEST_F(Formats, ProtectionRefusesLockedCellsOnly)
{
    view.SetSelection(2, 2, 2, 2);
    view.setSelectionLocked(false);
    view.setEnableProtection(true);
    view.setNumberRC(2, 2, 7);
    EXPECT_EQ(view.NumberRC(2, 2), 7);
    // Caught by hand because both the kind and the number of the error are checked. FAIL() ends
    // the test if the write goes through.
    try {
        view.setNumberRC(1, 1, 7);
        FAIL() << "locked cell was written";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.kind(), SheetError::Kind::LockedCell);
        EXPECT_EQ(e.number(), 20016);
    }
    view.SetSelection(1, 1, 1, 1);
    EXPECT_THROW(view.setCellNumberFormat("0%"), SheetError);
    EXPECT_EQ(view.book().format(1, 1, 1).numberFormat, "0.0");
    // 1 means that the whole selection is locked, and -1 that locked and unlocked cells are mixed,
    // as in A1:B2 with B2 unlocked.
    EXPECT_EQ(view.SelectionLocked(), 1);
    view.SetSelection(1, 1, 2, 2);
    EXPECT_EQ(view.SelectionLocked(), -1);
    view.setEnableProtection(false);
    view.setNumberRC(1, 1, 7);
    EXPECT_EQ(view.NumberRC(1, 1), 7);
}

} // namespace
