/*
 * Parses a publish XML document, cleans its texts and builds one HTML page, decoding the pictures
 * it carries into files. readDocument() runs first and rewrites the texts inside the document, so
 * that the built-in layout() and an XSLT transform both read the cleaned ones. PageWriter makes an
 * item's markup and, in the same pass, stages its pictures in a temporary folder. Go() then writes
 * the page aside, moves the pictures into their folder and commits the page last, undoing the
 * moves if that fails; page() passes no folder, so nothing is written.
 */
#include "platform/publishxml/PublishXML.h"

#include "platform/files/CheckedSaveFile.h"
#include "platform/htmledit/TopicMarkup.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XsltTransform.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace platform::publishxml {

namespace {

/** A picture's file name, only when id and extension are plain (no folder, no dots, nothing hidden). */
QString pictureName(const QString& id, const QString& extension)
{
    // An id such as "../evil" fails here on its dots and slash, so no name made from it reaches a
    // path.
    static const QRegularExpression plainId(u"^[A-Za-z0-9_-]{1,64}$"_s);
    static const QRegularExpression plainExtension(u"^[A-Za-z0-9]{1,5}$"_s);
    if (!plainId.match(id).hasMatch() || !plainExtension.match(extension).hasMatch())
        return QString();
    return id + u'.' + extension.toLower();
}

/** A style value fit for a style sheet: no characters that end a declaration or the element. */
QString cssValue(const QString& value)
{
    QString clean = value;
    // Text such as "Georgia</style>" becomes "Georgia/style", which can no longer close the style
    // element it is put in.
    clean.remove(QRegularExpression(u"[;{}<>\\\\]"_s));
    return clean.trimmed();
}

// The name is appended to "./", so it may be a path of several steps such as "planheader/title"; a
// missing node gives an empty string.
QString child(const XmlNode& node, const QString& name)
{
    const XmlNode found = node.selectSingleNode(u"./"_s + name);
    return found.isNull() ? QString() : found.text();
}

// Keeps the state of the pictures met while items are laid out: staged by write(), moved by
// place(), taken back by unplace(). The first failure is kept and later writes are skipped, so it
// is enough to ask failed() once after the last item.
class PageWriter
{
public:
    /**
     * Pictures are bound for `folder` + `pictureFolder`; no folder writes nothing. They are written aside first and
     * put in place by place(), so that an export that fails leaves no picture of its own behind.
     */
    PageWriter(const QString& folder, const QString& pictureFolder) : m_folder(folder), m_pictureFolder(pictureFolder)
    {
    }

    QString styleSheet(const XmlNode& styles) const
    {
        QString css;
        for (const XmlNode& style : styles.selectNodes(u"./style"_s)) {
            const QString id = style.attribute(u"id"_s);
            if (!QRegularExpression(u"^[A-Za-z0-9_-]+$"_s).match(id).hasMatch())
                continue;
            css += u"."_s + id + u" {"_s;
            for (const XmlNode& prop : style.selectNodes(u"./prop"_s)) {
                const QString name = cssValue(prop.attribute(u"name"_s));
                QString value = cssValue(prop.text());
                // A font name may contain spaces, so it goes in quotes; quotes it already has are
                // removed, as one would end the string early.
                if (name == u"font-family"_s)
                    value = u"\""_s + value.remove(u'"') + u"\""_s;
                css += u" "_s + name + u": "_s + value + u";"_s;
            }
            css += u" }\n"_s;
        }
        return css;
    }

