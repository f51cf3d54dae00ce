/*
 * Checks how a master hands its tables to a plan document and takes them back. SaveTableData
 * offers each changed table by signal, then sends its blocks and last its new stamp; LoadTableData
 * asks for blocks by signal, and the answer may be to skip the table. PlanHost answers from a plan
 * held in memory and logs what it was sent, and the tests compare this log, the plan's XML and the
 * workbook. Handlers reply through reference arguments, so they have to run as direct calls.
 */
#include "MasterTestSupport.h"

#include "platform/com/ComError.h"
#include "platform/com/VariantArray.h"
#include "tools/seedbook/SeedBook.h"

using namespace mastertest;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_Workbook::BookviewMaster;

namespace {

// The plan is loaded into memory and changed only there, so all tests can start from the same
// file.
const QString kSamplePlan =
    QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp");

/**
 * Stands in for the plan's workbook binding: keeps each table's `tableblocks` element and stamp in the table
 * items of a plan document, and records the events it is sent.
 */
struct PlanHost
{
    // The lambdas are connected without a context object, so they run at once in the emitting
    // thread and stay connected until the master is destroyed. They hold this: the host must keep
    // its address and must exist for as long as the master emits.
    explicit PlanHost(BookviewMaster& master, const QString& planPath = kSamplePlan)
    {
        EXPECT_TRUE(plan.load(planPath));
        QObject::connect(&master, &BookviewMaster::SaveTableVerify, [this](const QString& id, bool& save) {
            events << u"verify " + id;
            save = !refuse.contains(id);
        });
        QObject::connect(
            &master, &BookviewMaster::SaveTableDataBlocks, [this](const QString& id, bool& cancel, XmlNode& blocks) {
                events << u"blocks " + id;
                XmlNode item = tableItem(id);
                if (item.isNull()) {
                    // The plan has no place for this table. Setting cancel tells the master so,
                    // and the table stays dirty.
                    cancel = true;
                    return;
                }
                // The old element goes first, because lookups take the first tableblocks they find
                // and would go on returning the old one.
                const XmlNode old = item.selectSingleNode(QStringLiteral("tableblocks"));
                if (!old.isNull())
                    item.removeChild(old);
                // A clone is stored, so later changes to the master's element do not reach the
                // plan.
                item.appendChild(blocks.cloneNode(true));
            });
        // The stamp follows the blocks and marks which state of the table the item holds. The load
        // handler below compares it with the stamp the master sends.
        QObject::connect(&master, &BookviewMaster::UpdateLastSavedID, [this](const QString& id, const QString& stamp) {
            events << u"stamp " + id;
            XmlNode item = tableItem(id);
            if (!item.isNull())
                item.selectSingleNode(QStringLiteral("lastsavedid")).setText(stamp);
        });
        QObject::connect(&master, &BookviewMaster::TablesSavedPercent, [this](qint16 p) { savedPercent << p; });
        QObject::connect(&master, &BookviewMaster::TablesLoadedPercent, [this](qint16 p) { loadedPercent << p; });
        QObject::connect(
            &master,
            &BookviewMaster::LoadTableDataBlocks,
            [this](const QString& id, QString& stamp, bool& cancel, XmlNode& blocks) {
                events << u"load " + id;
                const XmlNode item = tableItem(id);
                const XmlNode stored = item.isNull() ? XmlNode() : item.selectSingleNode(QStringLiteral("tableblocks"));
                const QString storedStamp =
                    item.isNull() ? QString() : item.selectSingleNode(QStringLiteral("lastsavedid")).text();
                // Blocks are handed out only if there are some and the stamps differ. An empty
                // stamp from the master never counts as equal, so such a table is loaded even when
                // the stored stamp is empty too.
                if (stored.isNull() || (!stamp.isEmpty() && stamp == storedStamp)) {
                    cancel = true;
                    return;
                }
                // The master may change the rows of the element it gets, so it works on a clone
                // and the plan stays as it was. The stored stamp goes back together with the
                // blocks.
                blocks = stored.cloneNode(true);
                stamp = storedStamp;
            });
    }

