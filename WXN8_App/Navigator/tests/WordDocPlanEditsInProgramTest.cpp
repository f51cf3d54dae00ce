// The same edits in the running program on the bakery as a plan file and as a word-processor document, the one File,
// Export writes or that document saved again by LibreOffice Writer: Plan Setup's start month, a figure, a topic's
// text, a box of the organisation chart, a table, a topic and an organisation chart inserted, a chart's own format,
// Tools, Options (paper, margins, what the print includes, the tables' grid) and a topic's page break.
// Saved, opened again and saved as the other kind, both plans hold the same items and cells, and the document shows
// the tables and pictures the plan prints.
#include "OptionsInProgram.h"
#include "PlanSetupInProgram.h"
#include "WordDocPlanInProgram.h"

#include "../../Shell/tests/PlanEntries.h"
#include "../../Shell/tests/WordProcessorPlanPackage.h"
#include "../../Shell/tests/WordProcessorPlanSample.h"

#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/PageView/ChartWrap.h"
#include "WXN8_Outline/OutlineLibrary.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "platform/chart/ChartControl.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Modal.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using programtest::ItemsProgram;

namespace {

const bool kWordDocEditsEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kEditsSalesForecast = u"20000000000000000000000000000400"_s;
const QString kEditsSalesChart = u"30000000000000000000000000000400"_s;
/** A line chart, where the sample draws bars. */
constexpr int kEditsChartType = 3;

/** What the program showed and said of the edits. */
struct Edited
{
    programtest::Inserted inserted;
    QStringList told;
};

/** The chart shown in the program's workspace. */
WXN8_Workbook::Chart* shownChart(ItemsProgram& program)
{
    auto* host =
        qobject_cast<WXN8_App::PageView::ChartWrap*>(program.window()->PageView()->GetWorkspace()->GetChartEditor());
    return host ? host->ChartEditor() : nullptr;
}

/** The chart `id` given a format of its own: Custom Format on its tool bar, then a type in the Chart Wizard. */
void giveChartItsOwnFormat(ItemsProgram& program, const QString& id, int type)
{
    program.click(id);
    WXN8_Workbook::Chart* chart = shownChart(program);
    ASSERT_NE(chart, nullptr);
    platform::commandbar::CommandBar& lower = *chart->Toolbars().last();
    ASSERT_TRUE(lower.click(&lower.item(u"Custom"_s)));
    bool chosen = false;
    testsupport::whenModal<QDialog>([&](QDialog* wizard) {
        auto* types = wizard->findChild<QListWidget*>(u"lstType"_s);
        for (int i = 0; types && i < types->count(); ++i) {
            if (types->item(i)->data(Qt::UserRole).toInt() == type) {
                types->setCurrentRow(i);
                chosen = true;
            }
        }
        wizard->accept();
    });
    ASSERT_TRUE(lower.click(&lower.item(u"Format"_s)));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chart->chartControl()->GetChartType(), type);
}

/**
 * The user's edits, alike on either kind of plan: Plan Setup moves the start from January to April; April's loaves in
 * the Sales Forecast become 777; a sentence at the end of the Mission; the outline's items edited (a box renamed, a
 * table with 12 and 14 typed into it, a topic with an organisation chart below it); the Sales Monthly chart drawn as
 * lines in a format of its own. Then File, Save.
 */
Edited editAlikeAndSave(ItemsProgram& program)
{
    Edited edited;
    programtest::moveStartMonth(program, 4, edited.told);
    program.click(kEditsSalesForecast);
    program.type(5, 3, u"777"_s);
    program.typeIntoTopic(programtest::kSampleMission, u" Our ovens run through the night."_s);
    edited.inserted = programtest::editItems(program);
    program.click(edited.inserted.table);
    program.type(3, 2, u"14"_s);
    giveChartItsOwnFormat(program, kEditsSalesChart, kEditsChartType);
    // The chart's format is kept as the chart is left.
    program.click(programtest::kSampleMission);
    // Tools, Options: A4, a top margin of 1.5" and chapter page breaks; tables without their grid. The Mission's Edit,
    // Properties asks for a page break before it.
    programtest::useOptions(program, u"frmPropsPrinting"_s, [](QWidget& page) {
        programtest::choosePaper(page, u"A4"_s);
        programtest::typeMargin(page, 0, u"1.5\""_s);
        programtest::tick(page, u"ChkChapterPageBreaks"_s, true);
    });
    programtest::useOptions(
        program, u"frmPropsTables"_s, [](QWidget& page) { programtest::tick(page, u"chkShowGridlines"_s, false); });
    programtest::askForPageBreak(program);
    EXPECT_TRUE(program.app->SavePlan(QString(), true)) << program.prompts.asked.join(u'|').toStdString();
    return edited;
}

