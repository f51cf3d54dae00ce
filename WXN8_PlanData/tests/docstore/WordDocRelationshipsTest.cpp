/*
 * Checks how the items of a plan held in a Word document become relationship rows with an id,
 * parent, order, level, type and title. The items are stored in two forms: as bookmarks over
 * blocks, read by WordDocParentChild, and as nested markup elements, read by
 * WordDocXMLParentChild. A test builds or changes a document, gives it to a relationship object
 * through Init, then compares the rows that Serialize writes. The object and the test share one
 * document, so the test can also look straight at the bookmarks, markup and styles a call left
 * behind. Other tests restore lost bookmarks, or write the document to disk and expect the same
 * rows from a fresh object.
 */
#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"
#include "WXN8_PlanData/docstore/MovingCollectionWordDocXML.h"
#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"
#include "WXN8_PlanData/docstore/PlanMarkupTree.h"
#include "WXN8_PlanData/docstore/WordDocBookmarkRepair.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/docstore/WordDocParentChild.h"
#include "WXN8_PlanData/docstore/WordDocXMLParentChild.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "WXN8_PlanData/plan/Helper.h"

#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>

#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::wordproc::Block;
using platform::wordproc::Paragraph;
using platform::wordproc::Run;
using platform::wordproc::WordDocument;

namespace {

/** Each row of relationships text as "id parentid order level type title". */
QStringList rowsOf(const QString& text)
{
    // An empty attribute still takes its place in the joined row, so a top-level item shows two
    // spaces after its id: id "A", no parent, order 1 and level 1 read "A  1 1 ...". A missing
    // attribute looks the same as an empty one here.
    QStringList rows;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"parentchild") {
            const auto a = xml.attributes();
            rows << QStringList{a.value(u"id"_s).toString(),
                                a.value(u"parentid"_s).toString(),
                                a.value(u"order"_s).toString(),
                                a.value(u"level"_s).toString(),
                                a.value(u"type"_s).toString(),
                                a.value(u"title"_s).toString()}
                        .join(u' ');
        }
    }
    // The loop also ends when the reader meets malformed XML, which would quietly give a shorter
    // list. This check turns that into a test failure.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

/** The document written to a file and read back from it. */
std::shared_ptr<WordDocument> throughAFile(const WordDocument& document)
{
    // The folder deletes itself and its content when it goes out of scope. It is declared before
    // both files, so it is destroyed after them, once they are closed.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"plan.docx"_s);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(platform::wordproc::DocxWriter::package(document));
    // Closing writes out what is still buffered; without it the second QFile could read a file
    // that is cut short.
    out.close();
    QFile in(path);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    platform::wordproc::DocxReader reader;
    const auto read = reader.read(in.readAll());
    EXPECT_TRUE(read) << reader.error().toStdString();
    // A failed read is recorded as a test failure but does not stop the test, so an empty document
    // stands in and the caller gets a usable pointer.
    return std::make_shared<WordDocument>(read.value_or(WordDocument()));
}

Paragraph paragraph(const QString& text, const QString& style = QString())
{
    Paragraph result;
    result.style = style;
    result.runs << Run::plain(text);
    return result;
}

/** Appends a topic in bookmark form: a heading of the level and a body paragraph. */
void topic(WordDocument& document, const QString& key, const QString& title, int level)
{
    // The block count before appending is the index the heading will get. With two topics there
    // are blocks 0 to 3, so the third topic's heading is 4 and its body 5. Bookmark ranges include
    // their last block, so the topic bookmark runs from 4 to 5. The call to last() needs a
    // document that has a section.
    const int first = int(document.sections().last().blocks.size());
    document.appendParagraph(paragraph(title, u"Heading"_s + QString::number(level)));
    document.appendParagraph(paragraph(title.toLower()));
    const int section = int(document.sections().size()) - 1;
    document.addBookmark(u"WxnTitle"_s + key, section, first, first);
    document.addBookmark(u"WxnBody"_s + key, section, first + 1, first + 1);
    document.addBookmark(u"WxnTopic"_s + key, section, first, first + 1);
}

/** Appends an untitled table in bookmark form whose first cell holds the text. */
void table(WordDocument& document, const QString& prefix, const QString& key, const QString& cell)
{
    platform::wordproc::Table grid;
    grid.rows << platform::wordproc::TableRow{{platform::wordproc::TableCell{{paragraph(cell)}, 1, 1, {}}}, false};
    document.appendTable(grid);
    // The index is taken after the append, hence the minus one. With no title block, the body
    // bookmark and the item bookmark cover the same single block.
    const int at = int(document.sections().last().blocks.size()) - 1;
    const int section = int(document.sections().size()) - 1;
    // The body bookmark of an appendix table has a prefix of its own, WxnABody. Tests that look up
    // such a body must use that name.
    document.addBookmark(prefix == u"WxnAppdx"_s ? u"WxnABody"_s + key : u"WxnBody"_s + key, section, at, at);
    document.addBookmark(prefix + key, section, at, at);
}

