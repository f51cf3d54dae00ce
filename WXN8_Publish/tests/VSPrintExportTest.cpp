/*
 * Drives VSPrintExport through whole documents and checks the resulting pages, files and print
 * jobs. Most tests go the same way: startKept() opens a document, PrintParagraph() and NewPage()
 * fill it, EndDoc() puts the pages in their final order and writes the output, and the pages are
 * read back from engine.printer(). Tests that go through ShowModal() do the filling in a
 * BuildDocument handler instead. buildWithContents() and buildWithFrontPages() leave their
 * document open, so a test can look at the order as built before EndDoc() changes it.
 */
#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/VSPrintExport.h"
#include "WXN8_Publish/windows/ctlVSPrintExport.h"
#include "WXN8_Publish/windows/frmPrintExport.h"

#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include "common/TempFolder.h"

#include "platform/com/ClassRegistry.h"
#include "platform/print/PrintControl.h"
#include "platform/print/tests/PdfPrinters.h"
#include "platform/print/tests/PrintedPages.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace publishtest;
using WXN8_Publish::VSPrintExport;

// One position on one page and what CheckNewPageTrigger() must make of it; lengths are in twips. A
// true result does not imply a new page: at the top margin the call just moves the position down.
struct TriggerCase
{
    const char* name;
    qint32 paperHeight;
    qint32 y;
    bool started;
    qint32 pages;
    // 1640 is the top margin of 1440 plus the 200 twips the trigger moves the position down, on
    // the same page or on a new one.
    qint32 yAfter;
};

// Letter pages break past 75 per cent of their height; taller pages 3240 twips above the bottom margin.
const TriggerCase kTriggerCases[] = {
    {"atTheTopMarginMovesDownWithoutAPage", 15840, 1440, true, 1, 1640},
    {"exactlyThreeQuartersStays", 15840, 11880, false, 1, 11880},
    {"pastThreeQuartersStartsAPage", 15840, 11881, true, 2, 1640},
    {"tallPageAboveTheReserveStays", 20160, 15480, false, 1, 15480},
    {"tallPagePastTheReserveStartsAPage", 20160, 15481, true, 2, 1640},
    {"tallPageIgnoresThePercent", 20160, 15200, false, 1, 15200},
};

class NewPageTrigger : public testing::TestWithParam<TriggerCase>
{
};

