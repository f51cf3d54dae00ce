// File, Open of a plan kept in a word-processor document in the running program: its outline and topics are
// shown, and Save writes the document back.
#include "ProgramInProcess.h"

#include "../../Shell/tests/WordProcessorPlanSample.h"

#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_Document/Document.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_Outline/frmInsert.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The comma expression runs prepareWebEngine while the namespace's constants are initialised,
// before a test body starts, and then yields true. The constant therefore says only that the call
// was made, not how it went.
const bool kWordDocPlanInProgramEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kWordDocPlanInProgramMission = u"10000000000000000000000000000120"_s;

// Reads the outline's tree widget from top to bottom, children directly after their parent, so
// positions in the list can be compared as plan order. The list is empty when the window's
// navigator is not of the expected class.
QStringList shownTitles(programtest::ProgramInProcess& program)
{
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
    QStringList titles;
    if (!pane)
        return titles;
    // Without flags the iterator also visits items under collapsed parents, so nothing has to be
    // expanded first.
    for (QTreeWidgetItemIterator it(pane->planOutline()->superOutline()->outline()->treeView()); *it; ++it)
        titles << (*it)->text(0);
    return titles;
}

// One form of the sample document, with the titles its outline must begin with. `markup` selects
// both how the sample is made and whether the titles looked for carry outline numbers.
struct FormCase
{
    // Serves as the suffix of the test's name, so it must be unique and hold only characters
    // GoogleTest accepts there. In lower case it also ends the screenshot's name.
    const char* name;
    bool markup;
    QStringList firstTitles;
};

// Carries the parameter only. Its cases are listed under Forms/WordDocPlanInTheProgram, while the
// plain TEST further down is listed under WordDocPlanInTheProgram, which matters when filtering.
class WordDocPlanInTheProgram : public ::testing::TestWithParam<FormCase>
{
};

// Runs once per form: the program opens the sample, the outline and one topic are checked, the
// topic's text is replaced through the plan's data and saved, and a separate PlanData then reads
// the file.
TEST_P(WordDocPlanInTheProgram, OpeningShowsTheOutlineAndTopicsAndSaveWritesTheDocumentBack)
{
    ASSERT_TRUE(kWordDocPlanInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.sampleWordProcessorPlan(GetParam().markup ? QStringList{u"--markup"_s} : QStringList(),
                                                         u"bakery.docx"_s);
    ASSERT_FALSE(plan.isEmpty());
    {
        // The block ends the program's life before the file is read again, so the later checks
        // rest on what was saved and not on the program's memory.
        programtest::ProgramInProcess program(machine);
        // On failure the message lists the prompts the program raised, which is where a refused
        // open is likely to show its reason.
        ASSERT_TRUE(program.open(plan)) << program.prompts.asked.join(u'|').toStdString();
        WXN8_PlanData::PlanData* data = program.app->Document()->Plandata();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->PlanDataStorage(), u"WXNWordDoc"_s);

        const QStringList titles = shownTitles(program);
        // The topics with their numbers, in the plan's order, the pages first and the appendix last.
        const QStringList& first = GetParam().firstTitles;
        // Only the head of the outline is compared. An outline shorter than the expected list
        // fails too, because mid then returns fewer titles.
        EXPECT_EQ(titles.mid(0, first.size()), first) << titles.join(u'|').toStdString();
        // Numbers are part of the displayed title: the bookmark form is searched for "4.0 Market
        // Analysis Summary", the markup form for the bare title.
        const QString prefix = GetParam().markup ? QString() : u"4.0 "_s;
        const QString last = GetParam().markup ? QString() : u"7.5 "_s;
        EXPECT_LT(titles.indexOf(prefix + u"Market Analysis Summary"_s),
                  titles.indexOf(last + u"Projected Balance Sheet"_s));
        EXPECT_LT(titles.indexOf(last + u"Projected Balance Sheet"_s), titles.indexOf(u"Appendix"_s));

        program.window()->resize(1100, 760);
        // The window has to be on screen before the click and the screenshot that follow.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
        program.click(kWordDocPlanInProgramMission);
        auto* host = qobject_cast<WXN8_App::PageView::TopicWrap*>(
            program.window()->PageView()->GetWorkspace()->GetTopicEditor());
        ASSERT_NE(host, nullptr);
        WXN8_EditText::EditText* editor = host->TopicEditor();
        // The current id is checked before the text, so a click that failed to select the topic is
        // told apart from text that did not arrive.
        EXPECT_EQ(editor->CurrentID(), kWordDocPlanInProgramMission);
        // The topic's text from the document is in the editor.
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"honest bread"_s); }, 30000))
            << editor->Text().toStdString();
        EXPECT_TRUE(testsupport::saveScreenshot(*program.window(),
                                                u"word-processor-plan-in-main-window-"_s +
                                                    QString::fromLatin1(GetParam().name).toLower()));

        // The edit bypasses the editor: setText changes the item, Save on the topics hands it back
        // to the plan, and SavePlan then writes the plan out. The empty name goes with saving in
        // place, as the same path is reopened below.
        auto mission = data->Data()->Topics()->Item(kWordDocPlanInProgramMission);
        ASSERT_TRUE(mission);
        mission->setText(u"<P>We bake bread for Harbour Street every morning.</P>"_s);
        data->Data()->Topics()->Save(mission);
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }

    WXN8_PlanData::PlanData again;
    ASSERT_TRUE(again.OpenPlan(plan));
    EXPECT_EQ(again.PlanDataStorage(), u"WXNWordDoc"_s);
    // The comparison is exact, so the round trip through the document must keep the paragraph tags
    // and their capitals as well as the words.
    EXPECT_EQ(again.Data()->Topics()->Item(kWordDocPlanInProgramMission)->Text(),
              u"<P>We bake bread for Harbour Street every morning.</P>"_s);
}

