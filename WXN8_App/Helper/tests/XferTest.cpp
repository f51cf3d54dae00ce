/*
 * Runs Xfer against a small HTTP server in the same process and compares what Go and Go2 return
 * with what the server sent. Each test gets its own server and its own Xfer from the fixture,
 * builds an address with url(), makes the call and then looks at the answer, at the server's
 * request list or at the recorded progress calls. Server and client share one thread, so an answer
 * can arrive only while the call under test lets the event loop run. The last part checks the
 * progress double against the members of the real objects.
 */
#include "WXN8_App/Helper/Xfer.h"
#include "WXN8_App/Actions/HttpTransfer.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlNode.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QMap>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include "WXN8_App/ByName/DoubleCase.h"

#include <gtest/gtest.h>

#include <algorithm>

using WXN8_App::Xfer;

namespace {

/**
 * A local HTTP server on the test's own event loop. Each path answers with its status and content type;
 * "/echo" answers the method and the body it received; "/silent" never answers.
 */
class LocalServer : public QObject
{
    Q_OBJECT
public:
    LocalServer()
    {
        // One signal may stand for several waiting connections, so the loop runs until the queue
        // gives null. The socket would otherwise belong to the QTcpServer; here it becomes a child
        // of this object, which deletes it.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
        // No port is given, so the system picks a free one and url() has to ask for it. Test runs
        // side by side therefore do not collide.
        m_server.listen(QHostAddress::LocalHost);
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    // One "METHOD path" line for each complete request, in order of arrival. Requests for
    // "/silent" are listed too, because the line is added before that path returns.
    QStringList requests;

private:
    void serve(QTcpSocket* socket)
    {
        // A request may arrive in pieces, so each socket collects its bytes here over several
        // readyRead signals. The reference points into the map and is valid only until the entry
        // is removed at the end.
        QByteArray& data = m_pending[socket];
        data += socket->readAll();
        const qsizetype headerEnd = data.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = data.left(headerEnd);
        qsizetype length = 0;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed() drops.
        // The header name with its colon is 15 characters long, hence mid(15). A request without
        // the header, such as a plain GET, keeps length 0.
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 is the blank line between header and body. With headerEnd 100 and a body of 8
        // bytes, nothing is answered until 112 bytes are there.
        if (data.size() < headerEnd + 4 + length)
            return;
        const QByteArray body = data.mid(headerEnd + 4, length);
        // "POST /echo HTTP/1.1" gives the method at 0 and the path at 1. value() yields an empty
        // array for a missing part where an index would assert.
        const QList<QByteArray> requestLine = head.left(head.indexOf('\r')).split(' ');
        const QByteArray method = requestLine.value(0);
        const QByteArray path = requestLine.value(1);
        requests.append(QString::fromLatin1(method + ' ' + path));
        if (path == "/silent")
            return;
        struct Page
        {
            QByteArray status;
            QByteArray type;
            QByteArray body;
        };
        // Built anew for each request because the "/echo" page contains this request's method and
        // body.
        const QMap<QByteArray, Page> pages{
            {"/xml", {"200 OK", "text/xml", "<answer a=\"1\"/>"}},
            {"/xml-upper", {"200 OK", "TEXT/XML", "<answer a=\"2\"/>"}},
            {"/xml-charset", {"200 OK", "application/xml; charset=utf-8", "<answer a=\"3\"/>"}},
            {"/html", {"200 OK", "text/html; charset=iso-8859-1", "caf\xe9"}},
            {"/bytes", {"200 OK", "application/octet-stream", QByteArray("\x00\x01\x02", 3)}},
            {"/not-xml", {"200 OK", "text/xml", "not xml"}},
            {"/missing", {"404 Not Found", "text/xml", "<error/>"}},
            {"/moved", {"302 Found", "text/xml", "<moved/>"}},
            {"/echo", {"200 OK", "text/xml", "<echo method=\"" + method + "\">" + body + "</echo>"}},
        };
        const Page page = pages.value(path, Page{"404 Not Found", "text/plain", "no"});
        socket->write("HTTP/1.1 " + page.status + "\r\nContent-Type: " + page.type + "\r\nContent-Length: "
            + QByteArray::number(page.body.size()) + "\r\nConnection: close\r\n\r\n" + page.body);
        // Closes only after the bytes written above have gone out, so the answer is not cut short.
        socket->disconnectFromHost();
        m_pending.remove(socket);
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_pending;
};

/** A progress display that records its calls and reports cancel after a number of polls. */
class RecordingProgress : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Canceled READ Canceled)
    Q_PROPERTY(qint16 PercentFinished READ percent WRITE setPercent)
public:
    Q_INVOKABLE void Start() { calls.append(QStringLiteral("Start")); }
    Q_INVOKABLE void Finish() { calls.append(QStringLiteral("Finish")); }
    // Reading the property counts as a poll and changes the state. With cancelAfter 20, polls 1 to
    // 20 answer false and the 21st true; a negative cancelAfter never cancels and leaves asked
    // alone.
    bool Canceled() { return cancelAfter >= 0 && ++asked > cancelAfter; }
    qint16 percent() const { return percents.isEmpty() ? 0 : percents.last(); }
    void setPercent(qint16 value) { percents.append(value); }

