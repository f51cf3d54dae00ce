// What the bookmark and the markup collections do alike, run on both over real documents.
#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"
#include "WXN8_PlanData/docstore/MovingCollectionWordDocXML.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/TopicItem.h"

#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <array>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::wordproc::Block;
using platform::wordproc::WordDocument;

namespace {

/** The members the two collections share, so that one test drives either. */
class Collection
{
public:
    // The tests own the collections through pointers to this base, so destruction has to reach the
    // real one.
    virtual ~Collection() = default;
    virtual void init(const std::shared_ptr<WordDocument>& document, const QString& prefixes) = 0;
    // The order goes in and comes back through the pointer: a null value passed in returns as
    // 999999, the number that places an item last.
    virtual std::shared_ptr<IXMLObjectLoad>
    addNew(const QVariant& key, const QString& prefix, const QVariant& parent, QVariant* order) = 0;
    virtual void save(const QVariant& key, const std::shared_ptr<IXMLObjectLoad>& item) = 0;
    // Gives null for a key that has been removed.
    virtual std::shared_ptr<IXMLObjectLoad> item(const QVariant& key) = 0;
    // Counts from 1; an index outside 1 to count() gives null.
    virtual std::shared_ptr<IXMLObjectLoad> itemByIndex(qint32 index) = 0;
    virtual qint32 count() = 0;
    virtual void removeItem(const QVariant& key) = 0;
    virtual void applyStyle(const QVariant& key, const QString& part, const QString& style) = 0;
    virtual void execute(const QString& action, const QVariant& args) = 0;

    // The title given to the next object the collection asks for. It is not reset after use, so
    // tests set it before an add.
    QString nextTitle;
};

// Forwards to a real collection. The two real classes are reached by member name alone, so a
// member used here must exist in both with a matching signature.
template <class Real> class CollectionOf : public Collection
{
public:
    void init(const std::shared_ptr<WordDocument>& document, const QString& prefixes) override
    {
        // A second init starts with a new real collection, so nothing held in memory carries over
        // from the first.
        m_real = std::make_unique<Real>();
        // The real collection creates no topics itself but asks for them by this signal, so the
        // handler is in place before InitCollection. It captures this wrapper, which owns the
        // sender, so the sender cannot outlive it.
        QObject::connect(m_real.get(), &Real::GetNewObject, [this](std::shared_ptr<IXMLObjectLoad>& item) {
            auto topic = std::make_shared<TopicItem>();
            topic->setTitle(nextTitle);
            // The object goes back through the reference argument.
            item = topic;
        });
        m_real->InitCollection(document, prefixes, QString(), std::make_shared<TopicItem>());
    }
    std::shared_ptr<IXMLObjectLoad>
    addNew(const QVariant& key, const QString& prefix, const QVariant& parent, QVariant* order) override
    {
        return m_real->AddNew(key, prefix, parent, order);
    }
    void save(const QVariant& key, const std::shared_ptr<IXMLObjectLoad>& item) override { m_real->Save(key, item); }
    std::shared_ptr<IXMLObjectLoad> item(const QVariant& key) override { return m_real->Item(key); }
    std::shared_ptr<IXMLObjectLoad> itemByIndex(qint32 index) override { return m_real->ItemByIndex(index); }
    qint32 count() override { return m_real->Count(); }
    void removeItem(const QVariant& key) override { m_real->RemoveItem(key); }
    void applyStyle(const QVariant& key, const QString& part, const QString& style) override
    {
        m_real->ApplyStyle(key, part, style);
    }
    void execute(const QString& action, const QVariant& args) override { m_real->Execute(action, args); }

private:
    std::unique_ptr<Real> m_real;
};

// The two ways a document can hold the plan's items; the tests below run once for each.
enum class Form {
    Bookmarks,
    Markup,
};

std::unique_ptr<Collection> collectionOf(Form form)
{
    if (form == Form::Bookmarks)
        return std::make_unique<CollectionOf<MovingCollectionWordDoc>>();
    return std::make_unique<CollectionOf<MovingCollectionWordDocXML>>();
}

// Becomes part of test names, so it must stay within the characters that GoogleTest allows.
std::string formName(Form form)
{
    return form == Form::Bookmarks ? "Bookmarks" : "Markup";
}

class ItemsInEitherForm : public testing::TestWithParam<Form>
{
protected:
    void SetUp() override { bind(std::make_shared<WordDocument>()); }

