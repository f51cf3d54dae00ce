/*
 * Stores values through RegAPI and AppGlobal, reads them back and checks text forms, length
 * limits, key handling and failures. The table-driven reads share the value "v" under one key,
 * which both classes reach, so a value saved by one can be read by the other. AppGlobal's first
 * argument selects the user scope when true and the machine scope when false. The last test moves
 * the machine scope to an unusable path and then restores it.
 */
#include "common/RegAPI.h"
#include "common/AppGlobal.h"
#include "common/Permissions.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <functional>

using namespace common;
using Hive = RegAPI::Hive;

namespace {

// Must stay equal to AppGlobal::SettingsKey("RegAPITest"), or the rows saved through AppGlobal
// would not be found here.
const QString kKey = "Software\\Quendral Software\\8.0\\RegAPITest";

struct ReadCase
{
    const char* name;
    // Puts the value in place before the read. A failed assertion inside it leaves only this
    // function, and the test body goes on.
    std::function<void()> store;
    bool found;
    QString text;
    RegAPI::NumberText numbers = RegAPI::NumberText::Decimal;
};

void storeString(const QString& text)
{
    ASSERT_TRUE(RegAPI::SetValue(Hive::User, kKey, "v", text, RegAPI::String));
}

void storeNumber(qint32 number)
{
    ASSERT_TRUE(RegAPI::SetValue(Hive::User, kKey, "v", number, RegAPI::Number));
}

// Numbers are read as text: 260 is "260", or "&h104" in hex (256 + 4), and -1 in hex is its 32-bit
// pattern. A string of 1,023 characters is the longest that reads back; one of 1,024 is stored
// successfully but then not found. True is saved as -1 and False as 0. The Missing row stores
// nothing, so it needs a store without "v".
const ReadCase kReads[] = {
    {"Missing", [] {}, false, ""},
    {"EmptyString", [] { storeString(""); }, true, ""},
    {"Number260", [] { storeNumber(260); }, true, "260"},
    {"NumberOne", [] { storeNumber(1); }, true, "1"},
    {"NegativeNumber", [] { storeNumber(-5); }, true, "-5"},
    {"NumberAsHex", [] { storeNumber(260); }, true, "&h104", RegAPI::NumberText::Hex},
    {"NegativeAsHex", [] { storeNumber(-1); }, true, "&hFFFFFFFF", RegAPI::NumberText::Hex},
    {"StringOf1023", [] { storeString(QString(1023, 'x')); }, true, QString(1023, 'x')},
    {"StringOf1024", [] { storeString(QString(1024, 'x')); }, false, ""},
    {"StringOf1025", [] { storeString(QString(1025, 'x')); }, false, ""},
    {"SavedTrue", [] { ASSERT_TRUE(AppGlobal::SaveSetting(true, "RegAPITest", "v", true)); }, true, "-1"},
    {"SavedFalse", [] { ASSERT_TRUE(AppGlobal::SaveSetting(true, "RegAPITest", "v", false)); }, true, "0"},
    {"SavedNumber", [] { ASSERT_TRUE(AppGlobal::SaveSetting(true, "RegAPITest", "v", 10)); }, true, "10"},
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegAPIReads : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(RegAPIReads, GiveTheStoredTextOrMissing)
{
    GetParam().store();
    // Starts filled to show that a failed query clears the text instead of leaving it alone.
    QString text = "left over";
    EXPECT_EQ(RegAPI::QueryValue(Hive::User, kKey, "v", text, GetParam().numbers), GetParam().found);
    EXPECT_EQ(text, GetParam().text);
    // GetSetting takes no number format, so the hex rows are left out. The EmptyString row shows
    // that a stored empty text is returned as such and is not replaced by the default.
    if (GetParam().numbers == RegAPI::NumberText::Decimal) {
        EXPECT_EQ(AppGlobal::GetSetting(true, "RegAPITest", "v", "the default"),
                  GetParam().found ? GetParam().text : QString("the default"));
    }
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(RegAPI, RegAPIReads, ::testing::ValuesIn(kReads), testsupport::CaseName{});

TEST(RegAPI, BooleanSettingsAcceptMinusOneZeroTrueFalse)
{
    // The default passed below is true, so the rows "0" and "False" are the ones that show the
    // stored text being used. "maybe" is no known word and gives true.
    const struct
    {
        QString stored;
        bool expected;
    } cases[] = {{"-1", true}, {"0", false}, {"True", true}, {"False", false}, {"maybe", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(AppGlobal::SaveSetting(true, "Bools", "b", c.stored));
        EXPECT_EQ(AppGlobal::GetBoolSetting(true, "Bools", "b", true), c.expected) << c.stored.toStdString();
    }
}

TEST(RegAPI, DeleteSettingUnderMissingSubKeyCreatesItEmpty)
{
    const QString sub = AppGlobal::SettingsKey("NewEdition");
    // Needs a store in which this sub key was never created.
    ASSERT_FALSE(RegAPI::KeyExists(Hive::User, sub));
    // Deleting a setting that does not exist counts as success, and it creates the key on the way.
    EXPECT_TRUE(AppGlobal::DeleteSetting(true, "NewEdition", "Anything"));
    EXPECT_TRUE(RegAPI::KeyExists(Hive::User, sub));
    EXPECT_EQ(RegAPI::EnumKeys(Hive::User, sub), QStringList());
}

TEST(RegAPI, SettingsKeyKeepsALeadingBackslash)
{
    EXPECT_EQ(AppGlobal::SettingsKey(""), "Software\\Quendral Software\\8.0");
    EXPECT_EQ(AppGlobal::SettingsKey("ED1"), "Software\\Quendral Software\\8.0\\ED1");
    // A leading backslash does not lead to a double one: "ED1" and "\ED1" give the same key.
    EXPECT_EQ(AppGlobal::SettingsKey("\\ED1"), "Software\\Quendral Software\\8.0\\ED1");
}

TEST(RegAPI, SetValueRefusesOtherTypesAndNonNumbers)
{
    EXPECT_FALSE(RegAPI::SetValue(Hive::User, kKey, "v", "x", 3));
    EXPECT_FALSE(RegAPI::SetValue(Hive::User, kKey, "v", "twelve", RegAPI::Number));
    // 2 to the power of 40 does not fit in 32 bits and is refused, not cut down.
    EXPECT_FALSE(RegAPI::SetValue(Hive::User, kKey, "v", qint64(1) << 40, RegAPI::Number));
    QString text;
    // None of the three refused writes may have left a value behind.
    EXPECT_FALSE(RegAPI::QueryValue(Hive::User, kKey, "v", text));
}

TEST(RegAPI, EnumKeysListsSubKeysAndNothingForMissingKey)
{
    ASSERT_TRUE(RegAPI::CreateKey(Hive::Machine, kKey + "\\b"));
    ASSERT_TRUE(RegAPI::CreateKey(Hive::Machine, kKey + "\\A"));
    // Created as "b" then "A" but listed as "A" then "b", so the order is not that of creation.
    EXPECT_EQ(RegAPI::EnumKeys(Hive::Machine, kKey), QStringList({"A", "b"}));
    // A missing key gives no value at all, which differs from the empty list of a key without sub
    // keys.
    EXPECT_FALSE(RegAPI::EnumKeys(Hive::Machine, kKey + "\\none").has_value());
    // Removes the key together with the two sub keys made above.
    EXPECT_TRUE(RegAPI::RemoveKey(Hive::Machine, kKey));
    EXPECT_FALSE(RegAPI::KeyExists(Hive::Machine, kKey));
}

TEST(RegAPI, WriteProbeSucceedsAndLeavesNothingBehind)
{
    const QString probe = AppGlobal::SettingsKey("Test");
    // Deleting this key serves as a test for write access: it returns true when the machine scope
    // can be written, and the key does not exist afterwards.
    EXPECT_TRUE(RegAPI::DeleteKey(Hive::Machine, probe));
    EXPECT_FALSE(RegAPI::KeyExists(Hive::Machine, probe));
    EXPECT_TRUE(Permissions::IsAdministrator());
}

// The machine scope lives below a plain file: nothing can be written there, whoever runs the test.
TEST(RegAPI, WithoutWriteAccessProbeAndWritesReportFailure)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The variable belongs to the whole process, so it is put back at the end for the tests that
    // follow. The checks in between use EXPECT, which lets a failing one still reach that last
    // line.
    const QByteArray saved = qgetenv("WXN8_MACHINE_SETTINGS");
    qputenv("WXN8_MACHINE_SETTINGS", dir.filePath("file/machine").toUtf8());

    const QString probe = AppGlobal::SettingsKey("Test");
    EXPECT_FALSE(RegAPI::DeleteKey(Hive::Machine, probe));
    EXPECT_FALSE(RegAPI::KeyExists(Hive::Machine, probe));
    EXPECT_FALSE(Permissions::IsAdministrator());
    EXPECT_FALSE(AppGlobal::SaveSetting(false, "", "RanOnce", true));
    EXPECT_FALSE(AppGlobal::DeleteSetting(false, "", "RanOnce"));
    // Reading does not fail here: it falls back to the default.
    EXPECT_EQ(AppGlobal::GetSetting(false, "", "RanOnce", "0"), "0");

    qputenv("WXN8_MACHINE_SETTINGS", saved);
}

} // namespace
