#include "MenuDoubles.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QFile>

using namespace menutest;

namespace {

// The fixture edition the command table runs against. Some commands, such as the How-do-I help,
// depend on files and settings of the edition.
QString everything()
{
    return testsupport::fixture(u"editions/everything"_s);
}

// One command key with the complete journal expected after it has run.
struct DispatchCase
{
    const char* key;
    QStringList calls;
};

// Shows the key when a case fails, since the framework has no readable form for the struct itself.
void PrintTo(const DispatchCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.key);
}

} // namespace

class CommandTable : public ::testing::TestWithParam<DispatchCase>
{
};

// The whole journal is compared, so an additional call fails a case just as a missing or wrong one
// does.
TEST_P(CommandTable, KeyReachesItsTarget)
{
    MenuFixture f(everything(), u"MB_everything"_s);
    // A recent-file entry takes the path to open from its tag. The tag is set in every case, but
    // only the File_MRU2 row uses it.
    f.menu(u"File_MRU2"_s).setTag(u"/plans/older.sbp"_s);
    f.bar.DoAction(QString::fromLatin1(GetParam().key));
    EXPECT_EQ(f.app.journal.lines, GetParam().calls);
}

// clang-format off
const DispatchCase kDispatchCases[] = {
    // Handed to the active pane as they are.
    {"Delete_Cells", {u"pane.DoAction(Delete_Cells)"_s}},
    {"Delete_Columns", {u"pane.DoAction(Delete_Columns)"_s}},
    {"Delete_Rows", {u"pane.DoAction(Delete_Rows)"_s}},
    {"Edit_Clear", {u"pane.DoAction(Edit_Clear)"_s}},
    {"Edit_Copy", {u"pane.DoAction(Edit_Copy)"_s}},
    {"Edit_Cut", {u"pane.DoAction(Edit_Cut)"_s}},
    {"Edit_Find", {u"pane.DoAction(Edit_Find)"_s}},
    {"Edit_Forecaster", {u"pane.DoAction(Edit_Forecaster)"_s}},
    {"Edit_Paste", {u"pane.DoAction(Edit_Paste)"_s}},
    {"Edit_PasteSpecial", {u"pane.DoAction(Edit_PasteSpecial)"_s}},
    {"Edit_Recalc", {u"pane.DoAction(Edit_Recalc)"_s}},
    {"Edit_Redo", {u"pane.DoAction(Edit_Redo)"_s}},
    {"Edit_Replace", {u"pane.DoAction(Edit_Replace)"_s}},
    {"Edit_Reset", {u"pane.DoAction(Edit_Reset)"_s}},
    {"Edit_ResetRow", {u"pane.DoAction(Edit_ResetRow)"_s}},
    {"Edit_ResetCell", {u"pane.DoAction(Edit_ResetCell)"_s}},
    {"Edit_FormulaBackstep", {u"pane.DoAction(Edit_FormulaBackstep)"_s}},
    {"Edit_RowLabel", {u"pane.DoAction(Edit_RowLabel)"_s}},
    {"Edit_SelectAll", {u"pane.DoAction(Edit_SelectAll)"_s}},
    {"Edit_Undo", {u"pane.DoAction(Edit_Undo)"_s}},
    {"Fill_Down", {u"pane.DoAction(Fill_Down)"_s}},
    {"Fill_Right", {u"pane.DoAction(Fill_Right)"_s}},
    {"Fill_Series", {u"pane.DoAction(Fill_Series)"_s}},
    {"Format_Bullets", {u"pane.DoAction(Format_Bullets)"_s}},
    {"Format_ColumnAutoFit", {u"pane.DoAction(Format_ColumnAutoFit)"_s}},
    {"Format_ColumnWidth", {u"pane.DoAction(Format_ColumnWidth)"_s}},
    {"Format_Cells", {u"pane.DoAction(Format_Cells)"_s}},
    {"Format_Font", {u"pane.DoAction(Format_Font)"_s}},
    {"Format_HideColumn", {u"pane.DoAction(Format_HideColumn)"_s}},
    {"Format_HideRow", {u"pane.DoAction(Format_HideRow)"_s}},
    {"Format_Numbering", {u"pane.DoAction(Format_Numbering)"_s}},
    {"Format_RowHeight", {u"pane.DoAction(Format_RowHeight)"_s}},
    {"Format_ShowColumn", {u"pane.DoAction(Format_ShowColumn)"_s}},
    {"Format_ShowRow", {u"pane.DoAction(Format_ShowRow)"_s}},
    {"Insert_Function", {u"pane.DoAction(Insert_Function)"_s}},
    {"Insert_HTMLTable", {u"pane.DoAction(Insert_HTMLTable)"_s}},
    {"Insert_Hyperlink", {u"pane.DoAction(Insert_Hyperlink)"_s}},
    {"Insert_Image", {u"pane.DoAction(Insert_Image)"_s}},
    {"Insert_Rows", {u"pane.DoAction(Insert_Rows)"_s}},
    {"Insert_Symbol", {u"pane.DoAction(Insert_Symbol)"_s}},
    {"Sort_Name", {u"pane.DoAction(Sort_Name)"_s}},
    {"Sort_StartDate", {u"pane.DoAction(Sort_StartDate)"_s}},
    {"Sort_EndDate", {u"pane.DoAction(Sort_EndDate)"_s}},
    {"Sort_Budget", {u"pane.DoAction(Sort_Budget)"_s}},
    {"Sort_Manager", {u"pane.DoAction(Sort_Manager)"_s}},
    {"Sort_Department", {u"pane.DoAction(Sort_Department)"_s}},
    {"Edit_GoTo", {u"pane.DoAction(Edit_GoTo)"_s}},
    {"Format_Paragraph", {u"pane.DoAction(Format_Paragraph)"_s}},
    // Handed to the pane under another key or with an argument.
    {"PrintArea_Set", {u"pane.DoAction(File_SetPrintArea)"_s}},
    {"PrintArea_Show", {u"pane.DoAction(File_ShowPrintArea)"_s}},
    {"PrintArea_Clear", {u"pane.DoAction(File_ClearPrintArea)"_s}},
    {"Style_Modify", {u"pane.DoAction(ModifyStyles)"_s}},
    {"Style_Heading1", {u"pane.DoAction(ApplyStyle,H1)"_s}},
    {"Style_Heading2", {u"pane.DoAction(ApplyStyle,H2)"_s}},
    {"Style_Heading3", {u"pane.DoAction(ApplyStyle,H3)"_s}},
    {"Style_Normal", {u"pane.DoAction(ApplyStyle,Default)"_s}},
    {"Insert_Columns", {u"pane.DoAction(Insert_Column)"_s}},
    // The plan outline, whatever pane has the focus.
    {"Delete_CurrentItem", {u"superoutline.RemoveItem()"_s}},
    {"Edit_Properties", {u"outlinepane.EditProperties()"_s}},
    {"Edit_Rename", {u"superoutline.Rename()"_s}},
    {"Edit_MoveLeft", {u"outline.MoveLeft()"_s}},
    {"Edit_MoveRight", {u"outline.MoveRight()"_s}},
    {"Edit_MoveUp", {u"outline.MoveUp()"_s}},
    {"Edit_MoveDown", {u"outline.MoveDown()"_s}},
    {"Insert_Chart", {u"superoutline.InsertNode(10)"_s}},
    {"Insert_Pyramid", {u"superoutline.InsertNode(16)"_s}},
    {"Insert_Orgchart", {u"superoutline.InsertNode(15)"_s}},
    {"Insert_Table", {u"superoutline.InsertNode(13)"_s}},
    {"Insert_Topic", {u"superoutline.InsertNode(12)"_s}},
    {"Print_CurrentItem", {u"outlinepane.PrintCurrentItem()"_s}},
    // The application.
    {"File_Restore", {u"app.Restore()"_s}},
    {"File_Exit", {u"app.ExitApp(false,true,true)"_s}},
    {"File_Import", {u"app.ImportWizard()"_s}},
    {"File_Export", {u"app.ExportWizard(Nothing)"_s}},
    {"File_MRU2", {u"app.OpenPlan(/plans/older.sbp,true,true,Nothing,0)"_s}},
    {"File_New", {u"app.StartApp(,true)"_s}},
    {"File_Open", {u"app.OpenPlan(,true,true,Nothing,0)"_s}},
    {"File_OpenSample", {u"app.OpenSamplesBrowser()"_s}},
    {"File_Save", {u"app.SavePlan(,true)"_s}},
    {"File_SaveAs", {u"app.SavePlanAs(true)"_s}},
    {"File_SaveAsTemplate", {u"app.SaveAsTemplate()"_s}},
    {"SendTo_File", {u"app.SavePlanAs(false)"_s}},
    {"Tools_Review", {u"app.OpenPlanReview()"_s}},
    {"Tools_Update", {u"app.WebUpdate(false)"_s}},
    {"File_Collaborate", {u"app.Collaborate()"_s}},
    // The helper.
    {"File_PrintPreview", {u"helper.PrintPreviewPlan()"_s}},
    {"Print_Plan", {u"helper.PrintPlan()"_s}},
    {"File_Print", {u"helper.PrintPlan()"_s}},
    {"File_Reports", {u"helper.ReportWriter()"_s}},
    {"Tools_PlanActivities", {u"helper.ShowPlanActivities()"_s}},
    {"File_PlanSetup", {u"helper.PlanSetup()"_s}},
    {"SendTo_Tarnwell", {u"helper.ShowWizard(tarnwell)"_s}},
    {"Tools_Resources", {u"helper.ShowResources(,750,550,resources,false)"_s}},
    {"Tools_Addins", {u"helper.LaunchURL(https://www.example.org/addins)"_s}},
    {"Help_quendral", {u"helper.LaunchURL(https://www.example.org/)"_s}},
    {"Help_TechSupport", {u"helper.LaunchURL(https://www.example.org/support)"_s}},
    {"Help_ProductNews", {u"helper.LaunchURL(https://www.example.org/news)"_s}},
    // Dialogs.
    {"Options_Charts", {u"form.frmPropsCharts()"_s}},
    {"Options_OrgCharts", {u"form.frmPropsTreeCharts(15)"_s}},
    {"Options_Pyramids", {u"form.frmPropsTreeCharts(16)"_s}},
    {"Options_Desktop", {u"form.frmPropsDesktop()"_s}},
    {"Options_Print", {u"form.frmPropsPrinting()"_s}},
    {"Options_Tables", {u"form.frmPropsTables()"_s}},
    {"Options_Topics", {u"form.frmPropsTopics()"_s}},
    {"Tools_Templates", {u"form.frmTemplates()"_s}},
    {"Help_About", {u"form.frmAbout()"_s}},
    // Panes and the bar itself.
    {"Tools_Spellcheck", {u"topiceditor.DoAction(SpellCheck)"_s}},
    {"Tools_Thesaurus", {u"topiceditor.DoAction(Thesaurus)"_s}},
    {"View_Back", {u"navigator.MoveBack()"_s}},
    {"View_Forward", {u"navigator.MoveForward()"_s}},
    {"Help_Context", {u"pageview.F1()"_s}},
    // Help files.
    {"Help_Glossary", {u"help.Context(,555)"_s}},
    {"Help_Index", {u"help.Index(help.chm,0)"_s}},
    {"Help_Search", {u"help.Search(help.chm,0)"_s}},
    {"HDI_Search", {u"help.Search(help.chm,0)"_s}},
    {"Help_Contents", {u"help.Contents(help.chm,0)"_s}},
    // A key of no command: the plan item it names.
    {"HDI_Desktop_3", {u"helper.ShowItem(HDI_Desktop_3,false)"_s}},
};
// clang-format on

