/*
 * Declares the plan settings collection, which joins the IcolPlanSettings interface to the section
 * handling of XMLSectionCollection. Init ties it to a store and a section element and comes before
 * the calls that count or change entries. Execute is the route for letting go of the store again.
 */
#pragma once

#include "WXN8_PlanData/IcolPlanSettings.h"
#include "WXN8_PlanData/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

/** The plan settings over the `plansettings` section. */
class XMLPlanSettingWXN6 : public IcolPlanSettings, public XMLSectionCollection
{
public:
    /** Binds to the `plansettings` section, appending it to the root element when the plan lacks it. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);
    /** "dispose" (any case) lets the collection drop its store. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());

    // Answers true whatever the item is; the four typed checks below answer false without looking
    // at theirs.
    bool QualifyItem(std::shared_ptr<QObject>& Item) override;
    bool QualifyTopic(std::shared_ptr<TopicItem>& Item) override;
    bool QualifyTreeChart(std::shared_ptr<TreechartItem>& Item) override;
    bool QualifyChart(std::shared_ptr<ChartItem>& Item) override;
    bool QualifyTable(std::shared_ptr<TableItem>& Item) override;
    // Answers null whatever the key, so callers must test the result; ItemByIndex, Add and
    // ChangeName do the same.
    std::shared_ptr<ValueItem> Item(const QString& Key) override;
    std::shared_ptr<ValueItem> ItemByIndex(qint32 Index) override;
    qint32 Count() override;
    void SaveAllSettings() override;
    void Save(std::shared_ptr<ValueItem>& oPlanSettingItem) override;
    bool Exists(const QString& Key) override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    std::shared_ptr<ValueItem> Add(const QString& Key, const QVariant& Value) override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override;
    QVariant NewEnum() override;
    bool UseAutoContentUpdate() const override;
    void setUseAutoContentUpdate(bool value) override;
    std::shared_ptr<ValueItem> ChangeName(const QString& OldKey, const QString& NewKey) override;

private:
    // True until a caller changes it. The setter neither marks the store dirty nor writes to the
    // section, so the value lasts as long as the object.
    bool m_useAutoContentUpdate = true;
};

} // namespace WXN8_PlanData
