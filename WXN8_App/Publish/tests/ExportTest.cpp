// The exports that do not lay pages out, on the sample plan with its workbook, table editor and chart view: the
// publish XML (a committed golden file; WXN8_UPDATE_GOLDEN=1 writes it again), its styles and options, the publish
// XML and whole-plan HTML files, single-item HTML pages with their pictures, chart pictures and the workbook file.
#include "PublishTestSupport.h"

#include "WXN8_App/Helper/Collection.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>

using namespace publishtest;
using namespace Qt::StringLiterals;
using namespace WXN8_App::Publish;

namespace {

/** Keeps a written file in the build folder for check_exports.sh. */
void keep(const QString& file, const QString& name)
{
    // The name may hold subfolders, such as plan/plan_files/x.jpg, so the parent folder of the
    // target is made first. The results of the file calls are not checked: a copy that fails
    // leaves the test's own outcome unchanged.
    const QString kept = testsupport::built(u"WXN8_App/Publish/tests/exports/"_s + name);
    QDir().mkpath(QFileInfo(kept).path());
    // QFile::copy refuses to overwrite, so without this removal a second run would keep the file
    // of the first.
    QFile::remove(kept);
    QFile::copy(file, kept);
}

// A file that can't be opened and an empty file both give an empty string, so callers that depend
// on the content assert that it is not empty. The file is not opened in text mode, which keeps
// each \r\n as written; several expectations compare those line ends.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/** The sample plan with its workbook bound and a job on it. */
class SamplePlanExport : public testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can use the plan and
    // workbook without checking them again. The print settings are read once after Init; a test
    // that changes a setting the job holds has to call LoadPrintSettings again.
    void SetUp() override
    {
        ASSERT_TRUE(plan.opened);
        ASSERT_TRUE(bound.bound);
        job = std::make_unique<PublishWrapper>();
        job->Init(&bound.workbook, nullptr, &plan.plan, nullptr);
        job->LoadPrintSettings();
    }

    std::shared_ptr<WXN8_PlanData::OutlineNodeItem> node(const QString& title)
    {
        for (const auto& item : plan.plan.Outline()->Nodes()->items()) {
            if (item->Title() == title)
                return item;
        }
        return nullptr;
    }
    // Gives the first node of the type in the order of the outline's collection, or null when the
    // plan has none.
    std::shared_ptr<WXN8_PlanData::OutlineNodeItem> nodeOfType(qint32 type)
    {
        for (const auto& item : plan.plan.Outline()->Nodes()->items()) {
            if (item->NodeType() == type)
                return item;
        }
        return nullptr;
    }
    // Only builds the path, inside the folder of the opened plan. Nothing creates the folder, so a
    // test calls mkpath before it exports; out(QString()) names the folder itself.
    QString out(const QString& name) const { return plan.dir.filePath(u"out/"_s + name); }

    // The order of these members matters. The workbook is bound to the plan and the job is given
    // pointers to both, so the plan comes first; destruction runs backwards and ends the job
    // before the workbook and the workbook before the plan.
    RecordedPrompts prompts;
    OpenedPlan plan;
    BoundWorkbook bound{plan};
    std::unique_ptr<PublishWrapper> job;
};

