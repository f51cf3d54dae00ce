/*
 * Fetches a file over HTTP into a partial file on disk, going on from what an earlier run left
 * there. Go works out the starting byte, puts it in the address and waits in a nested event loop
 * while a lambda moves arriving data from the reply to the file. Go, the lambda and Cancel share
 * the stop and error flags; aborting the reply is what ends the loop early. CleanDownloads stands
 * apart: it clears a product's old archives together with their queue lines.
 */
#include "WXN8_Update/Engine/Download.h"

#include "WXN8_Update/Engine/Http.h"
#include "WXN8_Update/Engine/InstallQueue.h"
#include "WXN8_Update/Engine/UpdateTexts.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

using namespace Qt::StringLiterals;

namespace WXN8_Update {

namespace {

constexpr qint64 kChunk = 256 * 1024;
// What the network layer holds ahead of the file: enough to keep the line busy, never the whole download.
constexpr qint64 kReadBuffer = 4 * 1024 * 1024;
// Limits silence on the line, not the whole download: a large file may take far longer as long as
// bytes keep coming.
constexpr int kTimeoutMs = 60000;

QNetworkAccessManager& network()
{
    // Made on first use and not deleted, so no static destructor runs for it at program exit.
    // Network managers belong to the thread that made them, so downloads have to stay on that
    // thread.
    static auto* manager = new QNetworkAccessManager();
    return *manager;
}

} // namespace

Download::Download(QObject* parent) : QObject(parent) {}

void Download::fail(const QString& text)
{
    // The first reason is kept, so a follow-up error cannot replace the cause.
    if (!m_error)
        m_errorText = text;
    m_error = true;
}

bool Download::Go(const QString& SourceURL, const QString& DestFile, qint64 DeclaredSize)
{
    m_stop = false;
    m_error = false;
    m_errorText.clear();
    QFile file(DestFile);
    // ReadWrite keeps the bytes already there, where WriteOnly alone would empty the file.
    if (!file.open(QIODevice::ReadWrite)) {
        fail(file.errorString());
        return false;
    }
    // A file already longer than the update cannot be its beginning.
    if (DeclaredSize >= 0 && file.size() > DeclaredSize && !file.resize(0)) {
        fail(file.errorString());
        return false;
    }
    const qint64 onDisk = file.size();
    // With 1000 bytes on disk the offset is 1000 and writing starts at position 999; with none it
    // is 1 and position 0. A complete file thus still asks for one byte instead of an empty range.
    const qint64 offset = onDisk > 0 ? onDisk : 1;
    // The placeholder holds '#', which would start a URL fragment, so it is replaced before the
    // text is parsed.
    const QUrl url(QString(SourceURL).replace(u"#offset#"_s, QString::number(offset)), QUrl::StrictMode);
    if (!Http::isAllowedAddress(url)) {
        fail(u"address not allowed"_s);
        return false;
    }
    if (!file.seek(offset - 1)) {
        fail(file.errorString());
        return false;
    }
    const auto tooLong = [&] {
        fail(UpdateTexts::refusal(u"why_longer"_s, {{u"size"_s, QString::number(DeclaredSize)}}));
    };

    QNetworkRequest request(url);
    // A redirect would lead to an address that was not checked above; its 3xx status fails in the
    // lambda instead.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(network().get(request));
    reply->setReadBufferSize(kReadBuffer);
    m_reply = reply.get();
    qint64 expected = -1;
    qint64 total = DeclaredSize;
    qint64 received = 0;
    int shown = -1;
    bool accepted = false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    QEventLoop loop;
    const auto receive = [&] {
        if (m_stop || m_error)
            return;
        if (!accepted) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status != 200 && status != 206) {
                fail(u"HTTP "_s + QString::number(status));
                reply->abort();
                return;
            }
            accepted = true;
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            expected = length.isValid() ? length.toLongLong() : -1;
            // With 1000 bytes declared and 400 on disk, 399 are kept and at most 601 may be
            // announced.
            if (DeclaredSize >= 0 && expected > DeclaredSize - (offset - 1)) {
                tooLong();
                reply->abort();
                return;
            }
            if (total < 0 && expected >= 0)
                total = offset - 1 + expected;
        }
        // A slot on UpdateProgress may call Cancel, so the flag is read again before each chunk.
        while (!m_stop && reply->bytesAvailable() > 0) {
            qint64 count = reply->read(buffer.data(), kChunk);
            if (count <= 0)
                break;
            // With 1000 declared, 900 in place and a chunk of 200, the first 100 are written and
            // the download then fails, leaving the file at exactly 1000.
            const bool over = DeclaredSize >= 0 && offset - 1 + received + count > DeclaredSize;
            if (over)
                count = DeclaredSize - (offset - 1) - received;
            if (count > 0 && file.write(buffer.constData(), count) != count) {
                fail(file.errorString());
                reply->abort();
                return;
            }
            received += count;
            if (over) {
                tooLong();
                reply->abort();
                return;
            }
            // Each step of the percentage is shown once: showing it costs far more than a chunk.
            const int percent = total > 0 ? int(qRound64(double(offset - 1 + received) * 100.0 / double(total))) : -1;
            // A rounded 100 is held back here, because the end of Go reports it once the download
            // has succeeded.
            if (percent != shown && percent >= 0 && percent < 100) {
                shown = percent;
                emit UpdateProgress(percent);
            }
        }
    };
    // The loop is the context object and is destroyed before the reply, so no late signal can
    // reach the lambda's captured locals.
    connect(reply.get(), &QNetworkReply::readyRead, &loop, receive);
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished sends no second signal, and the loop would wait for it
    // forever.
    if (!reply->isFinished())
        loop.exec();
    if (!m_stop && !m_error) {
        if (reply->error() != QNetworkReply::NoError) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            fail(status ? u"HTTP "_s + QString::number(status) : reply->errorString());
        } else {
            // Takes what was still buffered when the reply finished, and checks the status of an
            // answer without a body.
            receive();
            if (!m_error && expected >= 0 && received != expected)
                fail(u"the answer ended early"_s);
        }
    }
    // The reply is deleted when Go returns; Cancel must not find the old pointer after that.
    m_reply = nullptr;
    // Stale bytes past what was received would corrupt a resumed file.
    if (accepted)
        file.resize(offset - 1 + received);
    file.close();
    if (!m_stop && !m_error && total > 0)
        emit UpdateProgress(100);
    return !m_error && !m_stop;
}

void Download::Cancel()
{
    // Set before the abort, which can end the loop at once: Go then sees a stop and not a network
    // error.
    m_stop = true;
    if (m_reply)
        m_reply->abort();
}

void Download::CleanDownloads(const QString& Folder, const QString& EditionID, const QString& ExcludeFile)
{
    // The blank after the id keeps another product whose id begins with this one.
    const QString prefix = EditionID + u' ';
    const QDir folder(Folder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = folder.filePath(name);
        // The excluded file is compared as text, so the caller must give it in the form the folder
        // joins its paths.
        if (!name.startsWith(prefix, Qt::CaseInsensitive) || path.compare(ExcludeFile, Qt::CaseInsensitive) == 0)
            continue;
        // The line goes before the archive, so the queue does not name a file that is already
        // deleted.
        InstallQueue::removeLines(Folder, name);
        // Some platforms refuse to delete a read-only file.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile::remove(path);
    }
}

} // namespace WXN8_Update