using testsupport::PrintTo;
// The key becomes the name of the test, so one key cannot stand in two rows. The framework rejects
// duplicate names, and a key may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MenuBar, CommandTable, ::testing::ValuesIn(kDispatchCases), [](const auto& info) {
    return std::string(info.param.key);
});

// The first command runs with the table pane active and the second with no active pane at all.
// Both must still reach the outline, so these commands may not depend on activeComponent, which
// can be null.
TEST(MenuCommands, OutlineKeysActWhateverPaneHasTheFocus)
{
    MenuFixture f;
    f.targets->active = &f.targets->table;
    f.bar.DoAction(u"Edit_Rename"_s);
    // No pane has the focus from here on.
    f.targets->active = nullptr;
    f.bar.DoAction(u"Insert_Topic"_s);
    EXPECT_EQ(f.app.journal.lines, QStringList({u"superoutline.Rename()"_s, u"superoutline.InsertNode(12)"_s}));
}

// A tool bar click adds its own log line and then runs as a menu command, so three lines appear
// for one click. The journal shows that the command itself ran only once.
TEST(MenuCommands, ToolBarClickRunsTheMenuItemOfTheSameKeyAndLogsBoth)
{
    MenuFixture f;
    f.bar.OnToolbarClick(&f.tool(u"File_Save"_s));
    EXPECT_EQ(f.hooks->logLines,
              QStringList({u"Toolbar.Click\tFile_Save"_s, u"Menu.Start\tFile_Save"_s, u"Menu.Finish"_s}));
    EXPECT_EQ(f.app.journal.lines, QStringList{u"app.SavePlan(,true)"_s});
}

