/*
 * Covers a single Template and its place in a parent chain: choosing a mode, finding resource
 * files, settings, recent files, versions and supported ids. The chain fixture writes three
 * folders, calls Init on each and links them by hand; lookups start at the grandchild and climb
 * until a folder has what is asked for. Settings and recent files belong to the edition, which the
 * three share, so a value written through one can be read through another. The tables at the end
 * need no folders and work on templates built in memory.
 */
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateMode.h"

#include "WXN8_Template/tests/TemplateTestSupport.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "platform/settings/RegistryKey.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace WXN8_Template;
using namespace templatetest;
using platform::settings::RegistryKey;
using platform::settings::Scope;

namespace {

/** Three template folders (root, child, grandchild) in a throw-away folder, chained by Parent. */
class TemplateChain : public ::testing::Test
{
protected:
    // The files are spread so that a lookup shows how far it climbed: the grandchild has only its
    // description, menu.xml is in both child and root, and outline.xml, help.chm and the seed are
    // in the root alone.
    void SetUp() override
    {
        // Must come before Init, which reads the Mode setting; one left behind would change the
        // mode the tests start with.
        clearRegistry();
        writeFile(folder("root") + "/appdata.xml", description("ed", "ed", "", kModes));
        QFile::copy(testsupport::fixture("outline.xml"), folder("root") + "/outline.xml");
        writeFile(folder("root") + "/menu.xml", "<menu><item>root</item></menu>");
        writeFile(folder("root") + "/help.chm", "help");
        writeFile(folder("root") + "/seeds/seed.abc", "seed");
        writeFile(folder("child") + "/appdata.xml", description("child", "ed", "ed"));
        writeFile(folder("child") + "/menu.xml", "<menu><item>child</item></menu>");
        writeFile(folder("grandchild") + "/appdata.xml", description("grandchild", "ed", "child"));

        // The ASSERTs stop the setup when a description cannot be read, as the links below would
        // be of no use then.
        ASSERT_TRUE(root->Init("ed", folder("root")));
        ASSERT_TRUE(child->Init("child", folder("child")));
        ASSERT_TRUE(grandchild->Init("grandchild", folder("grandchild")));
        // Init alone does not link a template to its parent object. Here the test does that, from
        // the child's end upwards.
        child->setParent(root);
        grandchild->setParent(child);
    }

    QString folder(const QString& name) const { return m_dir.path() + '/' + name; }

    // The order matters, because the first mode is the one used when no valid setting names
    // another.
    static inline const QByteArray kModes = "<mode id=\"full\"><productname>Full</productname><splash>f.png</splash>"
                                            "</mode><mode id=\"lite\"><productname>Lite</productname><splash>l.png"
                                            "</splash></mode>";
    // Declared before the templates, so it is destroyed after them and the folders exist as long
    // as they do.
    QTemporaryDir m_dir;
    std::shared_ptr<Template> root = std::make_shared<Template>();
    std::shared_ptr<Template> child = std::make_shared<Template>();
    std::shared_ptr<Template> grandchild = std::make_shared<Template>();
};

} // namespace

TEST_F(TemplateChain, InitReadsTheDescriptionAndTakesTheFirstMode)
{
    EXPECT_EQ(root->ID(), "ed");
    EXPECT_EQ(root->Path(), folder("root"));
    EXPECT_TRUE(root->IsRootTemlate());
    EXPECT_FALSE(child->IsRootTemlate());
    ASSERT_TRUE(root->Mode());
    EXPECT_EQ(root->Mode()->ID(), "full");
    EXPECT_EQ(root->ProductName(), "Full");
    // The child's description has no modes, so the product name comes from the description itself
    // and not from the root's mode.
    EXPECT_EQ(child->ProductName(), "Planner child");
    EXPECT_TRUE(root->ModeExists("LITE"));
}

TEST_F(TemplateChain, ModeSettingChoosesTheCurrentMode)
{
    // The first argument picks the scope: true for the user, false for the machine. The mode is
    // chosen during Init, so it has to run again after each change.
    root->SetSetting(false, "Mode", "lite");
    ASSERT_TRUE(root->Init("ed", folder("root")));
    EXPECT_EQ(root->ProductName(), "Lite");
    // The user's setting goes before the machine's. As it names no existing mode, the first one,
    // Full, is used, and the machine's lite is not tried instead.
    root->SetSetting(true, "Mode", "nosuchmode");
    ASSERT_TRUE(root->Init("ed", folder("root")));
    EXPECT_EQ(root->ProductName(), "Full");
}

