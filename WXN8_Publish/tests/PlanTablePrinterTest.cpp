/*
 * Checks how PrintTable lays out rows: cell positions and joins, colours and rules from a style or
 * from the rows' own XML, and the state the engine is left in. A row is a list of strings: the
 * column widths, the cell texts split by a bar, and the row's format XML. Tests pass such rows in
 * a QVariant, some with a title and a style id, then search PrintControl's page items for texts,
 * filled rectangles and lines. A style has to be added to the engine before the table that names
 * it is printed.
 */
#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/VSPrintExport.h"
#include "WXN8_Publish/tables/PlanTablePrinter.h"

#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include "common/tablestyles/FontObject.h"
#include "common/tablestyles/TableStyleFormat.h"
#include "common/tablestyles/TableStyleItem.h"

#include "platform/print/PrintControl.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace publishtest;
using common::TableStyleFormat;
using platform::print::PageItem;
using WXN8_Publish::PlanTablePrinter;
using WXN8_Publish::VSPrintExport;

namespace {

/** Print rows kept one row a line, the row's elements separated by tabs. */
QList<QStringList> rowsFrom(const QString& name)
{
    QFile file(testsupport::fixture(u"printrows/"_qs + name));
    // An ASSERT would need a function returning void, so a missing file is reported here and the
    // caller gets an empty list.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QList<QStringList> rows;
    // The line break at the end of a file leaves an empty piece, which must not become a row.
    // Empty elements between tabs are kept, so an element's position in its row still tells what
    // it is.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            rows << QString::fromUtf8(line).split(u'\t');
    }
    return rows;
}

// Sets the two colours only; tests add borders, fonts and nested bands to the result where they
// need them. The text colour defaults to 0, black.
std::shared_ptr<TableStyleFormat> band(qint32 back, qint32 fore = 0)
{
    auto format = std::make_shared<TableStyleFormat>();
    format->ColorBackground = back;
    format->ColorForeground = fore;
    return format;
}

/** Adds a style to the engine's styles under an id, through the resource text as the engine reads it. */
void addStyle(VSPrintExport& engine, const QString& id, const std::shared_ptr<TableStyleFormat>& format)
{
    common::TableStyleItem style;
    // The id a test later passes to PrintTable as its third argument.
    style.ID = id;
    style.Format = format;
    const QString text = u"<resource><g type='otherResources'><e id='tablestyles'><tableStyles>"_qs +
                         style.Serialize() + u"</tableStyles></e></g></resource>"_qs;
    engine.DeserializeResources(text);
}

/** The fill colour of the cell a text stands in, or 0 when the cell has none. */
quint32 fillUnder(const platform::print::PrintControl& control, int page, const QString& text)
{
    const PageItem item = textItem(control, page, text);
    // The middle of the text is tested, so a neighbouring cell's rectangle that merely touches the
    // edge does not count.
    const QPoint centre((item.x1 + item.x2) / 2, (item.y1 + item.y2) / 2);
    quint32 fill = 0;
    // There is no early exit: where filled rectangles overlap, the one drawn last is the one seen,
    // so it must win. Pages are numbered from 1 by the callers but held from 0.
    for (const PageItem& rect : control.document().pages().at(page - 1).items) {
        if (rect.kind == PageItem::Rectangle && rect.filled && rect.bounds().contains(centre))
            fill = rect.fill;
    }
    return fill;
}

QList<qint32> lineWidths(const platform::print::PrintControl& control, int page)
{
    QList<qint32> widths;
    // The limits leave some room around the body, which runs from 1440 to 15840 - 1440 = 14400, so
    // a rule on its very edge still counts.
    for (const PageItem& item : control.document().pages().at(page - 1).items) {
        // Header and footer rules lie outside the body.
        if (item.kind == PageItem::Line && item.y1 >= 1300 && item.y2 <= 14500)
            widths << item.penWidth;
    }
    // Sorted, so that a test can state the widths without knowing the order in which the lines
    // were drawn.
    std::sort(widths.begin(), widths.end());
    return widths;
}

} // namespace

