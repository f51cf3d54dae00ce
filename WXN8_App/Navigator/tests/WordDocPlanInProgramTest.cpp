// File, Open of a plan kept in a word-processor document in the running program: its outline and topics are
// shown, and Save writes the document back.
#include "ProgramInProcess.h"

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
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/html/WebEngineSetup.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kMission = u"10000000000000000000000000000120"_s;

/** The sample plan loaded into a word-processor plan document in the folder. */
QString samplePlanDocument(shelltest::ShellMachine& machine)
{
    const QString document = machine.path("work") + u"/bakery.docx"_s;
    QProcess tool;
    tool.start(QStringLiteral(WXN8_BINARY_DIR "/WXN8_PlanData/tests/tools/plantool/plantool"),
               {u"todoc"_s, machine.sampleEdition() + u"/Samples/HarbourStreetBakery.sbp"_s, document});
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0);
    return document;
}

QStringList shownTitles(programtest::ProgramInProcess& program)
{
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
    QStringList titles;
    if (!pane)
        return titles;
    for (QTreeWidgetItemIterator it(pane->planOutline()->superOutline()->outline()->treeView()); *it; ++it)
        titles << (*it)->text(0);
    return titles;
}

TEST(WordDocPlanInTheProgram, OpeningShowsTheOutlineAndTopicsAndSaveWritesTheDocumentBack)
{
    ASSERT_TRUE(kEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = samplePlanDocument(machine);
    {
        programtest::ProgramInProcess program(machine);
        ASSERT_TRUE(program.open(plan)) << program.prompts.asked.join(u'|').toStdString();
        WXN8_PlanData::PlanData* data = program.app->Document()->Plandata();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->PlanDataStorage(), u"WXNWordDoc"_s);

        const QStringList titles = shownTitles(program);
        // The topics with their numbers, in the plan's order, the pages first and the appendix last.
        EXPECT_EQ(titles.mid(0, 7),
                  (QStringList{u"Business Plan"_s,
                               u"Cover Page"_s,
                               u"Legal Page"_s,
                               u"1.0 Executive Summary"_s,
                               u"1.1 Objectives"_s,
                               u"1.2 Mission"_s,
                               u"1.3 Keys to Success"_s}))
            << titles.join(u'|').toStdString();
        EXPECT_LT(titles.indexOf(u"4.0 Market Analysis Summary"_s), titles.indexOf(u"7.5 Projected Balance Sheet"_s));
        EXPECT_LT(titles.indexOf(u"7.5 Projected Balance Sheet"_s), titles.indexOf(u"Appendix"_s));

        program.window()->resize(1100, 760);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
        program.click(kMission);
        auto* host = qobject_cast<WXN8_App::PageView::TopicWrap*>(
            program.window()->PageView()->GetWorkspace()->GetTopicEditor());
        ASSERT_NE(host, nullptr);
        WXN8_EditText::EditText* editor = host->TopicEditor();
        EXPECT_EQ(editor->CurrentID(), kMission);
        // The topic's text from the document is in the editor.
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"honest bread"_s); }, 5000))
            << editor->Text().toStdString();
        QTest::qWait(300);
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(program.window()->grab().save(
            QStringLiteral(WXN8_BINARY_DIR "/screenshots/word-processor-plan-in-main-window.png")));

        auto mission = data->Data()->Topics()->Item(kMission);
        ASSERT_TRUE(mission);
        mission->setText(u"<p>We bake bread for Harbour Street every morning.</p>"_s);
        data->Data()->Topics()->Save(mission);
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }

    WXN8_PlanData::PlanData again;
    ASSERT_TRUE(again.OpenPlan(plan));
    EXPECT_EQ(again.PlanDataStorage(), u"WXNWordDoc"_s);
    EXPECT_EQ(again.Data()->Topics()->Item(kMission)->Text(),
              u"<p>We bake bread for Harbour Street every morning.</p>"_s);
}

TEST(WordDocPlanInTheProgram, AMarkupDocumentIsRefusedWithTheReason)
{
    ASSERT_TRUE(kEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.path("work") + u"/markup.docx"_s;
    ASSERT_TRUE(QFile::copy(machine.sampleEdition() + u"/WXN8_PlanXML.dot"_s, plan));
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    programtest::ProgramInProcess program(machine);
    QString shown;
    WXN8_Document::DocumentHooks::current().message = [&](const WXN8_Document::MessageRequest& request) {
        shown = request.text;
        return WXN8_Document::MessageAnswer::Ok;
    };
    EXPECT_FALSE(program.open(plan));
    EXPECT_TRUE(shown.contains(u"XML markup"_s)) << shown.toStdString();
}

} // namespace
