#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "DocumentBindingDouble.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using testsupport::fixture;

namespace {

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
        QObject::connect(&plan, &PlanData::afterItemChange, [this](std::shared_ptr<QObject>&, const QString& action) {
            changes << action;
        });
    }

    /** What the chart's own publish event answers when sPublishXML already holds text. */
    QString answer(qint32 options, const QVariant& id = "C1")
    {
        std::shared_ptr<ChartItem> item = charts->Item("C1");
        EXPECT_TRUE(item);
        QString text = "earlier text";
        emit item->GetPublishXML(id, text, options);
        return text;
    }

    platform::xml::XmlDocument document;
    PlanData plan;
    DocumentBindingDouble binding{plan};
    std::shared_ptr<IcolCharts> charts;
    QStringList changes;
};

TEST_F(Charts, PublishFragmentHasTheExactLayout)
{
    binding.picturePath = fixture("charts/chart.jpg");
    const QString text = charts->Item("C1")->Serialize(sxmlIncludePublishXML, 1);
    EXPECT_TRUE(text.contains("\r\n\t<publishitem type=\"chart\" id=\"C1\">"
                              "\r\n\t\t<title class=\"header1\"><![CDATA[Sales & <cost>]]></title>"
                              "\r\n\t\t<groupid>G1</groupid>"
                              "\r\n\t\t<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" extension=\"jpg\" "
                              "dt:dt=\"bin.base64\">/9j/4GNoYXJ0/9k=</image>"
                              "\r\n\t</publishitem>   \r\n\t</chartitem>"))
        << qPrintable(text);
    EXPECT_EQ(binding.calls, QStringList({"SerializePublishChart:C1"}));
}

struct XMLChartsFormatCase
{
    const char* name;
    qint32 options;
    const char* extension;
    qint32 request;
};

class ChartPictureFormat : public Charts, public ::testing::WithParamInterface<XMLChartsFormatCase>
{
};

const XMLChartsFormatCase kFormats[] = {
    {"Wmf", sxmlImagesAsWMF, "wmf", sxmlImagesAsWMF},
    {"WmfAmongOtherBits", sxmlImagesAsWMF | sxmlIncludePublishXML | sxmlPlanComponent, "wmf", sxmlImagesAsWMF},
    {"Plain", 0, "jpg", 0},
    {"OtherBitsOnly", sxmlIncludePublishXML | sxmlExcludeChartBinaryImage, "jpg", 0},
};

TEST_P(ChartPictureFormat, OptionsChooseTheExtensionAndTheRequest)
{
    const QString text = answer(GetParam().options);
    EXPECT_TRUE(text.contains(QString("extension=\"") + GetParam().extension + "\"")) << qPrintable(text);
    EXPECT_EQ(binding.pictureOptions, GetParam().request);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Charts, ChartPictureFormat, ::testing::ValuesIn(kFormats), testsupport::CaseName{});

TEST_F(Charts, EarlierTextIsReplacedByTheFragment)
{
    EXPECT_TRUE(answer(0).startsWith("\r\n\t<publishitem type=\"chart\" id=\"C1\">"));
}

TEST_F(Charts, MissingPictureAndUnknownChartStillGiveTheFragment)
{
    binding.picturePath = fixture("charts/none.jpg");
    const QString text = answer(0, "NOPE");
    EXPECT_EQ(text,
              "\r\n\t<publishitem type=\"chart\" id=\"NOPE\">"
              "\r\n\t\t<title class=\"header1\"><![CDATA[]]></title>"
              "\r\n\t\t<groupid></groupid>"
              "\r\n\t\t<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" extension=\"jpg\" dt:dt=\"bin.base64\"/>"
              "\r\n\t</publishitem>   ");
}

TEST_F(Charts, PlanComponentIsPassedToTheDocumentBinding)
{
    const QString text = charts->Item("C1")->Serialize(sxmlPlanComponent, 1);
    EXPECT_EQ(binding.calls, QStringList({"SerializePlanComponent"}));
    EXPECT_FALSE(text.contains("id=\"C1\""));
}

TEST_F(Charts, RemovingAllChartsLeavesAnEmptySectionAndAnUnchangedPlan)
{
    plan.Data()->setIsDirty(false);
    charts->RemoveAllData();
    EXPECT_EQ(charts->Count(), 0);
    EXPECT_FALSE(plan.Data()->IsDirty());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(document.documentElement().selectSingleNode("./charts").isNull());
}

TEST_F(Charts, AddUnderAParentRecordsAChartRelationship)
{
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
    other.Data()->setUseAutoLastModified(false);
    const std::shared_ptr<IcolCharts> copy = other.Data()->Charts();
    copy->Deserialize(text);
    EXPECT_EQ(copy->Serialize(0, 1), text);
}

TEST_F(Charts, SingleChartElementIsLoaded)
{
    charts->Deserialize(QString("<chartitem id=\"C2\"><title>Costs</title></chartitem>"));
    EXPECT_EQ(charts->Count(), 2);
    EXPECT_EQ(charts->Item("C2")->Title(), "Costs");
    EXPECT_EQ(changes, QStringList({"add", "save"}));
}

} // namespace
