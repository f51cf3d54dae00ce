// A job run by Go against a recording print engine: what each target asks of the engine, in order, the progress
// it reports, and how cancels, early exits and failures end it.
#include "PublishTestSupport.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"

#include "platform/sheet/grid/GridWidget.h"
#include "common/ResourcesGlobal.h"
#include "testsupport/CaseNames.h"

using namespace publishtest;
using namespace Qt::StringLiterals;
using namespace WXN8_App::Publish;

namespace {

// Ids of outline items in the plan that RecordedJob opens. The tests look the items up with Item()
// and hand them to Go as nodes rather than as texts.
const QString kPublishJobToc = u"40000000000000000000000000000003"_s;
const QString kPublishJobStartup = u"20000000000000000000000000000100"_s;

// Texts only would be a contents-only job of the whole plan: the instruction makes them the job.
const QString kPublishJobLandscape = u"<instruction action=\"landscape\"/>"_s;
// What the three items passed to Go for each target come to: the instruction turns the page, the
// text with a tag goes out as HTML and the bare text as a paragraph. A change to those items has
// to be matched here.
const QStringList kBody{u"Orientation 1"_s, u"PrintHTML <p>One</p>"_s, u"PrintParagraph Two"_s};
// Page set-up calls shared by all targets. They follow the device, and the printer values where
// there are any, and come before ShowModal or the first body item.
const QStringList kPageSetUp{
    u"DocPrintSettings"_s, u"DocTablePrintSettings"_s, u"Execute papersize 12240"_s, u"StartDoc"_s};
// Expected only in the cases that end up with a named device, straight after the Device call. A
// preview with a printer gets them too, so the device decides and not the document type.
const QStringList kPrinterValues{u"Execute setcopies 1"_s,
                                 u"Execute setfirstpagenumber 1"_s,
                                 u"Execute setuseprintrange False"_s,
                                 u"Execute setprintrangefrom -1"_s,
                                 u"Execute setprintrangeto -1"_s};

// One run of Go and the full list of engine calls it must cause. An empty printer means that no
// device is chosen beforehand, which for pdtPrinter brings up the printer set-up.
struct TargetCase
{
    const char* name;
    qint32 docType;
    QString exportFile;
    // Passed as the last argument of Go. The silent export has no ShowModal between the page
    // set-up and the body, while the other file export has.
    bool silent;
    QString printer;
    QStringList calls;
};
using testsupport::PrintTo;

// The lists are joined from the constants above while the program's statics are set up, so the
// table has to stay below them. Init starts with 1 for previews and files and with 0 for the two
// printer cases. In the set-up case the dialog comes before Init, and the device named afterwards
// is the one chosen there, since the case itself gives none.
const TargetCase kTargets[] = {
    {"Preview",
     pdtPreview,
     QString(),
     false,
     QString(),
     QStringList{u"Init 1||0"_s, u"AbortWindow 1"_s, u"Device "_s} + kPageSetUp + QStringList{u"ShowModal"_s} + kBody +
         QStringList{u"EndDoc"_s}},
    {"PdfThroughTheWaitWindow",
     pdtPDF,
     u"/plans/plan.pdf"_s,
     false,
     QString(),
     QStringList{u"Init 1|/plans/plan.pdf|6"_s, u"AbortWindow 0"_s, u"Device "_s} + kPageSetUp +
         QStringList{u"ShowModal"_s} + kBody + QStringList{u"EndDoc"_s}},
    {"SilentRtf",
     pdtRTF,
     u"/plans/plan.rtf"_s,
     true,
     QString(),
     QStringList{u"Init 1|/plans/plan.rtf|4"_s, u"AbortWindow 0"_s, u"Device "_s} + kPageSetUp + kBody +
         QStringList{u"EndDoc"_s}},
    {"PrinterChosenBefore",
     pdtPrinter,
     QString(),
     false,
     u"Office Laser"_s,
     QStringList{u"Init 0||0"_s, u"AbortWindow 1"_s, u"Device Office Laser"_s} + kPrinterValues + kPageSetUp + kBody +
         QStringList{u"EndDoc"_s}},
    {"PrinterChosenInTheSetUp",
     pdtPrinter,
     QString(),
     false,
     QString(),
     QStringList{u"Execute papersize 12240"_s,
                 u"ShowPrinterSetup"_s,
                 u"Execute papersize"_s,
                 u"Init 0||0"_s,
                 u"AbortWindow 1"_s,
                 u"Device Office Laser"_s} +
         kPrinterValues + kPageSetUp + kBody + QStringList{u"EndDoc"_s}},
    {"PreviewWithAPrinter",
     pdtPreview,
     QString(),
     false,
     u"Office Laser"_s,
     QStringList{u"Init 1||0"_s, u"AbortWindow 1"_s, u"Device Office Laser"_s} + kPrinterValues + kPageSetUp +
         QStringList{u"ShowModal"_s} + kBody + QStringList{u"EndDoc"_s}},
};

class Targets : public testing::TestWithParam<TargetCase>
{
};

TEST_P(Targets, DriveTheEngineInTheirOrder)
{
    const TargetCase& c = GetParam();
    RecordedJob job;
    ASSERT_TRUE(job.plan.opened);
    // Has to come before Go, which settles by the device whether to ask for a printer first.
    job.job.setPrinterDevice(c.printer);
    int done = 0;
    QObject::connect(&job.job, &WXN8_App::IPublisher::Done, [&done] { ++done; });
    job.job.Go(QVariantList{kPublishJobLandscape, u"<p>One</p>"_s, u"Two"_s},
               c.docType,
               c.exportFile,
               com::Missing(),
               c.silent);
    // Whole lists are compared, so an extra, missing or moved call fails the case as well.
    EXPECT_EQ(job.calls(), c.calls);
    // Three items give 100/3, 200/3 and 300/3 with the fraction dropped: 33, 66, 100. Two reports
    // of -1 follow the walk. The figures are the same for each target, as they depend on the items
    // alone.
    EXPECT_EQ(job.progress, (QList<qint16>{33, 66, 100, -1, -1}));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(job.prompts.messages.isEmpty()) << job.prompts.messages.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Go, Targets, testing::ValuesIn(kTargets), testsupport::CaseName{});

TEST(PublishJob, ACancelledPrinterSetUpPrintsNothingAndSaysNothing)
{
    RecordedJob job;
    QObject::connect(&job.job, &WXN8_App::IPublisher::Done, [] { ADD_FAILURE() << "no document was started"; });
    // Replaces the engine factory with one whose engine refuses the printer set-up. The engine is
    // also put into job.engines, so that its calls can be read after Go has returned.
    WXN8_App::Publish::PublishWrapper::setPrintExportFactory([&job] {
        auto made = std::make_shared<RecordingPrintExport>();
        made->printerSetupAccepted = false;
        job.engines.push_back(made);
        return made;
    });
    job.job.Go(QVariantList{kPublishJobLandscape, u"Two"_s}, pdtPrinter);
    // The record stops at the dialog: there is no Init, nor the second papersize call that follows
    // an accepted set-up.
    EXPECT_EQ(job.calls(), (QStringList{u"Execute papersize 12240"_s, u"ShowPrinterSetup"_s}));
    EXPECT_TRUE(job.prompts.messages.isEmpty());
    EXPECT_TRUE(job.job.PrinterDevice().isEmpty());
}

// Although the target is a printer and its device is known, the engine is started as for a
// preview, with Init 1 and a ShowModal. Compare the PrinterChosenBefore case, which starts with
// Init 0 and shows no window.
TEST(PublishJob, APrinterJobWithARangeIsLaidOutInAPreviewPassFirst)
{
    RecordedJob job;
    job.job.setPrinterDevice(u"Office Laser"_s);
    QVariant contents = QVariantList{
        com::fromObject(std::static_pointer_cast<QObject>(job.plan.plan.Outline()->Nodes()->Item(kPublishJobToc)))};
    job.job.Go(contents, pdtPrinter);
    const QStringList calls = job.calls();
    ASSERT_GE(calls.size(), 4);
    // Order is checked for the first four calls only: the contents setting has to reach the engine
    // before Init, and the prepass setting after it. Of the later calls only ShowModal is looked
    // for.
    EXPECT_EQ(calls.mid(0, 4),
              (QStringList{u"Execute tableofcontentsonly True"_s,
                           u"Init 1||0"_s,
                           u"AbortWindow 0"_s,
                           u"Execute prepassandprint True"_s}));
    EXPECT_TRUE(calls.contains(u"ShowModal"_s));
    EXPECT_TRUE(job.job.UseTOC);
    EXPECT_TRUE(job.job.job().TOCOnly) << "a contents-only job is built from the whole outline";
    EXPECT_TRUE(job.job.job().ItemSetIsOutline);
}

struct ProgressCase
{
    const char* name;
    // Counts the leading instruction as well, so 1 means a job of the instruction alone.
    qsizetype items;
    QList<qint16> progress;
};

// Item i of n reports 100 * i / n rounded down, not to the nearest: with seven items the sixth
// gives 600 / 7 = 85.7, reported as 85.
const ProgressCase kProgress[] = {
    {"One", 1, {100, -1, -1}},
    {"Two", 2, {50, 100, -1, -1}},
    {"Three", 3, {33, 66, 100, -1, -1}},
    {"Seven", 7, {14, 28, 42, 57, 71, 85, 100, -1, -1}},
};

class Progress : public testing::TestWithParam<ProgressCase>
{
};

TEST_P(Progress, CountsTheItemsWalked)
{
    RecordedJob job;
    QVariantList items{kPublishJobLandscape};
    // Starts at 1 because the instruction already is the first item: for three items it adds "Item
    // 1" and "Item 2".
    for (qsizetype i = 1; i < GetParam().items; ++i)
        items << u"Item %1"_s.arg(i);
    job.job.Go(items, pdtPreview);
    EXPECT_EQ(job.progress, GetParam().progress);
}

INSTANTIATE_TEST_SUITE_P(Walk, Progress, testing::ValuesIn(kProgress), testsupport::CaseName{});

// The contents may be a bare string instead of a list. It counts as one item, so the first report
// is already 100, and a tag in capitals still makes it HTML.
TEST(PublishJob, ASingleTextPrintsAndReportsItsEnd)
{
    RecordedJob job;
    job.job.Go(u"<P>Only</P>"_s, pdtPreview);
    EXPECT_TRUE(job.calls().contains(u"PrintHTML <P>Only</P>"_s));
    EXPECT_EQ(job.progress, (QList<qint16>{100, -1, -1}));
}

TEST(PublishJob, ACancelFromTheEngineStopsTheWalkAndDropsTheDocument)
{
    RecordedJob job;
    int done = 0;
    QObject::connect(&job.job, &WXN8_App::IPublisher::Done, [&done] { ++done; });
    // With three items, 33 is the report for the first one, so the cancel arrives from inside Go
    // while the walk is under way. By then the engine exists, which is what makes engines.back()
    // usable here.
    QObject::connect(&job.job, &WXN8_App::IPublisher::ProgressBarChange, [&job](qint16 percent, const QString&) {
        if (percent == 33)
            emit job.engines.back()->Error(0);
    });
    job.job.Go(QVariantList{u"First"_s, kPublishJobLandscape, u"Second"_s}, pdtPreview);
    const QStringList calls = job.calls();
    EXPECT_TRUE(calls.contains(u"PrintParagraph First"_s));
    EXPECT_FALSE(calls.contains(u"PrintParagraph Second"_s));
    // CancelDoc takes the place of EndDoc. Done is still raised once, unlike after a cancelled
    // printer set-up, because here a document had been started.
    EXPECT_EQ(calls.last(), u"CancelDoc"_s);
    EXPECT_FALSE(calls.contains(u"EndDoc"_s));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(job.prompts.messages.isEmpty()) << "a cancel is no failure";
}

TEST(PublishJob, AnEarlyExitStopsTheWalkAndOtherNoticesReachTheHolder)
{
    RecordedJob job;
    QStringList clicks;
    QObject::connect(
        &job.job, &WXN8_App::IPublisher::ButtonClick, [&clicks](const QString& id, bool&) { clicks << id; });
    QObject::connect(&job.job, &WXN8_App::IPublisher::ProgressBarChange, [&job](qint16 percent, const QString&) {
        if (percent == 33) {
            // Sent before the early exit, while the walk is still going on, so that both kinds of
            // notice are tried in one run.
            emit job.engines.back()->NotifyEvent(u"help_preview"_s);
            emit job.engines.back()->NotifyEvent(u"earlyexit"_s);
        }
    });
    job.job.Go(QVariantList{u"First"_s, kPublishJobLandscape, u"Second"_s}, pdtPreview);
    // The exact list shows that the job keeps earlyexit to itself and passes on only the other
    // notice, under its own id.
    EXPECT_EQ(clicks, QStringList{u"help_preview"_s});
    EXPECT_FALSE(job.calls().contains(u"PrintParagraph Second"_s));
}

TEST(PublishJob, InstructionTextsChangeThePageAndPrintNothing)
{
    RecordedJob job;
    // The first four are taken as instructions; where an action names both orientations, portrait
    // wins and one call is made. The last two, with the tag in capitals and with an unquoted
    // value, are not recognised and are printed as ordinary paragraphs.
    job.job.Go(QVariantList{u"<instruction action=\"landscape\"/>"_s,
                            u"<instruction action=\"portrait landscape\"/>"_s,
                            u"<instruction action=\"newpage\"/>"_s,
                            u"<instruction pageheader=\"|Smith &amp; Sons|\"/>"_s,
                            u"<INSTRUCTION action=\"landscape\"/>"_s,
                            u"<instruction style=header1/>"_s},
               pdtPreview);
    const QStringList calls = job.calls();
    // The body begins right after ShowModal. Seven calls are compared: one for each of the six
    // texts, then EndDoc. Without a ShowModal indexOf gives -1, first becomes 0 and the comparison
    // fails on the set-up calls.
    const qsizetype first = calls.indexOf(u"ShowModal"_s) + 1;
    EXPECT_EQ(calls.mid(first, 7),
              (QStringList{u"Orientation 1"_s,
                           u"Orientation 0"_s,
                           u"NewPage"_s,
                           u"ApplyPrintSettings"_s,
                           u"PrintParagraph <INSTRUCTION action=\"landscape\"/>"_s,
                           u"PrintParagraph <instruction style=header1/>"_s,
                           u"EndDoc"_s}));
    // The header keeps its entity as written; it is not decoded on the way to the print settings.
    EXPECT_EQ(job.engines.back()->DocPrintSettings()->Header(), u"|Smith &amp; Sons|"_s);
}

TEST(PublishJob, ATableFittedToThePageGoesToTheTableEditorWithoutAnEngine)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    ASSERT_TRUE(bound.bound);
    bound.editor.Display(kPublishJobStartup);
    QList<bool> previews;
    QList<platform::sheet::grid::PrintSettings> settings;
    // Takes the place of the table editor's printing and notes, for each call, the preview flag
    // and the grid's settings as they stand at that moment. The two lists therefore grow together.
    WXN8_Workbook::EditorHooks::current().printer = [&](platform::sheet::grid::GridWidget& grid, bool preview) {
        previews << preview;
        settings << grid.printSettings();
    };
    // Gives the job the workbook that holds the table; it has to be done before Go.
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    job.job.Go(QVariantList{u"<instruction action=\"fittopage\"/>"_s,
                            com::fromObject(std::static_pointer_cast<QObject>(
                                job.plan.plan.Outline()->Nodes()->Item(kPublishJobStartup)))},
               pdtPreview);
    // No engine was ever made, so the fitted table bypassed the print engine altogether.
    EXPECT_TRUE(job.engines.empty());
    // An assertion that ends the test, because settings[0] is read next and needs that one call to
    // have happened.
    ASSERT_EQ(previews, QList<bool>{true}) << "the table editor previewed the table once";
    EXPECT_TRUE(settings[0].fitToPages);
    EXPECT_EQ(std::tuple(settings[0].pagesAcross, settings[0].pagesDown), std::tuple(1, 1));
}

