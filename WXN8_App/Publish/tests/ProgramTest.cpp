// The publishing job in the running program, offscreen: Print Preview of the whole plan, a PDF of it, the File
// menu's Print through the print dialog, the outline's Print and the "print" action all reach the publishing object
// the program installs.
#include "ProgramExportChecks.h"
#include "PublishTestSupport.h"
#include "RtfFileChecks.h"

#include "WXN8_App/Shell/tests/ShellMachine.h"
#include "WXN8_Workbook/tests/ExportedBookChecks.h"

#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "platform/sheet/io/BookModel.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/WordDocument.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"
#include "testsupport/SlideShapes.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinterInfo>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

const QString kProgramObjectives = u"10000000000000000000000000000110"_s;
const QString kProgramOrgChart = u"50000000000000000000000000000100"_s;

/** The sample plan opened in the running program with `actions` and prompts given `answers`; pictures of its
 *  windows go to `pictures`. */
RunResult runWithSamplePlan(ShellMachine& machine,
                            const QString& actions,
                            const QString& pictures = u"program"_s,
                            const QString& answers = QString())
{
    machine.registerSampleEdition();
    machine.screenshots = testsupport::built(u"WXN8_App/Publish/tests/"_s + pictures);
    QDir().mkpath(machine.screenshots);
    QFile::remove(machine.screenshots + u"/frmPrintExport.png"_s);
    const QString plan = machine.path("work") + u"/bakery.sbp"_s;
    publishtest::copySamplePlan(machine.sampleEdition(), plan);
    return machine.run({u"/id=SBP"_s, plan}, answers, u"<actions>"_s + actions + u"</actions>"_s);
}

/** The sample plan opened in the running program and exported through File, Export, the wizard answered with
 *  `answers` (a format and the file to write, "pdf" or "cancel"). */
RunResult exportSamplePlan(ShellMachine& machine, const QString& answers)
{
    return runWithSamplePlan(machine, u"<a type=\"invoke\">File_Export</a>"_s, u"program"_s, answers);
}

/** The lines of a run's standard error that tell of a table step the print engine skipped. */
QStringList skippedTableSteps(const RunResult& run)
{
    QStringList lines;
    for (const QString& line : run.errors.split(u'\n')) {
        if (line.contains(u"table step was skipped"_s))
            lines << line;
    }
    return lines;
}

