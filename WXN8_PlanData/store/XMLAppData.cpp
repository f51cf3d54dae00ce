/*
 * Holds the plan's `appdata` element and runs the rules under its `conditions` child when a plan
 * setting changes. TriggerConditionUpdate picks the matching rules, CollectConditionTriggers turns
 * each into a flat list of actions, and ApplyConditionTriggers carries them out, either writing a
 * property through the store or running another rule by its id. Init and setXMLObject must both
 * have supplied a value first, or an update does nothing. m_running lists the settings and rules
 * in progress; it stops loops and marks where the outermost update begins and ends.
 */
#include "WXN8_PlanData/store/XMLAppData.h"

#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLData.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

void XMLAppData::Init(IData* oData)
{
    // A plain pointer that this class does not delete; "dispose" clears it.
    m_store = oData;
}

QString XMLAppData::Serialize(qint32 /*SerializeOptions*/, qint16 /*Level*/)
{
    return m_element.isNull() ? QString() : m_element.xml();
}

DeserXMLStatus XMLAppData::Deserialize(const QVariant& SerialData)
{
    XmlNode source = Helper::GetXMLElement(SerialData, u"appdata"_s);
    if (source.isNull() || m_element.isNull())
        return dxmlFailed;
    // The children are listed before any is placed, because moving a node into m_element would
    // break a walk along its siblings.
    QList<XmlNode> children;
    for (XmlNode child = source.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            children.append(child);
    }
    for (const XmlNode& child : children) {
        // The search runs afresh for each incoming child, so it also sees those just placed. If
        // two incoming children share a name, the second replaces the first and one remains.
        XmlNode old;
        for (XmlNode held = m_element.firstChild(); !held.isNull(); held = held.nextSibling()) {
            if (held.isElement() && held.nodeName() == child.nodeName()) {
                old = held;
                break;
            }
        }
        if (old.isNull())
            m_element.appendChild(child);
        else
            m_element.replaceChild(child, old);
    }
    return dxmlOK;
}

XmlNode XMLAppData::XMLObject() const
{
    return m_element;
}

void XMLAppData::setXMLObject(const XmlNode& value)
{
    // Null is accepted and unbinds the data. Any other node that is not an element raises, and the
    // element held so far stays.
    if (!value.isNull() && !value.isElement())
        com::raise(com::ComError::TypeMismatch);
    m_element = value;
}

// Runs every top-level rule for this setting whose test holds, in document order. An error inside
// one rule is logged and the next rule still runs.
void XMLAppData::TriggerConditionUpdate(const QString& Setting, QVariant& Value)
{
    if (!m_store || m_element.isNull())
        return;
    // An empty list means this is the outermost update. Updates nested inside it find the list
    // filled, so the start and complete events enclose the whole chain once.
    if (m_running.isEmpty())
        forcePlanEvent(u"AutoContentUpdate_Start"_s);
    // The setting is already being handled further up the call chain; going on could repeat the
    // same rules without end.
    if (m_running.contains(Setting))
        return;
    m_running.append(Setting);
    try {
        const QString text = settingText(Value);
        for (const XmlNode& condition : topConditions()) {
            if (condition.attribute(u"setting"_s) != Setting)
                continue;
            // `value` is tested first and `notvalue` only in its absence; a rule with neither runs
            // whenever its setting is updated. Boolean true is compared as "True", so value="True"
            // matches it.
            bool holds = true;
            if (condition.hasAttribute(u"value"_s))
                holds = condition.attribute(u"value"_s) == text;
            else if (condition.hasAttribute(u"notvalue"_s))
                holds = condition.attribute(u"notvalue"_s) != text;
            if (!holds)
                continue;
            try {
                ApplyConditionTriggers(CollectConditionTriggers(condition));
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"XMLAppData::TriggerConditionUpdate"_s);
                // A rule whose actions cannot be collected contributes nothing.
            }
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLAppData::TriggerConditionUpdate"_s);
    }
    // Reached after a logged ComError too. If the name stayed in the list, later updates of this
    // setting would be ignored and the complete event would not be sent.
    m_running.removeAll(Setting);
    if (m_running.isEmpty())
        forcePlanEvent(u"AutoContentUpdate_Complete"_s);
}

QList<XmlNode> XMLAppData::topConditions() const
{
    QList<XmlNode> conditions;
    const XmlNode rules = m_element.isNull() ? XmlNode() : m_element.selectSingleNode(u"./conditions"_s);
    if (rules.isNull())
        return conditions;
    for (XmlNode child = rules.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == u"condition"_s)
            conditions.append(child);
    }
    return conditions;
}