// The id of the appendix row when the document has no appendix page of its own. Tables below it
// carry it as a prefix: table X becomes this id, a dot and "X".
const QString kRoot = WordDocParentChild::RootID();

TEST(WordDocParentChild, AnEmptyDocumentGivesTheWrapperAlone)
{
    WordDocParentChild relationships;
    relationships.Init(nullptr, std::make_shared<WordDocument>(), QString());
    // The comparison is exact, so the tab and the carriage return with line feed belong to the
    // expected format. A document without items still gets the wrapper element.
    EXPECT_EQ(relationships.Serialize(), u"\t<relationships>\r\n\t</relationships>"_s);
}

// Order counts the items under one parent, starting at 1. Alpha 1 and Alpha 2 are 1 and 2 under A,
// while Beta is 2 at the top level because only Alpha stands before it there. The two tables after
// Beta start again at 1 under B.
TEST(WordDocParentChild, RowsComeFromHeadingLevelsAndTheItemsAfterATopic)
{
    auto document = std::make_shared<WordDocument>();
    topic(*document, u"A"_s, u"Alpha \"one\""_s, 1);
    topic(*document, u"A1"_s, u"Alpha 1"_s, 2);
    topic(*document, u"A2"_s, u"Alpha 2"_s, 2);
    topic(*document, u"B"_s, u"Beta"_s, 1);
    table(*document, u"WxnTable"_s, u"T"_s, u"Sales"_s);
    // An untitled table takes its title from its first cell, as "Sales" above. This cell is empty,
    // so the row falls back to the title "Table".
    table(*document, u"WxnTable"_s, u"U"_s, QString());
    topic(*document, u"C"_s, u"Gamma"_s, 1);
    topic(*document, u"C3"_s, u"Deep"_s, 3);
    // A topic without its title bookmark keeps the level of the one before.
    document->appendParagraph(paragraph(u"no title"_s));
    const int last = int(document->sections()[0].blocks.size()) - 1;
    // The body and topic bookmarks share the one block there is. D therefore follows Deep at level
    // 3 and becomes the second child of C, with the fallback title "Topic".
    document->addBookmark(u"WxnBodyD"_s, 0, last, last);
    document->addBookmark(u"WxnTopicD"_s, 0, last, last);
    // No appendix page is bookmarked, so the rows gain an appendix entry of their own. It is
    // fourth at the top level, after A, B and C, and the two tables are 1 and 2 below it.
    table(*document, u"WxnAppdx"_s, u"X"_s, u"Costs"_s);
    table(*document, u"WxnAppdx"_s, u"Y"_s, u"Staff"_s);
    // Bookmarks of other programs are no rows.
    document->addBookmark(u"_GoBack"_s, 0, 0, 0);

    WordDocParentChild relationships;
    relationships.Init(nullptr, document, QString());
    // arg() replaces every %1 in a string, so one call fills in both the id prefix and the parent
    // id of an appendix table.
    EXPECT_EQ(rowsOf(relationships.Serialize()),
              (QStringList{u"A  1 1 topic Alpha \"one\""_s,
                           u"A1 A 1 2 topic Alpha 1"_s,
                           u"A2 A 2 2 topic Alpha 2"_s,
                           u"B  2 1 topic Beta"_s,
                           u"T B 1 2 table Sales"_s,
                           u"U B 2 2 table Table"_s,
                           u"C  3 1 topic Gamma"_s,
                           // Two levels down: the item met just before is the parent.
                           u"C3 C 1 3 topic Deep"_s,
                           u"D C 2 3 topic Topic"_s,
                           u"%1  4 1 appendix Appendix"_s.arg(kRoot),
                           u"%1.X %1 1 2 table Costs"_s.arg(kRoot),
                           u"%1.Y %1 2 2 table Staff"_s.arg(kRoot)}));
}

/** Appends a titled chart picture's place: its title line in the style of the level, and an empty body. */
void titledItem(WordDocument& document, const QString& prefix, const QString& key, int level)
{
    // The index comes from the last section, while the bookmarks below name section 0, so the
    // document must have a single section.
    const int first = int(document.sections().last().blocks.size());
    document.appendParagraph(paragraph(key, u"wxntableorchartheading"_s + QString::number(level)));
    document.appendParagraph(paragraph(QString()));
    document.addBookmark(u"WxnTitle"_s + key, 0, first, first);
    document.addBookmark(u"WxnBody"_s + key, 0, first + 1, first + 1);
    // An empty prefix leaves the item with only its title and body bookmarks, which is the state
    // the repair test starts from for its organisation chart.
    if (!prefix.isEmpty())
        document.addBookmark(prefix + key, 0, first, first + 1);
}

