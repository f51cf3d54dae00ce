/*
 * Checks the RTF file that a PrintControl writes from the same calls that lay out its pages.
 * startRtf chooses the format, target, header and footer and starts the document; a test then adds
 * its content and calls endDoc, which writes the file, and movePages afterwards writes it again.
 * The tests search the bytes for control words, their values and their order, with braceBalance
 * and controlValue reading just as much of the syntax as that needs. Some values are compared with
 * the laid-out pages or with TextMetrics, so file and preview have to agree. Each file lives in a
 * temporary folder that goes away with its test.
 */
#include "PrintTestSupport.h"

#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include "platform/print/PrintControl.h"
#include "platform/print/TextMetrics.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <cctype>

#include <gtest/gtest.h>

using namespace printtest;
using platform::print::CellSetting;
using platform::print::PrintControl;

namespace {

// Gives an empty array when the file cannot be opened, so a missing export fails the content
// checks that follow.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** Braces opened and closed, escaped ones left out; 0 for a well-formed group structure. */
int braceBalance(const QByteArray& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        // A backslash hides the next character, so \{ and \} are not counted. In front of a
        // control word this skips only its first letter, which is never a brace.
        if (rtf.at(i) == '\\') {
            ++i;
            continue;
        }
        depth += rtf.at(i) == '{' ? 1 : rtf.at(i) == '}' ? -1 : 0;
        // Stops at the first brace closed too early. Without this "}{" would add up to 0 and pass
        // as well formed.
        if (depth < 0)
            return depth;
    }
    return depth;
}

// startDoc comes last because it begins the first page. Margins that page is to have must be set
// before this call, and event handlers that are to see it start must be connected before it.
void startRtf(PrintControl& control, const QString& path)
{
    control.setExportFormat(PrintControl::ExportRtf);
    control.setExportFile(path);
    // Bars part the left, middle and right texts, so the title is centred and the footer stands at
    // the right. %d becomes the page number.
    control.setHeader(QStringLiteral("|Business Plan|"));
    control.setFooter(QStringLiteral("||Page %d"));
    control.setPageBorder(3);
    control.startDoc();
}

} // namespace

