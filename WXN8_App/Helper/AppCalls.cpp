/*
 * Reaches the running application through member names and turns what comes back into typed
 * objects. Calls that cannot do without their object raise ObjectVariableNotSet, while desktop and
 * plan return null when there is no application. The store and outline getters build on plan(),
 * the resource and title lookups on templ(). Nothing but the application pointer is kept, so each
 * call asks the application afresh.
 */
#include "WXN8_App/Helper/AppCalls.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Log/Logger.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App {

AppCalls::AppCalls(QObject* application)
    : m_application(application)
{
}

// The member is a QPointer, so an application destroyed since it was set is caught here just like
// one that was never set.
QObject* AppCalls::requireApplication() const
{
    if (!m_application)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return m_application;
}

QObject* AppCalls::objectMember(QObject* object, const QString& name, QVariantList args)
{
    if (!object)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return com::objectOf(com::Dispatch::get(object, name, args));
}

void AppCalls::log(const QString& line)
{
    WXN8_Log::Logger::instance().LogEntry(line);
}

XmlNode AppCalls::doAction(const XmlNode& source, QObject* request) const
{
    QVariantList args{QVariant::fromValue(source), request ? QVariant::fromValue(request) : com::Nothing()};
    // A result that cannot be read as an XmlNode comes out as a default-constructed node rather
    // than an error.
    return com::Dispatch::call(requireApplication(), u"DoAction"_s, args).value<XmlNode>();
}

WXN8_Template::Template* AppCalls::templ() const
{
    auto* result = qobject_cast<WXN8_Template::Template*>(objectMember(requireApplication(), u"Template"_s));
    // The cast also gives null for an object of another class, so that case raises as well.
    if (!result)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return result;
}

XmlNode AppCalls::resourceItem(const QString& key, const QString& item) const
{
    const auto resources = templ()->Resources(key);
    if (!resources)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return resources->Item(item);
}

QObject* AppCalls::desktop() const
{
    return m_application ? objectMember(m_application, u"Desktop"_s) : nullptr;
}

QWidget* AppCalls::desktopWindow() const
{
    return qobject_cast<QWidget*>(desktop());
}

QWidget* AppCalls::dialogOwner() const
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return desktopWindow();
}

QObject* AppCalls::desktopPane(const QString& name) const
{
    // Without an application desktop() is null and objectMember raises; the check below is for a
    // pane that is Nothing.
    QObject* pane = objectMember(desktop(), name);
    if (!pane)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return pane;
}

std::shared_ptr<WXN8_PlanData::PlanData> AppCalls::plan() const
{
    QObject* document = m_application ? objectMember(m_application, u"Document"_s) : nullptr;
    if (!document)
        return nullptr;
    const QVariant value = com::Dispatch::get(document, u"Plandata"_s);
    auto* plan = qobject_cast<WXN8_PlanData::PlanData*>(com::objectOf(value));
    if (!plan)
        return nullptr;
    // A plan the document only lends is used without taking ownership of it.
    if (const com::ObjectRef shared = com::objectRefOf(value))
        return std::shared_ptr<WXN8_PlanData::PlanData>(shared, plan);
    // An aliasing pointer with an empty owner: it is not null, yet it counts no references and
    // deletes nothing, so it is valid only as long as the plan's real owner keeps the plan.
    return std::shared_ptr<WXN8_PlanData::PlanData>(std::shared_ptr<void>(), plan);
}

std::shared_ptr<WXN8_PlanData::IData> AppCalls::planStore() const
{
    const auto open = plan();
    auto data = open ? open->Data() : nullptr;
    // A store without other settings is refused too, so callers can use OtherSettings() straight
    // away.
    if (!data || !data->OtherSettings())
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return data;
}

std::shared_ptr<WXN8_PlanData::PlanOutline> AppCalls::planOutline() const
{
    const auto open = plan();
    auto outline = open ? open->Outline() : nullptr;
    if (!outline)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return outline;
}

QString AppCalls::title() const
{
    return templ()->ProductName();
}


} // namespace WXN8_App
