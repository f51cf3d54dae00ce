/*
 * Exposes one XML plan document through IData, IData2 and IPlanProgressBar, with QObject supplying
 * the signals. Init comes first: it supplies the plan pointer and the root element, and until then
 * the plan pointer is null. After that, callers fetch collections through the getters, address
 * single items by key and node type, or move the plan in and out as text with Serialize and
 * Deserialize. Collections are held in shared pointers, while two title and timestamp switches,
 * the dirty flag and the progress counters are state for the store as a whole. Changes to items
 * and settings are announced by signals, some of which let a listener alter or stop the change.
 */
#pragma once

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IData2.h"
#include "WXN8_PlanData/interfaces/IPlanProgressBar.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>

namespace WXN8_PlanData {

class PlanPictureFolder;
class XMLAppData;
class XMLPlanSettingWXN6;

/**
 * The store of a plan kept as XML. Holds no item data: each kind of content is one collection, created on first
 * use, working in place on its section of the loaded plan document.
 */
class XMLData : public QObject, public IData, public IData2, public IPlanProgressBar
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets the object be built through its QMetaObject. The constructor receives no
    // plan, so whoever creates the store this way still has to call Init.
    Q_INVOKABLE explicit XMLData(QObject* parent = nullptr);
    ~XMLData() override;

    /** Keeps the plan (borrowed) and the root element on which every collection works. */
    void Init(PlanData* oPlanData, const platform::xml::XmlNode& oXMLDocumentElement);

