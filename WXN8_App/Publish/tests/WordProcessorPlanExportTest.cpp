// A plan kept in a word-processor document (the bakery sample as the word-processor export writes it), exported
// through File, Export in the running program: every format is written, as the plan file writes it, the PDF numbers
// each heading once and carries what the web page does, and a plan opened without its workbook says so.
#include "ProgramExportChecks.h"
#include "PublishTestSupport.h"

#include "WXN8_App/Shell/tests/ShellMachine.h"
#include "WXN8_App/Shell/tests/WordProcessorPlanPackage.h"
#include "WXN8_App/Shell/tests/WordProcessorPlanSample.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtPdf/QPdfDocument>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

/** A word-processor plan opened in the running program and exported through File, Export. */
RunResult exportWordProcessorPlan(ShellMachine& machine, const QString& answers, const QString& plan)
{
    return machine.run({u"/id=SBP"_s, plan}, answers, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
}

/** The exported bakery sample opened as a plan in the running program and exported through File, Export. */
RunResult exportWordProcessorPlan(ShellMachine& machine, const QString& answers)
{
    return exportWordProcessorPlan(machine, answers, bakeryWordProcessorPlan(machine));
}

/** The text of each page of a PDF; none when it cannot be read. */
QStringList pageTexts(const QString& pdf)
{
    QPdfDocument document;
    if (document.load(pdf) != QPdfDocument::Error::None)
        return {};
    QStringList pages;
    for (int page = 0; page < document.pageCount(); ++page)
        pages << document.getAllText(page).text();
    return pages;
}

const publishtest::ExportFormatCase kWordPlanExports[] = {
    {"WebPage", "htm", "plan.htm", "<"},
    {"WordProcessorDocument", "doc", "plan.docx", "PK"},
    {"Presentation", "ppt", "plan.pptx", "PK"},
    {"Pdf", "pdf", "plan.pdf", "%PDF"},
};

class WordProcessorPlanExport : public testing::TestWithParam<publishtest::ExportFormatCase>
{
};

} // namespace

TEST_P(WordProcessorPlanExport, WritesTheWholePlan)
{
    ShellMachine machine;
    const QString target = machine.path("work") + u'/' + QString::fromLatin1(GetParam().file);
    const RunResult run = exportWordProcessorPlan(machine, QString::fromLatin1(GetParam().format) + u'|' + target);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    publishtest::expectExported(target, run, GetParam().magic, 10000);
}

INSTANTIATE_TEST_SUITE_P(Formats,
                         WordProcessorPlanExport,
                         testing::ValuesIn(kWordPlanExports),
                         testsupport::CaseName{});

