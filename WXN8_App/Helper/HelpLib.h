#pragma once

#include <QtCore/QString>

namespace WXN8_App {

class frmHelp;

/**
 * Opens the help of a help file (a help folder, or the name of a compiled help file whose folder lies beside
 * it): its contents, its index, its word search or one topic by context id. An empty file means the program's
 * help file. One help window serves each folder; it is never owned, so it stays usable while a modal window runs.
 */
namespace HelpLib {

frmHelp* ShowContents(const QString& helpFile);
frmHelp* ShowIndex(const QString& helpFile);
frmHelp* ShowSearch(const QString& helpFile);
frmHelp* ShowContext(qint32 contextId, const QString& helpFile);
/** One page of the help folder by its name; the window notes it when the folder has no such page. */
frmHelp* ShowTopic(const QString& page, const QString& helpFile);
/** The text of the context id's page in a pop-up at the mouse pointer; nothing for an id without a page. */
void ShowPopup(qint32 contextId, const QString& helpFile);
/** Closes every help window. */
void CloseAll();

/** The help file that calls without one use; the application sets it from its template. */
QString programHelpFile();
void setProgramHelpFile(const QString& helpFile);

} // namespace HelpLib
} // namespace WXN8_App
