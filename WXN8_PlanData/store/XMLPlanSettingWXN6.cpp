/*
 * Keeps the plan's settings twice, as `setting` elements of the document and as a cached list of
 * items, and decides from them whether topics, tables and charts qualify. Init has to run first,
 * because it binds the section and builds the cache. Add and Save share one path: a signal that
 * can cancel, notice to the plan, the element write, then the cache, the content update and the
 * closing notice. Reads by key or index go to the document, while serialising, enumerating and
 * qualifying use the cache or a snapshot of it. Deserialize feeds its input through Add and Save
 * with the loading flag muting both change signals.
 */
#include "WXN8_PlanData/store/XMLPlanSettingWXN6.h"

#include "WXN8_PlanData/interfaces/IAppData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanTexts.h"
#include "WXN8_PlanData/store/XMLData.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QtCore/QDebug>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

std::shared_ptr<ValueItem> xmlPlanSettingWXN6AsValueItem(const std::shared_ptr<IXMLObjectLoad>& item)
{
    // Null when the item is of another class, so callers test the result before they use it.
    return std::dynamic_pointer_cast<ValueItem>(item);
}

QVariant objectVariant(const std::shared_ptr<ValueItem>& item)
{
    // The reference travels inside a variant so that a handler can put a different object in its
    // place; notifyBeforeItemSave reads it back.
    return QVariant::fromValue(com::ObjectRef(item));
}

bool isComparable(const QVariant& v)
{
    // Nulls, objects, XML nodes and arrays have no plain value to compare. Callers treat them as
    // undecided, which is not the same as unequal.
    return !com::isNull(v) && !com::isObject(v) && v.metaType() != QMetaType::fromType<XmlNode>() &&
           !com::isArray(v);
}

/** Value of the "ver905" comparison: empty is 0, a text must read as a number. */
std::optional<double> versionNumber(const QVariant& v)
{
    // An empty version counts as 0 and therefore fails the 905 test, whereas nullopt makes the
    // caller skip that test.
    if (com::isEmpty(v))
        return 0.0;
    if (!isComparable(v))
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<QString>()) {
        if (!com::IsNumeric(v))
            return std::nullopt;
        return com::CDbl(v);
    }
    return com::CDbl(v);
}

} // namespace

XMLPlanSettingWXN6::XMLPlanSettingWXN6(QObject* parent) : QObject(parent)
{
    // The collection asks for its objects through this signal, so the connection has to exist
    // before Init lets it read elements. Supplying a ValueItem here is what lets the casts in
    // Item, ItemByIndex and Add succeed.
    QObject::connect(&m_items, &MovingCollectionXML::GetNewObject, this, [](std::shared_ptr<IXMLObjectLoad>& item) {
        item = std::make_shared<ValueItem>();
    });
}

XMLPlanSettingWXN6::~XMLPlanSettingWXN6() = default;

void XMLPlanSettingWXN6::Init(IData* oData, const XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//plansettings"_s, u"plansettings"_s, u"setting"_s);
    // The store raises the two change events again to its own listeners.
    if (auto* store = dynamic_cast<XMLData*>(oData)) {
        connect(this, &XMLPlanSettingWXN6::BeforePlanSettingChange, store, &XMLData::beforePlanSettingChange);
        connect(this, &XMLPlanSettingWXN6::AfterPlanSettingChange, store, &XMLData::afterPlanSettingChange);
    }
    m_current = std::make_shared<ValueItem>();
    m_cache.clear();
    const qint32 count = m_items.Count();
    QList<XmlNode> repeated;
    for (qint32 i = 1; i <= count; ++i) {
        // The collection counts from 1 and the child nodes from 0, hence `i` here and `i - 1`
        // below. Both must point at the same element for the right node to be dropped.
        const std::shared_ptr<ValueItem> item = xmlPlanSettingWXN6AsValueItem(m_items.ItemByIndex(i));
        if (!item)
            continue;
        if (cacheIndex(item->Name()) < 0)
            m_cache.append(item);
        else
            repeated.append(container().childAt(i - 1));
    }
    // Of two settings with one id the first wins everywhere: the later one leaves the plan.
    for (XmlNode& node : repeated) {
        qWarning().noquote() << PlanTexts::text(u"repeatedsetting"_s,
                                                u"Plan setting %1 appears more than once; the first one is kept."_s,
                                                {node.attribute(u"id"_s)});
        container().removeChild(node);
    }
}

