/*
 * Runs the edition installer as a child process, then reads the result back, either as raw
 * settings or through the template registry that opens the edition. The installer tests share a
 * fixture that points both settings scopes at a temporary folder through environment variables;
 * the child inherits them, so test and installer see the same store. Anything read back depends on
 * install() having run first in that same test. The SeedPlan tests need no installation: they open
 * plan files straight from the source folder and check outlines and settings.
 */
#include "EditionTestSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/ItemTypeRule.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateMode.h"

#include "platform/settings/RegistryKey.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

using namespace editiontest;
using namespace Qt::StringLiterals;
using platform::settings::RegistryKey;
using platform::settings::Scope;

namespace {

// Parent of the edition's own subkey: a successful install fills "SBP" below it, and a refused one
// must leave it without any subkeys.
const QString kBaseKey = u"Software\\Quendral Software\\8.0"_s;

struct InstallerRun
{
    // Stays -1 when the installer fails to start or does not finish in time, so a check for 0, 1
    // or 2 fails in that case.
    int exitCode = -1;
    QString output;
};

/** Settings of both scopes live in a folder of the test's own; the installer sees the same. */
class InstalledEdition : public ::testing::Test
{
protected:
    // The old values are read before they are overwritten, because TearDown() puts them back.
    // Changing this process's own environment is enough to reach the installer, since QProcess
    // passes it on to the child.
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.isValid());
        m_oldMachine = qgetenv("WXN8_MACHINE_SETTINGS");
        m_oldUser = qgetenv("WXN8_USER_SETTINGS");
        qputenv("WXN8_MACHINE_SETTINGS", QFile::encodeName(m_settings.filePath(u"machine"_s)));
        qputenv("WXN8_USER_SETTINGS", QFile::encodeName(m_settings.filePath(u"user"_s)));
    }

    void TearDown() override
    {
        qputenv("WXN8_MACHINE_SETTINGS", m_oldMachine);
        qputenv("WXN8_USER_SETTINGS", m_oldUser);
    }

    static InstallerRun install(const QStringList& arguments)
    {
        QProcess process;
        // Usage and error texts may go to either stream; merging them lets the tests search a
        // single string.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(kInstaller, arguments);
        InstallerRun run;
        // Waits up to 60000 ms, one minute. On a timeout or failed start the default result is
        // returned with empty output, and the QProcess destructor ends a child that is still
        // running.
        if (!process.waitForFinished(60000))
            return run;
        run.exitCode = process.exitCode();
        run.output = QString::fromUtf8(process.readAll());
        return run;
    }

    // A missing value comes back as a null string, so a comparison fails with both texts shown
    // instead of dereferencing an empty optional. A null `name` asks for the key's unnamed value.
    static QString machineValue(const QString& subkey, const QString& name)
    {
        const auto value = RegistryKey(Scope::Machine, kBaseKey).subkey(subkey).value(name);
        return value ? value->toText() : QString();
    }

    /** The registered edition, read back through the template registry as the program reads it. */
    std::shared_ptr<WXN8_Template::Template> registeredEdition()
    {
        // Drops the collection held so far, so that InitTemplates() builds it from the settings as
        // they are after the installation.
        m_templates.setTemplates(nullptr);
        m_templates.InitTemplates();
        const auto templates = m_templates.Templates();
        return templates && templates->contains(u"SBP"_s) ? templates->item(u"SBP"_s) : nullptr;
    }

    // gtest builds a new fixture object for each test, so every test starts with an empty store
    // and the folder is deleted with the object. Members are destroyed in reverse order, so
    // m_templates goes before the folder does.
    QTemporaryDir m_settings;
    QByteArray m_oldMachine;
    QByteArray m_oldUser;
    WXN8_Template::GlobalTemplates m_templates;
};

