/*
 * Decides for each request of the page whether it is blocked, let through or redirected. Data
 * pictures and files inside the picture folder pass; a file of a kind that needs conversion is
 * drawn as PNG into a temporary folder and the request is sent there instead. Finished drawings
 * are remembered by path and used again while the picture stays unchanged.
 */
#include "platform/htmledit/PictureGuard.h"
#include "platform/htmledit/PictureConverter.h"

#include "platform/files/PrivateFolder.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

using namespace Qt::StringLiterals;

namespace platform::htmledit {

namespace {

// Metafiles larger than this are not drawn.
constexpr qint64 kMaxPicture = 64 * 1024 * 1024;

} // namespace

PictureGuard::PictureGuard(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

PictureGuard::~PictureGuard() = default;

void PictureGuard::setPictureFolder(const QString& folder)
{
    // Stored in canonical form because isInside compares text, and the requested paths are made
    // canonical too.
    m_folder = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

bool PictureGuard::isInside(const QString& path, const QString& folder)
{
    return !path.isEmpty() && !folder.isEmpty() && path.startsWith(folder + u'/');
}

void PictureGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const bool mainFrame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    const QUrl target = route(info.requestUrl(), mainFrame);
    // An empty address from route() means refusal; an unchanged one needs no action.
    if (target.isEmpty())
        info.block(true);
    else if (target != info.requestUrl())
        info.redirect(target);
}

QUrl PictureGuard::route(const QUrl& url, bool mainFrame)
{
    const QString scheme = url.scheme().toLower();
    // The page itself is given as data; pictures as data carry their own bytes.
    if (scheme == u"data")
        return (mainFrame || url.path().startsWith(u"image/"_s, Qt::CaseInsensitive)) ? url : QUrl();
    if (scheme != u"file" || mainFrame)
        return {};
    // A missing file has an empty canonical path, which isInside refuses. Links and ".." are
    // resolved before the comparison.
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // Drawings need not lie in the picture folder, so their own folder is accepted as well.
    if (m_drawings && isInside(path, QFileInfo(m_drawings->path()).canonicalFilePath()))
        return url;
    if (!isInside(path, m_folder))
        return {};
    if (!PictureConverter::needsConversion(QFileInfo(path).suffix()))
        return url;
    const QString png = convert(path);
    return png.isEmpty() ? QUrl() : QUrl::fromLocalFile(png);
}

QString PictureGuard::convert(const QString& path)
{
    PictureConverter* converter = PictureConverter::installed();
    const QFileInfo info(path);
    if (!converter || info.size() > kMaxPicture)
        return {};
    const auto known = m_drawn.constFind(path);
    // A drawing is used again only if the picture's time and size are the same and the PNG still
    // exists.
    if (known != m_drawn.constEnd() && known->modified == info.lastModified() && known->size == info.size() &&
        QFileInfo::exists(known->png))
        return known->png;
    if (!m_drawings) {
        const QString base = platform::files::PrivateFolder::path().isEmpty() ? QDir::tempPath() : platform::files::PrivateFolder::path();
        m_drawings = std::make_unique<QTemporaryDir>(base + u"/drawn-XXXXXX"_s);
        if (!m_drawings->isValid()) {
            // Dropping the failed folder lets the next picture try to make one again.
            m_drawings.reset();
            return {};
        }
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray png = converter->toPng(in.readAll(), info.suffix().toLower());
    if (png.isEmpty())
        return {};
    // The modification time is part of the name, so a changed picture normally gets a new address
    // instead of that of its old drawing.
    const QByteArray key = QCryptographicHash::hash((path + info.lastModified().toString(Qt::ISODateWithMs)).toUtf8(),
                                                    QCryptographicHash::Sha1);
    const QString target = m_drawings->path() + u'/' + QString::fromLatin1(key.toHex()) + u".png"_s;
    // The target file appears only on commit(), so a failed write leaves no half-written PNG under
    // that name.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size() || !out.commit())
        return {};
    // Recorded only after the commit, so failed drawings are tried again at the next request.
    m_drawn.insert(path, {info.lastModified(), info.size(), target});
    return target;
}

} // namespace platform::htmledit
