/*
 * Fills the spreadsheet's tool bar, context menu and tab strip from constant tables and turns
 * input on them into actions or table changes. BuildToolBar runs first, because later methods look
 * its items up by key, and BuildPopupMenu hangs the context menu on the same tool bar. Plain tools
 * go by tag to DispatchAction; the title list, tabs and MoveToAdjacentTable emit
 * SelectedItemChange with a table id. Mode changes go through ResetTabStrip. m_displaying and
 * m_tabSetup keep the code's own changes from counting as the user's, and m_titleEdited tells a
 * typed title from a picked one.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "common/ResourcesGlobal.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/PopupMenu.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QTabBar>

#include <stdexcept>

// The tool bar with the table-title list, the tab strip of a table's family, and moving between tables.
using namespace Qt::StringLiterals;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;
using platform::sheet::View;

namespace WXN8_Workbook {

namespace {

// Runs one piece of work and drops any std::exception from it, so the caller goes on with its next
// step. Whatever follows the throwing statement inside the same callable is skipped, so statements
// that depend on each other belong in one step and independent ones in separate steps.
template <typename Step> void spreadsheetToolBarStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

// One row of kTools. A width of 0 leaves the item's size alone, and an empty image means no
// picture is loaded.
struct Tool
{
    const char* key;
    ItemKind kind;
    const char* caption;
    const char* toolTip;
    const char* image;
    int width;
    bool shown;
};

// The tools in their order; captions and tooltips may be replaced by the locale's resources.
const Tool kTools[] = {
    {"Title", ItemKind::DropDownList, "Title", "Table Title", "", 220, true},
    {"views", ItemKind::FixedList, "", "Table View", "", 110, true},
    {"Previous", ItemKind::Button, "", "", "Previous", 0, true},
    {"Next", ItemKind::Button, "", "", "Next", 0, true},
    {"properties", ItemKind::Button, "", "", "properties", 0, true},
    {"rowbyrowhelp", ItemKind::ToggleButton, "", "", "rowbyrowhelp", 0, true},
    {"View_Wizard", ItemKind::Button, "", "", "wizard", 0, false},
    {"sep1", ItemKind::ToolSeparator, "", "", "", 0, false},
    {"howdoi", ItemKind::DropDownButton, "How Do I", "", "howdoi", 0, false},
    {"sep2", ItemKind::ToolSeparator, "", "", "", 0, true},
    {"Edit_Cut", ItemKind::Button, "", "Cut", "Cut", 0, true},
    {"Edit_Copy", ItemKind::Button, "", "Copy", "Copy", 0, true},
    {"Edit_Paste", ItemKind::Button, "", "Paste", "Paste", 0, true},
    {"sep3", ItemKind::ToolSeparator, "", "", "", 0, true},
    {"Edit_Undo", ItemKind::Button, "", "Undo", "Undo", 0, true},
    {"Edit_Redo", ItemKind::Button, "", "Redo", "Redo", 0, true},
    {"sep4", ItemKind::ToolSeparator, "", "", "", 0, true},
    {"Format_Cells", ItemKind::Button, "", "Format Cells", "formatcells", 0, true},
    {"Insert_Function", ItemKind::Button, "", "Insert Function", "function", 0, true},
    {"Format_Currency", ItemKind::Button, "", "Currency Format", "currency", 0, true},
    {"Format_Percent", ItemKind::Button, "", "Percent Format", "percent", 0, true},
    {"sep9", ItemKind::ToolSeparator, "", "", "", 0, false},
    {"cashpilot", ItemKind::Button, "", "Cash Pilot", "cashpilot", 0, false},
};

// Overrides for tools whose action name or tooltip differs from the kTools row. The tag is what
// toolClicked hands to DispatchAction.
struct Tag
{
    const char* key;
    const char* tag;
    const char* toolTip;
};

const Tag kTags[] = {
    {"wizard", "wizard", "Instructions and Examples"},
    {"View_Wizard", "View_Wizard", "Instructions and Examples"},
    {"Previous", "previous", "Previous Table"},
    {"Next", "next", "Next Table"},
    {"properties", "properties", "Table Properties"},
    {"rowbyrowhelp", "rowbyrowhelp", "Row by Row Help"},
    {"cashpilot", "Edit_CashPilot", "Cash Pilot"},
};

// An entry of the column view list. titleChosen finds the entry by its caption and then picks the
// view by its key, so a changed key must be changed there too.
struct View_
{
    const char* key;
    const char* caption;
};

const View_ kViews[] = {{"fullcolumns", "Full Columns"},
                        {"firstyear", "First Year"},
                        {"yearsonly", "Years Only"},
                        {"planningfocus", "Planning Focus"}};

// The position of each caption is its tab index, and the tc constants are used as those indexes in
// ResetTabStrip and tabVariant. Reordering the captions alone would show the wrong tabs.
const char* const kTabCaptions[kTabCount] = {"Planned",
                                             "Actual",
                                             "Variance",
                                             "1st Year Planned",
                                             "2nd Year Planned",
                                             "1st Year Actual",
                                             "2nd Year Actual",
                                             "1st Year Variance",
                                             "2nd Year Variance",
                                             "&Preview",
                                             "&Design"};

// Describes a menu tree as a flat list, where order and depth together give the nesting.
struct MenuEntry
{
    int depth; // 0 on the menu, 1 inside the nearest entry above that holds items, 2 inside that one's
    const char* key;
    const char* caption;
    ItemKind kind;
    const char* tag;
};

// The builder's part of the context menu, first in builder mode.
const MenuEntry kBuilderMenu[] = {
    {0, "Popup_BuilderTableDef", "Table Definition", ItemKind::SubMenu, ""},
    {1, "Popup_BuilderTableProps", "Properties...", ItemKind::Command, "properties"},
    {1, "sep100", "", ItemKind::Separator, ""},
    {1, "Popup_BuilderTableGoTo", "Go To", ItemKind::SubMenu, ""},
    {2, "BuilderDisplayRange", "Display Range", ItemKind::Command, "BuilderDisplayTableRange"},
    {2, "BuilderDisplayPrintCols", "Print Range", ItemKind::Command, "BuilderDisplayPrintCols"},
    {2, "BuilderDisplayAppCols", "Appendix Range", ItemKind::Command, "BuilderDisplayAppCols"},
    {2, "BuilderDisplayDBRanges", "DB Range", ItemKind::Command, "BuilderDisplayDBRanges"},
    {1, "Popup_BuilderTableDefine", "Define", ItemKind::SubMenu, ""},
    {2, "BuilderSetRange", "Display Range", ItemKind::Command, "BuilderSetRange"},
    {2, "BuilderSetPrintCols", "Print Range", ItemKind::Command, "BuilderSetPrintCols"},
    {2, "BuilderSetAppCols", "Appendix Range", ItemKind::Command, "BuilderSetAppCols"},
    {2, "BuilderSetDBRanges", "DB Range", ItemKind::Command, "BuilderSetDBRanges"},
    {0, "Popup_BuilderChartDef", "Chart Definitions", ItemKind::SubMenu, ""},
    {1, "Popup_BuilderChartGoTo", "Go to chart range...", ItemKind::Command, "BuilderChartGoTo"},
    {1, "Popup_BuilderChartDefineRange", "Define chart range...", ItemKind::Command, "BuilderChartDefineRange"},
    {0, "Popup_BuilderTemplates", "Table Templates", ItemKind::SubMenu, ""},
    {1, "Popup_BuilderTableTemplate", "Apply template...", ItemKind::Command, "ApplyTableTemplate"},
    {1, "sep101", "", ItemKind::Separator, ""},
    {1, "Popup_BuilderTemplatesDefine", "Define New...", ItemKind::Command, "BuilderTemplatesDefine"},
    {1, "Popup_BuilderTemplatesEdit", "Edit...", ItemKind::Command, "BuilderTemplatesEdit"},
    {0, "sep102", "", ItemKind::Separator, ""},
    {0, "Popup_BuilderDefineRange", "Define Range...", ItemKind::Command, "insert_definerange"},
    {0, "Popup_BuilderDefineRangePrefixed", "Define Range by Type", ItemKind::SubMenu, ""},
    {1, "Popup_BuilderRangePrefixFR", "Formula Reset... ", ItemKind::Command, "insert_definerange_fr"},
    {1, "Popup_BuilderRangePrefixDB", "Database... ", ItemKind::Command, "insert_definerange_db"},
    {1, "Popup_BuilderRangePrefixChart", "Chart... ", ItemKind::Command, "insert_definerange_chart"},
    {0, "", "", ItemKind::Separator, ""},
};

// ShowContextMenu and SetEditToolsEnabled reach these entries by key, so a renamed key has to be
// changed there as well.
const MenuEntry kEditMenu[] = {
    {0, "PopupFillRight", "Fill Right", ItemKind::Command, "Fill_Right"},
    {0, "PopupFillDown", "Fill Down", ItemKind::Command, "Fill_Down"},
    {0, "sep1", "", ItemKind::Separator, ""},
    {0, "PopupUndo", "Undo", ItemKind::Command, "Edit_Undo"},
    {0, "PopupRedo", "Redo", ItemKind::Command, "Edit_Redo"},
    {0, "sep2", "", ItemKind::Separator, ""},
    {0, "PopupCut", "Cut", ItemKind::Command, "Edit_Cut"},
    {0, "PopupCopy", "Copy", ItemKind::Command, "Edit_Copy"},
    {0, "PopupPaste", "Paste", ItemKind::Command, "Edit_Paste"},
    {0, "PopupPasteSpecial", "Paste Special...", ItemKind::Command, "Edit_PasteSpecial"},
    {0, "sep3", "", ItemKind::Separator, ""},
    {0, "PopupEditRowLabel", "Edit Row Label...", ItemKind::Command, "Edit_RowLabel"},
    {0, "PopupFormatCells", "Format Cells...", ItemKind::Command, "Format_Cells"},
    {0, "sep4", "", ItemKind::Separator, ""},
    {0, "PopupForecaster", "Forecaster...", ItemKind::Command, "Edit_Forecaster"},
    {0, "PopupCashPilot", "Cash Pilot...", ItemKind::Command, "Edit_CashPilot"},
    {0, "PopupGoTo", "Go To...", ItemKind::Command, "Edit_GoTo"},
    {0, "sep1000", "", ItemKind::Separator, ""},
    {0, "Popup_FormulaReset", "Formula Reset", ItemKind::SubMenu, ""},
    {1, "PopupFormulaResetCell", "Current Cell", ItemKind::Command, "edit_resetcell"},
    {1, "PopupFormulaResetRow", "Current Row", ItemKind::Command, "edit_resetrow"},
    {1, "PopupFormulaResetTable", "Table", ItemKind::Command, "edit_reset"},
    {0, "PopupBackstep", "Formula Backstep...", ItemKind::Command, "Edit_FormulaBackstep"},
    {0, "sep5", "", ItemKind::Separator, ""},
    {0, "PopupInsertRows", "Insert Rows...", ItemKind::Command, "Insert_Rows"},
    {0, "PopupDeleteRows", "Delete Rows...", ItemKind::Command, "Delete_Rows"},
};

// Pairs of caption and tag. The entries get no key, so the tag alone says what a click does.
const char* const kHowDoI[][2] = {
    {"Get specific help for each row", "HDI_614"},
    {"Change type of sales forecast", "HDI_615"},
    {"Insert a row", "HDI_616"},
    {"Hide a row", "HDI_617"},
    {"Format the way my table looks", "HDI_618"},
    {"Add a user defined table", "HDI_619"},
    {"Rename a table", "HDI_620"},
    {"Navigate", "HDI_621"},
    {"See an example table", "HDI_622"},
    {"Forecast", "HDI_623"},
    {"Change the way my table prints", "HDI_624"},
    {"Display row and column headers", "HDI_625"},
    {"Type negative numbers", "HDI_626"},
    {"Print this table", "HDI_627"},
    {"Export a table", "HDI_628"},
    {"Import a table", "HDI_629"},
};

/** Adds menu entries, each inside the nearest entry above it one level up. */
void addMenuEntries(Item& menu, const MenuEntry* first, const MenuEntry* last)
{
    // holders[d] is the parent for entries of depth d, and each added item becomes the parent for
    // the next depth. In kBuilderMenu, "Popup_BuilderTableGoTo" at depth 1 is stored in
    // holders[2], so the four depth 2 rows after it land inside it. A list must not jump from
    // depth 0 to depth 2, since that holder would be null or belong to an earlier branch.
    Item* holders[3] = {&menu, nullptr, nullptr};
    for (const MenuEntry* entry = first; entry != last; ++entry) {
        // Separators go without their keys: the tool bar's own separators hold those keys already.
        const QString key = entry->kind == ItemKind::Separator ? QString() : QString::fromLatin1(entry->key);
        const QString caption = QString::fromLatin1(entry->caption);
        // Undo, Redo, Cut, Copy and Paste show the tool bar's pictures.
        const bool pictured = key == u"PopupUndo"_s || key == u"PopupRedo"_s || key == u"PopupCut"_s ||
                              key == u"PopupCopy"_s || key == u"PopupPaste"_s;
        // The caption doubles as the picture's key: "Undo" here is also the image name in kTools.
        // Changing one of these five captions would lose its picture unless the image is renamed
        // too.
        Item* item = holders[entry->depth]->subItems().add(key, caption, entry->kind, pictured ? caption : QString());
        item->setTag(QString::fromLatin1(entry->tag));
        // Items of depth 2 cannot hold others, as the array ends at holders[2].
        if (entry->depth < 2)
            holders[entry->depth + 1] = item;
    }
}

