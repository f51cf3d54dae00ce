/*
 * Exercises text ranges on a live editing surface: reading text, walking by units, searching,
 * comparing ends and changing markup through a range. Each test loads its own HTML into the body
 * shared by the whole program, takes ranges from the document, and checks their text, the counts
 * their moves report, or the HTML then stored. Ranges have to be taken after the load, because it
 * replaces the content they point into.
 */
#include "SurfaceFixture.h"

#include "platform/com/ComError.h"

using namespace surfacetest;
using platform::htmledit::TextRange;

namespace {

class TextRangeTest : public SurfaceTest
{
public:
    // Searches a new range over the whole body, so the result is the first match in the document.
    // A miss is reported, but the test runs on with the range that failed to match.
    std::shared_ptr<TextRange> found(const QString& text)
    {
        auto range = doc->bodyRange();
        EXPECT_TRUE(range->findText(text)) << text.toStdString();
        return range;
    }
};

TEST_F(TextRangeTest, TextReadsBreaksAsCrLf)
{
    load("<P>one <B>two</B></P><P>&nbsp;</P><P>three<BR>four</P><UL><LI>five</LI></UL>");
    // Paragraph ends and BR both read as one CR LF. The paragraph holding only a non-breaking
    // space reads as an empty line, hence two breaks in a row.
    EXPECT_EQ(doc->bodyRange()->text(), "one two\r\n\r\nthree\r\nfour\r\nfive");
}

// Words as a spelling check walks them: move on one word, then take the whole word there, up to the end.
struct WalkCase
{
    const char* name;
    const char* html;
    QStringList words;
};

class TextRangeWalks : public TextRangeTest, public ::testing::WithParamInterface<WalkCase>
{
};

// Punctuation is a word of its own: "12,500 " gives "12", "," and "500 ". Formatting does not
// split a word, so "para" and "graph" come as one, while a cell's edge does. An empty paragraph at
// the end adds nothing.
const WalkCase kWalks[] = {
    {"Paragraphs",
     "<P>The plan's first-year sales: 12,500 units.</P><P>Next <I>para</I>graph</P>",
     {"The ", "plan's ", "first", "-", "year ", "sales", ": ", "12", ",", "500 ", "units", ".", "Next ", "paragraph"}},
    {"TableLast", "<P>Price</P><TABLE><TR><TD>Cake</TD><TD>4.50</TD></TR></TABLE>", {"Price", "Cake", "4", ".", "50"}},
    {"EmptyParagraphAfterATable",
     "<P>Price</P><TABLE><TR><TD>Cake</TD><TD>4.50</TD></TR></TABLE><P><BR></P>",
     {"Price", "Cake", "4", ".", "50"}},
    {"EmptyParagraphLast", "<P>Price list</P><P></P>", {"Price ", "list"}},
};

TEST_P(TextRangeWalks, ReachTheEndOnce)
{
    load(GetParam().html);
    auto range = doc->bodyRange();
    range->collapse(true);
    range->expand("word");
    QStringList words{range->text()};
    // Bounded, so that a walk that turns back fails instead of running on.
    for (int step = 0; step < 50 && range->move("word", 1) == 1; ++step) {
        range->expand("word");
        if (!range->text().isEmpty())
            words.append(range->text());
    }
    EXPECT_EQ(words, GetParam().words);
}

// The words read at once are those of the walk, each found again where they say it lies.
TEST_P(TextRangeWalks, ReadAtOnceAreTheWordsOfTheWalk)
{
    load(GetParam().html);
    auto start = doc->bodyRange();
    start->collapse(true);
    QStringList words;
    for (const TextRange::Word& word : start->words()) {
        words.append(word.text);
        auto range = doc->bodyRange();
        range->collapse(true);
        // Offsets count characters from the body's start, and the move has to cover them exactly.
        // In the first case "plan's " runs from 4 to 11: the point moves 4, then the end moves 7.
        EXPECT_EQ(range->move("character", word.start), word.start);
        range->moveEnd("character", word.end - word.start);
        EXPECT_EQ(range->text(), word.text);
    }
    EXPECT_EQ(words, GetParam().words);
    // From a word on, the words after it.
    ASSERT_TRUE(start->findText(GetParam().words.at(1).trimmed()));
    // With the point right behind the second word, two words are gone from the list: 14 become 12
    // in the first case. The blank still ahead of the point must not count as a word.
    start->collapse(false);
    EXPECT_EQ(start->words().size(), GetParam().words.size() - 2);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRangeWalks, ::testing::ValuesIn(kWalks), [](const auto& info) {
    return std::string(info.param.name);
});

struct MoveCase
{
    const char* name;
    QString unit;
    int count;
    int moved;
    QString textAfter; // the text from the new point to the end
};

class TextRangeMoves : public TextRangeTest, public ::testing::WithParamInterface<MoveCase>
{
};

// The 16 characters of "Hello world. Bye" have word starts at 0, 6, 11 and 13. Asking for 10 words
// therefore reports 4: three further starts and the end itself.
const MoveCase kMoves[] = {
    {"OneWord", "word", 1, 1, "world. Bye"},
    {"ThreeWordsPassTheFullStop", "word", 3, 3, "Bye"},
    {"PastTheEndCountsTheEnd", "word", 10, 4, ""},
    {"BackwardsAtTheStartMovesNothing", "word", -5, 0, "Hello world. Bye"},
    {"Characters", "character", 7, 7, "orld. Bye"},
    {"CharactersStopAtTheEnd", "character", 100, 16, ""},
    {"Sentence", "sentence", 1, 1, "Bye"},
    {"WholeText", "textedit", 1, 1, ""},
};

TEST_P(TextRangeMoves, CountWhatTheyMoved)
{
    load("<P>Hello world. Bye</P>");
    auto range = found("Hello");
    EXPECT_EQ(range->move(GetParam().unit, GetParam().count), GetParam().moved);
    auto rest = doc->bodyRange();
    // The first word of the pair names this range's end, the last one the other's, so the rest
    // begins where the moved range does.
    rest->setEndPoint("StartToStart", *range);
    EXPECT_EQ(rest->text(), GetParam().textAfter);
}

INSTANTIATE_TEST_SUITE_P(Units, TextRangeMoves, ::testing::ValuesIn(kMoves), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(TextRangeTest, MovingTheEndsWidensAndNarrows)
{
    load("<P>alpha beta gamma</P>");
    auto range = found("beta");
    EXPECT_EQ(range->moveEnd("word", 1), 1);
    EXPECT_EQ(range->text(), "beta ");
    EXPECT_EQ(range->moveEnd("word", 1), 1);
    EXPECT_EQ(range->text(), "beta gamma");
    // Counts come back without a sign: two characters backward report 2.
    EXPECT_EQ(range->moveStart("character", -2), 2);
    EXPECT_EQ(range->text(), "a beta gamma");
    // From inside "alpha" there remain the word starts at 6 and 11 and the end at 16, hence 3 of
    // the 5 steps. The start meets the end and the range is empty.
    EXPECT_EQ(range->moveStart("word", 5), 3);
    EXPECT_EQ(range->text(), "");
}

TEST_F(TextRangeTest, ExpandTakesTheWordAroundTheCaretWithItsBlank)
{
    load("<P>alpha beta gamma</P>");
    auto range = found("et");
    range->collapse(true);
    EXPECT_TRUE(range->expand("word"));
    EXPECT_EQ(range->text(), "beta ");
    EXPECT_FALSE(range->expand("word"));
}

struct FindCase
{
    const char* name;
    QString find;
    // Bits that add up: 2 asks for whole words, 4 for matching case, 6 for both.
    int flags;
    bool found;
    QString match;
};

class TextRangeFinds : public TextRangeTest, public ::testing::WithParamInterface<FindCase>
{
};

const FindCase kFinds[] = {
    {"IgnoresCase", "PLAN", 0, true, "plan"},
    {"MatchCase", "PLAN", 4, false, ""},
    {"MatchCaseFinds", "Plan", 4, true, "Plan"},
    {"WholeWordSkipsPartOfAWord", "plan", 2, true, "plan"},
    {"WholeWordOnly", "plann", 2, false, ""},
    {"WholeWordAndCase", "Plan", 6, true, "Plan"},
    {"AcrossFormats", "grows fast", 0, true, "grows fast"},
    {"BlankFindsANonBreakingSpace", "two words", 0, true, "two\u00a0words"},
    {"NotThere", "budget", 0, false, ""},
};

TEST_P(TextRangeFinds, FindForward)
{
    load("<P>Planning: the plan <B>grows</B> fast; two&nbsp;words. Plan</P>");
    auto range = doc->bodyRange();
    range->collapse(true);
    // Starting one character in leaves "Planning" without its P, so "PLAN" without flags finds the
    // lower-case "plan", and "Plan" with case finds the last word.
    range->move("character", 1);
    EXPECT_EQ(range->findText(GetParam().find, 1073741823, GetParam().flags), GetParam().found);
    if (GetParam().found) {
        EXPECT_EQ(range->text(), GetParam().match);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, TextRangeFinds, ::testing::ValuesIn(kFinds), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(TextRangeTest, FindStopsAfterItsCountAndLeavesTheRangeWhenNothingIsFound)
{
    load("<P>abc def abc</P>");
    auto range = doc->bodyRange();
    range->collapse(true);
    // The whole match has to end within the count: "def" covers offsets 4 to 7, so 5 is too few
    // and 7 is just enough.
    EXPECT_FALSE(range->findText("def", 5));
    EXPECT_EQ(range->text(), "");
    EXPECT_TRUE(range->findText("def", 7));
    // Searching again from the match finds the next one.
    range->move("word", 1);
    EXPECT_TRUE(range->findText("abc"));
    auto before = doc->bodyRange();
    before->setEndPoint("EndToStart", *range);
    EXPECT_EQ(before->text(), "abc def ");
}

TEST_F(TextRangeTest, EndPointsCompareInReadingOrder)
{
    load("<P>one</P><P>two three</P>");
    auto one = found("one");
    auto two = found("two");
    auto three = found("three");
    // The result orders this range's named end against the other's: -1 before, 0 at the same
    // place, 1 after.
    EXPECT_EQ(one->compareEndPoints("EndToStart", *two), -1);
    EXPECT_EQ(two->compareEndPoints("StartToEnd", *one), 1);
    EXPECT_EQ(two->compareEndPoints("StartToStart", *two), 0);
    auto twoThree = two->duplicate();
    twoThree->setEndPoint("EndToEnd", *three);
    EXPECT_EQ(twoThree->text(), "two three");
    EXPECT_TRUE(twoThree->inRange(*three));
    EXPECT_FALSE(three->inRange(*twoThree));
    EXPECT_FALSE(twoThree->inRange(*one));
    EXPECT_TRUE(twoThree->isEqual(*twoThree->duplicate()));
    EXPECT_THROW(one->compareEndPoints("Sideways", *two), com::ComError);
}

TEST_F(TextRangeTest, ElementTextAndParentElement)
{
    load("<P>one</P><TABLE><TR><TD>cell <B>bold</B></TD><TD><P>inner</P></TD></TR></TABLE><P>two</P>");
    const auto cells = doc->elementsByTagName("TD");
    auto range = doc->bodyRange();
    range->moveToElementText(*cells[0]);
    EXPECT_EQ(range->text(), "cell bold");
    // The parent is the innermost element around the whole range: TD here, since B holds only part
    // of the text, and BODY for a range across paragraphs.
    EXPECT_EQ(range->parentElement()->tagName(), "TD");
    EXPECT_EQ(found("bold")->parentElement()->tagName(), "B");
    auto inner = found("inner");
    inner->collapse(true);
    EXPECT_EQ(inner->parentElement()->tagName(), "P");
    auto across = found("one");
    across->setEndPoint("EndToEnd", *found("two"));
    EXPECT_EQ(across->parentElement()->tagName(), "BODY");
    // The table that holds the caret holds its range.
    auto table = doc->bodyRange();
    table->moveToElementText(*doc->elementsByTagName("TABLE")[0]);
    EXPECT_TRUE(table->inRange(*inner));
    EXPECT_FALSE(table->inRange(*found("two")));
}

struct HtmlCase
{
    const char* name;
    QString find;
    QString html;
};

class TextRangeHtml : public TextRangeTest, public ::testing::WithParamInterface<HtmlCase>
{
};

// A part of one paragraph comes with its inline formatting but without the P; a whole paragraph,
// or pieces of two, bring their P with attributes quoted. A search across paragraphs takes CR LF
// for the break.
const HtmlCase kHtml[] = {
    {"PartOfABoldWord", "ol", "<B>ol</B>"},
    {"PlainWords", "first", "first"},
    {"AWholeParagraphWithItsTag", "Whole paragraph", "<P align=\"center\">Whole <B>paragraph</B></P>"},
    {"TwoParagraphsInPart", "last\r\nWhole", "<P>last</P>\r\n<P align=\"center\">Whole</P>"},
    {"AListItem", "item", "<UL>\r\n<LI>item</LI></UL>"},
};

TEST_P(TextRangeHtml, HoldTheirMarkup)
{
    load("<P>first <B>bold</B> last</P><P align=center>Whole <B>paragraph</B></P><UL><LI>item</LI></UL>");
    EXPECT_EQ(found(GetParam().find)->htmlText(), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(Ranges, TextRangeHtml, ::testing::ValuesIn(kHtml), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(TextRangeTest, TextPutIsLiteralAndLeavesTheRangeAfterIt)
{
    load("<P>one two three</P>");
    auto range = found("two");
    range->setText("<b>2</b>");
    // The first put leaves the range as a point behind its text, so this one adds to it instead of
    // replacing it.
    range->setText("!");
    EXPECT_EQ(stored(), "<P>one &lt;b&gt;2&lt;/b&gt;! three</P>");
    // A CR LF put as text becomes a BR inside the paragraph, matching how text() reads one.
    found("three")->setText("3\r\n4");
    EXPECT_EQ(stored(), "<P>one &lt;b&gt;2&lt;/b&gt;! 3<BR>4</P>");
}

TEST_F(TextRangeTest, PasteReplacesTheRangeAndFollowsIt)
{
    load("<P>one two three</P>");
    auto range = found("two");
    range->pasteHTML("<I>2</I>");
    range->pasteHTML("<B>!</B>");
    EXPECT_EQ(stored(), "<P>one <I>2</I><B>!</B> three</P>");
}

TEST_F(TextRangeTest, RangesFollowEditsAroundThem)
{
    load("<P>one two three</P>");
    // Taken before the edits, this range has to shift with them: the first one adds six characters
    // ahead of it.
    auto three = found("three");
    found("one")->setText("zero, one");
    EXPECT_EQ(three->text(), "three");
    // Removing "two" also takes one of the blanks around it, so a single blank is stored.
    found("two")->execCommand("Delete");
    EXPECT_EQ(three->text(), "three");
    EXPECT_EQ(stored(), "<P>zero, one three</P>");
}

TEST_F(TextRangeTest, RangeCommandsLeaveTheSelection)
{
    load("<P>one two</P>");
    select("one");
    found("two")->execCommand("Bold");
    EXPECT_EQ(stored(), "<P>one <B>two</B></P>");
    EXPECT_EQ(doc->selectionRange()->text(), "one");
    EXPECT_THROW(found("one")->execCommand("Rotate"), com::ComError);
}

TEST_F(TextRangeTest, APictureSelectedWholeHasNoTextRange)
{
    load("<P>a<IMG id=pic src=\"none.png\" width=20 height=20>b</P>");
    auto range = found("a");
    // A picture counts as one character: the end steps over it, then the start steps over "a", and
    // the picture alone is left.
    range->moveEnd("character", 1);
    range->moveStart("character", 1);
    range->select();
    EXPECT_EQ(doc->selectionType(), "Control");
    try {
        doc->selectionRange();
        FAIL() << "a range over a picture selected whole";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), 5);
    }
    select("b");
    EXPECT_EQ(doc->selectionType(), "Text");
}

} // namespace
