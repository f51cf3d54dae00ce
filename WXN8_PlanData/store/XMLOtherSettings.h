#pragma once

#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/store/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QObject>

#include <array>
#include <memory>

namespace WXN8_PlanData {

/** The other settings in their nine group elements under `othersettings`. */
class XMLOtherSettings : public IcolOtherSettings, public XMLSectionCollection
{
public:
    XMLOtherSettings();
    ~XMLOtherSettings() override;

    /** Binds to `othersettings` (a child of the root) and appends the groups it lacks, in group order. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);
    /** Element name of a group; "" for a value that names no group. */
    static QString groupName(PreferencesEnum SettingType);
    /** Group code of a group element name (case-sensitive); any other name is `prefMisc`. */
    static PreferencesEnum GroupCodeFromName(const QString& Name);
    /** The nine group codes in the order the groups are created, counted and written. */
    static const std::array<PreferencesEnum, 9>& groupOrder();
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());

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
    /** The group of a code; raises 5 for a code that names no group. */
    MovingCollectionXML& group(qint32 SettingType);
    QString serializeGroup(qint32 SerializeOptions, PreferencesEnum Code, qint16 Level);
    void clearGroup(MovingCollectionXML& group);

    std::array<std::unique_ptr<MovingCollectionXML>, 9> m_groups;
    std::shared_ptr<ValueItem> m_current;
    bool m_useNewItem = true;
};

} // namespace WXN8_PlanData
