/*
 * Writes documents with DocxWriter, reads them back with DocxReader and compares the two, then
 * checks how WordDocument keeps bookmarks and markup in step with edits to its blocks. The first
 * part builds on sampleDocument, whose block numbers the expected values rely on; where the file
 * format itself matters, ZipReader opens the package and the XML is searched directly. The second
 * part needs no package: tables of cases insert, remove or split blocks in small numbered
 * documents and compare the ranges afterwards as short strings. Block ranges include both ends and
 * count from 0 within their section.
 */
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace platform::wordproc;
using WordRun = platform::wordproc::Run;

namespace {

Paragraph styled(const QString& style, const QString& text)
{
    Paragraph paragraph;
    paragraph.style = style;
    paragraph.runs << WordRun::plain(text);
    return paragraph;
}

// The image is 40 by 20 pixels. One of the tests calls this again to compare with the bytes read
// back, so it has to yield the same bytes on each call. The format is named in save() because a
// buffer has no file name to take it from.
QByteArray pngBytes()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A plan-like document: a contents section, a body with headings, formats, a list, a table and a picture, and a
// landscape appendix, each section with its header and footer.
WordDocument sampleDocument()
{
    // The tests below count on these places. Section 0 has two contents paragraphs. Section 1 has
    // the heading at 0, the body text at 1, the list at 2 and 3, the second heading at 4, the
    // table at 5 and the picture at 6. Section 2 has the appendix heading at 0. A block added in
    // between shifts the bookmarks, the markup and the expected values of several tests.
    WordDocument document;
    Paragraph contents;
    // The contents field runs over two paragraphs: its begin and separate marks are in the first
    // and its end mark is in the second. A single Field run could not hold that, so the three
    // marks are runs of their own.
    WordRun begin;
    begin.kind = WordRun::Kind::FieldBegin;
    begin.text = QStringLiteral("TOC \\o \"1-5\" \\h");
    WordRun separate;
    separate.kind = WordRun::Kind::FieldSeparate;
    contents.runs << begin << separate << WordRun::plain(QStringLiteral("1 Summary"));
    Paragraph contentsEnd;
    WordRun end;
    end.kind = WordRun::Kind::FieldEnd;
    contentsEnd.runs << WordRun::plain(QStringLiteral("2 Market")) << end;
    document.appendParagraph(contents);
    document.appendParagraph(contentsEnd);
    document.lastSection().header << styled(QString(), QStringLiteral("Table of Contents"));

    // Calls to lastSection() and appendParagraph() act on the section opened last, so the header
    // above must be set before this break and the numbering after it.
    document.appendSectionBreak();
    document.lastSection().restartNumbering = true;
    document.appendParagraph(styled(QStringLiteral("Heading1"), QStringLiteral("1 Summary")));
    Paragraph body = styled(QStringLiteral("WXNBody"), QStringLiteral("Sales grow "));
    RunFormat bold;
    bold.bold = true;
    bold.size = 12;
    body.runs << WordRun::plain(QStringLiteral("fast & well"), bold);
    document.appendParagraph(body);
    // The list number returned counts from 1; a test below takes 1 off to find the list in
    // lists(). Both entries carry the same number, and this is what makes them one list.
    const int list = document.addList(true);
    for (const char* item : {"First step", "Second step"}) {
        Paragraph entry = styled(QStringLiteral("WXNBody"), QString::fromLatin1(item));
        entry.list = list;
        document.appendParagraph(entry);
    }
    // The numbers are the section, the first block and the last block: the heading and the body
    // text of section 1.
    document.addBookmark(QStringLiteral("wxntitle_1"), 1, 0, 1);
    const QString ns = QStringLiteral("urn:example:plan");
    // The topic covers blocks 0 to 3, and the title added next covers block 0 alone, so the title
    // lies inside the topic although both start at the same block. The last block named is the
    // second list entry, the last one appended so far.
    document.addMarkup(Markup{ns, QStringLiteral("topic"), {{QStringLiteral("id"), QStringLiteral("T1")}}, 1, 0, 3});
    document.addMarkup(Markup{ns, QStringLiteral("title"), {}, 1, 0, 0});
    Paragraph market = styled(QStringLiteral("Heading2"), QStringLiteral("1.1 Market"));
    market.keepWithNext = true;
    document.appendParagraph(market);

    // The grid is three columns wide and two rows high. The first row fills it with a cell over
    // two columns and a cell over two rows, so the second row has only two cells of its own; the
    // tall cell covers its third column.
    Table table;
    table.style = QStringLiteral("TableClassic1");
    table.centred = true;
    TableRow head;
    head.header = true;
    TableCell wide;
    wide.columnSpan = 2;
    wide.paragraphs << styled(QString(), QStringLiteral("Year"));
    head.cells << wide;
    TableCell tall;
    tall.rowSpan = 2;
    tall.paragraphs << styled(QString(), QStringLiteral("Total"));
    head.cells << tall;
    TableRow values;
    for (const char* value : {"2027", "1,500"}) {
        TableCell cell;
        cell.fill = QStringLiteral("FFF2CC");
        cell.paragraphs << styled(QString(), QString::fromLatin1(value));
        values.cells << cell;
    }
    table.rows << head << values;
    document.appendTable(table);
    // The table is block 5 of its section and the bookmark covers just that block.
    document.addBookmark(QStringLiteral("wxntable_2"), 1, 5, 5);

    Picture picture;
    picture.bytes = pngBytes();
    picture.extension = QStringLiteral("png");
    picture.size = QSizeF(30, 15);
    picture.name = QStringLiteral("0F0E0D0C0B0A09080706050403020100");
    Paragraph pictureParagraph;
    pictureParagraph.runs << WordRun::image(picture);
    document.appendParagraph(pictureParagraph);

    // The stops at 0, 234 and 468 serve the left, middle and right text of the line, and 234 is
    // half of 468. The text has two tabs, and the last one has nothing behind it.
    Paragraph header = styled(QString(), QStringLiteral("Plan\tBakery\t"));
    header.borders = Paragraph::BottomBorder;
    header.tabs << TabStop{TabStop::Align::Left, 0} << TabStop{TabStop::Align::Center, 234}
                << TabStop{TabStop::Align::Right, 468};
    document.lastSection().header << header;
    Paragraph footer = styled(QString(), QStringLiteral("Page "));
    footer.runs << WordRun::field(QStringLiteral("PAGE"), QStringLiteral("1"));
    footer.borders = Paragraph::TopBorder;
    document.lastSection().footer << footer;

    document.appendSectionBreak();
    // The flag does not turn the page by itself, so width and height are swapped along with it.
    // The round trip expects 792 by 612 for this section.
    document.lastSection().page.landscape = true;
    std::swap(document.lastSection().page.width, document.lastSection().page.height);
    document.appendParagraph(styled(QStringLiteral("Heading1"), QStringLiteral("Appendix")));
    document.addBookmark(QStringLiteral("wxnabody_3"), 2, 0, 0);
    return document;
}

// Reduces a document to lines such as "Heading1|1 Summary" or "table TableClassic1", with "--"
// after a section. A section break that moved then shows as a difference, even when the paragraphs
// are the same.
QStringList paragraphTexts(const WordDocument& document)
{
    QStringList texts;
    for (const Section& section : document.sections()) {
        for (const Block& block : section.blocks) {
            if (block.kind == Block::Kind::Paragraph)
                texts << block.paragraph.style + QLatin1Char('|') + block.paragraph.text();
            else
                texts << QStringLiteral("table ") + block.table.style;
        }
        texts << QStringLiteral("--");
    }
    return texts;
}

} // namespace

