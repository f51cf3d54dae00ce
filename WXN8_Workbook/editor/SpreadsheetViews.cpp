/*
 * Creates one view per table on the master's shared book and decides which rows and columns each
 * shows. BuildTableViews makes the views; PrepareTableView later sets a view's extent and collects
 * the table's columns in colShowColumns, which ApplyShownColumns and SetMonthColumnsHidden read,
 * so it has to run before them. ApplyMonthlyView then arranges month and year columns, and
 * ApplyHiddenRowsAndColumns works on the book through the master's selection, which it moves. Most
 * work runs in guarded steps, so a missing range name costs only its own step.
 * PrepareTableForPublishing shows the full sequence.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

// The table views: one view of the master's book per table, prepared from the table's definition.
using namespace Qt::StringLiterals;
using platform::sheet::Book;
using platform::sheet::View;

namespace WXN8_Workbook {

namespace {

// With this start the twelve months take columns 3 to 14.
constexpr int kPlannedFirstMonthColumn = 3;

// Runs one step and drops a std::exception from it, so the caller goes on with the next step; what
// the step did before the exception stays done. A return inside the lambda leaves only that step.
template <typename Step> void spreadsheetViewsStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

/** Names starting "COLHIDE" act on the columns of their range, others on its rows. */
bool actsOnColumns(const QString& name)
{
    return name.left(7).toUpper() == u"COLHIDE"_s;
}

// Width and hidden flag are separate states, and either one can keep a column out of sight.
bool isShownColumn(const View& view, int col)
{
    return view.ColWidth(col) > 0 && !view.ColHidden(col);
}

bool isShownRow(const View& view, int row)
{
    return view.RowHeight(row) > 0 && !view.RowHidden(row);
}

} // namespace

void Spreadsheet::BuildTableViews()
{
    spreadsheetViewsStep([&] {
        try {
            m_masterBook->setSelection(u"PS_StandardTerm"_s);
            // The text at the active cell of the named range decides, in any letter case; text
            // other than TRUE gives false.
            m_standardTerm =
                m_masterBook->TextRC(m_masterBook->ActiveRow(), m_masterBook->ActiveCol()).toUpper() == u"TRUE"_s;
        } catch (const std::exception&) {
            // If the name cannot be selected or read, the standard term is assumed, which hides
            // the extra year columns further down.
            m_standardTerm = true;
        }
    });
    m_grid->hide();
    m_views.clear();
    for (const TableDefPtr& definition : m_definitions)
        spreadsheetViewsStep([&] { m_views.add(newTableView(*definition), definition->ID()); });
}

// The worksheet name is tried first. If it gives no positive index, the table's first range name
// is selected in the master and the sheet this leads to is used. If that throws too, the new view
// keeps the sheet it started with.
std::shared_ptr<View> Spreadsheet::newTableView(const TableDefItem& definition)
{
    auto view = std::make_shared<View>();
    view->AttachBook(m_masterBook->BookHandle());
    const int sheet = view->book().sheetIndex(definition.Worksheet);
    if (sheet > 0) {
        view->setCurrentSheet(sheet);
    } else {
        spreadsheetViewsStep([&] {
            m_masterBook->setSelection(definition.RangeNames->item(1));
            view->setCurrentSheet(m_masterBook->CurrentSheet());
        });
    }
    return view;
}

void Spreadsheet::PrepareTableView(TableDefItem& definition, View& view)
{
    if (definition.IsDisplayInitialized)
        return;
    // Set before the work, so the setup is done once per definition and a later call returns at
    // once, even if this one ends early.
    definition.IsDisplayInitialized = true;
    view.setShowTabs(false);
    view.setTopRow(1);
    view.setLeftCol(1);
    view.setFixedCols(definition.FixedCols2);
    view.setFixedRows(definition.FixedRows);
    int lastRow = 1;
    int lastCol = 1;
    StringCollectionPtr shown;
    // A user-defined table has no column list: shown stays null, which makes ApplyShownColumns
    // leave its columns alone. Its extent is the used area, but at least 256 rows and 256 columns.
    if (definition.IsUserDefined) {
        WorkbookHelper::UsedExtent(view, lastRow, lastCol);
        lastRow = qMax(lastRow, 256);
        lastCol = qMax(lastCol, 256);
        view.setTopRow(1);
    } else {
        // The list is the union of the columns of all ranges, and the extent reaches to the
        // farthest row and column. Ranges C5:F20 and H5:J30 give columns 3 to 6 and 8 to 10, last
        // row 30 and last column 10.
        shown = std::make_shared<StringCollection>();
        if (definition.RangeNames) {
            for (const QString& name : *definition.RangeNames) {
                spreadsheetViewsStep([&] {
                    view.setSelection(name);
                    for (int col = view.SelStartCol(); col <= view.SelEndCol(); ++col) {
                        // Columns are keyed by their number as text; the check keeps overlapping
                        // ranges from adding a key twice.
                        const QString key = QString::number(col);
                        if (!shown->contains(key))
                            shown->add(key, key);
                    }
                    lastRow = qMax(lastRow, view.SelEndRow());
                    lastCol = qMax(lastCol, view.SelEndCol());
                });
            }
        }
        // The selection left by the loop sets the top row, so with several ranges the later one
        // counts, not the first.
        view.setTopRow(view.SelStartRow());
    }
    view.setMaxRow(lastRow);
    view.setMaxCol(lastCol);
    definition.colShowColumns = shown;
}