TEST_F(TemplateChain, InitOfAFolderWithoutDescriptionFails)
{
    Template t;
    // A failed Init still records the id and the folder. Only a template that never had Init
    // called raises an error when asked for its path.
    EXPECT_FALSE(t.Init("none", folder("missing")));
    EXPECT_EQ(t.ID(), "none");
    EXPECT_EQ(t.Path(), folder("missing"));
    Template fresh;
    EXPECT_EQ(errorOf([&] { fresh.Path(); }), com::ComError::ObjectVariableNotSet);
    EXPECT_EQ(errorOf([&] { fresh.Resources(QStringLiteral("menu")); }), com::ComError::ObjectVariableNotSet);
}

// Global because the message handler has to be a plain function pointer, and a lambda can become
// one only when it captures nothing.
QStringList g_initLog;

TEST_F(TemplateChain, ATemplateBeingMadeKeepsItsDescriptionUntilItsFolderHoldsOneAndSaysNothing)
{
    // Runs a step and returns the messages Qt reported meanwhile. The handler applies to the whole
    // process, so the earlier one is put back afterwards, and the log is emptied first so that
    // steps do not mix.
    const auto logged = [](const std::function<void()>& step) {
        g_initLog.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { g_initLog << text; });
        step();
        qInstallMessageHandler(previous);
        return g_initLog;
    };
    Template made;
    ASSERT_TRUE(made.Deserialize(QVariant::fromValue(root->Serialize())));
    // The folder does not exist yet. Init returns false without a message, takes over the new id
    // and path, and leaves the rest of the description alone.
    EXPECT_EQ(logged([&] { EXPECT_FALSE(made.Init("made", folder("made"))); }), QStringList());
    EXPECT_EQ(made.ID(), "made");
    EXPECT_EQ(made.Path(), folder("made"));
    EXPECT_EQ(made.ProductName(), "Full") << "the description it was given stays";
    // With false the file need not exist, so a template still being made can learn where to write
    // its description.
    EXPECT_EQ(made.ResourceFile(QStringLiteral("appdata.xml"), false), folder("made") + "/appdata.xml");
    // A folder that is there but holds no description is still reported.
    QDir().mkpath(folder("empty"));
    Template broken;
    // Here the folder exists, and a missing description is then an error worth exactly one
    // message, in contrast to the silent case above.
    const QStringList lines = logged([&] { EXPECT_FALSE(broken.Init("empty", folder("empty"))); });
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("error 91")) << lines.first().toStdString();
}

TEST_F(TemplateChain, ResourcesFallBackAlongTheChain)
{
    // The child and the root both have menu.xml, and the nearer one wins. The outline is only in
    // the root, so the search goes on up to there.
    EXPECT_EQ(grandchild->Resources(QStringLiteral("menu"))->Item("item").text(), "child");
    EXPECT_EQ(grandchild->Resources(QStringLiteral("outline"))->Filename(), folder("root") + "/outline.xml");
    EXPECT_EQ(grandchild->Resources(QStringLiteral("missing")), nullptr);
}

TEST_F(TemplateChain, ResourceFileFallsBackOnlyWhenTheFileMustExist)
{
    // When the file must exist, which is the default, the search climbs the parents and gives an
    // empty text if none has it. A folder such as seeds is found the same way. With false there is
    // no search: the answer is the path in the template's own folder, whether or not anything is
    // there.
    EXPECT_EQ(grandchild->ResourceFile("help.chm"), folder("root") + "/help.chm");
    EXPECT_EQ(grandchild->ResourceFile("seeds/seed.abc"), folder("root") + "/seeds/seed.abc");
    EXPECT_EQ(grandchild->ResourceFile("seeds"), folder("root") + "/seeds");
    EXPECT_EQ(grandchild->ResourceFile("help.chm", false), folder("grandchild") + "/help.chm");
    EXPECT_EQ(grandchild->ResourceFile("nothing.txt"), "");
    EXPECT_EQ(grandchild->Helpfile(), folder("root") + "/help.chm");
    EXPECT_FALSE(grandchild->ResourceDom(QStringLiteral("nothing.xml")).has_value());
    EXPECT_EQ(grandchild->ResourceDom(QStringLiteral("menu.xml"))->documentElement().text(), "child");
}

