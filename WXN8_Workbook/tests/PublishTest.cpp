/*
 * Checks how a table is published: as rows for a print engine, as HTML or as XML blocks. The
 * static helpers are fed small hand-made grids of texts and cell formats, while the
 * PublishGetTable tests run the whole path from a sample workbook through column choice, hidden
 * rows and scaling to the finished output. A print row is a list of column formats, texts and a
 * marker, with a fourth entry for cell formats in the wysiwyg look. Publishing hides rows in the
 * view it is given, so several tests also check that the view and the book's modified flag come
 * back as they were.
 */
#include "MasterTestSupport.h"

#include "WXN8_Workbook/publish/HTMLTable.h"

#include "common/tablestyles/TableStyleFormat.h"
#include "common/tablestyles/TableStyleItem.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QFont>

using namespace mastertest;
using platform::sheet::CellFormat;
using platform::sheet::HorizontalAlign;
using WXN8_Workbook::BookviewMaster;
using WXN8_Workbook::PublishCell;
using WXN8_Workbook::PublishCells;
using WXN8_Workbook::PublishTexts;

namespace {

PublishCell cellOf(HorizontalAlign align, qint32 width = 0)
{
    PublishCell cell;
    CellFormat format;
    format.horizontal = align;
    format.fontName = QStringLiteral("Verdana");
    format.fontSize = 10;
    cell.Format = format;
    cell.Width = width;
    return cell;
}

/** Three columns 2880, 1440, 1440 wide: a label, a number and a centred cell. */
struct ThreeColumns
{
    // The "|" in the second row's first text collides with the column separator on purpose.
    PublishTexts texts{{QStringLiteral("Rent"), QStringLiteral("1,234"), QStringLiteral("x")},
                       {QStringLiteral("R|D"), QStringLiteral("5"), QStringLiteral("y")}};
    // Only the first row carries widths. The second row's cells are 0 wide and must still come out
    // with the first row's widths.
    PublishCells cells{
        {cellOf(HorizontalAlign::General, 2880),
         cellOf(HorizontalAlign::General, 1440),
         cellOf(HorizontalAlign::Center, 1440)},
        {cellOf(HorizontalAlign::General), cellOf(HorizontalAlign::Right), cellOf(HorizontalAlign::Left)}};
};

// The columns add up to 5760. That fits into 14400, so nothing changes; for 4320 each is
// multiplied by 0.75, giving 2160, 1080 and 1080. General alignment depends on the text: "Rent"
// goes left and "1,234" goes right.
TEST(PrintRows, WidthsShrinkToThePageButNeverGrow)
{
    ThreeColumns t;
    const PublishTexts wide = BookviewMaster::TableToPrintRows(t.texts, t.cells, 14400, false);
    ASSERT_EQ(wide.size(), 2);
    EXPECT_EQ(wide.at(0),
              (QStringList{QStringLiteral("<2880|>1440|^1440"), QStringLiteral("Rent|1,234|x"), QString()}));
    const PublishTexts narrow = BookviewMaster::TableToPrintRows(t.texts, t.cells, 4320, false);
    EXPECT_EQ(narrow.at(0).at(0), QStringLiteral("<2160|>1080|^1080"));
    // A "|" inside a text is escaped: the engine's columns never shift.
    EXPECT_EQ(narrow.at(1).at(0), QStringLiteral("<2160|>1080|<1080"));
    EXPECT_EQ(narrow.at(1).at(1), QStringLiteral("R\\|D|5|y"));
}

// The last argument says that the user added the table. It puts a bodyrow element next to the
// border in the first row's marker, and the second row's marker stays empty.
TEST(PrintRows, TheFirstRowOfATableTheUserAddedIsMarkedAsABodyRow)
{
    ThreeColumns t;
    t.cells[0][0].Borders = BookviewMaster::tcbBorderBottom;
    const PublishTexts added = BookviewMaster::TableToPrintRows(t.texts, t.cells, 9360, false, true);
    EXPECT_EQ(added.at(0).at(2), QStringLiteral("<f><borderbottom/><bodyrow/></f>"));
    EXPECT_EQ(added.at(1).at(2), QString());
    EXPECT_EQ(BookviewMaster::TableToPrintRows(t.texts, t.cells, 9360, false).at(0).at(2),
              QStringLiteral("<f><borderbottom/></f>"))
        << "a plan table's first row is its title";
}

TEST(PrintRows, RuleMarkerAndCellFormatsWithWysiwyg)
{
    ThreeColumns t;
    // Two separate settings are in play: the cell's Borders flags produce the marker in the third
    // entry, while the borders inside its Format appear only in the cell format XML.
    t.cells[1][0].Borders = BookviewMaster::tcbBorderBottom;
    t.cells[0][1].Format->numberFormat = QStringLiteral("#,##0 \"units\"");
    t.cells[0][0].Format->fontName = QStringLiteral("A&B");
    t.cells[0][0].Format->borders[platform::sheet::BorderBottom].style = platform::sheet::BorderStyle::Medium;
    EXPECT_EQ(BookviewMaster::TableToPrintRows(t.texts, t.cells, 9360, false).at(1).at(2),
              QStringLiteral("<f><borderbottom/></f>"));
    const PublishTexts rows = BookviewMaster::TableToPrintRows(t.texts, t.cells, 9360, true);
    ASSERT_EQ(rows.at(0).size(), 4);
    const QString formats = rows.at(0).at(3);
    EXPECT_TRUE(formats.startsWith(QStringLiteral("<rowCellFormats>\r\n<cellformat>\r\n")));
    EXPECT_TRUE(formats.endsWith(QStringLiteral("</cellformat></rowCellFormats>")));
    // The ampersand in the font name is escaped, and the medium bottom border is written as 2. The
    // text is compared exactly, including its odd spacing.
    EXPECT_EQ(BookviewMaster::CellFormatXML(t.cells[0][0]),
              QStringLiteral("<cellformat>\r\n<font name=\"A&amp;B\" size=\"10\" color=\"0\" bold=\"False\" "
                             "italic=\"False\"/>\r\n<alignment horizontal=\"1\" vertical=\"3\" wordwrap=\"False\"/>\r\n"
                             "<number format=\"General\"/>\r\n<border  left=\"0\" right=\"0\" top=\"0\" bottom= "
                             "\"2\"/>\r\n<pattern fill=\"0\" crforeground=\"0\" crbackground=\"16777215\"/>\r\n"
                             "</cellformat>"));
    // Double quotes in a number format become single ones, since the format is written inside a
    // double-quoted attribute.
    EXPECT_TRUE(BookviewMaster::CellFormatXML(t.cells[0][1]).contains(u"format=\"#,##0 'units'\""));
    // Three well-formed elements inside the row's wrapper.
    EXPECT_FALSE(element(formats).isNull());
}

// The case is labelled by its expected column list.
struct QuarterCase
{
    int pavNumber;
    int firstMonth;
    const char* expected;
};

void PrintTo(const QuarterCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.expected);
}