struct BorderCodeCase
{
    // Kept as text, because the cases include an empty code and one that is no number.
    const char* code;
    qint16 width;
};

class BorderCodeToWidth : public testing::TestWithParam<BorderCodeCase>
{
};

TEST_P(BorderCodeToWidth, MapsTheWorkbooksBorderStyles)
{
    EXPECT_EQ(PlanTablePrinter::BorderCodeToWidth(QString::fromLatin1(GetParam().code)), GetParam().width);
}

// Codes 0 and 4 give no line, 2 gives a width of 4 and 5 a width of 6. The others tried here, the
// empty and the non-numeric one among them, give 2.
const BorderCodeCase kBorderCodes[] = {{"0", 0}, {"4", 0}, {"2", 4}, {"5", 6}, {"1", 2}, {"3", 2}, {"", 2}, {"x", 2}};

INSTANTIATE_TEST_SUITE_P(Cases,
                         BorderCodeToWidth,
                         testing::ValuesIn(kBorderCodes),
                         [](const testing::TestParamInfo<BorderCodeCase>& info) {
                             // An empty code would add nothing after the underscore, so it is
                             // spelled out to keep the test's name readable.
                             return std::string("code_") + (*info.param.code ? info.param.code : "empty");
                         });

// The four sides are flags, -1 for a drawn side and 0 for none; the code is the table border the
// control should end up with.
struct StyleBorderCase
{
    const char* name;
    qint16 left, top, right, bottom;
    qint32 code;
};

// Of the combinations tried, a left border alone has no code of its own and comes out as 0, the
// same as no border at all.
const StyleBorderCase kStyleBorders[] = {
    {"allFour", -1, -1, -1, -1, 4},
    {"topAndBottom", 0, -1, 0, -1, 3},
    {"topOnly", 0, -1, 0, 0, 2},
    {"bottomOnly", 0, 0, 0, -1, 1},
    {"none", 0, 0, 0, 0, 0},
    {"leftOnly", -1, 0, 0, 0, 0},
};

class StyleBorders : public testing::TestWithParam<StyleBorderCase>
{
};

