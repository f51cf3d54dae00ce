/*
 * Drives the workbook master through opening, saving, named-range access, its table registry and
 * the growth of product groups, and checks the results in the book underneath or in a file read
 * back from disk. Many tests start from a SampleMaster, a seed workbook opened from a folder of
 * its own, and assert its ok flag before they touch the book. Others use RangeFixture, which
 * builds one small sheet in memory with known values and two names. Tests that check computed
 * totals write their input, call Recalc and then read. Cells are addressed as sheet, row, column,
 * counted from 1. The parameterised suites build a fresh master for each case, so the cases share
 * no state.
 */
#include "MasterTestSupport.h"

#include "platform/com/ComError.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/CaseNames.h"

using namespace mastertest;
using WXN8_Workbook::BookviewMaster;

namespace {

TEST(BookviewMaster, OpensTheSeedWorkbookAndRegistersItsTables)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    EXPECT_EQ(seed.master.FileType(), 11);
    EXPECT_FALSE(seed.view().ShowTabs());
    EXPECT_EQ(seed.book().defaultFontName(), QStringLiteral("Verdana"));
    auto& registry = seed.master.tableRegistry();
    for (const QString& id : {kStartup,
                              kSales,
                              kSalesActual,
                              kSalesVariance,
                              kPersonnel,
                              kProfit,
                              kCash,
                              kBalance,
                              kBreakEven,
                              kMilestones})
        EXPECT_TRUE(registry.contains(id)) << id.toStdString();
    const auto sales = registry.item(kSales);
    EXPECT_EQ(sales->WorksheetName, QStringLiteral("Sales Forecast"));
    // The group name is the table's id behind the prefix "dba_". User-added tables follow the same
    // rule, so code that looks a table up by defined name can rely on it.
    EXPECT_EQ(sales->dbRangeGroupName, u"dba_" + kSales);
    // The comparison is sensitive to order as well as content: the ranges must come back in this
    // sequence.
    EXPECT_EQ(workbooktest::items(sales->dbRanges),
              (QStringList{QStringLiteral("db_sales_units"),
                           QStringLiteral("db_sales_prices"),
                           QStringLiteral("db_sales_costs"),
                           QStringLiteral("db_sales_values_sales"),
                           QStringLiteral("db_sales_values_costs"),
                           QStringLiteral("db_sales_values_sales_actual"),
                           QStringLiteral("db_sales_values_costs_actual")}));
    EXPECT_TRUE(registry.item(kSalesActual)->PAVObject);
    EXPECT_EQ(registry.item(kSalesActual)->PAVNumber, WXN8_Workbook::tbActual);
    EXPECT_GT(registry.item(kPersonnel)->DuplicateInsertCol, 0);
    // This compares pointers, not contents: the master hands out the registry's own collection, so
    // a change made through one is seen through the other. An unknown id gives null instead of
    // raising, and callers have to test for that.
    EXPECT_EQ(seed.master.GetDBRangesCollection(kSales), sales->dbRanges);
    EXPECT_EQ(seed.master.GetDBRangesCollection(QStringLiteral("nope")), nullptr);
    EXPECT_FALSE(seed.master.UseBuilder());
}

TEST(BookviewMaster, InitWithAnEmptyPathReadsTheStoredOneAndFailsOnAMissingFile)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    // The change stays in memory and is not saved, so that reading the file again has something to
    // undo.
    seed.book().setValue(1, 1, 1, platform::sheet::Value::fromText(QStringLiteral("changed")));
    // With an empty path Init loads the path the master already holds. The file's own content
    // replaces the edited cell, which means unsaved work is lost by such a call.
    EXPECT_TRUE(seed.master.Init(QString()));
    EXPECT_NE(seed.book().value(1, 1, 1).toText(), QStringLiteral("changed"));
    BookviewMaster master;
    EXPECT_FALSE(master.Init(seed.dir.filePath(QStringLiteral("missing.xlsx"))));
    // The path is kept although the load failed, so WorkbookPath alone does not tell whether a
    // workbook is open; the result of Init does.
    EXPECT_EQ(master.WorkbookPath(), seed.dir.filePath(QStringLiteral("missing.xlsx")));
}

TEST(BookviewMaster, SavesAndReopensWithTheSameValues)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    ASSERT_TRUE(seed.master.SetRangeValues(4321.0, QStringLiteral("db_startup_expenses"), 1, 2));
    seed.master.Recalc();
    const QString target = seed.dir.filePath(QStringLiteral("saved.xlsx"));
    seed.master.Save(target);
    // Saving under another name works as a copy: the master stays attached to the file it was
    // opened from, and a later Init with an empty path would read that one.
    EXPECT_EQ(seed.master.WorkbookPath(), seed.path);
    BookviewMaster reopened;
    ASSERT_TRUE(reopened.Init(target));
    EXPECT_EQ(reopened.GetRangeValues(QStringLiteral("db_startup_expenses"), 1, 2, true).toDouble(), 4321.0);
    const int balance = reopened.BookView()->book().sheetIndex(QStringLiteral("Balance Sheet"));
    // B19 of the balance sheet has to be zero again after the changed expense has passed through
    // the formulas. The tolerance of 1e-6 allows for rounding in the floating-point sums.
    EXPECT_NEAR(reopened.BookView()->book().value(balance, 19, 2).number(), 0.0, 1e-6);
}