TEST_F(TemplateChain, WithoutAHelpFileTheHelpFolderWithItsContextMapIsTheHelp)
{
    QFile::remove(folder("root") + "/help.chm");
    EXPECT_EQ(grandchild->Helpfile(), "");
    // This folder is nearer than the root's, but without contextmap.xml it is passed over, even
    // once the root's help folder qualifies.
    writeFile(folder("child") + "/help/topic.htm", "<html/>");
    EXPECT_EQ(grandchild->Helpfile(), "") << "a folder without a context map is no help";
    writeFile(folder("root") + "/help/contextmap.xml", "<contextmap/>");
    EXPECT_EQ(grandchild->Helpfile(), folder("root") + "/help");
    // A help.chm in the child is preferred to the help folder of the root, which was the answer
    // just before.
    writeFile(folder("child") + "/help.chm", "help");
    EXPECT_EQ(grandchild->Helpfile(), folder("child") + "/help.chm");
}

TEST_F(TemplateChain, ResourceFileRefusesKeysThatLeaveTheFolder)
{
    // The keys are a path through the parent folder, an absolute path, a path that climbs out
    // halfway (a/../../x comes down to ../x) and an empty text. The first names a file that
    // exists, so it is the form of the key that is refused. Passing false leaves the search out of
    // it.
    for (const QString key : {"../root/help.chm", "/etc/passwd", "a/../../x", ""})
        EXPECT_EQ(errorOf([&] { child->ResourceFile(key, false); }), com::ComError::InvalidProcedureCall)
            << key.toStdString();
}

TEST_F(TemplateChain, ItemTypeRulesComeFromTheChainAndAreKept)
{
    const auto rules = grandchild->ItemTypeRules();
    EXPECT_TRUE(rules->AllowYear2());
    // The same object comes back, so the rules are read once and then kept, and changes made
    // through one pointer are seen through the other.
    EXPECT_EQ(grandchild->ItemTypeRules(), rules);

    Template lonely;
    ASSERT_TRUE(lonely.Init("child", folder("child")));
    // Without a parent there is no outline.xml to be found. The first call raises the error but
    // leaves a rules object behind, so the second call returns that one, which has no rules in it.
    EXPECT_EQ(errorOf([&] { lonely.ItemTypeRules(); }), com::ComError::ObjectVariableNotSet);
    EXPECT_EQ(lonely.ItemTypeRules()->Item(12), nullptr);
}

TEST_F(TemplateChain, SettingsLiveInTheEditionKeyOfEachScope)
{
    // Written through the child and read through the root, which works because both have the
    // edition ed. The boolean is stored as the text "-1".
    child->SetSetting(true, "Flag", true);
    child->SetSetting(false, "Count", 3);
    EXPECT_EQ(root->GetSetting(true, "Flag"), "-1");
    EXPECT_EQ(root->GetSetting(false, "Count"), "3");
    // Count was written for the machine only. The user scope does not fall back to it and gives
    // the default passed in.
    EXPECT_EQ(root->GetSetting(true, "Count", "none"), "none");
    RegistryKey(Scope::User, kBaseKey + "\\ed").setNumber("Number", 260);
    // A value stored as a number comes back as hexadecimal text: 260 is 1 * 256 + 4, hence &h104.
    EXPECT_EQ(root->GetSetting(true, "Number"), "&h104");
    root->RemoveSetting(true, "Flag");
    // Removing a setting that is already gone must not raise an error.
    root->RemoveSetting(true, "Flag");
    EXPECT_EQ(root->GetSetting(true, "Flag", "gone"), "gone");
}

TEST_F(TemplateChain, RegisterWritesTheFolderAsTheMachineKeyDefault)
{
    // Registration uses the template's own id as the subkey, unlike settings, which go under the
    // edition.
    child->Register();
    EXPECT_EQ(RegistryKey(Scope::Machine, kBaseKey + "\\child").value("")->text, folder("child"));
    child->Unregister();
    EXPECT_FALSE(RegistryKey(Scope::Machine, kBaseKey + "\\child").exists());
}

TEST_F(TemplateChain, AFailedRegistryWriteIsReported)
{
    // A settings folder below a plain file can never be made, whoever runs the test.
    writeFile(m_dir.path() + "/plainfile", "x");
    const QByteArray previous = qgetenv("WXN8_MACHINE_SETTINGS");
    qputenv("WXN8_MACHINE_SETTINGS", (m_dir.path() + "/plainfile/machine").toUtf8());
    // Both errors are collected first and checked only after the variable is restored, so the
    // unusable settings folder is in force for just these two calls.
    const qint32 registerError = errorOf([&] { child->Register(); });
    const qint32 settingError = errorOf([&] { child->SetSetting(false, "Mode", "full"); });
    qputenv("WXN8_MACHINE_SETTINGS", previous);
    EXPECT_EQ(registerError, com::ComError::PermissionDenied);
    EXPECT_EQ(settingError, com::ComError::PermissionDenied);
}