    // Looks through the table items one by one and compares ids exactly. The result is a handle
    // into the plan, so a change made through it changes the plan; a null node means there is no
    // item.
    XmlNode tableItem(const QString& id) const
    {
        for (XmlNode item : plan.selectNodes(QStringLiteral("//tableitem"))) {
            if (item.attribute(QStringLiteral("id")) == id)
                return item;
        }
        return XmlNode();
    }

    QString blocksOf(const QString& id) const
    {
        const XmlNode item = tableItem(id);
        return item.isNull() ? QString() : item.selectSingleNode(QStringLiteral("tableblocks")).xml();
    }

    // The table must have an item in the plan.
    QString stampOf(const QString& id) const
    {
        return tableItem(id).selectSingleNode(QStringLiteral("lastsavedid")).text();
    }

    // An event is a word and a table id, so the bare word as prefix counts one kind of event over
    // all tables.
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& event : events)
            n += event.startsWith(prefix);
        return n;
    }

    XmlDocument plan;
    QStringList events;
    // Ids of the tables that the verify handler turns down.
    QStringList refuse;
    // The steps as they were sent, with the -1 that closes each run.
    QList<qint16> savedPercent;
    QList<qint16> loadedPercent;
};

/** Keeps only the listed tables in the master's registry. */
void keepOnly(BookviewMaster& master, const QStringList& ids)
{
    auto& registry = master.tableRegistry();
    // Runs from the last entry to the first, so a removal does not shift entries still to be
    // visited. at() counts from 0 and remove() from 1, hence i - 1 and i.
    for (qsizetype i = registry.count(); i >= 1; --i) {
        if (!ids.contains(registry.at(i - 1)->ID))
            registry.remove(qint32(i));
    }
}

TEST(TableDataSave, HandsOverDirtyTablesWithANewStampAndReportsProgress)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    keepOnly(seed.master, {kStartup, kSales, kCash});
    PlanHost host(seed.master);
    seed.master.setIsTableDirty(kStartup, true);
    seed.master.setIsTableDirty(kSales, true);
    EXPECT_TRUE(seed.master.SaveTableData());
    // In whole numbers three tables give 100 / 3 = 33, 200 / 3 = 66 and 100, then -1 as end mark.
    // The clean cash table counts as a step although it is not offered.
    EXPECT_EQ(host.savedPercent, (QList<qint16>{33, 66, 100, -1}));
    EXPECT_EQ(host.count(QStringLiteral("verify")), 2) << "a clean table is not offered";
    // The stamp is kept twice, in the plan's item and in the workbook range named dba_ plus the
    // table id. Agreement of the two is what lets a later load skip the table.
    const QString stamp = host.stampOf(kSales);
    EXPECT_EQ(stamp.size(), 32);
    EXPECT_EQ(seed.master.GetRangeValues(u"dba_" + kSales, 1, 1, true).toString(), stamp);
    EXPECT_FALSE(seed.master.IsTableDirty(kSales));
    const XmlNode blocks = host.tableItem(kSales).selectSingleNode(QStringLiteral("tableblocks"));
    ASSERT_EQ(blocks.childCount(), 7);
    EXPECT_EQ(blocks.firstChild().attribute(QStringLiteral("id")), QStringLiteral("db_sales_units"));
    EXPECT_TRUE(blocks.selectSingleNode(QStringLiteral("styles")).isNull());
}