TEST(BookviewMaster, SaveReplacesTheOldFileWholeAndRaisesWhenNoWriteWorks)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    // An empty path saves over the file the master was opened from. The two checks that follow
    // show that the result loads and that the folder holds one file, the workbook itself.
    seed.master.Save(QString());
    EXPECT_TRUE(BookviewMaster().Init(seed.path));
    const QDir folder(seed.dir.path());
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 1) << "no temporary file is left behind";
    // A try block is used here instead of EXPECT_THROW because the error's description is examined
    // too: callers get a text they can show.
    try {
        // Save does not create missing folders, so this path cannot be written.
        seed.master.Save(seed.dir.filePath(QStringLiteral("no/such/folder/plan.xlsx")));
        FAIL() << "a save that cannot write raises";
    } catch (const com::ComError& error) {
        EXPECT_FALSE(error.description().isEmpty());
    }
    EXPECT_THROW(seed.master.Save3(seed.dir.filePath(QStringLiteral("no/such/folder/plan.xlsx"))), com::ComError);
}

// Save writes a hidden column of positive width as shown, then restores the hidden state in the
// open book. A column of zero width stays hidden in the file. Save3 leaves the hidden flags as
// they are, which is the difference to keep in mind when choosing between the two.
TEST(BookviewMaster, HiddenTableColumnsOfPositiveWidthAreSavedShownAndHiddenAgainOnEverySheet)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& book = seed.book();
    const int actual = seed.sheet(QStringLiteral("Sales Actual"));
    const int forecast = seed.sheet(QStringLiteral("Sales Forecast"));
    ASSERT_TRUE(seed.master.tableRegistry().item(kSalesActual)->PAVObject);
    // The forecast gets the flag that the actual table already carries, so that columns on two
    // sheets take part and a save that handled a single sheet would fail the test.
    seed.master.tableRegistry().item(kSales)->PAVObject = true;
    book.setColumnHidden(actual, 3, true);
    book.setColumnHidden(forecast, 4, true);
    book.setColumnHidden(actual, 5, true);
    // Column 5 is hidden like column 3 on the same sheet; the width of zero is the one thing that
    // sets it apart and keeps it hidden in the saved file.
    book.setColumnWidth(actual, 5, 0);
    const QString target = seed.dir.filePath(QStringLiteral("saved.xlsx"));
    seed.master.Save(target);
    const auto saved = platform::sheet::io::WorkbookFile::load(target);
    EXPECT_FALSE(saved->isColumnHidden(actual, 3));
    EXPECT_FALSE(saved->isColumnHidden(forecast, 4));
    EXPECT_TRUE(saved->isColumnHidden(actual, 5));
    // The open book is checked after the saved one: showing the columns is a temporary step of the
    // save and must not remain visible to the user.
    EXPECT_TRUE(book.isColumnHidden(actual, 3));
    EXPECT_TRUE(book.isColumnHidden(forecast, 4));
    EXPECT_TRUE(book.isColumnHidden(actual, 5));
    // The same target is written a second time, so column 3, shown in the file a moment ago, is
    // now found hidden there.
    seed.master.Save3(target);
    EXPECT_TRUE(platform::sheet::io::WorkbookFile::load(target)->isColumnHidden(actual, 3));
}

TEST(BookviewMaster, BookViewTakesOnlyAGridView)
{
    BookviewMaster master;
    QObject other;
    // The setter accepts a plain QObject by type, so the check happens at run time: an object that
    // is not a grid view raises instead of being stored.
    EXPECT_THROW(master.setBookView(&other), com::ComError);
    platform::sheet::View view;
    master.setBookView(&view);
    // Equal handles show that the master works on the given view's book and not on one of its own.
    EXPECT_EQ(master.BookView()->BookHandle(), view.BookHandle());
}

// Named-range values

struct RangeFixture
{
    // Builds the sheet the named-range tests count on, without loading a file. "block" covers
    // B2:C4, three rows by two columns: 12 and abc, 1.5 and =B2*2, 7 and 8. "money" is the single
    // cell E1. Changing a cell here changes expected values in several tests.
    RangeFixture()
    {
        // The sheet is named before the ranges are defined, because their references are written
        // against "Model".
        master.BookView()->book().setSheetName(1, QStringLiteral("Model"));
        auto& book = master.BookView()->book();
        book.setEntry(1, 2, 2, QStringLiteral("12"));
        // setValue stores the text as given, whereas setEntry interprets what it gets, which is
        // how =B2*2 below becomes a formula.
        book.setValue(1, 2, 3, platform::sheet::Value::fromText(QStringLiteral("abc")));
        book.setEntry(1, 3, 2, QStringLiteral("1.5"));
        book.setEntry(1, 3, 3, QStringLiteral("=B2*2"));
        book.setEntry(1, 4, 2, QStringLiteral("7"));
        book.setEntry(1, 4, 3, QStringLiteral("8"));
        book.defineName(QStringLiteral("block"), QStringLiteral("Model!$B$2:$C$4"));
        book.defineName(QStringLiteral("money"), QStringLiteral("Model!$E$1"));
        book.setEntry(1, 1, 5, QStringLiteral("1234.5"));
        platform::sheet::FormatChange format;
        format.setNumberFormat(QStringLiteral("$#,##0.00"));
        book.applyFormat(1, {platform::sheet::Area::cell(1, 5)}, format);
        // Gives C3 its result, 12 * 2 = 24, before a test reads it.
        book.recalc();
    }

