/*
 * Exercises the wrapper that ties a plan to its workbook, working on real files copied from
 * samples. Most cases build a BoundPlan, assert that it opened, change something through the
 * wrapper or the plan, and then read the result from the opposite side. What must survive a
 * restart is saved to a temporary file and read by a second binding, while a Recorder on the
 * wrapper's signals notes which tables were asked about and can veto them. The font cases need no
 * plan, because they call static conversions between a format XML string and a QFont.
 */
#include "DocumentTestSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/ComError.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

using namespace documenttest;
using WXN8_Document::WorkbookWrapper;

namespace {

/** Counts the wrapper's load and save questions per table and its progress texts. */
struct Recorder
{
    // The connections capture this without a context object of their own, so a Recorder must stay
    // at one address and no signal may arrive after it is gone. The tests declare it after the
    // wrapper's owner and so destroy it first.
    explicit Recorder(WorkbookWrapper& wrapper)
    {
        // The bool arrives by reference, so the answer written here is what the emitting wrapper
        // reads once the signal returns. The id is noted before the answer, so a vetoed question
        // is recorded too.
        QObject::connect(&wrapper, &WorkbookWrapper::BeforeTableDataLoad, [this](const QString& id, bool& cancel) {
            loads << id;
            cancel = cancelLoads;
        });
        QObject::connect(&wrapper, &WorkbookWrapper::BeforeTableDataSave, [this](const QString& id, bool& cancel) {
            saves << id;
            cancel = cancelSaves;
        });
        // The progress number is ignored and a repeated text is dropped, leaving each distinct
        // text once in the order first seen.
        QObject::connect(&wrapper, &WorkbookWrapper::ProgressBarChange, [this](qint16, const QString& text) {
            if (!texts.contains(text))
                texts << text;
        });
    }

