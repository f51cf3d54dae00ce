#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

namespace platform::settings::test {

// Points both settings scopes at folders of a fresh temporary folder for the life of the object.
class ScopeFolders
{
public:
    ScopeFolders() : m_oldUser(qgetenv("WXN8_USER_SETTINGS")), m_oldMachine(qgetenv("WXN8_MACHINE_SETTINGS"))
    {
        point(path() + "/user", path() + "/machine");
    }
    ~ScopeFolders()
    {
        qputenv("WXN8_USER_SETTINGS", m_oldUser);
        qputenv("WXN8_MACHINE_SETTINGS", m_oldMachine);
    }
    ScopeFolders(const ScopeFolders&) = delete;
    ScopeFolders& operator=(const ScopeFolders&) = delete;

    QString path() const { return m_dir.path(); }

    void point(const QString& user, const QString& machine)
    {
        qputenv("WXN8_USER_SETTINGS", user.toUtf8());
        qputenv("WXN8_MACHINE_SETTINGS", machine.toUtf8());
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldUser;
    QByteArray m_oldMachine;
};

} // namespace platform::settings::test
