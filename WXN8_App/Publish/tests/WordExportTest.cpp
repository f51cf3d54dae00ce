/*
 * Runs a publish job against small plans and checks what its Word and presentation exports
 * produce: the header and footer XML, the table style name, the finished files, and the prompts
 * and progress reported on the way. Each test builds its own RecordedJob, which brings together
 * the plan with its folder, the job, and the recorded prompts and progress. Settings go into the
 * plan first, and the job has to load them before it applies styles. Finished files are opened
 * again with the platform's own readers and compared by content.
 */
#include "PublishTestSupport.h"

#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/xml/XmlDocument.h"

#include "testsupport/CaseNames.h"

using namespace Qt::StringLiterals;
using publishtest::RecordedJob;

namespace {

const QString kPublishFixture = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_PlanData/tests/fixtures/publish/plan.xml");

struct HeaderCase
{
    const char* name;
    const char* useDefault; // "" leaves the setting out
    const char* text;
    // Names the element looked up in the fragment and also decides which settings the row writes.
    const char* element;
    const char* left;
    const char* middle;
    const char* right;
};

// Text is split at the bars only when the default is switched off with "0". Of "a|b|c|d" the
// fourth part is dropped, while "a|b" is too short to fill three places and gives the default
// header instead.
const HeaderCase kHeaderCases[] = {
    {"default header is the plan title", "", "", "header", "", "Smith & Sons <Ltd>", ""},
    {"four parts give the first three", "0", "a|b|c|d", "header", "a", "b", "c"},
    {"two parts give the default in the middle", "0", "a|b", "header", "", "Smith & Sons <Ltd>", ""},
    {"default footer gives the page on the right", "", "", "footer", "", "", "Page [PAGE#]"},
    {"default appendix header", "", "", "appendixheader", "", "Appendix", ""},
};

class HeaderFooterFragment : public testing::TestWithParam<HeaderCase>
{
};

} // namespace

TEST_P(HeaderFooterFragment, SplitsThePlansTextsIntoThreeParts)
{
    RecordedJob job;
    ASSERT_TRUE(job.plan.opened);
    // The title holds an ampersand and angle brackets, so the fragment parses and gives the same
    // title back only if the job escapes it.
    job.plan.plan.Data()->PlanSettings()->Add(u"PlanTitle"_s, u"Smith & Sons <Ltd>"_s);
    const QString element = QString::fromLatin1(GetParam().element);
    // The element "header" leads to the settings "planheaderdefault" and "planheaderstring";
    // "appendixheader" is used as it stands, without the "plan" prefix.
    const QString prefix = element == u"header"_s   ? u"planheader"_s
                           : element == u"footer"_s ? u"planfooter"_s
                                                    : element;
    // Tests the first character, so "0" counts as given and only the empty string leaves both
    // settings unset.
    if (*GetParam().useDefault) {
        job.plan.setPrintSetting(prefix + u"default"_s, QString::fromLatin1(GetParam().useDefault));
        job.plan.setPrintSetting(prefix + u"string"_s, QString::fromLatin1(GetParam().text));
    }
    platform::xml::XmlDocument fragment;
    ASSERT_TRUE(fragment.loadXML(job.job.WordHeaderFooterXML())) << fragment.parseError().reason().toStdString();
    const platform::xml::XmlNode node = fragment.documentElement().selectSingleNode(element);
    ASSERT_FALSE(node.isNull());
    EXPECT_EQ(node.selectSingleNode(u"leftText"_s).text(), QString::fromUtf8(GetParam().left));
    EXPECT_EQ(node.selectSingleNode(u"middleText"_s).text(), QString::fromUtf8(GetParam().middle));
    EXPECT_EQ(node.selectSingleNode(u"rightText"_s).text(), QString::fromUtf8(GetParam().right));
    EXPECT_EQ(node.attribute(u"fontName"_s), u"Arial"_s);
    // The defaults are written into the plan.
    EXPECT_NE(job.plan.printSetting(u"appendixheaderdefault"_s), QVariant(u"<none>"_s));
}

INSTANTIATE_TEST_SUITE_P(Table, HeaderFooterFragment, testing::ValuesIn(kHeaderCases), testsupport::CaseName{});

// A changed setting reaches the style name only after LoadPrintSettings and then ApplyWordStyles.
// Here "700" turns "Table Classic 1" into an empty name; QString's comparison does not tell null
// from empty.
TEST(WordExport, TableStyleNamesFollowThePlansStyle)
{
    RecordedJob job;
    platform::wordproc::WordDocument document;
    job.job.ApplyWordStyles(document);
    EXPECT_EQ(job.job.WordTableStyleName(), u"Table Classic 1"_s);
    job.plan.setPrintSetting(u"defaultTableStyle"_s, u"700"_s);
    job.job.LoadPrintSettings();
    job.job.ApplyWordStyles(document);
    EXPECT_EQ(job.job.WordTableStyleName(), QString());
}