TEST_P(NewPageTrigger, FollowsTheRuleForThePageHeight)
{
    // The limits hold to the twip. 75 per cent of 15840 is 11880, so 11881 breaks. A page of 20160
    // with a bottom margin of 1440 leaves 20160 - 1440 - 3240 = 15480, so 15481 breaks, while
    // 15200 stays although 75 per cent would be 15120.
    const TriggerCase& c = GetParam();
    VSPrintExport engine;
    engine.printer().setPaperSize(12240, c.paperHeight);
    startKept(engine);
    engine.PrintParagraph(QStringLiteral("Opening"));
    engine.setCurrentY(c.y);
    EXPECT_EQ(engine.CheckNewPageTrigger(), c.started);
    EXPECT_EQ(engine.PageCount(), c.pages);
    EXPECT_EQ(engine.CurrentY().toInt(), c.yAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         NewPageTrigger,
                         testing::ValuesIn(kTriggerCases),
                         [](const testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

// The setter takes a percent but it reads back as 0, and the fixed 75 still decides. On a page
// 15840 high, 9000 lies between 50 per cent (7920) and 75 per cent (11880), so a percent that took
// effect would start a page here.
TEST(VSPrintExport, TriggerPercentIsFixed)
{
    VSPrintExport engine;
    engine.setPageBreakTriggerPercent(50);
    EXPECT_EQ(engine.PageBreakTriggerPercent(), 0);
    startKept(engine);
    engine.setCurrentY(9000); // past 50 per cent, short of 75
    EXPECT_FALSE(engine.CheckNewPageTrigger());
    EXPECT_EQ(engine.PageCount(), 1);
    engine.setCurrentY(1440);
    EXPECT_TRUE(engine.CheckNewPageTrigger());
    EXPECT_FALSE(engine.CheckNewPageTrigger()); // a second call finds the position moved
}

// Switching the flag off leaves a skip behind that the next NewPage() uses up: the count stays 1
// after the first call and becomes 2 after the second.
TEST(VSPrintExport, AppendixFlagOffSkipsExactlyOneNewPage)
{
    VSPrintExport engine;
    startKept(engine);
    engine.Execute(QStringLiteral("printappendixflag"), true);
    engine.Execute(QStringLiteral("printappendixflag"), false);
    engine.NewPage();
    EXPECT_EQ(engine.PageCount(), 1);
    engine.NewPage();
    EXPECT_EQ(engine.PageCount(), 2);
}

// The engine keeps hold of the settings object: after a later change to it, ApplyPrintSettings()
// carries the new values over without the object being handed in again.
TEST(VSPrintExport, SettingsReachThePageSurface)
{
    VSPrintExport engine;
    auto settings = bodySettings();
    // A percent sign starts a code such as %d in header and footer text, so one meant literally
    // has to reach the surface doubled.
    settings->setHeader(QStringLiteral("50% off|Plan|"));
    settings->MarginLeft = 1800;
    settings->IndentLeft = 360;
    settings->setMarginTopBorder(false);
    engine.setDocPrintSettings(settings);
    platform::print::PrintControl& control = engine.printer();
    EXPECT_EQ(control.header(), QStringLiteral("50%% off|Plan|"));
    EXPECT_EQ(control.footer(), QStringLiteral("||Page %d"));
    EXPECT_EQ(control.fontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(control.fontSize(), 11);
    EXPECT_EQ(control.headerFont()->Name, QStringLiteral("Arial"));
    EXPECT_EQ(control.marginLeft(), 1800);
    EXPECT_EQ(control.indentLeft(), 360);
    EXPECT_EQ(control.marginHeader(), 720);
    EXPECT_EQ(control.pageBorder(), 1);
    settings->UseHeaderAndFooter = false;
    engine.ApplyPrintSettings();
    EXPECT_EQ(control.header(), QString());
    EXPECT_EQ(control.pageBorder(), 0);
}

// Text that opens with an RTF group goes into an RTF file as it stands, set off by spaces; a
// preview drops it instead of printing its code.
TEST(VSPrintExport, RtfFragmentsReachOnlyRtfDocuments)
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("plan.rtf"));
    VSPrintExport exported;
    startKept(exported, rtf, WXN8_Publish::docRTF);
    exported.PrintText(QStringLiteral("{\\b Bold fragment}"));
    exported.PrintText(QStringLiteral("Plain run"));
    exported.EndDoc();
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Ordinary text has its braces and backslashes escaped in RTF, so this match fails if the
    // fragment is treated as ordinary text.
    EXPECT_TRUE(text.contains(" {\\b Bold fragment} "));
    EXPECT_TRUE(text.contains("Plain run"));

    VSPrintExport preview;
    startKept(preview);
    preview.PrintText(QStringLiteral("{\\b Bold fragment}"));
    preview.EndDoc();
    EXPECT_FALSE(pageText(preview.printer(), 1).contains(QStringLiteral("fragment")));
}

namespace {

/** Eight body pages of five headings each, contents in a large font, then a cover page. */
void buildWithContents(VSPrintExport& engine)
{
    // Eight pages of five headings give 40 contents lines, which at font size 20 need two pages:
    // the contents take pages 9 and 10 and the cover page 11.
    for (int page = 1; page <= 8; ++page) {
        if (page > 1)
            engine.NewPage();
        for (int heading = 1; heading <= 5; ++heading) {
            const QString number = QStringLiteral("%1.%2 ").arg(page).arg(heading);
            // The tag reads like '1.2 |Heading 1.2'. It is open while the paragraph is printed,
            // which ties the heading to the place where it stands.
            engine.StartTag(number + QStringLiteral("|Heading %1.%2").arg(page).arg(heading));
            engine.PrintParagraph(QStringLiteral("Heading %1.%2").arg(page).arg(heading));
            engine.EndTag();
        }
    }
    engine.setFont(font(QStringLiteral("Times New Roman"), 20));
    engine.CreateTOC();
    engine.NewPage();
    engine.PrintParagraph(QStringLiteral("Cover page"));
}

} // namespace

// EndDoc() reorders the built pages: the cover from 11 becomes page 1, the contents from 9 and 10
// become 2 and 3, and body pages 1 to 8 become 4 to 11.
TEST(VSPrintExport, EndDocPutsPagesAfterTheContentsThenTheContentsInFront)
{
    VSPrintExport engine;
    startKept(engine);
    buildWithContents(engine);
    const qint16 built = engine.PageCount();
    ASSERT_EQ(engine.state().TOCFirstPage, 9);
    ASSERT_EQ(engine.state().TOCLastPage, 10);
    ASSERT_EQ(built, 11);
    engine.EndDoc();
    const platform::print::PrintControl& control = engine.printer();
    EXPECT_TRUE(pageText(control, 1).contains(QStringLiteral("Cover page")));
    EXPECT_TRUE(pageText(control, 2).contains(QStringLiteral("Heading 1.1")));
    EXPECT_TRUE(pageText(control, 2).contains(QStringLiteral("Table of Contents")));
    // The contents list Heading 1.1 as well, so the text has to begin with it to show that this is
    // the body page.
    EXPECT_TRUE(pageText(control, 4).startsWith(QStringLiteral("Heading 1.1")));
    EXPECT_TRUE(engine.state().DocumentEnded);
}

namespace {

/** Three body pages, then a cover page and a legal page marked as front pages. */
void buildWithFrontPages(VSPrintExport& engine)
{
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            engine.NewPage();
        engine.PrintParagraph(QStringLiteral("Body %1").arg(page));
    }
    // The page break comes first, so page 4 is current when the mark is set and the front pages
    // begin there; the legal page follows without a mark of its own.
    engine.NewPage();
    engine.Execute(QStringLiteral("frontpages"), true);
    engine.PrintParagraph(QStringLiteral("Cover page"));
    engine.NewPage();
    engine.PrintParagraph(QStringLiteral("Legal page"));
}

} // namespace

// Cover and legal pages printed after the body open the document also when it has no contents.
TEST(VSPrintExport, EndDocPutsTheFrontPagesFirstWithoutContents)
{
    VSPrintExport engine;
    startKept(engine);
    buildWithFrontPages(engine);
    ASSERT_EQ(engine.PageCount(), 5);
    engine.EndDoc();
    const platform::print::PrintControl& control = engine.printer();
    // Built pages 4 and 5 come out as 1 and 2, and body pages 1 to 3 as 3 to 5, each group in its
    // own order.
    const QStringList expected{QStringLiteral("Cover page"),
                               QStringLiteral("Legal page"),
                               QStringLiteral("Body 1"),
                               QStringLiteral("Body 2"),
                               QStringLiteral("Body 3")};
    for (int page = 1; page <= 5; ++page)
        EXPECT_TRUE(pageText(control, page).contains(expected.at(page - 1))) << page;
}

namespace {

using testsupport::PrintTo;

struct PrinterOrderCase
{
    const char* name;
    // Must leave the document open: the test takes the page count before it calls EndDoc().
    void (*build)(VSPrintExport&);
    QStringList firstPages; // what each of the first pages the printer receives holds
};

const PrinterOrderCase kPrinterOrderCases[] = {
    {"WithContents",
     &buildWithContents,
     {QStringLiteral("Cover page"), QStringLiteral("Table of Contents"), QStringLiteral("Table of Contents"),
      QStringLiteral("Heading 1.1")}},
    {"WithoutContents",
     &buildWithFrontPages,
     {QStringLiteral("Cover page"), QStringLiteral("Legal page"), QStringLiteral("Body 1"), QStringLiteral("Body 2")}},
};

class PrinterOrder : public testing::TestWithParam<PrinterOrderCase>
{
};

} // namespace

// A document printed at once reaches the printer in the order a preview shows: the pages printed last in front.
TEST_P(PrinterOrder, ThePrinterReceivesTheFrontPagesFirst)
{
    const PrinterOrderCase& c = GetParam();
    // Set up before the engine picks its device; it keeps each print job as a PDF that can be read
    // back.
    printtest::PdfPrinters printers;
    VSPrintExport engine;
    engine.Init(false, QString(), 0);
    engine.setDevice(QStringLiteral("Office Laser"));
    engine.setDocPrintSettings(bodySettings());
    engine.setDocTablePrintSettings(tableSettings());
    engine.StartDoc();
    c.build(engine);
    const qint16 built = engine.PageCount();
    engine.EndDoc();
    // A single job in the right order means the pages were moved before they were sent. The check
    // also guards front() below.
    ASSERT_EQ(printers.jobs.size(), 1u);
    const printtest::PrintedPages pages(printers.jobs.front().pdf);
    ASSERT_EQ(pages.texts.size(), built);
    for (qsizetype page = 0; page < c.firstPages.size(); ++page)
        EXPECT_TRUE(pages.texts.at(page).contains(c.firstPages.at(page))) << page << ": " << pages.texts.at(page).toStdString();
    EXPECT_TRUE(engine.state().DocumentEnded);
}

INSTANTIATE_TEST_SUITE_P(Documents, PrinterOrder, testing::ValuesIn(kPrinterOrderCases), testsupport::CaseName{});

TEST(VSPrintExport, PrintRangeKeepsThePagesAsTheUserCountsThem)
{
    // firstNumber is the number the first page carries, and from and to count in the same numbers.
    struct Range
    {
        qint16 firstNumber;
        qint16 from;
        qint16 to;
        QStringList kept;
    };
    // With the first page numbered 3, pages 4 to 5 are the second and third: 4 - 3 + 1 = 2 and 5 -
    // 3 + 1 = 3. A to of 0 leaves the range open, so from 4 on keeps pages 4 and 5 of the five
    // built.
    const Range ranges[] = {
        {1, 2, 3, {"Page 2", "Page 3"}}, {3, 4, 5, {"Page 2", "Page 3"}}, {1, 4, 0, {"Page 4", "Page 5"}}};
    for (const Range& range : ranges) {
        QTemporaryDir dir;
        VSPrintExport engine;
        engine.setTempPath(dir.path());
        engine.Init(true, dir.filePath(QStringLiteral("range.pdf")), WXN8_Publish::docPDF);
        // Numbering and range are given before StartDoc(), yet the handler still prints all five
        // pages; the document is built in full and cut down afterwards.
        engine.Execute(QStringLiteral("setfirstpagenumber"), range.firstNumber);
        engine.Execute(QStringLiteral("setuseprintrange"), true);
        engine.Execute(QStringLiteral("setprintrangefrom"), range.from);
        engine.Execute(QStringLiteral("setprintrangeto"), range.to);
        engine.setDocPrintSettings(bodySettings());
        engine.StartDoc();
        QObject::connect(&engine, &VSPrintExport::BuildDocument, [&engine] {
            for (int page = 1; page <= 5; ++page) {
                if (page > 1)
                    engine.NewPage();
                engine.PrintParagraph(QStringLiteral("Page %1").arg(page));
            }
            engine.EndDoc();
        });
        engine.ShowModal();
        QStringList kept;
        for (int page = 1; page <= engine.PageCount(); ++page)
            kept << textsOn(engine.printer(), page).front().text;
        EXPECT_EQ(kept, range.kept) << range.firstNumber << " " << range.from;
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("publishdoc.tmp"))));
        QFile pdf(dir.filePath(QStringLiteral("range.pdf")));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        // The line break in the pattern keeps the page tree's '/Type /Pages' entry out of the
        // count.
        EXPECT_EQ(pdf.readAll().count("/Type /Page\n") + 0, 2) << "the PDF holds the range";
    }
}

