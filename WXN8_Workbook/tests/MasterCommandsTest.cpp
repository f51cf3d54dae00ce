/*
 * Drives a BookviewMaster the way a host application does, mostly through Execute with a command
 * name and a list of variants, and checks the result against the workbook's cells, names and
 * sheets. Most tests build a SampleMaster, so each works on its own workbook copy and asserts that
 * loading succeeded before touching it; the event and style tests need no workbook and use a bare
 * master. State built up by one call is often the input of the next, so the order of the steps
 * inside a test matters. A command that cannot act is generally recognised by an invalid QVariant,
 * which is different from a valid one holding false or an empty string.
 */
#include "MasterTestSupport.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableTemplates.h"

#include "common/tablestyles/TableStyleItem.h"
#include "testsupport/CaseNames.h"

#include <QtTest/QSignalSpy>

using namespace mastertest;
using platform::xml::XmlNode;
using WXN8_Workbook::BookviewMaster;

namespace {

// An id that none of the sample ids in mastertest uses, so adding a table under it creates a new
// registry entry instead of meeting an existing one.
const QString kUserTable = QStringLiteral("AAAA0000000000000000000000000001");

// Reads the cell as text, so amounts can be compared before and after a write without caring about
// their number type.
QString cell(SampleMaster& seed, const QString& sheet, int row, int col)
{
    return seed.book().value(seed.sheet(sheet), row, col).toText();
}

// The block is serialized first, then the cell is overwritten with "x", so a later change back to
// the old amount can only come from the saved block.
TEST(MasterCommands, ActionsAreMatchedInAnyCaseAndUnknownOnesAnswerNothing)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    const QVariant block =
        seed.master.Execute(QStringLiteral("TableDataSerializeRange"), {QStringLiteral("db_startup_expenses")});
    // The type is asserted before value() is used, because value<XmlNode>() on a variant of
    // another type would quietly give a default node.
    ASSERT_EQ(block.typeId(), qMetaTypeId<XmlNode>());
    EXPECT_EQ(block.value<XmlNode>().attribute(QStringLiteral("id")), QStringLiteral("db_startup_expenses"));
    // Labels are locked: the block writes the amounts.
    const QString before = cell(seed, QStringLiteral("Start-up"), 5, 2);
    seed.book().setValue(
        seed.sheet(QStringLiteral("Start-up")), 5, 2, platform::sheet::Value::fromText(QStringLiteral("x")));
    // An unregistered id guards the write; a registered one lets the block go to its own range.
    EXPECT_FALSE(seed.master.Execute(QStringLiteral("SAVEBLOCKXML"), {QStringLiteral("nope"), block}).isValid());
    EXPECT_EQ(cell(seed, QStringLiteral("Start-up"), 5, 2), QStringLiteral("x"));
    // The key names the sales table while the block's id names a range on the Start-up sheet. The
    // amount returns to Start-up, which shows that the key only has to be registered and the
    // block's own id picks the destination.
    seed.master.Execute(QStringLiteral("SaveBlockXML"), {kSales, block});
    EXPECT_EQ(cell(seed, QStringLiteral("Start-up"), 5, 2), before);
    EXPECT_FALSE(seed.master.Execute(QStringLiteral("no such command"), {block}).isValid());
    EXPECT_FALSE(seed.master.Execute(QString(), {}).isValid());
}

