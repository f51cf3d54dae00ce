#pragma once

#include "platform/wordproc/MarkupKeeper.h"
#include "platform/wordproc/WordModel.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::wordproc {

/**
 * A word-processor document held in memory: sections of paragraphs and tables, styles, named bookmarks over
 * blocks and list definitions. DocxWriter writes it as an Office Open XML package, DocxReader reads one back.
 */
class WordDocument
{
public:
    /** Where a text was found: the section, the block and the character offset in the paragraph's text. */
    struct Position
    {
        int section = 0;
        int block = 0;
        int offset = 0;
    };

    /** An empty document with one section and the standard styles (Normal, Heading 1 to 5, contents, tables). */
    WordDocument();

    QList<Section>& sections() { return m_sections; }
    const QList<Section>& sections() const { return m_sections; }
    Section& lastSection() { return m_sections.last(); }

    void appendParagraph(const Paragraph& paragraph);
    void appendTable(const Table& table);
    void appendBlocks(const QList<Block>& blocks);
    /** Starts a new section on a new page with the page set-up of the one before. */
    void appendSectionBreak();
    /**
     * Puts blocks into a section before the block at index (the end when index is the count). Bookmarks and
     * markup after the place move with their text; one that spans the place grows over the new blocks.
     */
    void insertBlocks(int section, int index, const QList<Block>& blocks);
    /**
     * Takes blocks first..last out of a section. Bookmarks and markup inside them go with them, later ones move
     * back, and one that covers more than the removed blocks keeps the rest.
     */
    void removeBlocks(int section, int first, int last);
    /** Puts a section in front of the one at index; later bookmarks move with their sections. */
    void insertSection(int index, const Section& section);
    /**
     * Takes a section out, but never the last one left: bookmarks and markup inside it go with it, later ones move
     * with their sections.
     */
    void removeSection(int index);
    /**
     * Ends a section before a block: the blocks from there on go into a new section after it with the same page
     * set-up, header and footer, its page numbers running on. Bookmarks and markup move with their blocks; one
     * that reaches over the place ends before it.
     */
    void splitSection(int section, int block);
    /** A paragraph holding a page break at the end of the document. */
    void appendPageBreak();

    /** The style by id or by name, letter case ignored; none when the document has no such style. */
    Style* style(const QString& idOrName);
    const Style* style(const QString& idOrName) const;
    const QList<Style>& styles() const { return m_styles; }
    /** Adds the style or replaces the one of the same id. */
    void setStyle(const Style& style);
    void clearStyles() { m_styles.clear(); }

    /** Adds or moves a bookmark over blocks first..last of a section; names are compared without letter case. */
    void addBookmark(const QString& name, int section, int first, int last);
    bool bookmarkExists(const QString& name) const;
    std::optional<Bookmark> bookmark(const QString& name) const;
    /** Bookmarks in document order. */
    QList<Bookmark> bookmarks() const;
    /** Bookmarks in document order from the first that starts at or after a block; stops when visit says false. */
    void visitBookmarks(int section, int block, const std::function<bool(const Bookmark&)>& visit) const;
    /** Bookmarks in document order that cover any of blocks first..last of a section. */
    QList<Bookmark> bookmarksOver(int section, int first, int last) const;
    /** The text of the paragraphs a bookmark covers, joined by "\n". */
    QString bookmarkText(const QString& name) const;

    /** Adds an element of the document's own markup. Elements nest: one that would cross another is written
     *  inside it, reaching to the end of the outer one at most. */
    void addMarkup(const Markup& markup);
    /** Markup in document order, an outer element before the ones inside it. */
    QList<Markup> markups() const;
    /** Replaces all markup; of two elements over the same blocks the one given first is the outer. */
    void setMarkups(const QList<Markup>& markups);
    /**
     * Lends the markup of a namespace to a keeper and returns it, in the order the document held it. From then on
     * the document lists the keeper's markup after its own, and takes it back before blocks move or markup
     * changes in any other way than the keeper's own edits. A copy of the document holds all its markup itself.
     */
    QList<Markup> lendMarkup(const QString& uri, const std::shared_ptr<MarkupKeeper>& keeper);
    /** The keeper holding part of the markup; none when the document holds all of it. */
    std::shared_ptr<MarkupKeeper> markupKeeper() const { return m_markups.keeper; }
    /**
     * Runs an edit of the keeper, which changes its markup only in such edits: blocks and bookmarks move and the
     * document's own markup (handed to the edit, to change as it needs) follows them as usual, while the lent
     * markup stays lent.
     */
    void editForKeeper(const std::function<void(QList<Markup>& own)>& edit);

