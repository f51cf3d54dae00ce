/*
 * Asks the user for a file to open or save, or lets an installed hook answer in place of the
 * dialog. ask builds the dialog from the request, with nameFilters translating the pipe form and
 * startFolder choosing where to begin. Either way the folder of the chosen file is saved as a
 * setting, which startFolder can read the next time. The hook is shared by the whole process and
 * stays in force until it is replaced.
 */
#include "WXN8_App/Helper/FileDialogs.h"

#include "common/AppGlobal.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QFileDialog>

namespace WXN8_App {

namespace {

FileDialogs::Hook& hookSlot()
{
    static FileDialogs::Hook hook;
    return hook;
}

// The per-user setting that keeps the folder of the file last chosen.
const QString kLastFolder = QStringLiteral("LastFileFolder");

/** The patterns of a "(...)" at the end of a description, as the dialog reads them; empty when there is none. */
QStringList trailingPatterns(const QString& description)
{
    // "Plans (*.wxp; *.xml)" gives *.wxp and *.xml; brackets earlier in the text do not count.
    static const QRegularExpression pattern(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(description);
    if (!match.hasMatch())
        return {};
    return match.captured(1).split(QRegularExpression(QStringLiteral("[\\s;,]+")), Qt::SkipEmptyParts);
}

void rememberFolder(const std::optional<QString>& chosen)
{
    // A cancelled dialog or an empty answer leaves the remembered folder as it was.
    if (chosen && !chosen->isEmpty())
        common::AppGlobal::SaveSetting(true, QString(), kLastFolder, QFileInfo(*chosen).absolutePath());
}

} // namespace

void FileDialogs::setHook(Hook hook)
{
    hookSlot() = std::move(hook);
}

QStringList FileDialogs::nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs, so a last description without a pattern is dropped and an empty
    // filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // As a wildcard, *.* asks for a dot in the name, while * also takes names without an
            // extension.
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        const QString description = parts.at(i).trimmed();
        if (!patterns.isEmpty() && trailingPatterns(description) == patterns)
            filters.append(description);
        else
            filters.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

QString FileDialogs::startFolder(const Request& request)
{
    if (!request.folder.isEmpty())
        return request.folder;
    const QFileInfo proposed(request.fileName);
    if (!request.fileName.isEmpty() && proposed.isAbsolute())
        return proposed.absolutePath();
    // The remembered folder may have been deleted since, so it is used only if it still exists; a
    // folder named in the request is taken unchecked.
    const QString last = common::AppGlobal::GetSetting(true, QString(), kLastFolder, QString());
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

std::optional<QString> FileDialogs::ask(QWidget* owner, const Request& request)
{
    if (hookSlot()) {
        const std::optional<QString> chosen = hookSlot()(request);
        rememberFolder(chosen);
        return chosen;
    }
    QFileDialog dialog(owner, request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a save name a file that does not exist yet; opening demands one that does.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDirectory(startFolder(request));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Qt reports paths with forward slashes; the caller gets the platform's own separators.
    const std::optional<QString> chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    rememberFolder(chosen);
    return chosen;
}

} // namespace WXN8_App
