/*
 * Gives the template tests their files, description XML and registry state. The registry helpers
 * share a single product key, so a folder registered for one test sits under the key that the
 * clearing helper removes. The file helpers do not report a failure to open a file; the calling
 * test has to notice it through its own checks.
 */
#pragma once

#include "platform/com/ComError.h"
#include "platform/settings/RegistryKey.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <functional>

namespace templatetest {

inline const QString kBaseKey = "Software\\Quendral Software\\8.0";

using testsupport::errorOf;

// Creates missing parent folders first, because QFile does not do so itself. An existing file is
// truncated.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// An unopenable file and an empty one both give an empty array, so check for existence separately
// where the difference matters.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** A minimal description; `extra` is appended inside the root. */
inline QByteArray description(const QString& id,
                              const QString& edition,
                              const QString& parent,
                              const QByteArray& extra = QByteArray(),
                              const QString& version = "8.0")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template id=\"" + id.toUtf8() + "\"><editionid>" +
           edition.toUtf8() + "</editionid><parentid>" + parent.toUtf8() + "</parentid><version>" +
           version.toUtf8() +
           "</version><title>Plan</title><ext>abc</ext><workbookext>abw</workbookext><locale>en-US</locale>"
           "<productname>Planner " +
           id.toUtf8() + "</productname><supportingtemplates/>" + extra + "</template>\n";
}

/** Clears both registry scopes of the product key, so each test starts from nothing. */
inline void clearRegistry()
{
    platform::settings::RegistryKey(platform::settings::Scope::Machine, kBaseKey).remove();
    platform::settings::RegistryKey(platform::settings::Scope::User, kBaseKey).remove();
}

inline void registerFolder(const QString& subkey, const QString& folder)
{
    platform::settings::RegistryKey(platform::settings::Scope::Machine, kBaseKey).subkey(subkey).setString("", folder);
}

} // namespace templatetest
