/*
 * Parses script text into units, enters their names in the global tables and runs their statements
 * by walking the syntax tree. Running code goes through execBlock, which hands each statement to
 * execStmt and passes a Flow value upwards until the loop or procedure that it concerns takes it.
 * Errors travel as ComError exceptions, and execBlock either stores them in Err or rethrows them,
 * depending on the current frame's resumeNext. m_frame must point to the frame of the running
 * code, since locals, Me and error handling are read from it.
 */
#include "platform/script/Interpreter.h"

#include "platform/script/ArrayAccess.h"
#include "platform/script/Builtins.h"
#include "platform/script/ClassInstance.h"
#include "platform/script/ErrObject.h"
#include "platform/script/FastVariant.h"
#include "platform/script/Parser.h"
#include "platform/script/ScriptErrors.h"

#include "platform/com/Dispatch.h"
#include "platform/com/VariantArray.h"
#include "platform/com/VariantOps.h"

#include <QtCore/QDateTime>

#include <cmath>

#include <pthread.h>

namespace platform::script {

using fast::fastNumber;
using fast::isDouble;

namespace {

// A Null condition counts as False: If, While and Do take no error from it.
bool conditionHolds(const QVariant& v)
{
    return !com::isNull(v) && com::isTrue(v);
}

} // namespace

Interpreter::Interpreter()
    : m_err(std::make_shared<ErrObject>())
    , m_alive(std::make_shared<bool>(true))
{
    m_frame = &m_globalFrame;
    m_clock.start();
    // Script calls stop while a good share of the thread's stack is left, whatever a frame costs in this build.
    pthread_attr_t attributes;
    // The stack grows down towards low, so the limit keeps the lowest quarter in reserve: 2 MB of
    // an 8 MB stack. It holds for the thread that constructs the interpreter. The attributes are
    // destroyed even when reading the stack bounds fails.
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* low = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &low, &size) == 0)
            m_stackLimit = quintptr(low) + size / 4;
        pthread_attr_destroy(&attributes);
    }
}

// The flag turns false before the globals are released. ClassInstance destructors test it and then
// skip Class_Terminate, which would otherwise call into an interpreter that is being torn down.
Interpreter::~Interpreter()
{
    *m_alive = false;
    // Objects may hold script objects that hold us: drop globals first, while the tables still exist.
    m_globals.clear();
}

// Hands out the same object that execBlock fills, so a script that stored Err in a variable sees
// later errors through it too.
QVariant Interpreter::errValue() const
{
    return com::fromObject(std::static_pointer_cast<QObject>(m_err));
}

void Interpreter::raise(int number)
{
    ScriptErrors::raise(number);
}

// The line is set before the throw, so execBlock finds m_errorLine already filled and keeps the
// line within the parsed text, not that of the statement that asked for the parse.
void Interpreter::compileError(int number, int line)
{
    m_errorLine = line;
    throw com::ComError(number, ScriptErrors::compileSource(), ScriptErrors::description(number));
}

std::unique_ptr<Unit> Interpreter::parse(const QString& code, bool expression, bool local)
{
    Parser parser(code, expression ? Parser::Mode::Expression : Parser::Mode::Statements);
    if (local)
        parser.setOuterScope(m_frame->proc, m_frame->me ? &m_frame->me->classDef() : nullptr);
    // Tells the parser whether a name already means something outside the new text: a global, a
    // procedure, a named object, or a member of an object whose members count as global.
    auto unit = parser.parse([this](const QString& key) {
        if (m_globalIndex.contains(key) || m_procedures.contains(key))
            return true;
        for (const NamedObject& o : m_objects)
            if (o.key == key || (o.globalMembers && o.object && com::Dispatch::hasMember(o.object.get(), key)))
                return true;
        return false;
    });
    if (!unit) {
        int number = parser.errorNumber();
        if (m_dynamicCode && number == ScriptErrors::ExpectedExpression)
            number = ScriptErrors::SyntaxError;
        compileError(number, parser.errorLine());
    }
    return unit;
}

// m_globals and m_globalConst grow together and share one index. Slots are only appended here, so
// an index handed out earlier still means the same variable. A new name raises m_generation,
// because a name resolved before may now mean this global.
int Interpreter::globalSlot(const QString& key)
{
    auto it = m_globalIndex.constFind(key);
    if (it != m_globalIndex.constEnd())
        return *it;
    const int index = int(m_globals.size());
    m_globals.emplace_back();
    m_globalConst.push_back(false);
    m_globalIndex.insert(key, index);
    ++m_generation;
    return index;
}

