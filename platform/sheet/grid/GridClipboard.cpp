/*
 * Moves cell text through the system clipboard and recognises the process's own latest copy. A
 * copy stores plain text beside a token, and the token is also remembered in the process;
 * comparing the two tells whether something else has since replaced the clipboard.
 */
#include "platform/sheet/grid/GridClipboard.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace platform::sheet::grid {

const QString GridClipboard::kMimeType = QStringLiteral("application/x-wxn8-grid-cells");

namespace {

QByteArray& currentToken()
{
    static QByteArray token;
    return token;
}

} // namespace

void GridClipboard::putCopy(const QString& text)
{
    static quint64 serial = 0;
    // Process id and a growing serial, such as "4711:3", so neither another process nor an earlier
    // copy matches.
    currentToken() = QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(++serial);
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(kMimeType, currentToken());
    QGuiApplication::clipboard()->setMimeData(data);
}

bool GridClipboard::holdsOwnCopy()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Before the first copy the token is empty, and data() also returns an empty array for an
    // absent format; without the isEmpty test the two would match.
    return data && !currentToken().isEmpty() && data->data(kMimeType) == currentToken();
}

QString GridClipboard::text()
{
    return QGuiApplication::clipboard()->text();
}

bool GridClipboard::isPlainText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return false;
    const QStringList formats = data->formats();
    return std::all_of(formats.begin(), formats.end(), [](const QString& f) { return f.startsWith(u"text/"); });
}

std::vector<QStringList> GridClipboard::parseText(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Drops one line end only: "a\tb\r\n\r\n" still gives two rows, the second with one empty
    // cell.
    if (normal.endsWith(u'\n'))
        normal.chop(1);
    std::vector<QStringList> rows;
    if (normal.isEmpty())
        return rows;
    for (const QString& line : normal.split(u'\n'))
        rows.push_back(line.split(u'\t'));
    return rows;
}

} // namespace platform::sheet::grid
