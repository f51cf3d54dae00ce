// A sample plan and the word-processor document the program exports from it, side by side in the running program:
// Tools, Options shows the same options on both, keeps the paper and margins chosen in the document and applies the
// table options it shows; the export and the document lay their pages out on the plan's paper and margins; a topic
// that asks for a page break starts a page in the document, and Edit, Properties opens the topic shown; File, Save As
// Template makes of the document the template the plan file makes; bullets typed after bold was ended are not bold. A
// document written elsewhere, holding no plan, says so as it opens and keeps its text.
#include "OptionsInProgram.h"
#include "WordDocPlanInProgram.h"

#include "../../Shell/tests/PlanEntries.h"
#include "../../Shell/tests/WordProcessorPlanSample.h"

#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/MenuBar/MenuHooks.h"
#include "WXN8_App/PageView/frmPropsItem.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_Template/Template.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using programtest::ItemsProgram;

namespace {

const bool kOptionsEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kOptionsSalesForecast = u"20000000000000000000000000000400"_s;

struct SampleCase
{
    const char* name;
    const char* sample;
};
using testsupport::PrintTo;

const SampleCase kSamples[] = {{"Bakery", "HarbourStreetBakery"}, {"Garden", "GreenLaneGardenServices"}};

/** The first page of a document: its paper and margins in points; all zero when it cannot be read. */
platform::wordproc::PageSetup firstPage(const QString& file)
{
    platform::wordproc::DocxReader reader;
    const auto read = reader.load(file);
    return read && !read->sections().isEmpty() ? read->sections().first().page : platform::wordproc::PageSetup{0, 0};
}

/** A sample as a plan file and as the document the running program's File, Export writes of it, in one work folder. */
class ExportedDocument : public testing::TestWithParam<SampleCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kOptionsEnginePrepared);
        // The program started for an export takes the paper this program takes, where no printer names one.
        machine.extraEnvironment << qMakePair(u"LC_ALL"_s, u"en_US.UTF-8"_s);
        const QString sample = QString::fromLatin1(GetParam().sample);
        document = shelltest::exportedWordProcessorPlan(machine, sample, u"plan.docx"_s);
        ASSERT_FALSE(document.isEmpty());
        planFile = machine.copySample(sample);
        ASSERT_FALSE(planFile.isEmpty());
    }

    shelltest::ShellMachine machine;
    QString document;
    QString planFile;
};

// Tools, Options shows on the document what it shows on the plan file: the same boxes ticked, margins, paper and table
// display. A4 and a top margin of 1.5" chosen in the document are shown again after Ctrl+S and a new open, the document
// lies on them, and File, Save As writes them into the plan file.
TEST_P(ExportedDocument, ShowsThePlanFilesOptionsAndKeepsThePaperAndMarginsChosen)
{
    QStringList printing;
    QStringList tables;
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(planFile));
        printing = programtest::useOptions(program, u"frmPropsPrinting"_s);
        tables = programtest::useOptions(program, u"frmPropsTables"_s);
        ASSERT_TRUE(printing.contains(u"chkTOC ticked"_s)) << printing.join(u'|').toStdString();
        ASSERT_TRUE(tables.contains(u"chkShowGridlines ticked"_s)) << tables.join(u'|').toStdString();
        program.app->ClosePlan();
    }
    QStringList chosen;
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(document));
        EXPECT_EQ(programtest::useOptions(program, u"frmPropsPrinting"_s), printing);
        EXPECT_EQ(programtest::useOptions(program, u"frmPropsTables"_s), tables);
        programtest::useOptions(program, u"frmPropsPrinting"_s, [](QWidget& page) {
            programtest::choosePaper(page, u"A4"_s);
            programtest::typeMargin(page, 0, u"1.5\""_s);
        });
        chosen = programtest::useOptions(program, u"frmPropsPrinting"_s);
        EXPECT_TRUE(program.app->SavePlan(QString(), true)) << program.prompts.asked.join(u'|').toStdString();
        program.app->ClosePlan();
    }
    EXPECT_TRUE(chosen.contains(u"txtMargin0 1.50\""_s)) << chosen.join(u'|').toStdString();
    const QString converted = machine.path("work") + u"/converted.sbp"_s;
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(document));
        EXPECT_EQ(programtest::useOptions(program, u"frmPropsPrinting"_s), chosen);
        EXPECT_TRUE(program.app->SavePlan(converted, true));
        program.app->ClosePlan();
    }
    const platform::wordproc::PageSetup page = firstPage(document);
    EXPECT_NEAR(page.width, 595.3, 0.5) << "A4";
    EXPECT_NEAR(page.height, 841.9, 0.5) << "A4";
    EXPECT_DOUBLE_EQ(page.top, 108);
    const QStringList kept = programtest::keptOptions(converted);
    EXPECT_TRUE(kept.contains(u"print/papersize=A4"_s)) << kept.join(u'|').toStdString();
    EXPECT_TRUE(kept.contains(u"print/margintop=1.50\""_s)) << kept.join(u'|').toStdString();
    ItemsProgram program(machine);
    ASSERT_TRUE(program.open(converted));
    EXPECT_EQ(programtest::useOptions(program, u"frmPropsPrinting"_s), chosen);
}