/** The variant character a tab shows, or none for tabs that keep the id. */
QChar tabVariant(int tab)
{
    // The digit is the second character of a table id. TabForVariant either writes it into the id
    // or puts it after "0" to ask for a family number. Preview, Design and the second-year Actual
    // and Variance tabs reach the default and give a null character.
    switch (tab) {
    case tcPlanned:
    case tc1stYearplanned:
        return u'0';
    case tcActual:
    case tc1stYearActual:
        return u'1';
    case tcVariance:
    case tc1stYearvariance:
        return u'2';
    case tc2ndYearPlanned:
        return u'4';
    default:
        return QChar();
    }
}

} // namespace

// Needs m_toolBar and m_images to exist already. Items are added first, then tagged, and the view
// and the signal connections come last.
void Spreadsheet::BuildToolBar()
{
    const QString icons = QDir(resourcesGlobal().LibraryFolder()).filePath(u"icons"_s);
    for (const Tool& tool : kTools) {
        Item* item = m_toolBar->items().add(QString::fromLatin1(tool.key),
                                            QString::fromLatin1(tool.caption),
                                            tool.kind,
                                            QString::fromLatin1(tool.image));
        item->setToolTip(QString::fromLatin1(tool.toolTip));
        if (tool.width > 0)
            item->setSize(float(tool.width));
        item->setVisibility(tool.shown ? 1 : 0);
        // The list keeps the image name as written, while the file name is lower-cased: "Previous"
        // is stored under that key and read from previous.png. A name already in the list is not
        // loaded again.
        if (*tool.image && !m_images->contains(QString::fromLatin1(tool.image)))
            m_images->add(QString::fromLatin1(tool.image),
                          QIcon(QDir(icons).filePath(QString::fromLatin1(tool.image).toLower() + u".png"_s)));
    }
    m_toolBar->item(u"Edit_Copy"_s).setShortcut(u"Ctrl+C"_s);
    m_columnView = wbViewFullColumns;
    m_toolBar->item(u"Title"_s).setCaption(u"Table"_s);
    for (const auto& tool : m_toolBar->items().items()) {
        Item* item = tool.get();
        // A tool's tag starts as its key, so "Edit_Cut" dispatches "Edit_Cut", while a kTags row
        // replaces it: "cashpilot" dispatches "Edit_CashPilot". The tooltip from kTags also
        // replaces the one set from kTools.
        QString tag = item->key();
        for (const Tag& known : kTags) {
            if (item->key() == QString::fromLatin1(known.key)) {
                tag = QString::fromLatin1(known.tag);
                item->setToolTip(QString::fromLatin1(known.toolTip));
            }
        }
        item->setTag(tag);
    }
    Item& views = m_toolBar->item(u"views"_s);
    views.subItems().clear();
    for (const View_& view : kViews)
        views.subItems().add(QString::fromLatin1(view.key), QString::fromLatin1(view.caption), ItemKind::ListEntry);
    // The shown value, m_columnViewCaption and m_columnView must start out agreeing on full
    // columns, because titleChosen ignores a committed view whose caption equals
    // m_columnViewCaption.
    views.setValue(QString::fromLatin1(kViews[0].caption));
    m_columnViewCaption = QString::fromLatin1(kViews[0].caption);
    // Undo and Redo start disabled, whatever the other tools do.
    m_toolBar->item(u"Edit_Undo"_s).setEnabled(false);
    m_toolBar->item(u"Edit_Redo"_s).setEnabled(false);

    m_toolBarView = new platform::commandbar::ToolBarView(m_toolBar.get(), m_images.get(), this);
    m_toolBarView->setIconSize(QSize(16, 16));
    // Connecting only now means that nothing the setup above changes can reach the handlers.
    connect(m_toolBar.get(), &platform::commandbar::CommandBar::itemClicked, this, &Spreadsheet::toolClicked);
    connect(m_toolBar.get(), &platform::commandbar::CommandBar::valueCommitted, this, &Spreadsheet::titleChosen);
    connect(m_toolBar.get(), &platform::commandbar::CommandBar::valueEdited, this, &Spreadsheet::titleEdited);
}