    // Wraps the array's index call, which takes a list of subscripts and their number. The row
    // comes first, and arrays returned by GetRangeValues count from 1.
    QVariant at(const com::VariantArray& array, int row, int col)
    {
        const qint32 index[2] = {row, col};
        return array.at(index, 2);
    }

    BookviewMaster master;
};

TEST(NamedRangeValues, ABlockComesBackAsAnArrayWithNumbersForNumericTexts)
{
    RangeFixture f;
    // A row and a column of -1 ask for the whole range. The result has the shape of the range, so
    // the upper bounds are 3 and 2.
    const auto all = f.master.GetRangeValues(QStringLiteral("block"), -1, -1, true).value<com::VariantArray>();
    EXPECT_EQ(all.ubound(1), 3);
    EXPECT_EQ(all.ubound(2), 2);
    EXPECT_EQ(f.at(all, 1, 1).typeId(), QMetaType::Double);
    EXPECT_EQ(f.at(all, 1, 1).toDouble(), 12.0);
    EXPECT_EQ(f.at(all, 1, 2).toString(), QStringLiteral("abc"));
    EXPECT_EQ(f.at(all, 2, 2).toDouble(), 24.0);
    // A row of 2 with a column of -1 picks one row, still as a two-dimensional array. Its
    // subscripts start again at 1: element (1, 1) is B3, the 1.5 in the second row of the range.
    const auto second = f.master.GetRangeValues(QStringLiteral("block"), 2, -1, true).value<com::VariantArray>();
    EXPECT_EQ(second.ubound(1), 1);
    EXPECT_EQ(second.ubound(2), 2);
    EXPECT_EQ(f.at(second, 1, 1).toDouble(), 1.5);
}

TEST(NamedRangeValues, ACellIsShownTextOrValue)
{
    RangeFixture f;
    // The last argument chooses between the two forms of one cell: false gives the formatted text,
    // true the number behind it. For E1 that is "$1,234.50" against 1234.5.
    EXPECT_EQ(f.master.GetRangeValues(QStringLiteral("money"), 1, 1, false).toString(), QStringLiteral("$1,234.50"));
    EXPECT_EQ(f.master.GetRangeValues(QStringLiteral("money"), 1, 1, true).toDouble(), 1234.5);
    EXPECT_EQ(f.master.GetRangeValues(QStringLiteral("block"), 1, 2, true).toString(), QStringLiteral("abc"));
    // Reading through an unknown name raises, while writing through one returns false, so the two
    // directions need different error handling.
    EXPECT_THROW(f.master.GetRangeValues(QStringLiteral("nosuchname"), 1, 1, true), std::exception);
}

// One write into a cell and what the cell must hold afterwards. The type inside the QVariant
// matters as much as its content: the boolean true becomes TRUE, the text "True" stays as typed.
struct WriteCase
{
    const char* name;
    QVariant value;
    const char* entry; // what the cell holds afterwards
};

class NamedRangeWrites : public testing::TestWithParam<WriteCase>
{
};

TEST_P(NamedRangeWrites, FollowTheCellRule)
{
    RangeFixture f;
    // Row 2, column 2 of "block" is C3, which starts out with the formula =B2*2. Starting from a
    // filled cell makes it visible whether a value replaces the old content or leaves it alone.
    ASSERT_TRUE(f.master.SetRangeValues(GetParam().value, QStringLiteral("block"), 2, 2));
    EXPECT_EQ(f.master.BookView()->book().entry(1, 3, 3), QString::fromUtf8(GetParam().entry));
}

// "*null*" means leave the cell untouched, hence the old formula as the expected entry. A QVariant
// without a value writes 0, but an empty text clears the cell, so a caller must not swap one for
// the other.
const WriteCase kWrites[] = {
    {"Formula", QStringLiteral("=B5*2"), "=B5*2"},
    {"Null", QStringLiteral("*null*"), "=B2*2"},
    {"BooleanTrue", true, "TRUE"},
    {"TextTrueStaysText", QStringLiteral("True"), "True"},
    {"Number", 3.25, "3.25"},
    {"NumericText", QStringLiteral("42"), "42"},
    {"EmptyIsZero", QVariant(), "0"},
    {"EmptyTextLeavesTheCellEmpty", QString(), ""},
    {"Text", QStringLiteral("hello"), "hello"},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, NamedRangeWrites, testing::ValuesIn(kWrites), testsupport::CaseName{});

