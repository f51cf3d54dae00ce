/*
 * Answers HTTP requests on the loopback address with an index and files a test supplies, so that
 * downloads run over a real socket. A test fills index and files and may change them between
 * requests. A request is collected until its header is whole, recorded, then answered by its
 * target, and the connection closes. All the work hangs on socket and timer signals, so the
 * server's thread must run its event loop while a client waits.
 */
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace shelltest {

/**
 * A sample service on 127.0.0.1 for one test: "/samples/index" answers the index set, "/files/NAME" the file of
 * that name. Some names answer badly: "missing" (404), "broken" (500 with a page), "short" (fewer bytes than
 * announced) and "slow" (200 KB in 1 KB pieces, 20 ms apart). Every request's path and query is recorded.
 */
class SampleServer : public QObject
{
public:
    SampleServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
        // Without a port argument the system picks a free one; url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    QByteArray index;
    QHash<QString, QByteArray> files;
    QStringList requests;
    /** Set once a slow answer has been sent to its end. */
    bool slowAnswerFinished = false;

private:
    void read(QTcpSocket* socket)
    {
        // A request may arrive in pieces, so its bytes gather per socket until the blank line that
        // ends the header.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // "GET /files/a.pdf HTTP/1.1" gives "/files/a.pdf", still percent-encoded as sent. It is
        // copied before the entry that buffer refers to is removed.
        const QString target = QString::fromLatin1(buffer.split(' ').value(1));
        m_buffers.remove(socket);
        requests << target;
        if (target.startsWith(QStringLiteral("/samples/index"))) {
            answer(socket, 200, index);
        } else if (target.startsWith(QStringLiteral("/files/"))) {
            // "/files/short.pdf" gives "short", so the special names work with any extension.
            const QString name = target.mid(7).section(u'.', 0, 0);
            if (name == QStringLiteral("missing"))
                answer(socket, 404, "<html>Not here</html>");
            else if (name == QStringLiteral("broken"))
                answer(socket, 500, "<html>Server error</html>");
            else if (name == QStringLiteral("short"))
                answer(socket, 200, files.value(target.mid(7)), 100);
            else if (name == QStringLiteral("slow"))
                trickle(socket, files.value(target.mid(7)));
            else if (files.contains(target.mid(7)))
                answer(socket, 200, files.value(target.mid(7)));
            else
                answer(socket, 404, "<html>Not here</html>");
        } else {
            answer(socket, 404, QByteArray());
        }
    }

    static QByteArray head(int status, qint64 length)
    {
        const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Internal Server Error";
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
               "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: " +
               QByteArray::number(length) + "\r\n\r\n";
    }

    // `missing` raises only the announced length: with 100, a body of 5000 bytes is announced as
    // 5100 and the connection ends early.
    static void answer(QTcpSocket* socket, int status, const QByteArray& body, qint64 missing = 0)
    {
        socket->write(head(status, body.size() + missing) + body);
        socket->disconnectFromHost();
    }

    void trickle(QTcpSocket* socket, const QByteArray& body)
    {
        socket->write(head(200, body.size()));
        auto* timer = new QTimer(socket);
        QPointer<QTcpSocket> guarded(socket);
        auto sent = std::make_shared<qint64>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [this, guarded, timer, body, sent] {
            // A client that hangs up ends the sending here, and slowAnswerFinished stays false.
            if (!guarded || guarded->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            guarded->write(body.mid(*sent, 1024));
            *sent += 1024;
            if (*sent >= body.size()) {
                slowAnswerFinished = true;
                timer->stop();
                guarded->disconnectFromHost();
            }
        });
        timer->start(20);
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

} // namespace shelltest