TEST_F(SamplePlanExport, ThePublishXmlOfTheWholePlanEqualsTheGoldenFile)
{
    const QString xml = job->GetPublishXML(WXN8_PlanData::sxmlNestOutline, QVariant());
    const QString golden = testsupport::fixture(u"sample-plan.publish.xml"_s);
    // The variable counts as set whatever its value, even when it is 0 or empty. After writing,
    // the test goes on to read the file back and compare, so an update run also checks that the
    // text survives the trip through UTF-8.
    if (qEnvironmentVariableIsSet("WXN8_UPDATE_GOLDEN")) {
        QFile file(golden);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
    }
    const QString expected = readText(golden);
    ASSERT_FALSE(expected.isEmpty()) << "no golden file";
    if (xml != expected) {
        // Finds the first differing character so that the failure shows 200 characters from there
        // instead of two whole documents. If one text is the beginning of the other, the loop
        // stops at the end of the shorter one and its excerpt is empty.
        qsizetype at = 0;
        while (at < xml.size() && at < expected.size() && xml.at(at) == expected.at(at))
            ++at;
        FAIL() << "differs at " << at << ":\n got: " << xml.mid(at, 200).toStdString()
               << "\nwant: " << expected.mid(at, 200).toStdString();
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(SamplePlanExport, TheDocumentNestsChildrenCarriesPicturesTablesAndTheStylesBlock)
{
    const QString xml = job->GetPublishXML(WXN8_PlanData::sxmlNestOutline, QVariant());
    EXPECT_TRUE(xml.startsWith(u"<?xml version=\"1.0\"?><publishplan version=\"1.0\">\t<product code=\"vzt\" "
                               "version=\"7.0\"/>\t<planheader>\r\n\t\t<title>"_s));
    EXPECT_TRUE(xml.contains(u"\t\t\t<style id=\"default\" >\t\t\t\t<prop name=\"font-family\">"_s));
    // The returned string ends right after the closing tag. The file that Go writes has one more
    // \r\n, which the test of the XML file expects.
    EXPECT_TRUE(xml.endsWith(u"\r\n\t\t</planoutline>\r\n</publishplan>"_s));
    EXPECT_FALSE(xml.contains(u" level=\""_s)) << "nested start tags have only type and id";
    EXPECT_TRUE(xml.contains(u"<children>"_s));
    // The position tests below work on the span from an item's start tag to the next closing tag.
    // Since indexOf gives -1 for text it can't find, a "less than" test alone would pass for a
    // missing picture; the "greater than" test before it rules that out.
    const qsizetype orgChart = xml.indexOf(u"<planitem type=\"orgchart\""_s);
    ASSERT_GE(orgChart, 0);
    const qsizetype orgEnd = xml.indexOf(u"</planitem>"_s, orgChart);
    EXPECT_GT(xml.indexOf(u"<image xmlns:dt="_s, orgChart), orgChart);
    EXPECT_LT(xml.indexOf(u"<image xmlns:dt="_s, orgChart), orgEnd) << "the organisation chart's picture";
    const qsizetype chart = xml.indexOf(u"<planitem type=\"chart\""_s);
    ASSERT_GE(chart, 0);
    EXPECT_LT(xml.indexOf(u"<image xmlns:dt="_s, chart), xml.indexOf(u"</planitem>"_s, chart));
    // A chart's format and data come before its picture.
    const qsizetype data = xml.indexOf(u"<databehind><chartformat>"_s, chart);
    // These three comparisons form a chain: chart, format, data, picture. A marker that is missing
    // gives -1 and breaks the chain, so they prove presence as well as order.
    EXPECT_GT(data, chart);
    EXPECT_LT(data, xml.indexOf(u"<chartdata>"_s, chart));
    EXPECT_LT(xml.indexOf(u"<chartdata>"_s, chart), xml.indexOf(u"<image xmlns:dt="_s, chart));
    EXPECT_TRUE(xml.contains(u"<content class=\"annual\"><![CDATA["_s)) << "body tables as HTML";
    EXPECT_TRUE(xml.contains(u"<text class=\"body\"><![CDATA["_s));
}

TEST_F(SamplePlanExport, AChartAskedForAsAMetafileIsPublishedAsOne)
{
    const QString xml = job->GetPublishXML(WXN8_PlanData::sxmlImagesAsWMF, QVariant());
    const qsizetype chart = xml.indexOf(u"<planitem type=\"chart\""_s);
    ASSERT_GE(chart, 0);
    // Group 1 takes the extension and group 2 the Base64 text between the tags.
    static const QRegularExpression image(u"<image [^>]*extension=\"(\\w+)\"[^>]*>([^<]*)</image>"_s);
    const QRegularExpressionMatch found = image.match(xml, chart);
    ASSERT_TRUE(found.hasMatch());
    // The search starts at the chart but does not stop at its end, so a chart without a picture
    // could match the picture of a later item. This bound ties the match to the chart.
    ASSERT_LT(found.capturedStart(), xml.indexOf(u"</planitem>"_s, chart));
    EXPECT_EQ(found.captured(1), u"wmf"_s);
    // Checks the decoded bytes as well as the extension, since a picture of another format could
    // still be labelled wmf.
    EXPECT_TRUE(QByteArray::fromBase64(found.captured(2).toLatin1()).startsWith(QByteArray::fromHex("d7cdc69a")));
    // Its data comes with its format text.
    EXPECT_GT(xml.indexOf(u"<databehind><chartformat>"_s, chart), chart);
}

TEST_F(SamplePlanExport, OptionsDecideTheLayoutAndWhatNodesCarry)
{
    struct Case
    {
        const char* name;
        // A function and not an option value, because one of the cases goes through
        // GetPublishXMLNoTopicContent, which takes no options.
        std::function<QString(PublishWrapper&)> make;
        // Text that must be there, so that the absence of the other text can't be explained by the
        // item itself missing from the document.
        QString present;
        QString absent;
    };
    // The first case is the reverse of the nested layout: with options 0 the start tags carry a
    // level and there is no children element, while the nested document has children elements and
    // no level.
    const std::vector<Case> cases{
        {"other options kept as given",
         [](PublishWrapper& j) { return j.GetPublishXML(0); },
         u" level=\"1\""_s,
         u"<children>"_s},
        {"no topic content",
         [](PublishWrapper& j) { return j.GetPublishXMLNoTopicContent(); },
         u"<planitem type=\"topic\""_s,
         u"<text class=\"body\">"_s},
        {"no chart pictures",
         [](PublishWrapper& j) { return j.GetPublishXML(WXN8_PlanData::sxmlNestOutline + 262144); },
         u"<planitem type=\"chart\""_s,
         u"<image extension="_s},
    };
    for (const Case& c : cases) {
        const QString xml = c.make(*job);
        EXPECT_TRUE(xml.contains(c.present)) << c.name;
        EXPECT_FALSE(xml.contains(c.absent)) << c.name;
    }
    EXPECT_TRUE(job->GetPublishXMLNoTopicContent().contains(u"<parent>"_s)) << "relations instead of content";
}

struct OptionsCase
{
    const char* name;
    qint32 given;
    QString tableStyle;
    bool quarters;
    qint32 contentType;
    qint32 expected;
};

// Joins the sample plan fixture with a parameter, so SetUp runs anew for each case and settings
// changed by one case don't reach the next.
class PublishOptions : public SamplePlanExport, public testing::WithParamInterface<OptionsCase>
{
};

TEST_P(PublishOptions, NestedOutlineOptionsAreCompletedFromTheJobAndOthersKept)
{
    const OptionsCase& c = GetParam();
    plan.setPrintSetting(u"defaultTableStyle"_s, c.tableStyle);
    plan.setPrintSetting(u"includequarters"_s, c.quarters);
    // SetUp has already loaded the settings once, so the values just stored reach the job only
    // through this second load.
    job->LoadPrintSettings();
    job->setContentType(c.contentType);
    QList<qint32> seen;
    // The plan emits this signal while the XML is made and hands over the options in use.
    // Listening here shows the completed value, which the returned XML does not state directly.
    QObject::connect(&plan.plan,
                     &WXN8_PlanData::PlanData::serializePublishTable,
                     [&seen](const QVariant&, QVariant&, qint32 options) { seen << options; });
    job->GetPublishXML(c.given);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), c.expected);
}