/**
 * The plan opened again shows the edits; with `saveAs`, File, Save As writes it there. What the program asked on the
 * way is returned.
 */
QStringList openAgain(shelltest::ShellMachine& machine, const QString& plan, const QString& saveAs = QString())
{
    ItemsProgram program(machine);
    EXPECT_TRUE(program.open(plan)) << plan.toStdString();
    program.click(kEditsSalesChart);
    WXN8_Workbook::Chart* chart = shownChart(program);
    EXPECT_TRUE(chart && chart->chartControl()->GetChartType() == kEditsChartType) << "the chart in its own format";
    program.click(programtest::kSampleOrgChart);
    EXPECT_EQ(program.labels(), (QStringList{u"Managing Director"_s, u"Bakehouse"_s, u"Sales and Service"_s}));
    if (!saveAs.isEmpty()) {
        EXPECT_TRUE(program.app->SavePlan(saveAs, true));
    }
    program.app->ClosePlan();
    return program.prompts.asked;
}

/** The items shown, those the user added named by their titles in place of the ids each plan gave them. */
QMap<QString, QString> byTitle(const QMap<QString, QString>& shown, const programtest::Inserted& inserted)
{
    QMap<QString, QString> named;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        named.insert(QString(it.key())
                         .replace(inserted.table, u"(Rounds)"_s)
                         .replace(inserted.topic, u"(Catering)"_s)
                         .replace(inserted.chart, u"(Catering team)"_s),
                     it.value());
    return named;
}

/**
 * Every cell of a workbook file, without the ids a plan makes for what the user added, each plan its own, and without
 * the save ids of the tables' data ("Last saved"), which pair the workbook with the tables a plan file keeps figures of
 * (those of the outline and the others) and a document with those it shows.
 */
QStringList cellsOf(const QString& book)
{
    static const QRegularExpression id(u"\\b[0-9A-F]{32}\\b"_s);
    static const QRegularExpression saveId(u"^Data Ranges!\\d+,1="_s);
    QStringList cells = shelltest::workbookCells(book);
    cells.removeIf([](const QString& cell) { return saveId.match(cell).hasMatch(); });
    for (QString& cell : cells)
        cell.replace(id, u"(id)"_s);
    return cells;
}

/**
 * The document of the sample in the work folder as an edit starts on it: as File, Export writes it, or the `fixture`
 * of it that LibreOffice saved again; empty when there is none.
 */
QString startDocument(shelltest::ShellMachine& machine, const QString& sample, const char* fixture)
{
    if (!fixture)
        return shelltest::exportedWordProcessorPlan(machine, sample, u"plan.docx"_s);
    machine.registerSampleEdition();
    const QString document = machine.path("work") + u"/plan.docx"_s;
    return shelltest::ShellMachine::copyWritable(testsupport::fixture(QString::fromLatin1(fixture)), document)
               ? document
               : QString();
}

/** Where either edit starts: the bakery's document as File, Export writes it, or as LibreOffice saved that again. */
struct Start
{
    const char* name;
    const char* fixture; // the document saved again; none for the export
};
using testsupport::PrintTo;

const Start kStarts[] = {
    {"Exported", nullptr},
    {"SavedByLibreOffice", "wordplan/bakery-resaved-by-libreoffice.docx"},
};

