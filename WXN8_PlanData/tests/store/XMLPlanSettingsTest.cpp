/*
 * Checks the plan-level settings: how they are added, saved, renamed, removed, loaded and written,
 * and how they decide whether an item qualifies for the plan. The fixture builds a PlanData from
 * text, takes the XMLData store and its settings object from it, and writes the signals of both
 * into one log, so a test can compare the exact order of events across the two objects. Results
 * are read from the XML elements and from the settings cache separately, because the two can
 * differ in order. open() must come before the other calls in a test.
 */
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLData.h"
#include "WXN8_PlanData/store/XMLPlanSettingWXN6.h"

#include "LocaleScope.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Gives the name of a setting carried in a variant, or a dash when the variant holds no ValueItem,
// which is how the log shows that there was no earlier setting.
QString nameOf(const QVariant& item)
{
    const auto setting = std::dynamic_pointer_cast<ValueItem>(com::objectRefOf(item));
    return setting ? setting->Name() : QString("-");
}

/** A plan built from text, with every settings event written to `log`. */
class PlanSettings : public ::testing::Test
{
protected:
    // The order matters: the plan needs its document before it can hand out the store, and the
    // signals are connected before the settings are fetched. The body goes after the relationships
    // element.
    void open(const QString& body = QString())
    {
        XmlDocument document;
        ASSERT_TRUE(document.loadXML("<plandata ver=\"8.00.00\" product=\"VZT\"><relationships/>" + body + "</plandata>"));
        plan.setDocument(QVariant::fromValue(document));
        store = std::dynamic_pointer_cast<XMLData>(plan.Data());
        ASSERT_TRUE(store);
        // The cancel flag is an output of the signal. It is copied from the fixture on each event,
        // so a test can switch the veto on or off after open().
        QObject::connect(store.get(), &XMLData::beforePlanSettingChange, [this](const QString& name, QVariant&, bool& cancel) {
            log << "store.before " + name;
            cancel = cancelStore;
        });
        QObject::connect(store.get(), &XMLData::afterPlanSettingChange, [this](const QString& name, const QVariant& v) {
            log << "store.after " + name + "=" + com::CStr(v);
        });
        QObject::connect(&plan, &PlanData::beforePlanSettingChange, [this](auto& item, const QString& action) {
            log << "plan.before " + action + " " + (item ? item->Name() : QString("-"));
        });
        QObject::connect(&plan, &PlanData::afterPlanSettingChange, [this](auto& item, const QString& action) {
            log << "plan.after " + action + " " + (item ? item->Name() : QString("-"));
        });
        QObject::connect(&plan, &PlanData::beforeItemSave, [this](qint16, const QVariant& old, QVariant& item) {
            log << "plan.itemsave " + nameOf(old) + ">" + nameOf(item);
        });
        QObject::connect(&plan, &PlanData::afterKeyChange, [this](qint16, const QVariant& old, QVariant& item) {
            log << "plan.keychange " + nameOf(old) + ">" + nameOf(item);
        });
        QObject::connect(&plan, &PlanData::beforeItemRemove, [this](const QString& id, qint16, bool& cancel) {
            log << "plan.remove " + id;
            cancel = cancelRemove;
        });
        QObject::connect(&plan, &PlanData::forceEvent, [this](const QString& id, std::shared_ptr<QObject>&) {
            log << "force " + id;
        });
        settings = std::dynamic_pointer_cast<XMLPlanSettingWXN6>(store->PlanSettings());
        ASSERT_TRUE(settings);
        // Reset last, so that whatever loading logged or marked as changed does not count in the
        // test that follows.
        store->setIsDirty(false);
        log.clear();
    }
    // Reads the ids straight from the document, in element order, without going through the cache.
    QStringList storedIds() const
    {
        QStringList ids;
        for (XmlNode s = settings->container().firstChild(); !s.isNull(); s = s.nextSibling())
            ids << s.attribute("id");
        return ids;
    }
    // Reads the in-memory copy as name=value pairs. Comparing it with storedIds() shows whether a
    // change reached both places.
    QStringList cachedNames() const
    {
        QStringList names;
        for (const auto& item : settings->cachedSettings())
            names << item->Name() + "=" + com::CStr(item->Value());
        return names;
    }

    PlanData plan;
    std::shared_ptr<XMLData> store;
    std::shared_ptr<XMLPlanSettingWXN6> settings;
    QStringList log;
    bool cancelStore = false;
    bool cancelRemove = false;
};

// The pair of forced events that brackets an automatic content update. The expected logs use both
// entries one after the other.
const char* const kUpdateRun[] = {"force AutoContentUpdate_Start", "force AutoContentUpdate_Complete"};

