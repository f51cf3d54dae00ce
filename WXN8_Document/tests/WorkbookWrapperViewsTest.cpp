// The table editor bound to a plan's workbook through the wrapper, on the sample plan and the seed workbook.
#include "DocumentTestSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtWidgets/QTabBar>

#include <functional>

using namespace documenttest;
using namespace Qt::StringLiterals;
using WXN8_Document::WorkbookWrapper;
using WXN8_Workbook::Spreadsheet;

namespace {

const QString kWorkbookWrapperViewsProfit = u"20000000000000000000000000001000"_s;
const QString kSalesActual = u"21000000000000000000000000000400"_s;

/** The sample plan bound to the seed workbook, with the table editor bound through the wrapper. */
struct BoundEditor
{
    // The hooks are shared by the whole process. Answering Ok to each message keeps a test from
    // waiting on a box that nobody will close.
    BoundEditor()
    {
        WXN8_Workbook::EditorHooks::current().message = [](const WXN8_Workbook::EditorMessage&) {
            return WXN8_Workbook::EditorAnswer::Ok;
        };
        editor.resize(800, 400);
    }
    // The hooks are reset before the members are destroyed, so the editor and the plan go down
    // without the canned answer.
    ~BoundEditor() { WXN8_Workbook::EditorHooks::reset(); }

    // Kept apart from the constructor so that a test can first change plan settings or the view
    // mode. A failed assertion returns from this method only, and the calling test runs on.
    void bind()
    {
        ASSERT_TRUE(bound.opened);
        bound.plan.Outline()->Refresh(); // as the plan document does when it opens a plan
        bound.wrapper.InitSpreadsheet(&editor);
    }
    WXN8_PlanData::PlanData& plan() { return bound.plan; }
    WorkbookWrapper& wrapper() { return bound.wrapper; }
    platform::sheet::Book& book() { return bound.wrapper.BookViewMaster()->BookView()->book(); }
    int sheet(const QString& name) { return book().sheetIndex(name); }
    // Gives an empty variant when the plan has no such setting, which keeps a missing setting
    // apart from one stored as false.
    QVariant tableSetting(const QString& name)
    {
        const auto setting = plan().Data()->OtherSettings()->Item(WXN8_PlanData::prefTables, name);
        return setting ? setting->Value() : QVariant();
    }
    // Returns the keys of the toolbar's title entries in list order, so tests can check positions
    // as well as presence.
    QStringList titleList()
    {
        QStringList ids;
        for (const auto& entry : editor.Toolbars()->item(u"Title"_s).subItems().items())
            ids << entry->key();
        return ids;
    }

    // Members are destroyed in reverse order: the editor goes first, while the workbook and the
    // wrapper it was bound to still exist.
    BoundPlan bound;
    Spreadsheet editor;
};

// Two settings are put in the plan before binding and must be obeyed. The others are filled in
// with their defaults without marking the plan as changed.
TEST(WorkbookWrapperViews, BindingAppliesThePlansTableSettingsAndLeavesThePlanClean)
{
    BoundEditor e;
    ASSERT_TRUE(e.bound.opened);
    e.plan().Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, u"showrowheading"_s, false);
    e.plan().Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, u"lockcolumnheaders"_s, false);
    // The two additions above are real changes. Clearing the flag after them leaves binding as the
    // only possible cause of a dirty plan.
    e.plan().Data()->setIsDirty(false);
    e.bind();
    EXPECT_FALSE(e.plan().Data()->IsDirty()) << "settings added with their defaults are no change of the plan";
    EXPECT_EQ(e.tableSetting(u"showgridlines"_s), QVariant(true));
    EXPECT_EQ(e.tableSetting(u"showcolheading"_s), QVariant(true));
    EXPECT_FALSE(e.editor.LockColumnHeaders());
    // The test sets nothing for row labels, so their false can only follow from the column header
    // setting.
    EXPECT_FALSE(e.editor.LockRowLabels()) << "row labels follow the column headers";
    EXPECT_FALSE(e.editor.Workbook()->showRowHeadings());
    EXPECT_TRUE(e.editor.Workbook()->showColumnHeadings());
    EXPECT_EQ(e.wrapper().Spreadsheet(), &e.editor);
}