// Given 1024, the job's settings are added: table style 100 gives 1024 + 65536 = 66560, and style
// 1000 adds 524288 in place of 65536. Style 200 with quarters and notes gives 1024 + 65536 +
// 131072 + 1048576 = 1246208. The last case gives 1040, which is 1024 + 16, and has to come back
// unchanged although the same kinds of settings are present.
const OptionsCase kOptions[] = {
    {"Nested", 1024, u"100"_s, false, ctDefault, 1024 + 65536},
    {"NestedLikeTheWorkbook", 1024, u"1000"_s, false, ctDefault, 1024 + 524288},
    {"NestedQuartersAndNotes", 1024, u"200"_s, true, ctNotes, 1024 + 65536 + 131072 + 1048576},
    {"OtherOptionsKept", 1040, u"1000"_s, true, ctNotes, 1040},
};

// The last argument makes the name of each case. Google Test accepts only unique names of letters,
// digits and underscores there, which is why these case names have no spaces, unlike those in the
// tables looped over inside a test.
INSTANTIATE_TEST_SUITE_P(GetPublishXML, PublishOptions, testing::ValuesIn(kOptions), testsupport::CaseName{});

TEST_F(SamplePlanExport, AnItemSetOfAnotherKindShowsTheMessageAndWritesNoOutline)
{
    auto items = std::make_shared<WXN8_App::Collection>();
    // The collection holds a topic node itself, where the other exports of the whole plan pass the
    // outline's node collection.
    items->Add(com::fromObject(std::static_pointer_cast<QObject>(nodeOfType(WXN8_PlanData::nodeTopic))));
    const QString xml = job->GetPublishXML(WXN8_PlanData::sxmlNestOutline, com::fromObject(items));
    EXPECT_EQ(prompts.messages, QStringList{u"publish_itemset"_s});
    // The header is still written and the document is closed properly; only the outline between
    // them is left out.
    EXPECT_TRUE(xml.endsWith(u"\t</planheader>\r\n</publishplan>"_s)) << xml.right(80).toStdString();
}