// Needs the "howdoi" item from BuildToolBar. The old entries are cleared first, so a repeated call
// does not double them.
void Spreadsheet::BuildHowDoIMenu()
{
    Item& menu = m_toolBar->item(u"howdoi"_s);
    menu.subItems().clear();
    for (const auto& entry : kHowDoI) {
        Item* item = menu.subItems().add(QString(), QString::fromLatin1(entry[0]), ItemKind::Command);
        item->setTag(QString::fromLatin1(entry[1]));
    }
    menu.subItems().add(QString(), QString(), ItemKind::Separator);
    menu.subItems().add(QString(), u"Search Help"_s, ItemKind::Command)->setTag(u"Help_Search"_s);
}

void Spreadsheet::BuildPopupMenu()
{
    // The menu is an invisible item of the tool bar, which lets its entries be found through
    // m_toolBar by key like any tool. It is created once; later calls empty and refill it, so
    // enabled states set on the old entries are lost.
    Item* menu = m_toolBar->find(u"POPUP"_s);
    if (!menu) {
        menu = m_toolBar->items().add(u"POPUP"_s, QString(), ItemKind::Menu);
        menu->setVisibility(0);
    }
    menu->subItems().clear();
    // The builder list ends in a separator, which divides it from the edit entries that follow.
    if (m_useBuilder)
        addMenuEntries(*menu, std::begin(kBuilderMenu), std::end(kBuilderMenu));
    addMenuEntries(*menu, std::begin(kEditMenu), std::end(kEditMenu));
}