TEST_F(PlanSettings, AddRaisesEventsAndNotificationsInOrder)
{
    open();
    const auto item = settings->Add("Vat", true);
    ASSERT_TRUE(item);
    // The store asks first and the plan second; the update runs after the change, and both report
    // in the same order at the end. An observer may rely on the update being complete when an
    // after event arrives.
    EXPECT_EQ(log,
              QStringList({"store.before Vat", "plan.before add Vat", kUpdateRun[0], kUpdateRun[1],
                           "store.after Vat=True", "plan.after add Vat"}));
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(settings->Item("Vat")->Value(), QVariant(true));
}

TEST_F(PlanSettings, CancelledAddChangesNothing)
{
    open();
    cancelStore = true;
    EXPECT_EQ(settings->Add("Vat", true), nullptr);
    // The veto in the store event ends Add at once: the plan hears nothing, no update runs, the
    // result is null and the dirty flag stays down.
    EXPECT_EQ(log, QStringList({"store.before Vat"}));
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(settings->Count(), 0);
}

TEST_F(PlanSettings, WithoutAutoContentUpdateOnlyThePlanIsNotified)
{
    open();
    // This switch silences the store events as well as the forced ones. The plan still gets its
    // before and after events, and its item event on Save.
    settings->setUseAutoContentUpdate(false);
    settings->Add("Vat", true);
    auto item = settings->Item("Vat");
    item->setValue(false);
    settings->Save(item);
    EXPECT_EQ(log,
              QStringList({"plan.before add Vat", "plan.after add Vat", "plan.before save Vat", "plan.itemsave Vat>Vat",
                           "plan.after save Vat"}));
}

TEST_F(PlanSettings, SaveOfANewNameAppendsAndRaisesInOrder)
{
    open("<plansettings><setting id=\"A\"><type>8</type><value>a</value></setting></plansettings>");
    auto item = std::make_shared<ValueItem>();
    item->setName("B");
    item->setValue(qint32(3));
    settings->Save(item);
    // The entry "plan.itemsave ->B" is a dash for the missing old item, then the separator, then
    // the new name. Unlike Add, Save raises this event, between the plan's before event and the
    // update run.
    EXPECT_EQ(log,
              QStringList({"store.before B", "plan.before save B", "plan.itemsave ->B", kUpdateRun[0], kUpdateRun[1],
                           "store.after B=3", "plan.after save B"}));
    EXPECT_EQ(storedIds(), QStringList({"A", "B"}));
    EXPECT_EQ(cachedNames(), QStringList({"A=a", "B=3"}));
}

TEST_F(PlanSettings, AddOfAnExistingNameOverwritesInPlace)
{
    open("<plansettings><setting id=\"A\"><type>8</type><value>a</value></setting>"
         "<setting id=\"B\"><type>8</type><value>b</value></setting></plansettings>");
    settings->Add("A", QString("new"));
    // The new value goes into the existing element and cache entry, so A stays ahead of B in both.
    EXPECT_EQ(storedIds(), QStringList({"A", "B"}));
    EXPECT_EQ(cachedNames(), QStringList({"A=new", "B=b"}));
}

TEST_F(PlanSettings, RemoveNotifiesRemovalOnlyWhenRemoved)
{
    open("<plansettings><setting id=\"A\"><type>8</type><value>a</value></setting></plansettings>");
    cancelRemove = true;
    settings->Remove("A");
    // The before event comes ahead of the question whether to remove. When the answer is no, the
    // setting stays, the store is not marked dirty and no after event follows.
    EXPECT_EQ(log, QStringList({"plan.before remove A", "plan.remove A"}));
    EXPECT_TRUE(settings->Exists("A"));
    EXPECT_FALSE(store->IsDirty());

    log.clear();
    cancelRemove = false;
    settings->Remove("A");
    EXPECT_EQ(log, QStringList({"plan.before remove A", "plan.remove A", "plan.after remove A"}));
    EXPECT_FALSE(settings->Exists("A"));
    EXPECT_TRUE(cachedNames().isEmpty());

    log.clear();
    settings->Remove("Missing");
    // An unknown name does not throw. The before event carries no item, logged as a dash, the
    // removal question is still asked, and the after event is missing because nothing was removed.
    EXPECT_EQ(log, QStringList({"plan.before remove -", "plan.remove Missing"}));
}

