/*
 * Checks how Evaluate rewrites a tree of wizard resources in place, using the plan and edition
 * that the fixture put into the shared wizard context. Elements are first looked at as filters:
 * setting conditions, regions and products decide which of them stay, across the whole document.
 * Macros in CDATA are checked separately, and they are filled only under the node passed in. Two
 * tables drive most of the tests, one row per test, each with a fixture and temporary plan copy of
 * its own. The expected texts lean on values in the seed plan, so a change to that plan can change
 * them.
 */
#include "SetupFixture.h"

#include "Wxn8_SettingRZK/context/SuperResources.h"

#include "WXN8_PlanData/tests/LocaleScope.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

using namespace setuptest;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using Wxn8_SettingRZK::SuperResources;

namespace {

using testsupport::PrintTo;

// The texts of the leaf elements left in the document, in document order.
QString leafTexts(const XmlNode& node)
{
    QStringList texts;
    // A named std::function lets the lambda call itself through the captured reference, which a
    // lambda held in an auto variable cannot do.
    std::function<void(const XmlNode&)> walk = [&](const XmlNode& current) {
        bool hasElement = false;
        for (XmlNode child = current.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement()) {
                hasElement = true;
                walk(child);
            }
        }
        // An element with child elements adds nothing of its own, so text mixed in beside them is
        // not reported. A container that lost all its children counts as a leaf and adds an empty
        // entry, which shows up as an extra space in the joined result.
        if (!hasElement && current.isElement())
            texts.append(current.text());
    };
    walk(node);
    return texts.join(u' ');
}

struct FilterCase
{
    const char* name;
    // Locale given to the edition, not to the user. The part between the first and second dash is
    // the region, so both "en-gb" and "en-gb-x" select "gb".
    const char* locale;
    const char* edition;
    const char* resources; // the page's element is the one with id "page"
    const char* expected;  // leaf texts left in the whole document
};

// Conditions are compared as text with the seed plan's values, where Startup is True, OutlineType
// is main, StartingYear is 2027 and CompanyName is empty. In the row with three conditions,
// Startup=True holds while OutlineType=brief and StartingMonth=9 both fail; the element must still
// be removed just once, leaving "B". A matching regional element displaces a single general
// sibling with the same id: of "first", "second" and "british", only "first" goes.
const FilterCase kFilterCases[] = {
    {"FailingConditionRemovesTheElement",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="a" setting="Startup=False">A</resource><resource id="b">B</resource></resource></r>)",
     "B"},
    {"HoldingConditionsKeepTheElement",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="a" setting="Startup=True;OutlineType=main">A</resource></resource></r>)",
     "A"},
    {"OneFailingConditionOfSeveralRemovesItOnce",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="a" setting="Startup=True;OutlineType=brief;StartingMonth=9">A</resource><resource id="b">B</resource></resource></r>)",
     "B"},
    {"EmptyConditionListHolds",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="a" setting="">A</resource></resource></r>)",
     "A"},
    {"NothingAfterTheEqualsSignMatchesAnEmptyText",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="a" setting="CompanyName=">A</resource><resource id="b" setting="OutlineType=">B</resource></resource></r>)",
     "A"},
    {"TextAfterASecondEqualsSignIsIgnored",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="a" setting="OutlineType=main=brief">A</resource></resource></r>)",
     "A"},
    {"BooleansCompareAsTrueAndFalse",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="a" setting="Startup=true">lower</resource><resource id="b" setting="Startup=True">B</resource></resource></r>)",
     "B"},
    {"NumbersCompareInPlainForm",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="a" setting="StartingYear=2027">A</resource><resource id="b" setting="StartingYear=2027.0">B</resource></resource></r>)",
     "A"},
    {"ConditionedAndPlainElementsOfOneIdBothStay",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="h">plain</resource><resource id="h" setting="Startup=True">startup</resource></resource></r>)",
     "plain startup"},
    {"SettingFilterCoversTheWholeDocument",
     "en-us",
     "SBP8",
     R"(<r><resource id="other"><resource id="x" setting="Startup=False">X</resource><resource id="y">Y</resource></resource><resource id="page"><resource id="a">A</resource></resource></r>)",
     "Y A"},
    {"ElementsInsideARemovedElementNoLongerMatter",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="a" setting="Startup=False"><resource id="a1" setting="Startup=False">A1</resource></resource><resource id="b">B</resource></resource></r>)",
     "B"},
    {"MatchingRegionReplacesTheGeneralElement",
     "en-gb",
     "SBP8",
     R"(<r><resource id="page"><resource id="h">general</resource><resource id="h" region="gb">british</resource></resource></r>)",
     "british"},
    {"OtherRegionGoesAndTheGeneralStays",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="h">general</resource><resource id="h" region="gb">british</resource></resource></r>)",
     "general"},
    {"RegionInAnotherCaseIsAnotherRegion",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="h">general</resource><resource id="h" region="US">upper</resource></resource></r>)",
     "general"},
    {"MatchingRegionRemovesOnlyTheFirstGeneralSibling",
     "en-gb",
     "SBP8",
     R"(<r><resource id="page"><resource id="h">first</resource><resource id="h">second</resource><resource id="h" region="gb">british</resource></resource></r>)",
     "second british"},
    {"RegionVariantWithoutIdReplacesOnlyAnElementWithoutId",
     "en-gb",
     "SBP8",
     R"(<r><resource id="page"><resource id="h">H</resource><resource>no id</resource><resource region="gb">british</resource></resource></r>)",
     "H british"},
    {"RegionOfALongLocaleStopsAtTheSecondDash",
     "en-gb-x",
     "SBP8",
     R"(<r><resource id="page"><resource id="h">general</resource><resource id="h" region="gb">british</resource></resource></r>)",
     "british"},
    {"ProductVariantReplacesTheGeneralElement",
     "en-us",
     "SBP8",
     R"(<r><resource id="page"><resource id="h">general</resource><resource id="h" product="SBP">edition</resource><resource id="k" product="XYZ">other</resource></resource></r>)",
     "edition"},
};

