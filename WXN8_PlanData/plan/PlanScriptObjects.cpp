/*
 * Wraps the plan store and its two settings collections so that they can be called by name with
 * variants and plain integers. A caller starts at DataScriptObject, whose PlanSettings and
 * OtherSettings hand out the wrappers for the collections. Calls go straight through to the
 * wrapped object: numbers are cast to their enumerations on the way in, and shared pointers become
 * object variants or Nothing on the way out. The wrappers hold no state beyond a shared pointer,
 * so changes are seen through every wrapper of the same object.
 */
#include "WXN8_PlanData/plan/PlanScriptObjects.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace WXN8_PlanData {

namespace {

// The cast shares ownership with the given pointer, so the object lives on while the script holds
// the variant.
template <class T>
QVariant objectOrNothing(const std::shared_ptr<T>& object)
{
    return object ? com::fromObject(std::static_pointer_cast<QObject>(object)) : com::Nothing();
}

// Turns a missing store into a ComError the caller can handle, instead of a null dereference. The
// reference is good only while the shared pointer holds the object.
template <class T>
T& required(const std::shared_ptr<T>& object)
{
    if (!object)
        throw com::ComError(com::ComError::ObjectVariableNotSet);
    return *object;
}

} // namespace

// A null store is accepted here; the error comes with the first member called.
DataScriptObject::DataScriptObject(std::shared_ptr<IData> data)
    : m_data(std::move(data))
{
}

// Builds a new wrapper on each read. Two reads give different objects over the same collection, so
// comparing them for identity says nothing about the settings behind them.
QVariant DataScriptObject::PlanSettings() const
{
    auto settings = required(m_data).PlanSettings();
    return settings ? com::fromObject(std::make_shared<PlanSettingsScriptObject>(settings)) : com::Nothing();
}

QVariant DataScriptObject::OtherSettings() const
{
    auto settings = required(m_data).OtherSettings();
    return settings ? com::fromObject(std::make_shared<OtherSettingsScriptObject>(settings)) : com::Nothing();
}

bool DataScriptObject::IsDirty() const
{
    return required(m_data).IsDirty();
}

void DataScriptObject::setIsDirty(bool value)
{
    required(m_data).setIsDirty(value);
}

QVariant DataScriptObject::Item(const QVariant& Key, qint32 NodeType) const
{
    // The number is not checked: 12 arrives as nodeTopic, while 14, which has no name, is still
    // passed on to the store.
    return objectOrNothing(required(m_data).Item(Key, NodeTypeEnum(NodeType)));
}

QVariant DataScriptObject::Save(QVariant& Item)
{
    // Item is both input and output. The store works on a local pointer that it may replace, and
    // the caller's variant is rewritten only after Save returns; if Save throws, Item still holds
    // what was passed in. The return value is the store's own result, separate from the item.
    std::shared_ptr<QObject> item = com::objectRefOf(Item);
    const QVariant result = required(m_data).Save(item);
    Item = objectOrNothing(item);
    return result;
}

QVariant DataScriptObject::Add(qint32 NodeType, const QVariant& Key, const QVariant& ParentKey, const QVariant& Order,
                               bool RemoveRelationships)
{
    return objectOrNothing(required(m_data).Add(NodeTypeEnum(NodeType), Key, ParentKey, Order, RemoveRelationships));
}

void DataScriptObject::Remove(const QVariant& Key, qint32 NodeType)
{
    required(m_data).Remove(Key, NodeTypeEnum(NodeType));
}

QString DataScriptObject::Serialize(qint32 SerializeOptions, qint16 Level) const
{
    // SerializeOptions stays a plain integer because it may be a sum of SerXMLOptions flags that
    // matches no single enumerator.
    return required(m_data).Serialize(SerializeOptions, Level);
}

QVariant DataScriptObject::Execute(const QString& Action, const QVariant& Args)
{
    return required(m_data).Execute(Action, Args);
}

QString DataScriptObject::GetUniqueTitle(qint32 NodeType, const QString& ProposedTitle, const QString& ID)
{
    return required(m_data).GetUniqueTitle(NodeTypeEnum(NodeType), ProposedTitle, ID);
}

QString DataScriptObject::GetDefaultTitle(const QVariant& Key)
{
    return required(m_data).GetDefaultTitle(Key);
}

// The collection must not be null: the members below use it unchecked.
// DataScriptObject::PlanSettings keeps to this by returning Nothing instead of a wrapper.
PlanSettingsScriptObject::PlanSettingsScriptObject(std::shared_ptr<IcolPlanSettings> settings)
    : m_settings(std::move(settings))
{
}

QVariant PlanSettingsScriptObject::Item(const QString& Key) const
{
    return objectOrNothing(m_settings->Item(Key));
}

QVariant PlanSettingsScriptObject::ItemByIndex(qint32 Index) const
{
    return objectOrNothing(m_settings->ItemByIndex(Index));
}

qint32 PlanSettingsScriptObject::Count() const
{
    return m_settings->Count();
}

bool PlanSettingsScriptObject::UseAutoContentUpdate() const
{
    return m_settings->UseAutoContentUpdate();
}

void PlanSettingsScriptObject::setUseAutoContentUpdate(bool value)
{
    m_settings->setUseAutoContentUpdate(value);
}

bool PlanSettingsScriptObject::Exists(const QString& Key) const
{
    return m_settings->Exists(Key);
}

QVariant PlanSettingsScriptObject::Add(const QString& Key, const QVariant& Value)
{
    return objectOrNothing(m_settings->Add(Key, Value));
}

void PlanSettingsScriptObject::Remove(const QVariant& Key)
{
    m_settings->Remove(Key);
}

// Needs a collection that is not null, as PlanSettingsScriptObject does;
// DataScriptObject::OtherSettings tests for it first.
OtherSettingsScriptObject::OtherSettingsScriptObject(std::shared_ptr<IcolOtherSettings> settings)
    : m_settings(std::move(settings))
{
}

QVariant OtherSettingsScriptObject::Item(qint32 SettingType, const QString& Key) const
{
    return objectOrNothing(m_settings->Item(PreferencesEnum(SettingType), Key));
}

QVariant OtherSettingsScriptObject::ItemByIndex(qint32 SettingType, qint32 Index) const
{
    // The index is handed on together with the group, so it has to be paired with Count for the
    // same SettingType.
    return objectOrNothing(m_settings->ItemByIndex(PreferencesEnum(SettingType), Index));
}

qint32 OtherSettingsScriptObject::Count(qint32 SettingType) const
{
    return m_settings->Count(PreferencesEnum(SettingType));
}

QVariant OtherSettingsScriptObject::Add(qint32 SettingType, const QString& Key, const QVariant& Value)
{
    return objectOrNothing(m_settings->Add(PreferencesEnum(SettingType), Key, Value));
}

void OtherSettingsScriptObject::Remove(qint32 SettingType, const QVariant& Key)
{
    m_settings->Remove(PreferencesEnum(SettingType), Key);
}

} // namespace WXN8_PlanData
