#include "platform/html/WebEngineSetup.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    platform::html::prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quendral Software"));
    QApplication::setApplicationName(QStringLiteral("WXN8"));
    QApplication::setApplicationVersion(QStringLiteral("8.0"));
    // The application manager and the plan window are not built yet: start and end cleanly.
    return 0;
}