class QuarterEnds : public testing::TestWithParam<QuarterCase>
{
};

TEST_P(QuarterEnds, AreTheThirdMonthOfEachQuarter)
{
    WXN8_Workbook::TableDBRangesItem entry;
    entry.PAVNumber = GetParam().pavNumber;
    entry.PAVFirstMonthColumn = qint16(GetParam().firstMonth);
    EXPECT_EQ(BookviewMaster::QuarterEndColumns(entry), QString::fromUtf8(GetParam().expected));
}

// With the first month in column f the quarters end at f+2, f+5, f+8 and f+11: 3 gives 5, 8, 11
// and 14, which is E, H, K, N, and 2 gives D, G, J, M. When the first month is 0 the start follows
// from PAVNumber; 1 behaves like column 3 and 100 like column 17.
const QuarterCase kQuarterEnds[] = {
    {1, 0, "E,H,K,N"},
    {100, 0, "S,V,Y,AB"},
    {2, 3, "E,H,K,N"},
    {3, 2, "D,G,J,M"},
};
using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases,
                         QuarterEnds,
                         testing::ValuesIn(kQuarterEnds),
                         testsupport::NameFrom<&QuarterCase::expected>{});

TEST(PublishColumns, MonthlyQuarterlyAndAppendixYears)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    const int sheet = seed.sheet(QStringLiteral("Sales Forecast"));
    seed.view().setCurrentSheet(sheet);
    auto sales = seed.master.tableRegistry().item(kSales);
    // Columns are counted from 1 with a 0 in front, so 5 is column E. The second argument drops
    // the last three columns, leaving 15 entries, and the third keeps just the quarter ends among
    // the months. The appendix switch below brings 15, 16 and 17 back.
    EXPECT_EQ(seed.master.PublishColumns(kSales, false, false),
              (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(seed.master.PublishColumns(kSales, true, false).size(), 15);
    sales->QuarterlyCols = QStringLiteral("E,H,K,N");
    EXPECT_EQ(seed.master.PublishColumns(kSales, true, true), (QList<int>{0, 1, 2, 5, 8, 11, 14}));
    seed.master.Execute(QStringLiteral("addappendixyearcolumns"), {true});
    EXPECT_EQ(seed.master.PublishColumns(kSales, true, true), (QList<int>{0, 1, 2, 5, 8, 11, 14, 15, 16, 17}));
    EXPECT_TRUE(seed.master.PublishColumns(QStringLiteral("unknown"), false, false).isEmpty());
}

PublishTexts printRows(const QVariant& result)
{
    // A variant holding something else gives an empty list here, so tests assert the row count
    // before indexing.
    return result.value<PublishTexts>();
}

// Builds an expected row with an empty marker, so comparing with it also checks that the row has
// no rule.
QStringList printRow(const char* formats, const char* texts)
{
    return {QString::fromUtf8(formats), QString::fromUtf8(texts), QString()};
}

TEST(PublishGetTable, StartUpCostsAsPrintRowsWithHiddenRangesAndScaledWidths)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    // A view of its own over the master's book, so the sheet choice here does not touch the
    // master's view.
    platform::sheet::View view(seed.view().sharedBook());
    view.setCurrentSheet(seed.sheet(QStringLiteral("Start-up")));
    const auto entry = seed.master.tableRegistry().item(kStartup);
    entry->colPublishHideRanges->add(QStringLiteral("db_startup_assets"));
    // Row 20 is hidden by hand before the call, to tell rows the user hid from those that the
    // publishing hides and must show again.
    view.setRowHidden(20, true);
    const qint32 options = BookviewMaster::pubTableVSPrinter | BookviewMaster::PubTableAnnual;
    const PublishTexts rows = printRows(seed.master.PublishGetTable(view, kStartup, options, nullptr, 0));
    ASSERT_EQ(rows.size(), 21);
    EXPECT_EQ(rows.at(0), printRow("<7200|<2160", "Start-up Costs|"));
    EXPECT_EQ(rows.at(2), printRow("<7200|<2160", "|Amount"));
    EXPECT_EQ(rows.at(4), printRow("<7200|>2160", "Legal|$800 "));
    EXPECT_EQ(rows.at(11), printRow("<7200|>2160", "Cash required|$20,000 "));
    EXPECT_EQ(rows.at(12), printRow("<7200|>2160", "Total start-up assets|$30,200 "));
    EXPECT_EQ(rows.at(18), printRow("<7200|>2160", "Total funding|$35,000 "));
    EXPECT_EQ(rows.at(19), printRow("<7200|>2160", "Shortfall|$0 "));
    EXPECT_EQ(rows.at(20), printRow("<7200|>2160", "Cash at opening|$20,850 "));
    // Rows hidden for the call are shown again; rows hidden before stay hidden.
    EXPECT_FALSE(view.RowHidden(13));
    EXPECT_FALSE(view.RowHidden(14));
    EXPECT_TRUE(view.RowHidden(20));

    // Columns of 7680 and 2304 twips shrink to the 9360 of the page. Widths follow the page's default font:
    // 8 points on a 10-point table.
    platform::sheet::FormatChange tenPoints;
    // Fixes the table at 10 points, so an 8-point default font gives the factor 0.8: 7680 becomes
    // 6144 and 2304 becomes 1843. Their sum is below 9360, so no further shrinking follows.
    tenPoints.setFontSize(10);
    seed.book().applyFormat(view.CurrentSheet(), {platform::sheet::Area::range(1, 1, 1, 2)}, tenPoints);
    QObject settings;
    // The default font is read from a property by name, so a plain QObject can serve as the
    // settings.
    settings.setProperty("DefaultFont", QFont(QStringLiteral("Verdana"), 8));
    const PublishTexts scaled = printRows(seed.master.PublishGetTable(view, kStartup, options, &settings, 0));
    EXPECT_EQ(scaled.at(0).at(0), QStringLiteral("<6144|<1843"));
    // The last argument is the page width, and 0 stands for the usual one. The sheet's 9984
    // squeezed into 4680 gives 3600 and 1080.
    const PublishTexts narrow = printRows(seed.master.PublishGetTable(view, kStartup, options, nullptr, 4680));
    EXPECT_EQ(narrow.at(0).at(0), QStringLiteral("<3600|<1080"));

    const QVariant blocks = seed.master.PublishGetTable(view, kStartup, BookviewMaster::pubTableXML, nullptr, 0);
    ASSERT_EQ(blocks.typeId(), qMetaTypeId<platform::xml::XmlNode>());
    EXPECT_EQ(blocks.value<platform::xml::XmlNode>().nodeName(), QStringLiteral("tableblocks"));
    // Without an output kind among the options the result is invalid, whereas a table without
    // print columns gives a valid empty string.
    EXPECT_FALSE(seed.master.PublishGetTable(view, kStartup, BookviewMaster::pubDefault, nullptr, 0).isValid());
    entry->PrintCols.clear();
    EXPECT_EQ(seed.master.PublishGetTable(view, kStartup, options, nullptr, 0), QVariant(QString()));
}

