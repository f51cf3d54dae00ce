/*
 * Reads and writes plan reminders as `reminderitem` elements under the `reminders` section. Init
 * binds the section and supplies a first ReminderItem; after that, lookups and additions go
 * through m_items and are narrowed to ReminderItem by current(), which also keeps the latest one
 * in m_current. Changes mark the store dirty before they touch m_items. Deserialize feeds entries
 * through the same Add and Save that callers use.
 */
#include "WXN8_PlanData/XMLReminders.h"

#include "WXN8_PlanData/Helper.h"
#include "WXN8_PlanData/IData.h"
#include "WXN8_PlanData/IPlanProgressBar.h"
#include "WXN8_PlanData/ReminderItem.h"

#include "platform/com/ComError.h"

#include <QtCore/QList>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLReminders::XMLReminders() = default;

XMLReminders::~XMLReminders()
{
    m_current.reset();
}

void XMLReminders::Init(IData* oData, const XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//reminders"_s, u"reminders"_s, u"reminderitem"_s);
    // The item must exist before InitNewItem, which is handed it on the next line.
    m_current = std::make_shared<ReminderItem>();
    m_items.InitNewItem(m_current);
}

// Casts down and remembers the item. A null answer or another type gives null and leaves m_current
// on the previous item, so a failed lookup does not lose it.
std::shared_ptr<ReminderItem> XMLReminders::current(const std::shared_ptr<IXMLObjectLoad>& answer)
{
    auto item = std::dynamic_pointer_cast<ReminderItem>(answer);
    if (item)
        m_current = item;
    return item;
}

std::shared_ptr<ReminderItem> XMLReminders::Add(const QVariant& Key)
{
    markDirty();
    return current(m_items.AddNew(Key, 0));
}

std::shared_ptr<ReminderItem> XMLReminders::Item(const QVariant& vntIndexKey)
{
    return current(m_items.Item(vntIndexKey));
}

std::shared_ptr<ReminderItem> XMLReminders::ItemByIndex(qint32 Index)
{
    return current(m_items.ItemByIndex(Index));
}

std::shared_ptr<ReminderItem> XMLReminders::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    return current(m_items.ItemByPropertyValue(prop, propvalue));
}

qint32 XMLReminders::Count()
{
    return m_items.Count();
}

void XMLReminders::Save(const std::shared_ptr<ReminderItem>& Item)
{
    markDirty();
    // A null item raises before m_current and the collection are changed.
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_current = Item;
    m_items.Save(Item->ID(), Item);
}

void XMLReminders::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLReminders::RemoveAllData()
{
    markDirty();
    // Runs from the last position down, so a removal does not shift those still to come: three
    // items go in the order 3, 2, 1.
    for (qint32 n = Count(); n >= 1; --n) {
        const auto item = ItemByIndex(n);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        m_items.RemoveItem(item->ID());
    }
}

QVariant XMLReminders::NewEnum()
{
    return QVariant();
}

QString XMLReminders::Serialize(qint32 SerializeOptions, qint16 Level)
{
    // Null when there is no store or it offers no progress bar; the text is then built without
    // reports.
    auto* progress = dynamic_cast<IPlanProgressBar*>(m_store);
    QString text = Helper::Indent(Level) + u"<reminders>"_s;
    const qint32 count = Count();
    for (qint32 i = 1; i <= count; ++i) {
        const auto item = ItemByIndex(i);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        text += u"\r\n"_s + item->Serialize(SerializeOptions, qint16(Level + 1), u"reminderitem"_s);
        // Three items report 33, 66 and 100. The product is formed in 64 bits so a large count
        // cannot overflow it, and count is at least 1 inside the loop.
        if (progress)
            progress->ProgressBarChange(qint16(qint64(i) * 100 / count), 1, u"serialize"_s);
    }
    return text + u"\r\n"_s + Helper::Indent(Level) + u"</reminders>"_s;
}

DeserXMLStatus XMLReminders::Deserialize(const QVariant& SerialData)
{
    // Off while entries are added and on again at the end; a ComError is caught on the way, so
    // that last step is still reached.
    m_useInitNewItem = false;
    try {
        const XmlNode element = Helper::GetXMLElement(SerialData, QString());
        QList<XmlNode> entries;
        for (XmlNode child = element.isNull() ? XmlNode() : element.firstChild(); !child.isNull();
             child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == u"reminderitem"_s)
                entries.append(child);
        }
        for (const XmlNode& entry : entries) {
            // An entry without id has no key to be stored under.
            if (!entry.hasAttribute(u"id"_s))
                continue;
            // Each entry has its own handler, so one that raises a ComError is skipped and the
            // rest still load.
            try {
                const auto item = Add(entry.attribute(u"id"_s));
                if (!item)
                    continue;
                item->Deserialize(QVariant::fromValue(entry));
                Save(item);
            } catch (const com::ComError&) {
            }
        }
    } catch (const com::ComError&) {
    }
    m_useInitNewItem = true;
    return dxmlFailed;
}

QVariant XMLReminders::Execute(const QString& Action, const QVariant& Args)
{
    if (Action.compare(u"UseInitNewItem"_s, Qt::CaseInsensitive) == 0)
        m_useInitNewItem = Args.toBool();
    return QVariant();
}

std::shared_ptr<IcolReminders> XMLReminders::Myself()
{
    // Gives null instead of throwing when no shared_ptr owns the object.
    return weak_from_this().lock();
}

} // namespace WXN8_PlanData
