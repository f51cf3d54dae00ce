#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <memory>

namespace updatetest {

/** One request the service received. */
struct Request
{
    QByteArray method;
    QUrl url;
    QByteArray body;
};

/**
 * A small HTTP service on this machine's loopback address, answering in the caller's event loop (the clients wait
 * in one). Each answer comes from a handler chosen by the request's path.
 */
class TestService : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/xml";
        /** Bytes of the body actually sent (the Content-Length still announces all); -1 for all. */
        qint64 cutAfter = -1;
        /** No Content-Length: the body ends where the connection does. */
        bool unannounced = false;
        /** When above 0: the headers at once, then the body one byte at a time, a byte every this many ms. */
        int trickleMs = 0;
        /** Sent as the Location header when not empty. */
        QByteArray location = {};
    };
    using Handler = std::function<Answer(const Request&)>;

    TestService()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void handle(const QString& path, Handler handler) { m_handlers.insert(path, std::move(handler)); }
    const QList<Request>& requests() const { return m_requests; }
    /** How many trickled answers the client left before their last byte. */
    int abandoned() const { return m_abandoned; }
    /** Called as a trickled answer's headers go out. */
    std::function<void()> onTrickle;
    QList<Request> requestsTo(const QString& path) const
    {
        QList<Request> found;
        for (const Request& request : m_requests) {
            if (request.url.path() == path)
                found.append(request);
        }
        return found;
    }

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        qsizetype length = 0;
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return;
        Request request{first.value(0), QUrl(QString::fromLatin1(first.value(1))), buffer.mid(end + 4, length)};
        m_buffers.remove(socket);
        m_requests.append(request);
        const auto handler = m_handlers.constFind(request.url.path());
        const Answer answer =
            handler == m_handlers.cend() ? Answer{404, "not here", "text/plain", -1, false} : (*handler)(request);
        QByteArray reply =
            "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nContent-Type: " + answer.contentType + "\r\n";
        if (!answer.location.isEmpty())
            reply += "Location: " + answer.location + "\r\n";
        if (!answer.unannounced)
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        if (answer.trickleMs > 0) {
            trickle(socket, reply, answer.body, answer.trickleMs);
            return;
        }
        reply += answer.cutAfter < 0 ? answer.body : answer.body.left(answer.cutAfter);
        socket->write(reply);
        socket->disconnectFromHost();
    }

    void trickle(QTcpSocket* socket, const QByteArray& headers, const QByteArray& body, int intervalMs)
    {
        socket->write(headers);
        auto* next = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, sent, size = body.size()] {
            if (*sent < size)
                ++m_abandoned;
        });
        QObject::connect(next, &QTimer::timeout, socket, [socket, next, sent, body] {
            if (*sent >= body.size()) {
                next->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        next->start(intervalMs);
        if (onTrickle)
            onTrickle();
    }

    QTcpServer m_server;
    QHash<QString, Handler> m_handlers;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
    int m_abandoned = 0;
};

} // namespace updatetest
