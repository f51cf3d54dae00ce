/*
 * Feeds HTML strings to the cleaning of topic markup and compares what comes back; no editing
 * surface is involved. One table of inputs and expected outputs serves two tests: the first
 * compares each result, the second cleans it again and expects no change. Two more tests cover a
 * caller's own rule for pictures and very deep nesting.
 */
#include "platform/htmledit/TopicMarkup.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using platform::htmledit::TopicMarkup;

namespace {

struct MarkupCase
{
    const char* name;
    QString html;
    // Compared character by character, so quoting, letter case and the order of attributes count.
    QString clean;
};
using testsupport::PrintTo;

// The first case must come back unchanged. Dropped elements can end a paragraph, so "b" lands
// behind the P. Links other than http, https and mailto lose their address but keep A and text,
// even the bare "x.htm". Styles are cut by declaration: "color: red" survives beside a dropped
// background, and with nothing left the attribute goes. Pictures are reduced to a bare file name,
// "C:\Temp\C9.jpg" to "C9.jpg", and an unsuited source removes the whole IMG.
const MarkupCase kMarkupCases[] = {
    {"TheEditorsOwnMarkupStaysAsItIs",
     "<P align=\"center\"><FONT face=\"Arial\" size=\"6\" color=\"#1f3864\"><B>Plan</B></FONT></P>\r\n"
     "<UL><LI><I>one</I></LI><LI><U>two</U> <STRIKE>x</STRIKE><SUB>2</SUB><SUP>3</SUP></LI></UL>\r\n"
     "<TABLE border=\"1\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\"><TBODY><TR><TD colspan=\"2\" "
     "bgcolor=\"#eeeeee\" valign=\"top\">a&nbsp;&amp;&nbsp;b</TD></TR></TBODY></TABLE><BR><HR>"
     "<P class=\"MsoNormal\" style=\"margin: 0in 0in 0pt\">w</P>",
     "<P align=\"center\"><FONT face=\"Arial\" size=\"6\" color=\"#1f3864\"><B>Plan</B></FONT></P>\r\n"
     "<UL><LI><I>one</I></LI><LI><U>two</U> <STRIKE>x</STRIKE><SUB>2</SUB><SUP>3</SUP></LI></UL>\r\n"
     "<TABLE border=\"1\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\"><TBODY><TR><TD colspan=\"2\" "
     "bgcolor=\"#eeeeee\" valign=\"top\">a&nbsp;&amp;&nbsp;b</TD></TR></TBODY></TABLE><BR><HR>"
     "<P class=\"MsoNormal\" style=\"margin: 0in 0in 0pt\">w</P>"},
    {"ScriptsStylesAndTheirKinGoWithTheirText",
     "<P>a<script>fetch('http://127.0.0.1:9/')</script><style>@import url(file:///etc/passwd);</style>"
     "<noscript>n</noscript><title>t</title><template>x</template><textarea>y</textarea>b</P>",
     "<P>a</P>b"},
    {"FramesObjectsEmbedsAndHeadElementsGo",
     "<iframe src=\"http://127.0.0.1:9/\">f</iframe><object data=\"x.swf\"><param name=a value=b>o</object>"
     "<embed src=\"x.swf\"><meta http-equiv=\"refresh\" content=\"0;url=http://127.0.0.1:9/\">"
     "<base href=\"http://127.0.0.1:9/\"><link rel=\"stylesheet\" href=\"file:///etc/passwd\">text",
     "text"},
    {"EventAttributesGo",
     "<P onclick=\"x()\" ONMOUSEOVER=y title=\"t\">p</P><IMG src=\"A1.png\" onerror=\"steal()\">",
     "<P title=\"t\">p</P><IMG src=\"A1.png\">"},
    {"OnlyWebAndMailLinksKeepTheirAddress",
     "<A href=\"javascript:x()\">a</A><A href=\" JaVa&#x0A;script:x\">b</A><A href=\"wxn:run\">c</A>"
     "<A href=\"file:///etc/passwd\">d</A><A href=\"data:text/html,x\">e</A><A href=\"x.htm\">f</A>"
     "<A href=\"https://example.com/a?b=1&amp;c=2\">g</A><A href=\"mailto:owner@example.com\">h</A>"
     "<A href=\"http://example.com/\" target=\"_top\">i</A>",
     "<A>a</A><A>b</A><A>c</A><A>d</A><A>e</A><A>f</A><A href=\"https://example.com/a?b=1&amp;c=2\">g</A>"
     "<A href=\"mailto:owner@example.com\">h</A><A href=\"http://example.com/\">i</A>"},
    {"BackgroundsAndLoadingStylesGo",
     "<TABLE background=\"file:///dev/zero\"><TR><TD background=\"/tmp/pipe\" "
     "style=\"background: url(file:///dev/zero); color: red\">x</TD></TR></TABLE>"
     "<SPAN style=\"behavior: url(x.htc); width: expression(alert(1)); background-image: image-set('a.png' 1x)\">"
     "y</SPAN>",
     "<TABLE><TR><TD style=\"color: red\">x</TD></TR></TABLE><SPAN>y</SPAN>"},
    {"PicturesKeepOnlyThePlansOwnNames",
     "<IMG id=\"WXN://0A1B2C3D4E5F60718293A4B5C6D7E8F9\" src=\"0A1B2C3D4E5F60718293A4B5C6D7E8F9.png\">"
     "<IMG src=\"C:\\Temp\\C9.jpg\"><IMG src=\"about:blankpic1.gif\"><IMG src=\"http://127.0.0.1:9/x.png\">"
     "<IMG src=\"file:///dev/zero\"><IMG src=\"/etc/passwd\"><IMG src=\"data:image/png;base64,iVBORw0=\">"
     "<IMG src=\"notes.txt\"><IMG>",
     "<IMG src=\"0A1B2C3D4E5F60718293A4B5C6D7E8F9.png\" id=\"WXN://0A1B2C3D4E5F60718293A4B5C6D7E8F9\">"
     "<IMG src=\"C9.jpg\"><IMG src=\"pic1.gif\">"},
    {"WordProcessorPicturesBecomePictures",
     "<v:shape style=\"width:10pt\"><v:imagedata src=\"A2.png\" o:title=\"\"></v:imagedata></v:shape><o:p>t</o:p>",
     "<IMG src=\"A2.png\">t"},
    {"UnknownElementsKeepTheirText", "<article><mark>m</mark><custom-x>c</custom-x></article>", "mc"},
    {"TextIsEscaped", "a &lt;script&gt; &amp; \"q\"&#160;&#x263A;", "a &lt;script&gt; &amp; &quot;q&quot;&nbsp;\u263a"},
    {"NothingGivesNothing", "  ", ""},
};

class TopicMarkupCases : public ::testing::TestWithParam<MarkupCase>
{
};

TEST_P(TopicMarkupCases, Clean)
{
    EXPECT_EQ(TopicMarkup::clean(GetParam().html), GetParam().clean);
}

INSTANTIATE_TEST_SUITE_P(Markup, TopicMarkupCases, ::testing::ValuesIn(kMarkupCases), testsupport::CaseName{});

TEST(TopicMarkup, CleaningTwiceChangesNothing)
{
    for (const MarkupCase& c : kMarkupCases) {
        const QString once = TopicMarkup::clean(c.html);
        // The output is read as HTML again here, so "&quot;" must be decoded before it is escaped,
        // or it would grow to "&amp;quot;". The name tells the cases apart, as the loop runs on
        // after a failure.
        EXPECT_EQ(TopicMarkup::clean(once), once) << c.name;
    }
}

TEST(TopicMarkup, TheCallersRuleDecidesEachPicture)
{
    QStringList asked;
    const QString clean =
        TopicMarkup::clean("<IMG src=\"a.png\" width=\"10\"><IMG src=\"keep\">", [&](const QString& source) {
            asked << source;
            // A source the rule returns is written as it is, even a file address, which the table
            // shows dropped without a rule; an empty answer removes the picture.
            return source == "keep" ? QString("file:///pictures/K.png") : QString();
        });
    // The rule is asked once for each picture, in document order, with the source as written.
    EXPECT_EQ(asked, QStringList({"a.png", "keep"}));
    EXPECT_EQ(clean, "<IMG src=\"file:///pictures/K.png\">");
}

TEST(TopicMarkup, DeepMarkupKeepsItsText)
{
    QString html;
    // The 230 spans are left open and exceed the 200 the output may hold, so the text lies deeper
    // than the spans written.
    for (int i = 0; i < 230; ++i)
        html += "<span>";
    html += "deep<script>hidden</script>";
    const QString clean = TopicMarkup::clean(html);
    EXPECT_TRUE(clean.contains("deep"));
    // Passing the depth limit must not turn the script's content into text.
    EXPECT_FALSE(clean.contains("hidden"));
    EXPECT_LE(clean.count("<SPAN>"), 200);
}

} // namespace