// The table options opened on the document and closed with OK after only the currency changed leave every table its
// row numbers, column letters and grid.
TEST_P(ExportedDocument, TableOptionsWithOnlyTheCurrencyChangedLeaveTheTablesTheirHeadingsAndGrid)
{
    ItemsProgram program(machine);
    ASSERT_TRUE(program.open(document));
    program.click(kOptionsSalesForecast);
    ASSERT_NE(program.grid(), nullptr);
    programtest::useOptions(
        program, u"frmPropsTables"_s, [](QWidget& page) { programtest::chooseCurrency(page, u"€"_s); });
    program.click(kOptionsSalesForecast);
    auto* grid = program.grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->showRowHeadings());
    EXPECT_TRUE(grid->showColumnHeadings());
    EXPECT_TRUE(grid->showGridLines());
    const QStringList shown = programtest::useOptions(program, u"frmPropsTables"_s);
    EXPECT_TRUE(shown.contains(u"cboCurrencyFormat €"_s)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"chkRowHeadings ticked"_s)) << shown.join(u'|').toStdString();
}

// The exported document's pages have the plan's margins (1" at the top and left, 0.5" at the bottom and right), not
// the word processor's own 1" all round.
TEST_P(ExportedDocument, HasThePlansMargins)
{
    const platform::wordproc::PageSetup page = firstPage(document);
    EXPECT_DOUBLE_EQ(page.top, 72);
    EXPECT_DOUBLE_EQ(page.bottom, 36);
    EXPECT_DOUBLE_EQ(page.left, 72);
    EXPECT_DOUBLE_EQ(page.right, 36);
}

// Each chapter that asks for a page break before it prints starts a page in the document the export writes, and the
// Mission does once Edit, Properties asks it to and the document is saved.
TEST_P(ExportedDocument, ATopicThatAsksForAPageBreakStartsAPageInTheDocument)
{
    {
        WXN8_PlanData::PlanData plan;
        ASSERT_TRUE(plan.OpenPlan(planFile));
        const auto topics = plan.Data()->Topics();
        int breaks = 0;
        for (qint32 i = 1; i <= topics->Count(); ++i) {
            const auto topic = topics->ItemByIndex(i);
            const std::optional<bool> shown = programtest::titleBreaksPage(document, topic->ID());
            if (!shown)
                continue;
            EXPECT_EQ(*shown, topic->PrintPageBreak()) << topic->Title().toStdString();
            breaks += *shown ? 1 : 0;
        }
        EXPECT_GE(breaks, 7) << "every chapter";
    }
    EXPECT_EQ(programtest::titleBreaksPage(document, programtest::kSampleMission), false);
    ItemsProgram program(machine);
    ASSERT_TRUE(program.open(document));
    program.click(programtest::kSampleMission);
    programtest::askForPageBreak(program);
    EXPECT_TRUE(program.plan().Data()->Topics()->Item(programtest::kSampleMission)->PrintPageBreak());
    EXPECT_TRUE(program.app->SavePlan(QString(), true));
    program.app->ClosePlan();
    EXPECT_EQ(programtest::titleBreaksPage(document, programtest::kSampleMission), true);
}