/** A pane that tries to start another command while its own runs. */
class ReentrantPane : public RecordingPane
{
public:
    // The bar is kept by reference, so it must outlive the pane. In the test below the fixture is
    // declared first and therefore destroyed last.
    ReentrantPane(Journal& journal, WXN8_App::MenuBar::MenuBar& bar) : RecordingPane(journal, u"pane"_s), m_bar(bar) {}
    // Tries all three ways of starting a command while the bar is still inside the outer one: by
    // key, by tool bar click and by menu click. Only afterwards does it record its own call, so a
    // nested command that got through would appear in the journal before it.
    QVariant DoAction(const QString& key, const QVariant& info) override
    {
        m_bar.DoAction(u"File_Save"_s);
        m_bar.OnToolbarClick(&m_bar.toolBar().item(u"File_Print"_s));
        m_bar.OnCommand(&m_bar.menuStrip().item(u"File_New"_s), true);
        return RecordingPane::DoAction(key, info);
    }

private:
    // Not owned; this is the bar that is running the command which called the pane.
    WXN8_App::MenuBar::MenuBar& m_bar;
};

// The nested attempts must leave nothing behind, neither a call in the journal nor a log line, not
// even the Toolbar.Click line that a click writes first. Only the start and finish of the outer
// command remain.
TEST(MenuCommands, ACommandStartedWhileAnotherRunsIsDroppedWithoutATrace)
{
    MenuFixture f;
    ReentrantPane pane(f.app.journal, f.bar);
    f.targets->active = &pane;
    f.click(u"Edit_Copy"_s);
    EXPECT_EQ(f.app.journal.lines, QStringList{u"pane.DoAction(Edit_Copy)"_s});
    EXPECT_EQ(f.hooks->logLines, QStringList({u"Menu.Start\tEdit_Copy"_s, u"Menu.Finish"_s}));
}

