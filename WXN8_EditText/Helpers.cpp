/*
 * Offers free functions that share no state: reading and writing files, reducing HTML to text,
 * making and checking ids, testing paths, matching letter case and placing windows. Failures are
 * reported in different ways, as an empty result, a raised error or false, so callers must handle
 * each function on its own terms.
 */
#include "WXN8_EditText/Helpers.h"

#include "platform/com/ComError.h"
#include "platform/files/AnsiCodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

#include <algorithm>

namespace WXN8_EditText {

QString ReadTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return platform::files::AnsiCodePage::decodeText(file.readAll());
}

QString StripOuterTag(const QString& tag, const QString& html)
{
    const QString closing = QStringLiteral("</") + tag + QLatin1Char('>');
    if (!html.startsWith(QLatin1Char('<') + tag) || !html.endsWith(closing))
        return html;
    const qsizetype start = html.indexOf(QLatin1Char('>'));
    const qsizetype end = html.size() - closing.size();
    // Reached when the start tag is never closed, so that the first bracket found is the end tag's
    // own. For a P around one letter, start is 2 and end is 4, which keeps one character.
    if (start < 0 || start + 1 > end)
        return html;
    return html.mid(start + 1, end - start - 1);
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw com::ComError(53);
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        throw com::ComError(62);
    return bytes;
}

bool WriteFileBytes(const QString& path, const QVariant& bytes)
{
    // Checked before the file is opened, because opening truncates it. An empty byte array does
    // pass and leaves an empty file.
    if (bytes.metaType() != QMetaType::fromType<QByteArray>())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray data = bytes.toByteArray();
    return file.write(data) == data.size();
}

QString NewItemID()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return QString();
    // The 16 bytes of the id become 32 digits without braces or dashes, the form IsPictureFileName
    // accepts.
    return QString::fromLatin1(id.toRfc4122().toHex()).toUpper();
}

QString StripHTMLTags(const QString& html)
{
    QString result;
    qsizetype i = 0;
    while (i < html.size()) {
        if (html[i] != QLatin1Char('<')) {
            result += html[i++];
            continue;
        }
        const QStringView rest = QStringView(html).mid(i);
        if (rest.startsWith(u"<P", Qt::CaseInsensitive) || rest.startsWith(u"<DIV", Qt::CaseInsensitive))
            result += QStringLiteral("\r\n");
        const qsizetype close = html.indexOf(QLatin1Char('>'), i);
        if (close < 0)
            break;
        i = close + 1;
    }
    return result;
}

bool IsPictureFileName(const QString& id, const QString& extension)
{
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    static const QRegularExpression extPattern(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
    return idPattern.match(id).hasMatch() && extPattern.match(extension).hasMatch();
}

bool IsInsideFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The closing slash keeps a folder named pics2 from counting as inside pics; the folder itself
    // does not count as inside either.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    if (!file.startsWith(dir))
        return false;
    // A link inside the folder must not lead out of it.
    const QString canonicalDir = QFileInfo(folder).canonicalFilePath();
    const QString canonicalFile = QFileInfo(path).canonicalFilePath();
    // Canonical paths are empty for what does not exist, such as a file yet to be written; the
    // comparison of the cleaned paths then decides.
    if (canonicalFile.isEmpty() || canonicalDir.isEmpty())
        return true;
    return canonicalFile.startsWith(canonicalDir + QLatin1Char('/'));
}

// Only letters count. TEA turns coffee into COFFEE and Tea into Coffee; a lone capital such as A
// also gives Coffee, since full capitals need at least two letters.
QString InCasePatternOf(const QString& replaced, const QString& word)
{
    int letters = 0;
    bool allCapitals = true;
    QChar first;
    for (const QChar c : replaced) {
        if (!c.isLetter())
            continue;
        if (letters++ == 0)
            first = c;
        allCapitals = allCapitals && c.isUpper();
    }
    if (letters > 1 && allCapitals)
        return word.toUpper();
    if (letters > 0 && first.isUpper()) {
        QString result = word;
        for (qsizetype at = 0; at < result.size(); ++at) {
            if (result.at(at).isLetter()) {
                result.replace(at, 1, result.at(at).toUpper());
                break;
            }
        }
        return result;
    }
    return word;
}

QPoint PlacedClearOf(const QRect& frame, const QRect& avoid, const QRect& screen)
{
    // When the window is larger than the room, low wins, so its left or top edge stays on the
    // screen.
    const auto within = [](int at, int size, int low, int high) { return std::max(low, std::min(at, high - size)); };
    const int screenBottom = screen.y() + screen.height();
    const int x = within(frame.x(), frame.width(), screen.x(), screen.x() + screen.width());
    if (avoid.isEmpty() || !frame.intersects(avoid))
        return {x, within(frame.y(), frame.height(), screen.y(), screenBottom)};
    constexpr int kGap = 8;
    const int avoidBottom = avoid.y() + avoid.height();
    const int below = avoidBottom + kGap;
    // On a screen 800 high, with avoid at 600 and 20 high, a window of 300 does not fit below at
    // 628 and goes above, to 292.
    const int above = avoid.y() - kGap - frame.height();
    if (below + frame.height() <= screenBottom)
        return {x, below};
    if (above >= screen.y())
        return {x, above};
    return {x, screenBottom - avoidBottom >= avoid.y() - screen.y() ? screenBottom - frame.height() : screen.y()};
}

} // namespace WXN8_EditText
