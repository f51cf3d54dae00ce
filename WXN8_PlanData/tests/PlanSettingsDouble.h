/*
 * Keeps plan settings in a hash under their lower-cased names, so that one set as "Currency" is
 * found as "currency". Tests fill it with set or Add, and the code under test reads it through
 * Item, Exists and Count. Nothing is written to a plan, and the Qualify methods accept whatever
 * they are given.
 */
#pragma once

#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"

#include <QtCore/QHash>

/** Plan settings held in memory, for tests of code that reads settings through the store. */
class PlanSettingsDouble : public WXN8_PlanData::IcolPlanSettings
{
public:
    using ValueItem = WXN8_PlanData::ValueItem;

    /* Puts a new ValueItem in place of an existing one; a pointer fetched earlier keeps the old
       value. The item's own name keeps its case. */
    void set(const QString& name, const QVariant& value)
    {
        auto item = std::make_shared<ValueItem>();
        item->setName(name);
        item->setValue(value);
        m_settings.insert(name.toLower(), item);
    }

    bool QualifyItem(std::shared_ptr<QObject>&) override { return true; }
    bool QualifyTopic(std::shared_ptr<WXN8_PlanData::TopicItem>&) override { return true; }
    bool QualifyTreeChart(std::shared_ptr<WXN8_PlanData::TreechartItem>&) override { return true; }
    bool QualifyChart(std::shared_ptr<WXN8_PlanData::ChartItem>&) override { return true; }
    bool QualifyTable(std::shared_ptr<WXN8_PlanData::TableItem>&) override { return true; }
    /* An unknown name gives a null pointer, the hash's default value. */
    std::shared_ptr<ValueItem> Item(const QString& Key) override { return m_settings.value(Key.toLower()); }
    std::shared_ptr<ValueItem> ItemByIndex(qint32) override { return nullptr; }
    qint32 Count() override { return qint32(m_settings.size()); }
    void SaveAllSettings() override {}
    /* Nothing to do: Item hands out the stored object itself, so a change to it is visible at
       once. */
    void Save(std::shared_ptr<ValueItem>&) override {}
    bool Exists(const QString& Key) override { return m_settings.contains(Key.toLower()); }
    QString Serialize(qint32, qint16) override { return QString(); }
    WXN8_PlanData::DeserXMLStatus Deserialize(const QVariant&) override { return WXN8_PlanData::dxmlFailed; }
    std::shared_ptr<ValueItem> Add(const QString& Key, const QVariant& Value) override
    {
        set(Key, Value);
        return Item(Key);
    }
    void Remove(const QVariant& Key) override { m_settings.remove(Key.toString().toLower()); }
    void RemoveAllData() override { m_settings.clear(); }
    QVariant NewEnum() override { return QVariant(); }
    bool UseAutoContentUpdate() const override { return true; }
    void setUseAutoContentUpdate(bool) override {}
    std::shared_ptr<ValueItem> ChangeName(const QString&, const QString&) override { return nullptr; }

private:
    QHash<QString, std::shared_ptr<ValueItem>> m_settings;
};
