/*
 * Checks that the entry rule of an input cell outlasts the loss of its value and number format.
 * Each listed workbook is loaded, its table sheets are found through the Table Definitions sheet,
 * and each unlocked cell is classified, emptied, set to General and classified again. The cell is
 * restored before the next one is tried, so every cell is judged in the workbook as it was loaded.
 * Differences are collected as text and compared at the end, so one run names them all.
 */
#include "WXN8_Workbook/editor/CellEntryRule.h"

#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/Clip.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::Book;
using WXN8_Workbook::CellEntryRule;

namespace {

struct ShippedBook
{
    const char* name;
    const char* path;
};

const ShippedBook kShippedBooks[] = {
    {"TheSeed", "templates/SmallBusinessPlan/default.xlsx"},
    {"TheBakerySample", "templates/SmallBusinessPlan/Samples/HarbourStreetBakery.xlsx"},
    {"TheGardenSample", "templates/SmallBusinessPlan/Samples/GreenLaneGardenServices.xlsx"},
    {"AnEarlierModelsBakery", "WXN8_App/Navigator/tests/fixtures/earlier-model/HarbourStreetBakery.xlsx"},
    {"TheFirstReleasesBakery", "WXN8_Document/tests/fixtures/release800/HarbourStreetBakery.xlsx"},
    {"TheFirstReleasesGarden", "WXN8_Document/tests/fixtures/release800/GreenLaneGardenServices.xlsx"},
};

class InputCellsOfAShippedBook : public testing::TestWithParam<ShippedBook>
{
};

QString kindName(CellEntryRule::Kind kind)
{
    switch (kind) {
    case CellEntryRule::Kind::Label:
        return u"label"_s;
    case CellEntryRule::Kind::Figure:
        return u"figure"_s;
    case CellEntryRule::Kind::Date:
        return u"date"_s;
    }
    return QString();
}

// Every input cell of every table of the workbooks we ship and read, emptied and put in General as a paste or the
// format dialog may leave it, still takes what it took as it came: a figure, a date, or a label.
TEST_P(InputCellsOfAShippedBook, TakeWhatTheyTookOnceEmptiedInGeneral)
{
    const auto book = platform::sheet::io::WorkbookFile::load(QStringLiteral(WXN8_SOURCE_DIR "/") +
                                                             QString::fromUtf8(GetParam().path));
    ASSERT_TRUE(book);
    const int definitions = book->sheetIndex(u"Table Definitions"_s);
    ASSERT_GT(definitions, 0);
    platform::sheet::FormatChange general;
    general.setNumberFormat(u"General"_s);
    QStringList changed;
    int inputs = 0;
    // Definitions start in row 2, below the heading, with the sheet's name in column 2. The first
    // empty name ends the list.
    for (int definition = 2; !book->value(definitions, definition, 2).toText().isEmpty(); ++definition) {
        const int sheet = book->sheetIndex(book->value(definitions, definition, 2).toText());
        ASSERT_GT(sheet, 0) << book->value(definitions, definition, 2).toText().toStdString();
        for (int row = 1; row <= book->lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= book->lastUsedColumn(sheet); ++col) {
                // Unlocked is what makes a cell an input here; locked ones are skipped and not
                // counted.
                if (book->format(sheet, row, col).locked)
                    continue;
                ++inputs;
                const CellEntryRule::Kind before = CellEntryRule::of(*book, sheet, row, col, true, u"$"_s).kind();
                // The copy has to be taken before the cell is cleared, as it is all that can bring
                // the cell back.
                const platform::sheet::Clip kept = book->copy(sheet, Area::cell(row, col));
                // Clears the value only. The format stays until the next line replaces its number
                // format, so the other format settings can still guide the rule.
                book->clear(sheet, Area::cell(row, col), Book::PasteKind::Values);
                book->applyFormat(sheet, {Area::cell(row, col)}, general);
                const CellEntryRule::Kind after = CellEntryRule::of(*book, sheet, row, col, true, u"$"_s).kind();
                book->paste(kept, sheet, row, col);
                if (after != before)
                    changed << book->sheetName(sheet) + u'!' + platform::sheet::columnName(col) +
                                   QString::number(row) + u' ' + kindName(before) + u" taken as " + kindName(after);
            }
        }
    }
    // Keeps the test from passing merely because hardly any input cells were found.
    EXPECT_GT(inputs, 100);
    // Comparing lists makes a failure print the entries, such as a cell's address followed by
    // "figure taken as date".
    EXPECT_EQ(changed, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Books, InputCellsOfAShippedBook, testing::ValuesIn(kShippedBooks), testsupport::CaseName{});

} // namespace
