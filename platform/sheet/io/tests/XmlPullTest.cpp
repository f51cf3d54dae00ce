/*
 * Runs XmlPull over short and long documents and compares the elements it reports with an expected
 * listing. A helper drives the parser to its end and turns the events into one string, so a single
 * comparison covers order, depth, attributes and text.
 */
#include "platform/sheet/io/XmlPull.h"

#include <gtest/gtest.h>

using platform::sheet::io::XmlPull;

namespace {

// Every element start and end with its attributes and, for <t>, its text, as one line each.
QString trace(const QByteArray& xml, bool* failed = nullptr, QString* error = nullptr)
{
    QString out;
    XmlPull p(xml);
    auto qs = [](std::string_view v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); };
    // next() returns false on a fault as well as at the end, so failed() is asked after the loop
    // to tell them apart.
    while (p.next()) {
        out += (p.isStart() ? u"+" : u"-") + qs(p.name()) + QString::number(p.depth());
        if (p.isStart()) {
            // Attributes are taken before readText(), which moves past the end tag; that is why
            // the expected listings have no -t line.
            p.attributes([&](std::string_view n, std::string_view v) { out += u' ' + qs(n) + u'=' + qs(v); });
            if (p.name() == "t")
                out += u" [" + p.readText() + u"]";
        }
        out += u'\n';
    }
    if (failed)
        *failed = p.failed();
    if (error)
        *error = p.error();
    return out;
}

TEST(XmlPull, DecodesReferencesInTextAndAttributes)
{
    // References are decoded once, &#38; to & and &#x41; to A, but inside CDATA &amp; stays as
    // written.
    EXPECT_EQ(trace("<a x=\"1 &amp; 2 &lt;3&gt; &#38;&#65;&quot;\"><t>a &amp; b &#x41;<![CDATA[<raw>&amp;]]></t></a>"),
              "+a0 x=1 & 2 <3> &A\"\n+t1 [a & b A<raw>&amp;]\n-a0\n");
}

TEST(XmlPull, NamesAreLocalAndNamespaceDeclarationsComeFirst)
{
    EXPECT_EQ(trace("<?xml version=\"1.0\"?><!-- note --><x:r xmlns:x=\"urn:x\" xmlns=\"urn:d\" x:k=\"v\"><?pi?>"
                    "<t xml:space=\"preserve\">  two  </t><t/></x:r>"),
              "+r0 x=urn:x xmlns=urn:d k=v\n+t1 space=preserve [  two  ]\n+t1 []\n-r0\n");
}

TEST(XmlPull, LongDocumentReadAcrossPieces)
{
    QByteArray xml("<root>");
    QString expected = QStringLiteral("+root0\n");
    // Adds up to nearly 800,000 bytes, so tags and references fall at many different offsets.
    for (int i = 0; i < 20000; ++i) {
        xml += "<c r=\"A" + QByteArray::number(i) + "\"><t>" + QByteArray::number(i) + " &amp; more</t></c>";
        expected += u"+c1 r=A" + QString::number(i) + u"\n+t2 [" + QString::number(i) + u" & more]\n-c1\n";
    }
    xml += "</root>";
    EXPECT_EQ(trace(xml), expected + u"-root0\n");
}

TEST(XmlPull, RefusesDocumentTypesAndReportsMalformedParts)
{
    struct Case
    {
        const char* xml;
        const char* error;
    };
    const Case cases[] = {
        {"<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>", "declares a document type"},
        {"<a><b></a>", "tag mismatch"},
        {"<a>&undefined;</a>", "undefined"},
        {"<a><t>cut", "line 1"},
        {"", "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        bool failed = false;
        QString error;
        // The listing is ignored, since elements ahead of the fault may already be in it.
        trace(c.xml, &failed, &error);
        EXPECT_TRUE(failed);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
    }
}

} // namespace