/** What the property dialog that opens shows: its form and the title in it; "(none)" when none opens. */
QString propertiesShown(ItemsProgram& program)
{
    QString shown = u"(none)"_s;
    WXN8_App::PageView::frmPropsItem::setModalRunner([&](const QString& id, QDialog& dialog) {
        const auto* title = dialog.findChild<QLineEdit*>(u"txtTitle"_s);
        shown = id + u' ' + (title ? title->text() : QString()) +
                (dialog.findChild<QCheckBox*>(u"ckPagebreak"_s) ? u" with a page break box"_s : QString());
        dialog.reject();
    });
    const auto noRunnerAfter = qScopeGuard([] { WXN8_App::PageView::frmPropsItem::setModalRunner({}); });
    program.pick(u"Desktop_Edit"_s, u"Edit_Properties"_s);
    return shown;
}

// Edit, Properties from the menu bar opens the properties of the topic shown, on the plan file and on the document,
// wherever the user last clicked: its row in the outline, its text, or a table's cell before its row.
TEST_P(ExportedDocument, EditPropertiesFromTheMenuOpensTheTopicShown)
{
    for (const QString& file : {planFile, document}) {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(file)) << file.toStdString();
        const QString title = program.plan().Data()->Topics()->Item(programtest::kSampleMission)->Title();
        const QString expected = u"frmPropsTopicItem "_s + title + u" with a page break box"_s;
        program.click(programtest::kSampleMission);
        EXPECT_EQ(propertiesShown(program), expected) << "after its row, in " << file.toStdString();

        program.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(program.window()));
        QTest::mouseClick(programtest::topicKeys(program), Qt::LeftButton, {}, QPoint(40, 12));
        EXPECT_EQ(propertiesShown(program), expected) << "after its text, in " << file.toStdString();

        program.click(kOptionsSalesForecast);
        auto* table = program.grid();
        ASSERT_NE(table, nullptr);
        QTest::mouseClick(
            table->viewport(), Qt::LeftButton, {}, table->cellRect(5, 3).center() - table->viewport()->geometry().topLeft());
        program.click(programtest::kSampleMission);
        EXPECT_EQ(propertiesShown(program), expected) << "after a table's cell, in " << file.toStdString();
        program.app->ClosePlan();
    }
}

/** The menu bar's errors, recorded; its forms open as the program opens them. */
struct MenuErrors : WXN8_App::MenuBar::MenuHooks
{
    void showError(const QString& text) override { errors << text; }
    void log(const QString&) override {}
    QStringList errors;
};

/** Answers the template dialog with OK under the title `title`, everything else as the program is quietly answered. */
struct TemplatePrompts : programtest::QuietPrompts
{
    void ShowDialog(const QString& id, QDialog& dialog) override
    {
        asked << id;
        QMetaObject::invokeMethod(&dialog, "applyAnswer", Q_ARG(QString, u"title=Our own plan;ok"_s));
    }
};

/** File, Save As Template on the plan open in the program: the seed plan it made. */
QString saveAsTemplate(ItemsProgram& program, QStringList& told)
{
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    EXPECT_NE(bar, nullptr);
    if (!bar)
        return QString();
    auto errors = std::make_shared<MenuErrors>();
    WXN8_App::MenuBar::MenuHooks::install(errors);
    TemplatePrompts prompts;
    WXN8_App::ShellPrompts::install(&prompts);
    bar->OnMenuOpen(&bar->menuStrip().item(u"Desktop_File"_s));
    bar->OnCommand(&bar->menuStrip().item(u"File_SaveAsTemplate"_s), true);
    WXN8_App::ShellPrompts::install(&program.prompts);
    WXN8_App::MenuBar::MenuHooks::install(nullptr);
    told << errors->errors << prompts.asked;
    const auto id =
        program.app->Document()->Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan, u"PlanID"_s);
    EXPECT_NE(id, nullptr);
    return WXN8_Template::Template::userTemplatesFolder() + u'/' + (id ? com::CStr(id->Value()) : QString()) +
           u"/default.xml"_s;
}