// Brings focus to the grid, decides which entries are enabled, then opens the menu. The position
// is in the grid viewport's coordinates. Pending events are handled before the rules run, so the
// rules see the state after the focus change.
void Spreadsheet::ShowContextMenu(int x, int y)
{
    spreadsheetToolBarStep([&] {
        m_grid->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    });
    // Each rule runs in a step of its own: one that throws leaves its entry as it was and does not
    // keep the others from being set.
    const auto enable = [&](const QString& key, const std::function<bool()>& rule) {
        spreadsheetToolBarStep([&] { m_toolBar->item(key).setEnabled(rule()); });
    };
    enable(u"PopupInsertRows"_s, [&] { return ActionEnabled(u"Insert_Row"_s); });
    // Deleting needs the insert rule as well as the delete rule; if either refuses, the entry is
    // disabled.
    enable(u"PopupDeleteRows"_s, [&] { return ActionEnabled(u"Insert_Row"_s) && ActionEnabled(u"Delete_Row"_s); });
    // With no table shown, or with a user-defined one, row labels cannot be edited from here and
    // the action rule is not even asked.
    enable(u"PopupEditRowLabel"_s,
           [&] { return m_currentTable && !m_currentTable->IsUserDefined && ActionEnabled(u"Edit_RowLabel"_s); });
    for (const QString& key : {u"PopupPaste"_s, u"PopupPasteSpecial"_s, u"PopupCut"_s})
        enable(key, [&] { return !CheckProtectedCells(false); });
    // The fill items follow the key's rule, as Edit, Fill does: the dispatcher refuses a fill it would not enable.
    enable(u"PopupFillRight"_s, [&] { return ActionEnabled(u"Fill_Right"_s); });
    enable(u"PopupFillDown"_s, [&] { return ActionEnabled(u"Fill_Down"_s); });
    enable(u"PopupGoTo"_s, [&] { return ActionEnabled(u"Edit_GoTo"_s); });
    enable(u"PopupBackstep"_s, [&] { return ActionEnabled(u"Edit_FormulaBackstep"_s); });
    enable(u"PopupForecaster"_s, [&] { return ActionEnabled(u"Edit_Forecaster"_s); });
    // The entry follows the tool's visibility too. kTools creates "cashpilot" hidden, so the entry
    // stays disabled until that tool is shown.
    enable(u"PopupCashPilot"_s,
           [&] { return m_toolBar->item(u"cashpilot"_s).isShown() && ActionEnabled(u"Edit_CashPilot"_s); });
    enable(u"Popup_FormulaReset"_s, [&] { return ActionEnabled(u"edit_reset"_s); });
    enable(u"PopupFormulaResetRow"_s, [&] { return ActionEnabled(u"edit_resetrow"_s); });
    // Resetting a cell takes the row's rule and also a selection one column wide: columns 3 to 3
    // pass, 3 to 5 do not.
    enable(u"PopupFormulaResetCell"_s,
           [&] { return ActionEnabled(u"edit_resetrow"_s) && m_gridView->SelStartCol() == m_gridView->SelEndCol(); });
    spreadsheetToolBarStep([&] {
        platform::commandbar::PopupMenu popup(m_toolBar.get(), &m_toolBar->item(u"POPUP"_s), m_images.get(), this);
        popup.popupAt(m_grid->viewport()->mapToGlobal(QPoint(x, y)));
    });
}

