#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace platform::print {
class PrintControl;
}

namespace WXN8_Publish {

struct PrintJobState;

/** Draws an HR tag's rule across the text column at the current position; the position does not move. */
void PrintHorizontalRule(platform::print::PrintControl& control, const QString& tag);
/** Pixel height and width of an IMG tag: a style's px sizes first, then the attributes; 0 when not given. */
void GetImageSize(const QString& tag, qint32& height, qint32& width);
/** Keeps the lines beside a left-floating picture at its side, and ends the wrap below the picture. */
void UpdateTextWrap(platform::print::PrintControl& control, PrintJobState& state);

/**
 * Where an IMG tag's pictures may come from: a tag with an id names a file of the plan's picture folder; a tag
 * without one gives a path or file URL, taken only inside the picture folder or the template folder. Anything
 * else is refused, so that a topic cannot pull other files of the machine into an export.
 */
struct PictureSources
{
    /** The plan's picture folder (the engine's folder for temporary files). */
    QString pictureFolder;
    QString templateFolder;

    /** The file for a tag's src and id, or "" (logged) when it is outside both folders or names no file. */
    QString resolve(const QString& src, bool hasId) const;
};

/** Prints a picture: path, alignment ("left", "right" or "" for centre), height and width in twips (0: its own
 *  size). False when nothing was drawn. */
using DrawPicture = std::function<bool(const QString& path, const QString& align, qint32 height, qint32 width)>;

/** Prints an IMG tag's picture and, when the renderer started a text wrap for it, sets the margins beside it. */
void PrintHTMLImage(platform::print::PrintControl& control,
                    PrintJobState& state,
                    const QString& tag,
                    const PictureSources& sources,
                    const DrawPicture& draw);

} // namespace WXN8_Publish
