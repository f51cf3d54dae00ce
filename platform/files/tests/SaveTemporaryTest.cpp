/*
 * Checks the temporary files through which a save replaces its target: their names, their modes,
 * what the replaced file keeps, and which leftovers are cleared. The local save() goes through the
 * full course of create, write and replace. Since a temporary's name carries the id of the process
 * that made it, the cleanup tests take a real name and swap in the id of an ended process. They
 * then check that removeStale() takes just that process's files for the given target. The
 * remaining tests cover links and error texts that mention a temporary.
 */
#include "platform/files/SaveTemporary.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::files::SaveTemporary;

namespace {

// Follows links. If stat fails, the structure stays zeroed, so a missing file shows mode 0.
struct stat statOf(const QString& path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// The assertion can leave this helper only, not the test that calls it, though the test is still
// marked as failed. Opening an existing file empties it but keeps its mode.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** The id of a process that has ended. */
QString endedProcessId()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    EXPECT_TRUE(ended.waitForStarted());
    // Taken before the wait below, because QProcess reports 0 once the process is over.
    const QString pid = QString::number(ended.processId());
    ended.waitForFinished();
    return pid;
}

/** This process's temporary named as the process `pid` would have named it. */
QString namedBy(QString temporary, const QString& pid)
{
    // The dashes on both sides make the whole number match: with id 42, "-42-" is replaced but
    // "-142-" is not. Just the text changes; no file is made or renamed.
    return temporary.replace(QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-'),
                             QLatin1Char('-') + pid + QLatin1Char('-'));
}

/** Replaces `target` through a temporary, as a save does. */
bool save(const QString& target, const QByteArray& bytes, std::optional<uint> newMode = std::nullopt)
{
    const QString temporary = SaveTemporary::create(target);
    if (temporary.isEmpty())
        return false;
    // Writes into the file that create() has already made, so the mode it was made with stays.
    write(temporary, bytes);
    return SaveTemporary::replace(temporary, target, newMode);
}

struct ModeCase
{
    const char* name;
    int existing; // -1: no file there yet
    // Counts for a new file only; without a value the mode follows the process's mask.
    std::optional<uint> newMode;
    uint expected;
};

class SaveTemporaryMode : public ::testing::TestWithParam<ModeCase>
{
};

} // namespace

TEST_P(SaveTemporaryMode, AReplacedFileKeepsItsModeAndANewOneTakesTheGivenOne)
{
    const ModeCase& c = GetParam();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plan.sbp"));
    if (c.existing >= 0) {
        // The mode is set after the write, so the mask in force when the file is created does not
        // affect it.
        write(target, "old");
        ::chmod(QFile::encodeName(target).constData(), mode_t(c.existing));
    }
    // A fixed mask makes the result the same in any environment: 0666 without 022 is 0644. The
    // mask belongs to the whole process, so the old one is put back after the save.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(save(target, "new", c.newMode));
    ::umask(mask);
    EXPECT_EQ(read(target), QByteArray("new"));
    // The wider 07777 also catches set-id and sticky bits that should not be there.
    EXPECT_EQ(statOf(target).st_mode & 07777, c.expected);
}

// The second row has both an existing mode and a given one, and the existing 0640 must win over
// 0600.
INSTANTIATE_TEST_SUITE_P(Cases,
                         SaveTemporaryMode,
                         ::testing::Values(ModeCase{"PrivateFileStaysPrivate", 0600, std::nullopt, 0600},
                                           ModeCase{"GroupReadableStaysSo", 0640, 0600u, 0640},
                                           ModeCase{"NewFileFollowsTheMask", -1, std::nullopt, 0644},
                                           ModeCase{"NewFileTakesTheGivenMode", -1, 0600u, 0600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveTemporary, AReplacedFileKeepsItsGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file a group of its choice";
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plan.sbp"));
    write(target, "old");
    const gid_t group = 100;
    // An owner of -1 leaves the owner unchanged. A file newly made by this process would normally
    // have the process's own group, so group 100 must be carried over on purpose.
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), uid_t(-1), group), 0);
    ASSERT_TRUE(save(target, "new"));
    EXPECT_EQ(statOf(target).st_gid, group);
}

