// The appendix section: its tables prepared from the workbook and printed landscape with their own header, footer,
// fonts and one contents entry; the page breaks around it; the cover and legal pages after the contents.
#include "PublishTestSupport.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "platform/print/PrintFont.h"

#include <QtCore/QRegularExpression>

using namespace publishtest;
using namespace Qt::StringLiterals;
using namespace WXN8_App::Publish;

namespace {

// Runs publishing jobs against a recording engine and checks the order of the calls they make for
// the appendix, the cover and the legal page. A test passes `Go` a list of outline nodes or a
// print job as XML, then usually cuts the recorded calls with `after`, filters them with `only`
// and compares what is left as strings. The ids below name items of the sample plan, so the
// expected titles, table order and counts depend on that plan's content. `AppendixJob` adds the
// bound workbook that the appendix tables are prepared from.
const QString kAppendix = u"40000000000000000000000000000005"_s;
const QString kCover = u"40000000000000000000000000000001"_s;
const QString kLegal = u"40000000000000000000000000000002"_s;
const QString kToc = u"40000000000000000000000000000003"_s;
const QString kSales = u"20000000000000000000000000000400"_s;
const QString kCash = u"20000000000000000000000000001100"_s;
const QString kSummary = u"10000000000000000000000000000100"_s;

// The pointer cast shares ownership with the outline's own node, so the job receives that very
// node and not a copy.
QVariant node(OpenedPlan& plan, const QString& id)
{
    return com::fromObject(std::static_pointer_cast<QObject>(plan.plan.Outline()->Nodes()->Item(id)));
}

/** The calls from the first that starts with `from`. */
QStringList after(const QStringList& calls, const QString& from)
{
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls.at(i).startsWith(from))
            return calls.mid(i);
    }
    // With no match the list is empty, so a comparison with expected calls fails instead of
    // running on unrelated ones.
    return {};
}

// Matches by prefix and keeps the recorded order: "Orientation" lets through both "Orientation 1"
// and "Orientation 0".
QStringList only(const QStringList& calls, const QStringList& starts)
{
    QStringList found;
    for (const QString& call : calls) {
        for (const QString& start : starts) {
            if (call.startsWith(start)) {
                found << call;
                // A call that fits two of the prefixes is still listed once.
                break;
            }
        }
    }
    return found;
}

// The base class holds the plan and the job, so both exist before `bound` is built on the plan,
// and `bound` is destroyed before them.
struct AppendixJob : RecordedJob
{
    AppendixJob() : bound(plan)
    {
        job.Init(&bound.workbook, nullptr, nullptr, nullptr);
        // The signal reports progress for other work too; the text picks out the appendix stage.
        // The connection has to stand before `Go`, which emits the signal while it runs.
        QObject::connect(&job, &WXN8_App::IPublisher::ProgressBarChange, [this](qint16 percent, const QString& what) {
            if (what == u"building appendix tables"_s)
                appendixProgress << percent;
        });
    }
    BoundWorkbook bound;
    QList<qint16> appendixProgress;
};

