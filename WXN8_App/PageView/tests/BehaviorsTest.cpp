/*
 * Runs page behaviours given as small XML snippets through the page dispatcher and checks the
 * nodes and HTML that come back. A test first puts the settings it needs into the actions fixture,
 * then runs the snippet and looks at the returned node: a null node means no page, and error
 * reports collect in the hooks' message list. Tables of cases drive the golden pages, the
 * addresses and the year lists, while single tests cover the edge cases. The clock and the default
 * locale are fixed where month names, number formats or the current year could alter a page.
 */
#include "WXN8_App/PageView/tests/PageFixture.h"

#include "platform/com/FakeClock.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QLocale>

namespace WXN8_App::PageView::tests {
namespace {

using Settings = QList<QPair<QString, QVariant>>;

// One behaviour with the settings it reads. The name also picks the golden page to compare with,
// so renaming a row means renaming its golden page.
struct GoldenCase
{
    const char* name;
    const char* behavior;
    // Stored before the behaviour runs, each with its own type: months, years and periods as
    // qint16, the rate as a fraction (0.25) and yes/no settings as bool.
    Settings settings;
};

// The pages of the behaviours, compared line by line with pages checked by eye.
const GoldenCase kGolden[] = {
    {"display",
     "<html type=\"display\"><text><![CDATA[<p class=\"header\">Set up</p>]]></text>"
     "<action><initialize type=\"showitem\" id=\"a\"/><company type=\"showitem\" id=\"setup_company\"/></action>"
     "<moreinfo type=\"help\" id=\"1024\"/></html>",
     {}},
    {"multiple",
     "<html type=\"multiple\"><behavior><html type=\"display\"><text>one</text></html><tools><tool/></tools>"
     "</behavior><images><image id=\"a\"/></images><behavior><html type=\"display\"><text>two</text></html>"
     "</behavior><behavior><html>three</html></behavior></html>",
     {}},
    {"inputtext",
     "<html type=\"inputtext\"><text>Enter the figures.</text><moreinfo type=\"help\" id=\"5\"/>"
     "<userinput id=\"CompanyName\"><label>Company name</label></userinput>"
     "<userinput id=\"Rate\" percentage=\"-1\" datatype=\"5\"><label>Tax rate</label><suffix>%</suffix></userinput>"
     "<userinput id=\"Visitor\" datasource=\"session\"/>"
     "<userinput id=\"B4\" datasource=\"othersetting\" currency=\"-1\"><label>Loan</label></userinput>"
     "<aftertext>Done.</aftertext></html>",
     {{"CompanyName", QStringLiteral("Harbour Street Bakery")}, {"Rate", 0.25}}},
    {"inputmonthyear",
     "<html type=\"inputmonthyear\"><text>When does the plan start?</text>"
     "<userinput id=\"StartMonth\" type=\"months\"><label>Month</label></userinput>"
     "<userinput id=\"StartYear\" type=\"years\"><label>Year</label></userinput>"
     "<aftertext>Twelve months, then years.</aftertext></html>",
     {{"StartMonth", qint16(3)}, {"StartYear", qint16(2026)}}},
    {"inputdropdown",
     "<html type=\"inputdropdown\"><text>How often?</text><userinput id=\"Periods\"><label>Periods</label>"
     "<options><option id=\"1\">Monthly</option><option id=\"2\">Quarterly</option></options>"
     "<suffix>per year</suffix></userinput></html>",
     {{"Periods", qint16(2)}}},
    {"inputradio",
     "<html type=\"inputradio\"><text>What do you sell?</text>"
     "<userinput><label>Products</label><setting type=\"updatesetting\" id=\"SellsProducts\" datatype=\"11\" "
     "value=\"True\"/><setting type=\"updatesetting\" id=\"SellsServices\" datatype=\"11\" value=\"False\"/>"
     "</userinput><userinput><label>Services</label><setting type=\"updatesetting\" id=\"SellsProducts\" "
     "datatype=\"11\" value=\"False\"/></userinput><userinput checked=\"-1\"><label>Not sure</label></userinput>"
     "<moreinfo type=\"help\" id=\"7\"/></html>",
     {{"SellsProducts", true}, {"SellsServices", false}}},
};

class BehaviorPages : public ::testing::TestWithParam<GoldenCase>
{
protected:
    // The default locale belongs to the whole process and is not put back afterwards, so the
    // constructor sets it again for each test instead of relying on what ran earlier.
    BehaviorPages() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Declared before actions, so the fixed date is in place while actions is built and until it
    // is destroyed.
    com::FakeClock clock{2026, 12, 14};
    PageActions actions;
};

TEST_P(BehaviorPages, WriteTheirGoldenPageAndXmllintAcceptsIt)
{
    const GoldenCase& c = GetParam();
    // The settings have to be in place before the run, because the inputs on the page are filled
    // from them.
    for (const auto& [name, value] : c.settings)
        actions.settings().set(name, value);
    const XmlNode result = actions.run(QString::fromUtf8(c.behavior));
    // Stops on a null result, since the lines below read the node. The collected messages then
    // tell why no page came.
    ASSERT_FALSE(result.isNull()) << actions.hooks.messages.join(u'\n').toStdString();
    // The multiple behaviour returns a behavior element with the page in an html child, while the
    // other rows return the html element itself. Both shapes are reduced to the html element here.
    const XmlNode html = result.nodeName() == u"html" ? result : result.selectSingleNode(QStringLiteral("html"));
    // A returned page alone does not prove that nothing was reported, so the message list is
    // checked separately.
    EXPECT_TRUE(actions.hooks.messages.isEmpty()) << actions.hooks.messages.join(u'\n').toStdString();
    const QString page = html.text();
    EXPECT_EQ(page, golden(QString::fromUtf8(c.name), page));
    // No answer means the markup could not be checked, and the test then rests on the golden
    // comparison. An answer holding an empty list means that no problems were found.
    if (const auto problems = htmlProblems(page)) {
        EXPECT_TRUE(problems->isEmpty()) << problems->join(u'\n').toStdString();
    }
}

using testsupport::PrintTo;
// The last argument makes the instance names. gtest wants these unique and built from letters,
// digits and underscores, so a new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Behaviors, BehaviorPages, ::testing::ValuesIn(kGolden), testsupport::CaseName{});

// Shared by the single tests below and, as a base class, by the year list cases.
class Behaviors : public ::testing::Test
{
protected:
    Behaviors() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Turns a null result into a marker text, so that a missing page differs from an empty one and
    // shows up readably in a failure.
    QString page(const QString& xml)
    {
        const XmlNode result = actions.run(xml);
        return result.isNull() ? QStringLiteral("(nothing)") : result.text();
    }
    com::FakeClock clock{2026, 12, 14};
    PageActions actions;
};

// An empty display is still a page: the result is an html element with no text, not a null node.
// The type attribute, which chose the behaviour, is not carried over to it.
TEST_F(Behaviors, DisplayWithoutChildrenGivesAnEmptyHtmlElement)
{
    const XmlNode result = actions.run(QStringLiteral("<html type=\"display\"/>"));
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.nodeName(), QStringLiteral("html"));
    EXPECT_EQ(result.text(), QString());
    EXPECT_FALSE(result.hasAttribute(QStringLiteral("type")));
}

// The source order is html, tools, images, but the result lists tools and images first and the
// gathered html last.
TEST_F(Behaviors, MultipleGathersOtherChildrenBeforeItsPageAndSeparatesOnlyBetweenUnits)
{
    const XmlNode result = actions.run(
        QStringLiteral("<html type=\"multiple\"><behavior><html>a</html><tools/></behavior><images/></html>"));
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.nodeName(), QStringLiteral("behavior"));
    EXPECT_EQ(childList(result),
              QStringList({QStringLiteral("<tools>"), QStringLiteral("<images>"), QStringLiteral("<html>")}));
    // With a single unit there is the line break that ends it and no rule, since the rule stands
    // between two pages.
    EXPECT_EQ(result.selectSingleNode(QStringLiteral("html")).text(), QStringLiteral("a\r\n"));
}

