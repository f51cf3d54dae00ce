#pragma once

#include "platform/script/Ast.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QHash>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform::script {

namespace fast {
struct Num;
}

class ClassInstance;
class ErrObject;
class ScriptUi;
struct BuiltinDef;

/** Thrown when the program stops a running script; no On Error handler sees it. */
struct ScriptInterrupted
{
};

/** One argument as passed: its value, and the variable behind it when it can be passed by reference. */
struct Arg
{
    QVariant value;
    QVariant* ref = nullptr;
};
using ArgList = std::vector<Arg>;

/** Runs parsed units: global state, procedure frames, calls into objects and script classes. */
class Interpreter
{
public:
    Interpreter();
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    /** Parses and runs code at global level (AddCode, ExecuteStatement, ExecuteGlobal). */
    void runGlobal(const QString& code);
    QVariant evaluate(const QString& expression);
    /** Execute: statements in the current scope. */
    void runLocal(const QString& code);

    void addObject(const QString& name, const com::ObjectRef& object, bool globalMembers);
    void interrupt() { m_interrupt.store(true, std::memory_order_relaxed); }
    void clearInterrupt() { m_interrupt.store(false, std::memory_order_relaxed); }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    /** Asked when a call runs past its time limit: True stops the script, False gives it another period. */
    void setOverTimeHandler(std::function<bool()> handler) { m_overTime = std::move(handler); }
    void setUi(ScriptUi* ui) { m_ui = ui; }
    ScriptUi* ui() const { return m_ui; }
    void setAllowUi(bool allow) { m_allowUi = allow; }
    bool allowUi() const { return m_allowUi; }

    /** While alive, compiled code comes from Eval or Execute: a missing expression is reported as a syntax error. */
    struct DynamicCode
    {
        explicit DynamicCode(Interpreter& in) : self(in), saved(in.m_dynamicCode) { in.m_dynamicCode = true; }
        ~DynamicCode() { self.m_dynamicCode = saved; }
        DynamicCode(const DynamicCode&) = delete;
        DynamicCode& operator=(const DynamicCode&) = delete;
        Interpreter& self;
        bool saved;
    };

    /** Line of the statement that raised the last unhandled error (1-based within its code), 0 when none. */
    int errorLine() const { return m_errorLine; }
    /** The Sub or Function that statement stands in (with its class, "Class.Member"); empty at the top level. */
    QString errorRoutine() const { return m_errorRoutine; }
    /** Starts an outermost call from the program: no error line yet, and the time limit counts from now. */
    void beginCall()
    {
        m_errorLine = 0;
        m_errorRoutine.clear();
        m_ticks = 0;
        m_clock.restart();
    }
    /** The Err object as scripts see it. */
    QVariant errValue() const;

    // Used by builtins and class instances.
    QVariant callClassMember(ClassInstance& self, int memberIndex, unsigned callType, QVariantList& args);
    quint32& randomSeed() { return m_randomSeed; }
    /** The locale id that GetLocale reports and SetLocale changes. */
    qint32& localeId() { return m_localeId; }
    /** The region that SetLocale chose for the script's conversions; the process locale stays as it is. */
    const QLocale& region() const { return m_region; }
    void setRegion(const QLocale& region) { m_region = region; m_ownRegion = true; }
    /** True once SetLocale chose a region of the script's own. */
    bool hasOwnRegion() const { return m_ownRegion; }
    /** A global Sub or Function by lower-case name, or nullptr. */
    ProcPtr procedure(const QString& key) const { return m_procedures.value(key); }
    /** Calls a global procedure from outside the script; `args` are passed by reference. */
    QVariant callProcedureWith(const Procedure& p, QVariantList& args);
    std::weak_ptr<bool> aliveToken() const { return m_alive; }
    /** The value of an object used where a value is needed: its default member. */
    QVariant defaultValue(const QVariant& v);
    [[noreturn]] static void raise(int number);

private:
    friend class ClassInstance;

    enum class Flow { Next, ExitDo, ExitFor, ExitProc };

    struct Frame
    {
        const Procedure* proc = nullptr;
        ClassInstance* me = nullptr;
        QVariant** vars = nullptr;
        std::vector<QVariant> withStack;
        bool resumeNext = false;
    };

    enum class Found { None, Global, Procedure, Builtin, Constant, Object, ObjectMember, ClassMember };

    struct NamedObject
    {
        QString key;
        com::ObjectRef object;
        bool globalMembers = false;
    };

    std::unique_ptr<Unit> parse(const QString& code, bool expression, bool local);
    void install(Unit& unit);
    void compileError(int number, int line);