TEST_F(PlanSettings, ChangeNameRenamesInDocumentAndCache)
{
    open("<plansettings><setting id=\"A\"><type>8</type><value>a</value></setting>"
         "<setting id=\"B\"><type>8</type><value>b</value></setting></plansettings>");
    const auto renamed = settings->ChangeName("A", "C");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->Name(), "C");
    // A rename talks to the plan only: no store events and no update run. The after event carries
    // the new name, the before event the old one.
    EXPECT_EQ(log,
              QStringList({"plan.before changename A", "plan.itemsave A>C", "plan.keychange A>C",
                           "plan.after changename C"}));
    // The document keeps the renamed element in its place, but the cache moves it to the end. Code
    // that walks the two must not assume the same order.
    EXPECT_EQ(storedIds(), QStringList({"C", "B"}));
    EXPECT_EQ(cachedNames(), QStringList({"B=b", "C=a"}));
    EXPECT_FALSE(store->IsDirty());
}

TEST_F(PlanSettings, ChangeNameErrors)
{
    open("<plansettings><setting id=\"A\"><type>8</type><value>a</value></setting>"
         "<setting id=\"B\"><type>8</type><value>b</value></setting></plansettings>");
    try {
        settings->ChangeName("A", "B");
        FAIL();
    } catch (const com::ComError& error) {
        // A taken target name and an unknown source name give different error numbers. The numbers
        // are signed 32-bit values with the top bit set, so the unsigned constants have to be cast
        // before comparing.
        EXPECT_EQ(error.number(), qint32(0x80040001u));
    }
    // The before event has already gone out when the clash is found, so an observer can see a
    // before without an after. Neither failure touches the stored ids.
    EXPECT_EQ(log, QStringList({"plan.before changename A"}));
    try {
        settings->ChangeName("Missing", "X");
        FAIL();
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), qint32(0x80040000u));
    }
    EXPECT_EQ(storedIds(), QStringList({"A", "B"}));
}

TEST_F(PlanSettings, DeserializeLoadsQuietlyButSavesAndRunsTheUpdate)
{
    open();
    settings->Deserialize(QVariant("<plansettings><setting id=\"A\"><type>3</type><value>7</value></setting>"
                                   "</plansettings>"));
    // Loading raises none of the before and after events for a setting change. The plan still gets
    // one item event per setting, here with the same name on both sides, and the update runs once
    // at the end.
    EXPECT_EQ(log, QStringList({"plan.itemsave A>A", kUpdateRun[0], kUpdateRun[1]}));
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(settings->Item("A")->Value(), QVariant::fromValue(qint32(7)));
    EXPECT_EQ(cachedNames(), QStringList({"A=7"}));
}

TEST_F(PlanSettings, RepeatedIdKeepsTheFirstAndLoadsTheRest)
{
    open("<plansettings><setting id=\"A\"><type>8</type><value>first</value></setting>"
         "<setting id=\"A\"><type>8</type><value>second</value></setting>"
         "<setting id=\"B\"><type>8</type><value>b</value></setting></plansettings>");
    // The second A is dropped from the document as well as from the cache, so count, index and
    // text agree. Loading goes on after the duplicate, which is why B is present.
    EXPECT_EQ(cachedNames(), QStringList({"A=first", "B=b"}));
    EXPECT_EQ(storedIds(), QStringList({"A", "B"}));
    ASSERT_EQ(settings->Count(), 2);
    EXPECT_EQ(settings->ItemByIndex(1)->Value(), QVariant(QString("first")));
    EXPECT_EQ(settings->Item("A")->Value(), QVariant(QString("first")));
    EXPECT_FALSE(settings->Serialize(0, 1).contains("second"));
}

TEST_F(PlanSettings, DecimalKeepsItsTypeThroughSaveAndText)
{
    open("<plansettings><setting id=\"Rate\"><type>14</type><value>2.5</value></setting></plansettings>");
    // Type 14 is a decimal. Saving the item that was read must not turn it into a double, though
    // both would print 2.5.
    EXPECT_EQ(settings->Item("Rate")->GetVarType(), com::vbDecimal);
    auto item = settings->Item("Rate");
    settings->Save(item);
    EXPECT_EQ(settings->ItemByIndex(1)->GetVarType(), com::vbDecimal);
    EXPECT_TRUE(settings->Serialize(0, 1).contains("<type>14</type><value>2.5</value>"));
    // Add takes the type of the value it is given, so the former decimal becomes a double here.
    settings->Add("Rate", 3.5);
    EXPECT_EQ(settings->Item("Rate")->GetVarType(), com::vbDouble);
}