TEST_F(TemplateChain, BackupFolderIsPerEdition)
{
    // The path holds the edition ed and not the id child, so templates of one edition share a
    // backup folder.
    EXPECT_TRUE(child->GetBackupFolder().endsWith("/Quendral Software/8.0/ed/Backup"));
}

TEST_F(TemplateChain, RecentFilesInsertRemoveAndClear)
{
    root->InsertMRU("/plans/a.abc");
    root->InsertMRU("/plans/b.abc");
    root->InsertMRU("/plans/c.abc");
    EXPECT_EQ(root->GetMRUList().items(), QStringList({"/plans/c.abc", "/plans/b.abc", "/plans/a.abc"}));
    // Paths are compared without regard to case. The old entry for a.abc is replaced rather than
    // doubled, and the new spelling moves to the front.
    root->InsertMRU("/PLANS/A.abc");
    EXPECT_EQ(root->GetMRUList().items(), QStringList({"/PLANS/A.abc", "/plans/c.abc", "/plans/b.abc"}));

    root->RemoveMRU("/plans/a.ABC");
    // Removing the first entry moves the others up: c goes to MRU1 and b to MRU2, and the MRU3
    // left over is deleted. A gap in the numbers would end the list when it is next read.
    EXPECT_EQ(root->GetSetting(true, "MRU1"), "/plans/c.abc");
    EXPECT_EQ(root->GetSetting(true, "MRU2"), "/plans/b.abc");
    EXPECT_EQ(root->GetSetting(true, "MRU3", "gone"), "gone");

    root->ClearMRUList();
    EXPECT_TRUE(root->GetMRUList().isEmpty());
    EXPECT_EQ(root->GetSetting(true, "MRU1", "gone"), "gone");
}

// One stored list and what must be read from it. Entries use '=' for text and '#' for a number, so
// "MRU1#7" stores the number 7 under MRU1.
struct StoredListCase
{
    const char* name;
    QStringList stored; // "name=text", or "name#number" for a value that holds a number
    QStringList read;
};

// gtest finds this by the argument's type and shows the case name in place of the raw bytes of the
// struct.
void PrintTo(const StoredListCase& c, std::ostream* os)
{
    *os << c.name;
}

// A missing number or an empty text ends the list, so whatever follows is stale. A value that is
// not text and a path already seen are only skipped, and reading goes on behind them.
const StoredListCase kStoredListCases[] = {
    {"EndsAtTheFirstGap", {"MRU1=/x", "MRU3=/stale"}, {"/x"}},
    {"EndsAtAnEmptyEntry", {"MRU1=/x", "MRU2=", "MRU3=/stale"}, {"/x"}},
    {"SkipsTheSamePathTwice", {"MRU1=/a.sbp", "MRU2=/a.sbp", "MRU3=/b.sbp"}, {"/a.sbp", "/b.sbp"}},
    {"SkipsTheSamePathInOtherLetters", {"MRU1=/x", "MRU2=/X"}, {"/x"}},
    {"SkipsAnEntryThatHoldsNoText", {"MRU1#7", "MRU2=/b.sbp"}, {"/b.sbp"}},
};

class StoredRecentFiles : public testing::TestWithParam<StoredListCase>
{
};

