#include "WXN8_App/PageView/HostSupport.h"

#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_Document/Document.h"

#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::PageView::host {

namespace {

bool hasSignal(QObject* object, const char* signature)
{
    return object && object->metaObject()->indexOfSignal(signature) >= 0;
}

} // namespace

void follow(QPointer<QObject>& followed, QObject* application, QObject* host)
{
    if (followed == application)
        return;
    if (followed)
        followed->disconnect(host);
    followed = application;
    if (hasSignal(application, "AfterOpen()"))
        QObject::connect(application, SIGNAL(AfterOpen()), host, SLOT(onAfterOpen()));
    if (hasSignal(application, "AfterClose()"))
        QObject::connect(application, SIGNAL(AfterClose()), host, SLOT(onAfterClose()));
    if (hasSignal(application, "BeforeSave()"))
        QObject::connect(application, SIGNAL(BeforeSave()), host, SLOT(onBeforeSave()));
}

WXN8_Document::Document* openDocument(QObject* application)
{
    WXN8_Document::Document* document = nullptr;
    ignoringErrors([&] {
        document =
            qobject_cast<WXN8_Document::Document*>(com::objectOf(Actions::LateBound::call(application, u"Document"_s)));
    });
    return document;
}

void navigateTo(QObject* application, const QVariant& key, bool& navigating)
{
    navigating = true;
    ignoringErrors([&] {
        const QVariant helper = Actions::LateBound::call(application, u"Helper"_s);
        Actions::LateBound::call(helper, u"ShowItem"_s, {key, false});
    });
    navigating = false;
}

void dropConnections(QList<QMetaObject::Connection>& connections)
{
    for (const auto& connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

} // namespace WXN8_App::PageView::host