// Rows hidden for the call and shown again are no change to the workbook: it is as changed as it was.
TEST(PublishGetTable, LeavesTheWorkbookAsChangedAsItWas)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    platform::sheet::View view(seed.view().sharedBook());
    view.setCurrentSheet(seed.sheet(QStringLiteral("Start-up")));
    seed.master.tableRegistry().item(kStartup)->colPublishHideRanges->add(QStringLiteral("db_startup_assets"));
    for (const bool changed : {false, true}) {
        // The cast gives the third option the same type as the two combined ones, which the braced
        // list needs in order to deduce its element type.
        for (const qint32 options : {BookviewMaster::pubTableVSPrinter | BookviewMaster::PubTableAnnual,
                                     BookviewMaster::PubTableHTML | BookviewMaster::PubTableMonthly,
                                     qint32(BookviewMaster::pubTableXML)}) {
            // Set anew before each call, so one output kind cannot influence the check of the
            // next.
            seed.book().setModified(changed);
            seed.master.PublishGetTable(view, kStartup, options, nullptr, 0);
            EXPECT_EQ(seed.book().isModified(), changed) << options;
        }
    }
}

TEST(PublishGetTable, SalesQuarterViewSumsAndAverages)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    platform::sheet::View view(seed.view().sharedBook());
    view.setCurrentSheet(seed.sheet(QStringLiteral("Sales Forecast")));
    // Clears the ranges the entry would hide, so the row count covers the full table.
    seed.master.tableRegistry().item(kSales)->colPublishHideRanges->clear();
    const PublishTexts rows = printRows(seed.master.PublishGetTable(
        view,
        kSales,
        BookviewMaster::pubTableVSPrinter | BookviewMaster::PubTableMonthly | BookviewMaster::PubTableQuarterly,
        nullptr,
        0));
    ASSERT_EQ(rows.size(), 23) << "the empty rows from the bookkeeping are left out";
    // The quarter columns are expected on the registry entry after the call, though the test never
    // sets them.
    EXPECT_EQ(seed.master.tableRegistry().item(kSales)->QuarterlyCols, QStringLiteral("E,H,K,N"));
    // The widths add up to 14400 here instead of the 9360 of the annual table. Each quarter is
    // headed by its last month, and the line below numbers the quarters.
    EXPECT_EQ(rows.at(2), printRow("<6000|<1200|<1800|<1800|<1800|<1800", "||Mar 27|Jun 27|Sep 27|Dec 27"));
    EXPECT_EQ(rows.at(3), printRow("<6000|<1200|<1800|<1800|<1800|<1800", "Unit sales||Q1|Q2|Q3|Q4"));
    EXPECT_EQ(rows.at(4),
              printRow("<6000|<1200|>1800|>1800|>1800|>1800", "Loaves and cakes|units|2,820|3,180|3,540|3,900"));
    EXPECT_EQ(rows.at(9),
              printRow("<6000|<1200|>1800|>1800|>1800|>1800", "Catering orders|$|$220.00|$220.00|$220.00|$220.00"));
    EXPECT_EQ(rows.at(13),
              printRow("<6000|<1200|>1800|>1800|>1800|>1800", "Total sales|$|$28,620|$34,380|$40,140|$45,900"));
    // The margin stays at 67.6% in each quarter while the sales totals rise, as fits an average
    // and not a sum.
    EXPECT_EQ(rows.at(22), printRow("<6000|<1200|>1800|>1800|>1800|>1800", "Gross margin %|%|67.6%|67.6%|67.6%|67.6%"));
}

