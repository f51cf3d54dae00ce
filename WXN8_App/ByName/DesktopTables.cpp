/*
 * Lists the members of the main window and of the objects reached from it, one table for each
 * object. The tables form chains: Desktop leads to the navigator, the menu bar and the page view,
 * the navigator leads to the outline and task pages, and the page view leads through the workspace
 * to the editors. A caller walks such a chain one member at a time, so a renamed row breaks each
 * path that passes through it. Every table is a function-local static, built on first use and
 * returned by reference.
 */
#include "WXN8_App/ByName/MemberTables.h"
#include "WXN8_App/ByName/Rows.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::ByName {

using namespace rows;

// The main window (Application.Desktop).
const com::MemberContract& desktop()
{
    // All four are read-only. MenuBar and ProgressBar are separate names, but both are served by
    // the menuBar() table.
    static const com::MemberContract table(u"Desktop"_s,
                                           {get("Navigator"), get("MenuBar"), get("ProgressBar"), get("PageView")});
    return table;
}

// The menu bar, also the window's progress display (Desktop.ProgressBar).
const com::MemberContract& menuBar()
{
    // The progress members go one way each: PercentFinished is only written and Canceled is only
    // read. Start and Finish are calls without arguments.
    static const com::MemberContract table(u"MenuBar"_s,
                                           {
                                               call("DoAction", 1),
                                               call("Start"),
                                               call("Finish"),
                                               get("Canceled"),
                                               let("PercentFinished"),
                                           });
    return table;
}

// The way to both navigator pages: GetPlanOutline leads to outlinePage() and GetPlanWizard to
// taskPage().
const com::MemberContract& navigator()
{
    // IsVisible and NavigationMode need two rows each, one to read and one to write. The two page
    // getters are methods, so they are call rows and not get rows.
    static const com::MemberContract table(u"Navigator"_s,
                                           {
                                               call("GetTitle", 1),
                                               call("IsAvailable", 1),
                                               call("MoveBack"),
                                               call("MoveForward"),
                                               get("IsVisible"),
                                               let("IsVisible"),
                                               get("NavigationMode"),
                                               let("NavigationMode"),
                                               call("GetPlanOutline"),
                                               call("GetPlanWizard"),
                                           });
    return table;
}

// The navigator's plan-outline page (Navigator.GetPlanOutline).
const com::MemberContract& outlinePage()
{
    // Outline here means the outline control. The same member name on OutlineControl means the
    // tree inside it, and on TaskPage the task outline, so the name alone does not tell which
    // table applies.
    static const com::MemberContract table(u"OutlinePage"_s,
                                           {get("Outline"), call("EditProperties"), call("PrintCurrentItem")});
    return table;
}

// The outline control as the menu bar reaches it (OutlinePage.Outline).
const com::MemberContract& outlineControl()
{
    // Holds the questions about moving (CanMoveUp and its three siblings) but not the moves, which
    // belong to the inner tree. Insertion, removal and renaming have both question and action
    // here. InsertNode and CanInsert take one argument each, while the pairs for removing and
    // renaming take none.
    static const com::MemberContract table(u"OutlineControl"_s,
                                           {
                                               get("Outline"),
                                               call("SelectedItem"),
                                               call("GetTitle"),
                                               call("InsertNode", 1),
                                               call("RemoveItem"),
                                               call("Rename"),
                                               call("CanInsert", 1),
                                               call("CanRemove"),
                                               call("CanRename"),
                                               call("CanShowProperties"),
                                               call("CanMoveUp"),
                                               call("CanMoveDown"),
                                               call("CanMoveLeft"),
                                               call("CanMoveRight"),
                                           });
    return table;
}

// The tree inside the outline control (OutlineControl.Outline).
const com::MemberContract& innerOutline()
{
    // Carries out the moves that the outline control's CanMove members ask about. Moving an item
    // therefore goes one level deeper than asking: OutlinePage.Outline.Outline.MoveUp against
    // OutlinePage.Outline.CanMoveUp.
    static const com::MemberContract table(u"InnerOutline"_s,
                                           {call("MoveLeft"), call("MoveRight"), call("MoveUp"), call("MoveDown")});
    return table;
}