struct ConversionCase
{
    const char* name;
    qint32 docType;
    const char* file;
};

// Made from the publish XML the job writes first.
const ConversionCase kConversions[] = {
    {"WordProcessor", pdtWord, "out.docx"},
    {"Presentation", pdtPowerPoint, "out.pptx"},
};

class Conversion : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(Conversion, WritesTheTargetFromTheJobsPublishXml)
{
    RecordedJob job;
    const QString target = job.plan.dir.filePath(QString::fromLatin1(GetParam().file));
    job.job.Go(
        com::fromObject(std::static_pointer_cast<QObject>(job.plan.plan.Outline()->Nodes()->Item(kPublishJobStartup))),
        GetParam().docType,
        target);
    EXPECT_TRUE(job.prompts.messages.isEmpty()) << job.prompts.messages.join(u' ').toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Both formats are zip packages, and a zip file starts with the letters PK. This tells a real
    // package from an empty file or plain XML without opening it.
    EXPECT_EQ(file.read(2), QByteArray("PK"));
    // The relative name is looked up in the current folder, whereas the target lies in the plan's
    // own directory.
    EXPECT_FALSE(QFile::exists(u"tmppublish.xml"_s)) << "nothing is written into the current folder";
}

INSTANTIATE_TEST_SUITE_P(Go, Conversion, testing::ValuesIn(kConversions), testsupport::CaseName{});