    // Ids are kept in order of asking with repeats included, unlike the texts below.
    QStringList loads;
    QStringList saves;
    QStringList texts;
    // Both flags are read when a signal arrives, so a test can flip them between two calls on the
    // same recorder.
    bool cancelLoads = false;
    bool cancelSaves = false;
};

// Looks the table up in the plan again on each call, so a check made after a save does not rest on
// an item fetched before it.
std::shared_ptr<WXN8_PlanData::TableItem> table(WXN8_PlanData::PlanData& plan, const QString& id)
{
    return plan.Data()->Tables()->Item(id);
}

// The workbook itself is not saved here. The value 321 can therefore reach the second binding only
// through the blocks in the saved plan, which the check before its LoadTableData confirms.
TEST(WorkbookWrapper, ACellChangeSavesBlocksAndAStampThatTheNextOpenLoadsOnce)
{
    QString savedPlan;
    QTemporaryDir keep;
    {
        // The scope ends the first binding before the saved plan is opened again. The path and the
        // temporary folder are declared outside it because the second half still needs them.
        BoundPlan bound;
        ASSERT_TRUE(bound.opened);
        Recorder recorder(bound.wrapper);
        EXPECT_TRUE(bound.wrapper.LoadTableData());
        EXPECT_TRUE(recorder.loads.isEmpty()) << "the sample plan's tables hold no blocks yet";
        ASSERT_TRUE(bound.wrapper.SetRangeValues(321.0, QStringLiteral("db_sales_units"), 1, 3));
        EXPECT_TRUE(bound.wrapper.IsTableDirty(kSales));
        // The stamp is copied out as text before the save, since the save gives the table a new
        // one.
        const QString before = table(bound.plan, kSales)->LastSavedID().toString();
        EXPECT_TRUE(bound.wrapper.SaveTableData());
        EXPECT_TRUE(recorder.saves.contains(kSales));
        EXPECT_FALSE(recorder.saves.contains(kCash)) << "a table without changes is not saved";
        const auto sales = table(bound.plan, kSales);
        EXPECT_NE(sales->LastSavedID().toString(), before);
        // The comparison above would also accept a stamp that had merely been cut short; the
        // length check rules that out.
        EXPECT_EQ(sales->LastSavedID().toString().size(), 32);
        EXPECT_FALSE(sales->XMLObject().selectSingleNode(QStringLiteral("tableblocks")).isNull());
        // The unchanged table gets no blocks, which is why the reopened plan later asks nothing
        // about it.
        EXPECT_TRUE(table(bound.plan, kCash)->XMLObject().selectSingleNode(QStringLiteral("tableblocks")).isNull());
        EXPECT_TRUE(recorder.texts.contains(QStringLiteral("saving tables")));
        savedPlan = keep.filePath(QStringLiteral("saved.sbp"));
        bound.plan.SavePlan(savedPlan);
    }
    BoundPlan reopened(savedPlan);
    ASSERT_TRUE(reopened.opened);
    Recorder recorder(reopened.wrapper);
    auto* master = reopened.wrapper.BookViewMaster();
    // Shows that the sample workbook does not happen to hold 321 already, without which the check
    // after the load would prove nothing.
    EXPECT_NE(master->GetRangeValues(QStringLiteral("db_sales_units"), 1, 3, true).toDouble(), 321.0);
    EXPECT_TRUE(reopened.wrapper.LoadTableData());
    EXPECT_EQ(master->GetRangeValues(QStringLiteral("db_sales_units"), 1, 3, true).toDouble(), 321.0);
    EXPECT_TRUE(recorder.loads.contains(kSales));
    EXPECT_FALSE(recorder.loads.contains(kCash));
    EXPECT_TRUE(recorder.texts.contains(QStringLiteral("loading tables")));
    // Emptied so that an entry after the second load could only come from that load.
    recorder.loads.clear();
    EXPECT_TRUE(reopened.wrapper.LoadTableData());
    EXPECT_TRUE(recorder.loads.isEmpty()) << "a table whose stamp the workbook holds is not loaded again";
}

// A veto must stop the transfer in either direction: first from workbook to plan, then from plan
// to workbook.
TEST(WorkbookWrapper, CancelledLoadsAndSavesLeaveThePlanAlone)
{
    QTemporaryDir keep;
    const QString savedPlan = keep.filePath(QStringLiteral("saved.sbp"));
    {
        BoundPlan bound;
        ASSERT_TRUE(bound.opened);
        Recorder recorder(bound.wrapper);
        recorder.cancelSaves = true;
        ASSERT_TRUE(bound.wrapper.SetRangeValues(5.0, QStringLiteral("db_sales_units"), 1, 3));
        const QString stamp = table(bound.plan, kSales)->LastSavedID().toString();
        // The result of the vetoed save is deliberately not checked; what counts is that the stamp
        // and the missing blocks stay as they were.
        bound.wrapper.SaveTableData();
        EXPECT_EQ(table(bound.plan, kSales)->LastSavedID().toString(), stamp);
        EXPECT_TRUE(table(bound.plan, kSales)->XMLObject().selectSingleNode(QStringLiteral("tableblocks")).isNull());
        // The edit is still pending after the veto, so the same change is stored by this second
        // save. That gives the reopened plan blocks to ask about.
        recorder.cancelSaves = false;
        EXPECT_TRUE(bound.wrapper.SaveTableData());
        bound.plan.SavePlan(savedPlan);
    }
    BoundPlan reopened(savedPlan);
    ASSERT_TRUE(reopened.opened);
    Recorder recorder(reopened.wrapper);
    recorder.cancelLoads = true;
    reopened.wrapper.LoadTableData();
    // Without this check the next one would also pass if no load had been attempted at all.
    EXPECT_TRUE(recorder.loads.contains(kSales));
    EXPECT_NE(reopened.wrapper.GetRangeValues(QStringLiteral("db_sales_units"), 1, 3).toDouble(), 5.0);
}

// A pass compares the plan's settings with those kept from the pass before. Overwriting a cell
// with a marker makes the difference visible: the marker survives when the setting is skipped and
// vanishes when it is written.
TEST(WorkbookWrapper, OnlyChangedPlanSettingsAreWrittenAndAddedOnesForceAFullPass)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    auto settings = bound.plan.Data()->PlanSettings();
    bound.wrapper.UpdatePlanSettingRanges();
    // Asserted rather than expected because the next line dereferences the optional.
    ASSERT_TRUE(bound.wrapper.PlanSettings().has_value());
    EXPECT_EQ(bound.wrapper.PlanSettings()->size(), settings->Count());
    EXPECT_EQ(bound.wrapper.GetRangeValues(QStringLiteral("IS_CompanyName"), 1, 1).toString(),
              settings->Item(QStringLiteral("CompanyName"))->Value().toString());