TEST_P(StoredRecentFiles, AreReadWithoutWhatDoesNotReadAndWrittenBackWithoutDuplicates)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("WXN8_USER_SETTINGS");
    // Each row gets an empty settings folder of its own, so entries stored by one row are not read
    // by the next.
    qputenv("WXN8_USER_SETTINGS", dir.filePath("user").toUtf8());
    Template edition;
    // The edition id is enough to find the settings key, so neither a description nor Init is
    // needed.
    edition.setEditionID("LST");
    const platform::settings::RegistryKey key(platform::settings::Scope::User, "Software\\Quendral Software\\8.0\\LST");
    for (const QString& entry : GetParam().stored) {
        if (entry.contains('#'))
            key.setNumber(entry.section('#', 0, 0), entry.section('#', 1).toInt());
        else
            key.setString(entry.section('=', 0, 0), entry.section('=', 1));
    }
    EXPECT_EQ(edition.GetMRUList().items(), GetParam().read);

    // Inserting writes the whole list anew. In EndsAtTheFirstGap the result is MRU1=/new.sbp and
    // MRU2=/x, and the old MRU3=/stale must be gone, since the filled gap would otherwise bring it
    // back into the list.
    edition.InsertMRU("/new.sbp");
    const QStringList written = edition.GetMRUList().items();
    EXPECT_EQ(written, QStringList{"/new.sbp"} + GetParam().read);
    // Reads the settings directly, because the list alone would hide duplicates or unreadable
    // entries that are skipped while reading.
    for (int n = 1; n <= written.size(); ++n)
        EXPECT_EQ(edition.GetSetting(true, QString("MRU%1").arg(n)), written.at(n - 1));
    EXPECT_EQ(edition.GetSetting(true, QString("MRU%1").arg(written.size() + 1), "gone"), "gone")
        << "no duplicate or unreadable entry is left behind the list";
    qputenv("WXN8_USER_SETTINGS", previous);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredRecentFiles, testing::ValuesIn(kStoredListCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(Template, FileFilter)
{
    Template t;
    t.setTitle("Plan");
    t.setExtension("abc");
    EXPECT_EQ(t.GetFileFilter(false), "Plan (*.abc)|*.abc");
    // The entry for all files is added by default and left out with false.
    EXPECT_EQ(t.GetFileFilter(), "Plan (*.abc)|*.abc|All Files (*.*)|*.*");
}

namespace {

struct VersionCase
{
    const char* name;
    const char* templateVersion;
    const char* appVersion;
    // Both kinds of result share one field, so the comparison values must not be negative. The
    // rows store an error number with its sign turned round, and the test turns it back.
    qint32 expected; // an EnumVersionCompare, or an error number when negative
};

class Versions : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(Versions, Compare)
{
    Template t;
    t.setVersion(GetParam().templateVersion);
    if (GetParam().expected < 0) {
        EXPECT_EQ(errorOf([&] { t.CompareVersion(GetParam().appVersion); }), -GetParam().expected);
    } else {
        EXPECT_EQ(t.CompareVersion(GetParam().appVersion), GetParam().expected);
    }
}

// The parts are compared as whole numbers, not as a decimal fraction: 2.5 equals 2.05 because 5 is
// 5, and 2.1 is older than 2.10 because 1 is less than 10. Parts after the second are ignored. A
// version without a point has no second part to take and raises SubscriptOutOfRange.
const VersionCase kVersions[] = {
    {"PointFiveEqualsPointZeroFive", "2.5", "2.05", VersionOK},
    {"SameVersion", "2.0", "2.00", VersionOK},
    {"OlderTemplate", "1.99", "2.00", VersionOldTemplate},
    {"NewerTemplate", "3.00", "2.00", VersionOldApp},
    {"PointOneBelowPointTen", "2.1", "2.10", VersionOldTemplate},
    {"ExtraPartsIgnored", "2.0.9", "2.0", VersionOK},
    {"NoPoint", "2", "2.0", -com::ComError::SubscriptOutOfRange},
    {"NotANumber", "2.x", "2.0", -com::ComError::TypeMismatch},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Table, Versions, ::testing::ValuesIn(kVersions), testsupport::CaseName{});

} // namespace

namespace {

struct SupportCase
{
    const char* name;
    const char* id;
    bool extended;
    bool expected;
};

class Supported : public ::testing::TestWithParam<SupportCase>
{
};

TEST_P(Supported, ByEditionPrefixOrConversion)
{
    Template t;
    // Builds a template of the edition abc with two conversions, old7 and ext, of which ext is
    // marked as extended. The empty supportingtemplates element is replaced to make room for them.
    t.Deserialize([] {
        platform::xml::XmlDocument d;
        d.loadBytes(description("abc",
                                "abc",
                                "",
                                "")
                        .replace("<supportingtemplates/>",
                                 "<supportingtemplates><template id=\"old7\"/><template id=\"ext\" "
                                 "extended=\"-1\"/></supportingtemplates>"));
        return d;
    }());
    EXPECT_EQ(t.TemplateSupported(GetParam().id, GetParam().extended), GetParam().expected);
}

// An id is accepted when it is the beginning of the edition followed by 8, in any case: "ab" and
// "ABC8" begin abc8, while "abc7" and "abc80" do not. An empty id begins anything. Conversions
// work the same way, so "OLD" finds old7, but an extended one such as ext counts only when the
// caller asks for extended support.
const SupportCase kSupport[] = {
    {"Empty", "", false, true},
    {"Edition", "abc", false, true},
    {"EditionEightOtherCase", "ABC8", false, true},
    {"ShorterPrefix", "ab", false, true},
    {"OtherVersion", "abc7", false, false},
    {"LongerThanEditionEight", "abc80", false, false},
    {"ConversionPrefix", "OLD", false, true},
    {"ExtendedOnlyWhenAsked", "ext", false, false},
    {"ExtendedAsked", "ext", true, true},
};

INSTANTIATE_TEST_SUITE_P(Table, Supported, ::testing::ValuesIn(kSupport), testsupport::CaseName{});

} // namespace
