/*
 * Checks which arguments reach xdg-email when a message is sent, and what the user is told when
 * sending fails. The fixture redirects PATH and passes its wishes to the tools through environment
 * variables, so these have to be set before the call under test. Some tests drive MailLib directly
 * and others go through Helper::LaunchEmail; they then compare the captured argument list or read
 * the message box that appears.
 */
#include "HelperFakes.h"

#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/MailLib.h"
#include "testsupport/CaseNames.h"

#include <QtTest/QSignalSpy>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

using namespace helpertest;
using WXN8_App::MailLib;

namespace {

/** Puts the capturing xdg-email and xdg-mime first on PATH and reads back what xdg-email was given. */
class MailTest : public ::testing::Test
{
protected:
    // The old PATH stays at the end so that other programs are still found, and it is saved for
    // TearDown to put back. FAKE_EXIT is cleared so that a test starts without an exit code left
    // in the environment.
    void SetUp() override
    {
        useProgramTexts();
        m_path = qgetenv("PATH");
        qputenv("PATH", QByteArray(WXN8_FIXTURES_DIR "/bin:") + m_path);
        qputenv("WXN8_CAPTURE", capture().toUtf8());
        qputenv("FAKE_MAILTO", "mailer.desktop");
        qunsetenv("FAKE_EXIT");
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        qunsetenv("FAKE_MAILTO");
        qunsetenv("FAKE_EXIT");
    }

    QString capture() const { return m_dir.path() + QStringLiteral("/args"); }

    QStringList captured() const { return readCapture(capture()); }

    // GoogleTest builds a new fixture object for each test, so the folder starts empty and no
    // capture file is left from an earlier test. MailFailure relies on this when it checks whether
    // the file exists.
    QTemporaryDir m_dir;
    QByteArray m_path;
};

struct MailCase
{
    const char* name;
    const char* sendTo;
    const char* subject;
    const char* body;
    const char* attachments;
    // Order matters in the comparison: the options come first, the attachments follow the body,
    // and the recipients stand at the end.
    QStringList expected;
};

// Recipients and attachments are split at semicolons and empty items vanish: ";/tmp/a b.pdf" gives
// one --attach, with the blank kept inside its single argument. An empty subject is still passed
// as an empty argument, while an empty body becomes one blank.
const MailCase kMailCases[] = {
    {"RecipientsSubjectBodyAndFiles", "ann@example.org;bo@example.org", "Our plan", "See the attached plan.",
        "/tmp/plan.sbp;/tmp/plan.xlsx",
        {"--utf8", "--subject", "Our plan", "--body", "See the attached plan.", "--attach", "/tmp/plan.sbp", "--attach",
            "/tmp/plan.xlsx", "ann@example.org", "bo@example.org"}},
    {"AnEmptyBodyIsOneBlank", "ann@example.org", "Hello", "", "",
        {"--utf8", "--subject", "Hello", "--body", " ", "ann@example.org"}},
    {"EmptyListItemsAreDropped", "ann@example.org;", "", "x", ";/tmp/a b.pdf",
        {"--utf8", "--subject", "", "--body", "x", "--attach", "/tmp/a b.pdf", "ann@example.org"}},
    {"ShellCharactersStayText", "", "$(rm -rf ~); `x`", "a \"quoted\" 'text' & more", "",
        {"--utf8", "--subject", "$(rm -rf ~); `x`", "--body", "a \"quoted\" 'text' & more"}},
};

class MailArguments : public MailTest, public ::testing::WithParamInterface<MailCase>
{
};

TEST_P(MailArguments, ReachXdgEmailAsAList)
{
    const MailCase& c = GetParam();
    MailLib mail;
    QSignalSpy failures(&mail, &MailLib::failed);
    mail.SendMail(QString::fromUtf8(c.sendTo), QString::fromUtf8(c.subject), QString::fromUtf8(c.body),
        QString::fromUtf8(c.attachments));
    EXPECT_EQ(captured(), c.expected);
    // Keeps the event loop running for a moment, so that a failure signalled after SendMail has
    // returned would still be counted.
    QTest::qWait(100);
    EXPECT_EQ(failures.count(), 0);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, MailArguments, ::testing::ValuesIn(kMailCases), testsupport::CaseName{});

// With neither recipient nor body the subject is left out too, so "ignored" must not show up.
// SendMail differs here: it passes --subject and --body even when they are empty.
TEST_F(MailTest, LaunchEmailWithOnlyAttachmentsSendsTheDocuments)
{
    WXN8_App::Helper helper;
    helper.LaunchEmail(QString(), QStringLiteral("ignored"), QString(), QStringLiteral("/tmp/plan.sbp;/tmp/plan.xlsx"));
    EXPECT_EQ(captured(), QStringList({QStringLiteral("--utf8"), QStringLiteral("--attach"), QStringLiteral("/tmp/plan.sbp"),
                              QStringLiteral("--attach"), QStringLiteral("/tmp/plan.xlsx")}));
}

struct FailureCase
{
    const char* name;
    bool mailProgram;
    const char* exitCode;
    const char* message;
};

// Exit code 3 leads to the same message as having no mail program, while 4 gets a message of its
// own.
const FailureCase kFailureCases[] = {
    {"NoMailProgramSetUp", false, "0", "No e-mail program is set up on this computer."},
    {"ToolMissing", true, "3", "No e-mail program is set up on this computer."},
    {"ActionFailed", true, "4", "The e-mail program could not start a new message."},
};

class MailFailure : public MailTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(MailFailure, TellsTheUser)
{
    const FailureCase& c = GetParam();
    if (!c.mailProgram)
        qunsetenv("FAKE_MAILTO");
    qputenv("FAKE_EXIT", c.exitCode);
    FakeApplication app;
    ASSERT_TRUE(app.templ->Init(QStringLiteral("HLP"), testsupport::fixture(QStringLiteral("edition"))));
    WXN8_App::Helper helper;
    helper.setApplication(&app);
    QString shown;
    // Set up before LaunchEmail, so that the box can be read and closed whenever it appears.
    whenModal([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        // A failed ASSERT leaves just this lambda, not the test. The text then stays empty and the
        // waitFor below fails as well.
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->close();
    });
    helper.LaunchEmail(QStringLiteral("ann@example.org"), QStringLiteral("Plan"), QStringLiteral("Hi"));
    EXPECT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.message))) << shown.toStdString();
    // The capture file tells whether xdg-email was started. It must exist for exit codes 3 and 4,
    // but not when the lack of a mail program was noticed beforehand.
    EXPECT_EQ(QFile::exists(capture()), c.mailProgram);
}

INSTANTIATE_TEST_SUITE_P(Cases, MailFailure, ::testing::ValuesIn(kFailureCases), testsupport::CaseName{});

} // namespace
