/*
 * Reduces pasted markup in steps: it cuts out the marked fragment, drops the conditional section
 * marks and passes the rest to TopicMarkup with a callback that decides on picture sources. The
 * callback turns embedded picture data into a stored file and keeps other sources only if
 * isAllowedSource accepts them; empty text means that the source is not kept.
 */
#include "platform/htmledit/HtmlPasteCleaner.h"

#include "platform/htmledit/TopicMarkup.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace platform::htmledit {

namespace {

// The part a word processor marks as the copied fragment, when it marks one.
QString fragmentOf(const QString& html)
{
    static const QRegularExpression start(u"<!--\\s*StartFragment\\s*-->"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(u"<!--\\s*EndFragment\\s*-->"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch from = start.match(html);
    if (!from.hasMatch())
        return html;
    // The search for the end mark starts behind the start mark. Without an end mark the length is
    // -1, which makes mid() take everything to the end.
    const QRegularExpressionMatch to = end.match(html, from.capturedEnd());
    return html.mid(from.capturedEnd(), to.hasMatch() ? to.capturedStart() - from.capturedEnd() : -1);
}

} // namespace

bool HtmlPasteCleaner::isAllowedSource(const QString& source, const QString& pictureFolder)
{
    const QString value = source.trimmed();
    if (value.isEmpty() || pictureFolder.isEmpty())
        return false;
    // A plain name has no slash or colon and does not begin with a dot: "pic.png" passes,
    // "../pic.png" does not.
    static const QRegularExpression plainName(u"^[A-Za-z0-9_][A-Za-z0-9_.-]*$"_s);
    if (plainName.match(value).hasMatch())
        return true;
    const QUrl url(value);
    if (!url.isValid() || url.scheme().compare(u"file"_s, Qt::CaseInsensitive) != 0 || !url.host().isEmpty())
        return false;
    const QString folder = QFileInfo(pictureFolder).canonicalFilePath();
    QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // The canonical path is empty for a file that does not exist, so the path is then only tidied
    // as text.
    if (path.isEmpty())
        path = QDir::cleanPath(url.toLocalFile());
    // The added slash keeps out sibling folders with the same beginning: "/p/pics" does not admit
    // "/p/pics2/a.png".
    return !folder.isEmpty() && path.startsWith(folder + u'/') && !path.contains(u"/../"_s);
}

QString HtmlPasteCleaner::clean(const QString& html, const QString& pictureFolder, const PictureStore& store)
{
    QString source = fragmentOf(html);
    // Sections that only some readers show ("<![if !vml]>...<![endif]>") are shown.
    static const QRegularExpression revealed(u"<!\\[(if[^\\]]*|endif)\\]>"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    // Only the marks go; the content between them stays.
    source.remove(revealed);
    const auto pictures = [&](const QString& src) -> QString {
        static const QRegularExpression data(u"^data:image/(png|jpe?g|gif|bmp);base64,([A-Za-z0-9+/=\\s]*)$"_s,
                                             QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch carried = data.match(src); carried.hasMatch()) {
            const QByteArray bytes =
                QByteArray::fromBase64(carried.captured(2).remove(QRegularExpression(u"\\s"_s)).toLatin1());
            if (!store || bytes.isEmpty())
                return QString();
            const QString type = carried.captured(1).toLower();
            // Both spellings of JPEG are stored under the one extension "jpg".
            return store(bytes, type == u"jpeg"_s ? u"jpg"_s : type);
        }
        return isAllowedSource(src, pictureFolder) ? src : QString();
    };
    return TopicMarkup::clean(source, pictures);
}

} // namespace platform::htmledit
