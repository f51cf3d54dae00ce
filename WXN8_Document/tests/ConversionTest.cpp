/*
 * Checks how a plan of an older major version or release becomes a plan of the running edition,
 * from recognising its keys to the converted settings, outline and messages. Most tests put a plan
 * into a temporary folder, give a Document the sample edition, call OpenPlan and read the plan
 * data afterwards. The LogEntry signal shows how many conversion steps ran and from which key, so
 * a spy on it is made before the open. Plans of the release before are derived from the seed plan,
 * and their cases list only the settings that differ. One test leaves the Document out and
 * compares the conversion style sheets' results with those of xsltproc.
 */
#include "DocumentTestSupport.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Conversion.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "platform/xml/XsltTransform.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtTest/QSignalSpy>

using namespace documenttest;
using WXN8_Document::Document;

namespace {

// One plan file with the two keys it must yield. A file that begins with a slash is used as a full
// path; other names are looked up among the fixtures. The two keys can differ: the bakery sample
// gives sbp8 for its template and sbp88 for its edition.
struct KeyCase
{
    const char* file;
    const char* templateKey;
    const char* editionKey;
};

// googletest finds this through the argument's namespace when it prints a parameter, so a failing
// case shows a label made from the file name instead of the raw bytes of the struct.
void PrintTo(const KeyCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.file);
}

class PlanKeys : public testing::TestWithParam<KeyCase>
{
};

// Both keys are read from the path alone, with no plan open. Whatever the version, the template
// key must then lead FindTemplate to the one running edition: sbp6, sbp7 and sbp8 all end at the
// template whose ID is SBP.
TEST_P(PlanKeys, OlderPlansIdentifyByTheirSettingsAndMajorVersion)
{
    Document document;
    document.setTemplate(sampleEdition());
    const QString path = QString::fromUtf8(GetParam().file).startsWith(u'/')
                             ? QString::fromUtf8(GetParam().file)
                             : testsupport::fixture(QString::fromUtf8(GetParam().file));
    EXPECT_EQ(document.GetTemplateID(path), QString::fromUtf8(GetParam().templateKey));
    EXPECT_EQ(document.GetEditionID(path), QString::fromUtf8(GetParam().editionKey));
    const auto found = document.FindTemplate(document.GetTemplateID(path), document.Template(), true);
    // Ends the test on null, because the next line reads through the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ID(), QStringLiteral("SBP"));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Conversion,
                         PlanKeys,
                         testing::Values(KeyCase{"Mill6.sbp", "sbp6", "sbp6"},
                                         KeyCase{"Quay7.sbp", "sbp7", "sbp7"},
                                         KeyCase{WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/"
                                                                 "HarbourStreetBakery.sbp",
                                                 "sbp8",
                                                 "sbp88"}),
                         testsupport::NameFrom<&KeyCase::file>{});

// A key that matches nothing, a bare prefix of a known key and an empty key all give null. Letter
// case does not count: SBP7 finds the edition although the plans themselves give sbp7. The last
// check compares pointers, so the result has to be the very edition passed in.
TEST(Conversion, TemplateKeysAreComparedWholeNotByPrefix)
{
    Document document;
    auto edition = sampleEdition();
    EXPECT_EQ(document.FindTemplate(QStringLiteral("sbp"), edition, true), nullptr);
    EXPECT_EQ(document.FindTemplate(QStringLiteral("s"), edition, true), nullptr);
    EXPECT_EQ(document.FindTemplate(QString(), edition, true), nullptr);
    EXPECT_EQ(document.FindTemplate(QStringLiteral("SBP7"), edition, true), edition);
}

// A plan kept in a word-processor file gets the running template's key for both questions. Its
// edition is therefore sbp8 here, where the bakery sample, which carries its own, gives sbp88.
TEST(Conversion, APlanKeptInADocumentIsKnownByTheRunningTemplate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.docx"));
    {
        WXN8_PlanData::PlanData plan;
        auto kept = std::make_shared<platform::wordproc::WordDocument>();
        // The document is handed over before the topic is added and saved, and the same shared
        // object is what DocxWriter writes to the path afterwards.
        plan.setDocument(QVariant::fromValue(kept));
        auto topic = plan.Data()->Topics()->Add(QStringLiteral("0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A"));
        topic->setTitle(QStringLiteral("Goals"));
        plan.Data()->Topics()->Save(topic);
        ASSERT_TRUE(platform::wordproc::DocxWriter::save(*kept, path));
    }
    // Such a plan has neither a plan element nor other settings: it is no empty plan file.
    Document document;
    document.setTemplate(sampleEdition());
    EXPECT_EQ(document.GetTemplateID(path), QStringLiteral("sbp8"));
    EXPECT_EQ(document.GetEditionID(path), QStringLiteral("sbp8"));
}

