/*
 * Runs HtmlPasteCleaner::clean on pasted markup and compares the whole result as text. A table of
 * cases goes through one parameterized test with a real temporary folder as the picture folder,
 * while single tests cover a call without a folder, a store that takes embedded pictures, and very
 * deep nesting. The expected texts also fix the output form: upper-case tags, lower-case attribute
 * names and values in double quotes.
 */
#include "platform/htmledit/HtmlPasteCleaner.h"

#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

using platform::htmledit::HtmlPasteCleaner;

namespace {

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits and underscores.
struct CleanCase
{
    const char* name;
    QString html;
    QString clean; // "@F" stands for the picture folder's URL
};

// Some inputs hide what they are. The entity in " JaVa&#x0A;script:x" decodes to a line break,
// which browsers skip inside an address, so the value has to be judged after decoding.
// "@F/../out.png" begins with the picture folder but leads out of it, so comparing the start of
// the text is not enough. A link that loses its address keeps its tag and text, whereas a picture
// without an allowed source goes altogether.
const CleanCase kCases[] = {
    {"ScriptsStylesAndCommentsGoWithTheirContent",
     "<p>a<script>x()</script><style>p { color: red }</style><!-- note -->b<noscript>n</noscript></p>",
     "<P>ab</P>"},
    {"EventAttributesGo", "<b onclick=\"x()\" ONMOUSEOVER=y title=t>b</b>", "<B title=\"t\">b</B>"},
    {"ScriptAddressesGo",
     "<a href=\"javascript:x()\">a</a><a href=\" JaVa&#x0A;script:x\">b</a><a href=\"data:text/html,x\">c</a>"
     "<a href=\"https://example.com/\">d</a>",
     "<A>a</A><A>b</A><A>c</A><A href=\"https://example.com/\">d</A>"},
    {"LinksIntoTheProgramOrToFilesLoseTheirAddress",
     "<a href=\"wxn:showitem?id=1\">a</a><a href=\"file:///etc/passwd\">b</a><a href=\"mailto:a@example.com\">c</a>",
     "<A>a</A><A>b</A><A href=\"mailto:a@example.com\">c</A>"},
    {"RemotePicturesGoAndOwnOnesStay",
     "<img src=\"http://example.com/y.png\"><img src=\"//example.com/y.png\"><img src=\"pic.png\">"
     "<img src=\"data:image/png;base64,iVBORw0=\"><img src=\"data:image/svg+xml;base64,PHN2Zz4=\">"
     "<img src=\"@F/own.png\"><img src=\"file:///etc/passwd\"><img src=\"@F/../out.png\">"
     "<img src=\"../out.png\"><img src=\"file://host/share/x.png\">",
     "<IMG src=\"pic.png\"><IMG src=\"@F/own.png\">"},
    {"BackgroundsThatLoadGo",
     "<table background=\"http://example.com/b.png\"><tr><td>x</td></tr></table>",
     "<TABLE><TR><TD>x</TD></TR></TABLE>"},
    {"StyleDeclarationsThatLoadGo",
     "<span style=\"color: red; background: url(http://example.com/y.png); behavior: url(x.htc); "
     "width: expression(alert(1)); font-family: 'Times New Roman'\">x</span>",
     "<SPAN style=\"color: red; font-family: 'Times New Roman'\">x</SPAN>"},
    {"FramesObjectsAndFormsGo",
     "<iframe src=\"x\"></iframe><object data=\"y\"><param name=a value=b></object><embed src=\"z\">"
     "<form action=\"http://example.com/\"><input type=text value=v><button>b</button></form>t",
     "t"},
    {"OnlyTheMarkedFragmentOfAWordProcessor",
     "<html><head><style>.MsoNormal{}</style></head><body>before<!--StartFragment-->"
     "<p class=MsoNormal>Hi<o:p></o:p></p><!--EndFragment-->after</body></html>",
     "<P class=\"MsoNormal\">Hi</P>"},
    {"ConditionalSectionsForOtherReadersAreShown",
     "<!--[if gte vml 1]><v:shape><v:imagedata src=\"file:///C:/x.png\"/></v:shape><![endif]-->"
     "<![if !vml]><img src=\"pic.png\"><![endif]>",
     "<IMG src=\"pic.png\">"},
    {"PictureMarkupOfWordProcessorsBecomesPictures",
     "<v:shape style=\"width:10pt\"><v:imagedata src=\"pic.png\"></v:shape>",
     "<IMG src=\"pic.png\">"},
    {"TextAndEntities", "a &amp; b &lt;c&gt;&nbsp;\"q\"", "a &amp; b &lt;c&gt;&nbsp;&quot;q&quot;"},
    {"NothingGivesNothing", "  ", ""},
};

class HtmlPasteCleanerCases : public ::testing::TestWithParam<CleanCase>
{
};

TEST_P(HtmlPasteCleanerCases, Clean)
{
    QTemporaryDir folder;
    // The temporary directory may be reached through a symbolic link; the canonical path makes the
    // addresses in the case agree with the folder given to clean().
    const QString canonical = QDir(folder.path()).canonicalPath();
    const QString url = QUrl::fromLocalFile(canonical).toString();
    QString html = GetParam().html;
    QString expected = GetParam().clean;
    // The folder is new on each run, so its address is filled into both texts here, on copies,
    // since the parameter is const.
    html.replace("@F", url);
    expected.replace("@F", url);
    EXPECT_EQ(HtmlPasteCleaner::clean(html, canonical), expected);
}

INSTANTIATE_TEST_SUITE_P(Markup, HtmlPasteCleanerCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(HtmlPasteCleaner, WithoutAPictureFolderNoFileStays)
{
    // With no folder to lie in, both the relative picture and the one with a full file address are
    // dropped.
    EXPECT_EQ(HtmlPasteCleaner::clean("<img src=\"pic.png\"><img src=\"file:///tmp/a.png\">"), "");
}

TEST(HtmlPasteCleaner, PicturesCarryingTheirBytesGoToTheStoreOrAreLeftOut)
{
    // Kept as bytes, so the same data can be put into the markup and compared with what the store
    // receives.
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAAEElEQVR4nGM4IacBQQxwFgBDHAZVhuWbagAAAABJRU5ErkJggg==");
    // The second type is written in capitals and still reaches the store, with the extension jpg.
    // The SVG picture never gets there, so three pictures make two calls.
    const QString html =
        "<p>a<img src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64()) +
        "\" width=\"3\"><img src=\"data:image/JPEG;base64,/9j/\"><img src=\"data:image/svg+xml;base64,PHN2Zz4=\"></p>";
    QList<QPair<QByteArray, QString>> stored;
    const QString clean = HtmlPasteCleaner::clean(
        html, "/tmp/pictures", [&](const QByteArray& bytes, const QString& extension) -> QString {
            stored.append({bytes, extension});
            // The address returned here becomes the picture's source. The size is taken after the
            // append, so the first picture is P1.png and the second P2.jpg.
            return "file:///tmp/pictures/P" + QString::number(stored.size()) + "." + extension;
        });
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).first, png);
    EXPECT_EQ(stored.at(0).second, "png");
    EXPECT_EQ(stored.at(1).second, "jpg");
    EXPECT_EQ(clean,
              "<P>a<IMG src=\"file:///tmp/pictures/P1.png\" width=\"3\"><IMG src=\"file:///tmp/pictures/P2.jpg\"></P>");
    // Without a store there is nowhere to put the bytes, so all three pictures are left out and
    // only the text remains.
    EXPECT_EQ(HtmlPasteCleaner::clean(html, "/tmp/pictures"), "<P>a</P>");
}

TEST(HtmlPasteCleaner, DeepMarkupKeepsItsText)
{
    QString html;
    // 230 open tags go past the 200 the result may contain, and the word stands in the innermost
    // one, where cutting the markup short would lose it.
    for (int i = 0; i < 230; ++i)
        html += "<span>";
    html += "deep";
    const QString clean = HtmlPasteCleaner::clean(html);
    EXPECT_TRUE(clean.contains("deep"));
    EXPECT_LE(clean.count("<SPAN>"), 200);
}

} // namespace