TEST(WorkbookWrapperViews, TheTitleListHoldsThePlansTablesThatTheWorkbookDefines)
{
    BoundEditor e;
    e.bind();
    e.wrapper().LoadTableTitles();
    const QStringList titles = e.titleList();
    EXPECT_TRUE(titles.contains(kSales));
    EXPECT_TRUE(titles.contains(kWorkbookWrapperViewsProfit));
    EXPECT_FALSE(titles.contains(u"20000000000000000000000000000600"_s))
        << "the bookkeeping table is listed only for books kept in an accounting program";
    EXPECT_FALSE(titles.contains(kSalesActual)) << "the plan has no actual table";
    EXPECT_EQ(titles.value(0), u"20000000000000000000000000000100"_s);

    // A plan table that the workbook lacks is left out.
    auto more = std::make_shared<WXN8_Workbook::TableTitles>();
    const QString lacking = u"20000000000000000000000000009900"_s;
    // The list is made by hand and given to the editor directly, so it is the editor's own filter
    // that is tested: two titles go in, and only the one the workbook defines comes out.
    more->add({kSales, u"Sales Forecast"_s, false, QString()}, kSales);
    more->add({lacking, u"Loans"_s, false, QString()}, lacking);
    e.editor.LoadTitles(more);
    EXPECT_EQ(e.titleList(), QStringList{kSales});
}

TEST(WorkbookWrapperViews, AnItemIsShownInTheTableViewAndNoneClearsIt)
{
    BoundEditor e;
    e.bind();
    e.wrapper().setItem(kSales);
    EXPECT_EQ(e.editor.CurrentID(), kSales);
    EXPECT_EQ(e.wrapper().Item(), kSales);
    // Clearing in between also makes sure that the id checked last comes from setItemObject, which
    // takes the table item itself instead of its key.
    e.wrapper().setItem(QString());
    EXPECT_EQ(e.editor.CurrentID(), QString());
    e.wrapper().setItemObject(e.plan().Data()->Tables()->Item(kWorkbookWrapperViewsProfit));
    EXPECT_EQ(e.editor.CurrentID(), kWorkbookWrapperViewsProfit);
}

TEST(WorkbookWrapperViews, ATableChosenInTheEditorIsShownAndReportedToTheHolder)
{
    BoundEditor e;
    e.bind();
    e.wrapper().setItem(kSales);
    QStringList reported;
    // Connected after the first setItem, so the list starts with the choices made in the editor.
    QObject::connect(&e.wrapper(), &WorkbookWrapper::SelectedItemChange, [&](const QString& id) { reported << id; });
    // Emitting the editor's own signal stands for a user picking a table from the list.
    emit e.editor.SelectedItemChange(kWorkbookWrapperViewsProfit);
    EXPECT_EQ(e.editor.CurrentID(), kWorkbookWrapperViewsProfit);
    // The holder hears of an unknown key just as of a known one; only the view differs, since it
    // ends up empty.
    emit e.editor.SelectedItemChange(u"nosuchtable"_s);
    EXPECT_EQ(reported, QStringList({kWorkbookWrapperViewsProfit, u"nosuchtable"_s}));
    EXPECT_EQ(e.editor.CurrentID(), QString()) << "a key the plan lacks clears the table view";
}

TEST(WorkbookWrapperViews, FamilyTabsAreOfferedOnlyForTablesInThePlansOutline)
{
    BoundEditor e;
    // The view mode allows both extra tabs, so their absence below must come from the plan's
    // outline and not from the mode. It is set before binding so that it already applies when the
    // table is shown.
    e.editor.setViewMode(WXN8_Workbook::tcvActual | WXN8_Workbook::tcvVariance);
    e.bind();
    e.wrapper().setItem(kSales);
    EXPECT_FALSE(e.editor.tabStrip()->isTabVisible(WXN8_Workbook::tcActual));
    EXPECT_FALSE(e.editor.tabStrip()->isTabVisible(WXN8_Workbook::tcVariance));
    EXPECT_TRUE(e.editor.tabStrip()->isTabVisible(WXN8_Workbook::tcPlanned));
}

