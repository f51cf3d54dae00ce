/*
 * Checks how PrintControl lays text, headers, footers and drawings out on pages, and the unit
 * conversion, page painting and printer set-up dialog around it. The usual course is to set fonts,
 * margins and indents, add output between startDoc and endDoc, and then read the placed items back
 * from the retained pages. Positions are in twips, 1440 to the inch, from the top left corner of
 * the page. The expected numbers rest on a page of 12240 by 15840 with margins of 1440, unless a
 * test sets others. Handlers connected to the control's signals run during layout and may change
 * the margins or position in use.
 */
#include "PrintTestSupport.h"

#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include "platform/print/HeaderPlacement.h"
#include "platform/print/PageRenderer.h"
#include "platform/print/PrintControl.h"
#include "platform/print/SystemPrinters.h"
#include "platform/print/TextMetrics.h"
#include "platform/print/Units.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPicture>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace printtest;
using platform::print::PageItem;
using platform::print::PrintControl;

namespace {

/** Records the control's events in the order they come. */
struct EventLog
{
    // The handlers hold a pointer to this log, and no receiver object ends their connections, so
    // the control must not emit anything once the log is gone. Declaring the log after its
    // control, as the test below does, is enough as long as the control's destruction emits
    // nothing.
    explicit EventLog(PrintControl& control)
    {
        QObject::connect(&control, &PrintControl::pageStarted, [this, &control] {
            // The page number is read while the event is being handled, so the entry names the
            // page that is starting.
            events << QStringLiteral("page%1").arg(control.currentPage());
        });
        QObject::connect(&control, &PrintControl::lineStarted, [this] { events << QStringLiteral("line"); });
        QObject::connect(&control, &PrintControl::headerStarting, [this] { events << QStringLiteral("header"); });
        QObject::connect(&control, &PrintControl::headerDone, [this] { events << QStringLiteral("/header"); });
        QObject::connect(&control, &PrintControl::footerStarting, [this] { events << QStringLiteral("footer"); });
        QObject::connect(&control, &PrintControl::footerDone, [this] { events << QStringLiteral("/footer"); });
    }
    QStringList events;
};

} // namespace

TEST(PrintControl, ParagraphWrapsBetweenMarginsAndIndents)
{
    PrintControl control;
    control.startDoc();
    control.setIndentLeft(720);
    control.setIndentRight(360);
    control.setIndentFirst(360);
    control.addParagraph(words(60));
    control.endDoc();

    const auto texts = textsOn(control, 1);
    // At least three lines, so that the loop below also compares two wrapped lines with each
    // other.
    ASSERT_GT(texts.size(), 2u);
    // Indents add to the margin: 1440 + 720 + 360 = 2520 for the first line, 2160 for those after
    // it. On the right the limit is 12240 - 1440 - 360 = 10440.
    EXPECT_EQ(texts.front().x1, 1440 + 720 + 360); // the first line starts at its own indent
    const qint32 height = lineHeightOf(QStringLiteral("Arial"), 10);
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].x1, 1440 + 720);
        EXPECT_LE(texts[i].x2, 12240 - 1440 - 360);
        EXPECT_EQ(texts[i].y1 - texts[i - 1].y1, height);
    }
    // The blank at a line break belongs to neither line, so joining the lines with blanks must
    // give the input again.
    QStringList joined;
    for (const PageItem& item : texts)
        joined << item.text;
    EXPECT_EQ(joined.join(u' '), words(60)); // nothing lost at the breaks
}

TEST(PrintControl, SpacingGivenInUnitsSeparatesParagraphs)
{
    PrintControl control;
    control.startDoc();
    control.setSpaceBefore(QVariant(QStringLiteral("12pt")));
    control.setSpaceAfter(QVariant(QStringLiteral("0.25in")));
    // A point is 20 twips, so 12pt is 240; a quarter inch is 1440 / 4 = 360.
    EXPECT_EQ(control.spaceBefore(), 240);
    EXPECT_EQ(control.spaceAfter(), 360);
    control.addParagraph(QStringLiteral("First"));
    control.addParagraph(QStringLiteral("Second"));
    control.endDoc();

    const qint32 height = lineHeightOf(QStringLiteral("Arial"), 10);
    // The space before a paragraph counts at the top of the page too.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("First")).y1, 1440 + 240);
    // The space after the first paragraph and the space before the second add up, 360 + 240 = 600;
    // the larger one does not swallow the smaller.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Second")).y1, 1440 + 240 + height + 360 + 240);
}

