// One block of a table read, edited and written back through the wrapper, rows asked of and handed to the table
// editor, and cell formats as masks: on the sample plan bound to the seed workbook.
#include "DocumentTestSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/ComError.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <functional>

using namespace documenttest;
using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace {

// Ids of two of the plan's tables. The first owns db_personnel_pay; the second is shown on purpose
// in some tests, so that they can tell whether a call moves the editor to the block's own table.
const QString kPersonnel = u"20000000000000000000000000000500"_s;
const QString kProfit = u"20000000000000000000000000001000"_s;

/** The sample plan on the seed workbook, with the table editor bound through the wrapper. */
struct BlockFixture
{
    // The members are already built when this body runs, so the plan has been opened before the
    // message hook is set. The hook is shared by the whole process, which is why the destructor
    // resets it.
    BlockFixture()
    {
        // Answers Ok to each editor message at once, so that a row command which asks something
        // can't leave the test waiting for a user.
        WXN8_Workbook::EditorHooks::current().message = [](const WXN8_Workbook::EditorMessage&) {
            return WXN8_Workbook::EditorAnswer::Ok;
        };
        editor.resize(800, 400);
        EXPECT_TRUE(bound.opened);
        // The outline is refreshed before the editor is bound, so that binding meets items the
        // outline has already qualified.
        bound.plan.Outline()->Refresh();
        bound.wrapper.InitSpreadsheet(&editor);
    }
    ~BlockFixture() { WXN8_Workbook::EditorHooks::reset(); }

    WXN8_Document::WorkbookWrapper& wrapper() { return bound.wrapper; }
    // Reached through the wrapper's own book view, so the helpers below look at the very workbook
    // the wrapper writes to.
    platform::sheet::Book& book() { return bound.wrapper.BookViewMaster()->BookView()->book(); }
    int sheet(const QString& name) { return book().sheetIndex(name); }
    // Takes sheet positions, not block positions: cell r[1]/c[3] of db_personnel_pay is row 5,
    // column 3 of Personnel.
    QString text(const QString& sheetName, int row, int col) { return book().entry(sheet(sheetName), row, col); }
    // Reads the cell's whole format, changes the number format alone and writes it back to a
    // one-cell area, so the cell's other format settings stay as they were.
    void setNumberFormat(const QString& sheetName, int row, int col, const QString& format)
    {
        const int index = sheet(sheetName);
        platform::sheet::CellFormat cell = book().format(index, row, col);
        cell.numberFormat = format;
        book().setFormat(index, platform::sheet::Area::range(row, col, row, col), cell);
    }

    // Declared before the editor, so it is built first and destroyed last: the editor goes while
    // the wrapper that holds its address still exists.
    BoundPlan bound;
    WXN8_Workbook::Spreadsheet editor;
};

// Takes the direct r children in document order. A block without rows gives an empty list, so the
// length also serves as the row count.
QStringList rowIds(const XmlNode& block)
{
    QStringList ids;
    const auto rows = block.selectNodes(u"./r"_s);
    for (qsizetype i = 0; i < rows.size(); ++i)
        ids << rows.item(i).attribute(u"id"_s);
    return ids;
}

} // namespace

