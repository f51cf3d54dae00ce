// The sample plan printed whole by the real print engine, with its workbook, table editor and chart view: the pages
// laid out, the PDF written (kept in the build folder for check_plan_pdf.sh), and the preview shown.
#include "PublishTestSupport.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_Publish/engine/VSPrintExport.h"
#include "WXN8_Publish/windows/frmPrintExport.h"
#include "platform/print/PageDocument.h"
#include "platform/print/PrintControl.h"

#include "testsupport/Fixtures.h"
#include "testsupport/SkippedSteps.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

using namespace publishtest;
using namespace Qt::StringLiterals;
using namespace WXN8_App::Publish;
using platform::print::PageItem;

namespace {

// Prints the sample plan with the real engine and checks the pages by the kind, text and position
// of their items. `SamplePlanPdf` prints once for its whole suite and keeps the pages in the
// shared `run`, which its tests only read; the last two tests print for themselves, one without a
// table editor and one to the preview window. `pageText` joins a page's text items with single
// spaces and collapses repeated ones, so a phrase is found even when it was laid out in several
// pieces. Positions are in twips, 1440 to the inch, counted from the top left corner of the page.
QString pageText(const platform::print::Page& page)
{
    QStringList texts;
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Text)
            texts << item.text;
    }
    return texts.join(u' ').simplified();
}

qsizetype pictures(const platform::print::Page& page)
{
    return std::count_if(
        page.items.begin(), page.items.end(), [](const PageItem& item) { return item.kind == PageItem::Picture; });
}

/** The plain words of a topic's HTML, for finding them on the pages. */
QString plainStart(const QString& html, int words)
{
    QString text = html;
    // Tags go without leaving a space, so words parted by nothing but a tag run together:
    // "one<BR>two" becomes "onetwo".
    text.remove(QRegularExpression(u"<[^>]*>"_s));
    text.replace(u"&nbsp;"_s, u" "_s).replace(u"&amp;"_s, u"&"_s);
    // The end of `section` is inclusive, hence the - 1: for 4 words it takes fields 0 to 3, and
    // "<P>Our&nbsp;shop <B>bakes</B> bread daily</P>" gives "Our shop bakes bread".
    return text.simplified().section(u' ', 0, words - 1);
}

/** The whole sample plan printed once to a PDF file; the engine is kept to read its pages. */
class SamplePlanPdf : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        run = std::make_unique<Run>();
        Run& r = *run;
        ASSERT_TRUE(r.plan.opened);
        ASSERT_TRUE(r.bound.bound);
        // The test keeps a share in the engine that the factory makes, so its pages can still be
        // read once the job has finished.
        PublishWrapper::setPrintExportFactory([&r] {
            r.engine = std::make_shared<WXN8_Publish::VSPrintExport>();
            return r.engine;
        });
        PublishWrapper job;
        job.Init(&r.bound.workbook, nullptr, &r.plan.plan, nullptr);
        job.LoadPrintSettings();
        // Each test process that holds tests of this suite prints its own file: shards run side by side.
        r.file =
            testsupport::built(u"WXN8_App/Publish/tests/sample-plan-%1.pdf"_s.arg(QCoreApplication::applicationPid()));
        // A file left by an earlier process with the same id must not pass for this run's output.
        QFile::remove(r.file);
        {
            // Collects the steps logged as skipped while it lives, so it surrounds `Go` alone; the
            // lines are copied out before the block ends.
            testsupport::SkippedSteps skipped("wxn8.publish");
            job.Go(com::fromObject(r.plan.plan.Outline()->Nodes()), pdtPDF, r.file, com::Missing(), true);
            r.skipped = skipped.lines;
        }
        // The factory is shared by all jobs of the process and its lambda refers to this run, so
        // it is cleared before another job could call it.
        PublishWrapper::setPrintExportFactory(nullptr);
        ASSERT_TRUE(r.engine);
        // The pages are copied, which lets the tests work without the engine.
        for (const auto& page : r.engine->printer().document().pages())
            r.pages << page;
    }
    static void TearDownTestSuite()
    {
        // Kept under one name for the scripts that read the printed plan.
        const QString kept = testsupport::built(u"WXN8_App/Publish/tests/sample-plan.pdf"_s);
        // `QFile::rename` does not replace an existing file, so the old one has to go first.
        QFile::remove(kept);
        // When the rename fails, for instance because another shard has just put its file there,
        // this process's copy is deleted so that such files don't pile up.
        if (!QFile::rename(run->file, kept))
            QFile::remove(run->file);
        // Comes last, since the file name above is read from the run.
        run.reset();
    }

    // The order of the members matters: the workbook is bound to the plan declared before it, and
    // destruction runs backwards, so pages and engine go before the workbook, the workbook before
    // the plan, and the prompts go last.
    struct Run
    {
        RecordedPrompts prompts;
        OpenedPlan plan;
        BoundWorkbook bound{plan};
        std::shared_ptr<WXN8_Publish::VSPrintExport> engine;
        QString file;
        QList<platform::print::Page> pages;
        QStringList skipped;
    };
    static inline std::unique_ptr<Run> run;

    // Pages are joined by a line break, and `pageText` leaves none inside a page, so a phrase
    // split over two pages is not found.
    static QString allText()
    {
        QStringList texts;
        for (const auto& page : run->pages)
            texts << pageText(page);
        return texts.join(u'\n');
    }
};

