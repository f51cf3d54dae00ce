/*
 * Reads and writes the team as one XML element that always travels with its parent. GetMembers
 * digs the element out of the stored setting or builds an empty pair, ModifyMembers passes it
 * through the shared hook, and SetMembers climbs from the edited element to its parent and stores
 * that. The hook must be set before ModifyMembers runs, and the element it returns must still hang
 * under a parent.
 */
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/TeamDialog.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

// The plan's team: the "myteam" setting of the plan group, handed out and taken back as its `members` element.

using namespace Qt::Literals::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App {

namespace {

TeamDialog::Hook& teamHook()
{
    static TeamDialog::Hook hook;
    return hook;
}

XmlNode asElement(const QVariant& value)
{
    if (value.canConvert<XmlNode>())
        return value.value<XmlNode>();
    return {};
}

} // namespace

void TeamDialog::setHook(Hook hook)
{
    teamHook() = std::move(hook);
}

std::optional<XmlNode> TeamDialog::ask(QWidget* owner, const XmlNode& members)
{
    // Without a hook there is no dialog to open, so the call raises an error rather than returning
    // the empty optional, which ModifyMembers takes as "no change".
    if (!teamHook())
        com::raise(com::ComError::CannotCreateObject);
    return teamHook()(owner, members);
}

QVariant Helper::GetMembers()
{
    const auto team = m_app->planStore()->OtherSettings()->Item(WXN8_PlanData::prefPlan, u"myteam"_s);
    // The pair built here is not added to the settings, so asking for the members of a plan
    // without a team leaves the plan unchanged.
    if (!team) {
        XmlDocument document;
        XmlNode myteam = document.appendChild(document.createElement(u"myteam"_s));
        return QVariant::fromValue(myteam.appendChild(document.createElement(u"members"_s)));
    }
    const XmlNode value = asElement(team->Value());
    for (XmlNode child = value.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() == u"members"_s)
            return QVariant::fromValue(child);
    }
    return QVariant::fromValue(XmlNode());
}

void Helper::SetMembers(const QVariant& Members)
{
    const XmlNode members = asElement(Members);
    // The setting holds the parent, not the element passed in. A value that is no node, a null
    // node or a detached element therefore raises before the store is touched.
    const XmlNode myteam = members.isNull() ? XmlNode() : members.parentNode();
    if (myteam.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    m_app->planStore()->OtherSettings()->Add(WXN8_PlanData::prefPlan, u"myteam"_s, QVariant::fromValue(myteam));
}

bool Helper::ModifyMembers()
{
    const std::optional<XmlNode> edited = TeamDialog::ask(ownerWindow(), GetMembers().value<XmlNode>());
    if (!edited)
        return false;
    SetMembers(QVariant::fromValue(*edited));
    return true;
}

} // namespace WXN8_App
