/*
 * Holds the menu strip and the toolbar as constant tables and turns them into command bar items.
 * The order of the lines is the order on screen, and the level number of a menu line decides which
 * item it hangs under. The builders walk the tables from top to bottom and add one item per line,
 * while imageKeys collects the image names both tables use. The keys are what ties an item to its
 * command, so a key changed here must change in the command table as well.
 */
#include "WXN8_App/MenuBar/MenuLayout.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace WXN8_App::MenuBar {

using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;

namespace {

// Short names that keep the table below readable in columns. A menu line gives level, key, kind,
// caption, shortcut and image, and a line may stop early when the rest is not needed.
constexpr ItemKind Menu = ItemKind::Menu;
constexpr ItemKind Cmd = ItemKind::Command;
// Used for the View entries that switch something on or off, such as the toolbar or the
// instructions.
constexpr ItemKind Check = ItemKind::CheckCommand;
// A line of this kind is followed by its own entries one level deeper. The View submenus for
// tables, charts and the like have none in the table and so start out empty.
constexpr ItemKind Sub = ItemKind::SubMenu;
// Separators may have an empty key, and several do, so an empty key does not identify a single
// item. Give a separator a key of its own if it has to be found later.
constexpr ItemKind Sep = ItemKind::Separator;

// The menus in order; a level-1 line hangs under the last level-0 line, a level-2 line under the last level-1.
constexpr MenuEntry kMenuStrip[] = {
    {0, u"Desktop_File", Menu, u"&File"},
    {1, u"File_New", Cmd, u"&New...", u"Ctrl+N", u"new"},
    {1, u"File_Open", Cmd, u"&Open...", u"Ctrl+O", u"open"},
    {1, u"File_OpenSample", Cmd, u"Open Samp&le...", u"", u"samples"},
    {1, u"File_Import", Cmd, u"&Import"},
    {1, u"File_Export", Cmd, u"E&xport"},
    {1, u"sep_Collaborate", Sep},
    {1, u"File_PlanSetup", Cmd, u"Plan Setup", u"", u"plansetup"},
    {1, u"File_SepCollab", Sep},
    {1, u"File_Collaborate", Cmd},
    {1, u"", Sep},
    {1, u"File_Save", Cmd, u"&Save", u"Ctrl+S", u"save"},
    {1, u"File_SaveAs", Cmd, u"Save &As..."},
    {1, u"File_SaveAsTemplate", Cmd, u"Save As &Template..."},
    {1, u"File_SendTo", Sub, u"Sen&d To"},
    {2, u"SendTo_Email", Cmd, u"&Email Recipient...", u"", u"email"},
    {2, u"SendTo_File", Cmd, u"&File..."},
    {2, u"SendTo_Tarnwell", Cmd, u"", u"", u"tarnwell"},
    {1, u"File_Sep2", Sep},
    {1, u"File_Backup", Cmd, u"&Backup..."},
    {1, u"File_Restore", Cmd, u"&Restore..."},
    {1, u"File_Sep3", Sep},
    {1, u"File_PrintArea", Sub},
    {2, u"PrintArea_Set", Cmd},
    {2, u"PrintArea_Show", Cmd},
    {2, u"PrintArea_Clear", Cmd},
    {1, u"File_Print", Sub, u"&Print", u"", u"print"},
    {2, u"Print_Plan", Cmd, u"&Plan...", u"Ctrl+P"},
    {2, u"Print_Sep1", Sep},
    {2, u"Print_CurrentItem", Cmd},
    {1, u"File_PrintPreview", Cmd, u"Print Preview", u"", u"preview"},
    {1, u"File_Reports", Cmd, u"Reports", u"", u"reports"},
    {1, u"File_Sep4", Sep},
    {1, u"File_MRU1", Cmd},
    {1, u"File_MRU2", Cmd},
    {1, u"File_MRU3", Cmd},
    {1, u"File_MRU4", Cmd},
    {1, u"File_Sep5", Sep},
    {1, u"File_Exit", Cmd, u"&Exit"},

    {0, u"Desktop_Edit", Menu, u"&Edit"},
    {1, u"Edit_Undo", Cmd, u"&Undo", u"Ctrl+Z", u"undo"},
    {1, u"Edit_Redo", Cmd, u"&Redo", u"Ctrl+Y", u"redo"},
    {1, u"Edit_Sep1", Sep},
    {1, u"Edit_Cut", Cmd, u"Cu&t", u"Ctrl+X", u"cut"},
    {1, u"Edit_Copy", Cmd, u"&Copy", u"Ctrl+C", u"copy"},
    {1, u"Edit_Paste", Cmd, u"&Paste", u"Ctrl+V", u"paste"},
    {1, u"Edit_PasteSpecial", Cmd, u"Paste &Special..."},
    {1, u"Edit_Sep2", Sep},
    {1, u"Edit_Fill", Sub, u"F&ill"},
    {2, u"Fill_Down", Cmd, u"&Down", u"Ctrl+D", u"down"},
    {2, u"Fill_Right", Cmd, u"&Right", u"Ctrl+R", u"right"},
    {2, u"Fill_Series", Cmd, u"&Series..."},
    {1, u"Edit_Forecaster", Cmd, u"Forecaster..."},
    {1, u"Edit_Clear", Cmd, u"Clear", u"Del"},
    {1, u"Edit_Delete", Sub, u"&Delete"},
    {2, u"Delete_CurrentItem", Cmd},
    {2, u"Delete_Columns", Cmd, u"&Columns", u"", u"columns"},
    {2, u"Delete_Rows", Cmd, u"&Rows", u"", u"rows"},
    {2, u"Delete_Cells", Cmd, u"Ce&lls", u"", u"cells"},
    {1, u"Edit_Rename", Cmd, u"Rename", u"", u"rename"},
    {1, u"Edit_SelectAll", Cmd, u"Select A&ll", u"Ctrl+A"},
    {1, u"Edit_Sep3", Sep},
    {1, u"Edit_MoveLeft", Cmd, u"", u"", u"moveleft"},
    {1, u"Edit_MoveRight", Cmd, u"", u"", u"moveright"},
    {1, u"Edit_MoveUp", Cmd, u"", u"", u"moveup"},
    {1, u"Edit_MoveDown", Cmd, u"", u"", u"movedown"},
    {1, u"", Sep},
    {1, u"Edit_RowLabel", Cmd, u"Row Label...", u"Ctrl+E"},
    {1, u"Edit_Find", Cmd, u"&Find...", u"Ctrl+F", u"find"},
    {1, u"Edit_Replace", Cmd, u"&Replace...", u"Ctrl+H"},
    {1, u"Edit_GoTo", Cmd, u"Goto", u"Ctrl+G"},
    {1, u"Edit_Sep4", Sep},
    {1, u"Edit_Sort", Sub, u"Sort", u"", u"sort"},
    {2, u"Sort_Name", Cmd, u"By name"},
    {2, u"Sort_StartDate", Cmd, u"By start date"},
    {2, u"Sort_EndDate", Cmd, u"By end date"},
    {2, u"Sort_Budget", Cmd, u"By budget"},
    {2, u"Sort_Manager", Cmd, u"By manager"},
    {2, u"Sort_Department", Cmd, u"By department"},
    {1, u"Edit_FormulaReset", Sub, u"Formula Reset"},
    {2, u"Edit_Reset", Cmd, u"Table"},
    {2, u"Edit_ResetRow", Cmd, u"Row"},
    {2, u"Edit_ResetCell", Cmd, u"Cell"},
    {1, u"Edit_FormulaBackstep", Cmd, u"Formula Backstep..."},
    {1, u"Edit_Recalc", Cmd, u"Recalculate", u"F9"},
    {1, u"Edit_Properties", Cmd, u"Properties...", u"", u"properties"},

    {0, u"Desktop_Insert", Menu, u"&Insert"},
    {1, u"Insert_Topic", Cmd, u"Topic...", u"", u"topic"},
    {1, u"Insert_Table", Cmd, u"Table...", u"", u"table"},
    {1, u"Insert_Chart", Cmd, u"Chart...", u"", u"chart"},
    {1, u"Insert_Orgchart", Cmd, u"", u"", u"orgchart"},
    {1, u"Insert_Pyramid", Cmd, u"", u"", u"pyramid"},
    {1, u"Insert_Sep1", Sep},
    {1, u"Insert_Image", Cmd, u"&Image...", u"", u"image"},
    {1, u"Insert_HTMLTable", Cmd, u"Table...", u"", u"htmltable"},
    {1, u"Insert_Symbol", Cmd, u"&Symbol..."},
    {1, u"Insert_Sep2", Sep},
    {1, u"Insert_Hyperlink", Cmd, u"&Hyperlink...", u"Ctrl+K", u"hyperlink"},
    {1, u"Insert_Function", Cmd, u"&Function...", u"", u"function"},
    {1, u"Insert_Rows", Cmd, u"Rows", u"", u"rows"},
    {1, u"Insert_Columns", Cmd, u"Columns", u"", u"columns"},

    {0, u"Desktop_Format", Menu, u"F&ormat"},
    {1, u"Format_Font", Cmd, u"", u"", u"font"},
    {1, u"Format_Cells", Cmd},
    {1, u"Format_Row", Sub, u"&Row"},
    {2, u"Format_RowHeight", Cmd, u"H&eight...", u"", u"rowheight"},
    {2, u"Format_HideRow", Cmd, u"&Hide"},
    {2, u"Format_ShowRow", Cmd, u"&Unhide"},
    {1, u"Format_Column", Sub, u"&Column"},
    {2, u"Format_ColumnWidth", Cmd, u"&Width...", u"", u"columnwidth"},
    {2, u"Format_ColumnAutoFit", Cmd, u"&AutoFit Selection"},
    {2, u"Format_HideColumn", Cmd, u"&Hide"},
    {2, u"Format_ShowColumn", Cmd, u"&Unhide"},
    {1, u"Format_Sep1", Sep},
    {1, u"Format_Paragraph", Cmd, u"&Paragraph...", u"", u"paragraph"},
    {1, u"Format_Bullets", Cmd, u"&Bullets", u"", u"bullets"},
    {1, u"Format_Numbering", Cmd, u"&Numbering", u"", u"numbering"},
    {1, u"Format_Style", Sub},
    {2, u"Style_Heading1", Cmd},
    {2, u"Style_Heading2", Cmd},
    {2, u"Style_Heading3", Cmd},
    {2, u"Style_Normal", Cmd},
    {2, u"", Sep},
    {2, u"Style_Modify", Cmd},

    {0, u"Desktop_View", Menu, u"&View"},
    {1, u"Navigate_Tasks", Check},
    {1, u"Navigate_Outline", Check},
    {1, u"View_Instructions", Check, u"&Instructions"},
    {1, u"View_Toolbar", Check, u"&Toolbar"},
    {1, u"", Sep},
    {1, u"View_Tables", Sub},
    {1, u"View_Charts", Sub},
    {1, u"View_Topics", Sub},
    {1, u"View_OrgCharts", Sub},
    {1, u"View_StrategyPyramids", Sub},
    {1, u"", Sep},
    {1, u"View_Back", Cmd, u"", u"Alt+Left", u"back"},
    {1, u"View_Forward", Cmd, u"", u"Alt+Right", u"forward"},

    {0, u"Desktop_Tools", Menu, u"&Tools"},
    {1, u"Tools_Options", Sub, u"&Options"},
    {2, u"Options_Print", Cmd, u"&Printing..."},
    {2, u"Options_Desktop", Cmd, u"&Desktop..."},
    {2, u"Options_Topics", Cmd, u"&Text..."},
    {2, u"Options_Tables", Cmd, u"&Tables..."},
    {2, u"Options_Charts", Cmd, u"&Charts..."},
    {2, u"Options_OrgCharts", Cmd},
    {2, u"Options_Pyramids", Cmd},
    {1, u"Tools_sep1", Sep},
    {1, u"Tools_Spellcheck", Cmd, u"&Spellcheck...", u"F7", u"spell"},
    {1, u"Tools_Thesaurus", Cmd, u"&Thesaurus...", u"", u"thesaurus"},
    {1, u"Tools_Review", Cmd},
    {1, u"Tools_Sep2", Sep},
    {1, u"Tools_Update", Cmd, u"&Update Product..."},
    {1, u"Tools_Addins", Cmd, u"Add-&Ins...", u"", u"webpage"},
    {1, u"Tools_PlanActivities", Cmd, u"Plan Activities..."},
    {1, u"Tools_Templates", Cmd, u"Template &Manager..."},
    {1, u"Tools_Resources", Cmd, u"", u"", u"resources"},

    {0, u"Desktop_Help", Menu, u"&Help"},
    // Hidden, so that its commands are reached by their shortcuts only.
    {1, u"", Sub},
    {2, u"Help_PublishXML", Cmd, u"Get Publish XML", u"Ctrl+Shift+P"},
    {2, u"Help_Defaults", Cmd, u"Accept Default Plansettings", u"Ctrl+Shift+D"},
    {2, u"Help_Context", Cmd, u"Context Sensitive Help", u"F1"},
    {1, u"Help_Contents", Cmd, u"&Contents...", u"", u"contexthelp"},
    {1, u"Help_Index", Cmd, u"&Index..."},
    {1, u"Help_Search", Cmd, u"&Search..."},
    {1, u"Help_Sep", Sep},
    {1, u"Help_Glossary", Cmd},
    {1, u"Help_Sep1", Sep},
    {1, u"Help_Web", Sub, u"&Quendral on the Web"},
    {2, u"Help_quendral", Cmd, u"", u"", u"webpage"},
    {2, u"Help_TechSupport", Cmd, u"Technical &Support", u"", u"webpage"},
    {2, u"Help_ProductNews", Cmd, u"Product &News", u"", u"webpage"},
    {1, u"Help_About", Cmd, u"&About ..."},

    {0, u"Progress", ItemKind::Progress},
    {0, u"Gap", ItemKind::Gap},
    {0, u"HowDoI", ItemKind::DropDownButton, u"How Do I", u"", u"howdoi"},
    {1, u"HDI_Desktop_1", Cmd},
    {1, u"HDI_Desktop_2", Cmd},
    {1, u"HDI_Desktop_3", Cmd},
    {1, u"HDI_Desktop_4", Cmd},
    {1, u"HDI_Desktop_5", Cmd},
    {1, u"HDI_Desktop_6", Cmd},
    {1, u"HDI_Desktop_7", Cmd},
    {1, u"HDI_Desktop_8", Cmd},
    {1, u"HDI_Desktop_9", Cmd},
    {1, u"HDI_Desktop_10", Cmd},
    {1, u"HDI_Desktop_11", Cmd},
    {1, u"HDI_Desktop_12", Cmd},
    {1, u"HDI_Desktop_13", Cmd},
    {1, u"HDI_Desktop_14", Cmd},
    {1, u"", Sep},
    {1, u"HDI_Search", Cmd, u"&Search Help"},
};

// The usual kind on the toolbar, named separately because the menu strip does not use it.
constexpr ItemKind Button = ItemKind::Button;

// The toolbar from left to right: key, kind, caption, image, width and, where given, the pressed
// state. An entry that repeats a menu key, such as File_Save, runs the same command as the menu
// line. Only Navigate_Tasks starts pressed.
constexpr ToolEntry kToolBar[] = {
    {u"File_PlanSetup", Button, u"Plan Setup", u"plansetup", 59},
    {u"File_Save", Button, u"Save", u"save", 32},
    {u"File_Print", Button, u"Print", u"print", 32},
    {u"File_PrintPreview", Button, u"Print Preview", u"preview", 71},
    {u"File_Reports", Button, u"Reports", u"reports", 46},
    {u"File_Import", Button, u"Import", u"import", 40},
    {u"File_Export", Button, u"Export", u"export", 40},
    {u"File_OpenSample", Button, u"Sample Plans", u"samples", 70},
    {u"", ItemKind::ToolSeparator, u"", u"", 6},
    {u"Navigate_Tasks", ItemKind::ToggleButton, u"Wizard Tasks", u"tasks", 71, true},
    {u"Navigate_Outline", ItemKind::ToggleButton, u"Plan Outline", u"outline", 65},
    {u"Tools_Sep2", ItemKind::ToolSeparator, u"", u"", 6},
    {u"Tools_Review", Button, u"Plan Review", u"review", 66},
    {u"Tools_Resources", Button, u"Resources", u"resources", 58},
};

constexpr float kProgressWidth = 115;
constexpr float kGapWidth = 329;

// Turns a table string into a QString, reading up to its terminating zero. An empty table string
// gives an empty QString.
QString text(const char16_t* chars)
{
    return QString::fromUtf16(chars);
}

} // namespace

