/*
 * Checks how style attributes in paragraph, heading and list item tags become spacing, indents and
 * labels on the print surface. Plain tags go through ApplyParagraphStyle, which sets the surface
 * directly and leaves the style pointer null. Word-processor tags go through ParseStyleAttribute,
 * which returns an MsoStyle that owns the indent: while it lives the indent holds, and its release
 * puts the indent back. The last tests run whole fragments through HtmlRenderer to see that styles
 * are released at the right moment.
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

// GoogleTest builds test names from this, so case names must be unique within a suite and keep to
// letters and digits.
template <typename Case> std::string htmlStyleCaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

/** Settings with a one-inch left margin and no indent. */
const PrintSettings& baseSettings()
{
    // Built on the first call and handed out as const, so one test can't change the settings for
    // the next.
    static const std::unique_ptr<PrintSettings> settings = [] {
        auto made = std::make_unique<PrintSettings>();
        made->MarginLeft = 1440;
        made->IndentLeft = 0;
        return made;
    }();
    return *settings;
}

struct ParagraphCase
{
    const char* name;
    QString tag;
    qint32 spaceBefore;
    qint32 spaceAfter;
    qint32 lineSpacing;
};

void PrintTo(const ParagraphCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParagraphStyle : public ::testing::TestWithParam<ParagraphCase>
{
};

// The surface starts with 100 before and after, a value the styles don't produce, so 100 in a case
// means the spacing was left alone. With three margin values the last is the space after: 6pt * 20
// = 120. With two, 3pt gives 60 before and the space after stays. Of the line heights in the cases
// 150% and 200% are taken, while 115% leaves 100.
TEST_P(ParagraphStyle, SpacingAndLineHeight)
{
    RecordingPrintControl control;
    control.startDoc();
    control.setSpaceBefore(100);
    control.setSpaceAfter(100);
    std::unique_ptr<MsoStyle> style;
    ApplyParagraphStyle(control, GetParam().tag, baseSettings(), style);
    EXPECT_EQ(control.spaceBefore(), GetParam().spaceBefore);
    EXPECT_EQ(control.spaceAfter(), GetParam().spaceAfter);
    EXPECT_EQ(control.lineSpacing(), GetParam().lineSpacing);
    EXPECT_FALSE(style) << "only word-processor markup makes a style";
}

// Spacing starts at 100 twips and line spacing at 100 per cent; 12pt is 240 twips.
INSTANTIATE_TEST_SUITE_P(
    HtmlStyle,
    ParagraphStyle,
    ::testing::Values(
        ParagraphCase{"NoStyle", u"<P align=left>"_s, 0, 240, 100},
        ParagraphCase{"Margins", u"<P style=\"margin: 0in 0in 6pt\">"_s, 0, 120, 100},
        ParagraphCase{"TwoMarginsSetOnlyTheSpaceBefore", u"<P style=\"margin: 3pt 0in\">"_s, 60, 100, 100},
        ParagraphCase{"NoMargin", u"<P style=\"color: red\">"_s, 0, 240, 100},
        ParagraphCase{"OnlyALeftMarginChangesNothing", u"<P style=\"margin-left: 1in\">"_s, 100, 100, 100},
        ParagraphCase{"LineHeightOther", u"<P style=\"line-height: 115%\">"_s, 0, 240, 100},
        ParagraphCase{"LineHeight150", u"<P style=\"line-height: 150%; margin: 0in 0in 0in\">"_s, 0, 0, 150},
        ParagraphCase{"LineHeight200", u"<P style=\"LINE-HEIGHT: 200%\">"_s, 0, 240, 200}),
    htmlStyleCaseName<ParagraphCase>);

// A kind of O marks a numbered item, whose label is printed with a full stop after it; U prints
// the label as it stands.
struct WordCase
{
    const char* name;
    QString tag;
    QString label;
    QChar kind;
    QStringList calls;
    qint32 indent;
    qint16 lineHeight;
};

void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordStyle : public ::testing::TestWithParam<WordCase>
{
};

TEST_P(WordStyle, PlacesTheItemAndItsLabel)
{
    RecordingPrintControl control;
    control.startDoc();
    control.setMarginLeft(1440);
    control.calls.clear();
    const qint32 labelWidth = control.textWidth(GetParam().label);
    {
        // The result has to be kept in a variable: the indent is checked while the style lives,
        // and the end of this block releases it for the last check.
        const std::unique_ptr<MsoStyle> style =
            ParseStyleAttribute(control, GetParam().tag, baseSettings(), GetParam().label, GetParam().kind);
        // "CurrentX(label)" stands for the label's start: the item's text less the label's width and the gap.
        QStringList expected = GetParam().calls;
        // The left margin of 0.5in is 720, so the text stands at 1440 + 720 = 2160. A bullet 60
        // wide would start at 2160 - 60 - 175 = 1925. For numbers the gap is 300 and the width is
        // that of 3 alone, although 3. is printed.
        expected.replaceInStrings(u"CurrentX(label)"_s,
                                  u"CurrentX(%1)"_s.arg(2160 - labelWidth - (GetParam().kind == u'O' ? 300 : 175)));
        EXPECT_EQ(control.only({u"CurrentX"_s, u"Text"_s}), expected);
        EXPECT_EQ(control.indentLeft(), GetParam().indent);
        EXPECT_EQ(style->LineHeightPercent, GetParam().lineHeight);
    }
    EXPECT_EQ(control.indentLeft(), 0) << "the released style puts the indent back";
}

const QString listItem =
    u"<li class=MsoListParagraph style=\"margin: 0in 0in 0pt 0.5in; text-indent: -.25in; tab-stops: list 0.5in\">"_s;

// A label needs tab stops, and on a list item: without them, or on a paragraph, nothing is
// printed. A margin moves the cursor to the left edge even when its numbers can't be read, hence
// CurrentX(1440) in BadNumbersAreLeftOut. A space of 12pt underneath is turned into a line height
// of 200.
INSTANTIATE_TEST_SUITE_P(
    HtmlStyle,
    WordStyle,
    ::testing::Values(
        WordCase{
            "Bullet",
            listItem,
            u"\u2022"_s,
            u'U',
            {u"CurrentX(2160)"_s, u"CurrentX(1800)"_s, u"CurrentX(label)"_s, u"Text(\u2022)"_s, u"CurrentX(2160)"_s},
            720,
            0},
        WordCase{"Number",
                 listItem,
                 u"3"_s,
                 u'O',
                 {u"CurrentX(2160)"_s, u"CurrentX(1800)"_s, u"CurrentX(label)"_s, u"Text(3.)"_s, u"CurrentX(2160)"_s},
                 720,
                 0},
        WordCase{"NoTabStopsNoLabel",
                 u"<li class=x style=\"margin: 0in 0in 0pt 0.5in\">"_s,
                 u"\u2022"_s,
                 u'U',
                 {u"CurrentX(2160)"_s},
                 720,
                 0},
        WordCase{"ParagraphTabStopsAreNotRead",
                 u"<p class=x style=\"tab-stops: list 0.5in\">"_s,
                 u"\u2022"_s,
                 u'U',
                 {},
                 0,
                 0},
        WordCase{"SpaceUnderGivesDoubleLines",
                 u"<p class=x style=\"margin: 0in 0in 12pt 0in\">"_s,
                 QString(),
                 u'U',
                 {u"CurrentX(1440)"_s},
                 0,
                 200},
        WordCase{"LineHeight",
                 u"<p class=x style=\"line-height: 150%; mso-list: l0 level1 lfo1\">"_s,
                 QString(),
                 u'U',
                 {},
                 0,
                 150},
        WordCase{"BadNumbersAreLeftOut",
                 u"<p class=x style=\"margin: xin; text-indent: -in; line-height: normal\">"_s,
                 QString(),
                 u'U',
                 {u"CurrentX(1440)"_s},
                 0,
                 0},
        WordCase{"SingleQuotedStyleIsNotRead",
                 u"<p class=x style='margin: 0in 0in 0pt 0.5in'>"_s,
                 QString(),
                 u'U',
                 {},
                 0,
                 0}),
    htmlStyleCaseName<WordCase>);

TEST(HtmlStyle, TopMarginMovesDownAndStaysAfterRelease)
{
    RecordingPrintControl control;
    control.startDoc();
    const qint32 top = control.currentY();
    // The returned style is dropped at the end of this statement, so the check below sees the
    // surface after the release. The move down by .25in, 360 twips, has to outlast it.
    ParseStyleAttribute(control, u"<p class=x style=\"margin: .25in 0in 0pt 0in\">"_s, baseSettings(), QString(), u'U');
    EXPECT_EQ(control.currentY(), top + 360);
}

TEST(HtmlStyle, WordParagraphIsIndentedUntilItsEnd)
{
    RecordingPrintControl control;
    control.startDoc();
    control.setMarginLeft(1440);
    PrintJobState state;
    TextRuns runs;
    HtmlRenderer(control, state, runs)
        .RenderHTML(u"<p class=MsoNormal style=\"margin: 0in 0in 0pt 0.5in\">inside</p><p>outside</p>"_s,
                    baseSettings());
    EXPECT_EQ(publishtest::textItem(control, 1, u"inside"_s).x1, 2160);
    EXPECT_EQ(publishtest::textItem(control, 1, u"outside"_s).x1, 1440);
}

struct WordRenderCase
{
    const char* name;
    QString html;
    QStringList calls;
};

void PrintTo(const WordRenderCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordRender : public ::testing::TestWithParam<WordRenderCase>
{
};

TEST_P(WordRender, Calls)
{
    RecordingPrintControl control;
    control.startDoc();
    control.calls.clear();
    PrintJobState state;
    TextRuns runs;
    HtmlRenderer(control, state, runs).RenderHTML(GetParam().html, baseSettings());
    EXPECT_EQ(control.only({u"Paragraph"_s, u"Text"_s}), GetParam().calls);
    // Holds for items left open as well: a style still alive after the render would leave its
    // indent on the surface.
    EXPECT_EQ(control.indentLeft(), 0);
}

const QString wordItem = u"<li class=MsoListParagraph style=\"margin: 0in 0in 0pt 0.5in; tab-stops: list 0.5in\">"_s;

// In ItemsLeftOpen the next item tag has to end the one before it. In DoubleLinesAddABlankLine the
// 12pt underneath count as double line height, which shows up as an empty paragraph after one.
INSTANTIATE_TEST_SUITE_P(
    HtmlStyle,
    WordRender,
    ::testing::Values(
        WordRenderCase{"NumberedItems",
                       u"<ol type=a>"_s + wordItem + u"one</li>"_s + wordItem + u"two</li></ol>"_s,
                       {u"Text(a.)"_s, u"Paragraph(one)"_s, u"Text(b.)"_s, u"Paragraph(two)"_s, u"Paragraph()"_s}},
        WordRenderCase{
            "ItemsLeftOpen",
            u"<ul>"_s + wordItem + u"one"_s + wordItem + u"two</ul>"_s,
            {u"Text(\u2022)"_s, u"Paragraph(one)"_s, u"Text(\u2022)"_s, u"Paragraph(two)"_s, u"Paragraph()"_s}},
        WordRenderCase{"DoubleLinesAddABlankLine",
                       u"<p class=x style=\"margin: 0in 0in 12pt 0in\">one</p>two"_s,
                       {u"Paragraph(one)"_s, u"Paragraph()"_s, u"Paragraph(two)"_s}},
        WordRenderCase{"StyledHeading",
                       u"<h2 style=\"margin: 0in 0in 0pt 1in\">Title</h2>text"_s,
                       {u"Paragraph(Title)"_s, u"Paragraph(text)"_s}}),
    htmlStyleCaseName<WordRenderCase>);

} // namespace
