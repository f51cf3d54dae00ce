/*
 * Tests lookups, typed values, item files and the stream document on resource files in a temporary
 * folder. The ResourceStore fixture copies the sample files there and points an AppData at the
 * folder; tests then ask it for a collection by key and may write further files first. Many cases
 * look up the same element twice, by a key without a point (XPath over the whole document) and by
 * one with a point (streamed read), because both must agree.
 */
#include "WXN8_AppData/AppData.h"
#include "WXN8_AppData/Compression.h"
#include "WXN8_AppData/ResourceCollection.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace WXN8_AppData;
using platform::xml::XmlNode;

namespace {

// Gives an empty array when the file cannot be opened, so a comparison with expected bytes fails
// instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Must return void because of ASSERT_TRUE, which leaves this helper but not the calling test. The
// file is flushed and closed on return, so it can be read straight away.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

using testsupport::errorOf;

/** A store over a throw-away template folder holding a copy of the fixtures. */
class ResourceStore : public ::testing::Test
{
protected:
    // Works on copies, so tests that write into the folder leave the fixtures unchanged. A failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        for (const char* name : {"sample.xml", "broken-after-match.xml", "latin1.xml"})
            QFile::copy(testsupport::fixture(name), m_folder.filePath(name));
        m_store.setPath(m_folder.path());
    }

    std::shared_ptr<ResourceCollection> resources(const QString& key)
    {
        auto collection = m_store.Resources(key);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The
        // message names the key that was not found.
        EXPECT_TRUE(collection) << key.toStdString();
        return collection;
    }

    // Declared before the store, so the store is destroyed while its folder still exists.
    QTemporaryDir m_folder;
    AppData m_store;
};

// One lookup in the sample file and the text expected of the element it finds.
struct KeyCase
{
    const char* name;
    const char* key;
    const char* text; // nullptr: nothing found
};

// The point decides how a key is read: "deep/instruction" is XPath, "deep/instruction.table" an
// element path. Element paths begin at the children of the root, so "resources/instruction.chart"
// finds nothing. An id must match as a whole: "item.a" finds nothing although "item.a.b" does, and
// there the id itself holds a point.
const KeyCase kKeys[] = {
    {"XPathBareNameTakesFirst", "url_resources", "http://example.invalid/"},
    {"XPathBelowRoot", "deep/instruction", "deep one"},
    {"XPathWithPredicate", "instruction[@id='chart']", "Chart help"},
    {"XPathNoMatch", "nothing", nullptr},
    {"DottedOneSegment", "instruction.chart", "Chart help"},
    {"DottedFirstOfEqualPaths", "instruction.table", "Table helptwo"},
    {"DottedStartsAtRootChildren", "instruction.nothing", nullptr},
    {"DottedDeeper", "deep/instruction.table", "deep one"},
    {"LaterGroupWithSameIdSearched", "group.g1/text", "g1 text"},
    {"XPathFirstElementWithSuchChild", "group/text", "g1 text"},
    {"DeepPath", "a/b/c/d.x", "deep path"},
    {"PrefixOfLongerIdIsNoMatch", "item.a", nullptr},
    {"IdHoldingAPoint", "item.a.b", "dotted id"},
    {"RootNameIsNoSegment", "resources/instruction.chart", nullptr},
    {"CaseMatters", "Instruction.chart", nullptr},
};

// Joins the folder fixture to a key case, so each case runs with its own folder and store.
class ResourceKeys : public ResourceStore, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(ResourceKeys, FindTheFirstMatchingElement)
{
    const KeyCase& c = GetParam();
    const XmlNode item = resources("sample")->Item(QString::fromUtf8(c.key));
    // A case without text expects a null node; if one is found after all, its XML is printed to
    // show which.
    if (!c.text) {
        EXPECT_TRUE(item.isNull()) << item.xml().toStdString();
        return;
    }
    ASSERT_FALSE(item.isNull());
    EXPECT_EQ(item.text(), QString::fromUtf8(c.text));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Keys, ResourceKeys, ::testing::ValuesIn(kKeys), testsupport::CaseName{});

} // namespace

// The expected value carries the expected type too; the test compares both.
struct TypedCase
{
    const char* name;
    const char* key;
    QVariant value;
};

// Failures name the case.
using testsupport::PrintTo;

