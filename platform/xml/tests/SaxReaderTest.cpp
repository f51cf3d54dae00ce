/*
 * Drives the streaming XML reader with a device, a byte array or a file, and checks what its
 * handler receives, where it stops and which fault it reports. Most tests hang a ResourceFinder on
 * the reader; it logs start tags, gathers text and copies one matching element into a DOM writer,
 * then returns false to end the parse. The handler is set before parsing, and the error and
 * stopped state are asked for afterwards. The last test feeds the DOM writer by hand, without a
 * reader.
 */
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxDomWriter.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlDocument.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Encodings.h"
#include "testsupport/Fixtures.h"

#include "platform/xml/tests/PrintQt.h"

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

using namespace platform::xml;
using testsupport::fixture;

namespace {

// Finds the resource with a given id and captures it through a DOM writer, then stops.
class ResourceFinder : public SaxContentHandler
{
public:
    explicit ResourceFinder(QString id) : m_id(std::move(id)) {}

    bool startElement(const QString& uri, const QString& local, const QString& qName,
                      const SaxAttributes& attributes) override
    {
        m_events << "start:" + qName;
        if (m_depth == 0 && qName == "resource" && attributes.value("id") == m_id) {
            m_writer.startDocument();
            m_depth = 1;
            return m_writer.startElement(uri, local, qName, attributes);
        }
        // Children of the match are counted even when they are resources themselves, so only the
        // match's own end tag brings the depth back to 0.
        if (m_depth > 0) {
            ++m_depth;
            return m_writer.startElement(uri, local, qName, attributes);
        }
        return true;
    }

    bool endElement(const QString& uri, const QString& local, const QString& qName) override
    {
        if (m_depth > 0) {
            // The end tag goes to the writer before the depth falls, so that the match is closed
            // before its document is.
            m_writer.endElement(uri, local, qName);
            if (--m_depth == 0) {
                m_writer.endDocument();
                m_found = true;
                return false; // stop here
            }
        }
        return true;
    }

    bool characters(const QString& text) override
    {
        // Text outside the match is kept too; the tests on encodings and entities read it without
        // capturing anything.
        m_text += text;
        return m_depth > 0 ? m_writer.characters(text) : true;
    }

    bool m_found = false;
    QString m_text;
    QStringList m_events;
    SaxDomWriter m_writer;

private:
    QString m_id;
    // Open elements inside the match, the match itself included; 0 means outside it, where nothing
    // goes to the writer.
    int m_depth = 0;
};

// Counts the bytes the reader takes from it.
class CountingBuffer : public QBuffer
{
public:
    explicit CountingBuffer(const QByteArray& data)
    {
        // The data has to be set first, as QBuffer ignores setData() once it is open.
        setData(data);
        open(QIODevice::ReadOnly);
    }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 length = QBuffer::readData(data, maxSize);
        // A failed read returns -1, which must not lower the count.
        bytesRead += qMax<qint64>(0, length);
        return length;
    }
};

// Each entry is 54 bytes and ends one line, so the count also fixes the line number of what
// follows.
QByteArray filler(int count)
{
    return QByteArray("<resource id=\"pad\">padding padding padding</resource>\n").repeated(count);
}

} // namespace

TEST(SaxReader, StopNearTheStartLeavesTheRestUnread)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\n<resources>\n<resource id=\"wanted\">hello</resource>\n";
    CountingBuffer device(head + filler(200000) + "</resources>\n"); // about 11 MB
    ResourceFinder finder("wanted");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_TRUE(reader.parseDevice(&device));
    EXPECT_TRUE(finder.m_found);
    // The limit leaves room for reading in chunks, yet is little over one percent of the input.
    EXPECT_LE(device.bytesRead, 128 * 1024);

    // Without a match the whole input is read.
    CountingBuffer whole(device.data());
    ResourceFinder none("absent");
    reader.setContentHandler(&none);
    EXPECT_TRUE(reader.parseDevice(&whole));
    EXPECT_EQ(whole.bytesRead, whole.size());
}

