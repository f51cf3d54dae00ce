/*
 * Checks the publish XML of a complete plan, from the outline element down to single nodes. The
 * fixture opens a plan file, lets its outline build the nodes and connects handlers to the signals
 * of the plan, which supply fixed tables and note the requests. Tests then serialize the outline,
 * its node list or one node, and look at the text, the order of requests, the progress reports or
 * the errors. The plan's handlers are the ones asked here, not those of the list. One test runs
 * the command line tool instead and uses no fixture object.
 */
#include "PlanTestSupport.h"
#include "PublishPipelineDouble.h"
#include "TreeChartHostDouble.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::errorOf;
using plantest::expectSameNodeFields;
using plantest::fileText;
using plantest::plantool;
using testsupport::fixture;

namespace {

// Ids as they stand in the fixture plan. They must match it exactly: shown() compares whole
// strings and gives null for an unknown id, and the tests use its result directly.
const QString kTopic1 = "A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1";
const QString kPublishPlanCover = "C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0";
const QString kChart = "C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1";
const QString kOrgChart = "0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C";
const QString kPyramid = "9F9F9F9F9F9F9F9F9F9F9F9F9F9F9F9F";

/** The fixture plan with its outline built, and the holders that answer for its tables, charts and tree charts. */
class PublishPlan : public ::testing::Test
{
protected:
    // The order matters: the outline comes from the opened plan, and Refresh must run before its
    // nodes are used. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(plan.OpenPlan(fixture("publish/publish-plan.xml")));
        outline = plan.Outline();
        ASSERT_TRUE(outline);
        outline->Refresh();
        ASSERT_TRUE(outline->Nodes());
        // Fixed table texts keep the golden file independent of how the workbook draws tables (the workbook
        // binding's and the publishing job's tests publish real ones).
        QObject::connect(
            &plan, &PlanData::serializePublishTable, &plan, [this](const QVariant& id, QVariant& array, qint32) {
                calls << "SerializePublishTable:" + id.toString();
                // The argument holds a list inside a variant, so this is a copy; the changes reach
                // the caller only through the assignment at the end.
                QVariantList parts = array.toList();
                // Place 1 takes the annual text and place 2 the monthly one. Place 0 is left as it
                // came, and the size checks keep a shorter list from being indexed past its end.
                if (parts.size() > 1)
                    parts[1] = "<table><tr><td>Bread</td><td>1,200</td></tr></table>";
                if (parts.size() > 2)
                    parts[2] = "<table><tr><td>Jan</td><td>100</td></tr></table>";
                array = parts;
            });
        QObject::connect(
            &plan, &PlanData::serializePublishTreeChart, &plan, [this](const QVariant& id, QString&, qint32) {
                // Only notes the request. The picture, if there is one, comes from the tree chart
                // double.
                calls << "SerializePublishTreeChart:" + id.toString();
            });
        // The double draws just these two; a test that wants no picture clears the set.
        treeHost.drawable = {kOrgChart, kPyramid};
    }

    /** The node of the outline's `Nodes` with that id. */
    std::shared_ptr<OutlineNodeItem> shown(const QString& id) const
    {
        for (const auto& node : outline->Nodes()->items()) {
            if (node->ID() == id)
                return node;
        }
        return nullptr;
    }

    // Declared before the tree chart double, which is built from it, and so destroyed after it.
    PlanData plan;
    /** The table and tree chart requests of the plan, in the order they came. */
    QStringList calls;
    TreeChartHostDouble treeHost{plan};
    std::shared_ptr<PlanOutline> outline;
};

} // namespace

