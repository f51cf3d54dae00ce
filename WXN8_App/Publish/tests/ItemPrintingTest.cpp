// Topics, charts, tree charts and tables as the job prints them on a recording engine, from the sample plan with its
// real workbook, table editor and chart view; the tree chart editor answers through a recording stand-in, and draws
// the sample plan's organisation chart for real.
#include "PublishTestSupport.h"

#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Treechart/control/TreeChart.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QRegularExpression>

using namespace publishtest;
using namespace Qt::StringLiterals;
using namespace WXN8_App::Publish;

namespace {

// The first digit tells the kinds apart in these ids: 1 for topics, 2 for tables, 3 for charts,
// and 5 for the tree charts used further down.
const QString kItemPrintingSummary = u"10000000000000000000000000000100"_s;
const QString kItemPrintingObjectives = u"10000000000000000000000000000110"_s;
const QString kCompany = u"10000000000000000000000000000200"_s;
const QString kHighlights = u"30000000000000000000000000000100"_s;
const QString kStartup = u"20000000000000000000000000000100"_s;
const QString kPersonnel = u"20000000000000000000000000000500"_s;
const QString kLandscape = u"<instruction action=\"landscape\"/>"_s;

// The node is passed as a shared QObject, the form in which the job takes its items, so the
// variant shares ownership with the outline.
QVariant itemPrintingNode(OpenedPlan& plan, const QString& id)
{
    return com::fromObject(std::static_pointer_cast<QObject>(plan.plan.Outline()->Nodes()->Item(id)));
}

QVariant wholePlan(OpenedPlan& plan)
{
    return com::fromObject(plan.plan.Outline()->Nodes());
}

// Fetches the topic, changes it and saves it back to the plan's data. The cast is unchecked, so
// the id must be that of a topic in the plan.
void setPageBreak(OpenedPlan& plan, const QString& id, bool pageBreak)
{
    std::shared_ptr<QObject> topic = plan.plan.Data()->Topics()->Item(id);
    qobject_cast<WXN8_PlanData::TopicItem*>(topic.get())->setPrintPageBreak(pageBreak);
    plan.plan.Data()->Save(topic);
}

// Keeps the order of the calls, not that of the prefixes, so the result can be compared as a
// sequence. The break keeps a call from being listed twice when two prefixes fit it.
QStringList matching(const QStringList& calls, const QStringList& starts)
{
    QStringList found;
    for (const QString& call : calls) {
        for (const QString& start : starts) {
            if (call.startsWith(start)) {
                found << call;
                break;
            }
        }
    }
    return found;
}

/** The columns' widths added up, less one twip a column for rounding each width. */
qint32 tableWidth(const QList<QStringList>& rows)
{
    // The first cell of the first row holds the column widths, split by bars and marked with
    // alignment signs that are stripped before the number is read. For example, <2880|>1440 gives
    // 2879 + 1439 = 4318. Without rows the split yields one empty piece and the result is -1, so a
    // test of the upper limit alone passes on an empty table.
    qint32 total = 0;
    for (QString cell : rows.value(0).value(0).split(u'|')) {
        cell.remove(QRegularExpression(u"[<^>~]"_s));
        total += cell.toInt() - 1;
    }
    return total;
}

TEST(TopicPrinting, WithChapterPageBreaksEveryChapterButTheFirstStartsAPage)
{
    RecordedJob job;
    job.plan.setPrintSetting(u"chapterpagebreaks"_s, true);
    // The topics' own page breaks are switched off, so a NewPage among the calls can come only
    // from the chapter setting.
    for (const QString& id : {kItemPrintingSummary, kItemPrintingObjectives, kCompany})
        setPageBreak(job.plan, id, false);
    job.job.Go(QVariantList{itemPrintingNode(job.plan, kItemPrintingSummary),
                            itemPrintingNode(job.plan, kItemPrintingObjectives),
                            itemPrintingNode(job.plan, kCompany)},
               pdtPreview);
    // 1.1 belongs to the chapter that is already open and follows without a break; 2.0 opens the
    // next chapter and gets one. The first chapter has none before it.
    EXPECT_EQ(matching(job.calls(), {u"NewPage"_s, u"PrintParagraph 1."_s, u"PrintParagraph 2."_s}),
              (QStringList{u"PrintParagraph 1.0 Executive Summary"_s,
                           u"PrintParagraph 1.1 Objectives"_s,
                           u"NewPage"_s,
                           u"PrintParagraph 2.0 Company Summary"_s}));
}

TEST(TopicPrinting, ATopicMarkedForAPageBreakAlwaysStartsOneUnlessThePageIsFresh)
{
    RecordedJob job;
    setPageBreak(job.plan, kItemPrintingSummary, true);
    setPageBreak(job.plan, kItemPrintingObjectives, true);
    // Replaces the factory so that the engine can be given its answers in advance. The engine must
    // be added to job.engines, because the calls are read from there.
    WXN8_App::Publish::PublishWrapper::setPrintExportFactory([&job] {
        auto made = std::make_shared<RecordingPrintExport>();
        // One answer for each CheckNewPageTrigger call: the first topic asks, gets false, starts a
        // page and asks again; the second topic gets true and prints with no NewPage.
        made->pageTriggers = {false, false, true}; // the second topic starts on a fresh page
        job.engines.push_back(made);
        return made;
    });
    job.job.Go(QVariantList{itemPrintingNode(job.plan, kItemPrintingSummary),
                            itemPrintingNode(job.plan, kItemPrintingObjectives)},
               pdtPreview);
    EXPECT_EQ(matching(job.calls(), {u"NewPage"_s, u"CheckNewPage"_s, u"PrintParagraph 1."_s}),
              (QStringList{u"CheckNewPageTrigger 0"_s,
                           u"NewPage"_s,
                           u"CheckNewPageTrigger 0"_s,
                           u"PrintParagraph 1.0 Executive Summary"_s,
                           u"CheckNewPageTrigger 1"_s,
                           u"PrintParagraph 1.1 Objectives"_s}));
}

// Numbers can be decided in two places: the property set on the job and the argument to Go. A
// missing argument leaves the decision to the property; true or false overrides it either way.
struct NumberingCase
{
    const char* name;
    bool useOutlineNumbers;
    QVariant includeOutlineNumber;
    // The contents entry and the printed heading, which must agree on whether the number is there.
    QStringList heading;
};
using testsupport::PrintTo;

const NumberingCase kNumbering[] = {
    {"NumbersByDefault", true, com::Missing(), {u"StartTag 1.1 |Objectives 1"_s, u"PrintParagraph 1.1 Objectives"_s}},
    {"TheJobTurnsThemOff", true, false, {u"StartTag |Objectives 1"_s, u"PrintParagraph Objectives"_s}},
    {"TheTemplateTurnsThemOff", false, com::Missing(), {u"StartTag |Objectives 1"_s, u"PrintParagraph Objectives"_s}},
    {"TheJobTurnsThemOn", false, true, {u"StartTag 1.1 |Objectives 1"_s, u"PrintParagraph 1.1 Objectives"_s}},
};

class Numbering : public testing::TestWithParam<NumberingCase>
{
};

TEST_P(Numbering, DecidesTheHeadingAndItsContentsEntry)
{
    RecordedJob job;
    job.job.setUseOutlineNumbers(GetParam().useOutlineNumbers);
    job.job.Go(QVariantList{itemPrintingNode(job.plan, kItemPrintingObjectives)},
               pdtPreview,
               QString(),
               GetParam().includeOutlineNumber);
    // The prefixes take in both the numbered heading, 1.1 Objectives, and the bare one, so a
    // heading printed in the wrong form shows up as a difference instead of being filtered out.
    EXPECT_EQ(matching(job.calls(), {u"StartTag"_s, u"PrintParagraph O"_s, u"PrintParagraph 1"_s}), GetParam().heading);
}

INSTANTIATE_TEST_SUITE_P(Topics, Numbering, testing::ValuesIn(kNumbering), testsupport::CaseName{});

TEST(TopicPrinting, ANotesRunPrintsTheNotesUnderTheHeading)
{
    RecordedJob job;
    std::shared_ptr<QObject> topic = job.plan.plan.Data()->Topics()->Item(kItemPrintingObjectives);
    // Notes are stored as an embedded text document with the HTML in a CDATA section; only that
    // HTML is expected at the engine, not the wrapping around it.
    qobject_cast<WXN8_PlanData::TopicItem*>(topic.get())
        ->setNotes(u"<textEmbedded><text><![CDATA[<P>Check the sales figure with the bank.</P>]]></text>"
                   u"<blobs/></textEmbedded>"_s);
    job.plan.plan.Data()->Save(topic);
    job.job.setContentType(ctNotes);
    job.job.Go(QVariantList{itemPrintingNode(job.plan, kItemPrintingObjectives), itemPrintingNode(job.plan, kCompany)},
               pdtPreview);
    // The recorded notes are expected without their closing paragraph tag, although the shorter
    // texts in the box description test keep theirs. The second topic has no notes set here and
    // still yields a PrintHTML call, with empty text.
    EXPECT_EQ(matching(job.calls(), {u"PrintHTML"_s, u"PrintParagraph 1"_s, u"PrintParagraph 2"_s}),
              (QStringList{u"PrintParagraph 1.1 Objectives"_s,
                           u"PrintHTML <P>Check the sales figure with the bank."_s,
                           u"PrintParagraph 2.0 Company Summary"_s,
                           u"PrintHTML "_s}));
}

TEST(ChartPrinting, AChartPrintsAsThePictureTheChartViewDrawsWhichIsRemovedAfterwards)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    ASSERT_TRUE(bound.bound);
    // Only the workbook is handed over; the chart's picture is drawn through it, so the binding
    // has to be in place before Go.
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    job.job.Go(QVariantList{itemPrintingNode(job.plan, kHighlights)}, pdtPreview);
    EXPECT_EQ(matching(job.calls(), {u"PrintImage"_s, u"PrintText"_s}),
              (QStringList{u"PrintImage "_s + kHighlights + u".png 1 "_s, u"PrintText  "_s}));
    // The picture is named after the chart's id in the chart view's temporary folder, and by the
    // time Go returns the job must have removed it.
    EXPECT_FALSE(QFile::exists(bound.chart.TempPath() + kHighlights + u".png"_s));
}

