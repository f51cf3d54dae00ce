/*
 * Checks that a named, typed value and the collection holding such values survive being written as
 * XML and read back. A value item writes a type number beside text in one fixed format, and its
 * reader uses the number to choose the conversion, so the same text must come out under every
 * locale tried. Reading tries the fixed format first and then the regional one; input that is not
 * the expected element is scanned for its type and value tags. The collection reads and writes its
 * members as prop elements and finds them by name or position.
 */
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/ValueItem.h"

#include "LocaleScope.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// One value with its type number, its written text and the value expected after reading, which can
// differ from the one set.
struct TypeCase
{
    const char* name;
    QVariant value;
    qint16 type;
    QString written; // the value text, the same under every locale
    QVariant readBack;
};

// Written text is already XML-escaped, as the Text case shows. Currency is built from
// ten-thousandths, so 12345678 is 1234.5678. A date at midnight drops its time part. Two cases
// change type on the way: an empty value returns as empty text, and the byte 200 returns as the
// text 200.
const TypeCase kTypeCases[] = {
    {"Integer", QVariant::fromValue(qint16(-12)), 2, "-12", QVariant::fromValue(qint16(-12))},
    {"Long", QVariant::fromValue(qint32(123456)), 3, "123456", QVariant::fromValue(qint32(123456))},
    {"Single", QVariant::fromValue(2.5f), 4, "2.5", QVariant::fromValue(2.5f)},
    {"Double", QVariant(1234.5678), 5, "1234.5678", QVariant(1234.5678)},
    {"Currency",
     QVariant::fromValue(com::Currency::fromScaled(12345678)),
     6,
     "1234.5678",
     QVariant::fromValue(com::Currency::fromScaled(12345678))},
    {"DateAndTime",
     QVariant::fromValue(com::Date::fromParts(2026, 12, 31, 13, 2, 3)),
     7,
     "12/31/2026 1:02:03 PM",
     QVariant::fromValue(com::Date::fromParts(2026, 12, 31, 13, 2, 3))},
    {"Date",
     QVariant::fromValue(com::Date::fromParts(2027, 1, 5)),
     7,
     "1/5/2027",
     QVariant::fromValue(com::Date::fromParts(2027, 1, 5))},
    {"Text", QVariant(QString("A & B <c>")), 8, "A &amp; B &lt;c&gt;", QVariant(QString("A & B <c>"))},
    {"True", QVariant(true), 11, "True", QVariant(true)},
    {"False", QVariant(false), 11, "False", QVariant(false)},
    {"EmptyReadsAsEmptyText", QVariant(), 0, "", QVariant(QString())},
    {"ByteReadsAsText", QVariant::fromValue(quint8(200)), 17, "200", QVariant(QString("200"))},
};

// Each run pairs one case with one locale name, so 12 cases and 2 locales give 24 tests.
class ValueItemTypes : public ::testing::TestWithParam<std::tuple<TypeCase, const char*>>
{
};

TEST_P(ValueItemTypes, WritesTheInvariantFormAndReadsItBack)
{
    const auto& [c, locale] = GetParam();
    // The scope stays alive through both the write and the read, so neither half escapes the
    // locale under test.
    LocaleScope scope(locale);
    ValueItem item;
    item.setName("PlanTitle");
    item.setValue(c.value);
    EXPECT_EQ(item.GetVarType(), c.type);
    const QString text = item.Serialize(0, 1);
    // The output starts with a line break, so a caller can append the item directly after earlier
    // text.
    EXPECT_EQ(text,
              QString("\r\n\t<setting id=\"PlanTitle\">\r\n\t\t<type>%1</type><value>%2</value>\r\n\t</setting>")
                  .arg(c.type)
                  .arg(c.written));

    ValueItem read;
    read.Deserialize(QVariant(text), "setting");
    EXPECT_EQ(read.Name(), "PlanTitle");
    // QVariant equality lets numbers of different types match, so the types are compared on their
    // own; otherwise a Long coming back as an Integer could pass.
    EXPECT_EQ(read.Value().metaType(), c.readBack.metaType());
    EXPECT_EQ(read.Value(), c.readBack);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Locales,
                         ValueItemTypes,
                         ::testing::Combine(::testing::ValuesIn(kTypeCases), ::testing::Values("en_US", "de_DE")),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. The case name plus two letters of the locale meets both,
                             // as in Integer_de.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::string(std::get<1>(info.param)).substr(0, 2);
                         });

