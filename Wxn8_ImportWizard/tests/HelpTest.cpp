// The wizard's help calls as the program's help viewer receives them, and the user's special folders.

#include "Wxn8_ImportWizard/help/HelpLib.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;
using Command = HelpLib::Command;

namespace {

// The help file and the viewer belong to HelpLib as a whole, not to one object, so each test sets
// both and clears them afterwards. The viewer records requests in this fixture and captures its
// address, so it must be removed before the fixture is destroyed.
class HelpCalls : public testing::Test
{
protected:
    void SetUp() override
    {
        HelpLib::setRuntimeHelpFile(u"/editions/sbp/help"_s);
        HelpLib::setViewer([this](const HelpLib::Request& request) { asked.push_back(request); });
    }
    void TearDown() override
    {
        HelpLib::setViewer({});
        HelpLib::setRuntimeHelpFile(QString());
    }
    std::vector<HelpLib::Request> asked;
};

struct HelpCase
{
    const char* name;
    // Kept as a function because the table is built before any test runs; the call must wait until
    // SetUp has put the recording viewer in place.
    std::function<void()> call;
    Command command;
    QString helpFile;
    qint32 contextId;
    QString topic;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from HelpCalls.
class HelpRouting : public HelpCalls, public testing::WithParamInterface<HelpCase>
{
};

TEST_P(HelpRouting, ReachesTheViewerWithTheRuntimeFileWhenNoneIsNamed)
{
    GetParam().call();
    // Fatal on purpose: the checks below index asked[0], which doesn't exist if no request
    // arrived.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].command, GetParam().command);
    EXPECT_EQ(asked[0].helpFile, GetParam().helpFile);
    EXPECT_EQ(asked[0].contextId, GetParam().contextId);
    EXPECT_EQ(asked[0].topic, GetParam().topic);
}

// A call that names a file keeps it, and one that names none gets the runtime file. Where a call
// carries no topic number or page name, the request holds 0 or an empty string.
const HelpCase kHelp[] = {
    {"TopicIdOpensTheTopic",
     [] { HTMLHelp().DisplayTopicID(434); },
     Command::Context,
     u"/editions/sbp/help"_s,
     434,
     {}},
    {"TopicIdAsPopup", [] { HTMLHelp().DisplayTopicID(801, true); }, Command::Popup, u"/editions/sbp/help"_s, 801, {}},
    {"TopicIdOfAnotherFile",
     [] { HTMLHelp().DisplayTopicID(12, false, u"/other/help"_s); },
     Command::Context,
     u"/other/help"_s,
     12,
     {}},
    {"PageByName",
     [] { HTMLHelp().DisplayHelppage(u"importing.htm"_s); },
     Command::Topic,
     u"/editions/sbp/help"_s,
     0,
     u"importing.htm"_s},
    {"Search", [] { HTMLHelp().DisplaySearch(); }, Command::Search, u"/editions/sbp/help"_s, 0, {}},
    {"Index", [] { HTMLHelp().DisplayIndex(); }, Command::Index, u"/editions/sbp/help"_s, 0, {}},
    {"Contents", [] { HTMLHelp().DisplayContents(u"/other/help"_s); }, Command::Contents, u"/other/help"_s, 0, {}},
    {"CloseAll", [] { HelpLib::CloseAll(QString()); }, Command::CloseAll, u"/editions/sbp/help"_s, 0, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, HelpRouting, testing::ValuesIn(kHelp), testsupport::CaseName{});

TEST_F(HelpCalls, WithoutAViewerNothingHappensAndTheCookieFollowsInitialisation)
{
    HelpLib::setViewer({});
    HTMLHelp().DisplayTopicID(434);
    HelpLib::Initialize();
    const quint32 first = HelpLib::cookie();
    EXPECT_NE(first, 0u);
    HelpLib::Initialize();
    EXPECT_NE(HelpLib::cookie(), first); // a second one replaces the first
    // Initialisations aren't counted: a single call clears the cookie even after two Initialize()
    // calls.
    HelpLib::Uninitialize();
    EXPECT_EQ(HelpLib::cookie(), 0u);
    EXPECT_TRUE(asked.empty());
}

class SpecialFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Read before the next line overwrites it, so that TearDown can put the user's own value
        // back.
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (home.path() + u"/data"_s).toUtf8());
    }
    void TearDown() override
    {
        // A null array means the variable wasn't set at all, so it is removed again rather than
        // left behind with an empty value.
        if (saved.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", saved);
    }
    QTemporaryDir home;
    QByteArray saved;
};

TEST_F(SpecialFolders, ApplicationDataIsTheUsersDataFolderAndUnknownNumbersNameNothing)
{
    EXPECT_EQ(SpecialFolder::FolderPath(26), QDir::cleanPath(home.path() + u"/data"_s));
    EXPECT_EQ(SpecialFolder::FolderPath(28), SpecialFolder::FolderPath(26));
    // This folder depends on the machine, so the test asks only that there is one.
    EXPECT_FALSE(SpecialFolder::FolderPath(5).isEmpty());
    for (qint32 unknown : {-1, 36, 37, 1000})
        EXPECT_EQ(SpecialFolder::FolderPath(unknown), QString()) << unknown;
}

TEST_F(SpecialFolders, AFileStaysBelowItsFolder)
{
    const QString data = SpecialFolder::FolderPath(26);
    // Backslashes become slashes and a leading one is dropped. "a/../../b.xml" begins inside the
    // folder, but its second ".." climbs above it, so it yields an empty string, as do a drive
    // path and an empty name.
    const struct
    {
        const char* relative;
        QString expected;
    } cases[] = {
        {"\\Maker\\4.0\\Miniplan\\plan.xml", data + u"/Maker/4.0/Miniplan/plan.xml"_s},
        {"list.xml", data + u"/list.xml"_s},
        {"\\..\\..\\etc\\passwd", QString()},
        {"a/../../b.xml", QString()},
        {"C:\\Windows\\win.ini", QString()},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpecialFolder::filePath(26, QString::fromLatin1(c.relative)), c.expected) << c.relative;
    // An unknown folder number gives an empty string too, not the bare relative name, which would
    // otherwise resolve against the current directory.
    EXPECT_EQ(SpecialFolder::filePath(-1, u"list.xml"_s), QString());
}

} // namespace
