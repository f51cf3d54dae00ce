/*
 * Builds tables on a PrintControl and checks what lands on the finished pages: where texts stand,
 * which lines and fills are drawn, how wide tables shrink or split into column groups, and how
 * rows cross pages. Most tests run a fresh control through startDoc, the table calls and endDoc,
 * then read control.document() back, with textItem and textsOn finding texts and itemsOf picking
 * out lines or rectangles. Rows added between startTable and endTable form one table, and cell
 * settings belong inside that pair; addTable without it makes a table of its own. Expected
 * positions add column widths to a left edge of 1440 and allow 60 between a cell's edge and its
 * text.
 */
#include "PrintTestSupport.h"

#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include "platform/print/PrintControl.h"

#include <gtest/gtest.h>

using namespace printtest;
using platform::print::CellSetting;
using platform::print::PageItem;
using platform::print::PrintControl;

namespace {

// Pages count from 1 here, so page 1 reads index 0. The items are copies in the order the page
// holds them.
std::vector<PageItem> itemsOf(const PrintControl& control, int page, PageItem::Kind kind)
{
    std::vector<PageItem> found;
    for (const PageItem& item : control.document().pages().at(page - 1).items) {
        if (item.kind == kind)
            found.push_back(item);
    }
    return found;
}

} // namespace

TEST(PrintTables, RowsTakeTheFormatsWidthsAndAlignment)
{
    PrintControl control;
    control.startDoc();
    control.startTable();
    // Each column of the format is an alignment sign and a width: < starts the text at the left
    // edge, ^ centres it and > ends it at the right edge. Bars part the columns, and in the same
    // way the cells of the row text.
    control.addTable(QStringLiteral("<3000|^2000|>2000"), QString(), QStringLiteral("Sales|Units|1,250"));
    control.addTable(QStringLiteral("<3000|^2000|>2000"), QString(), QStringLiteral("Costs|Boxes|980"));
    // Read while the table is still open: the two addTable calls have gathered into one table of
    // two rows.
    EXPECT_EQ(control.tableCell(CellSetting::Rows).toInt(), 2);
    EXPECT_EQ(control.tableCell(CellSetting::Columns).toInt(), 3);
    EXPECT_EQ(control.tableCell(CellSetting::ColumnWidth, 0, 2).toInt(), 2000);
    control.endTable();
    control.endDoc();

    const PageItem sales = textItem(control, 1, QStringLiteral("Sales"));
    const PageItem units = textItem(control, 1, QStringLiteral("Units"));
    const PageItem amount = textItem(control, 1, QStringLiteral("1,250"));
    const PageItem costs = textItem(control, 1, QStringLiteral("Costs"));
    // The left text starts at 1440 + 60 = 1500. The middle column runs from 4440 to 6440, so its
    // centre is 5440, with 1 allowed for rounding. The right text ends 60 short of 1440 + 7000 =
    // 8440, at 8380.
    EXPECT_EQ(sales.x1, 1440 + 60);
    EXPECT_NEAR((units.x1 + units.x2) / 2, 1440 + 3000 + 1000, 1);
    EXPECT_EQ(amount.x2, 1440 + 7000 - 60);
    EXPECT_EQ(textItem(control, 1, QStringLiteral("980")).x2, amount.x2);
    // y grows down the page, so a larger y1 means the second row lies below the first.
    EXPECT_GT(costs.y1, sales.y1);
    EXPECT_EQ(units.baseline, sales.baseline);
    // The position moves below the table.
    EXPECT_GT(control.currentY(), costs.y2);
}

TEST(PrintTables, EscapedSeparatorsStayInTheirCell)
{
    PrintControl control;
    control.startDoc();
    // The compiler halves the backslashes, so the control receives Either\|or|back\\slash. Only
    // the bare bar parts the cells; the escaped bar and the escaped backslash each become one
    // plain character.
    control.addTable(QStringLiteral("<3000|<3000"), QString(), QStringLiteral("Either\\|or|back\\\\slash"));
    control.endDoc();
    // textItem finds a text by a part of it, and the comparison then wants the whole. A split at
    // the escaped bar would leave an item reading less than "Either|or".
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Either")).text, QStringLiteral("Either|or"));
    EXPECT_EQ(textItem(control, 1, QStringLiteral("slash")).text, QStringLiteral("back\\slash"));
}

