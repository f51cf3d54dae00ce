// A plan kept in a word-processor document on either outline of its plan, in the running program: the document
// exported from a plan on its brief outline opens on that outline, reads in the plan probe, goes back to the complete
// outline with what the brief one left out, and saves as a plan file; a document whose plan part names what it does
// not keep opens on the outline its body shows and says what it corrected.
#include "PlanSetupInProgram.h"
#include "ProgramInProcess.h"

#include "../../Shell/tests/PlanEntries.h"
#include "../../Shell/tests/WordProcessorPlanPackage.h"
#include "../../Shell/tests/WordProcessorPlanSample.h"

#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineLibrary.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "Wxn8_SettingRZK/pages/ListPages.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>

#include <QtWidgets/QCheckBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const bool kWordDocOutlinesEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kObjectives = u"10000000000000000000000000000110"_s;

struct BriefSample
{
    const char* name;
    const char* sample;
};
using testsupport::PrintTo;

const BriefSample kBriefSamples[] = {{"Bakery", "HarbourStreetBakery"}, {"Garden", "GreenLaneGardenServices"}};

/** The program with its messages of the plan document recorded as "id: text", each answered OK or Yes. */
struct RecordingProgram : programtest::ProgramInProcess
{
    explicit RecordingProgram(shelltest::ShellMachine& machine) : ProgramInProcess(machine)
    {
        WXN8_Document::DocumentHooks::current().message = [this](const WXN8_Document::MessageRequest& request) {
            told << request.id + u": "_s + request.text;
            return request.buttons == WXN8_Document::MessageRequest::Buttons::YesNo ? WXN8_Document::MessageAnswer::Yes
                                                                                      : WXN8_Document::MessageAnswer::Ok;
        };
    }
    /** The ids of the outlines the plan offers, in order. */
    QStringList outlines() const
    {
        QStringList ids;
        const auto collection = app->Document()->Plandata()->outlineCollection();
        for (qint32 i = 1; collection && i <= collection->Count(); ++i)
            ids << collection->ItemByIndex(i)->ID();
        return ids;
    }
    QStringList told;
};

/** The plan probe's outline of a file: one line a node ("level, number, type, id, title"); its exit code first. */
QStringList probedOutline(const QString& file)
{
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), {u"outline"_s, file});
    if (!tool.waitForFinished(60000))
        return {u"(no answer)"_s};
    QStringList lines{QString::number(tool.exitCode())};
    lines << QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines;
}

class BriefDocument : public testing::TestWithParam<BriefSample>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kWordDocOutlinesEnginePrepared);
        machine.extraEnvironment << qMakePair(u"LC_ALL"_s, u"en_US.UTF-8"_s);
        machine.registerSampleEdition();
        planFile = machine.copySample(QString::fromLatin1(GetParam().sample));
        ASSERT_FALSE(planFile.isEmpty());
    }
    /** The plan opened, switched to the outline `id` in Plan Setup, saved. */
    void chooseAndSave(const QString& plan, const QString& id)
    {
        RecordingProgram program(machine);
        ASSERT_TRUE(program.open(plan)) << program.told.join(u'|').toStdString();
        EXPECT_TRUE(programtest::chooseOutline(program, id)) << plan.toStdString();
        EXPECT_EQ(program.app->Document()->Plandata()->Outline()->ID(), id);
        EXPECT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }

    shelltest::ShellMachine machine;
    QString planFile;
};

} // namespace

