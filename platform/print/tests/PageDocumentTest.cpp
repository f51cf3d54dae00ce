/*
 * Checks what a PrintControl can do with its pages once a document is finished: find tags,
 * reorder, save and reload a range, convert to PDF and print. The tests lay pages out between
 * startDoc and endDoc and then question the control about them. A tag search returns a page number
 * and leaves the found area in the control's x1, y1, x2 and y2, so those have to be read before
 * the next search. Files go into a QTemporaryDir, which removes them at the end of the test.
 */
#include "PrintTestSupport.h"

#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include "platform/print/PdfConverter.h"
#include "platform/print/PrintControl.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>

using namespace printtest;
using platform::print::PdfConverter;
using platform::print::PrintControl;

namespace {

/** A document of `pages` pages, each holding "Page n" and tagged "P|n|". */
void buildPages(PrintControl& control, int pages)
{
    control.startDoc();
    for (int page = 1; page <= pages; ++page) {
        // startDoc has already opened page 1, so a break here for the first page would put an
        // empty page in front.
        if (page > 1)
            control.newPage();
        // The closing bar ends the number, so a search for "P|1|" cannot match the tag of page 10.
        control.startTag(QStringLiteral("P|%1|").arg(page));
        control.addParagraph(QStringLiteral("Page %1").arg(page));
        control.endTag();
    }
    control.endDoc();
}

// The first text of each page in page order, which shows how the pages are arranged after a move
// or a load. Each page must hold some text, because front() has no valid result on an empty list.
QStringList firstTexts(const PrintControl& control)
{
    QStringList texts;
    for (int page = 1; page <= control.pageCount(); ++page)
        texts << textsOn(control, page).front().text;
    return texts;
}

} // namespace

TEST(PageTags, FoundByLeadingTextWithTheirAreaAndByArea)
{
    PrintControl control;
    control.startDoc();
    control.addParagraph(QStringLiteral("Intro"));
    control.startTag(QStringLiteral("H1|1|1.0 |Summary"));
    control.addParagraph(QStringLiteral("Summary heading"));
    control.endTag();
    control.newPage();
    control.startTag(QStringLiteral("H1|10|2.0 |Market"));
    control.addParagraph(QStringLiteral("Market heading"));
    control.endTag();
    control.endDoc();

    // The search goes by leading text. The bar after the number matters: "H1|1|" must not find
    // "H1|10|", which stands on page 2.
    EXPECT_EQ(control.findTag(QStringLiteral("H1|10|")), 2);
    // Copied now, because the findTag call for "H1|1|" below overwrites the four coordinates.
    const QRect market(QPoint(control.x1(), control.y1()), QPoint(control.x2(), control.y2()));
    const auto heading = textItem(control, 2, QStringLiteral("Market"));
    EXPECT_EQ(market.left(), heading.x1);
    EXPECT_EQ(market.top(), heading.y1);
    EXPECT_EQ(control.findTag(QStringLiteral("H1|1|")), 1);
    // The area just found, handed back with its page, gives the full tag text.
    EXPECT_EQ(control.tagAt(control.x1(), control.y1(), control.x2(), control.y2(), 1),
              QStringLiteral("H1|1|1.0 |Summary"));
    // 0 means not found; pages count from 1.
    EXPECT_EQ(control.findTag(QStringLiteral("H2|")), 0);
    // A box one twip wide inside the heading is enough, so the area need not match the tag's own.
    EXPECT_EQ(control.tagAt(heading.x1 + 10, heading.y1 + 10, heading.x1 + 11, heading.y1 + 11, 2),
              QStringLiteral("H1|10|2.0 |Market"));
    EXPECT_EQ(control.tagAt(100, 100, 101, 101, 2), QString());
    // tagAtPreview takes no page number and looks on the preview page, so that has to be set
    // first.
    control.setPreviewPage(2);
    EXPECT_EQ(control.tagAtPreview(heading.x1 + 10, heading.y1 + 10), QStringLiteral("H1|10|2.0 |Market"));
}

TEST(PageTags, AHeadingPushedToTheNextPageIsTaggedThere)
{
    PrintControl control;
    control.startDoc();
    // The text area ends at 15840 - 1440 = 14400, so only 50 twips are left, too few for a line.
    // The tag starts on page 1, but its paragraph goes to page 2, and the tag must follow it to
    // the top margin at 1440.
    control.setCurrentY(15840 - 1440 - 50);
    control.startTag(QStringLiteral("H1|1|Late"));
    control.addParagraph(QStringLiteral("Late heading"));
    control.endTag();
    control.endDoc();
    EXPECT_EQ(control.findTag(QStringLiteral("H1|1|")), 2);
    EXPECT_EQ(control.y1(), 1440);
}

TEST(PageTags, ATagAroundNothingMarksWhereItBegan)
{
    PrintControl control;
    control.startDoc();
    control.setCurrentY(3000);
    control.startTag(QStringLiteral("Appendix|Appendix|0"));
    // A lone blank leaves nothing to take an area from, so the tag keeps the Y at which it was
    // started.
    control.addParagraph(QStringLiteral(" "));
    control.endTag();
    control.endDoc();
    EXPECT_EQ(control.findTag(QStringLiteral("Appendix|")), 1);
    EXPECT_EQ(control.y1(), 3000);
}

