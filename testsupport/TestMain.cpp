#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>

#ifdef WXN8_GUI_TESTS
#include <QtWidgets/QApplication>
#endif

#include <cstdlib>

int main(int argc, char** argv)
{
    // Tests never touch the user's real settings: both scopes live in a throw-away folder.
    QTemporaryDir settingsDir;
    if (!std::getenv("WXN8_USER_SETTINGS"))
        qputenv("WXN8_USER_SETTINGS", (settingsDir.path() + QStringLiteral("/user")).toUtf8());
    if (!std::getenv("WXN8_MACHINE_SETTINGS"))
        qputenv("WXN8_MACHINE_SETTINGS", (settingsDir.path() + QStringLiteral("/machine")).toUtf8());
    // Nor the user's home, where the program keeps its logs and data: the home is a throw-away one too.
    const QString home = settingsDir.path() + QStringLiteral("/home");
    if (QDir().mkpath(home))
        qputenv("HOME", home.toUtf8());
    // Nor the machine's printers: the print system is asked at a socket where none listens.
    if (!std::getenv("CUPS_SERVER"))
        qputenv("CUPS_SERVER", (settingsDir.path() + QStringLiteral("/no-printers")).toUtf8());
    // Qt's runtime folder, which it would otherwise leave in the temporary folder, goes with the rest.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const QString runtime = settingsDir.path() + QStringLiteral("/runtime");
        if (QDir().mkpath(runtime) &&
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
#ifdef WXN8_GUI_TESTS
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