// Wraps the fragment in a minimal page, since xmllint is given a whole document. Passing takes
// both exit code 0 and an empty error stream, and a file that cannot be opened counts as a
// failure.
bool passesXmllint(const QString& html, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString page = u"<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n" + html + u"\n</body></html>\n";
    file.write(page.toUtf8());
    file.close();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path});
    lint.waitForFinished();
    const QByteArray errors = lint.readAllStandardError();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    return lint.exitCode() == 0 && errors.isEmpty();
}

TEST(TableToHTML, EveryLookIsValidHtml)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    // The value -1 is no option but a marker for the run with a table style. It comes last because
    // the style stays current on the shared master and nothing resets it.
    const int looks[] = {BookviewMaster::PubTableHTML,
                         BookviewMaster::PubTableHTML | BookviewMaster::pubWysiwig,
                         BookviewMaster::PubTableHTML | BookviewMaster::PubTableExcludeFormatting,
                         -1};
    // Numbers the files, so each look leaves a page of its own in the temporary folder.
    int n = 0;
    for (int look : looks) {
        if (look == -1) {
            auto style = std::make_shared<common::TableStyleItem>();
            seed.master.Execute(QStringLiteral("deserializetablestyleitem"), {style->Serialize()});
            look = BookviewMaster::PubTableHTML;
        }
        platform::sheet::View view(seed.view().sharedBook());
        view.setCurrentSheet(seed.sheet(QStringLiteral("Sales Forecast")));
        seed.master.tableRegistry().item(kSales)->colPublishHideRanges->clear();
        const QString html = seed.master.PublishGetTable(view, kSales, look, nullptr, 0).toString();
        ASSERT_TRUE(html.startsWith(u"<table")) << look;
        EXPECT_TRUE(passesXmllint(html, seed.dir.filePath(QStringLiteral("look%1.html").arg(++n)))) << look;
    }
}

