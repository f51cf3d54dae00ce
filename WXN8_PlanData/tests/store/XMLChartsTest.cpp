/*
 * Checks the chart collection of a plan from the outside: a one-chart document is loaded, set on a
 * PlanData, and the collection is reached through Data(). The fixture keeps document, plan and
 * collection side by side, so a test can compare what the collection answers with what the XML
 * holds. Action names sent by afterItemChange gather in one list, which lets a test state the
 * notifications an operation causes, or that it causes none.
 */
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

// The title joins an escaped ampersand and a CDATA part, which must come out as one string. The
// blob F is the attachment the save test looks for.
const char* const kPlan = "<plandata ver=\"8.00.00\" product=\"VZT\"><charts>"
                          "<chartitem id=\"C1\"><title>Sales &amp; <![CDATA[<cost>]]></title>"
                          "<groupid>G1</groupid><blobs><blobitem id=\"F\"/></blobs></chartitem>"
                          "</charts></plandata>";

class Charts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.loadXML(kPlan));
        plan.setDocument(QVariant::fromValue(document));
        ASSERT_TRUE(plan.Data());
        charts = plan.Data()->Charts();
        ASSERT_TRUE(charts);
        // Connected last, so notifications raised while the document is being attached stay out of
        // the list.
        QObject::connect(&plan, &PlanData::afterItemChange, [this](std::shared_ptr<QObject>&, const QString& action) {
            changes << action;
        });
    }

    /** What the chart's own publish event answers when sPublishXML already holds text. */
    QString answer(qint32 options, const QVariant& id = "C1")
    {
        // C1 sends the event whatever id is passed, so the id argument alone can point at another
        // chart.
        std::shared_ptr<ChartItem> item = charts->Item("C1");
        EXPECT_TRUE(item);
        QString text = "earlier text";
        emit item->GetPublishXML(id, text, options);
        return text;
    }

    platform::xml::XmlDocument document;
    PlanData plan;
    std::shared_ptr<IcolCharts> charts;
    QStringList changes;
};

TEST_F(Charts, PublishFragmentHasTheExactLayout)
{
    // Nothing draws the picture here: the image element stays empty.
    const QString text = charts->Item("C1")->Serialize(sxmlIncludePublishXML, 1);
    // Both title parts come back merged in one CDATA section, and the fragment stands last inside
    // the chart element.
    EXPECT_TRUE(text.contains("\r\n\t<publishitem type=\"chart\" id=\"C1\">"
                              "\r\n\t\t<title class=\"header1\"><![CDATA[Sales & <cost>]]></title>"
                              "\r\n\t\t<groupid>G1</groupid>"
                              "\r\n\t\t<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" extension=\"jpg\" "
                              "dt:dt=\"bin.base64\"/>"
                              "\r\n\t</publishitem>   \r\n\t</chartitem>"))
        << qPrintable(text);
}

TEST_F(Charts, EarlierTextIsReplacedByTheFragment)
{
    EXPECT_TRUE(answer(0).startsWith("\r\n\t<publishitem type=\"chart\" id=\"C1\">"));
}

TEST_F(Charts, MissingPictureAndUnknownChartStillGiveTheFragment)
{
    // The fragment follows the id it is given, not the sender: no chart is called NOPE, so title
    // and group are empty while the layout stays complete.
    const QString text = answer(0, "NOPE");
    EXPECT_EQ(text,
              "\r\n\t<publishitem type=\"chart\" id=\"NOPE\">"
              "\r\n\t\t<title class=\"header1\"><![CDATA[]]></title>"
              "\r\n\t\t<groupid></groupid>"
              "\r\n\t\t<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" extension=\"jpg\" dt:dt=\"bin.base64\"/>"
              "\r\n\t</publishitem>   ");
}

TEST_F(Charts, RemovingAllChartsLeavesAnEmptySectionAndAnUnchangedPlan)
{
    // Cleared first, so a dirty flag afterwards could come from the removal alone.
    plan.Data()->setIsDirty(false);
    charts->RemoveAllData();
    EXPECT_EQ(charts->Count(), 0);
    EXPECT_FALSE(plan.Data()->IsDirty());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(document.documentElement().selectSingleNode("./charts").isNull());
}

TEST_F(Charts, AddUnderAParentRecordsAChartRelationship)
{
    // TOPIC1 is not an element of this plan, yet the relationship is recorded. With an empty first
    // argument the new chart still gets an id, 32 characters long.
    const std::shared_ptr<ChartItem> item = charts->Add(QString(), "TOPIC1", QString(), false);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ID().size(), 32);
    EXPECT_EQ(plan.Data()->ParentChild()->GetNodeType(item->ID()), nodeChart);
    EXPECT_EQ(changes, QStringList({"add"}));
}

TEST_F(Charts, SaveKeepsTheAttachmentsAndStoresTheChanges)
{
    std::shared_ptr<ChartItem> item = charts->Item("C1");
    item->setView(2);
    charts->Save(item);
    const std::shared_ptr<ChartItem> read = charts->Item("C1");
    EXPECT_EQ(read->View(), 2);
    EXPECT_TRUE(read->Serialize(0, 1).contains("<blobitem id=\"F\"/>"));
    EXPECT_EQ(changes, QStringList({"save"}));
}

TEST_F(Charts, SectionTextReadsBackIntoAnotherPlan)
{
    const QString text = charts->Serialize(0, 1);
    EXPECT_TRUE(text.startsWith("\t<charts>\r\n\t\t<chartitem id=\"C1\">"));
    EXPECT_TRUE(text.endsWith("\r\n\t</charts>"));

    platform::xml::XmlDocument otherDocument;
    ASSERT_TRUE(otherDocument.loadXML("<plandata ver=\"8.00.00\" product=\"VZT\"/>"));
    PlanData other;
    other.setDocument(QVariant::fromValue(otherDocument));
    // Left on, the copied chart could get a new modification time and the two texts would differ.
    other.Data()->setUseAutoLastModified(false);
    const std::shared_ptr<IcolCharts> copy = other.Data()->Charts();
    copy->Deserialize(text);
    EXPECT_EQ(copy->Serialize(0, 1), text);
}

TEST_F(Charts, SingleChartElementIsLoaded)
{
    charts->Deserialize(QString("<chartitem id=\"C2\"><title>Costs</title></chartitem>"));
    // C1 from the fixture and the loaded C2 make two. Loading one new chart reports add, then
    // save.
    EXPECT_EQ(charts->Count(), 2);
    EXPECT_EQ(charts->Item("C2")->Title(), "Costs");
    EXPECT_EQ(changes, QStringList({"add", "save"}));
}

} // namespace