    // A cell changed behind the plan's back shows what a pass writes.
    ASSERT_TRUE(bound.wrapper.SetRangeValues(QStringLiteral("marker"), QStringLiteral("IS_CompanyName"), 1, 1));
    bound.wrapper.UpdatePlanSettingRanges();
    EXPECT_EQ(bound.wrapper.GetRangeValues(QStringLiteral("IS_CompanyName"), 1, 1).toString(),
              QStringLiteral("marker"))
        << "an unchanged setting is not written again";

    // Adding under a name that exists changes that setting's value, so this pass has one changed
    // setting to write.
    settings->Add(QStringLiteral("CompanyName"), QStringLiteral("Quay Bakers"));
    bound.wrapper.UpdatePlanSettingRanges();
    EXPECT_EQ(bound.wrapper.GetRangeValues(QStringLiteral("IS_CompanyName"), 1, 1).toString(),
              QStringLiteral("Quay Bakers"));

    // CompanyName itself is unchanged from here on. If its cell turns from the marker back to
    // "Quay Bakers", the new setting below must have caused a full pass.
    ASSERT_TRUE(bound.wrapper.SetRangeValues(QStringLiteral("marker"), QStringLiteral("IS_CompanyName"), 1, 1));
    settings->Add(QStringLiteral("BrandNewSetting"), 1);
    bound.wrapper.UpdatePlanSettingRanges();
    EXPECT_EQ(bound.wrapper.GetRangeValues(QStringLiteral("IS_CompanyName"), 1, 1).toString(),
              QStringLiteral("Quay Bakers"))
        << "an added setting makes the pass write every setting";
}

// The seed plan with its "main" and "brief" outlines, switched by the plan setting "OutlineType".
TEST(WorkbookWrapper, AfterTheOutlineSwitchesSettingChangesStillReachTheWorkbook)
{
    BoundPlan bound(kSeedPlan, kSeedWorkbook);
    ASSERT_TRUE(bound.opened);
    bound.wrapper.LoadTableData();
    auto settings = bound.plan.Data()->PlanSettings();
    const auto before = bound.plan.Outline();
    // Changing this setting makes the plan hand out a different outline, so the wrapper has to
    // follow the new one and forget the settings it kept.
    settings->Add(QStringLiteral("OutlineType"), QStringLiteral("brief"));
    const auto after = bound.plan.Outline();
    // With the same outline before and after, the rest would say nothing about following a switch.
    ASSERT_NE(after, before);
    EXPECT_FALSE(bound.wrapper.PlanSettings().has_value()) << "the next pass writes every setting";

    settings->Add(QStringLiteral("CompanyName"), QStringLiteral("Brief Bakers"));
    // No settings pass is called directly. The refresh of the new outline has to bring it about,
    // which fails if the wrapper still listens to the old outline alone.
    after->RefreshOptimized();
    EXPECT_EQ(bound.wrapper.GetRangeValues(QStringLiteral("IS_CompanyName"), 1, 1).toString(),
              QStringLiteral("Brief Bakers"));
}

