/*
 * Fetches an XML document from the web and returns its root element as the next step of the action
 * chain. The address must first pass the dispatcher's policy, and the whole answer must then pass
 * holdsOnlyData. A refused address, a failed transfer, unreadable XML and a refused answer all
 * meet in the same fallback, the optional onerror child.
 */
#include "WXN8_App/Actions/Engine.h"
#include "WXN8_App/Actions/EngineRegistry.h"
#include "WXN8_App/Actions/HttpTransfer.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QSet>

namespace WXN8_App::Actions {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr int kTransferTimeoutMs = 30000;

/** The action types an answer from the web may carry: they select, show or read, and run no code. */
bool isDataOnlyType(const QString& type)
{
    static const QSet<QString> allowed = {
        QStringLiteral("evaluate"),
        QStringLiteral("filter"),
        QStringLiteral("switch"),
        QStringLiteral("exclusiveif"),
        QStringLiteral("firstchild"),
        QStringLiteral("display"),
        QStringLiteral("inputmonthyear"),
        QStringLiteral("inputdropdown"),
        QStringLiteral("inputradio"),
        QStringLiteral("inputtext"),
        QStringLiteral("url"),
        QStringLiteral("showitem"),
    };
    return allowed.contains(type);
}

/** True when no element of the tree names an action type outside the data-only ones. */
bool holdsOnlyData(const XmlNode& element)
{
    const QString type = element.attribute(QStringLiteral("type")).toLower();
    // The type is lowered first because the allowed names are in lower case. A type that is no
    // dispatcher keyword passes, as does an element without one; a keyword that is not on the
    // allowed list is refused until it is added there.
    if (!type.isEmpty() && ActionDispatcher::keywords().contains(type) && !isDataOnlyType(type))
        return false;
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // The check goes down the full tree, so one script element deep inside a display element
        // rejects the entire answer.
        if (child.isElement() && !holdsOnlyData(child))
            return false;
    }
    return true;
}

class Engine_Remote : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        // A missing url child raises here, before the progress display has been started.
        const QString url = childText(SourceXML, QStringLiteral("url"), nullptr);
        XmlNode answer;
        if (dispatcher().policy().allowsRemoteUrl(url)) {
            showProgress(QStringLiteral("Start"));
            answer = fetch(url);
            // Finish is also reached after a failed transfer, because fetch reports failure as a
            // null node.
            showProgress(QStringLiteral("Finish"));
        }
        if (!answer.isNull() && holdsOnlyData(answer))
            return answer;
        if (childElement(SourceXML, QStringLiteral("onerror")).isNull())
            return {};
        return dispatchChild(SourceXML, QStringLiteral("onerror"), nullptr);
    }

private:
    /** The main window's progress display runs while the request does; without a desktop there is none. */
    void showProgress(const QString& step) const
    {
        // Errors are swallowed because the display is optional: its absence must not stop the
        // request.
        try {
            const QVariant desktop = LateBound::call(Application(), QStringLiteral("Desktop"));
            LateBound::call(LateBound::call(desktop, QStringLiteral("ProgressBar")), step);
        } catch (const com::ComError&) {
        }
    }

    static XmlNode fetch(const QString& url)
    {
        HttpTransfer transfer;
        transfer.url = url;
        transfer.timeoutMs = kTransferTimeoutMs;
        const HttpTransfer::Answer answer = transfer.run();
        XmlDocument document;
        // The body is parsed only after a 2xx status, so an error page that happens to be
        // well-formed XML still counts as a failure.
        if (!answer.ok || !document.loadBytes(answer.body))
            return {};
        return document.documentElement();
    }
};

} // namespace

void registerRemoteEngine(EngineTable& table)
{
    table.insert(QStringLiteral("remote"), engineFactory<Engine_Remote>());
}

} // namespace WXN8_App::Actions
