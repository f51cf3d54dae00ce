// A plan kept in a word-processor document, edited in the running program as a plan file is: its organisation chart
// is the plan's own in the editor, in what the plan prints and in the document's picture; a table, a topic and an
// organisation chart inserted into it open as they do in a plan file, come back after a save, and File, Save As a
// plan file keeps them, so that the document's plan and the plan file given the same edits hold the same items.
// File, Save As starts beside the plan, the document as the plan file.
#include "WordDocPlanInProgram.h"

#include "../../Shell/tests/WordProcessorPlanPackage.h"
#include "../../Shell/tests/WordProcessorPlanSample.h"

#include "WXN8_App/Helper/FileDialogs.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using programtest::Inserted;
using programtest::ItemsProgram;
using programtest::documentPicture;
using programtest::savedBoxes;

namespace {

const bool kWordDocItemsEnginePrepared = (platform::html::prepareWebEngine(), true);
const QStringList kSampleBoxes{u"Managing Director"_s, u"Production"_s, u"Sales and Service"_s};

/** What the two plans are compared by: each outline item's level, kind, title and its parent's title. */
QStringList outlineOf(const QString& file)
{
    WXN8_PlanData::PlanData plan;
    if (!plan.OpenPlan(file))
        return {u"(unopened)"_s};
    plan.Outline()->Refresh();
    QHash<QString, QString> titles;
    const auto nodes = plan.Outline()->Nodes()->items();
    for (const auto& node : nodes)
        titles.insert(node->ID(), node->Title());
    QStringList items;
    for (const auto& node : nodes) {
        // The pages of either form are titled as each form titles them.
        const bool titled =
            node->NodeType() == WXN8_PlanData::nodeTopic || node->NodeType() == WXN8_PlanData::nodeTable ||
            node->NodeType() == WXN8_PlanData::nodeChart || node->NodeType() == WXN8_PlanData::nodeOrgChart;
        const QString parent = node->ParentID() == node->ID() ? QString() : titles.value(node->ParentID());
        items << QString::number(node->Level()) + u' ' + QString::number(node->NodeType()) + u' ' +
                     (titled ? node->Title() : QString()) + u" under " + parent;
    }
    return items;
}

/** The user's edits of the outline's items, then File, Save. */
Inserted editAndSave(ItemsProgram& program)
{
    const Inserted inserted = editItems(program);
    EXPECT_TRUE(program.app->SavePlan(QString(), true));
    return inserted;
}

} // namespace

// The bakery's document as File, Export writes it: its organisation chart is the plan's, in the editor and in what the
// plan prints. A box renamed and saved is in the document's part and in its picture, which is what the plan prints;
// opened again the chart shows it, and File, Save As a plan file writes it.
TEST(WordDocPlanItemsInTheProgram, AnOrganisationChartIsThePlansOwnAndARenamedBoxIsSavedPrintedAndConverted)
{
    ASSERT_TRUE(kWordDocItemsEnginePrepared);
    shelltest::ShellMachine machine;
    const QString plan = shelltest::exportedWordProcessorPlan(machine);
    ASSERT_FALSE(plan.isEmpty());
    const QByteArray exportedPicture = documentPicture(plan, programtest::kSampleOrgChart);
    ASSERT_FALSE(exportedPicture.isEmpty()) << "the export draws the chart";
    const QStringList renamed{u"Managing Director"_s, u"Bakehouse"_s, u"Sales and Service"_s};
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.showChart(plan)) << program.prompts.asked.join(u'|').toStdString();
        EXPECT_EQ(program.labels(), kSampleBoxes);
        program.renameBox(program.editor()->TreeView1()->nodeById(programtest::kSampleProduction), u"Bakehouse"_s, QString());
        EXPECT_EQ(program.labels(), renamed);
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }
    EXPECT_TRUE(shelltest::planPart(plan).contains("Bakehouse")) << "the chart rides in the document's part";
    EXPECT_EQ(savedBoxes(plan, programtest::kSampleOrgChart), renamed);
    const QByteArray savedPicture = documentPicture(plan, programtest::kSampleOrgChart);
    EXPECT_FALSE(savedPicture.isEmpty()) << "the save keeps a picture of the chart";
    EXPECT_NE(savedPicture, exportedPicture) << "drawn again with the renamed box";

    ItemsProgram again(machine);
    ASSERT_TRUE(again.showChart(plan));
    EXPECT_EQ(again.labels(), renamed);
    EXPECT_TRUE(testsupport::saveScreenshot(*again.window(), u"word-processor-plan-org-chart"_s));
    // What the plan exports of the chart is what the document shows.
    QString printed;
    again.plan().RaiseSerializePublishTreeChart(programtest::kSampleOrgChart, printed, WXN8_PlanData::sxmlImagesAsWMF);
    QFile picture(printed);

    ASSERT_TRUE(picture.open(QIODevice::ReadOnly)) << printed.toStdString();
    EXPECT_EQ(picture.readAll(), savedPicture);

    const QString converted = machine.path("work") + u"/converted.sbp"_s;
    ASSERT_TRUE(again.app->SavePlan(converted, true));
    again.app->ClosePlan();
    EXPECT_EQ(savedBoxes(converted, programtest::kSampleOrgChart), renamed);
}

