/*
 * Sorts plan settings into group elements below othersettings, one for each preference type. Init
 * binds the section and adds the groups that are missing. After that, groupElements turns a
 * setting type into the matching elements, and counting and removal walk that list, so one type
 * and prefAll follow the same path. A new type needs an entry both in kGroupOrder and in
 * groupName.
 */
#include "WXN8_PlanData/XMLOtherSettings.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {
// Fixes the order in which missing groups are added and groups are searched. Each entry must have
// a name in groupName, because the name goes straight into a query and into createElement.
const PreferencesEnum kGroupOrder[] = {prefPlan,
                                       prefTopics,
                                       prefTables,
                                       prefCharts,
                                       prefOrgCharts,
                                       prefStrategyPyramids,
                                       prefPrinting,
                                       prefDesktop,
                                       prefMisc};
} // namespace

QString XMLOtherSettings::groupName(PreferencesEnum SettingType)
{
    switch (SettingType) {
    case prefPlan:
        return u"planinfo"_s;
    case prefTopics:
        return u"topicsettings"_s;
    case prefTables:
        return u"tablesettings"_s;
    case prefCharts:
        return u"chartsettings"_s;
    case prefOrgCharts:
        return u"orgchartsettings"_s;
    case prefStrategyPyramids:
        return u"pyramidsettings"_s;
    case prefPrinting:
        return u"printsettings"_s;
    case prefDesktop:
        return u"desktopsettings"_s;
    case prefMisc:
        return u"miscellaneous"_s;
    default:
        return QString();
    }
}

void XMLOtherSettings::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    // Looks only among the direct children of the given element.
    bindSection(oData, oXMLDocumentElement, PlanType, u"./othersettings"_s, u"othersettings"_s, u"setting"_s);
    platform::xml::XmlNode section = container();
    for (const PreferencesEnum type : kGroupOrder) {
        const QString name = groupName(type);
        // Existing groups stay where they are and missing ones go to the end. A section holding
        // only desktopsettings gets planinfo after it, so document order can differ from
        // kGroupOrder.
        if (section.selectSingleNode(u"./"_s + name).isNull())
            section.appendChild(section.ownerDocument().createElement(name));
    }
}

QList<platform::xml::XmlNode> XMLOtherSettings::groupElements(PreferencesEnum SettingType) const
{
    QList<platform::xml::XmlNode> groups;
    platform::xml::XmlNode section = container();
    // prefAll has no name of its own and is let through. Any other type without a name raises an
    // error and does not pass as an empty result.
    if (SettingType != prefAll && groupName(SettingType).isEmpty())
        com::raise(com::ComError::InvalidProcedureCall);
    for (const PreferencesEnum type : kGroupOrder) {
        if (SettingType != prefAll && SettingType != type)
            continue;
        platform::xml::XmlNode group = section.selectSingleNode(u"./"_s + groupName(type));
        // A group absent from the XML is left out, so callers get only real elements.
        if (!group.isNull())
            groups.append(group);
    }
    return groups;
}

std::shared_ptr<ValueItem> XMLOtherSettings::Item(PreferencesEnum /*SettingType*/, const QString& /*Key*/)
{
    return nullptr;
}

std::shared_ptr<ValueItem> XMLOtherSettings::ItemByIndex(PreferencesEnum /*SettingType*/, qint32 /*Index*/)
{
    return nullptr;
}

qint32 XMLOtherSettings::Count(PreferencesEnum SettingType)
{
    qint32 count = 0;
    // Adds up the children of each group. With two in planinfo, three in printsettings and none
    // elsewhere, prefAll gives 5 and prefPlan gives 2.
    for (const platform::xml::XmlNode& group : groupElements(SettingType))
        count += group.childCount();
    return count;
}

void XMLOtherSettings::Save(std::shared_ptr<ValueItem>& /*oPlanSettingItem*/) {}

QString XMLOtherSettings::Serialize(qint32 /*SerializeOptions*/, qint16 Level, PreferencesEnum /*SettingType*/)
{
    return emptySectionText(m_sectionName, Level);
}

DeserXMLStatus XMLOtherSettings::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

std::shared_ptr<ValueItem>
XMLOtherSettings::Add(PreferencesEnum /*SettingType*/, const QString& /*Key*/, const QVariant& /*Value*/)
{
    return nullptr;
}

void XMLOtherSettings::Remove(PreferencesEnum SettingType, const QVariant& Key)
{
    markDirty();
    for (platform::xml::XmlNode group : groupElements(SettingType)) {
        platform::xml::XmlNode setting = group.findChildById(Key.toString(), u"setting"_s);
        if (!setting.isNull()) {
            group.removeChild(setting);
            // Stops at the first match. If prefAll is given and the key exists in both planinfo
            // and printsettings, only the planinfo entry goes, as that group is searched first.
            return;
        }
    }
}

void XMLOtherSettings::RemoveAllData(PreferencesEnum SettingType)
{
    markDirty();
    for (platform::xml::XmlNode group : groupElements(SettingType)) {
        // Empties the group but keeps its element, so the structure set up by Init remains.
        while (group.hasChildNodes())
            group.removeChild(group.lastChild());
    }
}

QVariant XMLOtherSettings::NewEnum()
{
    return QVariant();
}

std::shared_ptr<com::KeyedCollection<std::shared_ptr<ValueItem>>>
XMLOtherSettings::GetAllSettings(PreferencesEnum /*SettingType*/)
{
    return nullptr;
}

void XMLOtherSettings::SaveAllSettings(
    const std::shared_ptr<com::KeyedCollection<std::shared_ptr<ValueItem>>>& /*colSettings*/)
{
}

} // namespace WXN8_PlanData