TEST(NamedRangeValues, ArrayWritesStopAtTheEndOfTheRangeOrOfTheArray)
{
    RangeFixture f;
    auto& book = f.master.BookView()->book();
    // The pairs are the lower and upper bound of each dimension: one row by four columns, counted
    // from 0. It is wider than the range and has fewer rows, so both limits are met in one write.
    com::VariantArray wide({{0, 0}, {0, 3}});
    for (int j = 0; j <= 3; ++j) {
        const qint32 index[2] = {0, j};
        wide.at(index, 2) = double(100 + j);
    }
    // The array is laid over the range from its own lower bounds. 100 goes to B2 and 101 to C2;
    // 102 and 103 fall outside the two columns and are dropped, so D2 stays empty.
    ASSERT_TRUE(f.master.SetRangeValues(QVariant::fromValue(wide), QStringLiteral("block"), -1, -1));
    EXPECT_EQ(book.value(1, 2, 2).number(), 100.0);
    EXPECT_EQ(book.value(1, 2, 3).number(), 101.0);
    EXPECT_TRUE(book.value(1, 2, 4).isEmpty());
    EXPECT_EQ(book.value(1, 3, 2).number(), 1.5) << "rows beyond the array keep their values";
    EXPECT_FALSE(f.master.SetRangeValues(5.0, QStringLiteral("block"), -1, -1)) << "block mode needs an array";
    EXPECT_FALSE(f.master.SetRangeValues(5.0, QStringLiteral("nosuchname"), 1, 1));
}

TEST(NamedRangeValues, WritesMarkEveryTableOfTheSheetDirtyOnlyWhileTracking)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& registry = seed.master.tableRegistry();
    // Two tables on one sheet: a second registry entry for the start-up sheet.
    auto twin = std::make_shared<WXN8_Workbook::TableDBRangesItem>(*registry.item(kStartup));
    // The copy keeps the worksheet name of the original, which is what makes the two share a
    // sheet. It needs an id of its own before it is added, since the registry is keyed by id.
    twin->ID = QStringLiteral("twin");
    registry.add(twin, twin->ID);
    int modified = 0;
    int updates = 0;
    QObject::connect(&seed.master, &BookviewMaster::SetTableModifiedFlag, [&](bool) { ++modified; });
    QObject::connect(&seed.master, &BookviewMaster::UpdateTableDirtyFlags, [&] { ++updates; });
    ASSERT_TRUE(seed.master.SetRangeValues(5.0, QStringLiteral("db_startup_expenses"), 1, 2));
    EXPECT_TRUE(registry.item(kStartup)->IsDirty);
    EXPECT_TRUE(twin->IsDirty);
    EXPECT_FALSE(registry.item(kSales)->IsDirty);
    // Two tables were marked, yet each signal came once: they are raised per write and not per
    // table.
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(updates, 1);
}

TEST(NamedRangeValues, TheSameContentWrittenAgainMarksNoTableDirty)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& registry = seed.master.tableRegistry();
    // A number, a text and a formula are tried in turn, since the comparison with the present
    // content has to hold for all three kinds. Each first write changes the cell; the flag is
    // cleared before the repeat.
    for (const QVariant& value : {QVariant(5.0), QVariant(QStringLiteral("Ovens")), QVariant(QStringLiteral("=2*3"))}) {
        SCOPED_TRACE(value.toString().toStdString());
        ASSERT_TRUE(seed.master.SetRangeValues(value, QStringLiteral("db_startup_expenses"), 1, 2));
        seed.master.setIsDirty(false);
        ASSERT_TRUE(seed.master.SetRangeValues(value, QStringLiteral("db_startup_expenses"), 1, 2));
        EXPECT_FALSE(registry.item(kStartup)->IsDirty) << "the plan's settings are written into the book again";
    }
    // The counter-check: the cell holds =2*3 from the last round, so 7 is a real change and must
    // mark the table.
    ASSERT_TRUE(seed.master.SetRangeValues(7.0, QStringLiteral("db_startup_expenses"), 1, 2));
    EXPECT_TRUE(registry.item(kStartup)->IsDirty);
}

} // namespace

// Table registry

namespace {

TEST(TableRegistry, OlderWorkbooksTakeTheirRangesFromTheLegacyList)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& book = seed.book();
    const int definitions = book.sheetIndex(QStringLiteral("Table Definitions"));
    // Rows 2 and 3 get short ids in column 3, the form the older workbooks use. Init expands them
    // to full length, so "350" is later looked up as the id that ends in 0350.
    book.setValue(definitions, 2, 3, platform::sheet::Value::fromText(QStringLiteral("350")));
    book.setValue(definitions, 3, 3, platform::sheet::Value::fromText(QStringLiteral("2410")));
    const QString converted = seed.dir.filePath(QStringLiteral("old.xlsx"));
    platform::sheet::io::WorkbookFile::save(book, converted);
    BookviewMaster master;
    // The version has to be set before Init, because Init fills the registry and takes the legacy
    // list on the strength of it.
    master.setWorkBookVersion(QStringLiteral("rzk4"));
    ASSERT_TRUE(master.Init(converted));
    auto& registry = master.tableRegistry();
    const QString market = QStringLiteral("20000000000000000000000000000350");
    ASSERT_TRUE(registry.contains(market));
    EXPECT_EQ(workbooktest::items(registry.item(market)->dbRanges),
              (QStringList{QStringLiteral("db_marketanalysis"), QStringLiteral("db_marketforecast")}));
    EXPECT_TRUE(registry.item(market)->LastSavedID.isEmpty());
    const QString user = QStringLiteral("20000000000000000000000000002410");
    ASSERT_TRUE(registry.contains(user));
    // The id made from 2410 is treated as a user's own table, which has a registry entry but no
    // ranges. Code that walks the entries must cope with an empty collection.
    EXPECT_TRUE(registry.item(user)->IsUserAdded);
    EXPECT_TRUE(registry.item(user)->dbRanges->isEmpty());
}