// A view of the constant table, not a copy. The table lasts as long as the program, so the span
// may be kept.
std::span<const MenuEntry> menuStripLayout()
{
    return kMenuStrip;
}

// Like menuStripLayout, a view that stays valid for the whole run.
std::span<const ToolEntry> toolBarLayout()
{
    return kToolBar;
}

// Adds every menu line to the strip in a single pass, relying on the order of the table. The first
// line must have level 0, and a line may be at most one level deeper than the line before it. A
// larger jump would make resize fill the list with a null parent, which the next statement would
// then use.
void buildMenuStrip(CommandBar& strip)
{
    QList<Item*> parents; // the last item added at each level
    for (const MenuEntry& entry : kMenuStrip) {
        // Cuts the list back to the ancestors of this line. When File_SaveAsTemplate is followed
        // by File_SendTo, both at level 1, the list shrinks to the File menu alone. For
        // SendTo_Email at level 2 it keeps File and File_SendTo, so the entry goes under
        // File_SendTo.
        parents.resize(entry.level);
        // Level 0 is handled apart because the list is empty then and has no last element. For
        // deeper levels the last remaining entry is the direct parent.
        auto& collection = entry.level == 0 ? strip.items() : parents.last()->subItems();
        Item* item = collection.add(text(entry.key), text(entry.caption), entry.kind, text(entry.image));
        // Set for every line, with an empty text where the table gives no shortcut.
        item->setShortcut(text(entry.shortcut));
        // The progress item gets its width now but starts hidden, so it takes effect only once
        // something makes it visible.
        if (entry.kind == ItemKind::Progress) {
            item->setSize(kProgressWidth);
            item->setVisibility(0);
        } else if (entry.kind == ItemKind::Gap) {
            // The gap stays visible, since its only purpose is the space it takes up.
            item->setSize(kGapWidth);
        } else if (entry.level == 1 && entry.kind == Sub && *entry.key == 0) {
            // Matches a submenu at level 1 with an empty key, which in this table is only the one
            // in the Help menu. Its entries are still created and get their shortcuts. A new
            // submenu without a key would be hidden in the same way, so visible submenus need one.
            item->setVisibility(0);
        }
        // Added whatever its kind, because the next line may be its child. After SendTo_Email the
        // list holds File, File_SendTo and SendTo_Email; the following SendTo_File cuts the last
        // one off again and lands beside it.
        parents.append(item);
    }
}