void Spreadsheet::ApplyShownColumns(TableDefItem& definition, View& view)
{
    const StringCollectionPtr shown = definition.colShowColumns;
    if (!shown)
        return;
    // Item 1 is the column added first, which is not necessarily the lowest. An empty list gives
    // 1, and then each column up to MaxCol is hidden.
    const int first = shown->isEmpty() ? 1 : shown->item(1).toInt();
    view.setLeftCol(first);
    // With columns 3, 4 and 6 listed and MaxCol 6, column 5 is hidden while 1 and 2, left of the
    // first, stay as they are. A listed column of width 0 is not touched either.
    for (int col = 1; col <= view.MaxCol(); ++col) {
        const bool own = shown->contains(QString::number(col));
        if (own && view.ColWidth(col) > 0)
            view.setColHidden(col, false);
        else if (!own && col >= first)
            view.setColHidden(col, true);
    }
}

void Spreadsheet::ApplyHiddenRowsAndColumns(TableDefItem& definition, View& view)
{
    View& master = *m_masterBook;
    Book& book = master.book();
    bool selected = false;
    spreadsheetViewsStep([&] {
        if (definition.RangeNames && !definition.RangeNames->isEmpty()) {
            master.setSelection(definition.RangeNames->item(1));
            selected = true;
        }
    });
    if (selected) {
        // The bounds are copied now because selecting the show and hide ranges below moves the
        // master's selection.
        const int sheet = master.CurrentSheet();
        const int row1 = master.SelStartRow();
        const int row2 = master.SelEndRow();
        const int col1 = master.SelStartCol();
        const int col2 = master.SelEndCol();
        spreadsheetViewsStep([&] {
            // Rows above the table: hidden, except in the builder's whole-worksheet view.
            const bool hide = !m_useBuilder || m_builderView;
            for (int row = 1; row < row1; ++row)
                book.setRowHidden(sheet, row, hide);
        });
        spreadsheetViewsStep([&] {
            // Rows of height 0 stay collapsed as long as some row of the table has a height. If
            // none has, all are unhidden, so that the table does not vanish.
            bool anyHeight = false;
            for (int row = row1; row <= row2; ++row)
                anyHeight = anyHeight || book.rowHeight(sheet, row) > 0;
            for (int row = row1; row <= row2; ++row) {
                if (!anyHeight || book.rowHeight(sheet, row) > 0)
                    book.setRowHidden(sheet, row, false);
            }
        });
        spreadsheetViewsStep([&] {
            // Settled over the whole range before the second loop unhides anything; otherwise the
            // first column shown would change the answer for the rest.
            bool allHidden = true;
            for (int col = col1; col <= col2; ++col)
                allHidden = allHidden && book.isColumnHidden(sheet, col);
            // A hidden column counts as collapsed here, so the month columns the column view hid stay hidden.
            for (int col = col1; col <= col2; ++col) {
                if (allHidden || (book.columnWidth(sheet, col) > 0 && !book.isColumnHidden(sheet, col)))
                    book.setColumnHidden(sheet, col, false);
            }
        });
    }
    spreadsheetViewsStep([&] {
        if (m_standardTerm && (definition.Views || definition.Worksheet == u"Ratios"_s ||
                               definition.Worksheet == u"Investment Analysis"_s)) {
            view.setColHidden(32, true);
            view.setColHidden(33, true);
        }
    });
    // Each name is its own step, so one that cannot be selected does not stop the others. A null
    // list means there is nothing to do.
    const auto applyRanges = [&](const StringCollectionPtr& names, bool hidden) {
        if (!names)
            return;
        for (const QString& name : *names) {
            spreadsheetViewsStep([&] {
                master.setSelection(name);
                const int sheet = master.CurrentSheet();
                if (actsOnColumns(name)) {
                    // ApplyMonthlyView hides columns 29 to 31 of a planned table in the first-year
                    // view; a show range made up of column 30 alone must not bring that column
                    // back.
                    if (!hidden && definition.Views && m_columnView == wbViewFirstYear && master.SelStartCol() == 30 &&
                        master.SelEndCol() == 30)
                        return;
                    for (int col = master.SelStartCol(); col <= master.SelEndCol(); ++col)
                        book.setColumnHidden(sheet, col, hidden);
                } else {
                    // A name of several areas hides or shows the rows of each.
                    for (const platform::sheet::Area& area : book.nameAreas(name)) {
                        for (int row = area.row1; area.isValid() && row <= area.row2; ++row)
                            book.setRowHidden(sheet, row, hidden);
                    }
                }
            });
        }
    };
    // Showing comes before hiding, so a row or column named in both lists ends up hidden.
    applyRanges(definition.colShowRanges, false);
    applyRanges(definition.colHideRanges, true);
}