// The outline's root bears the plan's title, which the document carries with the plan's other settings.
const FormCase kForms[] = {
    // The contents page stands where the plan has it: a bookmark in one form, an element of its own in the other.
    {"Bookmarks",
     false,
     {u"Harbour Street Bakery"_s,
      u"Cover Page"_s,
      u"Legal Page"_s,
      u"Table of Contents"_s,
      u"1.0 Executive Summary"_s,
      u"1.1 Objectives"_s,
      u"1.2 Mission"_s,
      u"1.3 Keys to Success"_s}},
    // Markup rows carry no outline numbers.
    {"Markup",
     true,
     {u"Harbour Street Bakery"_s,
      u"Cover Page"_s,
      u"Legal Page"_s,
      u"Table of Contents"_s,
      u"Executive Summary"_s,
      u"Objectives"_s,
      u"Mission"_s,
      u"Keys to Success"_s}},
};

// The generator names the cases Bookmarks and Markup in place of the default 0 and 1.
INSTANTIATE_TEST_SUITE_P(Forms, WordDocPlanInTheProgram, ::testing::ValuesIn(kForms), [](const auto& info) {
    return std::string(info.param.name);
});

/** The titles the outline shows under the Appendix. */
QStringList appendixTitles(programtest::ProgramInProcess& program)
{
    const QStringList titles = shownTitles(program);
    // A missing Appendix gives -1 + 1 = 0, which the test for from > 0 below turns into an empty
    // list.
    const qsizetype from = titles.indexOf(u"Appendix"_s) + 1;
    const qsizetype to = titles.indexOf(u"Unplaced Tables"_s);
    // With Appendix at 40 and Unplaced Tables at 43, from is 41 and two titles are returned, those
    // at 41 and 42. If either heading is missing, or nothing stands between them, the list is
    // empty.
    return from > 0 && to > from ? titles.mid(from, to - from) : QStringList();
}