/** The text of one page of a PDF file (every page for 0) as pdftotext lays it out; empty without the tool. */
QString pdfPageText(const QString& pdf, int page)
{
    QStringList arguments{u"-layout"_s, pdf, u"-"_s};
    if (page > 0)
        arguments = QStringList{u"-f"_s, QString::number(page), u"-l"_s, QString::number(page)} + arguments;
    QProcess tool;
    tool.start(u"pdftotext"_s, arguments);
    if (!tool.waitForFinished(60000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST(RunningProgram, PrintPreviewShowsTheWholePlan)
{
    ShellMachine machine;
    const RunResult run = runWithSamplePlan(machine, u"<a type=\"invoke\">File_PrintPreview</a>"_s, u"preview"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"window frmPrintExport"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt publish"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"step was skipped"_s)) << run.errors.toStdString();
    EXPECT_TRUE(QFile::exists(testsupport::built(u"WXN8_App/Publish/tests/preview/frmPrintExport.png"_s)));
}

TEST(RunningProgram, ThePublishingObjectWritesTheWholePlanAsPdf)
{
    ShellMachine machine;
    const QString pdf = testsupport::built(u"WXN8_App/Publish/tests/program-plan.pdf"_s);
    QFile::remove(pdf);
    // The organisation chart shown first: its host's editor draws the chart's picture.
    const RunResult run = runWithSamplePlan(machine,
                                            u"<a type=\"showitem\" id=\""_s + kProgramOrgChart +
                                                u"\"/><a type=\"script\"><![CDATA[Set job = Application.PrintObject\n"_s
                                                u"job.Go Application.Document.Plandata.Outline.Nodes, 6, \""_s +
                                                pdf + u"\"\nSet Application.PrintObject = Nothing]]></a>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt publish"_s)) << run.errors.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << run.errors.toStdString();
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_GT(file.size(), 20000);
    EXPECT_EQ(skippedTableSteps(run), QStringList());
}

TEST(RunningProgram, ANewPlanThroughPlanSetupPrintsToPdfWithNoTableStepSkippedAndItsContentsUnnumbered)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    const QString pdf = testsupport::built(u"WXN8_App/Publish/tests/program-new-plan.pdf"_s);
    QFile::remove(pdf);
    const RunResult run = machine.run({u"/id=SBP"_s},
                                      u"new,finish"_s,
                                      u"<actions><a type=\"script\"><![CDATA[Set job = Application.PrintObject\n"_s
                                      u"job.Go Application.Document.Plandata.Outline.Nodes, 6, \""_s +
                                          pdf + u"\"\nSet Application.PrintObject = Nothing]]></a></actions>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << run.errors.toStdString();
    EXPECT_EQ(skippedTableSteps(run), QStringList());
    // The contents, third after the cover and the legal page, go before the body whose pages they number.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the contents page is not read back";
    const QString contents = pdfPageText(pdf, 3);
    EXPECT_TRUE(contents.contains(u"Table of Contents"_s)) << contents.toStdString();
    EXPECT_FALSE(QRegularExpression(u"Page\\s+\\d+"_s).match(contents).hasMatch()) << contents.toStdString();
    EXPECT_TRUE(pdfPageText(pdf, 4).contains(QRegularExpression(u"Page\\s+1\\s*$"_s)));
}

// A new plan has no figures yet: its market pie prints as a line that says so, not as an empty circle.
TEST(RunningProgram, APieWithoutFiguresPrintsALineSayingSo)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the printed text is not read back";
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.copySamplePlan(u"new.sbp"_s);
    const QString pdf = machine.path("work") + u"/new.pdf"_s;
    const RunResult run =
        machine.run({u"/id=SBP"_s, plan}, u"pdf|"_s + pdf, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString text = pdfPageText(pdf, 0).simplified();
    EXPECT_TRUE(text.contains(u"Market Analysis: no figures have been entered for this chart yet."_s))
        << text.toStdString();
}

TEST(RunningProgram, TheOutlinesPrintReachesThePrintEngine)
{
    ShellMachine machine;
    const RunResult run = runWithSamplePlan(machine,
                                            u"<a type=\"showitem\" id=\""_s + kProgramObjectives +
                                                u"\"/><a type=\"invoke\">Print_CurrentItem</a>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // No printer is installed here: the engine says so, and nothing waits.
    EXPECT_TRUE(run.contains(u"prompt publish_engine"_s)) << run.errors.toStdString();
}

TEST(RunningProgram, ThePrintActionPreviewsItsPrintJob)
{
    ShellMachine machine;
    const RunResult run = runWithSamplePlan(machine,
                                            u"<a type=\"print\" action=\"2\"><printjob><printjob version=\"2.0\">"
                                            u"<head/><body><item id=\""_s +
                                                kProgramObjectives + u"\"/></body></printjob></printjob></a>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"window frmPrintExport"_s)) << run.errors.toStdString();
}

TEST(RunningProgram, FilePrintShowsThePrintDialogWhosePreviewShowsThePlan)
{
    ShellMachine machine;
    const RunResult run =
        runWithSamplePlan(machine, u"<a type=\"invoke\">File_Print</a>"_s, u"dialog-preview"_s, u"preview"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt frmPrintPlanDialog"_s)) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"window frmPrintExport"_s)) << run.errors.toStdString();
}

TEST(RunningProgram, ThePrintDialogsOptionsOpenThePrintOptions)
{
    ShellMachine machine;
    const RunResult run =
        runWithSamplePlan(machine, u"<a type=\"invoke\">File_Print</a>"_s, u"program"_s, u"options,cancel,cancel"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt frmPrintPlanDialog"_s)) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt frmPropsPrinting"_s)) << run.errors.toStdString();
}

TEST(RunningProgram, FilePrintWithoutAPrinterSaysSoAndPrintsNothing)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    ShellMachine machine;
    const RunResult run = runWithSamplePlan(machine, u"<a type=\"invoke\">File_Print</a>"_s, u"program"_s, u"print"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt publish_noprinter"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"window frmPrintExport"_s)) << run.errors.toStdString();
}

TEST(RunningProgram, ThePrintDialogExportsTheWholePlanToThePdfFileChosen)
{
    ShellMachine machine;
    const QString pdf = testsupport::built(u"WXN8_App/Publish/tests/dialog-plan.pdf"_s);
    QFile::remove(pdf);
    const RunResult run = runWithSamplePlan(machine,
                                            u"<a type=\"script\"><![CDATA[Set job = Application.PrintObject\n"_s
                                            u"job.ShowDialog 2\nSet Application.PrintObject = Nothing]]></a>"_s,
                                            u"program"_s,
                                            u"export,file:"_s + pdf);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt frmPrintPlanDialog"_s)) << run.errors.toStdString();
    publishtest::expectExported(pdf, run, "%PDF", 20000);
}

const publishtest::ExportFormatCase kWizardExports[] = {
    {"pdf", "pdf", "wizard-plan.pdf", "%PDF"},
    {"rtf", "rtf", "wizard-plan.rtf", "{\\rtf"},
    {"docx", "doc", "wizard-plan.docx", "PK"},
    {"pptx", "ppt", "wizard-plan.pptx", "PK"},
    {"html", "htm", "wizard-plan.htm", "<"},
    {"xlsx", "xls", "wizard-plan.xlsx", "PK"},
};

class ExportCommand : public testing::TestWithParam<publishtest::ExportFormatCase>
{
};

} // namespace

TEST_P(ExportCommand, WritesTheWholePlanThroughTheWizard)
{
    ShellMachine machine;
    const QString target = testsupport::built(u"WXN8_App/Publish/tests/"_s + QString::fromLatin1(GetParam().file));
    QFile::remove(target);
    const RunResult run = runWithSamplePlan(machine,
                                            u"<a type=\"invoke\">File_Export</a>"_s,
                                            u"program"_s,
                                            QString::fromLatin1(GetParam().format) + u'|' + target);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt frmExportWizard"_s)) << run.errors.toStdString();
    publishtest::expectExported(target, run, GetParam().magic, 20000);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportCommand, testing::ValuesIn(kWizardExports), testsupport::CaseName{});

// The sample plan, its Mission given a picture, a numbered list and a table of figures, exported to a presentation
// through File, Export: no shape of a slide lies over another, every table's columns hold each cell's words whole in
// the type and font it is shown in, the list stays numbered and the Mission's table is a table with its cells.
TEST(RunningProgram, ThePresentationExportKeepsPicturesBesideTextFiguresWholeListsNumberedAndTablesAsTables)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    machine.screenshots = testsupport::built(u"WXN8_App/Publish/tests/program"_s);
    QDir().mkpath(machine.screenshots);
    const QString plan = machine.path("work") + u"/bakery.sbp"_s;
    publishtest::copySamplePlan(machine.sampleEdition(), plan);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&png, "PNG"));
    const QString pictureId = u"0F0E0D0C0B0A09080706050403020100"_s;
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype mission = xml.indexOf(u"<title><![CDATA[Mission]]></title>"_s);
    ASSERT_GT(mission, 0);
    const qsizetype text = xml.indexOf(u"<text><![CDATA["_s, mission) + 15;
    xml.insert(xml.indexOf(u"]]></text>"_s, text),
               u"<OL><LI>Open a second oven line</LI><LI>Supply four cafes</LI></OL>"
               "<TABLE border=1><TR><TD>Year</TD><TD>Sales</TD></TR><TR><TD>2027</TD><TD>$14,000</TD></TR></TABLE>"
               "<P><IMG src=\""_s +
                   pictureId + u".png\"></P>"_s);
    xml.insert(xml.indexOf(u"</topicitem>"_s, mission),
               u"<blobs><blobitem id=\""_s + pictureId +
                   u"\"><groupid>0</groupid><miscid></miscid><extension>png</extension><data "
                   "xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">"_s +
                   QString::fromLatin1(png.data().toBase64()) + u"</data></blobitem></blobs>"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
    file.close();

    const QString target = testsupport::built(u"WXN8_App/Publish/tests/program-plan.pptx"_s);
    QFile::remove(target);
    const RunResult run = machine.run(
        {u"/id=SBP"_s, plan}, u"ppt|"_s + target, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << run.errors.toStdString();
    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(written.readAll()));

    QStringList faults;
    QList<testsupport::SlideShape> missionSlide;
    int tables = 0;
    for (int n = 1; zip.contains(u"ppt/slides/slide%1.xml"_s.arg(n)); ++n) {
        const QList<testsupport::SlideShape> shapes =
            testsupport::slideShapes(zip.read(u"ppt/slides/slide%1.xml"_s.arg(n)).value_or(QByteArray()));
        for (qsizetype i = 0; i < shapes.size(); ++i) {
            for (qsizetype j = i + 1; j < shapes.size(); ++j)
                if (testsupport::overlap(shapes.at(i).frame, shapes.at(j).frame))
                    faults << u"slide %1: %2 over %3"_s.arg(n).arg(shapes.at(i).kind, shapes.at(j).kind);
            if (shapes.at(i).kind != u"graphicFrame"_s)
                continue;
            ++tables;
            // A cell's margins are 5.4 points a side; renderers set type a little apart from its metrics, so a word
            // needs a point to spare.
            for (const testsupport::SlideShape::Cell& cell : shapes.at(i).cells)
                if (cell.span == 1 && !cell.text.trimmed().isEmpty() &&
                    testsupport::widestWord(cell) + 10.8 + 1 > shapes.at(i).columns.at(cell.column))
                    faults << u"slide %1: \"%2\" cut"_s.arg(n).arg(cell.text);
        }
        if (!shapes.isEmpty() && !shapes.first().paragraphs.isEmpty() &&
            shapes.first().paragraphs.first().second.endsWith(u"Mission"_s))
            missionSlide = shapes;
    }
    EXPECT_EQ(faults, QStringList());
    EXPECT_GE(tables, 5);

    ASSERT_FALSE(missionSlide.isEmpty());
    QStringList kinds;
    QStringList numbered;
    QStringList cells;
    for (const testsupport::SlideShape& shape : missionSlide) {
        kinds << shape.kind;
        for (const auto& [numbering, line] : shape.paragraphs)
            if (numbering == u"number"_s)
                numbered << line;
        for (const testsupport::SlideShape::Cell& cell : shape.cells)
            cells << cell.text;
    }
    EXPECT_TRUE(kinds.contains(u"pic"_s)) << kinds.join(u' ').toStdString();
    EXPECT_EQ(numbered, QStringList({u"Open a second oven line"_s, u"Supply four cafes"_s}));
    EXPECT_EQ(cells, QStringList({u"Year"_s, u"Sales"_s, u"2027"_s, u"$14,000"_s}));
}

// The sample plan exported to a presentation through File, Export: its forecasts, a year of months and three years
// wide, go on over slides by their columns rather than in type too small to read. Every table keeps type of at least
// 10 points, each slide repeats the rows' labels on one line, and the columns come once each, in order.
TEST(RunningProgram, ThePresentationExportSplitsWideTablesByColumnsInReadableTypeWithLabelsOnOneLine)
{
    ShellMachine machine;
    const QString target = testsupport::built(u"WXN8_App/Publish/tests/program-wide.pptx"_s);
    QFile::remove(target);
    const RunResult run = exportSamplePlan(machine, u"ppt|"_s + target);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << run.errors.toStdString();
    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(written.readAll()));

    static const QRegularExpression head(u"^([A-Z][a-z][a-z] \\d\\d|Year \\d)$"_s);
    QStringList faults;
    // Per table slide in order: its title and the column heads it shows.
    QList<std::pair<QString, QStringList>> heads;
    for (int n = 1; zip.contains(u"ppt/slides/slide%1.xml"_s.arg(n)); ++n) {
        const QList<testsupport::SlideShape> shapes =
            testsupport::slideShapes(zip.read(u"ppt/slides/slide%1.xml"_s.arg(n)).value_or(QByteArray()));
        if (shapes.size() != 2 || shapes.at(1).kind != u"graphicFrame"_s || shapes.at(1).columns.size() < 3)
            continue;
        const testsupport::SlideShape& grid = shapes.at(1);
        heads << std::make_pair(shapes.first().paragraphs.value(0).second, QStringList());
        double smallest = 100;
        for (const testsupport::SlideShape::Cell& cell : grid.cells) {
            if (cell.text.trimmed().isEmpty())
                continue;
            smallest = qMin(smallest, cell.size);
            // A cell's margins are 5.4 points a side; a line needs a point to spare where renderers set it.
            if (cell.column == 0 && cell.span == 1 && testsupport::lineWidth(cell) + 10.8 + 1 > grid.columns.first())
                faults << u"slide %1: label \"%2\" wraps"_s.arg(n).arg(cell.text);
            if (head.match(cell.text).hasMatch())
                heads.last().second << cell.text;
        }
        if (smallest < 10)
            faults << u"slide %1: type of %2 points"_s.arg(n).arg(smallest);
    }
    EXPECT_EQ(faults, QStringList());

    // The first forecast's columns over its slides; a slide that only goes on with more rows repeats its heads.
    QStringList columns;
    for (qsizetype i = 0; i < heads.size(); ++i) {
        if (heads.at(i).first != u"Sales Forecast"_s)
            continue;
        if (i > 0 && heads.at(i - 1).first == heads.at(i).first && heads.at(i - 1).second == heads.at(i).second)
            continue;
        if (!columns.isEmpty() && heads.at(i - 1).first != heads.at(i).first)
            break;
        columns << heads.at(i).second;
    }
    QStringList expected;
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        expected << QString::fromLatin1(month) + u" 27"_s;
    expected << u"Year 1"_s << u"Year 2"_s << u"Year 3"_s;
    EXPECT_EQ(columns, expected);
}

// The sample plan exported to a word-processor document through File, Export: the document's store keeps every
// table and chart title on the page of what it titles and centres the tables in the export's table style, and
// every topic reads back with the text the plan gave it.
TEST(RunningProgram, TheWordProcessorExportKeepsTitlesWithTheirTablesAndChartsAndEveryTopicsText)
{
    ShellMachine machine;
    const QString target = machine.path("work") + u"/styled-plan.docx"_s;
    const RunResult run = exportSamplePlan(machine, u"doc|"_s + target);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    platform::wordproc::DocxReader reader;
    const auto document = reader.load(target);
    ASSERT_TRUE(document) << reader.error().toStdString() << run.errors.toStdString();

    QStringList loose;
    QStringList uncentred;
    QStringList split;
    int titles = 0;
    int tables = 0;
    for (const platform::wordproc::Section& section : document->sections()) {
        for (const platform::wordproc::Block& block : section.blocks) {
            if (block.kind == platform::wordproc::Block::Kind::Table) {
                if (block.table.style.contains(u"Appdx"_s))
                    continue;
                ++tables;
                if (!block.table.centred)
                    uncentred << block.table.style;
                // Every row but the last stays with the next, so the table keeps together on one page.
                const QList<platform::wordproc::TableRow>& rows = block.table.rows;
                for (qsizetype r = 0; r < rows.size(); ++r) {
                    for (const platform::wordproc::TableCell& cell : rows.at(r).cells) {
                        const bool kept = !cell.paragraphs.isEmpty() && cell.paragraphs.first().keepWithNext;
                        if (kept != (r + 1 < rows.size()))
                            split << cell.paragraphs.value(0).text() + u" in row "_s + QString::number(r + 1);
                    }
                }
            } else if (block.paragraph.style.startsWith(u"wxntableorchartheading"_s)) {
                ++titles;
                if (!block.paragraph.keepWithNext)
                    loose << block.paragraph.text();
            }
        }
    }
    EXPECT_GE(titles, 10);
    EXPECT_GE(tables, 5);
    EXPECT_TRUE(loose.isEmpty()) << loose.join(u" / "_s).toStdString();
    EXPECT_TRUE(uncentred.isEmpty()) << uncentred.join(u" / "_s).toStdString();
    EXPECT_TRUE(split.isEmpty()) << split.join(u" / "_s).toStdString();

    WXN8_PlanData::PlanData sample;
    ASSERT_TRUE(sample.OpenPlan(publishtest::kSamplePlan));
    QHash<QString, QString> texts;
    const auto sampleTopics = sample.Data()->Topics();
    for (qint32 i = 1; i <= sampleTopics->Count(); ++i)
        texts.insert(sampleTopics->ItemByIndex(i)->ID(), sampleTopics->ItemByIndex(i)->Text());
    WXN8_PlanData::PlanData exported;
    ASSERT_TRUE(exported.OpenPlan(target));
    const auto topics = exported.Data()->Topics();
    EXPECT_GE(topics->Count(), 20);
    for (qint32 i = 1; i <= topics->Count(); ++i) {
        const auto topic = topics->ItemByIndex(i);
        ASSERT_TRUE(topic);
        ASSERT_TRUE(texts.contains(topic->ID())) << topic->ID().toStdString();
        EXPECT_EQ(topic->Text(), texts.value(topic->ID())) << topic->Title().toStdString();
    }
}

// The sample's Mission given headings of its own, exported to a word-processor document through File, Export: they
// are written in the document's heading styles one and two levels below the Mission's title, in the styles' look.
TEST(RunningProgram, TheWordProcessorExportWritesATopicsHeadingsInHeadingStylesBelowItsTitle)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/bakery.sbp"_s;
    publishtest::copySamplePlan(machine.sampleEdition(), plan);
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QString mission = u"<text><![CDATA[<P>We bake honest bread"_s;
    ASSERT_TRUE(text.contains(mission));
    text.replace(mission, u"<text><![CDATA[<H1>Our promise</H1><H2>Every morning</H2><P>We bake honest bread"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();

    const QString target = machine.path("work") + u"/headings.docx"_s;
    const RunResult run = machine.run(
        {u"/id=SBP"_s, plan}, u"doc|"_s + target, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    platform::wordproc::DocxReader reader;
    const auto document = reader.load(target);
    ASSERT_TRUE(document) << reader.error().toStdString() << run.errors.toStdString();
    QStringList headings;
    for (const platform::wordproc::Section& section : document->sections()) {
        for (const platform::wordproc::Block& block : section.blocks) {
            const QString shown = block.paragraph.text();
            if (block.kind != platform::wordproc::Block::Kind::Paragraph ||
                !(shown.contains(u"Mission"_s) || shown == u"Our promise"_s || shown == u"Every morning"_s) ||
                block.paragraph.style.startsWith(u"TOC"_s))
                continue;
            QString look;
            for (const platform::wordproc::Run& written : block.paragraph.runs)
                look += (written.format.bold ? u"b"_s : QString()) + QString::number(written.format.size);
            headings << block.paragraph.style + u'|' + shown + u'|' + look;
        }
    }
    EXPECT_EQ(headings,
              QStringList({u"Heading2|1.2 Mission|0"_s, u"Heading3|Our promise|0"_s, u"Heading4|Every morning|0"_s}));
}

// The sample plan exported as a workbook through File, Export: every number fits its column, the helper columns
// beside the tables stay hidden, and each table sheet prints its tables only.
TEST(RunningProgram, TheWorkbookExportShowsItsNumbersWholeAndItsTablesOnly)
{
    ShellMachine machine;
    const QString target = machine.path("work") + u"/shown-plan.xlsx"_s;
    const RunResult run = exportSamplePlan(machine, u"xls|"_s + target);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const exportedbook::ExportedBook file(target);
    ASSERT_TRUE(file.book) << run.errors.toStdString();
    EXPECT_EQ(file.numbersWiderThanTheirColumn(), QStringList());
    for (const QString& sheet : {u"Sales Forecast"_s, u"Profit and Loss"_s, u"Cash Flow"_s}) {
        EXPECT_EQ(file.hiddenColumns(sheet).count(20), 1u) << sheet.toStdString() << ": the insert rule column";
        EXPECT_EQ(file.hiddenColumns(sheet).count(1), 0u) << sheet.toStdString();
        EXPECT_TRUE(file.printArea(sheet).startsWith(u"'"_s + sheet + u"'!$A$1:"_s))
            << file.printArea(sheet).toStdString();
    }
}

// A new plan, without an accounting program, exported as a workbook: the sheets of tables its outline does not show
// and the settings sheet stay out of view, and each table sheet repeats its row labels on every printed page.
TEST(RunningProgram, TheWorkbookExportShowsThePlansSheetsOnlyWithTheirRowLabelsOnEveryPage)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.copySamplePlan(u"new.sbp"_s);
    const QString target = machine.path("work") + u"/new-plan.xlsx"_s;
    const RunResult run = machine.run(
        {u"/id=SBP"_s, plan}, u"xls|"_s + target, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const exportedbook::ExportedBook file(target);
    ASSERT_TRUE(file.book) << run.errors.toStdString();
    const QStringList hidden = file.hiddenSheets();
    for (const QString& sheet :
         {u"Logistics"_s, u"Sales Actual"_s, u"Sales Variance"_s, u"Bookkeeping Expenses"_s, u"Past Performance"_s})
        EXPECT_TRUE(hidden.contains(sheet)) << sheet.toStdString() << " in " << hidden.join(u", "_s).toStdString();
    for (const QString& sheet : {u"Sales Forecast"_s, u"Profit and Loss"_s, u"Cash Flow"_s, u"Balance Sheet"_s})
        EXPECT_FALSE(hidden.contains(sheet)) << sheet.toStdString();
    EXPECT_EQ(file.printTitles(u"Profit and Loss"_s), u"'Profit and Loss'!$A:$A"_s);
}

// The plan's workbook came from a file that holds print areas, as the workbook export writes them: in the program
// they stay the sheets' own. Exported, each sheet has one print area, its tables' where it has tables, and the book
// no print-area name; saved, the plan's workbook keeps them local to their sheets.
TEST(RunningProgram, PrintAreasReadWithTheWorkbookStayTheSheetsOwnThroughExportAndSave)
{
    using platform::sheet::io::DefinedName;
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/bakery.sbp"_s;
    publishtest::copySamplePlan(machine.sampleEdition(), plan);
    const QString planBook = machine.path("work") + u"/bakery.xlsx"_s;
    const QHash<QString, QString> planted = {
        {u"Logistics"_s, u"Logistics!$A$1:$B$3"_s},
        {u"Sales Forecast"_s, u"'Sales Forecast'!$A$1:$B$2"_s},
        {u"Cash Pilot"_s, u"'Cash Pilot'!$A$1:$C$5"_s},
    };
    {
        const auto book = platform::sheet::io::WorkbookFile::load(planBook);
        platform::sheet::io::WorkbookModel model = platform::sheet::io::BookModel::fromBook(*book);
        for (auto area = planted.cbegin(); area != planted.cend(); ++area)
            model.names.push_back({DefinedName::PrintArea, area.value(), book->sheetIndex(area.key()) - 1});
        platform::sheet::io::WorkbookFile::save(model, planBook);
    }
    const QString target = machine.path("work") + u"/exported.xlsx"_s;
    const RunResult run = machine.run({u"/id=SBP"_s, plan},
                                      u"xls|"_s + target,
                                      u"<actions><a type=\"invoke\">File_Export</a><a type=\"updatesetting\" "
                                      u"datatype=\"8\" id=\"PlanTitle\" value=\"Harbour Street\"/>"
                                      u"<a type=\"invoke\">File_Save</a></actions>"_s);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    for (const QString& file : {target, planBook}) {
        SCOPED_TRACE(file.toStdString());
        const exportedbook::ExportedBook read(file);
        ASSERT_TRUE(read.book) << run.errors.toStdString();
        QHash<int, QStringList> areas;
        for (const DefinedName& name : read.model.names) {
            if (name.name.compare(DefinedName::PrintArea, Qt::CaseInsensitive) == 0)
                areas[name.localSheet] << name.refersTo;
        }
        EXPECT_FALSE(areas.contains(-1)) << areas.value(-1).join(u' ').toStdString();
        for (auto sheet = areas.cbegin(); sheet != areas.cend(); ++sheet)
            EXPECT_EQ(sheet.value().size(), 1) << sheet.value().join(u' ').toStdString();
        EXPECT_EQ(read.printArea(u"Logistics"_s), planted.value(u"Logistics"_s));
        EXPECT_EQ(read.printArea(u"Cash Pilot"_s), planted.value(u"Cash Pilot"_s)) << "past the sheets left out";
        if (file == target) {
            EXPECT_TRUE(read.printArea(u"Sales Forecast"_s).startsWith(u"'Sales Forecast'!$A$1:$Q$"_s))
                << read.printArea(u"Sales Forecast"_s).toStdString();
        } else {
            EXPECT_EQ(read.printArea(u"Sales Forecast"_s), planted.value(u"Sales Forecast"_s));
        }
        for (int i = 1; i <= read.book->nameCount(); ++i)
            EXPECT_FALSE(read.book->nameAt(i).startsWith(u"_xlnm"_s, Qt::CaseInsensitive)) << "a name the user sees";
    }
}

// The sample plan exported as rich text through File, Export: the tables stay inside the text of their pages,
// the contents lines lead to their pages with a tab leader and name the pages of their headings, and the body's
// pages count from the number the print gives them, as the footers show it.
TEST(RunningProgram, TheRtfExportKeepsTablesInsideThePageAndItsContentsPointAtTheHeadingsPages)
{
    ShellMachine machine;
    const QString target = machine.path("work") + u"/laid-out-plan.rtf"_s;
    const RunResult run = exportSamplePlan(machine, u"rtf|"_s + target);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << run.errors.toStdString();
    const QByteArray rtf = file.readAll();
    EXPECT_EQ(rtfcheck::rowsOutsideTheText(rtf), QStringList());
    EXPECT_FALSE(rtf.contains(". . . . . . . . . .")) << "typed leader dots";
    const QStringList references = rtfcheck::pageReferences(rtf);
    const QSet<QString> marks = rtfcheck::bookmarks(rtf);
    EXPECT_GE(references.size(), 20);
    EXPECT_GE(rtf.count("\\tqr\\tldot\\tx"), references.size());
    for (const QString& name : references)
        EXPECT_TRUE(marks.contains(name)) << name.toStdString();
    // The body's first page, after the contents, restarts the count at 1.
    const qsizetype contents = rtf.indexOf("Table of Contents");
    const qsizetype body = rtf.indexOf("Executive Summary}\\par", contents);
    ASSERT_GT(contents, 0);
    ASSERT_GT(body, contents);
    const qsizetype section = rtf.lastIndexOf("\\sectd", body);
    EXPECT_GT(section, contents);
    EXPECT_TRUE(rtf.mid(section, rtf.indexOf('\n', section) - section).contains("\\pgnstarts1\\pgnrestart"));
}

TEST(RunningProgram, ExportProposesTheDocumentsFolderAndMakesItOnANewAccount)
{
    ShellMachine machine;
    const QDir documents(machine.path("home") + u"/Documents"_s);
    ASSERT_FALSE(documents.exists());
    const RunResult run = exportSamplePlan(machine, u"pdf"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt publish"_s)) << run.errors.toStdString();
    const QStringList written = documents.entryList({u"*.pdf"_s}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << run.errors.toStdString();
    QFile file(documents.filePath(written.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

TEST(RunningProgram, CancellingTheExportWizardWritesNothing)
{
    ShellMachine machine;
    const RunResult run = exportSamplePlan(machine, u"cancel"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt frmExportWizard"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt publish"_s)) << run.errors.toStdString();
}

namespace {

struct UnchangedExportCase
{
    const char* name;
    const char* format;
    const char* target;
    /** The item the program shows when the export starts; none for the page it opens on. */
    const char* shown;
};

const char* const kSalesForecast = "20000000000000000000000000000400";

const UnchangedExportCase kUnchangedExports[] = {
    {"ChartPictures", "charts", "pictures", nullptr},
    {"Pdf", "pdf", "plan.pdf", nullptr},
    {"WordProcessorDocument", "doc", "plan.docx", nullptr},
    {"PdfFromATable", "pdf", "plan.pdf", kSalesForecast},
    {"WordProcessorDocumentFromATable", "doc", "plan.docx", kSalesForecast},
};

class ExportLeavesThePlan : public testing::TestWithParam<UnchangedExportCase>
{
};

} // namespace

// An export reads the plan: File, Open after it has no changes to offer for saving.
TEST_P(ExportLeavesThePlan, AsItWasSoOpeningAnotherPlanAsksNothing)
{
    ShellMachine machine;
    const QString target = machine.path("work") + u'/' + QString::fromLatin1(GetParam().target);
    const QString show = GetParam().shown ? u"<a type=\"script\"><![CDATA[Application.Helper.ShowItem \""_s +
                                                QString::fromLatin1(GetParam().shown) + u"\", False]]></a>"_s
                                          : QString();
    const RunResult run =
        runWithSamplePlan(machine,
                          show + u"<a type=\"invoke\">File_Export</a><a type=\"invoke\">File_Open</a>"_s,
                          u"program"_s,
                          QString::fromLatin1(GetParam().format) + u'|' + target + u",cancel"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target)) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt file_open"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt prompt_savechanges"_s)) << run.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportLeavesThePlan, testing::ValuesIn(kUnchangedExports), testsupport::CaseName{});
