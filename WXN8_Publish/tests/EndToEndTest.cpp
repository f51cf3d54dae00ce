/*
 * Prints whole documents through the engine and checks the finished file together with the pages
 * the printer surface still holds. One builder lays out the same document twice, as PDF and as
 * RTF. The calls have to come in order: prepare opens the job, buildDocument fills it, and EndDoc
 * comes before the file is read back. A last test takes two tables from a sample workbook, prints
 * them under tagged headings and lets CreateTOC add the contents. Positions on the page are in
 * twips, 1440 to the inch.
 */
#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Publish/engine/VSPrintExport.h"

#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/ClassRegistry.h"
#include "platform/print/PrintControl.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFont>

#include <gtest/gtest.h>

using namespace publishtest;
using platform::print::PageItem;
using WXN8_Publish::IPrintExport;
using WXN8_Publish::VSPrintExport;

namespace {

// The keys by which PublishGetTable is asked for the two tables. The first also opens the tag that
// marks its table in the printed document.
const QString kStartup = QStringLiteral("20000000000000000000000000000100");
const QString kProfit = QStringLiteral("20000000000000000000000000001000");

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened gives an empty array, so the checks on its content fail instead
    // of the helper.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/**
 * The document the engine must lay out: wrapped and aligned paragraphs with spacing given in points, runs in mixed
 * fonts, a landscape second page, a page break the appendix flag skips, a plan table, a footer from page 5 on.
 */
void buildDocument(IPrintExport& engine, platform::print::PrintControl& surface)
{
    surface.setSpaceAfter(QVariant(QStringLiteral("12pt")));
    engine.PrintParagraph(QStringLiteral("Opening. ") + words(120));
    surface.setTextAlign(1);
    engine.PrintParagraph(QStringLiteral("A centred paragraph that states the plan's mission in a sentence or two."));
    surface.setTextAlign(2);
    engine.PrintParagraph(QStringLiteral("Right-aligned note"));
    surface.setTextAlign(0);
    // PrintText leaves the line open, so these three runs and the start of the next paragraph
    // share a line although the font changes between them. The PDF test compares the baselines of
    // the first two runs.
    engine.PrintText(QStringLiteral("Plain start, "));
    engine.setFont(font(QStringLiteral("Arial"), 16, true));
    engine.PrintText(QStringLiteral("Large bold middle, "));
    engine.setFont(font(QStringLiteral("Courier New"), 9));
    engine.PrintText(QStringLiteral("small fixed tail. "));
    engine.setFont(font(QStringLiteral("Times New Roman"), 11));
    engine.PrintParagraph(words(60));

    // The orientation is set before the page break because it applies to the page that starts
    // next: page 1 stays portrait and page 2 is landscape. The way back below works the same.
    engine.setOrientation(WXN8_Publish::poLandscape);
    engine.NewPage();
    engine.PrintParagraph(QStringLiteral("Landscape page with a wide table"));
    // Each row is three strings: the column formats, the cell texts and optional extra markup.
    // Formats and texts are both split by bars and must have the same number of parts, here four,
    // with widths of 3000 + 3 × 2500 = 10500.
    QList<QStringList> rows{
        {"<3000|>2500|>2500|>2500", "Cash flow|2025|2026|2027", ""},
        {"<3000|>2500|>2500|>2500", "Cash received|$120,000|$150,000|$180,000", ""},
        {"<3000|>2500|>2500|>2500", "Cash spent|$90,000|$105,000|$121,000", "<f><borderbottom/></f>"},
        {"<3000|>2500|>2500|>2500", "Net cash flow|$30,000|$45,000|$59,000", ""}};
    engine.PrintTable(QVariant::fromValue(rows), QString(), QStringLiteral("300"));
    engine.setOrientation(WXN8_Publish::poPortrait);
    engine.NewPage();
    // The flag is set while page 3 is still empty, so the break after it must not leave a blank
    // page behind. The page count of four in the PDF test depends on that.
    engine.Execute(QStringLiteral("printappendixflag"), false);
    engine.NewPage(); // skipped: the page just started
    engine.PrintParagraph(QStringLiteral("Third page, the first of the closing section."));
    // By now page 3 holds a paragraph, so the same call does start a new page.
    engine.NewPage();
    engine.PrintParagraph(QStringLiteral("Fourth page."));
}

// Opens a job of the given type on the file. The watermark and the first page number are set
// before Init and have to survive it, and the settings must be in place before StartDoc, which
// begins the document.
void prepare(IPrintExport& engine, const QString& file, qint16 type)
{
    engine.setWatermark(QStringLiteral("DRAFT"));
    engine.Execute(QStringLiteral("setfirstpagenumber"), 5);
    engine.Init(true, file, type);
    auto settings = bodySettings();
    // Bars divide the footer into left, centre and right, so the text stands at the right. %d
    // becomes the page number counted from 5: page 1 shows "Page 5" and page 4 shows "Page 8".
    settings->setFooter(QStringLiteral("||Page %d"));
    engine.setDocPrintSettings(settings);
    engine.setDocTablePrintSettings(tableSettings());
    engine.StartDoc();
}

} // namespace