    // depth is 1 for the outline's own items and grows by one per nesting level. The call also
    // stages the item's pictures, so it has effects even when the markup is not used.
    QString item(const XmlNode& planitem, int depth)
    {
        const QString type = planitem.attribute(u"type"_s);
        const XmlNode title = planitem.selectSingleNode(u"./title"_s);
        // The plan title has h1, so depth 1 gives h2 and depth 2 gives h3; from depth 5 on the
        // level stays at h6, the deepest HTML has.
        const QString heading = QString::number(qBound(2, depth + 1, 6));
        const QString label = child(planitem, u"label"_s).trimmed();
        QString html = u"<div class=\"planitem "_s + platform::xml::escapeAttribute(type) + u"\">\n"_s;
        html += u"<h"_s + heading + u" class=\""_s +
                platform::xml::escapeAttribute(title.isNull() ? u"header1"_s : title.attribute(u"class"_s)) + u"\">"_s;
        if (!label.isEmpty())
            html += platform::xml::escapeText(label) + u" "_s;
        html += platform::xml::escapeText(title.isNull() ? QString() : title.text()) + u"</h"_s + heading + u">\n"_s;
        writeEmbedded(planitem);
        // Goes in as markup, not escaped: readDocument() has already passed these texts through
        // TopicMarkup::clean().
        for (const XmlNode& text : planitem.selectNodes(u"./content/text"_s))
            html += u"<div class=\""_s + platform::xml::escapeAttribute(text.attribute(u"class"_s)) + u"\">"_s +
                    text.text() + u"</div>\n"_s;
        for (const XmlNode& table : planitem.selectNodes(u"./content[@class] | ./appendix"_s))
            html += u"<div class=\""_s + platform::xml::escapeAttribute(table.attribute(u"class"_s)) + u"\">"_s +
                    table.text() + u"</div>\n"_s;
        const XmlNode image = planitem.selectSingleNode(u"./image"_s);
        if (!image.isNull()) {
            // This picture is named by the item's id, with only the extension taken from the image
            // element: item "C1" with "jpg" gives "C1.jpg".
            const QString name = pictureName(planitem.attribute(u"id"_s), image.attribute(u"extension"_s));
            if (!name.isEmpty() && write(name, QByteArray::fromBase64(image.text().toLatin1())))
                html += u"<p><img src=\""_s + platform::xml::escapeAttribute(PublishXML::pictureLink(m_pictureFolder, name)) +
                        u"\" alt=\""_s +
                        platform::xml::escapeAttribute(title.isNull() ? QString() : title.text()) + u"\"></p>\n"_s;
        }
        for (const XmlNode& nested : planitem.selectNodes(u"./children/planitem"_s))
            html += item(nested, depth + 1);
        return html + u"</div>\n"_s;
    }

    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

    /** Moves the pictures written aside into their folder; false, with failure() set, when one cannot go there. */
    bool place()
    {
        // With nothing staged m_stage may still be null, so this return has to come before it is
        // used below.
        if (m_written.isEmpty())
            return true;
        const QString folder = pictureFolderPath();
        // Has to be asked before mkpath(), since afterwards the folder exists in either case;
        // unplace() removes only a folder made here.
        m_madeFolder = !QFileInfo(folder).isDir();
        if (!QDir().mkpath(folder))
            return fail(u"The folder "_s + folder + u" could not be made"_s);
        for (const QString& name : std::as_const(m_written)) {
            const QString target = folder + name;
            if (::rename(QFile::encodeName(m_stage->filePath(name)).constData(),
                         QFile::encodeName(target).constData()) != 0) {
                fail(target + u": "_s + QString::fromLocal8Bit(std::strerror(errno)));
                unplace();
                return false;
            }
            m_placed.append(target);
        }
        return true;
    }

    /** Takes the pictures place() moved out again, and their folder when place() made it. */
    void unplace()
    {
        for (const QString& placed : std::as_const(m_placed))
            QFile::remove(placed);
        m_placed.clear();
        if (m_madeFolder)
            QDir().rmdir(pictureFolderPath());
    }

private:
    QString pictureFolderPath() const
    {
        return m_pictureFolder.isEmpty() ? m_folder : m_folder + m_pictureFolder + u'/';
    }

    bool fail(const QString& reason)
    {
        if (m_failure.isEmpty())
            m_failure = reason;
        return false;
    }

