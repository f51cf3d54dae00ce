/*
 * Feeds hand-built packages to DocxReader and checks what it makes of them, from archives it must
 * refuse to documents that lack parts they name. Most tests take the same path: XML texts go
 * through zipOf into a package in memory, DocxReader::read turns it into an optional WordDocument,
 * and the text, sections, links or bookmarks are compared with values written out by hand. A
 * refusal shows as an empty optional with the cause in error() of the same reader. No test depends
 * on state left by another, since each makes its own reader and packages; only the constant texts
 * and case tables are shared.
 */
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"

#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using namespace platform::wordproc;

namespace {

// The package's root relationships. The target counts from the package root, so it leads to
// word/document.xml; the cases below that hold this part alone show the error for a target that is
// not there.
const char* const kRels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";

// The smallest body used here, one paragraph with one run. Its text() is "Hello\n", because the
// text of a paragraph is followed by a line feed.
const char* const kDocument = R"(<?xml version="1.0"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p></w:body></w:document>)";

// Packs the entries in list order and passes names and bytes on as given. That lets a case name an
// entry "../x" or leave out a part that another part refers to.
QByteArray zipOf(const QList<std::pair<QString, QByteArray>>& entries)
{
    platform::sheet::io::ZipWriter zip;
    for (const auto& [name, data] : entries)
        zip.add(name, data);
    return zip.finish();
}

// One package that must be refused. The error is only a fragment of the message, so the wording
// around it may change as long as the cause or the part concerned is still named.
struct DamagedCase
{
    const char* name;
    QByteArray package;
    const char* error;
};

// The rows go from the outside inwards: bytes that are no archive, a package without its main
// part, then faults in the XML of that part. The last two have good root relationships and are
// refused for an entry's name or its contents.
std::vector<DamagedCase> damagedCases()
{
    const QByteArray rels(kRels);
    // The first row begins with the signature of a zip entry but has no archive behind it, so a
    // look at the first bytes alone would let it through. The document type row declares an entity
    // that would expand to "aaaa"; the expected error names the declaration, so the part is
    // refused for having one. The last row holds 16 << 20, that is 16777216, spaces, and the error
    // has to name that entry.
    return {
        {"not a zip", QByteArray("PK\x03\x04 this is no archive"), "zip"},
        {"empty file", QByteArray(), "zip"},
        {"no document part", zipOf({{QStringLiteral("_rels/.rels"), rels}}), "no part word/document.xml"},
        {"document not well formed",
         zipOf({{QStringLiteral("_rels/.rels"), rels},
                {QStringLiteral("word/document.xml"), QByteArray("<w:document><w:body><w:p>")}}),
         "damaged"},
        {"document type declaration",
         zipOf({{QStringLiteral("_rels/.rels"), rels},
                {QStringLiteral("word/document.xml"),
                 QByteArray("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaa\">]><d>&a;</d>")}}),
         "document type declaration"},
        {"entry leaving the package",
         zipOf({{QStringLiteral("_rels/.rels"), rels},
                {QStringLiteral("word/document.xml"), QByteArray(kDocument)},
                {QStringLiteral("../x"), QByteArray("escape")}}),
         "../x"},
        {"zip bomb",
         zipOf(
             {{QStringLiteral("_rels/.rels"), rels}, {QStringLiteral("word/document.xml"), QByteArray(16 << 20, ' ')}}),
         "word/document.xml"},
    };
}

class DamagedPackage : public testing::TestWithParam<DamagedCase>
{
};

} // namespace

// A refused package gives no document at all, not a partly filled one, and the reader keeps the
// reason for the caller.
TEST_P(DamagedPackage, IsRefusedWithAClearError)
{
    DocxReader reader;
    EXPECT_FALSE(reader.read(GetParam().package));
    // The comparison ignores case, so "zip" and "damaged" match at the start of a sentence too.
    // The whole message is printed on failure, because the fragment alone would not show what the
    // reader said instead.
    EXPECT_TRUE(reader.error().contains(QString::fromLatin1(GetParam().error), Qt::CaseInsensitive))
        << reader.error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedPackage, testing::ValuesIn(damagedCases()), testsupport::CaseName{});