    // Puts a new collection over the document. Tests call it again to change the prefix or to go
    // on with a document read from a file.
    void bind(const std::shared_ptr<WordDocument>& doc, const QString& prefixes = u"WxnTopic"_s)
    {
        document = doc;
        collection = collectionOf(GetParam());
        collection->init(document, prefixes);
    }

    /** Adds a topic and writes its body. */
    QString add(const QString& title,
                const QString& body,
                const QString& parent = QString(),
                const QVariant& order = QVariant())
    {
        // addNew takes no title; the new topic gets it through the GetNewObject handler.
        collection->nextTitle = title;
        // addNew writes the resulting order through its pointer, so it gets a copy and not the
        // caller's constant.
        QVariant place = order;
        auto item = collection->addNew(QVariant(), QString(), parent, &place);
        item->setBody(body);
        // Until this save the document holds the placeholder body, not the one just set.
        collection->save(item->ID(), item);
        return item->ID();
    }

    /** The non-empty paragraph texts in document order. */
    QStringList texts() const
    {
        // Looks at paragraph blocks' own text; words inside table cells do not show up here.
        QStringList result;
        for (const auto& section : document->sections()) {
            for (const Block& block : section.blocks) {
                if (!block.paragraph.text().isEmpty())
                    result << block.paragraph.text();
            }
        }
        return result;
    }