// Remembers that the title text was typed, so that the next commit in titleChosen counts as a
// rename. Edits made while m_displaying is set are not the user's and are ignored.
void Spreadsheet::titleEdited(Item* item)
{
    if (!m_displaying && item && item->key() == u"Title"_s)
        m_titleEdited = true;
}

void Spreadsheet::CommitTitleEdit(const QString& tableID, const QString& text)
{
    // Marking the table dirty is a step of its own, so a failed lookup in the registry does not
    // stop the rename from being announced.
    spreadsheetToolBarStep([&] { m_master->tableRegistry().item(tableID)->IsDirty = true; });
    m_titleEdited = false;
    // Stored before the signal goes out, so a commit of the same text arriving during the signal
    // is no longer a change for titleChosen.
    m_currentTitle = text;
    emit ItemChanged(tableID, u"title"_s, text);
}

void Spreadsheet::buildTabStrip()
{
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"SSTab1"_s);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    // Adding in array order is what makes a tab's index equal its tc constant.
    for (const char* caption : kTabCaptions)
        m_tabs->addTab(QString::fromLatin1(caption));
    // The first tab added to an empty QTabBar becomes current and emits currentChanged, so the
    // connection waits until all tabs are in.
    connect(m_tabs, &QTabBar::currentChanged, this, &Spreadsheet::tabClicked);
}