// Adds the toolbar entries in table order. There are no levels here, so each item goes straight
// into the bar.
void buildToolBar(CommandBar& toolBar)
{
    for (const ToolEntry& entry : kToolBar) {
        Item* item = toolBar.items().add(text(entry.key), text(entry.caption), entry.kind, text(entry.image));
        // Every toolbar entry has a width of its own, separators included, so a longer caption
        // needs a larger number in the table.
        item->setSize(entry.width);
        // Applied to every entry, though only Navigate_Tasks passes true. This is just the
        // starting state.
        item->setChecked(entry.pressed);
    }
}

// Lists each image name once, in order of first use, with the menu strip before the toolbar.
QStringList imageKeys()
{
    QStringList keys;
    for (const MenuEntry& entry : kMenuStrip) {
        // Looks at the first character to skip lines without an image. The image pointer must
        // therefore not be null, and an empty string is the way to say there is none. The second
        // test drops repeats: "webpage" stands on four menu lines but is listed once.
        if (*entry.image && !keys.contains(text(entry.image)))
            keys.append(text(entry.image));
    }
    // Run second, so it adds only names the menus do not use: import, export, tasks, outline and
    // review. Names such as "save" and "print" are already in the list by then.
    for (const ToolEntry& entry : kToolBar) {
        if (*entry.image && !keys.contains(text(entry.image)))
            keys.append(text(entry.image));
    }
    return keys;
}

} // namespace WXN8_App::MenuBar