// One alignment value and the one edge or middle it fixes. The other two expectations are -1 and
// are skipped, because they depend on the width of the text.
struct AlignCase
{
    const char* name;
    qint32 align;
    qint32 expectedCentre; // where the line's middle lies, or -1
    qint32 expectedRight;  // where the line ends, or -1
    qint32 expectedLeft;   // where the line starts, or -1
};

// The margins are equal, so the middle is 12240 / 2 = 6120, and the right edge is 12240 - 1440 =
// 10800. Values that differ in their vertical part, such as 0 and 6, must give the same horizontal
// place.
const AlignCase kAlignCases[] = {
    {"left", 0, -1, -1, 1440},
    {"leftMiddle", 6, -1, -1, 1440},
    {"centre", 1, 6120, -1, -1},
    {"centreMiddle", 7, 6120, -1, -1},
    {"right", 2, -1, 10800, -1},
    {"rightBottom", 5, -1, 10800, -1},
};

class ParagraphAlignment : public testing::TestWithParam<AlignCase>
{
};

TEST_P(ParagraphAlignment, PlacesEachLineBetweenTheMargins)
{
    const AlignCase& c = GetParam();
    PrintControl control;
    control.startDoc();
    control.setTextAlign(c.align);
    control.addParagraph(QStringLiteral("A short line"));
    control.endDoc();
    const PageItem item = textItem(control, 1, QStringLiteral("short"));
    // Halving drops a fraction, so the middle may be off by one twip.
    if (c.expectedCentre >= 0) {
        EXPECT_NEAR((item.x1 + item.x2) / 2, c.expectedCentre, 1);
    }
    if (c.expectedRight >= 0) {
        EXPECT_EQ(item.x2, c.expectedRight);
    }
    if (c.expectedLeft >= 0) {
        EXPECT_EQ(item.x1, c.expectedLeft);
    }
}

// The row's name becomes the end of the test name, so it must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ParagraphAlignment,
                         testing::ValuesIn(kAlignCases),
                         [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST(PrintControl, MixedFontRunsShareTheFirstFontsBaselineAndAdvanceByTheTallest)
{
    PrintControl control;
    control.startDoc();
    // addText leaves the line open for the next run; addParagraph, with "tail", ends it.
    control.addText(QStringLiteral("Small "));
    control.setFontSize(20);
    control.setFontBold(true);
    control.addText(QStringLiteral("Large "));
    control.setFontSize(10);
    control.setFontBold(false);
    control.addParagraph(QStringLiteral("tail"));
    control.addParagraph(QStringLiteral("Next"));
    control.endDoc();

    const PageItem small = textItem(control, 1, QStringLiteral("Small"));
    const PageItem large = textItem(control, 1, QStringLiteral("Large"));
    const PageItem tail = textItem(control, 1, QStringLiteral("tail"));
    const PageItem next = textItem(control, 1, QStringLiteral("Next"));
    // The first run alone decides where the line stands: its top is at the margin, and the larger
    // run is set on its baseline.
    EXPECT_EQ(small.y1, 1440);
    EXPECT_EQ(large.baseline, small.baseline);
    EXPECT_EQ(tail.baseline, small.baseline);
    // Each run begins exactly where the one before it ended.
    EXPECT_EQ(large.x1, small.x2);
    EXPECT_EQ(tail.x1, large.x2);
    // The next line clears the 20 point bold run, although the line ended in 10 point.
    EXPECT_EQ(next.y1, 1440 + lineHeightOf(QStringLiteral("Arial"), 20, true));
}

TEST(PrintControl, TextContinuesAtCurrentXWrapsToTheIndentAndEndsAtCrLf)
{
    PrintControl control;
    control.startDoc();
    control.setIndentLeft(500);
    // An absolute position from the page's left edge, which overrides margin and indent for this
    // line only.
    control.setCurrentX(4000);
    control.addText(words(30));
    // Read while the last line is still open. It lies below 1440 because the words have wrapped at
    // least once.
    const qint32 wrappedY = control.currentY();
    // The line end closes the open line, so Y moves on once more and "After" begins there.
    control.addText(QStringLiteral("\r\n"));
    const qint32 afterParagraph = control.currentY();
    control.addText(QStringLiteral("After"));
    control.endDoc();

    const auto texts = textsOn(control, 1);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].x1, 4000);
    EXPECT_EQ(texts[1].x1, 1440 + 500);
    EXPECT_GT(wrappedY, 1440);
    EXPECT_GT(afterParagraph, wrappedY);
    EXPECT_EQ(textItem(control, 1, QStringLiteral("After")).y1, afterParagraph);
}

