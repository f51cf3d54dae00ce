/*
 * Pins down what the Library helpers return for file names, URL text, GUIDs, files and program
 * starts, including results that may surprise, such as an extension taken from a folder name. The
 * text helpers run over tables of cases, and the name in each row labels its test. The file
 * helpers work in a temporary folder that belongs to one test. Locking and program starts use real
 * child processes, so the flock command and a shell must be present.
 */
#include "WXN8_App/Library/Library.h"

#include "common/TempFolder.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

using namespace WXN8_App;

namespace {

// One path with the result expected from each of the four name helpers.
struct NameCase
{
    const char* name;
    QString path;
    QString fileName;
    QString getExtension;
    QString fileExtension;
    QString stripped; // null: StripExtension raises error 5
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

// The last dot is searched for in the whole text, not just in the file name: "/a.b/c" has the
// extension "b/c" and is stripped to "/a". Without a dot, GetExtension returns the whole text and
// FileExtension an empty one. A drive such as "C:" has no file name.
const NameCase kNames[] = {
    {"WindowsPath", "C:\\Plans\\My.Plan.wxp", "My.Plan.wxp", "wxp", "wxp", "C:\\Plans\\My.Plan"},
    {"NoDot", "/home/u/plan", "plan", "/home/u/plan", "", QString()},
    {"EndsInDot", "name.", "name.", "", "", "name"},
    {"DotInFolderOnly", "/a.b/c", "c", "b/c", "b/c", "/a"},
    {"TrailingSeparator", "C:\\Plans\\", "Plans", "C:\\Plans\\", "", QString()},
    {"DriveOnly", "C:", "", "C:", "", QString()},
};

class LibraryNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(LibraryNames, SplitNameAndExtension)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(Library::GetFileName(c.path), c.fileName);
    EXPECT_EQ(Library::GetExtension(c.path), c.getExtension);
    EXPECT_EQ(Library::FileExtension(c.path), c.fileExtension);
    // isNull is true for QString() but not for "", so a row could still expect an empty text
    // instead of the error.
    if (c.stripped.isNull()) {
        try {
            Library::StripExtension(c.path);
            FAIL() << "no error";
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.number(), com::ComError::InvalidProcedureCall);
        }
    } else {
        EXPECT_EQ(Library::StripExtension(c.path), c.stripped);
    }
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Library, LibraryNames, ::testing::ValuesIn(kNames), testsupport::CaseName{});