TEST(MenuCommands, AFailedClickShowsAnErrorBoxAndTheNextCommandRuns)
{
    MenuFixture f; // the sample edition has no How-do-I help file
    // The entry is added with an empty key, so the bar can recognise it only by its place in the
    // How-do-I menu and by its tag.
    Item* entry = f.menu(u"HowDoI"_s).subItems().add(QString(), u"Broken"_s, platform::commandbar::ItemKind::Command);
    entry->setTag(u"not a number"_s);
    f.bar.OnCommand(entry, true);
    // The size is asserted before the first line is read, because indexing an empty list would
    // crash the test program.
    ASSERT_EQ(f.app.journal.lines.size(), 1);
    EXPECT_TRUE(f.app.journal.lines[0].startsWith(u"box.error("_s)) << f.app.journal.lines[0].toStdString();
    // The start line ends after the tab because the key is empty. No finish line follows, since
    // the command broke off.
    EXPECT_EQ(f.hooks->logLines, QStringList{u"Menu.Start\t"_s});
    // A failed command must release the mark that blocks nested commands. If it did not, this save
    // would be dropped silently.
    f.click(u"File_Save"_s);
    EXPECT_EQ(f.app.journal.lines.last(), u"app.SavePlan(,true)"_s);
}

// DoAction is called by code and not by the user, so a failure is passed on as an error and no box
// is shown. A click on the same command would end in showError instead.
TEST(MenuCommands, AFailureOfAnInvokedCommandGoesToTheCaller)
{
    MenuFixture f;
    // No plan is open: backing it up fails.
    EXPECT_EQ(testsupport::errorOf([&] { f.bar.DoAction(u"File_Backup"_s); }), 91);
    // The start is logged before the command does its work, and the missing finish line marks the
    // failure.
    EXPECT_EQ(f.hooks->logLines, QStringList{u"Menu.Start\tFile_Backup"_s});
    // An unknown key is an error for the caller too; it is not ignored.
    EXPECT_NE(testsupport::errorOf([&] { f.bar.DoAction(u"No_Such_Key"_s); }), 0);
    // After two failures in a row the bar must still accept a command.
    f.bar.DoAction(u"File_Save"_s);
    EXPECT_EQ(f.app.journal.lines.last(), u"app.SavePlan(,true)"_s);
}

