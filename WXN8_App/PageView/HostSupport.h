#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

#include <exception>

namespace WXN8_Document {
class Document;
}

// What the editor hosts share: the application they follow by name, its plan events and its open document.
namespace WXN8_App::PageView::host {

/** Runs one step of a host's work; an error ends that step only (the editors report their own). */
template <typename Step> void ignoringErrors(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

/**
 * Makes `application` the one the host follows: its AfterOpen, AfterClose and BeforeSave events, where it has
 * them, reach the host's slots onAfterOpen(), onAfterClose() and onBeforeSave(); the one followed before is let go.
 */
void follow(QPointer<QObject>& followed, QObject* application, QObject* host);

/** The application's open document, reached by name; null when there is none. */
WXN8_Document::Document* openDocument(QObject* application);

/** Shows the plan item an editor moved to through the application's Helper, with `navigating` set meanwhile. */
void navigateTo(QObject* application, const QVariant& key, bool& navigating);

/** Lets go of the connections a host made to a document. */
void dropConnections(QList<QMetaObject::Connection>& connections);

} // namespace WXN8_App::PageView::host