// The block's single row lands on row 5 of the sheet, its second cell in column 2, so reading (5,
// 2) as a number shows 900 after the text form and 51.5 after the element form. Different amounts
// are used so that the second write cannot pass on the leftovers of the first.
TEST(MasterCommands, BlocksTravelAsElementsOrTextAndBadTextWritesNothing)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    const int sheet = seed.sheet(QStringLiteral("Start-up"));
    const QString text = QStringLiteral("<block id=\"db_startup_expenses\"><r><c>Rent</c><c>900</c></r></block>");
    seed.master.Execute(QStringLiteral("deserializetorange"), {text});
    EXPECT_EQ(seed.book().value(sheet, 5, 2).number(), 900.0);
    // Text that does not parse as XML gives an invalid result, and the command is still known: the
    // same name worked two lines earlier.
    EXPECT_FALSE(seed.master.Execute(QStringLiteral("deserializetorange"), {QStringLiteral("<block")}).isValid());
    seed.master.Execute(QStringLiteral("tabledatadeserializetorange"),
                        {QVariant::fromValue(element(QStringLiteral(
                            "<block id=\"db_startup_expenses\"><r><c>Insurance</c><c>51.5</c></r></block>")))});
    EXPECT_EQ(seed.book().value(sheet, 5, 2).number(), 51.5);
    // Any grid book can be read, not only the master's.
    platform::sheet::View other(seed.view().sharedBook());
    // The view travels as a QObject pointer inside the variant. It shares the master's book, so
    // the 51.5 written above must show up in what it serializes.
    const QVariant read =
        seed.master.Execute(QStringLiteral("SerializeRange"),
                            {QVariant::fromValue<QObject*>(&other), QStringLiteral("db_startup_expenses")});
    ASSERT_EQ(read.typeId(), qMetaTypeId<XmlNode>());
    EXPECT_TRUE(read.value<XmlNode>().xml().contains(u"51.5"));
    // A text where the book is expected is answered with an invalid variant, not by falling back
    // to the master's own book.
    EXPECT_FALSE(seed.master.Execute(QStringLiteral("serializerange"), {QStringLiteral("no book")}).isValid());
}

// The expected value is a QVariant because the type is part of the answer: a comparison gives a
// bool, other results arrive as the text a cell would show.
struct EvaluateCase
{
    const char* formula;
    QVariant expected;
};

// GoogleTest finds this overload through the namespace of EvaluateCase, so it has to stay beside
// the struct.
void PrintTo(const EvaluateCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.formula);
}

class Evaluate : public testing::TestWithParam<EvaluateCase>
{
};

TEST_P(Evaluate, GivesTheShownTextOrABoolean)
{
    // Static, so the workbook is copied and loaded once for the whole suite. The cases therefore
    // share one scratch cell, and since a refused formula answers with the preceding result, a new
    // case should use a formula the grid accepts.
    static SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    EXPECT_EQ(seed.master.Evaluate(QString::fromUtf8(GetParam().formula)), GetParam().expected) << GetParam().formula;
}

// The first two rows show that a leading equals sign is optional. In the last group INDIRECT is a
// known function whose outside target is not resolved, hence #REF!, while the others are not known
// by name at all, hence #NAME?.
const EvaluateCase kEvaluateCases[] = {
    {"1+1", QStringLiteral("2")},
    {"=1+1", QStringLiteral("2")},
    {"1>0", true},
    {"1<0", false},
    {"\"a\"&\"b\"", QStringLiteral("ab")},
    // No function reaches outside the book.
    {"INDIRECT(\"'[other.xlsx]Sheet1'!A1\")", QStringLiteral("#REF!")},
    {"INDIRECT(\"'file:///etc/passwd'#$A$1\")", QStringLiteral("#REF!")},
    {"WEBSERVICE(\"http://example.com\")", QStringLiteral("#NAME?")},
    {"CALL(\"libc\",\"system\",\"JC\",\"ls\")", QStringLiteral("#NAME?")},
    {"DDE(\"cmd\",\"x\",\"y\")", QStringLiteral("#NAME?")},
    {"HYPERLINK(\"http://example.com\")", QStringLiteral("#NAME?")},
    {"RTD(\"a\",,\"b\")", QStringLiteral("#NAME?")},
};
using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases,
                         Evaluate,
                         testing::ValuesIn(kEvaluateCases),
                         testsupport::NameFrom<&EvaluateCase::formula>{});

