#include "ActionDoubles.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include "platform/com/Variant.h"

#include <gtest/gtest.h>

using namespace WXN8_App::Actions;
using namespace WXN8_App::Actions::tests;

namespace {

// gtest builds a new fixture object for each test, so settings, messages and log entries written
// by one test are gone in the next, and the order of tests does not matter.
class DataEngines : public ::testing::Test, public ActionFixture
{
protected:
    void SetUp() override
    {
        // The stored type decides the text that getsetting gives: this Boolean reads as "True" and
        // the double below as "0.25".
        settings().set(QStringLiteral("HasProducts"), true);
        settings().set(QStringLiteral("Company"), QStringLiteral("Acme"));
        settings().set(QStringLiteral("Rate"), 0.25);
        app.document.workbook.cells.insert(QStringLiteral("Sales"), 1500.5);
        app.document.workbook.master.view.formulas.insert(QStringLiteral("Total"), QStringLiteral("SUM(B2:B9)"));
        // The leading 1 is the same first argument with which the tests later look up an other
        // setting through Item(1, ...).
        app.document.planData.data.otherSettings.Add(1, QStringLiteral("EditionID"), QStringLiteral("ed-7"));
    }
};

struct GetSettingCase
{
    const char* name;
    const char* xml;
    const char* text;
};

// Two rows are easy to misread. With not='-1' the true HasProducts comes back as "0", not as
// "False". The last row differs from PlanSettingByName only in the capital letters of its data
// source; names of data sources are compared with letter case, so Company is not found although it
// is set.
const GetSettingCase kGetSettingCases[] = {
    {"PlanSettingTrue", "<g type='getsetting'>HasProducts</g>", "True"},
    {"PlanSettingTrueNot", "<g type='getsetting' not='-1'>HasProducts</g>", "0"},
    {"PlanSettingByName", "<g type='getsetting' datasource='plansetting'>Company</g>", "Acme"},
    {"PlanSettingNumber", "<g type='getsetting'>Rate</g>", "0.25"},
    {"WorkbookCell", "<g type='getsetting' datasource='workbook'>Sales</g>", "1500.5"},
    {"WorkbookFormula", "<g type='getsetting' datasource='workbook' formula='-1'>Total</g>", "=SUM(B2:B9)"},
    {"OtherSetting", "<g type='getsetting' datasource='othersetting'>EditionID</g>", "ed-7"},
    {"OtherSettingMissingIsEmpty", "<g type='getsetting' datasource='othersetting'>Nope</g>", ""},
    {"UnknownSourceIsEmpty", "<g type='getsetting' datasource='PlanSetting'>Company</g>", ""},
};

class GetSettingTable : public DataEngines, public ::testing::WithParamInterface<GetSettingCase>
{
};

TEST_P(GetSettingTable, ReadsTheSettingIntoASettingElement)
{
    // The null check stops the test first and prints the reported messages, which say why the
    // engine failed.
    const XmlNode result = run(QString::fromUtf8(GetParam().xml));
    ASSERT_FALSE(result.isNull()) << hooks.messages.join('\n').toStdString();
    EXPECT_EQ(result.nodeName(), "setting");
    // A returned element is run again by its own type, so a type left over from the action would
    // send the result back into the dispatcher.
    EXPECT_FALSE(result.hasAttribute("type"));
    EXPECT_EQ(result.text(), QString::fromUtf8(GetParam().text));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(GetSetting, GetSettingTable, ::testing::ValuesIn(kGetSettingCases), testsupport::CaseName{});

TEST_F(DataEngines, GetSettingFailuresAreReported)
{
    EXPECT_TRUE(run("<g type='getsetting'>NoSuchSetting</g>").isNull());
    // The table above reads an absent other setting as empty; asking for its negation turns the
    // same absence into a reported failure.
    EXPECT_TRUE(run("<g type='getsetting' datasource='othersetting' not='-1'>Nope</g>").isNull());
    EXPECT_EQ(hooks.messages.size(), 2);
    EXPECT_EQ(app.document.workbook.master.view.selected, "");
    // Reading a formula also selects its name in the master view, which the two failed reads
    // before it did not do.
    run("<g type='getsetting' datasource='workbook' formula='-1'>Total</g>");
    EXPECT_EQ(app.document.workbook.master.view.selected, "Total");
}

// A setting that a plan kept in a word-processor document lacks (one written elsewhere carries none) reads as empty
// and reports nothing.
TEST_F(DataEngines, APlanWithoutSettingsReadsEachAsEmpty)
{
    // The same read of NoSuchSetting fails with a message in the test above; only the kind of
    // storage differs here.
    app.document.planData.storage = QStringLiteral("WXNWordDoc");
    const XmlNode result = run("<g type='getsetting'>NoSuchSetting</g>");
    ASSERT_FALSE(result.isNull()) << hooks.messages.join('\n').toStdString();
    EXPECT_EQ(result.text(), "");
    EXPECT_TRUE(hooks.messages.isEmpty());
}

// One updatesetting action with the value and the variant type expected in the store. By the rows
// below, varType 2 goes with a qint16, 3 with a qint32, 5 with a double, 8 with text, 11 with a
// Boolean and 0 with an empty value.
struct UpdateCase
{
    const char* name;
    const char* xml;
    QVariant stored;
    int varType;
};

// Without a datatype the value is stored as a Boolean, and a datatype that is not handled, such as
// 9, stores an empty value without a message. With percentage='-1' the number is divided by 100
// whatever its size, so 25 gives 0.25, 1 gives 0.01 and 0.5 gives 0.005. Only the leading number
// counts there: "12.5 %" gives 0.125 and "abc" gives 0. In the last row the value child runs as an
// action of its own and its text is stored.
const UpdateCase kUpdateCases[] = {
    {"NoDatatypeStoresBoolean", "<u type='updatesetting' id='S' value='-1'/>", true, 11},
    {"Integer", "<u type='updatesetting' id='S' datatype='2' value='42'/>", qint16(42), 2},
    {"Long", "<u type='updatesetting' id='S' datatype='3' value='70000'/>", qint32(70000), 3},
    {"Double", "<u type='updatesetting' id='S' datatype='5' value='2.5'/>", 2.5, 5},
    {"Text", "<u type='updatesetting' id='S' datatype='8' value='hello'/>", QStringLiteral("hello"), 8},
    {"OtherTypeIsEmpty", "<u type='updatesetting' id='S' datatype='9' value='x'/>", QVariant(), 0},
    {"PercentTwentyFive", "<u type='updatesetting' id='S' percentage='-1' value='25'/>", 0.25, 5},
    {"PercentOneIsOnePercent", "<u type='updatesetting' id='S' percentage='-1' value='1'/>", 0.01, 5},
    {"PercentFraction", "<u type='updatesetting' id='S' percentage='-1' value='0.5'/>", 0.005, 5},
    {"PercentLeadingNumber", "<u type='updatesetting' id='S' percentage='-1' value='12.5 %'/>", 0.125, 5},
    {"PercentNotANumberIsZero", "<u type='updatesetting' id='S' percentage='-1' value='abc'/>", 0.0, 5},
    {"ValueFromChild",
     "<u type='updatesetting' id='S' datatype='8'><value type='getsetting'>Company</value></u>",
     QStringLiteral("Acme"),
     8},
};

class UpdateTable : public DataEngines, public ::testing::WithParamInterface<UpdateCase>
{
};

TEST_P(UpdateTable, StoresTheConvertedValue)
{
    // A successful update returns nothing, just as a failed one does, so the empty message list on
    // the next line is what proves success.
    EXPECT_TRUE(run(QString::fromUtf8(GetParam().xml)).isNull());
    ASSERT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
    const QVariant stored = settings().valueOf("S");
    EXPECT_EQ(com::varTypeOf(stored), GetParam().varType);
    // The percentage rows come out of a division, which may differ from the literal in the last
    // bits; doubles are therefore compared with gtest's small tolerance and the other types
    // exactly.
    if (GetParam().varType == 5)
        EXPECT_DOUBLE_EQ(stored.toDouble(), GetParam().stored.toDouble());
    else
        EXPECT_EQ(stored, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(UpdateSetting, UpdateTable, ::testing::ValuesIn(kUpdateCases), testsupport::CaseName{});

TEST_F(DataEngines, UpdateSettingCurrencyStoresCurrencyAndAnUnreadableValueStoresNothing)
{
    run("<u type='updatesetting' id='Price' currency='-1' value='12.3456'/>");
    // Type 6 is the currency type, which keeps four decimals, so 12.3456 survives the way there
    // and back without rounding.
    EXPECT_EQ(com::varTypeOf(settings().valueOf("Price")), 6);
    EXPECT_DOUBLE_EQ(com::CDbl(settings().valueOf("Price")), 12.3456);

    // Text that is no amount is an error here and leaves no setting behind, unlike percentage,
    // where "abc" quietly becomes 0.
    run("<u type='updatesetting' id='Bad' currency='-1' value='lots'/>");
    EXPECT_FALSE(settings().valueOf("Bad").isValid());
    EXPECT_EQ(hooks.messages.size(), 1);
    // With no datatype the value has to be readable as a Boolean, which "maybe" is not; the count
    // of 2 includes the message for Bad.
    run("<u type='updatesetting' id='Bad2' value='maybe'/>");
    EXPECT_EQ(hooks.messages.size(), 2);
}

TEST_F(DataEngines, UpdateSettingRefreshesTheOutlineUnlessAutorefreshIsOff)
{
    auto& outline = app.document.planData.outline;
    run("<u type='updatesetting' id='A' value='0'/>");
    EXPECT_EQ(outline.refreshes, 1);
    // autorefresh='0' leaves the outline's counter at the 1 that the update of A produced.
    run("<u type='updatesetting' id='B' value='0' autorefresh='0'/>");
    EXPECT_EQ(outline.refreshes, 1);
    EXPECT_EQ(settings().addedWhileAutoUpdate, QList<bool>({true, false}));
    EXPECT_TRUE(settings().autoUpdate());
    // An entry holds the action, a tab, then the id and the value as written in the XML, so the
    // log shows 0 although a Boolean was stored.
    EXPECT_EQ(log, QStringList({"UpdateSetting\tA = 0", "UpdateSetting\tB = 0"}));
}

TEST_F(DataEngines, UpdateSettingWritesWorkbookSessionAndOtherSettings)
{
    run("<u type='updatesetting' datasource='workbook' id='Growth' datatype='5' value='0.1'/>");
    EXPECT_EQ(app.document.workbook.cells.value("Growth"), QVariant(0.1));
    // One write causes exactly one recalculation of the workbook.
    EXPECT_EQ(app.document.workbook.recalculations, 1) << "the tables follow the figure at once";

    run("<u type='updatesetting' datasource='session' id='Step' datatype='8' value='one'/>");
    // Session names ignore letter case: STEP overwrites Step, so one entry remains, and it holds
    // the later value "two".
    run("<u type='updatesetting' datasource='session' id='STEP' datatype='8' value='two'/>");
    EXPECT_EQ(app.session.values.size(), 1);
    EXPECT_EQ(app.session.Item("step"), QVariant("two"));

    run("<u type='updatesetting' datasource='othersetting' id='Mode' datatype='3' value='4'/>");
    auto* item = static_cast<FakeValueItem*>(app.document.planData.data.otherSettings.Item(1, "Mode"));
    // Stops the test before the pointer is used if the engine added no item under Mode.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value, QVariant(qint32(4)));

    // With a capital S this is an unknown data source. The value is dropped without a message, in
    // line with getsetting, which reads an unknown source as empty.
    run("<u type='updatesetting' datasource='Session' id='Lost' value='-1'/>");
    EXPECT_FALSE(app.session.values.contains("lost"));
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
}

TEST_F(DataEngines, GetTitleFromThePlanItemOrTheNavigator)
{
    TopicItem topic;
    topic.title = QStringLiteral("Market Analysis");
    // The item is registered by its address, so the local topic has to outlive the runs that look
    // it up.
    app.document.planData.data.items.insert("t1", &topic);
    EXPECT_EQ(run("<t type='gettitle'>t1</t>").text(), "Market Analysis");
    // outline='0' takes the title from the navigator instead of the plan item, hence "Task t1" and
    // not "Market Analysis" for the same id.
    const XmlNode fromNavigator = run("<t type='gettitle' outline='0'>t1</t>");
    EXPECT_EQ(fromNavigator.nodeName(), "result");
    EXPECT_EQ(fromNavigator.text(), "Task t1");
    // An id without a plan item is reported, and no title is made up for it.
    EXPECT_TRUE(run("<t type='gettitle'>missing</t>").isNull());
    EXPECT_EQ(hooks.messages.size(), 1);
}

class LinkEngine : public DataEngines
{
protected:
    void SetUp() override
    {
        DataEngines::SetUp();
        // The resource holds the three kinds of target that the tests need: t1 is plain content,
        // t2 has a type and so runs when a link finds it, and general is reached by its element
        // name alone.
        app.templ.addResource("instructions",
                              "<instructions><instruction id='t1'><p>First</p></instruction>"
                              "<instruction id='t2' type='getsetting'>Company</instruction>"
                              "<general><p>General</p></general></instructions>");
    }
};

TEST_F(LinkEngine, ResourceXPathAndDottedForms)
{
    // With resource='0', or with xpath='-1' and no text, the link gives the root of the resource.
    // With text, an XPath is taken relative to that root, and the dotted form reads as element
    // name and id: instruction.t1 finds the instruction whose id is t1.
    EXPECT_EQ(run("<l type='link' path='instructions' resource='0'/>").nodeName(), "instructions");
    EXPECT_EQ(run("<l type='link' path='instructions' xpath='-1'/>").nodeName(), "instructions");
    EXPECT_EQ(run("<l type='link' path='instructions' xpath='-1'>general</l>").text(), "General");
    EXPECT_EQ(run("<l type='link' path='instructions'>instruction.t1</l>").text(), "First");
    // The element found runs by its own type.
    const XmlNode chained = run("<l type='link' path='instructions'>instruction.t2</l>");
    EXPECT_EQ(chained.nodeName(), "setting");
    EXPECT_EQ(chained.text(), "Acme");
    // An id that is not in an existing resource gives nothing and stays silent; only a missing
    // resource is reported, as the next test shows.
    EXPECT_TRUE(run("<l type='link' path='instructions'>instruction.t9</l>").isNull());
    EXPECT_TRUE(hooks.messages.isEmpty());
    EXPECT_EQ(log.first(), "Link\tinstructions");
}

TEST_F(LinkEngine, AMissingResourceIsReported)
{
    EXPECT_TRUE(run("<l type='link' path='nothere' resource='0'/>").isNull());
    EXPECT_TRUE(run("<l type='link' path='nothere'>a.b</l>").isNull());
    EXPECT_EQ(hooks.messages.size(), 2);
}

// The tests insert this sheet into an XML string through arg(), so it must remain a well-formed
// element without an XML declaration of its own. The exclamation mark is added by the template and
// shows that the output was transformed, not copied.
constexpr const char* kSheet =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:output method='xml' omit-xml-declaration='yes'/>"
    "<xsl:template match='/'><out><xsl:value-of select='/data/@name'/>!</out></xsl:template></xsl:stylesheet>";

TEST_F(DataEngines, TransformAsTextKeepsTheActionsNameAndAttributesWithoutType)
{
    // The source child runs as firstchild and yields the data element, which becomes the root that
    // the sheet's /data/@name looks for. With xml='0' the output is placed as text in an element
    // named after the action, so its tags are found by text() and not as child nodes.
    const XmlNode result = run(
        QStringLiteral("<t type='transform' xml='0' extra='1'><source type='firstchild'><data name='Acme'/></source>"
                       "<trans type='firstchild'>%1</trans></t>")
            .arg(QString::fromUtf8(kSheet)));
    ASSERT_FALSE(result.isNull()) << hooks.messages.join('\n').toStdString();
    EXPECT_EQ(result.nodeName(), "t");
    EXPECT_FALSE(result.hasAttribute("type"));
    EXPECT_EQ(result.attribute("extra"), "1");
    EXPECT_TRUE(result.text().contains("<out>Acme!</out>")) << result.text().toStdString();
}

TEST_F(DataEngines, TransformAsDocumentReturnsTheOutputsRoot)
{
    const XmlNode result = run(QStringLiteral("<t type='transform'><source type='firstchild'><data "
                                              "name='Acme'/></source><trans type='firstchild'>%1</trans></t>")
                                   .arg(QString::fromUtf8(kSheet)));
    ASSERT_FALSE(result.isNull()) << hooks.messages.join('\n').toStdString();
    EXPECT_EQ(result.nodeName(), "out");
    EXPECT_EQ(result.text(), "Acme!");
    // Without a trans child there is no style sheet to apply, which counts as a failure and is
    // reported.
    EXPECT_TRUE(run("<t type='transform'><source><data/></source></t>").isNull());
    EXPECT_EQ(hooks.messages.size(), 1);
}

TEST_F(DataEngines, UpdateItemFillsMarksIgnoringCaseAndSavesTheItem)
{
    TopicItem topic;
    PlanStringItem cover;
    app.document.planData.data.items.insert("topic", &topic);
    app.document.planData.data.items.insert("cover", &cover);
    // The template is escaped so that its markup arrives as text. Marks between # signs are
    // replaced by the settings of that name: #HASPRODUCTS# finds HasProducts and becomes "True",
    // while a mark without a setting keeps its # signs.
    run("<u type='updateitem'><id>topic</id><template>&lt;p&gt;#company# sells #HASPRODUCTS# "
        "#Unknown#&lt;/p&gt;</template></u>");
    EXPECT_EQ(topic.text, "<p>Acme sells True #Unknown#</p>");
    run("<u type='updateitem'><id>cover</id><template>#Company#</template></u>");
    // A topic receives the filled template in text, a string item in value; both are then saved,
    // in the order of the actions.
    EXPECT_EQ(cover.value, "Acme");
    EXPECT_EQ(app.document.planData.data.saved, QList<QObject*>({&topic, &cover}));
}

TEST_F(DataEngines, UpdateItemAsksFirstAndDoesNothingOnNoOrForAMissingItem)
{
    TopicItem topic;
    topic.text = QStringLiteral("old");
    app.document.planData.data.items.insert("topic", &topic);
    // Supplies the reply to the prompt. A refusal must leave both the text and the list of saved
    // items untouched.
    hooks.answers = {ActionHooks::Answer::No};
    run("<u type='updateitem'><id>topic</id><prompt>Replace?</prompt><template>new</template></u>");
    EXPECT_EQ(topic.text, "old");
    EXPECT_EQ(hooks.messages, QStringList({"Replace?"}));
    run("<u type='updateitem'><id>none</id><prompt>Replace?</prompt><template>new</template></u>");
    // The item is looked up before the question is asked: the count is still 1, so a missing item
    // causes neither a prompt nor an error message.
    EXPECT_EQ(hooks.messages.size(), 1);
    EXPECT_TRUE(app.document.planData.data.saved.isEmpty());
}

TEST_F(DataEngines, TemplateFindsAnElementOfTheDescriptionByPath)
{
    EXPECT_EQ(run("<t type='template'>title</t>").text(), "Sample plan");
    EXPECT_EQ(run("<t type='template'>info/locale</t>").text(), "en-us");
    EXPECT_EQ(run("<t type='template'>supportingtemplates/t</t>").text(), "x");
    // A path that leads nowhere gives null without a message, so a caller can try for optional
    // parts of the description.
    EXPECT_TRUE(run("<t type='template'>nothing/here</t>").isNull());
    EXPECT_TRUE(hooks.messages.isEmpty());
}

} // namespace

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "testsupport/Fixtures.h"

namespace {

// The engines reach a real plan by member name, as they do in the program.
class RealPlanSettings : public DataEngines
{
protected:
    void SetUp() override
    {
        DataEngines::SetUp();
        plan = std::make_shared<WXN8_PlanData::PlanData>();
        // A failed ASSERT in SetUp keeps gtest from running the test body, so no test works on a
        // plan that did not open.
        ASSERT_TRUE(plan->OpenPlan(testsupport::fixture("evaluate-plan.xml")));
        app.document.realPlan = plan;
    }

    std::shared_ptr<WXN8_PlanData::PlanData> plan;
};

TEST_F(RealPlanSettings, GetAndUpdateSettingWorkOnTheStore)
{
    // Industry is not among the settings seeded by DataEngines, so "Retail" can only come from the
    // opened plan.
    const XmlNode read = run("<g type='getsetting'>Industry</g>");
    ASSERT_FALSE(read.isNull()) << hooks.messages.join('\n').toStdString();
    EXPECT_EQ(read.text(), "Retail");

    run("<u type='updatesetting' id='Employees' datatype='2' value='14'/>");
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
    // Reads the value straight from the plan's own collection instead of through getsetting, so a
    // fault shared by both actions could not hide a failed write.
    EXPECT_EQ(plan->Data()->PlanSettings()->Item("Employees")->Value().toInt(), 14);
}

} // namespace