TEST(RtfFlow, TheSameCallsGiveTextTablesSectionsAndPageBreaks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flow.rtf"));
    PrintControl control;
    startRtf(control, path);
    control.setFontBold(true);
    // addText leaves the paragraph open, so the bold run and the plain text after it share one
    // paragraph but are written as separate runs.
    control.addText(QStringLiteral("Opening "));
    control.setFontBold(false);
    control.addParagraph(QStringLiteral("paragraph: rent is 950 \u20ac a month {fixed}."));
    for (int i = 0; i < 80; ++i)
        control.addParagraph(QStringLiteral("Filler paragraph %1 runs over the page by itself.").arg(i));
    control.newPage();
    control.setTableBorder(4);
    control.startTable();
    control.addTable(QStringLiteral("<3000|>2000|>2000"), QString(), QStringLiteral("Sales forecast||"));
    control.addTable(QStringLiteral("<3000|>2000|>2000"), QString(), QStringLiteral("Units|1,200|1,450"));
    control.setTableCell(CellSetting::ColumnSpan, 3, 1, 1);
    control.setTableCell(CellSetting::BackColor, 0xE0E0E0, 1, 1);
    control.setTableCell(CellSetting::BorderBottom, 20, 2, 1, 2, 3);
    control.endTable();
    control.addRtf(QStringLiteral(" {\\pard\\qc\\i Raw fragment\\par} "));
    // The turned paper applies from the next page. RTF keeps paper settings per section, so the
    // following newPage is written as \sect, and of the two newPage calls only the first gives
    // \page.
    control.setOrientation(1);
    control.newPage();
    control.addParagraph(QStringLiteral("Wide appendix page"));
    control.endDoc();

    const QByteArray rtf = readAll(path);
    keepSample(path, QStringLiteral("flow.rtf"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(braceBalance(rtf), 0);
    EXPECT_TRUE(rtf.contains("{\\f0\\fs20\\b\\cf1 Opening }"));
    // The euro sign is written by its Unicode number, 8364, with ? for readers that cannot show
    // it. The braces are escaped, or they would open and close a group.
    EXPECT_TRUE(rtf.contains("950 \\u8364? a month \\{fixed\\}."));
    EXPECT_TRUE(rtf.contains("Filler paragraph 79"));
    // One page break asked for; the pages the flow ran over are the word processor's to make.
    EXPECT_EQ(rtf.count("\\page\r\n"), 1);
    EXPECT_EQ(rtf.count("\\sect\r\n"), 1);
    EXPECT_TRUE(rtf.contains("\\lndscpsxn"));
    EXPECT_EQ(rtf.count("\\trowd"), 2);
    // \cellx holds the right edge of a cell, counted over the whole row: 3000 + 2000 + 2000 =
    // 7000.
    EXPECT_TRUE(rtf.contains("\\cellx7000\r\n")); // the joined heading spans the three columns
    EXPECT_TRUE(rtf.contains("\\clbrdrb\\brdrs\\brdrw20"));
    EXPECT_TRUE(rtf.contains("\\clcbpat"));
    EXPECT_TRUE(rtf.contains("{\\pard\\qc\\i Raw fragment\\par}"));
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst PAGE }"));
    EXPECT_TRUE(rtf.contains("Business Plan"));
}

TEST(RtfFlow, MovedPagesRewriteTheFileInTheirNewOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("moved.rtf"));
    PrintControl control;
    startRtf(control, path);
    control.addParagraph(QStringLiteral("Body text"));
    control.newPage();
    control.addParagraph(QStringLiteral("Table of Contents"));
    control.newPage();
    control.addParagraph(QStringLiteral("Cover page"));
    control.endDoc();
    // The named range of pages moves to the front. Body, contents, cover becomes contents, body,
    // cover, and the next call gives cover, contents, body.
    control.movePages(2, 2);
    control.movePages(3, 3);
    const QByteArray rtf = readAll(path);
    keepSample(path, QStringLiteral("moved.rtf"));
    const qsizetype cover = rtf.indexOf("Cover page");
    const qsizetype contents = rtf.indexOf("Table of Contents");
    const qsizetype body = rtf.indexOf("Body text");
    EXPECT_LT(cover, contents);
    EXPECT_LT(contents, body);
    // Three pages need two breaks wherever they came from, so breaks must be placed anew and not
    // moved along with their pages.
    EXPECT_EQ(rtf.count("\\page\r\n"), 2);
    EXPECT_LT(rtf.indexOf("\\page\r\n"), contents); // no break before the new first page
    EXPECT_GT(rtf.indexOf("\\page\r\n"), cover);
}

TEST(RtfFlow, OutputOfPageEventsStaysOffTheFlow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.rtf"));
    PrintControl control;
    // Both handlers are connected before startRtf, since startDoc inside it already starts a page.
    // What they print or change belongs to the laid-out page alone; a word processor makes its own
    // pages, and the text would stand in the middle of its flow.
    QObject::connect(&control, &PrintControl::pageStarted, [&] {
        control.addText(QStringLiteral("Watermark"));
        control.textLineReset();
    });
    QObject::connect(&control, &PrintControl::footerStarting, [&] { control.setFooter(QStringLiteral("||Page 7")); });
    startRtf(control, path);
    control.addParagraph(QStringLiteral("Body"));
    control.endDoc();
    const QByteArray rtf = readAll(path);
    EXPECT_FALSE(rtf.contains("Watermark"));
    EXPECT_FALSE(rtf.contains("Page 7"));
    EXPECT_TRUE(rtf.contains("Body"));
}

TEST(RtfFlow, HeaderAndFooterDistancesAreThoseOfThePages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("margins.rtf"));
    PrintControl control;
    control.setMarginTop(1440);
    control.setMarginBottom(720);
    // Asks for no distance at all, yet the checks below want at least 360 for both header and
    // footer.
    control.setMarginHeader(0);
    startRtf(control, path);
    control.addParagraph(QStringLiteral("Body"));
    control.endDoc();
    const QByteArray rtf = readAll(path);
    keepSample(path, QStringLiteral("margins.rtf"));
    // Reads the digits after the first such control word. A word that is missing gives an empty
    // capture and so 0, which the lower bounds below reject.
    const auto distance = [&](const char* word) {
        const QRegularExpression pattern(QStringLiteral("\\\\%1(\\d+)").arg(QLatin1StringView(word)));
        return pattern.match(QString::fromLatin1(rtf)).captured(1).toInt();
    };
    EXPECT_EQ(distance("headery"), textItem(control, 1, QStringLiteral("Business Plan")).y1);
    // \footery counts up from the lower edge of the paper, while page items count down from the
    // top, so the lower end of the footer is taken from the page height.
    EXPECT_EQ(distance("footery"), control.pageHeight() - textItem(control, 1, QStringLiteral("Page 1")).y2);
    EXPECT_GE(distance("headery"), 360);
    EXPECT_GE(distance("footery"), 360);
}