// FormQueryUnload() reports error 0, and the engine answers by marking the job cancelled and
// letting go of its surface. Printing and EndDoc() then fail with 91, while CancelDoc() still
// works, so a holder may call it after the stop.
TEST(VSPrintExport, AfterAnErrorEventTheSurfaceIsGoneAndCallsFailCleanly)
{
    VSPrintExport engine;
    EngineEvents events(engine);
    startKept(engine);
    engine.PrintParagraph(QStringLiteral("Started"));
    engine.previewWindow()->host()->FormQueryUnload();
    EXPECT_EQ(events.errors, QList<int>{0});
    EXPECT_TRUE(engine.state().CancelRequested);
    EXPECT_FALSE(engine.hasPrinter());
    EXPECT_EQ(testsupport::errorOf([&] { engine.PrintParagraph(QStringLiteral("More")); }), 91);
    EXPECT_EQ(testsupport::errorOf([&] { engine.EndDoc(); }), 91);
    EXPECT_EQ(testsupport::errorOf([&] { engine.CancelDoc(); }), 0);
    engine.previewWindow()->host()->FormQueryUnload();
    EXPECT_EQ(events.errors.size(), 1); // once the surface is gone nothing is reported again
}

TEST(VSPrintExport, FailedPdfShowsOneMessageAndTheOldFileStays)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plan.pdf"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    QFile::setPermissions(target, QFile::ReadOwner);
    Messages messages;
    VSPrintExport engine;
    startKept(engine, target, WXN8_Publish::docPDF);
    engine.PrintParagraph(QStringLiteral("Body"));
    // The failure is told by a message and not thrown, so EndDoc() returns to its caller as usual.
    EXPECT_EQ(testsupport::errorOf([&] { engine.EndDoc(); }), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first(),
              u"Print: Failed to create '" + target + u"'\r\n" + target +
                  u" is locked or read-only\r\nIf the pdf file is open, please close it and try again.");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
    EXPECT_EQ(engine.PageCount(), 1); // the preview still has the document
}

