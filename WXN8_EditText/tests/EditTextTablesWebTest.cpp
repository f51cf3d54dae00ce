// Tables on the real editing surface: a new table, an existing one edited, rows and columns at the selected cell.
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/InsertTableDialog.h"

#include "platform/html/WebEngineSetup.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using testsupport::PrintTo;

namespace {

// Calls prepareWebEngine while the constants of this file are initialised, before a test body
// builds its editor; the true it stores is there to be asserted.
const bool kEditTextTablesWebEnginePrepared = (platform::html::prepareWebEngine(), true);

struct EditTextTablesWebEditor
{
    // Declared before the editor, so the folder is removed only after the editor that uses it is
    // gone.
    QTemporaryDir pictures;
    EditText editor;
    EditTextTablesWebEditor() { editor.setTempPath(pictures.path()); }
    /** Puts the caret `offset` characters into the first match of `text`. */
    void caretIn(const QString& text, int offset = 1)
    {
        auto range = editor.Document()->bodyRange();
        // A failed ASSERT returns from this helper and not from the test that called it: the
        // failure is recorded, but the test goes on with the selection it had before.
        ASSERT_TRUE(range->findText(text)) << text.toStdString();
        // The range shrinks to the start of the match and then moves, so offset 0 is before its
        // first character, and 7 in "follow." is behind the full stop.
        range->collapse(true);
        range->move(QStringLiteral("character"), offset);
        range->select();
    }
    /** The table's cells as text, rows split by "|", cells by ",". */
    QString grid(int table = 0) const
    {
        QStringList rows;
        // The index counts tables in document order, so a nested table comes after the one around
        // it: 0 is the outer and 1 the inner.
        const auto tables = editor.Document()->elementsByTagName(QStringLiteral("TABLE"));
        for (const auto& row : tables.at(table)->rows()) {
            QStringList cells;
            // Blanks are removed within a cell, so a cell that holds a nested table reads as its
            // texts run together, "i1i2". An empty cell gives an empty string, and three empty
            // ones in a row read ",,".
            for (const auto& cell : row->cells())
                cells << cell->innerText().simplified().remove(u' ');
            rows << cells.join(u',');
        }
        return rows.join(u'|');
    }
};

TEST(TablesTest, TheDialogsInitialValuesInsertTheTableAtTheCaret)
{
    ASSERT_TRUE(kEditTextTablesWebEnginePrepared);
    EditTextTablesWebEditor e;
    e.editor.setText(QStringLiteral("<P>Costs follow.</P>"));
    e.caretIn(QStringLiteral("follow."), 7);
    e.editor.setIsDirty(false);
    e.editor.setDialogRunner([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Insert Table"));
        // OK is clicked without touching a field, so the table is built from the values the dialog
        // opens with.
        dialog->findChild<QPushButton*>(QStringLiteral("OkCmd"))->click();
        return dialog->result();
    });
    e.editor.DoAction(QStringLiteral("InsertTable"));
    EXPECT_TRUE(e.editor.IsDirty());
    const QString text = e.editor.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<P>Costs follow.</P>"))) << text.toStdString();
    // Quotes are optional and case is ignored, so the pattern accepts either way of writing the
    // attributes, but their order is fixed.
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("<TABLE border=\"?1\"? width=\"?75%\"? cellSpacing=\"?1\"? cellPadding=\"?1\"?>"),
        QRegularExpression::CaseInsensitiveOption)))
        << text.toStdString();
    // Three rows of three empty cells.
    EXPECT_EQ(e.grid(), QStringLiteral(",,|,,|,,"));
}