// Pins how little the reader needs: the root relationships and the main part. There is no content
// types part, no styles part and no relationships part for the document.
TEST(DocxReader, ReadsAMinimalPackageOfAnotherWriter)
{
    DocxReader reader;
    const std::optional<WordDocument> document =
        reader.read(zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)},
                           {QStringLiteral("word/document.xml"), QByteArray(kDocument)}}));
    // This has to be an ASSERT, here and in the tests below, because the lines after it
    // dereference the optional, which is undefined when it is empty.
    ASSERT_TRUE(document) << reader.error().toStdString();
    EXPECT_EQ(document->text(), QStringLiteral("Hello\n"));
    // Without a styles part the standard styles stay.
    EXPECT_TRUE(document->style(QStringLiteral("Heading 1")));
}

// Differs from the minimal package in that a styles part is promised by a relationship and then
// not found. That counts as having no styles part, not as damage.
TEST(DocxReader, AStylesPartNamedButMissingLeavesTheStandardStyles)
{
    // Targets in this part count from the folder of word/document.xml, so "styles.xml" means
    // word/styles.xml, which the package below does not hold.
    const QByteArray relations = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="s1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
    DocxReader reader;
    const std::optional<WordDocument> read =
        reader.read(zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)},
                           {QStringLiteral("word/document.xml"), QByteArray(kDocument)},
                           {QStringLiteral("word/_rels/document.xml.rels"), relations}}));
    ASSERT_TRUE(read) << reader.error().toStdString();
    EXPECT_EQ(read->text(), QStringLiteral("Hello\n"));
    // Looks the style up by its display name with the space, whereas paragraphs refer to the same
    // style by the id "Heading1".
    EXPECT_TRUE(read->style(QStringLiteral("Heading 1")));
}

// A picture or header that cannot be fetched is dropped where it stands, and reading goes on after
// it. The picture's run comes before the text, so a reader that gave up at the picture would lose
// "After".
TEST(DocxReader, MissingPictureOrHeaderPartsLeaveTheRestReadable)
{
    const QByteArray document = R"(<?xml version="1.0"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><w:body><w:p><w:r><w:drawing><a:blip r:embed="p1"/></w:drawing></w:r><w:r><w:t>After</w:t></w:r></w:p><w:sectPr><w:headerReference w:type="default" r:id="h1"/></w:sectPr></w:body></w:document>)";
    // The two targets fail in different ways. "media/gone.png" is a proper place,
    // word/media/gone.png, with nothing in it; "../../outside.xml" goes up two levels from word/
    // and so ends above the package root.
    const QByteArray relations = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="p1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/gone.png"/><Relationship Id="h1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="../../outside.xml"/></Relationships>)";
    DocxReader reader;
    const std::optional<WordDocument> read =
        reader.read(zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)},
                           {QStringLiteral("word/document.xml"), document},
                           {QStringLiteral("word/_rels/document.xml.rels"), relations}}));
    ASSERT_TRUE(read) << reader.error().toStdString();
    // The dropped picture leaves no placeholder and no extra paragraph behind, only the text of
    // the second run.
    EXPECT_EQ(read->text(), QStringLiteral("After\n"));
    EXPECT_TRUE(read->sections().first().header.isEmpty());
}

namespace {

// A section naming a header and a footer, of which the package holds only one.
struct MissingPartCase
{
    const char* name;
    // True puts word/header1.xml into the package and leaves the footer out; false does the
    // reverse. The case name tells which one is missing, so HeaderMissing goes with false.
    bool headerPresent;
};

const MissingPartCase kMissingParts[] = {{"HeaderMissing", false}, {"FooterMissing", true}};

class MissingHeaderOrFooter : public testing::TestWithParam<MissingPartCase>
{
};

} // namespace

