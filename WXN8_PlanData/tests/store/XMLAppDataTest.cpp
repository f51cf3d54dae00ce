/*
 * Checks how rules stored in a plan's appdata change settings, how [[name]] placeholders are
 * filled in, and how XMLAppData merges and writes its XML. The fixture's open builds a plan from
 * rules and settings, hooks the store's and plan's signals to a log, and fetches the settings.
 * Adding a setting then starts an update run, and a test compares the log for order and the stored
 * values for effect. Signals have to be connected before the first Add, or the run would go
 * unrecorded.
 */
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLAppData.h"
#include "WXN8_PlanData/store/XMLData.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;

namespace {

/** A plan with template rules; the update's announcements and forced events go to `log`. */
class ContentUpdate : public ::testing::Test
{
protected:
    // Conditions and settings are pasted in as XML, so they must be well formed. A failed ASSERT
    // ends only this function, which leaves settings null for the test that called it.
    void open(const QString& conditions, const QString& settingsXml = QString())
    {
        XmlDocument document;
        ASSERT_TRUE(document.loadXML("<plandata ver=\"8.00.00\" product=\"VZT\"><relationships/><plansettings>" + settingsXml +
                                     "</plansettings><appdata><conditions>" + conditions +
                                     "</conditions></appdata></plandata>"));
        plan.setDocument(QVariant::fromValue(document));
        // The announcing signal is connected on the concrete XMLData class, hence the cast.
        store = std::dynamic_pointer_cast<XMLData>(plan.Data());
        ASSERT_TRUE(store);
        QObject::connect(store.get(),
                         &XMLData::beforePropertyUpdate,
                         [this](const QString& property, const QString& id, bool custom, const QVariant& oldValue,
                                QVariant& newValue, bool& cancel) {
                             // An entry reads "update id.property old>new", with " custom" added
                             // for custom properties. An empty old value therefore shows as
                             // nothing before the ">".
                             log << QString("update %1.%2 %3>%4%5")
                                        .arg(id, property, com::CStr(oldValue), com::CStr(newValue),
                                             custom ? " custom" : "");
                             // Assigned for each announcement, so a refusal covers one action and
                             // does not carry over to the next. The list is read at that moment
                             // and may be filled after open.
                             cancel = cancelKeys.contains(id);
                         });
        QObject::connect(&plan, &PlanData::forceEvent, [this](const QString& id, std::shared_ptr<QObject>&) {
            // Puts the start and end events of a run in the same list as the updates, so their
            // relative order can be compared.
            log << id;
        });
        settings = store->PlanSettings();
    }
    QVariant value(const QString& name) const
    {
        // The marker text tells a setting that does not exist from one whose value is empty.
        const auto item = settings->Item(name);
        return item ? item->Value() : QVariant(QString("<none>"));
    }
    static QString text(const char* name, const char* type, const char* value)
    {
        return QString("<setting id=\"%1\"><type>%2</type><value>%3</value></setting>").arg(name, type, value);
    }