TEST(TableDataSave, ATableChangedWithoutBeingMarkedIsSavedAsTheWorkbookHoldsIt)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    keepOnly(seed.master, {kStartup, kSales, kCash});
    PlanHost host(seed.master);
    // After loading, workbook and plan agree, so the one cell changed below is the only difference
    // a save can find.
    ASSERT_TRUE(seed.master.LoadTableData());
    host.events.clear();
    // A change applied to every table at once, such as a new currency symbol beside the amounts, writes the cells
    // themselves and marks no table.
    auto& view = seed.view();
    // The selection serves only to find the sheet and the first row of the range; the symbol
    // stands in column 2.
    view.setSelection(QStringLiteral("db_sales_prices"));
    const int sheet = view.CurrentSheet();
    const int row = view.SelStartRow();
    ASSERT_EQ(seed.book().value(sheet, row, 2).toText(), QStringLiteral("$"));
    // Writing to the book directly goes past the master's SetRangeValues, so no table is marked
    // and the save has to notice the difference from the contents.
    seed.book().setValue(sheet, row, 2, platform::sheet::Value::fromText(QStringLiteral("C$")));
    ASSERT_FALSE(seed.master.IsTableDirty(kSales));
    EXPECT_TRUE(seed.master.SaveTableData());
    EXPECT_EQ(host.events, (QStringList{u"verify " + kSales, u"blocks " + kSales, u"stamp " + kSales}));
    EXPECT_TRUE(host.blocksOf(kSales).contains(QStringLiteral("<c>C$</c>"))) << host.blocksOf(kSales).toStdString();
    // A second save finds no difference and does not even send verify.
    host.events.clear();
    EXPECT_TRUE(seed.master.SaveTableData());
    EXPECT_TRUE(host.events.isEmpty()) << "saved, the table is as its item holds it";
}

// Three dirty tables end in three ways. Startup is turned down at verify and sends no blocks,
// milestones gets as far as its blocks and is cancelled, and sales is stored. Only sales receives
// a stamp and loses its dirty mark, and the result is false because tables are left over.
TEST(TableDataSave, RefusedOrCancelledTablesStayDirtyAndTheResultSaysSo)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    keepOnly(seed.master, {kStartup, kSales, kMilestones});
    PlanHost host(seed.master);
    host.refuse << kStartup;
    seed.master.setIsDirty(true);
    // The sample plan has no milestones item: the host cannot store that table.
    EXPECT_FALSE(seed.master.SaveTableData());
    EXPECT_TRUE(host.blocksOf(kStartup).isEmpty());
    EXPECT_TRUE(seed.master.IsTableDirty(kStartup));
    EXPECT_TRUE(seed.master.IsTableDirty(kMilestones));
    EXPECT_FALSE(seed.master.IsTableDirty(kSales));
    EXPECT_EQ(host.count(QStringLiteral("stamp")), 1);
    host.refuse.clear();
    // With milestones out of the registry and startup no longer refused, every remaining table can
    // be stored and the result turns true.
    keepOnly(seed.master, {kStartup, kSales});
    EXPECT_TRUE(seed.master.SaveTableData());
}

TEST(TableDataSave, AHandlerErrorLeavesChangesTrackedAsBefore)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    keepOnly(seed.master, {kSales});
    PlanHost host(seed.master);
    // Qt calls slots in the order of their connection, so the host has already stored the blocks
    // when this one throws.
    QObject::connect(&seed.master, &BookviewMaster::SaveTableDataBlocks, [](const QString&, bool&, XmlNode&) {
        throw com::ComError(com::ComError::PermissionDenied);
    });
    seed.master.setIsTableDirty(kSales, true);
    EXPECT_THROW(seed.master.SaveTableData(), com::ComError);
    // The mark is cleared by hand, so that only the figure typed next can set it again. That
    // happens only if the failed save left the tracking of changes switched on.
    seed.master.setIsTableDirty(kSales, false);
    // A figure typed afterwards marks its table changed again.
    ASSERT_TRUE(seed.master.SetRangeValues(7, QStringLiteral("db_sales_units"), 1, 2));
    EXPECT_TRUE(seed.master.IsTableDirty(kSales));
}