// Compares what the text hangs on: paragraphs with their style ids, section breaks and bookmark
// places. The count of three bookmarks also catches any that the writer or reader might add.
TEST(DocxRoundTrip, ReadBackGivesTheSameParagraphsStylesAndBookmarks)
{
    const WordDocument written = sampleDocument();
    const QByteArray package = DocxWriter::package(written);
    ASSERT_FALSE(package.isEmpty());

    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(package);
    ASSERT_TRUE(read) << reader.error().toStdString();

    EXPECT_EQ(paragraphTexts(*read), paragraphTexts(written));
    ASSERT_EQ(read->bookmarks().size(), 3);
    for (const Bookmark& mark : written.bookmarks()) {
        // Bookmarks are matched by name, so this loop does not depend on their order in either
        // document.
        const std::optional<Bookmark> back = read->bookmark(mark.name);
        ASSERT_TRUE(back) << mark.name.toStdString();
        EXPECT_EQ(back->section, mark.section);
        EXPECT_EQ(back->first, mark.first);
        EXPECT_EQ(back->last, mark.last);
    }
    // The bookmark was added as "wxntitle_1", so names are found whatever their case. Its two
    // blocks are joined by one line feed with none at the end, and the two runs of the body text
    // run together.
    EXPECT_EQ(read->bookmarkText(QStringLiteral("WXNTITLE_1")), QStringLiteral("1 Summary\nSales grow fast & well"));
    // Several of these styles are used nowhere in the sample, so they come from the standard set
    // that travels with it. "heading 1" and "wxnbody" show that style names are matched without
    // regard to case as well.
    for (const char* name :
         {"Normal", "heading 1", "Heading 5", "wxnbody", "WXNBody3", "Table Classic 1", "Table Appdx List 6"})
        EXPECT_TRUE(read->style(QString::fromLatin1(name))) << name;
    // Outline levels count from 0, so Heading 3 has level 2.
    EXPECT_EQ(read->style(QStringLiteral("Heading 3"))->outlineLevel, 2);
}