TEST_F(PlanSettings, SettingsAddedAfterRemoveAllDataAreWritten)
{
    open("<plansettings><setting id=\"A\"><type>8</type><value>a</value></setting></plansettings>");
    settings->RemoveAllData();
    EXPECT_EQ(settings->Count(), 0);
    settings->Add("B", QString("b"));
    // The list is emptied and then filled again: the text has to contain B and no trace of A. Type
    // and value share one line inside the setting.
    EXPECT_EQ(settings->Serialize(0, 1),
              "<plansettings>\r\n\t<setting id=\"B\">\r\n\t\t<type>8</type><value>b</value>\r\n\t</setting>"
              "\r\n</plansettings>");
}

TEST_F(PlanSettings, UnwritableValueLeavesElementAndCacheAlone)
{
    open("<plansettings><setting id=\"A\"><type>8</type><value>a</value></setting></plansettings>");
    // Null cannot be written as a setting value. Both ways of storing it, Add and Save, do nothing
    // and keep the old text. Changing the fetched item alone does not change the cache either.
    settings->Add("A", com::NullValue());
    auto item = settings->Item("A");
    item->setValue(com::NullValue());
    settings->Save(item);
    EXPECT_EQ(settings->Item("A")->Value(), QVariant(QString("a")));
    EXPECT_EQ(cachedNames(), QStringList({"A=a"}));
}

TEST_F(PlanSettings, SerializeLayout)
{
    open();
    // An empty list still writes its start and end tags on two lines.
    EXPECT_EQ(settings->Serialize(0, 1), "<plansettings>\r\n</plansettings>");
    settings->Add("A", QString("x<&"));
    // An empty variant is written as type 0 with an empty value and comes back as empty text, not
    // as an invalid variant. Markup characters are escaped on writing and restored on reading.
    settings->Add("B", QVariant());
    EXPECT_EQ(settings->Serialize(0, 1),
              "<plansettings>"
              "\r\n\t<setting id=\"A\">\r\n\t\t<type>8</type><value>x&lt;&amp;</value>\r\n\t</setting>"
              "\r\n\t<setting id=\"B\">\r\n\t\t<type>0</type><value></value>\r\n\t</setting>"
              "\r\n</plansettings>");
    EXPECT_EQ(settings->Item("A")->Value(), QVariant(QString("x<&")));
    EXPECT_EQ(settings->Item("B")->Value(), QVariant(QString()));
}

TEST_F(PlanSettings, AGermanPlanReadsTheSameUnderEnglish)
{
    QString text;
    {
        // The inner block ends the German locale before the English one begins. A German number
        // would be written 1234,5 and its date in another order, so the stored text must not
        // depend on the locale for the second plan to read equal values.
        LocaleScope german("de_DE");
        open();
        settings->Add("Rate", 1234.5);
        settings->Add("Start", QVariant::fromValue(com::Date::fromParts(2027, 3, 1)));
        text = settings->Serialize(0, 1);
    }
    LocaleScope english("en_US");
    PlanData other;
    XmlDocument document;
    ASSERT_TRUE(document.loadXML("<plandata ver=\"8.00.00\" product=\"VZT\"><relationships/></plandata>"));
    other.setDocument(QVariant::fromValue(document));
    other.Data()->PlanSettings()->Deserialize(QVariant(text));
    EXPECT_EQ(other.Data()->PlanSettings()->Item("Rate")->Value(), QVariant(1234.5));
    EXPECT_EQ(other.Data()->PlanSettings()->Item("Start")->Value(),
              QVariant::fromValue(com::Date::fromParts(2027, 3, 1)));
}

// One row of the qualification table: the plan setting, the item's property with its value,
// whether that property is a qualifier, and the expected answer.
struct QualifyCase
{
    const char* name;
    QVariant setting; // invalid QVariant with hasSetting false: no such setting
    bool hasSetting;
    const char* property;
    QVariant value;
    bool qualifier;
    bool expected;
};

