#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class ChartItem;
class IData;
class IcolMovingCollection;
class IXMLObjectLoad;
class TableItem;

/**
 * What every typed collection of a document plan does alike: its moving collection for the document's storage
 * mode, placing a new item through the store's relationships, saving and removing through the moving collection,
 * and the store's dirty flag and the plan's item notifications after each change.
 */
class WordDocCollection
{
public:
    using NewItem = std::function<std::shared_ptr<IXMLObjectLoad>()>;

    WordDocCollection();
    ~WordDocCollection();

    /**
     * Binds to the store (borrowed; none for a collection used on its own) and the document, read through the
     * moving collection of the document's storage mode. Raises without a document.
     */
    void init(IData* store,
              const std::shared_ptr<platform::wordproc::WordDocument>& document,
              const QString& keyPrefix,
              const QString& initText,
              NodeTypeEnum nodeType,
              NewItem newItem);
    IData* store() const { return m_store; }
    IcolMovingCollection& moving() const { return *m_moving; }
    QString storageMode() const { return m_mode; }
    const std::shared_ptr<platform::wordproc::WordDocument>& document() const { return m_document; }
    NodeTypeEnum nodeType() const { return m_nodeType; }

    /** A new item with the key (a new id when empty), placed in the document by the store's relationships. */
    std::shared_ptr<IXMLObjectLoad> add(QVariant Key,
                                        const QVariant& ParentKey,
                                        const QVariant& Order,
                                        const std::function<void(IXMLObjectLoad&)>& prepare = {});
    /** Writes the item and restyles it for its place; `notify` says whether the plan hears "save" now. */
    void save(const std::shared_ptr<IXMLObjectLoad>& item, const QString& parentKey = QString(), bool notify = true);
    /** Keeps in the store's part what the document has no place for of the item (WordDocData::keepItemFields). */
    void keepFields(IXMLObjectLoad& item) const;
    /** Hands the item's plan-component requests (its figures) to the store's plan, as a plan file's collections do. */
    void forwardPlanComponent(TableItem& item) const;
    void forwardPlanComponent(ChartItem& item) const;
    void remove(const QVariant& Key);
    /** The item the body holds; else, of the collection's kind, one the body leaves out, read from the part. */
    std::shared_ptr<IXMLObjectLoad> item(const QVariant& Key, const QString& keyPrefix = QString()) const;
    /**
     * Keeps an item the body leaves out in the part, as it is now, and tells the plan of the save; false for an item
     * the body holds or that was never left out, which is written into the body as ever.
     */
    bool keptLeftOut(const std::shared_ptr<IXMLObjectLoad>& item);
    std::shared_ptr<IXMLObjectLoad> itemByIndex(qint32 Index) const;
    qint32 count() const;
    void markDirty();
    /** Whether an add, save or remove changed the document since the flag was last cleared. */
    bool isDirty() const { return m_dirty; }
    void setDirty(bool value) { m_dirty = value; }
    void notify(const std::shared_ptr<IXMLObjectLoad>& item, const QString& action) const;
    /** Adds and saves each child element named `itemName` of the element (or the lone item), with placing off. */
    void deserialize(const QVariant& SerialData,
                     const QString& itemName,
                     const QString& wrapperName,
                     const std::function<void(const QString& id, const QVariant& element)>& load);
    void setPlacingDisabled(bool disabled) const;
    /**
     * Runs `write` with the store writing items in the published layout, as a build does, for an item written again
     * into a document the export built; as it is when the store builds already or is no document store.
     */
    void writePublished(const QString& tableStyle, const std::function<void()>& write) const;

private:
    IData* m_store = nullptr;
    std::shared_ptr<platform::wordproc::WordDocument> m_document;
    std::unique_ptr<IcolMovingCollection> m_moving;
    QString m_keyPrefix;
    QString m_mode;
    NodeTypeEnum m_nodeType = nodePlansetting;
    NewItem m_newItem;
    bool m_dirty = false;
};

/**
 * A typed collection's items: casts what the shared plumbing finds to the collection's item type and keeps the
 * item last added, found or saved as the current one.
 */
template <class T> class WordDocItems : public WordDocCollection
{
public:
    const std::shared_ptr<T>& current() const { return m_current; }
    void setCurrent(std::shared_ptr<T> item) { m_current = std::move(item); }

    std::shared_ptr<T> addItem(const QVariant& Key,
                               const QVariant& ParentKey,
                               const QVariant& Order,
                               const std::function<void(IXMLObjectLoad&)>& prepare = {})
    {
        m_current = std::dynamic_pointer_cast<T>(add(Key, ParentKey, Order, prepare));
        return m_current;
    }
    /** The item as the collection's type, made current when there is one. */
    std::shared_ptr<T> found(const std::shared_ptr<IXMLObjectLoad>& any)
    {
        auto typed = std::dynamic_pointer_cast<T>(any);
        if (typed)
            m_current = typed;
        return typed;
    }
    std::shared_ptr<T> typedItem(const QVariant& Key) { return found(item(Key)); }
    std::shared_ptr<T> typedItemByIndex(qint32 Index) { return found(itemByIndex(Index)); }
    void saveItem(const std::shared_ptr<T>& typed)
    {
        if (!typed)
            return;
        m_current = typed;
        if (!keptLeftOut(typed))
            save(typed);
    }
    /** Loads each child element into an item from `addOne`, then hands it to `saveOne`. */
    void deserializeItems(const QVariant& SerialData,
                          const QString& itemName,
                          const QString& wrapperName,
                          const std::function<std::shared_ptr<T>(const QString& id)>& addOne,
                          const std::function<void(std::shared_ptr<T>&)>& saveOne)
    {
        deserialize(SerialData, itemName, wrapperName, [&](const QString& id, const QVariant& element) {
            auto typed = addOne(id);
            if (!typed)
                return;
            typed->Deserialize(element);
            saveOne(typed);
        });
    }

private:
    std::shared_ptr<T> m_current;
};

} // namespace WXN8_PlanData