// Follows one plan through two conversions in a single OpenPlan: 6 to 7, then 7 to 8. The result
// is held as a new plan: it has a 32-character PlanID and an empty MasterDatabase, so a later save
// has no path to fall back on and the user's version-6 file stays as it was.
TEST(Conversion, AVersion6PlanPassesTwoCyclesIntoTheSeedPlanWithANewIdAndNoFileOfItsOwn)
{
    QTemporaryDir dir;
    const QString path = copyInto(dir, testsupport::fixture(QStringLiteral("Mill6.sbp")), QStringLiteral("Mill6.sbp"));
    // Both digests are taken before the open and compared after it. The conversion works from the
    // user's file and the installed seed workbook, and must leave the bytes of both alone.
    const QByteArray userFile = digest(path);
    const QByteArray installedBook = digest(kSeedWorkbook);
    Document document;
    document.setTemplate(sampleEdition());
    // The spy has to exist before OpenPlan, since it records only the signals sent after its
    // creation.
    QSignalSpy log(&document, &Document::LogEntry);
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    QStringList lines;
    for (const auto& entry : log)
        lines << entry.first().toString();
    // Each cycle logs the version it starts from, so the order of the lines is the order of the
    // steps: SBP6 yields a version-7 plan, which SBP7 then takes to version 8.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Convert\tSBP6"), QStringLiteral("Convert\tSBP7")}));
    const auto data = document.Plandata()->Data();
    EXPECT_EQ(data->PlanSettings()->Item(QStringLiteral("CompanyName"))->Value().toString(),
              QStringLiteral("Old Mill Cafe Ltd"))
        << "the style sheet renamed the setting";
    EXPECT_TRUE(data->PlanSettings()->Exists(QStringLiteral("StartingYear"))) << "poured into the version-8 seed plan";
    const auto planID = data->OtherSettings()->Item(WXN8_PlanData::prefPlan, QStringLiteral("PlanID"));
    // Guards the read of the value on the next line; a plan without the setting ends the test here
    // instead of crashing it.
    ASSERT_NE(planID, nullptr);
    EXPECT_EQ(planID->Value().toString().size(), 32);
    EXPECT_TRUE(document.MasterDatabase().isEmpty()) << "a plan of an older major version has no file of its own yet";
    EXPECT_EQ(document.Plandata()->MajorVersion(), 8);
    EXPECT_EQ(digest(path), userFile);
    EXPECT_EQ(digest(kSeedWorkbook), installedBook) << "the installed workbook is never written";
    document.ClosePlan();
}

// One major version back means one cycle and one log entry. The test also follows the working
// workbook: it exists while the plan is open and is gone once ClosePlan has run.
TEST(Conversion, AVersion7PlanConvertsOnceThroughTheWorkbookAndTheSeedPlan)
{
    QTemporaryDir dir;
    const QString path = copyInto(dir, testsupport::fixture(QStringLiteral("Quay7.sbp")), QStringLiteral("Quay7.sbp"));
    Document document;
    document.setTemplate(sampleEdition());
    QSignalSpy log(&document, &Document::LogEntry);
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    EXPECT_EQ(log.count(), 1);
    EXPECT_EQ(document.Plandata()->Data()->PlanSettings()->Item(QStringLiteral("PlanTitle"))->Value().toString(),
              QStringLiteral("Quay Books"));
    EXPECT_TRUE(QFile::exists(document.DatabaseFile()));
    // The path is copied while the plan is still open, so that the last check asks about the same
    // file after ClosePlan.
    const QString working = document.DatabaseFile();
    document.ClosePlan();
    EXPECT_FALSE(QFile::exists(working));
}

// The message after a version-7 plan (key sbp7) became a plan of the running edition (sbp8).
struct MessageCase
{
    // The name becomes the test's name in the instantiation below, so it has to be unique in the
    // table and made of letters, digits or underscores.
    const char* name;
    // Passed to OpenPlan as its second argument; with the template's own prompts it decides
    // between the two texts below.
    bool sample;
    bool customPrompts;
    // Set on the template's SBP7 entry. It is used for an ordinary plan, and only if customPrompts
    // is on.
    const char* prompt;
    // The counterpart of prompt for a plan opened as a sample.
    const char* promptExtended;
    const char* shown; // the message id, empty for none
    // True if the message carries a title; otherwise its title must be empty.
    bool productTitle;
};

