/*
 * Checks how a Template reads its XML description and writes it again. A full fixture covers the
 * members and the round trip; the smaller cases start from the minimal text that description()
 * builds and add, replace or cut out one part. Flags and errors are driven by tables, because the
 * parts of a description differ in which texts they take as true and in which error they raise.
 * Parts that are left out keep the value the object had before.
 */
#include "WXN8_Template/Conversion.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateMode.h"

#include "WXN8_Template/tests/TemplateTestSupport.h"

#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using namespace WXN8_Template;
using namespace templatetest;
using platform::xml::XmlDocument;

namespace {

// Prints the text when it does not load, because the failing test would otherwise show only the
// error that follows from it.
XmlDocument parse(const QByteArray& text)
{
    XmlDocument document;
    EXPECT_TRUE(document.loadBytes(text)) << text.toStdString();
    return document;
}

XmlDocument fullDescription()
{
    XmlDocument document;
    EXPECT_TRUE(document.load(testsupport::fixture("full-description.xml")));
    return document;
}

} // namespace

TEST(TemplateDescription, ReadsEveryMember)
{
    Template t;
    ASSERT_TRUE(t.Deserialize(fullDescription()));
    EXPECT_EQ(t.ID(), "vzt");
    EXPECT_EQ(t.EditionID(), "vzt");
    EXPECT_EQ(t.ParentID(), "");
    EXPECT_EQ(t.Title(), "Business Plan");
    EXPECT_EQ(t.Description(), "The full edition");
    EXPECT_EQ(t.Extension(), "vzp");
    EXPECT_EQ(t.WorkbookExtension(), "vzw");
    EXPECT_EQ(t.Locale(), "en-US");
    EXPECT_FALSE(t.CanRemove());
    EXPECT_EQ(t.DefaultProductname(), "Plan Writer");
    EXPECT_TRUE(t.CustomConversionPrompts());

    ASSERT_EQ(t.SupportingTemplates().count(), 2);
    // Conversions are found without regard to case: this test asks for VZT7 and the round trip
    // below asks for vzt7.
    const auto& vzt7 = t.SupportingTemplates().item("VZT7");
    EXPECT_EQ(vzt7->ConversionXSL(), "vzt7.xsl");
    EXPECT_EQ(vzt7->DefaultWorkbook(), "seed.vzw");
    EXPECT_EQ(vzt7->DefaultDatabase(), "seed.vzp");
    EXPECT_EQ(vzt7->Prompt(), "msg7");
    EXPECT_EQ(vzt7->Prompt_Extended(), "");
    EXPECT_FALSE(vzt7->MustBeExtended());
    EXPECT_TRUE(t.SupportingTemplates().item("rzk")->MustBeExtended());

    ASSERT_EQ(t.Modes().count(), 2);
    const auto& full = t.Modes().item("full");
    EXPECT_EQ(full->ProductName(), "Plan Writer Deluxe");
    EXPECT_EQ(full->Splash(), "splash-full.png");
    EXPECT_TRUE(full->Field("Export"));
    EXPECT_TRUE(full->Field("Wizards"));
    EXPECT_FALSE(full->Field("Web"));
    // Field names are case-sensitive, so export does not find Export. An unknown field gives false
    // and no error.
    EXPECT_FALSE(full->Field("export"));
    EXPECT_FALSE(full->Field("Missing"));
    EXPECT_TRUE(t.Modes().item("lite")->Fields().isEmpty());
}

TEST(TemplateDescription, SerializeThenDeserializeGivesEqualMembers)
{
    Template original;
    original.Deserialize(fullDescription());
    const XmlDocument written = original.Serialize();
    EXPECT_EQ(written.documentElement().nodeName(), "template");
    // A true field is written as "-1", whatever text it was read from.
    EXPECT_EQ(written.documentElement().selectSingleNode("mode/fields/field[@id='Wizards']").attribute("value"), "-1");

    Template copy;
    ASSERT_TRUE(copy.Deserialize(written));
    // Compares a second write with the first, so a member that is written but not read back shows
    // up as a difference.
    EXPECT_EQ(copy.Serialize().xml(), written.xml());
    EXPECT_TRUE(copy.SupportingTemplates().item("vzt7")->SeedDatabase().isEmpty());
}

TEST(TemplateDescription, OptionalPartsKeepEarlierValues)
{
    Template t;
    // The minimal description has no such element, so the value set here must survive the read. An
    // empty document, at the end of the test, gives false and raises nothing.
    t.setDescription("kept");
    ASSERT_TRUE(t.Deserialize(parse(description("a", "a", ""))));
    EXPECT_EQ(t.Description(), "kept");
    EXPECT_TRUE(t.CanRemove());
    EXPECT_TRUE(t.Modes().isEmpty());
    EXPECT_FALSE(t.Deserialize(XmlDocument()));
}

