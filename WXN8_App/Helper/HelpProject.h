#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace WXN8_App {

/**
 * A help folder: HTML topics, "contextmap.xml" (context id to page, with the names of the contents and index
 * files and the home page), a contents file of books and topics, and a keyword index. Pages are named relative to
 * the folder and never leave it.
 */
class HelpProject
{
public:
    struct Topic
    {
        QString title;
        QString page;
    };
    struct Book
    {
        QString title;
        QList<Topic> topics;
    };
    struct Keyword
    {
        QString term;
        QList<Topic> topics;
    };
    struct Hit
    {
        Topic topic;
        int count = 0;
    };

    /** The help folder a help file names: the folder itself, or for "name.chm" the folder "name" beside it, else
     *  the folder "help" beside it. */
    static QString folderOf(const QString& helpFile);

    /** Reads the folder's map, contents and index; false when the folder has no readable context map. */
    bool load(const QString& folder);
    QString folder() const { return m_folder; }
    /** The full path of a page of the folder; empty for a name that would leave it or a missing file. */
    QString pagePath(const QString& page) const;
    /** The page mapped to the context id; empty when the id is not mapped. */
    QString pageOf(qint32 contextId) const;
    QString homePage() const { return m_home; }
    const QList<Book>& contents() const { return m_contents; }
    const QList<Keyword>& keywords() const { return m_keywords; }
    /** Topics whose text holds every word (letter case ignored), the most mentions first, then by title. */
    QList<Hit> search(const QString& words) const;

private:
    struct PageText
    {
        QString title;
        QString text;
    };
    const QHash<QString, PageText>& pageTexts() const;
    QString titleOf(const QString& page) const;

    QString m_folder;
    QString m_home;
    QHash<qint32, QString> m_contexts;
    QHash<QString, QString> m_titles;
    QList<Book> m_contents;
    QList<Keyword> m_keywords;
    mutable QHash<QString, PageText> m_texts;
    mutable bool m_textsRead = false;
};

} // namespace WXN8_App