    // IData
    std::shared_ptr<IData> Myself() override;
    void setMyself(const std::shared_ptr<IData>& value) override;
    bool UsePreventDuplicateTitles() const override { return m_usePreventDuplicateTitles; }
    // Only stores the flag; titles already in the plan are not checked again when it is switched
    // on.
    void setUsePreventDuplicateTitles(bool value) override { m_usePreventDuplicateTitles = value; }
    bool UseAutoLastModified() const override { return m_useAutoLastModified; }
    void setUseAutoLastModified(bool value) override { m_useAutoLastModified = value; }
    // The omitted arguments become QVariants holding a null QString, so isValid() is true for
    // them; test the string for emptiness instead. Default arguments follow the static type, so a
    // call through an IData pointer uses the defaults declared in IData, and the two sets must
    // stay equal.
    std::shared_ptr<QObject> Add(NodeTypeEnum NodeType,
                                 const QVariant& Key = QString(),
                                 const QVariant& ParentKey = QString(),
                                 const QVariant& Order = QString(),
                                 bool RemoveRelationships = false) override;
    // The key comes first here and in Item, whereas Add takes the node type first. An omitted type
    // arrives as nodePlansetting and cannot be told apart from one passed explicitly.
    void Remove(const QVariant& Key, NodeTypeEnum NodeType = nodePlansetting) override;
    void RemoveAllData() override;
    // Taken by non-const reference, so the caller's pointer itself can be replaced. The argument
    // must be a std::shared_ptr<QObject> variable; a shared pointer to a derived class does not
    // bind.
    QVariant Save(std::shared_ptr<QObject>& Item) override;
    std::shared_ptr<QObject> Item(const QVariant& Key, NodeTypeEnum NodeType = nodePlansetting) override;
    // The collection getters are not const because the first call may have to create the
    // collection and store it in its field.
    std::shared_ptr<IcolTopics> Topics() override;
    void setTopics(const std::shared_ptr<IcolTopics>& value) override;
    std::shared_ptr<IcolCollaborate> Collaborate() override;
    void setCollaborate(const std::shared_ptr<IcolCollaborate>& value) override;
    std::shared_ptr<IcolTableSets> TableSets() override;
    void setTableSets(const std::shared_ptr<IcolTableSets>& value) override;
    std::shared_ptr<IcolReminders> Reminders() override;
    void setReminders(const std::shared_ptr<IcolReminders>& value) override;
    std::shared_ptr<IcolTaskStatuses> TaskStatuses() override;
    void setTaskStatuses(const std::shared_ptr<IcolTaskStatuses>& value) override;
    std::shared_ptr<TableSetItem> ActiveTableSet() override;
    void setActiveTableSet(const std::shared_ptr<TableSetItem>& value) override;
    // Tables and Charts have no field of their own in this class, unlike TableSets, so there is no
    // cached pointer here to reset for them.
    std::shared_ptr<IcolTables> Tables() override;
    void setTables(const std::shared_ptr<IcolTables>& value) override;
    std::shared_ptr<IcolCharts> Charts() override;
    void setCharts(const std::shared_ptr<IcolCharts>& value) override;
    std::shared_ptr<IcolPlanSettings> PlanSettings() override;
    void setPlanSettings(const std::shared_ptr<IcolPlanSettings>& value) override;
    std::shared_ptr<IcolOtherSettings> OtherSettings() override;
    void setOtherSettings(const std::shared_ptr<IcolOtherSettings>& value) override;
    std::shared_ptr<IcolBlobs> Blobs() override;
    void setBlobs(const std::shared_ptr<IcolBlobs>& value) override;
    // Hides QObject::setParent for calls made on an XMLData. It records the plan without taking
    // ownership and leaves the QObject parent, and so the object's deletion, untouched; use
    // QObject::setParent explicitly for that.
    void setParent(PlanData* value) override { m_plan = value; }
    PlanData* Parent() const override { return m_plan; }
    QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 0) override;
    // Failure is reported through the returned status, so callers have to check it.
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    // Appendix, CoverPage, MiscPlanElements, LegalPage and TableOfContents share one collection
    // type, so the compiler will not notice if one is assigned in place of another. The same holds
    // for OrgCharts and StrategyPyramids.
    std::shared_ptr<IcolOtherPlanElements> Appendix() override;
    void setAppendix(const std::shared_ptr<IcolOtherPlanElements>& value) override;
    std::shared_ptr<IcolOtherPlanElements> CoverPage() override;
    void setCoverPage(const std::shared_ptr<IcolOtherPlanElements>& value) override;
    std::shared_ptr<IcolTreeCharts> OrgCharts() override;
    void setOrgCharts(const std::shared_ptr<IcolTreeCharts>& value) override;
    std::shared_ptr<IcolTreeCharts> StrategyPyramids() override;
    void setStrategyPyramids(const std::shared_ptr<IcolTreeCharts>& value) override;
    std::shared_ptr<IcolOtherPlanElements> MiscPlanElements() override;
    void setMiscPlanElements(const std::shared_ptr<IcolOtherPlanElements>& value) override;
    std::shared_ptr<IcolOtherPlanElements> LegalPage() override;
    void setLegalPage(const std::shared_ptr<IcolOtherPlanElements>& value) override;
    std::shared_ptr<IcolOtherPlanElements> TableOfContents() override;
    void setTableOfContents(const std::shared_ptr<IcolOtherPlanElements>& value) override;
    std::shared_ptr<IParentChild> ParentChild() override;
    void setParentChild(const std::shared_ptr<IParentChild>& value) override;
    bool IsDirty() const override { return m_isDirty; }
    // Sets the flag and nothing more: no signal is emitted and the plan is not told.
    void setIsDirty(bool value) override { m_isDirty = value; }
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) override;
    std::shared_ptr<IAppData> AppData() override;
    void setAppData(const std::shared_ptr<IAppData>& value) override;
    QString GetUniqueTitle(NodeTypeEnum NodeType, const QString& ProposedTitle, const QString& ID = QString()) override;
    QString GetDefaultTitle(const QVariant& Key) override;

    // IData2
    std::shared_ptr<IParentChildCollection> ParentChildCollection() override;
    void setParentChildCollection(const std::shared_ptr<IParentChildCollection>& value) override;

    // IPlanProgressBar
    void ProgressBarChange(qint16 PercentComplete, qint32 IncrementNumber, const QString& Description) override;

    /** Raised by the template data before it changes an item; listeners may change `NewValue` or cancel. */
    void RaiseBeforePropertyUpdate(const QString& Property,
                                   const QString& ID,
                                   bool IsCustomContent,
                                   const QVariant& OldValue,
                                   QVariant& NewValue,
                                   bool& Cancel);
    void SetInitNewObjectItems(bool Value);
    bool GetInitNewObjectItems() const { return m_initNewObjectItems; }
    /** The root element of the plan document. */
    platform::xml::XmlNode documentElement() const { return m_root; }
    /** The private folder of this plan's picture files; closed (and removed) with the store. */
    std::shared_ptr<PlanPictureFolder> pictureFolder();

