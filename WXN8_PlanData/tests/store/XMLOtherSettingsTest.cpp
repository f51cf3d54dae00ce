/*
 * Checks the settings that a plan keeps in named groups under one othersettings element. The
 * fixture loads a small document and binds the settings object to its root; the tests then drive
 * that object and read the outcome through its lookups, its serialized text or the XML nodes
 * themselves. open() has to run first, since nothing is bound before it. The enum argument picks
 * the group, and prefAll stands for all groups together, which some calls accept and Item refuses.
 */
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/store/XMLOtherSettings.h"

#include "platform/com/ComError.h"
#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

class OtherSettings : public ::testing::Test
{
protected:
    // Returns void because the ASSERT macros leave a function with a bare return. The default text
    // has no othersettings section, so Init has to build it.
    void open(const QString& text = "<plandata/>")
    {
        ASSERT_TRUE(document.loadXML(text));
        settings.Init(nullptr, document.documentElement(), 0);
    }
    QStringList groupNames() const
    {
        QStringList names;
        for (XmlNode g = settings.container().firstChild(); !g.isNull(); g = g.nextSibling())
            names << g.nodeName();
        return names;
    }

    XmlDocument document;
    XMLOtherSettings settings;
};

TEST_F(OtherSettings, InitCreatesNineGroupsInOrderAndWritesThemAll)
{
    open();
    EXPECT_EQ(groupNames(),
              QStringList({"planinfo", "topicsettings", "tablesettings", "chartsettings", "orgchartsettings",
                           "pyramidsettings", "printsettings", "desktopsettings", "miscellaneous"}));
    EXPECT_EQ(settings.Count(prefAll), 0);
    // An empty group still gets a start and an end tag on separate lines, one tab deeper than the
    // section. The closing othersettings tag follows the last group without a line break.
    QString expected = "\t<othersettings>";
    for (const QString& name : groupNames())
        expected += "\r\n\t\t<" + name + ">\r\n\t\t</" + name + ">";
    EXPECT_EQ(settings.Serialize(0, 1, prefAll), expected + "</othersettings>");
}

TEST_F(OtherSettings, AddAndItemByGroupAndName)
{
    open();
    settings.Add(prefPlan, "PlanID", QString("a & b"));
    settings.Add(prefPrinting, "Copies", qint32(2));
    const auto item = settings.Item(prefPlan, "PlanID");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Value(), QVariant(QString("a & b")));
    EXPECT_EQ(item->TypeID(), prefPlan);
    // Add appends, so the new setting is the last child. Its id holds the name and its type child
    // the variant type number, 8 for text.
    const XmlNode stored = document.selectSingleNode("//planinfo").lastChild();
    EXPECT_EQ(stored.attribute("id"), "PlanID");
    EXPECT_EQ(stored.selectSingleNode("type").text(), "8");
    // A name counts only within its group: the same PlanID under prefTopics gives null, not an
    // error. Item needs one definite group, so prefAll throws.
    EXPECT_EQ(settings.Item(prefTopics, "PlanID"), nullptr);
    EXPECT_THROW(settings.Item(prefAll, "PlanID"), com::ComError);
    EXPECT_THROW(settings.Add(PreferencesEnum(103), "x", 1), com::ComError);
}

TEST_F(OtherSettings, AddOfAnExistingNameKeepsItsPlace)
{
    open("<plandata><othersettings><planinfo>"
         "<setting id=\"a\"><type>8</type><value>1</value></setting>"
         "<setting id=\"b\"><type>8</type><value>2</value></setting></planinfo></othersettings></plandata>");
    // The text value becomes a Boolean in the same element, so a stays at index 1 (indexes start
    // at 1) and the count stays 2.
    settings.Add(prefPlan, "a", true);
    EXPECT_EQ(settings.ItemByIndex(prefPlan, 1)->Name(), "a");
    EXPECT_EQ(settings.ItemByIndex(prefPlan, 1)->Value(), QVariant(true));
    EXPECT_EQ(settings.Count(prefPlan), 2);
}

TEST_F(OtherSettings, PrefAllWalksTheGroupsInOrder)
{
    open();
    settings.Add(prefPlan, "p1", 1);
    settings.Add(prefPlan, "p2", 2);
    settings.Add(prefTopics, "t1", 3);
    settings.Add(prefTopics, "t2", 4);
    settings.Add(prefTopics, "t3", 5);
    settings.Add(prefTables, "p1", 6);
    // With prefAll the index runs on across the groups: two plan settings take 1 and 2, so 3 is
    // the first topic setting. Six exist in all, so 7 is past the end and gives null.
    const auto third = settings.ItemByIndex(prefAll, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Name(), "t1");
    EXPECT_EQ(third->TypeID(), prefTopics);
    EXPECT_EQ(settings.ItemByIndex(prefAll, 7), nullptr);
    EXPECT_EQ(settings.Count(prefAll), 6);

    const auto all = settings.GetAllSettings(prefAll);
    // The collection is keyed by name and p1 occurs in two groups. The earlier group's value 1
    // stays and the later 6 is left out, so six settings give five entries.
    EXPECT_EQ(all->count(), 5);
    EXPECT_EQ(all->item("p1")->Value(), QVariant::fromValue(qint32(1)));
    EXPECT_EQ(settings.GetAllSettings(PreferencesEnum(103))->count(), 0);
}

TEST_F(OtherSettings, DeserializeFilesSettingsByTheirParentElement)
{
    open();
    settings.Add(prefPrinting, "Copies", 1);
    settings.Deserialize(QVariant("<othersettings><printsettings>"
                                  "<setting id=\"Copies\"><type>3</type><value>4</value></setting></printsettings>"
                                  "<unknown><setting id=\"Odd\"><type>8</type><value>o</value></setting></unknown>"
                                  "</othersettings>"));
    // The incoming 4 replaces the stored 1 instead of adding a second Copies. A setting whose
    // parent is not a known group lands in prefMisc.
    EXPECT_EQ(settings.Item(prefPrinting, "Copies")->Value(), QVariant::fromValue(qint32(4)));
    EXPECT_EQ(settings.Count(prefPrinting), 1);
    EXPECT_EQ(settings.Item(prefMisc, "Odd")->Value(), QVariant(QString("o")));
    EXPECT_THROW(settings.Deserialize(QVariant("not xml")), com::ComError);
}

TEST_F(OtherSettings, SaveNeedsAGroupAndRemoveAllDataEmptiesGroups)
{
    open();
    auto loose = std::make_shared<ValueItem>();
    loose->setName("x");
    // The item has a name but was given no group, so Save stores nothing and does not throw.
    settings.Save(loose);
    EXPECT_EQ(settings.Count(prefAll), 0);
    settings.Add(prefDesktop, "d", 1);
    settings.Add(prefMisc, "m", 1);
    settings.RemoveAllData(prefDesktop);
    EXPECT_EQ(settings.Count(prefAll), 1);
    settings.RemoveAllData(prefAll);
    EXPECT_EQ(settings.Count(prefAll), 0);
    // Removal takes out the settings only; the nine group elements stay for later additions.
    EXPECT_EQ(groupNames().size(), 9);
}

} // namespace
