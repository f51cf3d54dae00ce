/*
 * Runs stylesheets, loaded from a fixture file or from a string, against a small plan and compares
 * the exact text or XML that comes out. Each test loads its own transform before using it, and the
 * sources come from one helper, so the expected strings derive from its two topics, 1=Intro and
 * 2=Market. The last two tests turn to stylesheets that try to reach the file system and to ones
 * that fail to load.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XsltTransform.h"

#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include "platform/xml/tests/PrintQt.h"

#include <gtest/gtest.h>

using namespace platform::xml;
using testsupport::fixture;

namespace {

// A parse failure is reported with EXPECT because the ASSERT macros return without a value and so
// do not compile in a function that returns a document.
XmlDocument plan()
{
    XmlDocument doc;
    EXPECT_TRUE(doc.loadXML("<plandata><topics><topicitem id=\"1\">Intro</topicitem>"
                            "<topicitem id=\"2\">Market</topicitem></topics></plandata>"));
    return doc;
}

} // namespace

TEST(XsltTransform, TransformsToTextWithParameters)
{
    XsltTransform transform;
    ASSERT_TRUE(transform.load(fixture("report.xsl"))) << qPrintable(transform.error().reason());
    XmlDocument doc = plan();
    // With no parameters the heading is the stylesheet's own, "Topics". Passing "heading" replaces
    // that first field and leaves the topic list as it was.
    EXPECT_EQ(transform.transformToText(doc), "Topics|1=Intro|2=Market");
    // A parameter is a plain string, quotes and all.
    EXPECT_EQ(transform.transformToText(doc, {{"heading", "It's \"mine\""}}), "It's \"mine\"|1=Intro|2=Market");
    // The source is untouched and still fully usable.
    EXPECT_EQ(doc.elementById("2").text(), "Market");
}

TEST(XsltTransform, TransformsIntoDocument)
{
    XsltTransform transform;
    // The braces in key="{@id}" make an attribute value template, so each entry's key is the id of
    // its topic. The for-each visits topics in document order, which fixes the order in the
    // expected string.
    ASSERT_TRUE(transform.loadXML(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><list><xsl:for-each select=\"//topicitem\">"
        "<entry key=\"{@id}\"><xsl:value-of select=\".\"/></entry></xsl:for-each></list></xsl:template>"
        "</xsl:stylesheet>"));
    XmlDocument result = transform.transformToDocument(plan());
    ASSERT_FALSE(result.documentElement().isNull());
    EXPECT_EQ(result.documentElement().xml(), "<list><entry key=\"1\">Intro</entry><entry key=\"2\">Market</entry></list>");
    // The result holds its identifiers in "key" attributes, so a lookup by id finds nothing, while
    // the XPath on @key does find the entry.
    EXPECT_EQ(result.elementsById("1").length(), 0);
    EXPECT_EQ(result.selectSingleNode("//entry[@key='2']").text(), "Market");

    // A node as source: the transform sees that node as its document.
    XmlNode second = plan().selectSingleNode("//topicitem[2]");
    // The template for "/" still matches and "//topicitem" now finds just Market. The plan was a
    // temporary, so the node must keep its tree alive by itself.
    EXPECT_EQ(transform.transformToDocument(second).documentElement().xml(),
              "<list><entry key=\"2\">Market</entry></list>");
}

TEST(XsltTransform, ForbidsFileWritesAndFileReads)
{
    QTemporaryDir dir;
    const QString written = dir.filePath("written.txt");
    const QString secret = QDir(fixture(QString())).absoluteFilePath("secret.txt");
    XsltTransform writer;
    // The href has to be a URL, hence the conversion from a local path.
    ASSERT_TRUE(writer.loadXML(
        "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><xsl:document href=\"" + QUrl::fromLocalFile(written).toString() +
        "\" method=\"text\">leak</xsl:document><done/></xsl:template></xsl:stylesheet>"));
    writer.transformToText(plan());
    // The directory is new, so a file at this path could come only from the transform. Its return
    // value does not matter here.
    EXPECT_FALSE(QFile::exists(written));

    XsltTransform reader;
    ASSERT_TRUE(reader.loadXML(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"document('" +
        QUrl::fromLocalFile(fixture("external-entity.xml")).toString() + "')\"/>]</xsl:template></xsl:stylesheet>"));
    EXPECT_FALSE(reader.transformToText(plan()).contains("TOP-SECRET"));
    Q_UNUSED(secret)
}

TEST(XsltTransform, BrokenStylesheetReportsError)
{
    XsltTransform transform;
    // This text is well-formed XML, so the failure comes from the XPath "[[[". The second load
    // fails earlier, while parsing the XML.
    EXPECT_FALSE(transform.loadXML("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                   "<xsl:template match=\"/\"><xsl:value-of select=\"[[[\"/></xsl:template></xsl:stylesheet>"));
    EXPECT_TRUE(transform.error().isError());
    EXPECT_FALSE(transform.loadXML("<not-xml"));
    // After a failed load the transform gives empty text.
    EXPECT_TRUE(transform.transformToText(plan()).isEmpty());
}