// A real outline switch discards the kept settings, as the test above shows. The same kind of
// notice spelled in lower case must not, and a table change must not report the selection again.
TEST(WorkbookWrapper, OnlyTheExactOutlineNoticeIsFollowed)
{
    BoundPlan bound(kSeedPlan, kSeedWorkbook);
    ASSERT_TRUE(bound.opened);
    // Fills the kept settings first, so that a wrongly followed notice would have something to
    // discard.
    bound.wrapper.UpdatePlanSettingRanges();
    QStringList shown;
    QObject::connect(&bound.wrapper, &WorkbookWrapper::SelectedItemChange, [&](const QString& key) { shown << key; });
    bound.wrapper.setItem(kSales);
    std::shared_ptr<QObject> none;
    bound.plan.ForceEvent(QStringLiteral("curroutlinechange"), none);
    EXPECT_TRUE(bound.wrapper.PlanSettings().has_value());
    bound.plan.ForceEvent(QStringLiteral("TableItemChanged"), none);
    // The single entry comes from setItem itself; neither forced notice may add another.
    EXPECT_EQ(shown, QStringList({kSales}));
}

// The symbol is taken from the workbook instead of being written here, so the first pass compares
// equal whatever the sample uses. The second half relies on that symbol not being the euro sign.
TEST(WorkbookWrapper, ADifferentCurrencySymbolInThePlanIsNoticed)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    const QString inBook = bound.wrapper.GetRangeValues(QStringLiteral("ps_currencysymbol"), 1, 1).toString();
    ASSERT_FALSE(inBook.isEmpty());
    bound.plan.Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, QStringLiteral("currencysymbol"), inBook);
    bound.wrapper.UpdatePlanSettingRanges();
    EXPECT_FALSE(bound.wrapper.currencyChanged());
    bound.plan.Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, QStringLiteral("currencysymbol"), QString::fromUtf8("\u20ac"));
    bound.wrapper.UpdatePlanSettingRanges();
    EXPECT_TRUE(bound.wrapper.currencyChanged());
}

// The string passed to NewSheet works both ways: it goes in as the title and comes back holding
// the new table's XML, from whose root element the id is read.
TEST(WorkbookWrapper, NewSheetAddsATitledTableAndHandsBackItsXml)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    const qint32 before = bound.plan.Data()->Tables()->Count();
    QString name = QStringLiteral("Loan Schedule");
    bound.wrapper.NewSheet(name);
    EXPECT_EQ(bound.plan.Data()->Tables()->Count(), before + 1);
    platform::xml::XmlDocument xml;
    ASSERT_TRUE(xml.loadXML(name)) << name.toStdString();
    const QString id = xml.documentElement().attribute(QStringLiteral("id"));
    EXPECT_EQ(table(bound.plan, id)->Title(), QStringLiteral("Loan Schedule"));
    // The new table also becomes the wrapper's current item.
    EXPECT_EQ(bound.wrapper.Item(), id);
}

TEST(WorkbookWrapper, UserTablesAreRegisteredAndAMissingWorkbookFailsTheBinding)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    auto tables = bound.plan.Data()->Tables();
    auto mine = tables->Add(QString(), QString(), QString(), false);
    mine->setTitle(QStringLiteral("Loans"));
    mine->setIsAddedByUser(true);
    // The title and the user flag are set on the item and then handed to the collection, before
    // the second wrapper binds and looks for user tables.
    tables->Save(mine);
    // The first wrapper was bound before the table existed, so a second one binds to the same
    // workbook path and plan to register it.
    WorkbookWrapper second;
    ASSERT_TRUE(second.InitBookviewMaster(bound.bookPath, &bound.plan));
    EXPECT_NE(second.BookViewMaster()->GetDBRangesCollection(mine->ID()), nullptr);
    // Registering the user's table must leave the template tables with their ranges.
    EXPECT_EQ(second.BookViewMaster()->GetDBRangesCollection(kSales)->count() > 0, true);

    WorkbookWrapper missing;
    EXPECT_FALSE(missing.InitBookviewMaster(bound.dir.filePath(QStringLiteral("none.xlsx")), &bound.plan));
    // After a failed binding the wrapper must still accept a close, hand out no master and answer
    // a load with false.
    missing.CloseWorkbook();
    EXPECT_EQ(missing.BookViewMaster(), nullptr);
    EXPECT_FALSE(missing.LoadTableData());
}

