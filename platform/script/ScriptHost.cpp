/*
 * Runs script code on an Interpreter and turns its failures into com::ComError. AddCode,
 * ExecuteStatement and Eval go through guarded(), which records the details for Error() before it
 * throws. Settings are kept in the host as well as passed on, because reset() replaces the
 * interpreter and has to apply them again.
 */
#include "platform/script/ScriptHost.h"

#include "platform/script/Interpreter.h"
#include "platform/script/ScriptErrors.h"

#include "platform/com/ComError.h"

#include <new>

namespace platform::script {

ScriptHost::ScriptHost()
    : m_interpreter(std::make_unique<Interpreter>())
{
}

// Defined here because the header only declares Interpreter, and unique_ptr needs the complete
// type to delete it.
ScriptHost::~ScriptHost() = default;

void ScriptHost::setLanguage(const QString& language)
{
    // Nothing is stored, as Language() is fixed; "VBScript" passes too, since case is ignored.
    if (language.compare(u"vbscript", Qt::CaseInsensitive) != 0)
        ScriptErrors::raise(ScriptErrors::InvalidProcedureCall);
}

void ScriptHost::setTimeout(int milliseconds)
{
    m_timeout = milliseconds;
    m_interpreter->setTimeout(milliseconds);
}

void ScriptHost::setOverTimeHandler(std::function<bool()> handler)
{
    // The member keeps its own copy, from which reset() equips the next interpreter.
    m_overTime = std::move(handler);
    m_interpreter->setOverTimeHandler(m_overTime);
}

void ScriptHost::setAllowUI(bool allow)
{
    m_allowUi = allow;
    m_interpreter->setAllowUi(allow);
}

void ScriptHost::setUi(ScriptUi* ui)
{
    m_ui = ui;
    m_interpreter->setUi(ui);
}

// Runs `body` and returns its result, void included. A failure is recorded in m_error and
// rethrown, at the outermost level as a com::ComError.
template <class F>
auto ScriptHost::guarded(F&& body) -> decltype(body())
{
    // Only the outermost call resets the error and the interrupt; calls from inside a script nest.
    const bool outermost = m_running == 0;
    if (outermost) {
        m_error = {};
        m_interpreter->beginCall();
        m_interpreter->clearInterrupt();
    }
    ++m_running;
    // The destructor lowers the count on return and on throw alike; a count left above 0 would
    // make later calls look nested.
    struct Leave
    {
        int& running;
        ~Leave() { --running; }
    } leave{m_running};
    try {
        return body();
    } catch (const com::ComError& e) {
        m_error = {e.number(),
                   e.description(),
                   e.source().isEmpty() ? ScriptErrors::runtimeSource() : e.source(),
                   m_interpreter->errorLine(),
                   m_interpreter->errorRoutine()};
        throw;
    } catch (const std::bad_alloc&) {
        m_error = {ScriptErrors::OutOfMemory,
                   ScriptErrors::description(ScriptErrors::OutOfMemory),
                   ScriptErrors::runtimeSource(),
                   m_interpreter->errorLine(),
                   m_interpreter->errorRoutine()};
        throw com::ComError(m_error.Number, m_error.Source, m_error.Description);
    } catch (const ScriptInterrupted&) {
        m_error = {ScriptErrors::UserInterrupt,
                   ScriptErrors::description(ScriptErrors::UserInterrupt),
                   ScriptErrors::runtimeSource(),
                   m_interpreter->errorLine(),
                   m_interpreter->errorRoutine()};
        // A nested call passes the interrupt on as it is, so that it also unwinds the script that
        // made the call. The outermost one turns it into error 18.
        if (!outermost)
            throw;
        throw com::ComError(m_error.Number, m_error.Source, m_error.Description);
    }
}

void ScriptHost::AddCode(const QString& code)
{
    guarded([&] { m_interpreter->runGlobal(code); });
}

// Does not pass through guarded(), so Error() keeps its earlier value.
void ScriptHost::AddObject(const QString& name, const com::ObjectRef& object, bool membersAreGlobal)
{
    m_interpreter->addObject(name, object, membersAreGlobal);
}

void ScriptHost::AddObject(const QString& name, QObject* object, bool membersAreGlobal)
{
    // Borrowed: a shared pointer that never deletes.
    m_interpreter->addObject(name, com::ObjectRef(object, [](QObject*) {}), membersAreGlobal);
}

QVariant ScriptHost::Eval(const QString& expression)
{
    return guarded([&] { return m_interpreter->evaluate(expression); });
}

void ScriptHost::ExecuteStatement(const QString& statements)
{
    guarded([&] { m_interpreter->runGlobal(statements); });
}

// Stays outside guarded(), which as an outermost call would clear the interrupt and m_error.
void ScriptHost::interrupt()
{
    m_interpreter->interrupt();
}

void ScriptHost::reset()
{
    // The new interpreter has none of the earlier code or objects; callers must add them again.
    m_interpreter = std::make_unique<Interpreter>();
    m_interpreter->setTimeout(m_timeout);
    m_interpreter->setOverTimeHandler(m_overTime);
    m_interpreter->setAllowUi(m_allowUi);
    m_interpreter->setUi(m_ui);
    m_error = {};
}

} // namespace platform::script
