/*
 * Runs spreadsheet commands given as string keys and decides whether each may run at the moment.
 * DispatchAction announces a key, tests it with ActionEnabled against the rule table, closes an
 * open cell entry, lifts grid protection, lets runAction choose the handler, then puts protection
 * and interaction back. The rule table and the branches of runAction have to be kept in step,
 * because a key without a rule is refused before any handler is looked up. Execute is a second
 * entrance for host commands, with neither rules nor protection handling. The row and column
 * commands work on the current selection of m_gridView, mark the book modified first and refresh
 * the view through m_grid or by displaying the table again.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/FormulaResetItem.h"
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/SpreadsheetUndoRedo.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/tools/ToolLauncher.h"

#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>

// Action keys: their enabling rules, the dispatcher that runs them, the host commands and the small grid commands.
using namespace Qt::StringLiterals;
using platform::sheet::View;
using platform::sheet::grid::GridWidget;

namespace WXN8_Workbook {

namespace {

// Runs one piece of work and swallows any std::exception, so the caller goes on with the next
// statement. Whatever the lambda assigned before the throw stays assigned, and the rest of it is
// skipped. Callers therefore set their result variables to a usable default beforehand. Exceptions
// not derived from std::exception still pass through.
template <typename Step> void spreadsheetActionsStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

/** How a key is enabled. */
enum class Rule {
    Always,
    Never,
    Undo,
    Redo,
    ClipboardText,
    FormulaReset,
    FormulaResetRow,
    FormulaResetCell,
    FormulaInFirstCell,
    Fill,
    RowInsert,
    RowDelete,
    RowLabel,
    Structure,
    Milestones,
    UserTable,
    Views,
    Builder,
};

// Keys must be entered here in lower case, since ActionEnabled lowers the key before the lookup. A
// new command needs an entry here as well as a branch in runAction: even a key that matches one of
// the prefix tests there, such as "builder", is refused while it has no rule. The table is built
// on first use and shared by all spreadsheets.
const QHash<QString, Rule>& keyRules()
{
    static const QHash<QString, Rule> rules = [] {
        QHash<QString, Rule> r;
        for (const char* key : {"edit_cut",
                                "edit_copy",
                                "edit_clear",
                                "edit_goto",
                                "edit_recalc",
                                "insert_function",
                                "format_cells",
                                "format_alignment",
                                "format_percent",
                                "format_currency",
                                "format_applyregionalcurrency",
                                "format_applycustomcurrency",
                                "format_customnumber",
                                "format_border",
                                "format_pattern",
                                "format_columnwidth",
                                "format_columnautofit",
                                "format_hidecolumn",
                                "format_showcolumn",
                                "format_rowheight",
                                "format_hiderow",
                                "format_showrow",
                                "format_style",
                                "previous",
                                "next",
                                "print_fittopage",
                                "print_fittopagepreview",
                                "edit_cashpilot",
                                "import_excel_sheet",
                                "rowhelpstatus",
                                "rowhelpinit"})
            r.insert(QString::fromLatin1(key), Rule::Always);
        // Listing these gives the same answer as leaving them out, but records them as known keys
        // that are switched off.
        for (const char* key : {"format_font", "format_row", "format_column", "delete_cells", "insert_columns"})
            r.insert(QString::fromLatin1(key), Rule::Never);
        r.insert(u"edit_undo"_s, Rule::Undo);
        r.insert(u"edit_redo"_s, Rule::Redo);
        r.insert(u"edit_paste"_s, Rule::ClipboardText);
        r.insert(u"edit_pastespecial"_s, Rule::ClipboardText);
        r.insert(u"edit_reset"_s, Rule::FormulaReset);
        r.insert(u"edit_resetrow"_s, Rule::FormulaResetRow);
        r.insert(u"edit_resetcell"_s, Rule::FormulaResetCell);
        r.insert(u"edit_formulabackstep"_s, Rule::FormulaInFirstCell);
        for (const char* key : {"fill_down", "fill_right", "fill_series"})
            r.insert(QString::fromLatin1(key), Rule::Fill);
        for (const char* key : {"insert_row", "insert_rows", "insert_rowswizard"})
            r.insert(QString::fromLatin1(key), Rule::RowInsert);
        for (const char* key : {"delete_row", "delete_rows", "delete_rowswizard"})
            r.insert(QString::fromLatin1(key), Rule::RowDelete);
        r.insert(u"edit_rowlabel"_s, Rule::RowLabel);
        for (const char* key : {"insert_column", "delete_column", "delete_columns"})
            r.insert(QString::fromLatin1(key), Rule::Structure);
        for (const char* key :
             {"sort_name", "sort_startdate", "sort_enddate", "sort_budget", "sort_manager", "sort_department"})
            r.insert(QString::fromLatin1(key), Rule::Milestones);
        for (const char* key : {"file_setprintarea", "file_clearprintarea", "file_showprintarea"})
            r.insert(QString::fromLatin1(key), Rule::UserTable);
        r.insert(u"edit_forecaster"_s, Rule::Views);
        for (const char* key : {"insert_definerange",
                                "insert_definerange_fr",
                                "insert_definerange_db",
                                "insert_definerange_chart",
                                "properties",
                                "tableproperties",
                                "workbook",
                                "builderdisplaytablerange",
                                "builderdisplayprintcols",
                                "builderdisplayappcols",
                                "builderdisplaydbranges",
                                "buildersetrange",
                                "buildersetprintcols",
                                "buildersetappcols",
                                "buildersetdbranges",
                                "builderdefinerange",
                                "builderchartdefinerange",
                                "builderchartgoto",
                                "applytabletemplate",
                                "buildertemplatesdefine",
                                "buildertemplatesedit"})
            r.insert(QString::fromLatin1(key), Rule::Builder);
        return r;
    }();
    return rules;
}

