/*
 * Exercises MovingCollectionWordDocXML on in-memory documents, checking how adding, finding,
 * saving, styling and removing items shows up in the plan markup and the text blocks. The fixture
 * owns the document and the collection: bind ties a new collection to the current document and
 * answers its requests for item objects, and add returns the id that later calls use. Results are
 * judged from the document through shape, texts and sectionBreakBefore, or through the
 * collection's own lookups. Several tests also pass the document through DocxWriter and DocxReader
 * to see what survives a save. A test that points document at another object binds again before
 * using the collection.
 */
#include "WXN8_PlanData/docstore/MovingCollectionWordDocXML.h"
#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"
#include "WXN8_PlanData/docstore/PlanMarkupTree.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::wordproc::Block;
using platform::wordproc::Run;
using platform::wordproc::WordDocument;

namespace {

/** A markup collection over a document that starts empty. */
class MarkupItems : public testing::Test
{
protected:
    void SetUp() override { bind(u"WxnTopic"_s); }

    // Keeps the document but replaces the collection, so elements added earlier stay while
    // settings made through Execute go with the old object. Calling it mid-test changes which
    // comma-separated prefixes the same markup is seen through.
    void bind(const QString& prefixes)
    {
        collection = std::make_unique<MovingCollectionWordDocXML>();
        // The collection creates no item objects itself here: it raises GetNewObject and the
        // handler fills the reference. The handler reads rows at the time of each call, so a test
        // can switch the item type without binding again.
        QObject::connect(
            collection.get(), &MovingCollectionWordDocXML::GetNewObject, [this](std::shared_ptr<IXMLObjectLoad>& item) {
                if (rows) {
                    item = std::make_shared<AttachedItem>();
                    return;
                }
                auto topic = std::make_shared<TopicItem>();
                topic->setTitle(u"Title"_s);
                if (!basename.isEmpty())
                    topic->setBasename(basename);
                item = topic;
            });
        collection->InitCollection(document, prefixes, QString(), std::make_shared<TopicItem>());
    }

    // Returns the new item's ID, or an empty string if AddNew gives no item. A full ID does not
    // prove that an element was made: an unknown prefix or parent still yields one, so tests check
    // shape or Item as well.
    QString add(const QString& prefix, const QString& parent = QString(), const QVariant& order = QVariant())
    {
        // AddNew takes the order by pointer to a modifiable QVariant, so it gets a local copy
        // instead of the caller's const argument. An invalid order, the default, puts the item
        // after its existing siblings.
        QVariant place = order;
        const auto item = collection->AddNew(QVariant(), prefix, parent, &place);
        return item ? item->ID() : QString();
    }

    /** The element tree, e.g. "plan(mainBody(topic(title,body)))". */
    QString shape() const
    {
        const PlanMarkupTree tree(*document, WordDocHelper::PlanNamespace());
        // Held in a std::function captured by reference, because the lambda calls itself for the
        // children. A node without children yields its bare name, so a topic with two leaves
        // becomes "topic(title,body)".
        std::function<QString(int)> of = [&](int n) -> QString {
            QStringList inner;
            for (int child : tree.children(n))
                inner << of(child);
            return tree.element(n) + (inner.isEmpty() ? QString() : u'(' + inner.join(u',') + u')');
        };
        const int plan = tree.first(u"plan"_s);
        // Without a plan element the result is an empty string, which is what the tests expect
        // when nothing was added.
        return plan < 0 ? QString() : of(plan);
    }

    // Gives one entry per block across all sections, in document order. A block without visible
    // text still counts, as an empty string, so stray blocks show up in comparisons.
    QStringList texts() const
    {
        QStringList result;
        for (const auto& section : document->sections()) {
            for (const Block& block : section.blocks)
                result << block.paragraph.text();
        }
        return result;
    }

    /** Whether an empty paragraph that ends a section part stands right before the element's first block. */
    bool sectionBreakBefore(const QString& element, const QString& id) const
    {
        // The tree is built from the current document on each call. The result of find goes
        // straight to node, so the id has to belong to an element that is present.
        const PlanMarkupTree tree(*document, WordDocHelper::PlanNamespace());
        const auto& mark = tree.node(tree.find(element, id)).mark;
        // The range index counts blocks within one section, so index 0 has no predecessor there
        // and must return before first - 1 is used. An element that starts at block 4 is judged by
        // block 3.
        if (mark.first == 0)
            return false;
        const auto& paragraph = document->sections()[mark.section].blocks[mark.first - 1].paragraph;
        return paragraph.runs.isEmpty() && paragraph.endsSection;
    }