TEST_P(StyleBorders, GiveTheTableBorder)
{
    const StyleBorderCase& c = GetParam();
    VSPrintExport engine;
    auto format = band(0xFFFFFF);
    format->BorderLeft = c.left;
    format->BorderTop = c.top;
    format->BorderRight = c.right;
    format->BorderBottom = c.bottom;
    // A colour other than black, so that the pen check at the end can notice if it is left behind.
    format->BorderColor = 0x808080;
    addStyle(engine, QStringLiteral("700"), format);
    startKept(engine);
    // Differs from the 10 expected for code 3, so the test can tell a width that was set from one
    // left alone. Only top and bottom together change it.
    engine.printer().setTableBorderWidth(30);
    // The empty string is the title, passed only to reach the style id behind it.
    engine.PrintTable(
        QVariant::fromValue(rowsFrom(QStringLiteral("joined-subtotals.txt"))), QString(), QStringLiteral("700"));
    EXPECT_EQ(engine.printer().tableBorder(), c.code);
    EXPECT_EQ(engine.printer().tableBorderWidth(), c.code == 3 ? 10 : 30);
    EXPECT_EQ(engine.printer().penColor(), 0); // black again after the table
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         StyleBorders,
                         testing::ValuesIn(kStyleBorders),
                         [](const testing::TestParamInfo<StyleBorderCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PlanTablePrinter, JoinedCellsSpanTheirRun)
{
    VSPrintExport engine;
    startKept(engine);
    engine.PrintTable(QVariant::fromValue(rowsFrom(QStringLiteral("joined-subtotals.txt"))));
    const platform::print::PrintControl& control = engine.printer();
    // 1440 in all. Column 1 is 2400 wide, columns 2 and 3 make 3000 together and column 4 is 1500;
    // texts keep 60 from the edges of their cell.
    const qint32 left = 1080 + 360; // the table settings' margin and indent
    // "Year one" spans columns 2 and 3, "Spans two" columns 4 and 5: neither is cut to one column.
    const PageItem yearOne = textItem(control, 1, QStringLiteral("Year one"));
    // The joined text starts where its run starts, at 1440 + 2400 + 60 = 3900.
    EXPECT_EQ(yearOne.x1, left + 2400 + 60);
    // The right edge of column 4, which the joins must not move: 1440 + 2400 + 3000 + 1500 - 60 =
    // 8280.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("2025")).x2, left + 2400 + 3000 + 1500 - 60);
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Spans two")).x1, left + 2400 + 3000 + 60);
}

TEST(PlanTablePrinter, StyleBandsFirstRowLastColumnFirstColumnAndSubtotals)
{
    VSPrintExport engine;
    auto format = band(0xFFFFFF);
    // The parts of this style overlap on purpose. One cell can match a row band, a column band,
    // the first row and the last column at once, and the checks below settle which of them wins.
    format->AlternateRows = std::make_shared<common::TableStyleFormatList>();
    format->AlternateRows->append(band(0xAAAAAA));
    format->AlternateRows->append(band(0xBBBBBB));
    format->AlternateColumns = std::make_shared<common::TableStyleFormatList>();
    format->AlternateColumns->append(band(0x111111));
    format->AlternateColumns->append(band(0x222222));
    format->FirstRow = band(0x000080, 0xFFFFFF);
    format->LastColumn = band(0x00FFFF, 0x0000FF);
    format->FirstColumn = band(0xFFFFFF);
    // The italic font is what marks the first column here, since its white fill is the same as the
    // style's own.
    format->FirstColumn->Font = std::make_shared<common::FontObject>();
    format->FirstColumn->Font->Italic = true;
    format->SubtotalRows = std::make_shared<common::TableStyleFormatList>();
    format->SubtotalRows->append(band(0xFFFFFF));
    addStyle(engine, QStringLiteral("700"), format);
    startKept(engine);
    engine.PrintTable(
        QVariant::fromValue(rowsFrom(QStringLiteral("joined-subtotals.txt"))), QString(), QStringLiteral("700"));
    const platform::print::PrintControl& control = engine.printer();

    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("Revenue")), 0x000080u); // the first row wins
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Revenue")).color, 0xFFFFFFu);
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("Sales")), 0xAAAAAAu); // row 2 takes band 1
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("400")), 0xBBBBBBu);   // row 3 band 2: rows over columns
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("560")), 0x00FFFFu);   // the last column over the bands
    EXPECT_EQ(textItem(control, 1, QStringLiteral("560")).color, 0x0000FFu);
    EXPECT_EQ(textItem(control, 1, QStringLiteral("400")).color, 0u); // bands give no text colour
    // Costs stands in the first column and 400 does not, so the italic must stay within that
    // column.
    EXPECT_TRUE(control.document().font(textItem(control, 1, QStringLiteral("Costs")).font).italic);
    EXPECT_FALSE(control.document().font(textItem(control, 1, QStringLiteral("400")).font).italic);
    // The subtotal row is ruled under each of its five cells.
    EXPECT_EQ(lineWidths(control, 1), QList<qint32>(5, 2));
    // Numbers stand right in their column.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("720")).x2, textItem(control, 1, QStringLiteral("480")).x2);
}

