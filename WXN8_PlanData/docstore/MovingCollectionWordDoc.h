#pragma once

#include "WXN8_PlanData/docstore/MovingCollectionWordDocBase.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace platform::wordproc {
class WordDocument;
struct Bookmark;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IXMLObjectLoad;

/**
 * The items of a plan kept in a word-processor document in bookmark form. Each item is a title paragraph and
 * body blocks marked by bookmarks named after its key: the item bookmark (key prefix + key) over both, the title
 * bookmark ("WxnTitle" + key) and the body bookmark ("WxnBody" + key); untitled items (cover, legal page,
 * tables) have no title. Nothing is kept here: every member reads or changes the document.
 */
class MovingCollectionWordDoc : public MovingCollectionWordDocBase
{
    Q_OBJECT
public:
    explicit MovingCollectionWordDoc(QObject* parent = nullptr);
    ~MovingCollectionWordDoc() override;

    /** Writes a new item where parent and order place it, or returns the item the key already names. */
    std::shared_ptr<IXMLObjectLoad> AddNew(const QVariant& Key = QVariant(),
                                           const QString& sKeyPrefix = QString(),
                                           const QVariant& sParentKey = QVariant(),
                                           QVariant* nOrder = nullptr) override;
    /**
     * Gives the blocks of the bookmark `sKeyPrefix` + key the styles of the comma-separated list in turn
     * ("DefaultTableStyle" stands for the collection's table style, in a published document's appendix for its
     * appendix form); list paragraphs stay in their lists.
     */
    void ApplyStyle(const QVariant& Key, const QString& sKeyPrefix, const QString& sStyle) override;
    /** The item's outline level from its text's heading level, or that of a new item under the parent. */
    qint16 GetOutlineLevel(const QString& sPrefix, const QString& Key, const QString& ParentKey) const override;
    /**
     * The level at the start of the bookmark: a heading's outline level, or the level a table or chart title's style
     * names; none when the bookmark is missing.
     */
    std::optional<int> levelAt(const QString& name) const;
    /** Item bookmarks of the collection's prefixes. */
    qint32 Count() const override;
    /** "DefaultTableStyle" takes the first argument; always an empty result. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) override;
    /** Prefixes are comma-separated; the first is the collection's own. */
    void InitCollection(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                        const QString& sKeyPrefix,
                        const QString& sInitXML,
                        const std::shared_ptr<IXMLObjectLoad>& MovingObject) override;
    std::shared_ptr<IXMLObjectLoad> Item(const QVariant& Key, const QString& sKeyPrefix = QString()) override;
    /** 1-based, in the document's bookmark order. */
    std::shared_ptr<IXMLObjectLoad> ItemByIndex(qint32 Index) override;
    void RemoveItem(const QVariant& Key) override;
    /** Writes the item's title and body into the bookmarks of the key. */
    void Save(const QVariant& Key, const std::shared_ptr<IXMLObjectLoad>& MovingObject) override;

private:
    struct Prefixes
    {
        QString item;
        QString body;
        QString title;
    };
    /** Where new blocks go: before block `index` of `section`. */
    struct Place
    {
        int section = 0;
        int index = 0;
    };

    static Prefixes GetBookmarkPrefixes(const QString& Basename, const QString& KeyPrefix);
    bool ItemExists(const QString& Key, const QString& KeyPrefix) const;
    std::optional<platform::wordproc::Bookmark> FindItemRange(const QString& Key, QString* name = nullptr) const;
    std::optional<Place> GetInsertionRange(const QString& ParentKey, qint32 Order) const;
    QString BuildItemXML(const QString& Key) const override;
    /** The item's relationship row, worked out from the headings before it. */
    QString BuildRelationshipXML(const QString& Key) const override;
    bool m_untitled = false;
};

} // namespace WXN8_PlanData