// Runs the same section both ways round, so that neither a missing header nor a missing footer can
// take the other one with it.
TEST_P(MissingHeaderOrFooter, IsLeftOutAndTheRestIsRead)
{
    const QByteArray document = R"(<?xml version="1.0"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body><w:p><w:r><w:t>Body</w:t></w:r></w:p><w:sectPr><w:headerReference w:type="default" r:id="h1"/><w:footerReference w:type="default" r:id="f1"/></w:sectPr></w:body></w:document>)";
    // Both relationships are present in both cases. Only the package entry differs, so what is
    // tested is a missing part and not a missing relationship.
    const QByteArray relations = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="h1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/><Relationship Id="f1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer" Target="footer1.xml"/></Relationships>)";
    const bool header = GetParam().headerPresent;
    // The root element has to suit the part: with headerPresent the result is a w:hdr element
    // around "Kept", otherwise a w:ftr element. The name is put in twice, for the opening and the
    // closing tag, and both must agree or the XML is not well formed.
    const QByteArray part =
        QByteArray(R"(<?xml version="1.0"?><w:)") + (header ? "hdr" : "ftr") +
        R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:p><w:r><w:t>Kept</w:t></w:r></w:p></w:)" +
        (header ? "hdr" : "ftr") + ">";
    DocxReader reader;
    const std::optional<WordDocument> read =
        reader.read(zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)},
                           {QStringLiteral("word/document.xml"), document},
                           {QStringLiteral("word/_rels/document.xml.rels"), relations},
                           {header ? QStringLiteral("word/header1.xml") : QStringLiteral("word/footer1.xml"), part}}));
    ASSERT_TRUE(read) << reader.error().toStdString();
    EXPECT_EQ(read->text(), QStringLiteral("Body\n"));
    const Section& section = read->sections().first();
    // Picks the two lists by the case, so that the checks below are written once. For
    // HeaderMissing, kept is the footer and missing is the header.
    const QList<Paragraph>& kept = header ? section.header : section.footer;
    const QList<Paragraph>& missing = header ? section.footer : section.header;
    EXPECT_TRUE(missing.isEmpty());
    // The sizes are asserted before first() is called, because first() must not be used on an
    // empty list.
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(kept.first().runs.size(), 1);
    EXPECT_EQ(kept.first().runs.first().text, QStringLiteral("Kept"));
}

INSTANTIATE_TEST_SUITE_P(Table, MissingHeaderOrFooter, testing::ValuesIn(kMissingParts), testsupport::CaseName{});

// Another writer's custom XML parts are read in the order of their relationships; one named but missing, or named
// outside the package, is left out.
TEST(DocxReader, CustomXmlPartsOfAnotherWriterAreReadAndMissingOnesLeftOut)
{
    // The elements list item2 before item1, yet item1 is expected first below. That fits ids taken
    // by their number, 9 before 10; the order of the elements, or the ids compared as text, would
    // put "rId10" first. From word/, "../customXml/item1.xml" leads to customXml/item1.xml, while
    // "../../outside.xml" leaves the package.
    const QByteArray relations = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId10" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml" Target="../customXml/item2.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml" Target="../customXml/item1.xml"/><Relationship Id="rId11" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml" Target="../customXml/gone.xml"/><Relationship Id="rId12" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml" Target="../../outside.xml"/></Relationships>)";
    DocxReader reader;
    const std::optional<WordDocument> read =
        reader.read(zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)},
                           {QStringLiteral("word/document.xml"), QByteArray(kDocument)},
                           {QStringLiteral("word/_rels/document.xml.rels"), relations},
                           {QStringLiteral("customXml/item1.xml"), QByteArray("<first/>")},
                           {QStringLiteral("customXml/item2.xml"), QByteArray("<second/>")}}));
    ASSERT_TRUE(read) << reader.error().toStdString();
    // Two of the four relationships yield nothing and leave no empty entry in the list. The parts
    // come back byte for byte.
    EXPECT_EQ(read->customXmlParts(), (QList<QByteArray>{QByteArray("<first/>"), QByteArray("<second/>")}));
    EXPECT_EQ(read->text(), QStringLiteral("Hello\n"));
}