TEST(TableDataSave, AUserTableSavesItsSheetWithColumnsAndStylesAndGetsItsRecordBack)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    const QString user = QStringLiteral("ABCD0000000000000000000000000009");
    seed.master.AddToDBRangesCollection(user, QStringLiteral("Loans"), QString());
    keepOnly(seed.master, {user, kStartup});
    auto& book = seed.book();
    const int sheet = book.sheetIndex(QStringLiteral("Loans"));
    book.setEntry(sheet, 1, 1, QStringLiteral("Bank"));
    book.setEntry(sheet, 1, 2, QStringLiteral("5000"));
    // Without this name the table has lost the way to its stamp. The save has to write a new
    // record, with the id in column 1 and the stamp in column 2, and point the name at the new
    // stamp cell, B2.
    book.deleteName(u"dba_" + user);
    XmlNode stored;
    // No handler for SaveTableVerify is connected here and the table is still saved, so without an
    // answer the save goes ahead.
    QObject::connect(
        &seed.master, &BookviewMaster::SaveTableDataBlocks, [&](const QString& id, bool&, XmlNode& blocks) {
            if (id == user)
                stored = blocks;
            else
                EXPECT_TRUE(blocks.selectSingleNode(QStringLiteral("styles")).isNull());
        });
    seed.master.setIsDirty(true);
    seed.master.SaveTableData();
    ASSERT_FALSE(stored.isNull());
    // A user table is stored with columns and styles ahead of its block, and the block carries the
    // id of the table itself. The startup table has no styles element, as the handler above
    // checks.
    EXPECT_EQ(stored.firstChild().nodeName(), QStringLiteral("columns"));
    EXPECT_EQ(stored.childAt(1).nodeName(), QStringLiteral("styles"));
    EXPECT_EQ(stored.childAt(2).attribute(QStringLiteral("id")), user);
    const int list = book.sheetIndex(QStringLiteral("userdefinedinfo"));
    EXPECT_EQ(book.value(list, 2, 1).toText(), user) << "the lost record is made anew below the last one";
    EXPECT_EQ(book.value(list, 2, 2).toText().size(), 32);
    EXPECT_EQ(book.nameRefersTo(u"dba_" + user), QStringLiteral("userdefinedinfo!$B$2:$B$2"));
}

// Each table is asked for in three passes, 2 * 3 = 6 times. The first progress run spans two
// passes and so has four steps of 25; the second spans the last pass with two steps of 50. Each
// run closes with -1.
TEST(TableDataLoad, AskesThreeTimesPerTableAndLeavesTablesWithoutBlocksAlone)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    keepOnly(seed.master, {kStartup, kSales});
    int asked = 0;
    QObject::connect(&seed.master,
                     &BookviewMaster::LoadTableDataBlocks,
                     [&](const QString&, QString& stamp, bool&, XmlNode& blocks) {
                         ++asked;
                         // An element without blocks counts as nothing to load: the stamp NEW is
                         // not taken over and the dirty mark stays, so the unsaved change to the
                         // sales table is not forgotten.
                         blocks = element(QStringLiteral("<tableblocks/>"));
                         stamp = QStringLiteral("NEW");
                     });
    QList<qint16> progress;
    QObject::connect(&seed.master, &BookviewMaster::TablesLoadedPercent, [&](qint16 p) { progress << p; });
    seed.master.setIsTableDirty(kSales, true);
    const QString before = seed.master.tableRegistry().item(kSales)->LastSavedID;
    EXPECT_TRUE(seed.master.LoadTableData());
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(progress, (QList<qint16>{25, 50, 75, 100, -1, 50, 100, -1}));
    EXPECT_EQ(seed.master.tableRegistry().item(kSales)->LastSavedID, before);
    EXPECT_TRUE(seed.master.tableRegistry().item(kSales)->IsDirty);
}

// The result does not tell whether a table was loaded. The sample workbook with an empty registry
// gives true without a single progress signal, while a master without a loaded workbook gives
// false.
TEST(TableDataLoad, AnEmptyRegistryLoadsNothingAndAnswersByTheDefinitionsSheet)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    keepOnly(seed.master, {});
    int events = 0;
    QObject::connect(&seed.master, &BookviewMaster::TablesLoadedPercent, [&](qint16) { ++events; });
    EXPECT_TRUE(seed.master.LoadTableData());
    EXPECT_EQ(events, 0);
    BookviewMaster empty;
    EXPECT_FALSE(empty.LoadTableData());
}

