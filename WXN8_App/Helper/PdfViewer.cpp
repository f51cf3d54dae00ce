/*
 * Opens a PDF file in the desktop's viewer, at a named destination where the viewer is known to
 * take one. OpenPDF asks xdg-mime for the default desktop entry, reads the program from its Exec
 * line and picks the argument form by the program's name. An empty result at any of these steps
 * leads on to xdg-open, which gets the file without the destination.
 */
#include "WXN8_App/Helper/PdfViewer.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace WXN8_App::PdfViewer {

namespace {

constexpr int kQueryTimeoutMs = 5000;

QString execLine(const QString& desktopEntry)
{
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopEntry);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Other groups in a desktop file, such as its actions, may have Exec lines of their own,
        // so only the main group's line counts.
        if (line.startsWith(u'['))
            inEntry = line == u"[Desktop Entry]"_s;
        else if (inEntry && line.startsWith(u"Exec="_s))
            return line.mid(5);
    }
    return QString();
}

} // namespace

QString defaultEntry()
{
    QProcess query;
    query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"application/pdf"_s});
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0)
        return QString();
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

QString entryProgram(const QString& desktopEntry)
{
    // splitCommand honours quotes, so a quoted program path with blanks stays one word.
    const QStringList words = QProcess::splitCommand(execLine(desktopEntry));
    return words.isEmpty() ? QString() : words.first();
}

Command namedDestinationCommand(const QString& viewerProgram, const QString& file, const QString& destination)
{
    // Folder and case are ignored: /usr/bin/Evince is treated as evince.
    const QString name = QFileInfo(viewerProgram).fileName().toLower();
    if (name == u"evince"_s || name == u"atril"_s || name == u"xreader"_s)
        return {viewerProgram, {u"--named-dest="_s + destination, file}};
    if (name == u"okular"_s) {
        // A local file URL needs the absolute path. The file /docs/plan.pdf with the destination
        // intro becomes a URL ending in plan.pdf#intro.
        QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        url.setFragment(destination);
        return {viewerProgram, {url.toString()}};
    }
    if (name == u"xpdf"_s)
        return {viewerProgram, {file, u"+"_s + destination}};
    return {};
}

bool OpenPDF(const QString& file, const QString& destination)
{
    if (!destination.isEmpty()) {
        const Command command = namedDestinationCommand(entryProgram(defaultEntry()), file, destination);
        // Success means only that the viewer was started, not that it found the destination.
        if (!command.program.isEmpty() && QProcess::startDetached(command.program, command.arguments))
            return true;
    }
    return QProcess::startDetached(u"xdg-open"_s, {file});
}

} // namespace WXN8_App::PdfViewer
