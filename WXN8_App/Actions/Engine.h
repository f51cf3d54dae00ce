#pragma once

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/IEngine.h"
#include "WXN8_App/Actions/LateBound.h"

#include <QtCore/QString>

namespace WXN8_App::Actions {

/** What the engines share: the running Application, the dispatch of parameter children, value elements. */
class Engine : public IEngine
{
public:
    explicit Engine(ActionDispatcher& dispatcher) : m_dispatcher(dispatcher) {}

protected:
    QObject* Application() const { return m_dispatcher.application(); }
    ActionDispatcher& dispatcher() const { return m_dispatcher; }
    PlanAccess plan() const { return PlanAccess(Application()); }

    /** Dispatches the first child element of that name; a null node when there is none or it gives nothing. */
    platform::xml::XmlNode
    dispatchChild(const platform::xml::XmlNode& source, const QString& name, QObject* request) const;
    /** The text of what the child gives; raises 91 when that is nothing (a missing child included). */
    QString childText(const platform::xml::XmlNode& source, const QString& name, QObject* request) const;
    /** Writes one run-log line: the name, a tab, the argument. */
    void logLine(const QString& name, const QString& argument) const;

    /** The first child element of that name, or a null node. */
    static platform::xml::XmlNode childElement(const platform::xml::XmlNode& parent, const QString& name);
    static QList<platform::xml::XmlNode> childElements(const platform::xml::XmlNode& parent,
                                                       const QString& name = QString());
    /** A new element in the source's document, not attached, without attributes, holding the text. */
    static platform::xml::XmlNode
    valueElement(const platform::xml::XmlNode& source, const QString& name, const QString& text);
    /** An option that is off unless set: on only for "-1". */
    static bool isOn(const platform::xml::XmlNode& source, const QString& attribute);
    /** An option that is on unless set: off only for "0". */
    static bool isOff(const platform::xml::XmlNode& source, const QString& attribute);

private:
    ActionDispatcher& m_dispatcher;
};

/** Makes a factory for an engine class constructed from the dispatcher. */
template <class T> EngineFactory engineFactory()
{
    return [](ActionDispatcher& d) -> std::unique_ptr<IEngine> { return std::make_unique<T>(d); };
}

} // namespace WXN8_App::Actions