    std::shared_ptr<WordDocument> document = std::make_shared<WordDocument>();
    std::unique_ptr<MovingCollectionWordDocXML> collection;
    // Selects what lookups return: false gives a TopicItem for title and text, true gives an
    // AttachedItem, which carries parent, order and type.
    bool rows = false;
    QString basename;
};

struct NewElementCase
{
    // Becomes the suffix of the test name, so it must be unique in the suite and made of ASCII
    // letters and digits only.
    const char* label;
    QString prefix;
    QString shape;
    QStringList texts;
};

class NewElements : public MarkupItems, public testing::WithParamInterface<NewElementCase>
{
};

// The collection stays bound to WxnTopic for every case, so the element made depends on the prefix
// handed to AddNew, not on the bound one.
TEST_P(NewElements, GetTheirTitleAndBody)
{
    const NewElementCase& c = GetParam();
    const QString id = add(c.prefix);
    // Holds for the NoKind case too, where no element or text is produced.
    EXPECT_EQ(id.size(), 32);
    EXPECT_EQ(shape(), c.shape);
    EXPECT_EQ(texts(), c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    MovingCollectionWordDocXML,
    NewElements,
    testing::Values(
        NewElementCase{
            "Topic", u"WxnTopic"_s, u"plan(mainBody(topic(title,body)))"_s, {u"Title"_s, u"Item body here"_s}},
        NewElementCase{"Pyramid",
                       u"strategyPyramid"_s,
                       u"plan(mainBody(strategyPyramid(title,body)))"_s,
                       {u"Title"_s, u"Item body here"_s}},
        NewElementCase{"Table", u"WxnTable"_s, u"plan(mainBody(table(body)))"_s, {u"Item body here"_s}},
        NewElementCase{"CoverPage", u"WxnCover"_s, u"plan(mainBody(coverPage(body)))"_s, {u"Item body here"_s}},
        // The contents field shows nothing until it is updated; no placeholder text.
        NewElementCase{"Contents", u"toc"_s, u"plan(mainBody(toc(body)))"_s, {QString()}},
        NewElementCase{"NoKind", u"WxnItem"_s, QString(), {}}),
    [](const testing::TestParamInfo<NewElementCase>& info) { return std::string(info.param.label); });

// Rewrites the markup to the earlier namespace, saves and reloads it, and expects the current
// namespace both in memory and in the next save.
TEST_F(MarkupItems, ADocumentOfTheEarlierNamespaceReadsAsAPlanAndSavesInTheHttpOne)
{
    EXPECT_TRUE(WordDocHelper::PlanNamespace().startsWith(u"http://"_s));
    EXPECT_TRUE(WordDocHelper::PlanNamespace().endsWith(u"/WXNWordDoc"_s));
    const QString id = add(u"WxnTopic"_s);
    QList<platform::wordproc::Markup> earlier = document->markups();
    for (auto& mark : earlier)
        mark.uri = WordDocHelper::EarlierPlanNamespace();
    // The list was changed as a copy, so the document keeps its old URIs until it is handed back
    // here.
    document->setMarkups(earlier);

    platform::wordproc::DocxReader reader;
    const auto read = reader.read(platform::wordproc::DocxWriter::package(*document));
    ASSERT_TRUE(read) << reader.error().toStdString();
    document = std::make_shared<WordDocument>(*read);
    EXPECT_EQ(WordDocHelper::GetDocumentStorageMode(*document, WordDocHelper::PlanNamespace()), u"xmlmarkup"_s);
    // The existing collection was initialised with the previous document object; without a new
    // binding the lookup below would not test the reloaded one.
    bind(u"WxnTopic"_s);
    const auto item = collection->Item(id);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Title(), u"Title"_s);
    EXPECT_EQ(shape(), u"plan(mainBody(topic(title,body)))"_s);
    for (const auto& mark : document->markups())
        EXPECT_EQ(mark.uri, WordDocHelper::PlanNamespace()) << mark.element.toStdString();
    const QByteArray saved = platform::wordproc::DocxWriter::package(*document);
    const auto again = reader.read(saved);
    ASSERT_TRUE(again);
    // Comparing the counts matters because the loop that follows would also succeed on an empty
    // list.
    EXPECT_EQ(again->markups().size(), read->markups().size());
    for (const auto& mark : again->markups())
        EXPECT_EQ(mark.uri, WordDocHelper::PlanNamespace()) << mark.element.toStdString();
}

TEST_F(MarkupItems, TheContentsBodyHoldsAContentsField)
{
    add(u"toc"_s);
    const auto& runs = document->sections().first().blocks.first().paragraph.runs;
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().kind, Run::Kind::Field);
    // The text of a field run is its instruction, trailing space included. It is not visible text,
    // which is why texts gives an empty string for the same block.
    EXPECT_EQ(runs.first().text, u"TOC "_s);
}