// Another writer keeps links as link elements over an outside address, and spacing in twentieths of a point.
TEST(DocxReader, LinkElementsAndParagraphSpacingOfAnotherWriter)
{
    // The first paragraph has four runs: one before the link, two inside it that differ in bold,
    // and one after it. The second has a line height of the "exact" rule and no space before or
    // after.
    const QByteArray document = R"(<?xml version="1.0"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body><w:p><w:pPr><w:spacing w:before="120" w:after="240" w:line="360" w:lineRule="auto"/></w:pPr><w:r><w:t xml:space="preserve">See </w:t></w:r><w:hyperlink r:id="l1"><w:r><w:t xml:space="preserve">our </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>plan</w:t></w:r></w:hyperlink><w:r><w:t>.</w:t></w:r></w:p><w:p><w:pPr><w:spacing w:line="300" w:lineRule="exact"/></w:pPr><w:r><w:t>Exact</w:t></w:r></w:p></w:body></w:document>)";
    const QByteArray relations = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="l1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.com/plan" TargetMode="External"/></Relationships>)";
    DocxReader reader;
    const std::optional<WordDocument> read =
        reader.read(zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)},
                           {QStringLiteral("word/document.xml"), document},
                           {QStringLiteral("word/_rels/document.xml.rels"), relations}}));
    ASSERT_TRUE(read) << reader.error().toStdString();
    const Paragraph& spaced = read->sections().first().blocks.at(0).paragraph;
    EXPECT_TRUE(spaced.spacingSet);
    // Twentieths of a point become points: 120 / 20 is 6 before the paragraph and 240 / 20 is 12
    // after it.
    EXPECT_DOUBLE_EQ(spaced.spaceBefore, 6);
    EXPECT_DOUBLE_EQ(spaced.spaceAfter, 12);
    // With the "auto" rule the height counts in 240ths of a line, and it is kept in percent: 360 /
    // 240 is 1.5 lines, so 150.
    EXPECT_EQ(spaced.lineHeight, 150);
    // Shows each run as text, arrow and address, so that a single comparison checks the split into
    // runs and where the link begins and ends. A run outside the link shows nothing after the
    // arrow.
    QStringList links;
    for (const platform::wordproc::Run& run : spaced.runs)
        links << run.text + QStringLiteral("->") + run.format.link;
    EXPECT_EQ(links,
              QStringList({QStringLiteral("See ->"),
                           QStringLiteral("our ->https://example.com/plan"),
                           QStringLiteral("plan->https://example.com/plan"),
                           QStringLiteral(".->")}));
    // An exact height of 300 is a fixed 15 points and says nothing in lines, so it is dropped. As
    // nothing else was given, the paragraph counts as having no spacing of its own.
    const Paragraph& exact = read->sections().first().blocks.at(1).paragraph;
    EXPECT_FALSE(exact.spacingSet);
    EXPECT_EQ(exact.lineHeight, 0) << "only heights in lines are kept";
}