// Without custom prompts the message depends on the sample flag alone. With them the entry's own
// ids are used, prompt for a plan and promptExtended for a sample. In the last case prompt is
// empty, and no message appears: the extended one does not step in for it.
const MessageCase kMessageCases[] = {
    {"AnOlderVersionOfThisEdition", false, false, "", "", "prompt_conversion_version", true},
    {"ASamplePlanOfAnotherKey", true, false, "", "", "prompt_opensample_converted", false},
    {"TheTemplatesOwnPrompt", false, true, "prompt_conversion_edition", "prompt_opensample", "prompt_conversion_edition",
     false},
    {"TheTemplatesOwnSamplePrompt", true, true, "prompt_conversion_edition", "prompt_opensample", "prompt_opensample",
     false},
    {"NoPromptNamed", false, true, "", "prompt_opensample", "", false},
};

// Runs one version-7 plan through the same conversion with different prompt settings, so that only
// the message can vary between the cases.
class ConversionMessage : public testing::TestWithParam<MessageCase>
{
};

TEST_P(ConversionMessage, TellsWhatBecameOfThePlan)
{
    const MessageCase& c = GetParam();
    QStringList shown;
    QStringList titles;
    // The hook stands in for the message box: it notes the id and title and answers Ok, so the
    // open goes on without a user. It holds the two lists by reference.
    WXN8_Document::DocumentHooks::current().message = [&](const WXN8_Document::MessageRequest& request) {
        shown << request.id;
        titles << request.title;
        return WXN8_Document::MessageAnswer::Ok;
    };
    QTemporaryDir dir;
    const QString path = copyInto(dir, testsupport::fixture(QStringLiteral("Quay7.sbp")), QStringLiteral("Quay7.sbp"));
    auto edition = sampleEdition();
    edition->setCustomConversionPrompts(c.customPrompts);
    // The entry is looked up by the key of the plan being converted, not by that of the running
    // edition, so the prompts can differ for each version a template supports. It is changed
    // before setTemplate and OpenPlan read it.
    auto entry = edition->SupportingTemplates().item(QStringLiteral("SBP7"));
    entry->setPrompt(QString::fromLatin1(c.prompt));
    entry->setPrompt_Extended(QString::fromLatin1(c.promptExtended));
    Document document;
    document.setTemplate(edition);
    // The third argument is false here, where the message is what the test looks for; the
    // conversion tests above pass true.
    ASSERT_TRUE(document.OpenPlan(path, c.sample, false));
    // Taken down right after the open, so that nothing ClosePlan may say is counted and the hook
    // does not outlive the lists it refers to.
    WXN8_Document::DocumentHooks::reset();
    // An empty id stands for no message, so it turns into an empty list. A list holding one empty
    // string would never equal what the hook collected.
    const QStringList expected = QString::fromLatin1(c.shown).isEmpty() ? QStringList()
                                                                         : QStringList{QString::fromLatin1(c.shown)};
    EXPECT_EQ(shown, expected);
    if (!titles.isEmpty()) {
        EXPECT_EQ(titles.first().isEmpty(), !c.productTitle) << titles.first().toStdString();
    }
    document.ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversionMessage, testing::ValuesIn(kMessageCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The start-up answer of a plan saved by the release before, which asked it on two pages under two names.
struct StartupAnswerCase
{
    const char* name;
    const char* settings; // id=value pairs written over the seed's settings; "-id" removes one
    // The expected answer and its mark, written as True or False like the text the test makes from
    // the converted settings.
    const char* startup;
    const char* startupModified;
};

// The rule the cases pin down: Startup stays if it is marked as modified, else IsStartup and its
// mark take its place. In the first case Startup=True is unmarked, so IsStartup=False wins
// although it is unmarked too. In the second the mark keeps True. Without IsStartup nothing is
// moved, and without Startup the old pair supplies both values.
const StartupAnswerCase kStartupAnswerCases[] = {
    {"TheWorkspaceAnswerCountsWhenPlanSetupsWasNeverGiven",
     "IsStartup=False;IsStartup_IsModified=False;Startup=True;Startup_IsModified=False",
     "False",
     "False"},
    {"PlanSetupsAnswerWinsOverTheWorkspaces",
     "IsStartup=False;IsStartup_IsModified=False;Startup=True;Startup_IsModified=True",
     "True",
     "True"},
    {"APlanWithoutTheWorkspaceAnswerKeepsItsOwn", "Startup=False;Startup_IsModified=True", "False", "True"},
    {"AWorkspaceAnswerAloneBecomesTheAnswer",
     "IsStartup=False;IsStartup_IsModified=True;-Startup;-Startup_IsReady;-Startup_IsModified",
     "False",
     "True"},
};

// Each case is a plan of release 8.00.000, whose conversion stays within the running edition and
// only moves it on to 8.00.001.
class StartupAnswerOfAnOlderPlan : public testing::TestWithParam<StartupAnswerCase>
{
};

/** The seed plan saved as release 8.00.000, with the settings given. */
void writeReleaseBefore(const QString& path, const QString& settings)
{
    // The assertions in this helper end the helper, not the test that called it. After a failure
    // the caller goes on with whatever file is there, so the first reported failure is the one to
    // read.
    platform::xml::XmlDocument plan;
    ASSERT_TRUE(plan.load(kSeedPlan));
    const platform::xml::XmlNode root = plan.documentElement();
    // The version setting is what makes the open treat the file as the release before; the rest of
    // the seed plan stays as it ships, apart from the settings named by the caller.
    root.selectSingleNode(QStringLiteral("othersettings/planinfo/setting[@id='Version']/value"))
        .setText(QStringLiteral("8.00.000"));
    platform::xml::XmlNode store = root.selectSingleNode(QStringLiteral("plansettings"));
    for (const QString& pair : settings.split(u';')) {
        // Gives the id for both forms. For "Startup=True" it is the part before the sign;
        // "-Startup" has no sign, so the first section is the whole text and only the dash is
        // dropped. An id must not contain a dash of its own.
        const QString id = pair.section(u'=', 0, 0).remove(u'-');
        platform::xml::XmlNode setting =
            store.selectSingleNode(QStringLiteral("setting[@id=$id]"), {{QStringLiteral("id"), id}});
        if (pair.startsWith(u'-')) {
            // Removing a setting that the seed does not have fails the test; otherwise a misspelt
            // id would leave the case checking an unchanged plan.
            ASSERT_FALSE(setting.isNull()) << id.toStdString();
            store.removeChild(setting);
            continue;
        }
        // Old names such as IsStartup may be absent from the seed, so the setting is built with
        // its type and an empty value. The type is 11, which yes/no settings carry. An existing
        // setting keeps its own type, which matters for ProductsServices and its numbers.
        if (setting.isNull()) {
            setting = store.appendChild(plan.createElement(QStringLiteral("setting")));
            setting.setAttribute(QStringLiteral("id"), id);
            setting.appendChild(plan.createElement(QStringLiteral("type"))).setText(QStringLiteral("11"));
            setting.appendChild(plan.createElement(QStringLiteral("value")));
        }
        // Reached by new and existing settings alike. The section runs from the first equals sign
        // to the end, so a value may itself contain one.
        setting.selectSingleNode(QStringLiteral("value")).setText(pair.section(u'=', 1));
    }
    ASSERT_TRUE(plan.save(path));
}

// Besides the values, this checks that the old names are gone. A second conversion or a later
// reader can then not find two answers to the same question.
TEST_P(StartupAnswerOfAnOlderPlan, IsReadOnceUnderTheNameTheOutlineReads)
{
    const StartupAnswerCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Older.sbp"));
    writeReleaseBefore(path, QString::fromLatin1(c.settings));
    // The workbook needs the plan's base name, since that is how the open finds it beside
    // Older.sbp.
    copyInto(dir, kSeedWorkbook, QStringLiteral("Older.xlsx"));
    Document document;
    document.setTemplate(sampleEdition());
    QSignalSpy log(&document, &Document::LogEntry);
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    ASSERT_EQ(log.count(), 1);
    // Within an edition the logged key carries the full release, here 8.00.000, whereas a step
    // between major versions logs just SBP6 or SBP7.
    EXPECT_EQ(log.first().first().toString(), QStringLiteral("Convert\tSBP8.8.00.000"));
    EXPECT_EQ(document.MasterDatabase(), path) << "a plan of this edition keeps its own file";
    const auto settings = document.Plandata()->Data()->PlanSettings();
    // A setting that is absent reads as "(none)", so that a lost setting cannot pass for the
    // answer False.
    const auto value = [&](const QString& id) {
        if (!settings->Exists(id))
            return QStringLiteral("(none)");
        return settings->Item(id)->Value().toBool() ? QStringLiteral("True") : QStringLiteral("False");
    };
    EXPECT_EQ(value(QStringLiteral("Startup")), QString::fromLatin1(c.startup));
    EXPECT_EQ(value(QStringLiteral("Startup_IsModified")), QString::fromLatin1(c.startupModified));
    // Must hold in all the cases, also in the one that removed Startup_IsReady from the file: the
    // conversion has to write it anew.
    EXPECT_EQ(value(QStringLiteral("Startup_IsReady")), QStringLiteral("True"));
    for (const char* gone : {"IsStartup", "IsStartup_IsReady", "IsStartup_IsModified"})
        EXPECT_FALSE(settings->Exists(QString::fromLatin1(gone))) << gone;
    EXPECT_EQ(document.GetPlanVersionFromPlandata(*document.Plandata()), QStringLiteral("8.00.001"));
    document.ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         StartupAnswerOfAnOlderPlan,
                         testing::ValuesIn(kStartupAnswerCases),
                         testsupport::CaseName{});

/** A plan setting's value as the plan file writes it: True or False for a yes/no answer. */
QString settingText(const std::shared_ptr<WXN8_PlanData::IcolPlanSettings>& settings, const QString& id)
{
    // The marker keeps an absent setting apart from one that exists with an empty value, such as
    // "SalesBreakdown3=" in the tables below.
    if (!settings->Exists(id))
        return QStringLiteral("(none)");
    const QVariant value = settings->Item(id)->Value();
    // Needs its own branch because a QVariant turns a bool into lower-case "true" or "false",
    // which would not match the expected text. Numbers and names go through toString as they are,
    // so 2 becomes "2".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

/** Each "id=value" of `expected` against the settings; the ids that differ, with what they hold. */
QStringList differences(const std::shared_ptr<WXN8_PlanData::IcolPlanSettings>& settings, const QString& expected)
{
    // Collecting the mismatches lets a test compare with an empty list and see all the wrong
    // settings in one failure. A plan holding Inventory=True against an expected False yields
    // "Inventory=True".
    QStringList wrong;
    for (const QString& pair : expected.split(u';', Qt::SkipEmptyParts)) {
        const QString id = pair.section(u'=', 0, 0);
        const QString held = settingText(settings, id);
        if (held != pair.section(u'=', 1))
            wrong << id + u'=' + held;
    }
    return wrong;
}

// The names that must be gone after conversion. HasInventory goes into Inventory, SellsOnCredit
// into Receivables, and the two product and service answers together into ProductsServices.
const char* const kPageAnswers[] = {"SellsProducts", "SellsServices", "SellsOnCredit", "HasInventory"};

// The other answers of the release before's workspace page, each read once under the name of Plan Setup's own.
struct PageAnswerCase
{
    const char* name;
    const char* settings; // id=value pairs written over the seed's settings; "-id" removes one
    const char* expected; // id=value pairs the converted plan holds
};

// These answers follow a stricter rule than the start-up one: an unmarked old answer does not
// replace an existing switch, so HasInventory=True leaves Inventory=False. It counts if it is
// marked and the new one is not, or if the new one is absent. ProductsServices is 0 for products,
// 1 for services and 2 for both, and a mark on either old answer marks the result.
const PageAnswerCase kPageAnswerCases[] = {
    {"AStockAnswerAloneBecomesTheStockSwitch",
     "HasInventory=True;HasInventory_IsModified=False;-Inventory;-Inventory_IsReady;-Inventory_IsModified",
     "Inventory=True;Inventory_IsReady=True;Inventory_IsModified=False"},
    {"PlanSetupsStockAnswerWinsOverThePages",
     "HasInventory=True;HasInventory_IsModified=True;Inventory=False;Inventory_IsModified=True",
     "Inventory=False;Inventory_IsModified=True"},
    {"AnUnmarkedStockAnswerLeavesTheSwitchTheTablesWentBy",
     "HasInventory=True;HasInventory_IsModified=False;Inventory=False;Inventory_IsModified=False",
     "Inventory=False;Inventory_IsModified=False"},
    {"AMarkedCreditAnswerCountsWhenPlanSetupsWasNeverGiven",
     "SellsOnCredit=True;SellsOnCredit_IsModified=True;Receivables=False;Receivables_IsModified=False",
     "Receivables=True;Receivables_IsModified=True"},
    {"ProductsAndServicesBecomeBoth",
     "SellsProducts=True;SellsServices=True;SellsProducts_IsModified=True;ProductsServices=0;"
     "ProductsServices_IsModified=False",
     "ProductsServices=2;ProductsServices_IsModified=True"},
    {"ServicesAloneBecomeServices",
     "SellsProducts=False;SellsServices=True;-ProductsServices;-ProductsServices_IsReady;-ProductsServices_IsModified",
     "ProductsServices=1;ProductsServices_IsReady=True;ProductsServices_IsModified=False"},
    {"ProductsAloneBecomeProducts",
     "SellsProducts=True;SellsServices=False;SellsServices_IsModified=True;ProductsServices=2",
     "ProductsServices=0"},
};

// Separate from the start-up cases because several old settings can merge into one here.
class PageAnswersOfAnOlderPlan : public testing::TestWithParam<PageAnswerCase>
{
};

TEST_P(PageAnswersOfAnOlderPlan, AreReadOnceUnderTheNamesPlanSetupAndTheTablesRead)
{
    const PageAnswerCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Older.sbp"));
    // Writes the case's settings into a plan of release 8.00.000, and the open below then converts
    // it in place beside its workbook.
    writeReleaseBefore(path, QString::fromLatin1(c.settings));
    copyInto(dir, kSeedWorkbook, QStringLiteral("Older.xlsx"));
    Document document;
    document.setTemplate(sampleEdition());
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    const auto settings = document.Plandata()->Data()->PlanSettings();
    EXPECT_EQ(differences(settings, QString::fromLatin1(c.expected)), QStringList());
    // Four names with three endings give twelve settings that must have left the plan, whether or
    // not the case wrote them.
    for (const char* gone : kPageAnswers) {
        for (const QString& suffix : {QString(), QStringLiteral("_IsReady"), QStringLiteral("_IsModified")})
            EXPECT_FALSE(settings->Exists(QString::fromLatin1(gone) + suffix)) << gone << suffix.toStdString();
    }
    document.ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(Cases, PageAnswersOfAnOlderPlan, testing::ValuesIn(kPageAnswerCases), testsupport::CaseName{});

// The two samples as the program's first release saved them, their plan files cut to their settings; the names of
// their sales groups, the switches of their tables and the names of their expense categories stood in their
// workbooks only.
struct FirstReleaseCase
{
    // Becomes the test's name through CaseName.
    const char* name;
    const char* sample;
    // The first section is a range name with its PS_ prefix, unlike the ids in the expected list,
    // which are written without it.
    const char* workbookValues; // "range=value" pairs written into the sample's workbook first
    const char* expected;       // "id=value" pairs the opened plan holds
};

// The first two cases read the samples' workbooks as they are. The third changes the workbook
// first: values that differ from the edition's defaults must come through, such as Accrual=False,
// while names it did not touch, such as ExpenseCategory2=Operations, keep what the sample had.
const FirstReleaseCase kFirstReleaseCases[] = {
    {"TheBakery",
     "HarbourStreetBakery",
     "",
     "PlanTitle=Harbour Street Bakery;SalesBreakdown1=Loaves and cakes;SalesBreakdown2=Catering orders;"
     "SalesBreakdown3=;Startup=True;ProductsServices=0;Inventory=True;Receivables=False;Accrual=True;"
     "PersonnelbyPeople=False;ExpenseCategories=False;ExpenseCategory1=Sales and marketing;ExpenseCategory4=Other"},
    {"TheGarden",
     "GreenLaneGardenServices",
     "",
     "SalesBreakdown1=Maintenance contracts;SalesBreakdown2=Clearances and planting;Startup=False;"
     "ProductsServices=1;Inventory=False;Receivables=False"},
    {"WhatItsWorkbookHeldBeyondTheEditionsDefaults",
     "HarbourStreetBakery",
     "PS_Accrual=FALSE;PS_PersonnelbyPeople=TRUE;PS_ExpenseCategories=TRUE;PS_NetOtherIncome=TRUE;"
     "PS_ExpenseCategory1=Flour and butter;PS_SalesBreakdown3=Coffee",
     "Accrual=False;PersonnelbyPeople=True;ExpenseCategories=True;NetOtherIncome=True;"
     "ExpenseCategory1=Flour and butter;ExpenseCategory2=Operations;SalesBreakdown3=Coffee;"
     "SalesBreakdown1=Loaves and cakes"},
};

// Goes one step further than the other conversions in that the plan is saved and its workbook read
// back.
class FirstReleasePlan : public testing::TestWithParam<FirstReleaseCase>
{
};

TEST_P(FirstReleasePlan, KeepsEveryAnswerAndNameItsPlanOrWorkbookHeldThroughASave)
{
    const FirstReleaseCase& c = GetParam();
    QTemporaryDir dir;
    const QString sample = QString::fromLatin1(c.sample);
    const QString fixture = testsupport::fixture(QStringLiteral("release800/") + sample);
    const QString path = copyInto(dir, fixture + QStringLiteral(".sbp"), QStringLiteral("Plan.sbp"));
    const QString book = copyInto(dir, fixture + QStringLiteral(".xlsx"), QStringLiteral("Plan.xlsx"));
    // Edits the copied workbook before the Document sees it, so the values look as if the plan had
    // been saved with them. The plan file has no say in these names, hence a change here alone has
    // to reach the settings.
    if (const QString values = QString::fromLatin1(c.workbookValues); !values.isEmpty()) {
        WXN8_Workbook::BookviewMaster master;
        ASSERT_TRUE(master.Init(book));
        for (const QString& pair : values.split(u';'))
            ASSERT_TRUE(master.SetRangeValues(pair.section(u'=', 1), pair.section(u'=', 0, 0), 1, 1));
        master.Save(book);
    }

    Document document;
    document.setTemplate(sampleEdition());
    QSignalSpy log(&document, &Document::LogEntry);
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.first().first().toString(), QStringLiteral("Convert\tSBP8.8.00.000"));
    const auto settings = document.Plandata()->Data()->PlanSettings();
    // Compared before the save, so a value lost in the conversion is reported here and one lost in
    // the writing is reported further down.
    EXPECT_EQ(differences(settings, QString::fromLatin1(c.expected)), QStringList());
    for (const char* gone : kPageAnswers)
        EXPECT_FALSE(settings->Exists(QString::fromLatin1(gone))) << gone;

    // Saved, the workbook holds the plan's names; an empty name stays an empty cell, not the number 0.
    ASSERT_TRUE(document.Save(path));
    // Closed first, so that what is read next comes from the saved file and not from the open
    // plan.
    document.ClosePlan();
    WXN8_Workbook::BookviewMaster saved;
    ASSERT_TRUE(saved.Init(book));
    // Picks out the numbered names only: ExpenseCategory1 matches, the switch ExpenseCategories
    // does not. The switches are left to the check of the settings above.
    static const QRegularExpression names(QStringLiteral("^(SalesBreakdown|ExpenseCategory)\\d$"));
    for (const QString& pair : QString::fromLatin1(c.expected).split(u';')) {
        const QString id = pair.section(u'=', 0, 0);
        if (names.match(id).hasMatch()) {
            EXPECT_EQ(saved.GetRangeValues(QStringLiteral("PS_") + id, 1, 1, true), QVariant(pair.section(u'=', 1)))
                << id.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, FirstReleasePlan, testing::ValuesIn(kFirstReleaseCases), testsupport::CaseName{});

// The conversion has to add a table the older plan had no place for without moving the section it
// belongs to. The file is therefore changed by hand first: the table's places are taken out and
// the section is put last in its chapter.
TEST(Conversion, CompanyHistoryThatAnOlderPlanPlacedItselfStaysWhereItIsWithPastPerformanceUnderIt)
{
    // The release before added Company History as an extra section at the end of the Company chapter.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Older.sbp"));
    writeReleaseBefore(path, QStringLiteral("Startup=False;Startup_IsModified=True"));
    platform::xml::XmlDocument plan;
    ASSERT_TRUE(plan.load(path));
    const platform::xml::XmlNode groups = plan.documentElement().selectSingleNode(QStringLiteral("relationshipGroups"));
    // The table can stand under more than one relationship group, so its entries are sought in all
    // of them. The loop counts upwards while it detaches nodes and so relies on the list keeping
    // its size.
    const platform::xml::XmlNodeList tables =
        groups.selectNodes(QStringLiteral("relationships/parentchild[@id='20000000000000000000000000000800']"));
    for (qsizetype i = 0; i < tables.size(); ++i)
        tables.item(i).parentNode().removeChild(tables.item(i));
    // An order of 9 sorts the section behind its neighbours. The outline still numbers it 2.3,
    // because it counts positions and does not print the order value.
    groups
        .selectSingleNode(
            QStringLiteral("relationships[@id='main']/parentchild[@id='10000000000000000000000000000240']"))
        .setAttribute(QStringLiteral("order"), QStringLiteral("9"));
    ASSERT_TRUE(plan.save(path));
    copyInto(dir, kSeedWorkbook, QStringLiteral("Older.xlsx"));

    Document document;
    document.setTemplate(sampleEdition());
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    const auto outline = document.Plandata()->Outline();
    // The outline is rebuilt from the converted relationships before its nodes are read.
    outline->Refresh();
    const auto nodes = outline->Nodes();
    // Pairs of a section's id and its expected number, in chapter order; the moved section has to
    // come third.
    const QStringList numbers{QStringLiteral("10000000000000000000000000000210=2.1"),
                              QStringLiteral("10000000000000000000000000000230=2.2"),
                              QStringLiteral("10000000000000000000000000000240=2.3")};
    for (const QString& pair : numbers) {
        const auto node = nodes->Item(pair.section(u'=', 0, 0));
        ASSERT_NE(node, nullptr) << pair.toStdString();
        EXPECT_EQ(node->OutlineNumber(), pair.section(u'=', 1)) << pair.toStdString();
    }
    // The table's entries were all removed above, so finding it under the moved section shows that
    // the conversion put it there.
    const auto table = nodes->Item(QStringLiteral("20000000000000000000000000000800"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ParentID(), QStringLiteral("10000000000000000000000000000240"));
    document.ClosePlan();
}

// The plans the edition ships are of the running release: they open as they stand.
class ShippedPlan : public testing::TestWithParam<const char*>
{
};

// No step may be logged. A plan shipped with an older version number or with a setting left under
// its old name would fail here.
TEST_P(ShippedPlan, OpensWithoutAConversion)
{
    QTemporaryDir dir;
    // The parameter may name a subfolder, but the copy gets one fixed name directly in the
    // temporary folder; default.xml is opened as a .sbp file in this way too.
    const QString path =
        copyInto(dir, kTemplateFolder + u'/' + QString::fromLatin1(GetParam()), QStringLiteral("Plan.sbp"));
    Document document;
    document.setTemplate(sampleEdition());
    QSignalSpy log(&document, &Document::LogEntry);
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    EXPECT_EQ(log.count(), 0);
    EXPECT_FALSE(document.Plandata()->Data()->PlanSettings()->Exists(QStringLiteral("IsStartup")));
    document.ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(Edition,
                         ShippedPlan,
                         testing::Values("default.xml",
                                         "Samples/HarbourStreetBakery.sbp",
                                         "Samples/GreenLaneGardenServices.sbp"),
                         testsupport::ValueName{});

// One conversion sheet with a plan it applies to, and where to look for the version afterwards.
struct StyleSheetCase
{
    const char* name;
    const char* sheet;
    const char* plan; // a fixture
    // A path from the root element. The version-6 sheet leaves the version in an attribute, the
    // 8.00.000 sheet in a setting.
    const char* versionAt;
    const char* version; // what the plan says of its version after the sheet
};

const StyleSheetCase kStyleSheetCases[] = {
    {"Version6", "convert6to7.xsl", "Mill6.sbp", "@ver", "7.00.00"},
    {"Release800",
     "convert800to801.xsl",
     "release800/HarbourStreetBakery.sbp",
     "othersettings/planinfo/setting[@id='Version']/value",
     "8.00.001"},
};

class StyleSheet : public testing::TestWithParam<StyleSheetCase>
{
};

// Uses xsltproc as an independent reference for the platform's own transform, on the sheets and
// plans of real conversions.
TEST_P(StyleSheet, GivesWhatXsltprocGives)
{
    const QString xsltproc = QStandardPaths::findExecutable(QStringLiteral("xsltproc"));
    // The reference program is optional on a build machine, so its absence skips the test and does
    // not fail it.
    if (xsltproc.isEmpty())
        GTEST_SKIP() << "xsltproc is not installed";
    const QString sheet = kTemplateFolder + QStringLiteral("/Conversion/") + QString::fromLatin1(GetParam().sheet);
    const QString plan = testsupport::fixture(QString::fromLatin1(GetParam().plan));
    QProcess process;
    // The options keep xsltproc from fetching anything over the network and from writing files, so
    // the result can only come from its standard output.
    process.start(xsltproc, {QStringLiteral("--nonet"), QStringLiteral("--nowrite"), sheet, plan});
    ASSERT_TRUE(process.waitForFinished(30000));
    platform::xml::XmlDocument expected;
    // An xsltproc run that failed without printing a document is caught here, because its output
    // does not parse.
    ASSERT_TRUE(expected.loadXML(QString::fromUtf8(process.readAllStandardOutput())));

    platform::xml::XsltTransform transform;
    ASSERT_TRUE(transform.load(sheet));
    platform::xml::XmlDocument source;
    ASSERT_TRUE(source.load(plan));
    const platform::xml::XmlDocument ours = transform.transformToDocument(source);
    // Only the root elements are compared, which leaves out the XML declaration and anything else
    // outside them.
    EXPECT_EQ(ours.documentElement().xml(), expected.documentElement().xml());
    // Agreement alone would also hold if both engines left the plan unchanged, so the version
    // shows that the sheet did its work.
    EXPECT_EQ(ours.documentElement().selectSingleNode(QString::fromLatin1(GetParam().versionAt)).text(),
              QString::fromLatin1(GetParam().version));
}

INSTANTIATE_TEST_SUITE_P(Conversion, StyleSheet, testing::ValuesIn(kStyleSheetCases), testsupport::CaseName{});

} // namespace
