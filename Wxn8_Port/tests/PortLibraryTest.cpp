// The library's small modules: plain names, the text writer and its message boxes.

#include "PortTestSupport.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/SafeNames.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Wxn8_Port;

// One text put through three functions: the two pattern checks and the reduction to a plain file
// name.
struct Name
{
    const char* name;
    QString text;
    bool itemId;
    bool editionId;
    QString baseName;
};

// In ClimbingFolders "../../x" loses its dots and slashes and leaves "x"; in BackslashesAndAQuote
// the dots, backslash and quote go and "ab" remains. When nothing is left, as with "..", the
// caller's fallback is returned.
const Name kNames[] = {
    {"AnItemId",
     QStringLiteral("10000000000000000000000000000100"),
     true,
     false,
     QStringLiteral("10000000000000000000000000000100")},
    {"HexadecimalInEitherCase",
     QStringLiteral("6b2C3D4E5F60718293A4B5C6D7E8F9A0"),
     true,
     false,
     QStringLiteral("6b2C3D4E5F60718293A4B5C6D7E8F9A0")},
    {"AnEditionId", QStringLiteral("SBP8"), false, true, QStringLiteral("SBP8")},
    {"ClimbingFolders", QStringLiteral("../../x"), false, false, QStringLiteral("x")},
    {"BackslashesAndAQuote", QStringLiteral("..\\a'b"), false, false, QStringLiteral("ab")},
    {"Empty", QString(), false, false, QStringLiteral("fallback")},
    {"OnlyDots", QStringLiteral(".."), false, false, QStringLiteral("fallback")},
};

class SafeNameCases : public testing::TestWithParam<Name>
{
};

TEST_P(SafeNameCases, FollowThePlainPatterns)
{
    const Name& n = GetParam();
    EXPECT_EQ(SafeNames::isItemId(n.text), n.itemId);
    EXPECT_EQ(SafeNames::isEditionId(n.text), n.editionId);
    EXPECT_EQ(SafeNames::safeBaseName(n.text, QStringLiteral("fallback")), n.baseName);
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeNameCases, testing::ValuesIn(kNames), testsupport::CaseName{});

// Extensions are given without a dot and match in either case. The entry "../gif" shows that the
// whole text has to match, not just its ending.
TEST(PortLibrary, PicturesOnlyAreWrittenByThePreview)
{
    for (const char* extension : {"png", "JPG", "jpeg", "gif", "bmp"})
        EXPECT_TRUE(SafeNames::isPictureExtension(QString::fromLatin1(extension))) << extension;
    for (const char* extension : {"htm", "exe", "sh", "", "../gif"})
        EXPECT_FALSE(SafeNames::isPictureExtension(QString::fromLatin1(extension))) << extension;
}

TEST(PortLibrary, TheTextWriterKeepsAnExistingFileWhenAskedAndWritesUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    EXPECT_TRUE(SafeNames::StringToFile(path, QStringLiteral("caf\u00e9"), true));
    // With the last argument true an existing file is left alone and the call reports false; the
    // read below confirms that the first text is still there.
    EXPECT_FALSE(SafeNames::StringToFile(path, QStringLiteral("other"), true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("caf\xc3\xa9"));
    // The same QFile is opened again further down, which fails on a file that is still open.
    file.close();
    EXPECT_TRUE(SafeNames::StringToFile(path, QStringLiteral("other"), false));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Exactly the new text, so the file was replaced and not appended to.
    EXPECT_EQ(file.readAll(), QByteArray("other"));
    // A missing folder is not created; the call just returns false.
    EXPECT_FALSE(SafeNames::StringToFile(dir.filePath(QStringLiteral("missing/page.htm")), QStringLiteral("x"), false));
}

TEST(PortLibrary, AMessageWithoutTitleTakesTheLibrarysTitle)
{
    QStringList titles;
    // Takes the messages and records their titles, so the test can compare the title each call
    // ended up with.
    PortLibrary::setMessageHook([&](const QString&, qint32, const QString& title) { titles.append(title); });
    QString empty;
    PortLibrary::ShowMessage(QStringLiteral("a"), PortLibrary::Information, empty);
    QString own = QStringLiteral("Mine");
    PortLibrary::ShowMessage(QStringLiteral("b"), PortLibrary::Critical, own);
    // Cleared before titles goes out of scope, because the hook refers to it.
    PortLibrary::setMessageHook({});
    EXPECT_EQ(titles, (QStringList{porttest::portText(QString(), QStringLiteral("title")), QStringLiteral("Mine")}));
    EXPECT_EQ(empty, titles.first()); // the caller's variable receives it too
}

} // namespace
