/*
 * Checks how a WordDocument shares the markup of one namespace with a MarkupKeeper, and how
 * bookmarks follow their blocks when sections go. Lending hands the keeper a list, and from then
 * on the document lists its own markup together with whatever the keeper reports. Edits run
 * through editForKeeper leave the loan in place, while other changes that could move or replace
 * markup end it first. The lending tests start from sixParagraphs() and compare the flat text made
 * by described(), so a failure shows element names and ranges.
 */
#include "platform/wordproc/WordDocument.h"
#include "platform/wordproc/MarkupKeeper.h"

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::wordproc;

namespace {

const QString kLent = QStringLiteral("urn:lent");
const QString kOwn = QStringLiteral("urn:own");

/** Keeps the markup it is lent as a list, which its edits change by hand. */
class ListKeeper : public MarkupKeeper
{
public:
    // Read whenever the document needs the lent markup, so edits made directly to kept show up in
    // the next document.markups().
    QList<Markup> keptMarkups() const override { return kept; }
    void released() override { isReleased = true; }

    QList<Markup> kept;
    bool isReleased = false;
};

/** Six numbered paragraphs, an element of each namespace over blocks 1..2 and one lent element over block 4. */
WordDocument sixParagraphs()
{
    WordDocument document;
    // Each paragraph's text is its block number, from 0 to 5.
    for (int i = 0; i < 6; ++i) {
        Paragraph paragraph;
        paragraph.runs << Run::plain(QString::number(i));
        document.appendParagraph(paragraph);
    }
    // Outer is added before own over the same blocks, so the order of a tie shows in the listings
    // below. The last three numbers are the section, the first block and the last block, both ends
    // included.
    document.addMarkup(Markup{kLent, QStringLiteral("outer"), {}, 0, 1, 2});
    document.addMarkup(Markup{kOwn, QStringLiteral("own"), {}, 0, 1, 2});
    document.addMarkup(Markup{kLent, QStringLiteral("inner"), {}, 0, 4, 4});
    return document;
}

// Writes each element as "name section:first-last", such as "inner 0:4-4". The namespace is left
// out, so lent and own elements are told apart by name alone.
QStringList described(const QList<Markup>& markups)
{
    QStringList lines;
    for (const Markup& mark : markups)
        lines << QStringLiteral("%1 %2:%3-%4").arg(mark.element).arg(mark.section).arg(mark.first).arg(mark.last);
    return lines;
}

} // namespace

TEST(WordDocumentLending, LentMarkupIsListedAsItWasUntilTheKeeperChangesIt)
{
    WordDocument document = sixParagraphs();
    const QList<Markup> before = document.markups();
    auto keeper = std::make_shared<ListKeeper>();
    // The returned list has to be stored in the keeper, because the document now asks the keeper
    // for these elements.
    keeper->kept = document.lendMarkup(kLent, keeper);
    EXPECT_EQ(described(keeper->kept), (QStringList{QStringLiteral("outer 0:1-2"), QStringLiteral("inner 0:4-4")}));
    EXPECT_EQ(document.markupKeeper(), keeper);
    EXPECT_EQ(document.markups(), before);

    // The keeper's edit: the document moves the blocks and its own markup, the keeper its markup.
    document.editForKeeper([&](QList<Markup>& own) {
        // The callback is handed only what the document still holds itself; outer and inner are
        // not in it.
        EXPECT_EQ(described(own), QStringList{QStringLiteral("own 0:1-2")});
        // One block put in at 0 moves everything down by one. The document turns own 1-2 into 2-3,
        // and the loop below must do the same for outer and inner, or they would be listed over
        // the wrong blocks.
        document.insertBlocks(0, 0, {Block::of(Paragraph{})});
        for (Markup& mark : keeper->kept) {
            ++mark.first;
            ++mark.last;
        }
    });
    // The same insertBlocks call outside editForKeeper would have released the keeper, as the
    // first case of the table below shows.
    EXPECT_FALSE(keeper->isReleased);
    EXPECT_EQ(document.sections().first().blocks.size(), 7);
    // Of two elements over the same blocks, the document's own now comes first.
    EXPECT_EQ(described(document.markups()),
              (QStringList{QStringLiteral("own 0:2-3"), QStringLiteral("outer 0:2-3"), QStringLiteral("inner 0:5-5")}));
}

