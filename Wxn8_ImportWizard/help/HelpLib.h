#pragma once

#include <QtCore/QString>

#include <functional>

namespace Wxn8_ImportWizard {

/**
 * The wizard's way to the program's help viewer. The program installs the viewer; an empty help file means the
 * run-time help file that the wizard's Go set. Without a viewer, help calls do nothing.
 */
namespace HelpLib {

enum class Command { Contents, Index, Search, Context, Topic, Popup, CloseAll };

/** What the viewer is asked: a command, the help file (never empty unless no file is known) and the topic. */
struct Request
{
    Command command = Command::Contents;
    QString helpFile;
    qint32 contextId = 0; // Context and Popup
    QString topic;        // Topic: the page inside the help file
};
using Viewer = std::function<void(const Request&)>;
void setViewer(Viewer viewer);

void setRuntimeHelpFile(const QString& helpFile);
QString runtimeHelpFile();

void ShowContents(const QString& helpFile);
void ShowIndex(const QString& helpFile);
void ShowSearch(const QString& helpFile);
void ShowContext(qint32 contextId, const QString& helpFile);
void ShowTopic(const QString& topic, const QString& helpFile);
/** A short text pop-up at the mouse pointer. */
void ShowPopup(qint32 contextId, const QString& helpFile);
void CloseAll(const QString& helpFile);
/** Start and end of the library's use of help; a second Initialize replaces the first one's cookie. */
void Initialize();
void Uninitialize();
/** The cookie of the last Initialize, 0 after Uninitialize. */
quint32 cookie();

} // namespace HelpLib

/** Opens help for other components; keeps no state. */
class HTMLHelp
{
public:
    void DisplayTopicID(qint32 TopicID, bool AsPopup = false, const QString& HelpFilename = QString());
    void DisplayHelppage(const QString& TopicID, const QString& HelpFilename = QString());
    void DisplaySearch(const QString& HelpFilename = QString());
    void DisplayIndex(const QString& HelpFilename = QString());
    void DisplayContents(const QString& HelpFilename = QString());
};

/** Folders of the user's system by their shell numbers: 0 desktop, 5 documents, 26 and 28 application data. */
namespace SpecialFolder {

/** The folder's path without a trailing separator; empty for a number that names no folder here. */
QString FolderPath(qint32 folder);
/**
 * A file below a special folder: the folder followed by `relative` (either separator, a leading one allowed).
 * Empty when the folder is unknown or the relative part is absolute in itself or climbs out with "..".
 */
QString filePath(qint32 folder, const QString& relative);

} // namespace SpecialFolder

} // namespace Wxn8_ImportWizard
