/*
 * Gives access to a plan held as an XML tree through one collection per section. Section getters
 * that own their collection build it on first use and bind it to the shared root element, so Init
 * must run before them; tables and charts come from the active table set instead. The typed calls
 * such as Add, Item, Save and Remove pick a collection by node type and pass the work on.
 * Serialize and Deserialize go through the sections in turn, report progress, and log and skip a
 * section that raises a COM error.
 */
#include "WXN8_PlanData/store/XMLData.h"

#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TableSetItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/relationships/XMLParentChild.h"
#include "WXN8_PlanData/relationships/XMLParentChildCollection.h"
#include "WXN8_PlanData/store/XMLAppData.h"
#include "WXN8_PlanData/store/XMLBlobs.h"
#include "WXN8_PlanData/store/XMLOtherPlanElements.h"
#include "WXN8_PlanData/store/XMLOtherSettings.h"
#include "WXN8_PlanData/store/XMLPlanSettingWXN6.h"
#include "WXN8_PlanData/store/XMLReminders.h"
#include "WXN8_PlanData/store/XMLStatuses.h"
#include "WXN8_PlanData/store/XMLTableSets.h"
#include "WXN8_PlanData/store/XMLTopics.h"
#include "WXN8_PlanData/store/XMLTreecharts.h"

#include "platform/com/Clock.h"
#include "platform/com/ComError.h"
#include "platform/com/Date.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/com/VariantOps.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>

#include <cmath>

#include <dlfcn.h>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

/** Folder of the file this library was loaded from. */
QString libraryFolder()
{
    // dladdr finds the loaded module that contains a given address, so the address of this very
    // function leads to the library's own file, not to the program that loaded it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

/** Copies a document template shipped next to the library into a folder; errors end the copy silently. */
QString copyTemplateToFolder(const QString& folder, const QString& templateName)
{
    // A name from the caller never leaves its folder.
    static const QRegularExpression safeName(u"^[A-Za-z0-9_][A-Za-z0-9_ .-]*$"_s);
    // The pattern allows no slash and no leading dot, so "../x.dot" fails it. Two dots further in,
    // as in "a..b.dot", do match the pattern and are refused by the second test.
    if (!safeName.match(templateName).hasMatch() || templateName.contains(u".."_s))
        return templateName;
    const QString source = libraryFolder() + QLatin1Char('/') + templateName;
    const QString target = QDir(folder).filePath(templateName);
    // The name is returned whether or not a copy was made, so a caller that must know has to look
    // for the file. The target folder is not created here.
    if (!QFileInfo::exists(source) || !QDir(folder).exists())
        return templateName;
    // QFile::copy does not overwrite, so an older copy has to go first. If it cannot be removed,
    // it stays in use.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return templateName;
    QFile::copy(source, target);
    return templateName;
}

QString userTemplatesFolder()
{
    // The folder is just named, not created; copyTemplateToFolder copies nothing while it does not
    // exist.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Templates"_s;
}

// Brings the array forms that Execute may receive into one list type. Anything else, a lone string
// included, raises TypeMismatch instead of being wrapped into a list of one.
QVariantList argumentList(const QVariant& Args)
{
    if (Args.metaType() == QMetaType::fromType<QVariantList>())
        return Args.toList();
    if (Args.metaType() == QMetaType::fromType<QStringList>()) {
        QVariantList list;
        for (const QString& text : Args.toStringList())
            list.append(text);
        return list;
    }
    if (Args.metaType() == QMetaType::fromType<com::VariantArray>()) {
        const auto array = Args.value<com::VariantArray>();
        QVariantList list;
        // Runs over the array's own bounds because the lower one need not be 0: elements 1 and 2
        // of an array bounded 1 to 2 land at list positions 0 and 1.
        for (qint32 i = array.lbound(); i <= array.ubound(); ++i)
            list.append(array.at(&i, 1));
        return list;
    }
    com::raise(com::ComError::TypeMismatch);
}

qint32 planTypeOf(PlanData* plan)
{
    // Without a plan the type is 0, which Serialize treats like the types below 100.
    return plan ? plan->PlanType() : 0;
}

} // namespace

XMLData::XMLData(QObject* parent) : QObject(parent) {}

XMLData::~XMLData()
{
    // The plan is not owned here, so the pointer is just dropped. The folder is closed explicitly
    // because blobs and items can share it, and their references might otherwise keep it open
    // after the store is gone.
    m_plan = nullptr;
    if (m_pictureFolder)
        m_pictureFolder->close();
}

std::shared_ptr<PlanPictureFolder> XMLData::pictureFolder()
{
    // Made on first request and then shared, so callers of this store work on the same folder.
    if (!m_pictureFolder)
        m_pictureFolder = std::make_shared<PlanPictureFolder>();
    return m_pictureFolder;
}

void XMLData::Init(PlanData* oPlanData, const XmlNode& oXMLDocumentElement)
{
    // Collections that already exist are not bound again: they keep the root and plan type of
    // their own Init. Call this before the first getter.
    m_plan = oPlanData;
    m_root = oXMLDocumentElement;
}

std::shared_ptr<IData> XMLData::Myself()
{
    // Gives null, and the setter ignores its value, so the store holds no shared pointer to
    // itself.
    return nullptr;
}

void XMLData::setMyself(const std::shared_ptr<IData>& /*value*/) {}