struct LegacyIdCase
{
    const char* id;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const LegacyIdCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.id);
}

class LegacyTableIDs : public testing::TestWithParam<LegacyIdCase>
{
};

// A short id replaces the tail of the template: "200" overwrites the last three characters and
// "2400" the last four. An id as long as the template, or one character longer, comes back
// unchanged and is not cut.
TEST_P(LegacyTableIDs, AreWrittenRightAlignedOverTheTemplate)
{
    EXPECT_EQ(BookviewMaster::LegacyTableID(QString::fromLatin1(GetParam().id)),
              QString::fromLatin1(GetParam().expected));
}

const LegacyIdCase kLegacyIds[] = {
    {"200", "20000000000000000000000000000200"},
    {"2400", "20000000000000000000000000002400"},
    {"21000000000000000000000000000400", "21000000000000000000000000000400"},
    {"210000000000000000000000000004001", "210000000000000000000000000004001"},
};

// The struct has no name field, so the case names are taken from the id member.
INSTANTIATE_TEST_SUITE_P(Cases,
                         LegacyTableIDs,
                         testing::ValuesIn(kLegacyIds),
                         testsupport::NameFrom<&LegacyIdCase::id>{});

TEST(TableRegistry, UserTablesGetARecordASheetAndAName)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& book = seed.book();
    // The two ids differ in their first four characters. These matter when a title is already in
    // use, because the sheet is then called "User" plus those four: UserBBBB for the second.
    const QString first = QStringLiteral("AAAA0000000000000000000000000001");
    const QString second = QStringLiteral("BBBB0000000000000000000000000002");
    seed.master.AddToDBRangesCollection(first, QStringLiteral("Loans"), QStringLiteral("A1:C3"));
    const auto entry = seed.master.tableRegistry().item(first);
    EXPECT_TRUE(entry->IsUserAdded);
    EXPECT_EQ(entry->WorksheetName, QStringLiteral("Loans"));
    EXPECT_EQ(entry->dbRangeGroupName, u"dba_" + first);
    EXPECT_EQ(entry->DuplicateInsertCol, 0);
    EXPECT_GT(book.sheetIndex(QStringLiteral("Loans")), 0);
    const int list = book.sheetIndex(QStringLiteral("userdefinedinfo"));
    ASSERT_GT(list, 0);
    // Each user table has a row in this list, with the id in column 1 and the sheet's name in
    // column 3. The defined name points to column 2 of that row and so links the id to its record.
    EXPECT_EQ(book.nameRefersTo(u"dba_" + first), QStringLiteral("userdefinedinfo!$B$1:$B$1"));
    EXPECT_EQ(book.value(list, 1, 3).toText(), QStringLiteral("Loans"));
    // The title is taken by the first table: the second one's sheet is named after its id.
    seed.master.AddToDBRangesCollection(second, QStringLiteral("Loans"), QString());
    EXPECT_EQ(seed.master.tableRegistry().item(second)->WorksheetName, QStringLiteral("UserBBBB"));
    EXPECT_GT(book.sheetIndex(QStringLiteral("UserBBBB")), 0);
    // Again with the same title: only the print range changes.
    seed.master.AddToDBRangesCollection(first, QStringLiteral("Loans"), QStringLiteral("A1:D9"));
    // The entry fetched at the start shows the new range, so the registry item is changed in place
    // and not replaced. References held elsewhere stay current.
    EXPECT_EQ(entry->PrintRange, QStringLiteral("A1:D9"));
    EXPECT_EQ(book.value(list, 1, 3).toText(), QStringLiteral("Loans"));
    // A new title renames the sheet and the record.
    seed.master.AddToDBRangesCollection(first, QStringLiteral("Bank loans"), QString());
    // sheetIndex returns 0 for a sheet that does not exist. Since sheets count from 1, code has to
    // test for a value above 0 before using the index.
    EXPECT_EQ(book.sheetIndex(QStringLiteral("Loans")), 0);
    EXPECT_GT(book.sheetIndex(QStringLiteral("Bank loans")), 0);
    EXPECT_EQ(book.value(list, 1, 3).toText(), QStringLiteral("Bank loans"));
    EXPECT_EQ(seed.master.UserTableIDBySheet(QStringLiteral("Bank loans")), first);
    // Renaming when the sheet is gone makes a new one.
    book.deleteSheet(book.sheetIndex(QStringLiteral("Bank loans")));
    // The return value is the name of the sheet in use, which callers should take instead of
    // assuming the title they passed was free.
    EXPECT_EQ(seed.master.UserTableSheet(first, QStringLiteral("Credit")), QStringLiteral("Credit"));
    EXPECT_GT(book.sheetIndex(QStringLiteral("Credit")), 0);
    // No title and no record: nothing is made.
    EXPECT_TRUE(seed.master.UserTableSheet(QStringLiteral("CCCC"), QString()).isEmpty());
    EXPECT_FALSE(book.hasName(QStringLiteral("dba_CCCC")));
}