namespace {

struct LinkCase
{
    const char* name;
    /** The paragraph's content inside w:p, or the name of a link field held in the paragraph. */
    const char* content;
    /** Each run as "text->address", fields as "{instruction}text". */
    QStringList runs;
};

/** A link field held in one paragraph, showing "shown". */
QString linkField(const QString& instruction)
{
    // A field of this kind is a row of runs: begin, instruction, separate, the text shown, end.
    // The instruction contains quotes and is put into XML, so it is escaped first; the reader gets
    // the quotes back when it parses the part.
    return QStringLiteral(
               R"xml(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">%1</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>shown</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)xml")
        .arg(instruction.toHtmlEscaped());
}

// Content in capitals, such as "MAIL", is a key into the instructions in the test below; the rest
// is XML used as it stands. Three outcomes appear: a run with its address, a run whose address was
// dropped ("shown->"), and a field kept whole in braces. A web link written as w:fldSimple stays a
// field, while a mail link written with separate field runs becomes a link on its text.
const LinkCase kLinkCases[] = {
    {"WebLinkElementKeepsItsAddress",
     R"xml(<w:hyperlink r:id="web"><w:r><w:t>shown</w:t></w:r></w:hyperlink>)xml",
     {QStringLiteral("shown->https://example.com/plan")}},
    {"FileLinkElementLinksNowhere",
     R"xml(<w:hyperlink r:id="file"><w:r><w:t>shown</w:t></w:r></w:hyperlink>)xml",
     {QStringLiteral("shown->")}},
    {"ScriptLinkElementLinksNowhere",
     R"xml(<w:hyperlink r:id="script"><w:r><w:t>shown</w:t></w:r></w:hyperlink>)xml",
     {QStringLiteral("shown->")}},
    {"MailLinkFieldKeepsItsAddress", "MAIL", {QStringLiteral("shown->mailto:owner@example.com")}},
    {"FileLinkFieldLinksNowhere", "FILE", {QStringLiteral("shown->")}},
    {"ScriptLinkFieldLinksNowhere", "SCRIPT", {QStringLiteral("shown->")}},
    {"FileLinkFieldWithATipLinksNowhere", "FILETIP", {QStringLiteral("shown->")}},
    {"SimpleFileLinkFieldKeepsItsText",
     R"xml(<w:fldSimple w:instr=" HYPERLINK &quot;file:///home/user/secret.txt&quot; "><w:r><w:t>shown</w:t></w:r></w:fldSimple>)xml",
     {QStringLiteral("shown->")}},
    {"SimpleWebLinkFieldStaysAField",
     R"xml(<w:fldSimple w:instr=" HYPERLINK &quot;https://example.com/&quot; \o &quot;tip&quot; "><w:r><w:t>shown</w:t></w:r></w:fldSimple>)xml",
     {QStringLiteral(R"xml({HYPERLINK "https://example.com/" \o "tip"}shown)xml")}},
    {"LinkFieldToABookmarkStaysAField", "ANCHOR", {QStringLiteral(R"xml({HYPERLINK \l "Summary"}shown)xml")}},
};

// The ids "web", "file" and "script" are those the link elements in the table refer to. The part
// goes into the package for the field cases too, which do not use it.
const QByteArray kLinkRelations = R"xml(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="web" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.com/plan" TargetMode="External"/><Relationship Id="file" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="file:///home/user/secret.txt" TargetMode="External"/><Relationship Id="script" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="javascript:alert(1)" TargetMode="External"/></Relationships>)xml";

class LinkRead : public testing::TestWithParam<LinkCase>
{
};

} // namespace

// A received document's links keep their address only when it is a web or mail address: a link to a file or a script
// shows its text and links nowhere, so that nothing reads it into a topic or writes it back.
TEST_P(LinkRead, KeepsOnlyWebAndMailAddresses)
{
    // The instructions have a blank at both ends. In FILETIP the first quoted text is the tip and
    // the address comes second, so the address cannot be found by taking the first quotes. ANCHOR
    // has no address, only a bookmark in the same document.
    const QHash<QString, QString> fields{
        {QStringLiteral("MAIL"), QStringLiteral(R"xml( HYPERLINK "mailto:owner@example.com" )xml")},
        {QStringLiteral("FILE"), QStringLiteral(R"xml( HYPERLINK "file:///home/user/secret.txt" )xml")},
        {QStringLiteral("SCRIPT"), QStringLiteral(R"xml( HYPERLINK "javascript:alert(1)" )xml")},
        {QStringLiteral("FILETIP"), QStringLiteral(R"xml( HYPERLINK \o "tip" "file:///home/user/secret.txt" )xml")},
        {QStringLiteral("ANCHOR"), QStringLiteral(R"xml( HYPERLINK \l "Summary" )xml")},
    };
    const QString given = QString::fromUtf8(GetParam().content);
    // A known key is turned into field runs, and anything else is taken as paragraph content
    // already. A mistyped key would therefore land in the paragraph as bare text and fail on the
    // expected runs.
    const QString content = fields.contains(given) ? linkField(fields.value(given)) : given;
    const QByteArray document =
        QStringLiteral(
            R"xml(<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body><w:p>%1</w:p></w:body></w:document>)xml")
            .arg(content)
            .toUtf8();
    DocxReader reader;
    const std::optional<WordDocument> read =
        reader.read(zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)},
                           {QStringLiteral("word/document.xml"), document},
                           {QStringLiteral("word/_rels/document.xml.rels"), kLinkRelations}}));
    ASSERT_TRUE(read) << reader.error().toStdString();
    QStringList runs;
    // Fields and text runs keep their parts in different members: a field has its instruction in
    // text and what it shows in result. The expected instructions lack the outer blanks, so the
    // reader must have trimmed them.
    for (const platform::wordproc::Run& run : read->sections().first().blocks.at(0).paragraph.runs) {
        if (run.kind == platform::wordproc::Run::Kind::Field)
            runs << u'{' + run.text + u'}' + run.result;
        else
            runs << run.text + QStringLiteral("->") + run.format.link;
    }
    // The lists are compared as a whole, so a leftover empty run or a stray field mark fails the
    // case as well.
    EXPECT_EQ(runs, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Table, LinkRead, testing::ValuesIn(kLinkCases), testsupport::CaseName{});

// Here the field begins in one paragraph and ends in the next, so it cannot be folded into a
// single run as in the table above. The address must still be gone when the document is written
// again.
TEST(DocxReader, ALinkAcrossParagraphsToAFileKeepsItsTextWithoutTheAddress)
{
    const QByteArray document =
        QStringLiteral(
            R"xml(<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> HYPERLINK "file:///home/user/secret.txt" </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>first</w:t></w:r></w:p><w:p><w:r><w:t>second</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p></w:body></w:document>)xml")
            .toUtf8();
    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(
        zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)}, {QStringLiteral("word/document.xml"), document}}));
    ASSERT_TRUE(read) << reader.error().toStdString();
    EXPECT_EQ(read->text(), QStringLiteral("first\nsecond\n"));
    platform::sheet::io::ZipReader written;
    ASSERT_TRUE(written.open(DocxWriter::package(*read)));
    // If the part were missing this would be empty, and the search for the address would pass for
    // no reason. The check for "first" rules that out.
    const QByteArray part = written.read(QStringLiteral("word/document.xml")).value_or(QByteArray());
    EXPECT_TRUE(part.contains("first"));
    EXPECT_FALSE(part.contains("secret.txt"));
}