// Goes through the sample by block number and checks the details that plain text would not show.
TEST(DocxRoundTrip, KeepsSectionsHeadersFootersFieldsListsTablesAndPictures)
{
    const WordDocument written = sampleDocument();
    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(DocxWriter::package(written));
    ASSERT_TRUE(read) << reader.error().toStdString();
    ASSERT_EQ(read->sections().size(), 3);

    const Section& body = read->sections().at(1);
    EXPECT_TRUE(body.restartNumbering);
    EXPECT_FALSE(read->sections().at(0).restartNumbering);
    // value(0) gives an empty paragraph when there is no header, so a lost header fails here
    // without reading past the end of the list.
    EXPECT_EQ(body.header.value(0).text(), QStringLiteral("Plan\tBakery\t"));
    EXPECT_EQ(body.header.value(0).tabs.size(), 3);
    EXPECT_EQ(body.header.value(0).borders, int(Paragraph::BottomBorder));
    ASSERT_EQ(body.footer.size(), 1);
    // The footer's first run is the plain "Page " and the field comes after it, so last() is the
    // field. The size asserted above keeps first() from being called on an empty list.
    const WordRun& page = body.footer.first().runs.last();
    EXPECT_EQ(page.kind, WordRun::Kind::Field);
    EXPECT_EQ(page.text, QStringLiteral("PAGE"));
    EXPECT_EQ(body.footer.first().borders, int(Paragraph::TopBorder));

    const Paragraph& contents = read->sections().at(0).blocks.at(0).paragraph;
    // The field that spans two paragraphs must come back as separate marks, with the begin mark at
    // the front of block 0 and the end mark at the back of block 1.
    EXPECT_EQ(contents.runs.first().kind, WordRun::Kind::FieldBegin);
    EXPECT_TRUE(contents.runs.first().text.startsWith(QStringLiteral("TOC")));
    EXPECT_EQ(read->sections().at(0).blocks.at(1).paragraph.runs.last().kind, WordRun::Kind::FieldEnd);

    // List numbers may differ from those written, so only their being equal is checked, and the
    // number read is the one used for the lookup. It counts from 1. If the paragraphs had lost
    // their list, value() would give a default entry for an index outside the list.
    EXPECT_EQ(body.blocks.at(2).paragraph.list, body.blocks.at(3).paragraph.list);
    EXPECT_TRUE(read->lists().value(body.blocks.at(2).paragraph.list - 1).ordered);

    EXPECT_TRUE(body.blocks.at(4).paragraph.keepWithNext);
    EXPECT_FALSE(body.blocks.at(1).paragraph.keepWithNext);
    const Table& table = body.blocks.at(5).table;
    EXPECT_TRUE(table.centred);
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_TRUE(table.rows.at(0).header);
    EXPECT_EQ(table.rows.at(0).cells.at(0).columnSpan, 2);
    // In the file a cell over two rows is continued by a cell of its own in the next row. The
    // reader has to fold that one into rowSpan, so the second row comes back with two cells and
    // not three.
    EXPECT_EQ(table.rows.at(0).cells.at(1).rowSpan, 2);
    ASSERT_EQ(table.rows.at(1).cells.size(), 2);
    EXPECT_EQ(table.rows.at(1).cells.at(1).paragraphs.first().text(), QStringLiteral("1,500"));
    EXPECT_EQ(table.rows.at(1).cells.at(1).fill, QStringLiteral("FFF2CC"));

    const WordRun& picture = body.blocks.at(6).paragraph.runs.first();
    ASSERT_EQ(picture.kind, WordRun::Kind::Picture);
    // The bytes must match a fresh encoding of the same image, so the picture is carried as it is
    // and not encoded again on the way.
    EXPECT_EQ(picture.picture.bytes, pngBytes());
    EXPECT_EQ(picture.picture.name, QStringLiteral("0F0E0D0C0B0A09080706050403020100"));
    EXPECT_NEAR(picture.picture.size.width(), 30, 0.01);

    const PageSetup& appendix = read->sections().at(2).page;
    EXPECT_TRUE(appendix.landscape);
    EXPECT_DOUBLE_EQ(appendix.width, 792);
    EXPECT_DOUBLE_EQ(appendix.height, 612);
}

// Takes the way through a file on disk, with save() and load(), where the other tests stay in
// memory. The folder removes itself at the end.
TEST(DocxRoundTrip, SavesThroughTheFileAndLoadsItBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.docx"));
    QString error;
    ASSERT_TRUE(DocxWriter::save(sampleDocument(), path, &error)) << error.toStdString();
    DocxReader reader;
    const std::optional<WordDocument> read = reader.load(path);
    ASSERT_TRUE(read) << reader.error().toStdString();
    EXPECT_TRUE(read->text().contains(QStringLiteral("Sales grow fast & well")));

    // The reader was just used with success and must still report this failure. Its error is read
    // in the last line of the test, so no other read with this reader may come in between.
    EXPECT_FALSE(reader.load(folder.filePath(QStringLiteral("missing.docx"))));

    // check_docx_files.sh hands the files to LibreOffice.
    const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES");
    // Without the variable the block is skipped and the test leaves nothing outside its temporary
    // folder. With it, the same document is saved there under two names.
    if (!samples.isEmpty()) {
        ASSERT_TRUE(DocxWriter::save(sampleDocument(), samples + QStringLiteral("/sample.docx")));
        ASSERT_TRUE(DocxWriter::save(sampleDocument(), samples + QStringLiteral("/sample.xml"), nullptr, true));
    }
    EXPECT_TRUE(reader.error().contains(QStringLiteral("does not exist")));
}

// In the flat form the parts are elements of one XML file in place of zip entries, and their names
// begin with a slash that zip entries do not have.
TEST(DocxRoundTrip, FlatFormHoldsEveryPartInOneWellFormedFile)
{
    const QByteArray flat = DocxWriter::flatXml(sampleDocument());
    QXmlStreamReader xml(flat);
    QStringList parts;
    while (!xml.atEnd()) {
        xml.readNext();
        // name() is the local name without a prefix, whereas the attribute is looked up by its
        // full name with "pkg:".
        if (xml.isStartElement() && xml.name() == QStringLiteral("part"))
            parts << xml.attributes().value(QStringLiteral("pkg:name")).toString();
    }
    // atEnd() is also true after a parse error, so the loop ends quietly on broken XML. Only this
    // check tells a complete file from one that stopped half way.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (const char* part :
         {"/word/document.xml", "/word/styles.xml", "/_rels/.rels", "/word/footer2.xml", "/word/media/image1.png"})
        EXPECT_TRUE(parts.contains(QString::fromLatin1(part))) << part;
}

// Looks at the names in the package itself, because a reader that copes with missing parts would
// hide that one was not written.
TEST(DocxRoundTrip, PackageHoldsTheStandardParts)
{
    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(DocxWriter::package(sampleDocument())));
    for (const char* part : {"[Content_Types].xml",
                             "_rels/.rels",
                             "word/document.xml",
                             "word/styles.xml",
                             "word/numbering.xml",
                             "word/_rels/document.xml.rels",
                             "word/header1.xml"})
        EXPECT_TRUE(zip.contains(QString::fromLatin1(part))) << part;
    const QByteArray styles = zip.read(QStringLiteral("word/styles.xml")).value_or(QByteArray());
    // The quotes belong to the text searched for, so a whole attribute value has to match and
    // "Heading 1" cannot be found inside a longer name.
    for (const char* name : {"\"Heading 1\"", "\"Heading 5\"", "\"Table Colorful 2\"", "\"Table Appdx Normal\""})
        EXPECT_TRUE(styles.contains(name)) << name;
}