TEST(ChartPrinting, TheWholePlanListsChartsAndTablesInTheContentsWhenAsked)
{
    RecordedJob job;
    job.plan.setPrintSetting(u"includetocTablesCharts"_s, true);
    job.job.Go(wholePlan(job.plan), pdtPreview);
    const QStringList tags = matching(job.calls(), {u"StartTag 3000"_s, u"StartTag 2000"_s});
    // value() gives an empty string when an entry is missing, so the comparison fails without an
    // index out of range.
    EXPECT_EQ(tags.value(0), u"StartTag 30000000000000000000000000000100|Chart: Highlights|2 1"_s);
    EXPECT_EQ(tags.value(1), u"StartTag 20000000000000000000000000000100|Table: Start-up|3 1"_s);
}

TEST(ChartPrinting, TheWholePlanLeavesOutChartsTreeChartsAndTablesThePlanExcludes)
{
    RecordedJob job;
    job.plan.setPrintSetting(u"includecharts"_s, false);
    job.plan.setPrintSetting(u"includeorgcharts"_s, false);
    job.plan.setPrintSetting(u"includetables"_s, false);
    job.job.Go(wholePlan(job.plan), pdtPreview);
    // The three prefixes stand for charts, tables and organization charts; a single call of one of
    // them breaks the test.
    EXPECT_TRUE(
        matching(job.calls(), {u"PrintImage"_s, u"PrintTable"_s, u"PrintParagraph Organizational"_s}).isEmpty());
    // An empty list above would also come from a run that printed nothing. This heading, far into
    // the plan, shows that the topics were still printed.
    EXPECT_TRUE(job.calls().contains(u"PrintParagraph 7.5 Projected Balance Sheet"_s));
}