namespace {

struct SameExportCase
{
    const char* name;
    const char* format;
    /** The file the export writes, or the folder it writes chart pictures into. */
    const char* target;
};

const SameExportCase kSameExports[] = {
    {"Pdf", "pdf", "plan.pdf"},
    {"RichText", "rtf", "plan.rtf"},
    {"WebPage", "htm", "plan.htm"},
    {"WordProcessorDocument", "doc", "plan.docx"},
    {"Presentation", "ppt", "plan.pptx"},
    {"Spreadsheet", "xls", "plan.xlsx"},
    {"ChartPictures", "charts", "charts"},
};

class WordProcessorPlanExportAsPlanFile : public testing::TestWithParam<SameExportCase>
{
};

/**
 * A document's plan part as the plan it holds: without what names the document itself (its plan id, what wrote it,
 * when its workbook was kept), the fields of its items in the order of their ids.
 */
QByteArray planContent(const QByteArray& bytes)
{
    QString part = QString::fromUtf8(bytes);
    part.remove(QRegularExpression(u"<planinfo [^>]*/>"_s));
    part.remove(QRegularExpression(u"<setting id=\"PlanID\">.*?</setting>"_s));
    part.replace(QRegularExpression(u"(<workbook) saved=\"[^\"]*\""_s), u"\\1"_s);
    const qsizetype open = part.indexOf(u"<itemfields>"_s);
    const qsizetype close = part.indexOf(u"</itemfields>"_s);
    if (open < 0 || close < open)
        return part.toUtf8();
    QStringList items;
    for (const auto& match :
         QRegularExpression(u"<(\\w+) id=\"[^\"]*\">.*?</\\1>"_s).globalMatch(part.mid(open, close - open)))
        items << match.captured(0);
    items.sort();
    return part.replace(open, close - open, u"<itemfields>"_s + items.join(QString())).toUtf8();
}

/**
 * What an export wrote, piece by piece: the text of each page of a PDF; each entry of a package, a document's plan
 * part as the plan it holds and its own id (in its identity and its options) left out; a web page's markup without the spaces between its tags, and
 * its pictures; each file of a folder; else the file's bytes.
 */
QMap<QString, QByteArray> exportedPieces(const QString& target)
{
    QMap<QString, QByteArray> pieces;
    const QFileInfo info(target);
    const auto addFolder = [&pieces](const QString& folder) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
            QFile bytes(file.filePath());
            pieces.insert(QDir(folder).dirName() + u'/' + file.fileName(),
                          bytes.open(QIODevice::ReadOnly) ? bytes.readAll() : QByteArray("(unread)"));
        }
    };
    if (info.isDir()) {
        addFolder(target);
        return pieces;
    }
    const QString kind = info.suffix();
    if (kind == u"pdf"_s) {
        const QStringList pages = pageTexts(target);
        for (qsizetype page = 0; page < pages.size(); ++page)
            pieces.insert(u"page %1"_s.arg(page + 1, 3, 10, QChar(u'0')), pages.at(page).toUtf8());
        return pieces;
    }
    if (kind == u"docx"_s || kind == u"pptx"_s || kind == u"xlsx"_s) {
        pieces = packageEntries(target);
        pieces.remove(u"docProps/custom.xml"_s);
        if (pieces.contains(u"customXml/item1.xml"_s))
            pieces[u"customXml/item1.xml"_s] = planContent(pieces.value(u"customXml/item1.xml"_s));
        return pieces;
    }
    QFile file(target);
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
    if (kind == u"htm"_s) {
        bytes = QString::fromUtf8(bytes).replace(QRegularExpression(u">\\s+<"_s), u"><"_s).toUtf8();
        addFolder(info.path() + u'/' + info.completeBaseName() + u"_files"_s);
    }
    pieces.insert(info.fileName(), bytes);
    return pieces;
}

/** Where two pieces first differ, with some text around it. */
std::string difference(const QByteArray& one, const QByteArray& other)
{
    qsizetype at = 0;
    while (at < one.size() && at < other.size() && one.at(at) == other.at(at))
        ++at;
    const qsizetype from = qMax<qsizetype>(0, at - 100);
    return QByteArray(one.mid(from, 240) + "\n    where the plan file gives\n" + other.mid(from, 240)).toStdString();
}

} // namespace