namespace {

// One change made to a document with lent markup, and whether it must end the loan.
struct TakeBackCase
{
    const char* name;
    std::function<void(WordDocument&)> change;
    bool takesBack;
    /** The markup after the change, as the document lists it. */
    QStringList markups;
};

// Ranges are given as they stand after the change. For the removed blocks, 0 and 1 go, both ends
// included: outer 1-2 keeps only old block 2, now 0, and inner moves from 4 to 2.
const TakeBackCase kTakeBackCases[] = {
    {"inserted blocks",
     [](WordDocument& document) { document.insertBlocks(0, 4, {Block::of(Paragraph{})}); },
     true,
     {QStringLiteral("outer 0:1-2"), QStringLiteral("own 0:1-2"), QStringLiteral("inner 0:5-5")}},
    {"removed blocks",
     [](WordDocument& document) { document.removeBlocks(0, 0, 1); },
     true,
     {QStringLiteral("outer 0:0-0"), QStringLiteral("own 0:0-0"), QStringLiteral("inner 0:2-2")}},
    {"a section put in front",
     [](WordDocument& document) { document.insertSection(0, Section{}); },
     true,
     {QStringLiteral("outer 1:1-2"), QStringLiteral("own 1:1-2"), QStringLiteral("inner 1:4-4")}},
    {"a split section",
     [](WordDocument& document) { document.splitSection(0, 3); },
     true,
     {QStringLiteral("outer 0:1-2"), QStringLiteral("own 0:1-2"), QStringLiteral("inner 1:1-1")}},
    {"a section taken out",
     [](WordDocument& document) {
         // Splitting at 3 puts blocks 3 to 5 in section 1, so inner moves from 0:4 to 1:1.
         // Removing section 0 then drops outer and own with their blocks, and inner's section
         // becomes 0.
         document.splitSection(0, 3);
         document.removeSection(0);
     },
     true,
     {QStringLiteral("inner 0:1-1")}},
    {"added markup",
     [](WordDocument& document) {
         // The listing follows document order, so an element on block 0 comes first although it
         // was added last.
         document.addMarkup(Markup{kOwn, QStringLiteral("added"), {}, 0, 0, 0});
     },
     true,
     {QStringLiteral("added 0:0-0"),
      QStringLiteral("outer 0:1-2"),
      QStringLiteral("own 0:1-2"),
      QStringLiteral("inner 0:4-4")}},
    {"replaced markup",
     [](WordDocument& document) {
         // Replacing the markup also discards the lent elements, so outer and inner do not come
         // back.
         document.setMarkups({Markup{kOwn, QStringLiteral("only"), {}, 0, 3, 3}});
     },
     true,
     {QStringLiteral("only 0:3-3")}},
    {"blocks added at the end",
     [](WordDocument& document) {
         // Additions at the end leave every existing block and section number as it was, so the
         // keeper's ranges stay right and the loan can go on.
         document.appendParagraph(Paragraph{});
         document.appendSectionBreak();
         document.appendPageBreak();
     },
     false,
     {QStringLiteral("outer 0:1-2"), QStringLiteral("own 0:1-2"), QStringLiteral("inner 0:4-4")}},
};

class WordDocumentTakeBack : public testing::TestWithParam<TakeBackCase>
{
};

} // namespace

TEST_P(WordDocumentTakeBack, ChangesOtherThanTheKeepersTakeTheMarkupBackFirst)
{
    WordDocument document = sixParagraphs();
    auto keeper = std::make_shared<ListKeeper>();
    // The keeper must hold its list before the change runs, since taking the markup back reads it
    // from there.
    keeper->kept = document.lendMarkup(kLent, keeper);
    GetParam().change(document);
    EXPECT_EQ(keeper->isReleased, GetParam().takesBack);
    EXPECT_EQ(document.markupKeeper() == nullptr, GetParam().takesBack);
    EXPECT_EQ(described(document.markups()), GetParam().markups);
}

INSTANTIATE_TEST_SUITE_P(Table, WordDocumentTakeBack, testing::ValuesIn(kTakeBackCases), testsupport::CaseName{});

TEST(WordDocumentLending, ACopyHoldsAllItsMarkupAndTheOriginalKeepsItsKeeper)
{
    WordDocument document = sixParagraphs();
    auto keeper = std::make_shared<ListKeeper>();
    keeper->kept = document.lendMarkup(kLent, keeper);
    // The keeper drops inner, leaving outer as its only element, without the document's own markup
    // being touched.
    document.editForKeeper([&](QList<Markup>&) { keeper->kept.removeLast(); });

    WordDocument copy(document);
    EXPECT_EQ(copy.markupKeeper(), nullptr);
    EXPECT_EQ(described(copy.markups()), (QStringList{QStringLiteral("own 0:1-2"), QStringLiteral("outer 0:1-2")}));
    // Blocks 0 to 5 are all six, so the copy loses all its markup. The original must still list
    // own and outer and keep its keeper.
    copy.removeBlocks(0, 0, 5);
    EXPECT_TRUE(copy.markups().isEmpty());
    EXPECT_FALSE(keeper->isReleased);
    EXPECT_EQ(document.markups().size(), 2);

    // A document given another's contents lets its keeper go.
    document = sixParagraphs();
    EXPECT_TRUE(keeper->isReleased);
    EXPECT_EQ(document.markupKeeper(), nullptr);
    // Three elements again, from the new contents; the keeper's shortened list plays no part.
    EXPECT_EQ(document.markups().size(), 3);
}

// A section taken out takes its bookmarks with it; those of later sections stay on their blocks, in document order,
// and the last section left is never taken.
TEST(WordDocumentSections, ASectionTakenOutTakesItsBookmarksAndLaterOnesFollowTheirBlocks)
{
    WordDocument document;
    for (int i = 0; i < 3; ++i) {
        Paragraph paragraph;
        paragraph.runs << Run::plain(QString::number(i));
        document.appendParagraph(paragraph);
        // Section i gets one paragraph with the text i and a bookmark on its block 0, so a
        // bookmark's text tells which section it came from.
        document.addBookmark(QStringLiteral("mark") + QString::number(i), i, 0, 0);
        if (i < 2)
            document.appendSectionBreak();
    }
    // Taking out the middle section moves mark2 from 2:0 to 1:0, while mark0 stays where it is.
    document.removeSection(1);
    ASSERT_EQ(document.sections().size(), 2);
    EXPECT_FALSE(document.bookmarkExists(QStringLiteral("mark1")));
    QStringList marks;
    for (const Bookmark& mark : document.bookmarks())
        marks << QStringLiteral("%1 %2:%3").arg(mark.name).arg(mark.section).arg(mark.first);
    EXPECT_EQ(marks, (QStringList{QStringLiteral("mark0 0:0"), QStringLiteral("mark2 1:0")}));
    EXPECT_EQ(document.bookmarkText(QStringLiteral("mark2")), QStringLiteral("2"));

    document.removeSection(0);
    // Only the section with the text "2" is left by now, so this second call must change nothing.
    document.removeSection(0);
    ASSERT_EQ(document.sections().size(), 1);
    EXPECT_EQ(document.bookmarkText(QStringLiteral("mark2")), QStringLiteral("2"));
}
