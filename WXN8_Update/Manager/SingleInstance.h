#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

class QLocalServer;

namespace WXN8_Update {

/**
 * One update manager per user: the first instance listens on a local socket named after the user, and a later one
 * hands it its command line and ends.
 */
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    /** The socket's name for this user. */
    static QString serverName();
    /** Hands the arguments to a running instance; true when one took them. */
    static bool SendCommandLine(const QStringList& arguments);
    /** Starts listening; false when another instance listens already. */
    bool listen();

signals:
    /** A later instance's command line. */
    void commandLine(const QStringList& arguments);

private:
    QLocalServer* m_server = nullptr;
};

} // namespace WXN8_Update
