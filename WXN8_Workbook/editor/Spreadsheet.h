#pragma once

#include "WXN8_Workbook/editor/CellEntryRule.h"
#include "WXN8_Workbook/editor/EditorEnums.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "common/widgets/FocusKeeper.h"
#include "common/widgets/ResourceReceiver.h"
#include "platform/com/KeyedCollection.h"
#include "platform/html/SyncWait.h"
#include "platform/sheet/FormatChange.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QComboBox;
class QFrame;
class QTabBar;

namespace common {
class ResXMLMessageItem;
}

namespace platform::sheet {
struct Area;
class Book;
struct Clip;
class View;
} // namespace platform::sheet

namespace platform::sheet::grid {
class GridWidget;
}

namespace platform::commandbar {
class CommandBar;
class ImageList;
class Item;
class ToolBarView;
} // namespace platform::commandbar

namespace WXN8_Workbook {

class BookviewMaster;
class Builder;
class SpreadsheetUndoRedo;
class TableDefItem;

/** One table of the host's title list. */
struct TableTitle
{
    QString ID;
    QString Title;
    bool AddedByUser = false;
    QString PrintRange;
};
using TableTitles = com::KeyedCollection<TableTitle>;

/**
 * The table editor: shows one financial table of the plan at a time in a visible grid attached to the workbook
 * master's book, and edits it under the table's definition. It holds no table data: every table has a view of
 * the master's book, prepared once, and the grid is attached to the view of the table shown. Hosts drive it
 * through its members and follow its signals; every menu and tool-bar command arrives as an action key.
 */
class Spreadsheet : public QWidget, public common::ResourceReceiver
{
    Q_OBJECT
    Q_PROPERTY(QString CurrentID READ CurrentID WRITE setCurrentID)
    Q_PROPERTY(bool LockColumnHeaders READ LockColumnHeaders WRITE setLockColumnHeaders)
    Q_PROPERTY(bool LockRowLabels READ LockRowLabels WRITE setLockRowLabels)
    Q_PROPERTY(bool ShowTabs READ ShowTabs WRITE setShowTabs)
    Q_PROPERTY(bool UseBuilder READ UseBuilder WRITE setUseBuilder)
    Q_PROPERTY(qint32 ViewMode READ ViewMode WRITE setViewMode)
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(QString HelpFile READ HelpFile WRITE setHelpFile)
    Q_PROPERTY(QVariant UseEmbeddedControls READ UseEmbeddedControls WRITE setUseEmbeddedControls)
    Q_PROPERTY(bool AllowFormatCellsProtection MEMBER m_allowFormatCellsProtection)
    Q_PROPERTY(bool ShowGridLines READ ShowGridLines WRITE setShowGridLines)
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
    // The forecaster and cash pilot launch works on the grid, the table shown and the resources.
    friend class ToolLauncher;

public:
    using TableDefPtr = std::shared_ptr<TableDefItem>;

    explicit Spreadsheet(QWidget* parent = nullptr);
    ~Spreadsheet() override;