/** The bakery sample as a plan file and as a document of that start, in the same work folder. */
class SameEdits : public testing::TestWithParam<Start>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kWordDocEditsEnginePrepared);
        // The program started for an export takes the paper this program takes, where no printer names one.
        machine.extraEnvironment << qMakePair(u"LC_ALL"_s, u"en_US.UTF-8"_s);
        document = startDocument(machine, u"HarbourStreetBakery"_s, GetParam().fixture);
        ASSERT_FALSE(document.isEmpty());
        planFile = machine.copySample(u"HarbourStreetBakery"_s);
        ASSERT_FALSE(planFile.isEmpty());
    }
    /** Both plans edited alike and saved; the document's edit must tell what the plan file's tells. */
    void editBoth()
    {
        {
            ItemsProgram program(machine);
            ASSERT_TRUE(program.open(planFile));
            inPlanFile = editAlikeAndSave(program);
            program.app->ClosePlan();
        }
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(document)) << program.prompts.asked.join(u'|').toStdString();
        inDocument = editAlikeAndSave(program);
        ASSERT_FALSE(inDocument.inserted.table.isEmpty());
        ASSERT_FALSE(inDocument.inserted.chart.isEmpty());
        program.app->ClosePlan();
        ASSERT_EQ(inPlanFile.told.size(), 1);
        EXPECT_EQ(inDocument.told, inPlanFile.told) << "the same move, in the same words";
    }
    /** The plan file exported as a document by File, Export in the program started on it: what the plan prints. */
    QString printedPlanFile()
    {
        const QString printed = machine.path("work") + u"/printed.docx"_s;
        const shelltest::RunResult run = machine.run(
            {u"/id=SBP"_s, planFile}, u"doc|"_s + printed, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return printed;
    }

    shelltest::ShellMachine machine;
    QString document;
    QString planFile;
    Edited inPlanFile;
    Edited inDocument;
};

} // namespace

// Saved, opened again (the chart in its own format, the renamed box) and saved as the other kind: the plan file as
// a document by File, Export, the document as a plan file by File, Save As. The four files hold the same items, each
// under its parent with its title, text, boxes and flags, and the same workbook, cell by cell.
TEST_P(SameEdits, LeaveBothPlansWithTheSameItemsAndCells)
{
    editBoth();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(openAgain(machine, planFile), QStringList());
    const QString printed = printedPlanFile();
    const QString converted = machine.path("work") + u"/converted.sbp"_s;
    const QStringList asked = openAgain(machine, document, converted);
    EXPECT_EQ(asked, QStringList());

    const QList<shelltest::PlanEntry> expected = shelltest::planEntries(planFile);
    ASSERT_GT(expected.size(), 50);
    // The plan file holds each edit: what the other files are held to is the edited plan.
    QStringList edits;
    for (const shelltest::PlanEntry& entry : expected)
        edits << entry.id + u' ' + entry.title + u' ' + entry.text + u' ' + entry.fields.join(u' ');
    for (const QString& edit : {u"Our ovens run through the night."_s,
                                u"Bakehouse/"_s,
                                u"added Rounds"_s,
                                u"added Catering team"_s,
                                u"Ana Ruiz/Head of Catering"_s,
                                u"Sales Monthly  format="_s})
        EXPECT_EQ(edits.filter(edit).size(), 1) << edit.toStdString();
    EXPECT_EQ(edits.filter(u"Sales Monthly  format=default"_s).size(), 0) << "drawn in its own format";
    shelltest::expectSameEntries(expected, shelltest::planEntries(document), "the document edited");
    shelltest::expectSameEntries(expected, shelltest::planEntries(converted), "the document saved as a plan file");
    shelltest::expectSameEntries(expected, shelltest::planEntries(printed), "the plan file exported as a document");
    // Tools, Options shows the options chosen on each, and each document starts the Mission on a page of its own.
    const QStringList options = programtest::optionsShownOn(machine, planFile);
    ASSERT_TRUE(options.contains(u"txtMargin0 1.50\""_s) && options.contains(u"chkShowGridlines clear"_s))
        << options.join(u'|').toStdString();
    for (const QString& file : {document, converted, printed})
        EXPECT_EQ(programtest::optionsShownOn(machine, file), options) << file.toStdString();
    for (const QString& file : {document, printed})
        EXPECT_EQ(programtest::titleBreaksPage(file, programtest::kSampleMission), true) << file.toStdString();
    // check_word_plan_files.sh has LibreOffice save the edited document again.
    if (const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES"); !samples.isEmpty()) {
        QFile::copy(document, samples + u"/edited-"_s + QString::fromLatin1(GetParam().name) + u".docx"_s);
        QFile::copy(planFile, samples + u"/edited-"_s + QString::fromLatin1(GetParam().name) + u".sbp"_s);
    }

    const QStringList cells = cellsOf(machine.path("work") + u"/HarbourStreetBakery.xlsx"_s);
    ASSERT_GT(cells.size(), 1000);
    for (const QString& typed : {u"Sales Forecast!5,3=777|777"_s, u"Rounds!3,2=14|14"_s})
        EXPECT_TRUE(cells.contains(typed)) << typed.toStdString();
    const QString carried = machine.path("tmp") + u"/carried.xlsx"_s;
    ASSERT_TRUE(shelltest::writeCarriedWorkbook(document, carried));
    for (const QString& book : QStringList{carried, machine.path("work") + u"/converted.xlsx"_s})
        EXPECT_EQ(shelltest::cellDifferences(cells, cellsOf(book)).join(u'\n').toStdString(), std::string())
            << book.toStdString();
}