// The fixture supplies the open plan and the context; the parameter interface supplies the row.
// Each row runs on a newly built fixture, so locale and edition changes do not reach the next one.
class Filters : public SetupTest, public ::testing::WithParamInterface<FilterCase>
{
};

// A user whose locale names no country reads the texts of the edition's region.
TEST_P(Filters, LeaveOnlyWhatAppliesToThisPlanRegionAndEdition)
{
    const FilterCase& c = GetParam();
    // The user's own region takes precedence over the edition's, so without this scope the result
    // would depend on the machine's locale. It has to stay alive until Evaluate has run.
    const LocaleScope noCountry("C");
    edition->setLocale(QString::fromUtf8(c.locale));
    edition->setEditionID(QString::fromUtf8(c.edition));
    XmlDocument resources;
    ASSERT_TRUE(resources.loadXML(QString::fromUtf8(c.resources)));
    // The page is looked up by id because it need not be the first child; one row puts another
    // resource ahead of it.
    XmlNode page = resources.documentElement().findDescendantById(QStringLiteral("page"));
    ASSERT_FALSE(page.isNull());
    // Only the page is passed in, but the setting filter also reaches its siblings, which is why
    // the check below reads from the root.
    SuperResources().Evaluate(page);
    EXPECT_EQ(leafTexts(resources.documentElement()), QString::fromUtf8(c.expected));
}

// Googletest needs the generated names to be unique within the suite and made of letters, digits
// and underscores, which limits what a row may be called.
INSTANTIATE_TEST_SUITE_P(Cases, Filters, ::testing::ValuesIn(kFilterCases), testsupport::CaseName{});

// The region of the user's locale chooses the texts written for a region, whatever the edition's; a region without
// texts of its own reads the general ones.
TEST_F(SetupTest, TheUsersRegionChoosesTheRegionalTexts)
{
    edition->setLocale(QStringLiteral("en-us"));
    // Region attributes match by case, so the user's "GB" has to be compared as "gb". For en_AU
    // neither variant matches and both go, leaving "general"; the edition's own "us" is not used
    // as a fallback.
    for (const auto& [locale, expected] :
         {std::pair{"en_GB", "british"}, std::pair{"en_AU", "general"}, std::pair{"en_US", "american"}}) {
        const LocaleScope user(locale);
        // Evaluate removes elements for good, so each locale needs a newly loaded document. After
        // the en_GB pass the general and American texts would already be gone.
        XmlDocument resources;
        ASSERT_TRUE(resources.loadXML(QStringLiteral(
            "<r><resource id=\"page\"><resource id=\"h\">general</resource><resource id=\"h\" region=\"gb\">british"
            "</resource><resource id=\"h\" region=\"us\">american</resource></resource></r>")));
        XmlNode page = resources.documentElement().findDescendantById(QStringLiteral("page"));
        SuperResources().Evaluate(page);
        EXPECT_EQ(leafTexts(resources.documentElement()), QString::fromLatin1(expected)) << locale;
    }
}