// Looks at the numbering twice, in the block as read and in the block SaveBlockXML gives back,
// with a wrong id put on row 1 in between.
TEST(WorkbookWrapperBlocks, ABlockComesWithItsRowsNumberedFromOneWhateverTheyCarried)
{
    BlockFixture f;
    XmlNode block = f.wrapper().GetBlockXML(u"db_personnel_pay"_s);
    ASSERT_TRUE(block.isElement());
    EXPECT_EQ(block.attribute(u"id"_s), u"db_personnel_pay"_s);
    EXPECT_EQ(rowIds(block), QStringList({u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(block.selectSingleNode(u"./r[2]/c[1]"_s).text(), u"Baker"_s);

    // Row 1 now claims to be row 9. The result still counts 1, 2, 3 and the new pay lands in sheet
    // row 5, so a row's place in the block decides where it goes, not its id.
    block.selectSingleNode(u"./r[1]"_s).setAttribute(u"id"_s, u"9"_s);
    block.selectSingleNode(u"./r[1]/c[3]"_s).setText(u"2600"_s);
    const XmlNode stored = f.wrapper().SaveBlockXML(QVariant::fromValue(block), kPersonnel);
    ASSERT_TRUE(stored.isElement());
    EXPECT_EQ(rowIds(stored), QStringList({u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(f.text(u"Personnel"_s, 5, 3), u"2600"_s);
}

// The two calls fail differently when no workbook is open: reading throws ComError, while saving
// an empty variant quietly gives a null node.
TEST(WorkbookWrapperBlocks, WithoutAWorkbookReadingABlockFails)
{
    WXN8_Document::WorkbookWrapper wrapper;
    EXPECT_THROW(wrapper.GetBlockXML(u"db_personnel_pay"_s), com::ComError);
    EXPECT_TRUE(wrapper.SaveBlockXML(QVariant()).isNull());
}

namespace {

// One change to the block and what saving it should lead to. The two results are kept apart
// because a save can give a block back and still write nothing, as it does when the table is not
// registered.
struct SaveCase
{
    const char* name;
    /** Changes the block read from db_personnel_pay before it is written back. */
    std::function<void(XmlNode&)> edit;
    // Handed to SaveBlockXML as the table the block belongs to, apart from the range, which the
    // block names in its own id attribute.
    QString tableID;
    bool returned;
    bool written;
};

// The owner's first month, a cell the user types into.
void renameFirst(XmlNode& block)
{
    // Each case makes this edit, alone or before a second one, so one cell tells whether the save
    // reached the sheet: 2500 means nothing was written, 3000 means it was.
    block.selectSingleNode(u"./r[1]/c[3]"_s).setText(u"3000"_s);
}

// The first three cases get a block back and the last three do not. A write needs both a
// registered table and a block whose id names a range with the same number of rows.
const SaveCase kSaves[] = {
    {"SameRowsOfARegisteredTableAreWritten", renameFirst, kPersonnel, true, true},
    {"WithoutATableTheRowsComeBackUnchanged", renameFirst, QString(), true, false},
    {"AnUnregisteredTableWritesNothing", renameFirst, u"NOSUCHTABLE"_s, true, false},
    {"OneRowMoreThanTheRangeIsRefused",
     [](XmlNode& block) {
         // The good edit comes first to show that a refused block is not written in part.
         renameFirst(block);
         // Copying row 3 makes four rows for a range of three, which is enough to refuse the whole
         // block.
         block.appendChild(block.selectSingleNode(u"./r[3]"_s).cloneNode(true));
     },
     kPersonnel,
     false,
     false},
    {"ABlockWithoutItsRangeIsRefused",
     [](XmlNode& block) {
         renameFirst(block);
         // Naming the table does not make up for the missing id: without it the block is refused
         // although its rows are unchanged in number.
         block.removeAttribute(u"id"_s);
     },
     kPersonnel,
     false,
     false},
    {"ARangeTheWorkbookLacksIsRefused",
     [](XmlNode& block) {
         renameFirst(block);
         block.setAttribute(u"id"_s, u"db_no_such_range"_s);
     },
     kPersonnel,
     false,
     false},
};

// Adds nothing to the parameter fixture. The test body builds a fresh BlockFixture for each case
// instead.
class SavingABlock : public ::testing::TestWithParam<SaveCase>
{
};

} // namespace

// Reads the block, edits it, saves it, then checks the node returned, the cell on the sheet and
// the table the editor shows.
TEST_P(SavingABlock, WritesOnlyABlockThatFitsItsRange)
{
    const SaveCase& c = GetParam();
    BlockFixture f;
    f.wrapper().setItem(kProfit); // the block's table need not be shown
    XmlNode block = f.wrapper().GetBlockXML(u"db_personnel_pay"_s);
    c.edit(block);
    const XmlNode stored = f.wrapper().SaveBlockXML(QVariant::fromValue(block), c.tableID);
    EXPECT_EQ(stored.isElement(), c.returned);
    // Holds for the returned block too. For the unregistered table the block sent in says 3000 but
    // the one returned says 2500, so the answer is read from the workbook and does not echo the
    // argument.
    const QString expected = c.written ? u"3000"_s : u"2500"_s;
    EXPECT_EQ(f.text(u"Personnel"_s, 5, 3), expected);
    if (c.returned) {
        EXPECT_EQ(stored.selectSingleNode(u"./r[1]/c[3]"_s).text(), expected) << "the block as the workbook holds it";
    }
    // Saving must not switch the editor to the block's table; the user stays where they were.
    EXPECT_EQ(f.editor.CurrentID(), kProfit);
}

INSTANTIATE_TEST_SUITE_P(Blocks, SavingABlock, ::testing::ValuesIn(kSaves), testsupport::CaseName{});

TEST(WorkbookWrapperBlocks, SavingANonElementGivesNothing)
{
    BlockFixture f;
    // The text is well-formed and names a range that exists, yet it is refused: a string is not
    // parsed, the block has to come as a node.
    EXPECT_TRUE(f.wrapper().SaveBlockXML(u"<block id=\"db_personnel_pay\"/>"_s, kPersonnel).isNull());
    EXPECT_TRUE(f.wrapper().SaveBlockXML(QVariant(), kPersonnel).isNull());
}

// Follows one insertion and one removal from the wrapper call to the editor command, using the
// selection at that moment as proof of which sheet rows were meant.
TEST(WorkbookWrapperBlocks, ARowChangeShowsTheBlocksTableSelectsItsRowsAndGivesTheBlockBack)
{
    BlockFixture f;
    qint32 r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    // The corners are sheet rows and columns, so r1 is the sheet row of block row 1 and the base
    // for the expected selections below.
    f.wrapper().GetSelection(u"db_personnel_pay"_s, r1, c1, r2, c2);
    const int top = r1;
    // Another table is shown first, so the check on CurrentID proves that the insertion itself
    // brings up the block's table.
    f.wrapper().setItem(kProfit);
    // The editor's command, with the rows selected when it ran.
    QStringList keys;
    const platform::sheet::View* grid = nullptr;
    // The selection is read inside the slot, while the command is being raised, because it may
    // have moved by the time the wrapper call returns.
    QObject::connect(&f.editor, &WXN8_Workbook::Spreadsheet::ButtonClicked, [&](const QString& key, bool&) {
        grid = &f.editor.Workbook()->view();
        keys << u"%1 %2-%3"_s.arg(key).arg(grid->SelStartRow()).arg(grid->SelEndRow());
    });
    // Starts at block row 2 and takes two rows. With the range beginning at sheet row 5 the
    // selection is rows 6 to 7, that is top + 1 to top + 2.
    const XmlNode block = f.wrapper().BlockInsertRows(u"db_personnel_pay"_s, kPersonnel, 2, 2);
    EXPECT_EQ(f.editor.CurrentID(), kPersonnel);
    EXPECT_EQ(keys, QStringList{u"Insert_RowsWizard %1-%2"_s.arg(top + 1).arg(top + 2)}) << "block row 2 of the range";
    ASSERT_TRUE(block.isElement());
    // The corners are asked for again because the command may have changed the size of the range,
    // and the returned block has to match its present size.
    f.wrapper().GetSelection(u"db_personnel_pay"_s, r1, c1, r2, c2);
    EXPECT_EQ(rowIds(block).size(), r2 - r1 + 1) << "the block as the editor left the range";

    const XmlNode after = f.wrapper().BlockRemoveRows(u"db_personnel_pay"_s, kPersonnel, 1, 1, true);
    // Row 1 of the block is still at the top, since the insertion began below it. The last key is
    // taken because the list still holds the insertion's.
    EXPECT_EQ(keys.last(), u"Delete_RowsWizard %1-%1"_s.arg(top));
    EXPECT_TRUE(after.isElement());
}

// The workbook is open here but InitSpreadsheet was not called. The calls that have an empty
// answer give it, a null node, false or an empty mask; ShowForecaster has none and throws.
TEST(WorkbookWrapperBlocks, RowChangesWithoutATableEditorGiveNothing)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    EXPECT_TRUE(bound.wrapper.BlockInsertRows(u"db_personnel_pay"_s, kPersonnel, 1).isNull());
    EXPECT_TRUE(bound.wrapper.BlockRemoveRows(u"db_personnel_pay"_s, kPersonnel, 1).isNull());
    EXPECT_FALSE(bound.wrapper.AllowDeleteRow(u"db_personnel_pay"_s, 2));
    EXPECT_FALSE(bound.wrapper.AllowInsertRow(u"db_personnel_pay"_s, 2));
    EXPECT_EQ(bound.wrapper.GetFormatMask(u"db_personnel_pay"_s, 1, 3), QString());
    EXPECT_THROW(bound.wrapper.ShowForecaster(u"<r/>"_s), com::ComError);
}

TEST(WorkbookWrapperBlocks, TheEditorsRowRulesSayWhichRowsOfARangeMayGoOrTakeANeighbour)
{
    BlockFixture f;
    // The table is shown first because the row rules belong to the editor, which the wrapper asks
    // on the caller's behalf.
    f.wrapper().setItem(kPersonnel);
    // First, middle and last rows of an insertable list: the last stays; the first may go while the middle row
    // follows it to take its place.
    EXPECT_TRUE(f.wrapper().AllowDeleteRow(u"db_personnel_pay"_s, 1));
    EXPECT_TRUE(f.wrapper().AllowDeleteRow(u"db_personnel_pay"_s, 2));
    EXPECT_FALSE(f.wrapper().AllowDeleteRow(u"db_personnel_pay"_s, 3));
    for (qint32 row = 1; row <= 3; ++row)
        EXPECT_TRUE(f.wrapper().AllowInsertRow(u"db_personnel_pay"_s, row)) << row;
    // A range the workbook lacks is answered with a plain no, not with an exception.
    EXPECT_FALSE(f.wrapper().AllowDeleteRow(u"db_no_such_range"_s, 2));
}

namespace {

// A cell's number format and the mask the wrapper should make of it for an input field or the
// like.
struct MaskCase
{
    const char* name;
    /** A number format put on the cell first; empty keeps the seed workbook's. */
    QString format;
    QString mask;
};

// The second case runs through the steps: of the two sections only "[$$-1009]#,##0_)" before the
// semicolon is kept, the padding "_)" goes, and the bracket shrinks to the symbol it carries,
// leaving "$#,##0". The third case's bracket carries no symbol between "$" and the hyphen, so it
// vanishes altogether.
const MaskCase kMasks[] = {
    {"MoneyKeepsItsFirstSectionWithoutPadding", QString(), u"$#,##0"_s},
    {"RegionalDollarBecomesADollarSign", u"[$$-1009]#,##0_);([$$-1009]#,##0)"_s, u"$#,##0"_s},
    {"RegionalMarkerIsDropped", u"[$-809]#,##0.00"_s, u"#,##0.00"_s},
    {"APercentageComesWhole", u"0.0%"_s, u"0.0%"_s},
};

class FormatMaskOf : public ::testing::TestWithParam<MaskCase>
{
};

} // namespace

TEST_P(FormatMaskOf, ACellOfARange)
{
    const MaskCase& c = GetParam();
    BlockFixture f;
    // Row 2, column 3 of db_personnel_pay is the baker's first month.
    if (!c.format.isEmpty())
        f.setNumberFormat(u"Personnel"_s, 6, 3, c.format);
    // The range starts at sheet row 5, so its row 2 is the sheet row 6 formatted above.
    EXPECT_EQ(f.wrapper().GetFormatMask(u"db_personnel_pay"_s, 2, 3), c.mask);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatMaskOf, ::testing::ValuesIn(kMasks), testsupport::CaseName{});

TEST(WorkbookWrapperBlocks, TheCornersOfARangeAndItsReference)
{
    BlockFixture f;
    qint32 r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    const QString reference = f.wrapper().GetSelection(u"db_sales_units"_s, r1, c1, r2, c2);
    // Row and column of the first corner, then of the last, counted from one: column 17 is Q,
    // which agrees with the reference A5:Q6.
    EXPECT_EQ(QList<qint32>({r1, c1, r2, c2}), QList<qint32>({5, 1, 6, 17}));
    // Dollar signs are taken out so that $A$5:$Q$6 and A5:Q6 compare alike, and endsWith leaves
    // room for a sheet name in front.
    EXPECT_TRUE(QString(reference).remove(u'$').endsWith(u"A5:Q6"_s)) << reference.toStdString();
    EXPECT_EQ(f.wrapper().GetSelection(u"db_no_such_range"_s, r1, c1, r2, c2), QString());
}

// An expression is worked out without being put into a cell by the test, while the two other calls
// return an invalid variant instead of throwing.
TEST(WorkbookWrapperBlocks, FormulasAreEvaluatedAndTheRetiredServicesAnswerNothing)
{
    BlockFixture f;
    EXPECT_EQ(f.wrapper().Evaluate(u"=2*21"_s).toDouble(), 42.0);
    EXPECT_FALSE(f.wrapper().GetTableHTML().isValid());
    EXPECT_FALSE(f.wrapper().ShowCashPilot(u"<r/>"_s).isValid());
}

namespace {

struct CurrencyCase
{
    const char* name;
    /** The plan's symbol given the workbook's "$". */
    QString symbol;
    // Tells whether the symbol differs from the workbook's. When false the chart check is left
    // out, not reversed, so that case says nothing about the chart's own symbol.
    bool rewritten;
};

const CurrencyCase kCurrencies[] = {
    {"TheSameSymbolStaysInTheWorkbook", u"$"_s, false},
    {"ANewSymbolReachesTheWorkbookAndTheChart", u"\u20ac"_s, true},
};

class CurrencyOfThePlan : public ::testing::TestWithParam<CurrencyCase>
{
};

} // namespace

TEST_P(CurrencyOfThePlan, ReachesTheEditorTheWorkbookAndTheChart)
{
    const CurrencyCase& c = GetParam();
    BlockFixture f;
    WXN8_Workbook::Chart chart;
    // The chart is bound before the symbol changes, because the test is about a view that is
    // already there hearing of the change.
    f.wrapper().InitChart(&chart);
    // The symbol goes into the plan's settings first; InitCurrencySymbol then carries it from
    // there into ps_currencysymbol and on to the chart.
    f.bound.plan.Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, u"currencysymbol"_s, c.symbol);
    f.wrapper().InitCurrencySymbol();
    EXPECT_EQ(f.wrapper().GetRangeValues(u"ps_currencysymbol"_s, 1, 1).toString(), c.symbol);
    if (c.rewritten) {
        EXPECT_EQ(chart.CurrencySymbol(), c.symbol) << "the chart hears of a change";
    }
    // The change flag is down afterwards in both cases, so the same change is not left pending.
    EXPECT_FALSE(f.wrapper().currencyChanged());
}

INSTANTIATE_TEST_SUITE_P(Symbols, CurrencyOfThePlan, ::testing::ValuesIn(kCurrencies), testsupport::CaseName{});