TEST(WorkbookWrapper, SaveWritesToTheWorkbookPathAndReportsAFailedWrite)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    ASSERT_TRUE(bound.wrapper.SetRangeValues(42.0, QStringLiteral("db_sales_units"), 1, 3));
    bound.wrapper.Save();
    // A separate master reads the file from disk, so 42 here comes from what was written and not
    // from the first wrapper's memory.
    WXN8_Workbook::BookviewMaster check;
    ASSERT_TRUE(check.Init(bound.bookPath));
    EXPECT_EQ(check.GetRangeValues(QStringLiteral("db_sales_units"), 1, 3, true).toDouble(), 42.0);
    EXPECT_THROW(bound.wrapper.Save(QStringLiteral("/nonexistent-folder/plan.xlsx")), com::ComError);
}

} // namespace

namespace {

// A case with a null family or a size of 0 makes no demand on that property, whereas both flags
// are compared in each case. The XML text also serves to name the case.
struct FontCase
{
    const char* xml;
    const char* family;
    double size;
    bool bold;
    bool italic;
};

// GoogleTest finds this overload by argument type and uses it to describe a parameter; without it
// the struct would be printed as raw bytes.
void PrintTo(const FontCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.xml);
}

class FontDescription : public testing::TestWithParam<FontCase>
{
};

TEST_P(FontDescription, ReadsNameSizeAndFlagsSkippingWhatDoesNotConvert)
{
    const FontCase& c = GetParam();
    const QFont font = WorkbookWrapper::FontFromFormatXML(QString::fromUtf8(c.xml));
    // For text that is no XML the result is a default font, whose family and size depend on the
    // machine, so only its flags can be checked.
    if (c.family) {
        EXPECT_EQ(font.family(), QString::fromUtf8(c.family));
    }
    if (c.size > 0) {
        EXPECT_EQ(font.pointSizeF(), c.size);
    }
    EXPECT_EQ(font.bold(), c.bold);
    EXPECT_EQ(font.italic(), c.italic);
}

using testsupport::PrintTo;
// "True" and "-1" both switch a flag on. The word "maybe" leaves bold off while the name and the
// size of 9 are still read.
INSTANTIATE_TEST_SUITE_P(
    WorkbookWrapper,
    FontDescription,
    testing::Values(
        FontCase{"<fontformat name=\"Arial\" ptsize=\"9\"/>", "Arial", 9, false, false},
        FontCase{"<fontformat name=\"Arial\" ptsize=\"9\" bold=\"True\" italic=\"-1\"/>", "Arial", 9, true, true},
        FontCase{"<fontformat name=\"Arial\" ptsize=\"9\" bold=\"maybe\"/>", "Arial", 9, false, false},
        FontCase{"not xml", nullptr, 0, false, false}),
    testsupport::NameFrom<&FontCase::xml>{});

TEST(WorkbookWrapper, FontFormatXmlStaysWellFormedForAnyFontName)
{
    // The name holds an ampersand, double quotes and angle brackets, which would break the
    // attribute if written unescaped. Reading the name back unchanged shows that writing and
    // reading agree on the escaping.
    const QString xml = WorkbookWrapper::FontFormatXML(QStringLiteral("R&D \"Sans\" <x>"), 9);
    const QFont font = WorkbookWrapper::FontFromFormatXML(xml);
    EXPECT_EQ(font.family(), QStringLiteral("R&D \"Sans\" <x>"));
    EXPECT_EQ(font.pointSize(), 9);
    // Pins the exact text: a plain name stays as it is, and no bold or italic attribute is
    // written.
    EXPECT_EQ(WorkbookWrapper::FontFormatXML(QStringLiteral("Arial"), 10),
              QStringLiteral("<fontformat name=\"Arial\" ptsize=\"10\"/>"));
}