// The mode, if given, takes the place of m_columnView for this call without changing it;
// publishing uses this to ask for full columns.
void Spreadsheet::ApplyMonthlyView(TableDefItem& definition, View& view, std::optional<qint32> mode)
{
    const qint32 chosen = mode.value_or(m_columnView);
    // A table outside a planned/actual/variance family has no first month column of its own: its months follow
    // the two label columns, as a planned table's do.
    const int first = definition.PAVFirstMonthColumn > 0 ? definition.PAVFirstMonthColumn : kPlannedFirstMonthColumn;
    const auto showColumns = [&](int from, int to, bool hidden) {
        for (int col = from; col <= to; ++col)
            view.setColHidden(col, hidden);
    };
    // The range check also protects the array access: captions is indexed by the chosen mode, so
    // its order has to follow the wbView constants.
    if (definition.Views && chosen >= wbViewFullColumns && chosen <= wbViewPlanningFocus) {
        static const char* const captions[] = {"Full Columns", "First Year", "Years Only", "Planning Focus"};
        m_columnViewCaption = QString::fromLatin1(captions[chosen]);
        spreadsheetViewsStep([&] {
            if (chosen == wbViewYearsOnly) {
                SetMonthColumnsHidden(definition, view, first, first + 11, true);
            } else if (chosen == wbViewPlanningFocus) {
                // The first and twelfth months stay and the ten between them go: with first = 3,
                // columns 3 and 14 are shown and 4 to 13 hidden.
                SetMonthColumnsHidden(definition, view, first, first, false);
                SetMonthColumnsHidden(definition, view, first + 1, first + 10, true);
                SetMonthColumnsHidden(definition, view, first + 11, first + 11, false);
            } else {
                // SetMonthColumnsHidden leaves columns of width 0 alone, so when all ten middle
                // months have width 0 the hidden flags are cleared directly. Otherwise the middle
                // months go through it, which keeps single collapsed columns and columns outside
                // the table's list out of sight.
                bool collapsed = true;
                for (int col = first + 1; col <= first + 10; ++col)
                    collapsed = collapsed && view.ColWidth(col) == 0;
                if (collapsed) {
                    showColumns(first, first + 11, false);
                } else {
                    showColumns(first, first, false);
                    SetMonthColumnsHidden(definition, view, first + 1, first + 10, false);
                    showColumns(first + 11, first + 11, false);
                }
            }
        });
    }
    if (!definition.Views && definition.Worksheet != u"Ratios"_s)
        return;
    if (definition.PAVNumber == tbplanned || definition.PAVNumber == tbPlannedYear2) {
        // Of the two planned tables only tbplanned shows column 15; for tbPlannedYear2 it is
        // hidden.
        spreadsheetViewsStep([&] { showColumns(15, 15, definition.PAVNumber != tbplanned); });
        spreadsheetViewsStep([&] { showColumns(29, 31, chosen == wbViewFirstYear); });
        spreadsheetViewsStep([&] {
            if (m_standardTerm)
                showColumns(32, 33, true);
            else if (m_columnView != wbViewFirstYear)
                showColumns(32, 33, false);
        });
    } else {
        // Here the columns after the months are counted from the table's own first month. With
        // first = 29, the first-year view shows 41 and hides 42 and 43, other modes show all
        // three, and 44 and 45 are hidden under the standard term.
        spreadsheetViewsStep([&] {
            if (chosen == wbViewFirstYear) {
                showColumns(first + 12, first + 12, false);
                showColumns(first + 13, first + 14, true);
            } else {
                showColumns(first + 12, first + 14, false);
            }
        });
        spreadsheetViewsStep([&] { showColumns(first + 15, first + 16, m_standardTerm); });
    }
}