// Evaluation passes through the workbook name "evaluatethis". Once that name is deleted even a
// valid formula such as 1+1 has nowhere to go and the result is invalid.
TEST(MasterCommands, EvaluateWithoutTheScratchNameOrWithARefusedFormula)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    EXPECT_EQ(seed.master.Evaluate(QStringLiteral("2*3")), QVariant(QStringLiteral("6")));
    // A formula the grid refuses leaves the last one in place.
    EXPECT_EQ(seed.master.Evaluate(QStringLiteral("1+*")), QVariant(QStringLiteral("6")));
    seed.book().deleteName(QStringLiteral("evaluatethis"));
    EXPECT_FALSE(seed.master.Evaluate(QStringLiteral("1+1")).isValid());
}

// Evaluating uses the workbook as scratch space, so the modified flag has to be put back to its
// earlier value, not merely cleared. Running with both false and true catches an implementation
// that forces either one. The master's IsDirty is tracked apart from the book's flag and stays
// false in both rounds.
TEST(MasterCommands, EvaluateLeavesTheWorkbookAsChangedAsItWas)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    for (const bool changed : {false, true}) {
        seed.book().setModified(changed);
        EXPECT_EQ(seed.master.Evaluate(QStringLiteral("1>0")), QVariant(true));
        EXPECT_EQ(seed.book().isModified(), changed);
        EXPECT_EQ(seed.master.IsDirty(), false) << "reading marks no table changed";
    }
}

TEST(MasterCommands, RemoveTableDropsOnlyUserTables)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& registry = seed.master.tableRegistry();
    seed.master.AddToDBRangesCollection(kUserTable, QStringLiteral("My Loans"), QString());
    // Sheet positions count from 1 and sheetIndex answers 0 for a name it does not find, so a
    // value above 0 means that the sheet was created with the table.
    ASSERT_GT(seed.sheet(QStringLiteral("My Loans")), 0);
    // True is expected for the table just added and for an unregistered id, false for the sales
    // table that belongs to the plan. Callers have to go by these answers and not by the wording
    // of the method name.
    EXPECT_TRUE(seed.master.IsTablePredefined(kUserTable));
    EXPECT_FALSE(seed.master.IsTablePredefined(kSales));
    EXPECT_TRUE(seed.master.IsTablePredefined(QStringLiteral("unknown")));
    // The sheet count is taken after the user's sheet was added, so neither of the two refused
    // removals below may change it. They must not mark the master dirty either.
    const int sheets = seed.book().sheetCount();
    seed.master.RemoveTable(kSales);
    seed.master.RemoveTable(QStringLiteral("unknown"));
    EXPECT_EQ(seed.book().sheetCount(), sheets);
    EXPECT_TRUE(registry.contains(kSales));
    EXPECT_FALSE(seed.master.IsDirty());

    // A real removal takes four things together: the sheet, the registry entry, the "dba_" name
    // built from the id, and the row on the userdefinedinfo sheet. That sheet held only this
    // table, so its last used row drops to 0.
    seed.master.RemoveTable(kUserTable);
    EXPECT_EQ(seed.sheet(QStringLiteral("My Loans")), 0);
    EXPECT_FALSE(registry.contains(kUserTable));
    EXPECT_FALSE(seed.book().hasName(u"dba_" + kUserTable));
    EXPECT_EQ(seed.book().lastUsedRow(seed.sheet(QStringLiteral("userdefinedinfo"))), 0);
    EXPECT_TRUE(seed.master.IsDirty());

    // The sheet went first: the name goes, the entry stays.
    seed.master.AddToDBRangesCollection(kUserTable, QStringLiteral("Leases"), QString());
    seed.book().deleteSheet(seed.sheet(QStringLiteral("Leases")));
    seed.master.RemoveTable(kUserTable);
    EXPECT_FALSE(seed.book().hasName(u"dba_" + kUserTable));
    EXPECT_TRUE(registry.contains(kUserTable));
}