TEST(TableRegistry, PurgeDropsRecordsWhoseNameNoLongerPointsBack)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& book = seed.book();
    const QString ids[] = {QStringLiteral("A1110000000000000000000000000001"),
                           QStringLiteral("B2220000000000000000000000000002"),
                           QStringLiteral("C3330000000000000000000000000003")};
    const char* titles[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i)
        seed.master.AddToDBRangesCollection(ids[i], QString::fromLatin1(titles[i]), QString());
    const int list = book.sheetIndex(QStringLiteral("userdefinedinfo"));
    // Removing the name breaks the link from id to record while the row itself stays in the list.
    // This is the state PurgeUserTableList looks for.
    book.deleteName(u"dba_" + ids[1]);
    seed.master.PurgeUserTableList();
    EXPECT_EQ(book.lastUsedRow(list), 2);
    EXPECT_EQ(book.value(list, 1, 1).toText(), ids[0]);
    EXPECT_EQ(book.value(list, 2, 1).toText(), ids[2]);
    // The third record moves from row 3 to row 2 when the second is dropped, and its name has to
    // move with it. A name left at row 3 would no longer point back to its record.
    EXPECT_EQ(book.nameRefersTo(u"dba_" + ids[2]), QStringLiteral("userdefinedinfo!$B$2:$B$2"));
}

TEST(TableRegistry, DirtyStateCountsRemovedTablesAndAsksTheListenersFirst)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    int updates = 0;
    QList<bool> modified;
    QObject::connect(&seed.master, &BookviewMaster::UpdateTableDirtyFlags, [&] {
        // The listener marks a table each time it is asked, like an editor that still holds
        // unsaved input.
        ++updates;
        seed.master.setIsTableDirty(kCash, true);
    });
    QObject::connect(&seed.master, &BookviewMaster::SetTableModifiedFlag, [&](bool on) { modified << on; });
    EXPECT_TRUE(seed.master.IsTableDirty(kCash)) << "the listener marks its table first";
    EXPECT_EQ(updates, 1);
    seed.master.setIsDirty(false);
    // Exactly one notification, with false, comes from setIsDirty. Marking a single table in the
    // listener and asking for its state raised none.
    EXPECT_EQ(modified, QList<bool>{false});
    // The flags were just cleared, but IsDirty asks the listeners before it answers, and this one
    // marks its table again. Without the disconnect below the master could not be seen as
    // unchanged.
    EXPECT_TRUE(seed.master.IsDirty());
    QObject::disconnect(&seed.master, &BookviewMaster::UpdateTableDirtyFlags, nullptr, nullptr);
    seed.master.setIsDirty(false);
    EXPECT_FALSE(seed.master.IsDirty());
    // All tables are unmarked at this point, so the removal flag alone makes the workbook dirty.
    seed.master.setTablesRemoved(true);
    EXPECT_TRUE(seed.master.IsDirty());
    // Asking about an unknown id raises, while setting its flag in the next line is silently
    // ignored.
    EXPECT_THROW(seed.master.IsTableDirty(QStringLiteral("unknown")), std::exception);
    seed.master.setIsTableDirty(QStringLiteral("unknown"), true);
}

struct InsertGroupGrowth
{
    const char* name;
    // The number of rows wanted in total, not the number to add. The seed has two products, so
    // asking for 3 adds 1.
    qint32 asked;
    qint32 added;
};

// The group grows and does not shrink: asking for 1 with two products present returns 0 and leaves
// both rows in place.
const InsertGroupGrowth kInsertGroupGrowths[] = {
    {"AThirdProductJoinsEveryBlock", 3, 1},
    {"AsManyAsThereAreAddsNone", 2, 0},
    {"FewerRemovesNone", 1, 0},
};

class SalesGroups : public testing::TestWithParam<InsertGroupGrowth>
{
};