TEST(RtfFlow, ALockedTargetFailsTheEndAndIsLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.rtf"));
    {
        // The inner block closes the file, and so writes "old" to disk, before its permissions
        // change and the export tries to replace it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    QFile::setPermissions(path, QFile::ReadOwner);
    PrintControl control;
    startRtf(control, path);
    control.addParagraph(QStringLiteral("Body"));
    // The failure comes from endDoc, where the file is written; the calls before it only gather
    // the content.
    EXPECT_EQ(testsupport::errorOf([&] { control.endDoc(); }), 75);
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(control.pageCount(), 1); // the pages stay for the preview
}

namespace {

/** The value of the first control word "word" in text from position from; fallback when there is none. */
qint64 controlValue(const QByteArray& text, const QByteArray& word, qint64 fallback, qsizetype from = 0)
{
    QByteArray key = "\\";
    key += word;
    // Finds the first control word that begins with these letters, so a longer word with the same
    // start would match too. Pass from to skip earlier ones.
    const qsizetype at = text.indexOf(key, from);
    if (at < 0)
        return fallback;
    // The number starts after the backslash and the word. For \cellx7000 at position 0 that is 0 +
    // 5 + 1 = 6; the loop ends at 10, leaving the four digits.
    qsizetype end = at + word.size() + 1;
    // isdigit is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    while (end < text.size() && (text.at(end) == '-' || std::isdigit(static_cast<unsigned char>(text.at(end)))))
        ++end;
    // A word without a number gives 0 here, not the fallback.
    return text.mid(at + word.size() + 1, end - at - word.size() - 1).toLongLong();
}

} // namespace

TEST(RtfFlow, ATableLaidOutBeyondItsSectionsMarginsIsNarrowedToItsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.rtf"));
    PrintControl control;
    control.setMarginLeft(1440);
    control.setMarginRight(1440);
    startRtf(control, path);
    // The page began with wide margins; the table is laid out on narrower ones, as an appendix does.
    control.setMarginLeft(360);
    control.setMarginRight(360);
    // Four columns of 2800 make 11200. That fits the 12240 - 2 * 360 = 11520 of the page as laid
    // out now, but not the 9360 between the margins the section began with.
    control.addTable(QStringLiteral("<2800|>2800|>2800|>2800"), QString(), QStringLiteral("Cash|$1,200|$1,450|$1,700"));
    control.endDoc();
    const QByteArray rtf = readAll(path);
    const qsizetype row = rtf.indexOf("\\trowd");
    ASSERT_GE(row, 0);
    const QByteArray line = rtf.mid(row, rtf.indexOf('\n', row) - row);
    const qint64 textWidth = 12240 - 1440 - 1440;
    // The fallback of -1 makes a missing \trleft fail as well as a negative one.
    EXPECT_GE(controlValue(line, "trleft", -1), 0);
    // The last \cellx is the right edge of the whole row, so it alone tells whether the table
    // fits.
    EXPECT_LE(controlValue(line, "cellx", 0, line.lastIndexOf("\\cellx")), textWidth) << line.toStdString();
    EXPECT_GT(controlValue(line, "cellx", 0), 0) << "every column keeps a width";
}

// Amounts laid out to just fit their column: a word processor that measures them a little wider keeps each on one
// line, and a space inside an amount is no place to break it.
TEST(RtfFlow, AnAmountKeepsRoomToStayOnOneLineInAWordProcessor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("amounts.rtf"));
    PrintControl control;
    startRtf(control, path);
    control.setFontName(QStringLiteral("Arial"));
    control.setFontSize(6);
    control.startTable();
    control.addTable(QStringLiteral("<2000|>300|>300"), QString(), QString::fromUtf8("Net cash|(€9,295)|9 295 €"));
    control.endTable();
    control.endDoc();
    const QByteArray rtf = readAll(path);
    const qsizetype row = rtf.indexOf("\\trowd");
    ASSERT_GE(row, 0);
    const QByteArray line = rtf.mid(row, rtf.indexOf('\n', row) - row);
    const qsizetype second = line.indexOf("\\cellx", line.indexOf("\\cellx") + 1);
    // \cellx values are edges and not widths, so the second column's width is its edge less that
    // of the first.
    const qint64 cell = controlValue(line, "cellx", 0, second) - controlValue(line, "cellx", 0);
    // \trgaph is half the space between two cells, so it is taken off once at each side to leave
    // the room for text.
    const qint64 text = cell - 2 * controlValue(line, "trgaph", 0);
    // Measured in the font still set on the control, the one the table was laid out in. The column
    // must leave at least 40 more than this.
    const double width = platform::print::TextMetrics::of(control.font()->spec()).width(QString::fromUtf8("(€9,295)"));
    EXPECT_GE(text, width + 40) << line.toStdString();
    // 160 is the no-break space, written in place of both blanks in the amount. The label in the
    // first column keeps its ordinary ones and may still wrap.
    EXPECT_TRUE(rtf.contains("9\\u160?295\\u160?\\u8364?")) << "the spaces of an amount do not break";
    EXPECT_TRUE(rtf.contains("Net cash")) << "a label keeps its spaces";
}

