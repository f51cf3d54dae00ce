/*
 * Runs one set of tests over the two tree chart collections of a plan, organizational charts and
 * strategy pyramids, which differ in node type, container element and publish type. SetUp writes a
 * plan with one chart into memory for the current binding, picks the matching collection and
 * records item changes with the type they carry. The tests then save, add, load and remove through
 * the collection or through the plan's data, and compare the answers, the events and the stored
 * nodes.
 */
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "testsupport/CaseNames.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

// One row per collection: type goes into the type element and picks the collection, container is
// the element around the charts, and publishType is the type attribute in the publish fragment.
struct Binding
{
    const char* name;
    NodeTypeEnum type;
    const char* container;
    const char* publishType;
};

const Binding kBindings[] = {
    {"OrgCharts", nodeOrgChart, "organizationalcharts", "orgchart"},
    {"StrategyPyramids", nodeStrategyPyramid, "strategypyramids", "pyramid"},
};

class Treecharts : public ::testing::TestWithParam<Binding>
{
protected:
    void SetUp() override
    {
        // The first arg fills both places marked %1, the opening and the closing tag; the second
        // writes the node type as a number.
        ASSERT_TRUE(document.loadXML(QString("<plandata ver=\"8.00.00\" product=\"VZT\"><%1>"
                                             "<treechartitem id=\"T1\"><title>Staff</title><type>%2</type>"
                                             "<value><![CDATA[<nodes/>]]></value></treechartitem></%1></plandata>")
                                         .arg(GetParam().container)
                                         .arg(GetParam().type)));
        plan.setDocument(QVariant::fromValue(document));
        ASSERT_TRUE(plan.Data());
        charts = GetParam().type == nodeOrgChart ? plan.Data()->OrgCharts() : plan.Data()->StrategyPyramids();
        ASSERT_TRUE(charts);
        QObject::connect(
            &plan, &PlanData::afterItemChange, [this](std::shared_ptr<QObject>& item, const QString& action) {
                // Anything that is not a tree chart is recorded with -1, so an event with the
                // wrong kind of item would show up in the comparisons.
                auto chart = std::dynamic_pointer_cast<TreechartItem>(item);
                changes << action + ":" + QString::number(chart ? chart->TypeID() : -1);
            });
    }

    platform::xml::XmlDocument document;
    PlanData plan;
    std::shared_ptr<IcolTreeCharts> charts;
    QStringList changes;
};

TEST_P(Treecharts, ContainerKeepsItsNameWhateverTheRootTag)
{
    // The tag asked for here is one that neither binding uses, so the container's own name in the
    // output can only come from the collection.
    const QString text = charts->Serialize(0, 1, "otherplanelements");
    const QString open = QString("\t<") + GetParam().container + ">";
    EXPECT_TRUE(text.startsWith(open + "\r\n\t\t<treechartitem id=\"T1\">")) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QString("\r\n\t</") + GetParam().container + ">"));
}

TEST_P(Treecharts, PublishFragmentHasTheExactLayout)
{
    // Nothing draws the picture here (the tree chart binding's own tests do): the image element stays empty.
    const QString text = charts->Item("T1")->Serialize(sxmlIncludePublishXML | sxmlImagesAsWMF, 1);
    const QString expected = QString("\r\n\t<publishitem type=\"%1\" id=\"T1\">"
                                     "\r\n\t\t<title class=\"header1\"><![CDATA[Staff]]></title>"
                                     "\r\n\t\t<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" "
                                     "extension=\"wmf\" dt:dt=\"bin.base64\"/>"
                                     "\r\n\t</publishitem>   \r\n\t</treechartitem>")
                                 .arg(GetParam().publishType);
    EXPECT_TRUE(text.contains(expected)) << qPrintable(text);
}

TEST_P(Treecharts, ExistsAnswersFalseEvenForAStoredKey)
{
    // The chart is fetched first to prove that it is stored. Exists still answers false, so
    // callers must look at the result of Item instead.
    ASSERT_TRUE(charts->Item("T1"));
    EXPECT_FALSE(charts->Exists("T1"));
}

TEST_P(Treecharts, AddedChartCarriesTheTypeAndIsSavedBeforeTheAdd)
{
    const std::shared_ptr<TreechartItem> item = charts->Add();
    ASSERT_TRUE(item);
    const QString type = QString::number(GetParam().type);
    // Add saves the new chart before it announces the add, so a listener to the add can count on a
    // stored chart. Both events already carry the type.
    EXPECT_EQ(changes, QStringList({"save:" + type, "add:" + type}));
    EXPECT_EQ(charts->Item(item->ID())->TypeID(), GetParam().type);
    EXPECT_EQ(charts->Count(), 2);
}

