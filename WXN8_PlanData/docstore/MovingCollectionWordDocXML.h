#pragma once

#include "WXN8_PlanData/docstore/MovingCollectionWordDocBase.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

namespace platform::wordproc {
class WordDocument;
struct Block;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IXMLObjectLoad;
class PlanMarkupTree;

/**
 * The items of a plan kept in a word-processor document as markup of the plan's namespace: `plan` over the
 * document, `mainBody` in it, one element per item with an "id" attribute and its `title` and `body`, topics
 * holding their child items, and the `appendix` with its `appdxTable` elements in a landscape section of its own.
 * Nothing is kept here: every member reads or changes the document.
 */
class MovingCollectionWordDocXML : public MovingCollectionWordDocBase
{
    Q_OBJECT
public:
    explicit MovingCollectionWordDocXML(QObject* parent = nullptr);
    ~MovingCollectionWordDocXML() override;

    /** Writes a new element where parent and order place it, or returns the item the key already names. */
    std::shared_ptr<IXMLObjectLoad> AddNew(const QVariant& Key = QVariant(),
                                           const QString& sKeyPrefix = QString(),
                                           const QVariant& sParentKey = QVariant(),
                                           QVariant* nOrder = nullptr) override;
    /**
     * Gives the item's title (a prefix containing "title") or body the styles of the comma-separated list in
     * turn; "DefaultTableStyle" and "DefaultTableAppdxStyle" stand for the table styles.
     */
    void ApplyStyle(const QVariant& Key, const QString& sKeyPrefix, const QString& sStyle) override;
    /** The depth of the item's element below `mainBody` (or `plan` for the appendix); 0 without element. */
    qint16 GetOutlineLevel(const QString& sPrefix, const QString& Key, const QString& ParentKey) const override;
    /** Elements of the collection's kinds; 0 when a prefix names no kind. */
    qint32 Count() const override;
    /**
     * "DefaultTableStyle", "AppdxFontSize" and "TableFontSize" take the first argument; "ItemExists" answers
     * whether an element of key and prefix is there (only of the prefix's kind when the third argument is true).
     */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) override;
    /** Prefixes are comma-separated kinds: element names, item base names or bookmark prefixes. */
    void InitCollection(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                        const QString& sKeyPrefix,
                        const QString& sInitXML,
                        const std::shared_ptr<IXMLObjectLoad>& MovingObject) override;
    std::shared_ptr<IXMLObjectLoad> Item(const QVariant& Key, const QString& sKeyPrefix = QString()) override;
    /** 1-based: the elements of the first kind in document order, then those of the next. */
    std::shared_ptr<IXMLObjectLoad> ItemByIndex(qint32 Index) override;
    void RemoveItem(const QVariant& Key) override;
    /** Writes the item's title and body into its element. */
    void Save(const QVariant& Key, const std::shared_ptr<IXMLObjectLoad>& MovingObject) override;

    QString appendixFontSize() const { return m_appendixFontSize; }
    QString tableFontSize() const { return m_tableFontSize; }

    /** The element name a kind prefix stands for; empty for a prefix that names no kind. */
    static QString ElementNameFromPrefix(const QString& prefix);

private:
    bool ItemExists(const QString& Key, const QString& KeyPrefix, bool strict) const;
    int FindItemNode(const PlanMarkupTree& tree, const QString& Key, const QString& element, bool strict) const;
    /** Makes the element with its title and body; false when the parent is missing. */
    bool CreateItemNode(const QString& id, const QString& element, const QString& parentKey, qint32 order);
    QString BuildItemXML(const QString& Key) const override;
    QString BuildRelationshipXML(const QString& Key) const override;

    QString m_appendixFontSize = QStringLiteral("9");
    QString m_tableFontSize = QStringLiteral("9");
};

} // namespace WXN8_PlanData