    std::shared_ptr<WordDocument> document;
    std::unique_ptr<Collection> collection;
};

TEST_P(ItemsInEitherForm, NewItemIsTitledWithThePlaceholderBody)
{
    // The angle brackets check that a title is taken as plain text and not read as markup.
    collection->nextTitle = u"Market <Analysis>"_s;
    QVariant order;
    const auto item = collection->addNew(QVariant(), QString(), QVariant(), &order);
    ASSERT_TRUE(item);
    // A null key makes the collection give the item an ID of 32 characters.
    EXPECT_EQ(item->ID().size(), 32);
    // The null order comes back as the number for the last place.
    EXPECT_EQ(order.toInt(), 999999);
    EXPECT_EQ(texts(), (QStringList{u"Market <Analysis>"_s, u"Item body here"_s}));
    EXPECT_EQ(collection->count(), 1);
    // Read back from the document, so the checks below cover what was written and not the object
    // returned by addNew.
    const auto stored = std::dynamic_pointer_cast<TopicItem>(collection->item(item->ID()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Title(), u"Market <Analysis>"_s);
    EXPECT_EQ(stored->Text(), u"<P>Item body here</P>"_s);
}

TEST_P(ItemsInEitherForm, AddNewOfAnExistingKeyReturnsTheStoredItemAndWritesNothing)
{
    const QString id = add(u"Summary"_s, u"<p>Short</p>"_s);
    // A topic made afresh would be called "Other"; getting "Summary" back shows that the stored
    // item was read.
    collection->nextTitle = u"Other"_s;
    QVariant order;
    const auto again = collection->addNew(id, QString(), QVariant(), &order);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Title(), u"Summary"_s);
    // An add that wrote something would leave "Other" or a placeholder body among the texts.
    EXPECT_EQ(texts(), (QStringList{u"Summary"_s, u"Short"_s}));
}

TEST_P(ItemsInEitherForm, SaveReplacesTitleAndBodyAndLeavesTheNextItemAlone)
{
    const QString first = add(u"Summary"_s, u"<p>One</p>"_s);
    const QString second = add(u"Company"_s, u"<P>Two</P>"_s);
    auto item = collection->item(first);
    item->setTitle(u"Executive Summary"_s);
    // The body grows from one paragraph to two, so the save must make room without touching the
    // item that follows.
    item->setBody(u"<P>First <B>bold</B></P>\r\n<P>Second</P>"_s);
    collection->save(first, item);

    // The bold part is joined with its neighbour in the paragraph text; its formatting is checked
    // through Text() below.
    EXPECT_EQ(texts(), (QStringList{u"Executive Summary"_s, u"First bold"_s, u"Second"_s, u"Company"_s, u"Two"_s}));
    // The line end between the paragraphs went in as a carriage return and line feed and comes
    // back as a line feed.
    EXPECT_EQ(std::dynamic_pointer_cast<TopicItem>(collection->item(first))->Text(),
              u"<P>First <B>bold</B></P>\n<P>Second</P>"_s);
    const auto next = std::dynamic_pointer_cast<TopicItem>(collection->item(second));
    EXPECT_EQ(next->Title(), u"Company"_s);
    EXPECT_EQ(next->Text(), u"<P>Two</P>"_s);

    // An empty body takes both body paragraphs away and keeps the title: five texts become three.
    item->setBody(QString());
    collection->save(first, item);
    EXPECT_EQ(texts(), (QStringList{u"Executive Summary"_s, u"Company"_s, u"Two"_s}));
}

TEST_P(ItemsInEitherForm, ItemsAreCountedReachedByIndexAndRemoved)
{
    const QString a = add(u"A"_s, u"<p>a</p>"_s);
    const QString b = add(u"B"_s, u"<p>b</p>"_s);
    EXPECT_EQ(collection->count(), 2);
    EXPECT_EQ(collection->itemByIndex(1)->ID(), a);
    EXPECT_EQ(collection->itemByIndex(2)->ID(), b);
    // Both sides of the valid range, 1 to 2 here, give null and do not raise.
    EXPECT_FALSE(collection->itemByIndex(0));
    EXPECT_FALSE(collection->itemByIndex(3));

    // Removing an unknown key changes nothing.
    collection->removeItem(u"0123456789ABCDEF0123456789ABCDEF"_s);
    EXPECT_EQ(texts(), (QStringList{u"A"_s, u"a"_s, u"B"_s, u"b"_s}));
    collection->removeItem(a);
    EXPECT_EQ(texts(), (QStringList{u"B"_s, u"b"_s}));
    EXPECT_EQ(collection->count(), 1);
    // A removed item's key gives null from then on.
    EXPECT_FALSE(collection->item(a));
    collection->removeItem(b);
    EXPECT_EQ(collection->count(), 0);
    // The emptied plan takes new items again.
    const QString c = add(u"C"_s, u"<p>c</p>"_s);
    // The index starts at 1 again after the collection has been emptied.
    EXPECT_EQ(collection->itemByIndex(1)->ID(), c);
}

TEST_P(ItemsInEitherForm, AnUntitledTableHasOnlyItsBody)
{
    // The same document, now with the prefix for tables in place of topics.
    bind(document, u"WxnTable"_s);
    QVariant order;
    const auto item = collection->addNew(QVariant(), u"WxnTable"_s, QVariant(), &order);
    ASSERT_TRUE(item);
    // An item with the table prefix gets the placeholder body but no title paragraph.
    EXPECT_EQ(texts(), QStringList{u"Item body here"_s});
    // The title must not reach the document: after the save there is no paragraph text at all.
    item->setTitle(u"Ignored"_s);
    item->setBody(u"<table><tr><td>Sales</td><td>2026</td></tr></table>"_s);
    collection->save(item->ID(), item);
    EXPECT_EQ(texts(), QStringList());
    // texts() cannot see a table, so the block kind shows that the body was written.
    EXPECT_EQ(document->sections().first().blocks.last().kind, Block::Kind::Table);
}

TEST_P(ItemsInEitherForm, ItemsSurviveAFileOnDisk)
{
    const QString a = add(u"Summary & Goals"_s, u"<P>We <I>sell</I> bread.</P>"_s);
    // The second topic is a child of the first and has a list as its body, so nesting and lists go
    // through the file too.
    const QString b = add(u"Products"_s, u"<UL>\r\n<LI>Rye</LI>\r\n<LI>Wheat</LI></UL>"_s, a);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"plan.docx"_s);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(platform::wordproc::DocxWriter::package(*document));
    // Closing flushes the data, so that the reader below gets the complete package.
    out.close();
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    platform::wordproc::DocxReader reader;
    auto read = reader.read(in.readAll());
    ASSERT_TRUE(read) << reader.error().toStdString();
    // From here the collection works on the document that was read, so the checks depend on what
    // the file carried.
    bind(std::make_shared<WordDocument>(*read));