// Switching on twice must return the same pointer, as callers may hold on to the builder. After
// Dispose the old pointer is not used again; only the master's own answer is checked.
TEST(MasterCommands, BuilderIsMadeOnceAndDisposeLetsGoOfIt)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    // The registry build made one and switching off kept it.
    WXN8_Workbook::Builder* made = seed.master.builder();
    ASSERT_NE(made, nullptr);
    seed.master.setUseBuilder(true);
    seed.master.setUseBuilder(true);
    EXPECT_EQ(seed.master.builder(), made);
    seed.master.Dispose();
    EXPECT_EQ(seed.master.builder(), nullptr);
    seed.master.setUseBuilder(true);
    ASSERT_NE(seed.master.builder(), nullptr);
    // A builder the master creates itself points back to it, while one handed in through
    // setBuilder keeps a null back pointer. Whoever injects a builder has to connect it before
    // relying on that link.
    EXPECT_EQ(seed.master.builder()->BookviewMaster(), &seed.master);
    seed.master.setBuilder(std::make_unique<WXN8_Workbook::Builder>());
    EXPECT_EQ(seed.master.builder()->BookviewMaster(), nullptr);
}

// No workbook is loaded, so raising these events may not depend on one. The spies are connected
// before the calls because a QSignalSpy records only emissions that follow its construction.
TEST(MasterCommands, RefreshMembersRaiseTheirEvents)
{
    BookviewMaster master;
    QSignalSpy tables(&master, &BookviewMaster::RefreshTableDefinitionEvent);
    QSignalSpy charts(&master, &BookviewMaster::RefreshChartTitlesEvent);
    master.RefreshTableDefinition(kSales);
    master.RefreshChartTitles();
    ASSERT_EQ(tables.count(), 1);
    EXPECT_EQ(tables.at(0).at(0).toString(), kSales);
    EXPECT_EQ(charts.count(), 1);
}

TEST(MasterCommands, AppendixSwitchesAndViews)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    const QString command = QStringLiteral("AddAppendixYearColumns");
    seed.master.Execute(command, {true});
    EXPECT_TRUE(seed.master.appendixYearColumns());
    // Only the boolean true switches the option on. An empty text, the integer 1 and an invalid
    // variant all switch it off, and the option is set to true again in each round so that the
    // change is visible each time.
    for (const QVariant& off : {QVariant(QString()), QVariant(1), QVariant()}) {
        seed.master.Execute(command, {true});
        seed.master.Execute(command, {off});
        EXPECT_FALSE(seed.master.appendixYearColumns()) << off.typeName();
    }
    auto& registry = seed.master.tableRegistry();
    seed.master.AddToDBRangesCollection(kUserTable, QStringLiteral("Loans"), QString());
    // Blanks alone count as no appendix columns, so the balance table answers false while "B:M"
    // answers true. The user's table answers true although the test gives it no columns.
    registry.item(kBalance)->AppCols = QStringLiteral("  ");
    registry.item(kSales)->AppCols = QStringLiteral("B:M");
    const QString view = QStringLiteral("AppendixView");
    EXPECT_EQ(seed.master.Execute(view, {kUserTable}), QVariant(true));
    EXPECT_EQ(seed.master.Execute(view, {kSales}), QVariant(true));
    EXPECT_EQ(seed.master.Execute(view, {kBalance}), QVariant(false));
    EXPECT_EQ(seed.master.Execute(view, {QStringLiteral("unknown")}), QVariant(false));

    // Clearing the field on all entries gives a known starting point, so the one column set on the
    // cash table below is enough to turn the answer to true.
    for (const WXN8_Workbook::TableDBRangesItemPtr& entry : registry)
        entry->AppYearCols.clear();
    const QString monthly = QStringLiteral("Includemonthlyviews");
    EXPECT_EQ(seed.master.Execute(monthly, {}), QVariant(false));
    registry.item(kCash)->AppYearCols = QStringLiteral("O");
    EXPECT_EQ(seed.master.Execute(monthly, {}), QVariant(true));
}