TEST(PrintControl, WordWiderThanTheLineIsCutAndTheFlowGoesOn)
{
    PrintControl control;
    control.startDoc();
    // Leaves 12240 - 5000 - 5000 = 2240 twips, far too few for 200 letters without a blank to
    // break at.
    control.setMarginLeft(5000);
    control.setMarginRight(5000);
    control.addParagraph(QString(200, u'W') + QStringLiteral(" end"));
    control.endDoc();
    const QString all = pageText(control, 1);
    EXPECT_TRUE(all.contains(QStringLiteral("end")));
    // Cutting the word must not lose or repeat a letter at the cuts.
    EXPECT_EQ(QString(all).remove(u' ').count(u'W'), 200);
}

TEST(PrintControl, LineStartedComesBeforeEachLineAndItsMarginsApplyToThatLine)
{
    PrintControl control;
    int lines = 0;
    // The handler runs before the line is fitted, so a margin set here already holds for the line
    // about to begin. The current X is moved along with it.
    QObject::connect(&control, &PrintControl::lineStarted, [&] {
        ++lines;
        // The first two lines stand beside something on the left.
        if (lines <= 2) {
            control.setMarginLeft(4000);
            control.setCurrentX(4000);
        } else {
            control.setMarginLeft(1440);
        }
    });
    control.startDoc();
    control.addParagraph(words(80));
    control.endDoc();
    const auto texts = textsOn(control, 1);
    ASSERT_GE(texts.size(), 4u);
    // All the text is in one font, so each line is a single item and the two counts can be
    // compared.
    EXPECT_EQ(lines, int(texts.size()));
    EXPECT_EQ(texts[0].x1, 4000);
    EXPECT_EQ(texts[1].x1, 4000);
    EXPECT_EQ(texts[2].x1, 1440);
}