// A unit that shows nothing (a question the plan keeps no cell for is left out) leaves no separator behind.
TEST_F(Behaviors, MultipleSeparatesOnlyThePagesThatShowSomething)
{
    // Four units run here: a, nothing, b, nothing. The empty second unit must not add a second
    // rule between a and b, and the empty fourth must not leave one after b, so exactly one rule
    // is expected.
    const XmlNode result = actions.run(QStringLiteral(
        "<html type=\"multiple\"><behavior><html>a</html></behavior><behavior><html type=\"display\"/></behavior>"
        "<behavior><html>b</html></behavior><behavior><html type=\"display\"/></behavior></html>"));
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.selectSingleNode(QStringLiteral("html")).text(),
              QStringLiteral("a\r\n<hr size=\"3\" COLOR=\"FFCC33\"/>\r\nb\r\n"));
}

TEST_F(Behaviors, MultipleShowsTheSamePageEachTimeTheTemplateElementRuns)
{
    // Parsed once and run twice on purpose. Passing the text to run would start from new XML each
    // time and hide a change made to the source, such as the tools element being moved out of it
    // by the first run.
    const XmlNode source = actions.element(QStringLiteral(
        "<html type=\"multiple\"><behavior><html>a</html><tools/></behavior><behavior><html>b</html></behavior>"
        "</html>"));
    const QString first = actions.dispatcher.DoAction(source).xml();
    EXPECT_EQ(actions.dispatcher.DoAction(source).xml(), first);
}

