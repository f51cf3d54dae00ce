/*
 * Exercises a collection that keeps plan items as bookmarked paragraph ranges in an in-memory Word
 * document, along with the helper that takes bookmark names apart. The fixture answers the
 * collection's request for new item objects, and the fields that shape those objects have to be
 * set before the call that creates or reads an item. Most tests write items through the
 * collection, then compare the document's paragraphs and bookmarks with what the collection reads
 * back. Heading styles matter to that path: parents, orders and outline levels are worked out from
 * them, so items are styled as they are added.
 */
#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::wordproc::Paragraph;
using platform::wordproc::WordDocument;

namespace {

// One bookmark name and the parts expected from it. A node type of 0 and an empty string mean that
// the helper finds nothing for that part.
struct BookmarkNameCase
{
    // Becomes the last part of the test's name, so GoogleTest needs it unique within the suite and
    // made of letters, digits and underscores.
    const char* label;
    QString name;
    qint16 nodeType;
    QString prefix;
    QString key;
};

class BookmarkNames : public testing::TestWithParam<BookmarkNameCase>
{
};

// The three lookups are independent, so a name can give one part and not another: "WxnTitleC3" has
// the key "C3" but no type or prefix. Matching ignores case and answers with the canonical
// spelling, "WxnTable" for "wxntableB2". The prefix may also stand inside the name: cutting
// "WxnPyram" out of "xWxnPyramE5" leaves the key "xE5".
TEST_P(BookmarkNames, GiveNodeTypePrefixAndKey)
{
    const BookmarkNameCase& c = GetParam();
    EXPECT_EQ(WordDocHelper::NodeTypeFromKeyPrefix(c.name), c.nodeType);
    EXPECT_EQ(WordDocHelper::KeyPrefixFromBookmarkName(c.name), c.prefix);
    EXPECT_EQ(WordDocHelper::KeyFromBookmarkName(c.name), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    WordDocHelper,
    BookmarkNames,
    testing::Values(BookmarkNameCase{"Topic", u"WxnTopicA1"_s, 12, u"WxnTopic"_s, u"A1"_s},
                    BookmarkNameCase{"LowerCaseTable", u"wxntableB2"_s, 13, u"WxnTable"_s, u"B2"_s},
                    BookmarkNameCase{"TitleHasKeyOnly", u"WxnTitleC3"_s, 0, QString(), u"C3"_s},
                    BookmarkNameCase{"BodyIsNoItem", u"WxnBodyD4"_s, 0, QString(), QString()},
                    BookmarkNameCase{"PrefixInsideName", u"xWxnPyramE5"_s, 16, u"WxnPyram"_s, u"xE5"_s},
                    BookmarkNameCase{"Appendix", u"WxnAppdxF6"_s, 7, u"WxnAppdx"_s, u"F6"_s}),
    [](const testing::TestParamInfo<BookmarkNameCase>& info) { return std::string(info.param.label); });

// An empty document and one with markup of a foreign namespace both count as "bookmarks"; a single
// markup element of the plan namespace is enough to switch the answer to "xmlmarkup".
TEST(WordDocHelper, MarkupOfThePlanNamespaceDecidesTheStorageMode)
{
    WordDocument document;
    EXPECT_EQ(WordDocHelper::GetDocumentStorageMode(document, WordDocHelper::PlanNamespace()), u"bookmarks"_s);
    document.appendParagraph({});
    document.addMarkup({.uri = u"urn:other"_s, .element = u"topic"_s, .attributes = {}});
    EXPECT_EQ(WordDocHelper::GetDocumentStorageMode(document, WordDocHelper::PlanNamespace()), u"bookmarks"_s);
    document.addMarkup({.uri = WordDocHelper::PlanNamespace(), .element = u"topic"_s, .attributes = {}});
    EXPECT_EQ(WordDocHelper::GetDocumentStorageMode(document, WordDocHelper::PlanNamespace()), u"xmlmarkup"_s);
}

/** A topic collection over a document that starts empty; titles set on the new items before they are written. */
class TopicsInDocument : public testing::Test
{
protected:
    void SetUp() override { bind(std::make_shared<WordDocument>()); }

    // Replaces the collection and may replace the document. Passing the current document again
    // gives a fresh collection over the same text, which is how tests change the prefixes without
    // losing items already written.
    void bind(const std::shared_ptr<WordDocument>& doc, const QString& prefixes = u"WxnTopic"_s)
    {
        document = doc;
        collection = std::make_unique<MovingCollectionWordDoc>();
        // Without a receiver object the lambda runs directly inside the emit, so the item is
        // filled in through the reference before the collection goes on. It captures the fixture
        // rather than values, so later changes to nextTitle, nextBasename and rows apply to the
        // next object requested. The connection ends with the collection.
        QObject::connect(
            collection.get(), &MovingCollectionWordDoc::GetNewObject, [this](std::shared_ptr<IXMLObjectLoad>& item) {
                if (rows) {
                    item = std::make_shared<AttachedItem>();
                    return;
                }
                auto topic = std::make_shared<TopicItem>();
                topic->setTitle(nextTitle);
                if (!nextBasename.isEmpty())
                    topic->setBasename(nextBasename);
                item = topic;
            });
        collection->InitCollection(document, prefixes, QString(), std::make_shared<TopicItem>());
    }

    /** Adds a topic with its title and body written, styled as a heading of the level. */
    QString add(const QString& title,
                const QString& body,
                int level = 1,
                const QString& parent = QString(),
                const QVariant& order = QVariant())
    {
        // Has to be set before AddNew, which writes the title of the object made by the signal
        // handler into the document.
        nextTitle = title;
        // AddNew takes a pointer and can write the order it chose back through it, so it gets a
        // copy instead of the caller's constant.
        QVariant place = order;
        auto item = collection->AddNew(QVariant(), QString(), parent, &place);
        item->setBody(body);
        // Replaces the placeholder body that AddNew wrote.
        collection->Save(item->ID(), item);
        // The heading level given here is what makes the topic a parent, child or sibling for
        // later placement and outline calls.
        collection->ApplyStyle(item->ID(), u"WxnTitle"_s, u"Heading "_s + QString::number(level));
        return item->ID();
    }

    /** The paragraphs' texts in document order. */
    QStringList texts() const
    {
        QStringList result;
        for (const auto& section : document->sections()) {
            for (const auto& block : section.blocks)
                result << block.paragraph.text();
        }
        return result;
    }

    // The same object the collection was initialised with, so tests can check its paragraphs and
    // bookmarks directly after a call.
    std::shared_ptr<WordDocument> document;
    std::unique_ptr<MovingCollectionWordDoc> collection;
    // Title put on each TopicItem handed to the collection. When a stored item is read, the title
    // in the document replaces it.
    QString nextTitle;
    /** Whether the collection reads relationship rows instead of topics. */
    bool rows = false;
    /** The base name of new item objects; empty keeps the item's own. */
    QString nextBasename;
};

// The angle brackets in the title check that it is stored as plain text and not read as markup.
TEST_F(TopicsInDocument, NewItemIsTitledWithThePlaceholderBodyAndThreeBookmarks)
{
    nextTitle = u"Market <Analysis>"_s;
    // Passed in without a value, it comes back as 999999, the order the placement cases use for
    // "last".
    QVariant order;
    const auto item = collection->AddNew(QVariant(), QString(), QVariant(), &order);
    ASSERT_TRUE(item);
    const QString id = item->ID();
    EXPECT_EQ(id.size(), 32);
    EXPECT_EQ(order.toInt(), 999999);
    EXPECT_EQ(texts(), (QStringList{u"Market <Analysis>"_s, u"Item body here"_s}));
    const auto topic = document->bookmark(u"WxnTopic"_s + id);
    const auto title = document->bookmark(u"WxnTitle"_s + id);
    const auto body = document->bookmark(u"WxnBody"_s + id);
    ASSERT_TRUE(topic && title && body);
    // Ranges are block indexes with both ends included: the item spans blocks 0 to 1, its title is
    // block 0 and its body block 1.
    EXPECT_EQ(std::pair(topic->first, topic->last), std::pair(0, 1));
    EXPECT_EQ(std::pair(title->first, title->last), std::pair(0, 0));
    EXPECT_EQ(std::pair(body->first, body->last), std::pair(1, 1));
    EXPECT_EQ(collection->Count(), 1);

    // Reads the item back from the document; the body comes out as HTML with upper-case tags.
    const auto stored = std::dynamic_pointer_cast<TopicItem>(collection->Item(id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Title(), u"Market <Analysis>"_s);
    EXPECT_EQ(stored->Text(), u"<P>Item body here</P>"_s);
}

TEST_F(TopicsInDocument, AddNewOfAnExistingKeyReturnsTheStoredItemAndWritesNothing)
{
    const QString id = add(u"Summary"_s, u"<p>Short</p>"_s);
    // A different title on the new object shows that the result is filled from the document and
    // that this title is never written.
    nextTitle = u"Other"_s;
    const auto again = collection->AddNew(id);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Title(), u"Summary"_s);
    EXPECT_EQ(texts(), (QStringList{u"Summary"_s, u"Short"_s}));
}

TEST_F(TopicsInDocument, SaveReplacesTitleAndBodyAndKeepsTheBookmarksOverThem)
{
    const QString first = add(u"Summary"_s, u"<p>One</p>"_s);
    const QString second = add(u"Company"_s, u"<P>Two</P>"_s);
    auto item = collection->Item(first);
    item->setTitle(u"Executive Summary"_s);
    // The line break between the two paragraphs is only formatting of the HTML. It adds no
    // paragraph of its own and reads back as a single "\n".
    item->setBody(u"<P>First <B>bold</B></P>\r\n<P>Second</P>"_s);
    collection->Save(first, item);

    EXPECT_EQ(texts(), (QStringList{u"Executive Summary"_s, u"First bold"_s, u"Second"_s, u"Company"_s, u"Two"_s}));
    EXPECT_EQ(document->bookmarkText(u"WxnBody"_s + first), u"First bold\nSecond"_s);
    const auto topic = document->bookmark(u"WxnTopic"_s + first);
    ASSERT_TRUE(topic);
    // The body grew from one paragraph to two, so the item's range grows from 0-1 to 0-2, and the
    // second item's bookmarks must move down by one block with their text.
    EXPECT_EQ(std::pair(topic->first, topic->last), std::pair(0, 2));
    EXPECT_EQ(document->bookmarkText(u"WxnTopic"_s + second), u"Company\nTwo"_s);
    EXPECT_EQ(std::dynamic_pointer_cast<TopicItem>(collection->Item(first))->Text(),
              u"<P>First <B>bold</B></P>\n<P>Second</P>"_s);
}

// Clearing the body keeps one empty paragraph, so the body bookmark still has a block to cover and
// the item can be written again.
TEST_F(TopicsInDocument, AnEmptiedBodyIsSavedEmpty)
{
    const QString id = add(u"Summary"_s, u"<p>Old text</p>"_s);
    auto item = collection->Item(id);
    item->setBody(QString());
    collection->Save(id, item);
    EXPECT_EQ(document->bookmarkText(u"WxnBody"_s + id), QString());
    EXPECT_EQ(texts(), (QStringList{u"Summary"_s, QString()}));
}

TEST_F(TopicsInDocument, ItemsAreCountedAndReachedByIndexInDocumentOrder)
{
    const QString a = add(u"A"_s, u"<p>a</p>"_s);
    const QString b = add(u"B"_s, u"<p>b</p>"_s);
    EXPECT_EQ(collection->Count(), 2);
    // Indexes run from 1 to Count(); 0 and Count() + 1 give a null item.
    EXPECT_EQ(collection->ItemByIndex(1)->ID(), a);
    EXPECT_EQ(collection->ItemByIndex(2)->ID(), b);
    EXPECT_FALSE(collection->ItemByIndex(0));
    EXPECT_FALSE(collection->ItemByIndex(3));
}

TEST_F(TopicsInDocument, RemoveItemTakesOutItsTextAndBookmarks)
{
    const QString a = add(u"A"_s, u"<p>a</p>"_s);
    const QString b = add(u"B"_s, u"<p>b</p>"_s);
    // A key that is not in the document leaves the text untouched.
    collection->RemoveItem(u"0123456789ABCDEF0123456789ABCDEF"_s);
    EXPECT_EQ(texts(), (QStringList{u"A"_s, u"a"_s, u"B"_s, u"b"_s}));
    collection->RemoveItem(a);
    EXPECT_EQ(texts(), (QStringList{u"B"_s, u"b"_s}));
    EXPECT_FALSE(document->bookmarkExists(u"WxnTitle"_s + a));
    EXPECT_FALSE(document->bookmarkExists(u"WxnBody"_s + a));
    EXPECT_EQ(collection->Count(), 1);
    // The remaining item moved up two blocks, and its bookmark has to follow.
    EXPECT_EQ(document->bookmarkText(u"WxnTopic"_s + b), u"B\nb"_s);
}

// One place to ask for and the outline expected from it.
struct MovingCollectionWordDocPlacementCase
{
    const char* label;
    /** Parent: "" for the top level, else the title of the parent topic. */
    QString parent;
    // Counted from 1; 999999 stands for the end.
    int order;
    // All titles expected in document order, with "New" at its place.
    QStringList titles;
};

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in a second copy of that base.
class TopicPlacement : public TopicsInDocument, public testing::WithParamInterface<MovingCollectionWordDocPlacementCase>
{
};

/** Outline: One (Child1, Child2), Two; the new topic "New" placed by the case. */
TEST_P(TopicPlacement, NewItemGoesWhereParentAndOrderSay)
{
    const MovingCollectionWordDocPlacementCase& c = GetParam();
    QHash<QString, QString> ids;
    ids[u"One"_s] = add(u"One"_s, u"<p>1</p>"_s, 1);
    ids[u"Child1"_s] = add(u"Child1"_s, u"<p>1.1</p>"_s, 2, ids[u"One"_s]);
    ids[u"Child2"_s] = add(u"Child2"_s, u"<p>1.2</p>"_s, 2, ids[u"One"_s]);
    ids[u"Two"_s] = add(u"Two"_s, u"<p>2</p>"_s, 1);
    // The fallback of value() passes an unknown parent on as it stands: "One" becomes that topic's
    // key, while "Gone" stays "Gone" and matches no item. An empty parent stays empty and means
    // the top level.
    add(u"New"_s, u"<p>new</p>"_s, c.parent.isEmpty() ? 1 : 2, ids.value(c.parent, c.parent), c.order);

    QStringList titles;
    // Relies on bookmarks() giving the title bookmarks in document order.
    for (const auto& bookmark : document->bookmarks()) {
        if (bookmark.name.startsWith(u"WxnTitle"_s))
            titles << document->bookmarkText(bookmark.name);
    }
    EXPECT_EQ(titles, c.titles);
}

// A top-level order does not count level 1 headings alone: order 2 puts "New" right after "One"
// and ahead of "Child1", not after "Child2". With "One" as parent, order 999999 ends up behind
// "Child2" but before "Two". A missing parent sends the topic to the end of the document even
// though the order is 1.
INSTANTIATE_TEST_SUITE_P(
    MovingCollectionWordDoc,
    TopicPlacement,
    testing::Values(MovingCollectionWordDocPlacementCase{"TopLevelLast",
                                                         QString(),
                                                         999999,
                                                         {u"One"_s, u"Child1"_s, u"Child2"_s, u"Two"_s, u"New"_s}},
                    MovingCollectionWordDocPlacementCase{
                        "TopLevelFirst", QString(), 1, {u"New"_s, u"One"_s, u"Child1"_s, u"Child2"_s, u"Two"_s}},
                    MovingCollectionWordDocPlacementCase{
                        "TopLevelSecond", QString(), 2, {u"One"_s, u"New"_s, u"Child1"_s, u"Child2"_s, u"Two"_s}},
                    MovingCollectionWordDocPlacementCase{
                        "FirstChild", u"One"_s, 1, {u"One"_s, u"New"_s, u"Child1"_s, u"Child2"_s, u"Two"_s}},
                    MovingCollectionWordDocPlacementCase{
                        "LastChild", u"One"_s, 999999, {u"One"_s, u"Child1"_s, u"Child2"_s, u"New"_s, u"Two"_s}},
                    MovingCollectionWordDocPlacementCase{
                        "ChildOfLastTopic", u"Two"_s, 999999, {u"One"_s, u"Child1"_s, u"Child2"_s, u"Two"_s, u"New"_s}},
                    MovingCollectionWordDocPlacementCase{
                        "MissingParent", u"Gone"_s, 1, {u"One"_s, u"Child1"_s, u"Child2"_s, u"Two"_s, u"New"_s}}),
    [](const testing::TestParamInfo<MovingCollectionWordDocPlacementCase>& info) {
        return std::string(info.param.label);
    });

// A row gives the parent, the order among siblings and the type of an item. With the cover as the
// first top-level entry, "One" gets order 2 and "Two" order 3, while the children of "One" count
// from 1 again.
TEST_F(TopicsInDocument, RelationshipRowsComeFromTheHeadingsBeforeTheItem)
{
    const QString one = add(u"One"_s, u"<p>1</p>"_s, 1);
    const QString child1 = add(u"Child1"_s, u"<p>1.1</p>"_s, 2, one);
    const QString child2 = add(u"Child2"_s, u"<p>1.2</p>"_s, 2, one);
    const QString two = add(u"Two"_s, u"<ul><li>a list that is no heading</li></ul>"_s, 1);
    // A cover page ahead of the first heading counts before the top-level items.
    document->insertBlocks(0, 0, {platform::wordproc::Block::of(Paragraph{})});
    document->addBookmark(u"WxnCover1"_s, 0, 0, 0);

    // Switched on only after the topics are written, because add() needs TopicItem objects that
    // carry the title.
    rows = true;
    const auto row = [this](const QString& key) {
        const auto item = std::dynamic_pointer_cast<AttachedItem>(collection->Item(key));
        // Parent/order/type; the part before the first slash is empty for a top-level item.
        return item ? u"%1/%2/%3"_s.arg(item->ParentID().toString()).arg(item->Order()).arg(item->TypeID()) : u"none"_s;
    };
    EXPECT_EQ(row(one), u"/2/12"_s);
    EXPECT_EQ(row(child1), one + u"/1/12"_s);
    EXPECT_EQ(row(child2), one + u"/2/12"_s);
    EXPECT_EQ(row(two), u"/3/12"_s);
    EXPECT_EQ(row(u"Gone"_s), u"none"_s);
}

// An existing item answers with the level of its own heading, even when a parent is named, and the
// untitled table gives 1. An item not yet in the document gets its parent's level plus one, so
// "New" under a level 2 child is 3; with a parent that cannot be found it is 2. A key that exists
// only under another prefix gives 0.
TEST_F(TopicsInDocument, OutlineLevelsComeFromTheHeadingsOfTheText)
{
    const QString one = add(u"One"_s, u"<p>1</p>"_s, 1);
    const QString child = add(u"Child"_s, u"<p>1.1</p>"_s, 2, one);
    // The collection is now bound to tables only, yet the topic levels below are still found: the
    // lookup goes by the prefix passed in.
    bind(document, u"WxnTable"_s);
    const QString table = collection->AddNew(QVariant(), u"WxnTable"_s)->ID();

    EXPECT_EQ(collection->GetOutlineLevel(u"WxnTopic"_s, child, QString()), 2);
    EXPECT_EQ(collection->GetOutlineLevel(u"WxnTable"_s, table, QString()), 1);
    EXPECT_EQ(collection->GetOutlineLevel(u"WxnTopic"_s, u"New"_s, child), 3);
    EXPECT_EQ(collection->GetOutlineLevel(u"WxnTopic"_s, u"New"_s, u"Gone"_s), 2);
    EXPECT_EQ(collection->GetOutlineLevel(u"WxnTopic"_s, one, one), 1);
    EXPECT_EQ(collection->GetOutlineLevel(u"WxnChart"_s, one, QString()), 0);
}

// Three calls must leave the paragraph styles alone: an empty style name, an unknown key, and
// "DefaultTableStyle" on a body without a table.
TEST_F(TopicsInDocument, ApplyStyleSetsEachNamedStyleAndSkipsWhatItCannot)
{
    const QString id = add(u"One"_s, u"<p>1</p><ul><li>point</li></ul>"_s, 1);
    const auto styles = [this] {
        QStringList result;
        for (const auto& block : document->sections()[0].blocks)
            result << block.paragraph.style;
        return result;
    };
    const QStringList before = styles();
    collection->ApplyStyle(id, u"WxnBody"_s, QString());
    collection->ApplyStyle(u"Gone"_s, u"WxnBody"_s, u"Heading 3"_s);
    collection->ApplyStyle(id, u"WxnBody"_s, u"DefaultTableStyle"_s);
    EXPECT_EQ(styles(), before);

    // The names are tried one by one and an unknown one does not stop the rest. Only the body
    // range is touched, so the title in block 0 stays "Heading1" while blocks 1 and 2 become
    // "Heading4", the style's id without the space.
    collection->ApplyStyle(id, u"WxnBody"_s, u"Heading 4,No Such Style,WysiwigBody"_s);
    EXPECT_EQ(styles(), (QStringList{u"Heading1"_s, u"Heading4"_s, u"Heading4"_s}));
    // The list paragraph keeps its list.
    EXPECT_GT(document->sections()[0].blocks[2].paragraph.list, 0);
}

// With no title paragraph, the item bookmark and the body bookmark cover exactly the same blocks.
TEST_F(TopicsInDocument, UntitledTableHasItsItemBookmarkOverTheBody)
{
    bind(document, u"WxnTable"_s);
    const auto item = collection->AddNew(QVariant(), u"WxnTable"_s);
    ASSERT_TRUE(item);
    const auto table = document->bookmark(u"WxnTable"_s + item->ID());
    const auto body = document->bookmark(u"WxnBody"_s + item->ID());
    ASSERT_TRUE(table && body);
    EXPECT_FALSE(document->bookmarkExists(u"WxnTitle"_s + item->ID()));
    EXPECT_EQ(std::pair(table->first, table->last), std::pair(body->first, body->last));
    EXPECT_EQ(texts(), QStringList{u"Item body here"_s});
}

// The base name "appendix" switches an item to the appendix bookmark names whatever prefix was
// asked for. No title text is set in these cases, so whether there is a title bookmark depends on
// the kind of item and not on its title.
struct AppendixCase
{
    const char* label;
    QString keyPrefix;
    QString basename;
    // Prefixes in sorted order, since the test sorts what it finds; upper case sorts first, so
    // "WxnATitl" comes before "WxnAppdx".
    QStringList bookmarks;
};

class AppendixForms : public TopicsInDocument, public testing::WithParamInterface<AppendixCase>
{
};

TEST_P(AppendixForms, NameTheBookmarksOfAnAppendixItem)
{
    const AppendixCase& c = GetParam();
    bind(document, c.keyPrefix);
    nextBasename = c.basename;
    const QString id = collection->AddNew(QVariant(), c.keyPrefix)->ID();
    QStringList names;
    // The document holds just this one item, so each name ends in its key, and chopping the key's
    // length leaves the prefix.
    for (const auto& bookmark : document->bookmarks())
        names << bookmark.name.chopped(id.size());
    names.sort();
    EXPECT_EQ(names, c.bookmarks);
}

INSTANTIATE_TEST_SUITE_P(
    MovingCollectionWordDoc,
    AppendixForms,
    testing::Values(
        AppendixCase{"AppendixPrefix", u"WxnAppdx"_s, QString(), {u"WxnABody"_s, u"WxnAppdx"_s}},
        AppendixCase{
            "AppendixItemIsTitled", u"WxnTopic"_s, u"appendix"_s, {u"WxnABody"_s, u"WxnATitl"_s, u"WxnAppdx"_s}},
        AppendixCase{"AppendixTableIsUntitled", u"WxnTable"_s, u"appendix"_s, {u"WxnABody"_s, u"WxnAppdx"_s}},
        AppendixCase{"ContentTable", u"WxnTable"_s, u"content"_s, {u"WxnBody"_s, u"WxnTable"_s}}),
    [](const testing::TestParamInfo<AppendixCase>& info) { return std::string(info.param.label); });

// A body bookmark alone is enough to read an item when no prefix is given. Asking for "WxnTopic"
// explicitly finds nothing, and Count() leaves the item out because it has no item bookmark.
TEST_F(TopicsInDocument, AnItemWithOnlyItsBodyBookmarkIsFoundUnderTheFirstPrefix)
{
    Paragraph body;
    body.runs.append(platform::wordproc::Run::plain(u"Loose text"_s));
    document->appendParagraph(body);
    document->addBookmark(u"WxnBodyLOOSE"_s, 0, 0, 0);
    const auto item = std::dynamic_pointer_cast<TopicItem>(collection->Item(u"LOOSE"_s));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Title(), QString());
    EXPECT_EQ(item->Text(), u"<P>Loose text</P>"_s);
    EXPECT_FALSE(collection->Item(u"LOOSE"_s, u"WxnTopic"_s));
    EXPECT_EQ(collection->Count(), 0);
}

// Execute returns an invalid QVariant for both names, and a table font size must not disturb the
// stored table style.
TEST_F(TopicsInDocument, ExecuteTakesTheDefaultTableStyleAndAnswersNothing)
{
    EXPECT_FALSE(collection->Execute(u"DefaultTableStyle"_s, QVariantList{u"Table Classic 1"_s}).isValid());
    EXPECT_EQ(collection->defaultTableStyle(), u"Table Classic 1"_s);
    EXPECT_FALSE(collection->Execute(u"TableFontSize"_s, QVariantList{8}).isValid());
    EXPECT_EQ(collection->defaultTableStyle(), u"Table Classic 1"_s);
}

// The ampersand, the italic run and the list each need their own handling in the package's XML, so
// they show that text and formatting come back intact.
TEST_F(TopicsInDocument, ItemsSurviveASaveAndReadOfTheDocxPackage)
{
    const QString a = add(u"Summary & Goals"_s, u"<P>We <I>sell</I> bread.</P>"_s);
    const QString b = add(u"Products"_s, u"<UL>\r\n<LI>Rye</LI>\r\n<LI>Wheat</LI></UL>"_s, 2, a);

    platform::wordproc::DocxReader reader;
    auto read = reader.read(platform::wordproc::DocxWriter::package(*document));
    ASSERT_TRUE(read) << reader.error().toStdString();
    // The new collection shares nothing with the old one, so keys, titles and bodies checked below
    // can only come from the package.
    bind(std::make_shared<WordDocument>(*read));

    EXPECT_EQ(collection->Count(), 2);
    const auto first = std::dynamic_pointer_cast<TopicItem>(collection->ItemByIndex(1));
    const auto second = std::dynamic_pointer_cast<TopicItem>(collection->ItemByIndex(2));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ID(), a);
    EXPECT_EQ(first->Title(), u"Summary & Goals"_s);
    EXPECT_EQ(first->Text(), u"<P>We <I>sell</I> bread.</P>"_s);
    EXPECT_EQ(second->ID(), b);
    EXPECT_EQ(second->Text(), u"<UL>\n<LI>Rye</LI>\n<LI>Wheat</LI></UL>"_s);