TEST(WorkbookWrapperViews, AnOutlineRefreshShowsTheTableAgainAndIsNoEdit)
{
    // Each round builds a fresh editor, once without and once with an edit, because a refresh must
    // neither invent a change nor lose one.
    for (const bool edited : {false, true}) {
        BoundEditor e;
        e.bind();
        e.wrapper().setItem(kSales);
        if (edited)
            e.editor.Workbook()->view().setNumberRC(5, 3, 1111);
        // Sets the flag explicitly either way: in the round without an edit it removes whatever
        // binding and showing the table left behind.
        e.book().setModified(edited);
        e.plan().Outline()->Refresh();
        EXPECT_EQ(e.editor.CurrentID(), kSales);
        EXPECT_EQ(e.editor.IsDirty(), edited);
        // The editor and the wrapper must agree on whether the table has changed.
        EXPECT_EQ(e.wrapper().IsTableDirty(kSales), edited);
    }
}

TEST(WorkbookWrapperViews, AHolderThatPutsTheRefreshOffLeavesItForTheNextShow)
{
    BoundEditor e;
    e.bind();
    e.wrapper().setItem(kSales);
    // Stays connected to the end of the test and vetoes each automatic refresh.
    QObject::connect(&e.wrapper(), &WorkbookWrapper::AutoRefreshTable, [](bool& cancel) { cancel = true; });
    // Loading a table again yields a different definition, so comparing with this one tells
    // whether a load took place.
    const auto before = e.editor.definition(kSales);
    e.plan().Outline()->Refresh();
    EXPECT_EQ(e.editor.definition(kSales), before) << "not loaded again while put off";
    // The veto is still in place, yet this explicit call brings the table up to date.
    e.wrapper().RefreshSpreadsheet(false);
    EXPECT_NE(e.editor.definition(kSales), before);
    EXPECT_EQ(e.editor.CurrentID(), kSales);
}

/** A sheet of a spreadsheet file taken in as a new table while the table view is hidden or shown. */
class WorkbookWrapperImportedSheet : public testing::TestWithParam<bool>
{
};

