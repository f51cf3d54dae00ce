#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_App {

/** The desktop's PDF viewer: which one it is, and how it opens a file at a named destination. */
namespace PdfViewer {

/** The desktop entry of the default PDF viewer ("org.gnome.Evince.desktop"); empty when none is set. */
QString defaultEntry();
/** The program the desktop entry starts (its Exec line's first word); empty when the entry is not found. */
QString entryProgram(const QString& desktopEntry);

struct Command
{
    QString program;
    QStringList arguments;
};
/**
 * The command that shows the file at the destination for viewers whose command line takes one (evince and its
 * relatives: --named-dest; okular: a "#" fragment; xpdf: "+dest"); an empty program for any other viewer.
 */
Command namedDestinationCommand(const QString& viewerProgram, const QString& file, const QString& destination);

/**
 * Shows the PDF file, at the named destination when one is given and the viewer can go there; otherwise the
 * file opens at its start. False when nothing could be started.
 */
bool OpenPDF(const QString& file, const QString& destination);

} // namespace PdfViewer
} // namespace WXN8_App
