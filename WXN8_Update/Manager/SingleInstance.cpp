#include "WXN8_Update/Manager/SingleInstance.h"

#include <QtCore/QDataStream>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace WXN8_Update {

namespace {

constexpr int kWaitMs = 3000;

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    // Settings folders name the machine the tests make; the real machine has none set. A test machine's socket lies
    // deep in the temporary folder, where a socket's path has little room: its name is short.
    const QByteArray machine = qgetenv("WXN8_MACHINE_SETTINGS");
    if (!machine.isEmpty())
        return u"wxn8-update-"_s + QString::number(::getuid()) + u'-' + QString::number(qHash(machine), 16);
    return u"wxn8-update-3E68579625054863AB76FADF20650080-"_s + QString::number(::getuid());
}

bool SingleInstance::SendCommandLine(const QStringList& arguments)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kWaitMs))
        return false;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << arguments;
    socket.write(bytes);
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    // The running instance closes the connection once it has read the line.
    socket.waitForDisconnected(kWaitMs);
    return true;
}

bool SingleInstance::listen()
{
    if (m_server)
        return true;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName())) {
        // A socket left by an instance that crashed answers nobody: take its place.
        QLocalSocket probe;
        probe.connectToServer(serverName());
        if (probe.waitForConnected(kWaitMs) || !QLocalServer::removeServer(serverName()) ||
            !server->listen(serverName())) {
            delete server;
            return false;
        }
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                QDataStream stream(socket);
                stream.startTransaction();
                QStringList arguments;
                stream >> arguments;
                if (!stream.commitTransaction())
                    return;
                socket->disconnectFromServer();
                emit commandLine(arguments);
            });
        }
    });
    return true;
}

} // namespace WXN8_Update
