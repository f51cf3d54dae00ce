/*
 * Binds the table editor to a workbook master and switches its one visible grid from table to
 * table. Init attaches the grid to the master's book, then loads the definitions and builds the
 * table views. Display finishes the table being left, prepares the view of the one asked for and
 * copies that view's sheet, limits and scroll position into the grid's own view. The master's
 * signals mark definitions for a new preparation or replace them. The book's modified flag carries
 * edits: CheckForDirtyTable turns it into registry marks before a display clears it.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/editor/SpreadsheetUndoRedo.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "common/widgets/FocusKeeper.h"
#include "common/widgets/ResXMLMessageItem.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::sheet::View;

namespace WXN8_Workbook {

namespace {

/** Runs one step whose failure is skipped. */
template <typename Step> void spreadsheetStep(Step&& run)
{
    // Only exceptions derived from std::exception are swallowed. What the step did before it threw
    // stays done, so statements that must run together belong in one step and independent ones in
    // separate steps.
    try {
        run();
    } catch (const std::exception&) {
    }
}

/** The id with its second character replaced: the sibling of a planned/actual/variance family. */
QString siblingID(const QString& id, QChar member)
{
    // With member '2' the id "T1A" becomes "T2A". An id shorter than two characters comes back
    // unchanged.
    QString sibling = id;
    if (sibling.size() > 1)
        sibling[1] = member;
    return sibling;
}

} // namespace

Spreadsheet::Spreadsheet(QWidget* parent)
    : QWidget(parent), m_toolBar(std::make_unique<platform::commandbar::CommandBar>(
                           u"SmartUI1"_s, platform::commandbar::CommandBar::Style::ToolBar)),
      m_images(std::make_unique<platform::commandbar::ImageList>()), m_gridView(std::make_unique<View>()),
      m_messages(std::make_shared<com::KeyedCollection<std::shared_ptr<common::ResXMLMessageItem>>>())
{
    setObjectName(u"Spreadsheet"_s);
    // Taken by tabbing and handed on to the grid; a click on the tool bar leaves an edit in its cell open.
    setFocusPolicy(Qt::TabFocus);
    m_gridFrame = new QFrame(this);
    m_gridFrame->setObjectName(u"picF1Book1"_s);
    m_grid = new platform::sheet::grid::GridWidget(m_gridView.get(), m_gridFrame);
    m_grid->setObjectName(u"F1Book1"_s);
    auto* frameLayout = new QVBoxLayout(m_gridFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_grid);
    m_embedded = new QComboBox(this);
    m_embedded->setObjectName(u"cboEmbedded"_s);
    m_embedded->setEditable(true);
    m_embedded->setInsertPolicy(QComboBox::NoInsert);
    // Integer division makes this 128 by 19 pixels.
    m_embedded->resize(1932 / 15, 288 / 15);
    m_embedded->hide();
    m_embedded->installEventFilter(this);
    // In an editable combo box the line edit is a widget of its own that receives the typing, so
    // the box's filter alone would miss its events.
    m_embedded->lineEdit()->installEventFilter(this);
    buildTabStrip();
    connectGrid();

    // Creation: each step is done even when an earlier one failed.
    spreadsheetStep([&] { setShowGridLines(true); });
    spreadsheetStep([&] {
        m_undoRedo = new SpreadsheetUndoRedo(this);
        m_undoRedo->setF1Book(m_grid);
    });
    spreadsheetStep([&] { BuildToolBar(); });
    spreadsheetStep([&] { BuildPopupMenu(); });
    spreadsheetStep([&] { BuildHowDoIMenu(); });
    spreadsheetStep([&] {
        connect(m_undoRedo, &SpreadsheetUndoRedo::UndoStateChange, this, [this](bool state) {
            // The item is looked up at each signal, and a failure there must not escape through
            // the signal into the undo code.
            spreadsheetStep([&] { m_toolBar->item(u"Edit_Undo"_s).setEnabled(state); });
        });
        connect(m_undoRedo, &SpreadsheetUndoRedo::RedoStateChange, this, [this](bool state) {
            spreadsheetStep([&] { m_toolBar->item(u"Edit_Redo"_s).setEnabled(state); });
        });
    });
    spreadsheetStep([&] { setLocaleID(u"en-us"_s); });
    spreadsheetStep([&] { setViewMode(tcvDefault); });
    // The control sees every key pressed inside it before the part that has the focus.
    qApp->installEventFilter(this);
    layOut();
}