// A table or chart stands at the level its title's style names, under the last topic one level up, whatever comes
// just before it; the contents list is a row of its own.
TEST(WordDocParentChild, ATableOrChartStandsAtItsTitlesLevelAndTheContentsListIsARow)
{
    auto document = std::make_shared<WordDocument>();
    document->appendParagraph(paragraph(u"1.0 Alpha . . . 1"_s));
    // The contents list takes order 1 at the top level, which is why Alpha is 2 in the expected
    // rows.
    document->addBookmark(WordDocParentChild::ContentsPrefix() + u"K"_s, 0, 0, 0);
    topic(*document, u"A"_s, u"Alpha"_s, 1);
    topic(*document, u"A1"_s, u"Alpha 1"_s, 2);
    titledItem(*document, u"WxnTable"_s, u"T"_s, 3);
    // The chart follows a level 3 table, but its title style says level 2, so its parent is A and
    // not A1. It counts as A's second child after A1, which makes Alpha 2 the third.
    titledItem(*document, u"WxnChart"_s, u"C"_s, 2);
    topic(*document, u"A2"_s, u"Alpha 2"_s, 2);

    WordDocParentChild relationships;
    relationships.Init(nullptr, document, QString());
    EXPECT_EQ(rowsOf(relationships.Serialize()),
              (QStringList{u"K  1 1 toc Table of Contents"_s,
                           u"A  2 1 topic Alpha"_s,
                           u"A1 A 1 2 topic Alpha 1"_s,
                           u"T A1 1 3 table T"_s,
                           u"C A 2 2 chart C"_s,
                           u"A2 A 3 2 topic Alpha 2"_s}));
}

// Item bookmarks another word processor dropped or moved are put back: from the title and body bookmarks (a topic by
// its heading, an organisation chart by the kind the plan's part lists), from the heading before a body that lost
// its title bookmark too, and over the title of an item whose bookmark starts at its body.
TEST(WordDocBookmarkRepair, PutsBackTheItemBookmarksOfTitlesAndBodies)
{
    WordDocument document;
    topic(document, u"A"_s, u"Alpha"_s, 1);
    topic(document, u"B"_s, u"Beta"_s, 2);
    titledItem(document, QString(), u"O"_s, 2);
    topic(document, u"E"_s, u"Epsilon"_s, 2);
    topic(document, u"F"_s, u"Phi"_s, 2);
    // The document as it comes back: the same text, some bookmarks gone.
    const auto dropped = [&document](const QStringList& names) {
        // Text and styles are copied whole and only the bookmarks are filtered. The copy's own
        // styles are cleared first, so that it ends with those of the original and no others.
        WordDocument copy;
        copy.sections() = document.sections();
        copy.clearStyles();
        for (const auto& style : document.styles())
            copy.setStyle(style);
        for (const auto& mark : document.bookmarks()) {
            if (!names.contains(mark.name))
                copy.addBookmark(mark.name, mark.section, mark.first, mark.last);
        }
        return copy;
    };
    const auto bodyOfF = document.bookmark(u"WxnBodyF"_s);
    WordDocument received = dropped({u"WxnTopicB"_s, u"WxnTopicE"_s, u"WxnTitleE"_s, u"WxnTopicF"_s});
    // The blocks are A 0-1, B 2-3, O 4-5, E 6-7 and F 8-9. F's item bookmark now covers block 9
    // alone, leaving its title outside, and the repair has to bring its start back to 8.
    received.addBookmark(u"WxnTopicF"_s, bodyOfF->section, bodyOfF->first, bodyOfF->last);

    // The title and body bookmarks of O do not tell what kind of item it is, so the kind is passed
    // in by key.
    WordDocBookmarkRepair::repair(received, {{u"O"_s, u"WxnOrgCh"_s}});
    for (const QString& name : {u"WxnTopicB"_s, u"WxnOrgChO"_s, u"WxnTitleE"_s, u"WxnTopicE"_s, u"WxnTopicF"_s}) {
        const auto repaired = received.bookmark(name);
        // The original never had an item bookmark for O, so the repaired one is measured against
        // the title bookmark, where the item has to start.
        const auto original = document.bookmark(name == u"WxnOrgChO"_s ? u"WxnTitleO"_s : name);
        // This stops the test before the next line uses a bookmark that was not found.
        ASSERT_TRUE(repaired) << name.toStdString();
        EXPECT_EQ(repaired->first, original->first) << name.toStdString();
    }
    EXPECT_EQ(received.bookmark(u"WxnOrgChO"_s)->last, document.bookmark(u"WxnBodyO"_s)->last);
    EXPECT_EQ(WordDocBookmarkRepair::itemKinds(received).value(u"O"_s), u"WxnOrgCh"_s);
}