namespace {

// The extra text goes into a minimal description, and the three booleans say what the flags must
// be after reading it.
struct AttributeCase
{
    const char* name;
    QByteArray extra;
    bool canRemove;
    bool customPrompts;
    bool mustBeExtended;
};

class DescriptionFlags : public ::testing::TestWithParam<AttributeCase>
{
};

TEST_P(DescriptionFlags, ReadAsThePartSays)
{
    const AttributeCase& c = GetParam();
    QByteArray text = description("a", "a", "", c.extra);
    // The minimal description already has an empty supportingtemplates element, which would
    // compete with the row's own. Only the exact text <supportingtemplates/> is cut, so the row
    // with customprompts="True" in that element keeps it.
    if (c.extra.contains("<supportingtemplates"))
        text.replace("<supportingtemplates/>", "");
    Template t;
    ASSERT_TRUE(t.Deserialize(parse(text)));
    EXPECT_EQ(t.CanRemove(), c.canRemove);
    EXPECT_EQ(t.CustomConversionPrompts(), c.customPrompts);
    // Rows without a conversion have nothing to ask, and their last column is only a filler.
    if (t.SupportingTemplates().count() > 0) {
        EXPECT_EQ(t.SupportingTemplates().at(0)->MustBeExtended(), c.mustBeExtended);
    }
}

// canremove is read as a number, where anything but 0 is true, so 2 means yes. The extended flag
// is true for "-1" and false for "1", and customprompts does not accept the text "True".
const AttributeCase kFlags[] = {
    {"CanRemoveZero", "<canremove>0</canremove>", false, false, false},
    {"CanRemoveTwo", "<canremove>2</canremove>", true, false, false},
    {"ExtendedOneIsFalse",
     "<supportingtemplates><template id=\"x\" extended=\"1\"/></supportingtemplates>",
     true,
     false,
     false},
    {"ExtendedMinusOne",
     "<supportingtemplates><template id=\"x\" extended=\"-1\"/></supportingtemplates>",
     true,
     false,
     true},
    {"CustomPromptsTrueTextIsFalse",
     "<supportingtemplates customprompts=\"True\"/>",
     true,
     false,
     false},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Flags, DescriptionFlags, ::testing::ValuesIn(kFlags), testsupport::CaseName{});

} // namespace

namespace {

struct ErrorCase
{
    const char* name;
    QByteArray text;
    qint32 error;
};

class DescriptionErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(DescriptionErrors, RaiseThePartsNumbers)
{
    Template t;
    EXPECT_EQ(errorOf([&] { t.Deserialize(parse(GetParam().text)); }), GetParam().error);
}

// Works on its own copy and removes every occurrence. The part must match the text from
// description() letter for letter; if it does not, nothing is removed and the row tests an intact
// description.
QByteArray without(QByteArray text, const QByteArray& part)
{
    return text.replace(part, "");
}

// A missing attribute gives InvalidUseOfNull and a missing element ObjectVariableNotSet. The mode
// ids m and M clash because case is ignored there, whereas the field row repeats f exactly, since
// field names are case-sensitive. The rows call description() before main starts, so that helper
// must not depend on a global in another source file that may not be initialised yet.
const ErrorCase kErrors[] = {
    {"MissingId", without(description("a", "a", ""), " id=\"a\""), com::ComError::InvalidUseOfNull},
    {"MissingEdition", without(description("a", "a", ""), "<editionid>a</editionid>"), com::ComError::ObjectVariableNotSet},
    {"MissingSupporting", without(description("a", "a", ""), "<supportingtemplates/>"), com::ComError::ObjectVariableNotSet},
    {"CanRemoveNotANumber", description("a", "a", "", "<canremove>yes</canremove>"), com::ComError::TypeMismatch},
    {"DuplicateMode",
     description("a",
                 "a",
                 "",
                 "<mode id=\"m\"><productname/><splash/></mode><mode id=\"M\"><productname/><splash/></mode>"),
     com::ComError::KeyAlreadyAssociated},
    {"ModeWithoutSplash", description("a", "a", "", "<mode id=\"m\"><productname/></mode>"), com::ComError::ObjectVariableNotSet},
    {"DuplicateField",
     description("a",
                 "a",
                 "",
                 "<mode id=\"m\"><productname/><splash/><fields><field id=\"f\" value=\"0\"/><field id=\"f\" "
                 "value=\"0\"/></fields></mode>"),
     com::ComError::KeyAlreadyAssociated},
    {"FieldNotBoolean",
     description("a", "a", "", "<mode id=\"m\"><productname/><splash/><fields><field id=\"f\" value=\"maybe\"/></fields></mode>"),
     com::ComError::TypeMismatch},
};

INSTANTIATE_TEST_SUITE_P(Errors, DescriptionErrors, ::testing::ValuesIn(kErrors), testsupport::CaseName{});

} // namespace

TEST(TemplateDescription, DuplicateConversionKeepsTheEarlierOnes)
{
    QByteArray text = description("a", "a", "");
    // The ids x and X count as the same key. The first is already in the collection when the
    // second raises the error, and it stays there, which gives the count of 1.
    text.replace("<supportingtemplates/>",
                 "<supportingtemplates><template id=\"x\"/><template id=\"X\"/></supportingtemplates>");
    Template t;
    EXPECT_EQ(errorOf([&] { t.Deserialize(parse(text)); }), com::ComError::KeyAlreadyAssociated);
    EXPECT_EQ(t.SupportingTemplates().count(), 1);
}