TEST_P(SalesGroups, GrowTheSalesForecastsInsertGroupAndItsTotalsCountThem)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    // The name must hold its text before the group grows, because the new row's label is a formula
    // that reads it.
    seed.master.SetRangeValues(QStringLiteral("Coffee"), QStringLiteral("PS_SalesBreakdown3"), 1, 1);
    const int sheet = seed.sheet(QStringLiteral("Sales Forecast"));
    const int added = GetParam().added;
    EXPECT_EQ(seed.master.GrowInsertGroup(QStringLiteral("insertgroup_sales"),
                                          GetParam().asked,
                                          {QStringLiteral("=PS_SalesBreakdown1"),
                                           QStringLiteral("=PS_SalesBreakdown2"),
                                           QStringLiteral("=PS_SalesBreakdown3")}),
              added);
    seed.master.Recalc();
    // Units from 5, prices from 9, sales from 12, unit costs from 16, cost of sales from 19; each block grows.
    const int units = 5;
    // Each block gains a row, so a block is pushed down by the rows added in the blocks above it.
    // With one added row the starts are 5, 10, 14, 19 and 23.
    const int prices = 9 + added;
    const int sums = 12 + 2 * added;
    const int costs = 16 + 3 * added;
    const int costSums = 19 + 4 * added;
    // The groups stand in the order they were named in, each with its own figures.
    for (const int block : {units, prices, sums, costs, costSums}) {
        EXPECT_EQ(seed.book().value(sheet, block, 1).toText(), QStringLiteral("Loaves and cakes")) << block;
        EXPECT_EQ(seed.book().value(sheet, block + 1, 1).toText(), QStringLiteral("Catering orders")) << block;
        if (added) {
            EXPECT_EQ(seed.book().value(sheet, block + 2, 1).toText(), QStringLiteral("Coffee")) << block;
        }
    }
    EXPECT_EQ(seed.book().value(sheet, units + 2 + added, 1).toText(), QStringLiteral("Total unit sales"));
    // What follows addresses the third product's row, which exists only when one was added.
    if (!added)
        return;
    EXPECT_EQ(seed.book().value(sheet, units + 1, 3).number(), 20.0) << "catering keeps its units";
    EXPECT_EQ(seed.book().value(sheet, prices + 1, 3).number(), 220.0) << "and its price";
    EXPECT_EQ(seed.book().value(sheet, units + 2, 3).number(), 0.0) << "a new product starts at zero";
    seed.book().setValue(sheet, units + 2, 3, platform::sheet::Value::fromNumber(100));
    seed.book().setValue(sheet, prices + 2, 3, platform::sheet::Value::fromNumber(2));
    seed.master.Recalc();
    // 100 units at a price of 2. The new row starts out with zeros, but its formulas already refer
    // to its own units and price.
    EXPECT_EQ(seed.book().value(sheet, sums + 2, 3).number(), 200.0);
    // A year's price is the product's own sales over its own units, and so is its unit cost.
    seed.book().setValue(sheet, costs + 2, 3, platform::sheet::Value::fromNumber(0.5));
    seed.master.Recalc();
    const int year1 = 15;
    EXPECT_EQ(seed.book().value(sheet, prices + 2, year1).number(), 2.0) << "the new product's price";
    EXPECT_EQ(seed.book().value(sheet, costs + 2, year1).number(), 0.5) << "its unit cost";
    EXPECT_EQ(seed.book().value(sheet, prices + 1, year1).number(), 220.0) << "catering's price";
    // 100 units raised by a tenth, at the same price of 2, give 220. The tolerance is there
    // because 1.1 has no exact binary form.
    EXPECT_NEAR(seed.book().value(sheet, sums + 2, year1 + 1).number(), 100 * 1.1 * 2, 1e-9) << "its second year";
    EXPECT_EQ(seed.book().value(sheet, sums + 1, 3).number(), 20 * 220.0);
    EXPECT_EQ(seed.book().value(sheet, units + 3, 3).number(), 900 + 100 + 20) << "total unit sales";
    // 900 * 5 = 4500 for the first product, 200 for the new one and 20 * 220 = 4400 for catering
    // make 9100. A total that missed the inserted row would be 200 short.
    EXPECT_EQ(seed.book().value(sheet, sums + 3, 3).number(), 900 * 5.0 + 200 + 20 * 220.0) << "total sales";
    EXPECT_EQ(seed.book().value(sheet, units + 1, 20).number(), 3.0) << "catering is now a middle row of the list";
    EXPECT_EQ(seed.book().value(sheet, units + 2, 20).number(), 4.0) << "the new product is the last";
    // The actual and variance tables hold the same products in the same blocks, each reading its own forecast rows.
    const int actual = seed.sheet(QStringLiteral("Sales Actual"));
    const int variance = seed.sheet(QStringLiteral("Sales Variance"));
    for (const int table : {actual, variance}) {
        for (const int block : {units, prices, sums, costs, costSums})
            EXPECT_EQ(seed.book().value(table, block + 2, 1).toText(), QStringLiteral("Coffee")) << table << block;
    }
    EXPECT_EQ(seed.book().value(actual, prices + 1, 3).number(), 220.0) << "the actual price of catering";
    EXPECT_EQ(seed.book().value(actual, prices + 2, 3).number(), 2.0) << "the actual price of the new product";
    EXPECT_EQ(seed.book().value(variance, 6, 1).toText(), QStringLiteral("Catering orders"));
    // A variance is the actual figure less the forecast one. Row 6 is catering in both tables, so
    // this fails if the insertion shifts the references of a neighbouring row.
    EXPECT_EQ(seed.book().value(variance, 6, 3).number(),
              seed.book().value(actual, 6, 3).number() - seed.book().value(sheet, units + 1, 3).number());
    EXPECT_EQ(seed.book().value(variance, units + 3, 3).number(),
              seed.book().value(actual, units + 3, 3).number() - seed.book().value(sheet, units + 3, 3).number())
        << "total unit sales";
    EXPECT_TRUE(seed.master.IsTableDirty(kSales));
}

INSTANTIATE_TEST_SUITE_P(Sample, SalesGroups, testing::ValuesIn(kInsertGroupGrowths), testsupport::CaseName{});

/** Plan setup's groups followed from a state of the forecast's products: what they are after, by label. */
struct GroupFollowing
{
    const char* name;
    // Brings the seed into the starting state of the case; it runs after the third group has its
    // text and before the call under test.
    std::function<void(SampleMaster&)> before;
    qint32 groups;
    // The expected return value, signed: rows taken out count as negative, unlike with
    // GrowInsertGroup, which adds rows or does nothing.
    qint32 changed;
    QStringList products;
};

// One label per group, in group order. The whole list is passed even when fewer groups are asked
// for, so that the row of a group no longer wanted can be recognised and taken out.
const QStringList kGroupLabels{QStringLiteral("=\"\"&PS_SalesBreakdown1"),
                               QStringLiteral("=\"\"&PS_SalesBreakdown2"),
                               QStringLiteral("=\"\"&PS_SalesBreakdown3")};