    EXPECT_EQ(collection->count(), 2);
    const auto first = std::dynamic_pointer_cast<TopicItem>(collection->itemByIndex(1));
    const auto second = std::dynamic_pointer_cast<TopicItem>(collection->itemByIndex(2));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ID(), a);
    EXPECT_EQ(first->Title(), u"Summary & Goals"_s);
    EXPECT_EQ(first->Text(), u"<P>We <I>sell</I> bread.</P>"_s);
    EXPECT_EQ(second->ID(), b);
    // The list keeps its one-item-per-line layout, with line feeds as line ends.
    EXPECT_EQ(second->Text(), u"<UL>\n<LI>Rye</LI>\n<LI>Wheat</LI></UL>"_s);

    // The document read back takes changes like a new one.
    auto item = collection->item(b);
    item->setTitle(u"Our Products"_s);
    collection->save(b, item);
    EXPECT_EQ(collection->item(b)->Title(), u"Our Products"_s);
}

TEST_P(ItemsInEitherForm, StylingKeepsTitlesWithTheTextAfterAndListsAtTheirIndent)
{
    const QString id = add(u"Summary"_s, u"<UL><LI>one</LI><LI>two</LI></UL><P>after</P>"_s);
    // Finds the first paragraph with exactly this text. It is called again after a styling step,
    // so no pointer into the document is kept across a change.
    const auto paragraph = [this](const QString& text) -> const platform::wordproc::Paragraph* {
        for (const auto& section : document->sections()) {
            for (const Block& block : section.blocks) {
                if (block.kind == Block::Kind::Paragraph && block.paragraph.text() == text)
                    return &block.paragraph;
            }
        }
        // Records the failure before returning null, so a missing paragraph is named in the
        // output.
        ADD_FAILURE() << "no paragraph " << text.toStdString();
        return nullptr;
    };
    collection->applyStyle(id, u"WxnTitle"_s, u"Title"_s);
    ASSERT_TRUE(paragraph(u"Summary"_s));
    // Keeping the title with the next paragraph stops a page break from parting it from its text.
    EXPECT_TRUE(paragraph(u"Summary"_s)->keepWithNext);
    EXPECT_EQ(paragraph(u"Summary"_s)->style, u"Title"_s);

    const int list = paragraph(u"one"_s)->list;
    // Zero means that the paragraph is in no list; the number found here must survive the styling.
    ASSERT_NE(list, 0);
    // The second contents level indents by 12 points: the list moves with it, once however often it is set.
    for (int time = 0; time < 2; ++time) {
        collection->applyStyle(id, u"WxnBody"_s, u"toc 2"_s);
        for (const QString& item : {u"one"_s, u"two"_s}) {
            // The style is requested by its display name "toc 2" and stored under the id "TOC2".
            EXPECT_EQ(paragraph(item)->style, u"TOC2"_s);
            EXPECT_EQ(paragraph(item)->list, list);
            EXPECT_EQ(paragraph(item)->listLevel, 0);
            // Both rounds expect the list's own indent plus 12. If the 12 were added at each call,
            // the second round would give plus 24.
            EXPECT_DOUBLE_EQ(paragraph(item)->indentLeft, WordDocument::listIndent(0) + 12);
        }
        // The plain paragraph gets no indent of its own, although the same call styles it.
        EXPECT_DOUBLE_EQ(paragraph(u"after"_s)->indentLeft, 0);
        EXPECT_FALSE(paragraph(u"after"_s)->keepWithNext);
    }
}

