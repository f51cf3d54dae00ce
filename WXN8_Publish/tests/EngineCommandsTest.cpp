/*
 * Checks the commands that reach the engine by name through Execute, and how it loads and hands
 * out table styles. Most commands are table-driven: each case runs its commands on a new engine
 * and then inspects the job state or the printer. The other tests cover the page break before a
 * table block, the exact text of a style, the reloading of resources and the answer when no
 * printer is installed.
 */
#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/VSPrintExport.h"

#include "testsupport/PrintQt.h"

#include "common/tablestyles/TableStyleItem.h"
#include "common/tablestyles/colTableStyles.h"

#include "platform/print/PrintControl.h"

#include <QtCore/QVariantMap>

#include <functional>

#include <gtest/gtest.h>

using namespace publishtest;
using WXN8_Publish::VSPrintExport;

namespace {

struct Command
{
    const char* key;
    QVariant value;
};

// One row of the table: the commands run in the order given, then check looks at the engine. The
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct CommandCase
{
    const char* name;
    std::vector<Command> commands;
    std::function<void(const VSPrintExport&)> check;
};

// The list is built at the first call, so it is ready when the tests are registered, whatever the
// order of static objects. The keys are written in mixed case on purpose, as their case must not
// matter. A first page number n is stored as the offset n - 1: 1 gives 0 and 3 gives 2.
const std::vector<CommandCase>& commandCases()
{
    static const std::vector<CommandCase> cases = {
        {"copiesInCapitals", {{"SETCOPIES", 3}}, [](const VSPrintExport& e) { EXPECT_EQ(e.printer().copies(), 3); }},
        {"firstPageOne",
         {{"setfirstpagenumber", 1}},
         [](const VSPrintExport& e) { EXPECT_EQ(e.state().FirstPageOffset, 0); }},
        {"firstPageThree",
         {{"setFirstPageNumber", 3}},
         [](const VSPrintExport& e) { EXPECT_EQ(e.state().FirstPageOffset, 2); }},
        {"rangeEndZeroIsOpen",
         {{"setprintrangeto", 0}},
         [](const VSPrintExport& e) { EXPECT_EQ(e.state().PrintRangeTo, -1); }},
        {"rangeEndFive",
         {{"setprintrangeto", 5}, {"setprintrangefrom", 2}},
         [](const VSPrintExport& e) {
             // An end above zero is stored as it is, while the case before shows 0 turned into -1,
             // the mark for a range without an end.
             EXPECT_EQ(e.state().PrintRangeTo, 5);
             EXPECT_EQ(e.state().PrintRangeFrom, 2);
         }},
        {"useRange",
         {{"setuseprintrange", true}},
         [](const VSPrintExport& e) {
             // Asking for a range also switches on RangeBuild; no separate command is needed.
             EXPECT_TRUE(e.state().UsePrintRange);
             EXPECT_TRUE(e.state().RangeBuild);
         }},
        {"prepassAndPrint",
         {{"prepassandprint", true}},
         [](const VSPrintExport& e) {
             EXPECT_TRUE(e.state().RangeBuild);
             EXPECT_TRUE(e.state().PrintAfterRangeBuild);
         }},
        {"contentsOnlyKeepsTheRangeOn",
         {{"tableofcontentsonly", true}, {"setuseprintrange", false}},
         [](const VSPrintExport& e) {
             // The order matters here: the contents-only command comes first, and the later
             // attempt to switch the range off must have no effect. Both ends stay open at -1.
             EXPECT_TRUE(e.state().TOCOnly);
             EXPECT_TRUE(e.state().UsePrintRange);
             EXPECT_TRUE(e.state().RangeBuild);
             EXPECT_EQ(e.state().PrintRangeFrom, -1);
             EXPECT_EQ(e.state().PrintRangeTo, -1);
         }},
        {"appendixOn",
         {{"printappendixflag", true}},
         [](const VSPrintExport& e) {
             // The flag reaches beyond the state and replaces the header and footer on the printer
             // itself.
             EXPECT_TRUE(e.state().AppendixMode);
             EXPECT_EQ(e.printer().header(), QStringLiteral("|Appendix|"));
             EXPECT_EQ(e.printer().footer(), QStringLiteral("Appendix||Page %d"));
             EXPECT_EQ(e.printer().headerFont()->Size, 9);
         }},
        {"indentAndMargin",
         {{"indentleft", 720}, {"MarginRight", 1000}},
         [](const VSPrintExport& e) {
             EXPECT_EQ(e.printer().indentLeft(), 720);
             EXPECT_EQ(e.printer().marginRight(), 1000);
         }},
        {"unknownKeyDoesNothing",
         {{"noSuchCommand", 1}},
         [](const VSPrintExport& e) {
             // An unknown key raises no error; two values that other cases change are checked to
             // be still at their defaults.
             EXPECT_FALSE(e.state().AppendixMode);
             EXPECT_EQ(e.printer().copies(), 1);
         }},
    };
    return cases;
}

class EngineCommands : public testing::TestWithParam<CommandCase>
{
};

} // namespace