// In these cases type 15 is an organization chart and 16 a strategy pyramid; 20 stands for a kind
// that gets no prefix.
struct TreeChartCase
{
    const char* name;
    qint16 typeId;
    QString title;
    // The kind goes in front of the title unless the title already names it in any case of
    // letters: Growth becomes Strategy Pyramid:  Growth, while Our strategy pyramid stays as it
    // is.
    QString titleLine;
    // Face and size expected in the editor's call. Type 15 keeps Times New Roman 10 although the
    // test changes the pyramid font; types 16 and 20 both follow that change to Verdana 9.
    QString font;
};

const TreeChartCase kTreeCharts[] = {
    {"OrgChartGetsItsKind", 15, u"Our Team"_s, u"Organizational Chart:  Our Team"_s, u"Times New Roman 10"_s},
    {"OrgChartNamingItsKind",
     15,
     u"The ORGANIZATIONAL chart"_s,
     u"The ORGANIZATIONAL chart"_s,
     u"Times New Roman 10"_s},
    {"PyramidGetsItsKind", 16, u"Growth"_s, u"Strategy Pyramid:  Growth"_s, u"Verdana 9"_s},
    {"PyramidNamingItsKind", 16, u"Our strategy pyramid"_s, u"Our strategy pyramid"_s, u"Verdana 9"_s},
    {"OtherKind", 20, u"Growth"_s, u"Growth"_s, u"Verdana 9"_s},
};

