#pragma once

#include "WXN8_App/Actions/ActionPolicy.h"
#include "WXN8_App/Actions/ActionTexts.h"
#include "WXN8_App/Actions/IEngine.h"

#include "platform/xml/XmlNodeList.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class QObject;

namespace platform::script {
class ScriptUi;
}

namespace WXN8_App::Actions {

class ActionHooks;
class ActionDispatcher;

using EngineFactory = std::function<std::unique_ptr<IEngine>(ActionDispatcher&)>;

/**
 * Runs action elements: the element's `type`, lower-cased, selects an engine by the keyword table; a fresh engine
 * runs it, and the element it returns is run next, until an engine returns nothing or an element that is no
 * action. The Application forwards its DoAction here. An engine's error is shown as "DoAction error: " with the
 * description and the element's XML, and the dispatch then gives nothing.
 */
class ActionDispatcher
{
public:
    /** `application` is the running Application the engines call by member name; hooks are borrowed. */
    ActionDispatcher(QObject* application,
                     ActionHooks* hooks,
                     ActionTexts texts = {},
                     ActionPolicy policy = ActionPolicy::fromMachineSettings());
    ~ActionDispatcher();

    platform::xml::XmlNode DoAction(const platform::xml::XmlNode& SourceXML, QObject* Request = nullptr);
    /** Runs each element of the list in order; the results are dropped. */
    void RunActions(const platform::xml::XmlNodeList& Nodes, QObject* Request = nullptr);

    /** The 39 type keywords in the order the dispatcher tests them. */
    static const QStringList& keywords();
    /** Installs the engine of a keyword (the instruction behaviours install theirs); replaces the built-in one. */
    void registerEngine(const QString& keyword, EngineFactory factory);

    QObject* application() const { return m_application; }
    ActionHooks& hooks() const { return *m_hooks; }
    const ActionTexts& texts() const { return m_texts; }
    const ActionPolicy& policy() const { return m_policy; }
    /** Writes one run-log line (through the installed writer; nothing without one). */
    void log(const QString& line) const;
    void setLogWriter(std::function<void(const QString&)> writer) { m_log = std::move(writer); }
    /** What scripts' MsgBox and InputBox go through (borrowed); nullptr answers OK and the default text. */
    platform::script::ScriptUi* scriptUi() const { return m_scriptUi; }
    void setScriptUi(platform::script::ScriptUi* ui) { m_scriptUi = ui; }

private:
    std::unique_ptr<IEngine> createEngine(const QString& keyword);

    QObject* m_application;
    ActionHooks* m_hooks;
    ActionTexts m_texts;
    ActionPolicy m_policy;
    std::function<void(const QString&)> m_log;
    QHash<QString, EngineFactory> m_engines;
    platform::script::ScriptUi* m_scriptUi = nullptr;
    int m_depth = 0;
};

} // namespace WXN8_App::Actions