TEST_F(InstalledEdition, InstallerWritesTemplateKeyFolderAndVersion)
{
    const InstallerRun run = install({kStaged});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(u"registered SBP (edition SBP)"_s)) << run.output.toStdString();
    // The unnamed value is cleaned on both sides, so a trailing slash or doubled separator does
    // not matter here. InstallDir below is compared as stored and must already be in clean form.
    EXPECT_EQ(QDir::cleanPath(machineValue(u"SBP"_s, QString())), QDir::cleanPath(kStaged));
    EXPECT_EQ(machineValue(u"SBP"_s, u"InstallDir"_s), QDir::cleanPath(kStaged));
    EXPECT_EQ(machineValue(u"SBP"_s, u"Version"_s), u"2.00"_s);
}

TEST_F(InstalledEdition, InstallerLeavesARegisteredEditionAloneWhenAskedTo)
{
    ASSERT_EQ(install({kStaged}).exitCode, 0);
    // Plants a text the installer would not write itself. If the second run registered the edition
    // again, Version would return to "2.00" and the last check would fail.
    RegistryKey(Scope::Machine, kBaseKey).subkey(u"SBP"_s).setString(u"Version"_s, u"edited"_s);

    const InstallerRun again = install({u"--if-missing"_s, kStaged});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.output.contains(u"registered already"_s)) << again.output.toStdString();
    EXPECT_EQ(machineValue(u"SBP"_s, u"Version"_s), u"edited"_s);
}

// One command line the installer must reject. The word EMPTY in an argument stands for a temporary
// folder that exists only once the test runs.
struct Refusal
{
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* message;
};

