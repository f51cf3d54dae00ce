/*
 * Turns help calls into requests for a viewer callback and maps shell folder numbers to paths. The
 * Show functions and CloseAll go through ask, which fills in the run-time help file and calls the
 * installed viewer directly; HTMLHelp only forwards to them. Viewer, run-time file and cookies sit
 * in one state shared by the whole process, so a viewer has to be set before a help call has an
 * effect. The SpecialFolder functions use none of that state.
 */
#include "Wxn8_ImportWizard/help/HelpLib.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

using namespace Qt::StringLiterals;

namespace Wxn8_ImportWizard {

namespace HelpLib {

namespace {

struct State
{
    Viewer viewer;
    QString runtimeFile;
    quint32 cookie = 0;
    // Survives Uninitialize, so a new Initialize gets a fresh number: the first gives 1, and after
    // Uninitialize the next gives 2, not 1 again.
    quint32 lastCookie = 0;
};

State& state()
{
    // Built on the first call, so it is ready even when another file's static initializer sets the
    // viewer.
    static State instance;
    return instance;
}

void ask(Command command, const QString& helpFile, qint32 contextId = 0, const QString& topic = QString())
{
    if (!state().viewer)
        return;
    Request request;
    request.command = command;
    // If no run-time file was set either, the viewer still gets the request, with an empty file
    // name.
    request.helpFile = helpFile.isEmpty() ? state().runtimeFile : helpFile;
    request.contextId = contextId;
    request.topic = topic;
    state().viewer(request);
}

} // namespace

void setViewer(Viewer viewer)
{
    // An empty function turns help off again, since ask tests for it.
    state().viewer = std::move(viewer);
}

void setRuntimeHelpFile(const QString& helpFile)
{
    state().runtimeFile = helpFile;
}

QString runtimeHelpFile()
{
    return state().runtimeFile;
}

void ShowContents(const QString& helpFile)
{
    ask(Command::Contents, helpFile);
}

void ShowIndex(const QString& helpFile)
{
    ask(Command::Index, helpFile);
}

void ShowSearch(const QString& helpFile)
{
    ask(Command::Search, helpFile);
}

void ShowContext(qint32 contextId, const QString& helpFile)
{
    ask(Command::Context, helpFile, contextId);
}

void ShowTopic(const QString& topic, const QString& helpFile)
{
    ask(Command::Topic, helpFile, 0, topic);
}

void ShowPopup(qint32 contextId, const QString& helpFile)
{
    ask(Command::Popup, helpFile, contextId);
}

void CloseAll(const QString& helpFile)
{
    ask(Command::CloseAll, helpFile);
}

void Initialize()
{
    state().cookie = ++state().lastCookie;
}

void Uninitialize()
{
    state().cookie = 0;
}

quint32 cookie()
{
    return state().cookie;
}

} // namespace HelpLib

void HTMLHelp::DisplayTopicID(qint32 TopicID, bool AsPopup, const QString& HelpFilename)
{
    if (AsPopup)
        HelpLib::ShowPopup(TopicID, HelpFilename);
    else
        HelpLib::ShowContext(TopicID, HelpFilename);
}

void HTMLHelp::DisplayHelppage(const QString& TopicID, const QString& HelpFilename)
{
    HelpLib::ShowTopic(TopicID, HelpFilename);
}

void HTMLHelp::DisplaySearch(const QString& HelpFilename)
{
    HelpLib::ShowSearch(HelpFilename);
}

void HTMLHelp::DisplayIndex(const QString& HelpFilename)
{
    HelpLib::ShowIndex(HelpFilename);
}

void HTMLHelp::DisplayContents(const QString& HelpFilename)
{
    HelpLib::ShowContents(HelpFilename);
}

namespace SpecialFolder {

QString FolderPath(qint32 folder)
{
    QStandardPaths::StandardLocation location;
    switch (folder) {
    case 0: // the desktop
        location = QStandardPaths::DesktopLocation;
        break;
    case 5: // the user's documents
        location = QStandardPaths::DocumentsLocation;
        break;
    case 26: // the user's application data
    case 28: // the same, kept on this computer
        // The generic location adds no application name, so the caller's relative path must carry
        // its own subfolder.
        location = QStandardPaths::GenericDataLocation;
        break;
    default:
        return QString();
    }
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString filePath(qint32 folder, const QString& relative)
{
    const QString root = FolderPath(folder);
    // Works on a copy with one kind of separator, so the checks below need to look for '/' only:
    // "\Plans\a.txt" becomes "Plans/a.txt".
    QString rest = QString(relative).replace(u'\\', u'/');
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    // The colon test also refuses "C:/x" on systems where a drive letter does not make a path
    // absolute.
    if (root.isEmpty() || rest.isEmpty() || QDir::isAbsolutePath(rest) || rest.contains(u':'))
        return QString();
    // Compares whole segments, so "a..b" passes while "a/../b" is refused.
    if (rest.split(u'/').contains(u".."_s))
        return QString();
    return root + u'/' + rest;
}

} // namespace SpecialFolder

} // namespace Wxn8_ImportWizard