// Each value appears under an XPath key and an element path, so a type lost in the streamed copy
// shows up as a failure of the second case alone.
const TypedCase kTyped[] = {
    {"BytesByXPath", "picture", QVariant(QByteArray("Hi"))},
    {"BytesByElementPath", "picture.logo", QVariant(QByteArray("Hi"))},
    {"NumberByXPath", "count", QVariant(qint32(42))},
    {"NumberByElementPath", "count.n", QVariant(qint32(42))},
};

class ResourceTypedValues : public ResourceStore, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(ResourceTypedValues, KeepTheTypeThatTheRootDeclares)
{
    const TypedCase& c = GetParam();
    auto collection = resources("sample");
    const QVariant value = collection->ItemValue(QString::fromUtf8(c.key));
    // The types are compared on their own because QVariant can treat numbers of different types as
    // equal, so a 42 held as a double would pass the value check.
    EXPECT_EQ(value.metaType(), c.value.metaType()) << value.metaType().name();
    EXPECT_EQ(value, c.value);
    // Byte values are also written out with ItemFile. A full path passed as the file name comes
    // back unchanged, and the file holds the decoded bytes, not the base64 text.
    if (c.value.metaType() == QMetaType::fromType<QByteArray>()) {
        const QString file = m_folder.filePath(QString::fromUtf8(c.name));
        EXPECT_EQ(collection->ItemFile(QString::fromUtf8(c.key), file), file);
        EXPECT_EQ(readAll(file), c.value.toByteArray());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ResourceTypedValues, ::testing::ValuesIn(kTyped), testsupport::CaseName{});

TEST_F(ResourceStore, StreamedCopyKeepsAttributesAndChildrenButNoComments)
{
    const XmlNode item = resources("sample")->Item("instruction.table");
    ASSERT_FALSE(item.isNull());
    EXPECT_EQ(item.attribute("kind"), "first");
    EXPECT_EQ(item.childCount(), 2);
    EXPECT_EQ(item.firstChild().nodeName(), "p");
    // The streamed element is a copy of its own: it has no parent element, so the rest of the
    // resource file cannot be reached from it.
    EXPECT_TRUE(item.parentNode().isNull() || item.parentNode().nodeType() == platform::xml::XmlNodeType::Document);
}

// The file is broken behind the matched element. The streamed search has finished by then and
// still returns the element.
TEST_F(ResourceStore, StreamedSearchStopsAtTheEndOfTheMatch)
{
    auto collection = resources("broken-after-match");
    const XmlNode item = collection->Item("example.first");
    ASSERT_FALSE(item.isNull());
    EXPECT_EQ(item.selectSingleNode("title").text(), "First example");
    // The whole document is not well-formed: the document path sees no root.
    EXPECT_TRUE(collection->DomDocument().documentElement().isNull());
    // Without a point the same file goes through the whole document, which has no root here, and
    // the lookup raises instead of returning a null node.
    EXPECT_EQ(errorOf([&] { collection->Item("example"); }), com::ComError::ObjectVariableNotSet);
}

// An XPath that selects an attribute or a text node raises TypeMismatch, since Item returns
// elements. A malformed expression, or one that yields a number such as count(url), raises a
// different error.
TEST_F(ResourceStore, XPathErrors)
{
    auto collection = resources("sample");
    EXPECT_EQ(errorOf([&] { collection->Item("url_resources/url/@id"); }), com::ComError::TypeMismatch);
    EXPECT_EQ(errorOf([&] { collection->Item("url_resources[2]/text()"); }), com::ComError::TypeMismatch);
    EXPECT_EQ(errorOf([&] { collection->Item("entry["); }), qint32(0x80004005u));
    EXPECT_EQ(errorOf([&] { collection->Item("count(url)"); }), qint32(0x80004005u));
    // With a missing file the two kinds of key differ: XPath raises because there is no root,
    // while the streamed search returns a null node.
    collection->setFilename(m_folder.filePath("missing.xml"));
    EXPECT_EQ(errorOf([&] { collection->Item("url_resources"); }), com::ComError::ObjectVariableNotSet);
    EXPECT_TRUE(collection->Item("instruction.chart").isNull());
}

TEST_F(ResourceStore, ResourcesPrefersPlainFilesAndReturnsNothingForMissingKeys)
{
    // The packed file has other content and the same key, so the check fails if it is chosen over
    // the plain one.
    writeAll(m_folder.filePath("sample.xmlc"), Compression::pack("<other/>"));
    EXPECT_TRUE(resources("sample")->Filename().endsWith("sample.xml"));
    EXPECT_EQ(m_store.Resources("missing"), nullptr);
    // Both results are alive during the comparison, so different pointers prove that each call
    // makes a new collection.
    EXPECT_NE(m_store.Resources("sample"), m_store.Resources("sample"));
}

// The document path and the streamed path must both decode the file by its declared encoding and
// give the same word.
TEST_F(ResourceStore, DeclaredEncodingIsHonoured)
{
    auto collection = resources("latin1");
    const QString word = QString::fromUtf8("Gr\u00fc\u00dfe");
    EXPECT_EQ(collection->DomDocument().documentElement().text(), word);
    EXPECT_EQ(collection->Item("word.w").text(), word);
}

TEST_F(ResourceStore, PackedFilesReadTheSameTextThroughBothPaths)
{
    // The word mixes characters that take two and three bytes in UTF-8, so a wrong decoding after
    // unpacking changes the text.
    const QString word = QString::fromUtf8("Gr\u00fc\u00dfe \u20ac \u65e5\u672c");
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><word id=\"w\">" + word.toUtf8() + "</word></r>";
    writeAll(m_folder.filePath("packed.xmlc"), Compression::pack(utf8));
    // Packs the file's bytes as they are, so the encoding it declares must still be applied after
    // unpacking.
    writeAll(m_folder.filePath("latinpacked.xmlc"), Compression::pack(readAll(m_folder.filePath("latin1.xml"))));

    auto packed = resources("packed");
    EXPECT_TRUE(packed->Filename().endsWith(".xmlc"));
    EXPECT_EQ(packed->DomDocument().documentElement().text(), word);
    EXPECT_EQ(packed->Item("word.w").text(), word);
    EXPECT_EQ(packed->Item("word").text(), word);
    auto latin = resources("latinpacked");
    EXPECT_EQ(latin->Item("word.w").text(), QString::fromUtf8("Gr\u00fc\u00dfe"));
}

TEST_F(ResourceStore, DamagedPackedFileFindsNothing)
{
    // Begins with a zip signature but holds no archive. Reading it must end in "nothing found" on
    // both paths, without raising.
    writeAll(m_folder.filePath("damaged.xmlc"), "PK\x03\x04 not really a zip");
    auto damaged = resources("damaged");
    EXPECT_TRUE(damaged->DomDocument().documentElement().isNull());
    EXPECT_TRUE(damaged->Item("word.w").isNull());
}

TEST_F(ResourceStore, ValuesAreTypedByTheirDataType)
{
    auto collection = resources("sample");
    EXPECT_EQ(collection->ItemValue("greeting").toString(), "Hi");
    // These bytes are UTF-16 with the low byte first, two for each letter. The length 10 is passed
    // because the literal would otherwise end at its first zero.
    EXPECT_EQ(collection->ItemValue("hello").toByteArray(), QByteArray("H\0e\0l\0l\0o\0", 10));
    EXPECT_EQ(collection->ItemValue("number").toInt(), 42);
    // A missing item raises here, unlike Item, which returns a null node for it.
    EXPECT_EQ(errorOf([&] { collection->ItemValue("nothing"); }), com::ComError::ObjectVariableNotSet);
}

TEST_F(ResourceStore, ItemFileWritesOnceAndIsReused)
{
    auto collection = resources("sample");
    const QString path = collection->ItemFile("greeting");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(m_store.tempFolder()).absoluteFilePath());
    // Text is written as UTF-16 without a byte order mark, so "Hi" takes four bytes.
    EXPECT_EQ(readAll(path), QByteArray("H\0i\0", 4));
    // Changes the file between the two calls: if ItemFile wrote it again, the new content would be
    // lost.
    writeAll(path, "changed");
    EXPECT_EQ(collection->ItemFile("greeting"), path);
    EXPECT_EQ(readAll(path), "changed");

