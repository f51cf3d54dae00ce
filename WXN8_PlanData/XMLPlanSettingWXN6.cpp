/*
 * Binds the plan settings interface to the `plansettings` section of the XML plan. Counting and
 * removal work on the `setting` entries through the section base class, while lookups by key or
 * position answer null. Init has to run before these, because it sets the section the base class
 * works on. The auto content update flag lives in the object and not in the XML.
 */
#include "WXN8_PlanData/XMLPlanSettingWXN6.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLPlanSettingWXN6::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//plansettings"_s, u"plansettings"_s, u"setting"_s);
}

QVariant XMLPlanSettingWXN6::Execute(const QString& Action, const QVariant& /*Args*/)
{
    // Other actions fall through without effect, and the result is an invalid QVariant either way.
    if (Action.compare(u"dispose"_s, Qt::CaseInsensitive) == 0)
        detachStore();
    return QVariant();
}

bool XMLPlanSettingWXN6::QualifyItem(std::shared_ptr<QObject>& /*Item*/)
{
    return true;
}

bool XMLPlanSettingWXN6::QualifyTopic(std::shared_ptr<TopicItem>& /*Item*/)
{
    return false;
}

bool XMLPlanSettingWXN6::QualifyTreeChart(std::shared_ptr<TreechartItem>& /*Item*/)
{
    return false;
}

bool XMLPlanSettingWXN6::QualifyChart(std::shared_ptr<ChartItem>& /*Item*/)
{
    return false;
}

bool XMLPlanSettingWXN6::QualifyTable(std::shared_ptr<TableItem>& /*Item*/)
{
    return false;
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::Item(const QString& /*Key*/)
{
    return nullptr;
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

qint32 XMLPlanSettingWXN6::Count()
{
    return m_items.Count();
}

void XMLPlanSettingWXN6::SaveAllSettings() {}

void XMLPlanSettingWXN6::Save(std::shared_ptr<ValueItem>& /*oPlanSettingItem*/) {}

bool XMLPlanSettingWXN6::Exists(const QString& /*Key*/)
{
    return false;
}

QString XMLPlanSettingWXN6::Serialize(qint32 /*SerializeOptions*/, qint16 Level)
{
    // Built from the section name and level alone, so neither the options nor the stored entries
    // influence the text.
    return emptySectionText(m_sectionName, Level);
}

DeserXMLStatus XMLPlanSettingWXN6::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::Add(const QString& /*Key*/, const QVariant& /*Value*/)
{
    return nullptr;
}

void XMLPlanSettingWXN6::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLPlanSettingWXN6::RemoveAllData()
{
    // Clears the section in one call instead of removing item by item, which would need ids from
    // ItemByIndex, and that gives null here.
    markDirty();
    removeAllChildren();
}

QVariant XMLPlanSettingWXN6::NewEnum()
{
    return QVariant();
}

bool XMLPlanSettingWXN6::UseAutoContentUpdate() const
{
    return m_useAutoContentUpdate;
}

void XMLPlanSettingWXN6::setUseAutoContentUpdate(bool value)
{
    m_useAutoContentUpdate = value;
}

std::shared_ptr<ValueItem> XMLPlanSettingWXN6::ChangeName(const QString& /*OldKey*/, const QString& /*NewKey*/)
{
    return nullptr;
}

} // namespace WXN8_PlanData
