/*
 * Checks View, which works on a Book through a current sheet, a selection and a protection switch
 * of its own. Row and column calls act on the current sheet, so the tests choose the sheet before
 * they read or write, and editing calls such as InsertCells, EditCopy and EditClear act on the
 * selection. Several views can share one book through its handle. Calls that are refused throw
 * SheetError.
 */
#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"

#include <gtest/gtest.h>

using namespace platform::sheet;

namespace {

class Views : public testing::Test
{
protected:
    // Puts 1 to 5 in A1:A5 of the second sheet and names A2:A4 "Block". Sheet 2 must be current
    // while the numbers are written; going back to sheet 1 at the end gives the tests an empty
    // current sheet.
    void SetUp() override
    {
        master.setSheetCount(2);
        master.setSheetName(2, "userdefinedinfo");
        master.setCurrentSheet(2);
        for (int r = 1; r <= 5; ++r)
            master.setNumberRC(r, 1, r);
        master.setDefinedName("Block", "'userdefinedinfo'!$A$2:$A$4");
        master.setCurrentSheet(1);
    }
    View master;
};

TEST_F(Views, AttachedViewSharesCellsButKeepsItsOwnPlace)
{
    View other;
    other.AttachBook(master.BookHandle());
    EXPECT_EQ(other.CurrentSheet(), 1);
    other.setCurrentSheet(2);
    other.SetSelection(3, 1, 3, 1);
    other.setTextRC(3, 2, "shared");
    // The other view has moved to sheet 2 and selected B-side cells through its own state, so the
    // first view's place is unchanged even though the text it wrote is shared.
    EXPECT_EQ(master.CurrentSheet(), 1);
    EXPECT_EQ(master.Selection(), "$A$1");
    master.setCurrentSheet(2);
    EXPECT_EQ(master.TextRC(3, 2), "shared");
    EXPECT_EQ(other.DefinedNameCount(), 1);
    EXPECT_THROW(other.AttachBook(-5), SheetError);
}

TEST_F(Views, OnlyTheProtectionSwitchRefusesLockedCells)
{
    master.book().setSheetProtected(1, true);
    // The sheet's protection flag alone does not stop a write; the view's switch has to be on.
    master.setTextRC(1, 1, "free while the switch is off");
    master.setEnableProtection(true);
    EXPECT_THROW(master.setTextRC(1, 1, "refused"), SheetError);
    master.setEnableProtection(false);
    EXPECT_TRUE(master.book().isSheetProtected(1));
    // The other way round, the switch refuses the write even though the sheet is no longer marked
    // as protected.
    master.book().setSheetProtected(1, false);
    master.setEnableProtection(true);
    EXPECT_THROW(master.setTextRC(1, 1, "still refused"), SheetError);
}

TEST_F(Views, SelectingANameMakesItsSheetCurrent)
{
    // The name is found whatever its case, and the current sheet changes from 1 to 2 along with
    // the selection.
    master.setSelection("block");
    EXPECT_EQ(master.CurrentSheet(), 2);
    EXPECT_EQ(master.Selection(), "$A$2:$A$4");
    EXPECT_EQ(master.SelStartRow(), 2);
    EXPECT_EQ(master.SelEndRow(), 4);
    EXPECT_EQ(master.ActiveRow(), 2);
    EXPECT_THROW(master.setSelection("NoSuchName"), SheetError);
    // A selection that fails leaves the earlier one in place.
    EXPECT_EQ(master.Selection(), "$A$2:$A$4");
}

TEST_F(Views, SelectionTakesSeveralAreas)
{
    master.setDefinedName("Other", "'userdefinedinfo'!$C$1");
    // Both names lie on the same sheet. The areas keep the order in which they were given.
    master.setSelection("Block,Other");
    ASSERT_EQ(master.SelectionCount(), 2);
    EXPECT_EQ(master.Selection(), "$A$2:$A$4,$C$1");
    master.setSelection("A1:B2,D5");
    EXPECT_EQ(master.Selection(), "$A$1:$B$2,$D$5");
}

TEST_F(Views, WholeRowSelectionInsertsRowsWithoutTouchingTheUsableArea)
{
    master.setCurrentSheet(2);
    master.setMaxRow(5);
    // A column of -1 at both ends selects the whole row.
    master.SetSelection(3, -1, 3, -1);
    EXPECT_EQ(master.Selection(), "$3:$3");
    master.InsertCells(2);
    // Inserting a row at row 3, inside the block, stretches it from A4 to A5 and moves the 3 down
    // to row 4, while the row limit stays at 5.
    EXPECT_EQ(master.DefinedName("Block"), "userdefinedinfo!$A$2:$A$5");
    EXPECT_EQ(master.NumberRC(4, 1), 3);
    EXPECT_EQ(master.MaxRow(), 5);
    master.DeleteCells(3);
    EXPECT_EQ(master.DefinedName("Block"), "userdefinedinfo!$A$2:$A$4");
}

TEST_F(Views, NumberPutConvertsText)
{
    // Text is accepted if it reads as a number, with spaces around it allowed.
    master.setNumberRC(1, 1, QStringLiteral(" 12.5 "));
    EXPECT_EQ(master.NumberRC(1, 1), 12.5);
    EXPECT_THROW(master.setNumberRC(1, 1, QStringLiteral("abc")), SheetError);
}

TEST_F(Views, CopyAndPasteFormulasOnly)
{
    master.setFormulaRC(1, 2, "A1+1");
    master.SetSelection(1, 2, 1, 2);
    master.EditCopy();
    // The single copied cell fills all three selected rows, and the relative reference moves with
    // each: A1 becomes A4 in row 4. A4 is empty, so the result is 1.
    master.SetSelection(2, 2, 4, 2);
    master.EditPasteSpecial(1, 0);
    master.Recalc();
    EXPECT_EQ(master.FormulaRC(4, 2), "A4+1");
    EXPECT_EQ(master.TextRC(4, 2), "1");
}

TEST_F(Views, EvaluateReturnsShownTextOrLogical)
{
    // A number comes back as its shown text, a comparison as a logical value, and a formula that
    // cannot be parsed throws.
    EXPECT_EQ(master.Evaluate("1+1"), QVariant(QStringLiteral("2")));
    EXPECT_EQ(master.Evaluate("1>0"), QVariant(true));
    EXPECT_THROW(master.Evaluate("1+"), SheetError);
}

TEST_F(Views, MembersAreReachableByName)
{
    master.setTextRC(1, 1, "hi");
    QString text;
    // Calls by name go through Qt's meta-object system, so methods must stay invokable and
    // properties declared under these exact names.
    ASSERT_TRUE(QMetaObject::invokeMethod(&master, "TextRC", Q_RETURN_ARG(QString, text), Q_ARG(int, 1), Q_ARG(int, 1)));
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(master.property("SheetCount").toInt(), 2);
    EXPECT_TRUE(master.setProperty("Selection", QStringLiteral("B2")));
    EXPECT_EQ(master.SelStartCol(), 2);
}

TEST_F(Views, EditClearEmptiesEveryAreaByKind)
{
    FormatChange bold;
    bold.setBold(true);
    master.SetSelection(1, 1, 2, 2);
    master.setNumberRC(1, 1, 7);
    master.setNumberRC(2, 2, 8);
    master.setNumberRC(5, 5, 9);
    // The format goes to A1:B2 only, since E5 joins the selection afterwards.
    master.SetCellFormat(bold);
    master.AddSelection(5, 5, 5, 5);
    // This clears the contents of both areas and leaves the bold format; the call with 2 below
    // then removes the format.
    master.EditClear(3);
    EXPECT_TRUE(master.TextRC(1, 1).isEmpty());
    EXPECT_TRUE(master.TextRC(5, 5).isEmpty());
    EXPECT_TRUE(master.book().format(1, 2, 2).bold) << "contents only";
    master.EditClear(2);
    EXPECT_FALSE(master.book().format(1, 2, 2).bold);
    EXPECT_THROW(master.EditClear(4), SheetError);
    master.setEnableProtection(true);
    EXPECT_THROW(master.EditClear(1), SheetError);
}

} // namespace