class InstallerRefusal : public InstalledEdition, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(InstallerRefusal, WritesNothingAndSaysWhy)
{
    QTemporaryDir empty;
    QStringList arguments = GetParam().arguments;
    // Replaces the word inside longer arguments too: "EMPTY/missing" becomes a path below the new
    // folder that does not exist. An empty argument list stays empty.
    arguments.replaceInStrings(u"EMPTY"_s, empty.path());
    const InstallerRun run = install(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_TRUE(run.output.contains(QString::fromUtf8(GetParam().message))) << run.output.toStdString();
    // Expects no list at all rather than an empty one, so even creating the base key and leaving
    // it bare should not go unnoticed.
    EXPECT_FALSE(RegistryKey(Scope::Machine, kBaseKey).subkeyNames().has_value());
}

using testsupport::PrintTo;
// An unusable folder gives exit code 1, whether it lacks a description or does not exist; a
// command line without a folder gives 2 and the usage text.
INSTANTIATE_TEST_SUITE_P(Edition,
                         InstallerRefusal,
                         ::testing::Values(Refusal{"NoDescription", {u"EMPTY"_s}, 1, "no readable edition description"},
                                           Refusal{"NotAFolder", {u"EMPTY/missing"_s}, 1, "is not a folder"},
                                           Refusal{"NoFolder", {}, 2, "usage:"}),
                         testsupport::CaseName{});

TEST_F(InstalledEdition, OpensThroughTheTemplateRegistry)
{
    ASSERT_EQ(install({kStaged}).exitCode, 0);
    const auto edition = registeredEdition();
    ASSERT_NE(edition, nullptr);
    EXPECT_EQ(edition->Title(), u"Small Business Plan"_s);
    EXPECT_EQ(edition->EditionID(), u"SBP"_s);
    EXPECT_TRUE(edition->IsRootTemlate());
    EXPECT_EQ(edition->CompareVersion(u"2.00"_s), WXN8_Template::VersionOK);
    EXPECT_TRUE(edition->TemplateSupported(u"SBP8"_s));
    EXPECT_TRUE(edition->GetFileFilter(false).contains(u"*.sbp"_s));
    EXPECT_EQ(edition->GetSetting(false, u"InstallDir"_s), QDir::cleanPath(kStaged));

    ASSERT_NE(edition->Mode(), nullptr);
    EXPECT_EQ(edition->ProductName(), u"WXN8 Plan Writer"_s);
    // QImage is null both when the file cannot be found and when it cannot be decoded, so one
    // check covers the path lookup and the picture itself.
    const QImage splash(edition->ResourceFile(edition->Mode()->Splash()));
    EXPECT_FALSE(splash.isNull());

    const auto rules = edition->ItemTypeRules();
    EXPECT_TRUE(rules->ShowOutline());
    EXPECT_TRUE(rules->AllowYear2());
    EXPECT_TRUE(rules->IsAvailable(WXN8_PlanData::nodeTopic));
    // Fatal on purpose, because the next line dereferences the rule.
    ASSERT_NE(rules->Item(WXN8_PlanData::nodeCoverPage), nullptr);
    EXPECT_FALSE(rules->Item(WXN8_PlanData::nodeCoverPage)->AllowDelete());

    for (const QString& key : {u"application"_s,
                               u"Sampleplans"_s,
                               u"instructions"_s,
                               u"workspace"_s,
                               u"events"_s,
                               u"howdoi"_s,
                               u"taskwizard"_s,
                               u"rowbyrow"_s,
                               u"examples"_s,
                               u"appmanager"_s,
                               u"outline"_s,
                               u"review"_s,
                               u"reports"_s})
        EXPECT_NE(edition->Resources(key), nullptr) << key.toStdString();
}

TEST_F(InstalledEdition, NamesItsSeedWorkbook)
{
    ASSERT_EQ(install({kStaged}).exitCode, 0);
    const auto edition = registeredEdition();
    ASSERT_NE(edition, nullptr);
    // The extension comes without a dot, so the prefix supplies it: "default." and "xlsx" give
    // "default.xlsx".
    const QString name = u"default."_s + edition->WorkbookExtension();
    EXPECT_EQ(name, u"default.xlsx"_s);
    const QString seed = edition->ResourceFile(name);
    ASSERT_FALSE(seed.isEmpty()) << "the seed workbook " << name.toStdString() << " is missing";
    QFile workbook(seed);
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    EXPECT_EQ(workbook.read(2), QByteArray("PK")) << "an xlsx workbook is a zip package";
}

// ---------------------------------------------------------------------------------------------------------------
// The seed plan and the sample plans open and build their outline.

struct PlanCount
{
    qint32 nodeType;
    int atLeast;
};

// The parameter is a plan's path relative to the source folder.
class SeedPlan : public ::testing::TestWithParam<std::string>
{
};

TEST_P(SeedPlan, OpensAndBuildsItsOutline)
{
    WXN8_PlanData::PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(kSource + u'/' + QString::fromStdString(GetParam())));
    EXPECT_EQ(plan.MajorVersion(), 8);
    const auto outline = plan.Outline();
    ASSERT_NE(outline, nullptr);
    // The outline is refreshed before its nodes are read; the brief outline further down gets its
    // own Refresh() for the same reason.
    outline->Refresh();
    ASSERT_NE(plan.outlineCollection(), nullptr);
    EXPECT_EQ(plan.outlineCollection()->ItemByIndex(1)->ID(), u"main"_s);

    const auto nodes = outline->Nodes()->items();
    // first() and last() must not be called on an empty list, so the test stops here if nothing
    // was built.
    ASSERT_FALSE(nodes.isEmpty());
    EXPECT_EQ(nodes.first()->NodeType(), WXN8_PlanData::nodeCoverPage);
    EXPECT_EQ(nodes.first()->ID(), u"40000000000000000000000000000001"_s);
    EXPECT_EQ(nodes.last()->NodeType(), WXN8_PlanData::nodeTable) << "monthly tables close the appendix";

