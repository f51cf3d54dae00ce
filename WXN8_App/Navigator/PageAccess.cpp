/*
 * Lets the navigators work with an application and its page view without knowing what kind of
 * object they were given. A page is first cast to the program's own class and used directly; if
 * the cast fails, which includes a null page, members are reached by name or a fixed answer is
 * given.
 */
#include "WXN8_App/Navigator/PageAccess.h"

#include "WXN8_App/Actions/IWorkspaceComponent.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QtCore/QHash>

using namespace Qt::StringLiterals;

namespace WXN8_App::Navigator {

QObject* pageView(QObject* application)
{
    return AppCalls(application).desktopPane(u"PageView"_s);
}

QString shownItem(QObject* page)
{
    if (auto* view = qobject_cast<PageView::PageView*>(page))
        return view->CurrentID();
    // Tested first because a page that cannot name its item is an ordinary case here, answered
    // with an empty id.
    if (!page || !com::Dispatch::hasMember(page, u"CurrentID"_s))
        return QString();
    return com::CStr(com::Dispatch::call(page, u"CurrentID"_s));
}

bool shownHostChanged(QObject* page)
{
    if (auto* view = qobject_cast<PageView::PageView*>(page)) {
        Actions::IWorkspaceComponent* host = view->GetWorkspace()->ActiveComponent();
        // With no active component there is nothing that could have changed, so the answer is
        // false.
        return host && host->HasChanged();
    }
    QObject* workspace = AppCalls::objectMember(page, u"GetWorkspace"_s);
    QObject* host = AppCalls::objectMember(workspace, u"ActiveComponent"_s);
    return host && com::CBool(com::Dispatch::call(host, u"HasChanged"_s));
}

bool pageKeptItsItem(QObject* page)
{
    if (auto* view = qobject_cast<PageView::PageView*>(page))
        return view->GetWorkspace()->leaveRefused();
    return true;
}

void setBackNext(QObject* page, bool backEnabled, bool nextEnabled)
{
    if (auto* view = qobject_cast<PageView::PageView*>(page)) {
        view->setBackEnabled(backEnabled);
        view->setNextEnabled(nextEnabled);
        return;
    }
    com::Dispatch::set(page, u"BackEnabled"_s, backEnabled);
    com::Dispatch::set(page, u"NextEnabled"_s, nextEnabled);
}

QObject* workspaceHost(QObject* page, const QString& getter)
{
    if (auto* view = qobject_cast<PageView::PageView*>(page)) {
        using Getter = QWidget* (PageView::Workspace::*)() const;
        // Built once, on the first call. A name not listed gives a null member pointer and so
        // nullptr, which means a new workspace getter has to be added here even though the path by
        // name would find it without.
        static const QHash<QString, Getter> kGetters{
            {u"GetChartEditor"_s, &PageView::Workspace::GetChartEditor},
            {u"GetTableEditor"_s, &PageView::Workspace::GetTableEditor},
            {u"GetTopicEditor"_s, &PageView::Workspace::GetTopicEditor},
            {u"GetOrgchartEditor"_s, &PageView::Workspace::GetOrgchartEditor},
            {u"GetPyramidEditor"_s, &PageView::Workspace::GetPyramidEditor},
        };
        const Getter get = kGetters.value(getter);
        return get ? (view->GetWorkspace()->*get)() : nullptr;
    }
    return AppCalls::objectMember(AppCalls::objectMember(page, u"GetWorkspace"_s), getter);
}

bool planIsOpen(QObject* application)
{
    // The order matters: a null application stops the test early, and plan() is asked only when
    // there is a Document member.
    return application && com::Dispatch::hasMember(application, u"Document"_s) && AppCalls(application).plan();
}

QVariant callHelper(QObject* application, const QString& member, QVariantList args)
{
    return com::Dispatch::call(AppCalls::objectMember(application, u"Helper"_s), member, args);
}

QMetaObject::Connection followAfterOpen(QObject* application, QObject* receiver)
{
    // An application without the signal gives an empty connection, which callers can disconnect
    // without harm.
    if (!application || application->metaObject()->indexOfSignal("AfterOpen()") < 0)
        return {};
    // The string form looks the slot up at run time, so the receiver's class need not be known
    // here and its afterOpen may be private.
    return QObject::connect(application, SIGNAL(AfterOpen()), receiver, SLOT(afterOpen()));
}

} // namespace WXN8_App::Navigator