// Topics are numbered as numbered headings read (a skipped level counts 0); appendix tables hang under the
// document's own appendix page.
TEST(WordDocParentChild, TopicsAreNumberedAndAppendixTablesHangUnderTheAppendixPage)
{
    auto document = std::make_shared<WordDocument>();
    topic(*document, u"A"_s, u"Alpha"_s, 1);
    topic(*document, u"A1"_s, u"Alpha 1"_s, 2);
    topic(*document, u"A2"_s, u"Alpha 2"_s, 2);
    topic(*document, u"B"_s, u"Beta"_s, 1);
    topic(*document, u"B1"_s, u"Deep"_s, 3);
    document->appendParagraph(paragraph(u"Appendices"_s));
    const int page = int(document->sections()[0].blocks.size()) - 1;
    // The title and the appendix bookmark share one paragraph. With this page present, its key P
    // takes the place of the root id: the appendix row is P, titled with the paragraph's text, and
    // the table below becomes P.X.
    document->addBookmark(u"WxnTitleP"_s, 0, page, page);
    document->addBookmark(u"appendixP"_s, 0, page, page);
    table(*document, u"WxnAppdx"_s, u"X"_s, u"Costs"_s);

    WordDocParentChild relationships;
    relationships.Init(nullptr, document, QString());
    // Read here directly because rowsOf leaves the outline number out. The list also fixes the
    // order of the rows.
    QStringList numbers;
    QXmlStreamReader xml(relationships.Serialize());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"parentchild")
            numbers << xml.attributes().value(u"id"_s).toString() + u'=' +
                           xml.attributes().value(u"outlinenumber"_s).toString();
    }
    // A top-level number ends in ".0" and its children replace the zero: 1.0, then 1.1 and 1.2. B1
    // at level 3 straight under 2.0 becomes 2.0.1. The appendix and its table have no number.
    EXPECT_EQ(numbers,
              (QStringList{u"A=1.0"_s, u"A1=1.1"_s, u"A2=1.2"_s, u"B=2.0"_s, u"B1=2.0.1"_s, u"P="_s, u"P.X="_s}));
    EXPECT_TRUE(rowsOf(relationships.Serialize()).contains(u"P.X P 1 2 table Costs"_s));
    EXPECT_TRUE(rowsOf(relationships.Serialize()).contains(u"P  3 1 appendix Appendices"_s))
        << rowsOf(relationships.Serialize()).join(u'|').toStdString();
}

/** A bookmark document placed through the relationship object, styled by a template's names. */
class BookmarkRelationships : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::wordproc::Style heading = *document->style(u"Heading1"_s);
        heading.id = u"Titre1"_s;
        heading.name = u"Titre 1"_s;
        document->setStyle(heading);
        // The copy is made after the renamed style was added, so both the document and the
        // template know Titre1.
        auto styles = std::make_shared<WordDocument>(*document);
        styles->appendParagraph(paragraph(u"Section"_s));
        styles->appendParagraph(paragraph(u"Heading 1"_s, u"Titre1"_s));
        styles->addBookmark(u"WxnLoc_Section"_s, 0, 0, 0);
        // A WxnLoc_ bookmark ties a style name, with underscores for its spaces, to a paragraph,
        // and that paragraph's style is the one used. "Heading 1" thus leads to Titre1, and so
        // does "Table List 6" below, since it marks the same paragraph.
        styles->addBookmark(u"WxnLoc_Heading_1"_s, 0, 1, 1);
        styles->addBookmark(u"WxnLoc_Table_List_6"_s, 0, 1, 1);
        relationships.Init(nullptr, document, QString());
        relationships.setAttachedTemplate(styles);
    }

    QString place(NodeTypeEnum type, const QString& parent = QString(), const QVariant& order = QString())
    {
        // SetRelationship can change the parent it is given, as the "cancelapplystyle" case shows,
        // so it gets a local variable. Whatever it writes there is dropped.
        QVariant parentKey = parent;
        const QString key = WXN8_PlanData::Helper::NewItemID();
        relationships.SetRelationship(type, key, parentKey, order);
        return key;
    }

    QString titleStyle(const QString& key) const
    {
        const auto mark = document->bookmark(u"WxnTitle"_s + key);
        // "none" means the item has no title bookmark at all, while an empty string means the
        // title is there but unstyled.
        return mark ? document->sections()[mark->section].blocks[mark->first].paragraph.style : u"none"_s;
    }

    // Shared with the relationship object through Init, so titleStyle sees what a placement did
    // without asking that object.
    std::shared_ptr<WordDocument> document = std::make_shared<WordDocument>();
    WordDocParentChild relationships;
};