TEST(PrintTables, JoinedCellsSpanColumnsAndRows)
{
    PrintControl control;
    control.startDoc();
    control.startTable();
    // The middle cell is left empty but keeps its place between the bars, so "Right" stays in the
    // third column when the heading is joined over the second.
    control.addTable(QStringLiteral("<2000|<2000|<2000"), QString(), QStringLiteral("Heading||Right"));
    control.addTable(QStringLiteral("<2000|<2000|<2000"), QString(), QStringLiteral("Tall|b|c"));
    control.addTable(QStringLiteral("<2000|<2000|<2000"), QString(), QStringLiteral("|e|f"));
    // The arguments are the setting, its value, the row and the column, both counted from 1. A
    // span is set on the first cell of the joined area, and its value counts the columns or rows
    // covered, that cell included.
    control.setTableCell(CellSetting::ColumnSpan, 2, 1, 1);
    // Replaces the alignment that the format's < gave this cell. The heading is then centred in
    // 2000 + 2000, at 1440 + 2000 = 3440.
    control.setTableCell(CellSetting::Align, 1, 1, 1);
    control.setTableCell(CellSetting::RowSpan, 2, 2, 1);
    control.setTableCell(CellSetting::BackColor, 0xC0C0C0, 2, 1);
    control.endTable();
    control.endDoc();

    const PageItem heading = textItem(control, 1, QStringLiteral("Heading"));
    EXPECT_NEAR((heading.x1 + heading.x2) / 2, 1440 + 2000, 1); // centred over two columns
    const auto fills = itemsOf(control, 1, PageItem::Rectangle);
    // The joined cell is filled as one rectangle, not one for each row it covers.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].x2 - fills[0].x1, 2000);
    EXPECT_GE(fills[0].y2, textItem(control, 1, QStringLiteral("e")).y2); // down over the third row
}

// One border code and the line items it must leave on the page. An outer edge is one item, while a
// line between cells is one item per cell. Code 7 thus gives top, bottom and two pieces between
// the rows, 4 horizontal, and likewise 4 vertical; code 4 gives just the outline, 2 and 2.
struct BorderCase
{
    const char* name;
    qint32 code;
    int horizontal;
    int vertical;
};

// Two rows of two cells; lines between cells are drawn cell by cell.
const BorderCase kBorderCases[] = {
    {"none", 0, 0, 0},
    {"bottom", 1, 1, 0},
    {"top", 2, 1, 0},
    {"topAndBottom", 3, 2, 0},
    {"box", 4, 2, 2},
    {"everyLine", 7, 4, 4},
};

class TableBorders : public testing::TestWithParam<BorderCase>
{
};

TEST_P(TableBorders, DrawTheLinesTheCodeNames)
{
    PrintControl control;
    control.startDoc();
    // Set on the control before the table starts, so it governs the whole table and not a single
    // cell.
    control.setTableBorder(GetParam().code);
    control.startTable();
    control.addTable(QStringLiteral("<2000|<2000"), QString(), QStringLiteral("a|b"));
    control.addTable(QStringLiteral("<2000|<2000"), QString(), QStringLiteral("c|d"));
    control.endTable();
    control.endDoc();
    int horizontal = 0;
    int vertical = 0;
    for (const PageItem& line : itemsOf(control, 1, PageItem::Line)) {
        // A line whose ends share y is horizontal, and one whose ends share x is vertical. A
        // slanted line would raise neither count.
        horizontal += line.y1 == line.y2 ? 1 : 0;
        vertical += line.x1 == line.x2 ? 1 : 0;
    }
    EXPECT_EQ(horizontal, GetParam().horizontal);
    EXPECT_EQ(vertical, GetParam().vertical);
}