// The plan file switched to the brief outline and exported as a document: the document opens on the brief outline
// with what its plan file shows, reads in the plan probe and saves as a plan file that shows the same; switched back
// to the complete outline, it shows what the plan file switched back shows, Objectives and its text too.
TEST_P(BriefDocument, ExportedFromABriefPlanOpensOnItAndGoesBackToTheCompleteOutline)
{
    chooseAndSave(planFile, u"brief"_s);
    if (HasFatalFailure())
        return;
    const QString document = machine.path("work") + u"/brief.docx"_s;
    const shelltest::RunResult run = machine.run(
        {u"/id=SBP"_s, planFile}, u"doc|"_s + document, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QList<shelltest::PlanEntry> brief = shelltest::planEntries(planFile);
    ASSERT_GT(brief.size(), 10);

    const QStringList probed = probedOutline(document);
    ASSERT_FALSE(probed.isEmpty());
    EXPECT_EQ(probed.first(), u"0"_s) << probed.join(u'\n').toStdString();
    EXPECT_EQ(probed.size() - 1, brief.size()) << probed.join(u'\n').toStdString();
    EXPECT_TRUE(probed.filter(kObjectives).isEmpty()) << "Objectives stays out of the brief outline";

    const QString converted = machine.path("work") + u"/converted.sbp"_s;
    {
        RecordingProgram program(machine);
        ASSERT_TRUE(program.open(document)) << program.told.join(u'|').toStdString();
        EXPECT_EQ(program.app->Document()->Plandata()->Outline()->ID(), u"brief"_s);
        EXPECT_EQ(program.outlines(), (QStringList{u"main"_s, u"brief"_s}));
        EXPECT_TRUE(program.told.filter(u"prompt_planrepaired"_s).isEmpty()) << program.told.join(u'|').toStdString();
        EXPECT_TRUE(program.app->SavePlan(converted, true));
        program.app->ClosePlan();
    }
    shelltest::expectSameEntries(brief, shelltest::planEntries(document), "the document exported");
    shelltest::expectSameEntries(brief, shelltest::planEntries(converted), "the document saved as a plan file");

    chooseAndSave(planFile, u"main"_s);
    chooseAndSave(document, u"main"_s);
    const QList<shelltest::PlanEntry> complete = shelltest::planEntries(planFile);
    const auto objectives = std::find_if(complete.cbegin(), complete.cend(), [](const shelltest::PlanEntry& entry) {
        return entry.id == kObjectives;
    });
    ASSERT_NE(objectives, complete.cend());
    EXPECT_FALSE(objectives->text.isEmpty());
    shelltest::expectSameEntries(complete, shelltest::planEntries(document), "the document back on its complete outline");
}

INSTANTIATE_TEST_SUITE_P(Samples, BriefDocument, testing::ValuesIn(kBriefSamples), testsupport::CaseName{});

namespace {

/** A plan part that the document's own program would not have written, made from the part of an exported one. */
struct PartCase
{
    const char* name;
    const char* sample;
    std::function<QByteArray(QByteArray)> change;
    /** What the opening says it corrected; empty when it says nothing. */
    QString told;
    /** The outline the document opens on, and those it offers. */
    QString shown;
    QStringList offered;
};

QByteArray settingValue(QByteArray part, const QByteArray& id, const QByteArray& value)
{
    const QByteArray setting = "<setting id=\"" + id + "\">";
    const qsizetype at = part.indexOf(setting);
    const qsizetype open = part.indexOf("<value>", at);
    const qsizetype close = part.indexOf("</value>", open);
    if (at < 0 || open < 0 || close < 0)
        return QByteArray();
    return part.replace(open + 7, close - open - 7, value);
}

/** The part as an earlier release wrote it: no outlines, no items left out. */
QByteArray withoutOutlines(QByteArray part)
{
    QString text = QString::fromUtf8(part);
    text.remove(QRegularExpression(u"<outlines\\b.*</outlines>"_s, QRegularExpression::DotMatchesEverythingOption));
    text.remove(QRegularExpression(u"<leftout\\b.*</leftout>"_s, QRegularExpression::DotMatchesEverythingOption));
    return text.toUtf8();
}

const PartCase kParts[] = {
    {"NamingAnOutlineTheDocumentDoesNotKeep",
     "HarbourStreetBakery",
     [](QByteArray part) { return settingValue(part, "OutlineType", "investors"); },
     u"\"investors\""_s,
     u"main"_s,
     {u"main"_s, u"brief"_s}},
    {"KeepingALeftOutItemThatIsNoPlanItem",
     "GreenLaneGardenServices",
     [](QByteArray part) { return part.replace("<leftout>", "<leftout><script id=\"1\">run()</script>"); },
     u"(script 1)"_s,
     u"main"_s,
     {u"main"_s, u"brief"_s}},
    // As the export of an earlier release from a brief plan, which crashed the program at every open.
    {"OfAnEarlierReleaseOnTheBriefOutline",
     "HarbourStreetBakery",
     [](QByteArray part) { return withoutOutlines(settingValue(part, "OutlineType", "brief")); },
     QString(),
     u"brief"_s,
     {u"main"_s, u"brief"_s}},
};

class UnexpectedPlanPart : public testing::TestWithParam<PartCase>
{
};

} // namespace

// The document opens on the outline its body shows, offers the outlines it keeps (those of its edition when it kept
// none) and says in one message what of its part it could not take.
TEST_P(UnexpectedPlanPart, OpensOnTheOutlineItShowsAndSaysWhatItCorrected)
{
    ASSERT_TRUE(kWordDocOutlinesEnginePrepared);
    shelltest::ShellMachine machine;
    machine.extraEnvironment << qMakePair(u"LC_ALL"_s, u"en_US.UTF-8"_s);
    const QString sample = QString::fromLatin1(GetParam().sample);
    QString document;
    if (GetParam().shown == u"brief"_s) {
        machine.registerSampleEdition();
        const QString plan = machine.copySample(sample);
        RecordingProgram program(machine);
        ASSERT_TRUE(program.open(plan));
        ASSERT_TRUE(programtest::chooseOutline(program, u"brief"_s));
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
        document = machine.path("work") + u"/plan.docx"_s;
        const shelltest::RunResult run = machine.run(
            {u"/id=SBP"_s, plan}, u"doc|"_s + document, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    } else {
        document = shelltest::exportedWordProcessorPlan(machine, sample, u"plan.docx"_s);
    }
    ASSERT_FALSE(document.isEmpty());
    const QByteArray part = GetParam().change(shelltest::planPart(document));
    ASSERT_FALSE(part.isEmpty());
    ASSERT_TRUE(shelltest::setPlanPart(document, part));

    RecordingProgram program(machine);
    ASSERT_TRUE(program.open(document)) << program.told.join(u'|').toStdString();
    EXPECT_EQ(program.app->Document()->Plandata()->Outline()->ID(), GetParam().shown);
    EXPECT_EQ(program.outlines(), GetParam().offered);
    const QStringList repaired = program.told.filter(u"prompt_planrepaired"_s);
    if (GetParam().told.isEmpty()) {
        EXPECT_TRUE(repaired.isEmpty()) << program.told.join(u'|').toStdString();
    } else {
        ASSERT_EQ(repaired.size(), 1) << program.told.join(u'|').toStdString();
        EXPECT_TRUE(repaired.first().contains(GetParam().told)) << repaired.first().toStdString();
    }
    // The shown outline is the body's: what the plan file on that outline shows.
    EXPECT_TRUE(program.app->SavePlan(QString(), true));
    program.app->ClosePlan();
    EXPECT_GT(shelltest::planEntries(document).size(), 10);
}

INSTANTIATE_TEST_SUITE_P(Parts, UnexpectedPlanPart, testing::ValuesIn(kParts), testsupport::CaseName{});

// A document in the enhanced (markup) form keeps nothing outside its outline: Remove on a topic that came with the
// plan says why it cannot take it out and leaves it, where it asked before and did nothing; a plan setting naming an
// outline the document does not keep goes back to the one it shows, so that no choice shows that outline as taken.
TEST(MarkupDocument, SaysWhyItCannotTakeATopicOutAndKeepsToItsOutline)
{
    ASSERT_TRUE(kWordDocOutlinesEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerSampleEdition();
    const QString document = machine.sampleWordProcessorPlan({u"--publish"_s, u"--markup"_s}, u"markup.docx"_s);
    ASSERT_FALSE(document.isEmpty());
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(document));
    QStringList told;
    QStringList asked;
    WXN8_Outline::OutlineLibrary::setTeller([&](const QString& message, const QString&) { told << message; });
    WXN8_Outline::OutlineLibrary::setYesNoAsker([&](const QString& prompt, const QString&) {
        asked << prompt;
        return true;
    });
    const auto hooksAfter = qScopeGuard([] {
        WXN8_Outline::OutlineLibrary::setTeller({});
        WXN8_Outline::OutlineLibrary::setYesNoAsker({});
    });
    RecordingProgram program(machine);
    ASSERT_TRUE(program.open(document)) << program.told.join(u'|').toStdString();
    WXN8_PlanData::PlanData& plan = *program.app->Document()->Plandata();
    const QString keys = u"10000000000000000000000000000130"_s;
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
    ASSERT_NE(pane, nullptr);
    pane->setNavigationMode(1);
    pane->planOutline()->superOutline()->outline()->setSelectedItem(keys);
    pane->planOutline()->superOutline()->RemoveItem();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(u"Keys to Success"_s)) << told.first().toStdString();
    plan.Outline()->Refresh();
    EXPECT_TRUE(plan.Outline()->Nodes()->Item(keys)) << "the topic stays in the outline";

    EXPECT_EQ(program.outlines(), QStringList{u"main"_s});
    plan.Data()->PlanSettings()->Add(u"OutlineType"_s, u"brief"_s);
    EXPECT_EQ(plan.Outline()->ID(), u"main"_s);
    EXPECT_EQ(plan.Data()->PlanSettings()->Item(u"OutlineType"_s)->Value().toString(), u"main"_s);
    program.app->ClosePlan();
}

// Plan Setup's Additional sections on a new plan of the edition, as a plan file and as the document File, Export
// writes of it: both offer the same sections (those the plan holds outside its outline, which the document keeps in
// its plan part), and ticked, both place them alike.
TEST(AdditionalSections, AreOfferedAndPlacedInADocumentAsInAPlanFile)
{
    ASSERT_TRUE(kWordDocOutlinesEnginePrepared);
    shelltest::ShellMachine machine;
    machine.extraEnvironment << qMakePair(u"LC_ALL"_s, u"en_US.UTF-8"_s);
    machine.registerSampleEdition();
    const QString planFile = machine.copySamplePlan(u"new.sbp"_s);
    ASSERT_FALSE(planFile.isEmpty());
    const QString document = machine.path("work") + u"/new.docx"_s;
    const shelltest::RunResult run = machine.run(
        {u"/id=SBP"_s, planFile}, u"doc|"_s + document, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(QFile::exists(document)) << run.errors.toStdString();

    QList<int> offered;
    for (const QString& plan : {planFile, document}) {
        RecordingProgram program(machine);
        ASSERT_TRUE(program.open(plan)) << program.told.join(u'|').toStdString();
        QStringList told;
        programtest::answerSetupBoxes(told);
        offered << -1;
        programtest::answerPlanSetup(program, [&](const QString& id, QWidget* page) {
            auto* sections = qobject_cast<Wxn8_SettingRZK::AddSectionsPage*>(page);
            if (id != u"stepSetAddSettings1"_s || !sections)
                return;
            offered.last() = sections->rowCount();
            for (int row = 1; row <= sections->rowCount(); ++row)
                sections->box(row)->setChecked(true);
        });
        Wxn8_SettingRZK::SetupHooks::setQuestion({});
        EXPECT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }
    ASSERT_EQ(offered.size(), 2);
    EXPECT_GT(offered.first(), 0) << "the edition's plan offers sections";
    EXPECT_EQ(offered.last(), offered.first());
    const QList<shelltest::PlanEntry> expected = shelltest::planEntries(planFile);
    const auto holds = [](const QList<shelltest::PlanEntry>& entries, const QString& id) {
        return std::any_of(entries.cbegin(), entries.cend(), [&](const auto& entry) { return entry.id == id; });
    };
    EXPECT_TRUE(holds(expected, u"10000000000000000000000000000550"_s)) << "Risks and Contingencies placed";
    shelltest::expectSameEntries(expected, shelltest::planEntries(document), "the document with its sections");
}