QString XMLAppData::settingText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<bool>())
        return Helper::BoolToText(value.toBool());
    return com::CStr(value);
}

bool XMLAppData::planSettingText(const QString& name, QString* text)
{
    const std::shared_ptr<IcolPlanSettings> settings = m_store ? m_store->PlanSettings() : nullptr;
    const std::shared_ptr<ValueItem> setting = settings ? settings->Item(name) : nullptr;
    // `text` is left untouched when the store, its settings or the named setting is absent, so
    // callers have to check the result before using it.
    if (!setting)
        return false;
    *text = settingText(setting->Value());
    return true;
}

void XMLAppData::forcePlanEvent(const QString& actionId)
{
    PlanData* plan = m_store ? m_store->Parent() : nullptr;
    if (!plan)
        return;
    std::shared_ptr<QObject> noArgs;
    // An error raised by the event is logged here, so it cannot stop the update that announced it.
    try {
        plan->ForceEvent(actionId, noArgs);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLAppData::forcePlanEvent"_s);
    }
}

// The rule's own `setting` and `value` are not tested here; that is up to the caller. Nested rules
// are compared with the plan settings as they are during collection, before any action of this
// list has been applied.
QList<XMLAppData::Action> XMLAppData::CollectConditionTriggers(const XmlNode& condition)
{
    QList<Action> items;
    QList<Action> triggers;
    QList<XmlNode> nested;
    for (XmlNode child = condition.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = child.nodeName();
        if (name == u"item"_s)
            items.append({false, QString(), child.attribute(u"key"_s), child.attribute(u"property"_s),
                          child.attribute(u"value"_s)});
        else if (name == u"trigger"_s)
            triggers.append({true, child.attribute(u"id"_s), QString(), QString(), QString()});
        else if (name == u"condition"_s)
            nested.append(child);
    }
    // Items come before triggers whatever their order in the document: a `trigger` followed by an
    // `item` yields the item first. A triggered rule thus sees the values those items have set.
    QList<Action> actions = items + triggers;
    for (const XmlNode& sub : nested) {
        // A nested rule without `setting` raises, which discards the actions gathered so far for
        // the whole rule. One placed after a matching nested rule is not reached.
        if (!sub.hasAttribute(u"setting"_s))
            com::raise(com::ComError::InvalidUseOfNull);
        QString current;
        if (!planSettingText(sub.attribute(u"setting"_s), &current))
            continue;
        if (sub.hasAttribute(u"value"_s) && sub.attribute(u"value"_s) == current) {
            actions += CollectConditionTriggers(sub);
            // Nested rules are alternatives: the first match ends the search.
            break;
        }
    }
    return actions;
}

void XMLAppData::ApplyConditionTriggers(const QList<Action>& actions)
{
    for (const Action& action : actions) {
        // Checked before each action, because "dispose" may have cleared the store since the last
        // one.
        if (!m_store)
            return;
        try {
            if (!action.trigger) {
                applyItem(action);
                continue;
            }
            for (const XmlNode& condition : topConditions()) {
                // The first top-level rule with the id is run and later ones with the same id are
                // ignored. Testing hasAttribute keeps a trigger with an empty id from matching
                // rules that have no id.
                if (condition.hasAttribute(u"id"_s) && condition.attribute(u"id"_s) == action.id) {
                    RunConditionById(condition);
                    break;
                }
            }
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLAppData::ApplyConditionTriggers"_s);
            // A failing action is skipped; the next one runs.
        }
    }
}

void XMLAppData::RunConditionById(const XmlNode& condition)
{
    // The prefix keeps rule ids apart from setting names, which share m_running. If rule A
    // triggers B and B triggers A, the second run of A stops here.
    const QString guard = u"trigger:"_s + condition.attribute(u"id"_s);
    if (m_running.contains(guard))
        return;
    m_running.append(guard);
    try {
        ApplyConditionTriggers(CollectConditionTriggers(condition));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLAppData::RunConditionById"_s);
    }
    m_running.removeAll(guard);
}

