// A plan kept in a word-processor document, edited in the running program as a plan file is: its organisation chart
// is the plan's own in the editor, in what the plan prints and in the document's picture; a table, a topic and an
// organisation chart inserted into it open as they do in a plan file, come back after a save, and File, Save As a
// plan file keeps them, so that the document's plan and the plan file given the same edits hold the same items.
// File, Save As starts beside the plan, the document as the plan file.
#include "ProgramInProcess.h"
#include "TreeChartInProgram.h"

#include "../../Shell/tests/WordProcessorPlanPackage.h"
#include "../../Shell/tests/WordProcessorPlanSample.h"

#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/PageView/TableWrap.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/frmInsert.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const bool kWordDocItemsEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kItemsObjectives = u"10000000000000000000000000000110"_s;
const QString kItemsMission = u"10000000000000000000000000000120"_s;
/** The sample chart's Production department. */
const QString kItemsProduction = u"5C000000000000000000000000000002"_s;
const QStringList kSampleBoxes{u"Managing Director"_s, u"Production"_s, u"Sales and Service"_s};

/** The boxes' titles of a tree chart's own XML. */
QStringList boxesOf(const QString& chartXml)
{
    platform::xml::XmlDocument chart;
    if (!chart.loadXML(QString(chartXml).replace(u"]]&gt;"_s, u"]]>"_s)))
        return {u"(unread)"_s};
    QStringList titles;
    for (const auto& node : chart.documentElement().selectNodes(u"//node/title"_s))
        titles << node.text();
    return titles;
}

/** The boxes of the plan's organisation chart `id` as a plan of the file reads them, without the program. */
QStringList savedBoxes(const QString& file, const QString& id)
{
    WXN8_PlanData::PlanData plan;
    if (!plan.OpenPlan(file))
        return {u"(unopened)"_s};
    const auto chart = plan.Data()->OrgCharts()->Item(id);
    return chart ? boxesOf(chart->Value()) : QStringList{u"(none)"_s};
}

/** The picture a document shows in the body of an item; empty when it shows none. */
QByteArray documentPicture(const QString& document, const QString& id)
{
    platform::wordproc::DocxReader reader;
    const auto read = reader.load(document);
    const auto body = read ? read->bookmark(u"WxnBody"_s + id) : std::nullopt;
    if (!body)
        return {};
    const auto& blocks = read->sections().at(body->section).blocks;
    for (int b = body->first; b <= body->last && b < blocks.size(); ++b) {
        for (const auto& run : blocks.at(b).paragraph.runs) {
            if (run.kind == platform::wordproc::Run::Kind::Picture)
                return run.picture.bytes;
        }
    }
    return {};
}

/** The program with the table editor and the outline's Insert as a user meets them. */
struct ItemsProgram : programtest::TreeChartProgram
{
    using TreeChartProgram::TreeChartProgram;

    WXN8_PlanData::PlanData& plan() const { return *app->Document()->Plandata(); }
    platform::sheet::Book& book() const { return app->Document()->Workbook()->BookViewMaster()->BookView()->book(); }
    platform::sheet::grid::GridWidget* grid() const
    {
        auto* host =
            qobject_cast<WXN8_App::PageView::TableWrap*>(window()->PageView()->GetWorkspace()->GetTableEditor());
        return host ? host->TableEditor()->Workbook() : nullptr;
    }
    /** A click on the outline's item: the outline takes the focus from the page, as under the mouse. */
    void clickInOutline(const QString& id)
    {
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(window()->Navigator());
        QApplication::setActiveWindow(window());
        pane->planOutline()->superOutline()->outline()->treeView()->setFocus();
        QApplication::processEvents();
        click(id);
    }
    /** A box of the organisation chart shown, picked with the focus in the chart, then renamed. */
    void renameBox(QTreeWidgetItem* box, const QString& title, const QString& subtitle)
    {
        auto* tree = editor()->TreeView1();
        QApplication::setActiveWindow(window());
        tree->setFocus();
        tree->setCurrentItem(box);
        nameCommand(u"rename"_s, title, subtitle, true);
    }
    /** Insert, a new item of the type titled `title` below the outline's item `target`; the new item's id. */
    QString insert(qint32 type, const QString& target, const QString& title)
    {
        WXN8_Outline::Outline::setInsertDialogRunner([title](WXN8_Outline::frmInsert& dialog) {
            dialog.findChild<QRadioButton*>(u"optChoice0"_s)->click();
            dialog.findChild<QLineEdit*>(u"txtTitle"_s)->setText(title);
            dialog.accept();
        });
        const auto noRunnerAfter = qScopeGuard([] { WXN8_Outline::Outline::setInsertDialogRunner({}); });
        clickInOutline(target);
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(window()->Navigator());
        pane->planOutline()->superOutline()->outline()->InsertNode(type, target, true);
        const QString id = window()->PageView()->GetWorkspace()->currentId();
        return id == target ? QString() : id;
    }
    /** A figure typed into a cell of the shown table, ended with Return. */
    void type(int row, int col, const QString& figure) const
    {
        auto* table = grid();
        ASSERT_NE(table, nullptr);
        QTest::mouseClick(table->viewport(),
                          Qt::LeftButton,
                          {},
                          table->cellRect(row, col).center() - table->viewport()->geometry().topLeft());
        QTest::keyClicks(table, figure);
        QTest::keyClick(table, Qt::Key_Return);
    }
    /** A cell of the sheet of a table a user added, as the plan's workbook holds it. */
    QString usersCell(const QString& sheetName, int row, int col) const
    {
        const int sheet = book().sheetIndex(sheetName);
        return sheet > 0 ? book().entry(sheet, row, col) : u"(no sheet "_s + sheetName + u')';
    }
    /** The outline's item titled `title`; empty when there is none. */
    QString itemTitled(const QString& title) const
    {
        plan().Outline()->Refresh();
        for (const auto& node : plan().Outline()->Nodes()->items()) {
            if (node->Title() == title)
                return node->ID();
        }
        return QString();
    }
};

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

