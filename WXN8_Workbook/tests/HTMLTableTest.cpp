/*
 * Checks the HTML that HTMLTable writes for a grid of texts: title row, cell styles, colours,
 * alignment, bounds and text encoding. Most tests build their table with loaded(), which applies
 * one default format and a 1-based array. Layout tests then compare getHTMLString() with text
 * assembled from kHeader, kWidthOnly and row(). Those expected pieces spell out the same defaults,
 * so a change to the format in loaded() has to be matched in them.
 */
#include "WXN8_Workbook/publish/HTMLTable.h"

#include "common/tablestyles/FontObject.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using WXN8_Workbook::HTMLCellData;
using WXN8_Workbook::HTMLTable;

namespace {

// Of the defaults in loaded(), just the 25% width shows up in a cell tag; the right alignment goes
// on the row tag, and the font, black text and white background leave no markup.
const QString kWidthOnly = "<td style=\"width:25%;\">";

// Rows and columns from 1; index 0 is unused.
QList<QStringList> grid(const QList<QStringList>& rows)
{
    // The empty first entry takes index 0, so {{"a", "b"}} becomes {{}, {"", "a", "b"}} and "b" is
    // found at [1][2].
    QList<QStringList> array{QStringList()};
    for (const QStringList& row : rows)
        array.append(QStringList{QString()} + row);
    return array;
}

// With userAdded false the first row is laid out as a title spanning the columns; with true it is
// an ordinary row.
HTMLTable loaded(const QList<QStringList>& rows, bool userAdded = false)
{
    HTMLTable table;
    table.IsUserAdded = userAdded;
    table.setDefaultCellData({"25%", "Arial", "2", "black", false, false, "white", "right"});
    table.LoadArray(grid(rows));
    return table;
}

// Nothing is escaped here, so callers pass text in its HTML form: "&nbsp;" for an empty cell,
// "&lt;10" for "<10".
QString row(const QStringList& cells)
{
    QString s = "<tr align=right>";
    for (const QString& c : cells)
        s += kWidthOnly + c + "</td>";
    return s + "</tr>\r\n";
}

const QString kHeader = "<table cellspacing = 0 border = 0 cellpadding = 0 width = 100%>\r\n";

TEST(HTMLTable, TitleRowSpansTheTable)
{
    HTMLTable table = loaded({{"Sales", ""}, {"", "Year 1"}, {"Units", "<10"}});
    EXPECT_EQ(table.getHTMLString(),
              kHeader + "<tr align=right><td style=\"width:25%;\" colspan=2>Sales</td></tr>\r\n"
                  + row({"&nbsp;", "Year 1"}) + row({"Units", "&lt;10"}) + "</table>");
}

struct TitleCase
{
    const char* name;
    QList<QStringList> cells;
    bool userAdded;
    QString body; // the rows between header and "</table>"
};

// The row is left open, and each case that uses it adds the closing tag. The colspan of 2 ties it
// to grids of two columns.
const QString kTitle = "<tr align=right><td style=\"width:25%;\" colspan=2>Title</td>";

// A title takes the whole first line, so other texts of row 1 need a place below it. With
// {"Title", "Q1"} over {"", "100"}, Q1 gets an extra line and the output has three rows; over {"",
// ""} it fills the empty row 2 and the output stays at two.
const TitleCase kTitles[] = {
    {"UserAddedHasNoTitle", {{"Sales", ""}, {"", "Year 1"}}, true, row({"Sales", "&nbsp;"}) + row({"&nbsp;", "Year 1"})},
    {"OtherTextsGetALineFormattedLikeRow2", {{"Title", "Q1"}, {"", "100"}}, false,
     kTitle + "</tr>\r\n<tr align=right>" + kWidthOnly + "&nbsp;</td>" + kWidthOnly + "Q1</td></tr>\r\n"
         + row({"&nbsp;", "100"})},
    {"OtherTextsMoveIntoAnEmptyRow2", {{"Title", "Q1"}, {"", ""}}, false,
     kTitle + "</tr>\r\n" + row({"&nbsp;", "Q1"})},
    {"TitleRepeatedBelowIsBlanked", {{"Title", ""}, {"Title", "5"}}, false, kTitle + "</tr>\r\n" + row({"&nbsp;", "5"})},
    {"OneUserAddedRow", {{"a", "b"}}, true, row({"a", "b"})},
    {"OneTitleRowRaisesNothing", {{"Title", "Q1"}}, false,
     kTitle + "</tr>\r\n<tr align=right>" + kWidthOnly + "&nbsp;</td>" + kWidthOnly + "Q1</td></tr>\r\n"},
};

class TitleRows : public ::testing::TestWithParam<TitleCase>
{
};

TEST_P(TitleRows, Layout)
{
    HTMLTable table = loaded(GetParam().cells, GetParam().userAdded);
    EXPECT_EQ(table.getHTMLString(), kHeader + GetParam().body + "</table>");
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(, TitleRows, ::testing::ValuesIn(kTitles), testsupport::CaseName{});

TEST(HTMLTable, PlanFormatsBecomeStyles)
{
    HTMLTable table = loaded({{"a"}, {"b"}}, true);
    common::FontObject font;
    font.Bold = true;
    font.Italic = true;
    font.Size = 8.25;
    // Colours hold red in the low byte: 255 becomes the text colour #FF0000, and 0xFF0000 the
    // background #0000FF. The 5 is written as a 0.5mm top border, and the empty borders as 0mm.
    table.FormatCell2(2, 1, "40%", &font, 255, 0xFF0000, 0, 5, {}, {}, {}, "3");
    // The size is kept on the cell as text, but the expected FONT tag carries no size.
    EXPECT_EQ(table.cell(2, 1).FontSize, "8.25");
    EXPECT_EQ(table.GetCellContents(2, 1, 0),
              "<td style=\"width:40%;background-color:#0000FF;text-align:center;"
              "border-top:0.5mm solid #000000;border-left:0mm solid #000000;border-right:0mm solid #000000;"
              "border-bottom:0mm solid #000000;\"><FONT color = \"#FF0000\"><STRONG><I>b</I></STRONG></FONT></td>");
    table.setTableWidth(650);
    EXPECT_EQ(table.GetHTMLHeader(), "<table cellspacing = 0 border = 0 cellpadding = 2 width = 650>\r\n");
}

TEST(HTMLTable, AlignCodes)
{
    HTMLTable table = loaded({{"a"}}, true);
    const std::pair<QVariant, QString> cases[] = {{"3", "center"}, {4, "right"}, {"6", "justify"}, {"1", "left"}};
    for (const auto& [code, align] : cases) {
        // Codes may be text or numbers. The same cell is formatted again on each pass, so a code
        // must replace the alignment set before it.
        table.FormatCell2(1, 1, {}, nullptr, {}, {}, {}, {}, {}, {}, {}, code);
        EXPECT_EQ(table.cell(1, 1).Align, align) << code.toString().toStdString();
    }
}

TEST(HTMLTable, ColoursAreRedGreenBlue)
{
    EXPECT_EQ(HTMLTable::ColorToHTML(255), "#FF0000");
    EXPECT_EQ(HTMLTable::ColorToHTML(0xFF0000), "#0000FF");
    EXPECT_EQ(HTMLTable::ColorToHTML(0), "#000000");
    // Low byte 0D is red, then 0C green and 0B blue; the top byte 1A is dropped.
    EXPECT_EQ(HTMLTable::ColorToHTML(0x1A0B0C0D), "#0D0C0B");
}

TEST(HTMLTable, CellsOutsideTheArrayRaise)
{
    HTMLTable empty;
    qint32 rows = -1;
    qint32 columns = -1;
    empty.GetUbounds(rows, columns);
    EXPECT_EQ(rows, -1);
    EXPECT_EQ(testsupport::errorOf([&] { empty.GetHTMLRow(1); }), 9);
    HTMLTable table = loaded({{"a", "b"}});
    table.GetUbounds(rows, columns);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columns, 2);
    // The bounds are 1 and 2, so column 3 is one past the end. Column 0 raises the same error,
    // although grid() puts an entry there.
    EXPECT_EQ(testsupport::errorOf([&] { table.FormatCell(1, 3, {}); }), 9);
    EXPECT_EQ(testsupport::errorOf([&] { table.FormatCol(0, {}); }), 9);
}

TEST(HTMLTable, EncodedTextDecodesBack)
{
    HTMLTable table = loaded({{"Title", "x"}, {"<STRONG>black", "white"}}, true);
    table.FormatRow(1, {"10%", "", "", "silver", false, true, "white", "left"});
    const QString html = loaded({{"Title", "x"}, {"<STRONG>black", "white"}}, true).getHTMLString();
    QString encoded = table.EncodeHTMLString(html);
    // This check has to come before decoding, because DecodeHTMLString also writes the decoded
    // text back into its argument.
    EXPECT_LT(encoded.size(), html.size());
    EXPECT_EQ(table.DecodeHTMLString(encoded), html);
    EXPECT_EQ(encoded, html);
}

} // namespace