class TreeCharts : public testing::TestWithParam<TreeChartCase>
{
};

TEST_P(TreeCharts, PrintTheirTitleLineAndThePictureOfTheirFont)
{
    const TreeChartCase& c = GetParam();
    RecordedJob job;
    // Stored among the strategy pyramid preferences, not the general print settings, so it must
    // leave organization charts alone.
    job.plan.setPrintSetting(u"defaultFontPyramid"_s,
                             PublishWrapper::MakeFontXML(u"Verdana"_s, 9, false),
                             WXN8_PlanData::prefStrategyPyramids);
    RecordingTreeChart editor;
    editor.folder = job.plan.dir.path() + u'/';
    job.job.setTreeChartControl(&editor);
    // Built here and never added to the plan, so its type and title are free to vary. Go takes it
    // as a single item, without a list around it.
    auto chart = std::make_shared<WXN8_PlanData::TreechartItem>();
    chart->setID(u"50000000000000000000000000000900"_s);
    chart->setTitle(c.title);
    chart->setTypeID(c.typeId);
    job.job.Go(com::fromObject(chart), pdtPreview);
    EXPECT_TRUE(job.calls().contains(u"PrintParagraph "_s + c.titleLine)) << job.calls().join(u'\n').toStdString();
    EXPECT_TRUE(
        editor.calls.contains(u"CreatePublishChart 50000000000000000000000000000900.jpg "_s + c.font + u" xml"_s))
        << editor.calls.join(u'\n').toStdString();
    // Height comes before width, in twips at 1440 to the inch: 2 inches high and 3 inches wide.
    EXPECT_TRUE(job.calls().contains(u"PrintImage 50000000000000000000000000000900.jpg 0 left,2880,4320"_s));
    EXPECT_FALSE(chart->Value().isEmpty()) << "a chart never edited prints from the seed chart";
    EXPECT_TRUE(QDir(job.plan.dir.path()).entryList({u"*.jpg"_s}).isEmpty()) << "the job removes its pictures";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TreeCharts, testing::ValuesIn(kTreeCharts), testsupport::CaseName{});