TEST(VSPrintExport, FailedRtfShowsOneMessageAndTheOldFileStays)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plan.rtf"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    QFile::setPermissions(target, QFile::ReadOwner);
    Messages messages;
    VSPrintExport engine;
    startKept(engine, target, WXN8_Publish::docWord);
    engine.PrintParagraph(QStringLiteral("Body"));
    engine.CreateTOC(); // the contents move to the front: the file is not tried again
    EXPECT_EQ(testsupport::errorOf([&] { engine.EndDoc(); }), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().startsWith(u"Print: Failed to create '" + target + u'\''));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

// An export into a folder that is not there says so, for each kind of file.
struct MissingFolderCase
{
    const char* name;
    const char* file;
    qint16 type;
};

const MissingFolderCase kMissingFolderCases[] = {
    {"Pdf", "plan.pdf", WXN8_Publish::docPDF},
    {"Rtf", "plan.rtf", WXN8_Publish::docWord},
};

class ExportIntoMissingFolder : public testing::TestWithParam<MissingFolderCase>
{
};

TEST_P(ExportIntoMissingFolder, TheMessageNamesTheMissingFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Documents"));
    const QString target = folder + u'/' + QString::fromLatin1(GetParam().file);
    Messages messages;
    VSPrintExport engine;
    startKept(engine, target, GetParam().type);
    engine.PrintParagraph(QStringLiteral("Body"));
    EXPECT_EQ(testsupport::errorOf([&] { engine.EndDoc(); }), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    // The reason line names the folder, where a locked file gets a different one; what follows it
    // is left unchecked.
    const QString said =
        u"Print: Failed to create '" + target + u"'\r\nThe folder '" + folder + u"' does not exist.\r\n";
    EXPECT_TRUE(messages.shown.first().startsWith(said)) << messages.shown.first().toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ExportIntoMissingFolder,
                         testing::ValuesIn(kMissingFolderCases),
                         [](const testing::TestParamInfo<MissingFolderCase>& info) {
                             return std::string(info.param.name);
                         });

// A path given without a closing slash gets one, so that a file name can be appended directly.
TEST(VSPrintExport, TempPathEndsWithASeparatorAndDefaultsToThePrivateFolder)
{
    VSPrintExport engine;
    EXPECT_EQ(engine.TempPath(), common::TempFolder::path() + u'/');
    engine.setTempPath(QStringLiteral("/tmp/plans"));
    EXPECT_EQ(engine.TempPath(), QStringLiteral("/tmp/plans/"));
}

TEST(VSPrintExport, IsCreatedByNameWithItsFixedValues)
{
    // Goes through the class registry with the name a caller would use; a null result ends the
    // test before the pointer is used.
    auto engine = com::ClassRegistry::createAs<VSPrintExport>(QStringLiteral("WXN8_Publish.VSPrintExport"));
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->PreviewFormCaption(), QStringLiteral("Print Preview"));
    EXPECT_EQ(engine->TableFormatStyle().toString(), QStringLiteral("100"));
    EXPECT_EQ(engine->WatermarkAlign(), 0);
    EXPECT_FALSE(engine->PlanStyles().isValid());
    EXPECT_EQ(engine->LocaleID(), QStringLiteral("en-us"));
    engine->setOrientation(WXN8_Publish::poLandscape);
    EXPECT_EQ(engine->Orientation(), WXN8_Publish::poLandscape);
}
