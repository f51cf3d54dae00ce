#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

namespace platform::htmledit {

/**
 * Markup from the clipboard or a drop, made fit to go into a text: reduced to the markup the editor writes
 * (`TopicMarkup`), with picture sources kept only when they lie in the picture folder (a file URL or a plain file
 * name). A picture that carries its bytes (PNG, JPEG, GIF, BMP data) becomes a file of the folder through the
 * caller's store, or is left out without one. Word processors' fragment markers and conditional sections are
 * honoured. The result is plain markup for the editing surface to take in.
 */
class HtmlPasteCleaner
{
public:
    /** Keeps a picture's bytes as a file of the picture folder: the file's source, or empty text when not kept. */
    using PictureStore = std::function<QString(const QByteArray& bytes, const QString& extension)>;

    static QString
    clean(const QString& html, const QString& pictureFolder = QString(), const PictureStore& store = PictureStore());

    /** Whether a picture source may stay: a file of the picture folder (see above). */
    static bool isAllowedSource(const QString& source, const QString& pictureFolder);
};

} // namespace platform::htmledit
