#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QWidget>

/** Saves what a page shows into the build folder's "screenshots", to be looked at. */
inline void snapPage(QWidget& page, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    page.grab().save(folder + QStringLiteral("/page-") + name + QStringLiteral(".png"));
}
