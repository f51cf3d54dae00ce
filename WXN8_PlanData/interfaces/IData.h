/*
 * Declares the abstract store through which the rest of the program reaches a plan's content
 * without knowing how it is kept. Items can be reached generically, by key and node type, or
 * through the typed collection for their kind, while the relationships object holds how they nest.
 * Collections are handed out and replaced as shared pointers, so a caller may still hold one that
 * the store has since exchanged. Text passes in and out of the whole store through Serialize and
 * Deserialize.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

// Forward declarations are enough for the shared pointers in the signatures. Code that calls into
// a collection, or passes a derived one to a setter, must include that collection's own header.
class IAppData;
class IcolBlobs;
class IcolCharts;
class IcolCollaborate;
class IcolOtherPlanElements;
class IcolOtherSettings;
class IcolPlanSettings;
class IcolReminders;
class IcolTableSets;
class IcolTables;
class IcolTaskStatuses;
class IcolTopics;
class IcolTreeCharts;
class IParentChild;
class PlanData;
class TableSetItem;

/** The plan store: every item of one open plan, reached through typed collections. */
class IData
{
public:
    virtual ~IData() = default;

    virtual std::shared_ptr<IData> Myself() = 0;
    // An implementation that keeps this as a shared_ptr owns itself, and is not destroyed until
    // the pointer is replaced or cleared.
    virtual void setMyself(const std::shared_ptr<IData>& value) = 0;
    virtual bool UsePreventDuplicateTitles() const = 0;
    virtual void setUsePreventDuplicateTitles(bool value) = 0;
    virtual bool UseAutoLastModified() const = 0;
    virtual void setUseAutoLastModified(bool value) = 0;
    // The omitted keys default to an empty string inside a valid variant, so an implementation has
    // to test the text for emptiness and not the variant for validity.
    virtual std::shared_ptr<QObject> Add(NodeTypeEnum NodeType,
                                         const QVariant& Key = QString(),
                                         const QVariant& ParentKey = QString(),
                                         const QVariant& Order = QString(),
                                         bool RemoveRelationships = false) = 0;
    // Without a node type the key is taken as that of a plan setting, so pass the type for any
    // other kind of item. The same default applies to Item.
    virtual void Remove(const QVariant& Key, NodeTypeEnum NodeType = nodePlansetting) = 0;
    virtual void RemoveAllData() = 0;
    /** `Item` receives the object that the collection hands back. */
    virtual QVariant Save(std::shared_ptr<QObject>& Item) = 0;
    // The result is a plain QObject; a caller needing the concrete item has to cast it and check
    // for null.
    virtual std::shared_ptr<QObject> Item(const QVariant& Key, NodeTypeEnum NodeType = nodePlansetting) = 0;
    virtual std::shared_ptr<IcolTopics> Topics() = 0;
    virtual void setTopics(const std::shared_ptr<IcolTopics>& value) = 0;
    virtual std::shared_ptr<IcolCollaborate> Collaborate() = 0;
    virtual void setCollaborate(const std::shared_ptr<IcolCollaborate>& value) = 0;
    virtual std::shared_ptr<IcolTableSets> TableSets() = 0;
    virtual void setTableSets(const std::shared_ptr<IcolTableSets>& value) = 0;
    virtual std::shared_ptr<IcolReminders> Reminders() = 0;
    virtual void setReminders(const std::shared_ptr<IcolReminders>& value) = 0;
    virtual std::shared_ptr<IcolTaskStatuses> TaskStatuses() = 0;
    virtual void setTaskStatuses(const std::shared_ptr<IcolTaskStatuses>& value) = 0;
    virtual std::shared_ptr<TableSetItem> ActiveTableSet() = 0;
    virtual void setActiveTableSet(const std::shared_ptr<TableSetItem>& value) = 0;
    virtual std::shared_ptr<IcolTables> Tables() = 0;
    virtual void setTables(const std::shared_ptr<IcolTables>& value) = 0;
    virtual std::shared_ptr<IcolCharts> Charts() = 0;
    virtual void setCharts(const std::shared_ptr<IcolCharts>& value) = 0;
    virtual std::shared_ptr<IcolPlanSettings> PlanSettings() = 0;
    virtual void setPlanSettings(const std::shared_ptr<IcolPlanSettings>& value) = 0;
    virtual std::shared_ptr<IcolOtherSettings> OtherSettings() = 0;
    virtual void setOtherSettings(const std::shared_ptr<IcolOtherSettings>& value) = 0;
    virtual std::shared_ptr<IcolBlobs> Blobs() = 0;
    virtual void setBlobs(const std::shared_ptr<IcolBlobs>& value) = 0;
    /** The plan that owns the store (borrowed). */
    virtual void setParent(PlanData* value) = 0;
    virtual PlanData* Parent() const = 0;
    /** The whole plan as one text. */
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 0) = 0;
    /** Merges plan XML (text, or an XmlNode in the variant). */
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
    // Several getters from here on share the type IcolOtherPlanElements, so the compiler will not
    // notice if, say, the cover page is passed where the appendix belongs. WordDocXMLParentChild
    // checks this result for null and catches a ComError around the call.
    virtual std::shared_ptr<IcolOtherPlanElements> Appendix() = 0;
    virtual void setAppendix(const std::shared_ptr<IcolOtherPlanElements>& value) = 0;
    virtual std::shared_ptr<IcolOtherPlanElements> CoverPage() = 0;
    virtual void setCoverPage(const std::shared_ptr<IcolOtherPlanElements>& value) = 0;
    // Organisation charts and strategy pyramids likewise share one interface type and are told
    // apart only by the accessor used.
    virtual std::shared_ptr<IcolTreeCharts> OrgCharts() = 0;
    virtual void setOrgCharts(const std::shared_ptr<IcolTreeCharts>& value) = 0;
    virtual std::shared_ptr<IcolTreeCharts> StrategyPyramids() = 0;
    virtual void setStrategyPyramids(const std::shared_ptr<IcolTreeCharts>& value) = 0;
    virtual std::shared_ptr<IcolOtherPlanElements> MiscPlanElements() = 0;
    virtual void setMiscPlanElements(const std::shared_ptr<IcolOtherPlanElements>& value) = 0;
    virtual std::shared_ptr<IcolOtherPlanElements> LegalPage() = 0;
    virtual void setLegalPage(const std::shared_ptr<IcolOtherPlanElements>& value) = 0;
    virtual std::shared_ptr<IcolOtherPlanElements> TableOfContents() = 0;
    virtual void setTableOfContents(const std::shared_ptr<IcolOtherPlanElements>& value) = 0;
    virtual std::shared_ptr<IParentChild> ParentChild() = 0;
    virtual void setParentChild(const std::shared_ptr<IParentChild>& value) = 0;
    virtual bool IsDirty() const = 0;
    virtual void setIsDirty(bool value) = 0;
    // The action is chosen by its text, so neither a misspelt name nor unsuitable arguments show
    // up when compiling.
    virtual QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) = 0;
    virtual std::shared_ptr<IAppData> AppData() = 0;
    virtual void setAppData(const std::shared_ptr<IAppData>& value) = 0;
    virtual QString
    GetUniqueTitle(NodeTypeEnum NodeType, const QString& ProposedTitle, const QString& ID = QString()) = 0;
    virtual QString GetDefaultTitle(const QVariant& Key) = 0;
};

} // namespace WXN8_PlanData
