#pragma once

#include "WXN8_PlanData/docstore/WordDocStyleMap.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class QObject;

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class AttachedItem;
class IData;
class IParentChild;
class IcolMovingCollection;

/**
 * What the relationships of a document plan do alike in either storage form: rows read through the form's moving
 * collection, each new row an `AttachedItem` kept as the current one, the store's dirty flag after each change,
 * the style names of the attached template, and adding the item a relationship names when it is not there yet.
 */
class WordDocRelationshipRows
{
public:
    /** The template whose style names the document uses. */
    void setAttachedTemplate(const std::shared_ptr<const platform::wordproc::WordDocument>& document);

protected:
    explicit WordDocRelationshipRows(bool appendixTableStyles);
    ~WordDocRelationshipRows();

    /** Binds store (may be null), document and the moving collection (borrowed), which then reads `prefixes`. */
    void bindRows(IData* Data,
                  const std::shared_ptr<platform::wordproc::WordDocument>& Document,
                  IcolMovingCollection& moving,
                  QObject* context,
                  const QString& prefixes,
                  const QString& tableStyle);
    void markDirty();
    std::shared_ptr<AttachedItem> findRow(const QVariant& ChildKey);
    qint32 rowCount() const;
    void deserializeRows(const QVariant& SerialData, IParentChild& owner);
    /** Gives the moving collection the store's published layout, or none, before it places or styles an item. */
    void takePublishedLayout();
    /** Clears the "cancelapplystyle" parent key, which asks for no styling; whether to style. */
    static bool takeStyling(QVariant& ParentKey);
    /**
     * Writes the missing item of the prefix, where parent and order place it, and sets `key` to its id; whether
     * it wants styling (an item added at the end without a place keeps its own).
     */
    bool addMissing(
        const QVariant& Key, const QString& prefix, const QVariant& ParentKey, const QVariant& Order, QVariant& key);

    IData* m_data = nullptr;
    std::shared_ptr<platform::wordproc::WordDocument> m_document;
    std::shared_ptr<AttachedItem> m_current;
    WordDocStyleMap m_styles;

private:
    IcolMovingCollection* m_rows = nullptr;
};

} // namespace WXN8_PlanData