// Option Explicit is only ever switched on here, so it carries over to units installed later. A
// global that exists keeps its slot and value, while a procedure or class with a known key
// replaces the earlier one.
void Interpreter::install(Unit& unit)
{
    if (unit.optionExplicit)
        m_optionExplicit = true;
    for (const QString& g : unit.globals)
        globalSlot(g);
    for (const ProcPtr& p : unit.procedures)
        m_procedures.insert(p->key, p);
    for (const ClassPtr& c : unit.classes)
        m_classes.insert(c->name.toLower(), c);
    ++m_generation;
}

void Interpreter::runGlobal(const QString& code)
{
    // Parsing comes first, so a text with a syntax error throws before any table or frame has
    // changed. Installing the whole unit before it runs lets statements call procedures that stand
    // further down.
    std::unique_ptr<Unit> unit = parse(code, false, false);
    install(*unit);
    Frame* saved = m_frame;
    const bool savedResume = m_globalFrame.resumeNext;
    m_frame = &m_globalFrame;
    m_globalFrame.resumeNext = false;
    // Runs on every way out, exceptions included. Without it, a run started inside a procedure
    // would leave m_frame on the global frame and the caller would lose its locals.
    struct Restore
    {
        Interpreter* self;
        Frame* frame;
        bool resume;
        ~Restore()
        {
            self->m_globalFrame.resumeNext = resume;
            self->m_frame = frame;
        }
    } restore{this, saved, savedResume};
    // The reference is to the Unit itself, not to the pointer in m_units, so it stays good when a
    // nested run appends more units. The unit is stored before it runs because its procedures may
    // be called long afterwards.
    Unit& kept = *unit;
    m_units.push_back(std::move(unit));
    // Constants get their values before the first statement runs, so code may use a Const that is
    // declared further down.
    execConsts(kept.consts);
    execBlock(kept.code);
}

void Interpreter::runLocal(const QString& code)
{
    // The statements run in the current frame: they see its locals; names they declare anew become globals.
    std::unique_ptr<Unit> unit = parse(code, false, true);
    install(*unit);
    const bool savedResume = m_frame->resumeNext;
    // The new text starts with error handling off, whatever its caller had set, and an On Error
    // inside it ends with it: the guard puts the caller's setting back.
    m_frame->resumeNext = false;
    Frame* frame = m_frame;
    struct Restore
    {
        Frame* frame;
        bool resume;
        ~Restore() { frame->resumeNext = resume; }
    } restore{frame, savedResume};
    Unit& kept = *unit;
    m_units.push_back(std::move(unit));
    execConsts(kept.consts);
    execBlock(kept.code);
}

QVariant Interpreter::evaluate(const QString& expression)
{
    std::unique_ptr<Unit> unit = parse(expression, true, true);
    QVariant v = eval(unit->expression.get());
    m_units.push_back(std::move(unit)); // cached lookups stay valid for a later Eval of the same text
    return v;
}

void Interpreter::addObject(const QString& name, const com::ObjectRef& object, bool globalMembers)
{
    // Names are compared in lower case, so "Session" and "session" are one entry. A known name
    // keeps its place in the list and only gets the new object, but the generation still rises,
    // because a resolved name may refer to the old one.
    const QString key = name.toLower();
    for (NamedObject& o : m_objects) {
        if (o.key == key) {
            o.object = object;
            o.globalMembers = globalMembers;
            ++m_generation;
            return;
        }
    }
    m_objects.push_back({key, object, globalMembers});
    ++m_generation;
}

// --- Statements ---

void Interpreter::checkInterrupt()
{
    if (m_interrupt.load(std::memory_order_relaxed))
        throw ScriptInterrupted{};
    // The clock is read on every 1024th call only, as this runs before each statement. A limit of
    // 0 or less means no limit. When m_overTime returns false the clock restarts and the script
    // gets the whole time span again; with no callback, or on true, it stops.
    if (m_timeoutMs > 0 && (++m_ticks & 1023u) == 0 && m_clock.elapsed() > m_timeoutMs) {
        if (m_overTime && !m_overTime()) {
            m_clock.restart();
            return;
        }
        throw ScriptInterrupted{};
    }
}