    const PlanCount counts[] = {{WXN8_PlanData::nodeTopic, 25},
                                {WXN8_PlanData::nodeTable, 8},
                                {WXN8_PlanData::nodeChart, 4},
                                {WXN8_PlanData::nodeOrgChart, 1},
                                {WXN8_PlanData::nodeAppendix, 1},
                                {WXN8_PlanData::nodeLegalPage, 1},
                                {WXN8_PlanData::nodeTOC, 1}};
    for (const PlanCount& count : counts) {
        const auto found = std::count_if(
            nodes.begin(), nodes.end(), [&](const auto& node) { return node->NodeType() == count.nodeType; });
        EXPECT_GE(found, count.atLeast) << "node type " << count.nodeType;
    }
    // Counts only topics at level 1; a table or appendix at that level is not a chapter. Unlike
    // the minimums above, this number is exact, so all three plans must keep seven chapters.
    const auto chapters = std::count_if(nodes.begin(), nodes.end(), [](const auto& node) {
        return node->NodeType() == WXN8_PlanData::nodeTopic && node->Level() == 1;
    });
    EXPECT_EQ(chapters, 7);
    EXPECT_EQ(outline->Nodes()->Item(u"10000000000000000000000000000100"_s)->Title(), u"Executive Summary"_s);
    EXPECT_EQ(outline->Nodes()->Item(u"10000000000000000000000000000100"_s)->OutlineNumber(), u"1.0"_s);

    const auto brief = plan.outlineCollection()->Item(u"brief"_s);
    ASSERT_NE(brief, nullptr);
    brief->Refresh();
    // Strictly fewer nodes: a brief outline that merely repeated the main one would fail.
    EXPECT_LT(brief->Nodes()->Count(), outline->Nodes()->Count());
}

TEST_P(SeedPlan, HoldsTheSettingsThePagesAndWizardsRead)
{
    WXN8_PlanData::PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(kSource + u'/' + QString::fromStdString(GetParam())));
    const auto settings = plan.Data()->PlanSettings();
    for (const QString& name : {u"PlanTitle"_s, u"OutlineType"_s, u"StartingMonth"_s, u"StartingYear"_s})
        EXPECT_TRUE(settings->Exists(name)) << name.toStdString();
    EXPECT_EQ(settings->Item(u"OutlineType"_s)->Value().toString(), u"main"_s);

    // Settings of a wizard question come in threes: the answer, its _IsReady flag and its
    // _IsModified flag. The loop starts from each ready flag and requires the other two.
    int questions = 0;
    // ItemByIndex() counts from 1, hence the inclusive upper bound.
    for (qint32 i = 1; i <= settings->Count(); ++i) {
        const auto setting = settings->ItemByIndex(i);
        if (!setting)
            continue;
        const QString name = setting->Name();
        if (!name.endsWith(u"_IsReady"_s))
            continue;
        ++questions;
        // "_IsReady" is 8 characters long, so a setting "X_IsReady" leads back to "X".
        const QString question = name.chopped(8);
        EXPECT_TRUE(settings->Exists(question)) << name.toStdString();
        EXPECT_TRUE(settings->Exists(question + u"_IsModified"_s)) << name.toStdString();
    }
    // Without this minimum the test would pass on a plan with no ready flags, since the loop would
    // check nothing.
    EXPECT_GE(questions, 8);
}

INSTANTIATE_TEST_SUITE_P(Edition,
                         SeedPlan,
                         ::testing::Values("default.xml",
                                           "Samples/HarbourStreetBakery.sbp",
                                           "Samples/GreenLaneGardenServices.sbp"),
                         [](const auto& info) {
                             // Test names may not contain slashes or dots, so only the bare file
                             // name is kept. For "Samples/HarbourStreetBakery.sbp" the slash is at
                             // 7 and the dot at 27, giving 19 characters from 8. "default.xml" has
                             // no slash: rfind() returns npos, adding 1 wraps to 0, and the length
                             // works out as 7.
                             const std::string& file = info.param;
                             return file.substr(file.rfind('/') + 1, file.find('.') - file.rfind('/') - 1);
                         });

} // namespace
