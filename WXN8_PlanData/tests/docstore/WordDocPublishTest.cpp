/*
 * Feeds publish XML to a WordDocData store bound to an in-memory WordDocument and checks the
 * sections, styles, headers, bookmarks or plan markup that the store builds from it. PublishedPlan
 * does the binding and exportFixture drives it in the export's order: table style, one fragment
 * for each top-level item, headers and footers, then the contents. Later tests write such a
 * document to disk, open it as a plan and either save a chart in it or convert it to a plan file,
 * so that the text, numbers, pictures and settings have to survive the round trip. Each test
 * builds its own document and shares only the fixture files and the helpers.
 */
#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"
#include "WXN8_PlanData/docstore/PlanMarkupTree.h"
#include "WXN8_PlanData/docstore/WordDocConversion.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/docstore/WordDocTopics.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::wordproc;
using WXN8_PlanData::PlanData;
using WXN8_PlanData::WordDocData;
using WordRun = platform::wordproc::Run;

namespace {

// Two places depend on the exact form of this literal. headerFooterFragment turns it into the
// appendix footer by replacing every "footer" in it, which works because the word occurs in the
// two tag names alone. MarkupHeaders cuts it out of the fragment by its length less three, for the
// "\r\n\t" that stands before the tag.
const QString kFooter =
    QStringLiteral("\r\n\t<footer fontName=\"Arial\" fontSize=\"10\" fontBold=\"False\" fontItalic=\"False\" >"
                   "\r\n\t\t<leftText></leftText>\r\n\t\t<middleText></middleText>\r\n\t\t"
                   "<rightText>Page [PAGE#]</rightText>\r\n</footer>");

// Gives the main header and footer and the appendix's pair in one fragment. The appendix footer
// has to stay the last element: MarkupHeaders takes it out by removing everything from its tag up
// to the closing planoutline tag.
QString headerFooterFragment()
{
    // The [DATE] token stands in two of the three parts. The header tests expect the first to
    // become a date field and the second to stay as literal text, so both outcomes are covered by
    // this one header.
    return QStringLiteral("<planoutline>\r\n\t<header fontName=\"Arial\" fontSize=\"14\" fontBold=\"True\" "
                          "fontItalic=\"False\" >\r\n\t\t<leftText>Rise &amp; Shine</leftText>\r\n\t\t"
                          "<middleText>[DATE]</middleText>\r\n\t\t<rightText>[DATE]</rightText>\r\n</header>") +
           kFooter +
           QStringLiteral("\r\n\t<appendixheader fontName=\"Arial\" fontSize=\"14\" fontBold=\"False\" "
                          "fontItalic=\"False\" >\r\n\t\t<leftText></leftText>\r\n\t\t<middleText>Appendix"
                          "</middleText>\r\n\t\t<rightText></rightText>\r\n</appendixheader>") +
           QString(kFooter).replace(QStringLiteral("footer"), QStringLiteral("appendixfooter")) +
           QStringLiteral("</planoutline>");
}

// Reads the whole publish document as UTF-8 text. When the file can't be opened the expectation
// fails but the function still returns, with an empty string, so failures further on in the caller
// may only follow from this one.
QString fixtureText()
{
    QFile file(testsupport::fixture(QStringLiteral("publish/plan.xml")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

/** A plan bound to a document handed in, as the export binds one to the document it builds: its store builds. */
class PublishedPlan
{
public:
    explicit PublishedPlan(std::shared_ptr<WordDocument> target) : document(std::move(target))
    {
        plan.setDocument(QVariant::fromValue(document));
    }
    // Chooses the storage form by the document it starts from. One made from the plan's template
    // with markup is filled with plan elements, an empty one with bookmarks; exportFixture checks
    // the resulting storage mode before it feeds anything.
    explicit PublishedPlan(bool markup = false)
        : PublishedPlan(markup ? std::make_shared<WordDocument>(WXN8_PlanData::PlanDocumentTemplate(true))
                               : std::make_shared<WordDocument>())
    {
    }

    // Holds only while the plan's data is a WordDocData, which binding a document in the
    // constructor brings about. It is const but returns a plain reference, so a test can keep its
    // PublishedPlan const and still feed the store.
    WordDocData& store() const { return *std::dynamic_pointer_cast<WordDocData>(plan.Data()); }
    qint32 Deserialize(const QVariant& data) const { return store().Deserialize(data); }
    // Appends every percentage the store reports, the closing -1 included. The connection keeps a
    // reference to the list, so the list has to be alive during every later Deserialize call.
    void recordProgress(QList<qint16>& progress) const
    {
        QObject::connect(&store(), &WordDocData::progressBarChange, [&progress](qint16 percent, const QString&) {
            progress << percent;
        });
    }

    // Shared with the plan and not owned by it alone. A test can therefore look at what the store
    // has built, and exportFixture can hand the document out after its PublishedPlan is gone.
    std::shared_ptr<WordDocument> document;
    PlanData plan;
};

/** Feeds the fixture to the store as the export does: table style, each top-level item, headers, contents. */
std::shared_ptr<WordDocument> exportFixture(bool markup = false)
{
    PublishedPlan published(markup);
    EXPECT_EQ(published.store().storageMode(), markup ? QStringLiteral("xmlmarkup") : QStringLiteral("bookmarks"));
    // The tests find this style again under the document's own names: as TableClassic1 for tables
    // in the body and as TableAppdxClassic1 for the monthly table in the appendix.
    EXPECT_EQ(published.Deserialize(QStringLiteral("<tablestyle id= \"100\">Table Classic 1</tablestyle>")), 0);
    platform::xml::XmlDocument xml;
    EXPECT_TRUE(xml.loadXML(fixtureText()));
    // The path takes only the direct children of planoutline. Nested items stay inside their
    // parent's XML and are placed once, with it; a path that also matched deeper items would feed
    // them a second time.
    const platform::xml::XmlNodeList items =
        xml.documentElement().selectNodes(QStringLiteral("//planoutline/planitem"));
    // Each call has to receive a complete XML document, so every item gets a planoutline root of
    // its own. The explicit QString makes the joined text a plain string before it is passed on as
    // a QVariant.
    for (const auto& item : items)
        EXPECT_EQ(published.Deserialize(
                      QString(QStringLiteral("<planoutline>") + item.xml() + QStringLiteral("</planoutline>"))),
                  0);
    published.Deserialize(headerFooterFragment());
    // The contents are asked for last because they list headings already placed; asked for in an
    // empty document they place nothing, as ContentsNeedATitleAndEmptyFragmentsPlaceNothing shows.
    // They still end up near the front, in section 1 of the fixture's document, right after the
    // cover.
    published.Deserialize(QStringLiteral("<planoutline><createtoc/></planoutline>"));
    return published.document;
}

// Gives one line for each block, so that a section can be compared as a list. A paragraph becomes
// "style|text", such as "Heading2|1.1 Objectives", and a table becomes its style in brackets,
// without its cells. A paragraph that holds just a picture shows as a style with nothing after the
// bar, so tests look at its runs separately.
QStringList paragraphsOf(const Section& section)
{
    QStringList out;
    for (const Block& block : section.blocks)
        out << (block.kind == Block::Kind::Table ? QStringLiteral("[table %1]").arg(block.table.style)
                                                 : block.paragraph.style + QLatin1Char('|') + block.paragraph.text());
    return out;
}

// Spells out runs that plain text would hide: a field is put in braces and a tab is written as a
// backslash and a t. A footer with two empty parts and a page field reads "\t\tPage {PAGE} ",
// while a token left unconverted keeps its square brackets, as in "[DATE]".
QString textOf(const QList<Paragraph>& paragraphs)
{
    QStringList lines;
    for (const Paragraph& paragraph : paragraphs) {
        QString line;
        for (const WordRun& run : paragraph.runs)
            line += run.kind == WordRun::Kind::Field ? QLatin1Char('{') + run.text + QLatin1Char('}')
                    : run.kind == WordRun::Kind::Tab ? QStringLiteral("\\t")
                                                     : run.text;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// In bookmark form the fixture gives five sections: the cover, the contents, the body, the
// landscape appendix and a last one without a header. The markup form puts the appendix at the end
// instead, so section numbers can't be carried over from this test to that one.
TEST(WordDocPublish, ExportFragmentsBuildThePlanInSections)
{
    const std::shared_ptr<WordDocument> document = exportFixture();
    const QList<Section>& sections = document->sections();
    // This is an assertion and not an expectation because the fixed indices below would otherwise
    // run past the end of the list.
    ASSERT_EQ(sections.size(), 5);

    EXPECT_EQ(paragraphsOf(sections.at(0)),
              QStringList({QStringLiteral("Normal|Rise & Shine Bakery"), QStringLiteral("Normal|Business Plan 2027")}));
    // Only the topics are listed here. The titles of tables and charts have a number too, such as
    // 2.2 and 2.3 in the body below, but they stand in the wxntableorchartheading styles and get
    // no entry in the contents.
    EXPECT_EQ(paragraphsOf(sections.at(1)).join(QLatin1Char('/')),
              QStringLiteral("TOC1|1 Executive Summary/TOC2|1.1 Objectives/TOC1|2 Market Analysis/"
                             "TOC2|2.1 Sales Forecast"));
    const QStringList body = paragraphsOf(sections.at(2));
    // The digit at the end of a style follows the item's level. Text under a first-level topic is
    // WXNBody and under a second-level one WXNBody1, and a table or chart title takes
    // wxntableorchartheading1 or 2 in the same way. Tables and charts continue the numbering of
    // their chapter, so after topic 2.1 come 2.2 and 2.3.
    const QStringList expected{
        QStringLiteral("Heading1|1 Executive Summary"),
        QStringLiteral("WXNBody|Rise & Shine bakes bread and pastries for the town centre."),
        QStringLiteral("Heading2|1.1 Objectives"),
        QStringLiteral("WXNBody1|Reach $420,000 in sales by the third year."),
        QStringLiteral("WXNBody1|Open a second oven line"),
        QStringLiteral("WXNBody1|Supply four cafes"),
        QStringLiteral("WXNBody1|"),
        QStringLiteral("Heading1|2 Market Analysis"),
        QStringLiteral("WXNBody|The town has 12,000 households and two bakeries."),
        QStringLiteral("Heading2|2.1 Sales Forecast"),
        QStringLiteral("WXNBody1|Sales follow the seasons, with a peak before the holidays."),
        QStringLiteral("wxntableorchartheading2|2.2 Sales Forecast Table"),
        QStringLiteral("[table TableClassic1]"),
        QStringLiteral("wxntableorchartheading2|2.3 Sales by Month"),
        QStringLiteral("Normal|"),
        QStringLiteral("wxntableorchartheading1|3 Organization Chart"),
        QStringLiteral("Normal|"),
    };
    EXPECT_EQ(body, expected);
    // The block indices count from 0 in the expected list above: 12 is the table, and 14, 16 and 6
    // are the entries with no text, whose first run has to be a picture. A line added to or taken
    // from that list moves them.
    const Table& table = sections.at(2).blocks.at(12).table;
    EXPECT_EQ(table.rows.at(1).cells.at(1).paragraphs.first().text(), QStringLiteral("$182,500"));
    EXPECT_EQ(sections.at(2).blocks.at(14).paragraph.runs.first().kind, WordRun::Kind::Picture);
    EXPECT_EQ(sections.at(2).blocks.at(16).paragraph.runs.first().kind, WordRun::Kind::Picture);
    EXPECT_EQ(sections.at(2).blocks.at(6).paragraph.runs.first().kind, WordRun::Kind::Picture);

    // The appendix: a landscape section from the first monthly table on, in its appendix table style.
    EXPECT_TRUE(sections.at(3).page.landscape);
    EXPECT_DOUBLE_EQ(sections.at(3).page.top, 36);
    EXPECT_EQ(paragraphsOf(sections.at(3)).first(), QStringLiteral("wxntableorchartheading2|4.1 Monthly Sales"));
    EXPECT_EQ(sections.at(3).blocks.at(1).table.style, QStringLiteral("TableAppdxClassic1"));
    EXPECT_FALSE(sections.at(2).page.landscape);

    // Bookmarks name each item's title, body and whole stretch by its key.
    const QString summary = QStringLiteral("000000000000000000000000000000A2");
    EXPECT_EQ(document->bookmarkText(QStringLiteral("WxnTitle") + summary), QStringLiteral("1 Executive Summary"));
    EXPECT_EQ(document->bookmarkText(QStringLiteral("WxnBody") + summary),
              QStringLiteral("Rise & Shine bakes bread and pastries for the town centre."));
    // The cover, a table's body in the appendix and an organization chart have prefixes of their
    // own. These prefixes, like WxnTitle, have eight letters and the key has 32 characters, which
    // makes a name of 40, the most that Word accepts for a bookmark. A longer prefix would not
    // fit.
    EXPECT_TRUE(document->bookmarkExists(QStringLiteral("WxnCover000000000000000000000000000000A0")));
    EXPECT_TRUE(document->bookmarkExists(QStringLiteral("WxnABody000000000000000000000000000000AA")));
    EXPECT_TRUE(document->bookmarkExists(QStringLiteral("WxnOrgCh000000000000000000000000000000A8")));
}

// Runs with false for the bookmark form and true for the markup form. Both are held to the same
// expected lists, so whatever is checked here has to come out alike however the items are marked
// in the document.
class PublishedForms : public testing::TestWithParam<bool>
{
};

// The store styles what it places: every heading and every table or chart title keeps with what follows, and the
// tables in the export's table style stand centred; the appendix's tables take the appendix form of the style.
TEST_P(PublishedForms, TitlesKeepWithWhatFollowsAndTablesInTheTableStyleAreCentred)
{
    const std::shared_ptr<WordDocument> document = exportFixture(GetParam());
    QStringList titles;
    QStringList tables;
    for (const Section& section : document->sections()) {
        for (const Block& block : section.blocks) {
            if (block.kind == Block::Kind::Table) {
                // The suffix puts style and position into one comparable string. In the expected
                // list the body's table has it and the appendix's table does not.
                tables << block.table.style + (block.table.centred ? QStringLiteral(" centred") : QString());
                continue;
            }
            const QString style = block.paragraph.style;
            // Matching by prefix takes in every heading level and leaves out the contents entries,
            // the cover's lines and the body text. A title that would not keep with the next block
            // gets "(alone)" after it and so shows up by name in the failed comparison.
            if (style.startsWith(QStringLiteral("wxntableorchartheading")) ||
                style.startsWith(QStringLiteral("Heading")))
                titles << block.paragraph.text() +
                              (block.paragraph.keepWithNext ? QString() : QStringLiteral(" (alone)"));
        }
    }
    EXPECT_EQ(titles,
              QStringList({QStringLiteral("1 Executive Summary"),
                           QStringLiteral("1.1 Objectives"),
                           QStringLiteral("2 Market Analysis"),
                           QStringLiteral("2.1 Sales Forecast"),
                           QStringLiteral("2.2 Sales Forecast Table"),
                           QStringLiteral("2.3 Sales by Month"),
                           QStringLiteral("3 Organization Chart"),
                           QStringLiteral("4.1 Monthly Sales")}));
    EXPECT_EQ(tables, QStringList({QStringLiteral("TableClassic1 centred"), QStringLiteral("TableAppdxClassic1")}));
}

// A table in the export's table style keeps together: every row but the last stays with the next. The headings of
// a topic's text take the document's heading styles below the topic's own, with the styles' look.
TEST_P(PublishedForms, TablesKeepTogetherAndATopicsHeadingsStandBelowItsTitle)
{
    const std::shared_ptr<WordDocument> document = exportFixture(GetParam());
    QStringList rows;
    for (const Section& section : document->sections()) {
        for (const Block& block : section.blocks) {
            if (block.kind != Block::Kind::Table || block.table.style != QStringLiteral("TableClassic1"))
                continue;
            for (const TableRow& row : block.table.rows) {
                // Builds one letter for each cell: k when its first paragraph keeps with the next,
                // a dash when it does not. The expected three rows are "kkk", "kkk" and "---". The
                // last row has to let go, or the table would also be tied to the paragraph after
                // it.
                QString kept;
                for (const TableCell& cell : row.cells)
                    kept += cell.paragraphs.value(0).keepWithNext ? QLatin1Char('k') : QLatin1Char('-');
                rows << kept;
            }
        }
    }
    EXPECT_EQ(rows, QStringList({QStringLiteral("kkk"), QStringLiteral("kkk"), QStringLiteral("---")}));

    const PublishedPlan published(GetParam());
    // The headings inside a topic's text are moved down by the level of the topic. Mission is a
    // second-level topic with the style Heading2, so its H1 becomes Heading3 and its H2 becomes
    // Heading4.
    published.Deserialize(QStringLiteral(
        "<planoutline><planitem type=\"topic\" id=\"000000000000000000000000000000B1\"><label>1</label>"
        "<title>Plan</title><content><text class=\"body\"><![CDATA[<P>Intro.</P>]]></text></content><children>"
        "<planitem type=\"topic\" id=\"000000000000000000000000000000B2\"><label>1.1</label><title>Mission</title>"
        "<content><text class=\"body\"><![CDATA[<H1>Our promise</H1><H2>Every morning</H2><P>We bake.</P>]]></text>"
        "</content></planitem></children></planitem></planoutline>"));
    QStringList paragraphs;
    for (const Block& block : published.document->sections().last().blocks) {
        if (block.kind != Block::Kind::Paragraph || block.paragraph.text().isEmpty())
            continue;
        // Records the direct formatting of each run, a b for bold and then the size. The expected
        // "0" means that the run sets neither and leaves the look to the style. As every run adds
        // its own size, a single "0" also shows that the paragraph has exactly one run.
        QString look;
        for (const WordRun& run : block.paragraph.runs)
            look += (run.format.bold ? QStringLiteral("b") : QString()) + QString::number(run.format.size);
        paragraphs << block.paragraph.style + QLatin1Char('|') + block.paragraph.text() + QLatin1Char('|') + look;
    }
    EXPECT_EQ(paragraphs,
              QStringList({QStringLiteral("Heading1|1 Plan|0"),
                           QStringLiteral("WXNBody|Intro.|0"),
                           QStringLiteral("Heading2|1.1 Mission|0"),
                           QStringLiteral("Heading3|Our promise|0"),
                           QStringLiteral("Heading4|Every morning|0"),
                           QStringLiteral("WXNBody1|We bake.|0")}));
}

INSTANTIATE_TEST_SUITE_P(Forms, PublishedForms, testing::Bool(), [](const auto& info) {
    return info.param ? std::string("Markup") : std::string("Bookmarks");
});

TEST(WordDocPublish, HeadersAndFootersFollowTheKindOfEachSection)
{
    const std::shared_ptr<WordDocument> document = exportFixture();
    const QList<Section>& sections = document->sections();
    ASSERT_EQ(sections.size(), 5);
    // The cover stays blank; the contents are titled; the body has the plan's three parts with one date field.
    EXPECT_EQ(textOf(sections.at(0).header), QString());
    // The header fragment has no text for the contents; the store gives their section this title
    // itself and leaves the footer empty.
    EXPECT_EQ(textOf(sections.at(1).header), QStringLiteral("Table of Contents"));
    EXPECT_EQ(textOf(sections.at(1).footer), QString());
    // The three parts are joined by tabs, and &amp; has been read as a plain ampersand. The first
    // [DATE] is now a field followed by a space, while the second is still text. In the footer the
    // left and middle parts are empty, which leaves two tabs before the page number.
    EXPECT_EQ(textOf(sections.at(2).header), QStringLiteral("Rise & Shine\\t{DATE} \\t[DATE]"));
    EXPECT_EQ(textOf(sections.at(2).footer), QStringLiteral("\\t\\tPage {PAGE} "));
    EXPECT_EQ(sections.at(2).header.first().borders, int(Paragraph::BottomBorder));
    EXPECT_EQ(sections.at(2).footer.first().borders, int(Paragraph::TopBorder));
    EXPECT_TRUE(sections.at(2).header.first().runs.first().format.bold);
    EXPECT_DOUBLE_EQ(sections.at(2).header.first().runs.first().format.size, 14);
    EXPECT_EQ(sections.at(2).header.first().tabs.size(), 3);
    EXPECT_DOUBLE_EQ(sections.at(2).header.first().tabs.last().position, 468);
    // Numbering starts anew at the body and the appendix goes on from it, so the cover and the
    // contents do not count in the page numbers shown.
    EXPECT_TRUE(sections.at(2).restartNumbering);
    EXPECT_EQ(textOf(sections.at(3).header), QStringLiteral("\\tAppendix\\t"));
    // The last tab stands at the end of the text line. It moves from 468 in the portrait body to
    // 648 here, by the same 180 that the page gains when its width goes from 612 to 792.
    EXPECT_DOUBLE_EQ(sections.at(3).header.first().tabs.last().position, 648);
    EXPECT_FALSE(sections.at(3).restartNumbering);
    EXPECT_EQ(textOf(sections.at(4).header), QString());
}

// A document that carries the plan's markup gets the items as plan elements, which the markup collection reads.
TEST(WordDocPublish, MarkupFormPlacesItemsAsPlanElementsThatReadBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.docx"));
    QString error;
    ASSERT_TRUE(DocxWriter::save(*exportFixture(true), path, &error)) << error.toStdString();
    // platform/wordproc/tests/check_docx_files.sh hands the document to LibreOffice.
    if (const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES"); !samples.isEmpty())
        QFile::copy(path, samples + QStringLiteral("/plan-markup.docx"));
    // Everything from here on is checked in the document read back from the file, so the plan
    // elements have to survive the writer and the reader and not merely exist in the store's own
    // document.
    DocxReader reader;
    const auto read = reader.load(path);
    ASSERT_TRUE(read) << reader.error().toStdString();
    auto document = std::make_shared<WordDocument>(*read);
    // The two forms exclude each other: a document built with plan elements has no bookmarks, and
    // its storage mode is recognized from the document alone.
    EXPECT_TRUE(document->bookmarks().isEmpty());
    EXPECT_EQ(
        WXN8_PlanData::WordDocHelper::GetDocumentStorageMode(*document, WXN8_PlanData::WordDocHelper::PlanNamespace()),
        QStringLiteral("xmlmarkup"));

    const WXN8_PlanData::PlanMarkupTree tree(*document, WXN8_PlanData::WordDocHelper::PlanNamespace());
    // Names the parent of an element as its kind and the last two characters of its id, for
    // example "topic A2". The id passed in is filled up with zeros to the full 32 characters. The
    // parents mainBody and plan have no id, which is why their expected names end in a space.
    const auto parentOf = [&](const QString& element, const QString& id) {
        const int node = tree.find(element, QStringLiteral("000000000000000000000000000000") + id);
        return node < 0 ? QStringLiteral("missing")
                        : tree.element(tree.parent(node)) + QLatin1Char(' ') + tree.id(tree.parent(node)).right(2);
    };
    EXPECT_EQ(parentOf(QStringLiteral("coverPage"), QStringLiteral("A0")), QStringLiteral("mainBody "));
    EXPECT_EQ(parentOf(QStringLiteral("topic"), QStringLiteral("A2")), QStringLiteral("mainBody "));
    EXPECT_EQ(parentOf(QStringLiteral("topic"), QStringLiteral("A3")), QStringLiteral("topic A2"));
    EXPECT_EQ(parentOf(QStringLiteral("table"), QStringLiteral("A6")), QStringLiteral("topic A4"));
    EXPECT_EQ(parentOf(QStringLiteral("chart"), QStringLiteral("A7")), QStringLiteral("topic A4"));
    EXPECT_EQ(parentOf(QStringLiteral("orgChart"), QStringLiteral("A8")), QStringLiteral("mainBody "));
    // The appendix hangs directly under the plan, beside the main body and not in it. Its table is
    // named by the appendix's id, a dot and the table's own id, so a search for the table's id
    // alone would not match that name.
    EXPECT_EQ(parentOf(QStringLiteral("appendix"), QStringLiteral("A9")), QStringLiteral("plan "));
    const int monthly = tree.find(QStringLiteral("appdxTable"),
                                  QStringLiteral("000000000000000000000000000000A9.000000000000000000000000000000AA"));
    ASSERT_GE(monthly, 0);
    EXPECT_EQ(tree.element(tree.parent(monthly)), QStringLiteral("appendix"));
    EXPECT_GE(tree.first(QStringLiteral("toc")), 0);

    // The markup collection gives each topic its title and body back.
    WXN8_PlanData::WordDocTopics topics;
    // The collection is given the document directly, without a PlanData around it, so this checks
    // the reading of the markup by itself.
    topics.Init(document);
    ASSERT_EQ(topics.Count(), 4);
    const auto objectives = topics.Item(QStringLiteral("000000000000000000000000000000A3"));
    ASSERT_TRUE(objectives);
    // Read this way, a title still has the number that stands in the document. The number and the
    // title come apart in the outline nodes of an opened plan, which
    // APublishedPlanReadsItsHeadingsAsOutlineNumberAndTitle checks.
    EXPECT_EQ(objectives->Title(), QStringLiteral("1.1 Objectives"));
    EXPECT_TRUE(objectives->Text().contains(QStringLiteral("<B>$420,000</B>"))) << objectives->Text().toStdString();
    EXPECT_TRUE(objectives->Text().contains(QStringLiteral("<LI>Supply four cafes</LI>")));
    EXPECT_EQ(topics.Item(QStringLiteral("000000000000000000000000000000A5"))->Text(),
              QStringLiteral("<P>Sales follow the seasons, with a peak before the holidays.</P>"));

    // Headers and footers by the first element of each section; the contents and the pages stand alone. The
    // legal page stands in the main body, which the appendix follows.
    const QList<Section>& sections = document->sections();
    QStringList kinds;
    for (const Section& section : sections)
        kinds << textOf(section.header) + QStringLiteral(" | ") + textOf(section.footer);
    // The order is cover, contents, body, legal page, appendix. The legal page has neither header
    // nor footer although it lies between two sections that have both.
    ASSERT_EQ(kinds.size(), 5);
    EXPECT_EQ(kinds.at(0), QStringLiteral(" | "));
    EXPECT_EQ(kinds.at(1), QStringLiteral("Table of Contents | "));
    EXPECT_EQ(kinds.at(2), QStringLiteral("Rise & Shine\\t{DATE} \\t[DATE] | \\t\\tPage {PAGE} "));
    EXPECT_EQ(kinds.at(3), QStringLiteral(" | "));
    EXPECT_EQ(kinds.at(4), QStringLiteral("\\tAppendix\\t | \\t\\tPage {PAGE} "));
    EXPECT_FALSE(sections.at(1).restartNumbering);
    EXPECT_TRUE(sections.at(2).restartNumbering);
    EXPECT_FALSE(sections.at(3).page.landscape);
    EXPECT_TRUE(sections.at(4).page.landscape);
    EXPECT_EQ(paragraphsOf(sections.at(1)).join(QLatin1Char('/')),
              QStringLiteral("TOC1|1 Executive Summary/TOC2|1.1 Objectives/TOC1|2 Market Analysis/"
                             "TOC2|2.1 Sales Forecast"));
    EXPECT_EQ(paragraphsOf(sections.at(3)), QStringList{QStringLiteral("Normal|This plan is confidential.")});
}

// One combination of footer elements and the text expected in each of the three hand-made
// sections, written as "header | footer" in the notation of textOf.
struct MarkupHeaderCase
{
    const char* name;
    // These two flags tell whether the fragment keeps its footer and its appendixfooter element;
    // the test cuts out what a false flag names.
    bool footer;
    bool appendixFooter;
    const char* coverAndTopic; // header | footer of a section whose cover page comes before a topic
    const char* appendix;
    const char* body;
};

// The cases differ in what stands in for a footer that was not sent. The appendix borrows the main
// footer's text as it is, so [PAGE#] is not turned into a field and there are no tabs. With no
// main footer either, the appendix stays empty, while the body falls back to "Page {PAGE}". The
// cover's section is blank throughout.
const MarkupHeaderCase kMarkupHeaderCases[] = {
    {"all four elements",
     true,
     true,
     " | ",
     "\\tAppendix\\t | \\t\\tPage {PAGE} ",
     "Rise & Shine\\t{DATE} \\t[DATE] | \\t\\tPage {PAGE} "},
    {"appendix without its footer shows the main footer's text",
     true,
     false,
     " | ",
     "\\tAppendix\\t | Page [PAGE#]",
     "Rise & Shine\\t{DATE} \\t[DATE] | \\t\\tPage {PAGE} "},
    {"without footers the appendix footer stays empty",
     false,
     false,
     " | ",
     "\\tAppendix\\t | ",
     "Rise & Shine\\t{DATE} \\t[DATE] | Page {PAGE}"},
};

class MarkupHeaders : public testing::TestWithParam<MarkupHeaderCase>
{
};

// In markup form the first plan element of a section that names a kind decides its header and footer.
TEST_P(MarkupHeaders, FollowTheFirstPlanElementOfEachSection)
{
    // Two section breaks divide the document into sections 0, 1 and 2. It is built by hand because
    // the fixture never puts a cover page and a topic into the same section.
    auto document = std::make_shared<WordDocument>(WXN8_PlanData::PlanDocumentTemplate(true));
    document->appendParagraph(Paragraph{});
    document->appendSectionBreak();
    document->appendParagraph(Paragraph{});
    document->appendSectionBreak();
    document->appendParagraph(Paragraph{});
    // Puts one plan element around a single block. The id is the element's name with the section
    // number, such as topic0 and topic2, so the two topics stay distinct.
    const auto mark = [&](const QString& element, int section, int block) {
        Markup markup;
        markup.uri = WXN8_PlanData::WordDocHelper::PlanNamespace();
        markup.element = element;
        markup.section = section;
        markup.first = markup.last = block;
        markup.attributes << std::make_pair(QStringLiteral("id"), element + QString::number(section));
        document->addMarkup(markup);
    };
    // Section 0 gets both a cover page and a topic. The cover stands first and decides, so the
    // section stays blank; were the topic to decide, it would show the main header as section 2
    // does.
    mark(QStringLiteral("coverPage"), 0, 0);
    mark(QStringLiteral("topic"), 0, 1);
    mark(QStringLiteral("appendix"), 1, 0);
    mark(QStringLiteral("topic"), 2, 0);

    QString fragment = headerFooterFragment();
    // This position is taken from the untouched fragment, and the appendix footer is removed
    // before the main one. The main footer stands earlier in the text, so removing it first would
    // leave this position pointing too far along.
    const qsizetype appendixFooter = fragment.indexOf(QStringLiteral("<appendixfooter"));
    if (!GetParam().appendixFooter)
        fragment.remove(appendixFooter, fragment.indexOf(QStringLiteral("</planoutline>")) - appendixFooter);
    // The search can't hit the appendix's element, whose name follows the angle bracket with other
    // letters. The length to cut is that of kFooter without the three characters of line break and
    // tab that precede its tag.
    if (!GetParam().footer)
        fragment.remove(fragment.indexOf(QStringLiteral("<footer")), kFooter.size() - 3);
    const PublishedPlan published(document);
    ASSERT_EQ(published.store().storageMode(), QStringLiteral("xmlmarkup"));
    EXPECT_EQ(published.Deserialize(fragment), 0);
    QStringList shown;
    for (const Section& section : document->sections())
        shown << textOf(section.header) + QStringLiteral(" | ") + textOf(section.footer);
    EXPECT_EQ(shown,
              (QStringList{QString::fromUtf8(GetParam().coverAndTopic),
                           QString::fromUtf8(GetParam().appendix),
                           QString::fromUtf8(GetParam().body)}));
}

INSTANTIATE_TEST_SUITE_P(Table, MarkupHeaders, testing::ValuesIn(kMarkupHeaderCases), testsupport::CaseName{});

// Hands the fixture over in one call instead of item by item. The expected text comes from
// exportFixture after removing its contents section and clearing its headers, which this single
// call does not produce. The comparison is of text alone, so the table style sent only by
// exportFixture plays no part in it.
TEST(WordDocPublish, WholePublishDocumentGivesTheSameItemsAsFragments)
{
    const PublishedPlan published;
    QList<qint16> progress;
    published.recordProgress(progress);
    EXPECT_EQ(published.Deserialize(fixtureText()), 0);
    EXPECT_TRUE(published.store().IsDirty());
    EXPECT_EQ(published.document->text(), [] {
        auto fragments = exportFixture();
        fragments->sections().removeAt(1); // the contents
        for (Section& section : fragments->sections())
            section.header.clear();
        return fragments->text();
    }());
    ASSERT_FALSE(progress.isEmpty());
    // A run ends with 100 for the last item and then a separate -1 that says the work is over. A
    // listener has to treat -1 as a signal and not as a percentage.
    EXPECT_EQ(progress.last(), -1);
    EXPECT_EQ(progress.at(progress.size() - 2), 100);
}

struct MonthlyCase
{
    const char* name;
    // One letter for each item, separated by spaces: A is an appendix, M a table with monthly
    // content only, and B a table with both annual and monthly content.
    const char* items;
    int sections;
    // Asked of the last section only, which is the appendix's section when there is one.
    bool landscape;
    int pageBreaks;
};

// In "A M M" the appendix opens a landscape section, the first table starts it and one page break
// parts the second from the first. In "M M M" no section is added and three tables need two
// breaks. In "B" the annual content is placed and the monthly copy is left out, so there is a
// single table and no break.
const MonthlyCase kMonthlyCases[] = {
    {"appendix then tables gives a landscape section", "A M M", 2, true, 1},
    {"tables without appendix follow without a section", "M M M", 1, false, 2},
    {"annual and monthly table is placed once as annual", "B", 1, false, 0},
};

class MonthlyTables : public testing::TestWithParam<MonthlyCase>
{
};

TEST_P(MonthlyTables, AreLaidOutAsTheAppendixAsks)
{
    QString items;
    int n = 0;
    for (const QString& code : QString::fromLatin1(GetParam().items).split(QLatin1Char(' '))) {
        // Numbers the items T1, T2 and so on. The same text serves as id, title and cell content,
        // which keeps the tables apart from each other.
        const QString id = QStringLiteral("T%1").arg(++n);
        if (code == QStringLiteral("A"))
            items += QStringLiteral("<planitem type=\"appendix\" id=\"%1\"><title>Appendix</title></planitem>").arg(id);
        const QString table = QStringLiteral("<![CDATA[<TABLE><TR><TD>%1</TD></TR></TABLE>]]>").arg(id);
        // The replacement puts the tag names into lower case but leaves the type as "Table" with a
        // capital. The table still has to be placed, so the type must be recognized whatever its
        // case.
        if (code == QStringLiteral("M"))
            items += QStringLiteral("<PlanItem type=\"Table\" id=\"%1\"><title>%1</title><appendix class=\"monthly\">%2"
                                    "</appendix></PlanItem>")
                         .arg(id, table)
                         .replace(QStringLiteral("PlanItem"), QStringLiteral("planitem"));
        if (code == QStringLiteral("B"))
            items += QStringLiteral("<planitem type=\"table\" id=\"%1\"><title>%1</title><content class=\"annual\">%2"
                                    "</content><appendix class=\"monthly\">%2</appendix></planitem>")
                         .arg(id, table);
    }
    const PublishedPlan published;
    const std::shared_ptr<WordDocument> document = published.document;
    // The root is spelled PlanOutline here and planoutline elsewhere; the store has to accept
    // both.
    EXPECT_EQ(
        published.Deserialize(QString(QStringLiteral("<PlanOutline>") + items + QStringLiteral("</PlanOutline>"))), 0);
    ASSERT_EQ(document->sections().size(), GetParam().sections);
    EXPECT_EQ(document->sections().last().page.landscape, GetParam().landscape);
    int breaks = 0;
    int tables = 0;
    for (const Section& section : document->sections()) {
        for (const Block& block : section.blocks) {
            tables += block.kind == Block::Kind::Table;
            // A page break is taken to be a paragraph whose first run is one. Testing for an empty
            // run list first keeps empty paragraphs from failing on first().
            if (block.kind == Block::Kind::Paragraph && !block.paragraph.runs.isEmpty() &&
                block.paragraph.runs.first().kind == WordRun::Kind::PageBreak)
                ++breaks;
        }
    }
    EXPECT_EQ(breaks, GetParam().pageBreaks);
    // Each M and each B stands for one table and an A for none. A B table that was placed for both
    // of its contents would make this count too high.
    EXPECT_EQ(tables,
              QString::fromLatin1(GetParam().items).count(QLatin1Char('M')) +
                  QString::fromLatin1(GetParam().items).count(QLatin1Char('B')));
}

INSTANTIATE_TEST_SUITE_P(Table, MonthlyTables, testing::ValuesIn(kMonthlyCases), testsupport::CaseName{});

// In markup form the appendix element takes its tables, named after it, each after the first on a new page of the
// appendix's landscape section; a monthly table without an appendix stays a table of the main body.
TEST(WordDocPublish, MarkupAppendixHoldsItsMonthlyTablesPageByPage)
{
    // The id has a part before the dot that the placed table does not keep. Under appendix A the
    // table X.M1 is found as A.M1, and without an appendix X.M0 is found as .M0, with nothing
    // before the dot.
    const auto monthly = [](const QString& id) {
        return QStringLiteral("<planitem type=\"table\" id=\"X.%1\"><title>%1</title><appendix class=\"monthly\">"
                              "<![CDATA[<TABLE><TR><TD>%1</TD></TR></TABLE>]]></appendix></planitem>")
            .arg(id);
    };
    const PublishedPlan published(true);
    const std::shared_ptr<WordDocument> document = published.document;
    published.Deserialize(QStringLiteral("<planoutline><planitem type=\"topic\" id=\"P\"><title>Plan</title>"
                                         "<content><text><![CDATA[<P>Body</P>]]></text></content></planitem>"
                                         "</planoutline>"));
    // Sent while the document has no appendix yet, so the table joins the main body in section 0
    // as an ordinary table element.
    published.Deserialize(
        QString(QStringLiteral("<planoutline>") + monthly(QStringLiteral("M0")) + QStringLiteral("</planoutline>")));
    published.Deserialize(
        QString(QStringLiteral("<planoutline><planitem type=\"appendix\" id=\"A\"><title>Appendix</title>"
                               "<children>") +
                monthly(QStringLiteral("M1")) + monthly(QStringLiteral("M2")) +
                QStringLiteral("</children></planitem></planoutline>")));

    ASSERT_EQ(document->sections().size(), 2);
    EXPECT_FALSE(document->sections().first().page.landscape);
    EXPECT_TRUE(document->sections().last().page.landscape);
    int pageEnds = 0;
    int tables = 0;
    for (const Section& section : document->sections()) {
        for (const Block& block : section.blocks) {
            tables += block.kind == Block::Kind::Table;
            // Counts paragraphs that close a section. Two sections have one such paragraph between
            // them, which shows that the second appendix table did not open a section of its own.
            pageEnds += block.kind == Block::Kind::Paragraph && block.paragraph.endsSection;
        }
    }
    EXPECT_EQ(tables, 3);
    EXPECT_EQ(pageEnds, 1);
    const WXN8_PlanData::PlanMarkupTree tree(*document, WXN8_PlanData::WordDocHelper::PlanNamespace());
    const int lone = tree.find(QStringLiteral("table"), QStringLiteral(".M0"));
    ASSERT_GE(lone, 0);
    EXPECT_EQ(tree.node(lone).mark.section, 0);
    for (const QString& id : {QStringLiteral("A.M1"), QStringLiteral("A.M2")}) {
        const int table = tree.find(QStringLiteral("appdxTable"), id);
        ASSERT_GE(table, 0) << id.toStdString();
        EXPECT_EQ(tree.id(tree.parent(table)), QStringLiteral("A"));
        EXPECT_EQ(tree.node(table).mark.section, 1);
    }
    EXPECT_EQ(tree.element(tree.parent(tree.find(QStringLiteral("appendix"), QStringLiteral("A")))),
              QStringLiteral("plan"));
}

TEST(WordDocPublish, RefusesWhatIsNotXmlAndLeavesTheDocumentAlone)
{
    const PublishedPlan published;
    // XML that breaks off in the middle and a value that is no text at all give the same error
    // code. Neither leaves anything behind: the first section, which a new document has from the
    // start, is still without blocks.
    EXPECT_EQ(published.Deserialize(QStringLiteral("<planoutline><planitem")), WXN8_PlanData::dxmlBadArgument);
    EXPECT_EQ(published.Deserialize(QVariant(12)), WXN8_PlanData::dxmlBadArgument);
    EXPECT_TRUE(published.document->sections().first().blocks.isEmpty());
}

// A plan document that another plan of the process holds open is read-only: publish XML changes nothing in it.
TEST(WordDocPublish, AReadOnlyPlanIgnoresPublishXml)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.docx"));
    ASSERT_TRUE(DocxWriter::save(WordDocument(), path));
    PlanData first;
    // The first plan has to stay open for the rest of the test, because its hold on the file is
    // what makes the second one read-only.
    ASSERT_TRUE(first.OpenPlan(path));
    PlanData second;
    ASSERT_TRUE(second.OpenPlan(path));
    ASSERT_TRUE(second.IsReadOnly());
    // Taken from the second plan, yet the last check finds in it the bookmark that the first plan
    // has placed. Two plans that open the same file in one process therefore share one document
    // object.
    const auto document = second.Document().value<std::shared_ptr<WordDocument>>();
    ASSERT_TRUE(document);
    const QString before = document->text();
    // The call returns 0 as it does on success, so the return value does not tell a caller that
    // nothing was placed; the unchanged text and the clean dirty flag do.
    EXPECT_EQ(second.Data()->Deserialize(QStringLiteral("<planoutline><planitem type=\"topic\" id=\"K\">"
                                                        "<title>T</title></planitem><createtoc/></planoutline>")),
              0);
    EXPECT_EQ(document->text(), before);
    EXPECT_TRUE(document->bookmarks().isEmpty());
    EXPECT_FALSE(second.Data()->IsDirty());
    // The plan that holds it builds it.
    EXPECT_EQ(first.Data()->Deserialize(QStringLiteral("<planoutline><planitem type=\"topic\" id=\"K\">"
                                                       "<title>T</title></planitem></planoutline>")),
              0);
    EXPECT_TRUE(document->bookmarkExists(QStringLiteral("WxnTitleK")));
}

TEST(WordDocPublish, ContentsNeedATitleAndEmptyFragmentsPlaceNothing)
{
    const PublishedPlan published;
    const std::shared_ptr<WordDocument> document = published.document;
    QList<qint16> progress;
    published.recordProgress(progress);
    EXPECT_EQ(published.Deserialize(QStringLiteral("<planoutline><createtoc/></planoutline>")), 0);
    EXPECT_EQ(published.Deserialize(QStringLiteral("<planoutline/>")), 0);
    EXPECT_EQ(document->sections().size(), 1);
    EXPECT_TRUE(document->sections().first().blocks.isEmpty());
    // Each call reports its end with a -1 even when it has no items to count, so the two calls
    // leave two of them and no percentages.
    EXPECT_EQ(progress, QList<qint16>({-1, -1}));
}

TEST(WordDocPublish, CancelKeepsThePlacedItemsAndStillFinishes)
{
    const PublishedPlan published;
    const std::shared_ptr<WordDocument> document = published.document;
    QList<qint16> progress;
    // The handler runs inside Deserialize, in the middle of placing items, so the cancel reaches
    // the store while it is still at work. Testing for exactly three reports sends it once only.
    QObject::connect(&published.store(), &WordDocData::progressBarChange, [&](qint16 percent, const QString&) {
        progress << percent;
        if (progress.size() == 3)
            published.plan.Data()->Execute(QStringLiteral("CANCEL"));
    });
    QString items;
    // With ten items each one counts for ten percent. The cancel is sent at the third report, 30:
    // K3 is still placed and K4 is not. The closing -1 follows directly, without a 100.
    for (int i = 1; i <= 10; ++i)
        items += QStringLiteral("<planitem type=\"Topic\" id=\"K%1\"><title>Topic %1</title></planitem>").arg(i);
    published.Deserialize(
        QString(QStringLiteral("<planoutline>") + items + QStringLiteral("<createtoc/></planoutline>")));
    EXPECT_EQ(progress, QList<qint16>({10, 20, 30, -1}));
    EXPECT_TRUE(document->bookmarkExists(QStringLiteral("WxnTitleK3")));
    EXPECT_FALSE(document->bookmarkExists(QStringLiteral("WxnTitleK4")));
    // The contents still come, in a section of their own.
    ASSERT_EQ(document->sections().size(), 2);
    EXPECT_EQ(textOf(document->sections().first().header), QStringLiteral("Table of Contents"));
}

// Header and footer differ when they lack the left, middle and right parts. The header's own text
// is shown as it stands, but the footer's is dropped in favour of the page number.
TEST(WordDocPublish, MainFooterWithoutItsThreePartsGivesThePageNumber)
{
    const PublishedPlan published;
    const std::shared_ptr<WordDocument> document = published.document;
    published.Deserialize(QStringLiteral("<planoutline><planitem type=\"topic\" id=\"K\"><title>T</title></planitem>"
                                         "<header>Plain header</header><footer>ignored text</footer></planoutline>"));
    EXPECT_EQ(textOf(document->sections().first().header), QStringLiteral("Plain header"));
    EXPECT_EQ(textOf(document->sections().first().footer), QStringLiteral("Page {PAGE}"));
}

TEST(WordDocPublish, BuiltDocumentWritesAsAPackage)
{
    EXPECT_FALSE(DocxWriter::package(*exportFixture()).isEmpty());
    // platform/wordproc/tests/check_docx_files.sh hands the document to LibreOffice.
    const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES");
    // The variable names a folder for sample documents. When it is not set the test leaves no
    // files behind.
    if (!samples.isEmpty()) {
        EXPECT_TRUE(DocxWriter::save(*exportFixture(), samples + QStringLiteral("/plan.docx")));
    }
}

struct ChartSaveCase
{
    const char* name;
    /** Whether the plan draws the chart (as the program's chart view does) when the document's chart is saved. */
    bool draws;
};

class ChartsSavedAgain : public testing::TestWithParam<ChartSaveCase>
{
};

// A chart read back from a document and saved again, a new title given: it takes the picture its plan draws now, a
// metafile as the export embeds; a plan that draws none leaves the document's picture, and the title still follows.
TEST_P(ChartsSavedAgain, TakeThePictureThePlanDrawsOrKeepTheDocumentsOwn)
{
    // The chart is read from the document and not from a plan file, and its picture and title are
    // then looked up again through its two bookmarks.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.docx"));
    ASSERT_TRUE(DocxWriter::save(*exportFixture(), path));
    const QString chartId = QStringLiteral("000000000000000000000000000000A7");
    const auto picturesOf = [&chartId](const WordDocument& document) {
        QList<QByteArray> pictures;
        const std::optional<Bookmark> body = document.bookmark(QStringLiteral("WxnBody") + chartId);
        // Goes through the blocks of the chart's body, the last one included, all in the section
        // that the bookmark names. Without such a bookmark the loop does not start and the list
        // stays empty.
        for (int b = body ? body->first : 0; body && b <= body->last; ++b) {
            for (const WordRun& run : document.sections().at(body->section).blocks.at(b).paragraph.runs) {
                if (run.kind == WordRun::Kind::Picture)
                    pictures << run.picture.bytes;
            }
        }
        return pictures;
    };
    const QString drawn = QStringLiteral(WXN8_SOURCE_DIR "/platform/wmf/tests/fixtures/plain-shapes.wmf");
    QFile metafile(drawn);
    ASSERT_TRUE(metafile.open(QIODevice::ReadOnly));
    const QByteArray drawnBytes = metafile.readAll();

    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(path));
    const auto document = plan.Document().value<std::shared_ptr<WordDocument>>();
    ASSERT_TRUE(document);
    const QList<QByteArray> exported = picturesOf(*document);
    ASSERT_EQ(exported.size(), 1);
    QList<qint32> asked;
    if (GetParam().draws) {
        // The plan asks for a drawing by signal and reads the answer from the path that the
        // handler sets. When nothing is connected the path stays as it was and the document's
        // picture is kept, which is the second case.
        QObject::connect(&plan,
                         &PlanData::serializePublishChart,
                         [&](const QVariant& id, QString& picture, qint32 options) {
                             EXPECT_EQ(id.toString(), chartId);
                             asked << options;
                             picture = drawn;
                         });
    }
    auto chart = plan.Data()->Charts()->Item(chartId);
    ASSERT_TRUE(chart);
    chart->setTitle(QStringLiteral("2.3 Sales by Month and Year"));
    plan.Data()->Charts()->Save(chart);

    // Compares the picture's bytes: the metafile has to be embedded unchanged, and the exported
    // picture has to stay exactly as it was when nothing is drawn.
    EXPECT_EQ(picturesOf(*document), GetParam().draws ? QList<QByteArray>{drawnBytes} : exported);
    EXPECT_EQ(document->bookmarkText(QStringLiteral("WxnTitle") + chartId), QStringLiteral("2.3 Sales by Month and Year"));
    if (GetParam().draws) {
        ASSERT_EQ(asked.size(), 1);
        // The options tell the drawer that a metafile is wanted. The check is for this one flag,
        // since others may be set beside it, and the chart must have been asked for just once in
        // the save.
        EXPECT_TRUE(asked.first() & WXN8_PlanData::sxmlImagesAsWMF);
    }
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ChartsSavedAgain,
                         testing::Values(ChartSaveCase{"PlanDraws", true}, ChartSaveCase{"PlanDrawsNone", false}),
                         testsupport::CaseName{});

/** The sample plan's publish outline fed to a published plan item by item as the export hands it over, with the
 *  heading each topic should get: its outline label and its title. */
struct PublishedSample
{
    PublishedSample()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plan.sbp"));
        EXPECT_TRUE(QFile::copy(
            QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp"), path));
        // QFile::copy gives the copy the permissions of the source, which may be read-only.
        // Setting them here makes the copy writable in either case.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // This plan and the folder it lies in live only as long as the constructor. The published
        // document is fed with serialized XML and needs neither afterwards.
        WXN8_PlanData::PlanData plan;
        EXPECT_TRUE(plan.OpenPlan(path));
        plan.Outline()->Refresh();
        platform::xml::XmlDocument publish;
        EXPECT_TRUE(publish.loadXML(plan.Outline()->Serialize(1024)));

        published.Deserialize(QStringLiteral("<tablestyle id= \"100\">Table Classic 1</tablestyle>"));
        const platform::xml::XmlNodeList items =
            publish.documentElement().selectNodes(QStringLiteral("//planoutline/planitem"));
        for (const auto& item : items) {
            published.Deserialize(
                QString(QStringLiteral("<planoutline>") + item.xml() + QStringLiteral("</planoutline>")));
            // Collects the item itself, when it is a topic, and all topics nested in it in
            // document order. The tests compare this list in order with the headings, so it has to
            // follow the order in which the store places them.
            const platform::xml::XmlNodeList topics =
                item.selectNodes(QStringLiteral("descendant-or-self::planitem[@type='topic']"));
            for (const auto& topic : topics)
                headings << std::pair(topic.selectSingleNode(QStringLiteral("label")).text(),
                                      topic.selectSingleNode(QStringLiteral("title")).text());
        }
        published.Deserialize(headerFooterFragment());
        published.Deserialize(QStringLiteral("<planoutline><createtoc/></planoutline>"));
    }

    const PublishedPlan published;
    /** Each topic's outline label and title. */
    QList<std::pair<QString, QString>> headings;
};

TEST(WordDocPublish, SamplePlanTopicsBecomeNumberedHeadingsWithTheirText)
{
    const PublishedSample sample;
    const std::shared_ptr<WordDocument> document = sample.published.document;
    QStringList expected;
    for (const auto& [label, title] : sample.headings)
        expected << label + QLatin1Char(' ') + title;

    QStringList headings;
    for (const Section& section : document->sections()) {
        for (const Block& block : section.blocks) {
            if (block.kind == Block::Kind::Paragraph && block.paragraph.style.startsWith(QStringLiteral("Heading")))
                headings << block.paragraph.text();
        }
    }
    // Guards the comparison after it: two empty lists would be equal, and the test would pass
    // without having checked a heading.
    ASSERT_GE(expected.size(), 20);
    EXPECT_EQ(headings, expected);
    EXPECT_TRUE(document->text().contains(QStringLiteral("Business Plan")));
    // The cover and the legal page come first, each in a section of its own, then the contents.
    ASSERT_GE(document->sections().size(), 4);
    // The sample has a legal page before its contents, so they are in section 2 here and not in
    // section 1 as in the fixture's document.
    EXPECT_EQ(document->sections().at(2).header.value(0).text(), QStringLiteral("Table of Contents"));

    const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES");
    if (!samples.isEmpty()) {
        EXPECT_TRUE(DocxWriter::save(*document, samples + QStringLiteral("/sample-plan.docx")));
        QFile list(samples + QStringLiteral("/sample-plan-headings.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(expected.join(QLatin1Char('\n')).toUtf8() + "\n");
    }
}

// The headings of a published document carry their numbers: read back as a plan, each topic has its title alone
// and the number as its outline number, so that an outline or a print numbers it once.
/** `document` written into `folder` as a word-processor file and opened as `plan`. */
void openWritten(const WordDocument& document, const QTemporaryDir& folder, WXN8_PlanData::PlanData& plan)
{
    const QString path = folder.filePath(QStringLiteral("published.docx"));
    // A failed assertion leaves only this helper and not the test. Callers therefore wrap the call
    // in ASSERT_NO_FATAL_FAILURE, so that they do not go on with a plan that was never opened.
    ASSERT_TRUE(DocxWriter::save(document, path));
    ASSERT_TRUE(plan.OpenPlan(path));
}

/** `word` written into `folder` as a plan file of the edition and opened as `converted`. */
void openConverted(WXN8_PlanData::PlanData& word, const QTemporaryDir& folder, WXN8_PlanData::PlanData& converted)
{
    const QString target = folder.filePath(QStringLiteral("converted.sbp"));
    // The default plan serves as the seed of the new file. What the document does not have, such
    // as a setting it lacks, is taken from there.
    WXN8_PlanData::WordDocConversion::savePlanFile(
        word, QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/default.xml"), target);
    ASSERT_TRUE(converted.OpenPlan(target));
}

TEST(WordDocPublish, APublishedPlanReadsItsHeadingsAsOutlineNumberAndTitle)
{
    const PublishedSample sample;
    QTemporaryDir folder;
    WXN8_PlanData::PlanData plan;
    ASSERT_NO_FATAL_FAILURE(openWritten(*sample.published.document, folder, plan));
    plan.Outline()->Refresh();
    QStringList read;
    for (const auto& node : plan.Outline()->Nodes()->items()) {
        // Only topics are compared, because the sample's list of headings was collected from
        // topics alone; the outline also has nodes for pages and other items.
        if (node->NodeType() == WXN8_PlanData::nodeTopic)
            read << node->OutlineNumber() + QLatin1Char('|') + node->Title();
    }
    QStringList expected;
    for (const auto& [label, title] : sample.headings)
        expected << label + QLatin1Char('|') + title;
    ASSERT_GE(expected.size(), 20);
    EXPECT_EQ(read, expected);
}

/** Each node of the plan's current outline as "level|number|type|title"; pages, whose titles a document does not
 *  keep, by their type alone. */
QStringList outlineOf(WXN8_PlanData::PlanData& plan)
{
    // The outline is refreshed first, so the nodes show the plan as it stands at the time of the
    // call. This is why the plan can't be passed as const.
    plan.Outline()->Refresh();
    QStringList nodes;
    for (const auto& node : plan.Outline()->Nodes()->items()) {
        const bool page =
            node->NodeType() == WXN8_PlanData::nodeCoverPage || node->NodeType() == WXN8_PlanData::nodeLegalPage;
        nodes << QString::number(node->Level()) + QLatin1Char('|') + node->OutlineNumber() + QLatin1Char('|') +
                     WXN8_PlanData::Helper::NodeTypeName(node->NodeType()) + QLatin1Char('|') +
                     (page ? QString() : node->Title());
    }
    return nodes;
}

// A published document written as a plan file of the edition: it opens as a plan whose outline is the document's
// and whose topics and pages hold the document's text.
TEST(WordDocPublish, APublishedPlanBecomesAPlanFileWithItsOutlineAndTexts)
{
    const PublishedSample sample;
    QTemporaryDir folder;
    WXN8_PlanData::PlanData word;
    ASSERT_NO_FATAL_FAILURE(openWritten(*sample.published.document, folder, word));
    WXN8_PlanData::PlanData converted;
    // The second step of the chain: the sample was published to a document and opened as a plan,
    // and that plan is now written out as a plan file. What is compared below is the last step
    // with the one before it, not with the sample.
    ASSERT_NO_FATAL_FAILURE(openConverted(word, folder, converted));
    EXPECT_EQ(converted.PlanDataStorage(), QStringLiteral("XML"));
    const QStringList expected = outlineOf(word);
    ASSERT_GE(expected.size(), 30);
    EXPECT_EQ(outlineOf(converted), expected);
    // Two topics stand for all of them here. Their text has to be identical to what the document's
    // plan reads, not merely similar.
    for (const QString& id :
         {QStringLiteral("10000000000000000000000000000120"), QStringLiteral("10000000000000000000000000000730")}) {
        const auto topic = converted.Data()->Topics()->Item(id);
        ASSERT_TRUE(topic) << id.toStdString();
        EXPECT_EQ(topic->Text(), word.Data()->Topics()->Item(id)->Text()) << id.toStdString();
    }
    // Items are counted from 1 in this collection, so this is the first cover page.
    const auto cover = converted.Data()->CoverPage()->ItemByIndex(1);
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->Value().contains(QStringLiteral("Business Plan"))) << cover->Value().toStdString();
}

// The document's plan settings become the plan file's; the seed plan's stand for the settings the document lacks.
TEST(WordDocPublish, APlanFileWrittenFromADocumentTakesTheDocumentsPlanSettings)
{
    QTemporaryDir folder;
    auto document = std::make_shared<WordDocument>();
    {
        // The building plan is gone at the end of this block. The document keeps what was placed
        // in it, and the settings have to be found again from the written file alone.
        WXN8_PlanData::PlanData built;
        built.setDocument(QVariant::fromValue(document));
        // This input is a plandata document and not a publish outline, so the same Deserialize
        // takes settings and topics in a plan's own form. The type number decides how a value
        // comes back: 8 gives a string, and 11 turns the text "True" into a boolean, as the
        // comparisons below require.
        built.Data()->Deserialize(QStringLiteral(
            "<plandata><plansettings><setting id=\"PlanTitle\"><type>8</type><value>Rise &amp; Shine</value></setting>"
            "<setting id=\"SalesBreakdown1\"><type>8</type><value>Loaves and cakes</value></setting>"
            "<setting id=\"Inventory\"><type>11</type><value>True</value></setting></plansettings>"
            "<topics><topicitem id=\"10000000000000000000000000000120\"><title>Mission</title>"
            "<text><![CDATA[<P>Bread.</P>]]></text></topicitem></topics></plandata>"));
    }
    WXN8_PlanData::PlanData word;
    ASSERT_NO_FATAL_FAILURE(openWritten(*document, folder, word));
    WXN8_PlanData::PlanData converted;
    ASSERT_NO_FATAL_FAILURE(openConverted(word, folder, converted));
    const auto settings = converted.Data()->PlanSettings();
    EXPECT_EQ(settings->Item(QStringLiteral("PlanTitle"))->Value(), QVariant(QStringLiteral("Rise & Shine")));
    EXPECT_EQ(settings->Item(QStringLiteral("SalesBreakdown1"))->Value(), QVariant(QStringLiteral("Loaves and cakes")));
    EXPECT_EQ(settings->Item(QStringLiteral("Inventory"))->Value(), QVariant(true));
    EXPECT_EQ(settings->Item(QStringLiteral("SalesBreakdown2"))->Value(), QVariant(QStringLiteral("Sales group 2")))
        << "the seed's";
}

// A topic's picture travels with its text into the plan file.
TEST(WordDocPublish, APublishedPlanBecomesAPlanFileWithItsTopicsPictures)
{
    QTemporaryDir folder;
    WXN8_PlanData::PlanData word;
    ASSERT_NO_FATAL_FAILURE(openWritten(*exportFixture(), folder, word));
    WXN8_PlanData::PlanData converted;
    ASSERT_NO_FATAL_FAILURE(openConverted(word, folder, converted));
    const auto objectives = converted.Data()->Topics()->Item(QStringLiteral("000000000000000000000000000000A3"));
    ASSERT_TRUE(objectives);
    // The picture has two halves that both have to arrive: the IMG reference in the topic's text
    // and the picture's data in the topic's blobs. Either one alone would leave a picture that
    // can't be shown.
    EXPECT_TRUE(objectives->Text().contains(QStringLiteral("<IMG"), Qt::CaseInsensitive))
        << objectives->Text().toStdString();
    ASSERT_TRUE(objectives->Blobs());
    EXPECT_EQ(objectives->Blobs()->Count(), 1);
}

// The sample's sales forecast, fifteen month and year columns: too wide for the portrait line even in the smallest
// type, it goes into a landscape section of its own, and the body goes on in portrait after it.
TEST(WordDocPublish, ATableTooWideForThePortraitLineGetsALandscapeSection)
{
    QFile file(testsupport::fixture(QStringLiteral("publish/wide-table.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    platform::xml::XmlDocument xml;
    ASSERT_TRUE(xml.loadXML(QString::fromUtf8(file.readAll())));
    const PublishedPlan published;
    const std::shared_ptr<WordDocument> document = published.document;
    published.Deserialize(QStringLiteral("<tablestyle id= \"100\">Table Classic 1</tablestyle>"));
    for (const auto& item : xml.documentElement().selectNodes(QStringLiteral("//planoutline/planitem")))
        published.Deserialize(QString(QStringLiteral("<planoutline>") + item.xml() + QStringLiteral("</planoutline>")));
    published.Deserialize(headerFooterFragment());

    const QList<Section>& sections = document->sections();
    // No contents are asked for, so the body starts at section 0. The three sections are the text
    // before the table, the table and the text after it.
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(paragraphsOf(sections.at(0)).join(QLatin1Char('/')),
              QStringLiteral("Heading1|2 Sales/WXNBody|Bread sells every day; catering follows the seasons."));
    // The table's title moves to the landscape section along with the table; left behind, it would
    // stand alone at the end of the portrait page.
    EXPECT_EQ(paragraphsOf(sections.at(1)).join(QLatin1Char('/')),
              QStringLiteral("wxntableorchartheading2|2.1 Sales Forecast/[table TableClassic1]"));
    EXPECT_EQ(paragraphsOf(sections.at(2)).first(), QStringLiteral("Heading1|3 Management"));
    EXPECT_FALSE(sections.at(0).page.landscape);
    EXPECT_FALSE(sections.at(2).page.landscape);
    // Compares the whole page setup and not just the orientation, so the margins have to be
    // restored after the wide table as well.
    EXPECT_EQ(sections.at(2).page, sections.at(0).page);
    const PageSetup& across = sections.at(1).page;
    EXPECT_TRUE(across.landscape);
    EXPECT_DOUBLE_EQ(across.width, 792);
    EXPECT_DOUBLE_EQ(across.height, 612);

    // The table fits the landscape line.
    const Table& table = sections.at(1).blocks.at(1).table;
    // Adds up the column widths. The sum may exceed the landscape line by half a unit for
    // rounding, and it has to be more than 468, the portrait line, since a narrower table would
    // not have needed the turned page.
    double width = 0;
    for (double column : table.columns)
        width += column;
    EXPECT_LE(width, across.width - across.left - across.right + 0.5);
    EXPECT_GT(width, 468) << "it did not fit the portrait line";
    QString lastTotal;
    for (const TableRow& row : table.rows) {
        // Takes the last cell of the total row, that is its rightmost column. Finding the right
        // amount there shows that the columns at the far end were kept and not cut off to make the
        // table fit.
        if (row.cells.first().paragraphs.value(0).text().trimmed() == QStringLiteral("Total sales"))
            lastTotal = row.cells.last().paragraphs.value(0).text().trimmed();
    }
    EXPECT_EQ(lastTotal, QStringLiteral("$180,310"));

    // Every section of the body has the plan's header and footer; the page numbers run on.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(textOf(sections.at(s).header), QStringLiteral("Rise & Shine\\t{DATE} \\t[DATE]")) << s;
        // Only the first of the three sections restarts the page numbers. If the section after the
        // table did so too, the body would count from the beginning again in the middle of the
        // plan.
        EXPECT_EQ(sections.at(s).restartNumbering, s == 0) << s;
    }
    // The plan's ordinary header is used on the turned page, but its last tab goes out to the end
    // of the longer line, at 648 as in the appendix.
    EXPECT_DOUBLE_EQ(sections.at(1).header.first().tabs.last().position, 648);

    // platform/wordproc/tests/check_docx_files.sh has LibreOffice lay it out.
    const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES");
    if (!samples.isEmpty()) {
        EXPECT_TRUE(DocxWriter::save(*document, samples + QStringLiteral("/wide-table.docx")));
    }
}