// Each kind of File, Export of the word-processor plan the program exported writes what the same export of the plan
// file writes: its appendix tables, each table in the type the print options give, the pages under the plan's own
// titles.
TEST_P(WordProcessorPlanExportAsPlanFile, WritesWhatThePlanFileWrites)
{
    ShellMachine machine;
    const QString document = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(document.isEmpty());
    QList<QMap<QString, QByteArray>> written;
    for (const QString& plan : QStringList{document, machine.path("work") + u"/HarbourStreetBakery.sbp"_s}) {
        const QString folder = machine.path("work") + u'/' + QFileInfo(plan).suffix();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + u'/' + QString::fromLatin1(GetParam().target);
        const RunResult run =
            exportWordProcessorPlan(machine, QString::fromLatin1(GetParam().format) + u'|' + target, plan);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_FALSE(run.contains(u"prompt publish_"_s)) << run.errors.toStdString();
        written << exportedPieces(target);
        ASSERT_FALSE(written.last().isEmpty()) << target.toStdString() << run.errors.toStdString();
    }
    EXPECT_EQ(written.first().keys(), written.last().keys());
    for (auto it = written.last().cbegin(); it != written.last().cend(); ++it) {
        const QByteArray fromDocument = written.first().value(it.key());
        EXPECT_TRUE(fromDocument == it.value())
            << it.key().toStdString() << ": " << difference(fromDocument, it.value());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats,
                         WordProcessorPlanExportAsPlanFile,
                         testing::ValuesIn(kSameExports),
                         testsupport::CaseName{});

// An appendix table exported alone as a page, as the outline's Export of the chosen item does it: the document's
// appendix row shows the table's monthly figures as the plan file's does.
TEST(WordProcessorPlanItemExport, AnAppendixTableAsAPageShowsItsFiguresAsOnThePlanFile)
{
    ShellMachine machine;
    const QString document = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(document.isEmpty());
    // The Sales Forecast under each plan's appendix: a document's appendix has an id of its own.
    const QList<std::pair<QString, QString>> rows{
        {document, u"40000000000000000000000000000004.20000000000000000000000000000400"_s},
        {machine.path("work") + u"/HarbourStreetBakery.sbp"_s,
         u"40000000000000000000000000000005.20000000000000000000000000000400"_s}};
    QStringList pages;
    for (const auto& [plan, row] : rows) {
        const QString page = machine.path("work") + u'/' + QFileInfo(plan).suffix() + u".htm"_s;
        const RunResult run =
            machine.run({u"/id=SBP"_s, plan},
                        QString(),
                        u"<actions><a type=\"script\"><![CDATA[job = Application.Helper.GetPublishXML(\""_s + row +
                            u"\")\nApplication.PrintObject.Go job, 3, \""_s + page +
                            u"\"\nSet Application.PrintObject = Nothing]]></a></actions>"_s);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_FALSE(run.contains(u"prompt publish_"_s)) << run.errors.toStdString();
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << run.errors.toStdString();
        pages << QString::fromUtf8(file.readAll());
    }
    EXPECT_TRUE(pages.last().contains(u"Jan 27"_s)) << pages.last().left(400).toStdString();
    EXPECT_EQ(pages.first(), pages.last());
}

// The document's headings carry the numbers the export wrote: the printed plan shows each number once.
TEST(WordProcessorPlanPdf, NumbersEachHeadingOnce)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the PDF is not read back";
    ShellMachine machine;
    const QString target = machine.path("work") + u"/numbered.pdf"_s;
    const RunResult run = exportWordProcessorPlan(machine, u"pdf|"_s + target);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QProcess tool;
    tool.start(u"pdftotext"_s, {target, u"-"_s});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput()).simplified();
    for (const QString& heading : {u"1.0 Executive Summary"_s, u"1.2 Mission"_s, u"4.1 Market Segmentation"_s}) {
        EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
        const QString number = heading.section(u' ', 0, 0);
        EXPECT_FALSE(text.contains(number + u' ' + heading)) << heading.toStdString();
    }
}

namespace {

/** How many pictures a PDF file holds: the writer keeps each picture's dictionary readable. */
int picturesIn(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(u"/Subtype\\s*/Image"_s)));
}

} // namespace