    /** A new list definition; its number for Paragraph::list. */
    int addList(bool ordered);
    /** The left indent, in points, that the list definitions give a paragraph of a list level (0 to 8). */
    static double listIndent(int level);
    const QList<ListDefinition>& lists() const { return m_lists; }

    /** The first occurrence of a text in the body's paragraphs (tables included), from a position on. */
    std::optional<Position> find(const QString& text) const { return find(text, Position{}); }
    std::optional<Position> find(const QString& text, const Position& from) const;
    /**
     * Replaces the first occurrence of a text inside one paragraph's text runs of the list by the given run,
     * followed by the rest of the text. False when the text is not there.
     */
    static bool replaceFirst(QList<Paragraph>& paragraphs, const QString& text, const Run& replacement);

    /** The whole body's text, paragraphs ended by "\n", table cells by "\t". */
    QString text() const;

    /**
     * The package's custom XML data parts, in order: XML that the document carries for the programs that use it,
     * never shown. Each is kept as its bytes.
     */
    const QList<QByteArray>& customXmlParts() const { return m_customXml; }
    void setCustomXmlParts(const QList<QByteArray>& parts) { m_customXml = parts; }
    /** How many custom XML parts the document names that its package does not hold: outside it, or missing. */
    int missingCustomXmlParts() const { return m_missingCustomXml; }
    void setMissingCustomXmlParts(int count) { m_missingCustomXml = count; }
    /** The document's own named texts (custom document properties), which word processors keep as they stand. */
    const QMap<QString, QString>& customProperties() const { return m_customProperties; }
    /** Sets one; an empty value takes it away. */
    void setCustomProperty(const QString& name, const QString& value);

private:
    /** The place in m_order of the first bookmark that starts at or after a block of a section. */
    qsizetype orderFrom(int section, int block) const;
    void dropBookmark(qint64 key);
    /** Takes lent markup back before a change that the keeper does not make itself. */
    void takeMarkupBack();

    /** The document's markup, part of which a keeper may hold for a while. */
    struct MarkupStore
    {
        MarkupStore() = default;
        /** A copy holds all the markup itself. */
        MarkupStore(const MarkupStore& other);
        MarkupStore& operator=(const MarkupStore& other);
        ~MarkupStore();

        /** The document's own markup, then the keeper's. */
        QList<Markup> all() const;
        void takeBack();

        QList<Markup> own;
        std::shared_ptr<MarkupKeeper> keeper;
        /** All markup as it was when lent, while the keeper has changed none of it. */
        std::optional<QList<Markup>> asLent;
        bool keeperEditing = false;
    };

    QList<Section> m_sections;
    QList<Style> m_styles;
    /** The bookmarks by a key that grows with each one added (a moved one counts as added anew). */
    QHash<qint64, Bookmark> m_bookmarks;
    /** The key in m_bookmarks of each bookmark, by its case-folded name. */
    QHash<QString, qint64> m_bookmarkAt;
    /** The keys in document order: by section, first block, then the order they were added. */
    QList<qint64> m_order;
    /** No bookmark reaches further than this many blocks past its first one. */
    int m_longestSpan = 0;
    qint64 m_nextBookmark = 0;
    MarkupStore m_markups;
    QList<ListDefinition> m_lists;
    QList<QByteArray> m_customXml;
    QMap<QString, QString> m_customProperties;
    int m_missingCustomXml = 0;
};

/** The standard styles of a new document. */
QList<Style> standardStyles();

} // namespace platform::wordproc