// Reading only: XML text, the locale it is read under and the value it must give.
struct RegionalCase
{
    const char* name;
    const char* locale;
    QString xml;
    QVariant expected;
};

// The order of attempts matters: under German rules a dot groups thousands, yet 1.5 must stay one
// and a half. A comma as in 1234,5 or day-first dots as in 31.12.2026 do not fit the fixed format,
// so the locale decides. The amount 12,25 is 122500 ten-thousandths.
const RegionalCase kRegionalCases[] = {
    {"InvariantDoubleUnderGerman",
     "de_DE",
     "<setting id=\"x\"><type>5</type><value>1.5</value></setting>",
     QVariant(1.5)},
    {"GermanDoubleUnderGerman",
     "de_DE",
     "<setting id=\"x\"><type>5</type><value>1234,5</value></setting>",
     QVariant(1234.5)},
    {"InvariantDateUnderGerman",
     "de_DE",
     "<setting id=\"x\"><type>7</type><value>12/31/2026</value></setting>",
     QVariant::fromValue(com::Date::fromParts(2026, 12, 31))},
    {"GermanDateUnderGerman",
     "de_DE",
     "<setting id=\"x\"><type>7</type><value>31.12.2026</value></setting>",
     QVariant::fromValue(com::Date::fromParts(2026, 12, 31))},
    {"GermanCurrencyUnderGerman",
     "de_DE",
     "<setting id=\"x\"><type>6</type><value>12,25</value></setting>",
     QVariant::fromValue(com::Currency::fromScaled(122500))},
};

class ValueItemRegional : public ::testing::TestWithParam<RegionalCase>
{
};

TEST_P(ValueItemRegional, ReadsTheInvariantFormFirstAndTheRegionalFormSecond)
{
    const RegionalCase& c = GetParam();
    LocaleScope scope(c.locale);
    ValueItem item;
    item.Deserialize(QVariant(c.xml), "setting");
    EXPECT_EQ(item.Value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueItemRegional, ::testing::ValuesIn(kRegionalCases), testsupport::CaseName{});

TEST(ValueItem, BooleanIsTrueOnlyForTrueInAnyCase)
{
    for (const char* text : {"True", "true", "TRUE"}) {
        ValueItem item;
        item.Deserialize(QVariant(QString("<setting id=\"b\"><type>11</type><value>%1</value></setting>").arg(text)),
                         "setting");
        EXPECT_EQ(item.Value(), QVariant(true)) << text;
    }
    ValueItem minusOne;
    // -1 reads as false here, unlike the chapter attribute of an outline node, where it counts as
    // true.
    minusOne.Deserialize(QVariant("<setting id=\"b\"><type>11</type><value>-1</value></setting>"), "setting");
    EXPECT_EQ(minusOne.Value(), QVariant(false));
}

TEST(ValueItem, XmlElementValueRoundTripsAsAnElementOfANewDocument)
{
    XmlDocument source;
    ASSERT_TRUE(source.loadXML("<chart kind=\"bar\"><serie>A &amp; B</serie></chart>"));
    ValueItem item;
    item.setName("Chart");
    item.setValue(QVariant::fromValue(source.documentElement()));
    // An XML element gets the type number 500, and its markup is nested in the value tag rather
    // than escaped.
    EXPECT_EQ(item.GetVarType(), 500);
    const QString text = item.Serialize(0, 1);
    EXPECT_TRUE(text.contains("<type>500</type><value><chart kind=\"bar\">"));

    ValueItem read;
    read.Deserialize(QVariant(text), "setting");
    const XmlNode element = read.Value().value<XmlNode>();
    ASSERT_FALSE(element.isNull());
    // The comparison is by markup, because the element read back is a different node from the one
    // in source.
    EXPECT_EQ(element.xml(), source.documentElement().xml());
    // The element must belong to a document that has a root, so it can be used without the text it
    // was parsed from.
    EXPECT_FALSE(element.ownerDocument().documentElement().isNull());
    EXPECT_EQ(read.GetVarType(), 500);
}

TEST(ValueItem, XmlValueInCDataOrEscapedTextReadsAsNoObject)
{
    // In both forms the value tag holds only text and no child element. The text is not parsed a
    // second time, so the result is a null node.
    for (const char* value : {"<![CDATA[<a/>]]>", "&lt;a/&gt;"}) {
        ValueItem item;
        item.Deserialize(QVariant(QString("<setting id=\"x\"><type>500</type><value>%1</value></setting>").arg(value)),
                         "setting");
        EXPECT_TRUE(item.Value().value<XmlNode>().isNull()) << value;
    }
}

TEST(ValueItem, TextThatLooksEscapedReadsBackUnchanged)
{
    ValueItem item;
    item.setName("t");
    // The text itself contains entities, so writing must escape its ampersands again. Reading
    // undoes exactly one layer; decoding twice would give a bare < and &.
    item.setValue(QString("&lt; stays &amp;"));
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(item.Serialize(0, 1)));
    ValueItem read;
    read.Deserialize(QVariant::fromValue(document.documentElement()), "setting");
    EXPECT_EQ(read.Value(), QVariant(QString("&lt; stays &amp;")));
}