// Writes one property of a plan setting and saves the item. The caller must have checked m_store,
// which is used here without a test.
void XMLAppData::applyItem(const Action& action)
{
    auto* store = dynamic_cast<XMLData*>(m_store);
    bool cancel = false;
    std::shared_ptr<QObject> item = m_store->Item(action.key, nodePlansetting);
    // With no such item there is nothing to write or save, but the update is still announced, with
    // the key in place of an id and an empty old value.
    if (!item) {
        QVariant announced = ExpandSettingPlaceholders(QVariant(action.value));
        if (store)
            store->RaiseBeforePropertyUpdate(action.property, action.key, false, QString(), announced, cancel);
        return;
    }
    QObject* object = item.get();
    QVariant oldValue;
    bool custom = false;
    const bool title = action.property == u"title"_s;
    try {
        if (title) {
            oldValue = com::Dispatch::get(object, u"Title"_s);
            custom = com::CBool(com::Dispatch::get(object, u"IsCustomTitle"_s));
        } else {
            oldValue = com::Dispatch::get(object, action.property);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLAppData::applyItem"_s);
        // An item without the property still gets the update announced.
    }
    QVariant value(action.value);
    // Exactly "True" and "False" become Booleans; other text, "true" included, stays a string.
    if (action.value == u"True"_s)
        value = true;
    else if (action.value == u"False"_s)
        value = false;
    const QVariant expanded = ExpandSettingPlaceholders(value);
    QString id;
    // A ValueItem is identified by its name, other items by their ID property. A failure to read
    // ID is not caught here, so it ends this action and the caller goes on with the next.
    if (auto* setting = qobject_cast<ValueItem*>(object))
        id = setting->Name();
    else
        id = com::CStr(com::Dispatch::get(object, u"ID"_s));
    if (store) {
        QVariant announced = expanded;
        store->RaiseBeforePropertyUpdate(action.property, id, custom, oldValue, announced, cancel);
    }
    if (cancel)
        return;
    try {
        if (title) {
            com::Dispatch::set(object, u"Title"_s, expanded);
            com::Dispatch::set(object, u"IsCustomTitle"_s, false);
            PlanData* plan = m_store->Parent();
            // The outline gets the title read back from the item, so it shows what the item
            // actually holds.
            if (const std::shared_ptr<PlanOutline> outline = plan ? plan->Outline() : nullptr)
                outline->SetNodeTitle(id, com::CStr(com::Dispatch::get(object, u"Title"_s)));
        } else if (action.property == u"value"_s) {
            com::Dispatch::set(object, u"Value"_s, value.metaType() == QMetaType::fromType<QString>() ? expanded : value);
        } else {
            com::Dispatch::set(object, action.property, value);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLAppData::applyItem"_s);
        // A property the item lacks leaves it unchanged; it is still saved.
    }
    m_store->Save(item);
}

// Replaces placeholders from left to right. With X set to "1", "ab[[X]]c" becomes "ab1c". If a
// named setting does not exist, the original value comes back whole, including placeholders
// already replaced.
QVariant XMLAppData::ExpandSettingPlaceholders(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<QString>())
        return value;
    struct Inserted
    {
        qsizetype start;
        qsizetype end;
        QString name;
    };
    try {
        QString s = value.toString();
        QList<Inserted> inserted;
        qsizetype from = 0;
        while (true) {
            const qsizetype a = s.indexOf(u"[["_s, from);
            if (a < 0)
                break;
            const qsizetype b = s.indexOf(u"]]"_s, a + 1);
            if (b < 0)
                break;
            if (a >= 32766)
                return value;
            const QString name = s.mid(a + 2, b - a - 2);
            // A placeholder inside text that the same setting put there would expand without end.
            const bool cycle = std::any_of(inserted.cbegin(), inserted.cend(), [&](const Inserted& part) {
                return part.start <= a && a < part.end && part.name == name;
            });
            // With N set to "x[[N]]", "[[N]]" first becomes "x[[N]]". The inner placeholder lies
            // in text that N inserted, so it is stepped over and stays in the result.
            if (cycle) {
                from = a + 1;
                continue;
            }
            QString replacement;
            if (!planSettingText(name, &replacement))
                return value;
            // The change in length: for "[[X]]" replaced by "1" it is 1 - 5 = -4. Inserted ranges
            // around the placeholder must move their end by it, or the cycle test would look at
            // the wrong stretch of text.
            const qsizetype delta = replacement.size() - (b + 2 - a);
            for (Inserted& part : inserted) {
                if (part.start <= a && a < part.end)
                    part.end += delta;
            }
            inserted.append({a, a + replacement.size(), name});
            s = s.left(a) + replacement + s.mid(b + 2);
            from = a + 1;
        }
        return s;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLAppData::ExpandSettingPlaceholders"_s);
        return value;
    }
}

QVariant XMLAppData::Execute(const QString& Action, const QVariant& /*Args*/)
{
    // Afterwards TriggerConditionUpdate returns at once, and a list of actions still being applied
    // stops before its next action.
    if (Action.compare(u"dispose"_s, Qt::CaseInsensitive) == 0) {
        m_element = XmlNode();
        m_store = nullptr;
        m_running.clear();
    }
    return QVariant();
}

} // namespace WXN8_PlanData
