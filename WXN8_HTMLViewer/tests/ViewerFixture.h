#pragma once

#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"

#include "platform/html/SyncWait.h"
#include "platform/html/WebBrowser.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/com/Variant.h"
#include "platform/script/ScriptHost.h"
#include "platform/xml/XmlDocument.h"

#include "testsupport/EventLoop.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <functional>

namespace viewertest {

// The browser engine needs its scheme before the application object exists.
inline const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

// Turns the event loop as the program's does between events: what the page asks for (an action) comes then.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    return testsupport::loopUntil(done, timeoutMs);
}

inline QString readFixture(const QString& name)
{
    QFile file(testsupport::fixture(name));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

inline QString text(const QVariant& value)
{
    return com::CStr(value);
}

/** A page element: `<page><html>HTML</html>...more children...</page>`. */
inline platform::xml::XmlNode page(const QString& html, const QString& more = QString())
{
    platform::xml::XmlDocument doc;
    doc.loadXML(QStringLiteral("<page><html/>") + more + QStringLiteral("</page>"));
    doc.documentElement().firstChild().appendChild(doc.createCDATASection(html));
    return doc.documentElement();
}

/**
 * A host that answers the viewer's RunAction as the program's action engine does for these pages: "html" gives
 * the element itself, "script" runs VBScript with the viewer as Request, "result" answers its own text; every
 * action is logged as "type:id".
 */
class ActionHost
{
public:
    explicit ActionHost(WXN8_HTMLViewer::HTMLViewer& viewer)
        : m_viewer(viewer)
    {
        m_script.AddObject(QStringLiteral("Request"), &viewer);
        QObject::connect(&viewer, &WXN8_HTMLViewer::HTMLViewer::RunAction, &viewer,
                         [this](const platform::xml::XmlNode& action, platform::xml::XmlNode& result) {
                             run(action, result);
                         });
    }

    QStringList log;
    QString lastUrl;

    void run(const platform::xml::XmlNode& action, platform::xml::XmlNode& result)
    {
        QString type = action.attribute(QStringLiteral("type"));
        if (type.isEmpty())
            type = action.nodeName();
        log.append(type + u':' + action.attribute(QStringLiteral("id")));
        if (type == u"html" || type == u"result") {
            result = action;
        } else if (type == u"script") {
            m_script.ExecuteStatement(action.text());
        } else if (type == u"launchurl") {
            lastUrl = action.text();
        } else if (type == u"updatesetting") {
            const QString eval = action.selectSingleNode(QStringLiteral("value")).text();
            updates.append(com::CStr(m_script.Eval(eval)));
        }
    }

    QStringList updates;

private:
    WXN8_HTMLViewer::HTMLViewer& m_viewer;
    platform::script::ScriptHost m_script;
};

} // namespace viewertest
