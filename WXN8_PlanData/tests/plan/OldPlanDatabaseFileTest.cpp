/*
 * Runs the real database reader against files it has to refuse and checks that a refusal leaves no
 * data and no open descriptor behind. Each kind of bad file goes through two tests, once directly
 * and once through the recognizer, which turns the failed open into an error record. Further tests
 * cover closing without opening, the way a whole plan object reports the same failure, and where
 * the password comes from. Descriptor counts are taken after the input file is closed and while
 * the object under test still lives.
 */
#include "WXN8_PlanData/plan/OldPlanDatabaseFile.h"
#include "WXN8_PlanData/plan/OldPlanRecognizer.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "common/AppGlobal.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

// Counts the entries Linux lists for this process. The process has descriptors of its own, so only
// the difference between two counts means anything.
qsizetype openFileHandles()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size();
}

/** Files that are no old plan database, each written into a fresh folder. */
struct NotADatabase
{
    const char* name;
    const char* file; // nullptr: the file does not exist; "/": the folder itself
    QByteArray bytes;
};

QByteArray withDatabaseHeader()
{
    // The header of a database file, followed by pages that hold no catalog.
    QByteArray bytes(8192, '\0');
    // The name is exactly 15 bytes long and replaces 15 bytes, so the array stays at 8192 and
    // later offsets do not shift.
    bytes.replace(4, 15, "Standard Jet DB");
    bytes[0x14] = 1;
    // Only the second half is filled; the first 4096 bytes keep the header and zeros.
    for (qsizetype i = 4096; i < bytes.size(); ++i)
        bytes[i] = char(0xD8);
    return bytes;
}

const NotADatabase kNotADatabase[] = {
    {"MissingFile", nullptr, {}},
    {"EmptyFile", "empty.mdb", {}},
    {"TextFile", "notes.txt", "just some words, not a database\n"},
    {"BrokenXml", "plan.xml", "\x01\x02 <plandata"},
    {"Folder", "/", {}},
    {"HeaderWithoutCatalog", "broken.mdb", withDatabaseHeader()},
};

class OldPlanDatabaseFileRefuses : public ::testing::TestWithParam<NotADatabase>
{
protected:
    // Creates the file a row describes and returns its path. The local QFile closes on return, so
    // the bytes are on disk before the reader sees them. A failed open is reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    QString pathOf(const NotADatabase& c)
    {
        // The null name has to be handled before the name is used as text below.
        if (!c.file)
            return folder.filePath(QStringLiteral("does-not-exist.mdb"));
        if (QByteArray(c.file) == "/")
            return folder.path();
        const QString path = folder.filePath(QString::fromUtf8(c.file));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        return path;
    }

    QTemporaryDir folder;
};

TEST_P(OldPlanDatabaseFileRefuses, ToOpenAndLeavesNoHandleOpen)
{
    const QString path = pathOf(GetParam());
    const qsizetype before = openFileHandles();
    OldPlanDatabaseFile database;
    EXPECT_FALSE(database.open(path, OldPlanRecognizer::defaultPassword()));
    EXPECT_FALSE(database.registryStrings().has_value());
    EXPECT_FALSE(database.firstPlanRow().has_value());
    // Compared while the database object is still alive, so the failed open itself must have
    // released its handles, not the destructor.
    EXPECT_EQ(openFileHandles(), before);
}

TEST_P(OldPlanDatabaseFileRefuses, SoTheRecognizerReportsNoDatabase)
{
    const QString path = pathOf(GetParam());
    OldPlanDatabaseFile database;
    const OldPlanInfo info = OldPlanRecognizer::recognize(database, path, OldPlanRecognizer::password());
    EXPECT_EQ(info.planType, wxnUnknownType);
    EXPECT_EQ(info.storage, "");
    // As a signed number this is -2147221504 + 2000 = -2147219504, the same value the plan test
    // below expects as text.
    EXPECT_EQ(info.errorNumber, qint32(0x80040000u) + 2000);
    EXPECT_EQ(info.errorText, "CreateObject(\"ADODB.Connection\") Failed");
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Files,
                         OldPlanDatabaseFileRefuses,
                         ::testing::ValuesIn(kNotADatabase),
                         testsupport::CaseName{});

TEST(OldPlanDatabaseFile, CloseWithoutOpenIsHarmless)
{
    OldPlanDatabaseFile database;
    database.close();
    database.close();
    EXPECT_FALSE(database.registryStrings().has_value());
}

TEST(OldPlanDatabaseFile, OpenPlanOfAFileThatIsNoXmlRecordsTheDatabaseOutcome)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.wxn"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(withDatabaseHeader());
    // Closed here so the content is flushed for the plan and the descriptor is not part of the
    // count that follows.
    file.close();

    const qsizetype before = openFileHandles();
    PlanData plan;
    EXPECT_FALSE(plan.OpenPlan(path));
    EXPECT_EQ(openFileHandles(), before);
    EXPECT_EQ(plan.PlanType(), wxnUnknownType);
    EXPECT_EQ(plan.PlanDataStorage(), "");
    EXPECT_EQ(plan.PlanLocaleID(), "");
    EXPECT_EQ(plan.Data(), nullptr);
    EXPECT_EQ(plan.Error().selectSingleNode(QStringLiteral("number")).text(), "-2147219504");
}

TEST(OldPlanDatabaseFile, PasswordComesFromTheMachineSettingWhenSet)
{
    // Holds only while no setting is stored, which is why the test deletes its own before it ends.
    EXPECT_EQ(OldPlanRecognizer::password(), OldPlanRecognizer::defaultPassword());
    ASSERT_TRUE(common::AppGlobal::SaveSetting(false, QString(), QStringLiteral("PlanDatabasePassword"), "other"));
    EXPECT_EQ(OldPlanRecognizer::password(), "other");
    ASSERT_TRUE(common::AppGlobal::DeleteSetting(false, QString(), QStringLiteral("PlanDatabasePassword")));
    EXPECT_EQ(OldPlanRecognizer::password(), OldPlanRecognizer::defaultPassword());
}

} // namespace