// LibreOffice saves a bookmark that spans paragraphs and overlaps another as a start that never ends and a second
// start of the same name in the last paragraph, with the end.
TEST(DocxReader, ABookmarkStartedAgainReachesFromItsFirstStart)
{
    // WxnTopic1 starts in paragraph 0 with id 1, which never ends, and again in paragraph 3 with
    // id 4, which does. Joined by name it covers 0 to 3. WxnBody1 starts in paragraph 1 and again
    // in 3, so it covers 1 to 3, and WxnTitle1 begins and ends in paragraph 0.
    const QByteArray document = R"(<?xml version="1.0"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:bookmarkStart w:id="1" w:name="WxnTopic1"/><w:bookmarkStart w:id="2" w:name="WxnTitle1"/><w:r><w:t>Summary</w:t></w:r><w:bookmarkEnd w:id="2"/></w:p><w:p><w:bookmarkStart w:id="3" w:name="WxnBody1"/><w:r><w:t>First</w:t></w:r></w:p><w:p><w:r><w:t>Second</w:t></w:r></w:p><w:p><w:bookmarkStart w:id="4" w:name="WxnTopic1"/><w:bookmarkStart w:id="5" w:name="WxnBody1"/><w:r><w:t>Third</w:t></w:r><w:bookmarkEnd w:id="4"/><w:bookmarkEnd w:id="5"/></w:p><w:p><w:r><w:t>After</w:t></w:r></w:p></w:body></w:document>)";
    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(
        zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)}, {QStringLiteral("word/document.xml"), document}}));
    ASSERT_TRUE(read) << reader.error().toStdString();
    EXPECT_EQ(read->bookmarkText(QStringLiteral("WxnTitle1")), QStringLiteral("Summary"));
    // Starting from the second start would give "Third" alone. "After" is absent because the end
    // stands in the paragraph before it.
    EXPECT_EQ(read->bookmarkText(QStringLiteral("WxnBody1")), QStringLiteral("First\nSecond\nThird"));
    EXPECT_EQ(read->bookmarkText(QStringLiteral("WxnTopic1")), QStringLiteral("Summary\nFirst\nSecond\nThird"));
}