// One url behaviour and its expected outcome. FILE is filled in at run time, because the fixture's
// full path differs between machines.
struct UrlCase
{
    const char* name;
    const char* behavior;
    const char* answer; // "url:" + address with "FILE" for the fixture's path, "notinstalled", or "nothing"
};

// An install path is looked up among the template's files and keeps its fragment; without a
// fragment the hash is still written, so guide.htm gives FILE#. The word install also matches in
// capitals. A path of another kind, such as web, yields no node.
const UrlCase kUrls[] = {
    {"InstallWithFragment", "<html type=\"url\" path=\"install\">guide.htm#start</html>", "url:FILE#start"},
    {"InstallAloneEndsInALoneHash", "<html type=\"url\" path=\"install\">guide.htm</html>", "url:FILE#"},
    {"InstallInCapitals", "<html type=\"url\" path=\"INSTALL\">guide.htm#x</html>", "url:FILE#x"},
    {"InstallOfAMissingFile", "<html type=\"url\" path=\"install\">missing.htm#x</html>", "notinstalled"},
    {"LocalPath", "<html type=\"url\">FILE#top</html>", "url:FILE#top"},
    {"InternetAddress", "<html type=\"url\" path=\"url\">https://example.com/guide.htm</html>", "notinstalled"},
    {"OtherPath", "<html type=\"url\" path=\"web\">guide.htm</html>", "nothing"},
};

class UrlBehavior : public ::testing::TestWithParam<UrlCase>
{
protected:
    PageActions actions;
};

TEST_P(UrlBehavior, AnswersTheAddressOrTheNotInstalledPage)
{
    const QString file = testsupport::fixture(QStringLiteral("guide.htm"));
    // Registers guide.htm alone, which is what makes missing.htm count as not installed.
    actions.app.templ.files.insert(QStringLiteral("guide.htm"), file);
    const UrlCase& c = GetParam();
    // The path goes into the behaviour and the answer alike. For LocalPath the snippet's FILE#top
    // and the expected url:FILE#top thus name the same file.
    const XmlNode result = actions.run(QString::fromUtf8(c.behavior).replace(QStringLiteral("FILE"), file));
    const QString answer = QString::fromUtf8(c.answer).replace(QStringLiteral("FILE"), file);
    if (answer == u"nothing") {
        EXPECT_TRUE(result.isNull());
    } else if (answer == u"notinstalled") {
        ASSERT_FALSE(result.isNull());
        EXPECT_EQ(result.nodeName(), QStringLiteral("behavior"));
        // The wording is fetched from the dispatcher's own texts, so the test checks the frame
        // around the message and not its phrasing.
        EXPECT_EQ(result.text(),
                  QStringLiteral("<div class=\"header\">\r\n") +
                      actions.dispatcher.texts().misc(QStringLiteral("notinstalled")) +
                      QStringLiteral("\r\n</div>\r\n"));
    } else {
        ASSERT_FALSE(result.isNull());
        EXPECT_EQ(result.nodeName(), QStringLiteral("html"));
        // Here the node's text is an address and not page text, and this attribute marks it as
        // such.
        EXPECT_EQ(result.attribute(QStringLiteral("source")), QStringLiteral("url"));
        // The table's url: prefix keeps addresses apart from the words nothing and notinstalled,
        // so it is put in front of the text before comparing.
        EXPECT_EQ(u"url:" + result.text(), answer);
    }
}