TEST(PlanTablePrinter, AFirstRowMarkedAsABodyRowTakesTheRowBandNotTheTitleBand)
{
    VSPrintExport engine;
    auto format = band(0xFFFFFF);
    format->AlternateRows = std::make_shared<common::TableStyleFormatList>();
    format->AlternateRows->append(band(0xAAAAAA));
    format->AlternateRows->append(band(0xBBBBBB));
    format->FirstRow = band(0x000080, 0xFFFFFF);
    addStyle(engine, QStringLiteral("700"), format);
    startKept(engine);
    // The marker in the third element makes the first row a body row. Rows are still counted from
    // 1, with odd rows taking the second band and even rows the first, so Oven gets 0xBBBBBB and
    // Mixer 0xAAAAAA.
    const QList<QStringList> rows{{u"<2880|>1440"_qs, u"Oven|4500"_qs, u"<f><bodyrow/></f>"_qs},
                                  {u"<2880|>1440"_qs, u"Mixer|1200"_qs, QString()}};
    engine.PrintTable(QVariant::fromValue(rows), QString(), QStringLiteral("700"));
    const platform::print::PrintControl& control = engine.printer();
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("Oven")), 0xBBBBBBu);
    // The title band's white text must stay away together with its fill; on the light row band it
    // would be hard to read.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Oven")).color, 0u);
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("Mixer")), 0xAAAAAAu);
}

TEST(PlanTablePrinter, ColumnBandsAloneAndAStyleWithoutSubtotals)
{
    VSPrintExport engine;
    auto format = band(0xFFFFFF);
    format->AlternateColumns = std::make_shared<common::TableStyleFormatList>();
    format->AlternateColumns->append(band(0x111111));
    format->AlternateColumns->append(band(0x222222));
    addStyle(engine, QStringLiteral("700"), format);
    startKept(engine);
    engine.PrintTable(
        QVariant::fromValue(rowsFrom(QStringLiteral("joined-subtotals.txt"))), QString(), QStringLiteral("700"));
    const platform::print::PrintControl& control = engine.printer();
    // Row bands give row 1 the second band, but column bands begin with the first band in column
    // 1.
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("Costs")), 0x111111u);
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("400")), 0x222222u);
    EXPECT_TRUE(lineWidths(control, 1).isEmpty()); // the marker asks for a rule the style does not have
}

TEST(PlanTablePrinter, OwnFormatsColourAlignBorderAndFillEachCell)
{
    VSPrintExport engine;
    startKept(engine);
    // With the id 1000 the look comes from the rows' own XML; no style is added to the engine for
    // it here.
    engine.PrintTable(
        QVariant::fromValue(rowsFrom(QStringLiteral("own-formats.txt"))), QString(), QStringLiteral("1000"));
    const platform::print::PrintControl& control = engine.printer();
    const qint32 left = 1080 + 360;
    const PageItem cash = textItem(control, 1, QStringLiteral("Cash"));
    EXPECT_EQ(cash.color, 255u);
    EXPECT_TRUE(control.document().font(cash.font).bold);
    EXPECT_NEAR((cash.x1 + cash.x2) / 2, left + 1500, 1);         // centred
    // fillUnder returns 0 when a cell has no fill, so the 1 shows that a black fill is really
    // drawn.
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("Cash")), 1u); // a fill colour of 0 becomes 1
    const PageItem amount = textItem(control, 1, QStringLiteral("$1,250"));
    EXPECT_TRUE(control.document().font(amount.font).italic);
    // The right edge of the amounts, 1440 + 5000 - 60 = 6380; the plain row further down must end
    // at the same place.
    EXPECT_EQ(amount.x2, left + 5000 - 60);
    // 65280 is 0x00FF00, the middle colour byte at its full value.
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("$1,250")), 65280u);
    // Rows without formats of their own, or with other XML, only stand numbers right.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("$800")).x2, left + 5000 - 60);
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("$800")), 0u);
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("Other")), 0u);
    // A cell format with some parts missing applies the rest.
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("Partial")), 0u);
    EXPECT_EQ(lineWidths(control, 1), (QList<qint32>{2, 2, 4, 4, 6})); // 6 and 4 of Cash, 2 and 2 of $1,250, 4
    // The lines counted above belong to single cells; the control's own table border stays off.
    EXPECT_EQ(control.tableBorder(), 0);
}

