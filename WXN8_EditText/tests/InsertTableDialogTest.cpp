/*
 * Drives the insert-table dialog the way a user would: fill in the fields, run the check that OK
 * depends on, then take the generated markup. One large table of cases changes single fields from
 * their initial values and expects either one refusal message with the faulty field emptied, or a
 * certain start tag and number of rows. Two separate tests cover the untouched dialog and the
 * switch between percent and pixels. Messages are caught by a handler, so a refusal can be
 * compared as text.
 */
#include "WXN8_EditText/InsertTableDialog.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using testsupport::PrintTo;

namespace {

// Each row and the closing tag start on a new line, and a line break element follows the table.
// The comparison is exact, so attribute order and the CR LF pairs count too.
const QString kThreeByThree = QStringLiteral("<TABLE border=1 width=75% cellSpacing=1 cellPadding=1>"
                                             "\r\n<TR><TD></TD><TD></TD><TD></TD></TR>"
                                             "\r\n<TR><TD></TD><TD></TD><TD></TD></TR>"
                                             "\r\n<TR><TD></TD><TD></TD><TD></TD></TR>"
                                             "\r\n</TABLE><BR>");

TEST(InsertTableDialogTest, TheInitialValuesMakeAThreeByThreeTable)
{
    InsertTableDialog dialog;
    EXPECT_TRUE(dialog.validate());
    EXPECT_EQ(dialog.newTableMarkup(), kThreeByThree);
    dialog.show();
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/insert-table-dialog.png")));
}

/** Fields left null keep their initial values. */
struct FieldCase
{
    const char* name;
    // An empty text counts as one row, but blanks are refused. Fractions are accepted and rounded
    // half to even, so 2.5 gives 2 rows. The range applies to the number as typed: 0 is refused,
    // while 0.4 passes and rounds to no rows at all.
    const char* rows;
    // Has the same upper limit as the rows, with a message of its own.
    const char* cols;
    // Blanks mean 0 here, unlike in the rows, and a negative number goes into the markup as it is.
    // A number that is too large and a text that is no number give messages that differ only in
    // the final full stop, so the two must not be merged.
    const char* border;
    // A percent sign typed here overrides the pixel choice: "50%" stays a percentage, and "150%"
    // is cut to 100%. Without the sign the chosen unit decides, so 101 is refused as a percentage
    // but accepted as pixels.
    const char* width;
    // False leaves the dialog's initial unit, percent, in place.
    bool pixels;
    // An empty padding is refused, whereas an empty number of rows passes as one.
    const char* padding;
    // 255 is the first value over the limit.
    const char* spacing;
    // A simple word is written without quotes. Text with spaces or quotes is put in quotes and its
    // own quotes become &quot;, so it stays one attribute value and cannot add an onclick to the
    // tag.
    const char* align;
    const char* message;      // the refusal, or nullptr when OK passes
    const char* refusedField; // its object name: emptied
    const char* markup;       // when it passes: the start tag, then the number of rows as "|rows"
};

class TableFields : public testing::TestWithParam<FieldCase>
{
};

TEST_P(TableFields, AreCheckedInOrder)
{
    const FieldCase& c = GetParam();
    InsertTableDialog dialog;
    QStringList messages;
    // Collects the text alone; the first argument is ignored.
    dialog.setMessageHandler([&](const QString&, const QString& text) { messages << text; });
    const auto set = [](QLineEdit* field, const char* text) {
        // Null and "" differ: null keeps the initial value, while "" empties the field, which is
        // itself a case to test.
        if (text)
            field->setText(QString::fromUtf8(text));
    };
    set(dialog.rows(), c.rows);
    set(dialog.cols(), c.cols);
    set(dialog.border(), c.border);
    if (c.pixels)
        dialog.pixels()->setChecked(true);
    set(dialog.width(), c.width);
    set(dialog.cellPadding(), c.padding);
    set(dialog.cellSpacing(), c.spacing);
    // The text goes in as typed, because a case may use an alignment that is not among the
    // entries.
    if (c.align)
        dialog.alignment()->setEditText(QString::fromUtf8(c.align));
    const bool passed = dialog.validate();
    if (c.message) {
        EXPECT_FALSE(passed);
        // Comparing the whole list also proves that the check reports once and stops, rather than
        // going on to later fields.
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        auto* refused = dialog.findChild<QLineEdit*>(QString::fromUtf8(c.refusedField));
        // Guards the next line: a wrong object name in a case would otherwise dereference a null
        // pointer.
        ASSERT_NE(refused, nullptr);
        EXPECT_TRUE(refused->text().isEmpty());
        return;
    }
    // Shows the messages if a case that should pass is refused, and stops before markup is taken
    // from refused values.
    ASSERT_TRUE(passed) << messages.join(u'|').toStdString();
    const QString markup = dialog.newTableMarkup();
    // Cuts after the first closing bracket, so an expected start tag must not contain one inside
    // an attribute. The rows are then counted by their opening tags.
    const QString startTag = markup.left(markup.indexOf(u'>') + 1);
    EXPECT_EQ(startTag + u'|' + QString::number(markup.count(QStringLiteral("<TR>"))), QString::fromUtf8(c.markup));
}

const char* const kRowsMessage = "Please specify a positive integer (1-254) for the number of table rows.";
const char* const kWidthPositive = "Please specify a positive number for the table width";

// A case that is refused needs both a message and a field name, and leaves the markup null; a case
// that passes does the opposite. Mixing them up would build a QString from null or look for a
// field without a name.
const FieldCase kFieldCases[] = {
    {"Rows254",
     "254",
     nullptr,
     nullptr,
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "<TABLE border=1 width=75% cellSpacing=1 cellPadding=1>|254"},
    {"Rows255", "255", nullptr, nullptr, nullptr, false, nullptr, nullptr, nullptr, kRowsMessage, "Rows", nullptr},
    {"RowsZero", "0", nullptr, nullptr, nullptr, false, nullptr, nullptr, nullptr, kRowsMessage, "Rows", nullptr},
    {"RowsBlank", "  ", nullptr, nullptr, nullptr, false, nullptr, nullptr, nullptr, kRowsMessage, "Rows", nullptr},
    {"RowsEmptyIsOne",
     "",
     nullptr,
     nullptr,
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "<TABLE border=1 width=75% cellSpacing=1 cellPadding=1>|1"},
    {"RowsFractionsRoundToEven",
     "2.5",
     nullptr,
     nullptr,
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "<TABLE border=1 width=75% cellSpacing=1 cellPadding=1>|2"},
    {"RowsBelowAHalfGiveNone",
     "0.4",
     nullptr,
     nullptr,
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "<TABLE border=1 width=75% cellSpacing=1 cellPadding=1>|0"},
    {"RowsWithLetters",
     "12a",
     nullptr,
     nullptr,
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     kRowsMessage,
     "Rows",
     nullptr},
    {"ColumnsTooMany",
     nullptr,
     "300",
     nullptr,
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     "Please specify a positive integer (1-254) for the number of table columns.",
     "Cols",
     nullptr},
    {"BorderBlankIsZero",
     nullptr,
     nullptr,
     " ",
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "<TABLE border=0 width=75% cellSpacing=1 cellPadding=1>|3"},
    {"BorderNegativePasses",
     nullptr,
     nullptr,
     "-3",
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "<TABLE border=-3 width=75% cellSpacing=1 cellPadding=1>|3"},
    {"BorderTooLarge",
     nullptr,
     nullptr,
     "300",
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     "Please specify a positive integer (1-254) for the table border size.",
     "txtBorder",
     nullptr},
    {"BorderNoNumber",
     nullptr,
     nullptr,
     "x",
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     "Please specify a positive integer (1-254) for the table border size",
     "txtBorder",
     nullptr},
    {"WidthWithPercentUnderPixels",
     nullptr,
     nullptr,
     nullptr,
     "50%",
     true,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "<TABLE border=1 width=50% cellSpacing=1 cellPadding=1>|3"},
    {"WidthOver100PercentUnderPixels",
     nullptr,
     nullptr,
     nullptr,
     "150%",
     true,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "<TABLE border=1 width=100% cellSpacing=1 cellPadding=1>|3"},
    {"Width101Percent",
     nullptr,
     nullptr,
     nullptr,
     "101",
     false,
     nullptr,
     nullptr,
     nullptr,
     "Please specify a percentage (1-100) for the table width",
     "txtWidth",
     nullptr},
    {"Width101Pixels",
     nullptr,
     nullptr,
     nullptr,
     "101",
     true,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "<TABLE border=1 width=101 cellSpacing=1 cellPadding=1>|3"},
    {"WidthOne", nullptr, nullptr, nullptr, "1", false, nullptr, nullptr, nullptr, kWidthPositive, "txtWidth", nullptr},
    {"WidthBlank",
     nullptr,
     nullptr,
     nullptr,
     " ",
     false,
     nullptr,
     nullptr,
     nullptr,
     kWidthPositive,
     "txtWidth",
     nullptr},
    {"WidthNoNumber",
     nullptr,
     nullptr,
     nullptr,
     "wide",
     false,
     nullptr,
     nullptr,
     nullptr,
     "Please specify a number for the table width",
     "txtWidth",
     nullptr},
    {"PaddingBlank",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     false,
     "",
     nullptr,
     nullptr,
     "Please specify a positive integer (1-254) for the cell padding size",
     "txtCellP",
     nullptr},
    {"SpacingTooLarge",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     false,
     nullptr,
     "255",
     nullptr,
     "Please specify a positive integer (1-254) for the cell spacing size.",
     "txtCellS",
     nullptr},
    {"AlignTyped",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     false,
     nullptr,
     nullptr,
     "justify",
     nullptr,
     nullptr,
     "<TABLE border=1 align=justify width=75% cellSpacing=1 cellPadding=1>|3"},
    {"AlignWithMarkupIsEscaped",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     false,
     nullptr,
     nullptr,
     "x onclick=\"y\"",
     nullptr,
     nullptr,
     "<TABLE border=1 align=\"x onclick=&quot;y&quot;\" width=75% cellSpacing=1 cellPadding=1>|3"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TableFields, testing::ValuesIn(kFieldCases), testsupport::CaseName{});

TEST(InsertTableDialogTest, PercentCutsAWideWidthToAHundred)
{
    InsertTableDialog dialog;
    // Pixels must be chosen first, so that the click on percent is a real change of unit.
    dialog.pixels()->setChecked(true);
    dialog.width()->setText(QStringLiteral("150"));
    dialog.percent()->click();
    EXPECT_EQ(dialog.width()->text(), QStringLiteral("100"));
    // Setting the text while percent is chosen does not cut it; only the click on percent did.
    // Going back to pixels therefore still finds 150.
    dialog.width()->setText(QStringLiteral("150"));
    dialog.pixels()->click();
    EXPECT_EQ(dialog.width()->text(), QStringLiteral("150"));
}

} // namespace