// The navigator's task page (Navigator.GetPlanWizard).
const com::MemberContract& taskPage()
{
    // This Outline leads to taskOutline(), not to outlineControl().
    static const com::MemberContract table(u"TaskPage"_s, {get("Outline")});
    return table;
}

// The task page's outline (TaskPage.Outline).
const com::MemberContract& taskOutline()
{
    // CurrentTask and CurrentStep are read and assigned, so each has a get and a let row. MoveNext
    // takes an argument although MoveFirst takes none.
    static const com::MemberContract table(u"TaskOutline"_s,
                                           {get("CurrentTask"),
                                            let("CurrentTask"),
                                            get("CurrentStep"),
                                            let("CurrentStep"),
                                            call("Nav_Skip"),
                                            call("MoveFirst"),
                                            call("MoveNext", 1),
                                            call("GetTopLevelID", 1),
                                            call("SetStatus", 3),
                                            call("RefreshStatus", 1)});
    return table;
}

// A task of the task outline (TaskOutline.CurrentTask).
const com::MemberContract& task()
{
    // The access is one-way in both rows: Caption can be read but not set, and Expanded can be set
    // but not read back.
    static const com::MemberContract table(u"Task"_s, {get("Caption"), let("Expanded")});
    return table;
}

// The step from the window to the workspace: Desktop.PageView, then GetWorkspace.
const com::MemberContract& pageView()
{
    // BackEnabled and NextEnabled are write-only, so a caller that needs their state later must
    // remember what it set.
    static const com::MemberContract table(u"PageView"_s,
                                           {
                                               call("GetWorkspace"),
                                               call("ShowItem", 2),
                                               let("BackEnabled"),
                                               let("NextEnabled"),
                                           });
    return table;
}

// Each editor has a method of its own without arguments, while the component in use is read
// through the ActiveComponent property.
const com::MemberContract& workspace()
{
    static const com::MemberContract table(u"Workspace"_s,
                                           {
                                               call("GetTopicEditor"),
                                               call("GetTableEditor"),
                                               call("GetChartEditor"),
                                               call("GetOrgchartEditor"),
                                               call("GetPyramidEditor"),
                                               get("ActiveComponent"),
                                           });
    return table;
}

// A host of the workspace as Workspace.ActiveComponent gives it.
const com::MemberContract& workspaceHost()
{
    // HasChanged is a method without arguments, not a property, hence a call row.
    static const com::MemberContract table(u"WorkspaceHost"_s, {call("HasChanged")});
    return table;
}

// The topic host (Workspace.GetTopicEditor): the application saves and prints through its binding, the options
// reformat every text through it, the menu bar sends spelling commands to its editor.
const com::MemberContract& topicHost()
{
    // Both rows only read, so a caller can use the binding and the editor but not replace them
    // through this table.
    static const com::MemberContract table(u"TopicHost"_s, {get("EditTextWrap"), get("TopicEditor")});
    return table;
}

// The topic host's binding (TopicHost.EditTextWrap).
const com::MemberContract& topicBinding()
{
    // Paragraph format and default font follow the same pattern: an Init call without arguments,
    // and an Apply call with one argument that reaches all text.
    static const com::MemberContract table(u"TopicBinding"_s,
                                           {
                                               call("Save"),
                                               call("InitParagraphFormat"),
                                               call("ApplyParagraphFormattingToAllText", 1),
                                               call("InitDefaultFont"),
                                               call("ApplyDefaultFontToAllText", 1),
                                               get("EditTextControl"),
                                           });
    return table;
}

// The topic editor (TopicHost.TopicEditor).
const com::MemberContract& topicEditor()
{
    // Takes one argument, as the menu bar's DoAction does. The members of that name on Application
    // and Document take two, so the count belongs to the object and not to the name.
    static const com::MemberContract table(u"TopicEditor"_s, {call("DoAction", 1)});
    return table;
}

} // namespace WXN8_App::ByName