// The lambda makes the case name part of the test name. GoogleTest wants these names unique and
// made of letters, digits or underscores, so keep to that when adding cases.
INSTANTIATE_TEST_SUITE_P(Cases,
                         TableBorders,
                         testing::ValuesIn(kBorderCases),
                         [](const testing::TestParamInfo<BorderCase>& info) { return std::string(info.param.name); });

TEST(PrintTables, CellBordersFontsAndColours)
{
    PrintControl control;
    control.startDoc();
    control.setPenColor(0x0000FF);
    control.startTable();
    control.addTable(QStringLiteral("<2000|>2000"), QString(), QStringLiteral("Total|100"));
    // The last four arguments are a range, from row 1, column 1 to row 1, column 2. Each of the
    // two cells draws its own bottom line, which gives the two line items expected below; no other
    // border is set.
    control.setTableCell(CellSetting::BorderBottom, 30, 1, 1, 1, 2);
    control.setTableCell(CellSetting::FontBold, true, 1, 2);
    control.setTableCell(CellSetting::ForeColor, 0x008000, 1, 2);
    control.setTableCell(CellSetting::FontName, QStringLiteral("Courier New"), 1, 1);
    control.endTable();
    control.endDoc();

    const auto lines = itemsOf(control, 1, PageItem::Line);
    ASSERT_EQ(lines.size(), 2u);
    for (const PageItem& line : lines) {
        EXPECT_EQ(line.penWidth, 30);
        // The border setting carries only a width; the colour is that of the pen, set before the
        // table began.
        EXPECT_EQ(line.color, 0x0000FFu);
    }
    const PageItem total = textItem(control, 1, QStringLiteral("Total"));
    const PageItem amount = textItem(control, 1, QStringLiteral("100"));
    // A page item holds only a reference to its font, which the document resolves to name, size
    // and style.
    EXPECT_EQ(control.document().font(total.font).name, QStringLiteral("Courier New"));
    EXPECT_TRUE(control.document().font(amount.font).bold);
    EXPECT_EQ(amount.color, 0x008000u);
}

TEST(PrintTables, LongCellTextWrapsAndClippedColumnsCut)
{
    PrintControl control;
    control.startDoc();
    // Two characters repeated 144 times make 288. With "Title" in front the cell holds 293
    // characters, far more than a column of 3000 can show.
    const QString leader = QStringLiteral(" .").repeated(144);
    // The sign ~ marks a column whose text is cut at the edge instead of wrapped. The words in the
    // first cell contain no bar, so the row still has two cells.
    control.addTable(QStringLiteral("<2000|~3000"), QString(), words(20) + QStringLiteral("|Title") + leader);
    control.endDoc();
    const auto texts = textsOn(control, 1);
    int wrapped = 0;
    for (const PageItem& item : texts) {
        // Each wrapped line is a text item of its own and starts with a whole word, so counting
        // the items that start with "word" counts the lines of the first cell.
        if (item.text.startsWith(QStringLiteral("word")))
            ++wrapped;
    }
    EXPECT_GT(wrapped, 3);
    const PageItem title = textItem(control, 1, QStringLiteral("Title"));
    EXPECT_LE(title.x2, 1440 + 2000 + 3000 - 60);
    EXPECT_LT(title.text.size(), leader.size());
    EXPECT_EQ(title.y1, texts.front().y1); // a clipped column never wraps
}

TEST(PrintTables, ANumberWiderThanItsCellWidensItsColumn)
{
    PrintControl control;
    control.startDoc();
    // The second column is 400 wide, which leaves 400 - 2 * 60 = 280 for a figure that needs more.
    control.addTable(QStringLiteral("<1000|>400"), QString(), QStringLiteral("Sales|$10,180"));
    control.endDoc();
    const PageItem amount = textItem(control, 1, QStringLiteral("$10"));
    // The search for "$10" would also find a broken figure; comparing the whole text shows that it
    // was neither cut nor wrapped.
    EXPECT_EQ(amount.text, QStringLiteral("$10,180"));
    // A right-aligned figure that overflowed would start left of its column and run into "Sales".
    // The column widens instead, so the figure starts at 2500 or later.
    EXPECT_GE(amount.x1, 1440 + 1000 + 60) << "the figure stays inside its own column";
}