void Spreadsheet::toolClicked(Item* item)
{
    // Entries of the lists arrive as committed values.
    if (item && item->kind() != ItemKind::ListEntry && !item->tag().isEmpty())
        DispatchAction(item->tag(), QVariant());
}

// Handles commits from both lists. A title is either a rename, when m_titleEdited is set, or a
// choice of another table; a view changes the columns shown. Commits that arrive while the code
// itself is displaying a table are ignored.
void Spreadsheet::titleChosen(Item* item)
{
    if (!item || m_displaying || !m_grid)
        return;
    // Upper-casing makes the key comparison independent of case, so the names compared with it
    // below must be in capitals.
    const QString key = item->key().toUpper();
    const QString text = item->value().toString();
    if (key == u"TITLE"_s && m_titleEdited) {
        // A title typed into the list renames the shown table; the list's further commits find the flag cleared.
        if (m_currentTable)
            CommitTitleEdit(m_currentTable->ID(), text);
        // Also clears the flag when no table is shown; otherwise the next title picked from the
        // list would be taken for a rename.
        m_titleEdited = false;
        return;
    }
    spreadsheetToolBarStep([&] {
        if (key == u"TITLE"_s && text != m_currentTitle) {
            // The list commits a caption, while the signal needs the table id held in the entry's
            // key. If two entries share a caption, the first one is chosen.
            for (const auto& entry : item->subItems().items()) {
                if (entry->caption() == text) {
                    emit SelectedItemChange(entry->key());
                    m_titleEdited = false;
                    break;
                }
            }
        } else if (key == u"VIEWS"_s && text != m_columnViewCaption) {
            for (const auto& entry : item->subItems().items()) {
                if (entry->caption() != text)
                    continue;
                const QString view = entry->key();
                // A key that matches none of the three names gives full columns.
                m_columnView = view == u"firstyear"_s       ? wbViewFirstYear
                               : view == u"yearsonly"_s     ? wbViewYearsOnly
                               : view == u"planningfocus"_s ? wbViewPlanningFocus
                                                            : wbViewFullColumns;
                // The choice is stored under the table's title list key before Display runs, so it
                // is already in the map during the redraw. With no table shown, only m_columnView
                // changes.
                if (m_currentTable) {
                    m_columnViews.insert(titleListKey(*m_currentTable), m_columnView);
                    Display(m_currentTable->ID());
                }
                break;
            }
        }
    });
    QCoreApplication::processEvents();
    m_grid->setFocus(Qt::OtherFocusReason);
}

// Keeps the titles for MoveToAdjacentTable and rebuilds the title list from them. A null pointer
// leaves the list empty.
void Spreadsheet::LoadTitles(const std::shared_ptr<TableTitles>& titles)
{
    m_titles = titles;
    Item& list = m_toolBar->item(u"Title"_s);
    list.subItems().clear();
    if (!titles)
        return;
    for (const TableTitle& title : *titles) {
        // One step per title, so a title that fails is passed over and the rest still load.
        spreadsheetToolBarStep([&] {
            const TableDefPtr definition = this->definition(title.ID);
            // Builder mode lists every title. Otherwise a title is listed if the user added it, if
            // its definition has no PAVObject, or if it is the planned member of its family. So a
            // family with planned, actual and variance tables gets one entry, and the other
            // members are reached through the tabs. A title with no definition that the user did
            // not add is left out.
            const bool listed = m_useBuilder || title.AddedByUser ||
                                (definition && (!definition->PAVObject || definition->PAVNumber == tbplanned));
            if (listed)
                list.subItems().add(title.ID, title.Title, ItemKind::ListEntry);
            if (title.AddedByUser)
                RegisterUserTable(title.ID, title.Title, title.PrintRange);
        });
    }
}