signals:
    // Differs from the ProgressBarChange method only in the case of its first letter, and carries
    // no increment number.
    void progressBarChange(qint16 PercentComplete, const QString& Description);
    // NewValue and Cancel are references through which listeners answer, so connections must be
    // direct; a queued slot would run too late to answer. Listeners share the same variables in
    // connection order: if the first changes 5 to 7, the second sees 7 and may overwrite it, and
    // may also reset Cancel.
    void beforePropertyUpdate(const QString& Property,
                              const QString& ID,
                              bool IsCustomContent,
                              const QVariant& OldValue,
                              QVariant& NewValue,
                              bool& Cancel);
    void beforePlanSettingChange(const QString& Name, QVariant& NewValue, bool& Cancel);
    // The value is const and there is no Cancel, so a listener can react but not veto; that
    // belongs in beforePlanSettingChange.
    void afterPlanSettingChange(const QString& Name, const QVariant& Value);

private:
    NodeTypeEnum FindNodeType(const QVariant& Key);
    std::shared_ptr<QObject> itemOfType(NodeTypeEnum NodeType, const QVariant& Key);
    // Returns the same status type as Deserialize, so the result for one section can be passed up
    // unchanged.
    DeserXMLStatus deserializeSection(const platform::xml::XmlNode& element);
    void startProgress(qint32 total);

    // Borrowed, never owned: the plan must outlive every use of this pointer.
    PlanData* m_plan = nullptr;
    // Declared ahead of the collections that work on it. Members are destroyed in reverse order,
    // so the root is still there while the collection fields are released; keep this order.
    platform::xml::XmlNode m_root;
    std::shared_ptr<IcolTopics> m_topics;
    std::shared_ptr<IcolTableSets> m_tableSets;
    // Shared ownership keeps this table set alive even if its collection drops it, so the field
    // has to be updated when the active set is removed.
    std::shared_ptr<TableSetItem> m_activeTableSet;
    std::shared_ptr<IcolTreeCharts> m_orgCharts;
    std::shared_ptr<IcolTreeCharts> m_strategyPyramids;
    std::shared_ptr<IcolReminders> m_reminders;
    std::shared_ptr<IcolBlobs> m_blobs;
    std::shared_ptr<IcolPlanSettings> m_planSettings;
    // A plain pointer keeps nothing alive, so it is valid only as long as something else holds the
    // object. It starts null.
    XMLPlanSettingWXN6* m_xmlPlanSettings = nullptr;
    std::shared_ptr<IcolOtherPlanElements> m_legalPage;
    std::shared_ptr<IcolOtherPlanElements> m_appendix;
    std::shared_ptr<IcolOtherPlanElements> m_tableOfContents;
    std::shared_ptr<IcolOtherPlanElements> m_coverPage;
    std::shared_ptr<IcolOtherPlanElements> m_miscPlanElements;
    std::shared_ptr<IParentChild> m_parentChild;
    std::shared_ptr<IParentChildCollection> m_parentChildCollection;
    std::shared_ptr<IcolOtherSettings> m_otherSettings;
    std::shared_ptr<IcolTaskStatuses> m_taskStatuses;
    std::shared_ptr<IAppData> m_appData;
    // A caller that keeps the pointer from pictureFolder() keeps the folder object alive after
    // this field is released.
    std::shared_ptr<PlanPictureFolder> m_pictureFolder;
    bool m_initNewObjectItems = false;
    bool m_isDirty = false;
    // Both switches start on, so a caller wanting titles or modification times left alone has to
    // turn them off explicitly.
    bool m_usePreventDuplicateTitles = true;
    bool m_useAutoLastModified = true;
    qint32 m_runningCount = 0;
    // Zero until a total is set, so it cannot be used as a divisor before then.
    qint32 m_progressTotal = 0;
};

} // namespace WXN8_PlanData