/** The first element of an array argument, or the argument itself. */
/** Commands that work in an open entry (its text, the clipboard, a function put in it) or only ask. */
bool worksInTheEntry(const QString& lower)
{
    // Matching is exact, so the caller passes a key already in lower case. A key left out of this
    // list makes DispatchAction close the open entry before the command runs.
    static const QStringList keys = {u"edit_cut"_s,
                                     u"edit_copy"_s,
                                     u"edit_paste"_s,
                                     u"edit_pastespecial"_s,
                                     u"edit_clear"_s,
                                     u"edit_undo"_s,
                                     u"edit_redo"_s,
                                     u"insert_function"_s,
                                     u"rowhelpstatus"_s,
                                     u"rowhelpinit"_s};
    return keys.contains(lower);
}

QVariant firstArgument(const QVariant& args)
{
    // Only a QVariantList is unwrapped; a com::VariantArray comes back as it is. An empty list
    // gives an invalid QVariant, which callers convert inside a guarded step.
    if (args.typeId() == QMetaType::QVariantList) {
        const QVariantList list = args.toList();
        return list.isEmpty() ? QVariant() : list.first();
    }
    return args;
}

} // namespace

QVariant Spreadsheet::DoAction(const QString& key, const QVariant& value)
{
    return DispatchAction(key, value);
}

