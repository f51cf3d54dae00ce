// The HTML page made from a publish XML document: headings in outline order with their numbers, nested children,
// texts and tables as given, pictures written in a folder named after the page, and documents or names that must not
// be used.
#include "platform/publishxml/PublishXML.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <csignal>
#include <sys/resource.h>
#include <utility>

using namespace Qt::StringLiterals;
using platform::publishxml::PublishXML;

namespace {

const QString kPlan =
    u"<?xml version=\"1.0\"?><publishplan version=\"1.0\"><planheader><title>Smith &amp; Sons</title>"
    "<styles><style id=\"body\" ><prop name=\"font-family\">Georgia</prop><prop name=\"font-size\">11pt</prop>"
    "</style><style id=\"bad;x\" ><prop name=\"color\">red</prop></style></styles></planheader>"
    "<planoutline><planitem type=\"topic\" id=\"T1\"><label>1.0</label><title class=\"header1\">"
    "<![CDATA[Summary <draft>]]></title><content><text class=\"body\"><![CDATA[<p>We bake bread.</p>]]></text>"
    "<embeddedimages xmlns:dt=\"urn:schemas-microsoft-com:datatypes\"><image id=\"P1\" extension=\"png\" "
    "dt:dt=\"bin.base64\">aGVsbG8=</image><image id=\"../evil\" extension=\"png\" dt:dt=\"bin.base64\">aGVsbG8=</image>"
    "</embeddedimages></content><children><planitem type=\"chart\" id=\"C1\"><label>1.1</label>"
    "<title class=\"charttitle\"><![CDATA[Sales]]></title><image extension=\"jpg\" "
    "xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">/9j/</image></planitem>"
    "<planitem type=\"table\" id=\"B1\"><label>1.2</label><title class=\"header1\"><![CDATA[Start-up]]></title>"
    "<content class=\"annual\"><![CDATA[<table><tr><td>42</td></tr></table>]]></content></planitem></children>"
    "</planitem></planoutline></publishplan>"_s;

struct PageName
{
    // Becomes the end of the test's name, so gtest needs it unique and made of letters and digits.
    const char* name;
    QString file;
    QString pictureFolder;
    QString link; // how the page's address names the picture folder
};

// In the second case each space becomes %20, "#" %23 and "&" %26 in the link, while the folder on
// disk keeps the plain signs. In the third only the last extension is cut, so "plan.v2.html" gives
// "plan.v2_files".
const PageName kPageNames[] = {
    {"Plain", u"plan.htm"_s, u"plan_files"_s, u"plan_files"_s},
    {"SpacesAndSigns",
     u"Ridgeway plan #2 & co.htm"_s,
     u"Ridgeway plan #2 & co_files"_s,
     u"Ridgeway%20plan%20%232%20%26%20co_files"_s},
    {"DotsInTheName", u"plan.v2.html"_s, u"plan.v2_files"_s, u"plan.v2_files"_s},
};

class PublishXMLPageNames : public testing::TestWithParam<PageName>
{
};

TEST_P(PublishXMLPageNames, ShowTitleHeadingsTextTablesAndPicturesInOutlineOrderThePicturesInTheirFolder)
{
    const PageName& c = GetParam();
    QTemporaryDir folder;
    QString error;
    ASSERT_TRUE(PublishXML::Go(kPlan, QString(), folder.path(), c.file, &error)) << error.toStdString();
    QFile file(folder.filePath(c.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.contains(u"<meta charset=\"utf-8\">"_s));
    EXPECT_TRUE(page.contains(u"<title>Smith &amp; Sons</title>"_s));
    EXPECT_TRUE(page.contains(u".body { font-family: \"Georgia\"; font-size: 11pt; }"_s)) << page.toStdString();
    EXPECT_FALSE(page.contains(u"bad;x"_s)) << "a style id that is not plain is left out";
    const qsizetype summary = page.indexOf(u"<h2 class=\"header1\">1.0 Summary &lt;draft&gt;</h2>"_s);
    // The plan has a lower-case p; the capital shows that the text went through
    // TopicMarkup::clean().
    const qsizetype text = page.indexOf(u"<P>We bake bread.</P>"_s);
    const qsizetype chart = page.indexOf(u"<h3 class=\"charttitle\">1.1 Sales</h3>"_s);
    const qsizetype picture = page.indexOf(u"<img src=\""_s + c.link + u"/C1.jpg\" alt=\"Sales\">"_s);
    const qsizetype table = page.indexOf(u"<td>42</td>"_s);
    // indexOf() gives -1 for a missing part; with the first known to be 0 or more, the rising
    // chain also proves that the others were found.
    EXPECT_TRUE(summary >= 0 && summary < text && text < chart && chart < picture && picture < table)
        << page.toStdString();
    // Only the page stands beside it; its pictures are in the folder named after it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), QStringList{c.file});
    // Two files for three pictures in the plan: "../evil" gives no file name and is skipped.
    EXPECT_EQ(QDir(folder.filePath(c.pictureFolder)).entryList(QDir::Files, QDir::Name),
              (QStringList{u"C1.jpg"_s, u"P1.png"_s}));
    QFile image(folder.filePath(c.pictureFolder + u"/P1.png"_s));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    EXPECT_EQ(image.readAll(), QByteArray("hello"));
    // The link reaches the picture from the page's own address.
    const QUrl target = QUrl::fromLocalFile(folder.filePath(c.file)).resolved(QUrl(c.link + u"/C1.jpg"_s));
    // toLocalFile() turns %23 back into "#"; an unescaped "#" would have been read as the start of
    // a fragment and the path cut there.
    EXPECT_TRUE(QFileInfo::exists(target.toLocalFile())) << target.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages,
                         PublishXMLPageNames,
                         testing::ValuesIn(kPageNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PublishXMLPage, RefusesWhatItCannotUseAndKeepsAnEarlierPage)
{
    struct Case
    {
        const char* name;
        QString xml;
        QString fileName;
    };
    // The first two are refused by readDocument(), for broken XML and for a root other than
    // publishplan; the last two carry a good plan and so get as far as the check of the file name.
    for (const Case& c : {Case{"not XML", u"<publishplan"_s, u"plan.htm"_s},
                          Case{"another document", u"<plan/>"_s, u"plan.htm"_s},
                          Case{"a path for a name", kPlan, u"../plan.htm"_s},
                          Case{"no name", kPlan, QString()}}) {
        QTemporaryDir folder;
        QFile earlier(folder.filePath(u"plan.htm"_s));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        QString error;
        EXPECT_FALSE(PublishXML::Go(c.xml, QString(), folder.path(), c.fileName, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("earlier")) << c.name;
    }
}

// Caps the size of any file this process writes, as a disk with little room left does.
class PublishXMLFileSizeLimit
{
public:
    explicit PublishXMLFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process; with it ignored, the write fails with EFBIG instead
        // and the export can report it.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard one stays, since an unprivileged process could
        // not raise it again in the destructor.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~PublishXMLFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        // Comes after the limit is lifted, so that no write over it can meet the default handler
        // again.
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

// A page or a picture that does not fit writes nothing: the earlier page stays, and no picture folder, picture or
// half-written file is left.
TEST(PublishXMLPage, ThatDoesNotFitLeavesNothingOfItsOwnAndSaysWhy)
{
    // 48 KiB of bytes make 64 KiB of base64 (49152 / 3 * 4 = 65536), so both the decoded picture
    // and the text on the page are over the 16 KiB limit.
    const QString large = QString::fromLatin1(QByteArray(48 * 1024, 'x').toBase64());
    for (const auto& [name, xml] : {std::pair{"a picture", QString(kPlan).replace(u"aGVsbG8="_s, large)},
                                    std::pair{"the page", QString(kPlan).replace(u"We bake bread."_s, large)}}) {
        QTemporaryDir folder;
        QFile earlier(folder.filePath(u"plan.htm"_s));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        QString error;
        {
            // Ends with this block, so that the checks, their reports and the next round's setup
            // run without the limit.
            PublishXMLFileSizeLimit limit(16 * 1024);
            EXPECT_FALSE(PublishXML::Go(xml, QString(), folder.path(), u"plan.htm"_s, &error)) << name;
        }
        // The words are the system's text for EFBIG, so they show that the cause itself was passed
        // on.
        EXPECT_TRUE(error.contains(u"too large"_s)) << name << ": " << error.toStdString();
        // Hidden entries and folders are listed too, as the staging folder's name begins with a
        // dot; without NoDotAndDotDot "." and ".." would be listed as well.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{u"plan.htm"_s})
            << name;
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("earlier")) << name;
    }
}

} // namespace

namespace {

// What may stay is the paragraph's wording, the link's text and the last picture, as P1 is one the
// topic carries.
const QString kHostileText =
    u"<P onclick=\"steal()\">Open<script>fetch('http://127.0.0.1:9/')</script> a shop.</P>"
    "<iframe src=\"http://127.0.0.1:9/\"></iframe><object data=\"x.swf\"></object><embed src=\"x.swf\">"
    "<meta http-equiv=\"refresh\" content=\"0;url=http://127.0.0.1:9/\"><base href=\"http://127.0.0.1:9/\">"
    "<A href=\"javascript:steal()\">more</A><IMG src=\"file:///etc/passwd\" onerror=\"steal()\">"
    "<IMG src=\"P1.png\">"_s;

/** The plan above with the topic's text replaced. */
QString planWithText(const QString& text)
{
    QString plan = kPlan;
    // The text lands inside a CDATA section, so its markup needs no escaping, but it must not
    // contain "]]>".
    plan.replace(u"<p>We bake bread.</p>"_s, text);
    return plan;
}

QString readPage(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(PublishXMLPage, ItemTextsKeepOnlyTheEditorsMarkupWhicheverLayoutPlacesThem)
{
    QTemporaryDir folder;
    // A layout of its own that copies each text as markup.
    const QString transform = folder.filePath(u"layout.xsl"_s);
    QFile xsl(transform);
    ASSERT_TRUE(xsl.open(QIODevice::WriteOnly));
    xsl.write("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
              "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body>"
              "<xsl:for-each select=\"//planitem/content/text\"><xsl:value-of select=\".\" "
              "disable-output-escaping=\"yes\"/></xsl:for-each></body></html></xsl:template></xsl:stylesheet>");
    // Go() reads the transform by its path, so the content must be out of the buffer first.
    xsl.close();
    // An empty transform means the built-in layout. Both rounds use one folder, so the second also
    // meets the first one's page and picture folder and replaces what is there.
    for (const QString& layout : {QString(), transform}) {
        QString error;
        ASSERT_TRUE(PublishXML::Go(planWithText(kHostileText), layout, folder.path(), u"plan.htm"_s, &error))
            << error.toStdString();
        const QString page = readPage(folder.filePath(u"plan.htm"_s));
        EXPECT_TRUE(page.contains(u"<P>Open a shop.</P>"_s)) << page.toStdString();
        // The A tag stays without its javascript: address, the image with a file: address goes
        // whole, and P1 is now linked in its folder.
        EXPECT_TRUE(page.contains(u"<A>more</A><IMG src=\"plan_files/P1.png\">"_s)) << page.toStdString();
        // The entry is "meta http" rather than "meta", as the built-in page has a charset meta tag
        // of its own.
        for (const QString& gone : {u"script"_s,
                                    u"fetch"_s,
                                    u"iframe"_s,
                                    u"object"_s,
                                    u"embed"_s,
                                    u"meta http"_s,
                                    u"base"_s,
                                    u"javascript"_s,
                                    u"steal"_s,
                                    u"127.0.0.1"_s,
                                    u"file:"_s,
                                    u"passwd"_s})
            EXPECT_FALSE(page.contains(gone, Qt::CaseInsensitive)) << gone.toStdString() << ": " << page.toStdString();
    }
}
