/*
 * Puts the XML document class through loading, refusing, saving and validating, with text, byte
 * arrays, temporary files and fixtures as input. Much of it is table-driven: a test body runs once
 * for each row, and the row holds the input and often the expected outcome. A failed load has to
 * leave an error and, where the tests look, no root element; a later good load clears the error.
 * The saving tests compare bytes on disk, so declaration, encoding and the closing line feed all
 * count. A schema is attached before loading and stays in force until it is cleared.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSchema.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Encodings.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "platform/xml/tests/PrintQt.h"

#include <gtest/gtest.h>

using namespace platform::xml;
using testsupport::fixture;

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so comparing it with
// expected content fails the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function that returns void, and its failure leaves only this helper: the
// calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// ---- parse errors: position 0 means "not XML at all", a later position a fault inside the text

struct ErrorCase
{
    const char* name;
    const char* file;
    bool atStart;
};

class XmlDocumentErrorPosition : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(XmlDocumentErrorPosition, ReportsWhereTheFaultIs)
{
    const ErrorCase& c = GetParam();
    XmlDocument doc;
    EXPECT_FALSE(doc.load(fixture(c.file)));
    const XmlParseError error = doc.parseError();
    EXPECT_NE(error.errorCode(), 0);
    EXPECT_FALSE(error.reason().isEmpty());
    if (c.atStart) {
        EXPECT_EQ(error.filePos(), 0);
    } else {
        EXPECT_GT(error.filePos(), 0);
        EXPECT_GT(error.line(), 1);
    }
    EXPECT_TRUE(doc.documentElement().isNull());
}

const ErrorCase kErrorCases[] = {
    {"MissingFile", "no-such-file.xml", true},
    {"EmptyFile", "empty.xml", true},
    {"BinaryFile", "not-xml.bin", true},
    {"FaultInside", "fault-inside.xml", false},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, XmlDocumentErrorPosition, ::testing::ValuesIn(kErrorCases), testsupport::CaseName{});

TEST(XmlDocument, ParseErrorOfTextKeepsCodeAndReason)
{
    XmlDocument doc;
    EXPECT_FALSE(doc.loadXML("<a><b></a>"));
    EXPECT_NE(doc.parseError().errorCode(), 0);
    EXPECT_GT(doc.parseError().filePos(), 0);
    EXPECT_TRUE(doc.loadXML("<a/>"));
    EXPECT_EQ(doc.parseError().errorCode(), 0);
}

// ---- documents beyond sane limits are refused before the parser pays for them

QByteArray manyAttributes(int count)
{
    QByteArray xml = "<a";
    // The names n0, n1 and so on all differ, since XML allows an attribute name only once in an
    // element.
    for (int i = 0; i < count; ++i)
        xml += " n" + QByteArray::number(i) + "=\"1\"";
    return xml + "/>";
}

QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

QByteArray longText(qint64 bytes)
{
    return "<a>" + QByteArray(bytes, 'x') + "</a>";
}

QByteArray longAttribute(qint64 bytes)
{
    QByteArray xml;
    // The markup is 9 bytes before the value and 3 after it, so 16 spare bytes let one allocation
    // hold the whole string.
    xml.reserve(bytes + 16);
    return xml.append("<a note=\"").append(bytes, 'x').append("\"/>");
}

QByteArray utf16(const QByteArray& ascii)
{
    // The mark FF FE announces little-endian units, and a zero byte after each character makes
    // one; that holds for ASCII input only.
    QByteArray wide = "\xFF\xFE";
    for (char c : ascii)
        wide += QByteArray(1, c) + QByteArray(1, '\0');
    return wide;
}

struct LimitCase
{
    const char* name;
    // A function rather than the bytes, so that a document of 128 MB exists only while its case
    // runs.
    QByteArray (*document)();
    const char* reason; // empty: the document loads
};

class XmlDocumentLimits : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(XmlDocumentLimits, RefusesWhatNoSaneDocumentNeeds)
{
    const LimitCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.xml");
    writeAll(path, c.document());
    XmlDocument doc;
    const bool loaded = doc.load(path);
    if (QByteArray(c.reason).isEmpty()) {
        EXPECT_TRUE(loaded) << doc.parseError().reason().toStdString();
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(doc.parseError().errorCode(), XmlParseError::ErrorTooLarge);
    // The message is what tells the limits apart, as they share one error code.
    EXPECT_TRUE(doc.parseError().reason().contains(c.reason)) << doc.parseError().reason().toStdString();
    EXPECT_GT(doc.parseError().filePos(), 0);
    EXPECT_TRUE(doc.documentElement().isNull());
}

// The rows at a limit show that the limit itself is allowed: 10000 attributes and 1024 levels
// load. The long values exceed 128 << 20 = 134217728 bytes by one. The EBCDIC depth of 1500 lies
// between the 1024 allowed here and the 2048 the parser would take, so only the limit can refuse
// it. The last row has 1001 real levels; the tags in its quotes, comment, section and instruction
// are not elements.
const LimitCase kLimitCases[] = {
    {"ManyAttributes", [] { return manyAttributes(100000); }, "more than 10000 attributes"},
    {"AttributesAtTheLimit", [] { return manyAttributes(10000); }, ""},
    {"DeepNesting", [] { return nested(5000); }, "nested more than 1024 deep"},
    {"NestingAtTheLimit", [] { return nested(1024); }, ""},
    {"LongText", [] { return longText((qint64(128) << 20) + 1); }, "longer than 134217728 bytes"},
    {"LongAttributeValue",
     [] { return longAttribute((qint64(128) << 20) + 1); },
     "An attribute value in the document is longer than 134217728 bytes"},
    {"DeepNestingInUtf16", [] { return utf16(nested(5000)); }, "nested more than 1024 deep"},
    // The parser itself would take EBCDIC nested 2048 deep: the limits hold whatever the encoding.
    {"DeepNestingInEbcdic", [] { return testsupport::ebcdic(nested(1500)); }, "nested more than 1024 deep"},
    {"NestingAtTheLimitInEbcdic", [] { return testsupport::ebcdic(nested(1024)); }, ""},
    {"ManyAttributesInEbcdic", [] { return testsupport::ebcdic(manyAttributes(20000)); }, "more than 10000 attributes"},
    {"MarkupInQuotesAndComments",
     []() -> QByteArray { return "<a x='&lt;b>' y=\"=\"><!-- <c><c> --><![CDATA[<d><d>]]><?p <e>?>" + nested(1000) + "</a>"; }, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlDocumentLimits, ::testing::ValuesIn(kLimitCases), testsupport::CaseName{});

// A value far longer than what the parser is handed at a time, with markup characters in it, comes through whole.
TEST(XmlDocument, AnAttributeValueOverManyChunksComesThroughWhole)
{
    const QByteArray piece = "x > y &amp; 'z' ";
    const qint64 pieces = 3 * 1024 * 1024 / piece.size();
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.xml");
    writeAll(path,
             "<plandata><topicitem id=\"t1\" note=\"" + piece.repeated(pieces) +
                 "\"><title>T</title></topicitem></plandata>");
    XmlDocument doc;
    ASSERT_TRUE(doc.load(path)) << doc.parseError().reason().toStdString();
    const XmlNode topic = doc.elementById("t1", "topicitem");
    ASSERT_FALSE(topic.isNull());
    const QString note = topic.attribute("note");
    EXPECT_EQ(note.size(), pieces * (piece.size() - 4));
    // The expected start spans the joint between two pieces, so a lost or doubled blank there
    // would show.
    EXPECT_TRUE(note.startsWith("x > y & 'z' x > y & "));
    EXPECT_EQ(topic.selectSingleNode("title").text(), "T");
}

struct LimitPlaceCase
{
    const char* name;
    const char* opening; // one nesting level: opens an element, then any markup that leaves it open
};

class XmlDocumentLimitPlace : public ::testing::TestWithParam<LimitPlaceCase>
{
};

// The fault names the byte where the nesting passes the limit: the name of the element "z" one level too deep.
TEST_P(XmlDocumentLimitPlace, NamesTheByteThatPassesTheLimit)
{
    // The 1023 openings and "y" fill the 1024 levels that are allowed, so "z" is the first element
    // beyond them.
    const QByteArray text = QByteArray(GetParam().opening).repeated(1023) + "<y>\n<z/>";
    // The offset of the letter z itself, counted from 0; no opening may hold a tag that starts
    // with z, or the search would end too early.
    const qint64 name = text.indexOf("<z") + 1;
    const QByteArray before = text.left(name);
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.xml");
    writeAll(path, text);
    XmlDocument doc;
    ASSERT_FALSE(doc.load(path));
    EXPECT_TRUE(doc.parseError().reason().contains("nested more than 1024 deep"));
    EXPECT_EQ(doc.parseError().filePos(), name + 1);
    EXPECT_EQ(doc.parseError().line(), 1 + before.count('\n'));
    EXPECT_EQ(doc.parseError().linePos(), name - before.lastIndexOf('\n'));
}

const LimitPlaceCase kLimitPlaceCases[] = {
    {"PlainElements", "<a>"},
    {"AttributesOverLines", "<a\r\n  x=\"1>2 'q' =\"\r\n  y='=3>\">'>"},
    {"TextCommentsAndSections", "<a>some text\n<!-- c > - >\n --><![CDATA[x > y ]] >\n]]>"},
    {"EndTagsAndInstructions", "<a><b\n/><c></c\n><?p x > y\n?>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlDocumentLimitPlace, ::testing::ValuesIn(kLimitPlaceCases), testsupport::CaseName{});

// ---- white space

struct BlankCase
{
    const char* name;
    const char* text;
    int rootChildren;
    const char* rootText;
};

class XmlDocumentBlankText : public ::testing::TestWithParam<BlankCase>
{
};

TEST_P(XmlDocumentBlankText, DropsBlankTextBesideOtherNodes)
{
    const BlankCase& c = GetParam();
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML(QString::fromUtf8(c.text)));
    EXPECT_EQ(doc.documentElement().childCount(), c.rootChildren);
    EXPECT_EQ(doc.documentElement().childNodes().length(), c.rootChildren);
    EXPECT_EQ(doc.documentElement().text(), QString::fromUtf8(c.rootText));
}

// Blank text beside other nodes goes, and so does a line break with tabs in an otherwise empty
// element, yet a single space as the only content stays. A CDATA section is kept even when blank:
// that row counts the section and b as two children. In the mixed row "one ", b and " three" make
// three children, and the blanks that touch real text stay.
const BlankCase kBlankCases[] = {
    {"LayoutBetweenElements", "<a>\r\n\t<b/>\r\n</a>", 1, ""},
    {"NestedLayout", "<a>\r\n\t<b>\r\n\t\t<c/>\r\n\t</b>\r\n\t<d/>\r\n</a>", 2, ""},
    {"TextOnlyElementKeepsItsBlank", "<a> </a>", 1, " "},
    {"LayoutOfAnEmptyElementDropped", "<a>\r\n\t\t</a>", 0, ""},
    {"NestedEmptyLayoutDropped", "<a>\n\t<b>\n\t</b>\n</a>", 1, ""},
    {"CDataKeptBlanksAroundDropped", "<a>\n <![CDATA[ x ]]>\n</a>", 1, " x "},
    {"BlankCDataKept", "<a><![CDATA[  ]]><b/></a>", 2, "  "},
    {"MixedContentKeepsRealText", "<a>one <b>two</b> three</a>", 3, "one two three"},
    {"CommentsCount", "<a>\n<!-- c -->\n<b/>\n</a>", 2, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlDocumentBlankText, ::testing::ValuesIn(kBlankCases), testsupport::CaseName{});

// ---- line ends in CDATA sections: CR LF and a lone CR read as LF, also where the parser takes a long section in
// several blocks

namespace {

// Every fifth line ends in a lone CR whatever lineEnd is, and the next line starts with a letter,
// so that CR never pairs with an LF. Lines average four letters, which gives about 348,000 bytes
// with CR LF.
QByteArray longSection(const QByteArray& lineEnd)
{
    // Lines of one to seven letters, so that line ends fall on every offset of the parser's blocks and reads.
    QByteArray text;
    for (int i = 0; i < 60000; ++i)
        text += QByteArray(i % 7 + 1, char('a' + i % 26)) + (i % 5 == 0 ? QByteArray("\r") : lineEnd);
    return text;
}

} // namespace

struct LineEndCase
{
    const char* name;
    QByteArray (*document)();
    QString (*expected)();
};

class XmlDocumentCDataLineEnds : public ::testing::TestWithParam<LineEndCase>
{
};

TEST_P(XmlDocumentCDataLineEnds, ReadAsLineFeeds)
{
    const LineEndCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.xml");
    writeAll(path, c.document());
    XmlDocument fromFile;
    ASSERT_TRUE(fromFile.load(path));
    EXPECT_EQ(fromFile.documentElement().text(), c.expected());
    // The same bytes go in through memory as well, as both ways of loading must treat line ends
    // alike.
    XmlDocument fromBytes;
    ASSERT_TRUE(fromBytes.loadBytes(c.document()));
    EXPECT_EQ(fromBytes.documentElement().text(), c.expected());
}

// A CR that ends one section and an LF that starts the next are not a pair, so they give two line
// feeds. The long rows build the expected text from LF lines and still have to turn the lone CRs
// of longSection() into LF. After "y", the CR LF in the text and the one in the last section give
// one line feed each.
const LineEndCase kLineEndCases[] = {
    {"ShortSection", []() -> QByteArray { return QByteArray("<a><![CDATA[one\r\ntwo\rthree\n]]></a>"); },
     []() -> QString { return QStringLiteral("one\ntwo\nthree\n"); }},
    {"CrAtEndOfOneSectionLfAtStartOfNext", []() -> QByteArray { return QByteArray("<a><![CDATA[a\r]]><![CDATA[\nb]]></a>"); },
     []() -> QString { return QStringLiteral("a\n\nb"); }},
    {"LongSectionOfCrLf", []() -> QByteArray { return "<a><![CDATA[" + longSection("\r\n") + "]]></a>"; },
     []() -> QString { return QString::fromLatin1(longSection("\n").replace('\r', '\n')); }},
    {"LongSectionInTextAndSections",
     []() -> QByteArray { return "<a>x\r\n<![CDATA[" + longSection("\r\n") + "]]>y\r\n<![CDATA[\r\n]]></a>"; },
     []() -> QString { return "x\n" + QString::fromLatin1(longSection("\n").replace('\r', '\n')) + "y\n\n"; }},
    {"Utf16Document",
     []() -> QByteArray {
         const QString text = QStringLiteral("<a><![CDATA[caf\u00e9\r\nbar\r]]></a>");
         return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
     },
     []() -> QString { return QStringLiteral("caf\u00e9\nbar\n"); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlDocumentCDataLineEnds, ::testing::ValuesIn(kLineEndCases), testsupport::CaseName{});

TEST(XmlDocument, PreserveWhiteSpaceKeepsLayout)
{
    XmlDocument doc;
    doc.setPreserveWhiteSpace(true);
    ASSERT_TRUE(doc.loadXML("<a>\r\n\t<b/>\r\n</a>"));
    EXPECT_EQ(doc.documentElement().childCount(), 3);
}

// ---- saving

TEST(XmlDocument, SaveKeepsEncodingAndDeclaration)
{
    QTemporaryDir dir;
    XmlDocument doc;
    ASSERT_TRUE(doc.load(fixture("windows-1252.xml")));
    EXPECT_EQ(doc.encoding(), "windows-1252");
    EXPECT_EQ(doc.documentElement().firstChild().text(), QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac"));
    const QString out = dir.filePath("out.xml");
    ASSERT_TRUE(doc.save(out));
    const QByteArray bytes = readAll(out);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
    // In windows-1252 the accented letter is the byte E9 and the euro sign is 80, a byte that
    // ISO-8859-1 does not give to the euro.
    EXPECT_TRUE(bytes.contains("Caf\xe9 \x80")) << bytes.constData();

    // A saved file read and saved again is byte-identical.
    XmlDocument again;
    ASSERT_TRUE(again.load(out));
    const QString second = dir.filePath("second.xml");
    ASSERT_TRUE(again.save(second));
    EXPECT_EQ(readAll(second), bytes);
}

struct ForeignEncodingCase
{
    const char* name;
    QByteArray bytes;
};

class XmlDocumentForeignEncoding : public ::testing::TestWithParam<ForeignEncodingCase>
{
};

// Markup written in such an encoding could not follow an ASCII declaration, and without one it cannot be read.
TEST_P(XmlDocumentForeignEncoding, IsSavedAsUtf8WithItsDeclaration)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.xml");
    writeAll(path, GetParam().bytes);
    XmlDocument doc;
    ASSERT_TRUE(doc.load(path)) << doc.parseError().reason().toStdString();
    // The file is saved over its own source, so the comparison shows that the old encoding is gone
    // from disk.
    ASSERT_TRUE(doc.save(path));
    EXPECT_EQ(readAll(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a t=\"\xc3\xa9\">caf\xc3\xa9</a>\n"));
    XmlDocument again;
    ASSERT_TRUE(again.load(path)) << again.parseError().reason().toStdString();
    EXPECT_EQ(again.documentElement().text(), QString::fromUtf8("caf\xc3\xa9"));
}

const ForeignEncodingCase kForeignEncodingCases[] = {
    {"Ebcdic", testsupport::ebcdic("<a t=\"\xc3\xa9\">caf\xc3\xa9</a>")},
    {"Utf16",
     QByteArray("\xff\xfe", 2) +
         testsupport::encoded("UTF-16LE",
                              "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a t=\"\xc3\xa9\">caf\xc3\xa9</a>")},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         XmlDocumentForeignEncoding,
                         ::testing::ValuesIn(kForeignEncodingCases),
                         testsupport::CaseName{});

TEST(XmlDocument, SaveWithoutDeclarationWritesNone)
{
    QTemporaryDir dir;
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML(QString::fromUtf8("<a t=\"\xc3\xa9\">x</a>")));
    ASSERT_TRUE(doc.save(dir.filePath("a.xml")));
    // Without a declaration XML is read as UTF-8, so these bytes need none; the line feed at the
    // end comes from save().
    EXPECT_EQ(readAll(dir.filePath("a.xml")), QByteArray("<a t=\"\xc3\xa9\">x</a>\n"));
}

TEST(XmlDocument, TextLoadKeepsDeclaredEncodingForSave)
{
    QTemporaryDir dir;
    XmlDocument doc;
    // The text is already decoded, so the declared encoding must not be applied to it on loading;
    // it only decides that save() writes the accented letter as the single byte E9.
    ASSERT_TRUE(doc.loadXML(QString::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\xc3\xa9</a>")));
    EXPECT_EQ(doc.documentElement().text(), QString::fromUtf8("\xc3\xa9"));
    ASSERT_TRUE(doc.save(dir.filePath("a.xml")));
    EXPECT_EQ(readAll(dir.filePath("a.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>\xe9</a>\n"));
}

// The save fails because the target's folder does not exist; it has to report a message and must
// not create the file.
TEST(XmlDocument, FailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("missing-folder/plan.xml");
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML("<a/>"));
    QString message;
    EXPECT_FALSE(doc.save(target, &message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
}

TEST(XmlDocument, SaveReplacesExistingFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("plan.xml");
    // The old content is longer than the new, so a file overwritten without being cut would show a
    // tail.
    writeAll(existing, "<old>longer content than the new one</old>");
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML("<new/>"));
    ASSERT_TRUE(doc.save(existing));
    EXPECT_EQ(readAll(existing), QByteArray("<new/>\n"));
    // No temporary file of the save may stay beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"plan.xml"}));
}

TEST(XmlDocument, XmlOfDocumentHasDeclarationWithoutEncoding)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><b>1</b></a>"));
    // The result is a string, not bytes, so the declaration loses its encoding while its version
    // stays.
    EXPECT_EQ(doc.xml(), "<?xml version=\"1.0\"?>\n<a><b>1</b></a>\n");
}

// ---- safety: nothing outside the text is ever read

struct UnsafeCase
{
    const char* name;
    const char* file;
};

class XmlDocumentSafety : public ::testing::TestWithParam<UnsafeCase>
{
};

TEST_P(XmlDocumentSafety, NeverExpandsOutsideContent)
{
    XmlDocument doc;
    const bool loaded = doc.load(fixture(GetParam().file));
    // Both outcomes are accepted: either the load fails with an error, or the marker texts are
    // absent from the loaded document.
    if (loaded) {
        EXPECT_FALSE(doc.xml().contains("TOP-SECRET")) << qPrintable(doc.xml());
        EXPECT_FALSE(doc.documentElement().text().contains("TOP-SECRET"));
        EXPECT_FALSE(doc.documentElement().text().contains("AAAA"));
    } else {
        EXPECT_NE(doc.parseError().errorCode(), 0);
    }
}

const UnsafeCase kUnsafeCases[] = {
    {"ExternalEntity", "external-entity.xml"},
    {"ExternalDtd", "external-dtd.xml"},
    {"ParameterEntity", "parameter-entity.xml"},
    {"NestedInternalEntities", "internal-entity.xml"},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlDocumentSafety, ::testing::ValuesIn(kUnsafeCases), testsupport::CaseName{});

// ---- schema validation during load

TEST(XmlDocument, SchemaRejectsBadDocumentAsParseError)
{
    XmlSchema schema;
    ASSERT_TRUE(schema.load(fixture("plan.xsd"))) << qPrintable(schema.error().reason());
    XmlDocument doc;
    doc.setSchema(schema);
    EXPECT_TRUE(doc.loadXML("<plandata ver=\"8\"><topicitem id=\"1\">a</topicitem></plandata>"));
    EXPECT_FALSE(doc.loadXML("<plandata>\n<topicitem id=\"x\">a</topicitem></plandata>"));
    EXPECT_NE(doc.parseError().errorCode(), 0);
    EXPECT_GT(doc.parseError().filePos(), 0);
    EXPECT_EQ(doc.parseError().line(), 2);
    EXPECT_FALSE(doc.loadXML("<plandata><other/></plandata>"));
    EXPECT_TRUE(doc.documentElement().isNull());

    doc.clearSchema();
    EXPECT_TRUE(doc.loadXML("<plandata><other/></plandata>"));
    // The text that was refused a moment ago now loads, and validate() checks the finished tree on
    // request.
    EXPECT_TRUE(doc.validate(schema).isError());
}

TEST(XmlDocument, SchemaIncludesFileBesideIt)
{
    XmlSchema schema;
    ASSERT_TRUE(schema.load(fixture("plan-with-include.xsd"))) << qPrintable(schema.error().reason());
    XmlDocument doc;
    doc.setSchema(schema);
    EXPECT_TRUE(doc.loadXML("<plandata ver=\"8.00.00\"/>"));
    EXPECT_FALSE(doc.loadXML("<plandata ver=\"eight\"/>"));
}

TEST(XmlDocument, BrokenSchemaReportsError)
{
    XmlSchema schema;
    // This is well-formed XML, but xs:bogus is not an element of XML Schema, so the fault lies in
    // the schema's content and not in its syntax.
    EXPECT_FALSE(schema.loadXML("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:bogus/></xs:schema>"));
    EXPECT_TRUE(schema.error().isError());
}