// Custom XML parts travel with the document, in their order, as parts of the package and of the flat form.
TEST(DocxRoundTrip, KeepsCustomXmlPartsInTheirOrder)
{
    WordDocument document = sampleDocument();
    // The second part has a namespace and an escaped ampersand. It must come back byte for byte,
    // which would fail if the writer parsed it and wrote it anew or escaped it a second time.
    const QList<QByteArray> parts{QByteArray("<plandata><plansettings/></plandata>"),
                                  QByteArray("<notes xmlns=\"urn:example\">A &amp; B</notes>")};
    document.setCustomXmlParts(parts);

    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(DocxWriter::package(document)));
    // Item numbers count from 1, so item2.xml is the part at index 1.
    EXPECT_EQ(zip.read(QStringLiteral("customXml/item2.xml")).value_or(QByteArray()), parts.at(1));
    EXPECT_TRUE(zip.read(QStringLiteral("word/_rels/document.xml.rels"))
                    .value_or(QByteArray())
                    .contains("relationships/customXml\" Target=\"../customXml/item1.xml\""));
    // Each has its properties part, without which word processors drop it when they save.
    EXPECT_TRUE(zip.read(QStringLiteral("customXml/_rels/item2.xml.rels"))
                    .value_or(QByteArray())
                    .contains("relationships/customXmlProps\" Target=\"itemProps2.xml\""));
    // Only the start of the id is checked, up to the opening brace, so the test does not fix which
    // id a part is given.
    EXPECT_TRUE(zip.read(QStringLiteral("customXml/itemProps2.xml")).value_or(QByteArray()).contains("ds:itemID=\"{"));
    EXPECT_TRUE(zip.read(QStringLiteral("[Content_Types].xml"))
                    .value_or(QByteArray())
                    .contains("/customXml/itemProps1.xml\" ContentType=\"application/vnd.openxmlformats-"
                              "officedocument.customXmlProperties+xml\""));
    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(DocxWriter::package(document));
    ASSERT_TRUE(read) << reader.error().toStdString();
    EXPECT_EQ(read->customXmlParts(), parts);
    EXPECT_EQ(read->text(), document.text()) << "the parts are no part of the text";

    const QByteArray flat = DocxWriter::flatXml(document);
    EXPECT_TRUE(flat.contains("pkg:name=\"/customXml/item1.xml\" pkg:contentType=\"application/xml\""));
    // The other side of the check: a document without custom parts comes back with none, so the
    // properties parts and relationships are not taken for parts of the user.
    EXPECT_TRUE(DocxReader().read(DocxWriter::package(sampleDocument()))->customXmlParts().isEmpty());
}

// The document's own named texts travel as custom document properties; a custom XML part the document names outside
// its package, or that the package lacks, is counted and never read.
TEST(DocxRoundTrip, KeepsCustomPropertiesAndCountsCustomXmlPartsItCannotRead)
{
    WordDocument document = sampleDocument();
    // The value has an ampersand and angle brackets, which are not allowed bare in XML text. It
    // must be escaped on writing and come back as it was given.
    document.setCustomProperty(QStringLiteral("WXN8PlanID"), QStringLiteral("0123 & <4567>"));
    document.setCustomXmlParts({QByteArray("<plandata/>")});
    const QByteArray package = DocxWriter::package(document);
    DocxReader reader;
    std::optional<WordDocument> read = reader.read(package);
    ASSERT_TRUE(read) << reader.error().toStdString();
    EXPECT_EQ(read->customProperties().value(QStringLiteral("WXN8PlanID")), QStringLiteral("0123 & <4567>"));
    EXPECT_EQ(read->missingCustomXmlParts(), 0);
    EXPECT_TRUE(DocxWriter::flatXml(document).contains(
        "pkg:name=\"/docProps/custom.xml\" pkg:contentType=\"application/vnd.openxmlformats-officedocument."
        "custom-properties+xml\""));

    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(package));
    // Packs the good package again entry by entry and changes only one target in the document's
    // relationships. customXml/item1.xml is still in the archive, but no relationship of the
    // document leads to it now.
    platform::sheet::io::ZipWriter rewritten;
    for (const QString& entry : zip.entries()) {
        QByteArray bytes = zip.read(entry).value_or(QByteArray());
        if (entry == QStringLiteral("word/_rels/document.xml.rels"))
            bytes.replace("../customXml/item1.xml", "../../../etc/passwd");
        rewritten.add(entry, bytes);
    }
    // The same reader is used a second time, and its count of missing parts went from 0 to 1. Each
    // result therefore speaks for its own package.
    read = reader.read(rewritten.finish());
    ASSERT_TRUE(read) << reader.error().toStdString();
    EXPECT_TRUE(read->customXmlParts().isEmpty());
    // The target climbs three levels from word/ and so leaves the package. The part is counted and
    // the rest of the document is still read, so a caller can tell that something was left out.
    EXPECT_EQ(read->missingCustomXmlParts(), 1);
}