// Runs the same import twice, with the automatic refresh vetoed and allowed. Either way the plan,
// the outline, the wrapper and the editor must end up agreeing on the new table.
TEST_P(WorkbookWrapperImportedSheet, TheNewTableIsInTheOutlineAndShownWithTheSheetsCells)
{
    const bool viewHidden = GetParam();
    BoundEditor e;
    e.bind();
    e.wrapper().setItem(kSales);
    QObject::connect(&e.wrapper(), &WorkbookWrapper::AutoRefreshTable, [&](bool& cancel) { cancel = viewHidden; });
    WXN8_Workbook::BookviewMaster& master = *e.wrapper().BookViewMaster();
    // The file has to be opened first, since the import that follows takes a sheet by name from it
    // and returns the id of the new table.
    ASSERT_TRUE(master
                    .Execute(u"open_excel_workbook"_s,
                             {QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/libreoffice-made.xlsx")})
                    .toBool());
    const QString id = master.Execute(u"import_excel_sheet"_s, {u"Inputs"_s}).toString();
    ASSERT_FALSE(id.isEmpty());

    EXPECT_NE(e.plan().Outline()->QualifiedItems()->Item(id), nullptr) << "the outline knows the new table";
    EXPECT_EQ(e.editor.CurrentID(), id);
    EXPECT_EQ(e.wrapper().Item(), id);
    const int sheet = e.sheet(u"Inputs"_s);
    ASSERT_GT(sheet, 0);
    const platform::sheet::View& shown = e.editor.Workbook()->view();
    EXPECT_EQ(shown.CurrentSheet(), sheet);
    // The grid's limits must reach the last used row and column, or some of the imported cells
    // could not be reached in the view.
    EXPECT_GE(shown.MaxRow(), e.book().lastUsedRow(sheet));
    EXPECT_GE(shown.MaxCol(), e.book().lastUsedColumn(sheet));
    // The fixture's cell at row 2, column 2 shows 40, a figure the publishing test below looks for
    // as well.
    EXPECT_EQ(shown.FormattedTextRC(2, 2), u"40"_s);
    // The grid must be visible even in the run where the refresh was put off.
    EXPECT_FALSE(e.editor.Workbook()->isHidden());
}

// Names the two runs by what the parameter means: true gives Hidden, false gives Shown.
INSTANTIATE_TEST_SUITE_P(View, WorkbookWrapperImportedSheet, testing::Values(true, false), [](const auto& info) {
    return std::string(info.param ? "Hidden" : "Shown");
});

/**
 * Stands in for the publishing pipeline, which is not built yet: it asks the plan for its publish XML as that
 * pipeline does and keeps what it was given.
 */
struct RecordingPublisher
{
    void publish(WXN8_PlanData::PlanData& plan) { received = plan.Outline()->Serialize(); }
    // Returns the XML of the first element carrying the id, whatever its tag. Text that does not
    // parse and an id that is not found both give an empty string, so a check for content fails
    // plainly.
    QString tableContent(const QString& id) const
    {
        platform::xml::XmlDocument document;
        // The outline's text is wrapped in a root element of our own because XML needs exactly one
        // root, which a serialized outline need not have.
        if (!document.loadXML(u"<publish>"_s + received + u"</publish>"_s))
            return QString();
        const auto nodes = document.documentElement().selectNodes(u"//*[@id]"_s);
        // The id is compared here instead of being built into the XPath expression, which spares
        // quoting it.
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (nodes.item(i).attribute(u"id"_s) == id)
                return nodes.item(i).xml();
        }
        return QString();
    }
    QString received;
};

TEST(WorkbookWrapperViews, PublishingATableGivesTheWorkbooksCurrentValues)
{
    BoundEditor e;
    e.bind();
    // A different table is on show, so publishing the sales table has to work without it being
    // displayed and must not switch the view.
    e.wrapper().setItem(kWorkbookWrapperViewsProfit);
    const int sales = e.sheet(u"Sales Forecast"_s);
    e.book().setValue(sales, 5, 3, platform::sheet::Value::fromNumber(4321));
    // Brings the formulas up to date before the year's total is read back for comparison.
    e.book().recalc();

    RecordingPublisher publisher;
    publisher.publish(e.plan());
    const QString table = publisher.tableContent(kSales);
    EXPECT_TRUE(table.contains(u"annual"_s)) << table.toStdString();
    // The number 4321 is published as the cell displays it, with a thousands separator.
    EXPECT_TRUE(table.contains(u"4,321"_s)) << "the edited month";
    // Taken from the workbook as formatted text, so the test need not know the sum of the other
    // months.
    const QString yearTotal = e.book().formattedText(sales, 5, 15);
    EXPECT_TRUE(table.contains(yearTotal)) << yearTotal.toStdString();
    EXPECT_EQ(e.editor.CurrentID(), kWorkbookWrapperViewsProfit) << "publishing leaves the shown table";
}

// Printing and exporting refresh the workbook first; a table the plan added keeps the view they read it through.
TEST(WorkbookWrapperViews, AnAddedTableIsPublishedWithItsCellsAfterTheWorkbookIsRefreshed)
{
    BoundEditor e;
    e.bind();
    WXN8_Workbook::BookviewMaster& master = *e.wrapper().BookViewMaster();
    ASSERT_TRUE(
        master
            .Execute(u"open_excel_workbook"_s,
                     {QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/libreoffice-made.xlsx")})
            .toBool());
    const QString id = master.Execute(u"import_excel_sheet"_s, {u"Inputs"_s}).toString();
    ASSERT_FALSE(id.isEmpty());
    // The import left the new table on show. Moving away first means its content has to be
    // published while another table is displayed.
    e.wrapper().setItem(kWorkbookWrapperViewsProfit);

    e.wrapper().Refresh();
    // A null object here would mean that the added table lost its view when the workbook was
    // refreshed.
    EXPECT_NE(e.editor.Execute(u"initforpublishing"_s, id).value<QObject*>(), nullptr);
    RecordingPublisher publisher;
    publisher.publish(e.plan());
    // Matching the brackets as well makes 40 the whole content of an element, so that a longer
    // number such as 140 would not do.
    EXPECT_TRUE(publisher.tableContent(id).contains(u">40<"_s)) << publisher.tableContent(id).toStdString();
}

TEST(WorkbookWrapperViews, APublishStyleIsUsedForThePublishedTableAndPutBackAfterwards)
{
    BoundEditor e;
    e.bind();
    auto* master = e.wrapper().BookViewMaster();
    // The style is serialized before and after, so any trace left by the table's own publish style
    // shows up as a difference.
    const QVariant style = master->Execute(u"serializedtablestyleitem"_s, {});
    auto item = e.plan().Data()->Tables()->Item(kSales);
    item->setPublishStyle(2);
    e.plan().Data()->Tables()->Save(item);
    // Publishing fills this list in place: index 1 receives the annual table and index 2 the
    // monthly one.
    QVariant parts = QVariantList{QString(), QString(), QString()};
    e.wrapper().SerializePublishTable(kSales, parts, 0);
    EXPECT_FALSE(parts.toList().at(1).toString().isEmpty()) << "the annual table";
    EXPECT_FALSE(parts.toList().at(2).toString().isEmpty()) << "the monthly table";
    EXPECT_EQ(master->Execute(u"serializedtablestyleitem"_s, {}), style);

    // With two places there is no room for the monthly table, and the list must not be lengthened
    // to hold it.
    QVariant annualOnly = QVariantList{QString(), QString()};
    e.wrapper().SerializePublishTable(kSales, annualOnly, 0);
    EXPECT_EQ(annualOnly.toList().size(), 2);
}

// The plan is bound here without an editor, so the call must hand the list back exactly as it
// came.
TEST(WorkbookWrapperViews, WithoutATableViewNothingIsPublished)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    QVariant parts = QVariantList{QString(), QString()};
    bound.wrapper.SerializePublishTable(kSales, parts, 0);
    EXPECT_EQ(parts, QVariant(QVariantList{QString(), QString()}));
}

TEST(WorkbookWrapperViews, AnExportedTableComponentCarriesTheTablesCurrentBlocks)
{
    BoundEditor e;
    e.bind();
    const int sales = e.sheet(u"Sales Forecast"_s);
    // Written straight into the workbook and never saved to the plan. Finding 77 in the component
    // therefore shows that serializing fetches the workbook's current blocks.
    e.book().setValue(sales, 6, 4, platform::sheet::Value::fromNumber(77));
    const QString component = e.plan().Data()->Tables()->Item(kSales)->Serialize(WXN8_PlanData::sxmlPlanComponent, 1);
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(component)) << component.toStdString();
    const auto blocks = document.documentElement().selectSingleNode(u"./tableblocks"_s);
    ASSERT_FALSE(blocks.isNull()) << component.toStdString();
    EXPECT_TRUE(blocks.xml().contains(u">77<"_s)) << blocks.xml().toStdString();
    // A table of the template takes the id of the workbook's first block, as its group too.
    const QString block = blocks.selectSingleNode(u"./block"_s).attribute(u"id"_s);
    // Without this, the two comparisons below could pass on ids that are missing on both sides.
    ASSERT_FALSE(block.isEmpty());
    EXPECT_EQ(document.documentElement().attribute(u"id"_s), block);
    EXPECT_EQ(document.documentElement().selectSingleNode(u"./groupid"_s).text(), block);
    // The current blocks must take the place of any already held by the table, not stand beside
    // them.
    EXPECT_EQ(document.documentElement().selectNodes(u"./tableblocks"_s).size(), 1);
}

TEST(WorkbookWrapperViews, APublishedTableFragmentHoldsTheAnnualThenTheMonthlyTable)
{
    BoundEditor e;
    e.bind();
    const auto item = e.plan().Data()->Tables()->Item(kSales);
    ASSERT_TRUE(item);
    ASSERT_FALSE(item->IsAddedByUser());
    // The existing text lets the check on the beginning prove that the handler appends and does
    // not overwrite.
    QString text = u"before"_s;
    qint32 options = WXN8_PlanData::sxmlIncludePublishXML;
    // The signal is emitted by hand, and its handler answers by writing to the variable passed in
    // as text.
    emit item->GetPublishXML(QVariant(kSales), text, options);
    QVariant parts = QVariantList{QString(), QString(), QString()};
    // The two parts are fetched separately and used to build the expected ending, so the
    // comparison covers their order and wrapping, not their figures.
    e.wrapper().SerializePublishTable(kSales, parts, WXN8_PlanData::sxmlIncludePublishXML);
    const QString annual = parts.toList().at(1).toString();
    const QString monthly = parts.toList().at(2).toString();
    ASSERT_FALSE(annual.trimmed().isEmpty());
    ASSERT_FALSE(monthly.trimmed().isEmpty());
    // Line breaks, tabs and the three spaces after the closing tag are part of the format and are
    // compared exactly.
    const QString tail = u"\r\n\t\t<content class=\"annual\"><![CDATA["_s + annual + u"]]></content>"_s +
                         u"\r\n\t\t<appendix class=\"monthly\"><![CDATA["_s + monthly + u"]]></appendix>"_s +
                         u"\r\n\t</publishitem>   "_s;
    EXPECT_TRUE(text.startsWith(u"before\r\n\t<publishitem type=\"table\" id=\""_s + kSales + u"\">"_s))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(tail)) << text.toStdString();

    // Serialized for publishing, the item element closes on the same fragment.
    const QString serialized =
        e.plan().Data()->Tables()->Item(kSales)->Serialize(WXN8_PlanData::sxmlIncludePublishXML, 1);
    // The full item repeats the same ending, and its closing tag follows directly after those
    // trailing spaces.
    EXPECT_TRUE(serialized.endsWith(tail + u"\r\n\t</tableitem>"_s)) << serialized.toStdString();
}