TEST_F(PublishPlan, PublishPlanEqualsTheGoldenFile)
{
    const QString text = outline->Serialize();
    EXPECT_EQ(text, fileText(fixture("publish/publish-plan.expected.xml")));

    // A match with the golden file does not prove that the text is XML, so it is parsed as well.
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.loadXML(text));
    // A second opinion from an outside parser, skipped on machines where the program is not found.
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (!xmllint.isEmpty()) {
        QTemporaryDir dir;
        QFile out(dir.filePath("publish.xml"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        out.close();
        QProcess lint;
        lint.start(xmllint, {"--noout", out.fileName()});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }
}

TEST_F(PublishPlan, HoldersOfThePlanAnswerAndTheListsOwnHolderIsNotAsked)
{
    // Listens to the signals of the list itself and must stay silent, because this list has a plan
    // behind it.
    PublishPipelineDouble pipeline(*outline->Nodes());
    // Nothing answers for the chart here; its requests are only noted in their place.
    QObject::connect(&plan, &PlanData::serializePublishChart, [this](const QVariant& id, QString&, qint32) {
        calls << "SerializePublishChart:" + id.toString();
    });
    QObject::connect(&plan, &PlanData::serializePublishChartData, [this](const QVariant& id, QString&, qint32) {
        calls << "SerializePublishChartData:" + id.toString();
    });
    outline->Nodes()->Serialize(sxmlImagesAsWMF);
    EXPECT_TRUE(pipeline.calls.isEmpty());
    // Requests follow the order of the nodes. For the chart, its data is asked for before its
    // picture.
    EXPECT_EQ(calls,
              QStringList({"SerializePublishTable:5151515151515151515151515151515A",
                           "SerializePublishChartData:" + kChart,
                           "SerializePublishChart:" + kChart,
                           "SerializePublishTreeChart:" + kOrgChart,
                           "SerializePublishTreeChart:" + kPyramid,
                           "SerializePublishTable:5252525252525252525252525252525B"}));
    EXPECT_EQ(treeHost.calls,
              QStringList({QString("SerializePublishTreeChart:%1:32768").arg(kOrgChart),
                           QString("SerializePublishTreeChart:%1:32768").arg(kPyramid)}));
}

TEST_F(PublishPlan, NotesOptionPublishesATopicsNotesAndNoPicturesOfPages)
{
    const QString topic = shown(kTopic1)->Serialize(sxmlIncludeNotes, 1);
    EXPECT_TRUE(topic.contains("<text class=\"body\"><![CDATA[Ask the bank first.]]></text><embeddedimages "))
        << topic.toStdString();
    EXPECT_TRUE(topic.contains("<image id=\"N1\" extension=\"gif\" dt:dt=\"bin.base64\">"));
    // Words of the fixture that are not part of the notes must stay out.
    EXPECT_FALSE(topic.contains("We bake bread"));

    // The cover page keeps its own text under the same option, but its content closes right after
    // it, without pictures.
    const QString cover = shown(kPublishPlanCover)->Serialize(sxmlIncludeNotes, 1);
    EXPECT_TRUE(cover.contains("<text class=\"default\"><![CDATA[<P>Acme Bakery</P>]]></text>\r\n\t\t</content>"))
        << cover.toStdString();
    EXPECT_FALSE(cover.contains("embeddedimages"));
}

TEST_F(PublishPlan, ChartWithoutAnswersCarriesNeitherDataNorPicture)
{
    // The fixture connects no handler for charts or their data. Unanswered requests must leave no
    // empty elements behind.
    const QString chart = shown(kChart)->Serialize(sxmlDefault, 1);
    EXPECT_FALSE(chart.contains("<image"));
    EXPECT_FALSE(chart.contains("<databehind"));
    EXPECT_TRUE(chart.endsWith("<groupid></groupid>\r\n\t</planitem>")) << chart.toStdString();
}

TEST_F(PublishPlan, ChartDataThatIsNoMarkupIsCarriedAsText)
{
    QObject::connect(&plan, &PlanData::serializePublishChartData, [](const QVariant&, QString& data, qint32) {
        // The text cannot be parsed as markup, so it has to be escaped to keep the whole document
        // readable.
        data = "1 < 2 & 3";
    });
    EXPECT_TRUE(shown(kChart)->Serialize(sxmlDefault, 1).contains("<databehind>1 &lt; 2 &amp; 3</databehind>"));
}

TEST_F(PublishPlan, TreeChartDataIsItsNodesElement)
{
    // Without a drawing the data must still be written, which shows that the two do not depend on
    // each other. The data goes in as real elements, with Baker nested in Owner, not as escaped
    // text.
    treeHost.drawable.clear();
    const QString org = shown(kOrgChart)->Serialize(sxmlDefault, 1);
    EXPECT_TRUE(org.contains("\r\n<databehind><nodes><node id=\"1\" title=\"Owner\"><node id=\"2\" title=\"Baker\"/>"
                             "</node></nodes></databehind>\r\n"))
        << org.toStdString();
    EXPECT_FALSE(org.contains("<image"));
}

TEST_F(PublishPlan, ProgressIsReportedThroughTheOutline)
{
    QList<std::pair<qint16, QString>> reports;
    QObject::connect(
        outline.get(), &PlanOutline::progressBarChange, outline.get(), [&](qint16 percent, const QString& text) {
            reports.append({percent, text});
        });
    const qint32 count = outline->Nodes()->Count();
    outline->Nodes()->Serialize(sxmlExcludeContent);
    // One report for each node and a closing one. This must hold before the entries are read by
    // place.
    ASSERT_EQ(reports.size(), count + 1);
    // The share is a whole number: with nine nodes the first report is 100 / 9 = 11, and the last
    // node brings it to exactly 100.
    EXPECT_EQ(reports.first(), std::make_pair(qint16(100 / count), QString("serialize")));
    EXPECT_EQ(reports.at(count - 1), std::make_pair(qint16(100), QString("serialize")));
    // The closing report is -1 with an empty text, which no node can produce.
    EXPECT_EQ(reports.last(), std::make_pair(qint16(-1), QString()));

    reports.clear();
    auto empty = std::make_shared<OutlineNodes>();
    // The reports go out through the outline, so the empty list needs it as parent to be heard
    // here.
    empty->setParent(outline.get());
    EXPECT_EQ(empty->Serialize(), "\t<outlinenodes>\r\n\t</outlinenodes>");
    // With no nodes there is no division by the count, only the closing report.
    EXPECT_EQ(reports, (QList<std::pair<qint16, QString>>{{qint16(-1), QString()}}));
}

TEST_F(PublishPlan, CancelFromTheOutlineStopsTheWrite)
{
    QObject::connect(
        outline.get(), &PlanOutline::progressBarChange, outline.get(), [this](qint16 percent, const QString&) {
            // Leaves out the closing report of -1, so only the reports for nodes cancel. The first
            // of them is enough to make the result empty.
            if (percent > 0)
                outline->Execute("CANCEL");
        });
    EXPECT_EQ(outline->Nodes()->Serialize(), "");
}

TEST_F(PublishPlan, OutlineLevelsAndFailures)
{
    // At level 0 the root has no indent, and the two lists inside it have one tab each.
    const QString text = outline->Serialize(sxmlExcludeContent, 0);
    EXPECT_TRUE(text.startsWith("<publishplan>\r\n\t<planoutline>\r\n\t\t<planitem "));
    EXPECT_TRUE(text.contains("\r\n\t</planoutline>\r\n\t<qualifieditems>\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n\t</qualifieditems>\r\n</publishplan>"));
    // The inner elements are one level deeper, and 32768 no longer fits into 16 signed bits.
    EXPECT_EQ(errorOf([&] { outline->Serialize(sxmlDefault, 32767); }), com::ComError::Overflow);

    // Comes last, as the outline cannot be written once it is disposed; the attempt raises an
    // error instead of giving an empty text.
    outline->Execute("dispose");
    EXPECT_EQ(errorOf([&] { outline->Serialize(); }), com::ComError::ObjectVariableNotSet);
}

TEST_F(PublishPlan, ReadingThePublishListBackGivesTheSameNodes)
{
    const auto written = outline->Nodes();
    auto read = std::make_shared<OutlineNodes>();
    // Content is included this time, so reading has to cope with tables and pictures between the
    // fields.
    read->Deserialize(written->Serialize());
    ASSERT_EQ(read->Count(), written->Count());
    for (qint32 i = 1; i <= written->Count(); ++i) {
        const auto a = written->Item(QVariant(i));
        // Goes by place, not by id, so the order of the nodes is checked too.
        const auto b = read->Item(QVariant(i));
        EXPECT_EQ(b->ID(), a->ID());
        expectSameNodeFields(*b, *a);
    }
    read->Execute("dispose");
}

TEST(PlanToolPublish, PrintsThePublishListOfTheCurrentOutline)
{
    const plantest::ToolRun run = plantool({"publish", fixture("publish/publish-plan.xml"), "256"});
    EXPECT_EQ(run.status, 0);
    const QString& out = run.out;
    EXPECT_TRUE(out.startsWith("\t<publishplan>\r\n\t\t<planoutline>\r\n")) << out.toStdString();
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(out));
    const auto titles = document.documentElement().selectNodes("planoutline/planitem/title");
    // Makes sure that the two titles read below exist.
    ASSERT_GE(titles.size(), 2);
    EXPECT_EQ(titles.item(0).text(), "Cover Page");
    EXPECT_EQ(titles.item(1).text(), "Executive Summary");

    // Without a plan file the tool ends with status 2.
    EXPECT_EQ(plantool({"publish"}).status, 2);
}

TEST_F(PublishPlan, NestedOutlineHoldsOnlyTheChaptersAtItsTop)
{
    const QString text = outline->Nodes()->Serialize(sxmlNestOutline, 1, "planoutline");
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(text));
    QStringList top;
    // The path names direct children only, so nested items are not counted among the chapters.
    for (const auto& item : document.documentElement().selectNodes("planitem"))
        top << item.attribute("type");
    EXPECT_EQ(top, QStringList({"coverpage", "topic", "topic", "orgchart", "pyramid", "appendix"}));
    const auto under = document.documentElement().selectNodes("planitem/children/planitem");
    ASSERT_EQ(under.size(), 3);
    EXPECT_EQ(under.item(0).attribute("id"), "5151515151515151515151515151515A");
    EXPECT_EQ(under.item(1).attribute("id"), kChart);
    // The month comes from the fixed text at place 2 of the handler's list, so this table under
    // the appendix took the monthly form.
    EXPECT_TRUE(under.item(2).selectSingleNode("appendix").text().contains("Jan"));
}