TEST(TablesTest, AfterInsertingATableTheCaretStandsInItsFirstCell)
{
    EditTextTablesWebEditor e;
    // A table above the caret is not the one inserted.
    e.editor.setText(QStringLiteral("<TABLE><TR><TD>old</TD></TR></TABLE><P>Prices follow.</P><P>Notes.</P>"));
    e.caretIn(QStringLiteral("follow."), 7);
    e.editor.setDialogRunner([](QDialog* dialog) {
        auto& table = *static_cast<InsertTableDialog*>(dialog);
        table.rows()->setText(QStringLiteral("2"));
        table.cols()->setText(QStringLiteral("2"));
        table.ok();
        return dialog->result();
    });
    e.editor.DoAction(QStringLiteral("InsertTable"));
    // Writing at the selection shows where the caret was left: the text must land in the first
    // cell of the new table. That table has index 1, as the old one above it stays first.
    e.editor.Document()->selectionRange()->setText(QStringLiteral("Mowing"));
    EXPECT_EQ(e.grid(0), QStringLiteral("old"));
    EXPECT_EQ(e.grid(1), QStringLiteral("Mowing,|,"));
    EXPECT_TRUE(e.editor.Text().contains(QStringLiteral("<P>Notes.</P>"))) << e.editor.Text().toStdString();
}

TEST(TablesTest, EditingATableLoadsItsValuesAndChangesItsSize)
{
    EditTextTablesWebEditor e;
    e.editor.setText(QStringLiteral("<TABLE border=2 align=center width=300 cellPadding=4 cellSpacing=3>"
                                    "<TR><TD>a</TD><TD>b</TD></TR><TR><TD>c</TD><TD>d</TD></TR>"
                                    "<TR><TD>e</TD><TD>f</TD></TR></TABLE>"));
    // Offset 0 puts the caret right before the "c", inside the cell of the second row.
    e.caretIn(QStringLiteral("c"), 0);
    e.editor.setDialogRunner([](QDialog* dialog) {
        auto& table = *static_cast<InsertTableDialog*>(dialog);
        EXPECT_EQ(table.rows()->text(), QStringLiteral("3"));
        EXPECT_EQ(table.cols()->text(), QStringLiteral("2"));
        EXPECT_EQ(table.alignment()->currentText(), QStringLiteral("Center"));
        EXPECT_EQ(table.border()->text(), QStringLiteral("2"));
        EXPECT_EQ(table.cellPadding()->text(), QStringLiteral("4"));
        EXPECT_EQ(table.cellSpacing()->text(), QStringLiteral("3"));
        EXPECT_TRUE(table.pixels()->isChecked());
        EXPECT_EQ(table.width()->text(), QStringLiteral("300"));
        // One row more and one column fewer in a single step: b, d and f go with the second
        // column, and the added fourth row is empty, which gives "a|c|e|".
        table.rows()->setText(QStringLiteral("4"));
        table.cols()->setText(QStringLiteral("1"));
        table.alignment()->setCurrentIndex(0);
        // The unit comes from the chosen button and the number from the field, so 60 is written as
        // "60%" where the table had 300 pixels.
        table.percent()->setChecked(true);
        table.width()->setText(QStringLiteral("60"));
        table.ok();
        return dialog->result();
    });
    e.editor.DoAction(QStringLiteral("edittable"));
    EXPECT_EQ(e.grid(), QStringLiteral("a|c|e|"));
    const auto table = e.editor.Document()->elementsByTagName(QStringLiteral("TABLE")).first();
    EXPECT_EQ(table->attribute(QStringLiteral("align")), QStringLiteral("left")) << "Default writes left";
    EXPECT_EQ(table->attribute(QStringLiteral("width")), QStringLiteral("60%"));
    // The border was not touched in the dialog and has to come back as it was loaded.
    EXPECT_EQ(table->attribute(QStringLiteral("border")), QStringLiteral("2"));
}

TEST(TablesTest, EditingWithoutATableOpensNoDialog)
{
    EditTextTablesWebEditor e;
    e.editor.setText(QStringLiteral("<P>No table here.</P>"));
    int shown = 0;
    // Counts the dialogs, so the 0 below proves that the runner was not called at all.
    e.editor.setDialogRunner([&](QDialog*) { return ++shown; });
    e.editor.setIsDirty(false);
    e.editor.DoAction(QStringLiteral("edit_table"));
    EXPECT_EQ(shown, 0);
    // The command marks the text as changed although no table was found and nothing was edited.
    EXPECT_TRUE(e.editor.IsDirty());
}

struct RowColumnCase
{
    const char* name;
    const char* text;
    const char* caretWord; // the caret goes just inside it
    const char* key;
    const char* grid;  // of the outer table afterwards
    const char* inner; // of the nested table afterwards, when there is one
};

