/*
 * Checks that an action can fetch another action over HTTP and that only harmless answers are run.
 * CannedServer answers from a table on the local machine, and RemoteEngine fills that table, lists
 * the host in the policy and wraps each request in a remote action. A refused or failed answer
 * must lead to the onerror child and leave no trace on the application. The policy's own rules for
 * hosts, programs and wizard classes are tested without a server.
 */
#include "ActionDoubles.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include "platform/settings/RegistryKey.h"

#include <QtCore/QMap>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

using namespace WXN8_App::Actions;
using namespace WXN8_App::Actions::tests;

namespace {

/** A local HTTP server with one canned answer per path; it counts the requests it saw. */
class CannedServer : public QObject
{
public:
    // The extraHeaders are written out as they stand, so each one must bring its own \r\n.
    struct Reply
    {
        int status;
        QByteArray body;
        QByteArray extraHeaders;
    };

    CannedServer()
    {
        // No port is given, so the system picks a free one and url() asks for it afterwards. The
        // server lives in the test's own thread and can answer only while an event loop runs
        // there, that is, while the engine waits.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    QMap<QByteArray, Reply> replies;
    QList<QByteArray> paths;

private:
    // A request may arrive in pieces. They are collected for each socket until the blank line that
    // ends the headers; any body is ignored.
    void answer(QTcpSocket* socket)
    {
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // Takes the second word of the request line, so "GET /data HTTP/1.1" gives /data. This
        // must be copied before the next line, because request refers to the entry that remove()
        // deletes.
        const QByteArray path = request.split(' ').value(1);
        m_pending.remove(socket);
        paths.append(path);
        // A path without an entry answers 404, which the case /none relies on.
        const Reply reply = replies.value(path, Reply{404, "missing", {}});
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: text/xml\r\n" +
                      reply.extraHeaders + "Content-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_pending;
};

// The canned server speaks plain HTTP, which is allowed only to listed hosts; without this entry
// no request would leave the engine.
ActionPolicy localHostAllowed()
{
    ActionPolicy policy;
    policy.remoteHosts = {QStringLiteral("127.0.0.1")};
    return policy;
}

class RemoteEngine : public ::testing::Test, public ActionFixture
{
protected:
    RemoteEngine() : ActionFixture(localHostAllowed())
    {
        server.replies.insert("/data", {200, "<answer><item>x</item></answer>", {}});
        server.replies.insert("/show", {200, "<r type='showitem'>t1</r>", {}});
        server.replies.insert("/script", {200, "<r type='script'>OpenPlanReview \"pwned\"</r>", {}});
        server.replies.insert("/nested",
                              {200, "<r type='filter'><x type='Script'>OpenPlanReview \"pwned\"</x></r>", {}});
        server.replies.insert("/launch", {200, "<r type='launchurl' program='viewer'>x</r>", {}});
        server.replies.insert("/text", {200, "plain text", {}});
        server.replies.insert("/error", {500, "<answer/>", {}});
        server.replies.insert("/moved", {302, "<answer/>", "Location: /data\r\n"});
    }

    // With withOnError the action carries an onerror child of type firstchild, so a failure shows
    // itself as the element failed. Without it a failure gives null.
    XmlNode fetch(const QString& path, bool withOnError = true)
    {
        const QString onError =
            withOnError ? QStringLiteral("<onerror type='firstchild'><failed/></onerror>") : QString();
        return run(QStringLiteral("<r type='remote'><url>%1</url>%2</r>").arg(server.url(path), onError));
    }

    CannedServer server;
};

TEST_F(RemoteEngine, AnXmlAnswerIsHandedBack)
{
    const XmlNode result = fetch("/data");
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.nodeName(), "answer");
    EXPECT_EQ(server.paths, QList<QByteArray>({"/data"}));
    EXPECT_EQ(app.desktop.progress.starts, 1);
    // As many finishes as starts: the progress display must not stay open after the request.
    EXPECT_EQ(app.desktop.progress.finishes, 1);
}

TEST_F(RemoteEngine, AnAnswerOfADataOnlyTypeRuns)
{
    // The answer is itself a showitem action, which returns nothing, so the helper's call is the
    // proof that it ran.
    EXPECT_TRUE(fetch("/show").isNull());
    EXPECT_EQ(app.helper.calls, QStringList({"ShowItem t1"}));
}

struct FailureCase
{
    const char* name;
    const char* path;
};

// The script in /nested sits below an element of type filter and is spelled with a capital, so
// looking at the root's type alone, or comparing letter case, would miss it. The /error answer is
// well-formed XML and still fails because of its status.
const FailureCase kFailures[] = {
    {"HostileScriptAnswer", "/script"},
    {"ScriptInsideAFilter", "/nested"},
    {"ProgramLaunch", "/launch"},
    {"NotXml", "/text"},
    {"ServerError", "/error"},
    {"Redirect", "/moved"},
    {"NotFound", "/none"},
};

class RemoteFailures : public RemoteEngine, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(RemoteFailures, TakeTheOnErrorPathAndRunNothingFromTheAnswer)
{
    const XmlNode result = fetch(QString::fromUtf8(GetParam().path));
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.nodeName(), "failed");
    EXPECT_TRUE(app.calls.isEmpty()) << app.calls.join('\n').toStdString();
    EXPECT_TRUE(hooks.shell.isEmpty());
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
    // Following the redirect of /moved would add /data as a second path.
    EXPECT_EQ(server.paths.size(), 1) << "no redirect is followed";