TEST_P(Treecharts, DuplicateTitleOnSaveTakesTheProposedTitleReadBack)
{
    QString proposedSeen;
    QObject::connect(
        &plan, &PlanData::itemSaveDuplicateTitle, [&](const QString&, const QString&, QString& proposed, bool&) {
            // Keeps the store's own proposal before replacing it, to show that it differed from
            // Staff and that the handler's title is what gets saved.
            proposedSeen = proposed;
            proposed = "Host title";
        });
    std::shared_ptr<TreechartItem> item = charts->Add("T2");
    item->setTitle("Staff");
    charts->Save(item);
    EXPECT_FALSE(proposedSeen.isEmpty());
    EXPECT_NE(proposedSeen, "Staff");
    EXPECT_EQ(charts->Item("T2")->Title(), "Host title");
}

TEST_P(Treecharts, CancelledDuplicateTitleDropsTheSave)
{
    QObject::connect(&plan,
                     &PlanData::itemSaveDuplicateTitle,
                     [](const QString&, const QString&, QString&, bool& cancel) { cancel = true; });
    std::shared_ptr<TreechartItem> item = charts->Add("T2");
    // The Add above has left its own events in the list. They are cleared so that only the save
    // under test is looked at.
    changes.clear();
    item->setTitle("Staff");
    item->setValue("<nodes><node/></nodes>");
    charts->Save(item);
    EXPECT_TRUE(changes.isEmpty());
    // The value was changed together with the title and is lost too: a cancel drops the whole save
    // and not just the clashing title.
    EXPECT_TRUE(charts->Item("T2")->Value().isEmpty());
}

TEST_P(Treecharts, BareElementLoadsIntoTheOwnContainer)
{
    // Inside CDATA the text ]]&gt; is plain characters and not an entity, so it reaches the store
    // unchanged. Value must turn it back into ]]>, as the check below shows.
    charts->Deserialize(QString("<treechartitem id=\"T3\"><title>New</title><type>%1</type>"
                                "<value><![CDATA[<nodes>]]&gt;</nodes>]]></value></treechartitem>")
                            .arg(GetParam().type));
    EXPECT_EQ(charts->Count(), 2);
    EXPECT_EQ(charts->Item("T3")->Value(), "<nodes>]]></nodes>");
    // The path starts at the root and goes through the binding's own container, so a chart put
    // anywhere else would not be counted. T1 and T3 make two.
    EXPECT_EQ(document.documentElement().selectNodes(QString("./") + GetParam().container + "/treechartitem").size(),
              2);
}

TEST_P(Treecharts, WholePlanTextReachesTheCollectionOfTheType)
{
    // Here the text goes to the plan's data and not to a collection, so the type element is what
    // tells the two kinds of chart apart.
    plan.Data()->Deserialize(
        QString("<treechartitem id=\"T4\"><title>Routed</title><type>%1</type></treechartitem>").arg(GetParam().type));
    const std::shared_ptr<TreechartItem> item = charts->Item("T4");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Title(), "Routed");
}

TEST_P(Treecharts, PlanStoreSavesTheChartIntoTheCollectionOfItsType)
{
    std::shared_ptr<TreechartItem> item = charts->Item("T1");
    ASSERT_TRUE(item);
    item->setTitle("Renamed");
    // Save on the plan's data is given a plain QObject pointer, so the collection has to be found
    // from the object itself.
    std::shared_ptr<QObject> object = item;
    plan.Data()->Save(object);
    EXPECT_EQ(charts->Item("T1")->Title(), "Renamed");
}

TEST_P(Treecharts, RemovingAllLeavesThePlanUnchanged)
{
    // Cleared beforehand, so the check after RemoveAllData sees only what that call does. It
    // empties the collection without an event and without marking the plan as changed.
    plan.Data()->setIsDirty(false);
    charts->RemoveAllData();
    EXPECT_EQ(charts->Count(), 0);
    EXPECT_FALSE(plan.Data()->IsDirty());
    EXPECT_TRUE(changes.isEmpty());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(XMLTreecharts, Treecharts, ::testing::ValuesIn(kBindings), testsupport::CaseName{});

} // namespace