std::shared_ptr<QObject> XMLData::Add(NodeTypeEnum NodeType,
                                      const QVariant& Key,
                                      const QVariant& ParentKey,
                                      const QVariant& Order,
                                      bool RemoveRelationships)
{
    // The plan counts as changed from here on, even when the type has no collection below or the
    // collection raises.
    m_isDirty = true;
    switch (NodeType) {
    case nodeTOC:
        return TableOfContents()->Add(Key, ParentKey, Order, RemoveRelationships);
    case nodeAppendix:
        return Appendix()->Add(Key, ParentKey, Order, RemoveRelationships);
    case nodeLegalPage:
        return LegalPage()->Add(Key, ParentKey, Order, RemoveRelationships);
    case nodeCoverPage:
        return CoverPage()->Add(Key, ParentKey, Order, RemoveRelationships);
    case nodeChart:
        return Charts()->Add(Key, ParentKey, Order, RemoveRelationships);
    case nodeTopic:
        return Topics()->Add(Key, ParentKey, Order, RemoveRelationships);
    case nodeTable:
        return Tables()->Add(Key, ParentKey, Order, RemoveRelationships);
    case nodeOrgChart:
        return OrgCharts()->Add(Key, ParentKey, Order, RemoveRelationships);
    case nodeStrategyPyramid:
        return StrategyPyramids()->Add(Key, ParentKey, Order, RemoveRelationships);
    case nodeOther:
        return MiscPlanElements()->Add(Key, ParentKey, Order, RemoveRelationships);
    // Types without a case, nodePlansetting among them, cannot be added this way and give null.
    default:
        return nullptr;
    }
}

void XMLData::Remove(const QVariant& Key, NodeTypeEnum NodeType)
{
    m_isDirty = true;
    // Here nodePlansetting means that the caller does not know the type. If FindNodeType finds
    // nothing either, the value stays nodePlansetting and the switch removes nothing, so plan
    // settings are not removed through this call.
    if (NodeType == nodePlansetting)
        NodeType = FindNodeType(Key);
    switch (NodeType) {
    case nodeTOC:
        TableOfContents()->Remove(Key);
        break;
    case nodeAppendix:
        Appendix()->Remove(Key);
        break;
    case nodeLegalPage:
        LegalPage()->Remove(Key);
        break;
    case nodeCoverPage:
        CoverPage()->Remove(Key);
        break;
    case nodeChart:
        Charts()->Remove(Key);
        break;
    case nodeTopic:
        Topics()->Remove(Key);
        break;
    case nodeTable:
        Tables()->Remove(Key);
        break;
    case nodeOrgChart:
        OrgCharts()->Remove(Key);
        break;
    case nodeStrategyPyramid:
        StrategyPyramids()->Remove(Key);
        break;
    case nodeOther:
        MiscPlanElements()->Remove(Key);
        break;
    default:
        break;
    }
}

void XMLData::RemoveAllData()
{
    const QString description = u"remove all data"_s;
    // The steps run in this order and their errors are not caught here. Tables and Charts raise
    // when no table set is active, which would end the run before blobs, reminders and statuses
    // are cleared, so a table set has to be active first.
    const std::function<void()> steps[] = {
        [this] { PlanSettings()->RemoveAllData(); },
        [this] { ParentChild()->RemoveAllRelationships(); },
        [this] { OtherSettings()->RemoveAllData(prefAll); },
        [this] { Topics()->RemoveAllData(); },
        [this] { Tables()->RemoveAllData(); },
        [this] { Charts()->RemoveAllData(); },
        [this] { Blobs()->RemoveAllData(); },
        [this] { Reminders()->RemoveAllData(); },
        [this] { TaskStatuses()->RemoveAllData(); },
    };
    const int total = int(std::size(steps));
    for (int step = 1; step <= total; ++step) {
        steps[step - 1]();
        // Integer division over nine steps gives 11, 22, 33 and so on up to 88, and the last step
        // reports 100.
        emit progressBarChange(step == total ? 100 : qint16(step * 100 / total), description);
    }
    // The closing -1 with no text follows the last step, as it does at the end of Serialize and
    // Deserialize.
    emit progressBarChange(-1, QString());
}