TEST(PublishJob, TheEnhancedWordExportCarriesThePlanAsMarkup)
{
    RecordedJob job;
    const QString target = job.plan.dir.filePath(u"out.xml"_s);
    const QString summary = u"10000000000000000000000000000100"_s;
    job.job.Go(com::fromObject(std::static_pointer_cast<QObject>(job.plan.plan.Outline()->Nodes()->Item(summary))),
               pdtWordXML,
               target);
    EXPECT_TRUE(job.prompts.messages.isEmpty()) << job.prompts.messages.join(u' ').toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    // The common start of each element's markup, up to the opening quote of its name. The loop
    // adds the name and the closing quote, so "plan" cannot match a longer name that begins with
    // it. The attributes must stand in this order to be found.
    const QString element = u"w:uri=\""_s + WXN8_PlanData::WordDocHelper::PlanNamespace() + u"\" w:element=\""_s;
    for (const QString& name : {u"plan"_s, u"mainBody"_s, u"topic"_s, u"title"_s, u"body"_s})
        EXPECT_TRUE(xml.contains(element + name + u'"')) << name.toStdString();
    // The topic's outline id travels with the markup as an attribute.
    EXPECT_TRUE(xml.contains(u"<w:attr w:name=\"id\" w:val=\""_s + summary + u'"'));
}

