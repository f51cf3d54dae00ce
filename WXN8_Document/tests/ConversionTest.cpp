#include "DocumentTestSupport.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Conversion.h"
#include "WXN8_Template/Template.h"

#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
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