TEST(WorkbookWrapperViews, ClosingTheWorkbookLetsGoOfTheEditor)
{
    BoundEditor e;
    e.bind();
    e.wrapper().setItem(kSales);
    e.wrapper().CloseWorkbook();
    EXPECT_EQ(e.wrapper().Spreadsheet(), nullptr);
    // Asking the editor for a table after the close must have no effect, which the still empty
    // current id shows.
    e.editor.Display(kWorkbookWrapperViewsProfit);
    EXPECT_EQ(e.editor.CurrentID(), QString()) << "the editor holds no workbook after its Dispose";
}

// The typed text is committed for the save, so the file does not miss it, while the user is left
// in the cell.
TEST(WorkbookWrapperViews, AWorkbookSavedDuringAnEditKeepsTheEditOpen)
{
    BoundEditor e;
    e.bind();
    e.wrapper().setItem(kSales);
    e.editor.show();
    auto* grid = e.editor.Workbook();
    // Selects the single cell at row 5, column 3, the same one that is read from the workbook
    // after the save.
    grid->view().SetSelection(5, 3, 5, 3);
    ASSERT_TRUE(grid->StartEdit(true));
    // The text goes into the open cell editor and not into the cell, so 1250 in the workbook can
    // only come from a commit.
    grid->pasteIntoEditor(u"1250"_s);
    e.wrapper().Save();
    EXPECT_EQ(e.book().value(e.sheet(u"Sales Forecast"_s), 5, 3).number(), 1250) << "committed before the save";
    EXPECT_TRUE(grid->isEditing());
}

} // namespace

