#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace WXN8_Update {

/** One verified download waiting to be installed: "<id> <version>.zip" in the updates folder. */
struct QueuedUpdate
{
    QString file;
    QString id;
    QString version;
    QString sha256;
    QByteArray signature;
};

/** What installing one queued update did. */
struct InstallOutcome
{
    QString id;
    QString version;
    bool installed = false;
    /** "Installed" or the reason it was not. */
    QString message;
};

/**
 * The install queue "InstallUpdates.queue" in the updates folder: one line per verified download, its file name,
 * checksum and signature separated by tabs. The main program only looks whether it exists; the update manager
 * writes it and installs it.
 */
namespace InstallQueue {

QString queueFile(const QString& folder);
/** The archive's name for a product and version: "<id> <version>.zip". */
QString archiveName(const QString& id, const QString& version);
/** The queued updates whose lines can be read; lines naming other files are left out. */
QList<QueuedUpdate> read(const QString& folder);
bool append(const QString& folder, const QueuedUpdate& update);
/** Removes the lines of that file; the queue file goes when nothing is left. */
void removeLines(const QString& folder, const QString& file);

/**
 * Installs every queued update in order: the edition must be installed with an older version, the archive is
 * verified again, unpacked into the edition's folder and its version recorded. Each archive and its line go,
 * installed or not.
 */
QList<InstallOutcome> installAll(const QString& folder);

} // namespace InstallQueue
} // namespace WXN8_Update