TEST(TreeChartPrinting, BoxDescriptionsFollowThePictureAndTheMarginsComeBack)
{
    RecordedJob job;
    job.plan.setPrintSetting(u"includeorgchartdesc"_s, true);
    RecordingTreeChart editor;
    editor.folder = job.plan.dir.path() + u'/';
    job.job.setTreeChartControl(&editor);
    auto chart = std::make_shared<WXN8_PlanData::TreechartItem>();
    chart->setID(u"50000000000000000000000000000901"_s);
    chart->setTitle(u"Organizational Chart"_s);
    chart->setTypeID(15);
    // Box b lies inside box a, which checks that nested boxes are printed after their parent. Its
    // title is empty, so its line must read Counter, with no comma in front.
    chart->setValue(u"<treechart type=\"organizational\"><nodes>"
                    u"<node id=\"a\"><title><![CDATA[Anna Berg]]></title><subtitle><![CDATA[Head Baker]]></subtitle>"
                    u"<text><![CDATA[<P>Bakes.</P>]]></text><nodes>"
                    u"<node id=\"b\"><title><![CDATA[]]></title><subtitle><![CDATA[Counter]]></subtitle>"
                    u"<text><![CDATA[<P>Serves.</P>]]></text><nodes/></node></nodes></node></nodes></treechart>"_s);
    job.job.Go(com::fromObject(chart), pdtPreview);
    const QStringList calls = job.calls();
    // The calls are searched from the picture onwards, so descriptions printed before it would not
    // be found. The assertion guards mid() against the -1 of a picture that was never printed.
    const qsizetype picture = calls.indexOf(u"PrintImage 50000000000000000000000000000901.jpg 0 left,2880,4320"_s);
    ASSERT_GE(picture, 0);
    EXPECT_EQ(matching(calls.mid(picture), {u"PrintParagraph A"_s, u"PrintParagraph C"_s, u"PrintHTML"_s}),
              (QStringList{u"PrintParagraph Anna Berg, Head Baker"_s,
                           u"PrintHTML <P>Bakes.</P>"_s,
                           u"PrintParagraph Counter"_s,
                           u"PrintHTML <P>Serves.</P>"_s}));
    // Read from the engine after the run: the indent used for the descriptions must not remain in
    // the settings for whatever prints next.
    const auto settings = job.engines.back()->DocPrintSettings();
    EXPECT_EQ(settings->MarginRight, 720);
    EXPECT_EQ(settings->IndentLeft, 720);
    // One and a half indents of 720 make 1080, and 2520 less 1080 leaves 1440 twips, one inch, as
    // the starting point.
    EXPECT_EQ(matching(calls.mid(picture), {u"CurrentX"_s}).value(0), u"CurrentX 2520"_s)
        << "descriptions stand one and a half indents in";
}

struct RealTreeChartCase
{
    const char* name;
    bool hosted; // the tree chart binding hosts the editor; else the job makes its own
};

class RealTreeChart : public testing::TestWithParam<RealTreeChartCase>
{
};

TEST_P(RealTreeChart, TheEditorDrawsTheOrganisationChartAsAJpegTheJobRemovesAfterwards)
{
    const QString orgChart = u"50000000000000000000000000000100"_s;
    RecordedJob job;
    // Pictures go to the engine's folder.
    PublishWrapper::setPrintExportFactory([&job] {
        auto made = std::make_shared<RecordingPrintExport>();
        made->setTempPath(job.plan.dir.path() + u'/');
        job.engines.push_back(made);
        return made;
    });
    WXN8_Treechart::TreeChart editor;
    WXN8_App::PageView::TreeChartWrapper binding;
    // Without the binding the job is given no editor at all and has to make one itself; the local
    // editor then stays untouched.
    if (GetParam().hosted) {
        binding.Init(&job.plan.plan, &editor);
        job.job.Init(nullptr, &binding, &job.plan.plan, nullptr);
    }
    job.job.Go(itemPrintingNode(job.plan, orgChart), pdtPreview);
    const QStringList printed = matching(job.calls(), {u"PrintImage"_s});
    ASSERT_EQ(printed.size(), 1) << job.calls().join(u'\n').toStdString();
    // The real editor settles the size, so the pattern captures both numbers and the test asks
    // only for lower limits: more than half an inch high and more than an inch wide.
    const QRegularExpressionMatch size =
        QRegularExpression(u"^PrintImage "_s + orgChart + u"\\.jpg 0 left,(\\d+),(\\d+)$"_s).match(printed.at(0));
    ASSERT_TRUE(size.hasMatch()) << printed.at(0).toStdString();
    EXPECT_GT(size.captured(1).toInt(), 720) << "height in twips";
    EXPECT_GT(size.captured(2).toInt(), 1440) << "width in twips";
    EXPECT_TRUE(job.calls().contains(u"PrintParagraph Organizational Chart"_s)) << "the title holds its kind";
    // Checks both cases at once: the local editor has a height when it was hosted, and still none
    // when the job used its own.
    EXPECT_EQ(editor.PublishChartHeight > 0, GetParam().hosted) << "the binding's editor drew it";
    EXPECT_TRUE(QDir(job.plan.dir.path()).entryList({u"*.jpg"_s}).isEmpty()) << "the job removes its pictures";
}