class RowsAndColumns : public testing::TestWithParam<RowColumnCase>
{
};

TEST_P(RowsAndColumns, ChangeTheTableAtTheSelectedCell)
{
    EditTextTablesWebEditor e;
    e.editor.setText(QString::fromUtf8(GetParam().text));
    e.caretIn(QString::fromUtf8(GetParam().caretWord));
    e.editor.DoAction(QString::fromUtf8(GetParam().key));
    EXPECT_EQ(e.grid(0), QString::fromUtf8(GetParam().grid));
    // Most cases have a single table, and asking for a second one would reach past the end of the
    // list.
    if (GetParam().inner) {
        EXPECT_EQ(e.grid(1), QString::fromUtf8(GetParam().inner));
    }
}

// The width stands on b2 alone; the test of the inserted column's width depends on that.
const char* const kThree = "<TABLE><TR><TD>a1</TD><TD>a2</TD><TD>a3</TD></TR><TR><TD>b1</TD><TD width=80>b2</TD>"
                           "<TD>b3</TD></TR><TR><TD>c1</TD><TD>c2</TD><TD>c3</TD></TR></TABLE>";
const char* const kNested = "<TABLE><TR><TD>o1</TD><TD><TABLE><TR><TD>i1</TD><TD>i2</TD></TR></TABLE></TD></TR>"
                            "<TR><TD>p1</TD><TD>p2</TD></TR></TABLE>";

// A new row goes above the caret's row and a new column to the left of its column. The keys work
// in any of the cases and in singular or plural. In the nested table the change lands in the outer
// one: from i2 the new row goes above the outer row that holds it. From i1, whose index in its own
// row is 0, the new column becomes column 0 of the outer table, and the inner table keeps its two
// cells.
const RowColumnCase kRowColumnCases[] = {
    {"InsertRowAboveTheCaretsRow", kThree, "b1", "Insert_Row", "a1,a2,a3|,,|b1,b2,b3|c1,c2,c3", nullptr},
    {"InsertRowsInCapitals", kThree, "b1", "INSERT_ROWS", "a1,a2,a3|,,|b1,b2,b3|c1,c2,c3", nullptr},
    {"DeleteRow", kThree, "b3", "Delete_Row", "a1,a2,a3|c1,c2,c3", nullptr},
    {"InsertColumnLeftOfTheCaretsColumn", kThree, "a2", "Insert_Column", "a1,,a2,a3|b1,,b2,b3|c1,,c2,c3", nullptr},
    {"DeleteColumns", kThree, "c3", "delete_columns", "a1,a2|b1,b2|c1,c2", nullptr},
    {"ACaretInAParagraphOfACellChangesNothing",
     "<TABLE><TR><TD><P>x1</P></TD><TD>x2</TD></TR></TABLE>",
     "x1",
     "Insert_Row",
     "x1,x2",
     nullptr},
    {"NestedRowGoesIntoTheOuterTable", kNested, "i2", "Insert_Row", ",|o1,i1i2|p1,p2", "i1,i2"},
    {"NestedColumnTakesTheInnerCellsIndex", kNested, "i1", "Insert_Column", ",o1,i1i2|,p1,p2", "i1,i2"},
};
INSTANTIATE_TEST_SUITE_P(Cases, RowsAndColumns, testing::ValuesIn(kRowColumnCases), testsupport::CaseName{});

TEST(TablesTest, AnInsertedColumnTakesTheSelectedCellsWidth)
{
    EditTextTablesWebEditor e;
    e.editor.setText(QString::fromUtf8(kThree));
    e.caretIn(QStringLiteral("b2"));
    e.editor.DoAction(QStringLiteral("insert_column"));
    const auto rows = e.editor.Document()->elementsByTagName(QStringLiteral("TABLE")).first()->rows();
    for (const auto& row : rows)
        EXPECT_EQ(row->cells().at(1)->attribute(QStringLiteral("width")), QStringLiteral("80"));
    // b2 has moved to index 2, and the selection has moved with it and not into the new cell.
    EXPECT_EQ(e.editor.Document()->selectionRange()->text(), QStringLiteral("b2")) << "the cell's content is selected";
}

} // namespace