INSTANTIATE_TEST_SUITE_P(Behaviors, UrlBehavior, ::testing::ValuesIn(kUrls), testsupport::CaseName{});

TEST_F(Behaviors, ValuesWithMarkupAreWrittenAsTextAndOpenNoIsland)
{
    // Begins with a quote and a bracket, which would end the value attribute if written as they
    // stand, and goes on with a data island, a script action and an event handler.
    const QString hostile = QStringLiteral("\"><xml id=\"x\"><a type=\"script\">MsgBox 1</a></xml>"
                                           "<img src=\"none\" onerror=\"location='wxn:x'\">&");
    actions.settings().set(QStringLiteral("CompanyName"), hostile);
    actions.app.session.values.insert(QStringLiteral("caption"), hostile);
    // The setting reaches the page by two routes: as the value attribute of the input, and as
    // label text through getsetting. Each route has to escape it.
    const QString html = page(QStringLiteral(
        "<html type=\"inputtext\"><userinput id=\"CompanyName\"><label type=\"getsetting\">CompanyName</label>"
        "</userinput></html>"));
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));
    EXPECT_FALSE(html.contains(QStringLiteral("<xml id=\"x\"")));
    // The word onerror may remain as visible text. What must not appear is the form with a real
    // quote, which would make it an attribute.
    EXPECT_FALSE(html.contains(QStringLiteral("onerror=\"")));
    // The first check covers the attribute and the second the label cell, so escaping lost on one
    // route is not hidden by the other.
    EXPECT_TRUE(html.contains(QStringLiteral("value=\"&quot;&gt;&lt;xml id=&quot;x&quot;&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>\r\n&quot;&gt;&lt;xml")));
    if (const auto problems = htmlProblems(html)) {
        EXPECT_TRUE(problems->isEmpty()) << problems->join(u'\n').toStdString();
    }
}

// A stored start year and the list expected for it; selected is empty when no option should be
// marked.
struct YearCase
{
    const char* name;
    qint16 setting;
    int count;
    int first;
    const char* selected;
};

// The clock says 2026, so the list runs from 2021 to 2036, which is 16 years. A setting of 2018
// lies before that and moves the start: 2018 to 2036 makes 19. A setting of 2040 does not stretch
// the end, so nothing is selected.
const YearCase kYears[] = {
    {"ThisYear", 2026, 16, 2021, "2026"},
    {"EightYearsBack", 2018, 19, 2018, "2018"},
    {"PastTheListSelectsNone", 2040, 16, 2021, ""},
};

// Takes its parameter through WithParamInterface because Behaviors already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class YearList : public Behaviors, public ::testing::WithParamInterface<YearCase>
{
};

TEST_P(YearList, RunsFromFiveYearsBackOrTheSettingsYearToTenAhead)
{
    const YearCase& c = GetParam();
    actions.settings().set(QStringLiteral("StartYear"), c.setting);
    const QString html = page(QStringLiteral("<html type=\"inputmonthyear\"><userinput id=\"StartYear\" "
                                             "type=\"years\"><label>Year</label></userinput></html>"));
    // Group 1 is the year. Group 2 is empty unless the option is marked as selected.
    static const QRegularExpression option(QStringLiteral("<option value=\"(\\d+)\"( selected=\"true\")?"));
    QStringList years;
    QString selected;
    for (auto it = option.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        years.append(m.captured(1));
        // Appends instead of assigning, so two marked options would give a text such as 20262026
        // and fail the comparison.
        if (!m.captured(2).isEmpty())
            selected += m.captured(1);
    }
    // Must stop the test on a mismatch, because first and last need a list that is not empty.
    ASSERT_EQ(years.size(), c.count) << html.toStdString();
    EXPECT_EQ(years.first(), QString::number(c.first));
    EXPECT_EQ(years.last(), QStringLiteral("2036"));
    EXPECT_EQ(selected, QString::fromUtf8(c.selected));
}

