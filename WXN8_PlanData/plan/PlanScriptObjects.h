#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class IData;
class IcolOtherSettings;
class IcolPlanSettings;

/**
 * The plan store as scripts and by-name callers reach it (PlanData.Data): the store's members callable by name,
 * items and collections handed back as objects, Nothing where the store gives none.
 */
class DataScriptObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant PlanSettings READ PlanSettings)
    Q_PROPERTY(QVariant OtherSettings READ OtherSettings)
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
    Q_CLASSINFO("DefaultMember", "Item")
public:
    explicit DataScriptObject(std::shared_ptr<IData> data);

    QVariant PlanSettings() const;
    QVariant OtherSettings() const;
    bool IsDirty() const;
    void setIsDirty(bool value);

    Q_INVOKABLE QVariant Item(const QVariant& Key, qint32 NodeType = nodePlansetting) const;
    /** Stores the item; the collection may hand back another object for it, which Item then holds. */
    Q_INVOKABLE QVariant Save(QVariant& Item);
    Q_INVOKABLE QVariant Add(qint32 NodeType, const QVariant& Key = QString(), const QVariant& ParentKey = QString(),
                             const QVariant& Order = QString(), bool RemoveRelationships = false);
    Q_INVOKABLE void Remove(const QVariant& Key, qint32 NodeType = nodePlansetting);
    Q_INVOKABLE QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 0) const;
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    Q_INVOKABLE QString GetUniqueTitle(qint32 NodeType, const QString& ProposedTitle, const QString& ID = QString());
    Q_INVOKABLE QString GetDefaultTitle(const QVariant& Key);

private:
    std::shared_ptr<IData> m_data;
};

/**
 * The plan settings by name: Item (the default member), ItemByIndex, Count, Exists, Add, Remove, and the switch of
 * the automatic content update.
 */
class PlanSettingsScriptObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool UseAutoContentUpdate READ UseAutoContentUpdate WRITE setUseAutoContentUpdate)
    Q_CLASSINFO("DefaultMember", "Item")
public:
    explicit PlanSettingsScriptObject(std::shared_ptr<IcolPlanSettings> settings);

    bool UseAutoContentUpdate() const;
    void setUseAutoContentUpdate(bool value);

    Q_INVOKABLE QVariant Item(const QString& Key) const;
    Q_INVOKABLE QVariant ItemByIndex(qint32 Index) const;
    Q_INVOKABLE qint32 Count() const;
    Q_INVOKABLE bool Exists(const QString& Key) const;
    Q_INVOKABLE QVariant Add(const QString& Key, const QVariant& Value);
    Q_INVOKABLE void Remove(const QVariant& Key);

private:
    std::shared_ptr<IcolPlanSettings> m_settings;
};

/** The plan's other settings by name, each call naming its group (PreferencesEnum). */
class OtherSettingsScriptObject : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
public:
    explicit OtherSettingsScriptObject(std::shared_ptr<IcolOtherSettings> settings);

    Q_INVOKABLE QVariant Item(qint32 SettingType, const QString& Key) const;
    Q_INVOKABLE QVariant ItemByIndex(qint32 SettingType, qint32 Index) const;
    Q_INVOKABLE qint32 Count(qint32 SettingType) const;
    Q_INVOKABLE QVariant Add(qint32 SettingType, const QString& Key, const QVariant& Value);
    Q_INVOKABLE void Remove(qint32 SettingType, const QVariant& Key);

private:
    std::shared_ptr<IcolOtherSettings> m_settings;
};

} // namespace WXN8_PlanData
