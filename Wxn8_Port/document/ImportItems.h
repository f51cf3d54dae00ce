#pragma once

#include "Wxn8_Port/PlanRef.h"
#include "Wxn8_Port/document/Editions.h"
#include "Wxn8_Port/document/ImportItem.h"
#include "Wxn8_Port/document/MapOptions.h"
#include "Wxn8_Port/document/OtherItems.h"

#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace Wxn8_Port {

/**
 * The item list of one import: entries keyed by their source item's id, in order, with the map options, the
 * editions and the other settings groups, written to and read from a plan-component document (`importitems`).
 * Items read from a document live in a stage plan of the list's own.
 */
class ImportItems : public QObject
{
    Q_OBJECT
public:
    using Entry = std::shared_ptr<ImportItem>;
    using Entries = com::KeyedCollection<Entry>;
    using Node = ImportItem::Node;

    ImportItems();
    ~ImportItems() override;

    MapOptions& mapOptions() { return m_mapOptions; }
    Editions& editions() { return m_editions; }
    Entries& Items() { return m_items; }
    const Entries& Items() const { return m_items; }
    PlanRef Stage() const { return m_stage; }
    PlanRef TargetPlandata() const { return m_targetPlan; }
    PlanRef SourcePlandata() const { return m_sourcePlan; }
    /** The entry made last by Add. */
    Entry lastImportItem() const { return m_last; }
    OtherItems& otherItems() { return m_otherItems; }

    /** Raises beforeItemSerialize; the entries call it while they are written. */
    void BeforeItemSerialize(Node& SourceItem, platform::xml::XmlDocument& TargetXMLDocument);
    void Init(const PlanRef& TargetPlandataNew, const PlanRef& SourcePlandataNew, const QString& Locale);
    Entry Add(const Node& SourceItem, const Node& TargetItem = {}, bool AllowMap = false, bool AllowAdd = false);
    /** Removes the entry and the stage's item of that key. */
    void Remove(const QVariant& Index);
    qint32 Count() const { return qint32(m_items.count()); }
    /** By key or 1-based position; raises 5 or 9. */
    Entry Item(const QVariant& Index) const { return m_items.item(Index); }
    QString Serialize(qint32 SerializeOptions = 0,
                      qint16 Level = 1,
                      const QString& RootTagName = QString(),
                      const QVariant& PublishContent = QVariant());
    /**
     * Reads an `importitems` document. False, leaving the list as it was, when the document is outside the form
     * the writer gives (an entry without its flags, its item, or with an id outside the plain pattern).
     */
    bool Deserialize(const QString& SerializedData, const PlanRef& TargetPlandata);
    void KillChildren();
    /**
     * Deserialize reports its share done (0 to 100) here, and then stops with error 18, the list left empty, when
     * an interruption was requested.
     */
    void setProgress(std::function<void(qint32 percent)> progress) { m_progress = std::move(progress); }

    /** The target's qualified items and all its node items, as captured by Init. */
    std::shared_ptr<WXN8_PlanData::OutlineNodes> targetQualifiedItems() const { return m_targetQualified; }
    std::shared_ptr<WXN8_PlanData::PlanOutline::NodeItems> targetAllItems() const { return m_targetAll; }

signals:
    void afterOtherItems(qint32& OtherItemEnum);
    void beforeItemSerialize(Node& SourceItem, platform::xml::XmlDocument& TargetXMLDocument);

private:
    void newStage();
    bool readEntries(const QList<platform::xml::XmlNode>& entries);
    void reportProgress(qsizetype done, qsizetype total, qint32& shown);

    MapOptions m_mapOptions;
    Editions m_editions;
    Entries m_items;
    OtherItems m_otherItems;
    PlanRef m_stage;
    PlanRef m_targetPlan;
    PlanRef m_sourcePlan;
    Entry m_last;
    std::shared_ptr<WXN8_PlanData::OutlineNodes> m_targetQualified;
    std::shared_ptr<WXN8_PlanData::PlanOutline::NodeItems> m_targetAll;
    std::function<void(qint32 percent)> m_progress;
};

} // namespace Wxn8_Port
