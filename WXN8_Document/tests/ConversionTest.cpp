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

#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "platform/xml/XsltTransform.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtTest/QSignalSpy>

using namespace documenttest;
using WXN8_Document::Document;

namespace {

struct KeyCase
{
    const char* file;
    const char* templateKey;
    const char* editionKey;
};

void PrintTo(const KeyCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.file);
}

class PlanKeys : public testing::TestWithParam<KeyCase>
{
};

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

TEST(Conversion, TemplateKeysAreComparedWholeNotByPrefix)
{
    Document document;
    auto edition = sampleEdition();
    EXPECT_EQ(document.FindTemplate(QStringLiteral("sbp"), edition, true), nullptr);
    EXPECT_EQ(document.FindTemplate(QStringLiteral("s"), edition, true), nullptr);
    EXPECT_EQ(document.FindTemplate(QString(), edition, true), nullptr);
    EXPECT_EQ(document.FindTemplate(QStringLiteral("SBP7"), edition, true), edition);
}

TEST(Conversion, APlanKeptInADocumentIsKnownByTheRunningTemplate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.docx"));
    {
        WXN8_PlanData::PlanData plan;
        auto kept = std::make_shared<platform::wordproc::WordDocument>();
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

TEST(Conversion, AVersion6PlanPassesTwoCyclesIntoTheSeedPlanWithANewIdAndNoFileOfItsOwn)
{
    QTemporaryDir dir;
    const QString path = copyInto(dir, testsupport::fixture(QStringLiteral("Mill6.sbp")), QStringLiteral("Mill6.sbp"));
    const QByteArray userFile = digest(path);
    const QByteArray installedBook = digest(kSeedWorkbook);
    Document document;
    document.setTemplate(sampleEdition());
    QSignalSpy log(&document, &Document::LogEntry);
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    QStringList lines;
    for (const auto& entry : log)
        lines << entry.first().toString();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Convert\tSBP6"), QStringLiteral("Convert\tSBP7")}));
    const auto data = document.Plandata()->Data();
    EXPECT_EQ(data->PlanSettings()->Item(QStringLiteral("CompanyName"))->Value().toString(),
              QStringLiteral("Old Mill Cafe Ltd"))
        << "the style sheet renamed the setting";
    EXPECT_TRUE(data->PlanSettings()->Exists(QStringLiteral("StartingYear"))) << "poured into the version-8 seed plan";
    const auto planID = data->OtherSettings()->Item(WXN8_PlanData::prefPlan, QStringLiteral("PlanID"));
    ASSERT_NE(planID, nullptr);
    EXPECT_EQ(planID->Value().toString().size(), 32);
    EXPECT_TRUE(document.MasterDatabase().isEmpty()) << "a plan of an older major version has no file of its own yet";
    EXPECT_EQ(document.Plandata()->MajorVersion(), 8);
    EXPECT_EQ(digest(path), userFile);
    EXPECT_EQ(digest(kSeedWorkbook), installedBook) << "the installed workbook is never written";
    document.ClosePlan();
}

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
    const QString working = document.DatabaseFile();
    document.ClosePlan();
    EXPECT_FALSE(QFile::exists(working));
}

// The message after a version-7 plan (key sbp7) became a plan of the running edition (sbp8).
struct MessageCase
{
    const char* name;
    bool sample;
    bool customPrompts;
    const char* prompt;
    const char* promptExtended;
    const char* shown; // the message id, empty for none
    bool productTitle;
};

const MessageCase kMessageCases[] = {
    {"AnOlderVersionOfThisEdition", false, false, "", "", "prompt_conversion_version", true},
    {"ASamplePlanOfAnotherKey", true, false, "", "", "prompt_opensample_converted", false},
    {"TheTemplatesOwnPrompt", false, true, "prompt_conversion_edition", "prompt_opensample", "prompt_conversion_edition",
     false},
    {"TheTemplatesOwnSamplePrompt", true, true, "prompt_conversion_edition", "prompt_opensample", "prompt_opensample",
     false},
    {"NoPromptNamed", false, true, "", "prompt_opensample", "", false},
};

class ConversionMessage : public testing::TestWithParam<MessageCase>
{
};

TEST_P(ConversionMessage, TellsWhatBecameOfThePlan)
{
    const MessageCase& c = GetParam();
    QStringList shown;
    QStringList titles;
    WXN8_Document::DocumentHooks::current().message = [&](const WXN8_Document::MessageRequest& request) {
        shown << request.id;
        titles << request.title;
        return WXN8_Document::MessageAnswer::Ok;
    };
    QTemporaryDir dir;
    const QString path = copyInto(dir, testsupport::fixture(QStringLiteral("Quay7.sbp")), QStringLiteral("Quay7.sbp"));
    auto edition = sampleEdition();
    edition->setCustomConversionPrompts(c.customPrompts);
    auto entry = edition->SupportingTemplates().item(QStringLiteral("SBP7"));
    entry->setPrompt(QString::fromLatin1(c.prompt));
    entry->setPrompt_Extended(QString::fromLatin1(c.promptExtended));
    Document document;
    document.setTemplate(edition);
    ASSERT_TRUE(document.OpenPlan(path, c.sample, false));
    WXN8_Document::DocumentHooks::reset();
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
    const char* startup;
    const char* startupModified;
};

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

class StartupAnswerOfAnOlderPlan : public testing::TestWithParam<StartupAnswerCase>
{
};

/** The seed plan saved as release 8.00.000, with the settings given. */
void writeReleaseBefore(const QString& path, const QString& settings)
{
    platform::xml::XmlDocument plan;
    ASSERT_TRUE(plan.load(kSeedPlan));
    const platform::xml::XmlNode root = plan.documentElement();
    root.selectSingleNode(QStringLiteral("othersettings/planinfo/setting[@id='Version']/value"))
        .setText(QStringLiteral("8.00.000"));
    platform::xml::XmlNode store = root.selectSingleNode(QStringLiteral("plansettings"));
    for (const QString& pair : settings.split(u';')) {
        const QString id = pair.section(u'=', 0, 0).remove(u'-');
        platform::xml::XmlNode setting =
            store.selectSingleNode(QStringLiteral("setting[@id=$id]"), {{QStringLiteral("id"), id}});
        if (pair.startsWith(u'-')) {
            ASSERT_FALSE(setting.isNull()) << id.toStdString();
            store.removeChild(setting);
            continue;
        }
        if (setting.isNull()) {
            setting = store.appendChild(plan.createElement(QStringLiteral("setting")));
            setting.setAttribute(QStringLiteral("id"), id);
            setting.appendChild(plan.createElement(QStringLiteral("type"))).setText(QStringLiteral("11"));
            setting.appendChild(plan.createElement(QStringLiteral("value")));
        }
        setting.selectSingleNode(QStringLiteral("value")).setText(pair.section(u'=', 1));
    }
    ASSERT_TRUE(plan.save(path));
}

TEST_P(StartupAnswerOfAnOlderPlan, IsReadOnceUnderTheNameTheOutlineReads)
{
    const StartupAnswerCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Older.sbp"));
    writeReleaseBefore(path, QString::fromLatin1(c.settings));
    copyInto(dir, kSeedWorkbook, QStringLiteral("Older.xlsx"));
    Document document;
    document.setTemplate(sampleEdition());
    QSignalSpy log(&document, &Document::LogEntry);
    ASSERT_TRUE(document.OpenPlan(path, false, true));
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.first().first().toString(), QStringLiteral("Convert\tSBP8.8.00.000"));
    EXPECT_EQ(document.MasterDatabase(), path) << "a plan of this edition keeps its own file";
    const auto settings = document.Plandata()->Data()->PlanSettings();
    const auto value = [&](const QString& id) {
        if (!settings->Exists(id))
            return QStringLiteral("(none)");
        return settings->Item(id)->Value().toBool() ? QStringLiteral("True") : QStringLiteral("False");
    };
    EXPECT_EQ(value(QStringLiteral("Startup")), QString::fromLatin1(c.startup));
    EXPECT_EQ(value(QStringLiteral("Startup_IsModified")), QString::fromLatin1(c.startupModified));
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

TEST(Conversion, CompanyHistoryThatAnOlderPlanPlacedItselfStaysWhereItIsWithPastPerformanceUnderIt)
{
    // The release before added Company History as an extra section at the end of the Company chapter.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Older.sbp"));
    writeReleaseBefore(path, QStringLiteral("Startup=False;Startup_IsModified=True"));
    platform::xml::XmlDocument plan;
    ASSERT_TRUE(plan.load(path));
    const platform::xml::XmlNode groups = plan.documentElement().selectSingleNode(QStringLiteral("relationshipGroups"));
    const platform::xml::XmlNodeList tables =
        groups.selectNodes(QStringLiteral("relationships/parentchild[@id='20000000000000000000000000000800']"));
    for (qsizetype i = 0; i < tables.size(); ++i)
        tables.item(i).parentNode().removeChild(tables.item(i));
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
    outline->Refresh();
    const auto nodes = outline->Nodes();
    const QStringList numbers{QStringLiteral("10000000000000000000000000000210=2.1"),
                              QStringLiteral("10000000000000000000000000000230=2.2"),
                              QStringLiteral("10000000000000000000000000000240=2.3")};
    for (const QString& pair : numbers) {
        const auto node = nodes->Item(pair.section(u'=', 0, 0));
        ASSERT_NE(node, nullptr) << pair.toStdString();
        EXPECT_EQ(node->OutlineNumber(), pair.section(u'=', 1)) << pair.toStdString();
    }
    const auto table = nodes->Item(QStringLiteral("20000000000000000000000000000800"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ParentID(), QStringLiteral("10000000000000000000000000000240"));
    document.ClosePlan();
}

// The plans the edition ships are of the running release: they open as they stand.
class ShippedPlan : public testing::TestWithParam<const char*>
{
};

TEST_P(ShippedPlan, OpensWithoutAConversion)
{
    QTemporaryDir dir;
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

TEST(Conversion, TheStyleSheetGivesWhatXsltprocGives)
{
    const QString xsltproc = QStandardPaths::findExecutable(QStringLiteral("xsltproc"));
    if (xsltproc.isEmpty())
        GTEST_SKIP() << "xsltproc is not installed";
    const QString sheet = kTemplateFolder + QStringLiteral("/Conversion/convert6to7.xsl");
    const QString plan = testsupport::fixture(QStringLiteral("Mill6.sbp"));
    QProcess process;
    process.start(xsltproc, {QStringLiteral("--nonet"), QStringLiteral("--nowrite"), sheet, plan});
    ASSERT_TRUE(process.waitForFinished(30000));
    platform::xml::XmlDocument expected;
    ASSERT_TRUE(expected.loadXML(QString::fromUtf8(process.readAllStandardOutput())));

    platform::xml::XsltTransform transform;
    ASSERT_TRUE(transform.load(sheet));
    platform::xml::XmlDocument source;
    ASSERT_TRUE(source.load(plan));
    const platform::xml::XmlDocument ours = transform.transformToDocument(source);
    EXPECT_EQ(ours.documentElement().xml(), expected.documentElement().xml());
    EXPECT_EQ(ours.documentElement().attribute(QStringLiteral("ver")), QStringLiteral("7.00.00"));
}

} // namespace