    const QString named = m_folder.filePath("hello.bin");
    EXPECT_EQ(collection->ItemFile("hello", named), named);
    EXPECT_EQ(readAll(named), QByteArray("H\0e\0l\0l\0o\0", 10));
    // A number is neither text nor bytes, so it cannot become a file.
    EXPECT_EQ(errorOf([&] { collection->ItemFile("number"); }), com::ComError::TypeMismatch);
}

// Keys may hold "/" or "..", which would lead to other folders if used directly as file names. A
// returned path must lie directly in the temporary folder.
TEST_F(ResourceStore, ItemFileNamesStayInsideTheTemporaryFolder)
{
    auto collection = resources("sample");
    const QString temp = QFileInfo(m_store.tempFolder()).absoluteFilePath();
    for (const QString key : {"a/b/c/d.x", "../greeting", "deep/instruction"}) {
        QString path;
        try {
            path = collection->ItemFile(key);
        } catch (const com::ComError&) {
            continue; // "../greeting" finds nothing
        }
        EXPECT_EQ(QFileInfo(path).absolutePath(), temp) << key.toStdString();
    }
    // The two keys must get different names. If "/" simply became "_", both would share a file,
    // and because existing files are reused, one key would return the other's content.
    EXPECT_NE(ResourceCollection::safeFileName("a/b"), ResourceCollection::safeFileName("a_b"));
    EXPECT_EQ(ResourceCollection::safeFileName("greeting"), "greeting");
}

