// File, Open of a plan kept in a word-processor document in the running program: its outline and topics are
// shown, and Save writes the document back.
#include "ProgramInProcess.h"

#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_Document/Document.h"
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
        for (const QString& title : {u"Executive Summary"_s, u"Mission"_s, u"Market Analysis Summary"_s,
                                     u"Projected Balance Sheet"_s}) {
            EXPECT_TRUE(titles.contains(title)) << title.toStdString() << " in " << titles.join(u'|').toStdString();
        }
        EXPECT_LT(titles.indexOf(u"Executive Summary"_s), titles.indexOf(u"Financial Plan"_s));

        program.click(kMission);
        QTest::qWait(500);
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
    EXPECT_EQ(again.Data()->Topics()->Item(kMission)->Text(), u"<p>We bake bread for Harbour Street every morning.</p>"_s);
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