// Gives a user's table the definition and the view it needs to be shown. Either one that already
// exists under the id is kept, so loading the titles again does not replace it.
void Spreadsheet::RegisterUserTable(const QString& id, const QString& title, const QString& printRange)
{
    spreadsheetToolBarStep([&] {
        if (m_definitions.contains(id) || !m_master)
            return;
        auto definition = std::make_shared<TableDefItem>();
        definition->setTitle(title);
        definition->Worksheet = m_master->UserTableSheet(id, title);
        definition->setID(id);
        definition->PAVNumber = tbplanned;
        definition->RangeNames.reset();
        definition->Views = false;
        definition->InsertRows = true;
        definition->IsUserDefined = true;
        definition->CurrentSelection = u"$A$1"_s;
        definition->PrintRange = printRange;
        m_definitions.add(definition, id);
    });
    // Comes second because it takes the worksheet name from the definition stored above.
    spreadsheetToolBarStep([&] {
        if (m_views.contains(id) || !m_masterBook)
            return;
        auto view = std::make_shared<View>();
        // The view is attached to the master book's handle before the sheet index is looked up,
        // since the lookup goes through the view.
        view->AttachBook(m_masterBook->BookHandle());
        const QString sheet = m_definitions.item(id)->Worksheet;
        view->setCurrentSheet(WorkbookHelper::SheetIndex(*view, sheet, sheet));
        m_views.add(view, id);
    });
}

// Moves by direction entries through the title list, so the order is that of the list. Does
// nothing if no table is shown, no titles are loaded, or no entry has the table's title.
void Spreadsheet::MoveToAdjacentTable(int direction)
{
    if (!m_currentTable || !m_titles)
        return;
    QString key = m_currentTable->ID();
    // Outside builder mode the list holds just the planned member of a family, so the id is turned
    // into the planned one: a second character of '2' becomes '0' before the title is looked up.
    if (m_currentTable->PAVObject && !m_currentTable->IsUserDefined && !m_useBuilder)
        key[1] = u'0';
    const QString title = m_titles->item(key).Title;
    const auto& entries = m_toolBar->item(u"Title"_s).subItems();
    for (qint32 position = 1; position <= entries.count(); ++position) {
        if (entries.item(position)->caption() != title)
            continue;
        // Positions count from 1 and are held inside the list: with 5 entries, a step of 1 from
        // position 5 stays at 5, and that entry's id is emitted again.
        const qint32 target = qBound(1, position + direction, entries.count());
        emit SelectedItemChange(entries.item(target)->key());
        // Drops a typed but uncommitted title, so it cannot be applied as a rename after the move.
        m_titleEdited = false;
        return;
    }
}

// Switches tools and menu entries together, each in its own step. ShowContextMenu decides the menu
// entries afresh on opening, except PopupCopy, which has no rule there and keeps the state set
// here.
void Spreadsheet::SetEditToolsEnabled(bool enabled)
{
    for (const QString& key : {u"Edit_Cut"_s,
                               u"Edit_Paste"_s,
                               u"Edit_Copy"_s,
                               u"PopupCut"_s,
                               u"PopupCopy"_s,
                               u"PopupPaste"_s,
                               u"PopupPasteSpecial"_s,
                               u"PopupForecaster"_s,
                               u"PopupInsertRows"_s,
                               u"PopupFillRight"_s,
                               u"PopupFillDown"_s,
                               u"PopupEditRowLabel"_s})
        spreadsheetToolBarStep([&] { m_toolBar->item(key).setEnabled(enabled); });
}

void Spreadsheet::setViewMode(qint32 mode)
{
    m_viewMode = mode;
    ResetTabStrip();
}

void Spreadsheet::setUseBuilder(bool on)
{
    if (on == m_useBuilder)
        return;
    // Must be set before ResetTabStrip and BuildPopupMenu, which both read it.
    m_useBuilder = on;
    spreadsheetToolBarStep([&] { m_gridView->setShowTabs(on); });
    ResetTabStrip();
    spreadsheetToolBarStep([&] { BuildPopupMenu(); });
}