Interpreter::Flow Interpreter::execBlock(const Block& block)
{
    for (const StmtPtr& s : block) {
        checkInterrupt();
        Flow flow;
        try {
            flow = execStmt(*s);
        } catch (const com::ComError& e) {
            if (!m_frame->resumeNext) {
                if (!m_errorLine) {
                    m_errorLine = s->line;
                    if (m_frame->proc) {
                        m_errorRoutine = m_frame->me ? m_frame->me->classDef().name + u'.' + m_frame->proc->name
                                                     : m_frame->proc->name;
                    }
                }
                throw;
            }
            // Resume Next works in the block where the statement stands: a failure in a loop body
            // goes on with the next statement of that body, not after the loop. Resetting the line
            // lets the next error note its own.
            m_err->set(e);
            m_errorLine = 0;
            continue;
        }
        if (flow != Flow::Next)
            return flow;
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::execStmt(const Stmt& s)
{
    switch (s.kind) {
    case StmtKind::Assign: execAssign(static_cast<const AssignStmt&>(s)); return Flow::Next;
    case StmtKind::Call: {
        const Expr* call = static_cast<const CallStmt&>(s).call.get();
        if (call->kind == ExprKind::Call) {
            const auto& c = static_cast<const CallExpr&>(*call);
            evalCall(c);
            // A conversion's value cannot be dropped by a call statement.
            if (c.target->kind == ExprKind::Name) {
                const auto& n = static_cast<const NameExpr&>(*c.target);
                // The test follows the call, so an error in the arguments or in the conversion
                // itself is raised first. lookup must run before cachePtr is read, since it
                // settles what the name refers to.
                if (n.bind == Bind::Dynamic && lookup(n) == Found::Builtin
                    && isNumericConversion(*static_cast<const BuiltinDef*>(n.cachePtr)))
                    raise(ScriptErrors::InvalidTypeForVBScript);
            }
        } else if (call->kind == ExprKind::Member) {
            const auto& m = static_cast<const MemberExpr&>(*call);
            ArgList none;
            invokeObject(objectOfExpr(m.object.get()), m.name, com::Dispatch::MethodOrGet, none);
        } else if (const QVariant* variable = call->kind == ExprKind::Name ? peek(call) : nullptr) {
            // A variable alone as a statement calls its object's default member; other values cannot be called.
            if (!com::isObject(*variable))
                raise(ScriptErrors::TypeMismatch);
            ArgList none;
            invokeObject(QVariant(*variable), QString(), com::Dispatch::MethodOrGet, none);
        } else {
            eval(call);
        }
        return Flow::Next;
    }
    case StmtKind::If: {
        const auto& i = static_cast<const IfStmt&>(s);
        for (size_t k = 0; k < i.conditions.size(); ++k) {
            bool hit;
            try {
                hit = conditionHolds(defaultValue(eval(i.conditions[k].get())));
            } catch (const com::ComError& e) {
                // With Resume Next a failing condition enters the branch, as the language does.
                if (!m_frame->resumeNext)
                    throw;
                m_err->set(e);
                hit = true;
            }
            if (hit)
                return execBlock(i.blocks[k]);
        }
        // Else is the block without a condition: If, ElseIf and Else give two conditions and three
        // blocks, and the last one runs when neither condition held.
        if (i.blocks.size() > i.conditions.size())
            return execBlock(i.blocks.back());
        return Flow::Next;
    }
    case StmtKind::Select: return execSelect(static_cast<const SelectStmt&>(s));
    case StmtKind::For: return execFor(static_cast<const ForStmt&>(s));
    case StmtKind::ForEach: return execForEach(static_cast<const ForEachStmt&>(s));
    case StmtKind::Do: return execDo(static_cast<const DoStmt&>(s));
    case StmtKind::Exit:
        switch (static_cast<const ExitStmt&>(s).what) {
        case ExitKind::Do: return Flow::ExitDo;
        case ExitKind::For: return Flow::ExitFor;
        default: return Flow::ExitProc;
        }
    case StmtKind::Dim:
    case StmtKind::ReDim: execDim(static_cast<const DimStmt&>(s)); return Flow::Next;
    case StmtKind::Const: return Flow::Next; // set before the code ran
    case StmtKind::Erase: {
        const auto& erase = static_cast<const EraseStmt&>(s);
        QVariant* slot = slotOf(static_cast<const NameExpr&>(*erase.target), true);
        if (com::VariantArray* a = slot ? arrayIn(*slot) : nullptr) {
            // A fixed array keeps its size with cleared elements; a dynamic one is freed.
            if (erase.fixed) {
                for (QVariant& e : a->elements())
                    e = QVariant();
            } else {
                *a = com::VariantArray();
            }
        } else {
            raise(ScriptErrors::TypeMismatch);
        }
        return Flow::Next;
    }
    case StmtKind::OnError:
        m_frame->resumeNext = static_cast<const OnErrorStmt&>(s).resumeNext;
        // Both forms of On Error empty Err, so turning the handling off also discards the last
        // error.
        m_err->Clear();
        return Flow::Next;
    case StmtKind::With: {
        const auto& w = static_cast<const WithStmt&>(s);
        // The object expression is evaluated once for the whole body. The guard is created after
        // the push, so if eval throws nothing is popped; from then on an error or an Exit also
        // removes the entry.
        m_frame->withStack.push_back(eval(w.object.get()));
        struct Pop
        {
            std::vector<QVariant>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{m_frame->withStack};
        return execBlock(w.body);
    }
    case StmtKind::Randomize: {
        const auto& r = static_cast<const RandomizeStmt&>(s);
        // Without a seed the time since midnight UTC in seconds is used: 12:34:56.789 gives about
        // 45296.789. The remainder is taken before the division, which keeps the milliseconds as a
        // fraction.
        const double seed = r.seed ? com::CDbl(defaultValue(eval(r.seed.get())))
                                   : double(float(QDateTime::currentMSecsSinceEpoch() % 86400000 / 1000.0));
        randomize(m_randomSeed, seed);
        return Flow::Next;
    }
    case StmtKind::Nop: return Flow::Next;
    }
    return Flow::Next;
}

void Interpreter::execAssign(const AssignStmt& s)
{
    const Expr* t = s.target.get();
    const Expr* v = s.value.get();
    if (!s.isSet && t->kind == ExprKind::Name && v->kind == ExprKind::Binary
        && fast::isArithmetic(static_cast<const BinaryExpr*>(v)->op)) {
        // A number goes straight into a variable that holds a plain value.
        fast::Num n;
        // evalNum returns true with the number in n, or false with a finished value in other,
        // which is why other can be dereferenced below without a test.
        std::optional<QVariant> other;
        if (evalNum(v, n, other)) {
            // The target is looked up after the value is computed, as the expression may call code
            // that changes the variables. writeNum overwrites without releasing, so a slot that
            // holds a String or an object takes the longer way through assignValue.
            QVariant* slot = plainTarget(static_cast<const NameExpr&>(*t));
            if (slot && fast::holdsNoResource(*slot)) {
                fast::writeNum(n, *slot);
                return;
            }
            if (!other)
                fast::writeNum(n, other.emplace());
        }
        assignValue(t, std::move(*other));
        return;
    }
    if (s.isSet)
        assignTo(t, eval(v), true);
    else
        assignValue(t, eval(v));
}

void Interpreter::assignValue(const Expr* t, QVariant value)
{
    if (t->kind == ExprKind::Name && fast::isPlainValue(value)) {
        if (QVariant* slot = plainTarget(static_cast<const NameExpr&>(*t))) {
            *slot = std::move(value);
            return;
        }
    }
    assignTo(t, std::move(value), false);
}

QVariant* Interpreter::plainTarget(const NameExpr& n)
{
    // Gives the slot only where a plain value may be stored directly. Fields, constants and names
    // that are not global variables return null, which sends the caller to assignTo. lookup has to
    // come before cacheIndex is used.
    if (n.bind == Bind::Local)
        return m_frame->vars[n.index];
    if (n.bind != Bind::Field && lookup(n) == Found::Global && !m_globalConst[size_t(n.cacheIndex)])
        return &m_globals[size_t(n.cacheIndex)];
    return nullptr;
}

Interpreter::Flow Interpreter::execSelect(const SelectStmt& s)
{
    const QVariant subject = defaultValue(eval(s.subject.get()));
    // A text that reads as no number never matches a number's Case, without an error.
    auto caseOrder = [](const QVariant& a, const QVariant& b, unsigned flags) {
        try {
            return com::compare(a, b, com::CompareMode::Binary, flags);
        } catch (const com::ComError& e) {
            if (e.number() != ScriptErrors::TypeMismatch)
                throw;
            return com::Ordering::Null;
        }
    };
    for (const CaseClause& c : s.clauses) {
        // A clause without items is Case Else and matches at once. Items are tried in order, and
        // those after the first hit are not evaluated.
        bool hit = c.items.empty();
        for (const CaseItem& item : c.items) {
            const QVariant v = defaultValue(eval(item.value.get()));
            const unsigned flags = item.value->kind == ExprKind::Literal ? com::RightIsLiteral : 0u;
            if (item.upper) {
                const QVariant u = defaultValue(eval(item.upper.get()));
                const unsigned uflags = item.upper->kind == ExprKind::Literal ? com::RightIsLiteral : 0u;
                const com::Ordering lo = caseOrder(subject, v, flags);
                const com::Ordering hi = caseOrder(subject, u, uflags);
                // Both ends belong to the range: for Case 1 To 5 a subject of 5 is Greater than 1
                // and Equal to 5, so it hits. A Null ordering at either end is a miss.
                hit = lo != com::Ordering::Null && hi != com::Ordering::Null && lo != com::Ordering::Less
                    && hi != com::Ordering::Greater;
            } else {
                const com::Ordering o = caseOrder(subject, v, flags);
                switch (item.op) {
                case Op::Eq: hit = o == com::Ordering::Equal; break;
                // Spelled out rather than "not Equal", so that a Null ordering does not count as
                // different.
                case Op::Ne: hit = o == com::Ordering::Less || o == com::Ordering::Greater; break;
                case Op::Lt: hit = o == com::Ordering::Less; break;
                case Op::Gt: hit = o == com::Ordering::Greater; break;
                case Op::Le: hit = o == com::Ordering::Less || o == com::Ordering::Equal; break;
                case Op::Ge: hit = o == com::Ordering::Greater || o == com::Ordering::Equal; break;
                default: break;
                }
            }
            if (hit)
                break;
        }
        if (hit)
            return execBlock(c.body);
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::execFor(const ForStmt& s)
{
    const auto& var = static_cast<const NameExpr&>(*s.variable);
    double toNumber;
    double stepNumber;
    QVariant step;
    QVariant counter;
    try {
        // Bounds and step are evaluated once; changing their variables in the body does not alter
        // the loop. Adding a zero of another value's type widens the counter without changing it:
        // Integer 1 with a Long limit of 100000 starts as Long 1.
        const QVariant from = defaultValue(eval(s.from.get()));
        const QVariant to = defaultValue(eval(s.to.get()));
        step = s.step ? defaultValue(eval(s.step.get())) : QVariant::fromValue(qint16(1));
        if (com::isNull(from) || com::isNull(to) || com::isNull(step))
            raise(ScriptErrors::InvalidUseOfNull);
        if (!fastNumber(to, toNumber))
            toNumber = com::CDbl(to);
        if (!fastNumber(step, stepNumber))
            stepNumber = com::CDbl(step);
        // The counter keeps the widest type of the three values.
        counter = com::add(from, com::multiply(step, QVariant::fromValue(qint16(0))));
        if (com::varTypeOf(to) == com::vbDouble || com::varTypeOf(to) == com::vbLong)
            counter = com::add(counter, com::multiply(to, QVariant::fromValue(qint16(0))));
    } catch (const com::ComError&) {
        // Resumed past a failing bound, the loop never started: the variable keeps its value.
        if (m_frame->resumeNext)
            raise(ScriptErrors::ForNotInitialized);
        throw;
    }
    assignTo(&var, counter, false);
    fast::Num stepNum;
    const bool stepIsNum = fast::readNum(step, stepNum);
    while (true) {
        checkInterrupt();
        // The slot is fetched again on each pass and after the body, which may assign the counter
        // or declare new variables. The test comes before the body, so For i = 1 To 3 runs three
        // times and leaves i at 4, and a start past the limit runs nothing.
        QVariant* slot = slotOf(var, true);
        double current;
        if (!fastNumber(*slot, current))
            current = com::CDbl(*slot);
        if (stepNumber >= 0 ? current > toNumber : current < toNumber)
            break;
        const Flow flow = execBlock(s.body);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Next)
            return flow;
        slot = slotOf(var, true);
        fast::Num counterNum;
        fast::Num next;
        // An Integer counter may grow: 32767 plus 1 becomes Long 32768. If the counter now holds
        // another type, or the sum is not finite, the general addition takes over.
        if (stepIsNum && fast::readNum(*slot, counterNum) && fast::numArith(Op::Add, counterNum, stepNum, next)) {
            fast::writeNum(next, *slot); // the counter holds a plain number: overwritten in place
            continue;
        }
        *slot = com::add(*slot, step);
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::execForEach(const ForEachStmt& s)
{
    QVariant coll = eval(s.collection.get());
    QVariantList items;
    // The items are gathered before the first pass, so a body that resizes or refills the array
    // still walks the elements as they were. An object variable that holds Nothing gets its own
    // error, distinct from a value that is no collection.
    if (com::VariantArray* a = arrayIn(coll)) {
        items = a->elements();
    } else if (QObject* o = com::objectOf(coll)) {
        items = com::Dispatch::enumerate(o);
    } else if (com::isObject(coll)) {
        raise(ScriptErrors::ObjectNotSet);
    } else {
        raise(ScriptErrors::NotACollection);
    }
    for (const QVariant& item : items) {
        assignTo(s.variable.get(), item, com::isObject(item));
        const Flow flow = execBlock(s.body);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Next)
            return flow;
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::execDo(const DoStmt& s)
{
    // A Null condition counts as False, so Do While ends on it and Do Until goes on. An error in
    // the condition leaves the loop; with Resume Next the script continues after it.
    auto holds = [&] {
        const bool v = conditionHolds(defaultValue(eval(s.condition.get())));
        return s.until ? !v : v;
    };
    while (true) {
        // Needed here as well as in execBlock: an empty body runs no statement, and such a loop
        // could otherwise not be stopped.
        checkInterrupt();
        if (s.condition && s.testFirst && !holds())
            break;
        const Flow flow = execBlock(s.body);
        if (flow == Flow::ExitDo)
            break;
        if (flow != Flow::Next)
            return flow;
        if (s.condition && !s.testFirst && !holds())
            break;
    }
    return Flow::Next;
}

void Interpreter::execConsts(const std::vector<const DimStmt*>& consts)
{
    // Constants are computed in order, so one may build on those before it. The value is written
    // straight to the slot, and the flag set afterwards makes plainTarget refuse a global
    // constant.
    for (const DimStmt* s : consts) {
        for (const DimItem& item : s->items) {
            QVariant value = eval(item.value.get());
            QVariant* slot = slotOf(*item.name, true);
            *slot = std::move(value);
            if (item.name->bind != Bind::Local) {
                auto it = m_globalIndex.constFind(item.name->key);
                if (it != m_globalIndex.constEnd())
                    m_globalConst[size_t(*it)] = true;
            }
        }
    }
}

void Interpreter::execDim(const DimStmt& s)
{
    for (const DimItem& item : s.items) {
        if (s.kind == StmtKind::ReDim && item.fixedTarget)
            raise(ScriptErrors::ArrayFixed);
        // A plain Dim only asks for the variable's slot and writes no value, so running it again
        // in a loop does not clear the variable.
        if (!item.isArray) {
            if (s.kind == StmtKind::Dim)
                slotOf(*item.name, true);
            continue;
        }
        std::vector<QVariant> uppers;
        for (const ExprPtr& b : item.bounds)
            uppers.push_back(eval(b.get()));
        // Taken after the bounds are evaluated, because they may call code that changes the
        // variables. Without bounds, as in Dim a(), the variable gets an array of no dimensions.
        QVariant* slot = slotOf(*item.name, true);
        if (uppers.empty()) {
            *slot = QVariant::fromValue(com::VariantArray());
            continue;
        }
        auto bounds = boundsOf(uppers);
        if (s.kind == StmtKind::ReDim && s.preserve) {
            if (com::VariantArray* a = arrayIn(*slot)) {
                // An array without dimensions has nothing to preserve and is simply created with
                // the new bounds. If the variable holds no array at all, Preserve has no effect
                // and the assignment below makes a new one.
                if (a->dimensions() == 0) {
                    *a = com::VariantArray(bounds);
                } else {
                    a->redim(bounds, true);
                }
                continue;
            }
        }
        *slot = QVariant::fromValue(com::VariantArray(bounds));
    }
}

} // namespace platform::script
