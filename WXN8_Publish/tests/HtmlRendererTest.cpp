/*
 * Feeds short HTML fragments to HtmlRenderer and checks what reaches the print surface, a
 * RecordingPrintControl that keeps its calls as strings. The table-driven cases compare the
 * recorded calls of chosen kinds with an expected list, so order and text both count. Labels are
 * checked directly through GetListItemLabel, while placement, cancelling, quotations and page
 * breaks read calls, positions or pages back from the surface. A test that renders first starts
 * the document, then lends the renderer its surface, PrintJobState and TextRuns.
 */
#include "PublishTestSupport.h"
#include "RecordingPrintControl.h"

#include "WXN8_Publish/engine/PrintJobState.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/html/HtmlFormatting.h"
#include "WXN8_Publish/html/HtmlRenderer.h"
#include "WXN8_Publish/html/TextRuns.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace WXN8_Publish;
using publishtest::RecordingPrintControl;

namespace {

// The expected calls are complete and in order, but just among the kinds named last. A case about
// text can so leave out font and position calls.
struct RenderCase
{
    const char* name;
    QString html;
    QStringList calls;
    QStringList kinds;
};

// GoogleTest finds this by argument-dependent lookup, so a failed case is reported by its name and
// not as a dump of bytes.
void PrintTo(const RenderCase& c, std::ostream* os)
{
    *os << c.name;
}

// State, runs and settings are made anew for a call, so nothing they hold from one fragment can
// reach the next.
QStringList render(RecordingPrintControl& control, const QString& html)
{
    PrintJobState state;
    TextRuns runs;
    PrintSettings settings;
    settings.MarginLeft = 1440;
    settings.IndentLeft = 0;
    control.startDoc();
    // Drops whatever starting the document recorded, so that the list begins with the renderer's
    // first call.
    control.calls.clear();
    HtmlRenderer(control, state, runs).RenderHTML(html, settings);
    return control.calls;
}

class RenderSteps : public ::testing::TestWithParam<RenderCase>
{
};

TEST_P(RenderSteps, CallsOnTheSurface)
{
    RecordingPrintControl control;
    render(control, GetParam().html);
    EXPECT_EQ(control.only(GetParam().kinds), GetParam().calls);
}

// In the expected lists Text is a run that leaves the line open, and Paragraph is text that ends
// it. A scan cut off by an unclosed tag therefore shows Text(a) with no Paragraph after it.
const QStringList text{u"Paragraph"_s, u"Text"_s};

// Some values need working out. A list indents by 720, so item text starts at 1440 + 720 = 2160
// and its bullet 300 before that, at 1860. Superscript divides the size 10 by 1.8 and multiplies
// to get back, while Subscript sets 10 again. FONT size 7 gives 36 points, but 9 gives 30. In
// SpanStyle the end of the span restores the size and not the weight, so c is printed without bold
// and the closing B sends FontBold(0) a second time.
INSTANTIATE_TEST_SUITE_P(
    Renderer,
    RenderSteps,
    ::testing::Values(
        RenderCase{"Empty", u""_s, {}, text},
        RenderCase{"PlainText", u"  one\r\ntwo"_s, {u"Paragraph(one two)"_s}, text},
        RenderCase{"TwoParagraphs", u"<P>a</P><P>b</P>"_s, {u"Paragraph(a)"_s, u"Paragraph(b)"_s}, text},
        RenderCase{"Entities",
                   u"a&nbsp;&nbsp;b &COPY; &AMP; &foo; &#8217;&#x20AC;&#39;"_s,
                   {u"Paragraph(a  b \u00A9 & &foo; \u2019\u20AC')"_s},
                   text},
        RenderCase{"LoneLessThanIsText", u"1 < 2 and 3 > 2"_s, {u"Paragraph(1 < 2 and 3 > 2)"_s}, text},
        RenderCase{"SlashBrDoesNotBreak", u"a<br/>b<BR>c"_s, {u"Paragraph(ab)"_s, u"Paragraph(c)"_s}, text},
        RenderCase{"BoldRuns",
                   u"plain <B>bold</B> tail"_s,
                   {u"Text(plain )"_s, u"FontBold(1)"_s, u"Text(bold)"_s, u"FontBold(0)"_s, u"Paragraph( tail)"_s},
                   {u"Paragraph"_s, u"Text"_s, u"FontBold"_s}},
        RenderCase{"Heading",
                   u"<H2>Title</H2>"_s,
                   {u"FontBold(1)"_s, u"FontSize(18)"_s, u"Paragraph(Title)"_s, u"FontBold(0)"_s, u"FontSize(10)"_s},
                   {u"Paragraph"_s, u"FontBold"_s, u"FontSize"_s}},
        RenderCase{"AfterBodyIgnored", u"a</BODY>b"_s, {u"Paragraph(a)"_s}, text},
        RenderCase{"HtmlWithoutBody", u"<HTML><HEAD>x"_s, {}, text},
        RenderCase{"Superscript",
                   u"x<SUP>2</SUP>"_s,
                   {u"FontSize(%1)"_s.arg(10 / 1.8), u"FontSize(%1)"_s.arg(10 / 1.8 * 1.8)},
                   {u"FontSize"_s}},
        RenderCase{"OrderedList",
                   u"<OL type=\"i\" start=\"4\"><LI>a</LI><LI>b</LI></OL>"_s,
                   {u"Text(iv.)"_s, u"Paragraph(a)"_s, u"Text(v.)"_s, u"Paragraph(b)"_s, u"Paragraph()"_s},
                   text},
        RenderCase{"BulletList",
                   u"<UL><LI>a</LI></UL>"_s,
                   {u"CurrentX(1440)"_s,
                    u"CurrentX(%1)"_s.arg(1440 + 720 - 300),
                    u"Text(\u2022)"_s,
                    u"CurrentX(2160)"_s,
                    u"Paragraph(a)"_s,
                    u"Paragraph()"_s},
                   {u"Paragraph"_s, u"Text"_s, u"CurrentX"_s}},
        RenderCase{"Pre", u"x<PRE>a  b\r\nc</PRE>"_s, {u"Paragraph(x)"_s, u"Paragraph(a  b\r\nc)"_s}, text},
        RenderCase{"PreWithAttributesIsAParagraph", u"<PRE class=x>a</PRE>b"_s, {u"Paragraph(ab)"_s}, text},
        RenderCase{"UnclosedTagEndsTheScan", u"a<q never closed and more"_s, {u"Text(a)"_s}, text},
        RenderCase{"Div",
                   u"a<DIV>b</DIV>c"_s,
                   {u"Paragraph(a)"_s, u"Paragraph()"_s, u"Paragraph(b)"_s, u"Paragraph(c)"_s},
                   text},
        RenderCase{"ParagraphInsideAnItemKeepsTheLine",
                   u"<UL><LI>a<P>b</LI></UL>"_s,
                   {u"Text(\u2022)"_s, u"Paragraph(ab)"_s, u"Paragraph()"_s},
                   text},
        RenderCase{"TextBeforeTheFirstItem",
                   u"<UL>intro<LI>a</UL>"_s,
                   {u"Paragraph(intro)"_s, u"Text(\u2022)"_s, u"Paragraph(a)"_s, u"Paragraph()"_s},
                   text},
        RenderCase{"NestedListsCountApart",
                   u"<OL><LI>a<OL><LI>b</LI></OL></LI><LI>c</LI></OL>"_s,
                   {u"Text(1.)"_s,
                    u"Paragraph(a)"_s,
                    u"Text(1.)"_s,
                    u"Paragraph(b)"_s,
                    u"Text(2.)"_s,
                    u"Paragraph(c)"_s,
                    u"Paragraph()"_s},
                   text},
        RenderCase{"BreakInAnItem",
                   u"<UL><LI>a<BR>b</LI></UL>"_s,
                   {u"Text(\u2022)"_s, u"Paragraph(a)"_s, u"Paragraph()"_s, u"Paragraph(b)"_s, u"Paragraph()"_s},
                   text},
        RenderCase{"FontSizes",
                   u"<FONT size=7>a</FONT><FONT size=\"9\">b</FONT>"_s,
                   {u"FontSize(36)"_s, u"FontSize(10)"_s, u"FontSize(30)"_s, u"FontSize(10)"_s},
                   {u"FontSize"_s}},
        RenderCase{"NestedFontsRestore",
                   u"<FONT size=5>a<FONT size=2>b</FONT>c</FONT>"_s,
                   {u"FontSize(18)"_s,
                    u"Text(a)"_s,
                    u"FontSize(10)"_s,
                    u"Text(b)"_s,
                    u"FontSize(18)"_s,
                    u"Text(c)"_s,
                    u"FontSize(10)"_s},
                   {u"Text"_s, u"FontSize"_s, u"Paragraph"_s}},
        RenderCase{"SpanStyle",
                   u"<B>a<SPAN style=\"font-size: 14pt; font-weight: normal\">b</SPAN>c</B>"_s,
                   {u"FontBold(1)"_s,
                    u"Text(a)"_s,
                    u"FontSize(14)"_s,
                    u"FontBold(0)"_s,
                    u"Text(b)"_s,
                    u"FontSize(10)"_s,
                    u"Text(c)"_s,
                    u"FontBold(0)"_s},
                   {u"Text"_s, u"FontSize"_s, u"FontBold"_s, u"Paragraph"_s}},
        RenderCase{
            "Subscript", u"H<SUB>2</SUB>O"_s, {u"FontSize(%1)"_s.arg(10 / 1.8), u"FontSize(10)"_s}, {u"FontSize"_s}}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

struct LabelCase
{
    const char* name;
    qint32 number;
    QString type;
    QString label;
};

class ListLabels : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(ListLabels, Label)
{
    EXPECT_EQ(GetListItemLabel(GetParam().number, GetParam().type), GetParam().label);
}

// Letters go on like spreadsheet columns: 27 follows Z with AA, and 53 = 2 * 26 + 1 gives BA.
// Roman labels use the subtractive pairs, so 1994 is M, CM, XC, IV. Type 1 and an empty type both
// give the plain number.
INSTANTIATE_TEST_SUITE_P(Renderer,
                         ListLabels,
                         ::testing::Values(LabelCase{"LowerLetter", 3, u"a"_s, u"c"_s},
                                           LabelCase{"LettersGoOn", 27, u"A"_s, u"AA"_s},
                                           LabelCase{"LettersGoOnAgain", 53, u"A"_s, u"BA"_s},
                                           LabelCase{"LowerRoman", 4, u"i"_s, u"iv"_s},
                                           LabelCase{"Ninety", 90, u"I"_s, u"XC"_s},
                                           LabelCase{"NinetyNine", 99, u"I"_s, u"XCIX"_s},
                                           LabelCase{"FourHundred", 400, u"I"_s, u"CD"_s},
                                           LabelCase{"Large", 1994, u"I"_s, u"MCMXCIV"_s},
                                           LabelCase{"Decimal", 12, u"1"_s, u"12"_s},
                                           LabelCase{"NoType", 12, u""_s, u"12"_s}),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// The line consists of three runs in two fonts, so its start has to come from their summed widths.
// The test works out that start itself and looks for it among the CurrentX calls.
TEST(TextRuns, CentredLineIsPlacedAsAWhole)
{
    RecordingPrintControl control;
    control.startDoc();
    PrintJobState state;
    TextRuns runs;
    PrintSettings settings;
    settings.MarginLeft = 1440;
    settings.IndentLeft = 0;
    HtmlRenderer(control, state, runs).RenderHTML(u"<P align=\"center\">one <B>two</B> three</P>"_s, settings);
    // The surface's current font serves as the plain one for measuring, so bold is switched off
    // first.
    control.setFontBold(false);
    const qint32 total = TextRuns::MeasureRun(control, u"one "_s, control.font()->spec()) +
                         TextRuns::MeasureRun(control, u" three"_s, control.font()->spec()) + [&] {
                             auto bold = control.font()->spec();
                             bold.bold = true;
                             return TextRuns::MeasureRun(control, u"two"_s, bold);
                         }();
    // Two side margins of 1440 come off the page width. On a page of 12240, runs of 1360 together
    // would start at 1440 + (9360 - 1360) / 2 - 50 = 5390.
    const qint32 available = control.pageWidth() - 2880;
    const QStringList x = control.only({u"CurrentX"_s});
    EXPECT_TRUE(x.contains(u"CurrentX(%1)"_s.arg(1440 + (available - total) / 2 - 50)));
    EXPECT_EQ(control.textAlign(), 0);
}

// The 400 letters form one word with no blank to break at. A wrapping loop that waited for it to
// fit would not end, so the test asks that the word after it still gets printed, with or without
// its leading blank.
TEST(TextRuns, WordWiderThanTheLineStillMovesOn)
{
    RecordingPrintControl control;
    control.startDoc();
    control.setTextAlign(1);
    TextRuns runs;
    runs.PrintTextRun(control, u"x"_s);
    QString pending = QString(400, u'W') + u" end"_s;
    runs.EndParagraph(control, pending, false);
    EXPECT_TRUE(control.calls.contains(u"Text(end)"_s) || control.calls.contains(u"Text( end)"_s));
}

// The flag is set before rendering starts, so it has to be looked at before the first output. The
// b after the last tag must not come out as a closing paragraph either.
TEST(Renderer, CancelStopsTheScan)
{
    RecordingPrintControl control;
    control.startDoc();
    PrintJobState state;
    state.CancelRequested = true;
    TextRuns runs;
    PrintSettings settings;
    settings.MarginLeft = 1440;
    settings.IndentLeft = 0;
    control.calls.clear();
    HtmlRenderer(control, state, runs).RenderHTML(u"<P>a</P>b"_s, settings);
    EXPECT_TRUE(control.only({u"Paragraph"_s, u"Text"_s}).isEmpty());
}

// Two quotations indent by 720 each, so deep stands at 1440 + 1440 = 2880. Three are closed
// although two were opened: the surplus end tag must not move the margin left of its base, and
// back starts at 1440 again.
TEST(Renderer, QuotationsIndentAndComeBackToTheBase)
{
    RecordingPrintControl control;
    control.startDoc();
    control.setMarginLeft(1440);
    PrintJobState state;
    TextRuns runs;
    PrintSettings settings;
    settings.MarginLeft = 1440;
    settings.IndentLeft = 0;
    HtmlRenderer(control, state, runs)
        .RenderHTML(u"<BLOCKQUOTE><BLOCKQUOTE><P>deep</P></BLOCKQUOTE></BLOCKQUOTE></BLOCKQUOTE><P>back</P>"_s,
                    settings);
    EXPECT_EQ(publishtest::textItem(control, 1, u"deep"_s).x1, 1440 + 1440);
    EXPECT_EQ(publishtest::textItem(control, 1, u"back"_s).x1, 1440);
}

// A heading of the text that would stand on a page's last line goes over to the next page with its first lines.
TEST(Renderer, AHeadingGoesOverToThePageOfItsFirstLines)
{
    RecordingPrintControl control;
    control.startDoc();
    // Fills the page until at most 700 twips are left above the bottom margin, too little for the
    // heading together with the lines that follow it.
    while (control.currentY() + 700 < control.pageHeight() - control.marginBottom())
        control.addParagraph(u"filler"_s);
    PrintJobState state;
    TextRuns runs;
    PrintSettings settings;
    settings.MarginLeft = 1440;
    settings.IndentLeft = 0;
    HtmlRenderer(control, state, runs).RenderHTML(u"<H2>Opening hours</H2><P>We open at seven.</P>"_s, settings);
    ASSERT_EQ(control.pageCount(), 2);
    EXPECT_EQ(publishtest::textItem(control, 2, u"Opening"_s).text, u"Opening hours"_s);
    EXPECT_EQ(publishtest::textItem(control, 2, u"seven"_s).text, u"We open at seven."_s);
}

} // namespace