TEST_F(BookmarkRelationships, SetRelationshipPlacesAndStylesAsTheCallerAsks)
{
    // This word in place of a parent asks for placement without styles. It is used up by the call:
    // the variable comes back empty and the item stands at the top level, unstyled although an
    // order was given.
    QVariant cancel = u"cancelapplystyle"_s;
    const QString plain = WXN8_PlanData::Helper::NewItemID();
    relationships.SetRelationship(nodeTopic, plain, cancel, u"1"_s);
    EXPECT_EQ(cancel.toString(), QString());
    EXPECT_EQ(titleStyle(plain), QString());

    const QString first = place(nodeTopic);
    EXPECT_EQ(titleStyle(first), QString());
    // Passing an order is what brings the styles; the item before was placed without one and
    // stayed unstyled.
    const QString ordered = place(nodeTopic, QString(), 1);
    // The template names the first heading "Titre 1".
    EXPECT_EQ(titleStyle(ordered), u"Titre1"_s);
    // An order beyond the number of siblings puts the item last. The template names no
    // second-level heading, so the child keeps the usual Heading2.
    const QString child = place(nodeTopic, ordered, 999999);
    EXPECT_EQ(titleStyle(child), u"Heading2"_s);

    // An item already there only takes its styles.
    const qsizetype blocks = document->sections().first().blocks.size();
    QVariant none;
    relationships.SetRelationship(nodeTopic, first, none, 1);
    EXPECT_EQ(document->sections().first().blocks.size(), blocks);
    EXPECT_EQ(titleStyle(first), u"Titre1"_s);

    // The four are plain, first, ordered and child; the repeated call for first added no row.
    EXPECT_EQ(rowsOf(relationships.Serialize()).size(), 4);
    EXPECT_EQ(relationships.Count(), 4);
    EXPECT_EQ(relationships.Item(child)->ParentID().toString(), ordered);
}

TEST_F(BookmarkRelationships, DeserializeTakesTheTableStyleAndPlacesRows)
{
    relationships.Deserialize(u"<tablestyle fontsize=\"8\">Table List 6</tablestyle>"_s);
    // The style is looked up through the template's mark for "Table List 6", and the answer is the
    // display name "Titre 1", not the id "Titre1".
    EXPECT_EQ(relationships.movingCollection()->defaultTableStyle(), u"Titre 1"_s);
    // Body styles are numbered one below the level here: level 3 gives WXNBody2.
    EXPECT_EQ(relationships.GetStyleName(u"WxnTopic"_s, u"WxnBody"_s, 3), u"WXNBody2"_s);
    EXPECT_EQ(relationships.GetStyleName(u"WxnAppdx"_s, u"WxnABody"_s, 1), u"defaulttablestyle"_s);
    EXPECT_EQ(relationships.GetStyleName(u"WxnCover"_s, u"WxnBody"_s, 1), QString());

    // P1 comes before P2, which names it as parent. The rows carry no level; P2 gets level 2 from
    // its place below P1.
    relationships.Deserialize(u"<relationships>"
                              "<parentchild id=\"P1\" type=\"topic\" parentid=\"\" order=\"1\"/>"
                              "<parentchild id=\"P2\" type=\"topic\" parentid=\"P1\" order=\"1\"/>"
                              "</relationships>"_s);
    const QStringList rows = rowsOf(relationships.Serialize());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.at(0).startsWith(u"P1  1 1"_s));
    EXPECT_TRUE(rows.at(1).startsWith(u"P2 P1 1 2"_s));
    EXPECT_EQ(relationships.Deserialize(u"no xml"_s), dxmlFailed);
}

TEST_F(BookmarkRelationships, AnAppendixTableIsPlacedUnderTheAppendixAndStyledAsATable)
{
    // The template has no mark for this name, so the table ends up with the built-in style's id,
    // which is the name without spaces: TableSimple1.
    relationships.Deserialize(u"<tablestyle>Table Simple 1</tablestyle>"_s);
    const QString topicKey = place(nodeTopic, QString(), 1);
    // The parent is the word "appendix" and not an id, because this document has no appendix page.
    // The rows show the table under the root id.
    const QString key = place(nodeTable, u"appendix"_s, 999999);
    auto table = std::make_shared<TopicItem>();
    table->setBasename(u"appendix"_s);
    table->setBody(u"<table><tr><td>Loan repayments</td><td>4,800</td></tr></table>"_s);
    // Saved as the table collection saves appendix tables: through a collection of untitled items.
    MovingCollectionWordDoc tables;
    tables.InitCollection(document, u"WxnAppdx"_s, QString(), table);
    tables.Save(key, table);
    QVariant parent = u"appendix"_s;
    // Formatting comes after Save, since only then does the body hold the table that takes the
    // style.
    relationships.SetFormatting(nodeTable, key, parent);

    const auto body = document->bookmark(u"WxnABody"_s + key);
    ASSERT_TRUE(body);
    EXPECT_EQ(document->sections()[body->section].blocks[body->first].table.style, u"TableSimple1"_s);
    EXPECT_EQ(rowsOf(relationships.Serialize()),
              (QStringList{topicKey + u"  1 1 topic Untitled"_s,
                           kRoot + u"  2 1 appendix Appendix"_s,
                           kRoot + u'.' + key + u' ' + kRoot + u" 1 2 table Loan repayments"_s}));
}