TEST(PublishStyles, FontsBecomeStyleElements)
{
    struct Case
    {
        const char* name;
        double size;
        bool bold;
        QString colour;
        bool underline;
        bool italic;
        QString expected;
    };
    // The font is passed as "Arial & Co", so the expected text also checks that the ampersand is
    // escaped.
    const QString start = u"\t\t\t<style id=\"s\" >\t\t\t\t<prop name=\"font-family\">Arial &amp; Co</prop>"_s;
    // The space after the closing tag is part of the expected output.
    const QString end = u"\r\n\t\t\t</style> "_s;
    const auto prop = [](const QString& name, const QString& value) -> QString {
        return u"\r\n\t\t\t\t<prop name=\""_s + name + u"\">"_s + value + u"</prop>"_s;
    };
    // A size of 0 and an empty colour each leave out their property. Halves round to the even
    // number: 10.5 gives 10pt and 11.5 gives 12pt. The last case fixes the order as size, colour,
    // underline, italic, bold, which differs from the order of the arguments.
    for (const Case& c : {
             Case{"no size, navy", 0, false, u"navy"_s, false, false, start + prop(u"color"_s, u"navy"_s) + end},
             Case{"10.5 rounds to 10",
                  10.5,
                  false,
                  QString(),
                  false,
                  false,
                  start + prop(u"font-size"_s, u"10pt"_s) + end},
             Case{"11.5 rounds to 12",
                  11.5,
                  false,
                  QString(),
                  false,
                  false,
                  start + prop(u"font-size"_s, u"12pt"_s) + end},
             Case{"every flag in order",
                  12,
                  true,
                  u"navy"_s,
                  true,
                  true,
                  start + prop(u"font-size"_s, u"12pt"_s) + prop(u"color"_s, u"navy"_s) +
                      prop(u"text-decoration"_s, u"underline"_s) + prop(u"font-style"_s, u"italic"_s) +
                      prop(u"font-weight"_s, u"bold"_s) + end},
         }) {
        EXPECT_EQ(PublishWrapper::StyleXML(u"s"_s, 3, u"Arial & Co"_s, c.size, c.bold, c.colour, c.underline, c.italic),
                  c.expected)
            << c.name;
    }
}

TEST(PublishText, UnescapeEntitiesResolvesThreeEntitiesAndLeavesNumbers)
{
    // The second case is escaped twice. Resolving the ampersand first turns &amp;lt; into &lt;,
    // which then becomes <; in the opposite order the result would stop at &lt;b&gt;. The last
    // case shows that &quot; is left as it is.
    const std::vector<std::pair<QString, QString>> cases{{u"12"_s, u"12"_s},
                                                         {u"&amp;lt;b&amp;gt;"_s, u"<b>"_s},
                                                         {u"a &amp; b"_s, u"a & b"_s},
                                                         {u"&quot;"_s, u"&quot;"_s}};
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(PublishWrapper::UnescapeEntities(given), expected) << given.toStdString();
}

TEST_F(SamplePlanExport, ThePublishXmlFileReplacesAnEarlierOneOnlyWhenWritten)
{
    QDir().mkpath(out(QString()));
    const QString file = out(u"plan.xml"_s);
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    // Closing writes out the buffered text and releases the file before the export replaces it.
    earlier.close();
    job->Go(com::fromObject(plan.plan.Outline()->Nodes()), pdtPublishXML, file, com::Missing(), true);
    const QString xml = readText(file);
    EXPECT_TRUE(xml.startsWith(u"<?xml version=\"1.0\"?><publishplan"_s));
    EXPECT_TRUE(xml.endsWith(u"</publishplan>\r\n"_s));
    // The checks above don't end the test when they fail, so the file is kept for inspection even
    // then.
    keep(file, u"plan.xml"_s);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u", "_s).toStdString();
}