QVariant XMLPlanSettingWXN6::Execute(const QString& Action, const QVariant& Args)
{
    if (Action == u"UseInitNewItem"_s) {
        // This action name is matched exactly, while "dispose" is accepted in any letter case. An
        // unknown action does nothing, and the result is an empty variant in every case.
        m_useNewItem = com::CBool(Args);
    } else if (Action == u"dispose"_s || Action.compare(u"dispose"_s, Qt::CaseInsensitive) == 0) {
        detachStore();
        m_cache.clear();
        m_current.reset();
        m_snapshot.clear();
    }
    return QVariant();
}

// Exact, case-sensitive position in the cache, or -1. Changes to the cache use this strict match;
// the looser one in cachedLike serves qualification only.
qsizetype XMLPlanSettingWXN6::cacheIndex(const QString& name) const
{
    for (qsizetype i = 0; i < m_cache.size(); ++i) {
        if (m_cache.at(i)->Name() == name)
            return i;
    }
    return -1;
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::cachedLike(const QString& name) const
{
    // An exact name wins over one that differs only in case. With "Rate" and "rate" both cached,
    // "rate" finds the second, while "RATE" finds whichever comes first in the cache.
    const qsizetype exact = cacheIndex(name);
    if (exact >= 0)
        return m_cache.at(exact);
    for (const auto& item : m_cache) {
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

void XMLPlanSettingWXN6::putInCache(const std::shared_ptr<ValueItem>& item)
{
    const qsizetype index = cacheIndex(item->Name());
    // An existing entry takes over the value but stays the same object in the same place, so
    // pointers handed out by NewEnum or cachedSettings see the new value and the order holds.
    if (index >= 0)
        m_cache.at(index)->setValueOf(*item);
    else
        m_cache.append(item);
}

// Turns a ComError into false, so that Add and Save can leave the cache alone when the document
// refused the value.
bool XMLPlanSettingWXN6::writeElement(const std::shared_ptr<ValueItem>& item)
{
    try {
        m_items.Save(item->Name(), item);
        return true;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLPlanSettingWXN6::writeElement"_s);
        return false;
    }
}

// The item is passed by value: a listener that replaces the pointer changes only this local copy,
// not the caller's item.
void XMLPlanSettingWXN6::notifyPlan(bool after, std::shared_ptr<ValueItem> item, const QString& action)
{
    // Silent while Deserialize runs, and when there is no store or the store has no plan to tell.
    if (m_loading || !m_store || !m_store->Parent())
        return;
    try {
        if (after)
            m_store->Parent()->AfterPlanSettingChange(item, action);
        else
            m_store->Parent()->BeforePlanSettingChange(item, action);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLPlanSettingWXN6::notifyPlan"_s);
        // A failing listener does not stop the change.
    }
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::notifyBeforeItemSave(const std::shared_ptr<ValueItem>& oldItem,
                                                                    const std::shared_ptr<ValueItem>& newItem)
{
    // The loading flag is not tested here, so this notice also goes out for the settings
    // Deserialize saves.
    if (!m_store || !m_store->Parent())
        return newItem;
    QVariant handed = objectVariant(newItem);
    try {
        m_store->Parent()->BeforeItemSave(nodePlansetting, objectVariant(oldItem), handed);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLPlanSettingWXN6::notifyBeforeItemSave"_s);
        // After an error the caller's own item is used, even if the handler had already put
        // another one in `handed`.
        return newItem;
    }
    const auto replaced = std::dynamic_pointer_cast<ValueItem>(com::objectRefOf(handed));
    // Anything other than a ValueItem in `handed` is ignored, so a non-null `newItem` never yields
    // null and Save can use the result unchecked.
    return replaced ? replaced : newItem;
}

void XMLPlanSettingWXN6::runContentUpdate(const QString& name, const QVariant& value)
{
    // With automatic update switched off, both the condition update and the closing signal are
    // left out. Deserialize relies on this during its Add.
    if (!m_store || !m_useAutoContentUpdate)
        return;
    try {
        if (const std::shared_ptr<IAppData> appData = m_store->AppData()) {
            // The update gets its own copy, so whatever it does to the argument, the signal below
            // still carries the value that was stored.
            QVariant argument = value;
            appData->TriggerConditionUpdate(name, argument);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLPlanSettingWXN6::runContentUpdate"_s);
        // The content update never stops the change.
    }
    // Reached even when the update failed, since the setting itself is already written by then.
    if (!m_loading)
        emit AfterPlanSettingChange(name, value);
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::Add(const QString& Key, const QVariant& Value)
{
    // Listeners receive this copy by reference and may alter it; the altered value is the one
    // stored. For example, Add with 5 and a listener that sets 7 stores 7.
    QVariant value = Value;
    if (m_useAutoContentUpdate && !m_loading) {
        bool cancel = false;
        emit BeforePlanSettingChange(Key, value, cancel);
        if (cancel)
            return nullptr;
    }
    markDirty();
    std::shared_ptr<ValueItem> item;
    try {
        item = xmlPlanSettingWXN6AsValueItem(m_items.AddNew(Key));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLPlanSettingWXN6::Add"_s);
        return nullptr;
    }
    // Null tells the caller that nothing was added: a listener cancelled, creating the element
    // failed, or the object was not a ValueItem.
    if (!item)
        return nullptr;
    m_current = item;
    notifyPlan(false, item, u"add"_s);
    // Kept for the case that the write fails; it is the value the item had before this call set
    // the new one.
    const QVariant previous = item->Value();
    item->setValue(value);
    if (!writeElement(item)) {
        // The element keeps its old value, and so do the item and the cache.
        item->setValue(previous);
        // The element made by AddNew can remain although its value could not be written. Caching
        // the item then keeps cache and document naming the same settings.
        if (cacheIndex(item->Name()) < 0 && Item(item->Name()))
            m_cache.append(item);
        // The item is returned without the content update or the closing notice, because the new
        // value did not take effect. A caller that must know has to compare the value.
        return item;
    }
    putInCache(item);
    runContentUpdate(item->Name(), item->Value());
    notifyPlan(true, item, u"add"_s);
    return item;
}

void XMLPlanSettingWXN6::Save(std::shared_ptr<ValueItem>& oPlanSettingItem)
{
    std::shared_ptr<ValueItem> item = oPlanSettingItem;
    if (!item)
        return;
    if (m_useAutoContentUpdate && !m_loading) {
        bool cancel = false;
        // Unlike in Add, a value changed by a listener is not taken over here; only the cancel
        // flag counts.
        QVariant copy = item->Value();
        emit BeforePlanSettingChange(item->Name(), copy, cancel);
        if (cancel)
            return;
    }
    // Read from the document before the write, so that the handler can compare the stored setting
    // with the new one. It may be null for a setting that is not there yet.
    const std::shared_ptr<ValueItem> old = Item(item->Name());
    notifyPlan(false, item, u"save"_s);
    item = notifyBeforeItemSave(old, item);
    // The caller's pointer follows the handler's replacement, so after the call it refers to the
    // item that was offered for writing, even when that write failed.
    oPlanSettingItem = item;
    markDirty();
    if (!writeElement(item))
        return;
    putInCache(item);
    m_current = item;
    runContentUpdate(item->Name(), item->Value());
    notifyPlan(true, item, u"save"_s);
}

void XMLPlanSettingWXN6::Remove(const QVariant& Key)
{
    const QString key = Key.toString();
    // Fetched before the removal because the listeners receive it both before and after. It is
    // null for an unknown key, and the notice after the removal is then left out.
    const std::shared_ptr<ValueItem> item = Item(key);
    notifyPlan(false, item, u"remove"_s);
    bool cancel = false;
    try {
        if (m_store && m_store->Parent())
            m_store->Parent()->RaiseBeforeItemRemove(key, nodePlansetting, cancel);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLPlanSettingWXN6::Remove"_s);
        // A failing listener cancels nothing.
    }
    // Nothing has been touched up to this point, so a cancelled removal leaves document and cache
    // as they were.
    if (cancel)
        return;
    markDirty();
    m_items.RemoveItem(key);
    const qsizetype index = cacheIndex(key);
    if (index >= 0)
        m_cache.removeAt(index);
    // Only a setting that was there has been removed.
    if (item)
        notifyPlan(true, item, u"remove"_s);
}

// Clears cache and document together without telling listeners, so it cannot be cancelled. The
// snapshot of QualifyItemNode keeps its values until the next reload.
void XMLPlanSettingWXN6::RemoveAllData()
{
    markDirty();
    m_cache.clear();
    removeAllChildren();
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::ChangeName(const QString& OldKey, const QString& NewKey)
{
    const std::shared_ptr<ValueItem> old = Item(OldKey);
    if (!old)
        throw com::ComError::object(0, u"XMLPlanSettingWXN6"_s, QString());
    notifyPlan(false, old, u"changename"_s);
    // An existing NewKey is refused before the element is touched; otherwise two settings would
    // share one id, which Init resolves by dropping the later one.
    if (Item(NewKey))
        throw com::ComError::object(1, u"XMLPlanSettingWXN6"_s, QString());
    XmlNode element = container().findChildById(OldKey, u"setting"_s);
    if (element.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    // Only the id attribute changes, so the element keeps its place and its other content. From
    // here on the setting is found under NewKey alone.
    element.setAttribute(u"id"_s, NewKey);
    std::shared_ptr<ValueItem> renamed = Item(NewKey);
    renamed = notifyBeforeItemSave(old, renamed);
    const qsizetype index = cacheIndex(OldKey);
    if (index >= 0)
        m_cache.removeAt(index);
    // The cache takes what the document holds, whatever the handler handed back.
    if (const std::shared_ptr<ValueItem> stored = Item(NewKey); stored && cacheIndex(NewKey) < 0)
        m_cache.append(stored);
    if (m_store && m_store->Parent()) {
        QVariant handed = objectVariant(renamed);
        try {
            m_store->Parent()->AfterKeyChange(nodePlansetting, objectVariant(old), handed);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLPlanSettingWXN6::ChangeName"_s);
        }
    }
    notifyPlan(true, renamed, u"changename"_s);
    return renamed;
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::Item(const QString& Key)
{
    return xmlPlanSettingWXN6AsValueItem(m_items.Item(Key));
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::ItemByIndex(qint32 Index)
{
    return xmlPlanSettingWXN6AsValueItem(m_items.ItemByIndex(Index));
}

qint32 XMLPlanSettingWXN6::Count()
{
    return m_items.Count();
}

void XMLPlanSettingWXN6::SaveAllSettings() {}

void XMLPlanSettingWXN6::SaveSettings()
{
    // Goes to the collection directly instead of through writeElement, so a ComError reaches the
    // caller and the settings after the failing one stay unwritten.
    for (const std::shared_ptr<ValueItem>& item : m_cache)
        m_items.Save(item->Name(), item);
}

// A lookup that fails with a ComError counts as "not there", so callers get a plain yes or no.
bool XMLPlanSettingWXN6::Exists(const QString& Key)
{
    try {
        return Item(Key) != nullptr;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLPlanSettingWXN6::Exists"_s);
        return false;
    }
}

QString XMLPlanSettingWXN6::Serialize(qint32 SerializeOptions, qint16 Level)
{
    QString text = u"<plansettings>"_s;
    for (const std::shared_ptr<ValueItem>& item : m_cache) {
        try {
            // The text is appended only once the item has returned it, so a failing item leaves no
            // half-written element behind.
            text += item->Serialize(SerializeOptions, Level, QString());
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLPlanSettingWXN6::Serialize"_s);
            // A value without a text form is left out.
        }
    }
    return text + u"\r\n</plansettings>"_s;
}

DeserXMLStatus XMLPlanSettingWXN6::Deserialize(const QVariant& SerialData)
{
    m_useNewItem = false;
    // Mutes the change signals and the plan notices for the whole run; this also means that no
    // listener can cancel a setting being read.
    m_loading = true;
    const XmlNode element = Helper::GetXMLElement(SerialData, QString());
    if (!element.isNull()) {
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement() || child.nodeName() != u"setting"_s)
                continue;
            try {
                const bool automatic = m_useAutoContentUpdate;
                // Add stores only an empty text as a placeholder, and an update run now would see
                // that instead of the real value. The switch is restored before Save, which then
                // runs the update once with the value read.
                m_useAutoContentUpdate = false;
                std::shared_ptr<ValueItem> item;
                try {
                    item = Add(child.attribute(u"id"_s), QString());
                } catch (const com::ComError& error) {
                    logIgnoredError(error, u"XMLPlanSettingWXN6::Deserialize"_s);
                }
                m_useAutoContentUpdate = automatic;
                if (!item)
                    continue;
                // Fills the placeholder from the source element; the Save that follows brings the
                // result into the document and the cache. Settings that the input does not mention
                // stay as they are.
                item->Deserialize(QVariant::fromValue(child), u"setting"_s);
                Save(item);
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"XMLPlanSettingWXN6::Deserialize"_s);
                // A setting that cannot be read is skipped.
            }
        }
    }
    m_loading = false;
    m_useNewItem = true;
    return dxmlFailed;
}

QVariant XMLPlanSettingWXN6::NewEnum()
{
    QVariantList items;
    for (const std::shared_ptr<ValueItem>& item : m_cache)
        items.append(objectVariant(item));
    return items;
}

bool XMLPlanSettingWXN6::UseAutoContentUpdate() const
{
    return m_useAutoContentUpdate;
}

void XMLPlanSettingWXN6::setUseAutoContentUpdate(bool value)
{
    m_useAutoContentUpdate = value;
}

std::optional<bool> XMLPlanSettingWXN6::valuesEqual(const QVariant& a, const QVariant& b)
{
    if (!isComparable(a) || !isComparable(b))
        return std::nullopt;
    const bool aText = a.metaType() == QMetaType::fromType<QString>();
    const bool bText = b.metaType() == QMetaType::fromType<QString>();
    const bool aEmpty = com::isEmpty(a);
    const bool bEmpty = com::isEmpty(b);
    // An empty value equals an empty text, a number 0 and another empty value, but not the text
    // "0".
    if (aEmpty || bEmpty) {
        const QVariant& other = aEmpty ? b : a;
        if (com::isEmpty(other))
            return true;
        if (other.metaType() == QMetaType::fromType<QString>())
            return other.toString().isEmpty();
        return com::CDbl(other) == 0.0;
    }
    if (aText && bText)
        return a.toString() == b.toString();
    // A text never equals a number: "1" against 1 is false. Two texts must match in letter case
    // too, so "Yes" and "yes" differ.
    if (aText || bText)
        return false;
    return com::CDbl(a) == com::CDbl(b);
}

// All qualifiers must hold, and the first that fails ends the loop. One that is not marked for
// qualifying, has no setting of its name, cannot be compared or raises an error is passed over, so
// a collection with no usable qualifier qualifies.
bool XMLPlanSettingWXN6::QualifyItem(OtherProperties* colOtherProperty)
{
    if (!colOtherProperty)
        return true;
    bool result = true;
    for (const std::shared_ptr<ValueItem>& property : colOtherProperty->items()) {
        try {
            if (!property->UseToQualify())
                continue;
            // This name is a version threshold instead of an equality test, and the property's own
            // value is not looked at. An `appdataversion` of "904" fails, "905" passes, and a text
            // that is no number leaves the result unchanged.
            if (property->Name() == u"ver905"_s) {
                const std::shared_ptr<ValueItem> version = cachedLike(u"appdataversion"_s);
                if (!version)
                    continue;
                const std::optional<double> number = versionNumber(version->Value());
                if (!number)
                    continue;
                result = result && *number >= 905.0;
            } else {
                const std::shared_ptr<ValueItem> setting = cachedLike(property->Name());
                if (!setting)
                    continue;
                const std::optional<bool> equal = valuesEqual(setting->Value(), property->Value());
                if (!equal)
                    continue;
                result = result && *equal;
            }
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLPlanSettingWXN6::QualifyItem"_s);
            continue;
        }
        if (!result)
            return false;
    }
    return result;
}

// Reads the members by name, so one routine serves all item classes. A null item, one without
// `OtherProperty`, or one whose members cannot be read qualifies; only `IsUsed` being false or a
// failed qualifier excludes it.
bool XMLPlanSettingWXN6::qualifyObject(QObject* item, bool checkUsed)
{
    if (!item)
        return true;
    try {
        if (checkUsed && com::Dispatch::hasMember(item, u"IsUsed"_s) &&
            !com::CBool(com::Dispatch::get(item, u"IsUsed"_s)))
            return false;
        if (!com::Dispatch::hasMember(item, u"OtherProperty"_s))
            return true;
        const QVariant properties = com::Dispatch::get(item, u"OtherProperty"_s);
        return QualifyItem(qobject_cast<OtherProperties*>(com::objectOf(properties)));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLPlanSettingWXN6::qualifyObject"_s);
        return true;
    }
}

bool XMLPlanSettingWXN6::QualifyItem(std::shared_ptr<QObject>& Item)
{
    // A property collection passed as the item is evaluated itself. The cast accepts a null
    // pointer, so the null test can follow it.
    if (auto* properties = qobject_cast<OtherProperties*>(Item.get()))
        return QualifyItem(properties);
    if (!Item)
        return true;
    // Only topics are also tested for `IsUsed`; tables, charts and tree charts depend on their
    // properties alone, and any other class qualifies.
    if (qobject_cast<TopicItem*>(Item.get()))
        return qualifyObject(Item.get(), true);
    if (qobject_cast<TableItem*>(Item.get()) || qobject_cast<ChartItem*>(Item.get()) ||
        qobject_cast<TreechartItem*>(Item.get()))
        return qualifyObject(Item.get(), false);
    return true;
}

bool XMLPlanSettingWXN6::QualifyTopic(std::shared_ptr<TopicItem>& Item)
{
    return qualifyObject(Item.get(), true);
}

bool XMLPlanSettingWXN6::QualifyTreeChart(std::shared_ptr<TreechartItem>& Item)
{
    return qualifyObject(Item.get(), false);
}

bool XMLPlanSettingWXN6::QualifyChart(std::shared_ptr<ChartItem>& Item)
{
    return qualifyObject(Item.get(), false);
}

bool XMLPlanSettingWXN6::QualifyTable(std::shared_ptr<TableItem>& Item)
{
    return qualifyObject(Item.get(), false);
}

bool XMLPlanSettingWXN6::QualifyItemNode(const XmlNode& ItemNode, bool Reload)
{
    // Done before the null test, so a call with a null node and Reload set just refreshes the
    // snapshot. Later calls without Reload compare with these values and do not see settings
    // changed in between; before the first reload the snapshot is empty and excludes nothing.
    if (Reload) {
        m_snapshot.clear();
        for (const std::shared_ptr<ValueItem>& item : m_cache)
            m_snapshot.append({item->Name(), item->Value()});
    }
    // A null node does not qualify, whereas a null item does in qualifyObject. A node without
    // `otherproperties` qualifies as well.
    if (ItemNode.isNull())
        return false;
    bool result = true;
    try {
        const XmlNode properties = ItemNode.selectSingleNode(u"./otherproperties"_s);
        if (properties.isNull())
            return true;
        // One item is reused for all `prop` elements; each Deserialize loads the next one into it.
        ValueItem working;
        for (XmlNode prop = properties.firstChild(); !prop.isNull(); prop = prop.nextSibling()) {
            if (!prop.isElement() || prop.nodeName() != u"prop"_s)
                continue;
            try {
                working.Deserialize(QVariant(prop.xml()), u"prop"_s);
                if (!working.UseToQualify())
                    continue;
                // Names match in any letter case and the first match decides. "ver905" gets no
                // special treatment here and is compared like any other name.
                for (const auto& [name, value] : m_snapshot) {
                    if (name.compare(working.Name(), Qt::CaseInsensitive) != 0)
                        continue;
                    if (const std::optional<bool> equal = valuesEqual(value, working.Value()))
                        result = *equal;
                    break;
                }
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"XMLPlanSettingWXN6::QualifyItemNode"_s);
                continue;
            }
            if (!result)
                return false;
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLPlanSettingWXN6::QualifyItemNode"_s);
    }
    // A failed qualifier has already returned false above, so this is reached only with true,
    // including after an error that ended the loop early.
    return result;
}

} // namespace WXN8_PlanData