TEST_F(MarkupItems, TheAppendixIsALandscapeSectionWhoseLaterTablesStartNewPages)
{
    const QString topic = add(u"WxnTopic"_s);
    const QString appendix = add(u"appendix"_s);
    const QString first = add(u"appdxTable"_s, appendix);
    const QString second = add(u"appdxTable"_s, appendix);
    EXPECT_EQ(shape(), u"plan(mainBody(topic(title,body)),appendix(appdxTable(body),appdxTable(body)))"_s);
    ASSERT_EQ(document->sections().size(), 2);
    const auto& page = document->sections().last().page;
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(std::tuple(page.width, page.height, page.top, page.bottom, page.left, page.right),
              std::tuple(792.0, 612.0, 36.0, 72.0, 72.0, 72.0));
    EXPECT_FALSE(document->sections().first().page.landscape);
    // The section ends in a paragraph after the appendix, never in one of its tables.
    const PlanMarkupTree tree(*document, WordDocHelper::PlanNamespace());
    // The range end is a zero-based, inclusive index. If it is 2, the section must have 4 blocks,
    // 0 to 3, so exactly one block follows the appendix.
    EXPECT_EQ(tree.node(tree.first(u"appendix"_s)).mark.last + 2, document->sections().last().blocks.size());
    EXPECT_EQ(document->sections().last().blocks.last().kind, Block::Kind::Paragraph);
    // The first table opens the appendix and needs no break; only a table that follows another one
    // gets the empty break paragraph.
    EXPECT_FALSE(sectionBreakBefore(u"appdxTable"_s, first));
    EXPECT_TRUE(sectionBreakBefore(u"appdxTable"_s, second));
    platform::wordproc::DocxReader reader;
    const auto read = reader.read(platform::wordproc::DocxWriter::package(*document));
    ASSERT_TRUE(read) << reader.error().toStdString();
    EXPECT_EQ(read->sections().size(), 2);
    EXPECT_EQ(read->markups(), document->markups());

    // Levels count from 1 for elements directly in the main body and for the appendix itself. A
    // table inside the appendix is therefore at 2, and a key that is not found gives 0.
    EXPECT_EQ(collection->GetOutlineLevel(u"WxnTopic"_s, topic, QString()), 1);
    EXPECT_EQ(collection->GetOutlineLevel(u"appendix"_s, appendix, QString()), 1);
    EXPECT_EQ(collection->GetOutlineLevel(u"appdxTable"_s, second, QString()), 2);
    EXPECT_EQ(collection->GetOutlineLevel(QString(), u"Gone"_s, QString()), 0);
    // A parent that names no appendix makes no element.
    add(u"appdxTable"_s, u"Gone"_s);
    EXPECT_EQ(shape(), u"plan(mainBody(topic(title,body)),appendix(appdxTable(body),appdxTable(body)))"_s);
}

TEST_F(MarkupItems, ACoverPageStartsANewPageOnlyAfterOtherItems)
{
    const QString alone = add(u"WxnCover"_s);
    EXPECT_FALSE(sectionBreakBefore(u"coverPage"_s, alone));
    add(u"WxnTopic"_s);
    const QString later = add(u"WxnLegal"_s);
    EXPECT_TRUE(sectionBreakBefore(u"legalPage"_s, later));
    const QString contents = add(u"toc"_s);
    EXPECT_TRUE(sectionBreakBefore(u"toc"_s, contents));
    EXPECT_EQ(shape(), u"plan(mainBody(coverPage(body),topic(title,body),legalPage(body),toc(body)))"_s);

    // The section breaks stay inside the plan's markup through a saved document.
    platform::wordproc::DocxReader reader;
    const auto read = reader.read(platform::wordproc::DocxWriter::package(*document));
    ASSERT_TRUE(read) << reader.error().toStdString();
    *document = *read;
    // The breaks before the legal page and the contents are kept as blocks inside the section, so
    // two break paragraphs still leave a section count of one.
    EXPECT_EQ(document->sections().size(), 1);
    EXPECT_EQ(shape(), u"plan(mainBody(coverPage(body),topic(title,body),legalPage(body),toc(body)))"_s);
    // The ids from before the save still find their elements, so the saved markup carries them
    // along with the ranges.
    EXPECT_FALSE(sectionBreakBefore(u"coverPage"_s, alone));
    EXPECT_TRUE(sectionBreakBefore(u"legalPage"_s, later));
    EXPECT_TRUE(sectionBreakBefore(u"toc"_s, contents));
}