TEST(SaveTemporary, WritesGoThroughLinksToTheirTargets)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
    const QString real = dir.filePath(QStringLiteral("real/plan.sbp"));
    write(real, "old");
    const QString link = dir.filePath(QStringLiteral("plan.sbp"));
    // The relative text counts from the folder of the link, not from the working directory.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/plan.sbp"), link)); // relative, as ln -s makes them
    const QString chain = dir.filePath(QStringLiteral("chain.sbp"));
    // Two links in a row: chain.sbp leads to plan.sbp, which leads to real/plan.sbp, so a single
    // step is not enough.
    ASSERT_TRUE(QFile::link(link, chain));
    const QString dangling = dir.filePath(QStringLiteral("new.sbp"));
    // A link may point to a file that does not exist yet; its final target is then the place where
    // the file would be created.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real/new.sbp")), dangling));

    EXPECT_EQ(SaveTemporary::finalTarget(chain), real);
    EXPECT_EQ(SaveTemporary::finalTarget(dangling), dir.filePath(QStringLiteral("real/new.sbp")));
    EXPECT_EQ(SaveTemporary::finalTarget(real), real);
    // The links are resolved before the save, so the temporary and the replacement concern the
    // real file and both links survive.
    ASSERT_TRUE(save(SaveTemporary::finalTarget(chain), "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(chain).isSymLink());
    EXPECT_EQ(read(link), QByteArray("new"));
}

TEST(SaveTemporary, TemporariesAreHiddenNamedAfterTheirTargetAndFitAFileName)
{
    QTemporaryDir dir;
    // In UTF-8 each of the 84 characters takes 3 bytes, so the second name has 252 + 4 = 256
    // bytes. A temporary's name cannot hold all of it, yet must still be recognised as belonging
    // to it.
    const QStringList names = {QStringLiteral("plan.sbp"), QString(84, QChar(0x8a08)) + QStringLiteral(".sbp")};
    for (const QString& name : names) {
        const QString target = dir.filePath(name);
        const QString temporary = SaveTemporary::create(target);
        ASSERT_FALSE(temporary.isEmpty()) << name.size();
        const QString fileName = QFileInfo(temporary).fileName();
        EXPECT_TRUE(fileName.startsWith(QLatin1Char('.')));
        // The limit of 255 counts encoded bytes, not characters.
        EXPECT_LE(QFile::encodeName(fileName).size(), 255);
        EXPECT_TRUE(SaveTemporary::isTemporaryOf(fileName, target));
        EXPECT_FALSE(SaveTemporary::isTemporaryOf(fileName, dir.filePath(QStringLiteral("other.sbp"))));
        // The file is private to its owner from the start, before any content is in it.
        EXPECT_EQ(statOf(temporary).st_mode & 0777, 0600u);
        QFile::remove(temporary);
    }
}

TEST(SaveTemporary, OnlyTheTemporariesOfEndedProcessesAreRemoved)
{
    QTemporaryDir dir;
    // Characters that a name filter would read as wildcards.
    const QString target = dir.filePath(QStringLiteral("plan [2024]*.sbp"));
    write(target, "plan");
    // A temporary of this process, named as the process that ended would have named it.
    const QString ours = SaveTemporary::create(target);
    const QString endedPid = endedProcessId();
    const QString theirs = namedBy(ours, endedPid);
    ASSERT_NE(theirs, ours);
    // namedBy() gave only a name, so this write creates the leftover.
    write(theirs, "half");
    const QString other = SaveTemporary::create(dir.filePath(QStringLiteral("other.sbp")));
    const QString otherDead = namedBy(other, endedPid);
    // This one is of an ended process as well, but of another target, so cleaning up for `target`
    // must not take it.
    QFile::rename(other, otherDead);
    // Another machine's temporary: its process may well run there.
    QString foreign = theirs;
    // The two added letters change the part of the name right after the prefix, while the id stays
    // that of the ended process. An ended id alone must not be enough for removal.
    foreign.replace(QStringLiteral(".wxn8-"), QStringLiteral(".wxn8-zz"));
    write(foreign, "theirs");
    const QString lookalike = dir.filePath(QStringLiteral("plan.sbp.AbCdEf"));
    write(lookalike, "old style");

    // The one is `theirs`. `ours` belongs to a running process, and the lookalike has no process
    // id in its name.
    EXPECT_EQ(SaveTemporary::removeStale(target), 1);
    EXPECT_FALSE(QFileInfo::exists(theirs));
    for (const QString& kept : {target, ours, otherDead, foreign, lookalike})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
}

// A writer that replaces a temporary whole links its file beside it under the temporary's name and a ".XXXXXX" first:
// a process that ended between that link and the rename left the copy under that second name.
TEST(SaveTemporary, TheSecondNameOfATemporaryGoesWithTheProcessThatMadeIt)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plan.docx"));
    write(target, "plan");
    const QString ours = SaveTemporary::create(target);
    // No file is created under this name; only its copy exists below. The copy must be found
    // without the first name being there.
    const QString theirs = namedBy(ours, endedProcessId());
    const QString theirCopy = theirs + QStringLiteral(".AbCdEf");
    const QString ourCopy = ours + QStringLiteral(".AbCdEf");
    for (const QString& copy : {theirCopy, ourCopy})
        write(copy, "the whole saved plan");
    // Seven characters after the dot instead of six, so this is not such a second name and must
    // stay.
    const QString longerTail = theirs + QStringLiteral(".AbCdEfG");
    write(longerTail, "not a copy of a save");

    EXPECT_TRUE(SaveTemporary::isTemporaryOf(QFileInfo(theirCopy).fileName(), target));
    EXPECT_EQ(SaveTemporary::removeStale(target), 1);
    EXPECT_FALSE(QFileInfo::exists(theirCopy));
    for (const QString& kept : {target, ours, ourCopy, longerTail})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
}

TEST(SaveTemporary, ATextNamesTheTargetInsteadOfItsTemporaries)
{
    QTemporaryDir dir;
    // "$1" and "\1" are group references in the replacement text of some pattern functions, so the
    // name shows whether it is put in literally.
    const QString target = dir.filePath(QStringLiteral("plan $1 \\1.xlsx"));
    const QString temporary = SaveTemporary::create(target);
    ASSERT_FALSE(temporary.isEmpty());
    const QString otherTemporary = SaveTemporary::create(dir.filePath(QStringLiteral("other.xlsx")));
    const QString text = QStringLiteral("The file %1 could not be written: No space left on device. %2: %3")
                             .arg(temporary, temporary + QStringLiteral(".AbCdEf"), otherTemporary);
    // The temporary and its second name both turn into the target, and the ".AbCdEf" goes with the
    // latter. The temporary of the other target stays in the text as it is.
    EXPECT_EQ(SaveTemporary::namingTarget(text, target),
              QStringLiteral("The file %1 could not be written: No space left on device. %1: %2")
                  .arg(target, otherTemporary));
    QFile::remove(temporary);
    QFile::remove(otherTemporary);
}