TEST_P(ItemsInEitherForm, TheDefaultTableStyleKeepsATableTogetherAndCentresItsRows)
{
    bind(document, u"WxnTable"_s);
    // Sets which style "defaulttablestyle" stands for when applyStyle is given that name later.
    collection->execute(u"defaulttablestyle"_s, u"Table Columns 5"_s);
    QVariant order;
    const auto item = collection->addNew(QVariant(), u"WxnTable"_s, QVariant(), &order);
    ASSERT_TRUE(item);
    // The paragraph before the table serves as its caption, which is checked at the end.
    item->setBody(u"<P>Sales</P><TABLE border=\"1\"><TR><TD>2027</TD></TR></TABLE>"_s);
    collection->save(item->ID(), item);
    const auto table = [this]() -> const platform::wordproc::Table& {
        for (const auto& section : document->sections()) {
            for (const Block& block : section.blocks) {
                if (block.kind == Block::Kind::Table)
                    return block.table;
            }
        }
        // Static, so that the reference returned after a failed search stays valid; the failure
        // itself is recorded.
        static const platform::wordproc::Table none;
        ADD_FAILURE() << "no table";
        return none;
    };

    // The default style under the part name "WxnABody" must leave the table uncentred.
    collection->applyStyle(item->ID(), u"WxnABody"_s, u"defaulttablestyle"_s);
    EXPECT_FALSE(table().centred);
    // A table style given by its own name does not centre the table either; that takes the default
    // style on "WxnBody".
    collection->applyStyle(item->ID(), u"WxnBody"_s, u"Table Classic 1"_s);
    EXPECT_FALSE(table().centred);
    collection->applyStyle(item->ID(), u"WxnBody"_s, u"defaulttablestyle"_s);
    EXPECT_TRUE(table().centred);
    // The display name "Table Columns 5" is stored without its blanks.
    EXPECT_EQ(table().style, u"TableColumns5"_s);
    bool captionKept = false;
    // The caption must stay with the table, so its paragraph has to be kept with the next block.
    for (const Block& block : document->sections().first().blocks)
        captionKept = captionKept || (block.paragraph.text() == u"Sales"_s && block.paragraph.keepWithNext);
    EXPECT_TRUE(captionKept);
}

// Runs the fixture's tests once for each form, with the form's name as the suffix.
INSTANTIATE_TEST_SUITE_P(MovingCollections,
                         ItemsInEitherForm,
                         testing::Values(Form::Bookmarks, Form::Markup),
                         [](const testing::TestParamInfo<Form>& info) { return formName(info.param); });

struct PlacementCase
{
    // Added to the form's name in the test name, as in "MarkupFirstChild".
    const char* label;
    /** Parent: "" for the top level, else the title of the parent topic. */
    QString parent;
    // The place among the parent's children: 1 is the first and 999999 the last.
    int order;
    // The titles of all five topics as they should then follow each other in the document.
    QStringList titles;
};

class PlacedItems : public testing::TestWithParam<std::tuple<Form, PlacementCase>>
{
};