// An input and its expected result, shared by the file name and URL decoding tests.
struct TextCase
{
    const char* name;
    QString input;
    QString expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class SafeFileNames : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(SafeFileNames, KeepOnlyAllowedCharacters)
{
    EXPECT_EQ(Library::SafeFileName(GetParam().input), GetParam().expected);
}

// Nothing takes the place of a dropped character: "Plan: 4/5?" loses the colon, slash and question
// mark, keeps its blank and becomes "Plan 45".
const TextCase kSafeNames[] = {
    {"ColonSlashQuestion", "Plan: 4/5?", "Plan 45"},
    {"Umlaut", QString::fromUtf8("M\u00fcller's (v2)"), "Mller's (v2)"},
    {"Reserved", "a\\b*c\"d<e>f|g", "abcdefg"},
    {"AllowedPunctuation", "x_.^&'@{}[],$=!-#()%+~", "x_.^&'@{}[],$=!-#()%+~"},
};

INSTANTIATE_TEST_SUITE_P(Library, SafeFileNames, ::testing::ValuesIn(kSafeNames), testsupport::CaseName{});

struct EncodeCase
{
    const char* name;
    QString input;
    bool plus;
    QString expected;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class UrlEncoding : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(UrlEncoding, EscapesAllButAsciiLettersAndDigits)
{
    EXPECT_EQ(Library::EncodeURL(GetParam().input, GetParam().plus), GetParam().expected);
}

const EncodeCase kEncodings[] = {
    {"BlankAsPlus", "a b", true, "a+b"},
    {"BlankAsPercent", "a b", false, "a%20b"},
    {"DashAndDot", "x-y.z", false, "x%2Dy%2Ez"},
    {"SlashAndLineFeed", "/\n", false, "%2F%0A"},
    {"AccentInCodePage", QString::fromUtf8("\u00e9\u20ac"), false, "%E9%80"},
    {"OutsideCodePage", QString::fromUtf8("\u4e2d"), false, "%3F"},
};

INSTANTIATE_TEST_SUITE_P(Library, UrlEncoding, ::testing::ValuesIn(kEncodings), testsupport::CaseName{});

class UrlDecoding : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(UrlDecoding, TurnsPlusAndEscapesBack)
{
    EXPECT_EQ(Library::DecodeURL(GetParam().input), GetParam().expected);
}

// A malformed escape does not raise. Both characters after "%" are used up, and the value comes
// from the hex digits before the first other character: "%4G" gives character 4, "%G1x" gives
// character 0 and then "x". QChar(0) is added separately because a plain literal would end at the
// zero.
const TextCase kDecodings[] = {
    {"PlusAndEscape", "a+b%41", "a bA"},
    {"NoHexDigit", "%G1x", QString(QChar(0)) + "x"},
    {"PercentAtEnd", "ab%", "ab" + QString(QChar(0))},
    {"OneHexDigit", "%4G", QString(QChar(4))},
    {"CodePageCharacter", "caf%E9", QString::fromUtf8("caf\u00e9")},
};

INSTANTIATE_TEST_SUITE_P(Library, UrlDecoding, ::testing::ValuesIn(kDecodings), testsupport::CaseName{});

TEST(Library, GuidTextIsUpperCaseHexInBothForms)
{
    const QString plain = Library::NewGUID(false);
    // The pattern is anchored at both ends, so a brace or dash in the plain form fails.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(plain).hasMatch()) << plain.toStdString();
    const QString braced = Library::NewGUID(true);
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                    .match(braced)
                    .hasMatch())
        << braced.toStdString();
    EXPECT_NE(Library::NewGUID(false), plain);
}

// Google Test makes a new object for each test, so each one starts with an empty folder, which
// QTemporaryDir deletes afterwards.
class LibraryFiles : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void touch(const QString& name, const QByteArray& bytes = "x") const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir m_dir;
};

TEST_F(LibraryFiles, TempFileIsCreatedEmptyInThePrivateFolder)
{
    const QString file = Library::NewTempFile();
    const QFileInfo info(file);
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
    EXPECT_TRUE(info.fileName().startsWith("wxn"));
    EXPECT_EQ(info.path(), common::TempFolder::path());
    const QString fresh = Library::NewTempPath();
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(QFileInfo(fresh).path(), common::TempFolder::path());
}

TEST_F(LibraryFiles, MakePathCreatesEveryMissingFolder)
{
    Library::MakePath(path("a/b/c"));
    EXPECT_TRUE(QFileInfo(path("a/b/c")).isDir());
    // A folder that already exists is no error.
    Library::MakePath(path("a/b/c"));
    touch("file");
    try {
        // "file" is a file, so no folder can be made below it; this counts as path not found.
        Library::MakePath(path("file/sub"));
        FAIL() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ComError::PathNotFound);
    }
}

TEST_F(LibraryFiles, PathExistsSeesHiddenFilesFoldersAndWildcards)
{
    touch(".hidden");
    touch("plan.xml");
    EXPECT_TRUE(Library::PathExists(path(".hidden")));
    EXPECT_TRUE(Library::PathExists(m_dir.path()));
    // No file has this literal name, so only matching it as a pattern can find plan.xml.
    EXPECT_TRUE(Library::PathExists(path("*.xml")));
    EXPECT_TRUE(Library::PathExists(path("pla?.xml")));
    EXPECT_FALSE(Library::PathExists(path("*.wxp")));
    EXPECT_FALSE(Library::PathExists(path("missing")));
}