TEST(TableDataLoad, ActualTablesWithOtherRowCountsAndFamilyDuplicatesWaitForTheirPhase)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    keepOnly(seed.master, {kSalesActual});
    auto entry = seed.master.tableRegistry().item(kSalesActual);
    QString rows;
    // Three rows, a count that differs from the range, with 7 in column 2 to show whether they
    // were written.
    for (int i = 0; i < 3; ++i)
        rows += QStringLiteral("<r><c>Unit %1</c><c>7</c></r>").arg(i);
    const QString longer = u"<tableblocks><block id=\"db_sales_actual_units\">" + rows + u"</block></tableblocks>";
    QStringList phases;
    QObject::connect(&seed.master,
                     &BookviewMaster::LoadTableDataBlocks,
                     [&](const QString&, QString&, bool&, XmlNode& blocks) { blocks = element(longer); });
    seed.master.LoadTableData();
    EXPECT_EQ(seed.book().entry(seed.sheet(QStringLiteral("Sales Actual")), 5, 2).isEmpty(), false);
    EXPECT_NE(seed.book().entry(seed.sheet(QStringLiteral("Sales Actual")), 5, 2), QStringLiteral("7"))
        << "a planned/actual table whose stored rows differ is not loaded";
    // entry refers to the registry's own record, so both settings count for the next load. They
    // send the table through the phase that may change row counts, and the range ends with the
    // three rows of the block.
    entry->PAVNumber = WXN8_Workbook::tbplanned;
    entry->DuplicateInsertCol = 1;
    seed.master.LoadTableData();
    EXPECT_EQ(seed.book().nameAreas(QStringLiteral("db_sales_actual_units")).front().rows(), 3)
        << "loaded in the second phase, which fits its rows too";
    EXPECT_EQ(seed.book().entry(seed.sheet(QStringLiteral("Sales Actual")), 5, 2), QStringLiteral("7"));
}

/** Every cell entry and format of the table's data ranges. */
QStringList rangeCells(BookviewMaster& master)
{
    QStringList out;
    auto& book = master.BookView()->book();
    for (const auto& entry : master.tableRegistry()) {
        for (const QString& range : *entry->dbRanges) {
            // A table may list a range the workbook does not have; skipping it keeps front() below
            // from meeting an empty list. Only the first area of a name is listed.
            if (!book.hasName(range))
                continue;
            const auto area = book.nameAreas(range).front();
            const int sheet = book.sheetIndex(entry->WorksheetName);
            for (int r = area.row1; r <= area.row2; ++r) {
                // Range, row and column are part of the text, so a mismatch shows where it is. The
                // format goes in as a hash, which is enough because both lists to be compared are
                // made in the same run.
                for (int c = area.col1; c <= area.col2; ++c)
                    out << QStringLiteral("%1!%2,%3=%4 #%5")
                               .arg(range)
                               .arg(r)
                               .arg(c)
                               .arg(book.entry(sheet, r, c))
                               .arg(qHash(book.format(sheet, r, c)));
            }
        }
    }
    return out;
}