TEST(ValueItem, TextScanReadsTypeAndValueAndKeepsTheName)
{
    LocaleScope scope("en_US");
    ValueItem item;
    item.setName("Kept");
    // Text that does not parse is searched for type and value tags. No name comes from such a
    // scan, so Kept stays.
    item.Deserialize(QVariant("not xml <type>5</type><value>2.5</value> <"), "setting");
    EXPECT_EQ(item.Value(), QVariant(2.5));
    EXPECT_EQ(item.Name(), "Kept");

    ValueItem untouched;
    untouched.setValue(7);
    // Without a type there is no way to convert the 3, so the item keeps its earlier value 7.
    untouched.Deserialize(QVariant("no type here <value>3</value>"), "setting");
    EXPECT_EQ(untouched.Value(), QVariant(7));
}

TEST(ValueItem, PropElementGivenAsSettingIsScannedAndWithoutNameRaises)
{
    const QString prop = "<prop name=\"p\"><type>8</type><value>v</value></prop>";
    ValueItem scanned;
    // The root is prop although setting was asked for, so the text scan takes over: type and value
    // are found, but the name attribute is not read.
    scanned.Deserialize(QVariant(prop), "setting");
    EXPECT_EQ(scanned.Value(), QVariant(QString("v")));
    EXPECT_TRUE(scanned.Name().isEmpty());

    ValueItem asSetting;
    // With an empty root name the same input raises instead of being scanned.
    EXPECT_THROW(asSetting.Deserialize(QVariant(prop), QString()), com::ComError);
}

TEST(ValueItem, PropWithoutQualifyIsAQualifier)
{
    ValueItem item;
    // Reading a prop also switches the root type, and a missing qualify attribute counts as true.
    item.Deserialize(QVariant("<prop name=\"Retail\"><type>11</type><value>True</value></prop>"), "prop");
    EXPECT_EQ(item.RootType(), vitemProperty);
    EXPECT_EQ(item.Name(), "Retail");
    EXPECT_TRUE(item.UseToQualify());
    // The same item is read again, so false has to overwrite the true left by the first read. The
    // attribute is accepted in lower case.
    item.Deserialize(QVariant("<prop name=\"Retail\" qualify=\"false\"><type>8</type><value/></prop>"), "prop");
    EXPECT_FALSE(item.UseToQualify());
}

TEST(ValueItem, FailuresRaise)
{
    ValueItem null;
    null.setValue(com::NullValue());
    EXPECT_THROW(null.Serialize(0, 1), com::ComError);

    ValueItem deep;
    // 32767 is the largest qint16, so there is no room for the deeper level that the content lines
    // need.
    EXPECT_THROW(deep.Serialize(0, 32767), com::ComError);

    ValueItem badLong;
    EXPECT_THROW(badLong.Deserialize(QVariant("<setting id=\"n\"><type>3</type><value/></setting>"), "setting"),
                 com::ComError);
    // The name was set before the empty text failed to convert to a Long, so a caller that catches
    // the error holds a partly changed item.
    EXPECT_EQ(badLong.Name(), "n");

    ValueItem bigType;
    // 40000 does not fit the qint16 used for type numbers.
    EXPECT_THROW(bigType.Deserialize(QVariant("<setting id=\"n\"><type>40000</type><value/></setting>"), "setting"),
                 com::ComError);
}

TEST(ValueItem, NulCharactersAndMarkupInNamesAreNotWritten)
{
    ValueItem item;
    item.setName("a\"b");
    item.setValue(QString(QString("x") + QChar(0) + "y"));
    const QString text = item.Serialize(0, 0);
    EXPECT_FALSE(text.contains(QChar(0)));
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(text));
    EXPECT_EQ(document.documentElement().attribute("id"), "a\"b");
    // The element text joins the type 8 and the value xy; the NUL between x and y is gone.
    EXPECT_EQ(document.documentElement().text(), "8xy");
}

