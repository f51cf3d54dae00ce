/*
 * Stores plan settings as named values in nine groups, each with its own moving collection over a
 * child element of `othersettings`. The slot `m_groups[i]` belongs to the code `kGroupOrder[i]`,
 * and the methods that walk the groups by index rely on that pairing. `Init` must run before
 * settings are read or written, since it ties the groups to their elements. An item's type id
 * names its group: reading stamps it, and `Save` uses it to find the way back. `prefAll` stands
 * for all groups together where a method accepts it, while `group` raises an error for it.
 */
#include "WXN8_PlanData/store/XMLOtherSettings.h"

#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ComError.h"
#include "platform/com/KeyedCollection.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlNode.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

// The order matters beyond lookup: it sets the sequence of the written text, the numbering across
// all groups and which group wins a shared name. A new code also needs a name in `groupName` and a
// slot in `m_groups`.
const std::array<PreferencesEnum, 9> kGroupOrder = {prefPlan,
                                                    prefTopics,
                                                    prefTables,
                                                    prefCharts,
                                                    prefOrgCharts,
                                                    prefStrategyPyramids,
                                                    prefPrinting,
                                                    prefDesktop,
                                                    prefMisc};

// Gives null for a null pointer as well as for an object of another kind, so callers test the
// result once.
std::shared_ptr<ValueItem> asValueItem(const std::shared_ptr<IXMLObjectLoad>& item)
{
    return std::dynamic_pointer_cast<ValueItem>(item);
}

// Walks depth first and appends in document order. It also descends into a `setting`, so nested
// ones are found after the one around them. The starting node itself is not tested, only what lies
// below it.
void collectSettings(const XmlNode& node, QList<XmlNode>& found)
{
    for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (child.nodeName() == u"setting"_s)
            found.append(child);
        collectSettings(child, found);
    }
}

} // namespace

XMLOtherSettings::XMLOtherSettings()
{
    for (auto& group : m_groups) {
        group = std::make_unique<MovingCollectionXML>();
        // The handler captures nothing, so it depends on no state of this object and the
        // connection simply ends with the group.
        QObject::connect(group.get(), &MovingCollectionXML::GetNewObject, [](std::shared_ptr<IXMLObjectLoad>& item) {
            item = std::make_shared<ValueItem>();
        });
    }
}

XMLOtherSettings::~XMLOtherSettings() = default;

const std::array<PreferencesEnum, 9>& XMLOtherSettings::groupOrder()
{
    return kGroupOrder;
}

// The names serve both ways: as element names when binding and writing, and for
// `GroupCodeFromName` when reading. A code without a group, such as `prefAll`, gives an empty
// string.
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

// The comparison is exact, including case: `printsettings` gives `prefPrinting`, while
// `PrintSettings` or an unknown name falls back to `prefMisc`.
PreferencesEnum XMLOtherSettings::GroupCodeFromName(const QString& Name)
{
    for (const PreferencesEnum code : kGroupOrder) {
        if (groupName(code) == Name)
            return code;
    }
    return prefMisc;
}

void XMLOtherSettings::Init(IData* oData, const XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"./othersettings"_s, u"othersettings"_s, u"setting"_s);
    // The groups are looked up relative to this element, as in `./planinfo`, so the section has to
    // be bound first.
    const XmlNode section = container();
    for (std::size_t i = 0; i < kGroupOrder.size(); ++i) {
        const QString name = groupName(kGroupOrder[i]);
        m_groups[i]->InitCollection(section, u"./"_s + name, u"setting"_s, nullptr, name);
    }
}

QVariant XMLOtherSettings::Execute(const QString& Action, const QVariant& Args)
{
    if (Action == u"UseInitNewItem"_s)
        m_useNewItem = com::CBool(Args);
    else if (Action.compare(u"dispose"_s, Qt::CaseInsensitive) == 0)
        detachStore();
    return QVariant();
}

// Takes a plain number because `Save` passes an item's type id, which may belong to no group. Such
// a number raises an error here instead of landing in a wrong group.
MovingCollectionXML& XMLOtherSettings::group(qint32 SettingType)
{
    for (std::size_t i = 0; i < kGroupOrder.size(); ++i) {
        if (kGroupOrder[i] == SettingType)
            return *m_groups[i];
    }
    com::raise(com::ComError::InvalidProcedureCall);
}

