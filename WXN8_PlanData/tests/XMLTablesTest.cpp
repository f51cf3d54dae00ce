/*
 * Checks how the plan's table collection publishes, removes and saves, on a small plan with one
 * table, T1 "Sales". The fixture loads the plan and fetches its tables; the binding double answers
 * the publish requests, while the tests play the host by connecting to the plan's events.
 */
#include "WXN8_PlanData/IData.h"
#include "WXN8_PlanData/IcolTables.h"
#include "WXN8_PlanData/PlanData.h"
#include "WXN8_PlanData/TableItem.h"

#include "DocumentBindingDouble.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

class Tables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.loadXML("<plandata ver=\"8.00.00\" product=\"VZT\"><tables>"
                                     "<tableitem id=\"T1\"><title>Sales</title><groupid>G1</groupid></tableitem>"
                                     "</tables></plandata>"));
        plan.setDocument(QVariant::fromValue(document));
        // The asserts stop a test here, before it would use a null pointer.
        ASSERT_TRUE(plan.Data());
        tables = plan.Data()->Tables();
        ASSERT_TRUE(tables);
    }

    platform::xml::XmlDocument document;
    PlanData plan;
    // Declared after plan because it connects to it on construction; it is also destroyed first.
    DocumentBindingDouble binding{plan};
    std::shared_ptr<IcolTables> tables;
};

TEST_F(Tables, PublishFragmentHasTheExactLayout)
{
    binding.annual = "A";
    // A text of blanks counts as no content: the fragment expected below has an annual block and
    // no monthly one.
    binding.monthly = "  ";
    std::shared_ptr<TableItem> item = tables->Item("T1");
    ASSERT_TRUE(item);
    // Level 1 puts the publishitem at one tab and its children at two.
    const QString text = item->Serialize(sxmlIncludePublishXML, 1);
    EXPECT_TRUE(text.contains("\r\n\t<publishitem type=\"table\" id=\"T1\">"
                              "\r\n\t\t<title class=\"header1\"><![CDATA[Sales]]></title>"
                              "\r\n\t\t<groupid>G1</groupid>"
                              "\r\n\t\t<content class=\"annual\"><![CDATA[A]]></content>"
                              "\r\n\t</publishitem>   "));
    EXPECT_EQ(binding.calls, QStringList({"SerializePublishTable:T1"}));
}

TEST_F(Tables, RefusedRemoveKeepsTheTableAndReportsNoChange)
{
    QStringList changes;
    // The host refuses through the cancel reference, so the table must stay and no change may be
    // reported.
    QObject::connect(&plan, &PlanData::beforeItemRemove, [](const QString&, qint16, bool& cancel) { cancel = true; });
    QObject::connect(&plan, &PlanData::afterItemChange, [&](std::shared_ptr<QObject>&, const QString& action) {
        changes << action;
    });
    tables->Remove("T1");
    EXPECT_EQ(tables->Count(), 1);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(Tables, DuplicateTitleOnSaveTakesTheProposedTitleReadBack)
{
    QString proposedSeen;
    QObject::connect(&plan,
                     &PlanData::itemSaveDuplicateTitle,
                     [&](const QString&, const QString&, QString& proposed, bool&) {
                         proposedSeen = proposed;
                         // Overrides the title that the store proposes.
                         proposed = "Host title";
                     });
    std::shared_ptr<TableItem> item = tables->Add("T2");
    ASSERT_TRUE(item);
    // T1 already has this title, which makes the save raise the duplicate event.
    item->setTitle("Sales");
    tables->Save(item);
    EXPECT_FALSE(proposedSeen.isEmpty());
    EXPECT_NE(proposedSeen, "Sales");
    // Looked up again, so the title comes from the stored table and not from the object in hand.
    EXPECT_EQ(tables->Item("T2")->Title(), "Host title");
}

} // namespace