namespace {

struct WideTableCase
{
    const char* name;
    int figureColumns;
    double fontSize;
    /** How many column groups the table is set in; 0 for one group in smaller type. */
    int groups;
    // Independent of groups: the case with thirty figure columns is both split and set smaller.
    bool smallerType;
};

class PrintWideTables : public testing::TestWithParam<WideTableCase>
{
};

/** Texts that share a line and overlap across, as "first | second". */
QStringList overlappingTexts(const std::vector<PageItem>& texts)
{
    QStringList found;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Starting at i + 1 compares each pair once and no text with itself.
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const PageItem& a = texts.at(i);
            const PageItem& b = texts.at(j);
            // Two boxes overlap when each starts before the other ends, both across and down. The
            // comparisons are strict, so a text that ends at 2000 and another that starts at 2000
            // only touch and are not reported.
            if (a.y1 < b.y2 && b.y1 < a.y2 && a.x1 < b.x2 && b.x1 < a.x2)
                found << a.text + QStringLiteral(" | ") + b.text;
        }
    }
    return found;
}

} // namespace

TEST_P(PrintWideTables, EveryFigureStaysWholeInsideTheLineWithoutTouchingAnother)
{
    const WideTableCase& c = GetParam();
    PrintControl control;
    control.startDoc();
    control.setFontSize(c.fontSize);
    control.startTable();
    // Every column is given less room than its figures need, and together more than the line has.
    QStringList format{QStringLiteral("<1600")};
    QStringList heading{QStringLiteral("Monthly figures")};
    QStringList values{QStringLiteral("Bread rolls")};
    for (int k = 1; k <= c.figureColumns; ++k) {
        format << QStringLiteral(">500");
        heading << QStringLiteral("Month %1").arg(k);
        // Column 1 holds "$41,101" and column 30 "$70,130". The part up to the comma differs in
        // every column, so it can serve below to find one figure.
        values << QStringLiteral("$%1,%2").arg(40 + k).arg(100 + k);
    }
    control.addTable(format.join(u'|'), QString(), heading.join(u'|'));
    control.addTable(format.join(u'|'), QString(), values.join(u'|'));
    control.endTable();
    control.endDoc();

    const auto texts = textsOn(control, 1);
    EXPECT_EQ(overlappingTexts(texts), QStringList());
    for (const PageItem& item : texts) {
        EXPECT_GE(item.x1, 1440) << item.text.toStdString();
        EXPECT_LE(item.x2, 12240 - 1440) << item.text.toStdString();
    }
    for (int k = 1; k <= c.figureColumns; ++k)
        EXPECT_EQ(textItem(control, 1, QStringLiteral("$%1,").arg(40 + k)).text,
                  QStringLiteral("$%1,%2").arg(40 + k).arg(100 + k));
    int leads = 0;
    for (const PageItem& item : texts)
        leads += item.text == QStringLiteral("Bread rolls") ? 1 : 0;
    // With groups at 0 the table is still printed once, so one label is expected. Three groups
    // must show "Bread rolls" three times, and a label wrapped over two lines would not match and
    // would lower the count.
    EXPECT_EQ(leads, qMax(1, c.groups)) << "each column group repeats the first column, its labels on one line";
    const double size = control.document().font(textItem(control, 1, QStringLiteral("$41,")).font).size;
    if (c.smallerType)
        EXPECT_LT(size, c.fontSize);
    else
        EXPECT_EQ(size, c.fontSize);
    // The type may shrink to three quarters at most: from 10 to 7.5, from 8 to 6.
    EXPECT_GE(size, c.fontSize * 0.75);
}