TEST(TableDataRoundTrip, APlanFromTheSampleEditionLoadsAndSavesBackUnchanged)
{
    // The seed workbook with changed numbers and a role added to the personnel plan writes the plan's blocks.
    SampleMaster source;
    ASSERT_TRUE(source.ok);
    PlanHost host(source.master);
    ASSERT_TRUE(source.master.SetRangeValues(321.0, QStringLiteral("db_sales_units"), 1, 3));
    // FitTableRows changes one range at a time, so both ranges of the personnel plan get their
    // fourth row by hand; the -1 for the second one shows that the first change was not repeated
    // there. The first call answers how many rows are lacking, as a negative number, and the
    // second gets that number as the change to apply.
    for (const char* range : {"db_personnel_pay", "db_personnel_count"}) {
        const QString name = QString::fromLatin1(range);
        const qint32 k = source.master.FitTableRows(name, 4, false, 20);
        ASSERT_EQ(k, -1);
        source.master.FitTableRows(name, k, true, 20);
    }
    ASSERT_TRUE(source.master.SetRangeValues(QStringLiteral("Driver"), QStringLiteral("db_personnel_pay"), 2, 1));
    ASSERT_TRUE(source.master.SetRangeValues(1800.0, QStringLiteral("db_personnel_pay"), 2, 3));
    // Blocks store the results of formulas too, so the book is calculated before it is saved.
    source.master.Recalc();
    source.master.setIsDirty(true);
    // The result is not checked here, because the sample plan lacks items for the actual tables
    // and a save of all tables cannot be complete.
    source.master.SaveTableData();
    ASSERT_FALSE(host.blocksOf(kPersonnel).isEmpty());

    SampleMaster target;
    ASSERT_TRUE(target.ok);
    PlanHost targetHost(target.master);
    // The handlers read the plan member when a signal arrives, so it can still be replaced after
    // they were connected.
    targetHost.plan = host.plan;
    ASSERT_TRUE(target.master.LoadTableData());
    const int personnel = target.sheet(QStringLiteral("Personnel"));
    EXPECT_EQ(target.book().nameAreas(QStringLiteral("db_personnel_pay")).front().rows(), 4);
    EXPECT_EQ(target.book().nameAreas(QStringLiteral("db_personnel_count")).front().rows(), 4)
        << "an insert in one range of the group is repeated in the other";
    // The range begins in row 5, so its second row is sheet row 6, and four rows put the total in
    // row 9 with a sum over C5:C8.
    EXPECT_EQ(target.book().entry(personnel, 6, 1), QStringLiteral("Driver")) << "an inserted row takes its label";
    EXPECT_EQ(target.book().entry(personnel, 9, 3), QStringLiteral("=SUM(C5:C8)+C21")) << "totals cover the fitted range";
    EXPECT_EQ(target.book().value(personnel, 9, 3).number(), source.book().value(personnel, 9, 3).number());
    const QStringList loaded = rangeCells(target.master);
    const QStringList saved = rangeCells(source.master);
    // The sizes are asserted first, because the loop uses one index for both lists.
    ASSERT_EQ(loaded.size(), saved.size());
    for (int i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loaded.at(i), saved.at(i));
    const QString balance = QStringLiteral("Balance Sheet");
    // The two sides are sums of floating-point numbers and need not cancel to exactly 0, hence the
    // tolerance.
    EXPECT_NEAR(target.book().value(target.sheet(balance), 19, 2).number(), 0.0, 1e-6);

    // Nothing changed: nothing is saved.
    const QString before = targetHost.plan.xml();
    EXPECT_TRUE(target.master.SaveTableData());
    // Comparing the whole plan text would also reveal a new stamp without new blocks.
    EXPECT_EQ(targetHost.plan.xml(), before);
    EXPECT_EQ(targetHost.count(QStringLiteral("blocks")), 0);
    // Forced, every table saves the blocks it loaded.
    const QString salesBlocks = targetHost.blocksOf(kSales);
    target.master.setIsDirty(true);
    EXPECT_FALSE(target.master.SaveTableData()) << "the sample plan has no items for the actual tables";
    EXPECT_EQ(targetHost.blocksOf(kSales), salesBlocks);
    // The tables the plan cannot hold are still dirty after the forced save. Their marks are
    // cleared, or the next save would offer them again and return false.
    target.master.setIsDirty(false);
    // A changed cell goes into its own table's item with a new stamp.
    targetHost.events.clear();
    const QString oldStamp = targetHost.stampOf(kCash);
    const QString salesStamp = targetHost.stampOf(kSales);
    ASSERT_TRUE(target.master.SetRangeValues(777.0, QStringLiteral("db_cash_repayment"), 1, 3));
    EXPECT_TRUE(target.master.SaveTableData());
    // The whole log is compared: one table passes through verify, blocks and stamp, in this order,
    // and no other is offered.
    EXPECT_EQ(targetHost.events, (QStringList{u"verify " + kCash, u"blocks " + kCash, u"stamp " + kCash}));
    EXPECT_NE(targetHost.stampOf(kCash), oldStamp);
    EXPECT_EQ(targetHost.stampOf(kSales), salesStamp);
    EXPECT_TRUE(targetHost.blocksOf(kCash).contains(QStringLiteral("<c>777</c>")));
    // Loading again skips the tables whose stamps agree.
    targetHost.events.clear();
    // Were the personnel blocks read again, a repeated insert would show as more than four rows.
    target.master.LoadTableData();
    EXPECT_EQ(target.book().nameAreas(QStringLiteral("db_personnel_pay")).front().rows(), 4);
}

} // namespace