// File, Save As Template on the document makes the template the plan file makes: no error, and a seed plan with the
// same items and texts.
TEST_P(ExportedDocument, SavesAsTheTemplateThePlanFileSavesAs)
{
    QList<shelltest::PlanEntry> fromPlanFile;
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(planFile));
        QStringList told;
        const QString seed = saveAsTemplate(program, told);
        EXPECT_TRUE(told.contains(u"prompt_templatecreated"_s)) << told.join(u'|').toStdString();
        fromPlanFile = shelltest::planEntries(seed);
        program.app->ClosePlan();
    }
    ASSERT_GT(fromPlanFile.size(), 20);
    ItemsProgram program(machine);
    ASSERT_TRUE(program.open(document));
    QStringList told;
    const QString seed = saveAsTemplate(program, told);
    EXPECT_EQ(told, (QStringList{u"frmSaveTemplate"_s, u"prompt_templatecreated"_s}));
    shelltest::expectSameEntries(fromPlanFile, shelltest::planEntries(seed), "the document's template");
}

INSTANTIATE_TEST_SUITE_P(Samples, ExportedDocument, testing::ValuesIn(kSamples), testsupport::CaseName{});

struct KindCase
{
    const char* name;
    const char* sample;
    bool document;
};

const KindCase kKinds[] = {{"BakeryPlanFile", "HarbourStreetBakery", false},
                           {"BakeryDocument", "HarbourStreetBakery", true},
                           {"GardenPlanFile", "GreenLaneGardenServices", false},
                           {"GardenDocument", "GreenLaneGardenServices", true}};

class BoldEnded : public testing::TestWithParam<KindCase>
{
};

// Ctrl+B, a word, Ctrl+B, Return, Bullets and the next words: the word is bold, the bullet's words are not, in the
// editor and in the saved plan.
TEST_P(BoldEnded, LeavesTheBulletsTypedNextPlain)
{
    ASSERT_TRUE(kOptionsEnginePrepared);
    shelltest::ShellMachine machine;
    machine.extraEnvironment << qMakePair(u"LC_ALL"_s, u"en_US.UTF-8"_s);
    const QString sample = QString::fromLatin1(GetParam().sample);
    const QString plan = GetParam().document ? shelltest::exportedWordProcessorPlan(machine, sample, u"plan.docx"_s)
                                             : (machine.registerSampleEdition(), machine.copySample(sample));
    ASSERT_FALSE(plan.isEmpty());
    {
        ItemsProgram program(machine);
        ASSERT_TRUE(program.open(plan));
        program.typeIntoTopic(programtest::kSampleMission, u" Today:"_s);
        WXN8_EditText::EditText* editor = programtest::topicEditor(program);
        QWidget* keys = programtest::topicKeys(program);
        // Each key is taken by the page before the next, as at a person's pace.
        const auto state = [editor](const char* command) {
            return editor->Document()->queryCommandState(QString::fromLatin1(command));
        };
        const auto paragraphs = [editor] { return editor->Text().count(u"<P"_s); };
        QTest::keyClick(keys, Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return state("Bold"); }, 30000));
        QTest::keyClicks(keys, u"Fresh"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"Fresh"_s); }, 30000));
        QTest::keyClick(keys, Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state("Bold"); }, 30000));
        const int before = paragraphs();
        QTest::keyClick(keys, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return paragraphs() > before; }, 30000)) << editor->Text().toStdString();
        auto& format = *editor->Toolbars().at(1);
        ASSERT_TRUE(format.click(&format.item(u"Ulist"_s)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return state("InsertUnorderedList"); }, 30000));
        QTest::keyClicks(keys, u"rye loaves"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"rye loaves"_s); }, 30000))
            << editor->Text().toStdString();
        const QString text = editor->Text();
        EXPECT_TRUE(text.contains(u"<B>Fresh</B>"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(u"<LI>rye loaves</LI>"_s))) << text.toStdString();
        EXPECT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }
    WXN8_PlanData::PlanData saved;
    ASSERT_TRUE(saved.OpenPlan(plan));
    const QString text = saved.Data()->Topics()->Item(programtest::kSampleMission)->Text();
    EXPECT_TRUE(text.contains(QRegularExpression(u"<B>\\s*Fresh\\s*</B>"_s, QRegularExpression::CaseInsensitiveOption)))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QRegularExpression(u"<LI[^>]*>\\s*rye loaves\\s*</LI>"_s, QRegularExpression::CaseInsensitiveOption)))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoldEnded, testing::ValuesIn(kKinds), testsupport::CaseName{});