// The entry's tag is text that is read as the number of a help topic: "2004" arrives as context
// 2004. The edition must bring a How-do-I help file, which is why the full edition is used here
// and not the default one.
TEST(MenuCommands, HowDoIEntriesOpenTheirTopicInTheHowDoIHelp)
{
    MenuFixture f(everything(), u"MB_everything"_s);
    Item* entry = f.menu(u"HowDoI"_s).subItems().add(QString(), u"Topic"_s, platform::commandbar::ItemKind::Command);
    entry->setTag(u"2004"_s);
    f.bar.OnCommand(entry, true);
    EXPECT_EQ(f.app.journal.lines, QStringList{u"help.Context(howdoi.chm,2004)"_s});
}

// The key of the mode already showing hides or shows the navigator, while the key of the other
// mode switches to it and makes it visible. The steps build on each other. From visible in mode 1,
// the outline key hides the navigator and then shows it again, the tasks key moves to mode 0 and
// then hides it, and the outline key finally brings it back in mode 1.
TEST(MenuCommands, NavigateKeysSwitchOrToggleTheNavigator)
{
    struct Step
    {
        const char16_t* key;
        bool visible;
        int mode;
    };
    // The outline shows at first.
    const Step steps[] = {{u"Navigate_Outline", false, 1},
                          {u"Navigate_Outline", true, 1},
                          {u"Navigate_Tasks", true, 0},
                          {u"Navigate_Tasks", false, 0},
                          {u"Navigate_Outline", true, 1}};
    MenuFixture f;
    for (const Step& step : steps) {
        f.bar.DoAction(QString::fromUtf16(step.key));
        EXPECT_EQ(f.targets->navigatorPane.visible, step.visible) << QString::fromUtf16(step.key).toStdString();
        // The mode is compared after hiding as well, because hiding must not change it.
        EXPECT_EQ(f.targets->navigatorPane.mode, step.mode);
    }
}

// Both settings start switched on. The tool bar is toggled twice to show that the second command
// undoes the first.
TEST(MenuCommands, ViewTogglesFlipTheInstructionsAndTheToolBar)
{
    MenuFixture f;
    f.bar.DoAction(u"View_Instructions"_s);
    EXPECT_FALSE(f.targets->instructionsShown);
    f.bar.DoAction(u"View_Toolbar"_s);
    EXPECT_FALSE(f.bar.ShowToolbar());
    f.bar.DoAction(u"View_Toolbar"_s);
    EXPECT_TRUE(f.bar.ShowToolbar());
}

TEST(MenuCommands, BackupSavesACopyAndSaysWhere)
{
    MenuFixture f;
    f.app.openSeedPlan();
    f.bar.DoAction(u"File_Backup"_s);
    // The message shows the folder with the separators of the platform, so the expected text is
    // converted in the same way.
    const QString folder = QDir::toNativeSeparators(f.app.templ->GetBackupFolder());
    // With an empty folder the message would name no place, and the comparison below would prove
    // little.
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(f.app.journal.lines,
              QStringList({u"document.Backup()"_s,
                           u"box.inform(A backup copy of the plan was saved in "_s + folder + u".)"_s}));
}

// Backup answers false here. The attempt is still recorded, but no message may follow it.
TEST(MenuCommands, ABackupThatWasNotWrittenIsNotCalledSaved)
{
    MenuFixture f;
    f.app.openSeedPlan();
    f.app.document.backupWritten = false;
    f.bar.DoAction(u"File_Backup"_s);
    EXPECT_EQ(f.app.journal.lines, QStringList({u"document.Backup()"_s}));
}