/** Outline: One (Child1, Child2), Two; the new topic "New" placed by the case. */
TEST_P(PlacedItems, GoWhereParentAndOrderSay)
{
    const auto& [form, c] = GetParam();
    auto document = std::make_shared<WordDocument>();
    auto collection = collectionOf(form);
    collection->init(document, u"WxnTopic"_s);
    // Maps a topic's title to its generated ID, so that the cases can name a parent by title.
    QHash<QString, QString> ids;
    const auto add = [&](const QString& title, const QString& parent, const QVariant& order) {
        collection->nextTitle = title;
        QVariant place = order;
        // An empty parent is not in the map and falls back to itself, so a top-level topic passes
        // an empty parent on.
        auto item = collection->addNew(QVariant(), QString(), ids.value(parent, parent), &place);
        // The body is the title in lower case, "one" under "One", which lets the search below tell
        // titles from bodies by the first letter.
        item->setBody(u"<p>"_s + title.toLower() + u"</p>"_s);
        collection->save(item->ID(), item);
        // The heading levels place items in the bookmark form.
        collection->applyStyle(item->ID(), u"WxnTitle"_s, parent.isEmpty() ? u"Heading 1"_s : u"Heading 2"_s);
        // Stored after the add, so a parent has to be added before its children.
        ids[title] = item->ID();
    };
    // The first four topics have a null order and so go last under their parent, which builds the
    // outline one after another.
    add(u"One"_s, QString(), QVariant());
    add(u"Child1"_s, u"One"_s, QVariant());
    add(u"Child2"_s, u"One"_s, QVariant());
    add(u"Two"_s, QString(), QVariant());
    add(u"New"_s, c.parent, c.order);

    QStringList titles;
    for (const auto& section : document->sections()) {
        for (const Block& block : section.blocks) {
            const QString text = block.paragraph.text();
            // Keeps the texts that begin with a capital, which are the titles.
            if (!text.isEmpty() && text.front().isUpper())
                titles << text;
        }
    }
    EXPECT_EQ(titles, c.titles);
}

// Two forms and five cases make ten tests. For "LastChild", parent One and order 999999 put the
// new topic after Child2 but still before Two, as Two is not a child of One.
INSTANTIATE_TEST_SUITE_P(
    MovingCollections,
    PlacedItems,
    testing::Combine(
        testing::Values(Form::Bookmarks, Form::Markup),
        testing::Values(
            PlacementCase{"TopLevelLast", QString(), 999999, {u"One"_s, u"Child1"_s, u"Child2"_s, u"Two"_s, u"New"_s}},
            PlacementCase{"TopLevelFirst", QString(), 1, {u"New"_s, u"One"_s, u"Child1"_s, u"Child2"_s, u"Two"_s}},
            PlacementCase{"FirstChild", u"One"_s, 1, {u"One"_s, u"New"_s, u"Child1"_s, u"Child2"_s, u"Two"_s}},
            PlacementCase{"LastChild", u"One"_s, 999999, {u"One"_s, u"Child1"_s, u"Child2"_s, u"New"_s, u"Two"_s}},
            PlacementCase{
                "ChildOfLastTopic", u"Two"_s, 999999, {u"One"_s, u"Child1"_s, u"Child2"_s, u"Two"_s, u"New"_s}})),
    [](const testing::TestParamInfo<std::tuple<Form, PlacementCase>>& info) {
        return formName(std::get<0>(info.param)) + std::get<1>(info.param).label;
    });

struct StoredTextCase
{
    // Names the case in the test name, after the form.
    const char* label;
    /** A topic's text as the topic editor stores it. */
    QString text;
    /** Its pictures: id, extension, base64 bytes. */
    QList<std::array<QString, 3>> pictures;
};

// These constants must stay above the case table: objects at file level in one source file are
// initialised in the order they are written, and the table copies their text.
const QString kQuoteTag = u"<BLOCKQUOTE style=\"MARGIN: 0 0 0 40px; BORDER: none; PADDING: 0px\">"_s;
const QString kPngPicture =
    u"iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAAEElEQVR4nGM4IacBQQxwFgBDHAZVhuWbagAAAABJRU5ErkJggg=="_s;
const QString kGifPicture = u"R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="_s;