struct Inserted
{
    QString table;
    QString topic;
    QString chart;
};

/**
 * The user's edits: Production of the organisation chart renamed, a table "Rounds" under Objectives with 12 typed into
 * it, a topic "Catering" under Mission and below it an organisation chart "Catering team" whose top box is renamed;
 * then File, Save.
 */
Inserted editAndSave(ItemsProgram& program)
{
    Inserted inserted;
    program.clickInOutline(programtest::kSampleOrgChart);
    auto* tree = program.editor()->TreeView1();
    program.renameBox(tree->nodeById(kItemsProduction), u"Bakehouse"_s, QString());

    inserted.table = program.insert(WXN8_PlanData::nodeTable, kItemsObjectives, u"Rounds"_s);
    program.type(2, 2, u"12"_s);
    inserted.topic = program.insert(WXN8_PlanData::nodeTopic, kItemsMission, u"Catering"_s);
    inserted.chart = program.insert(WXN8_PlanData::nodeOrgChart, inserted.topic, u"Catering team"_s);
    program.renameBox(tree->topLevelItem(0), u"Ana Ruiz"_s, u"Head of Catering"_s);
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
        program.renameBox(program.editor()->TreeView1()->nodeById(kItemsProduction), u"Bakehouse"_s, QString());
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
    // What the plan prints of the chart is what the document shows.
    QString printed;
    again.plan().RaiseSerializePublishTreeChart(programtest::kSampleOrgChart, printed, 0);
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
        program.clickInOutline(inDocument.table);
        EXPECT_EQ(program.usersCell(u"Rounds"_s, 2, 2), u"12"_s);
        program.type(3, 2, u"14"_s);
        EXPECT_EQ(program.usersCell(u"Rounds"_s, 3, 2), u"14"_s) << "the table takes typing after an open";
        program.clickInOutline(inDocument.chart);
        EXPECT_EQ(program.labels().mid(0, 1), newChart);
        program.clickInOutline(programtest::kSampleOrgChart);
        EXPECT_EQ(program.labels(), (QStringList{u"Managing Director"_s, u"Bakehouse"_s, u"Sales and Service"_s}));
        EXPECT_TRUE(testsupport::saveScreenshot(*program.window(), u"word-processor-plan-inserted-items"_s));
        ASSERT_TRUE(program.app->SavePlan(converted, true));
        program.app->ClosePlan();
    }
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(planFile));
        const Inserted inPlanFile = editAndSave(program);

        program.clickInOutline(inPlanFile.table);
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
    program.clickInOutline(table);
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
    ASSERT_TRUE(QFile::copy(testsupport::fixture(u"wordplan/edited-resaved-by-libreoffice.docx"_s), document));
    QFile::setPermissions(document, QFile::ReadOwner | QFile::WriteOwner);
    const QString converted = machine.path("work") + u"/converted.sbp"_s;
    const QString rounds = u"6D1E4A0B9C3F4E2A8B7D5C6E1F2A3B4C"_s;
    const QString cateringTeam = u"8C7B6A5948374625A1B2C3D4E5F60718"_s;
    const QStringList renamed{u"Managing Director"_s, u"Bakehouse"_s, u"Sales and Service"_s};
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.showChart(document)) << program.prompts.asked.join(u'|').toStdString();
        EXPECT_EQ(program.labels(), kSampleBoxes);
        program.renameBox(program.editor()->TreeView1()->nodeById(kItemsProduction), u"Bakehouse"_s, QString());
        program.clickInOutline(cateringTeam);
        EXPECT_EQ(program.labels(), QStringList{u"Ana Ruiz/ Head of Catering"_s});
        program.clickInOutline(rounds);
        EXPECT_EQ(program.usersCell(u"Rounds"_s, 2, 2), u"12"_s);
        program.type(3, 2, u"14"_s);
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }
    ItemsProgram program(machine);
    ASSERT_TRUE(program.showChart(document));
    EXPECT_EQ(program.labels(), renamed);
    program.clickInOutline(rounds);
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