TEST(EndToEnd, AMultiPageDocumentBecomesAPdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    // Creating the engine by its registered name tests the registration too. The two references
    // below point into this object, so it has to outlive them.
    auto object = com::ClassRegistry::createAs<VSPrintExport>(QStringLiteral("WXN8_Publish.VSPrintExport"));
    IPrintExport& engine = *object;
    platform::print::PrintControl& surface = object->printer();
    QStringList events;
    // The signals are connected before prepare starts the document; connected later, the events of
    // the first page would be missing from the list.
    QObject::connect(&surface, &platform::print::PrintControl::pageStarted, [&] {
        events << QStringLiteral("page%1").arg(surface.currentPage());
    });
    QObject::connect(
        &surface, &platform::print::PrintControl::headerStarting, [&] { events << QStringLiteral("header"); });
    QObject::connect(
        &surface, &platform::print::PrintControl::footerDone, [&] { events << QStringLiteral("/footer"); });
    prepare(engine, pdf, WXN8_Publish::docPDF);
    buildDocument(engine, surface);
    engine.EndDoc();
    keepSample(pdf, QStringLiteral("document.pdf"));

    ASSERT_EQ(engine.PageCount(), 4);
    // pages() counts from 0, while currentPage and the text helpers count from 1, so index 1 is
    // the landscape second page.
    EXPECT_FALSE(surface.document().pages().at(0).isLandscape());
    EXPECT_TRUE(surface.document().pages().at(1).isLandscape());
    EXPECT_FALSE(surface.document().pages().at(2).isLandscape());
    for (int page = 1; page <= 4; ++page) {
        EXPECT_EQ(textItem(surface, page, QStringLiteral("Page ")).text, QStringLiteral("Page %1").arg(page + 4));
        EXPECT_TRUE(pageText(surface, page).contains(QStringLiteral("DRAFT"))) << page;
        EXPECT_TRUE(pageText(surface, page).contains(QStringLiteral("Title"))) << page;
    }
    // The watermark comes first in the page's text and the body follows at once, which shows that
    // the paragraph opens page 3 and did not slip to another page.
    EXPECT_TRUE(pageText(surface, 3).startsWith(QStringLiteral("DRAFT Third page")));
    // The footer of a page is finished before the next page starts, and the skipped break adds no
    // events of its own.
    EXPECT_EQ(events,
              (QStringList{"page1",
                           "header",
                           "/footer",
                           "page2",
                           "header",
                           "/footer",
                           "page3",
                           "header",
                           "/footer",
                           "page4",
                           "header",
                           "/footer"}));
    // Runs share the first font's baseline.
    EXPECT_EQ(textItem(surface, 1, QStringLiteral("Large bold")).baseline,
              textItem(surface, 1, QStringLiteral("Plain start")).baseline);
    const QByteArray bytes = readAll(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // A PDF gives its page size in points: 792 by 612 is 11 by 8.5 inches, the letter page turned
    // on its side.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 792.000000 612.000000]"));
}

TEST(EndToEnd, TheSameCallsGiveAnRtfFile)
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("document.rtf"));
    VSPrintExport object;
    IPrintExport& engine = object;
    prepare(engine, rtf, WXN8_Publish::docRTF);
    buildDocument(engine, object.printer());
    // The text is already an RTF group and must reach the file with its braces and backslashes
    // unescaped. The check below expects it with a blank on either side.
    engine.PrintText(QStringLiteral("{\\pard\\qc\\b Raw heading\\par}"));
    engine.EndDoc();
    keepSample(rtf, QStringLiteral("document.rtf"));
    const QByteArray text = readAll(rtf);
    EXPECT_TRUE(text.startsWith("{\\rtf1"));
    EXPECT_TRUE(text.contains("Opening."));
    EXPECT_TRUE(text.contains("Net cash flow"));
    EXPECT_TRUE(text.contains(" {\\pard\\qc\\b Raw heading\\par} "));
    // buildDocument asks for four page breaks: two change the orientation and become section
    // breaks, one is skipped, and the last is a plain page break.
    EXPECT_EQ(text.count("\\sect\r\n"), 2); // into landscape and back
    EXPECT_EQ(text.count("\\page\r\n"), 1); // the fourth page; the skipped break made none
    EXPECT_TRUE(text.contains("\\pgnstarts5"));
}