Spreadsheet::~Spreadsheet()
{
    // Deleting the children can still send events through the application; with the filter gone
    // they no longer reach a control that is half taken down.
    qApp->removeEventFilter(this);
    // Boxes of the tool bar commit their text when they lose the focus as the children go: nobody listens now.
    m_toolBar->disconnect(this);
    // The grid borrows the grid view and the tool bar's view the bar and its pictures: they go first.
    delete m_gridFrame;
    // The grid is a child of the frame and has gone with it. focusInEvent tests m_grid for null,
    // as layOut does the tool bar's view.
    m_gridFrame = nullptr;
    m_grid = nullptr;
    delete m_toolBarView;
    m_toolBarView = nullptr;
}

BookviewMaster* Spreadsheet::bookviewMaster() const
{
    return m_master;
}

void Spreadsheet::setBookviewMaster(BookviewMaster* master)
{
    // Dropping the old connections first also keeps a master that is bound twice from calling each
    // handler twice.
    if (m_master)
        m_master->disconnect(this);
    m_master = master;
    m_masterBook = master ? master->BookView() : nullptr;
    if (!master)
        return;
    // Only the id is used; the event's other arguments are left as the master passed them.
    connect(master, &BookviewMaster::LoadTableDataBlocks, this, [this](const QString& id, QString&, bool&, auto&) {
        onLoadTableDataBlocks(id);
    });
    connect(master, &BookviewMaster::RefreshTableDefinitionEvent, this, &Spreadsheet::onRefreshTableDefinition);
    connect(master, &BookviewMaster::RefreshTableTitlesEvent, this, &Spreadsheet::onRefreshTableTitles);
    connect(master, &BookviewMaster::SetTableModifiedFlag, this, [this](bool modified) {
        if (m_masterBook)
            m_masterBook->book().setModified(modified);
    });
    connect(master, &BookviewMaster::UpdateTableDirtyFlags, this, &Spreadsheet::CheckForDirtyTable);
}