TEST(PrintControl, PagesBreakWithEventsInOrder)
{
    PrintControl control;
    EventLog log(control);
    control.setHeader(QStringLiteral("|Title|"));
    control.startDoc();
    // Each paragraph is one line; 70 of them overflow the first page but fit on two.
    for (int i = 0; i < 70; ++i)
        control.addParagraph(QStringLiteral("Paragraph %1").arg(i));
    control.endDoc();

    ASSERT_EQ(control.pageCount(), 2);
    const qsizetype second = log.events.indexOf(QStringLiteral("page2"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(log.events.first(), QStringLiteral("page1"));
    // Header and footer are drawn when a page is finished, not when it starts, so their four
    // entries come directly before "page2".
    EXPECT_EQ(log.events.mid(second - 4, 5), (QStringList{"header", "/header", "footer", "/footer", "page2"}));
    // endDoc finishes the last page in the same way.
    EXPECT_EQ(log.events.mid(log.events.size() - 4), (QStringList{"header", "/header", "footer", "/footer"}));
    // Every line of the second page begins at the top margin.
    EXPECT_EQ(textsOn(control, 2).front().y1, 1440);
    // A line that moves to the next page is announced once, not again after the break.
    EXPECT_EQ(log.events.count(QStringLiteral("line")), 70);
}

TEST(PrintControl, OutputInsideAPageEventNeverBreaksThePage)
{
    PrintControl control;
    QObject::connect(&control, &PrintControl::pageStarted, [&] {
        // The handler puts Y and the alignment back afterwards, because the body text carries on
        // from whatever it leaves.
        const qint32 y = control.currentY();
        // 600 twips above the page's lower edge is inside the bottom margin, where ordinary text
        // would go to a new page. A break here would raise pageStarted again and so run this
        // handler again.
        control.setCurrentY(control.pageHeight() - 600);
        control.setTextAlign(7);
        control.addText(QStringLiteral("DRAFT"));
        control.textLineReset();
        control.setTextAlign(0);
        control.setCurrentY(y);
    });
    control.startDoc();
    control.addParagraph(QStringLiteral("Body"));
    control.endDoc();
    ASSERT_EQ(control.pageCount(), 1);
    const PageItem mark = textItem(control, 1, QStringLiteral("DRAFT"));
    EXPECT_EQ(mark.y1, 15840 - 600);
    EXPECT_NEAR((mark.x1 + mark.x2) / 2, 6120, 1);
    // The body starts at the top margin as if the mark had not been drawn.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Body")).y1, 1440);
}

TEST(PrintControl, HeaderAndFooterPartsWithPageNumbersAndBorders)
{
    PrintControl control;
    // The bars divide the text into left, middle and right parts; an empty part, as in the footer,
    // prints nothing.
    control.setHeader(QStringLiteral("Left|Middle|Right"));
    // %d becomes the page number and %% a single percent sign, giving "Page 2 of 100%" on the
    // second page.
    control.setFooter(QStringLiteral("||Page %d of 100%%"));
    control.setPageBorder(3);
    control.startDoc();
    control.newPage();
    control.endDoc();

    const PageItem left = textItem(control, 2, QStringLiteral("Left"));
    const PageItem middle = textItem(control, 2, QStringLiteral("Middle"));
    const PageItem right = textItem(control, 2, QStringLiteral("Right"));
    const PageItem footer = textItem(control, 2, QStringLiteral("Page"));
    EXPECT_EQ(left.x1, 1440);
    EXPECT_NEAR((middle.x1 + middle.x2) / 2, 6120, 1);
    EXPECT_EQ(right.x2, 10800);
    // Header and footer keep 720 twips from their edges of the page: the header's top and the
    // footer's bottom are measured.
    EXPECT_EQ(left.y1, 720);
    EXPECT_EQ(footer.text, QStringLiteral("Page 2 of 100%"));
    EXPECT_EQ(footer.x2, 10800);
    EXPECT_EQ(footer.y2, 15840 - 720);
    int lines = 0;
    // pages() counts from 0, so this is page 2. The border setting gives two lines on it, one for
    // the header and one for the footer.
    for (const PageItem& item : control.document().pages().at(1).items)
        lines += item.kind == PageItem::Line ? 1 : 0;
    EXPECT_EQ(lines, 2);
}

struct MarginCase
{
    const char* name;
    qint32 top;
    qint32 bottom;
    bool roomInsidePrintableStrip; // each margin holds its line and border clear of the outer quarter inch
};

// The last row's margins are too small for the header or footer with its line, so there only the
// order down the page and the page's own edges are checked.
const MarginCase kMarginCases[] = {
    {"PlanDefaultsOneInchTopHalfInchBottom", 1440, 720, true},
    {"WideMargins", 2160, 1440, true},
    {"MarginsNarrowerThanTheLines", 300, 200, false},
};

class HeaderInsideMargins : public testing::TestWithParam<MarginCase>
{
};

TEST_P(HeaderInsideMargins, HeaderAndFooterStandInTheMarginsClearOfTheEdgeWhenTheyFit)
{
    const MarginCase& c = GetParam();
    PrintControl control;
    control.setMarginTop(c.top);
    control.setMarginBottom(c.bottom);
    // With 0 the header is expected centred in its margin; the test above leaves this setting
    // alone and finds it 720 twips from the top.
    control.setMarginHeader(0);
    control.setHeader(QStringLiteral("|Northgate Coffee Roasters Business Plan|"));
    control.setFooter(QStringLiteral("||Page %d"));
    control.setPageBorder(3);
    control.startDoc();
    // Enough words for at least two pages, so that a full page is checked as well as the last one.
    control.addParagraph(words(900));
    control.endDoc();
    ASSERT_GE(control.pageCount(), 2);
    const qint32 height = control.pageHeight();
    for (int page = 1; page <= control.pageCount(); ++page) {
        const PageItem header = textItem(control, page, QStringLiteral("Northgate"));
        const PageItem footer = textItem(control, page, QStringLiteral("Page %1").arg(page));
        std::vector<qint32> lines;
        // Top and bottom start at the opposite ends of the page, so the first body text found
        // replaces both.
        qint32 bodyTop = height;
        qint32 bodyBottom = 0;
        for (const PageItem& item : control.document().pages().at(page - 1).items) {
            if (item.kind == PageItem::Line)
                lines.push_back(item.y1);
            // Body words start with "word", which keeps header and footer text out of the
            // measurement.
            if (item.kind == PageItem::Text && item.text.startsWith(QStringLiteral("word"))) {
                bodyTop = std::min(bodyTop, item.y1);
                bodyBottom = std::max(bodyBottom, item.y2);
            }
        }
        ASSERT_EQ(lines.size(), 2u);
        // The two lines are told apart by height, not by the order in which they were drawn.
        const qint32 underHeader = std::min(lines[0], lines[1]);
        const qint32 overFooter = std::max(lines[0], lines[1]);
        EXPECT_GE(header.y1, 0);
        // The 10 twips added are clearance between the line and the text.
        EXPECT_LE(underHeader + 10, bodyTop) << "the header and its line stay above the text";
        EXPECT_GE(overFooter - 10, bodyBottom) << "the footer and its line stay below the text";
        EXPECT_LE(footer.y2, height);
        if (c.roomInsidePrintableStrip) {
            const qint32 edge = platform::print::HeaderPlacement::kUnprintableEdge;
            // The outer strip of the page is kept free. Inside it the space above the header must
            // equal the space below its line: with an edge of 360 and a top margin of 1440, a
            // header at 500 leaves 140 above, so its line belongs at 1290, since 1290 + 10 + 140 =
            // 1440.
            EXPECT_GE(header.y1, edge);
            EXPECT_LE(footer.y2, height - edge);
            // Centred in what the margin leaves inside the printable strip.
            EXPECT_NEAR(header.y1 - edge, c.top - (underHeader + 10), 1);
            // The same balance upside down for the footer, measured from the bottom margin.
            EXPECT_NEAR((height - edge) - footer.y2, (overFooter - 10) - (height - c.bottom), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         HeaderInsideMargins,
                         testing::ValuesIn(kMarginCases),
                         [](const testing::TestParamInfo<MarginCase>& info) { return std::string(info.param.name); });

TEST(PrintControl, OrientationTurnsAnEmptyPageAtOnceAndAFilledOneFromTheNext)
{
    PrintControl control;
    int pageEvents = 0;
    QObject::connect(&control, &PrintControl::pageStarted, [&] { ++pageEvents; });
    control.startDoc();
    control.setOrientation(1);
    EXPECT_EQ(control.pageWidth(), 15840);
    EXPECT_EQ(pageEvents, 2); // the empty page began again at its new size
    control.addParagraph(QStringLiteral("Wide"));
    // The page already holds text, so its width stays 15840 and the change waits for newPage.
    control.setOrientation(0);
    EXPECT_EQ(control.pageWidth(), 15840);
    control.newPage();
    EXPECT_EQ(control.pageWidth(), 12240);
    control.endDoc();
    // Each retained page keeps the orientation it was laid out with, whatever the control is set
    // to later.
    EXPECT_TRUE(control.document().pages().at(0).isLandscape());
    EXPECT_FALSE(control.document().pages().at(1).isLandscape());
}

TEST(PrintControl, UnknownFontFaceIsRefusedAndKnownFacesAreTaken)
{
    PrintControl control;
    control.setFontName(QStringLiteral("Times New Roman"));
    EXPECT_EQ(control.fontName(), QStringLiteral("Times New Roman"));
    // An unknown face raises no error; the face set before simply stays.
    control.setFontName(QStringLiteral("No Such Face 12"));
    EXPECT_EQ(control.fontName(), QStringLiteral("Times New Roman"));
    control.setFontName(QStringLiteral("Arial"));
    EXPECT_EQ(control.fontName(), QStringLiteral("Arial"));
}

TEST(PrintControl, HeaderFontIsSharedByReference)
{
    PrintControl control;
    platform::print::PrintFont font;
    font.Name = QStringLiteral("Courier New");
    font.Size = 9;
    control.setHeaderFont(font);
    // headerFont gives access to the control's own font, so a change made through it shows in the
    // next call. With a copy, Bold would be lost here.
    control.headerFont()->Bold = true;
    EXPECT_TRUE(control.headerFont()->spec().bold);
    EXPECT_FALSE(font.Bold); // the object handed in is copied, not changed
    EXPECT_EQ(control.headerFont()->Name, QStringLiteral("Courier New"));
}

struct LengthCase
{
    const char* name;
    const char* text;
    double twips;
};

// A point is 20 twips, an inch 1440 and a pixel 15, so 10px gives 150. A bare number is taken as
// twips, the unit may be in capitals, and a sign or a missing leading zero is accepted.
const LengthCase kLengths[] = {
    {"points", "12pt", 240},
    {"inches", "0.25in", 360},
    {"noLeadingZero", "-.25in", -360},
    {"centimetres", "2.54cm", 1440},
    {"millimetres", "25.4mm", 1440},
    {"pixels", "10px", 150},
    {"plainTwips", "300", 300},
    {"upperCase", "6PT", 120},
};

class UnitLengths : public testing::TestWithParam<LengthCase>
{
};

TEST_P(UnitLengths, BecomeTwips)
{
    // The result is empty for text that is no length, so it is checked before it is read.
    const auto twips = platform::print::twipsFromText(QString::fromLatin1(GetParam().text));
    ASSERT_TRUE(twips.has_value());
    // The metric units do not convert exactly in floating point, hence the small tolerance.
    EXPECT_NEAR(*twips, GetParam().twips, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         UnitLengths,
                         testing::ValuesIn(kLengths),
                         [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

TEST(PrintControl, SpacingThatIsNoLengthIsRefused)
{
    PrintControl control;
    control.setSpaceAfter(QVariant(QStringLiteral("6pt")));
    EXPECT_EQ(testsupport::errorOf([&] { control.setSpaceAfter(QVariant(QStringLiteral("wide"))); }), 5);
    // A number with an unknown unit is refused as well, not read as plain twips.
    EXPECT_EQ(testsupport::errorOf([&] { control.setSpaceAfter(QVariant(QStringLiteral("6furlongs"))); }), 5);
    // Both refused values leave the earlier setting in place: 6pt is 6 * 20 = 120.
    EXPECT_EQ(control.spaceAfter(), 120);
}

TEST(PrintControl, NamedFormatsSaveApplyAndRemove)
{
    PrintControl control;
    control.setIndentLeft(720);
    control.setFontBold(true);
    control.setTextAlign(1);
    control.saveStyle(QStringLiteral("msoScratch"));
    // Each saved setting is changed, so that only applying the format can bring the saved values
    // back.
    control.setIndentLeft(0);
    control.setFontBold(false);
    control.setTextAlign(2);
    control.setCurrentY(5000);
    // Format names are found without regard to capitals.
    control.applyStyle(QStringLiteral("MSOSCRATCH"));
    EXPECT_EQ(control.indentLeft(), 720);
    EXPECT_TRUE(control.fontBold());
    EXPECT_EQ(control.textAlign(), 1);
    EXPECT_EQ(control.currentY(), 5000); // positions are not part of a format
    control.removeStyle(QStringLiteral("msoScratch"));
    EXPECT_FALSE(control.hasStyle(QStringLiteral("msoScratch")));
    // After removal the name is unknown, and applying it raises an error instead of doing nothing.
    EXPECT_EQ(testsupport::errorOf([&] { control.applyStyle(QStringLiteral("msoScratch")); }), 5);
}

TEST(PrintControl, MeasuresTextAndTheFreeLine)
{
    PrintControl control;
    control.setFontName(QStringLiteral("Arial"));
    control.setFontSize(12);
    // Measures the text with the current font and leaves the result in measuredWidth, which must
    // agree with textWidth.
    control.setMeasureText(QStringLiteral("ABCDEF"));
    EXPECT_EQ(control.measuredWidth(), control.textWidth(QStringLiteral("ABCDEF")));
    EXPECT_EQ(control.textHeight(QStringLiteral("ABCDEF")), lineHeightOf(QStringLiteral("Arial"), 12));
    // A line end inside the text adds a second line to the height.
    EXPECT_EQ(control.textHeight(QStringLiteral("A\r\nB")), 2 * lineHeightOf(QStringLiteral("Arial"), 12));
    EXPECT_GT(control.textWidth(QStringLiteral("ABCDEFGH")), control.textWidth(QStringLiteral("ABCDEF")));
    control.setIndentLeft(100);
    control.setIndentRight(200);
    // Leaves its answer in x1 and x2: 1440 + 100 = 1540 on the left and 12240 - 1440 - 200 = 10600
    // on the right.
    control.getLineExtent();
    EXPECT_EQ(control.x1(), 1540);
    EXPECT_EQ(control.x2(), 12240 - 1440 - 200);
}

TEST(PrintControl, DrawingsFillTheirBoxOnDevicesOfAnyResolution)
{
    PrintControl control;
    control.startDoc();
    QPicture drawing;
    {
        // The inner scope ends the painter, which completes the recording before the picture is
        // used.
        QPainter painter(&drawing);
        painter.fillRect(QRect(0, 0, 2880, 1440), Qt::blue);
    }
    // The corners come first, because setPicture takes its box from them. The drawing is 2880 by
    // 1440 and the box 1440 by 720, so it has to shrink to half its size.
    control.setX1(1440);
    control.setY1(1440);
    control.setX2(2880);
    control.setY2(2160);
    control.setPicture(drawing);
    control.endDoc();
    for (const int dotsPerInch : {96, 1200}) {
        // One unit a twip; the page's top left inch is painted.
        const int side = dotsPerInch * 3;
        QImage page(side, side, QImage::Format_RGB32);
        // An inch is 0.0254 metres. The image has to carry its resolution, since drawings may be
        // scaled by the device's dots per inch.
        page.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        page.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            // 1440 units come to one inch of pixels, so the renderer can draw in twips whatever
            // the resolution.
            painter.scale(dotsPerInch / 1440.0, dotsPerInch / 1440.0);
            platform::print::PageRenderer(control.document()).paint(painter, control.document().pages().at(0));
        }
        const auto blue = [&](double inchX, double inchY) {
            return page.pixel(int(inchX * dotsPerInch), int(inchY * dotsPerInch)) == qRgb(0, 0, 255);
        };
        // The box covers 1 to 2 inches across and 1 to 1.5 inches down. The first two points lie
        // inside near opposite corners and catch a drawing that is too small; the other two lie
        // just right of and below it and catch one that is too large.
        EXPECT_TRUE(blue(1.1, 1.1)) << dotsPerInch;
        EXPECT_TRUE(blue(1.9, 1.4)) << dotsPerInch;
        EXPECT_FALSE(blue(2.1, 1.2)) << dotsPerInch;
        EXPECT_FALSE(blue(1.5, 1.6)) << dotsPerInch;
    }
}

TEST(PrintControl, RectanglesAndPicturesLandWhereAsked)
{
    PrintControl control;
    control.startDoc();
    control.drawRectangle(1440, 2000, 10800, 2030);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    // As with drawings, the box has to be set before setPicture.
    control.setX1(2000);
    control.setY1(3000);
    control.setX2(2600);
    control.setY2(3300);
    control.setPicture(image);
    control.endDoc();
    const auto& items = control.document().pages().at(0).items;
    // One item for each call, in the order of the calls.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, PageItem::Rectangle);
    EXPECT_EQ(items[0].bounds(), QRect(QPoint(1440, 2000), QPoint(10800, 2030)));
    EXPECT_EQ(items[1].kind, PageItem::Picture);
    EXPECT_EQ(items[1].bounds(), QRect(QPoint(2000, 3000), QPoint(2600, 3300)));
}

// The machine's printer set-up dialog, asked to set up rather than print, says so on its title and accept button.
TEST(SystemPrinters, TheSetUpDialogShowsTheTextsItIsGiven)
{
    QString title;
    QString accept;
    QTimer user;
    // setUp does not return while the dialog is open, so a timer has to play the user from within
    // the dialog's event loop.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A tick may come before the dialog is on screen; it does nothing, and the next one 20 ms
        // later tries again.
        if (!dialog || !dialog->isVisible())
            return;
        title = dialog->windowTitle();
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            accept = buttons->button(QDialogButtonBox::Ok)->text();
        // The texts are read first, as rejecting closes the dialog. Without this call setUp would
        // wait for good.
        dialog->reject();
    });
    user.start(20);
    platform::print::PrinterChoice choice;
    choice.title = QStringLiteral("Printer Setup");
    choice.acceptText = QStringLiteral("OK");
    // A cancelled dialog gives back no choice, which tests as false.
    EXPECT_FALSE(platform::print::SystemPrinters().setUp(choice, nullptr)) << "cancelled";
    user.stop();
    EXPECT_EQ(title, QStringLiteral("Printer Setup"));
    EXPECT_EQ(accept, QStringLiteral("OK"));
}