TEST(SaxReader, FaultInALaterChunkKeepsItsPosition)
{
    const QByteArray head = "<resources>\n" + filler(5000);
    const QByteArray bytes = head + "<resource id=\"x\"></resourc>\n</resources>\n";
    ResourceFinder finder("absent");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_FALSE(reader.parseBytes(bytes, "big.xml"));
    const XmlParseError error = reader.parseError();
    EXPECT_EQ(error.line(), 5002);
    EXPECT_GE(error.filePos(), head.size());
    EXPECT_LE(error.filePos(), head.size() + 32);
    EXPECT_EQ(error.url(), "big.xml");
}

struct EncodingCase
{
    const char* name;
    QByteArray bytes;
};

class SaxReaderEncoding : public ::testing::TestWithParam<EncodingCase>
{
};

// The text after the padding lies in a later chunk than the declaration or mark that names its encoding.
TEST_P(SaxReaderEncoding, DecodesTextInEveryChunk)
{
    ResourceFinder finder("none");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_TRUE(reader.parseBytes(GetParam().bytes)) << qPrintable(reader.parseError().reason());
    EXPECT_TRUE(finder.m_text.endsWith(QString::fromUtf8("caf\xc3\xa9")));
}

// The units are copied as the host stores them, so the mark FF FE fits them on a little-endian
// machine; each one takes two bytes.
QByteArray utf16WithMark()
{
    const QString text = "<r>" + QString(100000, u'-') + QString::fromUtf8("caf\xc3\xa9") + "</r>";
    return QByteArray("\xff\xfe", 2)
        + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

const EncodingCase kEncodingCases[] = {
    {"Latin1Declaration",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>" + QByteArray(100000, '-') + "caf\xe9</r>"},
    {"Utf8NoDeclaration", "<r>" + QByteArray(100000, '-') + "caf\xc3\xa9</r>"},
    {"Utf16ByteOrderMark", utf16WithMark()},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, SaxReaderEncoding, ::testing::ValuesIn(kEncodingCases), testsupport::CaseName{});

TEST(SaxReader, BlankInputIsAnEmptyDocument)
{
    ResourceFinder finder("none");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_FALSE(reader.parseBytes(" \r\n\t "));
    EXPECT_EQ(reader.parseError().errorCode(), XmlParseError::ErrorEmptyDocument);
    EXPECT_EQ(reader.parseError().filePos(), 0);
}

TEST(SaxReader, StopsAtMatchBeforeLaterFault)
{
    ResourceFinder finder("wanted");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_TRUE(reader.parseFile(fixture("sax-stop.xml"))) << qPrintable(reader.parseError().reason());
    // The match ends before the fault in this file, so a stop counts as success; wasStopped()
    // tells it from a parse that reached the end.
    EXPECT_TRUE(reader.wasStopped());
    ASSERT_TRUE(finder.m_found);
    const XmlNode resource = finder.m_writer.output().documentElement();
    EXPECT_EQ(resource.attribute("id"), "wanted");
    EXPECT_EQ(resource.nodeTypedValue().toByteArray(), QByteArray("hello"));
    // The base64 text stands for the five bytes of hello, and the captured element carries the
    // declaration that its dt:dt attribute needs.
    EXPECT_EQ(resource.xml(), "<resource xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" id=\"wanted\" "
                              "dt:dt=\"bin.base64\">aGVsbG8=</resource>");
}

TEST(SaxReader, ReportsFaultWhenNotStopped)
{
    ResourceFinder finder("absent");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_FALSE(reader.parseFile(fixture("sax-stop.xml")));
    EXPECT_FALSE(reader.wasStopped());
    EXPECT_GT(reader.parseError().filePos(), 0);
    EXPECT_TRUE(finder.m_text.contains("three & more"));
    EXPECT_EQ(finder.m_events.mid(0, 2), QStringList({"start:resources", "start:resource"}));

    // The same reader is used again, and the error of the new parse replaces the one inside the
    // text.
    EXPECT_FALSE(reader.parseFile(fixture("no-such-file.xml")));
    EXPECT_EQ(reader.parseError().filePos(), 0);
}

TEST(SaxReader, RefusesAnElementWithTooManyAttributes)
{
    QByteArray xml = "<resources><resource";
    for (int i = 0; i < 100000; ++i)
        xml += " a" + QByteArray::number(i) + "='1'";
    QBuffer device(&xml);
    device.open(QIODevice::ReadOnly);
    ResourceFinder finder("absent");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_FALSE(reader.parseDevice(&device));
    EXPECT_TRUE(reader.parseError().reason().contains("more than 10000 attributes"))
        << reader.parseError().reason().toStdString();
    // The start of the overfull element never reaches the handler: the refusal comes before the
    // event.
    EXPECT_EQ(finder.m_events, QStringList({"start:resources"}));
}

// A value far longer than what the parser is handed at a time, with markup characters in it, reaches the handler
// whole.
TEST(SaxReader, AnAttributeValueOverManyChunksReachesTheHandlerWhole)
{
    struct Notes : SaxContentHandler
    {
        bool startElement(const QString&, const QString&, const QString& qName, const SaxAttributes& atts) override
        {
            if (qName == "resource")
                note = atts.value("note");
            return true;
        }
        QString note;
    } notes;
    const QByteArray piece = "x > y &amp; 'z' ";
    const qint64 pieces = 3 * 1024 * 1024 / piece.size();
    QByteArray xml = "<resources><resource note=\"" + piece.repeated(pieces) + "\"/></resources>";
    QBuffer device(&xml);
    device.open(QIODevice::ReadOnly);
    SaxReader reader;
    reader.setContentHandler(&notes);
    ASSERT_TRUE(reader.parseDevice(&device)) << reader.parseError().reason().toStdString();
    // A piece is 16 bytes and 3 MB holds 196608 of them; the entity for & shrinks from five
    // characters to one, which leaves 12 characters each, 2359296 in all.
    EXPECT_EQ(notes.note.size(), pieces * (piece.size() - 4));
    EXPECT_TRUE(notes.note.endsWith("x > y & 'z' "));
}

TEST(SaxReader, RefusesDeepNestingInAnEncodingItsByteScanCannotFollow)
{
    ResourceFinder finder("absent");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_FALSE(
        reader.parseBytes(testsupport::ebcdic(QByteArray("<a>").repeated(1500) + QByteArray("</a>").repeated(1500))));
    EXPECT_TRUE(reader.parseError().reason().contains("nested more than 1024 deep"))
        << reader.parseError().reason().toStdString();
    // Levels 1 to 1024 are reported, and the 1025th is refused before its event.
    EXPECT_EQ(finder.m_events.size(), 1024);
}

TEST(SaxReader, BytesFollowTheirEncodingDeclaration)
{
    ResourceFinder finder("none");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_TRUE(reader.parseBytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"&#233;&amp;\">caf\xe9</r>"));
    EXPECT_EQ(finder.m_text, QString::fromUtf8("caf\xc3\xa9"));
}

TEST(SaxReader, NeverReadsExternalEntities)
{
    ResourceFinder finder("none");
    SaxReader reader;
    reader.setContentHandler(&finder);
    // Either outcome of the parse will do, as the test only asks that the entity's content stays
    // out of the text.
    reader.parseFile(fixture("external-entity.xml"));
    EXPECT_FALSE(finder.m_text.contains("TOP-SECRET"));
}

TEST(SaxDomWriter, BuildsDocumentFromEvents)
{
    SaxDomWriter writer;
    SaxAttributes attributes;
    attributes.append({QString(), "id", "id", "1"});
    writer.startDocument();
    writer.startElement(QString(), "topics", "topics", SaxAttributes());
    writer.characters("\n  ");
    writer.startElement(QString(), "topicitem", "topicitem", attributes);
    writer.characters("a &");
    writer.characters(" b");
    writer.endElement(QString(), "topicitem", "topicitem");
    writer.characters("\n");
    writer.endElement(QString(), "topics", "topics");
    writer.endDocument();
    // Two character calls in a row join into one text node, so the item has a single child, and
    // the blank text between the tags is dropped.
    EXPECT_EQ(writer.output().xml(), "<topics><topicitem id=\"1\">a &amp; b</topicitem></topics>\n");
    EXPECT_EQ(writer.output().elementById("1").childCount(), 1);
}