    // The control's interface, in its order
    QWidget* OwnerForm() const { return m_ownerForm; }
    void setOwnerForm(QWidget* form) { m_ownerForm = form; }
    BookviewMaster* bookviewMaster() const;
    /** Binds the master: its events are followed and its book becomes the master's book. */
    void setBookviewMaster(BookviewMaster* master);
    /** Binds the master when one is given, attaches the grid to its book and loads definitions and views. */
    Q_INVOKABLE bool Init(WXN8_Workbook::BookviewMaster* master = nullptr);
    /** Shows the table of that id; a call while a display runs does nothing. */
    Q_INVOKABLE void Display(const QVariant& key);
    Q_INVOKABLE void InitEmbeddedControlInfo();
    /** Keeps the host's titles and lists them in the tool bar's title list. */
    void LoadTitles(const std::shared_ptr<TableTitles>& titles);
    Q_INVOKABLE QVariant DoAction(const QString& key, const QVariant& value = QVariant());
    Q_INVOKABLE bool ActionEnabled(const QString& key);
    /** Selects a name or reference on the master's book, then on the grid. */
    Q_INVOKABLE bool SetSelection(const QString& rangeName);
    /** Selects a name or reference on the master's book only. */
    Q_INVOKABLE bool ShowSelection(const QString& rangeName);
    /** Carries the grid's changes into the master's table registry. */
    Q_INVOKABLE void CheckForDirtyTable();
    /** The tool bar (the only item of the host's toolbars collection). */
    platform::commandbar::CommandBar* Toolbars() const { return m_toolBar.get(); }
    QString CurrentID() const;
    /** The empty text forgets the current table (the grid keeps what it shows); any other id is displayed. */
    void setCurrentID(const QString& id);
    /** The row help id of a row (0: the active row, which currRow then receives); empty on any error. */
    QVariant GetRowHelpID(qint32& currRow);
    Q_INVOKABLE QVariant GetRowHelpID()
    {
        qint32 row = 0;
        return GetRowHelpID(row);
    }
    /** Host commands that are no menu items; the action is compared in lower case. */
    Q_INVOKABLE QVariant Execute(const QString& action, const QVariant& args = QVariant());
    /** The visible grid. */
    platform::sheet::grid::GridWidget* Workbook() const { return m_grid; }
    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    /** The control's child controls. */
    QList<QWidget*> Controls() const;
    bool LockColumnHeaders() const { return m_lockColumnHeaders; }
    void setLockColumnHeaders(bool lock);
    bool LockRowLabels() const { return m_lockRowLabels; }
    void setLockRowLabels(bool lock);
    bool ShowTabs() const { return m_showTabs; }
    void setShowTabs(bool show);
    bool UseBuilder() const { return m_useBuilder; }
    void setUseBuilder(bool on);
    void SetRowHelpID(const QString& rowHelpID, qint32 currRow = 0);
    qint32 ViewMode() const { return m_viewMode; }
    /** Stores the host's tab families and rebuilds the tab strip. */
    void setViewMode(qint32 mode);
    QString LocaleID() const { return m_localeID; }
    /** A new locale applies that locale's resource file beside the library. */
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& file);
    QVariant UseEmbeddedControls() const { return m_useEmbeddedControls; }
    void setUseEmbeddedControls(const QVariant& use);
    /** Lets go of the master, its book, the definitions, views and resources. */
    Q_INVOKABLE void Dispose();
    bool AllowFormatCellsProtection() const { return m_allowFormatCellsProtection; }
    void setAllowFormatCellsProtection(bool allow) { m_allowFormatCellsProtection = allow; }
    QVariant GetRowID(qint32& currRow);
    void SetRowID(const QString& rowID, qint32 currRow = 0);
    bool ShowGridLines() const { return m_showGridLines; }
    void setShowGridLines(bool show);
    /** The grid's modified flag. */
    bool IsDirty() const;
    /** Carries pending changes into the registry first, then sets the grid's modified flag. */
    void setIsDirty(bool dirty);
    Q_INVOKABLE qint16 GetFirstColumn();
    /** Shows the active cell's formula in a message box. */
    Q_INVOKABLE void SSShowFormula();
    /** The grid's selection becomes the shown table's print area; fails without a shown table. */
    Q_INVOKABLE void SSSetPrintArea();
    Q_INVOKABLE void SSClearPrintArea();
    /** Selects the print area, or the cells the sheet uses when there is none. */
    Q_INVOKABLE void SSShowPrintArea();
    /** Prints or previews the shown table on one page, with the plan and table titles above and the date below. */
    Q_INVOKABLE void SSFitToPage(bool preview);
    /**
     * Runs one builder command by its key, matched exactly ("BuilderSetRange"...); another key shows itself in a
     * message box. Errors end the command without a message.
     */
    void RunBuilderCommand(const QString& key);
    void ShowTableDisplayRanges(const QString& id);
    void ShowTableDBRanges(const QString& id, const StringCollectionPtr& names);
    /** Selects rows 1 to 256 of each column of the list that is wider than 0 in the master's book. */
    void ShowTableColumns(const QString& id, const QString& columns);
    /** The selection's columns as a column list: each area's letters and colon, areas separated by commas. */
    QString ColumnListOfSelection() const;
    /** Stores the selection's columns as PrintCols ("BuilderSetPrintCols") or AppCols and saves the definition. */
    void SetTableColumns(const QString& key);
    /** Names the selection's areas "table_" + id (or "db_" + id), "_1".."_n" for several, in place of the old ones. */
    void SetTableRanges(bool database);
    void ShowDefineRange(const QString& prefix);
    void GoToChartRange();
    /** The builder's go-to list of the range names holding `prefix` (all for none); the grid goes to the choice. */
    void BuilderGoTo(const QString& prefix);
    /** A new table template from the selection, titled in the new-template dialog. */
    void DefineTableTemplate();
    void EditTableTemplates();
    void SelectAndApplyTableTemplate();
    /** The shown table's definition in its property sheet; "&Save" stores it. */
    void ShowTableDefinitionProperties();
    /** A row's constants from column 1 to the sheet's last used column; "" where a cell holds a formula. */
    QStringList SSSaveRow(qint32 targetRow);