TEST_F(SamplePlanExport, TheWholePlanAsHtmlHasEveryHeadingAndItsPicturesInTheFolderNamedAfterIt)
{
    QDir().mkpath(out(QString()));
    const QString file = out(u"plan.htm"_s);
    job->Go(com::fromObject(plan.plan.Outline()->Nodes()), pdtHTML, file, com::Missing(), true);
    const QString page = readText(file);
    ASSERT_FALSE(page.isEmpty());
    for (const QFileInfo& written : QDir(out(QString())).entryInfoList({u"*.htm"_s}))
        keep(written.filePath(), u"plan/"_s + written.fileName());
    for (const QFileInfo& written : QDir(out(u"plan_files"_s)).entryInfoList(QDir::Files))
        keep(written.filePath(), u"plan/plan_files/"_s + written.fileName());
    EXPECT_TRUE(QDir(out(QString())).entryList({u"*.jpg"_s, u"*.png"_s}, QDir::Files).isEmpty())
        << "no picture lies loose beside the page";
    // Each search begins at the heading found before, so the titles have to appear in outline
    // order. A title that isn't found leaves the position alone, and the later ones are still
    // checked from the last good place. The position is the start of the match, so two nodes in a
    // row with the same title can both match one occurrence.
    qsizetype at = 0;
    for (const auto& item : plan.plan.Outline()->Nodes()->items()) {
        if (item->NodeType() == WXN8_PlanData::nodeAppendix || item->ParentID().startsWith(u"4000000"_s))
            continue;
        // The title is escaped as in the page; a title with an ampersand would not be found in its
        // raw form.
        const qsizetype found = page.indexOf(item->Title().toHtmlEscaped(), at);
        EXPECT_GE(found, 0) << item->Title().toStdString();
        if (found >= 0)
            at = found;
    }
    const auto chart = nodeOfType(WXN8_PlanData::nodeOrgChart);
    ASSERT_TRUE(chart);
    EXPECT_TRUE(page.contains(u"<img src=\"plan_files/"_s + chart->ID() + u".jpg\""_s));
    // The size of a file that doesn't exist is 0, so this also proves that the picture was written
    // under the item's ID.
    EXPECT_TRUE(QFileInfo(out(u"plan_files/"_s + chart->ID() + u".jpg"_s)).size() > 0);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u", "_s).toStdString();
}

TEST_F(SamplePlanExport, EachKindOfItemExportsAsOneHtmlPageWithItsPictureInTheFolderNamedAfterIt)
{
    struct Case
    {
        const char* name;
        qint32 type;
        QString present;
        bool picture;
    };
    const std::vector<Case> cases{
        {"topic", WXN8_PlanData::nodeTopic, u"<P><strong>"_s, false},
        {"cover page", WXN8_PlanData::nodeCoverPage, u"<font face="_s, false},
        {"legal page", WXN8_PlanData::nodeLegalPage, u"<font face="_s, false},
        {"table", WXN8_PlanData::nodeTable, u"<table"_s, false},
        {"chart", WXN8_PlanData::nodeChart, u"<img src="_s, true},
        {"organisation chart", WXN8_PlanData::nodeOrgChart, u"<img src="_s, true},
        {"contents", WXN8_PlanData::nodeTOC, u"<tr><td>"_s, false},
        {"appendix", WXN8_PlanData::nodeAppendix, u"Planned Appendix Table"_s, false},
    };
    for (const Case& c : cases) {
        const auto item = nodeOfType(c.type);
        ASSERT_TRUE(item) << c.name;
        // Each case gets its own folder, for example "cover page" gives out/cover-page/, so the
        // folder listings below show the output of this one export.
        const QString folder = out(QString::fromLatin1(c.name).replace(u' ', u'-') + u'/');
        QDir().mkpath(folder);
        job->Go(com::fromObject(std::static_pointer_cast<QObject>(item)),
                pdtHTML,
                QString(folder + u"item.htm"_s),
                com::Missing(),
                true);
        const QString page = readText(folder + u"item.htm"_s);
        // QFileInfo gives an empty file name for a path that ends in a slash, so the slash is cut
        // off first: out/cover-page/ gives cover-page.
        const QString kept = u"items/"_s + QFileInfo(folder.chopped(1)).fileName() + u'/';
        keep(folder + u"item.htm"_s, kept + u"item.htm"_s);
        // For an item without pictures the folder doesn't exist, the list is empty and nothing is
        // copied.
        for (const QString& picture : QDir(folder + u"item_files"_s).entryList(QDir::Files))
            keep(folder + u"item_files/"_s + picture, kept + u"item_files/"_s + picture);
        // The listing must equal the page alone, so a picture lying beside it fails the test. The
        // next check works both ways: the picture folder has to exist for charts and must not be
        // created for the other kinds.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"item.htm"_s}) << c.name;
        EXPECT_EQ(QDir(folder + u"item_files"_s).exists(), c.picture) << c.name;
        EXPECT_TRUE(page.startsWith(u"<html><head><meta charset=\"utf-8\">"_s)) << c.name;
        EXPECT_TRUE(page.endsWith(u"</html>\r\n"_s)) << c.name;
        EXPECT_TRUE(page.contains(c.present)) << c.name << ": " << page.left(300).toStdString();
        if (c.picture) {
            EXPECT_TRUE(page.contains(u"<img src=\"item_files/"_s + item->ID() + u".jpg\">"_s)) << c.name;
            EXPECT_GT(QFileInfo(folder + u"item_files/"_s + item->ID() + u".jpg"_s).size(), 0) << c.name;
        }
    }
}