TEST(DocxRoundTrip, KeepsTheDocumentsOwnMarkupNested)
{
    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(DocxWriter::package(sampleDocument()));
    ASSERT_TRUE(read) << reader.error().toStdString();
    // The whole list is compared, with order, attributes and ranges. The topic must stay ahead of
    // the title, since the order tells which is the outer element when both start at one block.
    EXPECT_EQ(read->markups(), sampleDocument().markups());
    EXPECT_EQ(read->markups().first().attributes.value(0).second, QStringLiteral("T1"));
}

// Both elements cover block 0 alone, so their ranges cannot tell which holds the other. Only the
// order can: the one added first is the outer one.
TEST(DocxRoundTrip, MarkupOverTheSameBlocksKeepsItsNestingThroughTwoRoundTrips)
{
    WordDocument document;
    document.appendParagraph(styled(QString(), QStringLiteral("cell")));
    document.addMarkup(Markup{QString(), QStringLiteral("table"), {}, 0, 0, 0});
    document.addMarkup(Markup{QString(), QStringLiteral("body"), {}, 0, 0, 0});
    // Starts as a copy of the document, and each pass writes what the pass before it read. An
    // order that flipped on each trip would look right again after two, so it is checked inside
    // the loop.
    std::optional<WordDocument> read = document;
    for (int pass = 0; pass < 2; ++pass) {
        DocxReader reader;
        const QByteArray package = DocxWriter::package(*read);
        EXPECT_TRUE(package.size() > 0);
        read = reader.read(package);
        ASSERT_TRUE(read) << reader.error().toStdString();
        ASSERT_EQ(read->markups().size(), 2);
        EXPECT_EQ(read->markups().at(0).element, QStringLiteral("table"));
        EXPECT_EQ(read->markups().at(1).element, QStringLiteral("body"));
    }
    // Replacing the markup keeps the order given.
    read->setMarkups({read->markups().at(1), read->markups().at(0)});
    // The order given makes "body" the outer element now. Sorting by range could not bring this
    // about, as the two ranges are the same.
    EXPECT_EQ(read->markups().at(0).element, QStringLiteral("body"));
}

TEST(DocxRoundTrip, CrossingMarkupStaysWellFormedInsideTheOuterElement)
{
    WordDocument document;
    for (int i = 0; i < 4; ++i)
        document.appendParagraph(styled(QString(), QString::number(i)));
    // The first covers blocks 0 to 1 and the second 1 to 3, so they overlap without one holding
    // the other, which XML elements cannot do. The outer one is still open when the inner one
    // starts, so it can close only after the inner one ends, and its last block goes from 1 to 3.
    document.addMarkup(Markup{QString(), QStringLiteral("outer"), {}, 0, 0, 1});
    document.addMarkup(Markup{QString(), QStringLiteral("inner"), {}, 0, 1, 3});
    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(DocxWriter::package(document));
    ASSERT_TRUE(read) << reader.error().toStdString();
    ASSERT_EQ(read->markups().size(), 2);
    EXPECT_EQ(read->markups().at(0).element, QStringLiteral("outer"));
    EXPECT_EQ(read->markups().at(0).last, 3);
    EXPECT_EQ(read->markups().at(1).first, 1);
    EXPECT_EQ(read->markups().at(1).last, 3);
    EXPECT_EQ(read->text(), QStringLiteral("0\n1\n2\n3\n"));
}

// A link is a link field around its text, which shows in the link style and reads back as the text's own format.
TEST(DocxRoundTrip, LinksAreFieldsShownInTheLinkStyle)
{
    WordDocument document;
    Paragraph paragraph;
    RunFormat bold;
    bold.bold = true;
    // The address has an ampersand and quotes on purpose. Quotes enclose the address in a link
    // field's instruction, so quotes inside it would end it too early.
    bold.link = QStringLiteral("https://example.com/?a=1&b=\"2\"");
    paragraph.runs << WordRun::plain(QStringLiteral("See ")) << WordRun::plain(QStringLiteral("our plan"), bold)
                   << WordRun::plain(QStringLiteral("."));
    document.appendParagraph(paragraph);

    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(DocxWriter::package(document)));
    const QString part = QString::fromUtf8(zip.read(QStringLiteral("word/document.xml")).value_or(QByteArray()));
    // The address has lost its inner quotes and its ampersand is escaped. The quotes around it
    // appear as &quot;, and the count of 1 shows that the link is written as one field.
    EXPECT_EQ(part.count(QStringLiteral("> HYPERLINK &quot;https://example.com/?a=1&amp;b=2&quot; <")), 1);
    EXPECT_EQ(part.count(QStringLiteral("<w:rStyle w:val=\"Hyperlink\"/>")), 1);
    const QString styles = QString::fromUtf8(zip.read(QStringLiteral("word/styles.xml")).value_or(QByteArray()));
    EXPECT_TRUE(styles.contains(QStringLiteral("<w:style w:type=\"character\" w:styleId=\"Hyperlink\">")));

    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(DocxWriter::package(document));
    ASSERT_TRUE(read) << reader.error().toStdString();
    const QList<WordRun> runs = read->sections().first().blocks.first().paragraph.runs;
    ASSERT_EQ(runs.size(), 3);
    // The address is the one part that changes, from b="2" to b=2, so the expected format is
    // adjusted before the comparison. The rest must be equal, which means that the link style
    // shown in the file does not come back as formatting of the run.
    bold.link = QStringLiteral("https://example.com/?a=1&b=2");
    EXPECT_EQ(runs.at(1).format, bold);
    EXPECT_TRUE(runs.at(0).format.link.isEmpty());
    EXPECT_TRUE(runs.at(2).format.link.isEmpty());
    EXPECT_EQ(read->text(), QStringLiteral("See our plan.\n"));
}