// The word-processor plan as the user makes it (File, Export, then opened) prints to PDF what its web page shows:
// the cover page first, every table under its title, every chart and the organisation chart as a picture, and the
// appendix.
TEST(WordProcessorPlanPdf, CarriesTheCoverPageTablesAndChartsOfItsWebPage)
{
    ShellMachine machine;
    const QString plan = exportedWordProcessorPlan(machine);
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    const QString page = machine.path("work") + u"/plan.htm"_s;
    const QString pdf = machine.path("work") + u"/plan.pdf"_s;
    for (const QString& answer : QStringList{u"htm|"_s + page, u"pdf|"_s + pdf}) {
        const RunResult run = exportWordProcessorPlan(machine, answer, plan);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }

    QFile htmlFile(page);
    ASSERT_TRUE(htmlFile.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(htmlFile.readAll());
    QStringList tables;
    for (const auto& match :
         QRegularExpression(u"<div class=\"planitem table\">\\s*<h\\d class=\"header1\">([^<]+)<"_s).globalMatch(html))
        tables << match.captured(1);
    ASSERT_GE(tables.size(), 5) << html.left(2000).toStdString();
    const int pagePictures = int(QDir(machine.path("work") + u"/plan_files"_s).entryList(QDir::Files).size());
    ASSERT_GE(pagePictures, 4);

    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    EXPECT_TRUE(document.getAllText(0).text().contains(u"Business Plan"_s)) << "the cover page opens the document";
    QString text;
    for (int p = 0; p < document.pageCount(); ++p)
        text += document.getAllText(p).text() + u'\n';
    for (const QString& title : std::as_const(tables))
        EXPECT_TRUE(text.contains(u"Table:  "_s + title) || text.contains(u"Table: "_s + title)) << title.toStdString();
    EXPECT_TRUE(text.contains(u"The undersigned reader acknowledges"_s)) << "the legal page";
    // The appendix, whose tables the document names under their appendix, as the web page shows it.
    ASSERT_TRUE(html.contains(u"planitem appendix"_s));
    for (const QString& title : {u"Sales Forecast"_s, u"Cash Flow"_s})
        EXPECT_TRUE(QRegularExpression(u"Appendix Table:\\s+"_s + title).match(text).hasMatch()) << title.toStdString();
    EXPECT_EQ(picturesIn(pdf), pagePictures) << "each chart and the organisation chart";
}

namespace {

/** The titles the contents list of a PDF of a plan lists (its lines with dot leaders), without page numbers. */
QStringList contentsEntries(const QString& pdf)
{
    QStringList entries;
    for (const QString& text : pageTexts(pdf)) {
        if (!text.contains(u"Table of Contents"_s))
            continue;
        for (QString line : text.split(QRegularExpression(u"[\\r\\n]+"_s))) {
            if (!line.contains(u". . ."_s))
                continue;
            line.remove(QRegularExpression(u"[ .]+\\d*\\s*$"_s));
            entries << line.simplified();
        }
    }
    return entries;
}

} // namespace

// The word-processor plan prints its contents list as the plan file it was exported from does, with the same print
// options: every heading of the plan listed.
TEST(WordProcessorPlanPdf, ListsItsContentsAsThePlanFileDoes)
{
    ShellMachine machine;
    const QString plan = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(plan.isEmpty());
    const QString fromDocument = machine.path("work") + u"/document.pdf"_s;
    const QString fromPlanFile = machine.path("work") + u"/planfile.pdf"_s;
    ASSERT_EQ(exportWordProcessorPlan(machine, u"pdf|"_s + fromDocument + u",ok"_s, plan).exitCode, 0);
    ASSERT_EQ(
        exportWordProcessorPlan(machine, u"pdf|"_s + fromPlanFile, machine.path("work") + u"/HarbourStreetBakery.sbp"_s)
            .exitCode,
        0);
    const QStringList expected = contentsEntries(fromPlanFile);
    ASSERT_GT(expected.size(), 30);
    EXPECT_EQ(contentsEntries(fromDocument), expected);
}

namespace {

struct ReportCase
{
    const char* name;
    const char* report;
    /** The tables the report's PDF holds; 0 for none. */
    int tables;
};

const ReportCase kReportCases[] = {
    {"MonthlyTables", "appendixtables", 4},
    {"FinancialStatements", "financialstatements", 3},
    {"Summary", "summary", 0},
};

class WordProcessorPlanReport : public testing::TestWithParam<ReportCase>
{
};

/** The tables a PDF shows under their titles. */
int tablesIn(const QString& pdf)
{
    return int(pageTexts(pdf).join(u'\n').count(QRegularExpression(u"Table:\\s"_s)));
}

} // namespace

// Reports on the tool bar, a report chosen and exported as PDF, on the word-processor plan as on its plan file: the
// report holds its tables, appendix tables among them, and no step fails.
TEST_P(WordProcessorPlanReport, PrintsAsOnThePlanFile)
{
    ShellMachine machine;
    const QString plan = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(plan.isEmpty());
    for (const QString& source : QStringList{plan, machine.path("work") + u"/HarbourStreetBakery.sbp"_s}) {
        const QString pdf = machine.path("work") + u"/report.pdf"_s;
        QFile::remove(pdf);
        const RunResult run = machine.run({u"/id=SBP"_s, source},
                                          QString::fromLatin1(GetParam().report) + u":export,pdf|"_s + pdf,
                                          u"<actions><a type=\"invoke\">File_Reports</a></actions>"_s);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_TRUE(run.contains(u"prompt frmReports"_s)) << run.errors.toStdString();
        EXPECT_FALSE(run.contains(u"prompt publish_stepsfailed"_s)) << run.errors.toStdString();
        EXPECT_EQ(tablesIn(pdf), GetParam().tables) << source.toStdString() << run.errors.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, WordProcessorPlanReport, testing::ValuesIn(kReportCases), testsupport::CaseName{});

// The print dialog on the word-processor plan, the whole plan exported from it: as on its plan file, every table of
// the plan and its appendix, and no step fails.
TEST(WordProcessorPlanPrint, ThePrintDialogExportsTheWholePlanAsOnThePlanFile)
{
    ShellMachine machine;
    const QString plan = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(plan.isEmpty());
    QList<int> tables;
    for (const QString& source : QStringList{plan, machine.path("work") + u"/HarbourStreetBakery.sbp"_s}) {
        const QString pdf = machine.path("work") + u"/printed.pdf"_s;
        QFile::remove(pdf);
        const RunResult run =
            machine.run({u"/id=SBP"_s, source},
                        u"export,file:"_s + pdf,
                        u"<actions><a type=\"script\"><![CDATA[Set job = Application.PrintObject\n"
                        u"job.ShowDialog 2\nSet Application.PrintObject = Nothing]]></a></actions>"_s);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_TRUE(run.contains(u"prompt frmPrintPlanDialog"_s)) << run.errors.toStdString();
        EXPECT_FALSE(run.contains(u"prompt publish_stepsfailed"_s)) << run.errors.toStdString();
        tables << tablesIn(pdf);
    }
    EXPECT_GE(tables.first(), 10);
    EXPECT_EQ(tables.first(), tables.last());
}

namespace {

struct WorkbookCase
{
    const char* name;
    bool workbookBeside;
    bool told;
    bool exportedByTheProgram = false; // the program's export carries the plan's workbook in the document
};

class WordProcessorPlanWorkbook : public testing::TestWithParam<WorkbookCase>
{
};

const WorkbookCase kWorkbookCases[] = {
    {"Missing", false, true},
    {"Beside", true, false},
    {"CarriedInTheDocument", false, false, true},
};

} // namespace

// Without its workbook the plan opens on the starting workbook: its PDF still has its charts, and the user is told
// why they hold no figures. A document the program exported carries its workbook: nothing is missing then.
TEST_P(WordProcessorPlanWorkbook, APdfSaysWhenTheWorkbookIsMissing)
{
    ShellMachine machine;
    const QString plan =
        GetParam().exportedByTheProgram ? exportedWordProcessorPlan(machine) : bakeryWordProcessorPlan(machine);
    const QString beside = plan.left(plan.lastIndexOf(u'.')) + u".xlsx"_s;
    if (!GetParam().workbookBeside && QFileInfo::exists(beside)) {
        ASSERT_TRUE(QFile::remove(beside));
    }
    const QString pdf = machine.path("work") + u"/told.pdf"_s;
    const RunResult run = exportWordProcessorPlan(machine, u"pdf|"_s + pdf + u",ok"_s, plan);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    publishtest::expectExported(pdf, run, "%PDF", 10000);
    EXPECT_EQ(run.contains(u"prompt publish_workbookmissing"_s), GetParam().told) << run.errors.toStdString();
    if (GetParam().told) {
        EXPECT_TRUE(run.contains(u"bakery.xlsx, was not found"_s)) << run.errors.toStdString();
    }
    EXPECT_GE(picturesIn(pdf), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordProcessorPlanWorkbook, testing::ValuesIn(kWorkbookCases), testsupport::CaseName{});