TEST(ValueItem, PropertyTagAndLoadInterface)
{
    ValueItem item;
    item.setRootType(vitemProperty);
    item.setName("Retail");
    item.setUseToQualify(true);
    item.setValue(true);
    // Called without arguments, Serialize gives the same one-tab layout as level 1.
    EXPECT_EQ(item.Serialize(),
              "\r\n\t<prop name=\"Retail\" qualify=\"True\">\r\n\t\t<type>11</type><value>True</value>\r\n\t</prop>");
    // Through the load interface title and ID both mean the item's name, a body is accepted but
    // dropped, and there are no blobs.
    IXMLObjectLoad& load = item;
    load.setTitle("Other");
    EXPECT_EQ(item.Name(), "Other");
    EXPECT_EQ(load.ID(), "Other");
    load.setBody("ignored");
    EXPECT_TRUE(load.Body().isEmpty());
    EXPECT_EQ(load.Blobs(), nullptr);
    auto shared = std::make_shared<ValueItem>();
    // Myself() is called on an item that a shared_ptr already owns, and the result must point to
    // that same object.
    EXPECT_EQ(shared->Myself().get(), shared.get());
}

TEST(OtherProperties, AddsQualifiersKeyedInAnyCase)
{
    OtherProperties properties;
    // The second argument is the value, not the qualify flag; an added property qualifies by
    // default.
    const auto added = properties.Add("Retail", true);
    EXPECT_TRUE(added->UseToQualify());
    EXPECT_EQ(added->RootType(), vitemProperty);
    // Names are compared without regard to case, so this is a duplicate and raises, leaving the
    // count at 1.
    EXPECT_THROW(properties.Add("RETAIL", false), com::ComError);
    EXPECT_EQ(properties.Count(), 1);
    EXPECT_EQ(properties.Item("retail"), added);
    // A number selects by position, counting from 1, and a string selects by name.
    EXPECT_EQ(properties.Item(1), added);
    EXPECT_THROW(properties.Item("other"), com::ComError);
    properties.Remove("rEtail");
    EXPECT_EQ(properties.Count(), 0);
}

TEST(OtherProperties, WritesNothingWhenEmptyAndNestsItemsUnderTheContainer)
{
    OtherProperties properties;
    EXPECT_TRUE(properties.Serialize(0, 2).isEmpty());
    properties.Add("Retail", QString("yes"));
    // The container follows the given level, but the item inside keeps its own one-tab layout.
    // That is why three tabs stand before a line break, and the prop line then starts with a
    // single tab.
    EXPECT_EQ(properties.Serialize(0, 2),
              "\r\n\t\t<otherproperties>\r\n\t\t\t\r\n\t<prop name=\"Retail\" qualify=\"True\">"
              "\r\n\t\t<type>8</type><value>yes</value>\r\n\t</prop>\r\n\t\t</otherproperties>");
    // One value that cannot be written empties the whole result: no exception, and no output for
    // Retail either.
    properties.Add("Bad", com::NullValue());
    EXPECT_TRUE(properties.Serialize(0, 1).isEmpty());
}

TEST(OtherProperties, ReadsPropsFirstNameWinsAndStopsAtANonElement)
{
    OtherProperties properties;
    // The prop without a name and the unknown element are skipped, and a repeats A in another
    // case, so the first one stays. The comment node ends the reading, so C after it is not
    // reached and two properties remain.
    properties.Deserialize(QVariant("<otherproperties>"
                                    "<prop name=\"A\" qualify=\"False\"><type>3</type><value>1</value></prop>"
                                    "<prop><type>8</type><value>no name</value></prop>"
                                    "<other/>"
                                    "<prop name=\"a\"><type>8</type><value>second</value></prop>"
                                    "<prop name=\"B\"><type>8</type><value>b</value></prop>"
                                    "<!-- end -->"
                                    "<prop name=\"C\"><type>8</type><value>c</value></prop>"
                                    "</otherproperties>"));
    ASSERT_EQ(properties.Count(), 2);
    EXPECT_EQ(properties.Item("A")->Value(), QVariant::fromValue(qint32(1)));
    EXPECT_FALSE(properties.Item("A")->UseToQualify());
    EXPECT_TRUE(properties.Item("B")->UseToQualify());

    // Reading adds to what is already there instead of clearing it, and a lone prop works without
    // its container.
    properties.Deserialize(QVariant("<prop name=\"D\"><type>8</type><value>d</value></prop>"));
    EXPECT_EQ(properties.Count(), 3);
}

} // namespace