TEST(RetainedPages, MovedPagesGoInFrontInTheirOrder)
{
    PrintControl control;
    buildPages(control, 6);
    control.movePages(4, 5);
    EXPECT_EQ(firstTexts(control), (QStringList{"Page 4", "Page 5", "Page 1", "Page 2", "Page 3", "Page 6"}));
    EXPECT_EQ(control.findTag(QStringLiteral("P|4|")), 1); // tags go with their pages
    // Page numbers now refer to the new order; the sixth page is still the one holding "Page 6".
    control.movePages(6, 6);
    EXPECT_EQ(firstTexts(control).first(), QStringLiteral("Page 6"));
}

TEST(RetainedPages, SavedRangeLoadsBackWithItsTags)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("publishdoc.tmp"));
    PrintControl control;
    buildPages(control, 5);
    control.saveDoc(path, 2, 3);
    // Loading replaces the five pages by the two saved ones, and they are numbered afresh: the old
    // page 3 is found as page 2.
    control.loadDoc(path);
    EXPECT_EQ(firstTexts(control), (QStringList{"Page 2", "Page 3"}));
    EXPECT_EQ(control.findTag(QStringLiteral("P|3|")), 2);

    PrintControl open;
    buildPages(open, 3);
    // -1 as the last page means up to the end, here pages 2 and 3 of 3.
    open.saveDoc(path, 2, -1);
    open.loadDoc(path);
    EXPECT_EQ(open.pageCount(), 2);
}

TEST(RetainedPages, UnreadableFileLeavesThePagesAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.tmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not pages at all");
    file.close();
    PrintControl control;
    buildPages(control, 2);
    // A file with foreign content and a missing file both raise an error, and the two pages built
    // before must survive both attempts.
    EXPECT_NE(testsupport::errorOf([&] { control.loadDoc(path); }), 0);
    EXPECT_NE(testsupport::errorOf([&] { control.loadDoc(dir.filePath(QStringLiteral("missing.tmp"))); }), 0);
    EXPECT_EQ(control.pageCount(), 2);
}

TEST(PdfConverter, WritesEveryPageAtItsSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    PrintControl control;
    control.startDoc();
    control.addParagraph(QStringLiteral("Portrait"));
    // Page 1 already holds text, so the turn takes effect with the newPage that follows.
    control.setOrientation(1);
    control.newPage();
    control.addParagraph(QStringLiteral("Landscape"));
    control.endDoc();
    QString error;
    ASSERT_TRUE(PdfConverter::convertDocument(control, path, &error)) << error.toStdString();
    keepSample(path, QStringLiteral("plan.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" keeps the "/Pages" tree node out of the count; it may be a line
    // end or a blank, hence three searches.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
    // PDF sizes are in points of 20 twips: 12240 / 20 = 612 and 15840 / 20 = 792, swapped for the
    // landscape page.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 612.000000 792.000000]"));
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 792.000000 612.000000]"));
}

TEST(PdfConverter, LockedOrReadOnlyTargetIsRefusedUntouched)
{
    QTemporaryDir dir;
    PrintControl control;
    buildPages(control, 1);
    const QString held = dir.filePath(QStringLiteral("held.pdf"));
    const QString readOnly = dir.filePath(QStringLiteral("readonly.pdf"));
    for (const QString& path : {held, readOnly}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // Done after the loop, since the file has to be writable while "old" goes in.
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    // The lock lasts as long as holder stays open, so holder must outlive the loop below. flock is
    // advisory, which is why the loop can still read the file.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    for (const QString& path : {held, readOnly}) {
        QString error;
        EXPECT_FALSE(PdfConverter::convertDocument(control, path, &error));
        EXPECT_FALSE(error.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("old"));
    }
    // A missing folder fails too, and the error argument may be left out.
    EXPECT_FALSE(PdfConverter::convertDocument(control, dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
}

TEST(RetainedPages, PrintingGoesToThePrintFileWithEveryPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    PrintControl control;
    // Without preview, endDoc prints. These settings therefore have to come before buildPages,
    // which calls it.
    control.setPreview(false);
    control.setPrintFile(path);
    control.setCopies(2);
    buildPages(control, 3); // the pages go to the printer when the document ends
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
}

TEST(RetainedPages, PrintingWithoutAPrinterRaisesAndReports)
{
    PrintControl control;
    buildPages(control, 1);
    control.setDevice(QStringLiteral("No Such Printer"));
    qint32 reported = 0;
    // The handler runs inside the printDoc call, so reported is filled by the time the call raises
    // the same number to its caller.
    QObject::connect(&control, &PrintControl::printError, [&](qint32 number) { reported = number; });
    EXPECT_EQ(testsupport::errorOf([&] { control.printDoc(false); }), 482);
    EXPECT_EQ(reported, 482);
}