// A column outside the table's list is hidden even when hide is false. A listed one follows hide
// if it has a width; at width 0 it is left alone, apart from column 15 of the planned table.
void Spreadsheet::SetMonthColumnsHidden(TableDefItem& definition, View& view, int first, int last, bool hide)
{
    for (int col = first; col <= last; ++col) {
        spreadsheetViewsStep([&] {
            if (!definition.colShowColumns || !definition.colShowColumns->contains(QString::number(col))) {
                view.setColHidden(col, true);
            } else if (view.ColWidth(col) > 0) {
                view.setColHidden(col, hide);
            } else if (col == 15 && definition.Views && definition.PAVNumber == tbplanned) {
                view.setColHidden(col, hide);
                // The two checks leave the column at least as wide as both its left neighbour and
                // the last column of the run: with widths 9 and 11 it grows to 9, then to 11.
                if (view.ColWidth(col) < view.ColWidth(col - 1))
                    view.setColWidth(col, view.ColWidth(col - 1));
                if (view.ColWidth(col) < view.ColWidth(last))
                    view.setColWidth(col, view.ColWidth(last));
            }
        });
    }
}

// Returns the given selection if it is usable, else the address of a single cell found by
// searching the view. Either way the view's own selection is moved as well.
QString Spreadsheet::CheckSelection(const QString& text, TableDefItem& definition, View& view)
{
    try {
        if (!text.isEmpty()) {
            view.setSelection(text);
            const int col = view.SelStartCol();
            const int row = view.SelStartRow();
            if (isShownColumn(view, col) && isShownRow(view, row) && col > definition.FixedRows)
                return text;
        }
        int col = 0;
        // With fixed columns the search starts at column 2, so that column 1 is not picked.
        for (int c = definition.FixedCols ? 2 : 1; c <= view.MaxCol(); ++c) {
            if (isShownColumn(view, c)) {
                col = c;
                break;
            }
        }
        // These three columns are stepped over to the next one: a search that ends at 2 gives 3.
        if (col == 2 || col == 28 || col == 54)
            ++col;
        int row = 0;
        for (int r = 5; r <= view.MaxRow(); ++r) {
            if (isShownRow(view, r)) {
                row = r;
                break;
            }
        }
        view.SetSelection(row, col, row, col);
        return view.Selection();
    } catch (const std::exception&) {
        // After an error the caller gets its own text back, or a fixed cell if it passed none.
        return text.isEmpty() ? u"$A$3"_s : text;
    }
}

// Returns null if the table has no view, and the view unprepared if there is no definition.
View* Spreadsheet::PrepareTableForPublishing(const QString& tableID)
{
    TableDefPtr definition = this->definition(tableID);
    View* view = tableView(tableID);
    if (!definition || !view)
        return view;
    // The view changes how the table shows, not what it holds: the book stays as changed as it was.
    const bool modified = view->book().isModified();
    spreadsheetViewsStep([&] {
        if (definition->RangeNames && !definition->RangeNames->isEmpty())
            m_master->Execute(u"setprintrange"_s, {tableID, definition->RangeNames->item(1)});
    });
    // The order matters: the first step fills the column list and MaxCol that the next ones read,
    // and the last looks at the columns the monthly view has hidden. As each step is guarded, an
    // exception in one still lets the modified flag be put back.
    spreadsheetViewsStep([&] { PrepareTableView(*definition, *view); });
    spreadsheetViewsStep([&] { ApplyShownColumns(*definition, *view); });
    spreadsheetViewsStep([&] { ApplyMonthlyView(*definition, *view, wbViewFullColumns); });
    spreadsheetViewsStep([&] { ApplyHiddenRowsAndColumns(*definition, *view); });
    view->book().setModified(modified);
    return view;
}

} // namespace WXN8_Workbook