// Starts with two top-level topics and a child under the first, then inserts between them. The
// resulting top-level order is one, second, two, although two was added before second.
TEST_F(MarkupItems, PlacementByOrderAndParentFollowsTheElementTree)
{
    const QString one = add(u"WxnTopic"_s);
    const QString child = add(u"WxnTopic"_s, one);
    const QString two = add(u"WxnTopic"_s);
    // Order 2 at the top goes before the second item of the main body, after the first one's children.
    const QString second = add(u"WxnTopic"_s, QString(), 2);
    // A parent key that names no topic makes no element.
    const QString lost = add(u"WxnTopic"_s, u"Gone"_s, 1);
    EXPECT_EQ(lost.size(), 32);
    EXPECT_FALSE(collection->Item(lost));

    // From here lookups must fill an AttachedItem; with a TopicItem the cast in row would fail and
    // every answer would be "none".
    rows = true;
    const auto row = [this](const QString& key) {
        const auto item = std::dynamic_pointer_cast<AttachedItem>(collection->Item(key));
        return item ? u"%1/%2/%3"_s.arg(item->ParentID().toString()).arg(item->Order()).arg(item->TypeID()) : u"none"_s;
    };
    // The string reads parent/order/type, and a top-level item has an empty parent, hence the
    // leading slash. Order is one-based and restarts under each parent, so the child also has
    // order 1.
    EXPECT_EQ(row(one), u"/1/12"_s);
    EXPECT_EQ(row(child), one + u"/1/12"_s);
    EXPECT_EQ(row(second), u"/2/12"_s);
    EXPECT_EQ(row(two), u"/3/12"_s);
    EXPECT_EQ(collection->GetOutlineLevel(u"topic"_s, child, QString()), 2);
}

// The appendix table is added before the main-body table, yet index 1 gives the latter, because
// the walk takes all of the first bound kind before the next. Indexes start at 1, and those
// outside the range give no item.
TEST_F(MarkupItems, CountAndIndexWalkTheKindsInTurn)
{
    bind(u"table,appdxTable"_s);
    const QString appendix = add(u"appendix"_s);
    const QString appendixTable = add(u"appdxTable"_s, appendix);
    const QString table = add(u"table"_s);
    EXPECT_EQ(collection->Count(), 2);
    EXPECT_EQ(collection->ItemByIndex(1)->ID(), table);
    EXPECT_EQ(collection->ItemByIndex(2)->ID(), appendixTable);
    EXPECT_FALSE(collection->ItemByIndex(3));
    EXPECT_FALSE(collection->ItemByIndex(-1));

    // A kind the markup does not know ends the walk.
    bind(u"table,WxnItem"_s);
    // The unknown kind brings the whole count to 0, while lookup by index still reaches items of
    // the kinds listed before it.
    EXPECT_EQ(collection->Count(), 0);
    EXPECT_EQ(collection->ItemByIndex(1)->ID(), table);
    EXPECT_FALSE(collection->ItemByIndex(2));
}

// Lookup is looser than removal: a topic also answers to the chart kind, but not to appdxTable.
// Passing true as the third ItemExists argument demands the exact element name.
TEST_F(MarkupItems, LookupsAndRemovalKeepToTheirKind)
{
    const QString topic = add(u"WxnTopic"_s);
    EXPECT_TRUE(collection->Item(topic, u"chart"_s));
    EXPECT_FALSE(collection->Item(topic, u"appdxTable"_s));
    EXPECT_TRUE(collection->Execute(u"ItemExists"_s, QVariantList{topic, u"chart"_s}).toBool());
    EXPECT_FALSE(collection->Execute(u"ItemExists"_s, QVariantList{topic, u"chart"_s, true}).toBool());
    EXPECT_TRUE(collection->Execute(u"ItemExists"_s, QVariantList{topic, u"topic"_s, true}).toBool());
    // Keys are compared as they stand, never read as part of a query.
    EXPECT_FALSE(collection->Item(u"x' or '1'='1"_s));
    EXPECT_FALSE(collection->Item(u"*"_s));

    bind(u"WxnChart"_s);
    // Although Item finds the topic under the chart binding, RemoveItem leaves it alone; it goes
    // only once the collection is bound to its own kind.
    collection->RemoveItem(topic);
    EXPECT_TRUE(collection->Item(topic));
    bind(u"WxnTopic"_s);
    collection->RemoveItem(topic);
    EXPECT_FALSE(collection->Item(topic));
}