    // Inside the library and for tests
    SpreadsheetUndoRedo* undoRedo() const { return m_undoRedo; }
    QTabBar* tabStrip() const { return m_tabs; }
    platform::commandbar::ToolBarView* toolBarView() const { return m_toolBarView; }
    /** The definition of the table shown, or null. */
    TableDefPtr currentTable() const { return m_currentTable; }
    TableDefPtr definition(const QString& id) const;
    /** The view of a table, or null. */
    platform::sheet::View* tableView(const QString& id) const;
    bool isEditing() const { return m_inCellEdit; }
    bool standardTerm() const { return m_standardTerm; }
    qint32 columnView() const { return m_columnView; }
    /** The drop-down cells of the sheet shown, or null before the first display. */
    std::shared_ptr<const com::KeyedCollection<QString>> dropDownCells() const { return m_dropDowns; }
    /** The box laid over a drop-down cell. */
    QComboBox* dropDownBox() const { return m_embedded; }
    /** Looks a message up in the resources applied last: false leaves title and prompt as they are. */
    bool LookupMessage(const QString& id, QString& title, QString& prompt) const;
    /** True when the first area of the grid's selection holds a locked cell; tells the user when asked to. */
    bool CheckProtectedCells(bool showMessage);
    /** The table id to show for a tab: the sibling of the family, or the group member with that number. */
    QString TabForVariant(const QString& tableID, int tab);
    /** The plan's currency symbol and the one the workbook's currency formats carried before it. */
    QString currencySymbol() const { return m_currencySymbol; }
    QString previousCurrencySymbol() const { return m_previousCurrencySymbol; }
    /** The currency symbol of the user's region. */
    static QString RegionalCurrencySymbol();
    /** The currency format of the user's region, with or without decimal places. */
    static QString RegionalCurrencyFormat(bool decimals);
    /** The typed resource sections no part took, by type. */
    const com::KeyedCollection<platform::xml::XmlNode>& typeResources() const { return m_typeResources; }

signals:
    void ProgressBarChange(qint16 percentValue, const QString& description);
    void SelectedItemChange(const QString& key);
    void ItemChanged(const QString& key, const QString& propName, const QVariant& value);
    void MouseUp(qint16 button, qint16 shift, float x, float y);
    void ButtonClicked(const QString& tag, bool& cancel);
    void RowChanged(qint32 row);
    void NewSheet(QString& sheetName);
    void TableQualified(const QString& tableID, bool& qualified);
    void CellChanged(qint32 row, qint32 column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Binding and display
    void LoadTableDefinitions();
    void UpdateTableTabs(const QString& key, bool pavObject, qint32 pavNumber);
    bool IsTabQualified(bool condition, const QString& key, int tab);
    void UpdatePreviousNext(const QString& key);
    /** The key of a table's entry in the title list: the variants of a family share their planned table's. */
    static QString titleListKey(const TableDefItem& table);
    /** Shows the column view of the table shown in the views list. */
    void showColumnViewChoice();
    void MarkTableVariantsChanged(const QString& tableID);
    void TableModifiedByWizard(const QString& tableID);
    void markRegistryDirty(const QString& tableID);
    void onLoadTableDataBlocks(const QString& tableID);
    void onRefreshTableDefinition(const QString& tableID);
    void onRefreshTableTitles();
    void layOut();
    void frozenPanes(platform::sheet::View& view);

    // Table views
    void BuildTableViews();
    void PrepareTableView(TableDefItem& definition, platform::sheet::View& view);
    void ApplyShownColumns(TableDefItem& definition, platform::sheet::View& view);
    void ApplyHiddenRowsAndColumns(TableDefItem& definition, platform::sheet::View& view);
    void ApplyMonthlyView(TableDefItem& definition, platform::sheet::View& view, std::optional<qint32> mode = {});
    void SetMonthColumnsHidden(TableDefItem& definition, platform::sheet::View& view, int first, int last, bool hide);
    QString CheckSelection(const QString& text, TableDefItem& definition, platform::sheet::View& view);
    platform::sheet::View* PrepareTableForPublishing(const QString& tableID);
    std::shared_ptr<platform::sheet::View> newTableView(const TableDefItem& definition);

    // Action keys
    QVariant DispatchAction(const QString& key, const QVariant& value);
    void runAction(const QString& key, const QString& lower, const QVariant& value);
    bool structureRule();
    qint32 insertRuleCode();
    bool CanResetRow();
    bool CanResetCell();
    void InsertColumns();
    void DeleteSelectedColumns();
    void ShowSelectedRows();
    void HideSelectedRows();
    void FormatRowHeight();
    void ShowSelectedColumns();
    void HideSelectedColumns();
    void AutoFitSelectedColumns();
    void FormatColumnWidth();
    void FormatPattern();
    void FormatBorder();
    void redisplayKeepingSelection();
    void RaiseRowChanged(qint32 row);
    /**
     * Raises RowChanged again when the active row, or its label, is no longer the one last told of on the table shown:
     * what a command, an entry or the plan wrote moved the rows or renamed the row.
     */
    void followActiveRow();
    QVariant RowHelpToolAction(const QString& key, const QVariant& value);

    // Formats of the selection and over every table
    /**
     * Hourglass pointers and a disabled control while it lives; then the keys are the grid's again if it had them,
     * and what the user typed meanwhile follows.
     */
    class BusyState
    {
    public:
        explicit BusyState(Spreadsheet& control);
        ~BusyState();

    private:
        Spreadsheet& m_control;
        const platform::html::SyncWait::InputHold m_input;
        const common::FocusKeeper m_keys;
    };
    /** Asks the host to save the table data and the workbook. */
    void RequestWorkbookSave();
    /** Progress of a whole-plan run: item n of total, or -1 at the end (item -1). */
    void ReportProgress(qint32 item, qint32 total, const QString& description);
    void ShowFormatCellsDialog();
    void AdjustUserTableFont();
    void ShowAlignmentDialog();
    void FormatSelectionAsPercent();
    void ApplyTableFontToAll(const QString& fontName);
    /** The font form when font is given, else the format form with cellFormat. */
    void ApplyDataEntryFormatToAll(const std::optional<platform::sheet::FormatChange>& font,
                                   const platform::sheet::FormatChange& cellFormat);
    void FormatDataEntryCells(platform::sheet::Book& book,
                              int sheet,
                              const std::optional<platform::sheet::FormatChange>& font,
                              const platform::sheet::FormatChange& cellFormat);
    /** A font given as a QFont, an object or a map with Name, Size, Italic and Bold, and a colour. */
    static platform::sheet::FormatChange FontFormat(const QVariant& font, const QVariant& colour);

    // Go to, formula back-step and insert function
    /** Shows and selects the reference on the table that shows it; an empty reference asks the user. */
    bool GoToRange(const QString& reference);
    void ShowFormulaBackstep();
    void InsertFunction();

    // Currency formats
    void FormatSelectionAsCurrency();
    void ApplyCustomCurrencyToAll();
    void ApplyRegionalCurrencyToAll();
    /** Widens each table's columns whose figures no longer fit them: after a currency change, an entry or a write. */
    void widenTablesForNumbers();

    // Fill, number format, formula reset and sort
    void FillDown();
    void FillRight();
    /** Asks for a growth factor; false when none was given. */
    bool PromptFillSeries(double& factor);
    void FillSeries(double factor);
    void ApplyCustomNumberFormat();
    void ResetFormulas(qint32 scope);
    /** Pastes the formulas of a range of the master's book into the grid's target, tiled, then folds names back. */
    void pasteResetFormulas(int sourceSheet, const platform::sheet::Area& source, platform::sheet::Area target);
    void StripUnderscoreDigits();
    void SortMilestones(const QString& key);

    // Row rules
    void InsertTableRows(bool wizard);
    void InsertSelectedRows(bool below);
    void MarkInsertedRows(bool below, const QStringList& savedRow, const platform::sheet::Clip& templateRow);
    void ZeroItOut(qint32 row);
    void RestoreSavedRow(qint32 row, const QStringList& savedRow);
    void DeleteTableRows(bool suppress);
    bool DeleteSelectedRows(bool suppress);
    void EditActiveRowLabel();
    /** The sheet and row whose label a row's label repeats (through the rows it repeats in turn), or its own. */
    std::pair<int, qint32> labelSource(int sheet, qint32 row) const;
    void ResetDisplayInitialized();
    /** A second-year planned table without rules of its own borrows its planned table's duplicate-insert rules. */
    void BorrowDuplicateRules();
    /** False, after telling the user when `tell`, when a selected row holds a code that the model needs (1, 2 or 4). */
    bool DeletionAllowed(bool tell = true);
    void tellDeletionHurts();
    /** Rows or columns were inserted or deleted: the undo and redo of cells are over. */
    void rowsMoved();
    /** Whether the selection, which starts at a list's first row, may be deleted: a middle row follows it. */
    bool FirstOfListMayGo();
    bool ConfirmDeletion();
    /** Whether the row's rule cell holds a number. */
    bool hasRuleNumber(qint32 row) const;
    /** The whole row as a private copy: row insertion never goes through the user's clipboard. */
    platform::sheet::Clip copyRow(qint32 row) const;

    /** Applies the file of the control's locale: its texts and messages. */
    void applyLocaleResources();

    // Cell editing
    void connectGrid();
    void gridClick(int row, int col);
    void gridDblClick(int row, int col);
    void gridStartEditing(QString& entry, bool& cancel);
    void gridEndEditing(QString& entry, bool& cancel);
    /**
     * True when the edited cell cannot take the entry (`CellEntryRule`): it is refused where it is typed, and a
     * message says why once the event that ended the edit is over. Otherwise the entry becomes what the cell stores.
     */
    bool refusesEntry(QString& entry);
    /** A plan's own table is shown, its input cells taking what their formats and columns say. */
    bool isPlanTable() const;
    EditorMessage refusalMessage(const CellEntryRule::Refusal& refusal) const;
    /**
     * Runs a command that writes cells of the sheet shown, then checks what it left in a plan table's cells: a
     * figure or date written as text becomes its number, and each input cell keeps a number format of its kind;
     * anything an input cell cannot take, or a change of a locked cell, puts the sheet back as it was and is said
     * once the event is over. False when refused.
     */
    bool writeCells(const std::function<void()>& write);
    /** Gives the input cells of `kept` whose number format a write changed to another kind their own back. */
    void keepInputFormats(const platform::sheet::Clip& kept, int sheet);
    /** After an entry or a write: the columns of every table widen to the figures they show, "#" nowhere. */
    void widenForFigures();
    /** Queues the message about a refused entry: one at a time, none while one is up. */
    void sayRefusal(const EditorMessage& message);
    void tellRefusal();
    void gridSelChange();
    void gridTopLeftChanged();
    void gridMouseDown(int button, int shift, int x, int y);
    void gridMouseUp(int button, int shift, int x, int y);
    void gridKeyDown(int& keyCode, int shift);
    void gridKeyUp(int& keyCode, int shift);
    void gridGotFocus();
    void gridLostFocus();
    /** The control's own keys, seen before any part of it: Ctrl+B, Ctrl+I, Ctrl+V. */
    bool previewKey(QKeyEvent* event);
    void CopyCells();
    void ClearCells();
    void PasteCells();
    void PasteSpecialCells();
    /** Grows the selection to the clipboard's block of text; a larger selection keeps its size. */
    void FitSelectionToClipboard();
    /** Folds the numbered copies of names that a paste added back into the formulas of the selection. */
    void FixPastedNames(int added);
    /** Looks the message up and shows it, with the given English texts when it is not found. */
    EditorAnswer showMessage(const QString& id,
                             QString title,
                             QString prompt,
                             EditorMessage::Icon icon,
                             EditorMessage::Buttons buttons = EditorMessage::Buttons::Ok);

    // Drop-down cells
    /** The cells of a reference: single cells as written, the cells of rectangles as the master's book names them. */
    QStringList ExpandReferenceToCells(const QString& reference);
    void ShowDropDownForCell(int row, int col);
    /** The drop-down box's Tab key and focus loss; true when the event is used up. */
    bool dropDownEvent(QEvent* event);
    /** Writes the box's text into the cell it was shown for and hides the box. */
    void WriteDropDownValue();

    // Tool bar and tabs
    void BuildToolBar();
    void BuildHowDoIMenu();
    /** The grid's context menu, an item of the tool bar never shown on it; builder tools lead it in builder mode. */
    void BuildPopupMenu();
    /** Enables the context menu's items for the selection and shows it at a point of the grid. */
    void ShowContextMenu(int x, int y);
    void CommitTitleEdit(const QString& tableID, const QString& text);
    void titleEdited(platform::commandbar::Item* item);
    void buildTabStrip();
    void ResetTabStrip();
    void MoveToAdjacentTable(int direction);
    void SetEditToolsEnabled(bool enabled);
    void toolClicked(platform::commandbar::Item* item);
    void titleChosen(platform::commandbar::Item* item);
    void tabClicked(int index);
    void RegisterUserTable(const QString& id, const QString& title, const QString& printRange);
    /** Shows the second tab when the first is current, then the table of that id when it is not shown. */
    void builderTabSwitch(const QString& id);
    Builder& builderOf() const;

    QPointer<QWidget> m_ownerForm;
    QPointer<BookviewMaster> m_master;
    platform::sheet::View* m_masterBook = nullptr;
    com::KeyedCollection<TableDefPtr> m_definitions;
    com::KeyedCollection<std::shared_ptr<platform::sheet::View>> m_views;
    TableDefPtr m_currentTable;
    std::shared_ptr<TableTitles> m_titles;
    QString m_currentTitle;
    /** Drop-down cells of the sheet shown: cell reference to the name of the range listing its values. */
    std::shared_ptr<com::KeyedCollection<QString>> m_dropDowns;
    QString m_dropDownSheet;
    qint32 m_dropTargetRow = 0;
    qint32 m_dropTargetCol = 0;
    bool m_focusFromDropDown = false;

    // Child controls
    std::unique_ptr<platform::commandbar::CommandBar> m_toolBar;
    std::unique_ptr<platform::commandbar::ImageList> m_images;
    platform::commandbar::ToolBarView* m_toolBarView = nullptr;
    QTabBar* m_tabs = nullptr;
    QFrame* m_gridFrame = nullptr;
    QComboBox* m_embedded = nullptr;
    platform::sheet::grid::GridWidget* m_grid = nullptr;
    /** The grid's own view, attached to the master's book and set up from the view of the table shown. */
    std::unique_ptr<platform::sheet::View> m_gridView;
    SpreadsheetUndoRedo* m_undoRedo = nullptr;

    // Flags
    bool m_displaying = false;
    bool m_titleEdited = false;
    bool m_tabSetup = false;
    bool m_firstShow = true;
    bool m_inCellEdit = false;
    bool m_endingEdit = false;
    /** The message about a refused entry, waiting for the event that ended the edit to be over, or up. */
    EditorMessage m_refusal;
    bool m_refusalPending = false;
    bool m_tellingRefusal = false;
    /** The names the book held when a formula reset started: only names added since are folded back. */
    QStringList m_namesBeforeReset;
    bool m_gridFocus = false;
    bool m_firstFocusLayout = true;
    QString m_editStartTable;
    qint32 m_lastRow = 0;
    qint32 m_lastCol = 0;
    qint32 m_rememberedTopRow = 0;
    // The table, row and label the last RowChanged told of; no table once another table is shown.
    QString m_toldTable;
    qint32 m_toldRow = 0;
    QString m_toldLabel;

    // Properties
    bool m_showGridLines = true;
    bool m_lockColumnHeaders = true;
    bool m_lockRowLabels = true;
    bool m_showTabs = true;
    bool m_allowFormatCellsProtection = false;
    bool m_useBuilder = false;
    bool m_builderView = true;
    bool m_showRowHeadings = true;
    bool m_showColumnHeadings = true;
    QVariant m_useEmbeddedControls = false;
    qint32 m_viewMode = tcvDefault;
    qint32 m_columnView = wbViewFullColumns;
    QString m_columnViewCaption;
    /** The column view chosen on each table, by its title-list key; a table not there shows every column. */
    QHash<QString, qint32> m_columnViews;
    bool m_standardTerm = true;
    QString m_localeID;
    QString m_planTitle;
    QString m_currencySymbol = QStringLiteral("$");
    QString m_previousCurrencySymbol = QStringLiteral("$");

    // Resources
    com::KeyedCollection<platform::xml::XmlNode> m_typeResources;
    std::shared_ptr<com::KeyedCollection<std::shared_ptr<common::ResXMLMessageItem>>> m_messages;
};

} // namespace WXN8_Workbook