/** The ids of the plan document's messages, answered OK, from now on. */
void recordMessages(QStringList& said)
{
    WXN8_Document::DocumentHooks::current().message = [&said](const WXN8_Document::MessageRequest& request) {
        said << request.id;
        return WXN8_Document::MessageAnswer::Ok;
    };
}

// A document written by another word processor (a title, three headings with their paragraphs, a small table) holds
// no plan: opening it says so and what becomes of its text, the outline starts empty, and a topic added goes in after
// the text, which a save keeps as it was.
TEST(DocumentWrittenElsewhere, SaysItHoldsNoPlanAndKeepsItsTextBeforeWhatIsAdded)
{
    ASSERT_TRUE(kOptionsEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerSampleEdition();
    const QString document = machine.path("work") + u"/riverside.docx"_s;
    ASSERT_TRUE(shelltest::ShellMachine::copyWritable(
        testsupport::fixture(u"wordplan/written-elsewhere.docx"_s), document));
    const auto textOf = [&document] {
        platform::wordproc::DocxReader reader;
        const auto read = reader.load(document);
        QStringList lines;
        for (const auto& section : read ? read->sections() : QList<platform::wordproc::Section>()) {
            for (const auto& block : section.blocks) {
                if (block.kind == platform::wordproc::Block::Kind::Paragraph && !block.paragraph.text().isEmpty())
                    lines << block.paragraph.text();
                else if (block.kind == platform::wordproc::Block::Kind::Table)
                    lines << u"(table)"_s;
            }
        }
        return lines;
    };
    const QStringList written = textOf();
    ASSERT_EQ(written.mid(0, 2), (QStringList{u"Riverside Cycle Repairs"_s, u"Our services"_s}));
    ASSERT_TRUE(written.contains(u"(table)"_s));
    {
        ItemsProgram program(machine);
        QStringList said;
        recordMessages(said);
        ASSERT_TRUE(program.open(document));
        EXPECT_EQ(said, QStringList{u"prompt_wordnoplan"_s});
        program.plan().Outline()->Refresh();
        EXPECT_EQ(program.plan().Outline()->Nodes()->Count(), 0);
        auto topic = program.plan().Data()->Topics()->Add(QString(), QString(), QString());
        ASSERT_TRUE(topic);
        topic->setTitle(u"Opening hours"_s);
        topic->setText(u"<P>Open every day but Sunday.</P>"_s);
        program.plan().Data()->Topics()->Save(topic);
        EXPECT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }
    const QStringList saved = textOf();
    EXPECT_EQ(saved.mid(0, written.size()), written) << saved.join(u'|').toStdString();
    EXPECT_EQ(saved.mid(written.size()), (QStringList{u"Opening hours"_s, u"Open every day but Sunday."_s}));
    // Opened again, it holds a plan: the topic added.
    ItemsProgram program(machine);
    QStringList said;
    recordMessages(said);
    ASSERT_TRUE(program.open(document));
    EXPECT_EQ(said, QStringList());
    EXPECT_FALSE(program.itemTitled(u"Opening hours"_s).isEmpty());
}

} // namespace