TEST_F(SamplePlanPdf, WritesAPdfFileAndShowsNoMessage)
{
    QFile file(run->file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The signature that opens every PDF file.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_GT(file.size(), 20000);
    EXPECT_TRUE(run->prompts.messages.isEmpty()) << run->prompts.messages.join(u' ').toStdString();
}

TEST_F(SamplePlanPdf, TablesWithAStyleTheEngineLacksPrintInTheDefaultStyleWithNoStepSkipped)
{
    // Four of the sample's tables name style 1, which no table style has.
    EXPECT_EQ(run->skipped, QStringList());
}

TEST_F(SamplePlanPdf, StartsWithTheCoverThenTheLegalPageThenTheContentsWithPageNumbers)
{
    // The checks below and in this suite's later tests read pages by fixed position; stopping here
    // keeps this test from reading past the end.
    ASSERT_GT(run->pages.size(), 12);
    EXPECT_TRUE(pageText(run->pages.at(0)).startsWith(u"Business Plan Prepared by the owners"_s))
        << pageText(run->pages.at(0)).toStdString();
    EXPECT_TRUE(pageText(run->pages.at(1)).contains(u"The undersigned reader acknowledges"_s));
    const QString contents = pageText(run->pages.at(2));
    EXPECT_TRUE(contents.contains(u"Table of Contents"_s)) << contents.toStdString();
    // The title may be followed by any run of blanks and leader dots, but a page number has to
    // come after them, as in "1.0 Executive Summary ..... 4".
    EXPECT_TRUE(QRegularExpression(u"1\\.0 Executive Summary[ .]*\\d+"_s).match(contents).hasMatch())
        << contents.toStdString();
    // Searched in the whole text, as the contents may run on to a further page.
    EXPECT_TRUE(QRegularExpression(u"7\\.5 Projected Balance Sheet[ .]*\\d+"_s).match(allText()).hasMatch());
    EXPECT_TRUE(allText().contains(u"Appendix"_s));
}

TEST_F(SamplePlanPdf, HeadersAndPageNumbersStandInTheMarginsInsideThePrintableArea)
{
    // The plan's margins: 1" at the top, 0.5" at the bottom. Printers leave the outer quarter inch of paper blank.
    constexpr qint32 kTop = 1440;
    // On a page 15840 high, the page number must start at 15120 or lower on the paper, and no text
    // may reach below 15480.
    constexpr qint32 kBottom = 720;
    constexpr qint32 kEdge = 360;
    const QRegularExpression pageNumber(u"^Page \\d+$"_s);
    int numbered = 0;
    int headed = 0;
    for (const auto& page : run->pages) {
        for (const PageItem& item : page.items) {
            if (item.kind != PageItem::Text)
                continue;
            EXPECT_GE(item.y1, kEdge) << item.text.toStdString();
            EXPECT_LE(item.y2, page.height - kEdge) << item.text.toStdString();
            if (pageNumber.match(item.text).hasMatch()) {
                ++numbered;
                EXPECT_GE(item.y1, page.height - kBottom) << item.text.toStdString();
            }
            // An item belongs to the top margin when its lower edge is no deeper than 1440.
            headed += item.y2 <= kTop ? 1 : 0;
        }
    }
    // With 30 pages, at least 27 page numbers are needed.
    EXPECT_GE(numbered, run->pages.size() - 3) << "every page but the cover, the legal page and the contents";
    EXPECT_GE(headed, run->pages.size() - 3) << "a header in the top margin of every page";
    const auto contentsTitle = std::find_if(run->pages.at(2).items.begin(),
                                            run->pages.at(2).items.end(),
                                            [](const PageItem& item) { return item.text == u"Table of Contents"_s; });
    ASSERT_NE(contentsTitle, run->pages.at(2).items.end());
    EXPECT_GE(contentsTitle->y1, kEdge);
    EXPECT_LE(contentsTitle->y2, kTop);
}

TEST_F(SamplePlanPdf, PrintsTheHeadingsInOutlineOrderWithTheirNumbersAndEveryTopicsText)
{
    const QString text = allText();
    // The first heading's second appearance begins the body: the first is its contents line.
    qsizetype at = text.indexOf(u"1.0 Executive Summary"_s, text.indexOf(u"1.0 Executive Summary"_s) + 1) - 1;
    // `at` lies one character before the second appearance, so that the strict comparison below
    // also holds for the first heading. Without a second appearance `indexOf` gives -1, `at`
    // becomes -2 and the test stops here.
    ASSERT_GT(at, 0);
    for (const auto& node : run->plan.plan.Outline()->Nodes()->items()) {
        if (node->NodeType() != WXN8_PlanData::nodeTopic)
            continue;
        const QString heading = node->OutlineNumber() + u' ' + node->Title();
        // The search goes on from the heading found last, so a heading printed out of outline
        // order is not found.
        const qsizetype found = text.indexOf(heading, at);
        EXPECT_GT(found, at) << heading.toStdString();
        // A missing heading gives -1; keeping the greater value holds the place, so that one miss
        // does not spoil the search for the headings after it.
        at = qMax(at, found);
        const auto topic = run->plan.plan.Data()->Topics()->Item(node->ID());
        // The first four words are enough to show that the topic's text was printed, and a short
        // phrase is less likely to be split by a page break.
        const QString words = plainStart(qobject_cast<WXN8_PlanData::TopicItem*>(topic.get())->Text(), 4);
        EXPECT_TRUE(text.contains(words)) << words.toStdString();
    }
}

TEST_F(SamplePlanPdf, PrintsTheTablesWithTheirValuesAndTheChartsAsPictures)
{
    const QString text = allText();
    // The lead is printed with two spaces after "Table:", which `pageText` collapses to one; the
    // search text therefore has one.
    for (const QString& title : {u"Start-up"_s, u"Sales Forecast"_s, u"Profit and Loss"_s, u"Balance Sheet"_s})
        EXPECT_TRUE(text.contains(u"Table: "_s + title)) << title.toStdString();
    EXPECT_TRUE(QRegularExpression(u"\\d{1,3},\\d{3}"_s).match(text).hasMatch()) << "table values";
    qsizetype shown = 0;
    for (const auto& page : run->pages)
        shown += pictures(page);
    EXPECT_GE(shown, 5) << "one picture for each of the plan's four charts and one for its organisation chart";
}

TEST_F(SamplePlanPdf, TableFiguresStayWholeInsideThePageAndApartFromEachOther)
{
    // Figures as the tables print them ("$48,704", "(1,250)", "12.5%"), kept for check_plan_pdf.sh to find whole.
    static const QRegularExpression figure(u"^\\(?-?\\$?\\d[\\d,]*(\\.\\d+)?%?\\)?$"_s);
    QStringList figures;
    QStringList faults;
    int number = 0;
    for (const auto& page : run->pages) {
        ++number;
        // The pointers lead into the pages kept by the run, which stay unchanged while the loop
        // works on them.
        QList<const PageItem*> texts;
        for (const PageItem& item : page.items) {
            if (item.kind != PageItem::Text)
                continue;
            texts << &item;
            if (item.x2 > page.width)
                faults << u"page %1: \"%2\" runs off the page"_s.arg(number).arg(item.text);
            // Figures under four characters, such as "5%" or "$12", are left out of the list;
            // "12.5%" and "$48,704" go in.
            if (figure.match(item.text).hasMatch() && item.text.size() >= 4)
                figures << item.text;
        }
        // Texts on one line may touch (runs of a paragraph) but never cover each other.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            // Starting at i + 1 compares each pair once and no text with itself.
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const PageItem& a = *texts.at(i);
                const PageItem& b = *texts.at(j);
                // Two boxes overlap when each starts before the other ends, both down and across.
                // Across, 2 twips are allowed for rounding: if a ends at 500, b may start at 498,
                // but at 497 it counts as running into a.
                if (a.y1 < b.y2 && b.y1 < a.y2 && a.x1 + 2 < b.x2 && b.x1 + 2 < a.x2)
                    faults << u"page %1: \"%2\" runs into \"%3\""_s.arg(number).arg(a.text, b.text);
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size()
                                  << " faults, first: " << faults.mid(0, 8).join(u"; "_s).toStdString();
    EXPECT_GT(figures.size(), 100);
    // One figure a line, repeats included, in the order of the pages, for the script to look up in
    // the written PDF.
    QFile list(testsupport::built(u"WXN8_App/Publish/tests/sample-plan-figures.txt"_s));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write((figures.join(u'\n') + u'\n').toUtf8());
}

TEST_F(SamplePlanPdf, PrintsTheOrganisationChartAsAPictureUnderItsTitleLine)
{
    // Stays set from page to page, so the chart is also found when it falls on the page after its
    // title line.
    bool titled = false;
    bool drawn = false;
    for (const auto& page : run->pages) {
        for (const PageItem& item : page.items) {
            if (item.kind == PageItem::Text && item.text.contains(u"Organizational Chart"_s))
                titled = true;
            else if (titled && item.kind == PageItem::Picture) {
                drawn = true;
                EXPECT_GE(item.bounds().width(), 1440) << "at least an inch wide";
                // Leaves the items of this page only; the check of `drawn` below ends the loop
                // over the pages.
                break;
            }
        }
        if (drawn)
            break;
    }
    EXPECT_TRUE(titled);
    EXPECT_TRUE(drawn) << "no picture after the organisation chart's title line";
}

TEST_F(SamplePlanPdf, PrintsTheAppendixTablesOnLandscapePagesWithTheirLeads)
{
    QStringList leads;
    for (const auto& page : run->pages) {
        const QString text = pageText(page);
        // The contents may name the appendix but not this lead, so only pages that carry a table's
        // lead are checked.
        if (!text.contains(u"Appendix Table:"_s))
            continue;
        EXPECT_TRUE(page.isLandscape()) << text.left(60).toStdString();
        for (const QString& title : {u"Sales Forecast"_s, u"Personnel"_s, u"Profit and Loss"_s, u"Cash Flow"_s}) {
            // Pages are read in order, so the list shows the order of printing; a lead repeated on
            // a second page would be listed twice and fail the comparison.
            if (text.contains(u"Appendix Table: "_s + title))
                leads << title;
        }
    }
    EXPECT_EQ(leads, (QStringList{u"Sales Forecast"_s, u"Personnel"_s, u"Profit and Loss"_s, u"Cash Flow"_s}))
        << "one table a page, in outline order";
    // The page after cover, legal page and contents: landscape must not reach the body.
    EXPECT_FALSE(run->pages.at(3).isLandscape());
}

// A step that cannot run (here every table and chart: no table editor or chart view is bound to the workbook) is
// told once the job ends, naming each item it left out; the rest of the plan is still written.
TEST(PlanPdfWithoutTableEditor, SaysWhichItemsItCouldNotPrint)
{
    WXN8_App::appResources().setLibraryFolder(testsupport::built(u"WXN8_App"_s));
    RecordedPrompts prompts;
    OpenedPlan plan;
    WXN8_Document::WorkbookWrapper workbook;
    // Opens a copy in the plan's own folder, so the source workbook stays as it is. A plain
    // wrapper is used here instead of `BoundWorkbook`, which is what leaves the tables and charts
    // without their editor and view.
    ASSERT_TRUE(workbook.InitBookviewMaster(copyInto(plan.dir, plan.workbookSource, u"plan.xlsx"_s), &plan.plan));
    const QString file = plan.dir.filePath(u"unbound.pdf"_s);
    PublishWrapper job;
    job.Init(&workbook, nullptr, &plan.plan, nullptr);
    job.Go(com::fromObject(plan.plan.Outline()->Nodes()), pdtPDF, file, com::Missing(), true);

    EXPECT_TRUE(QFile::exists(file));
    // One message stands for all the failed steps together; the assertion also makes sure that
    // there is a text to read below.
    ASSERT_EQ(prompts.messages, QStringList{u"publish_stepsfailed"_s});
    // The colon after the title shows that the item is named as the one a step failed for.
    for (const QString& item : {u"Start-up: "_s, u"Personnel: "_s, u"Highlights: "_s})
        EXPECT_TRUE(prompts.texts.first().contains(item)) << prompts.texts.first().toStdString();
    EXPECT_FALSE(prompts.texts.first().contains(u"Executive Summary"_s)) << "the topics printed";
}

TEST(PlanPreview, ShowsTheWholePlanInThePreviewWindow)
{
    RecordedPrompts prompts;
    OpenedPlan plan;
    BoundWorkbook bound(plan);
    std::shared_ptr<WXN8_Publish::VSPrintExport> engine;
    // The lambda refers to the local `engine`, so the factory is cleared again before this test
    // ends.
    PublishWrapper::setPrintExportFactory([&engine] {
        engine = std::make_shared<WXN8_Publish::VSPrintExport>();
        return engine;
    });
    PublishWrapper job;
    job.Init(&bound.workbook, nullptr, &plan.plan, nullptr);
    int pages = 0;
    QTimer poll;
    // `pages` is read straight after `Go`, so this has to run inside it, from the event loop of
    // the open preview window.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        WXN8_Publish::frmPrintExport* window = engine ? engine->previewWindow() : nullptr;
        // The engine is null until the job asks the factory for it, and the page count is complete
        // only once the document has ended; until then the next tick tries again.
        if (!window || !window->isVisible() || !engine->state().DocumentEnded)
            return;
        // Stopped first, because `processEvents` below would otherwise deliver another tick and
        // enter this function a second time.
        poll.stop();
        pages = engine->PageCount();
        engine->printer().setPreviewPage(4);
        QApplication::processEvents();
        window->resize(900, 1000);
        // Lets the window lay itself out and paint at its new size before the picture is taken.
        QApplication::processEvents();
        window->grab().save(testsupport::built(u"WXN8_App/Publish/tests/plan-preview.png"_s));
        // Closing the window ends its modal loop, which lets `Go` return.
        window->close();
    });
    // Has to be started before `Go`, which gives control back only when the preview is closed.
    poll.start(50);
    job.Go(com::fromObject(plan.plan.Outline()->Nodes()), pdtPreview);
    PublishWrapper::setPrintExportFactory(nullptr);
    EXPECT_GT(pages, 12);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

} // namespace