// The text is compared exactly after the round trip, apart from line ends. A new case must
// therefore be spelled as the collection writes it back, including capital tags, attribute order
// and where the lines break.
const StoredTextCase kStoredTextCases[] = {
    {"AlignmentFontAndColour",
     u"<P align=\"center\"><FONT face=\"Courier New\" color=\"#ff0000\">Centred red mono</FONT></P>\r\n"
     "<P align=\"right\">Right</P>\r\n<P align=\"justify\">Justified</P>\r\n<P>Plain</P>"_s,
     {}},
    {"FontSizes",
     u"<P><FONT size=\"1\">small</FONT> <FONT size=\"3\">normal</FONT> "
     "<FONT face=\"Arial\" size=\"7\" color=\"#008000\"><B>huge green</B></FONT></P>"_s,
     {}},
    {"NestedInlineFormats", u"<P>Net <B>profit <I>rose</I></B> <U>sharply</U>, <STRIKE>not</STRIKE> slowly</P>"_s, {}},
    {"SuperscriptAndSubscript", u"<P>H<SUB>2</SUB>O in m<SUP>3</SUP></P>"_s, {}},
    {"Indents",
     u"<P>one</P>\r\n"_s + kQuoteTag + u"\r\n<P>two</P>\r\n"_s + kQuoteTag +
         u"\r\n<P>three</P></BLOCKQUOTE>\r\n<P>again two</P></BLOCKQUOTE>\r\n<P>four</P>"_s,
     {}},
    {"ListsAndEmptyLines",
     u"<UL>\r\n<LI>Flour</LI>\r\n<LI><B>Sugar</B></LI></UL>\r\n<P>&nbsp;</P>\r\n<OL>\r\n<LI>First</LI></OL>"_s,
     {}},
    {"BreaksAndEntities", u"<P>a &amp; b &lt;c&gt;<BR>next&nbsp;line</P>"_s, {}},
    {"Pictures",
     u"<P>Our shop <IMG id=\"WXN://0F0E0D0C0B0A09080706050403020100\" src=\"0F0E0D0C0B0A09080706050403020100.png\">"
     "</P>\r\n<P align=\"center\"><IMG id=\"WXN://A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1\" "
     "src=\"A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1.gif\"></P>"_s,
     {{u"0F0E0D0C0B0A09080706050403020100"_s, u"png"_s, kPngPicture},
      {u"A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1"_s, u"gif"_s, kGifPicture}}},
    {"ParagraphSpacingAndLineHeight",
     u"<P align=\"center\" style=\"MARGIN: 6pt 0in 12pt; LINE-HEIGHT: 150%\">Spaced</P>\r\n"
     "<P style=\"MARGIN: 0in 0in 0pt; LINE-HEIGHT: 200%\">Double</P>\r\n<P>Plain</P>"_s,
     {}},
    {"Links",
     u"<P>See <A href=\"https://example.com/plan?year=2027&amp;view=1\">our <B>plan</B></A> or "
     "<A href=\"mailto:info@example.com\">write</A>.</P>"_s,
     {}},
    {"NestedLists",
     u"<UL>\r\n<LI>Fruit\r\n<UL>\r\n<LI>Apple</LI>\r\n<LI>Pear</LI></UL></LI>\r\n<LI>Bread\r\n<OL>\r\n"
     "<LI>Rye</LI></OL></LI>\r\n<LI>Milk</LI></UL>\r\n<P>After</P>"_s,
     {}},
    {"PictureSizes",
     u"<P><IMG id=\"WXN://0F0E0D0C0B0A09080706050403020100\" src=\"0F0E0D0C0B0A09080706050403020100.png\" "
     "width=\"120\" height=\"80\"></P>"_s,
     {{u"0F0E0D0C0B0A09080706050403020100"_s, u"png"_s, kPngPicture}}},
    {"Table",
     u"<P>Sales</P>\r\n<TABLE border=\"1\">\r\n<TBODY>\r\n<TR>\r\n<TD>Year</TD>\r\n<TD align=\"right\"><B>2027</B>"
     "</TD></TR></TBODY></TABLE>"_s,
     {}},
};

class StoredTextThroughADocument : public testing::TestWithParam<std::tuple<Form, StoredTextCase>>
{
};