TEST_F(BookmarkRelationships, RowsSurviveAFileOnDisk)
{
    const QString a = place(nodeTopic, QString(), 1);
    place(nodeTopic, a, 999999);
    place(nodeTopic, a, 999999);
    place(nodeTopic, QString(), 999999);
    const QString before = relationships.Serialize();
    // Makes sure there are rows to compare; otherwise two empty wrappers would pass as equal.
    ASSERT_EQ(rowsOf(before).size(), 4);

    WordDocParentChild again;
    again.Init(nullptr, throughAFile(*document), QString());
    // The whole text is compared, so attributes that rowsOf leaves out, such as the outline
    // number, must survive too. A new object is used so that the rows can only come from the file.
    EXPECT_EQ(again.Serialize(), before);
}

/** A markup document placed through the relationship object. */
class MarkupRelationships : public testing::Test
{
protected:
    void SetUp() override { relationships.Init(nullptr, document); }

    // Unlike the bookmark fixture, the default order puts new items last. A caller that needs the
    // same id on every run passes its own.
    QString place(NodeTypeEnum type,
                  const QString& parent = QString(),
                  const QVariant& order = 999999,
                  const QString& id = QString())
    {
        QVariant parentKey = parent;
        const QString key = id.isEmpty() ? WXN8_PlanData::Helper::NewItemID() : id;
        relationships.SetRelationship(type, key, parentKey, order);
        return key;
    }

    /** Writes a title and a body through the relationship object's own collection. */
    void write(const QString& key, const QString& basename, const QString& title, const QString& body)
    {
        auto item = std::make_shared<TopicItem>();
        item->setBasename(basename);
        item->setTitle(title);
        item->setBody(body);
        relationships.movingCollection()->Save(key, item);
    }

    std::shared_ptr<WordDocument> document = std::make_shared<WordDocument>();
    WordDocXMLParentChild relationships;
};

TEST_F(MarkupRelationships, RowsFollowTheNestingOfTheElements)
{
    const QString cover = place(nodeCoverPage);
    const QString a = place(nodeTopic);
    const QString a1 = place(nodeTopic, a);
    const QString b = place(nodeTopic);
    const QString appendix = place(nodeAppendix);
    const QString t1 = place(nodeTable, appendix);
    const QString t2 = place(nodeTable, appendix);
    // The contents list is placed last but its row comes fourth, before the appendix, so the row
    // order is not simply the order of the calls.
    const QString contents = place(nodeTOC);
    write(a, u"topicitem"_s, u"Say \"hello\""_s, u"<p>a</p>"_s);
    write(a1, u"topicitem"_s, u"Child"_s, u"<p>a1</p>"_s);
    write(b, u"topicitem"_s, u"B"_s, u"<p>b</p>"_s);
    write(t1, u"table"_s, QString(), u"<table><tr><td>Sales</td></tr></table>"_s);

    // Double quotes in a title become single quotes in these rows, while the bookmark form keeps
    // them. The second table was never written, so it shows the fallback title "Table".
    EXPECT_EQ(rowsOf(relationships.Serialize()),
              (QStringList{cover + u"  1 1 coverpage Cover Page"_s,
                           a + u"  2 1 topic Say 'hello'"_s,
                           a1 + u' ' + a + u" 1 2 topic Child"_s,
                           b + u"  3 1 topic B"_s,
                           contents + u"  4 1 toc Table of Contents"_s,
                           appendix + u"  5 1 appendix Appendix"_s,
                           t1 + u' ' + appendix + u" 1 2 table Sales"_s,
                           t2 + u' ' + appendix + u" 2 2 table Table"_s}));
    EXPECT_EQ(relationships.GetNodeType(a1), nodeTopic);
    EXPECT_EQ(relationships.GetNodeType(u"Gone"_s), NodeTypeEnum(0));
    EXPECT_EQ(relationships.Count(), 8);
}

TEST_F(MarkupRelationships, ADocumentWithoutPlanGivesTheWrapperAlone)
{
    EXPECT_EQ(relationships.Serialize(), u"\t<relationships>\r\n\t</relationships>"_s);
}

