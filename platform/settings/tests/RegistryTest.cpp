/*
 * Checks what lies beneath the keys: which folder a scope uses, what happens when its file cannot
 * be written, and how several processes share it. Trouble is produced by blocking the folder or
 * the file, by capping the file size and by leaving a lock file behind. The sharing tests start
 * the settingstool program, because a second process has its own memory and learns of changes
 * through the file. Its exit code carries the result: the tests expect 0 for success, 1 for a
 * missing value and 2 for a failed write.
 */
#include "platform/settings/Registry.h"

#include "platform/settings/RegistryKey.h"
#include "platform/settings/tests/ScopeFolders.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/resource.h>

using namespace platform::settings;
using platform::settings::test::ScopeFolders;

namespace {

const QString kRegistryBase = "Software\\Quendral Software\\8.0";

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Tool
{
    // Stays -1 when the tool did not come to a normal end, so it matches none of the codes the
    // tests expect.
    int exitCode = -1;
    QString output;
};

Tool runTool(const QStringList& args)
{
    QProcess process;
    process.start(testsupport::built("platform/settings/tests/tools/settingstool"), args);
    // A failed start, a crash and a timeout all give the default result; after a timeout,
    // destroying the QProcess kills the tool.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

TEST(Registry, EnvironmentChoosesEachScopesFolder)
{
    ScopeFolders folders;
    // The closing slash on the machine folder is expected to be gone from folder() and filePath().
    folders.point(folders.path() + "/u", folders.path() + "/m/");

    EXPECT_EQ(Registry::folder(Scope::User), folders.path() + "/u");
    EXPECT_EQ(Registry::folder(Scope::Machine), folders.path() + "/m");
    EXPECT_EQ(Registry::filePath(Scope::Machine), folders.path() + "/m/registry.ini");

    ASSERT_EQ(RegistryKey(Scope::Machine, kRegistryBase).setString("Version", "8"), Status::Ok);
    EXPECT_TRUE(QFile::exists(folders.path() + "/m/registry.ini"));
    EXPECT_FALSE(QFile::exists(folders.path() + "/u/registry.ini"));
}

TEST(Registry, WithoutEnvironmentScopesLiveInConfigAndDataFolders)
{
    ScopeFolders folders;
    qunsetenv("WXN8_USER_SETTINGS");
    qunsetenv("WXN8_MACHINE_SETTINGS");
    // Test mode makes QStandardPaths answer with test locations. All four paths are read before it
    // is switched off, so that they can be compared.
    QStandardPaths::setTestModeEnabled(true);

    const QString user = Registry::folder(Scope::User);
    const QString machine = Registry::folder(Scope::Machine);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QStandardPaths::setTestModeEnabled(false);

    EXPECT_TRUE(user.startsWith(config + "/")) << qPrintable(user);
    EXPECT_TRUE(machine.startsWith(data + "/")) << qPrintable(machine);
    EXPECT_NE(user, machine);
}

TEST(Registry, ChangingTheFolderShowsThatFoldersSettings)
{
    ScopeFolders first;
    ASSERT_EQ(RegistryKey(Scope::User, kRegistryBase).setString("Where", "first"), Status::Ok);
    {
        ScopeFolders second;
        // The process and its store are the same; only the folder has changed, which
        // followFolder() notices on the next call and then has the content loaded anew.
        EXPECT_FALSE(RegistryKey(Scope::User, kRegistryBase).exists());
    }
    // With second gone, the first folder is expected to apply again and its content to be read
    // from disk.
    EXPECT_EQ(RegistryKey(Scope::User, kRegistryBase).value("Where")->toText(), "first");
}

// Tests run as root, where file modes deny nothing: failures come from paths that cannot be folders or files.
struct FailureCase
{
    const char* name;
    // Prepares <temp>/blocked; the scope's folder is then <temp>/<folder>.
    void (*prepare)(const QString& blocked);
    const char* folder;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

// The two cases end modify() at different steps. A folder below a regular file already fails in
// mkpath(). A folder named registry.ini lets the lock be taken, but it cannot be opened as a file,
// so refresh() marks the content unreadable.
const FailureCase kFailureCases[] = {
    {"FolderBelowARegularFile", [](const QString& blocked) { writeFile(blocked, "not a folder"); }, "blocked/sub"},
    {"SettingsFileIsAFolder", [](const QString& blocked) { QDir().mkpath(blocked + "/registry.ini"); }, "blocked"},
};

class RegistryWriteFailure : public ::testing::TestWithParam<FailureCase>
{
protected:
    void SetUp() override
    {
        // Only the user scope is pointed at the blocked path; the machine scope gets a usable
        // folder for comparison.
        GetParam().prepare(m_folders.path() + "/blocked");
        m_folders.point(m_folders.path() + "/" + GetParam().folder, m_folders.path() + "/machine");
    }

    ScopeFolders m_folders;
};

TEST_P(RegistryWriteFailure, WritesReportFailureAndChangeNothing)
{
    const RegistryKey base(Scope::User, kRegistryBase);

    EXPECT_FALSE(Registry::isWritable(Scope::User));
    EXPECT_EQ(base.create(), Status::WriteFailed);
    EXPECT_EQ(base.setString("Version", "8"), Status::WriteFailed);
    EXPECT_EQ(base.setNumber("Count", 1), Status::WriteFailed);
    // WriteFailed and not NotFound, although neither key nor value exists: modify() gives up
    // before the change is run.
    EXPECT_EQ(base.deleteValue("Version"), Status::WriteFailed);
    EXPECT_EQ(base.remove(), Status::WriteFailed);

    EXPECT_FALSE(base.exists());
    EXPECT_FALSE(base.value("Version"));
    EXPECT_TRUE(Registry::isWritable(Scope::Machine)) << "the other scope is not affected";
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, RegistryWriteFailure, ::testing::ValuesIn(kFailureCases), testsupport::CaseName{});

// Caps the size of files this process writes, as a full disk would; writes past it fail instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Ignored before the cap is set, so there is no moment at which a write past it could end
        // the process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit capped = m_old;
        // Only the soft limit is lowered; the hard one stays, so the destructor can raise it back
        // without privileges.
        capped.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the limit goes first, while the signal is still ignored.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

TEST(Registry, WriteOnAFullDiskFailsAndLeavesTheFileAsItWas)
{
    ScopeFolders folders;
    const RegistryKey base(Scope::Machine, kRegistryBase);
    ASSERT_EQ(base.setString("Version", "8.0.1"), Status::Ok);
    // Makes the file larger than the 1024-byte cap below, so the next save cannot fit, small as
    // its own change is.
    ASSERT_EQ(base.setString("Notes", QString(4000, QChar(u'n'))), Status::Ok);
    const QByteArray before = readFile(Registry::filePath(Scope::Machine));
    Status status = Status::Ok;
    {
        // Kept to a narrow block because the cap holds for every file this process writes, not
        // only the settings.
        FileSizeLimit full(1024);
        ASSERT_TRUE(full.isActive());
        status = base.setString("Version", "9");
    }

    EXPECT_EQ(status, Status::WriteFailed);
    EXPECT_EQ(readFile(Registry::filePath(Scope::Machine)), before);
    // After a failed save the store reads the file again, so the rejected "9" must not show.
    EXPECT_EQ(base.value("Version")->toText(), "8.0.1");
    EXPECT_EQ(QDir(Registry::folder(Scope::Machine)).entryList(QDir::Files), QStringList({"registry.ini"}))
        << "no temporary file is left behind";
}

TEST(Registry, LockLeftEmptyByAKilledWriterIsTakenOverAtOnce)
{
    ScopeFolders folders;
    const RegistryKey base(Scope::User, kRegistryBase);
    ASSERT_EQ(base.setString("Version", "8.0.1"), Status::Ok);
    const QString lock = Registry::filePath(Scope::User) + ".lock";
    ASSERT_TRUE(writeFile(lock, QByteArray()));
    // Left a while ago: a fresh empty lock may still be on its way to being taken by a live writer.
    QFile old(lock);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // Five seconds is past the two-second grace for empty locks, yet below the ten-second stale
    // time.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
    old.close();

    EXPECT_EQ(base.setString("Version", "8.0.2"), Status::Ok);
    EXPECT_EQ(base.value("Version")->toText(), "8.0.2");
    EXPECT_FALSE(QFile::exists(lock));
}

TEST(Registry, SecondProcessReadsWhatThisOneWrote)
{
    ScopeFolders folders;
    ASSERT_EQ(RegistryKey(Scope::User, kRegistryBase).setString("LastUse", "2026-12-13 Größe"), Status::Ok);
    ASSERT_EQ(RegistryKey(Scope::Machine, kRegistryBase + "\\ABC").setNumber("Count", 260), Status::Ok);

    // The lookup uses another letter case, and the non-ASCII letters show whether the file's UTF-8
    // is read back correctly.
    const Tool user = runTool({"get", "user", "software\\quendral software\\8.0", "lastuse"});
    const Tool machine = runTool({"get", "machine", kRegistryBase + "\\abc", "Count"});
    const Tool missing = runTool({"get", "machine", kRegistryBase, "LastUse"});

    EXPECT_EQ(user.exitCode, 0);
    EXPECT_EQ(user.output, "2026-12-13 Größe");
    EXPECT_EQ(machine.exitCode, 0);
    EXPECT_EQ(machine.output, "260");
    EXPECT_EQ(missing.exitCode, 1);
}

TEST(Registry, ThisProcessSeesWhatASecondOneWrote)
{
    ScopeFolders folders;
    const RegistryKey base(Scope::Machine, kRegistryBase);
    ASSERT_EQ(base.setString("Version", "old"), Status::Ok);
    ASSERT_EQ(base.value("Version")->toText(), "old");

    // "old" and "new" have the same length, so the file size cannot reveal the first change;
    // another part of the stamp has to differ.
    for (const char* version : {"new", "newer", "old"}) {
        ASSERT_EQ(runTool({"set", "machine", kRegistryBase, "Version", "sz", version}).exitCode, 0);
        EXPECT_EQ(base.value("Version")->toText(), version);
    }
    ASSERT_EQ(runTool({"set", "machine", kRegistryBase + "\\Other", "n", "dword", "-5"}).exitCode, 0);
    EXPECT_EQ(base.subkeyNames(), QStringList({"Other"}));
    EXPECT_EQ(base.subkey("Other").value("n"), RegistryValue::fromNumber(-5));
}

TEST(Registry, SecondProcessReportsAFailedWrite)
{
    ScopeFolders folders;
    ASSERT_TRUE(writeFile(folders.path() + "/file", "x"));
    folders.point(folders.path() + "/file/sub", folders.path() + "/machine");

    EXPECT_EQ(runTool({"set", "user", kRegistryBase, "Version", "sz", "8"}).exitCode, 2);
}

TEST(Registry, ConcurrentWritersKeepEachOthersValues)
{
    ScopeFolders folders;
    const QString key = kRegistryBase + "\\Shared";
    constexpr int kPerWriter = 40;
    const QStringList prefixes{"a", "b", "c"};

    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& prefix : prefixes) {
        writers.push_back(std::make_unique<QProcess>());
        // All writers are started before this process begins its own loop, so that the writes can
        // overlap.
        writers.back()->start(testsupport::built("platform/settings/tests/tools/settingstool"),
                              {"fill", "machine", key, prefix, QString::number(kPerWriter)});
    }
    const RegistryKey shared(Scope::Machine, key);
    for (int i = 1; i <= kPerWriter; ++i)
        ASSERT_EQ(shared.setString("here" + QString::number(i), QString::number(i)), Status::Ok);
    for (const auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        EXPECT_EQ(writer->exitCode(), 0);
    }

    for (const QString& prefix : prefixes + QStringList{"here"}) {
        for (int i = 1; i <= kPerWriter; ++i) {
            const auto value = shared.value(prefix + QString::number(i));
            ASSERT_TRUE(value) << qPrintable(prefix) << i;
            EXPECT_EQ(value->toText(), QString::number(i));
        }
    }
    // Three tool prefixes and "here" with 40 values each make 160; one lost or extra value changes
    // the count.
    EXPECT_EQ(shared.valueNames()->size(), 4 * kPerWriter);
}

} // namespace