// The document as saved shows each table, appendix copy, chart and organisation chart as the plan file given the same
// edits prints them: the same figures under the moved months, the table the user added, the pictures drawn alike.
TEST_P(SameEdits, LeaveTheDocumentShowingTheTablesAndPicturesThePlanPrints)
{
    editBoth();
    if (HasFatalFailure())
        return;
    // A document saved by another word processor keeps that one's look: it shows what the plan prints in its own.
    const bool look = GetParam().fixture == nullptr;
    const QMap<QString, QString> shown = byTitle(programtest::shownItems(document, look), inDocument.inserted);
    const QMap<QString, QString> printed =
        byTitle(programtest::shownItems(printedPlanFile(), look), inPlanFile.inserted);
    ASSERT_GT(printed.size(), 10);
    EXPECT_EQ(shown.keys(), printed.keys());
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        EXPECT_EQ(shown.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Starts, SameEdits, testing::ValuesIn(kStarts), testsupport::CaseName{});

// The outline's own edits on either sample, as a plan file and as the document the program exports from it or that
// document saved again by LibreOffice Writer: a sentence typed into Objectives, Keys to Success taken out of the
// outline (Edit, Delete, Current Item), Locations and Facilities moved up, Plan Setup's brief outline, and after a
// save and an open the complete one again.
namespace {

const QString kKeysToSuccess = u"10000000000000000000000000000130"_s;
const QString kLocations = u"10000000000000000000000000000230"_s;
/** What the user writes into Objectives, which the brief outline leaves out. */
const QString kObjectivesSentence = u" A second shop opens in the third year."_s;

struct OutlineStart
{
    const char* name;
    const char* sample;
    const char* fixture; // the document saved again; none for the export
};

const OutlineStart kOutlineStarts[] = {
    {"BakeryExported", "HarbourStreetBakery", nullptr},
    {"GardenExported", "GreenLaneGardenServices", nullptr},
    {"BakerySavedByLibreOffice", "HarbourStreetBakery", "wordplan/bakery-with-outlines-resaved-by-libreoffice.docx"},
    {"GardenSavedByLibreOffice", "GreenLaneGardenServices", "wordplan/garden-with-outlines-resaved-by-libreoffice.docx"},
    // Written by an earlier release, which kept no outlines in the document: it takes those of its edition.
    {"BakeryOfAnEarlierRelease", "HarbourStreetBakery", "wordplan/bakery-resaved-by-libreoffice.docx"},
};

/** A command of the menu bar, picked with the outline's item `id` clicked first, its menu opened as a click does. */
void pickOnItem(ItemsProgram& program, const QString& id, const QString& menu, const QString& entry)
{
    program.click(id);
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
    WXN8_Outline::Outline* outline = pane->planOutline()->superOutline()->outline();
    outline->setSelectedItem(id);
    QTreeWidget* tree = outline->treeView();
    ASSERT_NE(tree->currentItem(), nullptr) << id.toStdString();
    tree->scrollToItem(tree->currentItem());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->currentItem()).center());
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    bar->OnMenuOpen(&bar->menuStrip().item(menu));
    ASSERT_TRUE(bar->menuStrip().item(entry).isEnabled()) << entry.toStdString();
    bar->OnCommand(&bar->menuStrip().item(entry), true);
}

/** Each topic of the plan's outline, with its number, as the plan file or document holds it. */
QStringList topicsOf(const QList<shelltest::PlanEntry>& entries)
{
    QStringList topics;
    for (const shelltest::PlanEntry& entry : entries) {
        if (entry.type == WXN8_PlanData::nodeTopic)
            topics << entry.id;
    }
    return topics;
}

/** The entry of the item `id`; an empty one when the outline holds none. */
shelltest::PlanEntry entryOf(const QList<shelltest::PlanEntry>& entries, const QString& id)
{
    for (const shelltest::PlanEntry& entry : entries) {
        if (entry.id == id)
            return entry;
    }
    return {};
}