// The same edits on the bakery as a plan file and on its exported document: a renamed box, a table with a figure typed
// into it, a topic and an organisation chart inserted. In the document the table opens on a sheet that takes typing
// and the new chart keeps its own boxes, after a save and an open again; File, Save As a plan file then holds every
// item the plan file given the same edits holds, each under its parent, with the same boxes and the same figure.
TEST(WordDocPlanItemsInTheProgram, InsertedItemsWorkAsInAPlanFileAndSaveAsAPlanFileKeepsThemAll)
{
    ASSERT_TRUE(kWordDocItemsEnginePrepared);
    shelltest::ShellMachine machine;
    const QString document = shelltest::exportedWordProcessorPlan(machine);
    ASSERT_FALSE(document.isEmpty());
    const QString planFile = machine.copySample(u"HarbourStreetBakery"_s);
    const QString converted = machine.path("work") + u"/converted.sbp"_s;
    const QStringList newChart{u"Ana Ruiz/ Head of Catering"_s};

    Inserted inDocument;
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(document));
        inDocument = editAndSave(program);
        ASSERT_FALSE(inDocument.table.isEmpty());
        ASSERT_FALSE(inDocument.chart.isEmpty());
        EXPECT_EQ(program.usersCell(u"Rounds"_s, 2, 2), u"12"_s) << "the inserted table has its sheet";
        program.app->ClosePlan();
    }
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(document));
        program.click(inDocument.table);
        EXPECT_EQ(program.usersCell(u"Rounds"_s, 2, 2), u"12"_s);
        program.type(3, 2, u"14"_s);
        EXPECT_EQ(program.usersCell(u"Rounds"_s, 3, 2), u"14"_s) << "the table takes typing after an open";
        program.click(inDocument.chart);
        EXPECT_EQ(program.labels().mid(0, 1), newChart);
        program.click(programtest::kSampleOrgChart);
        EXPECT_EQ(program.labels(), (QStringList{u"Managing Director"_s, u"Bakehouse"_s, u"Sales and Service"_s}));
        EXPECT_TRUE(testsupport::saveScreenshot(*program.window(), u"word-processor-plan-inserted-items"_s));
        ASSERT_TRUE(program.app->SavePlan(converted, true));
        program.app->ClosePlan();
    }
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(planFile));
        const Inserted inPlanFile = editAndSave(program);

        program.click(inPlanFile.table);
        program.type(3, 2, u"14"_s);
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }

    const QStringList expected = outlineOf(planFile);
    ASSERT_GT(expected.size(), 50);
    EXPECT_EQ(outlineOf(converted), expected);
    EXPECT_EQ(savedBoxes(converted, inDocument.chart).mid(0, 1), QStringList{u"Ana Ruiz"_s});

    ItemsProgram program(machine);
    ASSERT_TRUE(program.open(converted));
    const QString table = program.itemTitled(u"Rounds"_s);
    ASSERT_FALSE(table.isEmpty());
    program.click(table);
    EXPECT_EQ(program.usersCell(u"Rounds"_s, 2, 2), u"12"_s);
    EXPECT_EQ(program.usersCell(u"Rounds"_s, 3, 2), u"14"_s);
    EXPECT_EQ(program.prompts.asked, QStringList());
    program.app->ClosePlan();
}