// Exports the fixture and reads the document back. In the progress list the fifth step shows the
// rounding: 33 + 5 / 10 x 67 is 66.5, which becomes 66, and -1 follows 100 as the closing value.
TEST(WordExport, PublishXmlBecomesADocumentWithThePlansStylesHeadersAndContents)
{
    RecordedJob job;
    ASSERT_TRUE(job.plan.opened);
    job.job.LoadPrintSettings();
    job.job.ApplyPrintSettings();
    const QString target = job.plan.dir.filePath(u"plan.docx"_s);
    job.job.CreateWordDocFromPublishXML(kPublishFixture, target);
    EXPECT_TRUE(job.prompts.messages.isEmpty()) << job.prompts.messages.join(u' ').toStdString();
    // Seven top-level items, then the headers and the contents: 33 + i / 10 x 67, halves to even.
    EXPECT_EQ(job.progress, QList<qint16>({40, 46, 53, 60, 66, 73, 80, 87, 93, 100, -1}));

    platform::wordproc::DocxReader reader;
    const auto document = reader.load(target);
    ASSERT_TRUE(document) << reader.error().toStdString();
    const QString text = document->text();
    for (const char* expected : {"1 Executive Summary",
                                 "1.1 Objectives",
                                 "2.2 Sales Forecast Table",
                                 "$182,500",
                                 "Business Plan 2027",
                                 "4.1 Monthly Sales",
                                 "$14,200"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    // indexOf gives -1 for text that is absent. The loop above has already checked the first
    // heading, and a missing second one fails this comparison.
    EXPECT_LT(text.indexOf(u"1.1 Objectives"_s), text.indexOf(u"2 Market Analysis"_s));
    // The headings carry the plan's topic heading font; the contents section is titled.
    const auto* heading = document->style(u"Heading 1"_s);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->format.font, job.job.TopicHeadingFont()->Name);
    // The document holds the heading size as a whole number, so the plan's size is rounded the
    // same way before comparing.
    EXPECT_DOUBLE_EQ(heading->format.size, std::nearbyint(job.job.TopicHeadingFont()->Size));
    // Stops the test before the sections at 1 and 2 are indexed.
    ASSERT_GE(document->sections().size(), 3);
    EXPECT_EQ(document->sections().at(1).header.value(0).text(), u"Table of Contents"_s);
    const QString planTitle = job.plan.plan.Data()->PlanSettings()->Item(u"PlanTitle"_s)->Value().toString();
    EXPECT_TRUE(document->sections().at(2).header.value(0).text().contains(planTitle));
}

// Tries two kinds of bad input on one target: XML whose elements are never closed, and a file that
// does not exist. Each adds one "publish_conversion" prompt, and the target must keep its earlier
// bytes.
TEST(WordExport, UnreadablePublishXmlIsToldAndLeavesTheTargetAlone)
{
    RecordedJob job;
    const QString broken = job.plan.dir.filePath(u"broken.xml"_s);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<publishplan><planoutline>");
    file.close();
    const QString target = job.plan.dir.filePath(u"kept.docx"_s);
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's file");
    // Closing flushes the bytes to disk before the job runs and lets the same QFile be reopened
    // for reading below.
    existing.close();

    job.job.CreateWordDocFromPublishXML(broken, target);
    job.job.CreateWordDocFromPublishXML(job.plan.dir.filePath(u"missing.xml"_s), target);
    EXPECT_EQ(job.prompts.messages, QStringList({u"publish_conversion"_s, u"publish_conversion"_s}));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("the user's file"));
}

TEST(WordExport, PresentationIsWrittenFromTheSamePublishXml)
{
    RecordedJob job;
    const QString target = job.plan.dir.filePath(u"plan.pptx"_s);
    job.job.CreatePowerPointDocFromPublishXML(kPublishFixture, target);
    EXPECT_TRUE(job.prompts.messages.isEmpty());
    EXPECT_TRUE(QFile::exists(target));
    ASSERT_FALSE(job.progress.isEmpty());
    // The last progress value is -1 here too, as in the Word export.
    EXPECT_EQ(job.progress.last(), -1);

    // The first export left no prompts, so the single entry expected next comes from this failing
    // call.
    job.job.CreatePowerPointDocFromPublishXML(job.plan.dir.filePath(u"missing.xml"_s), target);
    EXPECT_EQ(job.prompts.messages, QStringList({u"publish_conversion"_s}));
}

TEST(WordExport, TheSamplePlansTopicsCarryTheirTextOntoTheirSlides)
{
    RecordedJob job;
    const QString target = job.plan.dir.filePath(u"sample.pptx"_s);
    job.job.CreatePowerPointDocFromPublishXML(
        QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/Publish/tests/fixtures/sample-plan.publish.xml"), target);
    ASSERT_TRUE(job.prompts.messages.isEmpty()) << job.prompts.messages.join(u' ').toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(file.readAll())) << zip.error().toStdString();
    QString slides;
    // The prefix picks the slide parts and passes over their relationship entries, which sit under
    // "ppt/slides/_rels/". The slides are joined into one string, so the checks below show that a
    // text is present but not on which slide.
    for (const QString& name : zip.entries())
        if (name.startsWith(u"ppt/slides/slide"_s))
            slides += QString::fromUtf8(zip.read(name).value_or(QByteArray()));
    EXPECT_TRUE(slides.contains(u"Reach sales of 149,000"_s));
    // Two spaces stand between number and title on a slide, where the Word export has one.
    EXPECT_TRUE(slides.contains(u"1.1  Objectives"_s));
}