class SameOutlineEdits : public testing::TestWithParam<OutlineStart>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kWordDocEditsEnginePrepared);
        machine.extraEnvironment << qMakePair(u"LC_ALL"_s, u"en_US.UTF-8"_s);
        const QString sample = QString::fromLatin1(GetParam().sample);
        document = startDocument(machine, sample, GetParam().fixture);
        ASSERT_FALSE(document.isEmpty());
        planFile = machine.copySample(sample);
        ASSERT_FALSE(planFile.isEmpty());
        WXN8_Outline::OutlineLibrary::setYesNoAsker([this](const QString& prompt, const QString&) {
            asked << prompt;
            return true;
        });
    }
    void TearDown() override
    {
        WXN8_Outline::OutlineLibrary::setYesNoAsker({});
    }
    /** The plan opened, `edit` made on it, File, Save. */
    void editAndSave(const QString& plan, const std::function<void(ItemsProgram&)>& edit)
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(plan)) << program.prompts.asked.join(u'|').toStdString();
        edit(program);
        EXPECT_TRUE(program.app->SavePlan(QString(), true)) << program.prompts.asked.join(u'|').toStdString();
        program.app->ClosePlan();
    }

    /**
     * The document saved as a plan file (File, Save As) and the plan file exported as a document (File, Export) hold
     * the outline `expected`.
     */
    void expectSameSavedAsTheOtherKind(const QList<shelltest::PlanEntry>& expected)
    {
        const QString converted = machine.path("work") + u"/converted.sbp"_s;
        editAndSave(document, [&](ItemsProgram& program) { EXPECT_TRUE(program.app->SavePlan(converted, true)); });
        shelltest::expectSameEntries(expected, shelltest::planEntries(converted), "the document saved as a plan file");
        const QString printed = machine.path("work") + u"/printed.docx"_s;
        const shelltest::RunResult run = machine.run(
            {u"/id=SBP"_s, planFile}, u"doc|"_s + printed, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        shelltest::expectSameEntries(expected, shelltest::planEntries(printed), "the plan file exported as a document");
    }

    shelltest::ShellMachine machine;
    QString document;
    QString planFile;
    QStringList asked;
};

} // namespace

// Both plans hold the same outline after each step, the document after it was saved, opened again and saved as a plan
// file, the plan file after it was exported as a document: the brief outline without Objectives, then the complete
// one with Objectives and its sentence, without Keys to Success, Locations and Facilities before the topic it
// followed; and the same workbook, cell by cell.
TEST_P(SameOutlineEdits, LeaveBothPlansWithTheSameOutlineTextsAndCells)
{
    const QStringList original = topicsOf(shelltest::planEntries(planFile));
    ASSERT_GT(original.indexOf(kLocations), 0);
    const QString followed = original.at(original.indexOf(kLocations) - 1);
    for (const QString& plan : {planFile, document}) {
        editAndSave(plan, [&](ItemsProgram& program) {
            program.typeIntoTopic(programtest::kSampleObjectives, kObjectivesSentence);
            pickOnItem(program, kKeysToSuccess, u"Desktop_Edit"_s, u"Delete_CurrentItem"_s);
            pickOnItem(program, kLocations, u"Desktop_Edit"_s, u"Edit_MoveUp"_s);
            EXPECT_TRUE(program.itemTitled(u"Keys to Success"_s).isEmpty()) << plan.toStdString();
            EXPECT_TRUE(programtest::chooseOutline(program, u"brief"_s)) << plan.toStdString();
            EXPECT_EQ(program.plan().Outline()->ID(), u"brief"_s);
            EXPECT_TRUE(program.itemTitled(u"Objectives"_s).isEmpty()) << plan.toStdString();
        });
        if (HasFatalFailure())
            return;
    }
    ASSERT_EQ(asked.filter(u"Keys to Success"_s).size(), 2) << asked.join(u'|').toStdString();
    const QList<shelltest::PlanEntry> brief = shelltest::planEntries(planFile);
    EXPECT_FALSE(topicsOf(brief).contains(programtest::kSampleObjectives));
    shelltest::expectSameEntries(brief, shelltest::planEntries(document), "the brief outline of the document");

    for (const QString& plan : {planFile, document})
        editAndSave(plan, [&](ItemsProgram& program) {
            EXPECT_TRUE(programtest::chooseOutline(program, u"main"_s)) << plan.toStdString();
        });
    const QList<shelltest::PlanEntry> expected = shelltest::planEntries(planFile);
    const QStringList topics = topicsOf(expected);
    EXPECT_FALSE(topics.contains(kKeysToSuccess));
    ASSERT_TRUE(topics.contains(kLocations));
    EXPECT_EQ(topics.indexOf(kLocations) + 1, topics.indexOf(followed)) << "moved up";
    const QString objectives = entryOf(expected, programtest::kSampleObjectives).text;
    EXPECT_TRUE(objectives.contains(kObjectivesSentence.trimmed())) << objectives.toStdString();
    shelltest::expectSameEntries(expected, shelltest::planEntries(document), "the document back on its complete outline");

    expectSameSavedAsTheOtherKind(expected);

    const QStringList cells = cellsOf(planFile.left(planFile.lastIndexOf(u'.')) + u".xlsx"_s);
    ASSERT_GT(cells.size(), 1000);
    const QString carried = machine.path("tmp") + u"/carried.xlsx"_s;
    ASSERT_TRUE(shelltest::writeCarriedWorkbook(document, carried));
    for (const QString& book : QStringList{carried, machine.path("work") + u"/converted.xlsx"_s})
        EXPECT_EQ(shelltest::cellDifferences(cells, cellsOf(book)).join(u'\n').toStdString(), std::string())
            << book.toStdString();
}