    int cancelAfter = -1;
    int asked = 0;
    QStringList calls;
    QList<qint16> percents;
};

// A value that holds no node gives an empty string, so a wrong answer shows up as a failed
// comparison.
QString elementText(const QVariant& value)
{
    const platform::xml::XmlNode node = value.value<platform::xml::XmlNode>();
    return node.isNull() ? QString() : node.xml();
}

class XferTest : public ::testing::Test
{
protected:
    LocalServer server;
    Xfer xfer;
};

TEST_F(XferTest, GoMakesAGetWithoutPostDataAndAPostWithIt)
{
    // Leaving the post data out means GET, while a null string that is passed still means POST
    // with an empty body. The server sends an open and a close tag; the node writes an empty
    // element in the short form.
    EXPECT_EQ(elementText(xfer.Go(server.url(QStringLiteral("/echo")))), QStringLiteral("<echo method=\"GET\"/>"));
    EXPECT_EQ(elementText(xfer.Go(server.url(QStringLiteral("/echo")), QString())),
        QStringLiteral("<echo method=\"POST\"/>"));
    EXPECT_EQ(elementText(xfer.Go(server.url(QStringLiteral("/echo")), QStringLiteral("<q>1</q>"))),
        QStringLiteral("<echo method=\"POST\"><q>1</q></echo>"));
    EXPECT_EQ(server.requests,
        QStringList({QStringLiteral("GET /echo"), QStringLiteral("POST /echo"), QStringLiteral("POST /echo")}));
    // A wait cursor set during a request must have been taken back by the time Go returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

struct Go2Case
{
    const char* path;
    const char* kind; // "xml", "text", "bytes" or "empty"
    QVariant expected;
};

void PrintTo(const Go2Case& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.path);
}

// The "/html" page sends the single byte E9 and must come back decoded by the charset in its
// header. The "/bytes" body starts with a zero byte, so its length has to be given explicitly.
const Go2Case kGo2Cases[] = {
    {"/xml", "xml", QStringLiteral("<answer a=\"1\"/>")},
    {"/xml-upper", "xml", QStringLiteral("<answer a=\"2\"/>")},
    {"/xml-charset", "xml", QStringLiteral("<answer a=\"3\"/>")},
    {"/html", "text", QStringLiteral("caf\u00e9")},
    {"/bytes", "bytes", QByteArray("\x00\x01\x02", 3)},
    {"/not-xml", "empty", QVariant()},
    {"/missing", "empty", QVariant()},
    {"/moved", "empty", QVariant()},
};

class Go2Test : public XferTest, public ::testing::WithParamInterface<Go2Case>
{
};

TEST_P(Go2Test, TypesTheAnswerByItsContentType)
{
    const Go2Case& c = GetParam();
    const QVariant answer = xfer.Go2(server.url(QString::fromLatin1(c.path)));
    const QString kind = QString::fromLatin1(c.kind);
    // A node is compared by its XML text and bytes as a byte array, while text is compared as the
    // variant itself. The "empty" kind ignores the expected value and wants an invalid variant.
    if (kind == QStringLiteral("xml"))
        EXPECT_EQ(elementText(answer), c.expected.toString());
    else if (kind == QStringLiteral("text"))
        EXPECT_EQ(answer, c.expected);
    else if (kind == QStringLiteral("bytes"))
        EXPECT_EQ(answer.toByteArray(), c.expected.toByteArray());
    else
        EXPECT_FALSE(answer.isValid());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, Go2Test, ::testing::ValuesIn(kGo2Cases), testsupport::NameFrom<&Go2Case::path>{});

TEST_F(XferTest, AFailedStatusOrABadAnswerGivesNothing)
{
    EXPECT_TRUE(com::isNothing(xfer.Go(server.url(QStringLiteral("/missing")))));
    EXPECT_TRUE(com::isNothing(xfer.Go(server.url(QStringLiteral("/not-xml")))));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(XferTest, OnlyWebAddressesAreRequested)
{
    RecordingProgress progress;
    xfer.setProgress(&progress);
    for (const QString& url : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1/x"),
             QStringLiteral("/etc/hostname"), QString()}) {
        EXPECT_TRUE(com::isNothing(xfer.Go(url))) << url.toStdString();
        EXPECT_FALSE(xfer.Go2(url).isValid()) << url.toStdString();
    }
    EXPECT_TRUE(server.requests.isEmpty());
    // The scheme is recognised whatever its case.
    EXPECT_TRUE(WXN8_App::Actions::HttpTransfer::isWebUrl(QStringLiteral("HTTPS://example.org/a")));
    EXPECT_FALSE(WXN8_App::Actions::HttpTransfer::isWebUrl(QStringLiteral("file:///etc/hostname")));
}

TEST_F(XferTest, ProgressCreepsAndCancelAbortsTheRequest)
{
    RecordingProgress progress;
    progress.cancelAfter = 20;
    xfer.setProgress(&progress);
    EXPECT_TRUE(com::isNothing(xfer.Go(server.url(QStringLiteral("/silent")))));
    EXPECT_EQ(progress.calls, QStringList({QStringLiteral("Start"), QStringLiteral("Finish")}));
    // Twenty polls pass before the cancel, and each is followed by one new figure. This is an
    // ASSERT because first() below needs a list that is not empty.
    ASSERT_EQ(progress.percents.size(), 20);
    EXPECT_EQ(progress.percents.first(), 1);
    EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // asked stands at 21 after the first run, so without the reset the next request would be
    // cancelled at its first poll.
    progress.calls.clear();
    progress.asked = 0;
    EXPECT_FALSE(xfer.Go2(server.url(QStringLiteral("/silent"))).isValid());
    EXPECT_EQ(progress.calls, QStringList({QStringLiteral("Start"), QStringLiteral("Finish")}));
}

TEST_F(XferTest, TheFigureCreepsTowardsAHundred)
{
    EXPECT_EQ(Xfer::percentAfter(0), 1);
    // 140 steps for about 1.4 s makes a step about 10 ms. The tolerance accepts 48 to 52.
    EXPECT_NEAR(Xfer::percentAfter(140), 50, 2); // about 1.4 s of waiting
    EXPECT_NEAR(Xfer::percentAfter(460), 90, 2);
    EXPECT_LE(Xfer::percentAfter(5000), 100);
}

TEST_F(XferTest, ASilentServerTimesOut)
{
    xfer.setTimeoutMs(200);
    EXPECT_FALSE(xfer.Go2(server.url(QStringLiteral("/silent"))).isValid());
    // The request did reach the server, and just once, so the empty answer comes from the timeout
    // and not from a refused address.
    EXPECT_EQ(server.requests, QStringList({QStringLiteral("GET /silent")}));
}

TEST_F(XferTest, WithoutProgressTheRequestRunsToItsEnd)
{
    EXPECT_EQ(xfer.Progress(), nullptr);
    EXPECT_EQ(elementText(xfer.Go(server.url(QStringLiteral("/xml")))), QStringLiteral("<answer a=\"1\"/>"));
}

// The stand-ins above offer only members that the program's callers use on the real objects.
const WXN8_App::ByName::DoubleCase kXferDoubles[] = {
    {"Progress", &RecordingProgress::staticMetaObject, WXN8_App::ByName::menuBar()},
};

class XferDoubles : public testing::TestWithParam<WXN8_App::ByName::DoubleCase>
{
};

TEST_P(XferDoubles, OfferOnlyWhatTheRealObjectsOffer)
{
    // beyond() must be empty; otherwise the message names the double and each extra member.
    EXPECT_TRUE(GetParam().beyond().isEmpty())
        << GetParam().fake->className() << " offers " << GetParam().beyond().join(u", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Doubles, XferDoubles, testing::ValuesIn(kXferDoubles), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace

#include "XferTest.moc"