namespace {

// Run by check_libreoffice.sh: a workbook saved after a plan's table data were loaded, and our values of it.
TEST(TableDataRoundTrip, DISABLED_WritesALoadedWorkbookForLibreOffice)
{
    // GoogleTest passes over tests whose names begin with DISABLED_ unless it is told to run them.
    // The output folder comes from the environment, and without it the test ends here.
    const QString folder = qEnvironmentVariable("WXN8_LIBREOFFICE_CHECK_DIR");
    ASSERT_FALSE(folder.isEmpty());
    SampleMaster source;
    ASSERT_TRUE(source.ok);
    PlanHost host(source.master);
    source.master.SetRangeValues(555.0, QStringLiteral("db_sales_units"), 2, 5);
    const qint32 k = source.master.FitTableRows(QStringLiteral("db_profit_expenses"), 5, false, 20);
    source.master.FitTableRows(QStringLiteral("db_profit_expenses"), k, true, 20);
    source.master.setIsDirty(true);
    source.master.SaveTableData();
    SampleMaster target;
    ASSERT_TRUE(target.ok);
    PlanHost targetHost(target.master);
    targetHost.plan = host.plan;
    target.master.LoadTableData();
    // Both outputs come from the same book, so another program's calculation of the saved file can
    // be held against the values written beside it.
    target.master.Save(folder + u"/saved.xlsx");
    seedbook::writeValueTables(target.book(), folder + u"/values");
}

} // namespace

namespace {

TEST(TableDataLoad, LinkedSalesBlocksAreFittedToTheRowsOfTheirInsertGroup)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    keepOnly(seed.master, {kSales});
    auto sales = seed.master.tableRegistry().item(kSales);
    sales->DuplicateInsertCol = 1;
    XmlDocument rules;
    // The id of the rule names the leading range and its text lists, separated by commas, the
    // ranges that follow it. The units block has 3 rows and the other two have 2 each, so both are
    // fitted to 3.
    rules.loadXML(QStringLiteral("<duplicateInsertRules><duplicateInsertRule id=\"db_sales_units\">db_sales_prices,"
                                 "db_sales_costs</duplicateInsertRule></duplicateInsertRules>"));
    sales->objInsertRules = rules.documentElement();
    // Each row holds a label, a formula and its own number, so column 3 later shows which stored
    // row landed where.
    auto rows = [](int n, const QString& label) {
        QString text;
        for (int i = 1; i <= n; ++i)
            text += QStringLiteral("<r><c>%1 %2</c><c>=1+1</c><c>%2</c></r>").arg(label).arg(i);
        return text;
    };
    const QString stored = u"<tableblocks><block id=\"db_sales_units\">" + rows(3, QStringLiteral("Units"))
                           + u"</block><block id=\"db_sales_prices\">" + rows(2, QStringLiteral("Price"))
                           + u"</block><block id=\"db_sales_costs\">" + rows(2, QStringLiteral("Cost"))
                           + u"</block></tableblocks>";
    // The host hands out the element it keeps, so the fitting of the first phase stays for the second.
    const XmlNode kept = element(stored);
    QObject::connect(&seed.master,
                     &BookviewMaster::LoadTableDataBlocks,
                     [&](const QString&, QString& stamp, bool&, XmlNode& blocks) {
                         blocks = kept;
                         stamp = QStringLiteral("S");
                     });
    ASSERT_TRUE(seed.master.LoadTableData());
    auto& book = seed.book();
    for (const char* range : {"db_sales_units", "db_sales_prices", "db_sales_costs"})
        EXPECT_EQ(book.nameAreas(QString::fromLatin1(range)).front().rows(), 3) << range;
    const auto prices = book.nameAreas(QStringLiteral("db_sales_prices")).front();
    const int sheet = seed.sheet(QStringLiteral("Sales Forecast"));
    // The price block gained a copy of its first row: its number reads 0 and its formula leaves the cell alone.
    EXPECT_EQ(book.entry(sheet, prices.row1 + 1, 3), QStringLiteral("0"));
    // The stored second row moved down by one and kept its number: column 3 was stored as 1, 2 and
    // is now written as 1, 0, 2.
    EXPECT_EQ(book.entry(sheet, prices.row1 + 2, 3), QStringLiteral("2"));
}

} // namespace