TEST(RtfFlow, ContentsLinesLeadToTheirHeadingsPagesWhichCountAsTheirFootersDo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contents.rtf"));
    PrintControl control;
    startRtf(control, path);
    // Added ahead of its paragraph, so the bookmark starts before the heading it marks.
    control.addBookmark(QStringLiteral("_Toc1"));
    control.addParagraph(QStringLiteral("1.0 Summary"));
    control.newPage();
    control.addBookmark(QStringLiteral("_Toc2"));
    control.addParagraph(QStringLiteral("2.0 Market"));
    control.newPage();
    // The contents page has no footer, unlike the body pages, so after the move the body needs a
    // section of its own.
    control.setFooter(QString());
    // While the flow is held, output goes to the page but not to the file. It must be released
    // again before the contents lines, or they would be missing from the file too.
    control.holdFlow(true);
    control.addParagraph(QStringLiteral("Laid out on the page only"));
    control.holdFlow(false);
    control.addContentsLine(
        0, 550, 9000, QStringLiteral("1.0"), QStringLiteral("Summary"), QStringLiteral("_Toc1"), QStringLiteral("1"));
    // Without a bookmark there is nothing for a field to point to, so the page number is written
    // as plain text.
    control.addContentsLine(0, 550, 9000, QString(), QStringLiteral("Appendix"), QString(), QStringLiteral("2"));
    control.endDoc();
    control.movePages(3, 3); // the contents in front of the body

    const QByteArray rtf = readAll(path);
    keepSample(path, QStringLiteral("contents.rtf"));
    EXPECT_EQ(braceBalance(rtf), 0);
    EXPECT_FALSE(rtf.contains("Laid out on the page only"));
    EXPECT_LT(rtf.indexOf("{\\*\\bkmkstart _Toc1}"), rtf.indexOf("1.0 Summary"));
    EXPECT_LT(rtf.indexOf("{\\*\\bkmkstart _Toc2}"), rtf.indexOf("2.0 Market"));
    // A right tab with a dotted leader at the line's end, and the heading's page as a field the reader fills in.
    const qsizetype first = rtf.indexOf("\\tqr\\tldot\\tx9000");
    ASSERT_GE(first, 0);
    // The file holds \\h, because the backslash of the field's switch must itself be escaped in
    // RTF. The 1 after \fldrslt is what a reader shows until it updates the field.
    EXPECT_LT(first, rtf.indexOf("1.0\\tab Summary\\tab {\\field{\\*\\fldinst PAGEREF _Toc1 \\\\h }{\\fldrslt 1}}"));
    EXPECT_TRUE(rtf.contains("Appendix\\tab 2}\\par"));
    // The body after the contents counts from its own first page, so its footers match the contents.
    const qsizetype body = rtf.indexOf("1.0 Summary");
    // Searches backwards from the heading for the start of the section the body lies in. It must
    // come after the contents, or the restarted count would cover the contents page as well.
    const qsizetype section = rtf.lastIndexOf("\\sectd", body);
    ASSERT_GT(section, rtf.indexOf("PAGEREF"));
    EXPECT_EQ(controlValue(rtf, "pgnstarts", 0, section), 1);
    EXPECT_LT(rtf.indexOf("\\pgnrestart", section), body);
}
