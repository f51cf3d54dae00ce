/*
 * Checks the way of an HTML table from markup to the print surface. ParseHTMLTable turns the
 * markup into rows of cell strings, FillHTMLTable writes them into an open surface table,
 * FormatHTMLTableCell sets one cell and records the least width of its column, and FitColumns
 * brings the widths to the table width. These steps are tested apart on small inputs, and then
 * together through HtmlRenderer, where the surface notes the place, widths and border of the
 * tables it was given. Rows and columns count from 1.
 */
#include "RecordingPrintControl.h"

#include "WXN8_Publish/engine/PrintJobState.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/html/HtmlRenderer.h"
#include "WXN8_Publish/html/HtmlTable.h"
#include "WXN8_Publish/html/TextRuns.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace WXN8_Publish;
using platform::print::CellSetting;
using publishtest::RecordingPrintControl;

namespace {

template <typename Case> std::string htmlTableCaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

/** Rows as "A|B" lines: a cell's text, "" for an empty cell, "rowspan" for the placeholder. */
QStringList shape(const HtmlTable::Rows& rows)
{
    QStringList lines;
    for (const QStringList& row : rows) {
        QStringList cells;
        // The placeholder is compared with the raw entry. Real cells still carry their markup
        // here, so HTMLCellText has to reduce them to text.
        for (const QString& cell : row)
            cells << (cell == u"rowspan"_s ? cell : HtmlTable::HTMLCellText(cell));
        lines << cells.join(u'|');
    }
    return lines;
}

struct ParseCase
{
    const char* name;
    QString html;
    QStringList rows;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParseTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, CellsLandInTheirColumns)
{
    EXPECT_EQ(shape(HtmlTable::ParseHTMLTable(GetParam().html)), GetParam().rows);
}

// Short rows are padded, so the second row of Plain becomes c and an empty entry. Under a cell
// that reaches down, the covered column holds an empty entry, but the word rowspan where it is the
// last column, as in RowSpanLast. Spans end at the table's edge: colspan 3 over two columns leaves
// A and one empty entry, and rowspan 5 adds no rows.
INSTANTIATE_TEST_SUITE_P(
    HtmlTable,
    ParseTable,
    ::testing::Values(
        ParseCase{
            "Plain", u"<TBODY><TR><TD>a</TD><TD>b</TD></TR>\r\n<TR><TD>c</TD></TR></TBODY>"_s, {u"a|b"_s, u"c|"_s}},
        ParseCase{"RowSpanFirst", u"<TR><TD rowspan=2>A</TD><TD>B</TD></TR><TR><TD>C</TD></TR>"_s, {u"A|B"_s, u"|C"_s}},
        ParseCase{"RowSpanLast",
                  u"<TR><TD>A</TD><TD rowspan=\"2\">B</TD></TR><TR><TD>C</TD></TR>"_s,
                  {u"A|B"_s, u"C|rowspan"_s}},
        ParseCase{"BothSpans", u"<TR><TD colspan=2 rowspan=2>A</TD></TR><TR><TD>C</TD></TR>"_s, {u"A||"_s, u"||C"_s}},
        ParseCase{"SpanPastTheLastColumnIsCut",
                  u"<TR><TD colspan=3>A</TD></TR><TR><TD>B</TD><TD>C</TD></TR>"_s,
                  {u"A|"_s, u"B|C"_s}},
        ParseCase{"RowSpanPastTheLastRow", u"<TR><TD rowspan=5>A</TD><TD>B</TD></TR>"_s, {u"A|B"_s}},
        ParseCase{"HeadingCellsAndCaptionAreLeftOut", u"<CAPTION>t</CAPTION><TR><TH>h</TH><TD>a</TD></TR>"_s, {u"a"_s}},
        ParseCase{"NoRows", u"<TD>a</TD>"_s, {}}),
    htmlTableCaseName<ParseCase>);

struct TextCase
{
    const char* name;
    QString markup;
    QString text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class CellText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(CellText, Decoded)
{
    EXPECT_EQ(HtmlTable::HTMLCellText(GetParam().markup), GetParam().text);
}

// Line breaks in the source vanish without a blank, so one and two run together, while a BR gives
// a line feed and a later P a carriage return and line feed. A P at the very start gives nothing.
// An escaped ampersand followed by lt; ends as a less-than sign: the ampersand it yields forms a
// second entity, which is decoded in turn.
INSTANTIATE_TEST_SUITE_P(
    HtmlTable,
    CellText,
    ::testing::Values(
        TextCase{"Tags", u"<TD class=x><B>bold</B> <IMG src=a.png>text</TD>"_s, u"bold text"_s},
        TextCase{"SourceLineBreaks", u"<TD>one\r\ntwo</TD>"_s, u"onetwo"_s},
        TextCase{"Br", u"<TD>one<br>two</TD>"_s, u"one\ntwo"_s},
        TextCase{"LeadingParagraph", u"<TD><P>text</P></TD>"_s, u"text"_s},
        TextCase{"Paragraphs", u"<TD>a<P class=x>b</P></TD>"_s, u"a\r\nb"_s},
        TextCase{"Entities", u"<TD>&copy; &reg; &trade; a&nbsp;b &lt;x&gt;</TD>"_s, u"\u00A9 \u00AE \u2122 a b <x>"_s},
        TextCase{"AmpersandDecodedLast", u"<TD>&amp;lt;</TD>"_s, u"<"_s},
        TextCase{"OtherEntitiesStay", u"<TD>&euro;</TD>"_s, u"&euro;"_s}),
    htmlTableCaseName<TextCase>);

/** A surface with an open 1 by 1 table of the given width. */
struct OpenTable
{
    RecordingPrintControl control;
    // Indexed by column number, so entry 0 is unused and one column needs two entries.
    QList<qint32> minWidths{0, 0};

