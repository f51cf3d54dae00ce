/*
 * Maps each menu or toolbar key to an action and runs it for the item the user chose.
 * MenuBar::runCommand gathers the active component, the application and the menu targets into a
 * Command, looks the key up in a table built once, and calls the function found there. Most
 * actions only forward to the active pane, the application, its helper or the outline by
 * late-bound calls. Dialogs, help and questions go through MenuHooks::current(). A key without an
 * entry goes to howDoI, which opens a help topic or a plan item.
 */
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/MenuBar/MenuHooks.h"
#include "WXN8_App/MenuBar/MenuTargets.h"

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/Item.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

// The command table: what each menu key does.

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::MenuBar {

using Actions::LateBound::call;
using platform::commandbar::Item;

namespace {

// Everything one action needs, passed as a single argument so that all actions share one
// signature. It holds references and plain pointers and owns none of them. It is therefore valid
// only during the runCommand call that builds it, and an action must not keep it for later.
struct Command
{
    // Needed by the toolbar switch, which reads and sets a property of the menu bar itself.
    MenuBar& bar;
    // Actions read its tag: openRecentFile takes the file to open from it, and howDoI takes the
    // help id.
    Item* item;
    // Refers to the key given to runCommand. It is also data for some actions: toPaneAsIs sends it
    // on to the pane, and howDoI passes it to ShowItem.
    const QString& key;
    // The component that was active when the command started. It may be null, which toPane checks.
    Actions::IComponent* pane;
    QObject* application;
    // Either the menu bar's own targets or the temporary ones that runCommand creates when the bar
    // has none.
    MenuTargets& targets;

    // Builds a new AppCalls around the application on each use, so no state is carried from one
    // call to the next.
    AppCalls calls() const { return AppCalls(application); }
    // Looks up an object-valued member of the application by name at run time, such as Document,
    // Helper or PrintObject.
    QObject* member(const QString& name) const { return AppCalls::objectMember(application, name); }
    QObject* helper() const { return member(u"Helper"_s); }
    // Hands an action key to the active pane, with an optional value such as the style to apply.
    // Without an active pane the command does nothing and raises no error.
    void toPane(const QString& paneKey, const QVariant& info = QVariant()) const
    {
        if (pane)
            pane->DoAction(paneKey, info);
    }
    /** The plan outline control of the navigator and, below it, its inner outline. */
    QObject* superOutline() const { return AppCalls::objectMember(targets.planOutline(), u"Outline"_s); }
    // Two steps below the plan outline: the Outline member of its Outline member. The move
    // commands act on this level, while renaming, removing and inserting act on the level above.
    QObject* innerOutline() const { return AppCalls::objectMember(superOutline(), u"Outline"_s); }
    // Reads a text from the "application" resource group, which holds the web addresses and the
    // mail subject and recipient.
    QString applicationText(const QString& name) const { return calls().resourceItem(u"application"_s, name).text(); }
    // Asks the current template for the help file, so the file name resolves through the template
    // rather than a fixed folder.
    QString helpFile(const QString& name) const { return calls().templ()->ResourceFile(name, true); }
};

using Action = void (*)(const Command&);

// Serves the keys that the pane knows by the same name as the menu, so that one function covers
// the whole list in commandTable.
void toPaneAsIs(const Command& c)
{
    c.toPane(c.key);
}

// Inserts a plan item through the outer outline. The node type selects what is inserted:
// Insert_Chart passes 10, for example, and Insert_Topic passes 12.
void insertNode(const Command& c, qint32 nodeType)
{
    call(c.superOutline(), u"InsertNode"_s, {nodeType});
}

// Opens a form through the hooks. An item type of 0 means the form needs none; a form shared by
// two kinds of item gets 15 or 16 to tell them apart.
void openDialog(const Command& c, const QString& form, qint32 itemType = 0)
{
    MenuHooks::current().showForm(form, c.application, itemType);
}

// Makes the two navigator commands work as toggles. Choosing the mode already in use flips the
// visibility; choosing the other mode switches to it and shows the navigator. With mode 1 active
// and visible, Navigate_Outline (1) hides it, while Navigate_Tasks (0) changes the mode and leaves
// it visible.
void switchNavigator(const Command& c, int mode)
{
    QObject* navigator = c.targets.navigator();
    if (!navigator)
        return;
    // Read before anything is set, since the toggle below needs the state the user saw when
    // choosing the command.
    const bool visible = com::CBool(call(navigator, u"IsVisible"_s));
    if (com::CInt(call(navigator, u"NavigationMode"_s)) == mode) {
        Actions::LateBound::set(QVariant::fromValue(navigator), u"IsVisible"_s, !visible);
    } else {
        Actions::LateBound::set(QVariant::fromValue(navigator), u"NavigationMode"_s, mode);
        // Set even if the navigator is already visible, because a mode chosen while it is hidden
        // would otherwise have no visible effect.
        Actions::LateBound::set(QVariant::fromValue(navigator), u"IsVisible"_s, true);
    }
}

// Shared by the four recent-file entries. The path comes from the item's tag and not from its key,
// so one function serves all four; the other arguments match those of File_Open.
void openRecentFile(const Command& c)
{
    call(c.application, u"OpenPlan"_s, {c.item->tag(), true, true, com::Nothing(), 0});
}

// Asks the document to back itself up and reports the folder only when that succeeded.
void backup(const Command& c)
{
    // A copy that could not be written is reported by the document itself.
    if (!com::CBool(call(c.member(u"Document"_s), u"Backup"_s)))
        return;
    // Without a template there is no folder to name, so the message is still shown but with an
    // empty string in place of #folder#.
    WXN8_Template::Template* edition = c.calls().templ();
    const QString folder = edition ? QDir::toNativeSeparators(edition->GetBackupFolder()) : QString();
    MenuHooks::current().inform(appText(u"misc"_s, u"backup_success"_s).replace(u"#folder#"_s, folder));
}

/** A copy of the plan in the private temporary folder, mailed with its workbook. */
void sendByEmail(const Command& c)
{
    // The application's current document supplies the file name for the copy.
    QObject* document = c.member(u"Document"_s);
    // Only the last part of the name counts, so that the copy stays in the temporary folder.
    QString name = QFileInfo(com::CStr(call(document, u"DefaultFilename"_s))).fileName();
    // Checked before the path is built, because an empty name or a dot name would point at a
    // folder instead of a file. For example, a default name of "plans/.." reduces to ".." and
    // raises here, before anything is saved.
    if (name.isEmpty() || name == u".."_s || name == u"."_s)
        com::raise(com::ComError::BadFileNameOrNumber, u"MenuBar"_s, name);
    // Joins the bare file name to the application's temporary folder, so the copy does not
    // overwrite the user's plan under its usual path.
    const QString file = QDir(com::CStr(call(c.application, u"TempFolder"_s))).filePath(name);
    // The copy must be written before LaunchEmail runs, since the message refers to it by path.
    // The second argument is false here, whereas File_Save passes true.
    call(c.application, u"SavePlan"_s, {file, false});
    const QString subjectItem = c.applicationText(u"sendto_subject"_s);
    QString subject = subjectItem;
    // The choice rests on the resource item being null, not on its text. Only then does the plan's
    // PlanTitle setting become the subject, and a missing setting leaves the subject empty.
    if (c.calls().resourceItem(u"application"_s, u"sendto_subject"_s).isNull()) {
        const auto setting = c.calls().planStore()->PlanSettings()->Item(u"PlanTitle"_s);
        subject = setting ? com::CStr(setting->Value()) : QString();
    }
    const QString recipient = c.applicationText(u"sendto_to"_s);
    // The workbook shares the plan copy's path up to the extension. The dot is looked for in the
    // bare name, not in the full path, so a dot in a folder name alone does not trigger the
    // stripping. A name without a dot simply gets the workbook extension added.
    const QString workbook =
        (name.contains(u'.') ? Library::StripExtension(file) : file) + u'.' + c.calls().templ()->WorkbookExtension();
    // Both attachments travel in one argument, the plan copy first and the workbook second, joined
    // by a semicolon. The third argument is left empty.
    call(c.helper(), u"LaunchEmail"_s, {recipient, subject, QString(), QString(file + u';' + workbook)});
}

// Asks for a target file, has the print object produce the plan as XML text, and writes that text
// through an XmlDocument.
void publishXml(const Command& c)
{
    QObject* document = c.member(u"Document"_s);
    const QString defaultName = com::CStr(call(document, u"DefaultFilename"_s));
    // The filter text comes from the resources, with an English filter as the fallback so that the
    // save dialog still gets a file type when the text is empty.
    QString filter = appText(u"misc"_s, u"xmlfilter"_s);
    if (filter.isEmpty())
        filter = u"XML File (*.xml)|*.xml"_s;
    // The plan's own extension is removed from the suggested name because ".xml" is passed
    // separately. A default name without a dot is suggested unchanged.
    const QString path =
        com::CStr(call(c.helper(),
                       u"SaveAs"_s,
                       {filter,
                        QString(),
                        defaultName.contains(u'.') ? Library::StripExtension(defaultName) : defaultName,
                        u".xml"_s,
                        false}));
    // An empty path means no file was chosen. Returning here keeps the print object from being
    // requested for nothing.
    if (path.isEmpty())
        return;
    // Fetched only after a path is known, and released again below once its text has been read.
    QObject* publisher = c.member(u"PrintObject"_s);
    const QString text = com::CStr(call(publisher, u"GetPublishXML"_s, {1024, com::Nothing()}));
    platform::xml::XmlDocument xml;
    xml.loadXML(text);
    // Clears the application's PrintObject member. This comes after the last use of publisher and
    // before the save, so the member is already cleared if the save raises.
    Actions::LateBound::set(QVariant::fromValue(c.application), u"PrintObject"_s, com::Nothing());
    QString error;
    // A failed write raises with the reason given by the save, or with the path when there is no
    // reason, so the message is not blank.
    if (!xml.save(path, &error))
        com::raise(com::ComError::PermissionDenied, u"MenuBar"_s, error.isEmpty() ? path : error);
}

/** Marks every page of the plan ready and stops the automatic wizards, once the user agrees. */
void acceptDefaults(const Command& c)
{
    // Everything this command changes lies in this store: the plan settings and the other
    // settings.
    const auto store = c.calls().planStore();
    QString question = appText(u"misc"_s, u"prompt_acceptdefaults"_s);
    // Answering No leaves before the first change, so the plan stays as it was.
    if (!MenuHooks::current().confirm(question))
        return;
    const auto settings = store->PlanSettings();
    // Taken once before the loop, so the range stays fixed while settings are saved inside it. The
    // index runs from 1 to count inclusive.
    const qint32 count = settings->Count();
    for (qint32 i = 1; i <= count; ++i) {
        auto setting = settings->ItemByIndex(i);
        // The prefix is eight characters long and compared with case. "IsReady_Sales" matches,
        // "isready_Sales" does not, and a name shorter than eight characters cannot match.
        if (setting && setting->Name().left(8) == u"IsReady_"_s) {
            setting->setValue(true);
            // Each changed setting is saved singly, and settings without the prefix are not
            // touched.
            settings->Save(setting);
        }
    }
    // Written once after the loop. It is a preference among the other settings, not one of the
    // page settings marked above.
    store->OtherSettings()->Add(WXN8_PlanData::prefMisc, u"autoShowWizards"_s, false);
}

// Ends the program through the application's ExitApp, so the shutdown steps stay with the
// application and not with the menu.
void exitApp(const Command& c)
{
    QVariantList args{false, true, true};
    com::Dispatch::call(c.application, u"ExitApp"_s, args);
}

// Returns the one table from key to action. Adding a command takes a line here and, for a menu or
// toolbar entry, a line with the same key in the layout. A misspelt key does not fail here:
// runCommand passes it to howDoI instead.
const QHash<QString, Action>& commandTable()
{
    // Built by the lambda on the first call and constant from then on, so later calls only return
    // the reference. The lambdas stored in it capture nothing, which is what lets them convert to
    // the plain function pointer Action.
    static const QHash<QString, Action> table = [] {
        QHash<QString, Action> t;
        // Keys that the pane receives unchanged. A key whose pane action has a different name
        // belongs in the entries after this loop.
        for (const char16_t* key : {u"Delete_Cells",
                                    u"Delete_Columns",
                                    u"Delete_Rows",
                                    u"Edit_Clear",
                                    u"Edit_Copy",
                                    u"Edit_Cut",
                                    u"Edit_Find",
                                    u"Edit_Forecaster",
                                    u"Edit_Paste",
                                    u"Edit_PasteSpecial",
                                    u"Edit_Recalc",
                                    u"Edit_Redo",
                                    u"Edit_Replace",
                                    u"Edit_Reset",
                                    u"Edit_ResetRow",
                                    u"Edit_ResetCell",
                                    u"Edit_FormulaBackstep",
                                    u"Edit_RowLabel",
                                    u"Edit_SelectAll",
                                    u"Edit_Undo",
                                    u"Fill_Down",
                                    u"Fill_Right",
                                    u"Fill_Series",
                                    u"Format_Alignment",
                                    u"Format_Border",
                                    u"Format_Bullets",
                                    u"Format_ColumnAutoFit",
                                    u"Format_ColumnWidth",
                                    u"Format_Cells",
                                    u"Format_CustomNumber",
                                    u"Format_Font",
                                    u"Format_HideColumn",
                                    u"Format_HideRow",
                                    u"Format_Numbering",
                                    u"Format_Pattern",
                                    u"Format_RowHeight",
                                    u"Format_ShowColumn",
                                    u"Format_ShowRow",
                                    u"Insert_Function",
                                    u"Insert_HTMLTable",
                                    u"Insert_Hyperlink",
                                    u"Insert_Image",
                                    u"Insert_Rows",
                                    u"Insert_Symbol",
                                    u"Sort_Name",
                                    u"Sort_StartDate",
                                    u"Sort_EndDate",
                                    u"Sort_Budget",
                                    u"Sort_Manager",
                                    u"Sort_Department",
                                    u"Edit_GoTo",
                                    u"Format_Paragraph"})
            t.insert(QString::fromUtf16(key), toPaneAsIs);

        // These commands also go to the active pane but under another key, so each needs its own
        // translation.
        t.insert(u"PrintArea_Set"_s, [](const Command& c) { c.toPane(u"File_SetPrintArea"_s); });
        t.insert(u"PrintArea_Show"_s, [](const Command& c) { c.toPane(u"File_ShowPrintArea"_s); });
        t.insert(u"PrintArea_Clear"_s, [](const Command& c) { c.toPane(u"File_ClearPrintArea"_s); });
        t.insert(u"Style_Modify"_s, [](const Command& c) { c.toPane(u"ModifyStyles"_s); });
        // The four style entries share the pane action ApplyStyle and differ only in the style
        // passed along: H1, H2, H3 or Default.
        t.insert(u"Style_Heading1"_s, [](const Command& c) { c.toPane(u"ApplyStyle"_s, u"H1"_s); });
        t.insert(u"Style_Heading2"_s, [](const Command& c) { c.toPane(u"ApplyStyle"_s, u"H2"_s); });
        t.insert(u"Style_Heading3"_s, [](const Command& c) { c.toPane(u"ApplyStyle"_s, u"H3"_s); });
        t.insert(u"Style_Normal"_s, [](const Command& c) { c.toPane(u"ApplyStyle"_s, u"Default"_s); });
        t.insert(u"Insert_Columns"_s, [](const Command& c) { c.toPane(u"Insert_Column"_s); });

        // Commands on the plan's structure go to an outline control instead of the active pane, so
        // they act on the outline whichever pane is active. The level matters: properties and
        // printing use the plan outline itself, renaming and removing the outline below it, and
        // moving the innermost one.
        t.insert(u"Delete_CurrentItem"_s, [](const Command& c) { call(c.superOutline(), u"RemoveItem"_s); });
        t.insert(u"Edit_Properties"_s, [](const Command& c) { call(c.targets.planOutline(), u"EditProperties"_s); });
        t.insert(u"Edit_Rename"_s, [](const Command& c) { call(c.superOutline(), u"Rename"_s); });
        t.insert(u"Edit_MoveLeft"_s, [](const Command& c) { call(c.innerOutline(), u"MoveLeft"_s); });
        t.insert(u"Edit_MoveRight"_s, [](const Command& c) { call(c.innerOutline(), u"MoveRight"_s); });
        t.insert(u"Edit_MoveUp"_s, [](const Command& c) { call(c.innerOutline(), u"MoveUp"_s); });
        t.insert(u"Edit_MoveDown"_s, [](const Command& c) { call(c.innerOutline(), u"MoveDown"_s); });
        t.insert(u"Insert_Chart"_s, [](const Command& c) { insertNode(c, 10); });
        // The types 16 for a pyramid and 15 for an organisation chart are the same numbers that
        // the Options entries pass to their shared form.
        t.insert(u"Insert_Pyramid"_s, [](const Command& c) { insertNode(c, 16); });
        t.insert(u"Insert_Orgchart"_s, [](const Command& c) { insertNode(c, 15); });
        t.insert(u"Insert_Table"_s, [](const Command& c) { insertNode(c, 13); });
        t.insert(u"Insert_Topic"_s, [](const Command& c) { insertNode(c, 12); });
        t.insert(u"Print_CurrentItem"_s,
                 [](const Command& c) { call(c.targets.planOutline(), u"PrintCurrentItem"_s); });

        // From here on the commands call the application directly.
        t.insert(u"File_Restore"_s, [](const Command& c) { call(c.application, u"Restore"_s); });
        t.insert(u"File_Exit"_s, exitApp);
        t.insert(u"File_Import"_s, [](const Command& c) { call(c.application, u"ImportWizard"_s); });
        t.insert(u"File_Export"_s, [](const Command& c) { call(c.application, u"ExportWizard"_s, {com::Nothing()}); });
        // Each of the four recent-file keys gets the same function, since the file is found in the
        // item and not in the key.
        for (const QString& key : {u"File_MRU1"_s, u"File_MRU2"_s, u"File_MRU3"_s, u"File_MRU4"_s})
            t.insert(key, openRecentFile);
        t.insert(u"File_New"_s, [](const Command& c) { call(c.application, u"StartApp"_s, {QString(), true}); });
        // The same call as openRecentFile, but with an empty path instead of one taken from an
        // item.
        t.insert(u"File_Open"_s, [](const Command& c) {
            call(c.application, u"OpenPlan"_s, {QString(), true, true, com::Nothing(), 0});
        });
        t.insert(u"File_OpenSample"_s,
                 [](const Command& c) { call(c.application, u"OpenSamplesBrowser"_s, {QString()}); });
        // An empty file name together with true distinguishes the normal save from the named copy
        // that sendByEmail writes.
        t.insert(u"File_Save"_s, [](const Command& c) { call(c.application, u"SavePlan"_s, {QString(), true}); });
        t.insert(u"File_SaveAs"_s, [](const Command& c) { call(c.application, u"SavePlanAs"_s, {true}); });
        t.insert(u"File_SaveAsTemplate"_s, [](const Command& c) { call(c.application, u"SaveAsTemplate"_s); });
        // Uses the same application method as File_SaveAs, with false instead of true.
        t.insert(u"SendTo_File"_s, [](const Command& c) { call(c.application, u"SavePlanAs"_s, {false}); });
        t.insert(u"Tools_Review"_s, [](const Command& c) { call(c.application, u"OpenPlanReview"_s); });
        t.insert(u"Tools_Update"_s, [](const Command& c) { call(c.application, u"WebUpdate"_s, {false}); });
        t.insert(u"File_Collaborate"_s, [](const Command& c) { call(c.application, u"Collaborate"_s); });

        // The commands of this group run through the application's helper object.
        t.insert(u"File_PrintPreview"_s, [](const Command& c) { call(c.helper(), u"PrintPreviewPlan"_s); });
        t.insert(u"Print_Plan"_s, [](const Command& c) { call(c.helper(), u"PrintPlan"_s); });
        // File_Print is a submenu in the menu strip but a button on the toolbar. The button needs
        // an action of its own, and it does the same as Print_Plan.
        t.insert(u"File_Print"_s, [](const Command& c) { call(c.helper(), u"PrintPlan"_s); });
        t.insert(u"File_Reports"_s, [](const Command& c) { call(c.helper(), u"ReportWriter"_s); });
        t.insert(u"Tools_PlanActivities"_s, [](const Command& c) { call(c.helper(), u"ShowPlanActivities"_s); });
        t.insert(u"File_PlanSetup"_s, [](const Command& c) { call(c.helper(), u"PlanSetup"_s); });
        t.insert(u"SendTo_Tarnwell"_s, [](const Command& c) { call(c.helper(), u"ShowWizard"_s, {u"tarnwell"_s}); });
        t.insert(u"Tools_Resources"_s, [](const Command& c) {
            call(c.helper(), u"ShowResources"_s, {QString(), 750.0, 550.0, u"resources"_s, false});
        });
        // The web addresses are read from the resources at the moment of the click, so they can
        // change without touching the table.
        t.insert(u"Tools_Addins"_s,
                 [](const Command& c) { call(c.helper(), u"LaunchURL"_s, {c.applicationText(u"url_addins"_s)}); });
        t.insert(u"Help_quendral"_s,
                 [](const Command& c) { call(c.helper(), u"LaunchURL"_s, {c.applicationText(u"url_home"_s)}); });
        t.insert(u"Help_TechSupport"_s,
                 [](const Command& c) { call(c.helper(), u"LaunchURL"_s, {c.applicationText(u"url_support"_s)}); });
        t.insert(u"Help_ProductNews"_s,
                 [](const Command& c) { call(c.helper(), u"LaunchURL"_s, {c.applicationText(u"url_productnews"_s)}); });

        // Option pages and other forms are opened by name. The name must be one that
        // MenuHooks::showForm knows, otherwise it raises.
        t.insert(u"Options_Charts"_s, [](const Command& c) { openDialog(c, u"frmPropsCharts"_s); });
        // Organisation charts and pyramids share one form, and the item type 15 or 16 tells it
        // which of the two to edit.
        t.insert(u"Options_OrgCharts"_s, [](const Command& c) { openDialog(c, u"frmPropsTreeCharts"_s, 15); });
        t.insert(u"Options_Pyramids"_s, [](const Command& c) { openDialog(c, u"frmPropsTreeCharts"_s, 16); });
        t.insert(u"Options_Desktop"_s, [](const Command& c) { openDialog(c, u"frmPropsDesktop"_s); });
        t.insert(u"Options_Print"_s, [](const Command& c) { openDialog(c, u"frmPropsPrinting"_s); });
        t.insert(u"Options_Tables"_s, [](const Command& c) { openDialog(c, u"frmPropsTables"_s); });
        t.insert(u"Options_Topics"_s, [](const Command& c) { openDialog(c, u"frmPropsTopics"_s); });
        t.insert(u"Tools_Templates"_s, [](const Command& c) { openDialog(c, u"frmTemplates"_s); });
        t.insert(u"Help_About"_s, [](const Command& c) { openDialog(c, u"frmAbout"_s); });

        // Spelling and thesaurus go to the topic editor and not to the active pane. Without a
        // topic editor both commands do nothing.
        t.insert(u"Tools_Spellcheck"_s, [](const Command& c) {
            if (QObject* editor = c.targets.topicEditor())
                call(editor, u"DoAction"_s, {u"SpellCheck"_s});
        });
        t.insert(u"Tools_Thesaurus"_s, [](const Command& c) {
            if (QObject* editor = c.targets.topicEditor())
                call(editor, u"DoAction"_s, {u"Thesaurus"_s});
        });
        // Reads the present state and sets its opposite, so the same command shows and hides the
        // instructions.
        t.insert(u"View_Instructions"_s,
                 [](const Command& c) { c.targets.setInstructionsVisible(!c.targets.instructionsVisible()); });
        // The second argument is the navigation mode: 1 for the outline and 0 for the tasks.
        t.insert(u"Navigate_Outline"_s, [](const Command& c) { switchNavigator(c, 1); });
        t.insert(u"Navigate_Tasks"_s, [](const Command& c) { switchNavigator(c, 0); });
        t.insert(u"View_Toolbar"_s, [](const Command& c) { c.bar.setShowToolbar(!c.bar.ShowToolbar()); });
        // Back and forward need a navigator and are ignored when there is none.
        t.insert(u"View_Back"_s, [](const Command& c) {
            if (QObject* navigator = c.targets.navigator())
                call(navigator, u"MoveBack"_s);
        });
        t.insert(u"View_Forward"_s, [](const Command& c) {
            if (QObject* navigator = c.targets.navigator())
                call(navigator, u"MoveForward"_s);
        });
        t.insert(u"Help_Context"_s, [](const Command& c) { c.targets.contextHelp(); });

        // Passes an empty file name, which stands for the program's own help file, and opens it at
        // topic 555.
        t.insert(u"Help_Glossary"_s,
                 [](const Command&) { MenuHooks::current().showHelp(MenuHooks::Help::Context, QString(), 555); });
        // The id is 0 because only the Context kind uses one.
        t.insert(u"Help_Index"_s, [](const Command& c) {
            MenuHooks::current().showHelp(MenuHooks::Help::Index, c.helpFile(u"help.chm"_s), 0);
        });
        const Action search = [](const Command& c) {
            MenuHooks::current().showHelp(MenuHooks::Help::Search, c.helpFile(u"help.chm"_s), 0);
        };
        t.insert(u"Help_Search"_s, search);
        t.insert(u"HDI_Search"_s, search);
        t.insert(u"Help_Contents"_s, [](const Command& c) {
            MenuHooks::current().showHelp(MenuHooks::Help::Contents, c.helpFile(u"help.chm"_s), 0);
        });

        // Commands with several steps or a question to the user have their own functions above.
        t.insert(u"File_Backup"_s, backup);
        t.insert(u"SendTo_Email"_s, sendByEmail);
        t.insert(u"Help_PublishXML"_s, publishXml);
        t.insert(u"Help_Defaults"_s, acceptDefaults);
        return t;
    }();
    return table;
}

/** An entry the table does not hold: a How-do-I topic by its help id, else the plan item its key names. */
void howDoI(const Command& c)
{
    // The tag decides between the two cases: an item with a help id carries it there, and an item
    // without a tag is identified by its key.
    const QString tag = c.item->tag();
    if (!tag.isEmpty()) {
        bool ok = false;
        // Blanks around the number are accepted, anything else is not: " 120 " gives 120, while
        // "12a" raises a type mismatch instead of opening a wrong topic.
        const qint32 context = tag.trimmed().toInt(&ok);
        if (!ok)
            com::raise(com::ComError::TypeMismatch, u"MenuBar"_s, tag);
        MenuHooks::current().showHelp(MenuHooks::Help::Context, c.helpFile(u"howdoi.chm"_s), context);
        return;
    }
    // Hands the key to the helper as the name of the plan item to show.
    call(c.helper(), u"ShowItem"_s, {c.key, false});
}

} // namespace

// Runs the command for the key. There is no handler here, so an error raised by an action passes
// on to the caller. The item must not be null for keys that read its tag, which are the recent
// files and any key not in the table.
void MenuBar::runCommand(const QString& key, Item* item)
{
    // Declared outside the choice below so that it outlives the action, because the Command keeps
    // a reference to whichever targets are chosen.
    MenuTargets fallback(m_application);
    MenuTargets& targets = m_targets ? *m_targets : fallback;
    // The active component is determined once, before the action runs, so the action keeps this
    // pane even if it changes which one is active.
    const Command command{*this, item, key, targets.activeComponent(), m_application, targets};
    // Both uses of commandTable() return the same static table, so the iterator can be compared
    // with its end.
    const auto action = commandTable().constFind(key);
    if (action != commandTable().constEnd())
        (*action.value())(command);
    else
        howDoI(command);
}

} // namespace WXN8_App::MenuBar
