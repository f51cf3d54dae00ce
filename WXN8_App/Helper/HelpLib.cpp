#include "WXN8_App/Helper/HelpLib.h"

#include "WXN8_App/Helper/frmHelp.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

namespace WXN8_App::HelpLib {

namespace {

QString& programFile()
{
    static QString file;
    return file;
}

frmHelp* windowFor(const QString& helpFile)
{
    static QList<QPointer<frmHelp>> windows;
    const QString folder = QDir::cleanPath(HelpProject::folderOf(helpFile.isEmpty() ? programFile() : helpFile));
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

QString programHelpFile()
{
    return programFile();
}

void setProgramHelpFile(const QString& helpFile)
{
    programFile() = helpFile;
}

} // namespace WXN8_App::HelpLib