TEST_F(SamplePlanExport, AReceivedItemExportsAsAPageOfTheEditorsMarkupOnly)
{
    // One string with many kinds of active or loading markup around a single paragraph. The words
    // of that paragraph have to survive, without its onclick attribute and without the script
    // inside it.
    const QString hostile =
        u"<P onclick=\"steal()\">Received text.<script>steal()</script></P>"
        "<style>@import url(http://127.0.0.1:9/x.css);</style><iframe src=\"http://127.0.0.1:9/\">"
        "</iframe><A href=\"javascript:steal()\">link</A><IMG src=\"file:///etc/passwd\">"
        "<meta http-equiv=\"refresh\" content=\"0;url=http://127.0.0.1:9/\"><base href=\"http://127.0.0.1:9/\">"_s;
    const auto topic = nodeOfType(WXN8_PlanData::nodeTopic);
    const auto cover = nodeOfType(WXN8_PlanData::nodeCoverPage);
    const auto contents = nodeOfType(WXN8_PlanData::nodeTOC);
    ASSERT_TRUE(topic && cover && contents);
    // The same markup enters by two routes: the topic's text is stored through Topics, the cover
    // page's as a string item of the plan settings. Both are saved before the export.
    std::shared_ptr<WXN8_PlanData::TopicItem> text = plan.plan.Data()->Topics()->Item(topic->ID());
    ASSERT_TRUE(text);
    text->setText(hostile);
    plan.plan.Data()->Topics()->Save(text);
    std::shared_ptr<QObject> page = plan.plan.Data()->Item(cover->ID(), WXN8_PlanData::nodePlansetting);
    ASSERT_TRUE(qobject_cast<WXN8_PlanData::PlanStringItem*>(page.get()));
    qobject_cast<WXN8_PlanData::PlanStringItem*>(page.get())->setValue(hostile);
    plan.plan.Data()->Save(page);
    // A font name that would close the page's style sheet rule and load an address.
    plan.setPrintSetting(u"fonttoc"_s,
                         u"<fontformat name=\"Arial; } body { background: url(http://127.0.0.1:9/) } x { \" "
                         "ptsize=\"10\"/>"_s);
    for (const auto& item : {topic, cover, contents}) {
        const QString folder = out(item->ID() + u'/');
        QDir().mkpath(folder);
        job->Go(com::fromObject(std::static_pointer_cast<QObject>(item)),
                pdtHTML,
                QString(folder + u"item.htm"_s),
                com::Missing(),
                true);
        const QString written = readText(folder + u"item.htm"_s);
        ASSERT_FALSE(written.isEmpty()) << item->Title().toStdString();
        // The contents item was given no markup of its own, only the font setting, so the
        // paragraph isn't expected there. It still has to pass the list of absent texts.
        if (item != contents) {
            EXPECT_TRUE(written.contains(u"<P>Received text.</P>"_s)) << written.toStdString();
        }
        // The comparison ignores case because tag and attribute names in HTML do, so a changed
        // spelling such as <SCRIPT would be found too.
        for (const QString& gone : {u"steal"_s,
                                    u"<script"_s,
                                    u"@import"_s,
                                    u"<iframe"_s,
                                    u"javascript"_s,
                                    u"file:"_s,
                                    u"http-equiv"_s,
                                    u"<base"_s,
                                    u"url("_s,
                                    u"127.0.0.1:9"_s})
            EXPECT_FALSE(written.contains(gone, Qt::CaseInsensitive))
                << item->Title().toStdString() << ": " << gone.toStdString() << ": " << written.toStdString();
    }
}

