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

class IData;
class IcolMovingCollection;
class IXMLObjectLoad;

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
    NodeTypeEnum nodeType() const { return m_nodeType; }

    /** A new item with the key (a new id when empty), placed in the document by the store's relationships. */
    std::shared_ptr<IXMLObjectLoad> add(QVariant Key,
                                        const QVariant& ParentKey,
                                        const QVariant& Order,
                                        const std::function<void(IXMLObjectLoad&)>& prepare = {});
    /** Writes the item and restyles it for its place; `notify` says whether the plan hears "save" now. */
    void save(const std::shared_ptr<IXMLObjectLoad>& item, const QString& parentKey = QString(), bool notify = true);
    void remove(const QVariant& Key);
    std::shared_ptr<IXMLObjectLoad> item(const QVariant& Key, const QString& keyPrefix = QString()) const;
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

private:
    IData* m_store = nullptr;
    std::shared_ptr<platform::wordproc::WordDocument> m_document;
    std::unique_ptr<IcolMovingCollection> m_moving;
    QString m_keyPrefix;
    QString m_mode;
    NodeTypeEnum m_nodeType = nodePlansetting;
    bool m_dirty = false;
};

} // namespace WXN8_PlanData
