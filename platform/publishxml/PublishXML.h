#pragma once

#include <QtCore/QString>

namespace platform::publishxml {

/**
 * Turns a publish XML document into an HTML page: the plan's title, its styles as a style sheet and every plan
 * item as a numbered heading with its text, tables and pictures, children nested in their parent. The pictures
 * the document carries (charts and the pictures of topics) are written under their ids in a folder beside the page
 * named after it ("plan_files" for "plan.htm"), and the page links them there.
 */
class PublishXML
{
public:
    /**
     * Writes `folder` + `fileName`. `transform`, when it names an XSLT file, lays the page out instead of the
     * built-in layout. False, with the reason in `error`, when the document does not read or the page cannot be
     * written; an earlier page of that name is then left as it was.
     */
    static bool Go(const QString& publishXml,
                   const QString& transform,
                   const QString& folder,
                   const QString& fileName,
                   QString* error = nullptr);
    /** The page of the built-in layout, without writing anything. */
    static QString page(const QString& publishXml, QString* error = nullptr);
    /** The folder beside page `fileName` that its pictures go in: "plan_files" for "plan.htm". */
    static QString pictureFolderOf(const QString& fileName);
    /** The page's relative link to picture `name` in `pictureFolder`, the folder's name escaped as an address. */
    static QString pictureLink(const QString& pictureFolder, const QString& name);
};

} // namespace platform::publishxml