TEST_F(SamplePlanExport, AnImageExportTakesTheLastChartOfACollectionAndNothingElse)
{
    QDir().mkpath(out(QString()));
    const auto chart = nodeOfType(WXN8_PlanData::nodeChart);
    const auto orgChart = nodeOfType(WXN8_PlanData::nodeOrgChart);
    const auto topic = nodeOfType(WXN8_PlanData::nodeTopic);
    ASSERT_TRUE(chart && orgChart && topic);
    const auto object = [](const auto& node) { return com::fromObject(std::static_pointer_cast<QObject>(node)); };
    auto items = std::make_shared<WXN8_App::Collection>();
    // The topic goes in last, after both charts, so the export has to pass over the final item of
    // the collection to find a picture.
    items->Add(object(chart));
    items->Add(object(orgChart));
    items->Add(object(topic));
    job->Go(com::fromObject(items), pdtImageJPG, out(u"picture.jpg"_s), com::Missing(), true);
    // Loading the file as an image proves that it can be decoded, which a test for its existence
    // would not.
    QImage picture(out(u"picture.jpg"_s));
    ASSERT_FALSE(picture.isNull());
    // With a topic alone there is nothing to draw, and no file may be left behind, not even an
    // empty one.
    job->Go(object(topic), pdtImageJPG, out(u"topic.jpg"_s), com::Missing(), true);
    EXPECT_FALSE(QFileInfo::exists(out(u"topic.jpg"_s)));
}

TEST_F(SamplePlanExport, AnotherPlansItemsAreReadThroughBindingsPointedAtItAndPointedBack)
{
    // A second plan with its own data, local to this test. It is destroyed before the fixture's
    // members, so a workbook still pointing at it afterwards would hold a dangling pointer; the
    // last check makes sure the binding has returned to the first plan.
    OpenedPlan other;
    ASSERT_TRUE(other.opened);
    QDir().mkpath(out(QString()));
    const QString file = out(u"other.xml"_s);
    job->Go(com::fromObject(other.plan.Outline()->Nodes()), pdtPublishXML, file, com::Missing(), true);
    EXPECT_TRUE(readText(file).contains(u"<content class=\"annual\"><![CDATA["_s)) << "the other plan's tables";
    EXPECT_EQ(bound.workbook.PlanDataObject(), &plan.plan);
}

TEST_F(SamplePlanExport, TheWorkbookExportIsASpreadsheetFileWithTheTablesValues)
{
    QDir().mkpath(out(QString()));
    const QString file = out(u"plan.xlsx"_s);
    job->Go(com::fromObject(plan.plan.Outline()->Nodes()), pdtWorkbookXLS, file, com::Missing(), true);
    const auto book = platform::sheet::io::WorkbookFile::load(file);
    const int startup = book->sheetIndex(u"Start-up"_s);
    // Position 0 belongs to the Table Definitions sheet, so a valid position for this one is
    // greater than 0.
    ASSERT_GT(startup, 0);
    EXPECT_EQ(book->sheetIndex(u"Table Definitions"_s), 0);
    // The values the check script compares with what gnumeric reads from the file.
    QString values;
    // Walks rows 1 to 40 and columns 1 to 4 and takes only cells that hold numbers, one line each
    // with row, column and value separated by tabs. Text and empty cells are skipped.
    for (int row = 1; row <= 40; ++row) {
        for (int col = 1; col <= 4; ++col) {
            const auto value = book->value(startup, row, col);
            if (value.isNumber())
                values += u"%1\t%2\t%3\n"_s.arg(row).arg(col).arg(value.toText());
        }
    }
    EXPECT_FALSE(values.isEmpty());
    // This has to come before the values are written: keep creates the exports folder, and opening
    // a file for writing does not create missing folders.
    keep(file, u"plan.xlsx"_s);
    QFile expected(testsupport::built(u"WXN8_App/Publish/tests/exports/plan-startup-values.tsv"_s));
    ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
    expected.write(values.toUtf8());
}

} // namespace