TEST_P(EngineCommands, SetTheJobState)
{
    VSPrintExport engine;
    engine.setDocPrintSettings(bodySettings());
    engine.setDocTablePrintSettings(tableSettings());
    // Commands that just set something answer an invalid QVariant, unlike the style commands
    // tested further down, which return text or a map.
    for (const Command& command : GetParam().commands)
        EXPECT_FALSE(engine.Execute(QString::fromLatin1(command.key), command.value).isValid());
    GetParam().check(engine);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         EngineCommands,
                         testing::ValuesIn(commandCases()),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(EngineCommands, TableBlockMovesToAFreshPageOnlyWhenItFitsThere)
{
    VSPrintExport engine;
    auto table = tableSettings();
    table->DefaultFont = font(QStringLiteral("Arial"), 12);
    engine.setDocTablePrintSettings(table);
    startKept(engine);
    engine.setDocTablePrintSettings(table);
    // textHeight measures in the current font, so the table's font has to be set before the line
    // height is taken.
    engine.setFont(table->DefaultFont);
    const qint32 line = engine.printer().textHeight(QStringLiteral("ABCDEF"));
    ASSERT_EQ(line, lineHeightOf(QStringLiteral("Arial"), 12));

    // Text ends at 15840 - 1440 = 14400 on a letter page. Ten lines that start here end exactly on
    // that edge and stay; one twip lower, as in the next step, they no longer fit and move.
    engine.setCurrentY(14400 - 10 * line);
    engine.Execute(QStringLiteral("checkfortablepagebreak"), 10);
    EXPECT_EQ(engine.PageCount(), 1);
    engine.setCurrentY(14400 - 10 * line + 1);
    engine.Execute(QStringLiteral("checkfortablepagebreak"), 10);
    EXPECT_EQ(engine.PageCount(), 2);
    // The new page starts 200 twips below its top margin of 1440.
    EXPECT_EQ(engine.CurrentY().toInt(), 1640);
    // A page offers 14400 - 1440 = 12960 twips, while 100 lines of 12-point type need at least 100
    // × 240 = 24000. A new page would not help, so no break is made.
    engine.setCurrentY(14000);
    engine.Execute(QStringLiteral("checkfortablepagebreak"), 100); // taller than a page: it starts where it is
    EXPECT_EQ(engine.PageCount(), 2);
}

TEST(EngineCommands, StyleTextIsHandedOutLineForLine)
{
    // The same lines serve as input and as expected output, so the tabs, the order of the
    // attributes and the spelling of the values all count.
    const QStringList lines = {
        "\t<tableStyleItem id=\"100\">",
        "\t\t<description><![CDATA[Banded rows]]></description>",
        "\t\t<tableStyleFormat>",
        "\t\t\t<border color=\"0\" left=\"-1\" right=\"-1\" top=\"-1\" bottom=\"-1\" />",
        "\t\t\t<color crforeground=\"0\" crbackground=\"16777215\"/>",
        "\t\t\t<fontFormat bold=\"True\" italic=\"False\"/>",
        "\t\t\t<alternateRows>",
        "\t\t\t\t<tableStyleFormat>",
        "\t\t\t\t\t<border color=\"0\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\" />",
        "\t\t\t\t\t<color crforeground=\"0\" crbackground=\"12632256\"/>",
        "\t\t\t\t</tableStyleFormat>",
        "\t\t\t\t<tableStyleFormat>",
        "\t\t\t\t\t<border color=\"0\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\" />",
        "\t\t\t\t\t<color crforeground=\"0\" crbackground=\"16777215\"/>",
        "\t\t\t\t</tableStyleFormat>",
        "\t\t\t</alternateRows>",
        "\t\t\t<firstRow>",
        "\t\t\t\t<tableStyleFormat>",
        "\t\t\t\t\t<border color=\"0\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\" />",
        "\t\t\t\t\t<color crforeground=\"16777215\" crbackground=\"0\"/>",
        "\t\t\t\t</tableStyleFormat>",
        "\t\t\t</firstRow>",
        "\t\t</tableStyleFormat>",
        "\t</tableStyleItem>",
    };
    // The lines go in without line breaks and are expected back joined by CR LF, so the breaks and
    // the layout must come from the writer and cannot be left over from the input.
    const QString resource = "<resource><group type='otherResources'><entry id='tablestyles'><tableStyles>" +
                             lines.join(QString()) + "</tableStyles></entry></group></resource>";
    VSPrintExport engine;
    engine.DeserializeResources(resource);
    ASSERT_TRUE(engine.TableStyles());
    EXPECT_EQ(engine.Execute(QStringLiteral("serializetablestyleitem"), QVariantList{QStringLiteral("100")}).toString(),
              lines.join(QStringLiteral("\r\n")));
}

TEST(EngineCommands, ShippedStylesAreHandedOutByTheirIds)
{
    VSPrintExport engine;
    // The engine is new and nothing was loaded by the test, so these are the styles it brings
    // along. The map sorts its keys as text, which makes the comparison of the list stable.
    const QVariantMap styles = engine.Execute(QStringLiteral("getcolserializedtablestyleitems")).toMap();
    EXPECT_EQ(styles.keys(), (QStringList{"100", "200", "300", "400", "500", "600"}));
    for (auto it = styles.cbegin(); it != styles.cend(); ++it) {
        // A new item for each style keeps values of the one before from hiding a field that was
        // not read.
        common::TableStyleItem read;
        read.Deserialize(it.value());
        EXPECT_EQ(read.ID, it.key());
        EXPECT_FALSE(read.Description.isEmpty()) << it.key().toStdString();
    }
}

TEST(EngineCommands, ResourcesLoadOncePerLocaleAndAMissingFileKeepsTheStyles)
{
    VSPrintExport engine;
    // 900 is not among the ids of the shipped styles, so finding it later shows that this loaded
    // set is still in use.
    engine.DeserializeResources(QStringLiteral("<resource><g type='otherResources'><e id='tablestyles'><tableStyles>"
                                               "<tableStyleItem id='900'/></tableStyles></e></g></resource>"));
    ASSERT_TRUE(engine.TableStyles()->ItemExists(QStringLiteral("900")));
    engine.setLocaleID(QStringLiteral("EN-US"));
    EXPECT_TRUE(engine.TableStyles()->ItemExists(QStringLiteral("900"))); // same locale: nothing read again
    // No resources exist for this locale: the name is taken over all the same, and the styles stay
    // as they were.
    engine.setLocaleID(QStringLiteral("xx-yy"));
    EXPECT_EQ(engine.LocaleID(), QStringLiteral("xx-yy"));
    EXPECT_TRUE(engine.TableStyles()->ItemExists(QStringLiteral("900")));
    // Resources without any entry empty the general collection but leave the table styles alone,
    // so the two are not replaced together.
    engine.DeserializeResources(QStringLiteral("<resource/>"));
    EXPECT_EQ(engine.OtherResources()->count(), 0);
    EXPECT_TRUE(engine.TableStyles()->ItemExists(QStringLiteral("900")));
}

TEST(EngineCommands, WithoutAPrinterTheSetUpSaysSoInsteadOfOpening)
{
    VSPrintExport engine;
    // With a printer present the set-up would open and wait for a user, so the test is left out on
    // such machines.
    if (engine.printer().deviceCount() > 0)
        GTEST_SKIP() << "this machine has printers";
    Messages messages;
    EXPECT_TRUE(engine.GetPrinterDevices().isEmpty());
    EXPECT_FALSE(engine.ShowPrinterSetup());
    // One message in total: listing the devices stays silent and just the set-up reports. The
    // assertion also protects the call to first() below.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().contains(QStringLiteral("No printer is set up")));
}