// figureColumns leaves out the label column, so 14 figures make the fifteen columns of the second
// case.
const WideTableCase kWideTables[] = {
    {"FewColumnsWidenWithinTheLine", 5, 10, 1, false},
    {"FifteenColumnsInSmallerType", 14, 8, 0, true},
    {"ManyColumnsSplitIntoGroups", 30, 10, 3, true},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         PrintWideTables,
                         testing::ValuesIn(kWideTables),
                         [](const testing::TestParamInfo<WideTableCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PrintTables, RowsBreakOverPagesAndThePageEventMovesTheTable)
{
    PrintControl control;
    bool inTable = false;
    int pagesInTable = 0;
    // Connected before startDoc, but inTable makes the handler ignore page starts outside the
    // table. Without the flag such a start would be counted and the margin moved before the first
    // row was placed.
    QObject::connect(&control, &PrintControl::pageStarted, [&] {
        if (inTable) {
            ++pagesInTable;
            control.setMarginLeft(2000);
        }
    });
    control.startDoc();
    // The rows may reach down to 15840 - 1440 = 14400, so starting at 12000 leaves 2400, too
    // little for forty rows.
    control.setCurrentY(12000);
    inTable = true;
    control.startTable();
    for (int row = 1; row <= 40; ++row)
        control.addTable(QStringLiteral("<3000|>2000"), QString(), QStringLiteral("Row %1|%1").arg(row));
    control.endTable();
    inTable = false;
    control.endDoc();

    ASSERT_EQ(control.pageCount(), 2);
    EXPECT_EQ(pagesInTable, 1);
    const auto first = textsOn(control, 1);
    const auto second = textsOn(control, 2);
    // The second page starts again at the top margin, with the text 20 below the row's edge. Its x
    // shows that the margin set in the page event already applies to the first row there.
    EXPECT_EQ(second.front().y1, 1440 + 20);
    EXPECT_EQ(second.front().x1, 2000 + 60);
    for (const PageItem& item : first)
        EXPECT_LE(item.y2, 15840 - 1440);
    // Forty rows of two cells make 80 texts. A lost row would lower the sum, and a cell wrapped or
    // split at the break would raise it.
    EXPECT_EQ(first.size() + second.size(), 80u); // no row lost or split
}

namespace {

struct ColumnGroupCase
{
    const char* name;
    // Rows below the title row, which is added separately.
    int rows;
    /** The rows each group keeps on the page of its title: all when they fit on a page. */
    int keptRows;
};

class PrintColumnGroupsOverPages : public testing::TestWithParam<ColumnGroupCase>
{
};

} // namespace

// A table split into groups of columns, started at many heights: no later group leaves its title row at the foot
// of a page while its rows go on over the next.
TEST_P(PrintColumnGroupsOverPages, EachGroupKeepsItsTitleWithItsRows)
{
    const ColumnGroupCase& c = GetParam();
    // Steps of 250 give 51 starting heights, from 1440 to 13940, so the page end falls at many
    // different places in the table. Each round has its own control, so nothing carries over.
    for (qint32 start = 1440; start <= 14000; start += 250) {
        PrintControl control;
        control.startDoc();
        control.setCurrentY(start);
        control.startTable();
        QStringList format{QStringLiteral("<1600")};
        QStringList title{QStringLiteral("Projected Cash Flow")};
        for (int k = 1; k <= 30; ++k) {
            format << QStringLiteral(">500");
            // The other title cells stay empty, so the title text appears once in each group and
            // can mark where the group begins.
            title << QString();
        }
        control.addTable(format.join(u'|'), QString(), title.join(u'|'));
        for (int row = 1; row <= c.rows; ++row) {
            QStringList values{QStringLiteral("Row %1").arg(row)};
            for (int k = 1; k <= 30; ++k)
                values << QStringLiteral("$%1,%2").arg(k).arg(100 + row);
            control.addTable(format.join(u'|'), QString(), values.join(u'|'));
        }
        control.endTable();
        control.endDoc();

        // The page of each group's title and of its last kept row, group by group.
        QList<int> titlePages;
        QList<int> keptPages;
        for (int page = 1; page <= control.pageCount(); ++page) {
            for (const PageItem& item : textsOn(control, page)) {
                // Whole texts are compared, since "Row 5" is also part of "Row 50". Each group
                // repeats the label column, so every group adds one title page and one kept-row
                // page.
                if (item.text == QStringLiteral("Projected Cash Flow"))
                    titlePages << page;
                else if (item.text == QStringLiteral("Row %1").arg(c.keptRows))
                    keptPages << page;
            }
        }
        // Both lists must hold one entry per group before they are compared by position; otherwise
        // a title could be paired with the rows of another group.
        ASSERT_EQ(titlePages.size(), 3) << "from " << start;
        ASSERT_EQ(keptPages.size(), 3) << "from " << start;
        // The first group follows wherever its caller placed the table.
        EXPECT_EQ(keptPages.mid(1), titlePages.mid(1)) << "from " << start;
    }
}

// Twenty rows fit on a page with their title, so the last row is the one looked for. Seventy do
// not, so only the first five must share the title's page.
const ColumnGroupCase kColumnGroups[] = {
    {"GroupsShorterThanAPageStayWhole", 20, 20},
    {"GroupsLongerThanAPageKeepTheirFirstRows", 70, 5},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         PrintColumnGroupsOverPages,
                         testing::ValuesIn(kColumnGroups),
                         [](const testing::TestParamInfo<ColumnGroupCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PrintTables, TableSizedByCellSettingsAlone)
{
    PrintControl control;
    control.startDoc();
    control.startTable();
    // No addTable call is made: setting Rows and Columns creates the cells that the later settings
    // address.
    control.setTableCell(CellSetting::Rows, 2);
    control.setTableCell(CellSetting::Columns, 3);
    // Row 0 stands for the whole column. The next call adds an end row and an end column, giving
    // columns 2 to 3 the same width.
    control.setTableCell(CellSetting::ColumnWidth, 1500, 0, 1);
    control.setTableCell(CellSetting::ColumnWidth, 2500, 0, 2, 0, 3);
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c)
            control.setTableCell(CellSetting::Text, QStringLiteral("r%1c%2").arg(r).arg(c), r, c);
    }
    // Column 0 stands for the whole row, so each cell of row 2 reads back as italic.
    control.setTableCell(CellSetting::FontItalic, true, 2, 0);
    EXPECT_EQ(control.tableCell(CellSetting::Text, 2, 3).toString(), QStringLiteral("r2c3"));
    EXPECT_TRUE(control.tableCell(CellSetting::FontItalic, 2, 1).toBool());
    control.endTable();
    control.endDoc();
    EXPECT_EQ(textItem(control, 1, QStringLiteral("r1c3")).x1, 1440 + 1500 + 2500 + 60);
    EXPECT_TRUE(control.document().font(textItem(control, 1, QStringLiteral("r2c2")).font).italic);
}

TEST(PrintTables, CellSettingsOutsideATableAreRefused)
{
    PrintControl control;
    // No table is open yet, so the setting is refused with error 5.
    EXPECT_EQ(testsupport::errorOf([&] { control.setTableCell(CellSetting::Text, QStringLiteral("x"), 1, 1); }), 5);
    control.startDoc();
    control.startTable();
    control.setTableCell(CellSetting::Rows, 1);
    control.setTableCell(CellSetting::Columns, 1);
    // The table has one row and one column, so row 3 is out of range and reading it raises error
    // 9, not an empty value.
    EXPECT_EQ(testsupport::errorOf([&] { control.tableCell(CellSetting::Text, 3, 1); }), 9);
    control.endTable();
}

TEST(PrintTables, AnEmptyTableLeavesThePositionAlone)
{
    PrintControl control;
    control.startDoc();
    control.setCurrentY(4000);
    control.startTable();
    control.endTable();
    // A table without rows must neither draw anything nor move the position, so text placed after
    // it goes on where it would have without the table.
    EXPECT_EQ(control.currentY(), 4000);
    control.endDoc();
    EXPECT_TRUE(control.document().pages().at(0).items.empty());
}