    // Statements.
    Flow execBlock(const Block& block);
    Flow execStmt(const Stmt& s);
    Flow execFor(const ForStmt& s);
    Flow execForEach(const ForEachStmt& s);
    Flow execDo(const DoStmt& s);
    void execDim(const DimStmt& s);
    void execConsts(const std::vector<const DimStmt*>& consts);
    void execAssign(const AssignStmt& s);
    /** Assigns without Set. */
    void assignValue(const Expr* target, QVariant value);
    Flow execSelect(const SelectStmt& s);
    void checkInterrupt();

    // Expressions.
    QVariant eval(const Expr* e);
    QVariant evalName(const NameExpr& n);
    QVariant evalCall(const CallExpr& c);
    QVariant invokeCall(const CallExpr& c, ArgList& args);
    QVariant evalMember(const MemberExpr& m);
    QVariant evalBinary(const BinaryExpr& b);
    /** Evaluates `e`: true with an Integer, Long or Double result in `num`, else false with the value in `other`. */
    bool evalNum(const Expr* e, fast::Num& num, std::optional<QVariant>& other);
    /** The values of both operands: read in place where safe, else evaluated into `tx` and `ty`. */
    std::pair<const QVariant*, const QVariant*> operands(const BinaryExpr& b, QVariant& tx, QVariant& ty);
    /** `leaveRoom`: the result is joined to more text, so its buffer is made larger. */
    QVariant evalConcat(const BinaryExpr& b, bool leaveRoom);
    /** A binary operator on values already evaluated, by the general rules. */
    QVariant binaryValue(const BinaryExpr& b, const QVariant& left, const QVariant& right);
    const QVariant* peek(const Expr* e);
    QVariant objectOfExpr(const Expr* e);
    /** An array element passed as an argument: its value travels in the argument and is written back after the
     *  call, so that a ByRef parameter changes the element. */
    struct ElementArg
    {
        size_t arg;
        QVariant* container;
        std::vector<qint32> indices;
    };
    void evalArgs(const std::vector<ExprPtr>& exprs, ArgList& args, std::vector<ElementArg>* elements = nullptr);
    bool elementArg(const Expr* e, size_t index, ArgList& args, std::vector<ElementArg>& elements);
    void writeBack(ArgList& args, const std::vector<ElementArg>& elements);
    QVariant* refOf(const Expr* e);
    QVariant* slotOf(const NameExpr& n, bool forWrite);
    /** The variable a plain value is stored into: a local or a global that is no constant; else nullptr. */
    QVariant* plainTarget(const NameExpr& n);
    Found lookup(const NameExpr& n);
    QVariant invokeFound(const NameExpr& n, Found found, ArgList& args, bool hasArgs);
    QVariant invokeObject(const QVariant& object, const QString& member, unsigned callType, ArgList& args);
    QVariant indexValue(const QVariant& container, ArgList& args);
    QVariant callValue(const QVariant& v, ArgList& args);
    void assignTo(const Expr* target, QVariant value, bool isSet);
    void assignIndexed(QVariant& container, ArgList& args, QVariant value);
    QVariant& elementOf(const CallExpr& c);
    QVariant callProcedure(const Procedure& p, ClassInstance* me, ArgList& args);
    QVariant newInstance(const QString& className);
    QVariant withObject() const;
    QVariant callBuiltin(const BuiltinDef& b, ArgList& args);

    int globalSlot(const QString& key);

    // Global state.
    std::deque<QVariant> m_globals; // stable addresses: frames may hold references to them
    std::vector<bool> m_globalConst;
    QHash<QString, int> m_globalIndex;
    QHash<QString, ProcPtr> m_procedures;
    QHash<QString, ClassPtr> m_classes;
    std::vector<NamedObject> m_objects;
    std::vector<std::unique_ptr<Unit>> m_units;
    std::vector<ArgList> m_spareArgs; // argument lists kept for their storage between calls
    quint32 m_generation = 1;
    bool m_optionExplicit = false;
    bool m_dynamicCode = false;

    Frame* m_frame = nullptr;
    Frame m_globalFrame;
    int m_depth = 0;
    quintptr m_stackLimit = 0; // calls below this stack address raise Out of stack space
    int m_errorLine = 0;
    QString m_errorRoutine;

    std::shared_ptr<ErrObject> m_err;
    ScriptUi* m_ui = nullptr;
    bool m_allowUi = true;
    std::atomic<bool> m_interrupt{false};
    int m_timeoutMs = -1;
    std::function<bool()> m_overTime;
    QElapsedTimer m_clock;
    quint32 m_ticks = 0;
    quint32 m_randomSeed = 0x50000; // the language's 24-bit generator state
    qint32 m_localeId = 0;
    QLocale m_region;
    bool m_ownRegion = false;
    std::shared_ptr<bool> m_alive;
};

} // namespace platform::script