TEST_F(MarkupRelationships, PlacingAnItemThatIsThereMovesItsElementWithItsContent)
{
    const QString a = place(nodeTopic);
    const QString b = place(nodeTopic);
    write(b, u"topicitem"_s, u"Moving"_s, u"<p>kept text</p>"_s);
    const QString child = place(nodeTopic, b);
    write(child, u"topicitem"_s, u"Comes along"_s, u"<p>child text</p>"_s);

    QVariant parent = a;
    // With order 1, b becomes the first child of a and goes from level 1 to 2. Its own child goes
    // along and drops from level 2 to 3 while keeping b as parent.
    relationships.SetRelationship(nodeTopic, b, parent, 1);
    const QStringList rows = rowsOf(relationships.Serialize());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(1), b + u' ' + a + u" 1 2 topic Moving"_s);
    EXPECT_EQ(rows.at(2), child + u' ' + b + u" 1 3 topic Comes along"_s);
    const PlanMarkupTree tree(*document, WordDocHelper::PlanNamespace());
    EXPECT_EQ(tree.blocks(tree.child(tree.find(u"topic"_s, b), u"body"_s)).first().paragraph.text(), u"kept text"_s);
    // Moved items are styled for their new depth.
    EXPECT_EQ(tree.blocks(tree.child(tree.find(u"topic"_s, b), u"title"_s)).first().paragraph.style, u"Heading2"_s);

    // An item cannot go into its own child.
    parent = child;
    // The request is ignored and the rows stay as they were; carrying it out would cut b and its
    // child loose from the plan.
    relationships.SetRelationship(nodeTopic, b, parent, 1);
    EXPECT_EQ(rowsOf(relationships.Serialize()), rows);
}

TEST_F(MarkupRelationships, WhileDisabledNewItemsAreAddedUnstyledAndNothingMoves)
{
    const QString a = place(nodeTopic);
    const QString b = place(nodeTopic);
    relationships.setDisableSetRelationship(true);
    EXPECT_TRUE(relationships.DisableSetRelationship());
    QVariant parent = a;
    // b already exists, so this call leaves it at the top level. The next item is new, so it is
    // still added under a, only without a title style.
    relationships.SetRelationship(nodeTopic, b, parent, 1);
    const QString c = place(nodeTopic, a);
    relationships.setDisableSetRelationship(false);

    const QStringList rows = rowsOf(relationships.Serialize());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.at(1).startsWith(c + u' ' + a));
    EXPECT_TRUE(rows.at(2).startsWith(b + u"  2 1"_s));
    const PlanMarkupTree tree(*document, WordDocHelper::PlanNamespace());
    EXPECT_EQ(tree.blocks(tree.child(tree.find(u"topic"_s, c), u"title"_s)).first().paragraph.style, QString());
}

TEST_F(MarkupRelationships, SetRelationship2PlacesItemObjects)
{
    const QString a = place(nodeTopic);
    const QString appendix = place(nodeAppendix);
    auto topicItem = std::make_shared<TopicItem>();
    topicItem->setID(u"T9"_s);
    std::shared_ptr<QObject> item = topicItem;
    // "plan" as the parent means the top level, and order 1 puts T9 ahead of a. The check keeps
    // the first four fields of the row: id, parent, order and level.
    relationships.SetRelationship2(item, u"plan"_s, 1);
    EXPECT_EQ(rowsOf(relationships.Serialize()).value(0).section(u' ', 0, 3), u"T9  1 1"_s);
    // Its own id as parent keeps it under its parent; without an order it goes last there.
    relationships.SetRelationship2(item, u"T9"_s);
    EXPECT_EQ(rowsOf(relationships.Serialize()).value(1).section(u' ', 0, 3), u"T9  2 1"_s);
    // Under an appendix the key is the appendix's id and the item's.
    auto tableItem = std::make_shared<WXN8_PlanData::TableItem>();
    tableItem->setID(u"Q1"_s);
    item = tableItem;
    relationships.SetRelationship2(item, appendix);
    // Row 3 follows a, T9 and the appendix. The item's id Q1 is joined to the appendix id with a
    // dot, as in the bookmark form.
    EXPECT_EQ(rowsOf(relationships.Serialize()).value(3).section(u' ', 0, 3),
              QString(appendix + u".Q1 "_s + appendix + u" 1 2"_s));

    // A table's element name depends on its parent: the id of an appendix element or the exact
    // word "appendix" gives appdxTable. The word is matched by case, so "Appendix" gives a plain
    // table.
    EXPECT_EQ(relationships.GetElementName(nodeTable, appendix), u"appdxTable"_s);
    EXPECT_EQ(relationships.GetElementName(nodeTable, a), u"table"_s);
    EXPECT_EQ(relationships.GetElementName(nodeTable, u"Appendix"_s), u"table"_s);
    EXPECT_EQ(relationships.GetElementName(nodeTable, u"appendix"_s), u"appdxTable"_s);
    EXPECT_EQ(relationships.GetStyleName(u"appdxTable"_s, u"WxnBody"_s, 0), u"defaulttableappdxstyle"_s);
    EXPECT_EQ(relationships.GetStyleName(u"orgChart"_s, u"WxnTitle"_s, 2), u"wxntableorchartheading2"_s);
}