TEST(PlanTablePrinter, OwnFormatStyleWithoutOwnFormatsUsesTheDefaultStyle)
{
    VSPrintExport engine;
    auto format = band(0xFFFFFF);
    format->FirstRow = band(0x123456);
    // 100 is the id of the default style. The call below asks for 1000, but its rows bring no
    // formats of their own, so this style colours the first row.
    addStyle(engine, QStringLiteral("100"), format);
    startKept(engine);
    engine.PrintTable(
        QVariant::fromValue(rowsFrom(QStringLiteral("joined-subtotals.txt"))), QString(), QStringLiteral("1000"));
    EXPECT_EQ(fillUnder(engine.printer(), 1, QStringLiteral("Revenue")), 0x123456u);
}

TEST(PlanTablePrinter, UnknownStyleOnlyStandsNumbersRight)
{
    VSPrintExport engine;
    startKept(engine);
    // Any value but 0 would do; it lets the check below see that printing the table switches the
    // border off.
    engine.printer().setTableBorder(7);
    engine.PrintTable(QVariant::fromValue(rowsFrom(QStringLiteral("joined-subtotals.txt"))),
                      QStringLiteral("Any title"),
                      QStringLiteral("no such style"));
    const platform::print::PrintControl& control = engine.printer();
    EXPECT_EQ(control.tableBorder(), 0);
    EXPECT_EQ(fillUnder(control, 1, QStringLiteral("Revenue")), 0u);
    // 1440 + 2400 + 3000 - 60 = 6780, the right edge of column 3: numbers are moved right even
    // when no style is found.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("1,200")).x2, 1080 + 360 + 2400 + 3000 - 60);
    // The title argument must not show up as text on the page.
    EXPECT_FALSE(pageText(control, 1).contains(QStringLiteral("Any title")));
}

TEST(PlanTablePrinter, TheDocumentsSettingsComeBackAfterEveryTable)
{
    VSPrintExport engine;
    startKept(engine);
    platform::print::PrintControl& control = engine.printer();
    // A margin found in neither the document's nor the table's settings. Getting 1440 afterwards
    // shows that the document's settings are applied anew, not that the margin from before the
    // call is put back.
    control.setMarginLeft(2222);
    // Even a table without rows must leave the document's settings in force.
    engine.PrintTable(QVariant::fromValue(QList<QStringList>()));
    EXPECT_EQ(control.marginLeft(), 1440);
    EXPECT_EQ(control.indentLeft(), 0);
    EXPECT_EQ(control.fontName(), QStringLiteral("Times New Roman"));
    EXPECT_FALSE(engine.state().InPlanTable);
}

TEST(PlanTablePrinter, RowsRunOverPagesAtTheTablesLeftEdge)
{
    VSPrintExport engine;
    startKept(engine);
    QList<QStringList> rows;
    // Ninety rows are more than one page holds, so the table has to break.
    for (int row = 1; row <= 90; ++row)
        rows << QStringList{
            QStringLiteral("<3000|>2000"), QStringLiteral("Month %1|%2").arg(row).arg(row * 100), QString()};
    engine.PrintParagraph(QStringLiteral("Before the table"));
    engine.PrintTable(QVariant::fromValue(rows));
    engine.PrintParagraph(QStringLiteral("After the table"));
    const platform::print::PrintControl& control = engine.printer();
    // Stops the test when there is a single page, because the next check looks into page 2.
    ASSERT_GE(control.pageCount(), 2);
    // After a break the rows keep the table's own left edge, 1080 + 360 + 60 = 1500, and do not
    // fall back to the document's margin of 1440.
    EXPECT_EQ(textItem(control, 2, QStringLiteral("Month")).x1, 1080 + 360 + 60);
    for (int page = 1; page <= control.pageCount(); ++page) {
        for (const PageItem& item : textsOn(control, page)) {
            if (item.text.startsWith(QStringLiteral("Month"))) {
                // The bottom margin begins at 14400, and no row may reach into it.
                EXPECT_LE(item.y2, 15840 - 1440) << page;
            }
        }
    }
    // The text after the table is back at the document's margin, without the table's indent.
    EXPECT_EQ(textItem(control, control.pageCount(), QStringLiteral("After")).x1, 1440);
}
