// A new plan of the sample edition, the seed plan bound to the seed workbook as the document opens it: the
// figures it starts from, and what its tables, review checks and charts make of them.
#include "DocumentTestSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Workbook/chart/Chart.h"

#include "platform/chart/ChartControl.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

using namespace documenttest;

namespace {

/** The workbook of a plan as the document holds it, written out and read back. */
std::shared_ptr<platform::sheet::Book> heldWorkbook(BoundPlan& bound)
{
    // Reading the file back gives a book separate from the wrapper's, so the tests see what a
    // saved plan holds.
    const QString path = bound.dir.filePath(QStringLiteral("held.xlsx"));
    bound.wrapper.Save(path);
    return platform::sheet::io::WorkbookFile::load(path);
}

/** A cell of one of the book's tables (the ranges of its table_ names). */
struct TableCell
{
    QString table;
    int sheet;
    int row;
    int col;
};

// Goes through the book's defined names and expands each table_ range into its cells, row by row.
// A cell that lies in two tables is listed once for each, under that table's name.
std::vector<TableCell> tableCells(const platform::sheet::Book& book)
{
    // Accepts an absolute area on one sheet: from Sales!$A$3:$N$21 it captures Sales, A, 3, N and
    // 21. A name that refers to a single cell does not match and is reported below.
    static const QRegularExpression reference(QStringLiteral("^(.*)!\\$([A-Z]+)\\$(\\d+):\\$([A-Z]+)\\$(\\d+)$"));
    std::vector<TableCell> cells;
    for (int i = 1; i <= book.nameCount(); ++i) {
        const QString name = book.nameAt(i);
        if (!name.startsWith(QStringLiteral("table_")))
            continue;
        const auto match = reference.match(book.nameRefersTo(name));
        EXPECT_TRUE(match.hasMatch()) << name.toStdString() << " " << book.nameRefersTo(name).toStdString();
        if (!match.hasMatch())
            continue;
        QString sheet = match.captured(1);
        // A sheet name in quotes loses the outer pair, and each doubled quote inside becomes one:
        // 'Owner''s Plan' turns into Owner's Plan, the form that sheetIndex() is given.
        if (sheet.startsWith(u'\''))
            sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        const int index = book.sheetIndex(sheet);
        EXPECT_GT(index, 0) << sheet.toStdString();
        for (int row = match.captured(3).toInt(); row <= match.captured(5).toInt(); ++row) {
            for (int col = platform::sheet::columnFromName(match.captured(2));
                 col <= platform::sheet::columnFromName(match.captured(4));
                 ++col)
                cells.push_back({name, index, row, col});
        }
    }
    return cells;
}

std::string where(const platform::sheet::Book& book, const TableCell& cell)
{
    return QStringLiteral("%1 %2!%3%4")
        .arg(cell.table, book.sheetName(cell.sheet), platform::sheet::columnName(cell.col))
        .arg(cell.row)
        .toStdString();
}

// Two rules are checked in one walk: no cell may hold an error, locked or not, and an unlocked
// cell, which is what counts as an input here, must be zero or empty. The counts at the end keep
// the test from passing on tables that were never found or have no inputs.
TEST(NewPlanFigures, EveryInputCellOfEveryTableStartsAtZeroOrEmptyAndNoTableCellHoldsAnError)
{
    BoundPlan bound(kSeedPlan, kSeedWorkbook);
    ASSERT_TRUE(bound.opened);
    bound.wrapper.UpdatePlanSettingRanges();
    const auto book = heldWorkbook(bound);
    ASSERT_TRUE(book);
    QSet<QString> tablesWithInputs;
    int inputs = 0;
    for (const TableCell& cell : tableCells(*book)) {
        const platform::sheet::Value value = book->value(cell.sheet, cell.row, cell.col);
        EXPECT_FALSE(value.isError()) << where(*book, cell) << " " << value.toText().toStdString();
        if (book->format(cell.sheet, cell.row, cell.col).locked)
            continue;
        ++inputs;
        tablesWithInputs.insert(cell.table);
        // Labels a user may type over are texts; every figure starts at zero or empty, but for the rows whose help
        // (column Z) says they hold a starting value.
        constexpr int kHelpColumn = 26;
        // The texts are compared whole and with case against column Z of the cell's own row, so a
        // help text reworded in the workbook has to be changed here too, or its starting value
        // fails as a nonzero figure.
        static const QStringList startingValues = {QStringLiteral("Equipment Life"),
                                                   QStringLiteral("Sales Growth"),
                                                   QStringLiteral("Expense Growth"),
                                                   QStringLiteral("Payroll Burden"),
                                                   QStringLiteral("Interest on Cash"),
                                                   QStringLiteral("Tax Rate")};
        const bool startingValue =
            startingValues.contains(book->value(cell.sheet, cell.row, kHelpColumn).toText());
        // A number must be zero in whatever column it stands. Anything else must show no text,
        // except in column A, where labels stand. On a starting-value row both conditions are
        // false, so a tax rate of 0.25, say, passes unchecked.
        if (value.isNumber() && !startingValue) {
            EXPECT_EQ(value.number(), 0.0) << where(*book, cell);
        } else if (cell.col > 1 && !startingValue) {
            EXPECT_TRUE(value.toText().isEmpty()) << where(*book, cell) << " " << value.toText().toStdString();
        }
    }
    for (const char* table : {"table_startup",
                              "table_sales",
                              "table_sales_actual",
                              "table_personnel",
                              "table_profit",
                              "table_cash",
                              "table_breakeven",
                              "table_milestones",
                              "table_pastperformance",
                              "table_generalassumptions"})
        EXPECT_TRUE(tablesWithInputs.contains(QString::fromLatin1(table))) << table;
    EXPECT_GT(inputs, 300);
}

// A third sales group that plan setup adds without a name has empty text for its label in every block of the three
// sales tables, as the named groups have their names: other spreadsheet programs read a label that refers to an
// empty cell as 0.
TEST(NewPlanFigures, AThirdSalesGroupWithoutANameHasAnEmptyTextLabel)
{
    BoundPlan bound(kSeedPlan, kSeedWorkbook);
    ASSERT_TRUE(bound.opened);
    const auto settings = bound.plan.Data()->PlanSettings();
    settings->Add(QStringLiteral("SalesBreakdown"), true);
    // Three groups are asked for and no names are given, which leaves the third without one. The
    // settings have to be in place before UpdatePlanSettingRanges() and the save, because the
    // labels are read from the saved copy.
    settings->Add(QStringLiteral("SalesBreakdownKind"), QVariant::fromValue(qint16(3)));
    bound.wrapper.UpdatePlanSettingRanges();
    const auto book = heldWorkbook(bound);
    ASSERT_TRUE(book);
    // Computes the labels afresh in the loaded book, so the check rests on their formulas and not
    // on values stored in the file.
    book->recalcAll();
    // A block is found by its heading in column A, and its group labels are expected in the three
    // rows right below: a heading in row 5 puts them in rows 6, 7 and 8.
    static const QStringList headings = {QStringLiteral("Unit sales"),
                                         QStringLiteral("Unit prices"),
                                         QStringLiteral("Sales"),
                                         QStringLiteral("Direct unit costs"),
                                         QStringLiteral("Direct cost of sales")};
    for (const char* table : {"Sales Forecast", "Sales Actual", "Sales Variance"}) {
        const int sheet = book->sheetIndex(QString::fromLatin1(table));
        ASSERT_GT(sheet, 0) << table;
        int blocks = 0;
        for (int row = 1; row <= book->lastUsedRow(sheet); ++row) {
            if (!headings.contains(book->value(sheet, row, 1).toText()))
                continue;
            ++blocks;
            EXPECT_EQ(book->value(sheet, row + 1, 1).toText(), QStringLiteral("Sales group 1")) << table << row;
            EXPECT_EQ(book->value(sheet, row + 2, 1).toText(), QStringLiteral("Sales group 2")) << table << row;
            const platform::sheet::Value third = book->value(sheet, row + 3, 1);
            // isText() is asked as well because an empty text alone would not tell a text label
            // from a cell with no value.
            EXPECT_TRUE(third.isText() && third.toText().isEmpty())
                << table << " row " << row + 3 << ": " << book->formula(sheet, row + 3, 1).toStdString();
        }
        EXPECT_EQ(blocks, 5) << table;
    }
}

TEST(NewPlanFigures, TheReviewsChecksOfANewPlanGiveAnswersNotErrors)
{
    BoundPlan bound(kSeedPlan, kSeedWorkbook);
    ASSERT_TRUE(bound.opened);
    QFile file(kTemplateFolder + QStringLiteral("/review.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString review = QString::fromUtf8(file.readAll());
    // The shortest match keeps neighbouring expressions apart. The dot does not match a line
    // break, so an expression split over two lines is not found and the count below drops.
    static const QRegularExpression expression(QStringLiteral("<expression>(.*?)</expression>"));
    int checks = 0;
    for (const auto& match : expression.globalMatch(review)) {
        // The file is searched as plain text, so no XML parser undoes its escapes. Only the
        // greater-than sign is restored here; an expression that uses another escaped character
        // would reach Evaluate() still escaped.
        const QString text = match.captured(1).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        const QVariant answer = bound.wrapper.Evaluate(text);
        // Looks at the type before any value: toBool() on an answer of another kind would still
        // give true or false and hide it.
        EXPECT_EQ(answer.typeId(), QMetaType::Bool) << text.toStdString() << " " << answer.toString().toStdString();
        ++checks;
    }
    EXPECT_EQ(checks, 4);
    // Nothing is forecast yet, and nothing is lost.
    EXPECT_FALSE(bound.wrapper.Evaluate(QStringLiteral("SUM(Sales)>0")).toBool());
    EXPECT_TRUE(bound.wrapper.Evaluate(QStringLiteral("MIN(CashBalance)>=0")).toBool());
}

TEST(NewPlanFigures, EachChartOfANewPlanDrawsItsPictureButThePieWithoutFigures)
{
    BoundPlan bound(kSeedPlan, kSeedWorkbook);
    ASSERT_TRUE(bound.opened);
    WXN8_Workbook::Chart chart;
    chart.setTempPath(bound.dir.filePath(QStringLiteral("charts")));
    QDir().mkpath(bound.dir.filePath(QStringLiteral("charts")));
    bound.plan.Outline()->Refresh();
    bound.wrapper.InitChart(&chart);
    // Highlights, Market Analysis, Sales Monthly and Cash; the market pie has no segment figures yet, and a pie
    // of nothing would print as an empty circle.
    for (const auto& [id, drawn] : {std::pair{"30000000000000000000000000000100", true},
                                    std::pair{"30000000000000000000000000000200", false},
                                    std::pair{"30000000000000000000000000000400", true},
                                    std::pair{"30000000000000000000000000001100", true}}) {
        const QString key = QString::fromLatin1(id);
        bound.wrapper.ShowChartItem(key);
        EXPECT_EQ(chart.CurrentID().toString(), key);
        const QString file = chart.TempPath() + QStringLiteral("SerChart.jpg");
        // The same file name serves every chart, so the picture of the chart before is removed;
        // left in place, the Highlights picture would be found when the pie is checked and taken
        // for its own.
        QFile::remove(file);
        bound.plan.Data()->Charts()->Item(key)->Serialize(WXN8_PlanData::sxmlIncludePublishXML, 1);
        EXPECT_EQ(chart.PublishedWithoutFigures(), !drawn) << id;
        QFile picture(file);
        // Opening doubles as the test for existence: it must succeed for a drawn chart and fail
        // for the pie, which leaves no file. The assertion also keeps readAll() below from running
        // on a file that did not open.
        ASSERT_EQ(picture.open(QIODevice::ReadOnly), drawn) << id;
        if (drawn) {
            // FF D8 are the two bytes that open every JPEG file, so an empty or differently
            // encoded file fails.
            EXPECT_TRUE(picture.readAll().startsWith(QByteArray::fromHex("ffd8"))) << id;
        }
    }
}

struct MarketCase
{
    const char* name;
    QString plan;
    QString workbook;
    QStringList segments;
};

const MarketCase kMarkets[] = {
    {"NewPlan", kSeedPlan, kSeedWorkbook, {}},
    {"Sample", kSamplePlan, kSampleWorkbook, {"Households", "Offices", "Cafes and restaurants", "Events"}},
};

class MarketChart : public testing::TestWithParam<MarketCase>
{
};

// A new plan names no market segment yet: its pie lists none in the legend, where the sample lists its own.
TEST_P(MarketChart, ItsLegendListsOnlyTheNamedSegments)
{
    const MarketCase& market = GetParam();
    BoundPlan bound(market.plan, market.workbook);
    ASSERT_TRUE(bound.opened);
    WXN8_Workbook::Chart chart;
    bound.plan.Outline()->Refresh();
    bound.wrapper.InitChart(&chart);
    bound.wrapper.ShowChartItem(QStringLiteral("30000000000000000000000000000200"));
    platform::chart::ChartControl* control = chart.chartControl();
    ASSERT_NE(control, nullptr);
    control->Refresh();
    const QChart* shown = nullptr;
    for (QGraphicsItem* item : control->view()->scene()->items()) {
        // The chart is looked up in the view's scene, as QChart is itself a graphics item; if the
        // scene held more than one, the last one listed would be used.
        if (auto* found = dynamic_cast<QChart*>(item))
            shown = found;
    }
    ASSERT_NE(shown, nullptr);
    QStringList entries;
    // A hidden legend and hidden markers both count as no entry, so the new plan's empty list is
    // met either way.
    if (shown->legend()->isVisible()) {
        for (QLegendMarker* marker : shown->legend()->markers()) {
            if (marker->isVisible())
                entries << marker->label();
        }
    }
    EXPECT_EQ(entries, market.segments);
    const QString folder = testsupport::built(QStringLiteral("screenshots/new-plan-charts"));
    QDir().mkpath(folder);
    EXPECT_TRUE(
        control->renderImage().save(folder + QStringLiteral("/market-%1.png").arg(QString::fromLatin1(market.name))));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Plans, MarketChart, testing::ValuesIn(kMarkets), testsupport::CaseName{});

} // namespace
