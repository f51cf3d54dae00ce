/*
 * Reads a help folder described by contextmap.xml and answers questions about its pages. load
 * fills the context ids, contents and keywords and has to run before the lookups can find
 * anything. Page names taken from the XML must match a strict pattern before they are listed, and
 * pagePath applies its own when it builds a path. Page texts are read when a title or search first
 * needs them and then kept until the next load.
 */
#include "WXN8_App/Helper/HelpProject.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App {

namespace {

// The document belongs to the caller, so it outlives this call while the returned root is walked.
// An empty path and a failed load both give a null node.
XmlNode rootOf(XmlDocument& document, const QString& path)
{
    if (path.isEmpty() || !document.load(path))
        return {};
    return document.documentElement();
}

// Accepts intro.htm but not ../intro.htm or sub/intro.htm, because separators and extra dots do
// not match.
bool isPlainPage(const QString& page)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9_\\-]+\\.html?$"_s);
    return plain.match(page).hasMatch();
}

} // namespace

// For app/plan.chm the answer is app/plan if that folder exists, otherwise app/help, which is not
// checked here; load returns false if it holds no map.
QString HelpProject::folderOf(const QString& helpFile)
{
    const QFileInfo info(helpFile);
    if (info.isDir())
        return info.absoluteFilePath();
    if (info.fileName().compare(u"contextmap.xml"_s, Qt::CaseInsensitive) == 0)
        return info.absolutePath();
    const QDir beside = info.absoluteDir();
    const QString named = beside.filePath(info.completeBaseName());
    if (QFileInfo(named).isDir())
        return named;
    return beside.filePath(u"help"_s);
}

bool HelpProject::load(const QString& folder)
{
    *this = HelpProject();
    // The reset above also drops the cached page texts. The folder must be set before pagePath is
    // used, which returns nothing without it.
    m_folder = folder;
    XmlDocument map;
    const XmlNode root = rootOf(map, QDir(folder).filePath(u"contextmap.xml"_s));
    if (root.isNull())
        return false;
    for (const XmlNode& context : root.selectNodes(u"context"_s)) {
        bool ok = false;
        const qint32 id = context.attribute(u"id"_s).toInt(&ok);
        const QString page = context.attribute(u"page"_s);
        // Entries with a non-numeric id or another form of page name are skipped. For a repeated
        // id the last entry wins.
        if (ok && isPlainPage(page)) {
            m_contexts.insert(id, page);
            m_titles.insert(page, context.attribute(u"title"_s));
        }
    }
    m_home = root.attribute(u"home"_s);

    XmlDocument contents;
    const QString contentsName = root.attribute(u"contents"_s);
    // A missing contents file leaves the list empty without failing the load; the index below
    // works the same way.
    const XmlNode books = rootOf(contents, pagePath(contentsName));
    if (!books.isNull()) {
        for (const XmlNode& bookNode : books.selectNodes(u"book"_s)) {
            Book book{bookNode.attribute(u"title"_s), {}};
            for (const XmlNode& topic : bookNode.selectNodes(u"topic"_s)) {
                if (isPlainPage(topic.attribute(u"page"_s)))
                    book.topics.append({topic.attribute(u"title"_s), topic.attribute(u"page"_s)});
            }
            m_contents.append(book);
        }
    }

    // Keywords come after the context map because titleOf looks in m_titles first; for a page
    // without a title there it reads all the page texts.
    XmlDocument index;
    const XmlNode keywords = rootOf(index, pagePath(root.attribute(u"index"_s)));
    if (!keywords.isNull()) {
        for (const XmlNode& keywordNode : keywords.selectNodes(u"keyword"_s)) {
            Keyword keyword{keywordNode.attribute(u"term"_s), {}};
            for (const XmlNode& topic : keywordNode.selectNodes(u"topic"_s)) {
                const QString page = topic.attribute(u"page"_s);
                if (isPlainPage(page))
                    keyword.topics.append({titleOf(page), page});
            }
            m_keywords.append(keyword);
        }
    }
    return true;
}

QString HelpProject::pagePath(const QString& page) const
{
    // Other extensions are allowed here because the contents and index files are looked up through
    // it too.
    static const QRegularExpression plain(u"^[A-Za-z0-9_\\-]+\\.[A-Za-z]+$"_s);
    if (m_folder.isEmpty() || !plain.match(page).hasMatch())
        return QString();
    const QString path = QDir(m_folder).filePath(page);
    return QFileInfo::exists(path) ? path : QString();
}

QString HelpProject::pageOf(qint32 contextId) const
{
    return m_contexts.value(contextId);
}

QString HelpProject::titleOf(const QString& page) const
{
    const QString mapped = m_titles.value(page);
    return mapped.isEmpty() ? pageTexts().value(page).title : mapped;
}

const QHash<QString, HelpProject::PageText>& HelpProject::pageTexts() const
{
    if (m_textsRead)
        return m_texts;
    // One attempt is made per load: a page that fails to open stays out of the search results.
    m_textsRead = true;
    const QStringList pages = QDir(m_folder).entryList({u"*.htm"_s, u"*.html"_s}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        QFile file(QDir(m_folder).filePath(page));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        m_texts.insert(page, {document.metaInformation(QTextDocument::DocumentTitle), document.toPlainText()});
    }
    return m_texts;
}

QList<HelpProject::Hit> HelpProject::search(const QString& words) const
{
    const QStringList terms = words.simplified().split(u' ', Qt::SkipEmptyParts);
    QList<Hit> hits;
    if (terms.isEmpty())
        return hits;
    const auto& texts = pageTexts();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        int count = 0;
        for (const QString& term : terms) {
            // Counts substrings, so plan is also found in planning. With print found three times
            // and plan twice the page scores 5; without plan the 3 is reset to 0 and the page is
            // dropped.
            const int found = int(it.value().text.count(term, Qt::CaseInsensitive));
            if (found == 0) {
                count = 0;
                break;
            }
            count += found;
        }
        if (count > 0)
            hits.append({{titleOf(it.key()), it.key()}, count});
    }
    // The hash gives pages in no fixed order, so equal counts are sorted by title.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.count != b.count ? a.count > b.count : a.topic.title.localeAwareCompare(b.topic.title) < 0;
    });
    return hits;
}

} // namespace WXN8_App