// Finds the collection from the item's class, and from its TypeID where several collections share
// a class. An item that matches none is left alone, and a COM error is logged, so the caller sees
// the same empty result whether the item was saved or not.
QVariant XMLData::Save(std::shared_ptr<QObject>& Item)
{
    m_isDirty = true;
    if (!Item)
        return QVariant();
    try {
        // Reads the property by name and only when called, so items whose class already decides
        // the collection are not asked for it.
        auto typeId = [&Item] { return com::CInt(com::Dispatch::get(Item.get(), u"TypeID"_s)); };
        if (auto topic = std::dynamic_pointer_cast<TopicItem>(Item)) {
            Topics()->Save(topic);
            Item = topic;
        } else if (auto table = std::dynamic_pointer_cast<TableItem>(Item)) {
            Tables()->Save(table);
            Item = table;
        } else if (auto chart = std::dynamic_pointer_cast<ChartItem>(Item)) {
            Charts()->Save(chart);
            // Save takes the pointer by reference, so whatever it leaves there goes back to the
            // caller through Item. The other branches do the same.
            Item = chart;
        } else if (auto treechart = std::dynamic_pointer_cast<TreechartItem>(Item)) {
            // Organization charts and strategy pyramids share TreechartItem, so the class alone
            // does not decide. Another TypeID returns without saving.
            std::shared_ptr<IcolTreeCharts> target;
            switch (typeId()) {
            case nodeOrgChart:
                target = OrgCharts();
                break;
            case nodeStrategyPyramid:
                target = StrategyPyramids();
                break;
            default:
                return QVariant();
            }
            target->Save(treechart);
            Item = treechart;
        } else if (auto page = std::dynamic_pointer_cast<PlanStringItem>(Item)) {
            // Five page collections share PlanStringItem, and TypeID picks among them.
            std::shared_ptr<IcolOtherPlanElements> target;
            switch (typeId()) {
            case nodeAppendix:
                target = Appendix();
                break;
            case nodeCoverPage:
                target = CoverPage();
                break;
            case nodeLegalPage:
                target = LegalPage();
                break;
            case nodeTOC:
                target = TableOfContents();
                break;
            case nodeOther:
                target = MiscPlanElements();
                break;
            default:
                return QVariant();
            }
            target->Save(page);
            Item = page;
        } else if (auto setting = std::dynamic_pointer_cast<ValueItem>(Item)) {
            PlanSettings()->Save(setting);
            Item = setting;
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLData::Save"_s);
        // A failing collection leaves the item unsaved.
    }
    return QVariant();
}

// Lets COM errors through; Item wraps this call and turns them into null.
std::shared_ptr<QObject> XMLData::itemOfType(NodeTypeEnum NodeType, const QVariant& Key)
{
    switch (NodeType) {
    case nodeTOC:
        return TableOfContents()->Item(Key);
    case nodeAppendix:
        return Appendix()->Item(Key);
    case nodeLegalPage:
        return LegalPage()->Item(Key);
    case nodeCoverPage:
        return CoverPage()->Item(Key);
    case nodeChart:
        return Charts()->Item(Key);
    case nodeTopic:
        return Topics()->Item(Key);
    case nodeTable:
        return Tables()->Item(Key);
    case nodeOrgChart:
        return OrgCharts()->Item(Key);
    case nodeStrategyPyramid:
        return StrategyPyramids()->Item(Key);
    case nodeOther:
        return MiscPlanElements()->Item(Key);
    case nodePlansetting:
        // Settings are looked up by the text of the key. Item gets here only after FindNodeType
        // found no other type for it.
        return PlanSettings()->Item(Key.toString());
    default:
        return nullptr;
    }
}

std::shared_ptr<QObject> XMLData::Item(const QVariant& Key, NodeTypeEnum NodeType)
{
    try {
        // As in Remove, nodePlansetting asks for a search. A key recorded as a topic is looked up
        // in the topics, and a key found nowhere is tried as the name of a setting.
        if (NodeType == nodePlansetting)
            NodeType = FindNodeType(Key);
        return itemOfType(NodeType, Key);
    } catch (const com::ComError& error) {
        // A failed lookup looks the same to the caller as a missing item; the log holds the
        // difference.
        logIgnoredError(error, u"XMLData::Item"_s);
        return nullptr;
    }
}

NodeTypeEnum XMLData::FindNodeType(const QVariant& Key)
{
    // The relationship record answers first, without loading an item. nodePlansetting from it
    // means that no type is recorded, and the collections are then tried one after another.
    const NodeTypeEnum recorded = ParentChild()->GetNodeType(Key);
    if (recorded != nodePlansetting)
        return recorded;
    // The order decides when two collections know the same key: a topic wins over a table, and a
    // table over a chart.
    if (Topics()->Item(Key))
        return nodeTopic;
    // Getting the tables or charts raises when no table set is active. That error goes through to
    // the caller: Item logs it, while Remove passes it on.
    if (Tables()->Item(Key))
        return nodeTable;
    // This is a real lookup with its side effects: XMLCharts makes the result its current item, so
    // a chart handed out earlier stops reaching its collection.
    if (Charts()->Item(Key))
        return nodeChart;
    if (OrgCharts()->Item(Key))
        return nodeOrgChart;
    if (StrategyPyramids()->Item(Key))
        return nodeStrategyPyramid;
    if (CoverPage()->Item(Key))
        return nodeCoverPage;
    if (LegalPage()->Item(Key))
        return nodeLegalPage;
    if (TableOfContents()->Item(Key))
        return nodeTOC;
    // No match gives nodePlansetting again, the same value that callers use for an unknown type.
    return nodePlansetting;
}

std::shared_ptr<IcolTopics> XMLData::Topics()
{
    if (!m_topics) {
        auto topics = std::make_shared<XMLTopics>();
        // The member is set before Init runs, so code that asks the store for its topics during
        // Init gets this object and does not build a second one. It also means that the object
        // stays in place if Init raises. The other getters built this way follow the same order.
        m_topics = topics;
        topics->Init(this, m_root, planTypeOf(m_plan));
    }
    return m_topics;
}

void XMLData::setTopics(const std::shared_ptr<IcolTopics>& value)
{
    // Setting null drops the collection, and the next read builds a new one over the current root.
    m_topics = value;
}

std::shared_ptr<IcolCollaborate> XMLData::Collaborate()
{
    // The store offers no collaboration collection: reads give null and the setter drops its
    // value.
    return nullptr;
}

void XMLData::setCollaborate(const std::shared_ptr<IcolCollaborate>& /*value*/) {}

std::shared_ptr<IcolTableSets> XMLData::TableSets()
{
    if (!m_tableSets) {
        auto tableSets = std::make_shared<XMLTableSets>();
        m_tableSets = tableSets;
        tableSets->Init(this, m_root, planTypeOf(m_plan));
    }
    return m_tableSets;
}

void XMLData::setTableSets(const std::shared_ptr<IcolTableSets>& value)
{
    m_tableSets = value;
}

std::shared_ptr<IcolReminders> XMLData::Reminders()
{
    if (!m_reminders) {
        auto reminders = std::make_shared<XMLReminders>();
        m_reminders = reminders;
        reminders->Init(this, m_root, planTypeOf(m_plan));
    }
    return m_reminders;
}

void XMLData::setReminders(const std::shared_ptr<IcolReminders>& value)
{
    m_reminders = value;
}

std::shared_ptr<IcolTaskStatuses> XMLData::TaskStatuses()
{
    if (!m_taskStatuses) {
        auto statuses = std::make_shared<XMLStatuses>();
        m_taskStatuses = statuses;
        statuses->Init(this, m_root, planTypeOf(m_plan));
    }
    return m_taskStatuses;
}

void XMLData::setTaskStatuses(const std::shared_ptr<IcolTaskStatuses>& value)
{
    m_taskStatuses = value;
}

std::shared_ptr<TableSetItem> XMLData::ActiveTableSet()
{
    // Makes an empty table set when none is active. It is not bound to the plan's root here, so a
    // caller that wants the plan's own tables has to set the active one first.
    if (!m_activeTableSet)
        m_activeTableSet = std::make_shared<TableSetItem>();
    return m_activeTableSet;
}

void XMLData::setActiveTableSet(const std::shared_ptr<TableSetItem>& value)
{
    m_activeTableSet = value;
}

std::shared_ptr<IcolTables> XMLData::Tables()
{
    // Raises instead of making a table set as ActiveTableSet does. Serialize and Deserialize catch
    // this error and pass over the tables.
    if (!m_activeTableSet)
        com::raise(com::ComError::ObjectVariableNotSet);
    return m_activeTableSet->Tables();
}

void XMLData::setTables(const std::shared_ptr<IcolTables>& value)
{
    // Without an active table set the value is dropped silently, unlike the getter, which raises.
    // setCharts does the same.
    if (m_activeTableSet)
        m_activeTableSet->setTables(value);
}

std::shared_ptr<IcolCharts> XMLData::Charts()
{
    if (!m_activeTableSet)
        com::raise(com::ComError::ObjectVariableNotSet);
    return m_activeTableSet->Charts();
}

void XMLData::setCharts(const std::shared_ptr<IcolCharts>& value)
{
    if (m_activeTableSet)
        m_activeTableSet->setCharts(value);
}

std::shared_ptr<IcolPlanSettings> XMLData::PlanSettings()
{
    if (!m_planSettings) {
        auto settings = std::make_shared<XMLPlanSettingWXN6>();
        m_planSettings = settings;
        // A second, non-owning pointer to the concrete class, kept because setPlanSettings needs
        // its Execute. It must be cleared whenever m_planSettings stops holding this object.
        m_xmlPlanSettings = settings.get();
        settings->Init(this, m_root, planTypeOf(m_plan));
    }
    return m_planSettings;
}

void XMLData::setPlanSettings(const std::shared_ptr<IcolPlanSettings>& value)
{
    // Setting null disposes of the store's own settings first, while m_planSettings below still
    // keeps them alive. Setting a different object just forgets the raw pointer without disposing,
    // and setting the same object again keeps it.
    if (!value && m_xmlPlanSettings) {
        m_xmlPlanSettings->Execute(u"dispose"_s);
        m_xmlPlanSettings = nullptr;
    } else if (value != m_planSettings) {
        m_xmlPlanSettings = nullptr;
    }
    m_planSettings = value;
}

std::shared_ptr<IcolOtherSettings> XMLData::OtherSettings()
{
    if (!m_otherSettings) {
        auto settings = std::make_shared<XMLOtherSettings>();
        m_otherSettings = settings;
        settings->Init(this, m_root, planTypeOf(m_plan));
    }
    return m_otherSettings;
}

void XMLData::setOtherSettings(const std::shared_ptr<IcolOtherSettings>& value)
{
    m_otherSettings = value;
}

std::shared_ptr<IcolBlobs> XMLData::Blobs()
{
    if (!m_blobs) {
        auto blobs = std::make_shared<XMLBlobs>();
        m_blobs = blobs;
        blobs->Init(this, m_root, planTypeOf(m_plan), QString());
    }
    return m_blobs;
}

void XMLData::setBlobs(const std::shared_ptr<IcolBlobs>& value)
{
    m_blobs = value;
}

std::shared_ptr<IcolOtherPlanElements> XMLData::Appendix()
{
    if (!m_appendix) {
        auto pages = std::make_shared<XMLOtherPlanElements>();
        m_appendix = pages;
        // The page sections share one class; node type, section name and item name are what tell
        // one from another. Two sections with the same name would work on the same element.
        pages->Init(this, m_root, planTypeOf(m_plan), nodeAppendix, u"appendix"_s, u"planstringitem"_s);
    }
    return m_appendix;
}

void XMLData::setAppendix(const std::shared_ptr<IcolOtherPlanElements>& value)
{
    m_appendix = value;
}

std::shared_ptr<IcolOtherPlanElements> XMLData::CoverPage()
{
    if (!m_coverPage) {
        auto pages = std::make_shared<XMLOtherPlanElements>();
        m_coverPage = pages;
        pages->Init(this, m_root, planTypeOf(m_plan), nodeCoverPage, u"coverpage"_s, u"planstringitem"_s);
    }
    return m_coverPage;
}

void XMLData::setCoverPage(const std::shared_ptr<IcolOtherPlanElements>& value)
{
    m_coverPage = value;
}

std::shared_ptr<IcolTreeCharts> XMLData::OrgCharts()
{
    if (!m_orgCharts) {
        auto charts = std::make_shared<XMLTreecharts>();
        m_orgCharts = charts;
        // Organization charts and strategy pyramids both store `treechartitem` elements and differ
        // in the section around them. That is why a lone item needs isStrategyPyramid when it is
        // read back.
        charts->Init(this, m_root, planTypeOf(m_plan), nodeOrgChart, u"organizationalcharts"_s, u"treechartitem"_s);
    }
    return m_orgCharts;
}

void XMLData::setOrgCharts(const std::shared_ptr<IcolTreeCharts>& value)
{
    m_orgCharts = value;
}

std::shared_ptr<IcolTreeCharts> XMLData::StrategyPyramids()
{
    if (!m_strategyPyramids) {
        auto charts = std::make_shared<XMLTreecharts>();
        m_strategyPyramids = charts;
        charts->Init(this, m_root, planTypeOf(m_plan), nodeStrategyPyramid, u"strategypyramids"_s, u"treechartitem"_s);
    }
    return m_strategyPyramids;
}

void XMLData::setStrategyPyramids(const std::shared_ptr<IcolTreeCharts>& value)
{
    m_strategyPyramids = value;
}

std::shared_ptr<IcolOtherPlanElements> XMLData::MiscPlanElements()
{
    if (!m_miscPlanElements) {
        auto pages = std::make_shared<XMLOtherPlanElements>();
        m_miscPlanElements = pages;
        // The section in the plan is `otherelements`, while Serialize passes `miscplanelements` as
        // the tag. deserializeSection accepts both names.
        pages->Init(this, m_root, planTypeOf(m_plan), nodeOther, u"otherelements"_s, u"planstringitem"_s);
    }
    return m_miscPlanElements;
}

void XMLData::setMiscPlanElements(const std::shared_ptr<IcolOtherPlanElements>& value)
{
    m_miscPlanElements = value;
}

std::shared_ptr<IcolOtherPlanElements> XMLData::LegalPage()
{
    if (!m_legalPage) {
        auto pages = std::make_shared<XMLOtherPlanElements>();
        m_legalPage = pages;
        pages->Init(this, m_root, planTypeOf(m_plan), nodeLegalPage, u"legalpage"_s, u"planstringitem"_s);
    }
    return m_legalPage;
}

void XMLData::setLegalPage(const std::shared_ptr<IcolOtherPlanElements>& value)
{
    m_legalPage = value;
}

std::shared_ptr<IcolOtherPlanElements> XMLData::TableOfContents()
{
    if (!m_tableOfContents) {
        auto pages = std::make_shared<XMLOtherPlanElements>();
        m_tableOfContents = pages;
        pages->Init(this, m_root, planTypeOf(m_plan), nodeTOC, u"tableofcontents"_s, u"planstringitem"_s);
    }
    return m_tableOfContents;
}

void XMLData::setTableOfContents(const std::shared_ptr<IcolOtherPlanElements>& value)
{
    m_tableOfContents = value;
}

std::shared_ptr<IParentChild> XMLData::ParentChild()
{
    if (!m_parentChild) {
        auto group = std::make_shared<XMLParentChild>();
        m_parentChild = group;
        group->Init(this, m_root, planTypeOf(m_plan));
    }
    return m_parentChild;
}

void XMLData::setParentChild(const std::shared_ptr<IParentChild>& value)
{
    m_parentChild = value;
}

std::shared_ptr<IParentChildCollection> XMLData::ParentChildCollection()
{
    if (!m_parentChildCollection) {
        auto groups = std::make_shared<XMLParentChildCollection>();
        m_parentChildCollection = groups;
        groups->Init(this, m_root, planTypeOf(m_plan));
    }
    return m_parentChildCollection;
}

void XMLData::setParentChildCollection(const std::shared_ptr<IParentChildCollection>& value)
{
    m_parentChildCollection = value;
}

std::shared_ptr<IAppData> XMLData::AppData()
{
    try {
        if (!m_appData) {
            auto appData = std::make_shared<XMLAppData>();
            m_appData = appData;
            appData->Init(this);
            XmlNode element = m_root.selectSingleNode(u"./appdata"_s);
            if (element.isNull()) {
                // The new element is made in a document of its own and then appended. It is
                // selected again from the root afterwards, so that appData is bound to the node
                // inside the plan's tree.
                XmlDocument fresh;
                fresh.loadXML(u"<appdata/>"_s);
                m_root.appendChild(fresh.documentElement());
                element = m_root.selectSingleNode(u"./appdata"_s);
            }
            appData->setXMLObject(element);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLData::AppData"_s);
        // The object made so far stays and is handed out by later reads.
        return nullptr;
    }
    return m_appData;
}

void XMLData::setAppData(const std::shared_ptr<IAppData>& value)
{
    // Only null disposes of the held data, and it must do so before the pointer is replaced. A new
    // object takes the place of the old one without that step.
    if (!value) {
        if (auto held = std::dynamic_pointer_cast<XMLAppData>(m_appData))
            held->Execute(u"dispose"_s);
    }
    m_appData = value;
}

// Runs a command by name. Names are compared exactly, including case, and an unknown one gives an
// empty variant without an error.
QVariant XMLData::Execute(const QString& Action, const QVariant& Args)
{
    if (Action == u"InitNewObjectItems"_s) {
        SetInitNewObjectItems(com::CBool(Args));
        return QVariant();
    }
    // The result is the template's file name, not its path, and it comes back even if the copy
    // could not be made.
    if (Action == u"app.path"_s)
        return copyTemplateToFolder(userTemplatesFolder(), u"WXN8_Plan.dot"_s);
    if (Action == u"inittemplatefile"_s || Action == u"inittemplatefilexml"_s) {
        // The first argument is the target folder and the optional second one replaces the default
        // name. For "inittemplatefilexml", a list with just a folder copies WXN8_PlanXML.dot, and
        // a list with a folder and "My.dot" copies My.dot.
        const QVariantList args = argumentList(Args);
        const QString folder = args.isEmpty() ? QString() : args.at(0).toString();
        QString name = Action == u"inittemplatefile"_s ? u"WXN8_Plan.dot"_s : u"WXN8_PlanXML.dot"_s;
        if (args.size() > 1)
            name = args.at(1).toString();
        return copyTemplateToFolder(folder, name);
    }
    if (Action == u"getdocumentelement"_s)
        return QVariant::fromValue(m_root);
    // The path is built from the library's folder; whether the file exists is not checked here.
    if (Action == u"getschemapath"_s)
        return QString(libraryFolder() + u"/WXNWordDoc.xsd"_s);
    return QVariant();
}

QString XMLData::GetUniqueTitle(NodeTypeEnum NodeType, const QString& ProposedTitle, const QString& ID)
{
    // The substitute is chosen before the collections are asked, so "Untitled" is itself made
    // unique where a collection checks titles.
    const QString proposed = ProposedTitle.isEmpty() ? u"Untitled"_s : ProposedTitle;
    switch (NodeType) {
    case nodeTOC:
        return TableOfContents()->GetUniqueTitle(proposed, ID);
    case nodeAppendix:
        return Appendix()->GetUniqueTitle(proposed, ID);
    case nodeLegalPage:
        return LegalPage()->GetUniqueTitle(proposed, ID);
    case nodeCoverPage:
        return CoverPage()->GetUniqueTitle(proposed, ID);
    // Charts keep titles unique within the chart collection, as every other typed collection does.
    case nodeChart:
        return Charts()->GetUniqueTitle(proposed, ID);
    case nodeTopic:
        return Topics()->GetUniqueTitle(proposed, ID);
    case nodeTable:
        return Tables()->GetUniqueTitle(proposed, ID);
    case nodeOrgChart:
        return OrgCharts()->GetUniqueTitle(proposed, ID);
    case nodeStrategyPyramid:
        return StrategyPyramids()->GetUniqueTitle(proposed, ID);
    // Miscellaneous elements may share titles: the proposal comes back without asking the
    // collection.
    case nodeOther:
        return proposed;
    // For other types the answer is an empty text, not the proposal.
    default:
        return QString();
    }
}

// Looks for a title rule for the key in the application data and falls back on the title of the
// item with that key. The first rule in document order whose conditions all hold wins.
QString XMLData::GetDefaultTitle(const QVariant& Key)
{
    try {
        const std::shared_ptr<IAppData> appData = AppData();
        if (!appData)
            return QString();
        XmlNode rules = appData->XMLObject();
        if (rules.isNull())
            return QString();
        // The key goes in as an XPath variable and not as part of the expression, so quotes in it
        // cannot break the query.
        const QVariantMap variables{{u"key"_s, Key.toString()}};
        for (const XmlNode& item : rules.selectNodes(u"//item[@key = $key]"_s, variables)) {
            bool accepted = true;
            // Climbs through the directly enclosing `condition` elements and stops at the first
            // ancestor of another name. All of them must hold: an item inside a condition A =
            // true, itself inside B = false, needs A on and B off. An item with no condition
            // around it is accepted at once.
            for (XmlNode ancestor = item.parentNode(); !ancestor.isNull() && ancestor.baseName() == u"condition"_s;
                 ancestor = ancestor.parentNode()) {
                const std::shared_ptr<ValueItem> setting = PlanSettings()->Item(ancestor.attribute(u"setting"_s));
                // A condition on an unknown setting ends the whole search with an empty title; it
                // does not just rule out this item.
                if (!setting)
                    com::raise(com::ComError::ObjectVariableNotSet);
                const bool wanted = Helper::TextToBool(ancestor.attribute(u"value"_s));
                if (!com::isTrue(com::equal(setting->Value(), wanted))) {
                    accepted = false;
                    break;
                }
            }
            if (accepted)
                return item.attribute(u"value"_s);
        }
        const std::shared_ptr<QObject> current = Item(Key);
        if (!current)
            return QString();
        // The title is read by property name because the item may belong to any of several classes
        // with no common type here.
        return com::CStr(com::Dispatch::get(current.get(), u"Title"_s));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLData::GetDefaultTitle"_s);
        return QString();
    }
}

void XMLData::ProgressBarChange(qint16 PercentComplete, qint32 IncrementNumber, const QString& Description)
{
    // Outside a counted run the given percentage is passed on as it is. During one it is ignored,
    // and the share is worked out from the running count.
    if (m_progressTotal <= 0) {
        emit progressBarChange(PercentComplete, Description);
        return;
    }
    // Tested before the addition because signed overflow is undefined in C++. With a count of
    // 2147483647, an increment of 1 raises, since the count is above the maximum minus 1.
    if ((IncrementNumber > 0 && m_runningCount > std::numeric_limits<qint32>::max() - IncrementNumber) ||
        (IncrementNumber < 0 && m_runningCount < std::numeric_limits<qint32>::min() - IncrementNumber))
        com::raise(com::ComError::Overflow);
    m_runningCount += IncrementNumber;
    // Widened to 64 bits so that multiplying by 100 cannot overflow: a count of 30000000 would
    // already pass the 32-bit limit. A count of 5 out of 20 gives 25.
    emit progressBarChange(qint16(qint64(m_runningCount) * 100 / m_progressTotal), Description);
}

// Begins a counted run. A total of 0 ends it and puts ProgressBarChange back to passing
// percentages through.
void XMLData::startProgress(qint32 total)
{
    m_runningCount = 0;
    m_progressTotal = total;
}

void XMLData::RaiseBeforePropertyUpdate(const QString& Property,
                                        const QString& ID,
                                        bool IsCustomContent,
                                        const QVariant& OldValue,
                                        QVariant& NewValue,
                                        bool& Cancel)
{
    // NewValue and Cancel are references, so a directly connected slot can change the value or
    // veto the update before the caller goes on.
    emit beforePropertyUpdate(Property, ID, IsCustomContent, OldValue, NewValue, Cancel);
}

void XMLData::SetInitNewObjectItems(bool Value)
{
    m_initNewObjectItems = Value;
    // Collections that are not built on XMLItemCollection are skipped, and so is a null pointer,
    // since dynamic_cast gives null for both.
    auto pass = [Value](auto* collection) {
        if (auto* items = dynamic_cast<XMLItemCollection*>(collection))
            items->Execute(u"UseInitNewItem"_s, QVariant(Value));
    };
    // The getter builds the topics if they do not exist yet. The two below raise without an active
    // table set; by then the flag is stored and the topics already have it.
    pass(Topics().get());
    pass(Tables().get());
    pass(Charts().get());
}

namespace {

/** The collection a getter gave; a missing one raises, so the step that needs it is skipped. */
template <typename T> T& existing(const std::shared_ptr<T>& collection)
{
    if (!collection)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The reference does not keep the collection alive. Callers use it within the same expression,
    // where the temporary shared pointer still exists.
    return *collection;
}

} // namespace

// Writes the plan as one `plandata` text. The plan type decides the version and product attributes
// and which sections appear; each section is written by its collection through `child`, in a fixed
// order. Progress is counted in items against a total worked out beforehand.
QString XMLData::Serialize(qint32 SerializeOptions, qint16 Level)
{
    const qint32 planType = planTypeOf(m_plan);
    const bool laterThan99 = planType >= 100;
    const qint32 productCode = m_plan ? m_plan->PlanProduct() : 0;
    // Used for the three newest formats in the switch below; for the older ones the plan type
    // itself implies the product. An unknown product leaves the attribute empty.
    const QString productText = productCode == wxnVZT   ? u"vzt"_s
                                : productCode == wxnRZK ? u"rzk"_s
                                : productCode == wxnKVR ? u"kvr"_s
                                                        : QString();
    QString version;
    QString product;
    switch (planType) {
    case wxnVZT4:
        version = u"4.00.xx"_s;
        product = u"vzt"_s;
        break;
    case wxnRZK4:
        version = u"4.00.xx"_s;
        product = u"rzk"_s;
        break;
    case wxnKVR4:
        version = u"4.00.xx"_s;
        product = u"kvr"_s;
        break;
    case wxnDEDE5:
        version = u"5.00.xx"_s;
        product = u"vzt"_s;
        break;
    case wxnZURI6:
        version = u"6.00.xx"_s;
        product = productText;
        break;
    case wxnVODO7:
        version = u"7.00.00"_s;
        product = productText;
        break;
    case wxnZEZA8:
        version = u"8.00.00"_s;
        product = productText;
        break;
    // Any other plan type, 0 without a plan included, leaves both attributes empty.
    default:
        break;
    }

    // Each count that cannot be read adds nothing.
    auto countOf = [](const auto& count) -> qint32 {
        try {
            return count();
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLData::Serialize"_s);
            return 0;
        }
    };
    // Blobs are counted only when their section will be written; otherwise the running count could
    // not reach the total.
    const qint32 blobCount = laterThan99 ? countOf([this] { return existing(Blobs()).Count(); }) : 0;
    // With 6 topics, 3 tables, 1 chart and 10 blobs the total is 20, so the single step for all
    // blobs further down adds 50 percent.
    startProgress(countOf([this] { return existing(Topics()).Count(); }) +
                  countOf([this] { return existing(Tables()).Count(); }) +
                  countOf([this] { return existing(Charts()).Count(); }) + blobCount);

    const qint16 inner = qint16(Level + 1);
    QString text = u"<plandata ver=\""_s + version + u"\" product=\""_s + product + u"\">"_s;
    // A child whose collection fails adds neither text nor line.
    auto child = [&text](const auto& write) {
        try {
            // The section is finished in its own string before the line break is added, so an
            // error halfway leaves `text` untouched.
            const QString part = write();
            text += u"\r\n"_s + part;
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLData::Serialize"_s);
        }
    };
    child([inner]() -> QString {
        // The invariant locale keeps the date's form independent of the user's regional settings.
        const QString today = com::dateText(com::Date::fromDate(com::Clock::today()), com::invariantLocale());
        return Helper::Indent(inner) + u"<createdate>"_s + today + u"</createdate>"_s;
    });
    child([&]() -> QString { return existing(PlanSettings()).Serialize(SerializeOptions, inner); });
    if (laterThan99)
        child([&]() -> QString { return existing(OtherSettings()).Serialize(SerializeOptions, inner, prefAll); });
    // One of the two relationship forms is written, not both: the grouped one from wxnZEZA8 on,
    // the single one before. The comparison relies on the numeric order of the plan types.
    if (planType >= wxnZEZA8)
        child([&]() -> QString { return existing(ParentChildCollection()).Serialize(SerializeOptions, inner); });
    else
        child([&]() -> QString { return existing(ParentChild()).Serialize(SerializeOptions, inner); });
    child([&]() -> QString { return existing(CoverPage()).Serialize(SerializeOptions, inner, u"coverpage"_s); });
    child([&]() -> QString { return existing(LegalPage()).Serialize(SerializeOptions, inner, u"legalpage"_s); });
    child([&]() -> QString { return existing(Topics()).Serialize(SerializeOptions, inner); });
    child([&]() -> QString { return existing(Tables()).Serialize(SerializeOptions, inner); });
    child([&]() -> QString { return existing(Charts()).Serialize(SerializeOptions, inner); });
    if (laterThan99) {
        child([&]() -> QString {
            return existing(OrgCharts()).Serialize(SerializeOptions, inner, u"organizationalcharts"_s);
        });
        child([&]() -> QString {
            return existing(StrategyPyramids()).Serialize(SerializeOptions, inner, u"strategypyramids"_s);
        });
        child([&]() -> QString {
            return existing(MiscPlanElements()).Serialize(SerializeOptions, inner, u"miscplanelements"_s);
        });
        child([&]() -> QString {
            const QString part =
                existing(Blobs()).Serialize(SerializeOptions, inner, u"blobs"_s, nodePlansetting, QString());
            // Blobs are part of the total but report no steps of their own: report them here.
            if (blobCount > 0)
                ProgressBarChange(100, blobCount, u"serialize"_s);
            return part;
        });
        child([&]() -> QString { return existing(TaskStatuses()).Serialize(SerializeOptions, inner); });
        child([&]() -> QString {
            return existing(TableOfContents()).Serialize(SerializeOptions, inner, u"otherplanelements"_s);
        });
        child([&]() -> QString {
            return existing(Appendix()).Serialize(SerializeOptions, inner, u"otherplanelements"_s);
        });
        child([&]() -> QString {
            // Without application data the part is empty, so this step adds just a line break.
            const std::shared_ptr<IAppData> appData = AppData();
            return appData ? appData->Serialize(SerializeOptions, inner) : QString();
        });
    }
    text += u"\r\n</plandata>"_s;
    // Applied once to the finished text. Deserialize runs the same function over a text before
    // parsing it.
    const QString result = Helper::EscapePublishText(text);
    emit progressBarChange(-1, QString());
    // Ends the counted run, so later ProgressBarChange calls report the percentage they are given.
    startProgress(0);
    return result;
}

namespace {

/** The number at the start of a text ("16abc" is 16, "16.5" is 16.5); 0 when it starts with none. */
double leadingNumber(const QString& text)
{
    // Takes leading spaces, a sign, digits with an optional fraction, or a fraction alone, and an
    // exponent: " -2.5e1x" gives -25 and ".5" gives 0.5.
    static const QRegularExpression number(u"^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"_s);
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

/** A tree chart item is a strategy pyramid when its first `type` child holds the number 16. */
bool isStrategyPyramid(const XmlNode& element)
{
    // Looks at direct children only, and the first `type` decides even if others follow. "16abc"
    // counts as 16, "16.5" does not, and an item without a `type` is taken as an organization
    // chart.
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == u"type"_s)
            return leadingNumber(child.text()) == 16.0;
    }
    return false;
}

} // namespace

// Passes one element to the collection that its name stands for. Names are compared exactly; an
// unknown name such as `createdate`, or a node that is no element, gives dxmlFailed and changes
// nothing. Errors from the collection go through to Deserialize, which logs them.
DeserXMLStatus XMLData::deserializeSection(const XmlNode& element)
{
    if (element.isNull() || !element.isElement())
        return dxmlFailed;
    const QString name = element.nodeName();
    const QVariant data = QVariant::fromValue(element);
    if (name == u"plansettings"_s)
        return existing(PlanSettings()).Deserialize(data);
    if (name == u"othersettings"_s)
        return existing(OtherSettings()).Deserialize(data);
    // Both names lead to the same relationships object; the grouped form below has its own.
    if (name == u"relationships"_s || name == u"parentchild"_s)
        return existing(ParentChild()).Deserialize(data);
    if (name == u"relationshipGroups"_s)
        return existing(ParentChildCollection()).Deserialize(data);
    if (name == u"coverpage"_s)
        return existing(CoverPage()).Deserialize(data);
    if (name == u"legalpage"_s)
        return existing(LegalPage()).Deserialize(data);
    // A lone item goes to the same collection as the whole section, so a single topic can be
    // loaded without its wrapper. Tables and charts work alike.
    if (name == u"topics"_s || name == u"topicitem"_s)
        return existing(Topics()).Deserialize(data);
    if (name == u"tables"_s || name == u"tableitem"_s)
        return existing(Tables()).Deserialize(data);
    if (name == u"charts"_s || name == u"chartitem"_s)
        return existing(Charts()).Deserialize(data);
    // A plan document holds the miscellaneous elements under their section's own name.
    if (name == u"miscplanelements"_s || name == u"otherelements"_s)
        return existing(MiscPlanElements()).Deserialize(data);
    if (name == u"blobs"_s)
        return existing(Blobs()).Deserialize(data);
    if (name == u"tasks"_s)
        return existing(TaskStatuses()).Deserialize(data);
    if (name == u"tableofcontents"_s)
        return existing(TableOfContents()).Deserialize(data);
    if (name == u"appendix"_s)
        return existing(Appendix()).Deserialize(data);
    // A lone tree chart item does not name its section, so its content decides between the two
    // collections.
    if (name == u"treechartitem"_s)
        return isStrategyPyramid(element) ? existing(StrategyPyramids()).Deserialize(data)
                                          : existing(OrgCharts()).Deserialize(data);
    if (name == u"organizationalcharts"_s)
        return existing(OrgCharts()).Deserialize(data);
    if (name == u"strategypyramids"_s)
        return existing(StrategyPyramids()).Deserialize(data);
    return dxmlFailed;
}

// Reads a whole plan or a single section, given as text or as an XML node. dxmlBadArgument is
// returned when no root element can be had from the argument; after that point, errors in single
// sections are logged and do not stop the reading.
DeserXMLStatus XMLData::Deserialize(const QVariant& SerialData)
{
    m_isDirty = true;
    // Declared outside the try block so that the document parsed from a text is still there while
    // its nodes are read below.
    XmlDocument document;
    XmlNode root;
    try {
        // A variant of another type leaves `root` null and is refused by the check after the try
        // block.
        if (SerialData.metaType() == QMetaType::fromType<QString>()) {
            if (!document.loadXML(Helper::EscapePublishText(SerialData.toString())))
                return dxmlBadArgument;
            root = document.documentElement();
        } else if (SerialData.metaType() == QMetaType::fromType<XmlNode>()) {
            root = SerialData.value<XmlNode>();
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLData::Deserialize"_s);
        return dxmlBadArgument;
    }
    if (root.isNull() || !root.isElement())
        return dxmlBadArgument;

    static const QStringList planElementNames = {u"plansettings"_s,
                                                 u"othersettings"_s,
                                                 u"relationships"_s,
                                                 u"coverpage"_s,
                                                 u"legalpage"_s,
                                                 u"topics"_s,
                                                 u"tables"_s,
                                                 u"charts"_s,
                                                 u"miscplanelements"_s,
                                                 u"otherelements"_s,
                                                 u"blobs"_s,
                                                 u"topicitem"_s,
                                                 u"tableitem"_s,
                                                 u"chartitem"_s,
                                                 u"parentchild"_s,
                                                 u"treechartitem"_s};
    // A root with one of these names is itself a section and is loaded whole, with no progress
    // reported from here. Any other root, such as `plandata`, is taken as a container whose
    // children are the sections.
    if (planElementNames.contains(root.nodeName())) {
        try {
            deserializeSection(root);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLData::Deserialize"_s);
        }
        return dxmlFailed;
    }

    // Every child node counts towards the share done, elements or not.
    QList<XmlNode> children;
    // The children are gathered before any is read: the total is needed for the first percentage,
    // and changes to the tree while loading cannot upset the walk.
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling())
        children.append(child);
    const double total = double(children.size());
    qint32 done = 0;
    for (const XmlNode& child : children) {
        ++done;
        // Sent before the child is read, so 100 appears while the last one is still to come: three
        // children give 33, 66 and 100. An empty root skips the loop, so there is no division by
        // zero.
        emit progressBarChange(qint16(std::floor(double(done) / total * 100.0)), u"deserialize"_s);
        try {
            deserializeSection(child);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLData::Deserialize"_s);
            // An element that cannot be read is passed over; the next one is read.
        }
    }
    emit progressBarChange(-1, QString());
    return dxmlFailed;
}

} // namespace WXN8_PlanData