struct LeftOutCase
{
    const char* name;
    qint32 docType;
    const char* file;
    // Whether the export is expected to raise the message about topics left out.
    bool told;
};

// The enhanced form keeps nothing outside the plan's outline: on the brief outline its export says which topics
// holding text it leaves out. The ordinary form keeps them in its plan part and says nothing.
const LeftOutCase kLeftOut[] = {
    {"EnhancedWordProcessor", pdtWordXML, "out.xml", true},
    {"WordProcessor", pdtWord, "out.docx", false},
};

class TopicsLeftOut : public testing::TestWithParam<LeftOutCase>
{
};

TEST_P(TopicsLeftOut, AreToldByTheExportThatCannotKeepThem)
{
    // The message names the topics in the program's own words.
    WXN8_App::appResources().setResourceFolder(QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/resources"));
    RecordedJob job;
    // Switches the plan to the brief outline. The check that follows makes sure the switch took
    // effect, and the refresh comes before the summary node is fetched, so the node is taken from
    // the refreshed outline.
    job.plan.plan.Data()->PlanSettings()->Add(u"OutlineType"_s, u"brief"_s);
    ASSERT_EQ(job.plan.plan.Outline()->ID(), u"brief"_s);
    job.plan.plan.Outline()->Refresh();
    const QString summary = u"10000000000000000000000000000100"_s;
    job.job.Go(com::fromObject(std::static_pointer_cast<QObject>(job.plan.plan.Outline()->Nodes()->Item(summary))),
               GetParam().docType,
               job.plan.dir.filePath(QString::fromLatin1(GetParam().file)));
    if (!GetParam().told) {
        EXPECT_TRUE(job.prompts.messages.isEmpty()) << job.prompts.messages.join(u' ').toStdString();
        return;
    }
    // messages holds the ids and texts the wording shown. The check ends the test on a mismatch,
    // before texts.first() is read, which needs a list that is not empty.
    ASSERT_EQ(job.prompts.messages, QStringList{u"publish_topicsleftout"_s});
    for (const QString& title : {u"Objectives"_s, u"Keys to Success"_s})
        EXPECT_TRUE(job.prompts.texts.first().contains(title)) << job.prompts.texts.first().toStdString();
    EXPECT_FALSE(job.prompts.texts.first().contains(u"Executive Summary"_s)) << "the brief outline shows it";
}

INSTANTIATE_TEST_SUITE_P(Forms, TopicsLeftOut, testing::ValuesIn(kLeftOut), testsupport::CaseName{});

TEST(PublishJob, AFailingEngineIsReportedOnceAndLetGo)
{
    RecordedJob job;
    // The factory yields a null engine, so the job fails before it can make any call on one.
    WXN8_App::Publish::PublishWrapper::setPrintExportFactory([] { return nullptr; });
    job.job.Go(QVariantList{kPublishJobLandscape}, pdtPreview);
    // Exactly one message: a second report of the same failure would break the comparison. A
    // cancel, by contrast, leaves this list empty.
    EXPECT_EQ(job.prompts.messages, QStringList{u"publish_failed"_s});
}

} // namespace
