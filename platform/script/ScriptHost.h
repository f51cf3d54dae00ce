#pragma once

#include "platform/com/Variant.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace platform::script {

class Interpreter;
class ScriptUi;

/** What the host keeps of the last script error. */
struct ScriptError
{
    qint32 Number = 0;
    QString Description;
    QString Source;
    int Line = 0; // 1-based line within the code that failed; 0 when none
    QString Routine; // the Sub or Function it failed in ("Class.Member" in a class); empty at the top level
};

/**
 * A host for VBScript code: global procedures, registered objects, evaluation and execution at global level.
 * A failing call raises com::ComError with the script error's number and description; error() then tells the
 * line. Member names follow the script host operations they stand for. Scripts reach only the registered objects and the classes of the program's registry.
 */
class ScriptHost
{
public:
    ScriptHost();
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    QString Language() const { return QStringLiteral("vbscript"); }
    /** Only "vbscript" is known; any other name raises InvalidProcedureCall (5). */
    void setLanguage(const QString& language);
    /** Milliseconds a single call may run; -1 for no limit (the default). */
    int Timeout() const { return m_timeout; }
    void setTimeout(int milliseconds);
    /**
     * Asked on the script's thread when a call has run past the time limit: True stops the script (error 18,
     * User interrupt), False lets it run for another period. Without a handler the script stops.
     */
    void setOverTimeHandler(std::function<bool()> handler);
    bool AllowUI() const { return m_allowUi; }
    void setAllowUI(bool allow);
    /** The hook MsgBox and InputBox go through (borrowed); nullptr answers OK and the default text. */
    void setUi(ScriptUi* ui);

    /** Adds global procedures (and runs any global statements in the code). */
    void AddCode(const QString& code);
    /** Registers an object under `name`; with `membersAreGlobal` its members can be called without the name. */
    void AddObject(const QString& name, const com::ObjectRef& object, bool membersAreGlobal = false);
    /** As above for an object owned elsewhere: it must outlive the host. */
    void AddObject(const QString& name, QObject* object, bool membersAreGlobal = false);
    QVariant Eval(const QString& expression);
    void ExecuteStatement(const QString& statements);

    /** The last error: its number, description, source and the line of the script where it happened. */
    const ScriptError& Error() const { return m_error; }

    /** Stops the running script as soon as it reaches its next statement; safe from any thread. */
    void interrupt();
    /** Drops all code, globals and objects. */
    void reset();

private:
    template <class F>
    auto guarded(F&& body) -> decltype(body());

    std::unique_ptr<Interpreter> m_interpreter;
    ScriptError m_error;
    ScriptUi* m_ui = nullptr;
    int m_timeout = -1;
    std::function<bool()> m_overTime;
    bool m_allowUi = true;
    int m_running = 0;
};

} // namespace platform::script
