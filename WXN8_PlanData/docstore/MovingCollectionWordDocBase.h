#pragma once

#include "WXN8_PlanData/docstore/PublishedLayout.h"
#include "WXN8_PlanData/interfaces/IcolMovingCollection.h"

#include "platform/wordproc/HtmlImport.h"

#include <QtCore/QStringList>

#include <functional>

#include <memory>
#include <optional>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IXMLObjectLoad;

/**
 * What the moving collections of either document storage form keep alike: the document, the comma-separated
 * prefixes (the first the collection's own), the table style, and the item object the owner hands in.
 */
class MovingCollectionWordDocBase : public IcolMovingCollection
{
    Q_OBJECT
public:
    ~MovingCollectionWordDocBase() override;

    void InitNewItem(const std::shared_ptr<IXMLObjectLoad>& NewMovingObject) override { m_current = NewMovingObject; }
    QVariant ItemByPropertyValue(const QString&, const QString&) const override { return {}; }
    QString KeyPrefix() const override;
    void setKeyPrefix(const QString& value) override;
    QString GetUniqueTitle(const QString& ProposedTitle, const QString& = QString()) const override
    {
        return ProposedTitle;
    }

    QString defaultTableStyle() const { return m_defaultTableStyle; }
    std::shared_ptr<IXMLObjectLoad> currentItem() const { return m_current; }
    /** Set while the store builds a document from publish XML, for the items it places and saves; else none. */
    void setPublishedLayout(const std::optional<PublishedLayout>& layout) { m_published = layout; }
    /** The child elements an item of the key reads before what the document holds of it; none when unset. */
    using KeptFields = std::function<QString(const QString& key)>;
    void setKeptFields(KeptFields fields) { m_keptFields = std::move(fields); }

protected:
    explicit MovingCollectionWordDocBase(QObject* parent);

    /** The order that places a new item last. */
    static constexpr qint32 kLast = 999999;
    /** The body text of a new item. */
    static QString placeholderText();
    static QString escapeText(const QString& text);
    /**
     * An item's body read into blocks: an emptied one keeps one empty paragraph, so the item keeps its place; one
     * of blank lines alone stays on one page with what follows under a title, as the title does.
     */
    static void keepBlankBody(QList<platform::wordproc::Block>& blocks, bool titled);

    void bindCollection(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                        const QString& sKeyPrefix,
                        const QString& sInitXML,
                        const std::shared_ptr<IXMLObjectLoad>& MovingObject);
    /** A fresh item object from the owner, kept as the current one; none when the owner gives none. */
    std::shared_ptr<IXMLObjectLoad> newObject();
    /** A fresh item object loaded with the key's relationship row or item; none when there is nothing to load. */
    std::shared_ptr<IXMLObjectLoad> loadItem(const QString& key);
    /** What styling a stretch does besides setting its styles. */
    struct StyleEffects
    {
        /** List paragraphs keep their list, level and own indent on top of the new style's indent. */
        bool keepLists = true;
        /** Every paragraph is kept on one page with the one after it (titles). */
        bool keepTogether = false;
        /** Styled as a table: paragraphs kept with the next and the first table's rows centred. */
        bool tableLook = false;
        /** Headings keep their heading style (an item's text in a published document). */
        bool keepHeadings = false;
    };
    /**
     * Gives the blocks `first` to `last` of the section the paragraph and table styles of the comma list, names
     * holding "wysiwig" left out, with the effects.
     */
    void applyStyles(const QString& styles, int section, int first, int last, const StyleEffects& effects);

    /** The left indent a paragraph style gives; 0 for none. */
    double styleIndent(const QString& style) const;
    /** Whether the paragraph style is a heading: one with an outline level. */
    bool isHeading(const QString& style) const;
    /** How an item's body is read into blocks that go into the section. */
    platform::wordproc::HtmlImport::Options bodyOptions(IXMLObjectLoad& item, int section) const;
    /** Whether a table of the element kind or key prefix gets a title: only in a document built from publish XML. */
    bool titlesTable(const QString& kindOrPrefix) const;
    /** The default table style, or for "defaulttableappdxstyle" its appendix form when the document has one. */
    QString tableStyleFor(const QString& keyword) const;

    virtual QString BuildItemXML(const QString& Key) const = 0;
    virtual QString BuildRelationshipXML(const QString& Key) const = 0;

    std::shared_ptr<platform::wordproc::WordDocument> m_document;
    std::shared_ptr<IXMLObjectLoad> m_current;
    QStringList m_prefixes;
    QString m_defaultTableStyle;
    std::optional<PublishedLayout> m_published;
    KeptFields m_keptFields;
};

} // namespace WXN8_PlanData
