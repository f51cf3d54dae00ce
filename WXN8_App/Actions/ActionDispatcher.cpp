/*
 * Runs actions by keyword: DoAction checks the element's type, has createEngine make an engine for
 * it, runs that engine and calls itself with the element it gets back. Each dispatcher starts with
 * the built-in engine table, and registerEngine changes only that dispatcher's own entries.
 * `m_depth` is shared by all calls on one dispatcher, so chained actions and actions started from
 * inside an engine count towards the same limit.
 */
#include "WXN8_App/Actions/ActionDispatcher.h"

#include "WXN8_App/Actions/ActionHooks.h"
#include "WXN8_App/Actions/EngineRegistry.h"

#include "platform/com/ComError.h"

namespace WXN8_App::Actions {

namespace {

// Deeper chains than this are content that calls itself; they end with an error instead of a crash.
constexpr int kMaxDepth = 64;

const EngineTable& builtInEngines()
{
    // Built once, on first use, and then copied into each new dispatcher.
    static const EngineTable table = [] {
        EngineTable t;
        registerFlowEngines(t);
        registerDataEngines(t);
        registerCommandEngines(t);
        registerScriptEngines(t);
        return t;
    }();
    return table;
}

} // namespace

ActionDispatcher::ActionDispatcher(QObject* application, ActionHooks* hooks, ActionTexts texts, ActionPolicy policy)
    : m_application(application), m_hooks(hooks), m_texts(std::move(texts)), m_policy(std::move(policy)),
      m_engines(builtInEngines())
{
    Q_ASSERT(hooks);
}

ActionDispatcher::~ActionDispatcher() = default;

const QStringList& ActionDispatcher::keywords()
{
    // DoAction compares lower-cased types with this list, so the entries must be lower case. A
    // type missing here is returned as no action, even if an engine is registered for it.
    static const QStringList list = {
        QStringLiteral("evaluate"),       QStringLiteral("anchor"),        QStringLiteral("qualified"),
        QStringLiteral("eval"),           QStringLiteral("script"),        QStringLiteral("asp"),
        QStringLiteral("filter"),         QStringLiteral("switch"),        QStringLiteral("exclusiveif"),
        QStringLiteral("link"),           QStringLiteral("updatesetting"), QStringLiteral("invoke"),
        QStringLiteral("showitem"),       QStringLiteral("promptaction"),  QStringLiteral("gettitle"),
        QStringLiteral("launchurl"),      QStringLiteral("report"),        QStringLiteral("resources"),
        QStringLiteral("examples"),       QStringLiteral("pdf"),           QStringLiteral("remote"),
        QStringLiteral("getsetting"),     QStringLiteral("planreview"),    QStringLiteral("help"),
        QStringLiteral("transform"),      QStringLiteral("updateitem"),    QStringLiteral("wizard"),
        QStringLiteral("template"),       QStringLiteral("print"),         QStringLiteral("showsample"),
        QStringLiteral("actions"),        QStringLiteral("firstchild"),    QStringLiteral("display"),
        QStringLiteral("inputmonthyear"), QStringLiteral("inputdropdown"), QStringLiteral("inputradio"),
        QStringLiteral("inputtext"),      QStringLiteral("multiple"),      QStringLiteral("url"),
    };
    return list;
}

void ActionDispatcher::registerEngine(const QString& keyword, EngineFactory factory)
{
    // Checked in debug builds only.
    Q_ASSERT(keywords().contains(keyword));
    m_engines.insert(keyword, std::move(factory));
}

void ActionDispatcher::log(const QString& line) const
{
    if (m_log)
        m_log(line);
}

std::unique_ptr<IEngine> ActionDispatcher::createEngine(const QString& keyword)
{
    // Gives null for a keyword without a factory; DoAction turns that into the "no_engine" error.
    const auto factory = m_engines.constFind(keyword);
    if (factory == m_engines.constEnd())
        return nullptr;
    return (*factory)(*this);
}

platform::xml::XmlNode ActionDispatcher::DoAction(const platform::xml::XmlNode& SourceXML, QObject* Request)
{
    if (SourceXML.isNull())
        return {};
    if (!SourceXML.isElement())
        return SourceXML;
    const QString keyword = SourceXML.attribute(QStringLiteral("type")).toLower();
    if (keyword.isEmpty() || !keywords().contains(keyword))
        return SourceXML;

    // Made before the guard: an engine that cannot be created fails the dispatch itself.
    std::unique_ptr<IEngine> engine = createEngine(keyword);
    platform::xml::XmlNode next;
    ++m_depth;
    // Lowers the depth again on every way out, including exceptions other than ComError, which
    // pass through to the caller.
    struct Leave
    {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    try {
        if (!engine)
            throw com::ComError(
                com::ComError::ObjectErrorBase + 1, QString(), m_texts.action(QStringLiteral("no_engine")));
        // The 65th level fails here, before its engine runs.
        if (m_depth > kMaxDepth)
            throw com::ComError(28, QString(), m_texts.action(QStringLiteral("nesting_too_deep")));
        next = engine->DoAction(SourceXML, Request);
    } catch (const com::ComError& e) {
        // The next action runs outside this try block, so a failure later in the chain is reported
        // once, at its own level, and the levels above just return its empty result.
        m_hooks->reportError(keyword,
                             m_texts.action(QStringLiteral("doaction_error")) + e.description() + u"\r\n\r\n" +
                                 SourceXML.xml());
        return {};
    }
    if (next.isNull())
        return {};
    // `leave` is still alive during this call, so each step of a chain adds one level although the
    // engine before it has finished.
    return DoAction(next, Request);
}

void ActionDispatcher::RunActions(const platform::xml::XmlNodeList& Nodes, QObject* Request)
{
    // Nodes that are not elements are skipped. An action that fails with a ComError has been
    // reported inside DoAction, and the next one still runs.
    for (const platform::xml::XmlNode& node : Nodes) {
        if (node.isElement())
            DoAction(node, Request);
    }
}

} // namespace WXN8_App::Actions