TEST_F(MarkupRelationships, DeserializeTakesTheTableStyleThatAppendixTablesGetInTheirAppendixForm)
{
    relationships.Deserialize(u"<tablestyle fontsize=\"8.4\" appdxfontsize=\"7\">Table List 6</tablestyle>"_s);
    // No template is attached in this fixture, so the name is kept as given. The size 8.4 is kept
    // as the whole number 8, and appendix tables have a size of their own.
    EXPECT_EQ(relationships.movingCollection()->defaultTableStyle(), u"Table List 6"_s);
    EXPECT_EQ(relationships.movingCollection()->tableFontSize(), u"8"_s);
    EXPECT_EQ(relationships.movingCollection()->appendixFontSize(), u"7"_s);

    // A single row is accepted without the relationships wrapper.
    relationships.Deserialize(u"<parentchild id=\"R1\" type=\"appendix\" parentid=\"\" order=\"1\"/>"_s);
    const QString table = place(nodeTable, u"R1"_s);
    write(table, u"table"_s, QString(), u"<table><tr><td>Rent</td><td>1,200</td></tr></table>"_s);
    QVariant parent = u"appendix"_s;
    relationships.SetFormatting(nodeTable, table, parent);
    const PlanMarkupTree tree(*document, WordDocHelper::PlanNamespace());
    const auto blocks = tree.blocks(tree.child(tree.find(u"appdxTable"_s, table), u"body"_s));
    ASSERT_EQ(blocks.size(), 1);
    // The appendix form puts "Appdx" after "Table" and drops the spaces: "Table List 6" becomes
    // TableAppdxList6.
    EXPECT_EQ(blocks.first().table.style, u"TableAppdxList6"_s);
    EXPECT_EQ(rowsOf(relationships.Serialize()),
              (QStringList{u"R1  1 1 appendix Appendix"_s, table + u" R1 1 2 table Rent"_s}));
}

TEST_F(MarkupRelationships, AnElementWithoutIdGivesARowWithoutIdAndItsChildrenNoParent)
{
    *document = PlanDocumentTemplate(true);
    const QString a = place(nodeTopic);
    const QString child = place(nodeTopic, a);
    // The topic loses its id, as a document edited elsewhere may have it.
    PlanMarkupTree tree(*document, WordDocHelper::PlanNamespace());
    // This is a copy, so the change reaches the document only through setMarkups below.
    auto marks = document->markups();
    for (auto& mark : marks) {
        // The id is expected as the first attribute. value(0) gives an empty pair for an element
        // without attributes, so such elements are passed over.
        if (mark.element == u"topic"_s && mark.attributes.value(0).second == a)
            mark.attributes.clear();
    }
    document->setMarkups(marks);
    // The child has lost its parent id but is still at level 2, because the level comes from the
    // nesting of the elements and not from the ids.
    EXPECT_EQ(rowsOf(relationships.Serialize()),
              (QStringList{u"  1 1 topic Untitled"_s, child + u"  1 2 topic Untitled"_s}));
}

TEST_F(MarkupRelationships, RowsSurviveAFileOnDisk)
{
    // Fixed ids keep the document's items the same from run to run, which also holds for the
    // sample file written below.
    const QString a = place(nodeTopic, QString(), 999999, u"0D0D0D0D0D0D0D0D0D0D0D0D0D0D0D0D"_s);
    const QString b = place(nodeTopic, a, 999999, u"0E0E0E0E0E0E0E0E0E0E0E0E0E0E0E0E"_s);
    const QString chart = place(nodeChart, a, 999999, u"0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F"_s);
    const QString appendix = place(nodeAppendix, QString(), 999999, u"1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A"_s);
    const QString table = place(nodeTable, appendix, 999999, u"1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B"_s);
    write(a, u"topicitem"_s, u"Market Analysis"_s, u"<p>Families in the <b>harbour</b> district.</p>"_s);
    write(b, u"topicitem"_s, u"Target Customers"_s, u"<ul><li>Cafes</li><li>Offices</li></ul>"_s);
    write(chart, u"chartitem"_s, u"Sales by Month"_s, u"<p>Chart picture</p>"_s);
    write(table, u"table"_s, QString(), u"<table><tr><td>Start-up Costs</td><td>12,500</td></tr></table>"_s);
    const QString before = relationships.Serialize();
    ASSERT_EQ(rowsOf(before).size(), 5);

    // check_docstore_files.sh has LibreOffice read the document.
    if (const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES"); !samples.isEmpty())
        platform::wordproc::DocxWriter::save(*document, samples + u"/docstore-markup.docx"_s);
    WordDocXMLParentChild again;
    again.Init(nullptr, throughAFile(*document));
    EXPECT_EQ(again.Serialize(), before);
}

} // namespace