TEST(MasterCommands, PrintRangesAndPrintColumnsFromTheDefinitions)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& registry = seed.master.tableRegistry();
    const auto sales = registry.item(kSales);
    // With the list at a,b the new name c pushes out the first one and gives b,c. Sending b
    // afterwards leaves b,c as it is, because a name already present is neither added again nor
    // moved to the end.
    sales->RangeNames = WXN8_Workbook::WorkbookHelper::ListToCollection(QStringLiteral("a,b"));
    seed.master.Execute(QStringLiteral("setprintrange"), {kSales, QStringLiteral("c")});
    EXPECT_EQ(workbooktest::items(sales->RangeNames), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    seed.master.Execute(QStringLiteral("setprintrange"), {kSales, QStringLiteral("b")});
    EXPECT_EQ(workbooktest::items(sales->RangeNames), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));

    // The original columns are remembered before both entries are overwritten with "Z", a marker
    // that shows which entry the command has read again from the sheet.
    const QString printCols = sales->PrintCols;
    const QStringList rangeNames = {QStringLiteral("table_sales"), QStringLiteral("sales_months")};
    sales->PrintCols = QStringLiteral("Z");
    registry.item(kCash)->PrintCols = QStringLiteral("Z");
    // A row without range names keeps its entry.
    const int defs = seed.sheet(QStringLiteral("Table Definitions"));
    int cashRow = 0;
    // Definitions start at row 2; column 3 holds the table id and column 4 the range names.
    // Blanking column 4 of the cash row makes the command pass over it, so its "Z" survives while
    // the sales entry gets its columns and names back.
    for (int row = 2; row <= seed.book().lastUsedRow(defs); ++row) {
        if (seed.book().value(defs, row, 3).toText() == kCash)
            cashRow = row;
    }
    ASSERT_GT(cashRow, 0);
    seed.book().setValue(defs, cashRow, 4, platform::sheet::Value());
    seed.master.Execute(QStringLiteral("PrintColumnsReInit"), {});
    EXPECT_EQ(sales->PrintCols, printCols);
    EXPECT_EQ(workbooktest::items(sales->RangeNames), rangeNames);
    EXPECT_EQ(registry.item(kCash)->PrintCols, QStringLiteral("Z"));
}

// The template is cut from a range whose first cell is row 5, column 1 of Start-up and must arrive
// at row 1, column 1 of the target. The label "Rent" is written first so that the arrival can be
// recognised.
TEST(TableTemplateCommands, ATemplateLandsAtTheTopLeftOfASheetWithBlanksInItsName)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    // The templates hang on the builder, so it has to be switched on before they are asked for.
    seed.master.setUseBuilder(true);
    auto templates = seed.master.builder()->tableTemplates();
    ASSERT_NE(templates, nullptr);
    seed.book().setValue(
        seed.sheet(QStringLiteral("Start-up")), 5, 1, platform::sheet::Value::fromText(QStringLiteral("Rent")));
    const QString blocks =
        seed.master.Execute(QStringLiteral("DefineTemplateTableBlocks"), {QStringLiteral("db_startup_expenses")})
            .toString();
    ASSERT_TRUE(blocks.startsWith(u"<tableblocks>")) << blocks.toStdString();
    const auto item = templates->Add(QStringLiteral("T1"));
    item->setTitle(QStringLiteral("Expenses"));
    item->setTableBlocks(blocks);

    seed.master.AddToDBRangesCollection(kUserTable, QStringLiteral("My Costs"), QString());
    const int sheet = seed.sheet(QStringLiteral("My Costs"));
    // A formula in the target's first cell tells both outcomes apart: it must survive a refusal
    // and be gone once the template is applied.
    seed.book().setFormula(sheet, 1, 1, QStringLiteral("1+1"));
    QStringList asked;
    bool answer = false;
    // The callback captures answer by reference, so changing the variable later changes the reply
    // without installing a new callback.
    seed.master.setConfirm([&](const QString& caption, const QString& question) {
        asked << caption << question;
        return answer;
    });
    const QString apply = QStringLiteral("ApplyTableTemplate");
    seed.master.Execute(apply, {kUserTable, QStringLiteral("T1"), QStringLiteral("My Costs")});
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("Apply table template"),
                           QStringLiteral(
                               "Are you sure you want to apply the 'Expenses' table template to the current table?")}));
    EXPECT_EQ(seed.book().formula(sheet, 1, 1), QStringLiteral("1+1"));
    EXPECT_FALSE(seed.book().hasName(QStringLiteral("template_T1")));

    answer = true;
    seed.master.Execute(apply, {kUserTable, QStringLiteral("T1"), QStringLiteral("My Costs")});
    EXPECT_EQ(seed.book().value(sheet, 1, 1).toText(), QStringLiteral("Rent"));
    EXPECT_TRUE(seed.book().formula(sheet, 1, 1).isEmpty());
    // The name template_T1 serves only while the template is being applied and is absent
    // afterwards, though the stored block still carries it as its id.
    EXPECT_FALSE(seed.book().hasName(QStringLiteral("template_T1")));
    EXPECT_EQ(item->TableBlocks().selectSingleNode(QStringLiteral("block")).attribute(QStringLiteral("id")),
              QStringLiteral("template_T1"));
}

