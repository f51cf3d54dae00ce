/*
 * Checks the one form in which the surface gives back its text: tags in capitals, attributes
 * quoted, blocks on lines of their own. One table runs editing commands on a starting text, the
 * other loads markup written elsewhere, and both compare stored() with the expected string. That
 * string is then loaded itself and has to come back unchanged, so a text does not drift when it is
 * opened and stored again. A few single tests look at elements and at the empty text.
 */
#include "SurfaceFixture.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

using namespace surfacetest;
using platform::htmledit::EditDocument;
using platform::htmledit::TextRange;

namespace {

class StoredText : public SurfaceTest
{
};

// --- Command sequences against the stored text they leave ---

struct CommandCase
{
    const char* name;
    QString start;
    // The steps are handed the running fixture, so they reach its document, selection and
    // clipboard helpers while the table itself stays outside any test.
    std::function<void(SurfaceTest&)> steps;
    QString expected;
};

class StoredTextCommands : public StoredText, public ::testing::WithParamInterface<CommandCase>
{
public:
    // The second half does not depend on the commands: it loads the expected text afresh. A row
    // can therefore fail there even if its commands did the right thing, namely when its expected
    // text is not in the stored form.
    void run(const CommandCase& c)
    {
        load(c.start);
        c.steps(*this);
        EXPECT_EQ(stored(), c.expected);
        // The stored text reads back to itself.
        load(c.expected);
        EXPECT_EQ(stored(), c.expected);
    }
};

const CommandCase kCommandCases[] = {
    {"BoldAWord",
     "<P>The plan grows</P>",
     [](SurfaceTest& t) {
         t.select("plan");
         t.doc->execCommand("Bold");
     },
     "<P>The <B>plan</B> grows</P>"},
    {"BoldTwiceIsPlain",
     "<P>The plan grows</P>",
     [](SurfaceTest& t) {
         t.select("plan");
         t.doc->execCommand("Bold");
         // The word is still selected after the first Bold, so the second one takes the format off
         // again and leaves no empty tag behind.
         t.doc->execCommand("Bold");
     },
     "<P>The plan grows</P>"},
    {"CharacterFormats",
     "<P>H2O and x2</P>",
     [](SurfaceTest& t) {
         auto two = t.doc->bodyRange();
         two->findText("2O");
         // The range covers 2O; giving up its last character leaves the 2 to be lowered.
         two->moveEnd("character", -1);
         // Commands work on the selection and not on a range, so the range has to be selected
         // first.
         two->select();
         t.doc->execCommand("Subscript");
         auto square = t.doc->bodyRange();
         square->findText("x2");
         // Searching for 2 alone would stop at the one in H2O. The search for x2 finds the right
         // place, and moving the start past the x leaves its 2.
         square->moveStart("character", 1);
         square->select();
         t.doc->execCommand("Superscript");
         t.select("and");
         t.doc->execCommand("Italic");
         t.doc->execCommand("Underline");
     },
     "<P>H<SUB>2</SUB>O <I><U>and</U></I> x<SUP>2</SUP></P>"},
    {"FontNameSizeAndColourNumber",
     "<P>a word here</P>",
     [](SurfaceTest& t) {
         t.select("word");
         t.doc->execCommand("FontName", false, "Arial");
         // The size is given here as a number, while a later row gives it as text; both are
         // accepted.
         t.doc->execCommand("FontSize", false, 4);
         // As a number a colour has red in its lowest byte, so 255 is pure red and is stored as
         // #ff0000.
         t.doc->execCommand("ForeColor", false, 255);
     },
     "<P>a <FONT face=\"Arial\" size=\"4\" color=\"#ff0000\">word</FONT> here</P>"},
    {"ColourAsText",
     "<P>a word here</P>",
     [](SurfaceTest& t) {
         t.select("word");
         // As text the colour is read in the order red, green, blue, so this is green; it is
         // stored in small letters.
         t.doc->execCommand("ForeColor", false, "#00FF00");
     },
     "<P>a <FONT color=\"#00ff00\">word</FONT> here</P>"},
    {"MakeABulletedList",
     "<P>one</P><P>two</P>",
     [](SurfaceTest& t) {
         t.selectAll();
         t.doc->execCommand("InsertUnorderedList");
     },
     "<UL>\r\n<LI>one</LI>\r\n<LI>two</LI></UL>"},
    {"ListBackToParagraphs",
     "<UL><LI>one</LI><LI>two</LI></UL>",
     [](SurfaceTest& t) {
         t.selectAll();
         // The command that makes a list also undoes it when the selection is already in a list of
         // that kind.
         t.doc->execCommand("InsertUnorderedList");
     },
     "<P>one</P>\r\n<P>two</P>"},
    {"NumberedListOfOneItemOfThree",
     "<UL><LI>a</LI><LI>b</LI><LI>c</LI></UL>",
     [](SurfaceTest& t) {
         t.caret("b");
         // Only the item with the caret changes its kind, so the list of three breaks into three
         // lists and the order of the items stays.
         t.doc->execCommand("InsertOrderedList");
     },
     "<UL>\r\n<LI>a</LI></UL>\r\n<OL>\r\n<LI>b</LI></OL>\r\n<UL>\r\n<LI>c</LI></UL>"},
    {"ListJoinsTheListBefore",
     "<OL><LI>a</LI></OL><P>b</P>",
     [](SurfaceTest& t) {
         t.caret("b");
         // A numbered list stands directly before the paragraph, so b becomes its second item
         // instead of starting a list at 1.
         t.doc->execCommand("InsertOrderedList");
     },
     "<OL>\r\n<LI>a</LI>\r\n<LI>b</LI></OL>"},
    {"AlignAParagraph",
     "<P>one</P><P>two</P>",
     [](SurfaceTest& t) {
         t.caret("two");
         t.doc->execCommand("JustifyCenter");
     },
     "<P>one</P>\r\n<P align=\"center\">two</P>"},
    {"AlignRightThenLeft",
     "<P align=\"center\">one</P>",
     [](SurfaceTest& t) {
         t.caret("one");
         t.doc->execCommand("JustifyRight");
         // Going back to the left writes the alignment out; it does not take the attribute away.
         t.doc->execCommand("JustifyLeft");
     },
     "<P align=\"left\">one</P>"},
    {"IndentAndOutdent",
     "<P>one</P><P>two</P>",
     [](SurfaceTest& t) {
         t.caret("two");
         t.doc->execCommand("Indent");
         t.doc->execCommand("Indent");
         // Two steps in and one out leave a single level of quotation around the paragraph.
         t.doc->execCommand("Outdent");
     },
     "<P>one</P>\r\n<BLOCKQUOTE style=\"MARGIN: 0 0 0 40px; BORDER: none; PADDING: 0px\">\r\n<P>two</P></BLOCKQUOTE>"},
    {"InsertATable",
     "<P>Costs</P>",
     [](SurfaceTest& t) {
         t.caret("Costs", true);
         auto range = t.doc->selectionRange();
         // Pasting replaces what the range covers, so it is drawn together to an empty one first.
         range->collapse(true);
         // A table cannot stand inside the paragraph, so it lands behind it. The table body, which
         // the markup leaves out, is added by the parser and appears in the stored text.
         range->pasteHTML("<TABLE border=1 width=75% cellSpacing=1 cellPadding=1>\r\n<TR><TD></TD><TD></TD></TR>"
                          "\r\n<TR><TD></TD><TD></TD></TR>\r\n</TABLE><BR>");
     },
     "<P>Costs</P>\r\n<TABLE border=\"1\" width=\"75%\" cellspacing=\"1\" cellpadding=\"1\">\r\n<TBODY>\r\n<TR>\r\n"
     "<TD></TD>\r\n<TD></TD></TR>\r\n<TR>\r\n<TD></TD>\r\n<TD></TD></TR></TBODY></TABLE><BR>"},
    {"TableSplitsTheParagraphItGoesInto",
     "<P>before after</P>",
     [](SurfaceTest& t) {
         auto range = t.doc->bodyRange();
         range->findText("after");
         range->collapse(true);
         // The paragraph is split at the range, which stands just before the word after. The blank
         // that then ends the first half is not stored.
         range->pasteHTML("<TABLE><TR><TD>x</TD></TR></TABLE>");
     },
     "<P>before</P>\r\n<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>x</TD></TR></TBODY></TABLE>\r\n<P>after</P>"},
    {"PasteHtmlFromTheClipboard",
     "<P>Sales: percent</P>",
     [](SurfaceTest& t) {
         t.caret("percent");
         // The bold style of the span becomes a bold tag and the onclick goes. The blank at the
         // end of the markup is kept, as it parts ten from percent.
         t.putClipboard("text/html",
                        "<meta charset='utf-8'><span style=\"font-weight: bold\">up</span> "
                        "<i onclick=\"alert(1)\">ten</i> ",
                        "up ten ");
         t.doc->execCommand("Paste");
     },
     "<P>Sales: <B>up</B> <I>ten</I> percent</P>"},
    {"PasteRtfFromTheClipboard",
     "<P>x</P>",
     [](SurfaceTest& t) {
         t.selectAll();
         // The second pard ends the centring, so only the first paragraph is aligned, while the
         // font is named in both and stays on both.
         t.putClipboard("text/rtf",
                        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\f0 Our \\b best\\b0  year\\par"
                        "\\pard\\f0\\i Next\\i0\\par}",
                        "Our best year");
         t.doc->execCommand("Paste");
     },
     "<P align=\"center\"><FONT face=\"Arial\">Our <B>best</B> year</FONT></P>\r\n"
     "<P><FONT face=\"Arial\"><I>Next</I></FONT></P>"},
    {"PastePlainText",
     "<P>a</P>",
     [](SurfaceTest& t) {
         t.caret("a", true);
         auto* data = new QMimeData;
         // Blanks that HTML would swallow have to survive: the one at the start and the second of
         // the pair become non-breaking, and the line end becomes a break within the same
         // paragraph.
         data->setText(" <b>not bold</b>\nnext  line");
         QGuiApplication::clipboard()->setMimeData(data);
         t.doc->execCommand("Paste");
     },
     "<P>a&nbsp;&lt;b&gt;not bold&lt;/b&gt;<BR>next &nbsp;line</P>"},
    {"DeleteAcrossParagraphs",
     "<P>abc</P><P>def</P>",
     [](SurfaceTest& t) {
         auto range = t.doc->bodyRange();
         range->findText("c");
         auto end = t.doc->bodyRange();
         end->findText("d");
         // Moves the end of the first range to the end of the second, so that it reaches from c
         // over the paragraph's end to d. Deleting it joins what is left, ab and ef, into one
         // paragraph.
         range->setEndPoint("EndToEnd", *end);
         range->select();
         t.doc->execCommand("Delete");
     },
     "<P>abef</P>"},
    {"DefaultFontOverAWholeText",
     "<P>one</P><UL><LI>two</LI></UL>",
     [](SurfaceTest& t) {
         t.doc->execCommand("SelectAll");
         // Command names are accepted in small letters as well. The font goes inside the paragraph
         // and the list item, around their text, and not around the blocks.
         t.doc->execCommand("fontname", false, "Verdana");
         t.doc->execCommand("fontsize", false, "2");
     },
     "<P><FONT face=\"Verdana\" size=\"2\">one</FONT></P>\r\n<UL>\r\n<LI><FONT face=\"Verdana\" size=\"2\">two</FONT>"
     "</LI></UL>"},
    {"UndoAndRedoOfCommands",
     "<P>plan</P>",
     [](SurfaceTest& t) {
         t.select("plan");
         t.doc->execCommand("Bold");
         t.doc->execCommand("Italic");
         t.doc->execCommand("Undo");
         t.doc->execCommand("Undo");
         // Each command is one step: two undos take back Italic and then Bold, and one redo brings
         // back Bold alone.
         t.doc->execCommand("Redo");
     },
     "<P><B>plan</B></P>"},
};

TEST_P(StoredTextCommands, LeaveTheStoredText)
{
    run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sequences, StoredTextCommands, ::testing::ValuesIn(kCommandCases), [](const auto& info) {
    return std::string(info.param.name);
});

// --- What loading makes of markup from elsewhere ---

struct LoadCase
{
    const char* name;
    QString loaded;
    QString stored;
};

// Loading alone does the work here; no command runs between load() and stored().
class StoredTextLoads : public StoredText, public ::testing::WithParamInterface<LoadCase>
{
};

// What a tag can say moves from style to tag: a size of 18 pixels becomes size 4, and rgb(255, 0,
// 0) becomes #ff0000. What no tag can say stays as a style. In the row with a list inside a
// paragraph the HTML parser ends the paragraph where the list begins, and the closing tag left
// over makes the empty paragraph at the end.
const LoadCase kLoadCases[] = {
    {"TagsInCapitalsAndBlocksOnLinesOfTheirOwn",
     "<p>one</p><ul><li>a</li><li>b</li></ul><div>c</div>",
     "<P>one</P>\r\n<UL>\r\n<LI>a</LI>\r\n<LI>b</LI></UL>\r\n<DIV>c</DIV>"},
    {"WhiteSpaceOfTheSourceGoes", "  <P>  spaced \r\n  out  </P>\r\n\r\n<P>b</P>  ", "<P>spaced out</P>\r\n<P>b</P>"},
    {"NonBreakingSpacesStay", "<p>a&nbsp;&nbsp; b</p><p>&nbsp;</p>", "<P>a&nbsp;&nbsp; b</P>\r\n<P>&nbsp;</P>"},
    {"StylesInCapitals",
     "<p style=\"margin: 6pt 0in 12pt; line-height: 150%\">x</p>",
     "<P style=\"MARGIN: 6pt 0in 12pt; LINE-HEIGHT: 150%\">x</P>"},
    {"AlignmentFromStyleToAttribute",
     "<p style=\"text-align: right; color: red\">x</p>",
     "<P align=\"right\" style=\"COLOR: red\">x</P>"},
    {"SpansBecomeFormatTags",
     "<p><span style=\"font-weight: bold; color: rgb(255, 0, 0)\">red</span> "
     "<span style=\"font-style: italic; text-decoration: underline line-through\">iu</span> "
     "<span style=\"font-family: 'Times New Roman'; font-size: 18px\">t</span> <span>plain</span> "
     "<span style=\"vertical-align: super\">2</span></p>",
     "<P><FONT color=\"#ff0000\"><B>red</B></FONT> <I><U><STRIKE>iu</STRIKE></U></I> "
     "<FONT face=\"Times New Roman\" size=\"4\">t</FONT> plain <SUP>2</SUP></P>"},
    {"StyleThatNoTagSaysStaysOnTheSpan",
     "<p><span style=\"background-color: yellow\">hi</span></p>",
     "<P><SPAN style=\"BACKGROUND-COLOR: yellow\">hi</SPAN></P>"},
    {"StrongAndEmphasisStay",
     "<p><strong>s</strong><em>e</em><s>x</s></p>",
     "<P><STRONG>s</STRONG><EM>e</EM><STRIKE>x</STRIKE></P>"},
    {"PictureIdsAndSourcesKept",
     "<p><img id=\"WXN://0123456789ABCDEF0123456789ABCDEF\" src=\"0123.png\"></p>",
     "<P><IMG id=\"WXN://0123456789ABCDEF0123456789ABCDEF\" src=\"0123.png\"></P>"},
    {"TrailingBreakOfALineGoesButAnEmptyLineStays", "<p>a<br></p><p>b<br><br></p>", "<P>a</P>\r\n<P>b<BR><BR></P>"},
    {"ListInsideAParagraphIsReadApart",
     "<p align=center>x<ol><li>in</li></ol></p>",
     "<P align=\"center\">x</P>\r\n<OL>\r\n<LI>in</LI></OL>\r\n<P></P>"},
    {"EntitiesEscaped", "<p>a &lt; b &amp;&amp; c &gt; d \"q\"</p>", "<P>a &lt; b &amp;&amp; c &gt; d \"q\"</P>"},
    {"CommentsGo", "<p>a<!-- note -->b</p>", "<P>ab</P>"},
};

TEST_P(StoredTextLoads, AsTheStoredForm)
{
    load(GetParam().loaded);
    EXPECT_EQ(stored(), GetParam().stored);
    // Loading the stored form again has to change nothing, or a text would alter each time it is
    // opened and stored.
    load(GetParam().stored);
    EXPECT_EQ(stored(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Markup, StoredTextLoads, ::testing::ValuesIn(kLoadCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(StoredText, ElementsGiveTheirMarkupInTheStoredForm)
{
    load("<p id=a align=center><b>x</b> y</p><ul><li>z</li></ul>");
    // The markup has the id in small letters: it is found without regard to case, but given back
    // below as it was written.
    const auto paragraph = doc->elementById("A");
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->innerHTML(), "<B>x</B> y");
    EXPECT_EQ(paragraph->outerHTML(), "<P id=\"a\" align=\"center\"><B>x</B> y</P>");
    EXPECT_EQ(doc->elementsByTagName("ul").value(0)->outerHTML(), "<UL>\r\n<LI>z</LI></UL>");
    // Plain text puts a line end between blocks and leaves no trace of the list's mark.
    EXPECT_EQ(body->innerText(), "x y\r\nz");
}

TEST_F(StoredText, EmptyTextIsEmpty)
{
    // A null string empties the page, and the result is an empty text and not an empty paragraph.
    load(QString());
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(doc->bodyRange()->text(), "");
}

} // namespace
