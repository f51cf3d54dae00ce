#pragma once

#include <QtCore/QString>

#include <QtCore/QMetaObject>
#include <QtCore/QVariant>

class QObject;

namespace WXN8_App::Navigator {

// What the navigators ask of the main window's page view. The program's page view is reached through its class;
// any other object (a script's, a stand-in) through members of the same names.

/** The page view of the application's main window (Application.Desktop.PageView); raises 91 when there is none. */
QObject* pageView(QObject* application);
/** The id of the item the page view shows; empty when it shows none or cannot say. */
QString shownItem(QObject* pageView);
/** Whether the host shown in the page view's workspace reports a change of its item; false when none is shown. */
bool shownHostChanged(QObject* pageView);
/**
 * After an item could not be shown: whether that was because the page shown refused to be left (its item stays);
 * any other page than the program's counts every failure so.
 */
bool pageKeptItsItem(QObject* pageView);
/** The page view's Back and Next buttons. */
void setBackNext(QObject* pageView, bool backEnabled, bool nextEnabled);
/** The workspace host that a getter such as "GetChartEditor" gives; nullptr when there is none. */
QObject* workspaceHost(QObject* pageView, const QString& getter);

/** Whether the application has a plan open; one without a Document member has none. */
bool planIsOpen(QObject* application);
/** Calls a member of Application.Helper by name. */
QVariant callHelper(QObject* application, const QString& member, QVariantList args = {});
/** Connects the application's AfterOpen event, when it has one, to the receiver's slot "afterOpen()". */
QMetaObject::Connection followAfterOpen(QObject* application, QObject* receiver);

} // namespace WXN8_App::Navigator