    void writeEmbedded(const XmlNode& planitem)
    {
        for (const XmlNode& image : planitem.selectNodes(u"./content/embeddedimages/image"_s)) {
            const QString name = pictureName(image.attribute(u"id"_s), image.attribute(u"extension"_s));
            if (!name.isEmpty())
                write(name, QByteArray::fromBase64(image.text().toLatin1()));
        }
    }

    bool write(const QString& name, const QByteArray& bytes)
    {
        // Counts as written, so that page() still puts in the picture's link although no file is
        // made.
        if (m_folder.isEmpty())
            return true;
        if (failed())
            return false;
        // Aside in the page's own folder, so that the pictures reach theirs by a rename.
        if (!m_stage) {
            // The template for "plan_files" is ".plan_files-XXXXXX", whose X's QTemporaryDir
            // replaces to make the name unique; it removes the folder with its contents when the
            // writer is destroyed.
            m_stage =
                std::make_unique<QTemporaryDir>(m_folder + u'.' + QFileInfo(m_pictureFolder).fileName() + u"-XXXXXX"_s);
            if (!m_stage->isValid())
                return fail(u"The folder "_s + m_folder + u": "_s + m_stage->errorString());
        }
        platform::files::CheckedSaveFile file(m_stage->filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return fail(file.errorString());
        file.write(bytes);
        if (!file.commitWhole())
            return fail(file.failure());
        // A second picture of the same name goes to the same staged file, so the name is listed
        // once; listed twice, place() would fail on a file it had already moved.
        if (!m_written.contains(name))
            m_written.append(name);
        return true;
    }

    QString m_folder;
    QString m_pictureFolder;
    std::unique_ptr<QTemporaryDir> m_stage;
    QStringList m_written;
    QStringList m_placed;
    bool m_madeFolder = false;
    QString m_failure;
};

QString layout(const XmlDocument& document, PageWriter& writer)
{
    const XmlNode root = document.documentElement();
    const QString title = child(root, u"planheader/title"_s);
    QString html = u"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"_s +
                   platform::xml::escapeText(title) + u"</title>\n<style>\n"_s +
                   writer.styleSheet(root.selectSingleNode(u"planheader/styles"_s)) +
                   u"img { max-width: 100%; }\n</style>\n</head>\n<body class=\"default\">\n<h1 class=\"header1\">"_s +
                   platform::xml::escapeText(title) + u"</h1>\n"_s;
    for (const XmlNode& planitem : root.selectNodes(u"planoutline/planitem"_s))
        html += writer.item(planitem, 1);
    return html + u"</body>\n</html>\n"_s;
}

bool readDocument(XmlDocument& document, const QString& publishXml, const QString& pictureFolder, QString* error)
{
    if (document.loadXML(publishXml) && !document.documentElement().isNull() &&
        document.documentElement().nodeName() == u"publishplan"_s) {
        // The items' texts go on the page as the topic editor would have written them, whichever layout places them,
        // their pictures only those the item carries, linked where they are written.
        for (const XmlNode& planitem : document.selectNodes(u"//planitem"_s)) {
            // Filled anew for each item, so a text can link only to pictures of its own item, not
            // to those of a parent or child.
            QHash<QString, QString> pictures;
            for (const XmlNode& image : planitem.selectNodes(u"./content/embeddedimages/image"_s)) {
                const QString name = pictureName(image.attribute(u"id"_s), image.attribute(u"extension"_s));
                if (!name.isEmpty())
                    pictures.insert(image.attribute(u"id"_s).toLower(), name);
            }
            const auto carried = [&pictures, &pictureFolder](const QString& source) {
                const QString name = platform::htmledit::TopicMarkup::planPictureName(source);
                // Looks the picture up by id without regard to case or extension: "P1.png" gives
                // the key "p1", which gives back the name the file is written under. An id that is
                // not listed gives an empty string and thus no link.
                const QString written = pictures.value(name.section(u'.', 0, 0).toLower());
                return written.isEmpty() ? QString() : PublishXML::pictureLink(pictureFolder, written);
            };
            // The nodes stand for parts of the document itself, so setText() changes what the
            // layout or transform reads later.
            for (XmlNode text : planitem.selectNodes(u"./content/text"_s))
                text.setText(platform::htmledit::TopicMarkup::clean(text.text(), carried));
        }
        return true;
    }
    if (error)
        *error = u"The publish XML does not read: "_s + document.parseError().reason();
    return false;
}

} // namespace

QString PublishXML::pictureFolderOf(const QString& fileName)
{
    // Named after the page as browsers save a page with its pictures.
    return QFileInfo(fileName).completeBaseName() + u"_files"_s;
}

// The folder comes from the page's name and may hold signs with a meaning in an address, where "#"
// would start a fragment; the picture names made by pictureName() need no escaping.
QString PublishXML::pictureLink(const QString& pictureFolder, const QString& name)
{
    if (pictureFolder.isEmpty())
        return name;
    return QString::fromLatin1(QUrl::toPercentEncoding(pictureFolder)) + u'/' + name;
}

QString PublishXML::page(const QString& publishXml, QString* error)
{
    XmlDocument document;
    if (!readDocument(document, publishXml, QString(), error))
        return QString();
    // readDocument() was given no picture folder either, so the links on this page are bare names
    // such as "P1.png".
    PageWriter nothingWritten{QString(), QString()};
    return layout(document, nothingWritten);
}

bool PublishXML::Go(
    const QString& publishXml, const QString& transform, const QString& folder, const QString& fileName, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString pictureFolder = fileName.isEmpty() ? QString() : pictureFolderOf(fileName);
    XmlDocument document;
    if (!readDocument(document, publishXml, pictureFolder, error))
        return false;
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\'))
        return fail(u"No page file name was given"_s);
    QString folderPath = folder;
    if (!folderPath.isEmpty() && !folderPath.endsWith(u'/') && !folderPath.endsWith(u'\\'))
        folderPath += u'/';
    QString html;
    PageWriter pictures(folderPath, pictureFolder);
    if (!transform.isEmpty() && QFileInfo(transform).isFile()) {
        platform::xml::XsltTransform stylesheet;
        if (!stylesheet.load(transform))
            return fail(u"The transform does not read: "_s + stylesheet.error().reason());
        html = stylesheet.transformToText(document);
        // Called for the pictures alone, its markup dropped. item() goes down into the children
        // itself, so only the outline's top items are selected; "//planitem" would stage nested
        // pictures again.
        for (const XmlNode& planitem : document.selectNodes(u"/publishplan/planoutline/planitem"_s))
            pictures.item(planitem, 1);
    } else {
        html = layout(document, pictures);
    }
    // Nothing is put in place until the page and every picture are written whole.
    if (pictures.failed())
        return fail(u"A picture could not be written: "_s + pictures.failure());
    platform::files::CheckedSaveFile page(folderPath + fileName);
    if (!page.open(QIODevice::WriteOnly))
        return fail(u"The page could not be written: "_s + page.errorString());
    page.write(html.toUtf8());
    // Asked before any picture moves, so a page that did not fit leaves the picture folder
    // untouched.
    if (!page.isWhole()) {
        page.cancelWriting();
        return fail(u"The page could not be written: "_s + page.failure());
    }
    if (!pictures.place()) {
        page.cancelWriting();
        return fail(u"A picture could not be written: "_s + pictures.failure());
    }
    // The commit is last because it is what replaces the earlier page; if it fails, the moved
    // pictures are taken back.
    if (!page.commitWhole()) {
        pictures.unplace();
        return fail(u"The page could not be written: "_s + page.failure());
    }
    return true;
}

} // namespace platform::publishxml