std::shared_ptr<ValueItem> XMLOtherSettings::Item(PreferencesEnum SettingType, const QString& Key)
{
    m_current = asValueItem(group(SettingType).Item(Key));
    // Stamping the group on the item lets a later `Save` put it back where it was read from.
    if (m_current)
        m_current->setTypeID(qint16(SettingType));
    return m_current;
}

std::shared_ptr<ValueItem> XMLOtherSettings::ItemByIndex(PreferencesEnum SettingType, qint32 Index)
{
    if (SettingType != prefAll) {
        m_current = asValueItem(group(SettingType).ItemByIndex(Index));
        if (m_current)
            m_current->setTypeID(qint16(SettingType));
        return m_current;
    }
    // Treats the groups as one list counted from 1. With counts 3, 0 and 4, index 5 passes the
    // first two groups with a total of 3, and the third, reaching 7, is asked for its item 2. An
    // index beyond the last group gives null and leaves `m_current` unchanged.
    qint32 total = 0;
    for (std::size_t i = 0; i < kGroupOrder.size(); ++i) {
        const qint32 count = m_groups[i]->Count();
        if (total + count >= Index) {
            m_current = asValueItem(m_groups[i]->ItemByIndex(Index - total));
            // The code comes from the name of the group's own element, turned back by
            // `GroupCodeFromName`.
            if (m_current)
                m_current->setTypeID(qint16(GroupCodeFromName(m_groups[i]->XML().baseName())));
            return m_current;
        }
        total += count;
    }
    return nullptr;
}

qint32 XMLOtherSettings::Count(PreferencesEnum SettingType)
{
    if (SettingType != prefAll)
        return group(SettingType).Count();
    qint32 count = 0;
    for (const auto& g : m_groups)
        count += g->Count();
    return count;
}

void XMLOtherSettings::Save(std::shared_ptr<ValueItem>& oPlanSettingItem)
{
    markDirty();
    try {
        if (!oPlanSettingItem)
            return;
        m_current = oPlanSettingItem;
        // The type id picks the group and the name is the key within it, so two groups may hold
        // the same name. An id without a group raises inside `group`; the catch below logs it, and
        // callers of `Save` see no error.
        group(oPlanSettingItem->TypeID()).Save(oPlanSettingItem->Name(), oPlanSettingItem);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLOtherSettings::Save"_s);
        // A setting of no group, or one that cannot be written, is not stored.
    }
}

QString XMLOtherSettings::serializeGroup(qint32 SerializeOptions, PreferencesEnum Code, qint16 Level)
{
    const QString name = groupName(Code);
    MovingCollectionXML& g = group(Code);
    // Starts with a line break because `Serialize` joins the groups without adding a separator.
    QString text = u"\r\n"_s + Helper::Indent(Level) + u"<"_s + name + u">"_s;
    const qint32 count = g.Count();
    for (qint32 i = 1; i <= count; ++i) {
        try {
            if (const std::shared_ptr<ValueItem> item = asValueItem(g.ItemByIndex(i)))
                text += item->Serialize(SerializeOptions, qint16(Level + 1), u"setting"_s);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLOtherSettings::serializeGroup"_s);
            // A setting that cannot be written is left out.
        }
    }
    return text + u"\r\n"_s + Helper::Indent(Level) + u"</"_s + name + u">"_s;
}

QString XMLOtherSettings::Serialize(qint32 SerializeOptions, qint16 Level, PreferencesEnum SettingType)
{
    QString text = Helper::Indent(Level) + u"<othersettings>"_s;
    // Levels grow by one per step: with `Level` 2 the groups are indented by 3 and their settings
    // are written at 4.
    const qint16 inner = qint16(Level + 1);
    for (const PreferencesEnum code : kGroupOrder) {
        if (SettingType != prefAll && SettingType != code)
            continue;
        try {
            // A group is appended once its text is complete, so one that fails leaves no half-open
            // element in the result.
            text += serializeGroup(SerializeOptions, code, inner);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLOtherSettings::Serialize"_s);
        }
    }
    return text + u"</othersettings>"_s;
}