    // Without an onerror child the failure stays silent: null and still no message.
    EXPECT_TRUE(fetch(QString::fromUtf8(GetParam().path), false).isNull());
    EXPECT_TRUE(hooks.messages.isEmpty());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Remote, RemoteFailures, ::testing::ValuesIn(kFailures), testsupport::CaseName{});

TEST(RemotePolicy, HttpOnlyToListedHostsHttpsAlways)
{
    ActionPolicy policy;
    policy.remoteHosts = {QStringLiteral("updates.example.com")};
    EXPECT_TRUE(policy.allowsRemoteUrl("https://any.example.org/a.xml"));
    // Host names are compared without regard to letter case. The list concerns plain HTTP only:
    // HTTPS passes for any host, and other schemes are refused even for a listed one.
    EXPECT_TRUE(policy.allowsRemoteUrl("http://UPDATES.example.com/a.xml"));
    EXPECT_FALSE(policy.allowsRemoteUrl("http://other.example.com/a.xml"));
    EXPECT_FALSE(policy.allowsRemoteUrl("ftp://updates.example.com/a.xml"));
    EXPECT_FALSE(policy.allowsRemoteUrl("file:///etc/passwd"));
    EXPECT_FALSE(policy.allowsRemoteUrl("not a url"));
}

TEST(RemotePolicy, AnUnlistedHostIsNotAsked)
{
    CannedServer server;
    server.replies.insert("/data", {200, "<answer/>", {}});
    ActionFixture fixture; // no host listed
    const XmlNode result = fixture.run(
        QStringLiteral("<r type='remote'><url>%1</url><onerror>refused</onerror></r>").arg(server.url("/data")));
    // The onerror child has no type and comes back as it is; the empty list of paths shows that
    // the refusal came before any connection.
    EXPECT_EQ(result.nodeName(), "onerror");
    EXPECT_TRUE(server.paths.isEmpty());
}

TEST(ActionPolicyTest, ReadsTheListsFromTheMachineSettings)
{
    platform::settings::RegistryKey key(platform::settings::Scope::Machine, ActionPolicy::settingsPath());
    // The list is split at semicolons, names are trimmed and empty parts dropped, so the spaces
    // and the trailing semicolon leave just two hosts.
    ASSERT_EQ(key.setString("RemoteHosts", " a.example.com ; b.example.com;"), platform::settings::Status::Ok);
    ASSERT_EQ(key.setString("LaunchPrograms", "viewer"), platform::settings::Status::Ok);
    ASSERT_EQ(key.setString("WizardClasses", "WXN8_Setup.Wizard"), platform::settings::Status::Ok);
    ASSERT_EQ(key.setString("ScriptBudget", "2500"), platform::settings::Status::Ok);
    const ActionPolicy policy = ActionPolicy::fromMachineSettings();
    EXPECT_EQ(policy.remoteHosts, QStringList({"a.example.com", "b.example.com"}));
    EXPECT_TRUE(policy.allowsProgram("Viewer"));
    EXPECT_FALSE(policy.allowsProgram("sh"));
    EXPECT_TRUE(policy.allowsWizard("WXN8_Setup.Wizard"));
    EXPECT_EQ(policy.scriptBudgetMs, 2500);
    // Removing the key leaves the machine settings as they were for later tests and lets the next
    // line check the default budget of 10000.
    key.remove();
    EXPECT_EQ(ActionPolicy::fromMachineSettings().scriptBudgetMs, 10000);
}

TEST(ActionPolicyTest, AllowsTheProgramsOwnSetupWizardButNoOtherUnlistedClass)
{
    const ActionPolicy policy;
    // This class is allowed without being listed. WXN8_Setup.Wizard passes in the test above only
    // because the settings name it there.
    EXPECT_TRUE(policy.allowsWizard("Wxn8_SettingRZK.Wizard"));
    EXPECT_FALSE(policy.allowsWizard("WXN8_Setup.Wizard"));
    EXPECT_FALSE(policy.allowsWizard(QString()));
}

} // namespace