namespace {

/** Counts the paintings of a widget. */
class Paintings : public QObject
{
public:
    // The widget does not own the filter, and Qt drops the filter when this object is destroyed.
    explicit Paintings(QWidget* widget) { widget->installEventFilter(this); }
    // Returning false lets each event continue to the widget, so counting does not suppress the
    // painting.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

/** Lets events run until `done` holds or five seconds have passed. */
bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    // Each round handles events for at most about 50 milliseconds and then asks again, so the wait
    // ends soon after the condition holds.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asks once more, so a condition met just as the time runs out still counts.
    return done();
}

} // namespace

// Changing cells through the workbook is followed by the plan's notice, and the table already on
// show must then repaint without being selected again.
TEST(WorkbookWrapperViews, FiguresAnImportWritesShowInTheOpenTableOnceThePlanSaysItsTableChanged)
{
    BoundEditor e;
    e.bind();
    e.editor.show();
    e.wrapper().setItem(kSales);
    QWidget* grid = e.editor.Workbook()->viewport();
    Paintings paintings(grid);
    ASSERT_TRUE(waitFor([&] { return paintings.count > 0; })) << "the table is shown";
    // The paintings asked for so far are done; the next one comes from the change.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Reset only after the pending events are handled; a painting left over from showing the table
    // would otherwise pass for the one the change should cause.
    paintings.count = 0;
    // What the unit sales import does: the cells through the workbook, then the plan's notice.
    ASSERT_TRUE(e.wrapper().SetRangeValues(1234, u"db_sales_units"_s, 1, 3));
    std::shared_ptr<QObject> none;
    e.plan().ForceEvent(u"TableItemChanged"_s, none);
    EXPECT_TRUE(waitFor([&] { return paintings.count > 0; })) << "the grid shows the new figures";
}
