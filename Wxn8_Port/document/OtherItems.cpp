/*
 * Carries groups of settings from a source plan to a target plan, directly or by way of an
 * `otheritems` document. IncludeSetting takes a group out of the source as an XML element, or
 * Deserialize finds it in a document; ApplyOtherItems then asks about each group present and
 * writes the accepted ones to the target. They share one array indexed by group number, where a
 * null element means the group is not offered. The plans have to be set by init first, as taking a
 * group without source data or applying one without target data raises an error.
 */
#include "Wxn8_Port/document/OtherItems.h"

#include "Wxn8_Port/PortEnums.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/PortTexts.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_Port {

namespace {

// What sets one group apart from the others, so that most of the code can treat them alike. The
// kept path and the read path of a row must lead to the same element: the first cuts it out of the
// source's text, the second finds it again once written.
struct Group
{
    const char16_t* question;
    PreferencesEnum settingType; // prefAll for the plan settings and task statuses
    const char16_t* keptPath;    // below the serialized root; empty keeps the root
    // Several groups are stored under the same `othersettings` name, so their paths tell them
    // apart by the child they contain, as in `othersettings[chartsettings]`.
    const char16_t* readPath;    // below the `otheritems` element
    const char16_t* settingKey;  // groups added as one setting
};

// In the order of SetEnum.
const Group kGroups[OtherItems::GroupCount] = {
    {u"PlanSettings", prefAll, u"", u"plansettings", u""},
    {u"TaskStatuses", prefAll, u"", u"tasks", u""},
    {u"TopicSettings", prefTopics, u"", u"othersettings[topicsettings]", u""},
    {u"ChartSettings", prefCharts, u"", u"othersettings[chartsettings]", u""},
    {u"TableSettings", prefTables, u"", u"othersettings[tablesettings]", u""},
    {u"PrintingSettings", prefPrinting, u"", u"othersettings[printsettings]", u""},
    {u"PlanActivitiesSettings",
     prefMisc,
     u"miscellaneous/setting[@id='Activities']/value/PlanActivities",
     u"PlanActivities",
     u"Activities"},
    {u"MyTeamSettings", prefPlan, u"planinfo/setting[@id='myteam']/value/myteam", u"myteam", u"myteam"},
    {u"OrganizationalChartSettings", prefOrgCharts, u"", u"othersettings[orgchartsettings]", u""},
    {u"PyramidChartSettings", prefStrategyPyramids, u"", u"othersettings[pyramidsettings]", u""},
};

} // namespace

void OtherItems::init(const PlanRef& target, const PlanRef& source, const QString& locale)
{
    m_target = target;
    m_source = source;
    PortTexts::setLocale(locale);
}

// A number outside the table is ignored, even when there is no source plan. Including a group
// again replaces the element held for it.
void OtherItems::IncludeSetting(qint32& SetEnum)
{
    if (SetEnum < 0 || SetEnum >= GroupCount)
        return;
    if (!hasData(m_source))
        com::raise(com::ComError::ObjectVariableNotSet);
    const Group& group = kGroups[SetEnum];
    const auto data = m_source->Data();
    QString text;
    if (SetEnum == EnumPlanSettings)
        text = data->PlanSettings()->Serialize(0, 1);
    else if (SetEnum == EnumTaskStatuses)
        text = data->TaskStatuses()->Serialize(0, 1);
    else
        text = data->OtherSettings()->Serialize(0, 1, group.settingType);
    XmlDocument document;
    if (!document.loadXML(text))
        com::raise(com::ComError::ObjectVariableNotSet);
    // For the plan activities the serialized root is `othersettings`-like wrapping around one
    // setting, and only the `PlanActivities` element inside is kept. If the path finds nothing,
    // the slot becomes null and the group is not offered.
    const QString kept = QString::fromUtf16(group.keptPath);
    m_elements[SetEnum] =
        kept.isEmpty() ? document.documentElement() : document.documentElement().selectSingleNode(kept);
}

void OtherItems::ApplyOtherItems()
{
    const auto questions = PortTexts::load()->resources(u"import-misc-prompt"_s);
    for (qint32 group = 0; group < GroupCount; ++group) {
        if (m_elements[group].isNull())
            continue;
        if (!PortLibrary::AskYesNo(questions->ItemValue(QString::fromUtf16(kGroups[group].question))))
            continue;
        apply(group, m_elements[group]);
        // Listeners get a copy by reference, so one that changes the number cannot disturb the
        // loop.
        qint32 applied = group;
        emit afterOtherItems(applied);
    }
    // The outline is rebuilt once after all groups, not after each.
    if (hasData(m_target))
        m_target->Outline()->Refresh();
}

void OtherItems::apply(qint32 group, const XmlNode& element)
{
    if (!hasData(m_target))
        com::raise(com::ComError::ObjectVariableNotSet);
    const auto data = m_target->Data();
    const Group& info = kGroups[group];
    // The store keeps the node it is given: hand it a copy of its own.
    XmlDocument copy;
    copy.loadXML(element.xml());
    const XmlNode value = copy.documentElement();
    switch (group) {
    case EnumPlanSettings:
        data->PlanSettings()->Deserialize(QVariant::fromValue(value));
        break;
    case EnumTaskStatuses:
        data->TaskStatuses()->Deserialize(QVariant::fromValue(value));
        break;
    // These groups are a single setting inside a larger type, so they are added under their own
    // key and the rest of that type is not cleared.
    case EnumPlanActivitiesSettings:
    case EnumMyTeamSettings:
        data->OtherSettings()->Add(info.settingType, QString::fromUtf16(info.settingKey), QVariant::fromValue(value));
        break;
    default:
        // The target's settings of this type go first, so the group replaces them and those the
        // element lacks do not survive.
        data->OtherSettings()->RemoveAllData(info.settingType);
        data->OtherSettings()->Deserialize(QVariant::fromValue(value));
        break;
    }
}

QString OtherItems::Serialize() const
{
    XmlDocument document;
    XmlNode root = document.appendChild(document.createElement(u"otheritems"_s));
    for (const XmlNode& element : m_elements) {
        if (!element.isNull()) {
            // Appending a node moves it out of its own document, so a copy is appended and the
            // held element stays usable for applying or writing again.
            XmlDocument copy;
            copy.loadXML(element.xml());
            root.appendChild(copy.documentElement());
        }
    }
    return root.xml();
}

// Unreadable text leaves the held groups as they are. A readable document sets every slot, so a
// group it lacks becomes null even if it was included before.
void OtherItems::Deserialize(const PlanRef& PlanData, const QString& SerializedData)
{
    Q_UNUSED(PlanData);
    XmlDocument document;
    if (!document.loadXML(SerializedData))
        return;
    const XmlNode root = document.documentElement();
    for (qint32 group = 0; group < GroupCount; ++group)
        m_elements[group] = root.selectSingleNode(QString::fromUtf16(kGroups[group].readPath));
}

void OtherItems::KillChildren()
{
    m_elements = {};
    m_target.reset();
    m_source.reset();
}

XmlNode OtherItems::element(qint32 group) const
{
    // A number out of range gives the same null node as a group that is not held.
    return group >= 0 && group < GroupCount ? m_elements[group] : XmlNode();
}

// Lets the item list leave out the `otheritems` element when no group is held.
bool OtherItems::isEmpty() const
{
    for (const XmlNode& element : m_elements) {
        if (!element.isNull())
            return false;
    }
    return true;
}

} // namespace Wxn8_Port