// The property ver905 ignores its own value and tests the plan's version: 905 and the text 910
// pass, 900 and an empty version fail, and no version at all passes. Other properties compare
// values: numbers across types, so 3 equals 3.0; True equals -1 but not the text True; empty
// equals both 0 and empty text. Text compares with case, while the setting name is found in any
// case. A missing setting or a property that is no qualifier does not exclude the item.
const QualifyCase kQualifyCases[] = {
    {"Ver905AtVersion905", QVariant::fromValue(qint32(905)), true, "ver905", QVariant(), true, true},
    {"Ver905AtVersion900", QVariant::fromValue(qint32(900)), true, "ver905", QVariant(), true, false},
    {"Ver905AtNumericText", QVariant(QString("910")), true, "ver905", QVariant(), true, true},
    {"Ver905AtEmptyVersion", QVariant(), true, "ver905", QVariant(), true, false},
    {"Ver905AtLetters", QVariant(QString("abc")), true, "ver905", QVariant(), true, true},
    {"Ver905WithoutVersion", QVariant(), false, "ver905", QVariant(), true, true},
    {"BooleanAgainstText", QVariant(true), true, "Retail", QVariant(QString("True")), true, false},
    {"BooleanAgainstBoolean", QVariant(true), true, "Retail", QVariant(true), true, true},
    {"BooleanTrueIsMinusOne", QVariant(true), true, "Retail", QVariant::fromValue(qint16(-1)), true, true},
    {"LongAgainstDouble", QVariant::fromValue(qint32(3)), true, "Units", QVariant(3.0), true, true},
    {"NumbersDiffer", QVariant::fromValue(qint32(3)), true, "Units", QVariant(4.0), true, false},
    {"EmptyAgainstZero", QVariant(), true, "Units", QVariant::fromValue(qint32(0)), true, true},
    {"EmptyAgainstEmptyText", QVariant(), true, "Units", QVariant(QString()), true, true},
    {"EmptyAgainstOne", QVariant(), true, "Units", QVariant::fromValue(qint32(1)), true, false},
    {"TextIsCaseSensitive", QVariant(QString("abc")), true, "Kind", QVariant(QString("ABC")), true, false},
    {"TextEqual", QVariant(QString("abc")), true, "Kind", QVariant(QString("abc")), true, true},
    {"MissingSettingPassesOver", QVariant(), false, "Kind", QVariant(QString("x")), true, true},
    {"NonQualifierPassesOver", QVariant(QString("a")), true, "Kind", QVariant(QString("b")), false, true},
    {"SettingNameInAnyCase", QVariant(QString("a")), true, "KIND", QVariant(QString("b")), true, false},
};

// Reuses the plan fixture, so open() and the settings object are available to every row of the
// table.
class Qualification : public PlanSettings, public ::testing::WithParamInterface<QualifyCase>
{
};

TEST_P(Qualification, PropertyAgainstPlanSetting)
{
    const QualifyCase& c = GetParam();
    open();
    settings->setUseAutoContentUpdate(false);
    // The version rule reads the setting appdataversion, so a ver905 row stores its value under
    // that name. A row without a setting adds nothing, which is a different case from adding an
    // empty value.
    if (c.hasSetting)
        settings->Add(QString(c.property) == "ver905" ? QString("appdataversion") : QString("Kind").left(0) + c.property,
                      c.setting);
    // The setting is stored again as Kind while the property remains KIND, so the row fails to
    // qualify only if the lookup ignores case and then finds a differing from b.
    if (QString(c.name) == "SettingNameInAnyCase") {
        settings->RemoveAllData();
        settings->Add("Kind", c.setting);
    }
    auto properties = std::make_shared<OtherProperties>();
    properties->Add(c.property, c.value)->setUseToQualify(c.qualifier);
    std::shared_ptr<QObject> object = properties;
    EXPECT_EQ(settings->QualifyItem(object), c.expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, Qualification, ::testing::ValuesIn(kQualifyCases), testsupport::CaseName{});

TEST_F(PlanSettings, QualifyItemNodeComparesWithTheSnapshotAndHasNoVersionRule)
{
    open("<plansettings><setting id=\"Retail\"><type>11</type><value>True</value></setting>"
         "<setting id=\"appdataversion\"><type>3</type><value>900</value></setting></plansettings>");
    XmlDocument items;
    ASSERT_TRUE(items.loadXML("<items>"
                              "<topicitem><otherproperties><prop name=\"Retail\"><type>11</type><value>False</value>"
                              "</prop></otherproperties></topicitem>"
                              "<topicitem><otherproperties><prop name=\"ver905\"><type>8</type><value/></prop>"
                              "<prop name=\"Retail\" qualify=\"False\"><type>8</type><value>x</value></prop>"
                              "</otherproperties></topicitem></items>"));
    const XmlNode wrong = items.documentElement().firstChild();
    const XmlNode versioned = wrong.nextSibling();
    // The order of these calls is the test. Before a snapshot exists everything qualifies. The
    // call with true takes the snapshot, and its null node gives false. After that, Retail False
    // against the plan's True excludes the first item.
    EXPECT_TRUE(settings->QualifyItemNode(wrong, false)); // no snapshot yet
    EXPECT_FALSE(settings->QualifyItemNode(XmlNode(), true));
    EXPECT_FALSE(settings->QualifyItemNode(wrong, false));
    // Version 900 would fail the ver905 rule of QualifyItem, but the node check has no such rule.
    // The differing Retail value is passed over because of qualify="False".
    EXPECT_TRUE(settings->QualifyItemNode(versioned, false));
}

} // namespace