// LibreOffice saves the bookmarks of a titled table as starts in the title and in the first cell that never end, and
// starts again with their ends in the last cell: the item reaches over its title and the table, its body over the
// table, and what follows the table stays out; a bookmark between the table's rows stands at the table too.
TEST(DocxReader, BookmarksInATableStandAtTheTable)
{
    const QByteArray document = R"(<?xml version="1.0"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:bookmarkStart w:id="1" w:name="WxnTable1"/><w:bookmarkStart w:id="2" w:name="WxnTitle1"/><w:r><w:t>Sales</w:t></w:r><w:bookmarkEnd w:id="2"/></w:p><w:tbl><w:tr><w:tc><w:p><w:bookmarkStart w:id="3" w:name="WxnBody1"/><w:r><w:t>Bread</w:t></w:r></w:p></w:tc></w:tr><w:bookmarkStart w:id="6" w:name="Rows"/><w:bookmarkEnd w:id="6"/><w:tr><w:tc><w:p><w:bookmarkStart w:id="4" w:name="WxnTable1"/><w:bookmarkStart w:id="5" w:name="WxnBody1"/><w:r><w:t>900</w:t></w:r><w:bookmarkEnd w:id="4"/><w:bookmarkEnd w:id="5"/></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>After</w:t></w:r></w:p></w:body></w:document>)";
    DocxReader reader;
    const std::optional<WordDocument> read = reader.read(
        zipOf({{QStringLiteral("_rels/.rels"), QByteArray(kRels)}, {QStringLiteral("word/document.xml"), document}}));
    ASSERT_TRUE(read) << reader.error().toStdString();
    // The title, the table and the last paragraph make three blocks. A table counts as one block
    // however many cells it has, and that is why bookmarks in cells can only point at the table.
    ASSERT_EQ(read->sections().first().blocks.size(), 3);
    // Shows a bookmark as "first-last" in block numbers, or "gone", so that a lost bookmark fails
    // the comparison in place of dereferencing an empty optional.
    const auto span = [&read](const char* name) {
        const std::optional<Bookmark> mark = read->bookmark(QString::fromLatin1(name));
        return mark ? QStringLiteral("%1-%2").arg(mark->first).arg(mark->last) : QStringLiteral("gone");
    };
    EXPECT_EQ(span("WxnTitle1"), QStringLiteral("0-0"));
    // The first start is in the title, block 0, and the end in the last cell, which belongs to
    // block 1. The body starts in the first cell, so both of its ends fall on block 1.
    EXPECT_EQ(span("WxnTable1"), QStringLiteral("0-1"));
    EXPECT_EQ(span("WxnBody1"), QStringLiteral("1-1"));
    // This pair stands between two rows, outside any cell or paragraph, and is still placed at the
    // table's block.
    EXPECT_EQ(span("Rows"), QStringLiteral("1-1"));
}