    OpenTable()
    {
        control.startDoc();
        control.startTable();
        control.setTableCell(CellSetting::Rows, 1);
        control.setTableCell(CellSetting::Columns, 1);
        // Starts from zero, so a width read later was set by the formatting.
        control.setTableCell(CellSetting::ColumnWidth, 0);
    }
    QVariant format(const QString& markup, CellSetting setting, qint32 tableWidth = 9000)
    {
        HtmlTable::FormatHTMLTableCell(control, markup, 1, 1, tableWidth, minWidths);
        return control.tableCell(setting, 1, 1);
    }
};

// An empty QVariant as the value means that the setting was not made at all, which is different
// from 0: black text expects 0, a font size of zero expects nothing.
struct FormatCase
{
    const char* name;
    QString markup;
    CellSetting setting;
    QVariant value;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class CellFormat : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(CellFormat, Setting)
{
    OpenTable table;
    EXPECT_EQ(table.format(GetParam().markup, GetParam().setting), GetParam().value);
}

// Colours are stored with red in the lowest byte, so FF8000 in the markup becomes 0x0080FF. The
// order of the attributes matters: align=right before valign=top gives 8, the other way round
// gives 0. A list of font faces is cut to its first name, and a B tag with attributes doesn't
// count as bold.
INSTANTIATE_TEST_SUITE_P(
    HtmlTable,
    CellFormat,
    ::testing::Values(
        FormatCase{"NoAlign", u"<TD>x</TD>"_s, CellSetting::Align, 6},
        FormatCase{"CentreBottom", u"<TD align=\"center bottom\">x</TD>"_s, CellSetting::Align, 4},
        FormatCase{"ValignTopAlone", u"<TD valign=top>x</TD>"_s, CellSetting::Align, 0},
        FormatCase{"RightBeforeValign", u"<TD align=right valign=top>x</TD>"_s, CellSetting::Align, 8},
        FormatCase{"ValignBeforeRight", u"<TD valign=top align=right>x</TD>"_s, CellSetting::Align, 0},
        FormatCase{"Background", u"<TD bgcolor=\"#FF8000\">x</TD>"_s, CellSetting::BackColor, qint64(0x0080FF)},
        FormatCase{"BlackBackgroundIsNotSet", u"<TD bgcolor=#000000>x</TD>"_s, CellSetting::BackColor, qint64(0)},
        FormatCase{"NamedBackgroundIsNotSet", u"<TD bgcolor=red>x</TD>"_s, CellSetting::BackColor, qint64(0)},
        FormatCase{"FontFace",
                   u"<TD><FONT face=\"Times New Roman, serif\">x</FONT></TD>"_s,
                   CellSetting::FontName,
                   u"Times New Roman"_s},
        FormatCase{"FontSize", u"<TD><FONT size=4>x</FONT></TD>"_s, CellSetting::FontSize, 15.0},
        FormatCase{"FontSizeZero", u"<TD><FONT size=0>x</FONT></TD>"_s, CellSetting::FontSize, QVariant()},
        FormatCase{"BlackText", u"<TD><FONT color=\"#000000\">x</FONT></TD>"_s, CellSetting::ForeColor, qint64(0)},
        FormatCase{"Bold", u"<TD><STRONG>x</STRONG></TD>"_s, CellSetting::FontBold, true},
        FormatCase{"BoldWithAttributesIsNotRead", u"<TD><B class=a>x</B></TD>"_s, CellSetting::FontBold, QVariant()},
        FormatCase{"Italic", u"<TD><I>x</I></TD>"_s, CellSetting::FontItalic, true},
        FormatCase{"Text", u"<TD>a &amp; b</TD>"_s, CellSetting::Text, u"a & b"_s}),
    htmlTableCaseName<FormatCase>);

struct WidthCase
{
    const char* name;
    QString markup;
    qint32 width;
};

void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << c.name;
}

class CellWidth : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(CellWidth, ColumnWidth)
{
    OpenTable table;
    EXPECT_EQ(table.format(GetParam().markup, CellSetting::ColumnWidth).toInt(), GetParam().width);
}

// The table is 9000 wide, so 50% is 4500, and over two columns 2250 for one. A cell width of 100
// pixels comes to 1200, 12 twips a pixel, whereas the width of a table goes by 15: 300 gives 4500
// in the PlaceTable cases.
INSTANTIATE_TEST_SUITE_P(HtmlTable,
                         CellWidth,
                         ::testing::Values(WidthCase{"PerCent", u"<TD width=\"50%\">x</TD>"_s, 4500},
                                           WidthCase{"PerCentOverASpan", u"<TD width=50% colspan=2>x</TD>"_s, 2250},
                                           WidthCase{"Pixels", u"<TD width=100>x</TD>"_s, 1200},
                                           WidthCase{"NoNumber", u"<TD width=wide><IMG src=a.png></TD>"_s, 0}),
                         htmlTableCaseName<WidthCase>);

TEST(HtmlTable, ColumnIsAtLeastTheWidestWordAndItsPadding)
{
    OpenTable table;
    const qint32 widest = table.control.textWidth(u"extraordinarily"_s);
    // The given width of 10 pixels would be 120 twips, so the longest word and its padding of 250
    // decide.
    EXPECT_EQ(table.format(u"<TD width=10>an extraordinarily long cell</TD>"_s, CellSetting::ColumnWidth).toInt(),
              widest + 250);
    // The same figure must be noted as the column's minimum, which FitColumns takes as its limit
    // when it narrows the table.
    EXPECT_EQ(table.minWidths.at(1), widest + 250);
}

// An empty cell is filled with a blank and gets the width of that blank plus 250. The placeholder
// next to it gets neither text nor width. The list of minimums is passed in empty, so
// FillHTMLTable has to size it.
TEST(HtmlTable, EmptyCellIsOneBlank)
{
    RecordingPrintControl control;
    control.startDoc();
    control.startTable();
    QList<qint32> minWidths;
    HtmlTable::FillHTMLTable(control, {{u"<TD></TD>"_s, u"rowspan"_s}}, 9000, minWidths);
    EXPECT_EQ(control.tableCell(CellSetting::Text, 1, 1).toString(), u" "_s);
    EXPECT_EQ(control.tableCell(CellSetting::ColumnWidth, 0, 1).toInt(), control.textWidth(u" "_s) + 250);
    EXPECT_EQ(control.tableCell(CellSetting::Text, 1, 2).toString(), QString());
    EXPECT_EQ(control.tableCell(CellSetting::ColumnWidth, 0, 2).toInt(), 0);
}

// The column span must be set in both rows the cell covers, and the row span in both of its
// columns. C then lands in the first free column, the third.
TEST(HtmlTable, SpansOfACellCoveringRowsAndColumns)
{
    RecordingPrintControl control;
    control.startDoc();
    control.startTable();
    QList<qint32> minWidths;
    HtmlTable::FillHTMLTable(control,
                             HtmlTable::ParseHTMLTable(u"<TR><TD colspan=2 rowspan=2>A</TD></TR><TR><TD>C</TD></TR>"_s),
                             9000,
                             minWidths);
    for (const qint32 row : {1, 2})
        EXPECT_EQ(control.tableCell(CellSetting::ColumnSpan, row, 1).toInt(), 2) << row;
    for (const qint32 column : {1, 2})
        EXPECT_EQ(control.tableCell(CellSetting::RowSpan, 1, column).toInt(), 2) << column;
    EXPECT_EQ(control.tableCell(CellSetting::Text, 2, 3).toString(), u"C"_s);
}

struct FitCase
{
    const char* name;
    QList<qint32> widths;
    QList<qint32> minimums;
    QList<qint32> fitted;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class FitColumns : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitColumns, ToTheTableWidth)
{
    RecordingPrintControl control;
    control.startDoc();
    control.startTable();
    const qint32 count = qint32(GetParam().widths.size());
    control.setTableCell(CellSetting::Rows, 1);
    control.setTableCell(CellSetting::Columns, count);
    for (qint32 k = 1; k <= count; ++k)
        control.setTableCell(CellSetting::ColumnWidth, GetParam().widths.at(k - 1), 0, k);
    HtmlTable::FitColumns(control, count, 9000, QList<qint32>{0} + GetParam().minimums);
    QList<qint32> fitted;
    for (qint32 k = 1; k <= count; ++k)
        fitted << control.tableCell(CellSetting::ColumnWidth, 0, k).toInt();
    EXPECT_EQ(fitted, GetParam().fitted);
}

// In GrowInProportion the widths sum to 3000 and the table is three times that, so both are
// tripled. In Shrink five sweeps leave 4643 twice, 9286 together, and the sixth gives 4411.
// MinimumsFirst works out from 7000 and 3500: three sweeps lead to 6002 and 3001, together 9003,
// and one more cut of the first column to 5702 brings the sum under 9000, so the second keeps
// 3001.
INSTANTIATE_TEST_SUITE_P(
    HtmlTable,
    FitColumns,
    ::testing::Values(FitCase{"GrowInProportion", {1000, 2000}, {0, 0}, {3000, 6000}},
                      FitCase{"Fits", {4000, 5000}, {0, 0}, {4000, 5000}},
                      FitCase{"NoWidthsShareTheTable", {0, 0, 0}, {0, 0, 0}, {3000, 3000, 3000}},
                      // 12000 wanted: 5 % less per column and sweep until less than 1 twip is left over.
                      FitCase{"Shrink", {6000, 6000}, {0, 0}, {4411, 4411}},
                      // The minimums hold while a sweep still takes width away; then every column shrinks.
                      FitCase{"MinimumsFirst", {8000, 4000}, {7000, 3500}, {5702, 3001}}),
    htmlTableCaseName<FitCase>);

/** Renders one fragment with a table; the surface notes where each table went. */
struct TableRender
{
    RecordingPrintControl control;
    PrintJobState state;
    TextRuns runs;
    PrintSettings settings;