// The plan is saved as a copy in the temporary folder, and that copy is mailed together with a
// workbook of the same base name. The copy is saved with UpdateMaster false, so the user's own
// file is not the target. An edition without a subject falls back to the plan's title, and one
// without a recipient leaves that field empty.
TEST(MenuCommands, SendToEmailMailsACopyOfThePlanAndItsWorkbook)
{
    struct Case
    {
        const char* name;
        QString edition;
        QString editionId;
        QString defaultFilename;
        QString subject;
        QString recipient;
        QString copyName;
    };
    const Case cases[] = {
        {"subject and recipient of the edition",
         everything(),
         u"MB_everything"_s,
         u"My Plan.sbp"_s,
         u"Our plan for review"_s,
         u"advisor@example.org"_s,
         u"My Plan.sbp"_s},
        {"plan title as subject",
         testsupport::fixture(u"editions/bare"_s),
         u"MB_bare"_s,
         u"My Plan.sbp"_s,
         QString(),
         QString(),
         u"My Plan.sbp"_s},
        {"a name with folders keeps only its last part",
         everything(),
         u"MB_everything"_s,
         u"../../etc/evil.sbp"_s,
         u"Our plan for review"_s,
         u"advisor@example.org"_s,
         u"evil.sbp"_s},
    };
    for (const Case& c : cases) {
        // Every case gets a new fixture, so the journal starts empty and the temporary folder is a
        // different one.
        MenuFixture f(c.edition, c.editionId);
        f.app.openSeedPlan();
        f.app.document.defaultFilename = c.defaultFilename;
        QString subject = c.subject;
        // The title is read from the opened plan and not written into the table, so a new title in
        // the seed plan does not break the test.
        if (subject.isEmpty()) {
            const auto title = f.app.document.plan->Data()->PlanSettings()->Item(u"PlanTitle"_s);
            subject = title ? title->Value().toString() : QString();
        }
        f.bar.DoAction(u"SendTo_Email"_s);
        const QString copy = QDir(f.app.TempFolder()).filePath(c.copyName);
        // Only the last extension is replaced: "My Plan.sbp" gives "My Plan.xlsx" in the same
        // folder. Both paths travel in one argument, separated by a semicolon.
        const QString workbook = copy.left(copy.lastIndexOf(u'.')) + u".xlsx"_s;
        EXPECT_EQ(f.app.journal.lines,
                  QStringList({u"app.SavePlan("_s + copy + u",false)"_s,
                               u"helper.LaunchEmail("_s + c.recipient + u',' + subject + u",,"_s + copy + u';' +
                                   workbook + u')'}))
            << c.name;
    }
}

// The command runs twice, first with an empty answer from the file dialog and then with a path.
// After the empty answer nothing may happen beyond the dialog call. With a path the publisher is
// asked for its XML, the print object is released, and the text ends up in the chosen file.
TEST(MenuCommands, PublishXmlWritesThePlansPublishListWhereTheUserChose)
{
    MenuFixture f;
    f.app.openSeedPlan();
    f.bar.DoAction(u"Help_PublishXML"_s);
    EXPECT_EQ(f.app.journal.lines, QStringList{u"helper.SaveAs(XML File (*.xml)|*.xml,,My Plan,.xml,false)"_s});

    f.app.journal.lines.clear();
    const QString path = QDir(f.app.TempFolder()).filePath(u"publish.xml"_s);
    f.app.helper.saveAsAnswer = path;
    f.bar.DoAction(u"Help_PublishXML"_s);
    EXPECT_EQ(f.app.journal.lines,
              QStringList({u"helper.SaveAs(XML File (*.xml)|*.xml,,My Plan,.xml,false)"_s,
                           u"publisher.GetPublishXML(1024,Nothing)"_s,
                           u"app.setPrintObject(Nothing)"_s}));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // This item comes from the fixed answer of FakePublisher, so finding it proves that the
    // publisher's text was written to the file.
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(u"<item id=\"a\"/>"_s));
}

// Runs once with "no" and once with "yes" as the user's answer. A refusal must leave the settings
// as they were, and consent sets the ready flags to true and turns the automatic wizards off.
TEST(MenuCommands, AcceptingDefaultsAsksFirstThenMarksEveryPageReady)
{
    for (const bool answer : {false, true}) {
        MenuFixture f;
        f.app.openSeedPlan();
        const auto data = f.app.document.plan->Data();
        data->PlanSettings()->Add(u"IsReady_dates"_s, false);
        // This name differs from the one above in the case of its prefix. It must stay false even
        // after a "yes", because the prefix is matched with its case.
        data->PlanSettings()->Add(u"isready_lower"_s, false);
        f.hooks->answerYes = answer;
        data->OtherSettings()->Add(WXN8_PlanData::prefMisc, u"autoShowWizards"_s, true);
        f.bar.DoAction(u"Help_Defaults"_s);
        ASSERT_EQ(f.app.journal.lines.size(), 1);
        EXPECT_TRUE(f.app.journal.lines[0].startsWith(u"box.confirm("_s));
        EXPECT_EQ(data->PlanSettings()->Item(u"IsReady_dates"_s)->Value().toBool(), answer);
        EXPECT_FALSE(data->PlanSettings()->Item(u"isready_lower"_s)->Value().toBool());
        // The setting starts as true, so after "yes" it must be false and after "no" still true.
        // That is the opposite of the answer.
        EXPECT_EQ(data->OtherSettings()->Item(WXN8_PlanData::prefMisc, u"autoShowWizards"_s)->Value().toBool(),
                  !answer);
    }
}