TEST_F(LibraryFiles, FileLockedForReadOnlyFolderAndMissing)
{
    touch("free");
    touch("readonly");
    QFile::setPermissions(path("readonly"), QFile::ReadOwner | QFile::ReadUser);
    EXPECT_FALSE(Library::IsFileLocked(path("free")));
    // Nobody holds this file; the missing write permission is enough to count as locked.
    EXPECT_TRUE(Library::IsFileLocked(path("readonly")));
    EXPECT_TRUE(Library::IsFileLocked(m_dir.path()));
    EXPECT_FALSE(Library::IsFileLocked(path("missing")));
}

TEST_F(LibraryFiles, FileLockedWhileAnotherProcessHoldsTheLock)
{
    touch("plan.wxp");
    QProcess holder;
    // flock keeps the lock while its shell command runs. The shell prints "locked" only once the
    // lock is held, so the test waits for that line and not for a guessed time; "read line" then
    // keeps the command alive.
    holder.start("flock", {"--exclusive", path("plan.wxp"), "-c", "echo locked; read line"});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_EQ(holder.readLine().trimmed(), "locked");
    EXPECT_TRUE(Library::IsFileLocked(path("plan.wxp")));
    // The line ends the shell's read, and the lock goes when the command exits. The test therefore
    // waits for the exit before it checks again.
    holder.write("done\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_FALSE(Library::IsFileLocked(path("plan.wxp")));
}

TEST_F(LibraryFiles, FolderWritableLeavesNothingBehind)
{
    EXPECT_TRUE(Library::IsFolderWritable(m_dir.path()));
    // Hidden entries are listed as well, so a forgotten trial file with a leading dot would show
    // up.
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_FALSE(Library::IsFolderWritable(path("missing")));
}

TEST_F(LibraryFiles, BytesRoundTripAndMissingFileRaisesWithoutCreatingIt)
{
    // The length must be given because the text starts with a zero byte: three control bytes and
    // the six of " bytes" make 9.
    const QByteArray bytes("\0\1\2 bytes", 9);
    EXPECT_EQ(Library::WriteBytesToFile(bytes, path("f.bin")), path("f.bin"));
    EXPECT_EQ(Library::ReadFileBytes(path("f.bin")), bytes);
    // Writing nothing over the longer file shows that old content is replaced and no tail remains.
    Library::WriteBytesToFile(QByteArray(), path("f.bin"));
    EXPECT_TRUE(Library::ReadFileBytes(path("f.bin")).isEmpty());

    const struct
    {
        // The call is wrapped so that it runs, and raises, inside the try block of the loop below.
        std::function<void()> call;
        qint32 number;
    } failures[] = {
        {[&] { Library::ReadFileBytes(path("missing")); }, com::ComError::FileNotFound},
        {[&] { Library::WriteBytesToFile("x", path("no/folder/f")); }, com::ComError::PathNotFound},
    };
    for (const auto& failure : failures) {
        try {
            failure.call();
            ADD_FAILURE() << "no error";
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.number(), failure.number);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

TEST_F(LibraryFiles, ShellOpenStartsAProgramWithItsParameters)
{
    // The script writes to a ".part" file and then renames it, so the final name appears only when
    // the text is complete and the loop below cannot lead to half a text being read.
    touch("record.sh", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > \"$3.part\" && mv \"$3.part\" \"$3\"\n");
    QFile::setPermissions(path("record.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The parameters are one text that is split at blanks. Quotes hold "two words" together and
    // are removed, and they protect a blank in the temporary path.
    ASSERT_TRUE(Library::ShellOpen(path("record.sh"), "one \"two words\" \"" + path("out.txt") + "\""));
    // The program may still be running when ShellOpen returns, so the test looks up to 100 times,
    // 50 ms apart, about five seconds in all.
    for (int i = 0; i < 100 && !QFileInfo::exists(path("out.txt")); ++i)
        QThread::msleep(50);
    QFile out(path("out.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), "one|two words");
}

TEST(Library, ShellOpenWithoutGuiOrTargetAnswersFalse)
{
    // Neither call may raise: an empty target and a URL that cannot be opened here both come back
    // as false.
    EXPECT_FALSE(Library::ShellOpen("", ""));
    EXPECT_FALSE(Library::ShellOpen("https://example.invalid/", ""));
}

} // namespace