TEST(TableToHTML, AmpersandIsEscapedFirst)
{
    WXN8_Workbook::HTMLTable table;
    table.IsUserAdded = true;
    // The array is laid out from 1: the empty first row and the empty first text fill the slots at
    // 0.
    table.LoadArray({QStringList(), QStringList{QString(), QStringLiteral("R&D"), QStringLiteral("&lt;")}});
    const QString html = table.getHTMLString();
    EXPECT_TRUE(html.contains(u"R&amp;D")) << html.toStdString();
    // A text that already looks like an entity must be shown literally, so its ampersand is
    // escaped as well.
    EXPECT_TRUE(html.contains(u"&amp;lt;")) << html.toStdString();
}

} // namespace

namespace {

/** R rows by C columns of "r,c" texts with plain formats. */
struct Grid
{
    // Texts and formats are numbered from 1, and format(r, c) takes the same numbers, so a check
    // can name a cell by the text it shows.
    Grid(int rows, int cols)
    {
        for (int r = 1; r <= rows; ++r) {
            QStringList line;
            QList<PublishCell> cellLine;
            for (int c = 1; c <= cols; ++c) {
                line << QStringLiteral("%1,%2").arg(r).arg(c);
                cellLine << cellOf(HorizontalAlign::General, 1440);
            }
            texts << line;
            cells << cellLine;
        }
    }
    CellFormat& format(int r, int c) { return *cells[r - 1][c - 1].Format; }
    PublishTexts texts;
    PublishCells cells;
};

/** The opening of the cell whose text is "r,c". */
QString cellHtml(const QString& html, int r, int c)
{
    // The first match counts, then the search goes back to the nearest "<td". The result runs from
    // there to the end of the text, so it includes tags such as STRONG and FONT that stand between
    // the two. It is empty when either is missing.
    const QString text = QStringLiteral("%1,%2").arg(r).arg(c);
    const qsizetype end = html.indexOf(text);
    const qsizetype start = html.lastIndexOf(u"<td", end);
    return end < 0 || start < 0 ? QString() : html.mid(start, end - start + text.size());
}

TEST(TableToHTML, ColumnWidthsAndTableWidth)
{
    BookviewMaster master;
    Grid four(2, 4);
    // The first column takes 30% and the remaining 70 is divided by the number of all columns:
    // 70/4 is 17.5, shown as 18, and 70/10 is 7. The table itself is 650 wide with four columns
    // and 100% with ten.
    const QString html = master.TableToHTML(four.texts, four.cells, false, false, true);
    EXPECT_TRUE(html.contains(u"width = 650")) << html.toStdString();
    EXPECT_TRUE(cellHtml(html, 2, 2).contains(u"width:18%;"));
    EXPECT_TRUE(cellHtml(html, 2, 1).contains(u"width:30%;"));
    Grid ten(2, 10);
    const QString wide = master.TableToHTML(ten.texts, ten.cells, false, false, true);
    EXPECT_TRUE(wide.contains(u"width = 100%"));
    EXPECT_TRUE(cellHtml(wide, 2, 2).contains(u"width:7%;"));
}

TEST(TableToHTML, DefaultExcludedAndWysiwygLooks)
{
    BookviewMaster master;
    Grid g(5, 3);
    // The pattern is set on the first cell alone, yet the whole row is expected to turn silver and
    // bold, as the check of the second cell shows.
    g.format(5, 1).pattern = 1;
    g.format(1, 1).pattern = 1;
    const QString plain = master.TableToHTML(g.texts, g.cells, false, false, true);
    EXPECT_TRUE(cellHtml(plain, 5, 2).contains(u"background-color:silver;")) << plain.toStdString();
    EXPECT_TRUE(cellHtml(plain, 5, 2).contains(u"<STRONG>"));
    EXPECT_FALSE(cellHtml(plain, 4, 2).contains(u"silver"));
    EXPECT_TRUE(cellHtml(plain, 3, 1).contains(u"background-color:silver;text-align:left;"));
    EXPECT_TRUE(cellHtml(plain, 1, 2).contains(u"background-color:black;text-align:left;"));
    EXPECT_TRUE(cellHtml(plain, 1, 1).contains(u"<FONT color = \"white\">"));

    // Both switches are on, and excluding the formatting wins over wysiwyg: the fills vanish while
    // alignment and bold type of the heading remain.
    const QString excluded = master.TableToHTML(g.texts, g.cells, true, true, true);
    EXPECT_FALSE(excluded.contains(u"silver"));
    EXPECT_FALSE(excluded.contains(u"background-color:black"));
    EXPECT_TRUE(cellHtml(excluded, 1, 2).contains(u"text-align:left;"));
    EXPECT_TRUE(cellHtml(excluded, 1, 2).contains(u"<STRONG>"));

    g.format(2, 2).pattern = 1;
    // Colours keep red in the lowest byte, so 255 comes out as #FF0000. The neighbouring cell has
    // the same foreground but pattern 0, and is therefore white.
    g.format(2, 2).patternForeground = 255;
    g.format(2, 3).pattern = 0;
    g.format(2, 3).patternForeground = 255;
    g.format(3, 2).borders[platform::sheet::BorderTop].style = platform::sheet::BorderStyle::Thick;
    const QString wysiwyg = master.TableToHTML(g.texts, g.cells, false, true, true);
    EXPECT_TRUE(cellHtml(wysiwyg, 2, 2).contains(u"background-color:#FF0000;")) << wysiwyg.toStdString();
    EXPECT_TRUE(cellHtml(wysiwyg, 2, 3).contains(u"background-color:#FFFFFF;"));
    EXPECT_TRUE(cellHtml(wysiwyg, 3, 2).contains(u"border-top:")) << cellHtml(wysiwyg, 3, 2).toStdString();
    EXPECT_FALSE(cellHtml(wysiwyg, 3, 3).contains(u"border-top:"));
}

struct BorderCase
{
    const char* style;
    qint16 width;
};

void PrintTo(const BorderCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.style);
}

