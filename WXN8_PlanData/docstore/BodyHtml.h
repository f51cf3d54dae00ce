#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace platform::wordproc {
class WordDocument;
struct Block;
struct Picture;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IXMLObjectLoad;

/**
 * An item body's blocks as the HTML a plan item holds, written the way the topic editor stores its text: capital
 * tags, a line break before each block tag, alignment as `align`, spacing and line height as the paragraph's
 * style, indents as indented quotations, inline formats as B/I/U/STRIKE/SUP/SUB and FONT (face, size 1 to 7,
 * colour), links as A, lists nested in their items, tables, and pictures as IMG elements whose id names the item's
 * picture, with their size when it is not their own. Each picture is added once to `pictures`, named by that id (a new
 * id for a picture that has none). Fields keep only their shown text.
 */
QString BodyHtml(const platform::wordproc::WordDocument& document,
                 const QList<platform::wordproc::Block>& blocks,
                 QList<platform::wordproc::Picture>* pictures = nullptr);

/** The pictures as the `blobs` element of an item, each a `blobitem` with its name as id; empty for none. */
QString PicturesBlobsXml(const QList<platform::wordproc::Picture>& pictures);

/**
 * The item's pictures (its blobs), named by their blob ids and found by "id.extension" and by id, as the HTML
 * import looks a picture's source up. A blob without bytes is left out.
 */
QHash<QString, platform::wordproc::Picture> BodyPictures(IXMLObjectLoad& item);

} // namespace WXN8_PlanData