INSTANTIATE_TEST_SUITE_P(Editors,
                         RealTreeChart,
                         testing::Values(RealTreeChartCase{"HostedByTheBinding", true},
                                         RealTreeChartCase{"TheJobsOwn", false}),
                         testsupport::CaseName{});

TEST(TablePrinting, ATableComesFromTheWorkbookWithItsTitleLineOnceHoweverOftenItIsListed)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    ASSERT_TRUE(bound.bound);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    // The same table is listed twice; the title line and the table must still come out only once.
    job.job.Go(QVariantList{itemPrintingNode(job.plan, kStartup), itemPrintingNode(job.plan, kStartup)}, pdtPreview);
    const QStringList calls = job.calls();
    EXPECT_EQ(calls.count(u"PrintParagraph Table:  Start-up"_s), 1);
    ASSERT_EQ(job.engines.back()->tables.size(), 1);
    const QList<QStringList> rows = job.engines.back()->tables.first();
    ASSERT_GT(rows.size(), 5);
    // The first row carries the column formats and isn't counted here, and three lines are added.
    // A table of 12 rows asks for 12 - 1 + 3 = 14, while the PrintTable call below reports the
    // full 12.
    EXPECT_TRUE(calls.contains(u"Execute checkfortablepagebreak %1"_s.arg(rows.size() - 1 + 3)));
    EXPECT_TRUE(calls.contains(u"PrintTable %1 rows||100"_s.arg(rows.size())));
    // 9360 twips are six and a half inches.
    EXPECT_LE(tableWidth(rows), 9360) << "a portrait body table keeps to the page";
}

TEST(TablePrinting, ATableWithItsOwnStylePrintsInItAndTheWorkbookComesBackToTheDefault)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    auto table = job.plan.plan.Data()->Tables()->Item(kPersonnel);
    // Differs from the 100 that the previous test finds at the end of its PrintTable call, so the
    // table's own style can be told from the default.
    table->setPublishStyle(300);
    std::shared_ptr<QObject> item = table;
    job.plan.plan.Data()->Save(item);
    job.job.Go(QVariantList{itemPrintingNode(job.plan, kPersonnel)}, pdtPreview);
    const QStringList calls = job.calls();
    EXPECT_TRUE(calls.contains(u"Execute serializetablestyleitem 300"_s));
    // The style is the last part of the recorded call, after the final bar.
    EXPECT_EQ(matching(calls, {u"PrintTable"_s}).value(0).section(u'|', -1), u"300"_s);
    // An empty answer means the workbook no longer holds the table's style, so a table printed
    // later won't inherit it.
    EXPECT_EQ(com::CStr(bound.workbook.BookViewMaster()->Execute(u"serializedtablestyleitem"_s, {})), QString());
}

TEST(TablePrinting, AnAppendixTableOfTheItemSetIsCollectedForTheAppendixSection)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    QVariant appendixTable;
    // The id alone doesn't settle which entry is meant, so the loop also asks for a parent whose
    // id starts with 4, the appendix side of the outline. itemPrintingNode looks up by id only and
    // could return the body entry.
    for (const auto& entry : job.plan.plan.Outline()->Nodes()->items()) {
        if (entry->ID() == kPersonnel && entry->ParentID().startsWith(u'4'))
            appendixTable = com::fromObject(std::static_pointer_cast<QObject>(entry));
    }
    ASSERT_TRUE(appendixTable.isValid());
    job.job.Go(QVariantList{appendixTable}, pdtPreview);
    const QStringList calls = job.calls();
    // The table must appear under the appendix title only. Both titles are checked, since a table
    // printed in both places would satisfy the second check alone.
    EXPECT_FALSE(calls.contains(u"PrintParagraph Table:  Personnel"_s)) << "not a body table";
    EXPECT_TRUE(calls.contains(u"PrintParagraph Appendix Table:  Personnel"_s));
    ASSERT_EQ(job.engines.back()->tables.size(), 1);
    // The limit here is 14400 twips, ten inches, against 9360 for a body table.
    EXPECT_LE(tableWidth(job.engines.back()->tables.first()), 14400);
    // More than three bars in the format cell means at least five columns.
    EXPECT_GT(job.engines.back()->tables.first().first().first().count(u'|'), 3) << "the monthly columns";
}

} // namespace
