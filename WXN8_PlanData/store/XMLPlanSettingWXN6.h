#pragma once

#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/store/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QObject>

#include <optional>

namespace WXN8_PlanData {

class OtherProperties;

/**
 * The plan settings over the `plansettings` section, with a cache of the values in document order. The cache and
 * the document always hold the same settings: a change that cannot be written changes neither.
 */
class XMLPlanSettingWXN6 : public QObject, public IcolPlanSettings, public XMLSectionCollection
{
    Q_OBJECT
public:
    explicit XMLPlanSettingWXN6(QObject* parent = nullptr);
    ~XMLPlanSettingWXN6() override;

    /** Binds to the `plansettings` section (appended when missing) and fills the cache; a repeated id is skipped. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);
    /** "UseInitNewItem" sets a flag; "dispose" drops the store, the cache and the current item. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    /** Qualification of a property collection: each qualifier must equal the plan setting of its name. */
    bool QualifyItem(OtherProperties* colOtherProperty);
    /** Stores every cached setting in the document; no events. */
    void SaveSettings();
    /** Reload copies the cached values; then the item element's qualifiers are compared with that copy. */
    bool QualifyItemNode(const platform::xml::XmlNode& ItemNode, bool Reload);

    bool QualifyItem(std::shared_ptr<QObject>& Item) override;
    bool QualifyTopic(std::shared_ptr<TopicItem>& Item) override;
    bool QualifyTreeChart(std::shared_ptr<TreechartItem>& Item) override;
    bool QualifyChart(std::shared_ptr<ChartItem>& Item) override;
    bool QualifyTable(std::shared_ptr<TableItem>& Item) override;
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
    /** The cached settings (ValueItem objects in a QVariantList), in cache order. */
    QVariant NewEnum() override;
    bool UseAutoContentUpdate() const override;
    void setUseAutoContentUpdate(bool value) override;
    /** Raises 0x80040000 when OldKey is missing and 0x80040001 when NewKey exists. */
    std::shared_ptr<ValueItem> ChangeName(const QString& OldKey, const QString& NewKey) override;

    /** Typed value equality of qualification; nullopt when the two cannot be compared. */
    static std::optional<bool> valuesEqual(const QVariant& a, const QVariant& b);
    /** The cached settings, in cache order. */
    QList<std::shared_ptr<ValueItem>> cachedSettings() const { return m_cache; }

signals:
    void BeforePlanSettingChange(const QString& Name, QVariant& NewValue, bool& Cancel);
    void AfterPlanSettingChange(const QString& Name, const QVariant& Value);

private:
    bool qualifyObject(QObject* item, bool checkUsed);
    qsizetype cacheIndex(const QString& name) const;
    std::shared_ptr<ValueItem> cachedLike(const QString& name) const;
    void putInCache(const std::shared_ptr<ValueItem>& item);
    /** The element written from the item; false (document unchanged) when it cannot be written. */
    bool writeElement(const std::shared_ptr<ValueItem>& item);
    void notifyPlan(bool after, std::shared_ptr<ValueItem> item, const QString& action);
    /** Before-save notification; returns the item the handler leaves. */
    std::shared_ptr<ValueItem> notifyBeforeItemSave(const std::shared_ptr<ValueItem>& oldItem,
                                                    const std::shared_ptr<ValueItem>& newItem);
    void runContentUpdate(const QString& name, const QVariant& value);

    QList<std::shared_ptr<ValueItem>> m_cache;
    std::shared_ptr<ValueItem> m_current;
    QList<std::pair<QString, QVariant>> m_snapshot;
    bool m_useAutoContentUpdate = true;
    bool m_loading = false;
    bool m_useNewItem = true;
};

} // namespace WXN8_PlanData