// A part of a section that ends inside markup: the element spans the break and the document keeps one section.
TEST(DocxRoundTrip, MarkupSpansASectionBreakInsideItsSection)
{
    // A paragraph with endsSection breaks the page layout inside a section, unlike
    // appendSectionBreak(), which opens a new one. The model therefore keeps one section with
    // blocks 0 to 2, and the markup from 0 to 2 can run across the break.
    WordDocument document;
    document.appendParagraph(styled(QString(), QStringLiteral("Contents")));
    Paragraph breakParagraph;
    breakParagraph.endsSection = true;
    document.appendParagraph(breakParagraph);
    document.appendParagraph(styled(QString(), QStringLiteral("Cover")));
    document.lastSection().restartNumbering = true;
    document.lastSection().header << styled(QString(), QStringLiteral("Our plan"));
    document.addMarkup(Markup{QString(), QStringLiteral("mainBody"), {}, 0, 0, 2});
    document.addMarkup(Markup{QString(), QStringLiteral("coverPage"), {}, 0, 2, 2});

    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(DocxWriter::package(document)));
    const QString part = QString::fromUtf8(zip.read(QStringLiteral("word/document.xml")).value_or(QByteArray()));
    // Both parts start on a new page with the header; numbering restarts only with the first.
    EXPECT_EQ(part.count(QStringLiteral("<w:sectPr>")), 2);
    // In the file each of the two parts has section properties of its own, and the header is
    // repeated in both of them. The restart of numbering is written once, or the pages would count
    // from the start again after the break.
    EXPECT_EQ(part.count(QStringLiteral("w:headerReference")), 2);
    EXPECT_EQ(part.count(QStringLiteral("<w:pgNumType")), 1);
    // indexOf finds the first of each. The section properties of the break come before any closing
    // markup tag, so the outer element was not closed at the break.
    EXPECT_LT(part.indexOf(QStringLiteral("<w:sectPr>")), part.indexOf(QStringLiteral("</w:customXml>")));

    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(DocxWriter::package(document));
    ASSERT_TRUE(read) << reader.error().toStdString();
    ASSERT_EQ(read->sections().size(), 1);
    EXPECT_EQ(read->markups(), document.markups());
    ASSERT_EQ(read->sections().first().blocks.size(), 3);
    EXPECT_TRUE(read->sections().first().blocks.at(1).paragraph.endsSection);
    EXPECT_TRUE(read->sections().first().restartNumbering);
    // The break paragraph has no text but is still a block, and it gives the empty line in the
    // middle.
    EXPECT_EQ(read->text(), QStringLiteral("Contents\n\nCover\n"));
}

namespace {

struct EditCase
{
    const char* name;
    bool insert;
    // For an insertion this is the place the new blocks take, pushing the block there back; for a
    // removal it is the first block removed.
    int at;
    int last; // removals: the last block removed
    /** The bookmark over blocks 2..4 of six afterwards, as "first-last", or "gone". */
    const char* mark;
    int blocks;
};

// Two blocks are inserted at a time. At 1 they push 2-4 to 4-6, and at 3 only the end moves, from
// 4 to 6. When blocks 1 and 2 are removed, the old blocks 3 and 4 remain of the mark and become 1
// and 2. When 4 and 5 are removed, the mark loses its end and stops at 3. It is gone only when
// none of its blocks is left.
const EditCase kEditCases[] = {
    {"insert before moves it", true, 1, 0, "4-6", 8},
    {"insert inside grows it", true, 3, 0, "2-6", 8},
    {"insert after leaves it", true, 5, 0, "2-4", 8},
    {"remove before moves it back", false, 0, 1, "0-2", 4},
    {"remove inside shrinks it", false, 3, 3, "2-3", 5},
    {"remove over its start keeps the rest", false, 1, 2, "1-2", 4},
    {"remove over its end keeps the rest", false, 4, 5, "2-3", 4},
    {"remove all of it takes it", false, 2, 4, "gone", 3},
};

class BlockEdits : public testing::TestWithParam<EditCase>
{
};

} // namespace

// The bookmark and the markup get the same range, so one expected value serves both and any edit
// that treats them differently shows.
TEST_P(BlockEdits, CarryBookmarksAndMarkupWithTheirText)
{
    WordDocument document;
    for (int i = 0; i < 6; ++i)
        document.appendParagraph(styled(QString(), QString::number(i)));
    document.addBookmark(QStringLiteral("mark"), 0, 2, 4);
    document.addMarkup(Markup{QString(), QStringLiteral("item"), {}, 0, 2, 4});
    if (GetParam().insert)
        document.insertBlocks(
            0,
            GetParam().at,
            {Block::of(styled(QString(), QStringLiteral("a"))), Block::of(styled(QString(), QStringLiteral("b")))});
    else
        document.removeBlocks(0, GetParam().at, GetParam().last);
    EXPECT_EQ(document.sections().first().blocks.size(), GetParam().blocks);
    const auto mark = document.bookmark(QStringLiteral("mark"));
    const QString shown = mark ? QStringLiteral("%1-%2").arg(mark->first).arg(mark->last) : QStringLiteral("gone");
    EXPECT_EQ(shown, QString::fromLatin1(GetParam().mark));
    const QList<Markup> markups = document.markups();
    const QString markup = markups.isEmpty()
                               ? QStringLiteral("gone")
                               : QStringLiteral("%1-%2").arg(markups.first().first).arg(markups.first().last);
    // The markup is compared with the bookmark as it came out, so the case where both are gone is
    // covered too.
    EXPECT_EQ(markup, shown);
}

INSTANTIATE_TEST_SUITE_P(Table, BlockEdits, testing::ValuesIn(kEditCases), testsupport::CaseName{});