DeserXMLStatus XMLOtherSettings::Deserialize(const QVariant& SerialData)
{
    // Missing data is an error for the caller, in contrast to a single setting that cannot be
    // stored, which `Save` logs and passes over.
    const XmlNode element = Helper::GetXMLElement(SerialData, QString());
    if (element.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    // A copy, so that settings stored into the plan never disturb the element being read.
    const XmlNode copy = element.cloneNode(true);
    QList<XmlNode> settings;
    collectSettings(copy, settings);
    for (const XmlNode& setting : settings) {
        auto item = std::make_shared<ValueItem>();
        item->Deserialize(QVariant::fromValue(setting), u"setting"_s);
        // Done after `Deserialize`, so the enclosing element decides the group. A setting below
        // `chartsettings` goes to `prefCharts`, and one directly below `othersettings` goes to
        // `prefMisc`.
        item->setTypeID(qint16(GroupCodeFromName(setting.parentNode().baseName())));
        Save(item);
    }
    return dxmlFailed;
}

// An unknown group or a missing new item raises to the caller. A failure in the final write does
// not, because `Save` keeps it, so a returned item is no proof that the value was stored.
std::shared_ptr<ValueItem> XMLOtherSettings::Add(PreferencesEnum SettingType, const QString& Key, const QVariant& Value)
{
    markDirty();
    MovingCollectionXML& g = group(SettingType);
    m_current = asValueItem(g.AddNew(Key, 0));
    if (!m_current)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_current->setTypeID(qint16(SettingType));
    m_current->setValue(Value);
    // `Save` takes its argument by reference and sets `m_current` itself, so it is given a pointer
    // of its own.
    std::shared_ptr<ValueItem> item = m_current;
    // The value is set after `AddNew`, so the item has to be saved again for the value to reach
    // the group.
    Save(item);
    return item;
}

void XMLOtherSettings::Remove(PreferencesEnum SettingType, const QVariant& Key)
{
    markDirty();
    group(SettingType).RemoveItem(Key);
}

// Empties the group's element of all its children, whatever their kind, but keeps the element, so
// the group stays bound and can take new settings. A group without an element has nothing to
// clear.
void XMLOtherSettings::clearGroup(MovingCollectionXML& g)
{
    XmlNode element = g.XML();
    if (element.isNull())
        return;
    while (element.hasChildNodes())
        element.removeChild(element.lastChild());
}

void XMLOtherSettings::RemoveAllData(PreferencesEnum SettingType)
{
    if (SettingType != prefAll) {
        clearGroup(group(SettingType));
        return;
    }
    for (const auto& g : m_groups)
        clearGroup(*g);
}

QVariant XMLOtherSettings::NewEnum()
{
    return QVariant();
}

std::shared_ptr<com::KeyedCollection<std::shared_ptr<ValueItem>>>
XMLOtherSettings::GetAllSettings(PreferencesEnum SettingType)
{
    // The result is a new collection keyed by setting name, and filling it does not touch
    // `m_current`. A name found in both `planinfo` and `printsettings` is taken from `planinfo`,
    // which comes first in the order.
    auto result = std::make_shared<com::KeyedCollection<std::shared_ptr<ValueItem>>>();
    for (std::size_t i = 0; i < kGroupOrder.size(); ++i) {
        if (SettingType != prefAll && SettingType != kGroupOrder[i])
            continue;
        const qint32 count = m_groups[i]->Count();
        for (qint32 n = 1; n <= count; ++n) {
            const std::shared_ptr<ValueItem> item = asValueItem(m_groups[i]->ItemByIndex(n));
            // The first group in group order wins a name held by several.
            if (item && !result->contains(item->Name()))
                result->add(item, item->Name());
        }
    }
    return result;
}

void XMLOtherSettings::SaveAllSettings(
    const std::shared_ptr<com::KeyedCollection<std::shared_ptr<ValueItem>>>& colSettings)
{
    if (!colSettings)
        return;
    // Type, name and value are handed to `Add`, which stores them in an item it gets from the
    // group. An item whose type id has no group raises there and ends the loop, with the earlier
    // ones already stored.
    for (const std::shared_ptr<ValueItem>& item : *colSettings)
        Add(PreferencesEnum(item->TypeID()), item->Name(), item->Value());
}

} // namespace WXN8_PlanData
