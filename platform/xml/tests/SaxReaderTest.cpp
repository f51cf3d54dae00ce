#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxDomWriter.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlDocument.h"

#include "testsupport/Fixtures.h"

#include "platform/xml/tests/PrintQt.h"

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
        if (m_depth > 0) {
            ++m_depth;
            return m_writer.startElement(uri, local, qName, attributes);
        }
        return true;
    }

    bool endElement(const QString& uri, const QString& local, const QString& qName) override
    {
        if (m_depth > 0) {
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
        m_text += text;
        return m_depth > 0 ? m_writer.characters(text) : true;
    }

    bool m_found = false;
    QString m_text;
    QStringList m_events;
    SaxDomWriter m_writer;

private:
    QString m_id;
    int m_depth = 0;
};

} // namespace

TEST(SaxReader, StopsAtMatchBeforeLaterFault)
{
    ResourceFinder finder("wanted");
    SaxReader reader;
    reader.setContentHandler(&finder);
    EXPECT_TRUE(reader.parseFile(fixture("sax-stop.xml"))) << qPrintable(reader.parseError().reason());
    EXPECT_TRUE(reader.wasStopped());
    ASSERT_TRUE(finder.m_found);
    const XmlNode resource = finder.m_writer.output().documentElement();
    EXPECT_EQ(resource.attribute("id"), "wanted");
    EXPECT_EQ(resource.nodeTypedValue().toByteArray(), QByteArray("hello"));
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

    EXPECT_FALSE(reader.parseFile(fixture("no-such-file.xml")));
    EXPECT_EQ(reader.parseError().filePos(), 0);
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
    EXPECT_EQ(writer.output().xml(), "<topics><topicitem id=\"1\">a &amp; b</topicitem></topics>\n");
    EXPECT_EQ(writer.output().elementById("1").childCount(), 1);
}