class BorderWidths : public testing::TestWithParam<BorderCase>
{
};

TEST_P(BorderWidths, FollowTheGridsStyle)
{
    EXPECT_EQ(BookviewMaster::BorderStyleToHTML(QString::fromUtf8(GetParam().style)), GetParam().width);
}

// The width does not simply grow with the style number: 5 gives 3, but 6 gives 1 again.
const BorderCase kBorders[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"5", 3}, {"6", 1}, {"", 1}};
INSTANTIATE_TEST_SUITE_P(Cases, BorderWidths, testing::ValuesIn(kBorders), testsupport::NameFrom<&BorderCase::style>{});

// A format with nothing but a background set, so a colour found in the HTML can be traced to one
// band.
std::shared_ptr<common::TableStyleFormat> band(qint32 background)
{
    auto format = std::make_shared<common::TableStyleFormat>();
    format->ColorBackground = background;
    return format;
}

TEST(TableToHTML, TableStyleBandsFirstRowAndSubtotals)
{
    BookviewMaster master;
    common::TableStyleItem style;
    style.Format = std::make_shared<common::TableStyleFormat>();
    style.Format->AlternateColumns = std::make_shared<common::TableStyleFormatList>();
    // Two bands alternate over the columns, so 1, 3 and 5 take the first and 2 and 4 the second.
    // With red in the lowest byte 0x0000FF becomes #FF0000, and the first row's own 0xFF0000
    // becomes #0000FF and overrides the bands.
    style.Format->AlternateColumns->append(band(0x0000FF));
    style.Format->AlternateColumns->append(band(0x00FF00));
    style.Format->FirstRow = band(0xFF0000);
    style.Format->SubtotalRows = std::make_shared<common::TableStyleFormatList>();
    auto subtotal = band(0);
    subtotal->BorderBottom = 2;
    style.Format->SubtotalRows->append(subtotal);
    // The style reaches the master as text, so the bands and subtotal formats must also survive
    // being serialized and read back.
    master.Execute(QStringLiteral("deserializetablestyleitem"), {style.Serialize()});
    ASSERT_NE(master.tableStyle(), nullptr);
    Grid g(3, 5);
    // A bottom border on the first cell marks row 3 as a subtotal. The rule then appears under its
    // fourth cell too, and row 2 has none.
    g.cells[2][0].Borders = BookviewMaster::tcbBorderBottom;
    const QString html = master.TableToHTML(g.texts, g.cells, false, false, true);
    for (int c : {1, 3, 5})
        EXPECT_TRUE(cellHtml(html, 2, c).contains(u"background-color:#FF0000;")) << cellHtml(html, 2, c).toStdString();
    for (int c : {2, 4})
        EXPECT_TRUE(cellHtml(html, 2, c).contains(u"background-color:#00FF00;")) << c;
    EXPECT_TRUE(cellHtml(html, 1, 2).contains(u"background-color:#0000FF;"));
    EXPECT_TRUE(cellHtml(html, 3, 4).contains(u"border-bottom:"));
    EXPECT_FALSE(cellHtml(html, 2, 4).contains(u"border-bottom:"));
}

} // namespace
