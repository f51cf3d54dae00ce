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

/** The help file that calls without one use; the application sets it from its template. */
QString programHelpFile();
void setProgramHelpFile(const QString& helpFile);

} // namespace HelpLib
} // namespace WXN8_App