// The bakery's document with a table, a topic and an organisation chart a user added, saved again by LibreOffice
// Writer: the charts show their own boxes, the table its sheet with the figure typed into it; a box renamed and a
// figure typed are kept by the save, and File, Save As a plan file holds every added item.
TEST(WordDocPlanItemsInTheProgram, ADocumentSavedAgainByLibreOfficeKeepsItsChartsAndItsAddedItems)
{
    ASSERT_TRUE(kWordDocItemsEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerSampleEdition();
    const QString document = machine.path("work") + u"/plan.docx"_s;
    ASSERT_TRUE(shelltest::ShellMachine::copyWritable(
        testsupport::fixture(u"wordplan/edited-resaved-by-libreoffice.docx"_s), document));
    const QString converted = machine.path("work") + u"/converted.sbp"_s;
    const QString rounds = u"6D1E4A0B9C3F4E2A8B7D5C6E1F2A3B4C"_s;
    const QString cateringTeam = u"8C7B6A5948374625A1B2C3D4E5F60718"_s;
    const QStringList renamed{u"Managing Director"_s, u"Bakehouse"_s, u"Sales and Service"_s};
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.showChart(document)) << program.prompts.asked.join(u'|').toStdString();
        EXPECT_EQ(program.labels(), kSampleBoxes);
        program.renameBox(program.editor()->TreeView1()->nodeById(programtest::kSampleProduction), u"Bakehouse"_s, QString());
        program.click(cateringTeam);
        EXPECT_EQ(program.labels(), QStringList{u"Ana Ruiz/ Head of Catering"_s});
        program.click(rounds);
        EXPECT_EQ(program.usersCell(u"Rounds"_s, 2, 2), u"12"_s);
        program.type(3, 2, u"14"_s);
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }
    ItemsProgram program(machine);
    ASSERT_TRUE(program.showChart(document));
    EXPECT_EQ(program.labels(), renamed);
    program.click(rounds);
    EXPECT_EQ(program.usersCell(u"Rounds"_s, 3, 2), u"14"_s);
    ASSERT_TRUE(program.app->SavePlan(converted, true));
    program.app->ClosePlan();

    const QStringList items = outlineOf(converted);
    for (const QString& added :
         {u"3 13 Rounds under Objectives"_s, u"3 12 Catering under Mission"_s, u"4 15 Catering team under Catering"_s})
        EXPECT_TRUE(items.contains(added)) << added.toStdString() << " in " << items.join(u" | "_s).toStdString();
    EXPECT_EQ(savedBoxes(converted, programtest::kSampleOrgChart), renamed);
    EXPECT_EQ(savedBoxes(converted, cateringTeam), QStringList{u"Ana Ruiz"_s});
}

namespace {

struct SaveAsCase
{
    const char* name;
    bool document;
};

class SaveAsInTheProgram : public ::testing::TestWithParam<SaveAsCase>
{
};

} // namespace

// File, Save As of a plan in a folder of its own, a plan file or a word-processor document: the dialog starts in the
// plan's folder, proposing the plan's name.
TEST_P(SaveAsInTheProgram, StartsInThePlansFolderUnderItsName)
{
    ASSERT_TRUE(kWordDocItemsEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = GetParam().document ? shelltest::exportedWordProcessorPlan(machine)
                                             : machine.copySample(u"HarbourStreetBakery"_s);
    ASSERT_FALSE(plan.isEmpty());
    std::optional<WXN8_App::FileDialogs::Request> asked;
    WXN8_App::FileDialogs::setHook([&asked](const WXN8_App::FileDialogs::Request& request) {
        asked = request;
        return std::optional<QString>();
    });
    const auto noHookAfter = qScopeGuard([] { WXN8_App::FileDialogs::setHook({}); });
    ItemsProgram program(machine);
    ASSERT_TRUE(program.open(plan));
    EXPECT_FALSE(program.app->SavePlanAs(true)) << "cancelled";
    ASSERT_TRUE(asked);
    EXPECT_EQ(QFileInfo(WXN8_App::FileDialogs::startFolder(*asked)).canonicalFilePath().toStdString(),
              QFileInfo(machine.path("work")).canonicalFilePath().toStdString());
    EXPECT_EQ(QFileInfo(asked->fileName).fileName(), QFileInfo(plan).fileName());
    program.app->ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(Plans,
                         SaveAsInTheProgram,
                         ::testing::Values(SaveAsCase{"PlanFile", false}, SaveAsCase{"Document", true}),
                         [](const auto& info) { return std::string(info.param.name); });
