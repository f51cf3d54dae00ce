#pragma once

#include <QtCore/QString>

namespace platform::htmledit {

/**
 * Markup from the clipboard or a drop, made fit to go into a text: scripts, style sheets, frames, objects and
 * comments go with their content; event attributes and script addresses go; picture sources stay only when they
 * lie in the picture folder (a file URL or a plain file name) or carry their bytes (PNG, JPEG, GIF, BMP data);
 * style declarations that would load anything go. Word processors' fragment markers and conditional sections are
 * honoured. The result is plain markup for the editing surface to take in.
 */
class HtmlPasteCleaner
{
public:
    static QString clean(const QString& html, const QString& pictureFolder = QString());

    /** Whether a picture source may stay (see above). */
    static bool isAllowedSource(const QString& source, const QString& pictureFolder);
    /** The declarations of a style attribute that load nothing, or empty text when none is left. */
    static QString cleanStyle(const QString& style);
};

} // namespace platform::htmledit