struct MacroCase
{
    const char* name;
    const char* text;
    const char* expected;
};

// A macro that cannot be read ends the replacement, so valid macros after it also stay as written.
// Formulas are computed before the mask is applied: 1234.5*2 gives 2469, and "#,##0" turns it into
// "2,469". In the line-end row a lone line feed, a lone carriage return and a pair each become one
// CR LF, and the dropped tab joins the last words into "fourend".
const MacroCase kMacroCases[] = {
    {"SettingGivesTheStoredValue",
     R"(The plan starts in <SrSetting setting="StartingYear"/>.)",
     "The plan starts in 2027."},
    {"SettingGivesBooleansAsTrueAndFalse", R"(<SrSetting setting="Startup"/>)", "True"},
    {"OtherSettingReadsItsGroup", R"(Edition <SrOtherSetting setting="EditionID" type="1"/>.)", "Edition SBP8."},
    {"OtherSettingOfAGroupThatIsNoNumberIsEmpty", R"([<SrOtherSetting setting="EditionID" type="x"/>])", "[]"},
    {"IfGivesItsContentWhenTheValueMatches",
     R"(A <SrIf setting="Startup" value="True">new business</SrIf> plan.)",
     "A new business plan."},
    {"IfGivesNothingOtherwise", R"(A <SrIf setting="Startup" value="False">trading</SrIf> plan.)", "A  plan."},
    {"IfComparesExactly", R"(<SrIf setting="Startup" value="true">x</SrIf>|)", "|"},
    {"ExcelFormatsTheComputedValue", R"(Total: <SrExcel formula="=1234.5*2" mask="#,##0"/>.)", "Total: 2,469."},
    {"ExcelWithEmptyMaskUsesTheGeneralForm", R"(<SrExcel formula="=7/4" mask=""/>)", "1.75"},
    {"ExcelReadsAFormulaHoldingAGreaterSign", R"~(<SrExcel formula="=IF(3>2,5,6)" mask="0.0"/>)~", "5.0"},
    {"IdenticalMacrosAreReplacedTogether",
     R"(<SrSetting setting="OutlineType"/>+<SrSetting setting="OutlineType"/>)",
     "main+main"},
    {"PairedMacroKeepsItsExtentBeforeALaterSelfClosingMacro",
     R"(<SrIf setting="OutlineType" value="main">full</SrIf> <b/> <SrSetting setting="StartingMonth"/>)",
     "full <b/> 1"},
    {"AttributeNameInsideAnotherValueIsFoundThere",
     R"(<SrIf value="True" title="setting=x" setting="Startup">yes</SrIf>|)",
     "|"},
    {"LowerCaseTagIsPlainText", R"(<srSetting setting="StartingYear"/>)", R"(<srSetting setting="StartingYear"/>)"},
    {"UnknownMacroStopsTheRest",
     R"(<SrColour setting="x"/> <SrSetting setting="StartingYear"/>)",
     R"(<SrColour setting="x"/> <SrSetting setting="StartingYear"/>)"},
    {"IfWithoutAttributesStopsTheRest",
     R"(<SrIf>x</SrIf> <SrSetting setting="StartingYear"/>)",
     R"(<SrIf>x</SrIf> <SrSetting setting="StartingYear"/>)"},
    {"MissingQuoteStopsTheRest",
     R"(<SrSetting setting=StartingYear/> <SrSetting setting="OutlineType"/>)",
     R"(<SrSetting setting=StartingYear/> <SrSetting setting="OutlineType"/>)"},
    {"MacroWithoutAnEndStops", R"(a <SrSetting setting="StartingYear">)", R"(a <SrSetting setting="StartingYear">)"},
    {"InnerClosingTagEndsANestedPairedMacro",
     R"(<SrIf setting="Startup" value="True">a<SrIf setting="Startup" value="True">b</SrIf>c</SrIf>)",
     "abc"},
    {"SelfClosingTagInsidePairedContentStops",
     R"(<SrIf setting="Startup" value="True">a<br/>b</SrIf>)",
     R"(<SrIf setting="Startup" value="True">a<br/>b</SrIf>)"},
    {"LineEndsBecomeCrLfAndTabsGo",
     "one\ntwo\r\nthree\rfour\tend",
     "one\r\ntwo\r\nthree\r\nfour"
     "end"},
    {"InsertedValuesAreEscaped",
     R"(<SrSetting setting="CompanyName"/>)",
     "Smith &amp; Sons &lt;SrExcel formula=&quot;=1&quot; mask=&quot;&quot;/&gt;"},
};

class Macros : public SetupTest, public ::testing::WithParamInterface<MacroCase>
{
};

// CompanyName is set to text that itself looks like a macro. Its markup characters must be escaped
// on insertion, so that a value typed by the user is shown and not run as a formula.
TEST_P(Macros, FillCdataTexts)
{
    const MacroCase& c = GetParam();
    set(QStringLiteral("CompanyName"), QStringLiteral(R"(Smith & Sons <SrExcel formula="=1" mask=""/>)"));
    XmlDocument resources;
    ASSERT_TRUE(resources.loadXML(QStringLiteral("<r><resource id=\"page\"/></r>")));
    XmlNode page = resources.documentElement().firstChild();
    // The section is built through the DOM because parsing would turn each carriage return into a
    // line feed before Evaluate saw it, leaving the line-end row nothing to test.
    page.appendChild(resources.createCDATASection(QString::fromUtf8(c.text)));
    SuperResources().Evaluate(page);
    // The child is fetched again after the call, and its raw value is compared. Entities are not
    // decoded inside CDATA, so the "&amp;" in the expected text is literal.
    EXPECT_EQ(page.firstChild().nodeValue(), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, Macros, ::testing::ValuesIn(kMacroCases), testsupport::CaseName{});

// The same macro stands in an attribute, in escaped element text, in CDATA under the page and in
// CDATA of the page's sibling. Only the third may change. Unlike the setting filter, macro filling
// stops at the node passed in.
TEST_F(SetupTest, MacrosOutsideCdataAndOutsideTheNodeStayAsWritten)
{
    XmlDocument resources;
    ASSERT_TRUE(resources.loadXML(
        QStringLiteral(R"(<r><resource id="page" title="&lt;SrSetting setting=&quot;StartingYear&quot;/&gt;">)"
                       R"(<resource id="text">&lt;SrSetting setting="StartingYear"/&gt;</resource>)"
                       R"(<resource id="html"><![CDATA[<SrSetting setting="StartingYear"/>]]></resource></resource>)"
                       R"(<resource id="next"><![CDATA[<SrSetting setting="StartingYear"/>]]></resource></r>)")));
    XmlNode page = resources.documentElement().firstChild();
    SuperResources().Evaluate(page);
    // Parsing has already decoded the entities, so the attribute holds a complete macro and still
    // must not be filled.
    EXPECT_EQ(page.attribute(QStringLiteral("title")), QStringLiteral(R"(<SrSetting setting="StartingYear"/>)"));
    EXPECT_EQ(page.findChildById(QStringLiteral("text")).text(),
              QStringLiteral(R"(<SrSetting setting="StartingYear"/>)"));
    EXPECT_EQ(page.findChildById(QStringLiteral("html")).text(), QStringLiteral("2027"));
    EXPECT_EQ(resources.documentElement().lastChild().text(), QStringLiteral(R"(<SrSetting setting="StartingYear"/>)"));
}

TEST_F(SetupTest, NullNodeChangesNothingButStillNeedsTheDocument)
{
    XmlNode none;
    SuperResources().Evaluate(none);
    EXPECT_TRUE(none.isNull());
    Wxn8_SettingRZK::SettingSteps::release();
    // A null node does not get round the need for a plan document: with none in the context the
    // call throws.
    EXPECT_THROW(SuperResources().Evaluate(none), com::ComError);
    // The fixture's own pointer kept the document alive after the release, so it can be put back
    // for the destructor to release as it does after the other tests.
    Wxn8_SettingRZK::SettingSteps::setPSettingStepsDocument(document);
}

} // namespace