TEST(Appendix, TheWholePlanPrintsItsAppendixTablesInALandscapeSectionAfterTheBody)
{
    AppendixJob job;
    ASSERT_TRUE(job.bound.bound);
    job.job.Go(com::fromObject(job.plan.plan.Outline()->Nodes()), pdtPreview);
    // Starts at the first switch to landscape, which leaves the calls of the plan's body out of
    // the comparison.
    const QStringList section = after(job.calls(), u"Orientation 1"_s);
    // The row count is cut from each table call, so "PrintTable 12 rows||1" is compared as
    // "PrintTable||1" and the test does not depend on the length of the tables.
    EXPECT_EQ(only(section,
                   {u"Orientation"_s,
                    u"NewPage"_s,
                    u"Execute printappendixflag"_s,
                    u"StartTag"_s,
                    u"EndTag"_s,
                    u"PrintParagraph Appendix"_s,
                    u"PrintTable"_s,
                    u"CreateTOC"_s})
                  .replaceInStrings(QRegularExpression(u"PrintTable \\d+ rows"_s), u"PrintTable"_s),
              (QStringList{u"Orientation 1"_s,
                           u"NewPage"_s,
                           u"Execute printappendixflag True"_s,
                           u"StartTag Appendix|Appendix|0 1"_s,
                           u"EndTag"_s,
                           u"PrintParagraph Appendix Table:  Sales Forecast"_s,
                           u"PrintTable||1"_s,
                           u"NewPage"_s,
                           u"PrintParagraph Appendix Table:  Personnel"_s,
                           u"PrintTable||1"_s,
                           u"NewPage"_s,
                           u"PrintParagraph Appendix Table:  Profit and Loss"_s,
                           u"PrintTable||1"_s,
                           u"NewPage"_s,
                           u"PrintParagraph Appendix Table:  Cash Flow"_s,
                           u"PrintTable||1"_s,
                           u"Orientation 0"_s,
                           u"NewPage"_s,
                           u"Execute printappendixflag False"_s,
                           u"Orientation 0"_s,
                           u"CreateTOC"_s,
                           u"NewPage"_s}))
        << "the contents, then a page for the cover and legal pages";
    // Four tables make steps of 100 / 4 = 25; a closing -1 follows under the same text.
    EXPECT_EQ(job.appendixProgress, (QList<qint16>{25, 50, 75, 100, -1}));
    EXPECT_TRUE(section.contains(u"CurrentX 1440"_s)) << "the lead stands at the plan's left margin";

    const auto table = job.job.DocTablePrintSettings();
    EXPECT_EQ(table->Header(), u"|Appendix|"_s);
    EXPECT_EQ(table->Footer(), u"||Page %d"_s);
    // Measures are in twips, 1440 to the inch: one inch at the left, half an inch at the right.
    EXPECT_EQ(table->MarginLeft, 1440) << "the plan's left margin";
    EXPECT_EQ(table->MarginRight, 720) << "the plan's right margin";
    EXPECT_EQ(table->IndentLeft, 0);
    EXPECT_EQ(table->DefaultFont->spec(), (platform::print::FontSpec{u"Arial"_s, 7}));
    EXPECT_EQ(table->HeaderFont->spec(), (platform::print::FontSpec{u"Arial"_s, 14}));
    EXPECT_EQ(job.job.DocPrintSettings()->HeaderFont->spec(), (platform::print::FontSpec{u"Arial"_s, 14}))
        << "the document keeps its own header font object";
}

TEST(Appendix, ThePlansOwnAppendixHeaderAndFooterAreExpanded)
{
    AppendixJob job;
    // Turning the default flag off makes the plan's own string count; its [PAGE#] mark must reach
    // the print settings as %d.
    job.plan.setPrintSetting(u"appendixheaderdefault"_s, false);
    job.plan.setPrintSetting(u"appendixheaderstring"_s, u"|Supporting Tables|[PAGE#]"_s);
    // No footer string is set along with this flag, so the footer falls back to the default value
    // of the string setting itself, which the last check reads back.
    job.plan.setPrintSetting(u"appendixfooterdefault"_s, false);
    job.job.Go(QVariantList{node(job.plan, kAppendix)}, pdtPreview);
    EXPECT_EQ(job.job.DocTablePrintSettings()->Header(), u"|Supporting Tables|%d"_s);
    EXPECT_EQ(job.job.DocTablePrintSettings()->Footer(), u"||Page %d"_s) << "the footer string's default";
    EXPECT_EQ(com::CStr(job.plan.printSetting(u"appendixfooterstring"_s)), u"||Page %d"_s);
}

TEST(Appendix, NothingPrintedBeforeRestartsTheDocumentInLandscapeWithoutABreak)
{
    AppendixJob job;
    job.job.Go(QVariantList{node(job.plan, kAppendix)}, pdtPreview);
    const QStringList calls = after(job.calls(), u"ShowModal"_s);
    // Stops here on a short list, before the calls are picked out by position.
    ASSERT_GE(calls.size(), 6);
    // Position 0 is ShowModal itself. The orientation has to change before the document is
    // cancelled and started again, so that its first page is already landscape.
    EXPECT_EQ(calls.mid(1, 3), (QStringList{u"Orientation 1"_s, u"CancelDoc"_s, u"StartDoc"_s}));
    // Of the page breaks and tags, the appendix's tag must come first: a break before it would
    // leave a blank page in front.
    EXPECT_EQ(only(calls, {u"NewPage"_s, u"StartTag"_s}).first(), u"StartTag Appendix|Appendix|0 1"_s);
    // `count` compares whole strings; four tables have three gaps between them.
    EXPECT_EQ(calls.count(u"NewPage"_s), 3) << "between the four tables only";
    EXPECT_FALSE(calls.contains(u"Execute printappendixflag False"_s)) << "nothing follows the appendix";
}