namespace {

struct SplitCase
{
    const char* name;
    // The first block of the new section; the blocks before it stay in the old one.
    int at;
    /** The bookmark over blocks 2..4 of six afterwards, as "section:first-last". */
    const char* mark;
};

// Block numbers start again in the new section. Split at 2, the marked blocks 2 to 4 become 0 to 2
// of section 1; split at 1 they become 1 to 3. Split at 3, the mark would lie in two sections,
// which a range with one section number cannot say, so it keeps only block 2 in the old section.
const SplitCase kSplitCases[] = {
    {"after it leaves it", 5, "0:2-4"},
    {"at its start moves it", 2, "1:0-2"},
    {"before it moves it", 1, "1:1-3"},
    {"inside it ends it before the place", 3, "0:2-2"},
};

class SectionSplits : public testing::TestWithParam<SplitCase>
{
};

} // namespace

TEST_P(SectionSplits, CarryBookmarksAndMarkupWithTheirBlocks)
{
    WordDocument document;
    for (int i = 0; i < 6; ++i)
        document.appendParagraph(styled(QString(), QString::number(i)));
    // Set on the section before it is split, so that the checks can tell which settings the new
    // section takes over and which it does not.
    document.lastSection().page.landscape = true;
    document.lastSection().header << styled(QString(), QStringLiteral("Plan"));
    document.lastSection().restartNumbering = true;
    document.addBookmark(QStringLiteral("mark"), 0, 2, 4);
    document.addMarkup(Markup{QString(), QStringLiteral("item"), {}, 0, 2, 4});
    document.appendSectionBreak();
    document.appendParagraph(styled(QString(), QStringLiteral("later")));
    // Stands in the section after the one being split, to show that sections further on are
    // renumbered along with their bookmarks.
    document.addBookmark(QStringLiteral("later"), 1, 0, 0);

    document.splitSection(0, GetParam().at);
    const QList<Section>& sections = document.sections();
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections.at(0).blocks.size(), GetParam().at);
    // The six blocks are shared out between the two sections and none is lost or doubled, as the
    // text compared below confirms.
    EXPECT_EQ(sections.at(1).blocks.size(), 6 - GetParam().at);
    EXPECT_EQ(document.text(), QStringLiteral("0\n1\n2\n3\n4\n5\nlater\n"));
    // The new section looks as the one it came from, and its page numbers run on.
    EXPECT_TRUE(sections.at(1).page.landscape);
    EXPECT_EQ(sections.at(1).header.value(0).text(), QStringLiteral("Plan"));
    EXPECT_TRUE(sections.at(0).restartNumbering);
    EXPECT_FALSE(sections.at(1).restartNumbering);

    const auto mark = document.bookmark(QStringLiteral("mark"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(QStringLiteral("%1:%2-%3").arg(mark->section).arg(mark->first).arg(mark->last),
              QString::fromLatin1(GetParam().mark));
    const Markup markup = document.markups().value(0);
    EXPECT_EQ(QStringLiteral("%1:%2-%3").arg(markup.section).arg(markup.first).arg(markup.last),
              QString::fromLatin1(GetParam().mark));
    // The split puts a section in between, so the section behind it goes from 1 to 2 while the
    // block numbers in it stay the same.
    EXPECT_EQ(document.bookmark(QStringLiteral("later"))->section, 2);
    QStringList order;
    for (const Bookmark& bookmark : document.bookmarks())
        order << bookmark.name;
    EXPECT_EQ(order, QStringList({QStringLiteral("mark"), QStringLiteral("later")}));
}

INSTANTIATE_TEST_SUITE_P(Table, SectionSplits, testing::ValuesIn(kSplitCases), testsupport::CaseName{});

// The placeholder is cut out of its run and the field put in its place, within the paragraphs
// passed in. The result tells whether the text was found.
TEST(WordDocument, ReplacesOnlyTheFirstPlaceholderByAField)
{
    QList<Paragraph> paragraphs{styled(QString(), QStringLiteral("[DATE] and [DATE]"))};
    ASSERT_TRUE(
        WordDocument::replaceFirst(paragraphs, QStringLiteral("[DATE]"), WordRun::field(QStringLiteral("DATE"), {})));
    const QList<WordRun>& runs = paragraphs.first().runs;
    // The text starts with the placeholder, so there is nothing in front of the field and no empty
    // run is left there. The rest, with the second placeholder, stays as one run.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.at(0).kind, WordRun::Kind::Field);
    EXPECT_EQ(runs.at(1).text, QStringLiteral(" and [DATE]"));
    EXPECT_FALSE(
        WordDocument::replaceFirst(paragraphs, QStringLiteral("[TIME]"), WordRun::field(QStringLiteral("TIME"), {})));
}

// A position is a section, a block and an offset in the block's text. The search goes on through
// later sections: the first hit is in section 1 although it starts in section 0.
TEST(WordDocument, FindsTextInParagraphsAndTablesFromAPosition)
{
    const WordDocument document = sampleDocument();
    const auto first = document.find(QStringLiteral("step"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->section, 1);
    EXPECT_EQ(first->block, 2);
    // One character past the last hit is enough to avoid finding it again. "First step" has no
    // second match, so the search moves on to block 3, "Second step".
    const auto second = document.find(QStringLiteral("step"), {first->section, first->block, first->offset + 1});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->block, 3);
    const auto inTable = document.find(QStringLiteral("1,500"));
    ASSERT_TRUE(inTable);
    // A hit in a cell is reported at the block of its table, which is block 5, and not at a
    // paragraph of its own.
    EXPECT_EQ(inTable->block, 5);
    EXPECT_FALSE(document.find(QStringLiteral("absent")));
}

namespace {

struct BookmarkOrderCase
{
    const char* name;
    // Move means calling addBookmark() again with the name "long", which replaces its old range.
    // In that case first and last are the new range.
    enum { Insert, Remove, Move } edit;
    int first;
    int last; // removals: the last block removed
    /** Bookmarks in document order afterwards, as "name first-last". */
    const char* marks;
};

// Bookmarks added as: long 0-20, a 2-3, b 5-5, c 4-8, d 25-26; in document order long, a, c, b, d.
const BookmarkOrderCase kBookmarkOrderCases[] = {
    {"removal that cuts one onto the start of an older one puts the older first",
     BookmarkOrderCase::Remove,
     4,
     4,
     "long 0-19, a 2-3, b 4-4, c 4-7, d 24-25"},
    {"insert far inside a long one grows it",
     BookmarkOrderCase::Insert,
     18,
     0,
     "long 0-22, a 2-3, c 4-8, b 5-5, d 27-28"},
    {"insert before all moves all", BookmarkOrderCase::Insert, 0, 0, "long 2-22, a 4-5, c 6-10, b 7-7, d 27-28"},
    {"removal of a long one's blocks takes all inside", BookmarkOrderCase::Remove, 0, 20, "d 4-5"},
    {"a bookmark set anew goes after the others on its block",
     BookmarkOrderCase::Move,
     2,
     2,
     "a 2-3, long 2-2, c 4-8, b 5-5, d 25-26"},
};

// Thirty paragraphs leave room for edits far inside the long bookmark. The bookmark c is added
// after b but starts one block earlier, so the order of adding and the order in the document
// differ, and the tests can tell which one is used where.
WordDocument bookmarkOrderDocument()
{
    WordDocument document;
    for (int i = 0; i < 30; ++i)
        document.appendParagraph(styled(QString(), QString::number(i)));
    document.addBookmark(QStringLiteral("long"), 0, 0, 20);
    document.addBookmark(QStringLiteral("a"), 0, 2, 3);
    document.addBookmark(QStringLiteral("b"), 0, 5, 5);
    document.addBookmark(QStringLiteral("c"), 0, 4, 8);
    document.addBookmark(QStringLiteral("d"), 0, 25, 26);
    return document;
}

QString bookmarkOrderShown(const QList<Bookmark>& marks)
{
    QStringList shown;
    for (const Bookmark& mark : marks)
        shown << QStringLiteral("%1 %2-%3").arg(mark.name).arg(mark.first).arg(mark.last);
    return shown.join(QStringLiteral(", "));
}

class BookmarkOrder : public testing::TestWithParam<BookmarkOrderCase>
{
};

} // namespace

// Bookmarks are listed by their first block, and those with the same first block in the order they
// were set. Without block 4, b goes from 5-5 to 4-4 and c from 4-8 to 4-7; both now start at 4,
// and b comes first because it is older. When long is set anew on block 2 it counts as the newest
// there and goes behind a.
TEST_P(BookmarkOrder, FollowsTheTextThroughEdits)
{
    WordDocument document = bookmarkOrderDocument();
    const BookmarkOrderCase& edit = GetParam();
    if (edit.edit == BookmarkOrderCase::Insert)
        document.insertBlocks(0, edit.first, {Block::of(Paragraph{}), Block::of(Paragraph{})});
    else if (edit.edit == BookmarkOrderCase::Remove)
        document.removeBlocks(0, edit.first, edit.last);
    else
        document.addBookmark(QStringLiteral("long"), 0, edit.first, edit.last);
    EXPECT_EQ(bookmarkOrderShown(document.bookmarks()), QString::fromLatin1(edit.marks));
    // Finding a bookmark by name must give the same range as the list does. An edit that updated
    // only one of the two would fail here.
    for (const Bookmark& mark : document.bookmarks())
        EXPECT_EQ(bookmarkOrderShown({*document.bookmark(mark.name)}), bookmarkOrderShown({mark}));
}

INSTANTIATE_TEST_SUITE_P(Table, BookmarkOrder, testing::ValuesIn(kBookmarkOrderCases), testsupport::CaseName{});

TEST(WordDocument, BookmarksAreVisitedFromABlockAndFoundOverBlocksThatALongOneReaches)
{
    const WordDocument document = bookmarkOrderDocument();
    QList<Bookmark> visited;
    // The visit takes in bookmarks that start at block 5 or later, so c, which starts at 4 and
    // reaches over 5, is not shown. Returning false ends the visit, so d is not reached after b.
    document.visitBookmarks(0, 5, [&](const Bookmark& mark) {
        visited << mark;
        return mark.name != QStringLiteral("b");
    });
    EXPECT_EQ(bookmarkOrderShown(visited), QStringLiteral("b 5-5"));
    // This call asks for bookmarks that touch blocks 5 to 6, wherever they start. The long one
    // starts five blocks earlier and must still be found, so looking only at bookmarks starting
    // near block 5 would not be enough.
    EXPECT_EQ(bookmarkOrderShown(document.bookmarksOver(0, 5, 6)), QStringLiteral("long 0-20, c 4-8, b 5-5"));
    // Blocks 21 to 24 lie between the end of long at 20 and the start of d at 25, so both ends of
    // the question are checked at their limits.
    EXPECT_EQ(bookmarkOrderShown(document.bookmarksOver(0, 21, 24)), QString());
    // The document has only section 0. Asking about section 1 gives an empty list and not the
    // bookmarks at the same block numbers in section 0.
    EXPECT_EQ(bookmarkOrderShown(document.bookmarksOver(1, 0, 0)), QString());
}