bool Spreadsheet::Init(BookviewMaster* master)
{
    try {
        if (master)
            setBookviewMaster(master);
        // A call without a master works with the one bound earlier. Without a master or its book
        // nothing can be shown, and Init reports false.
        if (!m_master || !m_masterBook)
            return false;
        // A control bound again after Dispose takes its locale's texts and messages again.
        if (!m_messages)
            spreadsheetStep([&] { applyLocaleResources(); });
        // The grid stays hidden until Display has a table's view to put into it.
        m_grid->hide();
        m_gridView->AttachBook(m_masterBook->BookHandle());
        m_grid->Repaint();
        platform::sheet::Book& book = m_masterBook->book();
        if (book.defaultFontName() != u"Verdana"_s || book.defaultFontSize() != 10)
            book.setDefaultFont(u"Verdana"_s, 10);
        LoadTableDefinitions();
        BuildTableViews();
        spreadsheetStep([&] {
            // The cash pilot is offered where the workbook carries one, in either of its forms.
            const int shown =
                book.hasName(u"cp_collectiondays_variable1"_s) || book.hasName(u"tool_cash_pilot"_s) ? 1 : 0;
            m_toolBar->item(u"sep9"_s).setVisibility(shown);
            m_toolBar->item(u"cashpilot"_s).setVisibility(shown);
        });
        // Builder mode switched on before a workbook was bound offers the workbook's definitions now.
        if (m_useBuilder)
            spreadsheetStep([&] { ResetTabStrip(); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Spreadsheet::LoadTableDefinitions()
{
    bool switched = false;
    std::shared_ptr<TableDefinitions> definitions;
    bool loadFormulas = true;
    bool anyViews = false;
    spreadsheetStep([&] {
        // The definitions are read with the master in builder mode. A master already in that mode
        // is left in it afterwards, because only a switch made here is undone.
        if (!m_master->UseBuilder()) {
            m_master->setUseBuilder(true);
            switched = true;
        }
    });
    spreadsheetStep([&] {
        definitions = m_master->builder()->tableDefinitions();
        // The setting is read before it is turned off, so that the last steps can put the caller's
        // value back.
        loadFormulas = definitions->UseLoadFormulas();
        definitions->setUseLoadFormulas(false);
    });
    m_definitions.clear();
    if (definitions) {
        // The collection counts from 1. Each definition has a step of its own, so one that fails
        // to load is left out without losing those after it.
        for (int i = 1; i <= definitions->Count(); ++i) {
            spreadsheetStep([&] {
                const TableDefPtr definition = definitions->ItemByIndex(i);
                if (!definition)
                    return;
                m_definitions.add(definition, definition->ID());
                anyViews = anyViews || definition->Views;
            });
        }
    }
    spreadsheetStep([&] {
        if (switched)
            m_master->setUseBuilder(false);
        // The builder is asked for again, since leaving builder mode may have changed what the
        // master returns.
        if (m_master->builder() && definitions)
            definitions->setUseLoadFormulas(loadFormulas);
    });
    spreadsheetStep([&] {
        // The views tool: -1 builder mode, 1 a table offers views, 0 none does.
        auto& views = m_toolBar->item(u"views"_s);
        views.setVisibility(m_useBuilder ? -1 : anyViews ? 1 : 0);
    });
}

void Spreadsheet::Display(const QVariant& key)
{
    const QString id = key.toString();
    if (m_inCellEdit) {
        // The flag is up only while this method itself ends the edit, which sets it apart from an
        // end made by the user.
        m_endingEdit = true;
        spreadsheetStep([&] { m_grid->EndEdit(); });
        m_endingEdit = false;
        // A refused entry never goes with the grid to another table: its cell keeps its value.
        if (m_grid->isEditing() && !m_grid->editorText().startsWith(u'=') && id != CurrentID())
            m_grid->CancelEdit();
    }
    // Events processed further down, or a host's signal handler, can call Display again. Such a
    // call still ends an open edit above but changes nothing else.
    if (m_displaying)
        return;
    // The row last told of belongs to the table shown: another table starts with none.
    if (id != m_toldTable)
        m_toldTable.clear();
    // The grid is disabled while the table is shown, which takes the keys from it: a table shown again where the
    // user works (a command of the Format menu) gives them back, so that Ctrl+Z still reaches it.
    const common::FocusKeeper keys(m_grid);
    const auto giveKeysBack = [&] { keys.giveBack(m_grid); };
    m_grid->setEnabled(false);
    m_displaying = true;
    m_titleEdited = false;
    spreadsheetStep([&] {
        m_undoRedo->setIsRedoEnabled(false);
        m_undoRedo->setIsUndoEnabled(false);
    });
    m_lastRow = m_lastCol = 0;
    m_rememberedTopRow = 0;
    // This has to run while m_currentTable still names the table being left: the modified flag
    // belongs to that table, and the end of this method clears it.
    spreadsheetStep([&] { CheckForDirtyTable(); });
    spreadsheetStep([&] {
        // The selection is kept in the definition, from where it is restored when the table is
        // shown again.
        if (m_currentTable)
            m_currentTable->CurrentSelection = m_gridView->Selection();
    });
    // An empty or unknown id leaves m_currentTable and the grid's view in place. This early return
    // has to undo the disabled grid and the m_displaying flag itself.
    if (id.isEmpty() || !m_definitions.contains(id)) {
        m_grid->setEnabled(true);
        giveKeysBack();
        m_displaying = false;
        return;
    }
    m_currentTable = m_definitions.item(id);
    TableDefItem& table = *m_currentTable;
    // Each table keeps the column view chosen on it; a table never given one shows every column.
    m_columnView = m_columnViews.value(titleListKey(table), wbViewFullColumns);
    spreadsheetStep([&] {
        m_currentTitle = m_titles && m_titles->contains(id) ? m_titles->item(id).Title : QString();
        m_toolBar->item(u"Title"_s).setValue(m_currentTitle);
    });
    std::shared_ptr<View> view;
    // Repainting is off while the view is switched. It is turned on again both with the new view
    // and near the end, so a failed step in between does not leave the grid frozen.
    spreadsheetStep([&] { m_grid->setRepaintEnabled(false); });
    spreadsheetStep([&] {
        // If the lookup fails, view stays null and the whole block that fills the grid is skipped,
        // while the closing steps still give the grid back to the user.
        view = m_views.item(id);
        m_grid->setShowRowHeadings(m_showRowHeadings);
        m_grid->setShowColumnHeadings(m_showColumnHeadings);
    });
    spreadsheetStep([&] { UpdatePreviousNext(id); });
    if (view) {
        // The table's view is brought up to date first, because the grid copies its limits and
        // scroll position from it below. Month views and hidden rows apply only to the plan's own
        // tables, not to those a user defined.
        spreadsheetStep([&] { PrepareTableView(table, *view); });
        spreadsheetStep([&] { ApplyShownColumns(table, *view); });
        // The grid is disabled meanwhile: what the user does waits for it rather than being dropped.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!table.IsUserDefined) {
            spreadsheetStep([&] { ApplyMonthlyView(table, *view); });
            spreadsheetStep([&] { ApplyHiddenRowsAndColumns(table, *view); });
        }
        spreadsheetStep([&] { showColumnViewChoice(); });
        spreadsheetStep([&] {
            // The book comes before the sheet, as the sheet number counts within the attached
            // book.
            m_gridView->AttachBook(view->BookHandle());
            m_gridView->setCurrentSheet(view->CurrentSheet());
            m_gridView->setMaxCol(view->MaxCol());
            m_gridView->setMaxRow(view->MaxRow());
            m_gridView->setLeftCol(view->LeftCol());
            // Our grid keeps its scroll position in its own view: the table starts at its first shown row.
            m_gridView->setTopRow(view->TopRow());
            m_grid->show();
            m_grid->setRepaintEnabled(true);
            m_grid->setShowGridLines(m_showGridLines);
        });
        spreadsheetStep([&] {
            // Rows or columns may have changed since the selection was saved, so it goes through
            // CheckSelection before the grid takes it.
            table.CurrentSelection = CheckSelection(table.CurrentSelection, table, *view);
            m_gridView->setSelection(table.CurrentSelection);
        });
        // This follows the scroll position, since the number of frozen columns depends on the
        // grid's LeftCol.
        spreadsheetStep([&] { frozenPanes(*view); });
        spreadsheetStep([&] {
            // The grid does not enforce protection on the plan's own tables; on a user's table it
            // follows the protection of the sheet.
            if (!table.IsUserDefined)
                m_gridView->setEnableProtection(false);
            else
                m_gridView->setEnableProtection(m_gridView->book().isSheetProtected(m_gridView->CurrentSheet()));
            // Tab goes from input cell to input cell of a plan's table: a total or a year column takes no typing,
            // and moving into one would only scroll the months away from under the pointer.
            m_grid->setTabToUnlockedCells(isPlanTable());
        });
    }
    m_grid->setEnabled(true);
    giveKeysBack();
    spreadsheetStep([&] {
        m_grid->setRepaintEnabled(true);
        // A grid not shown yet has no room to scroll in: it starts at the table's first row and column.
        if (m_grid->isVisible())
            m_grid->ShowActiveCell();
        m_grid->Repaint();
    });
    spreadsheetStep([&] {
        if (m_useBuilder) {
            if (m_builderView) {
                m_gridView->setShowTabs(false);
            } else {
                m_gridView->setShowTabs(true);
                // Outside the builder's table view the whole sheet is open to the user, so the
                // frozen panes and limits taken from the table are lifted again.
                m_gridView->setFixedRows(0);
                m_gridView->setFixedCols(0);
                m_gridView->setTopRow(1);
                m_gridView->setLeftCol(1);
                m_gridView->setMaxRow(platform::sheet::kMaxRow);
                m_gridView->setMaxCol(platform::sheet::kMaxColumn);
            }
            m_grid->syncTabs();
        } else {
            UpdateTableTabs(id, table.PAVObject, table.PAVNumber);
        }
    });
    view.reset();
    // It is lowered before followActiveRow, because a handler of RowChanged that asks for another
    // table would otherwise be ignored.
    m_displaying = false;
    m_titleEdited = false;
    spreadsheetStep([&] { m_grid->Repaint(); });
    // What the display itself wrote is no edit of the user; left set, the flag would mark this
    // table dirty at the next switch.
    spreadsheetStep([&] { m_gridView->book().setModified(false); });
    spreadsheetStep([&] { InitEmbeddedControlInfo(); });
    // The same table shown again, after the plan wrote into it (Plan Setup names the sales groups): the row told of
    // is told of again when its label changed.
    followActiveRow();
}

void Spreadsheet::frozenPanes(View& view)
{
    const TableDefItem& table = *m_currentTable;
    int columns = 0;
    if (!table.IsUserDefined && m_lockColumnHeaders) {
        const int left = m_gridView->LeftCol();
        // The label columns freeze only when the grid starts within them. With FixedCols2 at 3, a
        // LeftCol of 2 gives 3 frozen columns and a LeftCol of 5 gives none.
        columns = left > 1 && left > table.FixedCols2 ? 0 : table.FixedCols2;
    }
    m_gridView->setFixedCols(columns);
    int rows = 0;
    if (m_lockRowLabels) {
        const int r = view.FixedRows();
        const int t = view.TopRow();
        // A FixedRows below the top row is counted from the top row: 2 with a top row of 5 gives
        // 6. One that reaches the top row is taken as it is, so 5 with a top row of 5 stays 5.
        rows = r < t ? r + t - 1 : r;
    }
    m_gridView->setFixedRows(rows);
}

void Spreadsheet::UpdatePreviousNext(const QString&)
{
    const TableDefItem& table = *m_currentTable;
    const QString listKey = titleListKey(table);
    platform::commandbar::Item& titles = m_toolBar->item(u"Title"_s);
    const platform::commandbar::ItemCollection& entries = titles.subItems();
    const platform::commandbar::Item* entry = entries.find(listKey);
    const QString caption = entry ? entry->caption() : QString();
    // Positions are compared by caption. An empty list disables both buttons, and testing it first
    // avoids asking for entry 1 of nothing. A table missing from a filled list has an empty
    // caption, so it normally counts as neither first nor last.
    const bool atFirst = entries.isEmpty() || caption == entries.item(1)->caption();
    const bool atLast = entries.isEmpty() || caption == entries.item(entries.count())->caption();
    m_toolBar->item(u"Previous"_s).setEnabled(!atFirst);
    m_toolBar->item(u"Next"_s).setEnabled(!atLast);
}

QString Spreadsheet::titleListKey(const TableDefItem& table)
{
    // Variants share one entry: their group id or, without one, the id with '0' as its second
    // character, so "T1A" and "T2A" both give "T0A". User tables and tables without variants stand
    // under their own id.
    if (!table.IsUserDefined && table.PAVObject)
        return !table.GroupID.isEmpty() ? table.GroupID : siblingID(table.ID(), u'0');
    return table.ID();
}

void Spreadsheet::showColumnViewChoice()
{
    platform::commandbar::Item& views = m_toolBar->item(u"views"_s);
    // Views are numbered from 0 and entries from 1, so wbViewYearsOnly (2) is the third entry. A
    // view without an entry leaves the caption unchanged.
    const auto* entry = views.subItems().item(m_columnView + 1);
    if (!entry)
        return;
    m_columnViewCaption = entry->caption();
    views.setValue(m_columnViewCaption);
}

void Spreadsheet::UpdateTableTabs(const QString& key, bool pavObject, qint32 pavNumber)
{
    if (!m_showTabs)
        return;
    // Changing tabs from code makes the strip send its signals too; the flag marks that time as
    // set-up and not as a click.
    m_tabSetup = true;
    const bool actual = m_viewMode & tcvActual;
    const bool variance = m_viewMode & tcvVariance;
    // With a second year the first year's tabs stand in for the plain ones. If the mode has the
    // actual bit and year2 holds, tc1stYearActual is a candidate and tcActual is hidden.
    const bool year2 = m_viewMode == tcvDefault || (m_viewMode & tcvYear2);
    const struct
    {
        int tab;
        bool condition;
    } tabs[] = {
        {tcActual, actual && !year2},
        {tcVariance, variance && !year2},
        {tc2ndYearPlanned, year2},
        {tc1stYearActual, actual && year2},
        {tc1stYearvariance, variance && year2},
    };
    // Visibility is settled before the current tab is chosen, because that choice reads it. A
    // table without variants hides all five tabs.
    for (const auto& t : tabs)
        spreadsheetStep([&] { m_tabs->setTabVisible(t.tab, pavObject && IsTabQualified(t.condition, key, t.tab)); });
    spreadsheetStep([&] {
        int tab = -1;
        switch (pavNumber) {
        case 0:
        case tbplanned:
            tab = m_tabs->isTabVisible(tcPlanned) ? tcPlanned : tc1stYearplanned;
            break;
        case tbActual:
            tab = m_tabs->isTabVisible(tcActual) ? tcActual : tc1stYearActual;
            break;
        case tbVariance:
            tab = m_tabs->isTabVisible(tcVariance) ? tcVariance : tc1stYearvariance;
            break;
        case tbPlannedYear2:
            tab = tc2ndYearPlanned;
            break;
        // A number outside the known variants leaves the current tab alone.
        default:
            break;
        }
        if (tab >= 0)
            m_tabs->setCurrentIndex(tab);
    });
    m_tabSetup = false;
}

bool Spreadsheet::IsTabQualified(bool condition, const QString& key, int tab)
{
    if (!condition || !m_currentTable || !m_currentTable->PAVObject)
        return false;
    bool qualified = true;
    // The host can veto the tab by setting the reference to false during the signal. With no
    // listener the tab is allowed.
    emit TableQualified(TabForVariant(key, tab), qualified);
    return qualified;
}

void Spreadsheet::CheckForDirtyTable()
{
    // The modified flag is only read here and stays set; Display and setIsDirty are the ones that
    // change it afterwards.
    if (!IsDirty() || !m_currentTable || !m_master)
        return;
    const QString id = m_currentTable->ID();
    markRegistryDirty(id);
    // A change to an actual or second-year table marks the whole family, not just the table
    // itself.
    if (m_currentTable->PAVObject &&
        (m_currentTable->PAVNumber == tbActual || m_currentTable->PAVNumber == tbPlannedYear2))
        MarkTableVariantsChanged(id);
    spreadsheetStep([&] {
        // Tables linked to this one in the registry are marked as well, one level deep: the links
        // of a linked table are not followed.
        const TableDBRangesItemPtr entry = m_master->tableRegistry().item(id);
        for (const QString& linked : *entry->LinkedTables)
            markRegistryDirty(linked);
    });
}

void Spreadsheet::markRegistryDirty(const QString& tableID)
{
    spreadsheetStep([&] { m_master->tableRegistry().item(tableID)->IsDirty = true; });
}

void Spreadsheet::MarkTableVariantsChanged(const QString& tableID)
{
    // For "T1A" this tries "T0A", "T1A" and "T2A", and marks those that have a definition.
    for (const QChar member : {u'0', u'1', u'2'}) {
        const QString sibling = siblingID(tableID, member);
        if (m_definitions.contains(sibling))
            markRegistryDirty(sibling);
    }
}

void Spreadsheet::TableModifiedByWizard(const QString& tableID)
{
    spreadsheetStep([&] { MarkTableVariantsChanged(tableID); });
    // The flag is cleared before the table is shown again, because Display passes this same
    // definition to PrepareTableView.
    spreadsheetStep([&] { m_definitions.item(tableID)->IsDisplayInitialized = false; });
    spreadsheetStep([&] {
        if (m_currentTable && m_currentTable->ID() == tableID)
            Display(tableID);
    });
}

void Spreadsheet::onLoadTableDataBlocks(const QString& tableID)
{
    // The master may announce a table that the editor holds no definition for. A known one is not
    // redrawn here; the cleared flag counts at its next display.
    if (m_definitions.contains(tableID))
        m_definitions.item(tableID)->IsDisplayInitialized = false;
}

void Spreadsheet::onRefreshTableDefinition(const QString& tableID)
{
    bool showAgain = false;
    if (m_currentTable && m_currentTable->ID() == tableID) {
        // The old definition is let go first, so that Display neither saves a selection into it
        // nor carries pending changes under its id.
        m_currentTable.reset();
        showAgain = true;
    }
    spreadsheetStep([&] {
        const auto definitions = m_master->builder()->tableDefinitions();
        definitions->setUseLoadFormulas(false);
        TableDefPtr definition;
        // The failure is caught right here so that load formulas are switched on again in any
        // case. Without a new definition the old entry stays in the list.
        try {
            definition = definitions->Item(tableID);
        } catch (const std::exception&) {
        }
        definitions->setUseLoadFormulas(true);
        if (!definition)
            return;
        // The old entry is removed before the new one is added under the same key.
        if (m_definitions.contains(definition->ID()))
            m_definitions.remove(definition->ID());
        m_definitions.add(definition, definition->ID());
    });
    if (showAgain)
        Display(tableID);
}

void Spreadsheet::onRefreshTableTitles()
{
    if (!m_useBuilder)
        return;
    // Display looks the id up again and so swaps the definition held in m_currentTable for the
    // newly loaded one.
    const QString id = CurrentID();
    spreadsheetStep([&] { LoadTableDefinitions(); });
    spreadsheetStep([&] { BuildTableViews(); });
    spreadsheetStep([&] { ResetTabStrip(); });
    if (!id.isEmpty())
        Display(id);
}

bool Spreadsheet::SetSelection(const QString& rangeName)
{
    try {
        // The master's book goes first: if it rejects the name with an exception, the grid's
        // selection has not been touched.
        m_masterBook->setSelection(rangeName);
        m_gridView->setSelection(rangeName);
        m_grid->ShowActiveCell();
        m_grid->Repaint();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Spreadsheet::ShowSelection(const QString& rangeName)
{
    try {
        m_masterBook->setSelection(rangeName);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString Spreadsheet::CurrentID() const
{
    return m_currentTable ? m_currentTable->ID() : QString();
}

void Spreadsheet::setCurrentID(const QString& id)
{
    if (id.isEmpty())
        m_currentTable.reset();
    else
        Display(id);
}

qint16 Spreadsheet::GetFirstColumn()
{
    try {
        if (!m_currentTable || !m_currentTable->RangeNames || m_currentTable->RangeNames->isEmpty())
            return 1;
        // The column is found by selecting the table's first range, so the call moves the
        // selection of the master's view. Without a table or ranges, or on an error, the answer is
        // 1.
        m_masterBook->setSelection(m_currentTable->RangeNames->item(1));
        return qint16(m_masterBook->SelStartCol());
    } catch (const std::exception&) {
        return 1;
    }
}

Spreadsheet::TableDefPtr Spreadsheet::definition(const QString& id) const
{
    return m_definitions.contains(id) ? m_definitions.item(id) : nullptr;
}

View* Spreadsheet::tableView(const QString& id) const
{
    // The pointer is borrowed from m_views, which Dispose empties; callers should not keep it.
    return m_views.contains(id) ? m_views.item(id).get() : nullptr;
}

QList<QWidget*> Spreadsheet::Controls() const
{
    return findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void Spreadsheet::setLockColumnHeaders(bool lock)
{
    m_lockColumnHeaders = lock;
    // Locking without a table only stores the flag, which frozenPanes applies at the next display.
    // Unlocking works without one, as the definition is then not read.
    if (m_currentTable || !lock)
        m_gridView->setFixedCols(lock ? m_currentTable->FixedCols2 : 0);
    m_grid->Repaint();
}

void Spreadsheet::setLockRowLabels(bool lock)
{
    m_lockRowLabels = lock;
    if (m_currentTable || !lock)
        m_gridView->setFixedRows(lock ? m_currentTable->FixedRows : 0);
    m_grid->Repaint();
}

void Spreadsheet::setShowGridLines(bool show)
{
    // The value is kept because Display sets it on the grid again for each table.
    m_showGridLines = show;
    m_grid->setShowGridLines(show);
}

void Spreadsheet::setShowTabs(bool show)
{
    m_showTabs = show;
    m_tabs->setVisible(show);
    // The frame draws its own sunken border only when no tab strip closes the grid off below.
    m_gridFrame->setFrameStyle(show ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
    layOut();
}

void Spreadsheet::setUseEmbeddedControls(const QVariant& use)
{
    m_useEmbeddedControls = com::CBool(use);
}

bool Spreadsheet::IsDirty() const
{
    return m_gridView->book().isModified();
}

void Spreadsheet::setIsDirty(bool dirty)
{
    // The order matters: CheckForDirtyTable does nothing on an unmodified book, so clearing the
    // flag first would lose the pending changes.
    CheckForDirtyTable();
    m_gridView->book().setModified(dirty);
}

void Spreadsheet::Dispose()
{
    spreadsheetStep([&] { m_masterBook = nullptr; });
    spreadsheetStep([&] { setBookviewMaster(nullptr); });
    m_currentTable.reset();
    m_definitions.clear();
    m_views.clear();
    m_typeResources.clear();
    // The missing messages are what tells a later Init to apply the locale's resources again.
    m_messages.reset();
    m_dropDowns.reset();
    // The grid lets go of the master's book too: it shows an empty book of its own until bound again.
    spreadsheetStep([&] { m_gridView->AttachBook(View().BookHandle()); });
}

void Spreadsheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void Spreadsheet::layOut()
{
    spreadsheetStep([&] {
        m_grid->setRepaintEnabled(true);
        // The tool bar's view can be missing when its creation step failed; the grid then starts
        // at the top.
        const int toolHeight = m_toolBarView ? m_toolBarView->sizeHint().height() : 0;
        if (m_toolBarView)
            m_toolBarView->setGeometry(0, 0, width(), toolHeight);
        int gridHeight = height() - toolHeight;
        if (m_showTabs) {
            const int tabHeight = m_tabs->sizeHint().height();
            // With a height of 600, a tool bar of 30 and tabs of 25, the grid gets 545 pixels
            // starting at 30.
            gridHeight -= tabHeight;
            m_tabs->setGeometry(0, height() - tabHeight, width(), tabHeight);
        }
        // A control lower than its bars would give a negative height, so it is held at 0.
        m_gridFrame->setGeometry(0, toolHeight, width(), qMax(0, gridHeight));
    });
}

void Spreadsheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing turns the edit tools off; hiding and showing the control later leaves
    // them as they are.
    if (m_firstShow) {
        m_firstShow = false;
        SetEditToolsEnabled(false);
    }
}

void Spreadsheet::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The control takes no typing itself and passes the focus on. The grid is null while the
    // control is being destroyed.
    if (m_grid)
        m_grid->setFocus(Qt::OtherFocusReason);
}

} // namespace WXN8_Workbook