    // The package read back takes changes like a new one.
    auto item = collection->Item(b);
    item->setTitle(u"Our Products"_s);
    collection->Save(b, item);
    EXPECT_EQ(document->bookmarkText(u"WxnTitle"_s + b), u"Our Products"_s);
}

/** Children of a chapter that is not the last, bodies of several paragraphs, each saved twice as an import does. */
TEST_F(TopicsInDocument, ChildrenAddedUnderAnEarlierChapterStayBeforeTheNextWithTheirLongBodies)
{
    // Five body paragraphs put the end of the chapter well past its heading, so a child placed by
    // counting too few blocks would land inside this text.
    const QString one = add(u"One"_s, u"<p>1a</p><p>1b</p><p>1c</p><p>1d</p><p>1e</p>"_s, 1);
    const QString two = add(u"Two"_s, u"<p>2</p>"_s, 1);
    QStringList children;
    for (int i = 1; i <= 3; ++i) {
        const QString name = u"Child%1"_s.arg(i);
        // No order is given, so each child goes behind the children already there but still ahead
        // of "Two". The single arg() fills all three %1 markers.
        children << add(name, u"<p>%1a</p><p>%1b</p><p>%1c</p>"_s.arg(name), 2, one);
        auto item = collection->Item(children.last());
        item->setBody(u"<p>%1a</p><p>%1b</p><p>%1c</p><p>%1d</p>"_s.arg(name));
        // The second save grows the body from three paragraphs to four. The next child must then
        // go behind "d", the paragraph just added, which fails if the bookmarks do not grow with
        // the body.
        collection->Save(children.last(), item);
    }

    EXPECT_EQ(texts(), (QStringList{u"One"_s,     u"1a"_s,      u"1b"_s,      u"1c"_s,      u"1d"_s,      u"1e"_s,
                                    u"Child1"_s,  u"Child1a"_s, u"Child1b"_s, u"Child1c"_s, u"Child1d"_s, u"Child2"_s,
                                    u"Child2a"_s, u"Child2b"_s, u"Child2c"_s, u"Child2d"_s, u"Child3"_s,  u"Child3a"_s,
                                    u"Child3b"_s, u"Child3c"_s, u"Child3d"_s, u"Two"_s,     u"2"_s}));
    // The middle child has neighbours on both sides, so its bookmark would show text taken from or
    // lost to either of them.
    EXPECT_EQ(document->bookmarkText(u"WxnTopic"_s + children.at(1)), u"Child2\nChild2a\nChild2b\nChild2c\nChild2d"_s);
    EXPECT_EQ(document->bookmarkText(u"WxnTopic"_s + two), u"Two\n2"_s);
    QStringList order;
    for (int i = 1; i <= collection->Count(); ++i)
        order << collection->ItemByIndex(i)->ID();
    // "Two" was written before the children but comes last, so the index follows the place in the
    // document and not the order of creation.
    EXPECT_EQ(order, (QStringList{one, children.at(0), children.at(1), children.at(2), two}));
}

} // namespace
