#pragma once

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/store/XMLItemCollection.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QList>

#include <functional>
#include <memory>

namespace WXN8_PlanData {

/**
 * A section of plain entries keyed by id (reminders, task statuses): lookups that make the answer the current
 * entry, saves and removals that mark the store changed, the section text and the reading of entry elements.
 */
template <typename Entry> class XMLEntryCollection : public XMLItemCollection
{
protected:
    /** The entry the moving collection answered, which becomes the current one; none for another kind. */
    std::shared_ptr<Entry> current(const std::shared_ptr<IXMLObjectLoad>& answer)
    {
        auto entry = std::dynamic_pointer_cast<Entry>(answer);
        if (entry)
            m_current = entry;
        return entry;
    }
    std::shared_ptr<Entry> entryByKey(const QVariant& key) { return current(m_items.Item(key)); }
    std::shared_ptr<Entry> entryAt(qint32 index) { return current(m_items.ItemByIndex(index)); }
    std::shared_ptr<Entry> entryWith(const QString& prop, const QString& value)
    {
        return current(m_items.ItemByPropertyValue(prop, value));
    }
    std::shared_ptr<Entry> addEntry(const QVariant& key)
    {
        markDirty();
        return current(m_items.AddNew(key, 0));
    }
    void saveEntry(const std::shared_ptr<Entry>& entry)
    {
        markDirty();
        if (!entry)
            com::raise(com::ComError::ObjectVariableNotSet);
        m_current = entry;
        m_items.Save(entry->ID(), entry);
    }
    void removeEntry(const QVariant& key)
    {
        markDirty();
        m_items.RemoveItem(key);
    }
    /** From the last entry to the first; raises 91 at an entry that cannot be loaded. */
    void removeAllEntries()
    {
        markDirty();
        removeItemsFromLast([this](qint32 index) -> std::shared_ptr<IXMLObjectLoad> { return entryAt(index); });
    }
    /** The section element's text with every entry one level deeper; errors go to the caller. */
    QString entriesText(qint32 SerializeOptions, qint16 Level)
    {
        return sectionText(m_sectionName, Level, OnItemError::Raise, true, [&](qint32 index) -> QString {
            const std::shared_ptr<Entry> entry = entryAt(index);
            if (!entry)
                com::raise(com::ComError::ObjectVariableNotSet);
            return entry->Serialize(SerializeOptions, qint16(Level + 1), m_items.KeyField());
        });
    }
    /**
     * Hands each entry element of the data that has an id to `load`, in document order; an entry whose load
     * fails is skipped. An entry without id has no key to be stored under and is skipped too.
     */
    void loadEntries(const QVariant& SerialData,
                     const std::function<void(const QString& id, const platform::xml::XmlNode& element)>& load)
    {
        m_useNewItem = false;
        try {
            const platform::xml::XmlNode element = Helper::GetXMLElement(SerialData, QString());
            QList<platform::xml::XmlNode> entries;
            for (platform::xml::XmlNode child = element.isNull() ? platform::xml::XmlNode() : element.firstChild();
                 !child.isNull();
                 child = child.nextSibling()) {
                if (child.isElement() && child.nodeName() == m_items.KeyField() &&
                    child.hasAttribute(QStringLiteral("id")))
                    entries.append(child);
            }
            for (const platform::xml::XmlNode& entry : entries) {
                try {
                    load(entry.attribute(QStringLiteral("id")), entry);
                } catch (const com::ComError&) {
                }
            }
        } catch (const com::ComError&) {
        }
        m_useNewItem = true;
    }

    std::shared_ptr<Entry> m_current;
};

} // namespace WXN8_PlanData