/** A topic's text and pictures go into a document, through a .docx file and back unchanged. */
TEST_P(StoredTextThroughADocument, ComesBackAsItWent)
{
    const auto& [form, c] = GetParam();
    auto document = std::make_shared<WordDocument>();
    auto collection = collectionOf(form);
    collection->init(document, u"WxnTopic"_s);
    collection->nextTitle = u"Summary"_s;
    QVariant order;
    // Creates the item first, because the topic saved later has to carry its ID.
    const QString id = collection->addNew(QVariant(), QString(), QVariant(), &order)->ID();

    QString blobs;
    for (const auto& [blobId, extension, base64] : c.pictures)
        blobs += u"<blobitem id=\""_s + blobId + u"\"><groupid>0</groupid><miscid></miscid><extension>"_s + extension +
                 u"</extension><data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">"_s +
                 base64 + u"</data></blobitem>"_s;
    // The topic is loaded from XML and not set by setBody, so that its pictures come in with the
    // text.
    auto topic = std::make_shared<TopicItem>();
    QString text = c.text;
    // A "]]>" in the text would end the CDATA section early, so it is split over two: "a]]>b" is
    // written as "a]]]]><![CDATA[>b" and reads back as "a]]>b". The replacement changes the local
    // copy, not the shared case.
    topic->Deserialize(QString(u"<topicitem id=\""_s + id + u"\"><title>Summary</title><text><![CDATA["_s +
                               text.replace(u"]]>"_s, u"]]]]><![CDATA[>"_s) + u"]]></text><blobs>"_s + blobs +
                               u"</blobs></topicitem>"_s));
    // The plan holds the text as its XML reads it, line ends as line feeds.
    const QString stored = topic->Text();
    // XML turns a carriage return and line feed into one line feed when it is read, so the
    // expected text is changed in the same way.
    ASSERT_EQ(stored, QString(c.text).replace(u"\r\n"_s, u"\n"_s));
    // Replaces the placeholder body in the item created above with the text and pictures.
    collection->save(id, topic);

    platform::wordproc::DocxReader reader;
    const auto read = reader.read(platform::wordproc::DocxWriter::package(*document));
    ASSERT_TRUE(read) << reader.error().toStdString();
    // A new collection over the document that was read, so text and pictures can come from the
    // package alone.
    auto again = collectionOf(form);
    again->init(std::make_shared<WordDocument>(*read), u"WxnTopic"_s);
    const auto back = std::dynamic_pointer_cast<TopicItem>(again->item(id));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Title(), u"Summary"_s);
    EXPECT_EQ(back->Text(), stored);
    const auto pictures = back->Blobs();
    ASSERT_TRUE(pictures);
    // An assert, because the loop below takes the expected picture by position and would run past
    // the list if there were more pictures.
    ASSERT_EQ(pictures->Count(), c.pictures.size());
    for (qint32 i = 1; i <= pictures->Count(); ++i) {
        const auto blob = pictures->ItemByIndex(i);
        ASSERT_TRUE(blob);
        // ItemByIndex counts from 1 and the case's list from 0, so picture 1 is compared with
        // entry 0.
        const auto& [blobId, extension, base64] = c.pictures.at(i - 1);
        EXPECT_EQ(blob->ID(), blobId);
        EXPECT_EQ(blob->extension(), extension);
        // Compares the decoded bytes, so the picture must come through the document unchanged and
        // not just under the right name.
        EXPECT_EQ(blob->pictureBytes(), QByteArray::fromBase64(base64.toLatin1()));
    }
}

// Two forms and thirteen texts make 26 tests.
INSTANTIATE_TEST_SUITE_P(MovingCollections,
                         StoredTextThroughADocument,
                         testing::Combine(testing::Values(Form::Bookmarks, Form::Markup),
                                          testing::ValuesIn(kStoredTextCases)),
                         [](const testing::TestParamInfo<std::tuple<Form, StoredTextCase>>& info) {
                             // Form and label together keep the names apart, as in
                             // "BookmarksTable" and "MarkupTable".
                             return formName(std::get<0>(info.param)) + std::get<1>(info.param).label;
                         });

} // namespace