// Hides all tabs, then shows those that fit the mode, and rebuilds the context menu. In builder
// mode it also reloads the title list from the builder's definitions.
void Spreadsheet::ResetTabStrip()
{
    // Hiding the current tab makes QTabBar move to another and emit currentChanged; the flag stops
    // tabClicked from taking that for a click. It is cleared at the very end.
    m_tabSetup = true;
    // The default mode counts as a year view, and so does any mode with the tcvYear2 bit set.
    const bool year2 = m_viewMode == tcvDefault || (m_viewMode & tcvYear2);
    spreadsheetToolBarStep([&] {
        m_tabs->setEnabled(false);
        for (int tab = 0; tab < m_tabs->count(); ++tab) {
            m_tabs->setTabVisible(tab, false);
            m_tabs->setTabEnabled(tab, true);
        }
    });
    if (m_useBuilder) {
        spreadsheetToolBarStep([&] {
            // Throwing leaves just this step: the title list stays as it was, and the builder tabs
            // below are still shown.
            if (!m_master || !m_master->builder())
                throw std::runtime_error("no workbook is bound");
            auto titles = std::make_shared<TableTitles>();
            const auto definitions = m_master->builder()->tableDefinitions();
            for (int i = 1; i <= definitions->Count(); ++i) {
                const TableDefPtr definition = definitions->ItemByIndex(i);
                // The titles are passed as not added by the user, so LoadTitles lists them without
                // registering user tables.
                titles->add(TableTitle{definition->ID(), definition->Title(), false, QString()}, definition->ID());
            }
            LoadTitles(titles);
        });
        spreadsheetToolBarStep([&] {
            m_tabs->setTabVisible(tcPreview, true);
            m_tabs->setTabVisible(tcDesign, true);
            m_tabs->setEnabled(true);
            m_toolBar->item(u"views"_s).setVisibility(0);
        });
    } else {
        spreadsheetToolBarStep([&] {
            m_gridView->setShowTabs(false);
            m_grid->syncTabs();
            // Outside builder mode a single planned tab is made visible here, the first-year one
            // for a year view.
            m_tabs->setTabVisible(year2 ? tc1stYearplanned : tcPlanned, true);
            m_tabs->setEnabled(true);
        });
    }
    spreadsheetToolBarStep([&] { BuildPopupMenu(); });
    m_tabSetup = false;
}

// Finds the id of the table a tab stands for. It returns the same id when the tab has no variant
// or the lookup fails, and an empty one when the group has no such member.
QString Spreadsheet::TabForVariant(const QString& tableID, int tab)
{
    try {
        const TableDefPtr definition = this->definition(tableID);
        if (!definition)
            return tableID;
        if (!definition->GroupID.isEmpty()) {
            // A group member is found by the family number of the tab's variant (Actual: tbActual...).
            const QString group = m_currentTable ? m_currentTable->GroupID : definition->GroupID;
            const QChar variant = tabVariant(tab);
            if (variant.isNull())
                return tableID;
            // For the Actual tab the variant is '1', so "01" is turned into a family number, and
            // the member of the group whose PAVNumber equals it is the result.
            const qint32 number = TableDefItem::FamilyMember(u"0"_s + variant);
            for (const TableDefPtr& member : m_definitions) {
                if (member->GroupID == group && member->PAVNumber == number)
                    return member->ID();
            }
            // The empty id tells tabClicked to stay on the present table.
            return QString();
        }
        // For a table without a group, Preview and Design only switch m_builderView. They have no
        // variant, so the unchanged id is returned just below.
        if (tab == tcPreview)
            m_builderView = true;
        else if (tab == tcDesign)
            m_builderView = false;
        const QChar variant = tabVariant(tab);
        if (variant.isNull() || tableID.size() < 2)
            return tableID;
        // Without a group, siblings differ only in the second character: an id starting with "10"
        // becomes one starting with "12" for the Variance tab. Whether that table exists is not
        // checked here.
        QString sibling = tableID;
        sibling[1] = variant;
        return sibling;
    } catch (const std::exception&) {
        return tableID;
    }
}

void Spreadsheet::tabClicked(int index)
{
    // Ignores tab changes made by ResetTabStrip and clicks before there is a table to start from.
    if (m_tabSetup || m_definitions.isEmpty() || !m_currentTable)
        return;
    spreadsheetToolBarStep([&] {
        const QString id = TabForVariant(m_currentTable->ID(), index);
        // An unchanged id is emitted too, which is how Preview and Design reach the receiver,
        // since for them only m_builderView differs.
        if (!id.isEmpty())
            emit SelectedItemChange(id);
        // Events still waiting after the change are handled first, so that the grid takes the
        // focus last.
        QCoreApplication::processEvents();
        m_grid->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace WXN8_Workbook