TEST(WorkbookWrapper, ViewSettingsAreStoredWithTheirDefaultOnFirstRead)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    // Cleared so that only the read below could mark the plan as changed.
    bound.plan.Data()->setIsDirty(false);
    EXPECT_EQ(bound.wrapper.GetChartSetting(QStringLiteral("show3d"), true).toBool(), true);
    EXPECT_FALSE(bound.plan.Data()->IsDirty()) << "a default stored on first read is no change to save";
    const auto stored = bound.plan.Data()->OtherSettings()->Item(WXN8_PlanData::prefCharts, QStringLiteral("show3d"));
    ASSERT_NE(stored, nullptr);
    // Stored as false but asked for with a default of true: the stored value must win.
    bound.plan.Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, QStringLiteral("showgridlines"), false);
    EXPECT_EQ(bound.wrapper.GetTableSetting(QStringLiteral("showgridlines"), true).toBool(), false);
}

// A plan kept in a word-processor document keeps no view settings: each reads as its default, as in a plan file that
// has none yet (charts in three dimensions, the table font's size).
TEST(WorkbookWrapper, APlanThatKeepsNoViewSettingsReadsTheirDefaults)
{
    // Declared before the wrapper so that the folder with the workbook copy is removed only after
    // the wrapper is gone.
    QTemporaryDir dir;
    WXN8_PlanData::PlanData plan;
    // There is no plan file here. The document object handed over decides the kind of storage,
    // which the next line confirms before anything rests on it.
    plan.setDocument(QVariant::fromValue(std::make_shared<platform::wordproc::WordDocument>()));
    ASSERT_EQ(plan.PlanDataStorage(), QStringLiteral("WXNWordDoc"));
    WorkbookWrapper wrapper;
    ASSERT_TRUE(wrapper.InitBookviewMaster(copyInto(dir, kSampleWorkbook, QStringLiteral("plan.xlsx")), &plan));
    EXPECT_EQ(wrapper.GetChartSetting(QStringLiteral("charts3D"), true), QVariant(true));
    EXPECT_EQ(wrapper.GetTableSetting(QStringLiteral("fontsize"), 8), QVariant(8));
}

// Changes reported by the spreadsheet are written to the plan's table and passed on to the holder,
// even for a table the plan lacks. A holder can also veto a save asked for by a button.
TEST(WorkbookWrapper, TitleAndPrintRangeChangesFollowIntoThePlanAndReachTheHolder)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    QStringList told;
    QObject::connect(&bound.wrapper, &WorkbookWrapper::TableItemChanged,
                     [&](const QString& key, const QString& prop, const QVariant&) { told << key + u' ' + prop; });
    bound.wrapper.SpreadsheetItemChanged(kSales, QStringLiteral("title"), QStringLiteral("Sales by Month"));
    EXPECT_EQ(table(bound.plan, kSales)->Title(), QStringLiteral("Sales by Month"));
    bound.wrapper.SpreadsheetItemChanged(kSales, QStringLiteral("printrange"), QStringLiteral("A1:D9"));
    EXPECT_EQ(table(bound.plan, kSales)->PrintRange(), QStringLiteral("A1:D9"));
    bound.wrapper.SpreadsheetItemChanged(QStringLiteral("missing"), QStringLiteral("title"), QStringLiteral("X"));
    EXPECT_EQ(told.size(), 3) << "a missing table is no error: the holder is told all the same";

    // Starts as true so that the false checked below must have been written by the call.
    bool qualified = true;
    bound.wrapper.TableQualified(QStringLiteral("missing"), qualified);
    EXPECT_FALSE(qualified);

    int asked = 0;
    QObject::connect(&bound.wrapper, &WorkbookWrapper::SpreadsheetButtonClickedEvent,
                     [&](const QString&, bool& cancel) {
                         // Counting the questions tells a veto that was heard from a save that was
                         // never put to the holder.
                         ++asked;
                         cancel = true;
                     });
    ASSERT_TRUE(bound.wrapper.SetRangeValues(55.0, QStringLiteral("db_sales_units"), 1, 3));
    bool cancel = false;
    bound.wrapper.SpreadsheetButtonClicked(QStringLiteral("FORCE_WORKBOOK_SAVE"), cancel);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(bound.wrapper.IsTableDirty(kSales)) << "a cancelled save stores nothing";
}

} // namespace