// Looks up the rule for the key and evaluates it against the current table, selection, clipboard
// or undo state. Any std::exception raised while testing counts as disabled, and the helper rules
// rely on this: they throw when no table is shown instead of returning a special value.
bool Spreadsheet::ActionEnabled(const QString& key)
{
    try {
        const auto found = keyRules().constFind(key.toLower());
        if (found == keyRules().constEnd())
            return false;
        const TableDefItem* table = m_currentTable.get();
        switch (*found) {
        case Rule::Always:
            return true;
        case Rule::Never:
            return false;
        case Rule::Undo:
            return m_undoRedo->IsUndoEnabled();
        case Rule::Redo:
            return m_undoRedo->IsRedoEnabled();
        case Rule::ClipboardText:
            // Only text counts, so a clipboard holding nothing but an image leaves both paste keys
            // disabled.
            return !QGuiApplication::clipboard()->text().isEmpty();
        case Rule::FormulaReset:
            return table && table->colFormulaResets && !table->colFormulaResets->isEmpty();
        case Rule::FormulaResetRow:
            // The pointer tests must stay in front, because CanResetRow dereferences the current
            // table and its colFormulaResets without checking them.
            return table && table->colFormulaResets && !table->colFormulaResets->isEmpty() && CanResetRow();
        case Rule::FormulaResetCell:
            return table && table->colFormulaResets && !table->colFormulaResets->isEmpty() && CanResetCell();
        case Rule::FormulaInFirstCell:
            return !m_gridView->FormulaRC(m_gridView->SelStartRow(), m_gridView->SelStartCol()).isEmpty();
        case Rule::Fill:
            // With no table shown structureRule throws, so the protection check is not reached and
            // the fill keys are disabled. When the structure rule holds, cell protection is not
            // consulted at all.
            return structureRule() || !CheckProtectedCells(false);
        case Rule::RowInsert: {
            if (structureRule())
                return true;
            // Codes 1 to 4 permit inserting at the first selected row. Code 5 refuses an insert
            // here yet permits a delete below, so the two ranges have to be read together.
            const qint32 code = insertRuleCode();
            return code > 0 && code < 5;
        }
        case Rule::RowDelete: {
            if (structureRule())
                return true;
            // Codes 3 and 5 permit deleting, and code 2 does so only if FirstOfListMayGo agrees. A
            // row with code 1 or 4 can thus take an insert but not a delete, while code 3 allows
            // both.
            const qint32 code = insertRuleCode();
            return code == 3 || code == 5 || (code == 2 && FirstOfListMayGo());
        }
        case Rule::RowLabel:
            // The table test comes first, so insertRuleCode is reached only with a table present.
            // Codes 0 and 1 leave the label fixed; from 2 upward it may be edited.
            return table && !table->IsUserDefined && !m_useBuilder && insertRuleCode() > 1;
        case Rule::Structure:
            return structureRule();
        case Rule::Milestones:
            // The sort keys depend on the name of a range rather than on a table type: item 1 of
            // RangeNames has to contain "milestones" in any letter case. The emptiness test guards
            // the access to that item.
            return table && table->RangeNames && !table->RangeNames->isEmpty() &&
                   table->RangeNames->item(1).contains(u"milestones"_s, Qt::CaseInsensitive);
        case Rule::UserTable:
            return table && table->IsUserDefined;
        case Rule::Views:
            return table && table->Views;
        case Rule::Builder:
            return m_useBuilder;
        }
    } catch (const std::exception&) {
    }
    return false;
}

// Tells whether rows and columns may be changed freely: in a user-defined table, or in builder
// mode while the tcActual tab is selected. It throws without a table, so a caller outside
// ActionEnabled has to be ready to catch that.
bool Spreadsheet::structureRule()
{
    if (!m_currentTable)
        throw std::runtime_error("no table is shown");
    return m_currentTable->IsUserDefined || (m_useBuilder && m_tabs->currentIndex() == tcActual);
}

// Reads the rule code of a row from the InsertRulesCol column of the grid. Only the first row of
// the selection counts, even if several rows are selected, and the cast drops any fraction. Like
// structureRule, it throws when no table is shown.
qint32 Spreadsheet::insertRuleCode()
{
    if (!m_currentTable)
        throw std::runtime_error("no table is shown");
    return qint32(m_gridView->NumberRC(m_gridView->SelStartRow(), m_currentTable->InsertRulesCol));
}