/** A product inserted with a label of its own, as Insert, Rows leaves it. */
void insertMuffins(SampleMaster& seed)
{
    // The seed has two products, so asking for three adds one row and just the last label is used.
    // It is plain text and not one of the group formulas, which makes the row a product of the
    // user's own.
    seed.master.GrowInsertGroup(
        QStringLiteral("insertgroup_sales"), 3, {QString(), QString(), QStringLiteral("Muffins")});
}

// The returned change follows from the rows present before the call. With Muffins there are three,
// and the third group makes four: 1. In the last case there are three, one group is asked, but two
// rows remain: -1 and not -2.
const GroupFollowing kGroupFollowings[] = {
    {"AThirdGroupComesInBesideAnInsertedProduct",
     &insertMuffins,
     3,
     1,
     {QStringLiteral("Loaves and cakes"),
      QStringLiteral("Catering orders"),
      QStringLiteral("Muffins"),
      QStringLiteral("Coffee")}},
    {"FewerGroupsTakeTheThirdOutAndLeaveAnInsertedProduct",
     [](SampleMaster& seed) {
         insertMuffins(seed);
         // Brings the third group in first, giving four rows, so that the call under test has a
         // group row to remove next to the inserted product.
         seed.master.FollowInsertGroupLabels(QStringLiteral("insertgroup_sales"), 3, kGroupLabels, 2);
     },
     2,
     -1,
     {QStringLiteral("Loaves and cakes"), QStringLiteral("Catering orders"), QStringLiteral("Muffins")}},
    // A group renamed in the table is still the list's own row: it does not come in again.
    {"ARenamedGroupStaysItself",
     [](SampleMaster& seed) {
         seed.book().setValue(seed.sheet(QStringLiteral("Sales Forecast")),
                              5,
                              1,
                              platform::sheet::Value::fromText(QStringLiteral("Bread")));
     },
     3,
     1,
     {QStringLiteral("Bread"), QStringLiteral("Catering orders"), QStringLiteral("Coffee")}},
    {"OneGroupKeepsTheListsTwoRows",
     [](SampleMaster& seed) { seed.master.GrowInsertGroup(QStringLiteral("insertgroup_sales"), 3, kGroupLabels); },
     1,
     -1,
     {QStringLiteral("Loaves and cakes"), QStringLiteral("Catering orders")}},
};

class FollowedSalesGroups : public testing::TestWithParam<GroupFollowing>
{
};

TEST_P(FollowedSalesGroups, HoldTheGroupsAskedBesideTheProductsTyped)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    seed.master.SetRangeValues(QStringLiteral("Coffee"), QStringLiteral("PS_SalesBreakdown3"), 1, 1);
    GetParam().before(seed);
    EXPECT_EQ(
        seed.master.FollowInsertGroupLabels(QStringLiteral("insertgroup_sales"), GetParam().groups, kGroupLabels, 2),
        GetParam().changed);
    seed.master.Recalc();
    const QStringList& products = GetParam().products;
    // The number of products fixes where each block starts. With four products the blocks begin at
    // rows 5, 11, 16, 22 and 27.
    const int n = int(products.size());
    // Units from 5, then prices, sales, unit costs and cost of sales, as with two products from 9, 12, 16 and 19.
    const int blocks[] = {5, 7 + n, 8 + 2 * n, 10 + 3 * n, 11 + 4 * n};
    for (const QString& table :
         {QStringLiteral("Sales Forecast"), QStringLiteral("Sales Actual"), QStringLiteral("Sales Variance")}) {
        const int sheet = seed.sheet(table);
        for (const int block : blocks) {
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(seed.book().value(sheet, block + i, 1).toText(), products.at(i))
                    << table.toStdString() << " " << block + i;
        }
        // The total stands directly below the last unit row in all three tables, so a row added or
        // removed in one table but not in the others shows up here.
        EXPECT_EQ(seed.book().value(sheet, 5 + n, 1).toText(), QStringLiteral("Total unit sales"))
            << table.toStdString();
    }
    const int forecast = seed.sheet(QStringLiteral("Sales Forecast"));
    // This column marks a row's place in the list: 2 for the first, 3 for a middle row and 4 for
    // the last. After rows come or go the markers must fit the new order, whichever product now
    // stands at the end.
    constexpr int kRulesColumn = 20;
    EXPECT_EQ(seed.book().value(forecast, 5, kRulesColumn).number(), 2.0) << "the list's first row";
    EXPECT_EQ(seed.book().value(forecast, 5 + n - 1, kRulesColumn).number(), 4.0) << "the list's last row";
    // The expected total is summed from the rows themselves, so it holds for any number of
    // products and fails if the total's formula leaves out a row at the edge.
    double units = 0;
    for (int i = 0; i < n; ++i)
        units += seed.book().value(forecast, 5 + i, 3).number();
    EXPECT_EQ(seed.book().value(forecast, 5 + n, 3).number(), units) << "total unit sales";
}

INSTANTIATE_TEST_SUITE_P(Sample, FollowedSalesGroups, testing::ValuesIn(kGroupFollowings), testsupport::CaseName{});

} // namespace
