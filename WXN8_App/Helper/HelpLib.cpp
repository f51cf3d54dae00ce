/*
 * Shows help in windows, one per help folder, and reuses a window that is already open. The
 * functions that return a window go through windowFor, which resolves the folder, finds or creates
 * the window and brings it forward; they then choose a pane or page in it. ShowPopup opens no help
 * window and reads the page itself. The window list and the program's help file are shared by all
 * callers.
 */
#include "WXN8_App/Helper/HelpLib.h"

#include "WXN8_App/Helper/frmHelp.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWhatsThis>

namespace WXN8_App::HelpLib {

namespace {

QString& programFile()
{
    static QString file;
    return file;
}

// The windows are deleted on closing, and the guarded pointers then turn null instead of dangling.
QList<QPointer<frmHelp>>& openWindows()
{
    static QList<QPointer<frmHelp>> windows;
    return windows;
}

// Windows are matched by this path, so it is cleaned to make spellings such as app/./help and
// app/help come out equal.
QString folderFor(const QString& helpFile)
{
    return QDir::cleanPath(HelpProject::folderOf(helpFile.isEmpty() ? programFile() : helpFile));
}

frmHelp* windowFor(const QString& helpFile)
{
    QList<QPointer<frmHelp>>& windows = openWindows();
    const QString folder = folderFor(helpFile);
    // Entries of deleted windows go first, since the loop below dereferences each pointer.
    windows.removeAll(nullptr);
    frmHelp* window = nullptr;
    for (const QPointer<frmHelp>& open : std::as_const(windows)) {
        if (open->folder() == folder)
            window = open;
    }
    if (!window) {
        window = new frmHelp;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setFolder(folder);
        windows.append(window);
    }
    window->show();
    // A window a modal dialog owns is not blocked by it; help opened from a modal dialog must be readable.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A native handle exists only once its window has been created, so this has to follow
        // show().
        if (window->windowHandle() && modal->windowHandle())
            window->windowHandle()->setTransientParent(modal->windowHandle());
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace

frmHelp* ShowContents(const QString& helpFile)
{
    frmHelp* window = windowFor(helpFile);
    window->showPane(frmHelp::Pane::Contents);
    return window;
}

frmHelp* ShowIndex(const QString& helpFile)
{
    frmHelp* window = windowFor(helpFile);
    window->showPane(frmHelp::Pane::Index);
    return window;
}

frmHelp* ShowSearch(const QString& helpFile)
{
    frmHelp* window = windowFor(helpFile);
    window->showPane(frmHelp::Pane::Search);
    return window;
}

frmHelp* ShowContext(qint32 contextId, const QString& helpFile)
{
    frmHelp* window = windowFor(helpFile);
    window->showContext(contextId);
    return window;
}

frmHelp* ShowTopic(const QString& page, const QString& helpFile)
{
    frmHelp* window = windowFor(helpFile);
    if (!window->showPage(page))
        window->showContext(-1);
    return window;
}

void ShowPopup(qint32 contextId, const QString& helpFile)
{
    HelpProject project;
    if (!project.load(folderFor(helpFile)))
        return;
    // An id without a page gives an empty name and so an empty path, which the test below turns
    // into a quiet return.
    QFile page(project.pagePath(project.pageOf(contextId)));
    if (page.fileName().isEmpty() || !page.open(QIODevice::ReadOnly))
        return;
    const QString text = QTextDocumentFragment::fromHtml(QString::fromUtf8(page.readAll())).toPlainText().trimmed();
    if (!text.isEmpty())
        QWhatsThis::showText(QCursor::pos(), text);
}

void CloseAll()
{
    const QList<QPointer<frmHelp>> windows = openWindows();
    // The list is emptied first and a copy is walked, so code that runs during a close can change
    // the list without upsetting the loop.
    openWindows().clear();
    for (const QPointer<frmHelp>& window : windows) {
        if (window)
            window->close();
    }
}

QString programHelpFile()
{
    return programFile();
}

void setProgramHelpFile(const QString& helpFile)
{
    programFile() = helpFile;
}

} // namespace WXN8_App::HelpLib
