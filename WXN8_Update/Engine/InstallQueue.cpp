/*
 * Keeps the list of downloaded updates in a small text file and installs them from it. Changes
 * read the raw lines, alter the list and write it back whole; installing uses the parsed form, in
 * which unreadable lines are left out. Since the mere existence of the file is a signal to the
 * main program, an empty list deletes it instead of leaving an empty file. For each update,
 * installing checks the edition and the version, then the archive, unpacks it and records the new
 * version last.
 */
#include "WXN8_Update/Engine/InstallQueue.h"

#include "WXN8_Update/Engine/UpdatePackage.h"
#include "WXN8_Update/Engine/UpdateTexts.h"
#include "WXN8_Update/Engine/Versions.h"

#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace WXN8_Update::InstallQueue {

namespace {

// A queue that is missing or cannot be opened counts as empty. Lines are returned as they stand,
// so those that parse refuses survive a rewrite.
QList<QByteArray> lines(const QString& folder)
{
    QFile file(queueFile(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> result;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            result.append(line);
    }
    return result;
}

bool writeLines(const QString& folder, const QList<QByteArray>& kept)
{
    if (kept.isEmpty())
        return !QFile::exists(queueFile(folder)) || QFile::remove(queueFile(folder));
    // The new text goes to a temporary file that replaces the queue at commit, so a failed write
    // leaves the old queue whole. Write errors are remembered and make commit return false.
    QSaveFile file(queueFile(folder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& line : kept)
        file.write(line + '\n');
    return file.commit();
}

std::optional<QueuedUpdate> parse(const QByteArray& line)
{
    // "Foo 1.10.zip" gives the id "Foo" and the version "1.10". The pattern admits no path
    // separator, so a queue line cannot lead out of the updates folder when the name is joined to
    // it.
    static const QRegularExpression name(u"^([A-Za-z0-9_-]{1,64}) ([0-9.]{1,40})\\.zip$"_s);
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 3)
        return std::nullopt;
    QueuedUpdate update;
    update.file = QString::fromUtf8(fields.at(0));
    const auto match = name.match(update.file);
    if (!match.hasMatch() || !Versions::isVersion(match.captured(2)))
        return std::nullopt;
    update.id = match.captured(1);
    update.version = match.captured(2);
    // Checksum and signature are only decoded here; install hands them to UpdatePackage::verify.
    update.sha256 = QString::fromLatin1(fields.at(1).trimmed());
    update.signature = QByteArray::fromBase64(fields.at(2).trimmed());
    return update;
}

std::shared_ptr<WXN8_Template::Template> installedEdition(const QString& id)
{
    auto& global = WXN8_Template::GlobalTemplates::instance();
    global.InitTemplates();
    const auto templates = global.Templates();
    if (!templates || !templates->contains(id))
        return nullptr;
    const auto edition = templates->item(id);
    // An entry whose ID differs from its EditionID is treated like one that is not installed.
    return edition && edition->ID() == edition->EditionID() ? edition : nullptr;
}

InstallOutcome install(const QString& folder, const QueuedUpdate& update)
{
    InstallOutcome outcome{update.id, update.version, false, QString()};
    const auto edition = installedEdition(update.id);
    if (!edition) {
        outcome.message = UpdateTexts::refusal(u"why_edition"_s, {{u"edition"_s, update.id}});
        return outcome;
    }
    const QString installed = edition->GetSetting(false, u"Version"_s, QString());
    // Tested before the archive is touched, so an update that is not newer costs no checksum or
    // unpacking.
    if (!Versions::isNewer(update.version, installed)) {
        outcome.message =
            UpdateTexts::refusal(u"why_older"_s, {{u"installed"_s, installed}, {u"version"_s, update.version}});
        return outcome;
    }
    const QString archive = folder + u'/' + update.file;
    // The archive has lain on disk since it was queued, so it is checked right before unpacking.
    // An empty message means success for both calls, and unpacking is skipped after a failed
    // check.
    outcome.message = UpdatePackage::verify(archive, update.id, update.version, update.sha256, update.signature);
    if (outcome.message.isEmpty())
        outcome.message = UpdatePackage::unpack(archive, edition->Path());
    if (!outcome.message.isEmpty())
        return outcome;
    try {
        // Recorded after unpacking: a failed unpack leaves the old version in place, and the same
        // update still counts as newer later.
        edition->SetSetting(false, u"Version"_s, update.version);
    } catch (const com::ComError&) {
        // The files are in place; the next check offers the same version again and installing it changes nothing.
    }
    outcome.installed = true;
    outcome.message = UpdateTexts::text(u"installed"_s);
    return outcome;
}

} // namespace

QString queueFile(const QString& folder)
{
    return folder + u"/InstallUpdates.queue"_s;
}

QString archiveName(const QString& id, const QString& version)
{
    // parse takes this form apart again and Download::CleanDownloads matches its "<id> "
    // beginning, so the three have to change together.
    return id + u' ' + version + u".zip"_s;
}

QList<QueuedUpdate> read(const QString& folder)
{
    QList<QueuedUpdate> updates;
    for (const QByteArray& line : lines(folder)) {
        if (const auto update = parse(line))
            updates.append(*update);
    }
    return updates;
}

bool append(const QString& folder, const QueuedUpdate& update)
{
    // Leaves one line for each file name. An update queued again moves to the end, which also
    // makes it the last to be installed.
    removeLines(folder, update.file);
    QList<QByteArray> kept = lines(folder);
    kept.append(update.file.toUtf8() + '\t' + update.sha256.toLatin1() + '\t' + update.signature.toBase64());
    return writeLines(folder, kept);
}

void removeLines(const QString& folder, const QString& file)
{
    QList<QByteArray> kept;
    const QByteArray name = file.toUtf8();
    for (const QByteArray& line : lines(folder)) {
        // Compares the raw first field, so a line that parse would refuse can be removed as well.
        if (line.split('\t').value(0) != name)
            kept.append(line);
    }
    writeLines(folder, kept);
}

QList<InstallOutcome> installAll(const QString& folder)
{
    QList<InstallOutcome> outcomes;
    // The loop runs over a list read beforehand, so removing lines from the file does not disturb
    // it.
    for (const QueuedUpdate& update : read(folder)) {
        outcomes.append(install(folder, update));
        // Done after each update whatever its outcome: a refused one is not tried again at the
        // next run, and an interrupted run leaves the remaining updates queued.
        QFile::remove(folder + u'/' + update.file);
        removeLines(folder, update.file);
    }
    // Lines that name no update file of ours are dropped with the queue.
    if (read(folder).isEmpty())
        QFile::remove(queueFile(folder));
    return outcomes;
}

} // namespace WXN8_Update::InstallQueue