// Having no style gives a valid but empty string, and reading an empty text leaves the style null.
// A style that was read can be written out, kept by the caller and read back later, which is what
// the variable kept does.
TEST(TableStyleCommands, CurrentStyleFromTextOrFromTheCollection)
{
    BookviewMaster master;
    const QString serialized = QStringLiteral("serializedtablestyleitem");
    EXPECT_EQ(master.Execute(serialized, {}), QVariant(QString()));
    master.Execute(QStringLiteral("deserializetablestyleitem"), {QString()});
    EXPECT_EQ(master.tableStyle(), nullptr);

    common::TableStyleItem style;
    style.ID = QStringLiteral("1000");
    style.Description = QStringLiteral("Classic");
    master.Execute(QStringLiteral("DeserializeTableStyleItem"), {style.Serialize()});
    ASSERT_NE(master.tableStyle(), nullptr);
    EXPECT_EQ(master.tableStyle()->Description, QStringLiteral("Classic"));
    const QString kept = master.Execute(serialized, {}).toString();
    EXPECT_EQ(kept, style.Serialize(1, QStringLiteral("tableStyleItem")));

    // Without a collection, choosing by id changes nothing; with one, a missing id clears the style.
    master.Execute(QStringLiteral("settablestyleitembyid"), {QStringLiteral("2000")});
    EXPECT_NE(master.tableStyle(), nullptr);
    style.ID = QStringLiteral("2000");
    style.Description = QStringLiteral("Modern");
    // The collection is a map from id to serialized style, and the lookup by id goes through the
    // map's keys.
    master.Execute(QStringLiteral("setserializedtablestyleitemcollection"),
                   {QVariantMap{{QStringLiteral("2000"), style.Serialize()}}});
    master.Execute(QStringLiteral("settablestyleitembyid"), {QStringLiteral("2000")});
    ASSERT_NE(master.tableStyle(), nullptr);
    EXPECT_EQ(master.tableStyle()->Description, QStringLiteral("Modern"));
    master.Execute(QStringLiteral("settablestyleitembyid"), {QStringLiteral("3000")});
    EXPECT_EQ(master.tableStyle(), nullptr);
    master.Execute(QStringLiteral("deserializetablestyleitem"), {kept});
    EXPECT_EQ(master.tableStyle()->Description, QStringLiteral("Classic"));
    // Dispose drops the collection but not the current style. The id 2000, which was found before,
    // therefore changes nothing now and Classic stays.
    master.Dispose();
    master.Execute(QStringLiteral("settablestyleitembyid"), {QStringLiteral("2000")});
    EXPECT_EQ(master.tableStyle()->Description, QStringLiteral("Classic"));
}

} // namespace