// Stores a 3 by 2 picture as base64 in a resource file and loads it back through ItemPicture.
TEST_F(ResourceStore, ItemPictureLoadsAPngAndLeavesNoFile)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    writeAll(m_folder.filePath("pictures.xml"),
             "<p xmlns:dt=\"urn:schemas-microsoft-com:datatypes\"><logo dt:dt=\"bin.base64\">" + png.toBase64() +
                 "</logo><text>not a picture</text></p>");

    auto collection = resources("pictures");
    const QImage picture = collection->ItemPicture("logo");
    EXPECT_EQ(picture.size(), QSize(3, 2));
    // The picture passes through a temporary file, so an empty folder shows that it was removed
    // after loading.
    EXPECT_TRUE(QDir(m_store.tempFolder()).isEmpty());
    // Text that is no picture must raise some error; which one is left open.
    EXPECT_NE(errorOf([&] { collection->ItemPicture("text"); }), 0);
}

TEST_F(ResourceStore, StreamDocumentIsWrittenButNeverOverAResourceFile)
{
    auto collection = resources("sample");
    const QByteArray before = readAll(collection->Filename());
    collection->InitStream();
    collection->AddToStream(collection->Item("instruction.chart"));
    // The target is still the resource file handed out by the store, so the write is refused and
    // the file keeps its bytes.
    EXPECT_EQ(errorOf([&] { collection->FlushStream(); }), com::ComError::PermissionDenied);
    EXPECT_EQ(readAll(collection->Filename()), before);

    const QString target = m_folder.filePath("stream.xml");
    // The refused flush kept the stream document, so after a change of name the same content can
    // be written without adding it again.
    collection->setFilename(target);
    collection->FlushStream();
    auto written = m_store.Resources("stream");
    ASSERT_TRUE(written);
    const auto root = written->DomDocument().documentElement();
    EXPECT_EQ(root.nodeName(), "collection");
    EXPECT_EQ(root.childCount(), 1);
    EXPECT_EQ(root.firstChild().attribute("id"), "chart");
    // A successful flush drops the stream document, so adding needs a new InitStream first.
    EXPECT_EQ(errorOf([&] { collection->AddToStream(root); }), com::ComError::ObjectVariableNotSet);
}

TEST(ResourceCollection, GeneratedNameIsRemovedWithTheCollection)
{
    QString generated;
    {
        // The inner scope ends the collection before the last check. Filename makes up the name,
        // and the flush creates the file that the destructor has to remove.
        ResourceCollection collection;
        generated = collection.Filename();
        collection.InitStream();
        collection.FlushStream();
        EXPECT_TRUE(QFile::exists(generated));
    }
    EXPECT_FALSE(QFile::exists(generated));
}

TEST(AppData, TemporaryFolderIsGoneWhenTheStoreEnds)
{
    QString temp;
    {
        AppData store;
        temp = store.tempFolder();
        EXPECT_TRUE(QDir(temp).exists());
        // A file left inside means the folder must be removed together with its content, not just
        // when empty.
        writeAll(temp + "/leftover.bin", "x");
    }
    EXPECT_FALSE(QDir(temp).exists());
}
