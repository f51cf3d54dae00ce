/*
 * Exercises the run log against real files in a temporary directory, so names, locks, sizes and
 * modification times come from the file system. The fixture's helpers plant files beside a
 * logger's own log, and the tests then check what the logger writes, skips, returns or deletes.
 * Where the written date matters, a fake clock is set up before the entry is logged. The tests
 * after the fixture-based ones need no folder: they check file names, GUID texts, extensions and
 * date numbers through static methods.
 */
#include "WXN8_Log/Logger.h"

#include "platform/com/ComError.h"
#include "platform/com/FakeClock.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using WXN8_Log::Logger;

namespace {

class LoggerTest : public ::testing::Test
{
protected:
    // A subfolder that does not exist at first, so a test can see that the logger makes it.
    QString folder() const { return m_dir.path() + "/Logs"; }

    // Puts a file with the given bytes in the log folder and returns its full path. The file is
    // flushed and closed when the local QFile ends, so callers can change its size, time or
    // permissions straight away.
    QString makeFile(const QString& name, const QByteArray& bytes = "x")
    {
        // Tests plant files before they construct a logger, so the folder may still be missing
        // here.
        QDir().mkpath(folder());
        QFile file(folder() + '/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Sets the time that decides which log is oldest. The ASSERT macros leave only this helper;
    // after a failure the calling test goes on.
    static void setModified(const QString& path, const QDateTime& when)
    {
        // setFileTime needs an open file, and ReadWrite opens it without cutting off its contents.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so comparisons fail instead of crashing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// Both are valid log names in different spellings: 32 bare digits, and the form with braces and
// dashes plus a capital extension.
const QString kOldLog = "0123456789ABCDEF0123456789ABCDEF.txt";
const QString kOlderLog = "{01234567-89AB-CDEF-0123-456789ABCDEE}.TXT";

} // namespace

TEST_F(LoggerTest, CreationMakesTheFolderAndNamesTheFileWithoutCreatingIt)
{
    Logger logger(folder());
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_TRUE(logger.LoggingEnabled());
    EXPECT_EQ(logger.MaxSize(), 5242880);
    const QString name = QFileInfo(logger.LogFile()).fileName();
    // 32 hex digits and the four characters of ".txt".
    EXPECT_EQ(name.size(), 36);
    EXPECT_TRUE(Logger::IsLogFileName(name));
    // The name is fixed at construction, but the file appears only with the first entry.
    EXPECT_FALSE(QFile::exists(logger.LogFile()));
}

TEST_F(LoggerTest, EachRunWritesItsOwnFileOfDatedLines)
{
    com::FakeClock clock{2005, 3, 12, 15, 25};
    Logger first(folder());
    first.LogEntry("File.Open\tplan.abc");
    clock.set(QDateTime(QDate(2005, 3, 13), QTime(0, 0)));
    first.LogEntry("Menu.Exit");

    Logger second(folder());
    EXPECT_NE(first.LogFile(), second.LogFile());
    second.LogEntry("x");

    // Each line is date number, tab, message, CR LF, and a tab inside the message is kept. 15:25
    // is minute 925 of 1440, hence the fraction .6423611111; midnight has no fraction, so no point
    // is written.
    EXPECT_EQ(contents(first.LogFile()), QByteArray("38423.6423611111\tFile.Open\tplan.abc\r\n38424\tMenu.Exit\r\n"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 2);
}

TEST_F(LoggerTest, MessagesAreWrittenAsUtf8)
{
    Logger logger(folder());
    logger.LogEntry(QString::fromUtf8("Topic.Title\tGr\u00fc\u00dfe"));
    // The literal is split before the "e" because a hex escape would otherwise take it in as
    // another digit.
    EXPECT_TRUE(contents(logger.LogFile()).contains("Gr\xc3\xbc\xc3\x9f" "e"));
}

TEST_F(LoggerTest, DisablingStopsEntriesAndEnablingResumesTheSameFile)
{
    Logger logger(folder());
    logger.LogEntry("a");
    logger.setLoggingEnabled(false);
    logger.LogEntry("b");
    logger.setLoggingEnabled(true);
    logger.LogEntry("c");
    const QByteArray text = contents(logger.LogFile());
    // Two line ends stand for "a" and "c"; "b" was dropped, not held back until logging resumed.
    EXPECT_EQ(text.count("\r\n"), 2);
    EXPECT_FALSE(text.contains("\tb\r\n"));
}

TEST_F(LoggerTest, AFullFolderKeepsLoggingOffAndOtherFilesCount)
{
    // A sparse file of exactly the bound: the rule needs the sum to stay below it.
    QFile big(makeFile("notes.bin"));
    ASSERT_TRUE(big.resize(5242880));
    Logger logger(folder());
    EXPECT_FALSE(logger.LoggingEnabled());
    // Asking for logging does not override the size rule: the setter leaves it off while the
    // folder is full.
    logger.setLoggingEnabled(true);
    EXPECT_FALSE(logger.LoggingEnabled());
    logger.LogEntry("lost");
    EXPECT_FALSE(QFile::exists(logger.LogFile()));

    // One byte below the bound is enough, but logging comes back only through another call of the
    // setter.
    ASSERT_TRUE(big.resize(5242879));
    logger.setLoggingEnabled(true);
    EXPECT_TRUE(logger.LoggingEnabled());
}

TEST_F(LoggerTest, FolderSizeIsCountedPast2GiB)
{
    QFile huge(makeFile("huge.bin"));
    // The cast comes before the shift because 5 << 30 does not fit in a 32-bit int.
    ASSERT_TRUE(huge.resize(qint64(5) << 30));
    Logger logger(folder());
    EXPECT_FALSE(logger.LoggingEnabled());
}

TEST_F(LoggerTest, RetrieveFileSkipsTheRunningLogAndTakesTheOldest)
{
    Logger running(folder());
    running.LogEntry("still running");
    const QString newer = makeFile(kOldLog);
    const QString older = makeFile(kOlderLog);
    makeFile("ABCDEF.txt");
    makeFile("no-extension");
    // The running log gets the earliest time of all, so only its lock can keep it from being
    // chosen.
    setModified(running.LogFile(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    setModified(newer, QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
    setModified(older, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));

    // The lock is seen even from the process that holds it.
    EXPECT_TRUE(Logger::IsLockedForRead(running.LogFile()));
    EXPECT_FALSE(Logger::IsLockedForRead(older));
    EXPECT_EQ(running.RetrieveFile(), older);
}

TEST_F(LoggerTest, RetrieveFileOnATieTakesTheFileListedFirst)
{
    // Created in reverse of name order, so creation order cannot yield the expected result by
    // chance.
    const QString second = makeFile("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.txt");
    const QString first = makeFile("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.txt");
    const QDateTime when(QDate(2021, 5, 5), QTime(12, 0));
    setModified(first, when);
    setModified(second, when);
    Logger logger(folder());
    EXPECT_EQ(logger.RetrieveFile(), first);
}

TEST_F(LoggerTest, RetreiveDataReadsAndDeletesTheOldestLog)
{
    const QString finished = makeFile(kOldLog, "38423\tApp.Start\r\n");
    Logger logger(folder());
    EXPECT_EQ(logger.RetreiveData(), "38423\tApp.Start\r\n");
    EXPECT_FALSE(QFile::exists(finished));
    // The first call deleted the only finished log, and the logger's own log was never created, so
    // nothing is left to return.
    EXPECT_EQ(logger.RetreiveData(), QString());
}

TEST_F(LoggerTest, OlderLogsInTheEightBitCodePageStillRead)
{
    // The bytes FC DF are not valid UTF-8, so this log can only be read correctly as eight-bit
    // text.
    makeFile(kOldLog, "38423\tTopic.Title\tGr\xfc\xdf" "e\r\n");
    Logger logger(folder());
    EXPECT_EQ(logger.RetreiveData(), QString::fromUtf8("38423\tTopic.Title\tGr\u00fc\u00dfe\r\n"));
}

TEST_F(LoggerTest, KillAllLogsSparesTheRunningLogAndOtherFiles)
{
    const QString finished = makeFile(kOldLog);
    const QString other = makeFile("readme.txt");
    // A read-only log must be deleted as well.
    QFile::setPermissions(finished, QFileDevice::ReadOwner);
    Logger running(folder());
    // The entry creates the running log and puts it under its lock; without it there would be
    // nothing to spare.
    running.LogEntry("x");
    running.KillAllLogs();
    EXPECT_FALSE(QFile::exists(finished));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(running.LogFile()));
}

TEST_F(LoggerTest, AnotherProcessSeesTheRunningLogLocked)
{
    const QString flock = QStandardPaths::findExecutable("flock");
    // Without this skip the first check below would pass for the wrong reason, as execute also
    // returns a non-zero value when the program cannot be started.
    if (flock.isEmpty())
        GTEST_SKIP() << "flock is not installed";
    Logger logger(folder());
    logger.LogEntry("x");
    // Even a shared lock is refused, so the logger's lock is exclusive. With --nonblock the tool
    // fails at once instead of waiting; when it gets the lock, it returns the 0 of "true".
    EXPECT_NE(QProcess::execute(flock, {"--shared", "--nonblock", logger.LogFile(), "true"}), 0);
    const QString finished = makeFile(kOldLog);
    EXPECT_EQ(QProcess::execute(flock, {"--shared", "--nonblock", finished, "true"}), 0);
}

// Watches the folder while the first entry is written. The log must be created under some other
// name and renamed, so that no other program can find a log name that is not yet locked.
TEST_F(LoggerTest, TheLogGetsItsNameOnlyOnceLocked)
{
    Logger logger(folder());
    // Non-blocking, so the read loop ends with -1 once the queued events are used up.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch needs an existing folder, which the constructor made, and must be in place before
    // the first entry.
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder()).constData(), IN_CREATE | IN_MOVED_TO), 0);
    logger.LogEntry("x");
    QStringList created;
    QStringList movedIn;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n = ::read(watch, buffer, sizeof buffer); n > 0; n = ::read(watch, buffer, sizeof buffer)) {
        // One read can return several events of different lengths, so the buffer is walked event
        // by event.
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const QString name = QFile::decodeName(event->len ? event->name : "");
            (event->mask & IN_CREATE ? created : movedIn) << name;
            // The length counts the padding after the name, so this lands on the next event
            // header.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    for (const QString& name : created)
        EXPECT_FALSE(Logger::IsLogFileName(name)) << name.toStdString();
    // Exactly one rename took place, and it gave the file its final name.
    EXPECT_EQ(movedIn, QStringList{QFileInfo(logger.LogFile()).fileName()});
    EXPECT_TRUE(Logger::IsLockedForRead(logger.LogFile()));
    // No temporary file stays behind.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), movedIn);
}

TEST_F(LoggerTest, ALogIsReleasedWhenItsLoggerEnds)
{
    QString path;
    {
        Logger logger(folder());
        logger.LogEntry("x");
        path = logger.LogFile();
        EXPECT_TRUE(Logger::IsLockedForRead(path));
    }
    EXPECT_FALSE(Logger::IsLockedForRead(path));
    // A missing file counts as locked.
    EXPECT_TRUE(Logger::IsLockedForRead(folder() + "/missing.txt"));
}

struct NameCase
{
    const char* label;
    const char* name;
    bool isLog;
};

class LogFileName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(LogFileName, IsRecognised)
{
    EXPECT_EQ(Logger::IsLogFileName(QString::fromUtf8(GetParam().name)), GetParam().isLog);
}

// Each rejected name differs from a valid one in a single respect: digit count, extension, one
// non-hex digit or no extension at all.
const NameCase kNames[] = {
    {"Plain", "0123456789ABCDEF0123456789ABCDEF.txt", true},
    {"LowerCase", "0123456789abcdef0123456789abcdef.txt", true},
    {"BracesDashesCapitalExtension", "{01234567-89AB-CDEF-0123-456789ABCDEF}.TXT", true},
    {"ThirtyOneDigits", "0123456789ABCDEF0123456789ABCDE.txt", false},
    {"OtherExtension", "0123456789ABCDEF0123456789ABCDEF.log", false},
    {"NotHex", "0123456789ABCDEF0123456789ABCDEG.txt", false},
    {"NoExtension", "0123456789ABCDEF0123456789ABCDEF", false},
};

using testsupport::PrintTo;
// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Names,
                         LogFileName,
                         ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(Logger, GuidTextsHave32Or38Characters)
{
    const QString plain = Logger::GetGUID(false);
    const QString formatted = Logger::GetGUID(true);
    EXPECT_EQ(plain.size(), 32);
    EXPECT_EQ(plain, plain.toUpper());
    EXPECT_TRUE(Logger::IsGuidText(plain));
    // The 32 digits plus four dashes and two braces.
    ASSERT_EQ(formatted.size(), 38);
    EXPECT_TRUE(formatted.startsWith('{') && formatted.endsWith('}'));
    EXPECT_EQ(formatted.count('-'), 4);
    EXPECT_TRUE(Logger::IsGuidText(formatted));
}

TEST(Logger, ExtensionsSplitAtTheLastPoint)
{
    EXPECT_EQ(Logger::StripExtension("a.b.txt"), "a.b");
    EXPECT_EQ(Logger::GetExtension("a.b.txt"), "txt");
    // Without a point GetExtension returns the whole name, whereas StripExtension raises.
    EXPECT_EQ(Logger::GetExtension("abc"), "abc");
    try {
        Logger::StripExtension("abc");
        // Reached only if nothing was raised.
        FAIL();
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), com::ComError::InvalidProcedureCall);
    }
}

TEST(Logger, OleDatesAreWrittenInTheGeneralNumberForm)
{
    // At most 15 significant digits: five for the day leave ten for the time.
    EXPECT_EQ(Logger::oleDateText(Logger::toOleDate(QDateTime(QDate(2005, 3, 12), QTime(15, 25)))),
              "38423.6423611111");
    EXPECT_EQ(Logger::oleDateText(Logger::toOleDate(QDateTime(QDate(2005, 3, 12), QTime(0, 0)))), "38423");
    // 30 December 1899 is day 0, so noon on it is just the half day.
    EXPECT_EQ(Logger::oleDateText(Logger::toOleDate(QDateTime(QDate(1899, 12, 30), QTime(12, 0)))), "0.5");
}
