/*
 * Refreshes the menu strip's entries from the running application each time a menu opens.
 * OnMenuOpen picks a rule method by the key of the opening item, and that method asks the active
 * component, the plan outline or the template for the current state and writes it into the strip's
 * items. Much of this goes through calls by member name, so results arrive as variants and are
 * converted with the com functions. The entries keep what was written until the next opening of
 * the same menu, and the rules for Edit, File, Format, Insert and View run only while a plan is
 * open.
 */
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/MenuBar/MenuTargets.h"

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/RecentFileNames.h"
#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemKind.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QDir>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>

// Bringing a menu's entries up to date just before it drops down.

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::MenuBar {

using Actions::LateBound::call;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;
using platform::xml::XmlNode;

namespace {

// Limit in pixels for the file name alone. It is applied before the number prefix is added, so a
// finished caption can be somewhat wider.
constexpr int kRecentFileWidth = 215;

// A call by name can report "no value" in several forms: an invalid or null variant, a variant
// holding Nothing, or an empty string. Callers need one answer for these forms.
bool isEmptyValue(const QVariant& value)
{
    return !value.isValid() || value.isNull() || com::isNothing(value) ||
           (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// Accepts both shapes a list can arrive in. A collection object is enumerated and each element
// converted to text; anything else goes through QVariant's own conversion, which gives an empty
// list when the value is not list-like.
QStringList textsOf(const QVariant& list)
{
    if (QObject* collection = com::objectOf(list)) {
        QStringList texts;
        for (const QVariant& value : com::Dispatch::enumerate(collection))
            texts.append(com::CStr(value));
        return texts;
    }
    return list.toStringList();
}

// Looks at direct children only and returns the first match, or a null node when there is none.
// Callers read text() from the result without checking it.
XmlNode childElement(const XmlNode& parent, const QString& name)
{
    for (XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == name)
            return child;
    }
    return {};
}

// Appends without clearing, so rebuildHowDoI can call it twice to put two sections one after the
// other. The entries get an empty key; the help id in the tag is what tells them apart.
void appendHowDoIItems(Item& howDoI, const XmlNode& section)
{
    for (XmlNode child = section.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"item"_s)
            continue;
        Item* entry = howDoI.subItems().add(QString(), childElement(child, u"caption"_s).text(), ItemKind::Command);
        entry->setTag(childElement(child, u"helpid"_s).text());
    }
}

} // namespace

void MenuBar::OnMenuOpen(Item* item)
{
    if (!item)
        return;
    // The guard lives until the method returns, so it covers the title query, the rule methods and
    // the rebuild below.
    Busy busy(*this);
    const QString key = item->key();
    const QString title = selectedItemTitle();
    // Kept outside the hasPlan() test because recent files are offered with no plan open as well.
    if (key == u"Desktop_File"_s)
        refreshRecentFiles();
    // May be null. The rule methods treat a null component as one that offers no action and
    // disable the entries that depend on it.
    Actions::IComponent* active = m_targets ? m_targets->activeComponent() : nullptr;
    if (hasPlan()) {
        if (key == u"Desktop_Edit"_s)
            applyEditRules(active, title);
        else if (key == u"Desktop_File"_s)
            applyFileRules(active, title);
        else if (key == u"Desktop_Format"_s)
            applyFormatRules(active);
        else if (key == u"Desktop_Insert"_s)
            applyInsertRules(active);
        else if (key == u"Desktop_View"_s)
            applyViewRules();
    }
    if (key == u"HowDoI"_s)
        rebuildHowDoI();
}

// Gives the caption for the "current item" entries of the File and Edit menus. An empty result,
// from a missing outline or no selection, makes those entries disappear.
QString MenuBar::selectedItemTitle() const
{
    QObject* outline = m_targets ? m_targets->planOutline() : nullptr;
    QObject* control = outline ? AppCalls::objectMember(outline, u"Outline"_s) : nullptr;
    if (!control || isEmptyValue(call(control, u"SelectedItem"_s)))
        return {};
    return com::CStr(call(control, u"GetTitle"_s));
}

// Hides the four slots and their separator first, then shows one slot per remaining file. A
// shorter list, or no application at all, therefore leaves no stale entries behind.
void MenuBar::refreshRecentFiles()
{
    for (const QString& key : {u"File_MRU1"_s, u"File_MRU2"_s, u"File_MRU3"_s, u"File_MRU4"_s, u"File_Sep4"_s})
        menuItem(key).setVisibility(0);
    if (!m_application)
        return;
    QStringList files = textsOf(call(m_application, u"GetMRUList"_s));
    // The open plan is never offered as a recent file.
    if (QObject* document = AppCalls::objectMember(m_application, u"Document"_s);
        document && com::Dispatch::hasMember(document, u"MasterDatabase"_s)) {
        // Both paths are cleaned before comparing, so a different separator style or a redundant
        // "./" does not hide a match. An empty path of the open document removes nothing.
        const QString own = QDir::cleanPath(com::CStr(call(document, u"MasterDatabase"_s)));
        files.removeIf([&](const QString& file) { return !own.isEmpty() && QDir::cleanPath(file) == own; });
    }
    // Cut to the four slots only after the open plan is removed. With five files and the open plan
    // second, files 1, 3, 4 and 5 still fill the menu; cutting first would leave three.
    files = files.mid(0, 4);
    // Must hold one name per file in the same order, since names and files share an index below.
    const QStringList names = recentFileNames(files);
    const QFontMetrics metrics(window() ? window()->font() : QApplication::font());
    for (int n = 1; n <= files.size(); ++n) {
        Item& entry = menuItem(u"File_MRU"_s + QString::number(n));
        entry.setVisibility(1);
        // Shortened before ampersands are doubled, so the width is measured on the visible text
        // and the cut cannot split a doubled pair.
        const QString name = metrics.elidedText(names[n - 1], Qt::ElideMiddle, kRecentFileWidth);
        // The first ampersand makes the digit the access key, and doubled ones show literally. For
        // n = 2 and the name "R&D" the caption becomes "&2 R&&D".
        entry.setCaption(u'&' + QString::number(n) + u' ' + QString(name).replace(u'&', u"&&"_s));
        // The tag keeps the complete path, because the caption may be shortened and cannot be
        // turned back into a file.
        entry.setTag(files[n - 1]);
        if (n == 1)
            menuItem(u"File_Sep4"_s).setVisibility(1);
    }
}

void MenuBar::applyFileRules(Actions::IComponent* active, const QString& title)
{
    // The test for a null component matters: with no active component and no table editor the two
    // pointers would compare equal, and the loop below would call through null.
    const bool tableEditor = active && m_targets && active == m_targets->tableEditor();
    // Left is the key of the menu item, right the action name the table editor is asked about;
    // here the two differ.
    const std::pair<const char16_t*, const char16_t*> printAreas[] = {
        {u"PrintArea_Set", u"File_SetPrintArea"},
        {u"PrintArea_Show", u"File_ShowPrintArea"},
        {u"PrintArea_Clear", u"File_ClearPrintArea"},
    };
    for (const auto& [entry, action] : printAreas)
        menuItem(QString::fromUtf16(entry))
            .setEnabled(tableEditor && active->ActionAvailable(QString::fromUtf16(action)));
    Item& current = menuItem(u"Print_CurrentItem"_s);
    current.setVisibility(title.isEmpty() ? 0 : 1);
    current.setCaption(title);
    // The separator follows the entry, so it does not stand alone when nothing is selected.
    menuItem(u"Print_Sep1"_s).setVisibility(current.visibility());
}

// Works in two passes: first the single commands, then the submenus, whose state is derived from
// the commands in them. A new command has to be set before the final loop to count there.
void MenuBar::applyEditRules(Actions::IComponent* active, const QString& title)
{
    // The item key doubles as the action name, so renaming a key in this list also changes what
    // the component is asked.
    const auto ask = [&](const QString& key) { menuItem(key).setEnabled(active && active->ActionAvailable(key)); };
    for (const QString& key : {u"Delete_Cells"_s,
                               u"Delete_Columns"_s,
                               u"Delete_Rows"_s,
                               u"Edit_Clear"_s,
                               u"Edit_Copy"_s,
                               u"Edit_Cut"_s,
                               u"Edit_Find"_s,
                               u"Edit_Forecaster"_s,
                               u"Edit_Paste"_s,
                               u"Edit_PasteSpecial"_s,
                               u"Edit_Recalc"_s,
                               u"Edit_Redo"_s,
                               u"Edit_Replace"_s,
                               u"Edit_Reset"_s,
                               u"Edit_ResetRow"_s,
                               u"Edit_ResetCell"_s,
                               u"Edit_FormulaBackstep"_s,
                               u"Edit_RowLabel"_s,
                               u"Edit_SelectAll"_s,
                               u"Edit_Undo"_s})
        ask(key);
    QObject* outlineNavigator = m_targets ? m_targets->planOutline() : nullptr;
    QObject* outline = outlineNavigator ? AppCalls::objectMember(outlineNavigator, u"Outline"_s) : nullptr;
    // Casts across from the QObject to its component interface so that both sides of the
    // comparison have the same pointer type.
    const bool outlineActive =
        active && outlineNavigator && dynamic_cast<Actions::IComponent*>(outlineNavigator) == active;
    // Without an outline the answer is false. Moving and renaming also require the outline to be
    // the active component, while deleting the current item and showing properties do not.
    const auto can = [&](const QString& member) { return outline && com::CBool(call(outline, member)); };
    menuItem(u"Edit_MoveLeft"_s).setEnabled(can(u"CanMoveLeft"_s) && outlineActive);
    menuItem(u"Edit_MoveRight"_s).setEnabled(can(u"CanMoveRight"_s) && outlineActive);
    menuItem(u"Edit_MoveUp"_s).setEnabled(can(u"CanMoveUp"_s) && outlineActive);
    menuItem(u"Edit_MoveDown"_s).setEnabled(can(u"CanMoveDown"_s) && outlineActive);
    for (const QString& key : {u"Fill_Down"_s,
                               u"Fill_Right"_s,
                               u"Fill_Series"_s,
                               u"Sort_Name"_s,
                               u"Sort_StartDate"_s,
                               u"Sort_EndDate"_s,
                               u"Sort_Budget"_s,
                               u"Sort_Manager"_s,
                               u"Sort_Department"_s,
                               u"Edit_GoTo"_s})
        ask(key);
    Item& current = menuItem(u"Delete_CurrentItem"_s);
    current.setEnabled(can(u"CanRemove"_s));
    current.setVisibility(title.isEmpty() ? 0 : 1);
    current.setCaption(title);
    menuItem(u"Edit_Rename"_s).setEnabled(can(u"CanRename"_s) && outlineActive);
    menuItem(u"Edit_Properties"_s).setEnabled(can(u"CanShowProperties"_s));
    // A submenu none of whose commands can act here is itself disabled rather than opened onto grey entries.
    for (const QString& key : {u"Edit_Fill"_s, u"Edit_Delete"_s, u"Edit_Sort"_s, u"Edit_FormulaReset"_s}) {
        Item& submenu = menuItem(key);
        // An entry counts only if it is enabled, shown and not of a passive kind, so a separator
        // cannot keep a submenu open. A submenu with no entries ends up disabled.
        bool any = false;
        for (const auto& entry : submenu.subItems().items())
            any =
                any || (entry->isEnabled() && entry->isShown() && !platform::commandbar::isPassiveKind(entry->kind()));
        submenu.setEnabled(any);
    }
}

void MenuBar::applyFormatRules(Actions::IComponent* active)
{
    for (const QString& key : {u"Style_Heading1"_s,
                               u"Style_Heading2"_s,
                               u"Style_Heading3"_s,
                               u"Style_Normal"_s,
                               u"Style_Modify"_s,
                               u"Format_Bullets"_s,
                               u"Format_ColumnAutoFit"_s,
                               u"Format_ColumnWidth"_s,
                               u"Format_Cells"_s,
                               u"Format_HideColumn"_s,
                               u"Format_HideRow"_s,
                               u"Format_Numbering"_s,
                               u"Format_RowHeight"_s,
                               u"Format_ShowColumn"_s,
                               u"Format_ShowRow"_s,
                               u"Format_Paragraph"_s,
                               u"Format_Font"_s})
        menuItem(key).setEnabled(active && active->ActionAvailable(key));
}

// Draws on two sources: the active component decides about cells, text and images, the plan
// outline about new nodes.
void MenuBar::applyInsertRules(Actions::IComponent* active)
{
    // Stands outside the loop because the item key is plural and the action name singular.
    menuItem(u"Insert_Columns"_s).setEnabled(active && active->ActionAvailable(u"Insert_Column"_s));
    for (const QString& key : {u"Insert_Function"_s,
                               u"Insert_HTMLTable"_s,
                               u"Insert_Hyperlink"_s,
                               u"Insert_Image"_s,
                               u"Insert_Rows"_s,
                               u"Insert_Symbol"_s})
        menuItem(key).setEnabled(active && active->ActionAvailable(key));
    QObject* outlineNavigator = m_targets ? m_targets->planOutline() : nullptr;
    QObject* outline = outlineNavigator ? AppCalls::objectMember(outlineNavigator, u"Outline"_s) : nullptr;
    // Pairs each entry with the node type number passed to CanInsert. The same numbers 13, 10, 15,
    // 16 and 12 select nodes in fillViewList.
    const std::pair<const char16_t*, qint32> nodes[] = {{u"Insert_Table", 13},
                                                        {u"Insert_Topic", 12},
                                                        {u"Insert_Chart", 10},
                                                        {u"Insert_Orgchart", 15},
                                                        {u"Insert_Pyramid", 16}};
    for (const auto& [key, nodeType] : nodes) {
        Item& entry = menuItem(QString::fromUtf16(key));
        // Hidden entries keep their enabled state, and the outline is not asked about them.
        if (entry.visibility() == 1)
            entry.setEnabled(outline && com::CBool(call(outline, u"CanInsert"_s, {nodeType})));
    }
}

void MenuBar::applyViewRules()
{
    QObject* navigator = m_targets ? m_targets->navigator() : nullptr;
    const bool visible = navigator && com::CBool(call(navigator, u"IsVisible"_s));
    // The fallback -1 matches neither mode 0 nor mode 1, so without a navigator both entries are
    // unchecked.
    const int mode = navigator ? com::CInt(call(navigator, u"NavigationMode"_s)) : -1;
    menuItem(u"Navigate_Tasks"_s).setChecked(visible && mode == 0);
    menuItem(u"Navigate_Outline"_s).setChecked(visible && mode == 1);
    menuItem(u"View_Instructions"_s).setChecked(m_targets && m_targets->instructionsVisible());
    menuItem(u"View_Toolbar"_s).setChecked(m_showToolbar);
    for (const QString& key :
         {u"View_Tables"_s, u"View_Charts"_s, u"View_OrgCharts"_s, u"View_StrategyPyramids"_s, u"View_Topics"_s})
        fillViewList(key);
}

// Rebuilds one list of the View menu from the plan's nodes. It relies on an open plan, which
// OnMenuOpen checks before the View rules run.
void MenuBar::fillViewList(const QString& key)
{
    // Says which nodes a list takes: from the outline's complete node set or only its qualified
    // items, of which types, and whether View() must be 1.
    struct ListRule
    {
        const char16_t* key;
        bool allNodes;
        QList<qint32> types;
        bool plannedViewOnly;
    };
    static const ListRule rules[] = {
        {u"View_Tables", false, {13}, true},
        {u"View_Charts", false, {10}, true},
        {u"View_OrgCharts", false, {15}, false},
        {u"View_StrategyPyramids", false, {16}, false},
        {u"View_Topics", true, {8, 9, 12}, false},
    };
    const ListRule* rule = nullptr;
    for (const ListRule& candidate : rules) {
        if (QString::fromUtf16(candidate.key) == key)
            rule = &candidate;
    }
    // A key outside the table leaves the rule null, and this check exists in debug builds only. A
    // new list in applyViewRules therefore needs a row above.
    Q_ASSERT(rule);
    Item& list = menuItem(key);
    // Must come before the loop: the duplicate check searches the whole strip, so entries left
    // from the last opening would keep their own nodes out.
    list.subItems().clear();
    AppCalls calls(m_application);
    const auto outline = calls.planOutline();
    const auto nodes = rule->allNodes ? outline->Nodes() : outline->QualifiedItems();
    const QString current = m_targets ? m_targets->currentItemId() : QString();
    if (nodes) {
        for (const auto& node : nodes->items()) {
            // A node of type 13 whose View() is 2 is left out of View_Tables, while one of type 15
            // enters View_OrgCharts whatever its view.
            if (!rule->types.contains(node->NodeType()) || (rule->plannedViewOnly && node->View() != 1))
                continue;
            // An id listed twice keeps its first entry.
            if (m_menuStrip->find(node->ID()))
                continue;
            // The node id serves as the item key, which is what the duplicate check finds and what
            // is compared with the page view's current id.
            Item* entry = list.subItems().add(node->ID(), node->Title(), ItemKind::CheckEntry);
            entry->setChecked(node->ID() == current);
        }
    }
    const auto itemRules = calls.templ()->ItemTypeRules();
    // One available type is enough. For View_Topics, type 12 alone being available shows the list,
    // provided it has entries; an empty list stays hidden.
    bool available = false;
    for (qint32 type : rule->types)
        available = available || itemRules->IsAvailable(type);
    list.setVisibility(list.subItems().count() > 0 && available ? 1 : 0);
}

// The order of the calls is the order in the menu: general topics, then the workspace component's
// section if it has one, then a separator and the search entry.
void MenuBar::rebuildHowDoI()
{
    AppCalls calls(m_application);
    const auto resource = calls.templ()->Resources(u"howdoi"_s);
    Item& howDoI = menuItem(u"HowDoI"_s);
    howDoI.subItems().clear();
    if (resource)
        appendHowDoIItems(howDoI, resource->Item(u"main"_s));
    Actions::IWorkspaceComponent* component = m_targets ? m_targets->workspaceComponent() : nullptr;
    if (component) {
        const XmlNode section = component->HowDoI();
        if (!section.isNull()) {
            // This separator carries the section's caption and so acts as a heading for the
            // entries that follow.
            howDoI.subItems().add(QString(), childElement(section, u"caption"_s).text(), ItemKind::Separator);
            appendHowDoIItems(howDoI, section);
        }
    }
    howDoI.subItems().add(QString(), QString(), ItemKind::Separator);
    howDoI.subItems().add(
        u"HDI_Search"_s, resource ? com::CStr(resource->ItemValue(u"search"_s)) : QString(), ItemKind::Command);
}

} // namespace WXN8_App::MenuBar
