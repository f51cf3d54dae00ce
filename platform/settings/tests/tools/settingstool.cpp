// Reads and writes settings from a second process, for the tests of platform/settings.
//   settingstool get <user|machine> <key> <name>            prints the value as text; exit 1 when missing
//   settingstool set <user|machine> <key> <name> <sz|dword> <data>
//   settingstool fill <user|machine> <key> <prefix> <count>  sets <prefix>1..<prefix><count> to their numbers
// Exit 2 when a write fails, 3 on bad arguments.

#include "platform/settings/RegistryKey.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <cstdio>

using namespace platform::settings;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || (args.at(2) != u"user" && args.at(2) != u"machine"))
        return 3;
    const QString& command = args.at(1);
    const RegistryKey key(args.at(2) == u"user" ? Scope::User : Scope::Machine, args.at(3));
    const QString& name = args.at(4);

    if (command == u"get") {
        const auto value = key.value(name);
        if (!value)
            return 1;
        std::fputs(value->toText().toUtf8().constData(), stdout);
        return 0;
    }
    if (command == u"set" && args.size() == 7) {
        const QString& data = args.at(6);
        const Status status = args.at(5) == u"dword" ? key.setNumber(name, data.toInt()) : key.setString(name, data);
        return status == Status::Ok ? 0 : 2;
    }
    if (command == u"fill" && args.size() == 6) {
        const int count = args.at(5).toInt();
        for (int i = 1; i <= count; ++i) {
            if (key.setString(name + QString::number(i), QString::number(i)) != Status::Ok)
                return 2;
        }
        return 0;
    }
    return 3;
}
