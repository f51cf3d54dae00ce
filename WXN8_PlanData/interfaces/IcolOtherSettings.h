/*
 * Declares access to settings that are split into groups, so a lookup, count or removal names the
 * group as well as the key or number. GetAllSettings hands out one group as a keyed collection,
 * and SaveAllSettings takes a collection of the same type.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace com {
template <class T> class KeyedCollection;
}

namespace WXN8_PlanData {

class ValueItem;

/** The other settings in their nine groups (`PreferencesEnum`). */
class IcolOtherSettings
{
public:
    virtual ~IcolOtherSettings() = default;

    virtual std::shared_ptr<ValueItem> Item(PreferencesEnum SettingType, const QString& Key) = 0;
    virtual std::shared_ptr<ValueItem> ItemByIndex(PreferencesEnum SettingType, qint32 Index) = 0;
    virtual qint32 Count(PreferencesEnum SettingType) = 0;
    // No group is passed here, unlike in Add and Remove.
    virtual void Save(std::shared_ptr<ValueItem>& oPlanSettingItem) = 0;
    virtual QString
    Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1, PreferencesEnum SettingType = prefAll) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
    virtual std::shared_ptr<ValueItem> Add(PreferencesEnum SettingType, const QString& Key, const QVariant& Value) = 0;
    virtual void Remove(PreferencesEnum SettingType, const QVariant& Key) = 0;
    // A call without an argument means prefAll, so a caller that wants to empty one group has to
    // name it.
    virtual void RemoveAllData(PreferencesEnum SettingType = prefAll) = 0;
    virtual QVariant NewEnum() = 0;
    virtual std::shared_ptr<com::KeyedCollection<std::shared_ptr<ValueItem>>>
    GetAllSettings(PreferencesEnum SettingType) = 0;
    virtual void
    SaveAllSettings(const std::shared_ptr<com::KeyedCollection<std::shared_ptr<ValueItem>>>& colSettings) = 0;
};

} // namespace WXN8_PlanData
