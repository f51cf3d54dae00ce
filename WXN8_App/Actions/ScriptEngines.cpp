/*
 * Runs script text held in action elements and turns the outcome into an XML node.
 * ScriptEngineBase prepares the host in its constructor, and DoAction then registers the objects,
 * runs the text, reports an error if one arises and builds the answer. Eval returns the value of
 * an expression, while script returns what the code wrote to Response. The asp action runs nothing
 * itself: it rewrites its element as a script action for the chain to pick up.
 */
#include "WXN8_App/Actions/ASPParser.h"
#include "WXN8_App/Actions/ActionHooks.h"
#include "WXN8_App/Actions/Engine.h"
#include "WXN8_App/Actions/EngineRegistry.h"

#include "common/StringBuilder.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/script/ScriptHost.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_App::Actions {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr qint32 kUserInterrupt = 18;

/** A fresh script host per engine: VBScript, the IIF function, a time budget after which the user is asked. */
class ScriptEngineBase : public Engine
{
public:
    explicit ScriptEngineBase(ActionDispatcher& dispatcher) : Engine(dispatcher)
    {
        m_host.setLanguage(QStringLiteral("vbscript"));
        m_host.setTimeout(dispatcher.policy().scriptBudgetMs);
        // The handler captures this, and the host is a member, so the engine must stay at its
        // address while the host can call back. The user's choice is stored as well as returned,
        // because reportError needs it later. Inside the lambda, this-> is required: the
        // constructor parameter hides the method of the same name.
        m_host.setOverTimeHandler([this] {
            m_stoppedByUser = this->dispatcher().hooks().askStopScript(
                this->dispatcher().texts().action(QStringLiteral("stop_script")));
            return m_stoppedByUser;
        });
        m_host.setAllowUI(true);
        m_host.setUi(dispatcher.scriptUi());
        // VBScript has no IIF of its own. As this is an ordinary function, both parts are
        // evaluated before the call, whichever one is returned.
        m_host.AddCode(QStringLiteral("Function IIF(ByVal Expression, ByVal TruePart, ByVal FalsePart)\r\n"
                                      "If Expression Then IIF = TruePart Else IIF = FalsePart\r\n"
                                      "End Function"));
    }

protected:
    void registerObjects(QObject* request)
    {
        m_host.AddObject(QStringLiteral("Application"), Application(), true);
        // Without a page the name Request is not defined in the script at all.
        if (request)
            m_host.AddObject(QStringLiteral("Request"), request, false);
    }

    /**
     * The error reported: in the routine "Script" (or "Eval") and the Sub or Function it arose in, the script's
     * line, ": ", the description, a blank line, the element's XML.
     */
    void reportError(const com::ComError& error, const XmlNode& source) const
    {
        // Stays silent only when the user chose to stop the script; the same error number without
        // that choice is still reported.
        if (error.number() == kUserInterrupt && m_stoppedByUser)
            return;
        // The routine name is added to the action type when there is one, so an error in Sub Total
        // of a script action is headed "script Total", and one outside any routine just "script".
        const QString& routine = m_host.Error().Routine;
        dispatcher().hooks().reportError(
            source.attribute(QStringLiteral("type")) + (routine.isEmpty() ? QString() : u' ' + routine),
            QString::number(m_host.Error().Line) + u": " + error.description() + u"\r\n\r\n" + source.xml());
    }

    /** The answer: the text as the root of a new document when `xml` is "-1", else in a CDATA section. */
    static XmlNode answer(const XmlNode& source, const QString& text, const QString& xmlText)
    {
        // With xml on, text that does not parse gives a null node, which ends the chain. Otherwise
        // the answer takes the source's name but not its attributes, so it carries no action type.
        if (isOn(source, QStringLiteral("xml"))) {
            XmlDocument document;
            if (!document.loadXML(xmlText))
                return {};
            return document.documentElement();
        }
        XmlNode element = source.ownerDocument().createElement(source.nodeName());
        element.appendChild(source.ownerDocument().createCDATASection(text));
        return element;
    }

    platform::script::ScriptHost m_host;
    bool m_stoppedByUser = false;
};

class Engine_Eval : public ScriptEngineBase
{
public:
    using ScriptEngineBase::ScriptEngineBase;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        registerObjects(Request);
        QString value;
        try {
            value = com::CStr(m_host.Eval(SourceXML.text()));
        } catch (const com::ComError& e) {
            reportError(e, SourceXML);
            value.clear();
        }
        return answer(SourceXML, value, value);
    }
};

class Engine_Script : public ScriptEngineBase
{
public:
    explicit Engine_Script(ActionDispatcher& dispatcher) : ScriptEngineBase(dispatcher)
    {
        // Registered in the constructor body, when m_response already exists; the host is handed
        // its address, so scripts write straight into this buffer.
        m_host.AddObject(QStringLiteral("Response"), &m_response, false);
    }

    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        registerObjects(Request);
        try {
            m_host.ExecuteStatement(SourceXML.text());
        } catch (const com::ComError& e) {
            reportError(e, SourceXML);
        }
        // Read after an error as well, so whatever the script wrote before it failed is still
        // returned.
        const QString output = m_response.Buffer();
        const QString name = SourceXML.nodeName();
        // The wrapper supplies the single root that XML demands: output <a/><b/> from an element
        // named p becomes <p><a/><b/></p>.
        return answer(SourceXML, output, u'<' + name + u'>' + output + u"</" + name + u'>');
    }

private:
    common::StringBuilder m_response;
};

class Engine_ASP : public IEngine
{
public:
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString code = ASPParser().GetCode(SourceXML.text());
        // This is a second handle on the source node, not a clone, so the source itself is
        // changed. Its text has to be read and converted above, before setText replaces it.
        XmlNode element = SourceXML;
        element.setText(code);
        element.setAttribute(QStringLiteral("type"), QStringLiteral("script"));
        return element;
    }
};

} // namespace

void registerScriptEngines(EngineTable& table)
{
    table.insert(QStringLiteral("eval"), engineFactory<Engine_Eval>());
    table.insert(QStringLiteral("script"), engineFactory<Engine_Script>());
    // Like firstchild, this class takes no dispatcher and so cannot use engineFactory.
    table.insert(QStringLiteral("asp"),
                 [](ActionDispatcher&) -> std::unique_ptr<IEngine> { return std::make_unique<Engine_ASP>(); });
}

} // namespace WXN8_App::Actions