TEST(EndToEnd, TheSamplesTablesPrintWithTheirStylesAndContentsInFront)
{
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("plan.xlsx"));
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/HarbourStreetBakery.xlsx"), workbook));
    // The copy takes over the permissions of the sample, which may be read-only, so writing is
    // allowed again before the workbook is opened.
    QFile::setPermissions(workbook, QFile::ReadOwner | QFile::WriteOwner);
    WXN8_Workbook::BookviewMaster master;
    ASSERT_TRUE(master.Init(workbook));
    platform::sheet::View view(master.BookView()->sharedBook());
    // The workbook sizes the columns for the font the tables print in.
    QObject tableFont;
    // This has to be the same font as the table's DefaultFont further down; with another one the
    // column widths would not suit the printed text.
    tableFont.setProperty("DefaultFont", QFont(QStringLiteral("Arial"), 8));
    // Makes the named sheet current in the view before asking for the table, since the view is
    // handed over together with the key.
    const auto rowsOf = [&](const QString& key, const QString& sheet, qint32 options) {
        view.setCurrentSheet(view.book().sheetIndex(sheet));
        return master.PublishGetTable(view, key, options, &tableFont, 0);
    };
    const qint32 annual =
        WXN8_Workbook::BookviewMaster::pubTableVSPrinter | WXN8_Workbook::BookviewMaster::PubTableAnnual;
    const QVariant startup = rowsOf(kStartup, QStringLiteral("Start-up"), annual);
    const QVariant profit =
        rowsOf(kProfit, QStringLiteral("Profit and Loss"), annual | WXN8_Workbook::BookviewMaster::pubWysiwig);
    // A table that was not found converts to an empty list, so the test stops here rather than at
    // a puzzling position later.
    ASSERT_GT(startup.value<QList<QStringList>>().size(), 10);
    ASSERT_GT(profit.value<QList<QStringList>>().size(), 10);

    const QString pdf = dir.filePath(QStringLiteral("tables.pdf"));
    VSPrintExport engine;
    startKept(engine, pdf, WXN8_Publish::docPDF);
    auto table = tableSettings();
    table->DefaultFont = font(QStringLiteral("Arial"), 8);
    engine.setDocTablePrintSettings(table);
    // The tag is the outline number, a bar and the title, such as "1.1 |Objectives". The printed
    // paragraph stands between StartTag and EndTag so that the tag marks its place on the page.
    const auto heading = [&](const QString& tag, const QString& title) {
        engine.StartTag(tag + title);
        engine.PrintParagraph(title);
        engine.EndTag();
    };
    heading(QStringLiteral("1.0 |"), QStringLiteral("Executive Summary"));
    engine.PrintParagraph(words(80));
    heading(QStringLiteral("1.1 |"), QStringLiteral("Objectives"));
    heading(QStringLiteral("2.0 |"), QStringLiteral("Start-up Summary"));
    // This tag carries its own wording for the contents: the line there reads "Table: Start-up",
    // while the page shows just "Start-up".
    engine.StartTag(kStartup + QStringLiteral("|Table: Start-up|2"));
    engine.PrintParagraph(QStringLiteral("Start-up"));
    engine.EndTag();
    engine.PrintTable(startup, QString(), QStringLiteral("400"));
    engine.PrintParagraph(QString());
    // The second table starts low on the page and runs on to the next one.
    engine.setCurrentY(12000);
    heading(QStringLiteral("2.1 |"), QStringLiteral("Projected Profit and Loss"));
    engine.PrintTable(profit, QString(), QStringLiteral("1000"));
    engine.PrintParagraph(QString());
    engine.PrintTable(startup, QString(), QStringLiteral("200"));
    engine.setFont(font(QStringLiteral("Times New Roman"), 10));
    // The contents are built from the headings tagged so far, so this call comes after the last
    // heading and before EndDoc. The checks below find them on page 1, ahead of the text.
    engine.CreateTOC();
    engine.EndDoc();
    keepSample(pdf, QStringLiteral("tables.pdf"));

    const platform::print::PrintControl& surface = engine.printer();
    ASSERT_EQ(surface.pageCount(), 3);
    EXPECT_TRUE(pageText(surface, 1).contains(QStringLiteral("Table of Contents")));
    EXPECT_TRUE(pageText(surface, 1).contains(QStringLiteral("Table: Start-up")));
    EXPECT_TRUE(pageText(surface, 2).contains(QStringLiteral("Executive Summary")));
    // Amounts stand flush right in their column.
    const PageItem legal = textItem(surface, 2, QStringLiteral("$800"));
    const PageItem cash = textItem(surface, 2, QStringLiteral("$20,850"));
    // Two items that were not found would have equal edges as well, so an empty one must end the
    // test before the comparison.
    ASSERT_FALSE(legal.text.isEmpty());
    EXPECT_EQ(legal.x2, cash.x2);
    // The profit table begins low on page 2 and runs on to page 3 at the table's margin.
    const qint32 left = 1080 + 360 + 60;
    EXPECT_EQ(textItem(surface, 2, QStringLiteral("Sales")).x1, left);
    EXPECT_EQ(textItem(surface, 3, QStringLiteral("Payroll")).x1, left);
    EXPECT_EQ(textItem(surface, 3, QStringLiteral("Total funding")).x1, left);
}