TEST(Appendix, AnRtfExportStartsALandscapeSection)
{
    AppendixJob job;
    job.job.Go(QVariantList{node(job.plan, kAppendix)}, pdtRTF, job.plan.dir.filePath(u"plan.rtf"_s));
    // The section is 15840 by 12240 twips, which is 11 by 8.5 inches, so the wider side lies
    // across. `\sect` ends the section before it and `\sectd` resets the properties that the
    // following words then set.
    EXPECT_TRUE(job.calls().contains(u"PrintText {\\sect } \\sectd \\lndscpsxn\\pgwsxn15840\\pghsxn12240"
                                     u"\\marglsxn1440\\margrsxn720\\margtsxn1440\\margbsxn1440\\linex0"_s))
        << "between the plan's own left and right margins";
}

TEST(Appendix, APrintJobPrintsOnlyTheAppendixTablesItLists)
{
    AppendixJob job;
    // The summary has no style and belongs to the body, while the cash flow table is marked for
    // the appendix.
    const QString printJob = u"<printjob version=\"2.0\"><head/><body><item id=\""_s + kSummary + u"\"/><item id=\""_s +
                             kCash + u"\" style=\"appendix\"/></body></printjob>"_s;
    job.job.Go(printJob, pdtPreview);
    // The second prefix would also catch the table's lead in the body, so the single expected line
    // proves that it is printed once.
    EXPECT_EQ(only(job.calls(), {u"PrintParagraph Appendix"_s, u"PrintParagraph Table"_s}),
              QStringList{u"PrintParagraph Appendix Table:  Cash Flow"_s})
        << "a table the job puts in the appendix prints there only";
    // A single table goes straight to 100.
    EXPECT_EQ(job.appendixProgress, (QList<qint16>{100, -1}));
}

TEST(Appendix, WithoutAppendixTablesThereIsNoSectionButTheCoverStillGetsItsPage)
{
    RecordedJob job; // no workbook: no table can be prepared
    job.job.Go(QVariantList{node(job.plan, kSummary), node(job.plan, kAppendix), node(job.plan, kCover)}, pdtPreview);
    // Recorded HTML is compared by its first 40 characters, so a change to the opening words of
    // these sample texts changes the expected strings.
    const QStringList end = after(job.calls(), u"PrintHTML <P>Harbour"_s);
    // The closing steps (portrait, new page, flag off) run even though no landscape section was
    // opened; the second NewPage is the cover's own.
    EXPECT_EQ(
        only(end, {u"Orientation"_s, u"NewPage"_s, u"StartTag"_s, u"Execute printappendixflag"_s, u"PrintHTML"_s}),
        (QStringList{u"PrintHTML <P>Harbour Street Bakery is a new neighb"_s,
                     u"Orientation 0"_s,
                     u"NewPage"_s,
                     u"Execute printappendixflag False"_s,
                     u"NewPage"_s,
                     u"PrintHTML <P align=center><FONT size=6><B>Business"_s}));
}

TEST(CoverAndLegalPages, PrintAfterTheContentsEachOnAFreshPageWithoutHeaderOrIndent)
{
    RecordedJob job;
    job.job.Go(
        QVariantList{node(job.plan, kCover), node(job.plan, kLegal), node(job.plan, kToc), node(job.plan, kSummary)},
        pdtPreview);
    const QStringList end = after(job.calls(), u"CreateTOC"_s);
    // Cover and legal page are first in the list given to `Go`, yet print after the contents. The
    // settings are applied anew before each of the two.
    EXPECT_EQ(only(end, {u"CreateTOC"_s, u"NewPage"_s, u"ApplyPrintSettings"_s, u"PrintHTML"_s}),
              (QStringList{u"CreateTOC"_s,
                           u"NewPage"_s,
                           u"ApplyPrintSettings"_s,
                           u"PrintHTML <P align=center><FONT size=6><B>Business"_s,
                           u"ApplyPrintSettings"_s,
                           u"PrintHTML <P>The undersigned reader acknowledges t"_s}))
        << "the recording engine stays at the top margin: the legal page needs no break of its own";
    // The settings read after the run are those left by the last page printed, here the legal
    // page.
    EXPECT_FALSE(job.job.DocPrintSettings()->UseHeaderAndFooter);
    EXPECT_EQ(job.job.DocPrintSettings()->IndentLeft, 0);
}

TEST(CoverAndLegalPages, WithoutContentNoContentsIsMade)
{
    RecordedJob job;
    // The list asks for the contents, but nothing in it has a heading that the contents could
    // list; the cover must print all the same.
    job.job.Go(QVariantList{node(job.plan, kCover), node(job.plan, kToc)}, pdtPreview);
    EXPECT_FALSE(job.calls().contains(u"CreateTOC"_s));
    EXPECT_TRUE(job.calls().contains(u"PrintHTML <P align=center><FONT size=6><B>Business"_s));
}

} // namespace