// Font sizes arrive as text or number and are kept as whole-number text, rounded to the nearest:
// 7.6 becomes "8" and 10.2 becomes "10". Setting a value returns an invalid QVariant, just as an
// unknown command does, so the return value does not tell them apart.
TEST_F(MarkupItems, ExecuteKeepsTheTableSettings)
{
    EXPECT_FALSE(collection->Execute(u"DefaultTableStyle"_s, QVariantList{u"Table List 6"_s}).isValid());
    collection->Execute(u"appdxfontsize"_s, QVariantList{u"7.6"_s});
    collection->Execute(u"TableFontSize"_s, QVariantList{10.2});
    EXPECT_EQ(collection->defaultTableStyle(), u"Table List 6"_s);
    EXPECT_EQ(collection->appendixFontSize(), u"8"_s);
    EXPECT_EQ(collection->tableFontSize(), u"10"_s);
    EXPECT_FALSE(collection->Execute(u"Other"_s, QVariantList{1}).isValid());
}

TEST_F(MarkupItems, SaveFindsAppendixTablesByTheAppendixKeyAndWritesNoTitleIntoUntitledKinds)
{
    bind(u"table,appdxTable"_s);
    const QString appendix = add(u"appendix"_s);
    // The element's key is the appendix id, a dot and the table's own key. The Save below passes
    // just "T1"; with the basename "appendix" it reaches this element.
    collection->AddNew(QString(appendix + u".T1"_s), u"appdxTable"_s, appendix);
    const QString cover = add(u"WxnCover"_s);

    auto table = std::make_shared<TopicItem>();
    table->setBasename(u"appendix"_s);
    table->setTitle(u"Never shown"_s);
    table->setBody(u"<table><tr><td>Sales</td></tr></table>"_s);
    collection->Save(u"T1"_s, table);
    const auto read = collection->Item(QString(appendix + u".T1"_s));
    ASSERT_TRUE(read);
    // A table without title takes the text of its first cell.
    EXPECT_EQ(read->Title(), u"Sales"_s);

    // An item of no known kind is found by its key alone.
    auto page = std::make_shared<TopicItem>();
    page->setBasename(u"planstringitem"_s);
    page->setTitle(u"Not written"_s);
    page->setBody(u"<p>Harbour Street Bakery</p>"_s);
    collection->Save(cover, page);
    // The main body comes before the appendix even though the appendix was added first.
    EXPECT_EQ(shape(), u"plan(mainBody(coverPage(body)),appendix(appdxTable(body)))"_s);
    EXPECT_FALSE(texts().contains(u"Never shown"_s));
    EXPECT_FALSE(texts().contains(u"Not written"_s));
    EXPECT_TRUE(texts().contains(u"Harbour Street Bakery"_s));
    // Saving a key without element changes nothing.
    const QStringList before = texts();
    collection->Save(u"Gone"_s, page);
    EXPECT_EQ(texts(), before);
}

// An empty style name or an unknown key must leave the styles as they were. Styles are given by
// name but stored by id, so "Heading 2" is read back as "Heading2"; in the comma-separated list,
// the names after it do not displace it.
TEST_F(MarkupItems, ApplyStyleStylesTitleOrBody)
{
    const QString id = add(u"WxnTopic"_s);
    const auto styles = [this] {
        QStringList result;
        for (const Block& block : document->sections().first().blocks)
            result << block.paragraph.style;
        return result;
    };
    const QStringList before = styles();
    collection->ApplyStyle(id, u"WxnBody"_s, QString());
    collection->ApplyStyle(u"Gone"_s, u"WxnBody"_s, u"Heading 3"_s);
    EXPECT_EQ(styles(), before);

    collection->ApplyStyle(id, u"WxnTitle"_s, u"Heading 2,No Such Style,WysiwigHeading"_s);
    // A prefix without "title" in it styles the body.
    collection->ApplyStyle(id, u"WxnATitl"_s, u"Heading 4"_s);
    EXPECT_EQ(styles(), (QStringList{u"Heading2"_s, u"Heading4"_s}));
}