namespace {

/** Insert on the outline's item `target`: the existing item titled `title` chosen among those offered, placed again. */
void placeAgain(ItemsProgram& program, qint32 type, const QString& target, const QString& title)
{
    bool offered = false;
    WXN8_Outline::Outline::setInsertDialogRunner([&](WXN8_Outline::frmInsert& dialog) {
        auto* list = dialog.findChild<QListWidget*>(u"lstExisting"_s);
        const QList<QListWidgetItem*> found =
            list ? list->findItems(title, Qt::MatchEndsWith) : QList<QListWidgetItem*>();
        offered = !found.isEmpty();
        if (offered) {
            dialog.findChild<QRadioButton*>(u"optChoice1"_s)->click();
            list->setCurrentItem(found.first());
        }
        dialog.accept();
    });
    const auto noRunnerAfter = qScopeGuard([] { WXN8_Outline::Outline::setInsertDialogRunner({}); });
    program.click(target);
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
    pane->planOutline()->superOutline()->outline()->InsertNode(type, target, true);
    EXPECT_TRUE(offered) << title.toStdString();
}

} // namespace

// Edit, Move Down, Move Right and Move Left, and a topic taken out of the outline placed again with Insert, alike
// on either kind of plan: both hold the same outline once saved, the document also once saved as a plan file and
// the plan file once exported as a document.
TEST_P(SameOutlineEdits, MovesAndPlacingAgainLeaveBothPlansWithTheSameOutline)
{
    const QString ownership = u"10000000000000000000000000000210"_s;
    const QString products = u"10000000000000000000000000000300"_s;
    for (const QString& plan : {planFile, document}) {
        editAndSave(plan, [&](ItemsProgram& program) {
            pickOnItem(program, programtest::kSampleObjectives, u"Desktop_Edit"_s, u"Edit_MoveDown"_s);
            pickOnItem(program, kKeysToSuccess, u"Desktop_Edit"_s, u"Edit_MoveRight"_s);
            pickOnItem(program, ownership, u"Desktop_Edit"_s, u"Edit_MoveLeft"_s);
            pickOnItem(program, kLocations, u"Desktop_Edit"_s, u"Delete_CurrentItem"_s);
            EXPECT_TRUE(program.itemTitled(u"Locations and Facilities"_s).isEmpty()) << plan.toStdString();
            placeAgain(program, WXN8_PlanData::nodeTopic, products, u"Locations and Facilities"_s);
        });
        if (HasFatalFailure())
            return;
    }
    const QList<shelltest::PlanEntry> expected = shelltest::planEntries(planFile);
    const QStringList topics = topicsOf(expected);
    EXPECT_EQ(topics.indexOf(programtest::kSampleObjectives), topics.indexOf(programtest::kSampleMission) + 1);
    EXPECT_EQ(entryOf(expected, kKeysToSuccess).parent, programtest::kSampleObjectives);
    EXPECT_EQ(entryOf(expected, ownership).level, 1);
    EXPECT_EQ(entryOf(expected, kLocations).parent, products);
    shelltest::expectSameEntries(expected, shelltest::planEntries(document), "the document edited");

    expectSameSavedAsTheOtherKind(expected);
}

INSTANTIATE_TEST_SUITE_P(Starts, SameOutlineEdits, testing::ValuesIn(kOutlineStarts), testsupport::CaseName{});
