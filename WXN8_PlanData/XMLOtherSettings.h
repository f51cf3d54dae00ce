#pragma once

#include "WXN8_PlanData/IcolOtherSettings.h"
#include "WXN8_PlanData/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>

namespace WXN8_PlanData {

/** The other settings in their nine group elements under `othersettings`. */
class XMLOtherSettings : public IcolOtherSettings, public XMLSectionCollection
{
public:
    /** Binds to `othersettings` (a child of the root) and appends the groups it lacks, in group order. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);
    /** Element name of a group; "" for a value that names no group. */
    static QString groupName(PreferencesEnum SettingType);

    std::shared_ptr<ValueItem> Item(PreferencesEnum SettingType, const QString& Key) override;
    std::shared_ptr<ValueItem> ItemByIndex(PreferencesEnum SettingType, qint32 Index) override;
    qint32 Count(PreferencesEnum SettingType) override;
    void Save(std::shared_ptr<ValueItem>& oPlanSettingItem) override;
    QString Serialize(qint32 SerializeOptions, qint16 Level, PreferencesEnum SettingType) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    std::shared_ptr<ValueItem> Add(PreferencesEnum SettingType, const QString& Key, const QVariant& Value) override;
    void Remove(PreferencesEnum SettingType, const QVariant& Key) override;
    void RemoveAllData(PreferencesEnum SettingType) override;
    QVariant NewEnum() override;
    std::shared_ptr<com::KeyedCollection<std::shared_ptr<ValueItem>>>
    GetAllSettings(PreferencesEnum SettingType) override;
    void SaveAllSettings(const std::shared_ptr<com::KeyedCollection<std::shared_ptr<ValueItem>>>& colSettings) override;

private:
    QList<platform::xml::XmlNode> groupElements(PreferencesEnum SettingType) const;
};

} // namespace WXN8_PlanData