    PlanData plan;
    std::shared_ptr<XMLData> store;
    std::shared_ptr<IcolPlanSettings> settings;
    QStringList log;
    QStringList cancelKeys;
};

TEST_F(ContentUpdate, MatchingRulesRunWithPlaceholdersExpanded)
{
    // The three rules differ in their test: A equal to True, A not equal to True, and A with no
    // value test, which runs for both values. With A true, the first and third run; D stays empty.
    open("<condition setting=\"A\" value=\"True\"><item key=\"B\" property=\"value\" value=\"Hello [[C]] end\"/>"
         "</condition>"
         "<condition setting=\"A\" notvalue=\"True\"><item key=\"D\" property=\"value\" value=\"not true\"/></condition>"
         "<condition setting=\"A\"><item key=\"E\" property=\"value\" value=\"always [[A]]\"/></condition>",
         text("B", "8", "") + text("C", "8", "x") + text("D", "8", "") + text("E", "8", ""));
    settings->Add("A", true);
    EXPECT_EQ(value("B"), QVariant(QString("Hello x end")));
    EXPECT_EQ(value("D"), QVariant(QString()));
    // The boolean is written into the text as "True", with a capital.
    EXPECT_EQ(value("E"), QVariant(QString("always True")));
    EXPECT_EQ(log.first(), "AutoContentUpdate_Start");
    EXPECT_EQ(log.last(), "AutoContentUpdate_Complete");
    // Several rules ran, but they share one run with a single start and end event.
    EXPECT_EQ(log.count("AutoContentUpdate_Start"), 1);

    // Adding a name that exists sets its new value and starts another run. Now the notvalue rule
    // matches, and the third rule is filled in with "False".
    settings->Add("A", false);
    EXPECT_EQ(value("D"), QVariant(QString("not true")));
    EXPECT_EQ(value("E"), QVariant(QString("always False")));
}

TEST_F(ContentUpdate, ATextTrueDoesNotMatchTheBooleanRule)
{
    open("<condition setting=\"A\" value=\"True\"><item key=\"B\" property=\"value\" value=\"set\"/></condition>",
         text("B", "8", ""));
    // The text "true" is neither the boolean nor the same spelling, so B must stay empty.
    settings->Add("A", QString("true"));
    EXPECT_EQ(value("B"), QVariant(QString()));
}

TEST_F(ContentUpdate, SettingsThatSetEachOtherRunOnceInOneRun)
{
    // Adding A runs its rule, which sets B; that runs B's rule inside the same run, which sets A.
    // A's rule has already run and is not started again, so the chain stops with A as "from B" and
    // B as "from A".
    open("<condition setting=\"A\"><item key=\"B\" property=\"value\" value=\"from A\"/></condition>"
         "<condition setting=\"B\"><item key=\"A\" property=\"value\" value=\"from B\"/></condition>",
         text("A", "8", "") + text("B", "8", ""));
    settings->Add("A", QString("start"));
    EXPECT_EQ(log,
              QStringList({"AutoContentUpdate_Start", "update B.value >from A", "update A.value start>from B",
                           "AutoContentUpdate_Complete"}));
    EXPECT_EQ(value("A"), QVariant(QString("from B")));
    EXPECT_EQ(value("B"), QVariant(QString("from A")));
}

TEST_F(ContentUpdate, TriggerCyclesEndThroughTheRunningSet)
{
    // The add starts x, x triggers y, and y triggers x once more, which is why kx appears twice.
    // The second x does not get y to run again, and the chain ends. Rule y runs although its own
    // setting, Other, is absent: a trigger goes by the rule's id and skips its test.
    open("<condition id=\"x\" setting=\"A\"><item key=\"kx\" property=\"value\" value=\"x\"/><trigger id=\"y\"/>"
         "</condition>"
         "<condition id=\"y\" setting=\"Other\"><item key=\"ky\" property=\"value\" value=\"y\"/><trigger id=\"x\"/>"
         "</condition>");
    settings->Add("A", QString("go"));
    EXPECT_EQ(log,
              QStringList({"AutoContentUpdate_Start", "update kx.value >x", "update ky.value >y", "update kx.value >x",
                           "AutoContentUpdate_Complete"}));
}

TEST_F(ContentUpdate, OnlyTheFirstMatchingNestedRuleCountsAfterTheOuterActions)
{
    // The log shows the order inside a rule: its own items first (k5), then triggers (kt), then
    // nested rules, whatever their order in the XML. Of the nested ones, k0 names a missing
    // setting, k1 has no value test and is not taken at this level, and k2 wants "no". k3 is the
    // first match, so k4 is skipped although it matches as well.
    open("<condition setting=\"A\">"
         "<condition setting=\"Missing\" value=\"1\"><item key=\"k0\" property=\"value\" value=\"0\"/></condition>"
         "<condition setting=\"N\"><item key=\"k1\" property=\"value\" value=\"1\"/></condition>"
         "<condition setting=\"N\" value=\"no\"><item key=\"k2\" property=\"value\" value=\"2\"/></condition>"
         "<condition setting=\"N\" value=\"yes\"><item key=\"k3\" property=\"value\" value=\"3\"/></condition>"
         "<condition setting=\"N\" value=\"yes\"><item key=\"k4\" property=\"value\" value=\"4\"/></condition>"
         "<trigger id=\"t\"/><item key=\"k5\" property=\"value\" value=\"5\"/></condition>"
         "<condition id=\"t\" setting=\"Unused\"><item key=\"kt\" property=\"value\" value=\"t\"/></condition>",
         text("N", "8", "yes"));
    settings->Add("A", QString("go"));
    EXPECT_EQ(log,
              QStringList({"AutoContentUpdate_Start", "update k5.value >5", "update kt.value >t", "update k3.value >3",
                           "AutoContentUpdate_Complete"}));
}

TEST_F(ContentUpdate, CancelSkipsOneActionAndTheRestRun)
{
    open("<condition setting=\"A\"><item key=\"B\" property=\"value\" value=\"b\"/>"
         "<item key=\"C\" property=\"value\" value=\"c\"/></condition>",
         text("B", "8", "old") + text("C", "8", "old"));
    // Refuses the first of two actions; the second must still be carried out.
    cancelKeys << "B";
    settings->Add("A", QString("go"));
    EXPECT_EQ(value("B"), QVariant(QString("old")));
    EXPECT_EQ(value("C"), QVariant(QString("c")));
}

TEST_F(ContentUpdate, ItemValuesTrueAndFalseBecomeBooleansInExactCaseOnly)
{
    // "True" is stored as a boolean, while "true" stays text because the spelling has to match
    // exactly.
    open("<condition setting=\"A\"><item key=\"B\" property=\"value\" value=\"True\"/>"
         "<item key=\"C\" property=\"value\" value=\"true\"/>"
         "<item key=\"D\" property=\"usetoqualify\" value=\"True\"/></condition>",
         text("B", "8", "") + text("C", "8", "") + text("D", "8", ""));
    settings->Add("A", QString("go"));
    EXPECT_EQ(value("B"), QVariant(true));
    EXPECT_EQ(value("C"), QVariant(QString("true")));
}

TEST_F(ContentUpdate, AMissingItemIsAnnouncedAndNothingIsSaved)
{
    open("<condition setting=\"A\"><item key=\"Nope\" property=\"title\" value=\"T [[A]]\"/></condition>");
    // Cleared after opening, so that a set flag at the end could only come from the update.
    store->setIsDirty(false);
    // The rules are started directly here and not through Add, so the switch for automatic updates
    // is set by hand first.
    settings->setUseAutoContentUpdate(true);
    auto appData = store->AppData();
    QVariant v(QString("go"));
    appData->TriggerConditionUpdate("A", v);
    // The announcement comes even though no setting Nope exists. The placeholder is still in its
    // raw form; A is not a stored setting here, since it was only passed to the trigger.
    EXPECT_EQ(log,
              QStringList({"AutoContentUpdate_Start", "update Nope.title >T [[A]]", "AutoContentUpdate_Complete"}));
    EXPECT_FALSE(store->IsDirty());
}

struct PlaceholderCase
{
    const char* name;
    const char* value;
    const char* expected;
};

// One unknown name leaves the whole text as it was, even the [[P]] that could be filled. An
// unclosed bracket does not have that effect: [[P]] becomes 1 and "[[Q" stays. Inserted text is
// searched again, so [[Ref]] gives "see [[P]]" and then "see 1". A name already expanded is not
// expanded again: [[Ping]] becomes "ping [[Pong]]", then "ping pong [[Ping]]", and stops there.
const PlaceholderCase kPlaceholderCases[] = {
    {"BetweenWords", "a [[P]] b", "a 1 b"},
    {"TwoJoined", "[[P]]-[[Q]]", "1-2"},
    {"MissingSettingLeavesAll", "[[P]] [[Missing]]", "[[P]] [[Missing]]"},
    {"UnclosedStays", "[[P]] and [[Q", "1 and [[Q"},
    {"SelfReferenceOnce", "[[Self]]", "[[Self]]"},
    {"SelfReferenceWithTextIsBounded", "[[Grow]]", "a[[Grow]]"},
    {"MutualReferenceIsBounded", "[[Ping]]", "ping pong [[Ping]]"},
    {"InsertedPlaceholderIsExpanded", "[[Ref]]", "see 1"},
};

class Placeholders : public ContentUpdate, public ::testing::WithParamInterface<PlaceholderCase>
{
};

TEST_P(Placeholders, ExpandSettingTexts)
{
    // Self and Grow refer to themselves, and Ping and Pong to each other, so expansion without a
    // limit would not end on them.
    open(QString(), text("P", "3", "1") + text("Q", "3", "2") + text("Self", "8", "[[Self]]") +
                        text("Grow", "8", "a[[Grow]]") + text("Ping", "8", "ping [[Pong]]") +
                        text("Pong", "8", "pong [[Ping]]") + text("Ref", "8", "see [[P]]"));
    auto appData = std::dynamic_pointer_cast<XMLAppData>(store->AppData());
    ASSERT_TRUE(appData);
    EXPECT_EQ(appData->ExpandSettingPlaceholders(QVariant(QString(GetParam().value))),
              QVariant(QString(GetParam().expected)));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, Placeholders, ::testing::ValuesIn(kPlaceholderCases), testsupport::CaseName{});

TEST(XMLAppData, MergesChildrenByNameAndWritesNothingWithoutElement)
{
    XMLAppData appData;
    // Before an element has been set there is nothing to write, and the result is empty text, not
    // an empty appdata element.
    EXPECT_TRUE(appData.Serialize(0, 1).isEmpty());
    XmlDocument document;
    ASSERT_TRUE(document.loadXML("<appdata><conditions><condition setting=\"old\"/></conditions><keep/></appdata>"));
    appData.setXMLObject(document.documentElement());
    // A root of another name is refused, and its empty conditions element must not replace the
    // stored one.
    EXPECT_EQ(appData.Deserialize(QVariant("<other><conditions/></other>")), dxmlFailed);
    EXPECT_EQ(appData.Deserialize(QVariant("<appdata><conditions><condition setting=\"new\"/></conditions><extra/>"
                                           "</appdata>")),
              dxmlOK);
    // A child of the same name is replaced whole, in its old place, so the "old" condition is gone
    // and not joined with "new". The keep element survives because the incoming text does not
    // mention it, and extra, being new, goes to the end.
    EXPECT_EQ(appData.Serialize(0, 1),
              "<appdata><conditions><condition setting=\"new\"/></conditions><keep/><extra/></appdata>");
}

} // namespace