INSTANTIATE_TEST_SUITE_P(Behaviors, YearList, ::testing::ValuesIn(kYears), testsupport::CaseName{});

TEST_F(Behaviors, MonthsSelectTheSettingsMonthAndZeroSelectsNone)
{
    const QString xml = QStringLiteral("<html type=\"inputmonthyear\"><userinput id=\"M\" type=\"months\">"
                                       "<label>Month</label></userinput></html>");
    actions.settings().set(QStringLiteral("M"), qint16(3));
    const QString march = page(xml);
    EXPECT_TRUE(march.contains(QStringLiteral("<option value=\"3\" selected=\"true\"/>\r\nMarch\r\n")));
    EXPECT_EQ(march.count(QStringLiteral("selected")), 1);
    EXPECT_EQ(march.count(QStringLiteral("<option")), 12);
    // The same XML runs again with month 0, which matches none of the twelve options, so no month
    // is marked.
    actions.settings().set(QStringLiteral("M"), qint16(0));
    EXPECT_EQ(page(xml).count(QStringLiteral("selected")), 0);
}

// A list type other than months or years is no error: the select element is written with nothing
// in it, although the setting has a value.
TEST_F(Behaviors, AnOtherListTypeWritesAnEmptyList)
{
    actions.settings().set(QStringLiteral("M"), qint16(3));
    const QString html = page(QStringLiteral(
        "<html type=\"inputmonthyear\"><userinput id=\"M\" type=\"weeks\"><label>W</label></userinput></html>"));
    EXPECT_FALSE(html.contains(QStringLiteral("<option")));
    EXPECT_TRUE(html.contains(QStringLiteral("\">\r\n</select>")));
}

// Each snippet lacks one thing: the first has its setting but no label, the second a label but no
// setting. Both give a null node and add one message, hence two in all.
TEST_F(Behaviors, AListWithoutLabelOrWithoutItsSettingShowsNoPageAndReportsIt)
{
    actions.settings().set(QStringLiteral("M"), qint16(3));
    EXPECT_TRUE(actions.run(QStringLiteral("<html type=\"inputdropdown\"><userinput id=\"M\"/></html>")).isNull());
    EXPECT_TRUE(actions
                    .run(QStringLiteral("<html type=\"inputmonthyear\"><userinput id=\"Nope\" type=\"months\">"
                                        "<label>x</label></userinput></html>"))
                    .isNull());
    ASSERT_EQ(actions.hooks.messages.size(), 2);
    EXPECT_TRUE(actions.hooks.messages.at(0).startsWith(QStringLiteral("DoAction error: ")));
}

// The stored value decides over the checked mark. IsStartup is true and the first radio would set
// it to False, so it stays unchecked; the second names a setting that is not there and is
// unchecked too.
TEST_F(Behaviors, ARadioWhoseSettingDiffersIsNotCheckedEvenWhenMarkedChecked)
{
    actions.settings().set(QStringLiteral("IsStartup"), true);
    const QString html = page(QStringLiteral(
        "<html type=\"inputradio\"><userinput checked=\"-1\"><setting type=\"updatesetting\" id=\"IsStartup\" "
        "datatype=\"11\" value=\"False\"/></userinput><userinput><setting type=\"updatesetting\" id=\"Missing\" "
        "value=\"1\"/></userinput></html>"));
    EXPECT_FALSE(html.contains(QStringLiteral("checked")));
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"2\" value=\"2\"/>")));
}

} // namespace
} // namespace WXN8_App::PageView::tests