// True if the selection lies in a single row and that row falls within the rows of some reset
// target. With a target covering rows 5 to 8, row 6 passes and row 9 does not. Expects a current
// table with a reset list.
bool Spreadsheet::CanResetRow()
{
    try {
        if (m_gridView->SelStartRow() != m_gridView->SelEndRow())
            return false;
        const int row = m_gridView->SelStartRow();
        for (const auto& reset : *m_currentTable->colFormulaResets) {
            // The master book turns the range text into row numbers by selecting it, so asking
            // this question moves that book's selection. A target that cannot be selected ends the
            // whole test with false, and later targets are not tried.
            m_masterBook->setSelection(reset->TargetRange);
            if (m_masterBook->SelStartRow() <= row && row <= m_masterBook->SelEndRow())
                return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

// Adds a single column to the single row that CanResetRow demands, so the selection has to be
// exactly one cell.
bool Spreadsheet::CanResetCell()
{
    return CanResetRow() && m_gridView->SelStartCol() == m_gridView->SelEndCol();
}

// Runs a command and answers true when it finished without throwing, which does not mean that
// something changed: a cut refused for protected cells also answers true. An invalid QVariant
// means that the command was not run, that it failed, or that it was a move to the previous or
// next table.
QVariant Spreadsheet::DispatchAction(const QString& key, const QVariant& value)
{
    // Nothing is dispatched while a table is being displayed.
    if (m_displaying)
        return {};
    const GridWidget::Interaction interaction = m_grid->interaction();
    bool cancel = false;
    // Listeners hear of the key before its rule is tested, so they are told of disabled keys too.
    // Because cancel is passed by reference, a listener has to be connected directly for its veto
    // to be seen here.
    emit ButtonClicked(key, cancel);
    if (cancel || !ActionEnabled(key))
        return {};
    const QString lower = key.toLower();
    // A command ends the entry being typed first and waits for its answer: a refused entry stays open, its box is
    // told once the event under way is over, and the command does not run. Commands on the entry itself go in it.
    if (m_grid->isEditing() && !worksInTheEntry(lower)) {
        // The flag is up only for the duration of EndEdit. The guarded step keeps an exception
        // from skipping the line that lowers it again.
        m_endingEdit = true;
        spreadsheetActionsStep([&] { m_grid->EndEdit(); });
        m_endingEdit = false;
        // A formula being written stays open while the command runs: it may name cells of another table.
        if (m_grid->isEditing() && !m_grid->editorText().startsWith(u'='))
            return {};
    }
    // Both values must be read before the command runs: protection is switched off just below, and
    // many handlers mark the book as modified.
    const bool protection = m_gridView->EnableProtection();
    const bool modified = IsDirty();
    m_gridView->setEnableProtection(false);
    try {
        QVariant answer = true;
        if (lower == u"rowhelpstatus"_s || lower == u"rowhelpinit"_s)
            answer = RowHelpToolAction(lower, value);
        else
            runAction(key, lower, value);
        // Runs after the handler, since a command may have moved the active row or put another
        // row's content under it.
        followActiveRow();
        m_grid->setInteraction(interaction);
        // The current table is read again here because the command may have shown a different one.
        // A user-defined table always ends unprotected, whatever the setting was before; other
        // tables get the earlier setting back.
        if (m_currentTable)
            m_gridView->setEnableProtection(m_currentTable->IsUserDefined ? false : protection);
        // Moving between tables is not an edit, so the modified state from before the move is put
        // back.
        if (lower == u"previous"_s || lower == u"next"_s) {
            m_gridView->book().setModified(modified);
            return {};
        }
        // Row help likewise must not make an unchanged book look modified, but unlike the moves it
        // hands its answer on.
        if (lower == u"rowhelpstatus"_s || lower == u"rowhelpinit"_s)
            m_gridView->book().setModified(modified);
        return answer;
    } catch (const std::exception&) {
        // A failed command must not leave the grid unprotected, so the earlier setting returns on
        // this path too.
        m_gridView->setEnableProtection(protection);
        return {};
    }
}

// Chooses the handler by comparing the lower-case key; the first matching branch wins. Some
// branches test only a prefix, so an exact key that begins with "insert_definerange", "sort_" or
// "builder" has to stand above the branch for that prefix. Exceptions are left to DispatchAction,
// which restores protection. A key without a branch does nothing.
void Spreadsheet::runAction(const QString& key, const QString& lower, const QVariant& value)
{
    if (lower == u"edit_undo"_s) {
        m_undoRedo->Undo();
    } else if (lower == u"edit_redo"_s) {
        m_undoRedo->Redo();
    } else if (lower == u"edit_copy"_s) {
        CopyCells();
    } else if (lower == u"edit_cut"_s) {
        // With an entry open the cut applies to its text, so the cell checks, the undo record and
        // the recalculation below are bypassed.
        if (m_grid->isEditing()) {
            m_grid->EditCut();
            return;
        }
        // Protection is tested first, so a refused cut leaves no undo record. The undo record has
        // to be taken while the cells still hold their contents, and if it cannot be taken nothing
        // is cut.
        if (CheckProtectedCells(true) || !m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s))
            return;
        m_gridView->book().setModified(true);
        // The copy must come before the clear, otherwise the clipboard would receive emptied
        // cells.
        m_grid->EditCopy();
        m_gridView->EditClear(GridWidget::ClearContents);
        m_gridView->book().recalc();
        m_grid->Repaint();
    } else if (lower == u"edit_clear"_s) {
        ClearCells();
    } else if (lower == u"edit_paste"_s) {
        PasteCells();
    } else if (lower == u"edit_pastespecial"_s) {
        PasteSpecialCells();
    } else if (lower.startsWith(u"insert_definerange"_s)) {
        // The bare key is 18 characters long and a suffix starts after the underscore, at index
        // 19. "insert_definerange_fr" therefore passes "fr_" and "insert_definerange_chart" passes
        // "chart_", while the bare key passes an empty string.
        ShowDefineRange(lower.size() > 19 ? lower.mid(19) + u"_"_s : QString());
    } else if (lower == u"edit_recalc"_s) {
        m_gridView->book().setModified(true);
        m_gridView->book().recalcAll();
        m_gridView->book().recalcAll();
        m_grid->Repaint();
    } else if (lower == u"format_cells"_s) {
        ShowFormatCellsDialog();
    } else if (lower == u"format_alignment"_s) {
        ShowAlignmentDialog();
    } else if (lower == u"format_percent"_s) {
        FormatSelectionAsPercent();
    } else if (lower == u"edit_goto"_s) {
        GoToRange(QString());
    } else if (lower == u"edit_formulabackstep"_s) {
        ShowFormulaBackstep();
    } else if (lower == u"insert_function"_s) {
        InsertFunction();
    } else if (lower == u"format_currency"_s) {
        FormatSelectionAsCurrency();
    } else if (lower == u"format_applycustomcurrency"_s) {
        ApplyCustomCurrencyToAll();
    } else if (lower == u"format_applyregionalcurrency"_s) {
        ApplyRegionalCurrencyToAll();
    } else if (lower == u"previous"_s || lower == u"next"_s) {
        MoveToAdjacentTable(lower == u"previous"_s ? -1 : 1);
        // Events left waiting by the change of table are handled before the grid takes the focus,
        // so they cannot take it away afterwards. Other slots may run at this point, in the middle
        // of the command.
        QCoreApplication::processEvents();
        m_grid->setFocus(Qt::OtherFocusReason);
    } else if (lower == u"insert_column"_s) {
        InsertColumns();
    } else if (lower == u"delete_column"_s || lower == u"delete_columns"_s) {
        DeleteSelectedColumns();
    } else if (lower == u"format_border"_s) {
        FormatBorder();
    } else if (lower == u"format_pattern"_s) {
        FormatPattern();
    } else if (lower == u"format_columnwidth"_s) {
        FormatColumnWidth();
    } else if (lower == u"format_columnautofit"_s) {
        AutoFitSelectedColumns();
    } else if (lower == u"format_hidecolumn"_s) {
        HideSelectedColumns();
    } else if (lower == u"format_showcolumn"_s) {
        ShowSelectedColumns();
    } else if (lower == u"format_rowheight"_s) {
        FormatRowHeight();
    } else if (lower == u"format_hiderow"_s) {
        HideSelectedRows();
    } else if (lower == u"format_showrow"_s) {
        ShowSelectedRows();
    } else if (lower == u"import_excel_sheet"_s) {
        m_master->Execute(u"import_excel_sheet"_s, {value});
    } else if (lower == u"insert_row"_s || lower == u"insert_rows"_s) {
        InsertTableRows(false);
    } else if (lower == u"insert_rowswizard"_s) {
        InsertTableRows(true);
    } else if (lower == u"delete_row"_s || lower == u"delete_rows"_s) {
        DeleteTableRows(false);
    } else if (lower == u"delete_rowswizard"_s) {
        // The wizard is the default. A caller that passes a value can turn it off, and then this
        // key acts like delete_rows.
        DeleteTableRows(value.isValid() ? com::CBool(value) : true);
    } else if (lower == u"edit_rowlabel"_s) {
        EditActiveRowLabel();
    } else if (lower == u"fill_down"_s) {
        FillDown();
    } else if (lower == u"fill_right"_s) {
        FillRight();
    } else if (lower == u"fill_series"_s) {
        double factor = 1;
        // FillSeries runs only if the prompt is accepted; the factor starts at 1 and the prompt
        // may change it through the reference.
        if (PromptFillSeries(factor))
            FillSeries(factor);
    } else if (lower == u"format_customnumber"_s) {
        ApplyCustomNumberFormat();
    } else if (lower == u"edit_reset"_s) {
        ResetFormulas(frTableDefault);
    } else if (lower == u"edit_resetrow"_s) {
        ResetFormulas(frRow);
    } else if (lower == u"edit_resetcell"_s) {
        ResetFormulas(frCell);
    } else if (lower.startsWith(u"sort_"_s)) {
        SortMilestones(lower);
    } else if (lower == u"file_setprintarea"_s) {
        SSSetPrintArea();
    } else if (lower == u"file_clearprintarea"_s) {
        SSClearPrintArea();
    } else if (lower == u"file_showprintarea"_s) {
        SSShowPrintArea();
    } else if (lower == u"print_fittopage"_s || lower == u"print_fittopagepreview"_s) {
        SSFitToPage(lower == u"print_fittopagepreview"_s);
    } else if (lower == u"edit_forecaster"_s) {
        ToolLauncher(*this).ShowForecasterForRow();
    } else if (lower == u"edit_cashpilot"_s) {
        ToolLauncher(*this).ShowCashPilot(value);
    } else if (lower.startsWith(u"builder"_s) || lower == u"applytabletemplate"_s) {
        // The builder receives the key in its original letter case, unlike the handlers that are
        // given the lowered form.
        RunBuilderCommand(key);
    } else if (lower == u"properties"_s || lower == u"tableproperties"_s) {
        ShowTableDefinitionProperties();
    }
    // Formats over all tables come with their feature; until then its key runs nothing here.
}

// Inserts as many columns as are selected, at the first selected one: a selection of columns 3 to
// 5 adds 5 - 3 + 1 = 3 columns at column 3. rowsMoved is called once the sheet has its new layout.
void Spreadsheet::InsertColumns()
{
    m_gridView->book().setModified(true);
    const int col1 = m_gridView->SelStartCol();
    const int col2 = m_gridView->SelEndCol();
    m_gridView->book().insertColumns(m_gridView->CurrentSheet(), col1, col2 - col1 + 1);
    rowsMoved();
    m_grid->Repaint();
}

void Spreadsheet::DeleteSelectedColumns()
{
    m_gridView->book().setModified(true);
    const int col1 = m_gridView->SelStartCol();
    const int col2 = m_gridView->SelEndCol();
    m_gridView->book().deleteColumns(m_gridView->CurrentSheet(), col1, col2 - col1 + 1);
    rowsMoved();
    // Formulas may have used the deleted columns, so the book is recalculated before it is
    // painted.
    m_gridView->book().recalc();
    m_grid->Repaint();
}

void Spreadsheet::ShowSelectedRows()
{
    m_gridView->book().setModified(true);
    for (int row = m_gridView->SelStartRow(); row <= m_gridView->SelEndRow(); ++row)
        m_gridView->setRowHidden(row, false);
    m_grid->Repaint();
}

void Spreadsheet::HideSelectedRows()
{
    m_gridView->book().setModified(true);
    for (int row = m_gridView->SelStartRow(); row <= m_gridView->SelEndRow(); ++row)
        m_gridView->setRowHeight(row, 0);
    m_grid->Repaint();
}

void Spreadsheet::HideSelectedColumns()
{
    m_gridView->book().setModified(true);
    const int first = m_gridView->SelStartCol();
    // An end column of 0 is taken as a selection of just the first column. With start 4 and end 0
    // the loop would otherwise not run at all; this way column 4 is hidden.
    const int last = m_gridView->SelEndCol() == 0 ? first : m_gridView->SelEndCol();
    for (int col = first; col <= last; ++col)
        m_gridView->setColWidth(col, 0);
    m_grid->Repaint();
}

// Hidden columns have width 0, so fitting them to their contents makes them visible again. The
// width they had before hiding is not brought back by the fit. The table is then displayed again;
// if either step throws, the rest is skipped quietly.
void Spreadsheet::ShowSelectedColumns()
{
    m_gridView->book().setModified(true);
    try {
        m_grid->AutofitColumns(m_gridView->SelStartCol(), m_gridView->SelEndCol());
        if (m_currentTable)
            Display(m_currentTable->ID());
    } catch (const std::exception&) {
    }
}

// Shows the current table again and puts the user's place back. The selection has to be read
// before Display, which may replace it, and set again before ShowActiveCell, so that the right
// cell is brought into view. Without a table it does nothing.
void Spreadsheet::redisplayKeepingSelection()
{
    if (!m_currentTable)
        return;
    const QString selection = m_gridView->Selection();
    Display(m_currentTable->ID());
    m_gridView->setSelection(selection);
    m_grid->ShowActiveCell();
}

void Spreadsheet::AutoFitSelectedColumns()
{
    m_gridView->book().setModified(true);
    try {
        // The widths must be recorded before the fit changes them.
        m_undoRedo->AllowUndoOfColumnWidths(m_gridView->SelStartCol(), m_gridView->SelEndCol());
        // The selected rows are passed as well, so the fit is limited to them, while
        // ShowSelectedColumns gives only the columns.
        m_grid->AutofitColumns(
            m_gridView->SelStartCol(), m_gridView->SelEndCol(), m_gridView->SelStartRow(), m_gridView->SelEndRow());
        redisplayKeepingSelection();
        // Showing the table again clears the undo state; the widths taken before the fit stay to be undone.
        m_undoRedo->setIsUndoEnabled(true);
    } catch (const std::exception&) {
    }
}

void Spreadsheet::FormatColumnWidth()
{
    m_gridView->book().setModified(true);
    try {
        m_grid->ColWidthDlg();
        redisplayKeepingSelection();
    } catch (const std::exception&) {
    }
}

// The row height, pattern and border commands catch nothing themselves, so when dispatched a
// failure in their dialog ends the command in DispatchAction.
void Spreadsheet::FormatRowHeight()
{
    m_gridView->book().setModified(true);
    m_grid->RowHeightDlg();
}

void Spreadsheet::FormatPattern()
{
    m_gridView->book().setModified(true);
    m_grid->FormatPatternDlg();
}

void Spreadsheet::FormatBorder()
{
    m_gridView->book().setModified(true);
    m_grid->FormatBorderDlg();
}

// Records the table, row and label before emitting, so a listener that leads back into
// followActiveRow finds nothing new and the signal is not repeated. If the label in column 1
// cannot be read, the earlier one is kept and the signal still goes out.
void Spreadsheet::RaiseRowChanged(qint32 row)
{
    m_toldTable = CurrentID();
    m_toldRow = row;
    spreadsheetActionsStep([&] { m_toldLabel = m_gridView->TextRC(row, 1); });
    emit RowChanged(row);
}

void Spreadsheet::followActiveRow()
{
    // Silent until a row has been reported for this very table. After a change of table the
    // remembered row and label belong to the other one and cannot be compared.
    if (m_toldTable.isEmpty() || m_toldTable != CurrentID())
        return;
    spreadsheetActionsStep([&] {
        const qint32 row = m_gridView->ActiveRow();
        // The number alone is not enough. If row 12 labelled "Rent" is deleted and "Phone" moves
        // up into its place, the active row is still 12 but the label differs, so listeners are
        // told.
        if (row != m_toldRow || m_gridView->TextRC(row, 1) != m_toldLabel)
            RaiseRowChanged(row);
    });
}

// Matches the action without regard to letter case and returns an invalid QVariant for an unknown
// action or one that has no answer. Much of the work runs in guarded steps, so unsuitable
// arguments often just leave the state as it was.
QVariant Spreadsheet::Execute(const QString& action, const QVariant& args)
{
    const QString lower = action.toLower();
    QVariant result;
    if (lower == u"getfirstcolumn"_s) {
        result = GetFirstColumn();
    } else if (lower == u"endedit"_s) {
        // Does nothing unless a cell is being edited. The flag around EndEdit has the same role as
        // in DispatchAction.
        if (m_inCellEdit) {
            m_endingEdit = true;
            spreadsheetActionsStep([&] { m_grid->EndEdit(); });
            m_endingEdit = false;
        }
    } else if (lower == u"plantitle"_s) {
        spreadsheetActionsStep([&] { m_planTitle = com::CStr(args); });
    } else if (lower == u"initforpublishing"_s) {
        spreadsheetActionsStep(
            [&] { result = QVariant::fromValue<QObject*>(PrepareTableForPublishing(com::CStr(args))); });
    } else if (lower == u"initcurrencysymbols"_s) {
        // The symbol in use is kept first as the previous one, and a different stored symbol
        // replaces it further down. With "$" in use, "£" stored and "€" passed, the previous
        // symbol becomes "£" and "€" is written to the range. Had "€" been stored already, the
        // previous symbol would stay "$" and nothing would be written.
        m_previousCurrencySymbol = m_currencySymbol;
        QString symbol;
        spreadsheetActionsStep([&] { symbol = com::CStr(firstArgument(args)); });
        // A missing or unconvertible argument ends here with the current symbol unchanged.
        if (symbol.isEmpty())
            return result;
        m_currencySymbol = symbol;
        // Without a master there is no stored symbol to compare or update, so only the members
        // change.
        if (!m_master)
            return result;
        QString stored;
        spreadsheetActionsStep(
            [&] { stored = com::CStr(m_master->GetRangeValues(u"PS_currencysymbol"_s, 1, 1, true)); });
        if (stored == symbol)
            return result;
        m_previousCurrencySymbol = stored;
        spreadsheetActionsStep([&] { m_master->SetRangeValues(symbol, u"PS_currencysymbol"_s, 1, 1); });
    } else if (lower == u"tablemodifiedbywizard"_s) {
        spreadsheetActionsStep([&] { TableModifiedByWizard(com::CStr(firstArgument(args))); });
    } else if (lower == u"showrowheading"_s || lower == u"showcolheading"_s) {
        spreadsheetActionsStep([&] {
            // The conversion comes first, so an argument that is not a boolean leaves both the
            // remembered setting and the grid untouched.
            const bool show = com::CBool(firstArgument(args));
            if (lower == u"showrowheading"_s) {
                m_showRowHeadings = show;
                m_grid->setShowRowHeadings(show);
            } else {
                m_showColumnHeadings = show;
                m_grid->setShowColumnHeadings(show);
            }
        });
    } else if (lower == u"editmode"_s) {
        result = m_inCellEdit;
    } else if (lower == u"format_applytablefont"_s) {
        QString font;
        spreadsheetActionsStep([&] { font = com::CStr(firstArgument(args)); });
        ApplyTableFontToAll(font);
    } else if (lower == u"format_applydataentryformat"_s) {
        // Two argument forms are accepted: a single FormatChange, applied as it is, or at least
        // two values, of which the first two make up the font format. A single value of another
        // type, or an empty list, changes nothing.
        const QVariantList list = args.toList();
        if (list.size() == 1 && list.first().canConvert<platform::sheet::FormatChange>())
            ApplyDataEntryFormatToAll(std::nullopt, list.first().value<platform::sheet::FormatChange>());
        else if (list.size() > 1)
            ApplyDataEntryFormatToAll(FontFormat(list.at(0), list.at(1)), {});
    } else if (lower == u"format_applydataentryformat2"_s) {
        platform::sheet::FormatChange format;
        spreadsheetActionsStep([&] { WorkbookHelper::ApplyFormatXML(firstArgument(args), format); });
        ApplyDataEntryFormatToAll(std::nullopt, format);
    } else if (lower == u"showforecaster"_s) {
        // The data may come as a com::VariantArray, as a QVariantList or as one bare value, which
        // is wrapped so that the code below sees a list in each case. An empty list gives an
        // invalid first value rather than an access out of range, and currency is false unless a
        // second element says otherwise.
        QVariantList list = args.typeId() == qMetaTypeId<com::VariantArray>()
                                ? args.value<com::VariantArray>().elements()
                                : (args.typeId() == QMetaType::QVariantList ? args.toList() : QVariantList{args});
        const bool currency = list.size() > 1 && com::CBool(list.at(1));
        result = ToolLauncher(*this).ShowForecasterForData(list.value(0), currency);
    }
    return result;
}

} // namespace WXN8_Workbook