    // Does the whole render, so a test just reads the members afterwards. The surface gets the
    // same left margin as the settings.
    explicit TableRender(const QString& html)
    {
        settings.MarginLeft = 1440;
        settings.IndentLeft = 0;
        control.startDoc();
        control.setMarginLeft(1440);
        control.setMarginRight(1440);
        HtmlRenderer(control, state, runs).RenderHTML(html, settings);
    }
};

// A width of 300 pixels is 4500 twips, so Centred starts at 1440 + (9360 - 4500) / 2 - 200 = 3670.
// On the right the table ends at the margin: 12240 - 1440 - 4680 = 6120. 700 pixels are 10500,
// wider than the column, so that table stays at 1440. A quotation moves the left edge by 720 and
// takes as much from the width.
struct HtmlTablePlaceCase
{
    const char* name;
    QString html;
    qint32 left;
    QList<qint32> widths;
};

void PrintTo(const HtmlTablePlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlaceTable : public ::testing::TestWithParam<HtmlTablePlaceCase>
{
};

// Looks at the last table, which in NextTableKeepsTheAlignment is the one without an align of its
// own. Margin, indent and the table flag must be back afterwards, or the text below would follow
// the table's placing.
TEST_P(PlaceTable, LeftEdgeAndWidths)
{
    TableRender render(GetParam().html);
    ASSERT_FALSE(render.control.tables.isEmpty());
    EXPECT_EQ(render.control.tables.last().marginLeft, GetParam().left);
    EXPECT_EQ(render.control.tables.last().widths, GetParam().widths);
    EXPECT_FALSE(render.state.InHTMLTable);
    EXPECT_EQ(render.control.marginLeft(), 1440);
    EXPECT_EQ(render.control.indentLeft(), 0);
}

// The text column is 12240 - 2 * 1440 = 9360 twips wide.
INSTANTIATE_TEST_SUITE_P(
    HtmlTable,
    PlaceTable,
    ::testing::Values(
        HtmlTablePlaceCase{"FullWidth", u"<TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE>"_s, 1440, {4680, 4680}},
        HtmlTablePlaceCase{"Centred",
                           u"<TABLE width=300 align=center><TR><TD>a</TD></TR></TABLE>"_s,
                           1440 + (9360 - 4500) / 2 - 200,
                           {4500}},
        HtmlTablePlaceCase{
            "Right", u"<TABLE width=\"50%\" align=right><TR><TD>a</TD></TR></TABLE>"_s, 12240 - 1440 - 4680, {4680}},
        HtmlTablePlaceCase{"WiderThanTheColumnIsNotMoved",
                           u"<TABLE width=700 align=center><TR><TD>a</TD></TR></TABLE>"_s,
                           1440,
                           {10500}},
        HtmlTablePlaceCase{
            "NextTableKeepsTheAlignment",
            u"<TABLE width=300 align=right><TR><TD>a</TD></TR></TABLE><TABLE width=300><TR><TD>b</TD></TR></TABLE>"_s,
            12240 - 1440 - 4500,
            {4500}},
        HtmlTablePlaceCase{"InAQuotation",
                           u"<BLOCKQUOTE><TABLE><TR><TD>a</TD></TR></TABLE></BLOCKQUOTE>"_s,
                           1440 + 720,
                           {9360 - 720}}),
    htmlTableCaseName<HtmlTablePlaceCase>);

struct BorderCase
{
    const char* name;
    QString tag;
    qint32 border;
    qint32 width;
};

void PrintTo(const BorderCase& c, std::ostream* os)
{
    *os << c.name;
}

class TableBorder : public ::testing::TestWithParam<BorderCase>
{
};

TEST_P(TableBorder, FromTheBorderAttribute)
{
    TableRender render(GetParam().tag + u"<TR><TD>a</TD></TR></TABLE>"_s);
    ASSERT_EQ(render.control.tables.size(), 1);
    EXPECT_EQ(render.control.tables.first().border, GetParam().border);
    EXPECT_EQ(render.control.tableBorderWidth(), GetParam().width);
    EXPECT_EQ(render.control.tableInnerBorderWidth(), GetParam().width);
}

// A border of 2 pixels is 30 twips, for the outer and the inner lines alike. Zero and a value that
// isn't a number both give no border.
INSTANTIATE_TEST_SUITE_P(HtmlTable,
                         TableBorder,
                         ::testing::Values(BorderCase{"Pixels", u"<TABLE border=2>"_s, 7, 30},
                                           BorderCase{"Zero", u"<TABLE border=\"0\">"_s, 0, 0},
                                           BorderCase{"NoNumber", u"<TABLE border=yes>"_s, 0, 0}),
                         htmlTableCaseName<BorderCase>);

// A cell outside a row makes no row, so no table is recorded and its text is lost. The alignment
// must still leave no trace on the margin of b.
TEST(HtmlTable, TableWithoutRowsPrintsNothingAndPutsTheMarginsBack)
{
    TableRender render(u"<TABLE align=center><TD>a</TD></TABLE>b"_s);
    EXPECT_TRUE(render.control.tables.isEmpty());
    EXPECT_FALSE(render.state.InHTMLTable);
    EXPECT_EQ(render.control.marginLeft(), 1440);
    EXPECT_EQ(render.control.only({u"Paragraph"_s}), QStringList{u"Paragraph(b)"_s});
}

} // namespace