/** The parent the plan's outline gives an item, empty when it is not in the outline. */
QString parentOf(programtest::ProgramInProcess& program, const QString& id)
{
    // The lookup gives null for an id the outline does not hold, hence the check before ParentID.
    const auto node = program.app->Document()->Plandata()->Outline()->QualifiedItems()->Item(id);
    return node ? node->ParentID() : QString();
}

// Insert, Table below a topic of a plan kept in a word-processor document: the new table bears the title typed, under
// that topic, and the appendix keeps the tables it had; so again once the plan is saved and opened. A title given
// later is kept too.
TEST(WordDocPlanInTheProgram, ANewTableKeepsItsTitleUnderItsTopicAndStaysOutOfTheAppendix)
{
    ASSERT_TRUE(kWordDocPlanInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    const QString plan = shelltest::exportedWordProcessorPlan(machine);
    ASSERT_FALSE(plan.isEmpty());
    const QString balance = u"10000000000000000000000000000750"_s;
    // The id and the appendix titles outlive the first program so that the second can be held
    // against them.
    QString id;
    QStringList appendix;
    {
        programtest::ProgramInProcess program(machine);
        ASSERT_TRUE(program.open(plan)) << program.prompts.asked.join(u'|').toStdString();
        appendix = appendixTitles(program);
        // Two empty lists would compare equal, so the later comparisons mean something only if the
        // appendix has titles at the start.
        ASSERT_FALSE(appendix.isEmpty());
        program.click(balance);
        // Stands in for the user at the Insert dialog: picks the first choice, types the title and
        // accepts. It must be set before InsertNode, which brings the dialog up.
        WXN8_Outline::Outline::setInsertDialogRunner([](WXN8_Outline::frmInsert& dialog) {
            dialog.findChild<QRadioButton*>(u"optChoice0"_s)->click();
            dialog.findChild<QLineEdit*>(u"txtTitle"_s)->setText(u"Rounds"_s);
            dialog.accept();
        });
        // The runner is set on the class, not on one outline, so it would outlast this program.
        // The guard clears it even when a failed ASSERT leaves the test early.
        const auto noRunnerAfter = qScopeGuard([] { WXN8_Outline::Outline::setInsertDialogRunner({}); });
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
        ASSERT_NE(pane, nullptr);
        qint32 table = WXN8_PlanData::nodeTable;
        pane->planOutline()->superOutline()->outline()->InsertNode(table, balance, true);
        // After an insert the workspace shows the new item, so its current id is the table's. If
        // it still equals the topic clicked, no new item was shown.
        id = program.window()->PageView()->GetWorkspace()->currentId();
        ASSERT_NE(id, balance) << "the new table shows";
        const auto item = program.app->Document()->Plandata()->Data()->Tables()->Item(id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Title(), u"Rounds"_s);
        EXPECT_EQ(parentOf(program, id), balance);
        EXPECT_EQ(appendixTitles(program), appendix);
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }
    {
        // A fresh program on the same machine opens the saved file, so title, parent and appendix
        // now come from the document.
        programtest::ProgramInProcess program(machine);
        ASSERT_TRUE(program.open(plan)) << program.prompts.asked.join(u'|').toStdString();
        const auto data = program.app->Document()->Plandata()->Data();
        auto item = data->Tables()->Item(id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Title(), u"Rounds"_s);
        EXPECT_EQ(parentOf(program, id), balance);
        EXPECT_EQ(appendixTitles(program), appendix);
        // Changes the title of a table that has already been through one save, so the second save
        // must replace a stored title and not just add one.
        item->setTitle(u"Rounds per week"_s);
        data->Tables()->Save(item);
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }
    WXN8_PlanData::PlanData again;
    ASSERT_TRUE(again.OpenPlan(plan));
    const auto item = again.Data()->Tables()->Item(id);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Title(), u"Rounds per week"_s);
}

} // namespace