struct TableStyleCase
{
    const char* label;
    // Empty means that no default is set, so the collection's own default applies.
    QString defaultStyle;
    QString keyword;
    QString expected;
};

class TableStyleKeywords : public MarkupItems, public testing::WithParamInterface<TableStyleCase>
{
};

TEST_P(TableStyleKeywords, NameTheTableStyle)
{
    const TableStyleCase& c = GetParam();
    platform::wordproc::Style appendixStyle;
    appendixStyle.id = u"TableAppdxList6"_s;
    appendixStyle.name = u"Table Appdx List 6"_s;
    appendixStyle.type = platform::wordproc::Style::Type::Table;
    // The appendix form "Table Appdx List 6" is registered up front, so that the document has a
    // style for the keyword to resolve to.
    document->setStyle(appendixStyle);
    bind(u"WxnTable"_s);
    // Has to come after bind, since a new collection would not carry this setting.
    if (!c.defaultStyle.isEmpty())
        collection->Execute(u"DefaultTableStyle"_s, QVariantList{c.defaultStyle});
    auto table = std::make_shared<TopicItem>();
    table->setBasename(u"table"_s);
    table->setBody(u"<table><tr><td>1</td></tr></table>"_s);
    const QString id = add(u"WxnTable"_s);
    // A new table element holds just placeholder text. Saving the HTML body first puts a real
    // table block there for ApplyStyle to style.
    collection->Save(id, table);
    collection->ApplyStyle(id, u"WxnBody"_s, c.keyword);
    // The block stores a style reference, which is looked up to compare names. A failed lookup
    // gives an empty name, so the case fails with a message instead of dereferencing null.
    const auto* style = document->style(document->sections().first().blocks.first().table.style);
    EXPECT_EQ(style ? style->name : QString(), c.expected);
}

// The keyword is matched without regard to case, and with no default set it yields "Table Classic
// 1". The appendix keyword derives its name from the default: "Table List 6" becomes "Table Appdx
// List 6".
INSTANTIATE_TEST_SUITE_P(
    MovingCollectionWordDocXML,
    TableStyleKeywords,
    testing::Values(TableStyleCase{"DefaultFilledIn", QString(), u"DefaultTableStyle"_s, u"Table Classic 1"_s},
                    TableStyleCase{"Default", u"Table List 6"_s, u"defaulttablestyle"_s, u"Table List 6"_s},
                    TableStyleCase{
                        "AppendixForm", u"Table List 6"_s, u"DefaultTableAppdxStyle"_s, u"Table Appdx List 6"_s}),
    [](const testing::TestParamInfo<TableStyleCase>& info) { return std::string(info.param.label); });

// The flag given to PlanDocumentTemplate decides the storage mode, false for bookmarks and true
// for markup, and the mode is still recognised after a save and reload.
TEST_F(MarkupItems, ThePlanTemplatesDecideTheFormAndTheMarkupOneTakesItsFirstItemInPlace)
{
    platform::wordproc::DocxReader reader;
    const auto bookmarks = reader.read(platform::wordproc::DocxWriter::package(PlanDocumentTemplate(false)));
    ASSERT_TRUE(bookmarks);
    EXPECT_EQ(WordDocHelper::GetDocumentStorageMode(*bookmarks, WordDocHelper::PlanNamespace()), u"bookmarks"_s);
    const auto markup = reader.read(platform::wordproc::DocxWriter::package(PlanDocumentTemplate(true)));
    ASSERT_TRUE(markup);
    EXPECT_EQ(WordDocHelper::GetDocumentStorageMode(*markup, WordDocHelper::PlanNamespace()), u"xmlmarkup"_s);
    EXPECT_TRUE(markup->style(u"WXNBody2"_s));
    EXPECT_TRUE(markup->style(u"Table Appdx Classic 1"_s));

    document = std::make_shared<WordDocument>(*markup);
    bind(u"WxnTopic"_s);
    add(u"WxnTopic"_s);
    EXPECT_EQ(shape(), u"plan(mainBody(topic(title,body)))"_s);
    // Exactly two blocks means that the first topic leaves no empty template paragraph before or
    // after it.
    EXPECT_EQ(texts(), (QStringList{u"Title"_s, u"Item body here"_s}));
}

} // namespace
