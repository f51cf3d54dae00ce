/*
 * Walks the nodes of an expression and yields variants: names are resolved by lookup, while calls,
 * member access and indexing end in a script procedure, a builtin, an object call or an element
 * read. Arithmetic takes a route of its own on plain numbers and falls back to binaryValue when an
 * operand or result does not fit it. Name nodes carry their own lookup cache, so the cached index
 * or pointer may be read only after a lookup of that node. The current frame is shared state: a
 * call installs its own and puts the caller's back on exit, also when an error is thrown.
 * Variables travel to a callee by address, array elements by value with a write-back afterwards.
 */
#include "platform/script/Interpreter.h"

#include "platform/script/ArrayAccess.h"
#include "platform/script/Builtins.h"
#include "platform/script/ClassInstance.h"
#include "platform/script/ErrObject.h"
#include "platform/script/FastVariant.h"
#include "platform/script/RegExpObject.h"
#include "platform/script/ScriptErrors.h"

#include "platform/com/Dispatch.h"
#include "platform/com/VariantArray.h"
#include "platform/com/VariantOps.h"

#include <QtCore/QDateTime>

#include <cmath>

namespace platform::script {

namespace {

// Limits nested callProcedure calls: the thousandth level still runs, the next one raises
// OutOfStack. The stack address test beside it can refuse earlier when each level takes much
// native stack.
constexpr int kMaxDepth = 1000;

using fast::asDouble;
using fast::fastNumber;
using fast::isDouble;
using fast::isSmallInt;
using fast::smallInt;

// An object variable that holds no object passes as well, so the later access reports ObjectNotSet
// instead of the MemberNotSupported raised for plain values.
bool indexable(const QVariant& v)
{
    return com::isArray(v) || com::isObject(v);
}

} // namespace

// --- Expressions ---

QVariant Interpreter::eval(const Expr* e)
{
    switch (e->kind) {
    case ExprKind::Literal: return static_cast<const LiteralExpr*>(e)->value;
    case ExprKind::Name: return evalName(*static_cast<const NameExpr*>(e));
    case ExprKind::Member: return evalMember(*static_cast<const MemberExpr*>(e));
    case ExprKind::Call: return evalCall(*static_cast<const CallExpr*>(e));
    case ExprKind::Unary: {
        const auto* u = static_cast<const UnaryExpr*>(e);
        QVariant v = eval(u->operand.get());
        switch (u->op) {
        // Only a Double is negated right here. The other types are left to com::negate, because a
        // result may not fit the operand's type: the negation of -32768 is too large for 16 bits.
        case Op::Neg:
            if (isDouble(v))
                return fast::make<double>(-fast::get<double>(v));
            return com::negate(defaultValue(v));
        case Op::Not: return com::logicalNot(defaultValue(v));
        // Parentheses end here and leave the value as it is, so an object stays an object. They
        // still matter for an argument: "(x)" is no Name node, so evalArgs passes it without a
        // reference and the callee cannot change x.
        default: return v;
        }
    }
    case ExprKind::Binary: return evalBinary(*static_cast<const BinaryExpr*>(e));
    case ExprKind::New: return newInstance(static_cast<const NewExpr*>(e)->className);
    case ExprKind::Me: {
        if (!m_frame->me)
            raise(ScriptErrors::InvalidMe);
        // The lock fails when no shared owner is left, as during the instance's destruction. Me
        // then raises an error instead of handing out a pointer to an object that is going away.
        std::shared_ptr<ClassInstance> self = m_frame->me->weak_from_this().lock();
        if (!self)
            raise(ScriptErrors::ObjectNotSet);
        return com::fromObject(std::static_pointer_cast<QObject>(self));
    }
    }
    return {};
}

// Gives the address of a literal or a variable without copying it, or nullptr when the value has
// to be evaluated. The address is that of the live variable, so script code that runs later can
// change what it points to.
const QVariant* Interpreter::peek(const Expr* e)
{
    if (e->kind == ExprKind::Literal)
        return &static_cast<const LiteralExpr*>(e)->value;
    if (e->kind != ExprKind::Name)
        return nullptr;
    const auto& n = static_cast<const NameExpr&>(*e);
    switch (n.bind) {
    case Bind::Local: return m_frame->vars[n.index];
    case Bind::Field: return &m_frame->me->fields[size_t(n.index)];
    default: break;
    }
    // A name found elsewhere, such as a procedure or a property, may need a call to get its value,
    // so it is left to eval.
    if (lookup(n) == Found::Global)
        return &m_globals[size_t(n.cacheIndex)];
    return nullptr;
}

// Keeps the partial results of nested arithmetic as plain numbers. For p + q * 2 with p = 1 and q
// = 3, the left side gives x = 1, the recursive call for the right side gives y = 6, and numArith
// stores 7 without a variant for the 6. When it returns false, `other` is filled.
bool Interpreter::evalNum(const Expr* e, fast::Num& num, std::optional<QVariant>& other)
{
    if (e->kind == ExprKind::Binary) {
        const auto& b = static_cast<const BinaryExpr&>(*e);
        if (fast::isArithmetic(b.op)) {
            // Intermediate numbers stay out of variants; the left value is taken before the right side runs.
            fast::Num x;
            fast::Num y;
            std::optional<QVariant> vx;
            std::optional<QVariant> vy;
            const bool nx = evalNum(b.left.get(), x, vx);
            const bool ny = evalNum(b.right.get(), y, vy);
            // When numArith declines, nothing is evaluated again: the numbers already taken are
            // wrapped in variants and handed to the general operator.
            if (nx && ny && fast::numArith(b.op, x, y, num))
                return true;
            // A true result does not mean that vx is empty, because the fallback returns below
            // fill it before they read the number. It is overwritten in that case and created
            // otherwise. With nx false it already holds the value, so both optionals can be
            // dereferenced afterwards.
            if (nx)
                fast::writeNum(x, vx ? *vx : vx.emplace());
            if (ny)
                fast::writeNum(y, vy ? *vy : vy.emplace());
            // The general result may be a number after all, and then goes on to the outer
            // operation as one. Since `other` is filled either way, callers must go by the
            // returned bool.
            return fast::readNum(other.emplace(binaryValue(b, *vx, *vy)), num);
        }
    } else if (e->kind == ExprKind::Literal || e->kind == ExprKind::Name) {
        if (const QVariant* p = peek(e)) {
            if (fast::readNum(*p, num))
                return true;
            other.emplace(*p);
            return false;
        }
    }
    return fast::readNum(other.emplace(eval(e)), num);
}

namespace {

// Leaves out values whose text depends on more than the value itself, such as a Double under a
// chosen region or an object with a default member; binaryValue deals with those.
bool isPlainText(const QVariant& v)
{
    return fast::is<QString>(v) || isSmallInt(v);
}

// For numbers this is an upper bound, not the exact length: the longest one, -2147483648, has 11
// characters.
qsizetype plainTextSize(const QVariant& v)
{
    return fast::is<QString>(v) ? fast::get<QString>(v).size() : 11;
}

/** Appends a String's text, or an Integer's or Long's digits as CStr writes them. */
void appendPlainText(QString& s, const QVariant& v)
{
    if (fast::is<QString>(v)) {
        s += fast::get<QString>(v);
        return;
    }
    // Widened to 64 bits before the sign is dropped, because the negation of -2147483648 does not
    // fit 32 bits.
    qint64 n = smallInt(v);
    char16_t digits[12];
    char16_t* end = digits + 12;
    char16_t* p = end;
    const bool negative = n < 0;
    if (negative)
        n = -n;
    // Digits come out last first and fill the buffer from its end: 407 writes 7, then 0, then 4.
    // The test stands at the bottom so that 0 still gives one digit.
    do {
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n);
    if (negative)
        *--p = u'-';
    s.append(reinterpret_cast<const QChar*>(p), end - p);
}

} // namespace

// The returned pointers may refer to tx and ty, so the caller must keep both alive as long as it
// uses them. A left pointer equal to &tx also tells evalConcat that the left value is a temporary.
std::pair<const QVariant*, const QVariant*> Interpreter::operands(const BinaryExpr& b, QVariant& tx, QVariant& ty)
{
    // Plain variables and literals are read in place: no copy on the common path. The left side is read in place
    // only when the right side cannot run code that changes it.
    const ExprKind rightKind = b.right->kind;
    const QVariant* px
        = (rightKind == ExprKind::Literal || rightKind == ExprKind::Name) ? peek(b.left.get()) : nullptr;
    if (!px) {
        const Expr* left = b.left.get();
        // A join on the left of a join leaves room for the text this one appends.
        const bool innerJoin = b.op == Op::Concat && left->kind == ExprKind::Binary
            && static_cast<const BinaryExpr*>(left)->op == Op::Concat;
        // The inner join is called directly because eval would reach it through evalBinary, which
        // asks for no spare room.
        tx = innerJoin ? evalConcat(*static_cast<const BinaryExpr*>(left), true) : eval(left);
        px = &tx;
    }
    // Looked at only after the left side has run, so in f(x) & x the right operand is the x that f
    // left behind.
    const QVariant* py = peek(b.right.get());
    if (!py) {
        ty = eval(b.right.get());
        py = &ty;
    }
    return {px, py};
}

// Joins a chain in one growing buffer where it can. For (p & q) & r with five letters each, the
// inner join needs 10 and reserves at least 42; the outer one needs 15, finds the room and appends
// r to the same buffer. Once the room is used up, a new buffer is made, again with spare room if
// this join is itself the left part of another.
QVariant Interpreter::evalConcat(const BinaryExpr& b, bool leaveRoom)
{
    QVariant tx;
    QVariant ty;
    const auto [px, py] = operands(b, tx, ty);
    // The operands are already evaluated, so the general path gets the values and no call in them
    // runs twice.
    if (!isPlainText(*px) || !isPlainText(*py))
        return binaryValue(b, *px, *py);
    // Texts and whole numbers join without the general path. A chain of joins appends to the text the inner one
    // built, which leaves room for that.
    const qsizetype needed = plainTextSize(*px) + plainTextSize(*py);
    // The text may be taken only out of a temporary; doing so to a variable read in place would
    // change the script's variable.
    if (px == &tx && fast::is<QString>(tx)) {
        const QString& inner = fast::get<QString>(tx);
        // A text that merely copies a variable shares its buffer and is not detached. Appending to
        // it would copy the buffer anyway, so a new one of the right size is made instead.
        if (inner.isDetached() && inner.capacity() >= needed) {
            QString s = fast::takeString(tx);
            appendPlainText(s, *py);
            return fast::makeString(std::move(s));
        }
    }
    QString s;
    s.reserve(leaveRoom ? needed + 32 : needed);
    appendPlainText(s, *px);
    appendPlainText(s, *py);
    return fast::makeString(std::move(s));
}

// Arithmetic, joins and comparisons of whole numbers have short routes; the rest goes to
// binaryValue. And and Or have no short cut: both of their operands are evaluated first, so the
// right side runs even when the left one settles the result.
QVariant Interpreter::evalBinary(const BinaryExpr& b)
{
    if (fast::isArithmetic(b.op)) {
        fast::Num n;
        std::optional<QVariant> other;
        // evalNum takes an arithmetic node apart itself and does not pass that same node back to
        // eval, so the two functions cannot call each other for ever on one node.
        if (!evalNum(&b, n, other))
            return std::move(*other);
        QVariant result;
        fast::writeNum(n, result);
        return result;
    }
    if (b.op == Op::Concat)
        return evalConcat(b, false);
    QVariant tx;
    QVariant ty;
    const auto [px, py] = operands(b, tx, ty);
    // Relies on the comparison operators standing together in Op from Eq to Ge. An operator added
    // between them would end up in the default branch below and be computed as >=.
    if (b.op != Op::Is && isSmallInt(*px) && isSmallInt(*py) && b.op >= Op::Eq && b.op <= Op::Ge) {
        const qint64 p = smallInt(*px);
        const qint64 q = smallInt(*py);
        bool r = false;
        switch (b.op) {
        case Op::Eq: r = p == q; break;
        case Op::Ne: r = p != q; break;
        case Op::Lt: r = p < q; break;
        case Op::Gt: r = p > q; break;
        case Op::Le: r = p <= q; break;
        default: r = p >= q; break;
        }
        QVariant result;
        fast::setPlain<bool>(result, r);
        return result;
    }
    return binaryValue(b, *px, *py);
}

// Applies an operator to values that are already evaluated. It works on copies so that an object
// can be replaced by its default value; that of the left operand is fetched before that of the
// right one.
QVariant Interpreter::binaryValue(const BinaryExpr& b, const QVariant& left, const QVariant& right)
{
    QVariant x = left;
    QVariant y = right;
    // Is compares the objects themselves, so it has to be settled before they are replaced by
    // their default values.
    if (b.op == Op::Is) {
        if (!com::isObject(x) || !com::isObject(y))
            raise(ScriptErrors::ObjectRequired);
        return QVariant(com::sameObject(x, y));
    }
    if (com::isObject(x))
        x = defaultValue(x);
    if (com::isObject(y))
        y = defaultValue(y);
    // Taken from the syntax, not from the values: a variable holding 5, or a 5 inside a unary node
    // such as parentheses, does not count as a literal. Only the comparison uses these flags.
    const unsigned flags = (b.left->kind == ExprKind::Literal ? com::LeftIsLiteral : 0u)
        | (b.right->kind == ExprKind::Literal ? com::RightIsLiteral : 0u);
    switch (b.op) {
    case Op::Pow: return com::power(x, y);
    case Op::Mul: return com::multiply(x, y);
    case Op::Div: return com::divide(x, y);
    case Op::IntDiv: return com::intDivide(x, y);
    case Op::Mod: return com::modulo(x, y);
    case Op::Add: return com::add(x, y);
    case Op::Sub: return com::subtract(x, y);
    case Op::Concat:
        if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString)
            return QVariant(*static_cast<const QString*>(x.constData()) + *static_cast<const QString*>(y.constData()));
        // The script's region applies to the texts of both operands. With one Null operand the
        // next test returns the other one's text alone; with two, neither test holds and
        // com::concat decides.
        if (m_ownRegion && !com::isNull(x) && !com::isNull(y))
            return QVariant(com::CStr(x, m_region) + com::CStr(y, m_region));
        if (m_ownRegion && com::isNull(x) != com::isNull(y))
            return QVariant(com::CStr(com::isNull(x) ? y : x, m_region));
        return com::concat(x, y);
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge: {
        com::Ordering o;
        // Tested again although evalBinary has done so, because a default member may have turned
        // an object into a whole number since then.
        if (isSmallInt(x) && isSmallInt(y)) {
            const qint64 p = smallInt(x);
            const qint64 q = smallInt(y);
            o = p < q ? com::Ordering::Less : (p > q ? com::Ordering::Greater : com::Ordering::Equal);
        } else {
            o = com::compare(x, y, com::CompareMode::Binary, flags);
        }
        // Has to come before the switch: Ne, Le and Ge are written as "not equal to" some
        // ordering, so an ordering of Null would make all three true.
        if (o == com::Ordering::Null)
            return com::NullValue();
        switch (b.op) {
        case Op::Eq: return QVariant(o == com::Ordering::Equal);
        case Op::Ne: return QVariant(o != com::Ordering::Equal);
        case Op::Lt: return QVariant(o == com::Ordering::Less);
        case Op::Gt: return QVariant(o == com::Ordering::Greater);
        case Op::Le: return QVariant(o != com::Ordering::Greater);
        default: return QVariant(o != com::Ordering::Less);
        }
    }
    case Op::And: return com::logicalAnd(x, y);
    case Op::Or: return com::logicalOr(x, y);
    case Op::Xor: return com::logicalXor(x, y);
    case Op::Eqv: return com::logicalEqv(x, y);
    case Op::Imp: return com::logicalImp(x, y);
    default: return {};
    }
}

// Resolves a name and keeps the answer in the node for the current generation. The first hit wins
// in the order below, so a script's own variable or procedure hides a builtin of the same name. A
// miss is kept too: after a name is added or replaced, a node goes on giving its old answer until
// m_generation changes.
Interpreter::Found Interpreter::lookup(const NameExpr& n)
{
    if (n.generation == m_generation)
        return Found(n.cacheKind);
    Found found = Found::None;
    // The meaning of the index depends on the kind found: a member id of the class, a position in
    // m_globals or a position in m_objects. It must not be read without checking the kind.
    n.cacheIndex = -1;
    n.cachePtr = nullptr;
    if (m_frame->me) {
        const int id = m_frame->me->classDef().memberId(n.key);
        if (id >= 0) {
            found = Found::ClassMember;
            n.cacheIndex = id;
        }
    }
    if (found == Found::None) {
        auto g = m_globalIndex.constFind(n.key);
        if (g != m_globalIndex.constEnd()) {
            found = Found::Global;
            n.cacheIndex = *g;
        }
    }
    if (found == Found::None) {
        auto p = m_procedures.constFind(n.key);
        if (p != m_procedures.constEnd()) {
            found = Found::Procedure;
            // A raw pointer without ownership: m_procedures keeps the procedure alive. If the
            // entry is replaced, the generation has to change before this node is used again.
            n.cachePtr = p->get();
        }
    }
    if (found == Found::None) {
        if (const BuiltinDef* b = findBuiltin(n.key)) {
            found = Found::Builtin;
            n.cachePtr = b;
        } else if (const QVariant* c = findConstant(n.key)) {
            found = Found::Constant;
            n.cachePtr = c;
        }
    }
    if (found == Found::None) {
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (m_objects[i].key == n.key) {
                found = Found::Object;
                n.cacheIndex = int(i);
                break;
            }
        }
    }
    if (found == Found::None) {
        // Objects are asked in the order they stand in the list, so the earlier one wins when two
        // offer the same member. This comes last because it has to question the objects, while the
        // steps above only search tables.
        for (size_t i = 0; i < m_objects.size(); ++i) {
            const NamedObject& o = m_objects[i];
            if (o.globalMembers && o.object && com::Dispatch::hasMember(o.object.get(), n.name)) {
                found = Found::ObjectMember;
                n.cacheIndex = int(i);
                break;
            }
        }
    }
    // A lookup inside a class method depends on the class: cache only within one.
    n.generation = m_generation;
    n.cacheKind = int(found);
    return found;
}

// Finds the storage behind a name, or nullptr when it stands for something without any, such as a
// procedure or a property. With forWrite it also refuses constants and may create a global;
// without it, neither happens.
QVariant* Interpreter::slotOf(const NameExpr& n, bool forWrite)
{
    switch (n.bind) {
    case Bind::Local: return m_frame->vars[n.index];
    case Bind::Field: return &m_frame->me->fields[size_t(n.index)];
    default: break;
    }
    const Found f = lookup(n);
    if (f == Found::Global) {
        if (forWrite && m_globalConst[size_t(n.cacheIndex)])
            raise(ScriptErrors::IllegalAssignment);
        return &m_globals[size_t(n.cacheIndex)];
    }
    if (f == Found::ClassMember && m_frame->me) {
        const ClassMember& m = m_frame->me->classDef().members[size_t(n.cacheIndex)].second;
        if (m.field >= 0)
            return &m_frame->me->fields[size_t(m.field)];
        // A property or method has no storage of its own. For an assignment, assignTo then goes
        // through the property's procedure.
        return nullptr;
    }
    if (f == Found::None && forWrite) {
        if (m_optionExplicit)
            raise(ScriptErrors::VariableUndefined);
        // Without Option Explicit, the first assignment to an unknown name makes a global of it.
        return &m_globals[size_t(globalSlot(n.key))];
    }
    return nullptr;
}

QVariant Interpreter::evalName(const NameExpr& n)
{
    switch (n.bind) {
    case Bind::Local: return *m_frame->vars[n.index];
    case Bind::Field: return m_frame->me->fields[size_t(n.index)];
    default: break;
    }
    const Found f = lookup(n);
    if (f == Found::Global)
        return m_globals[size_t(n.cacheIndex)];
    // A bare name counts as a call without an argument list, so naming a function runs it. The
    // false matters for objects: "f" gives the object held in f, whereas "f()" calls its default
    // member.
    ArgList none;
    return invokeFound(n, f, none, false);
}

// `found` must be what lookup has just given for this node, since it decides how the cached index
// or pointer is read. hasArgs tells that an argument list came with the name; the list itself may
// be empty.
QVariant Interpreter::invokeFound(const NameExpr& n, Found found, ArgList& args, bool hasArgs)
{
    switch (found) {
    case Found::Global:
        return hasArgs ? callValue(m_globals[size_t(n.cacheIndex)], args) : m_globals[size_t(n.cacheIndex)];
    // A global procedure runs without Me even when a class method calls it, so it cannot reach
    // that object's private members.
    case Found::Procedure: return callProcedure(*static_cast<const Procedure*>(n.cachePtr), nullptr, args);
    case Found::Builtin: return callBuiltin(*static_cast<const BuiltinDef*>(n.cachePtr), args);
    case Found::Constant:
        if (hasArgs)
            return indexValue(*static_cast<const QVariant*>(n.cachePtr), args);
        return *static_cast<const QVariant*>(n.cachePtr);
    case Found::Object: {
        const QVariant object = com::fromObject(m_objects[size_t(n.cacheIndex)].object);
        if (!hasArgs)
            return object;
        return indexValue(object, args);
    }
    case Found::ObjectMember:
        return invokeObject(com::fromObject(m_objects[size_t(n.cacheIndex)].object), n.name,
                            com::Dispatch::MethodOrGet, args);
    case Found::ClassMember: {
        QVariantList unused;
        // Keeps the instance alive until the call is over: its own method may drop the last
        // reference the script holds.
        std::shared_ptr<ClassInstance> self = m_frame->me->weak_from_this().lock();
        ClassInstance& me = *m_frame->me;
        const ClassMember& m = me.classDef().members[size_t(n.cacheIndex)].second;
        if (m.field >= 0)
            return indexValue(me.fields[size_t(m.field)], args);
        // A property with neither Get nor method behind it can only be assigned, so reading it is
        // an error.
        const Procedure* p = m.get ? m.get.get() : m.method.get();
        if (!p)
            raise(ScriptErrors::MemberNotSupported);
        // The arguments are not meant for a procedure that takes none, so they index its result:
        // with Items returning an array, Items(2) runs Items and then reads element 2.
        if (p->params.empty() && !args.empty()) {
            ArgList none;
            return indexValue(callProcedure(*p, &me, none), args);
        }
        return callProcedure(*p, &me, args);
    }
    case Found::None:
        // Tested before Option Explicit, so an unknown name with arguments reports TypeMismatch in
        // either mode, while a bare one is Empty or VariableUndefined.
        if (hasArgs)
            raise(ScriptErrors::TypeMismatch);
        if (m_optionExplicit)
            raise(ScriptErrors::VariableUndefined);
        return {};
    }
    return {};
}

// Checks the argument count and makes the script's region visible to the builtin while it runs. A
// negative maxArgs means that there is no upper limit.
QVariant Interpreter::callBuiltin(const BuiltinDef& b, ArgList& args)
{
    if (int(args.size()) < b.minArgs || (b.maxArgs >= 0 && int(args.size()) > b.maxArgs))
        raise(ScriptErrors::WrongArguments);
    // The previous region is kept and put back, rather than cleared, because builtins can nest:
    // one of them may run script code that calls another. The restore happens in a destructor so
    // that a thrown error does not leave the wrong region behind.
    const QLocale* outer = t_scriptRegion;
    t_scriptRegion = m_ownRegion ? &m_region : nullptr;
    struct Restore
    {
        const QLocale* outer;
        ~Restore() { t_scriptRegion = outer; }
    } restore{outer};
    return b.fn(*this, args);
}

// Evaluates arguments from left to right. A plain variable gives its value and its address, other
// expressions only a value, and an omitted argument, as in f(1, , 3), becomes Missing. Without
// `elements`, array elements are passed by value.
void Interpreter::evalArgs(const std::vector<ExprPtr>& exprs, ArgList& args, std::vector<ElementArg>* elements)
{
    // The list should come in empty: resize keeps existing entries, and an old reference in one
    // would survive where only the value is set below.
    args.resize(exprs.size());
    for (size_t i = 0; i < exprs.size(); ++i) {
        const Expr* e = exprs[i].get();
        if (!e) {
            args[i].value = com::Missing();
            continue;
        }
        if (elements && e->kind == ExprKind::Call && elementArg(e, i, args, *elements))
            continue;
        if (e->kind == ExprKind::Name) {
            if (QVariant* slot = refOf(e)) {
                args[i].value = *slot;
                args[i].ref = slot;
                continue;
            }
        }
        args[i].value = eval(e);
    }
}

// Returns false for anything but an element of an array held directly in a variable; evalArgs then
// evaluates the expression in the usual way. The indices are evaluated once here and kept, so the
// write-back goes to the same element even if the callee changes the index variables.
bool Interpreter::elementArg(const Expr* e, size_t index, ArgList& args, std::vector<ElementArg>& elements)
{
    const auto& c = static_cast<const CallExpr&>(*e);
    if (c.target->kind != ExprKind::Name || c.args.empty())
        return false;
    QVariant* container = refOf(c.target.get());
    if (!container || container->typeId() != qMetaTypeId<com::VariantArray>())
        return false;
    ArgList indexArgs;
    evalArgs(c.args, indexArgs);
    std::vector<qint32> indices = indicesOf(indexArgs, indexArgs.size());
    // The indices may have run code that changed the variable: read it again.
    const com::VariantArray* a = arrayIn(*container);
    if (!a)
        raise(ScriptErrors::TypeMismatch);
    args[index].value = a->at(indices.data(), int(indices.size()));
    // The reference points into the argument list itself, so the list must not grow or move before
    // writeBack. evalArgs has given it its full size beforehand.
    args[index].ref = &args[index].value;
    elements.push_back({index, container, std::move(indices)});
    return true;
}

void Interpreter::writeBack(ArgList& args, const std::vector<ElementArg>& elements)
{
    for (const ElementArg& e : elements) {
        com::VariantArray* a = arrayIn(*e.container);
        if (!a || a->dimensions() != int(e.indices.size()))
            continue; // the array went away or changed shape during the call
        bool inside = true;
        // The bounds are checked again because the callee may have resized the array. An element
        // that no longer exists is passed over without an error.
        for (int d = 0; d < a->dimensions(); ++d)
            inside = inside && e.indices[size_t(d)] >= a->lbound(d + 1) && e.indices[size_t(d)] <= a->ubound(d + 1);
        if (inside)
            a->at(e.indices.data(), int(e.indices.size())) = args[e.arg].value;
    }
}

// Like slotOf for reading, except that a global constant gives nullptr, so a callee gets its value
// but no way to change it. The expression must be a Name node; the cast does not check that.
QVariant* Interpreter::refOf(const Expr* e)
{
    const auto& n = static_cast<const NameExpr&>(*e);
    switch (n.bind) {
    case Bind::Local: return m_frame->vars[n.index];
    case Bind::Field: return &m_frame->me->fields[size_t(n.index)];
    default: break;
    }
    const Found f = lookup(n);
    if (f == Found::Global)
        return m_globalConst[size_t(n.cacheIndex)] ? nullptr : &m_globals[size_t(n.cacheIndex)];
    if (f == Found::ClassMember) {
        const ClassMember& m = m_frame->me->classDef().members[size_t(n.cacheIndex)].second;
        if (m.field >= 0)
            return &m_frame->me->fields[size_t(m.field)];
    }
    return nullptr;
}

namespace {

/** An argument list whose storage comes from, and goes back to, the interpreter's spare lists. */
struct PooledArgs
{
    explicit PooledArgs(std::vector<ArgList>& spare) : spare(spare)
    {
        // The list is taken out of the pool, so a nested call during argument evaluation gets a
        // different one. Its capacity from earlier use saves an allocation.
        if (!spare.empty()) {
            list = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~PooledArgs()
    {
        // Drops the values now but keeps the storage. Otherwise a list waiting in the pool would
        // hold on to objects that the script has let go.
        list.clear();
        if (spare.size() < 16)
            spare.push_back(std::move(list));
    }
    PooledArgs(const PooledArgs&) = delete;
    PooledArgs& operator=(const PooledArgs&) = delete;
    std::vector<ArgList>& spare;
    ArgList list;
};

} // namespace

QVariant Interpreter::evalCall(const CallExpr& c)
{
    PooledArgs pooled(m_spareArgs);
    ArgList& args = pooled.list;
    std::vector<ElementArg> elements;
    evalArgs(c.args, args, &elements);
    if (elements.empty())
        return invokeCall(c, args);
    // When the call throws, writeBack is not reached: elements keep their old values, whereas
    // variables passed by reference keep what the callee has already stored in them.
    QVariant result = invokeCall(c, args);
    writeBack(args, elements);
    return result;
}

QVariant Interpreter::invokeCall(const CallExpr& c, ArgList& args)
{
    const Expr* t = c.target.get();
    // "(f)(x)" calls f as "f(x)" does.
    while (t->kind == ExprKind::Unary && static_cast<const UnaryExpr*>(t)->op == Op::Paren)
        t = static_cast<const UnaryExpr*>(t)->operand.get();
    if (t->kind == ExprKind::Name) {
        const auto& n = static_cast<const NameExpr&>(*t);
        if (n.bind == Bind::Local)
            return callValue(*m_frame->vars[n.index], args);
        if (n.bind == Bind::Field)
            return callValue(m_frame->me->fields[size_t(n.index)], args);
        return invokeFound(n, lookup(n), args, true);
    }
    if (t->kind == ExprKind::Member) {
        const auto& m = static_cast<const MemberExpr&>(*t);
        // The arguments were evaluated before this point, so in o.f(g(1)) g runs before the object
        // is looked at.
        return invokeObject(objectOfExpr(m.object.get()), m.name, com::Dispatch::MethodOrGet, args);
    }
    // Covers chained access such as a(1)(2): the inner call yields a value and the arguments index
    // that.
    return callValue(eval(t), args);
}

// A variable that holds no object does not pass the first test, and with no arguments indexValue
// hands it back unchanged.
QVariant Interpreter::callValue(const QVariant& v, ArgList& args)
{
    // "f()" on an object (a GetRef result) calls its default member.
    if (args.empty() && com::objectOf(v))
        return invokeObject(v, QString(), com::Dispatch::MethodOrGet, args);
    return indexValue(v, args);
}

QVariant Interpreter::evalMember(const MemberExpr& m)
{
    ArgList none;
    return invokeObject(objectOfExpr(m.object.get()), m.name, com::Dispatch::MethodOrGet, none);
}

QVariant Interpreter::objectOfExpr(const Expr* e)
{
    // A null expression stands for the object of the enclosing With, as in ".Name".
    return e ? eval(e) : withObject();
}

QVariant Interpreter::withObject() const
{
    // The stack belongs to the frame, so a procedure called from inside a With block does not see
    // its caller's object.
    if (m_frame->withStack.empty())
        raise(ScriptErrors::ObjectRequired);
    return m_frame->withStack.back();
}

// Reads an element, or calls an object's default member with the arguments. With no arguments the
// container itself is the result, so callers need not test for that case.
QVariant Interpreter::indexValue(const QVariant& container, ArgList& args)
{
    if (args.empty())
        return container;
    const int t = container.typeId();
    if (t == qMetaTypeId<com::VariantArray>()) {
        const auto& a = *static_cast<const com::VariantArray*>(container.constData());
        const std::vector<qint32> idx = indicesOf(args, args.size());
        return a.at(idx.data(), int(idx.size()));
    }
    if (t == QMetaType::QVariantList || t == QMetaType::QStringList) {
        if (args.size() != 1)
            raise(ScriptErrors::SubscriptOutOfRange);
        // These lists take one index and start at 0: with three entries 0 to 2 are valid, while -1
        // and 3 raise SubscriptOutOfRange.
        const qint32 i = com::CLng(args[0].value);
        const qsizetype n = t == QMetaType::QVariantList ? container.toList().size() : container.toStringList().size();
        if (i < 0 || i >= n)
            raise(ScriptErrors::SubscriptOutOfRange);
        return t == QMetaType::QVariantList ? container.toList().at(i) : QVariant(container.toStringList().at(i));
    }
    if (com::isObject(container)) {
        if (!com::objectOf(container))
            raise(ScriptErrors::ObjectNotSet);
        return invokeObject(container, QString(), com::Dispatch::MethodOrGet, args);
    }
    raise(ScriptErrors::TypeMismatch);
}

// Calls, reads or assigns a member; an empty name means the default member. Instances of script
// classes are handled here, other objects by com::Dispatch. For an assignment the new value is the
// last argument, after the indices, so the list must not be empty.
QVariant Interpreter::invokeObject(const QVariant& object, const QString& member, unsigned callType, ArgList& args)
{
    QObject* o = com::objectOf(object);
    if (!o) {
        if (com::isObject(object))
            raise(ScriptErrors::ObjectNotSet);
        raise(ScriptErrors::ObjectRequired);
    }
    if (auto* inst = dynamic_cast<ClassInstance*>(o)) {
        const ClassDef& cls = inst->classDef();
        const QString key = member.isEmpty() ? cls.defaultMember : member.toLower();
        const int id = cls.memberId(key);
        if (id < 0)
            raise(ScriptErrors::MemberNotSupported);
        const ClassMember& m = cls.members[size_t(id)].second;
        // A property goes by the first procedure it has, in the order Get, Let, Set: with a public
        // Get and a private Let it counts as public for assignments too.
        const bool isPublic = m.field >= 0 ? cls.fields[size_t(m.field)].isPublic
                                           : (m.method ? m.method->isPublic
                                                       : (m.get ? m.get->isPublic
                                                                : (m.let ? m.let->isPublic : m.set->isPublic)));
        // Private members are open only to code running on this very instance. Another instance of
        // the same class is refused.
        if (!isPublic && m_frame->me != inst)
            raise(ScriptErrors::MemberNotSupported);
        std::shared_ptr<ClassInstance> hold = inst->weak_from_this().lock();
        if (callType & (com::Dispatch::PropertyPut | com::Dispatch::PropertyPutRef)) {
            QVariant value = args.back().value;
            const bool putRef = callType & com::Dispatch::PropertyPutRef;
            if (m.field >= 0) {
                // assignTo passes an object on unresolved to a script class, so the choice is made
                // here: a plain field stores the default value, while a Property Let gets the
                // object itself.
                if (!putRef && com::isObject(value))
                    value = defaultValue(value);
                if (args.size() > 1 && !indexable(inst->fields[size_t(m.field)]))
                    raise(ScriptErrors::MemberNotSupported);
                if (args.size() == 1) {
                    inst->fields[size_t(m.field)] = value;
                } else {
                    // The value is taken off so that just the indices remain; assignIndexed
                    // receives it separately.
                    args.pop_back();
                    assignIndexed(inst->fields[size_t(m.field)], args, value);
                }
                return {};
            }
            // Set needs a Property Set; a plain assignment takes Let (or Set when that is all there is).
            const Procedure* p = putRef ? m.set.get() : (m.let ? m.let.get() : m.set.get());
            if (!p)
                raise(ScriptErrors::MemberNotSupported);
            // The list still ends with the value, so an assignment to p(1) needs a procedure with
            // two parameters, the index and the value.
            callProcedure(*p, inst, args);
            return {};
        }
        if (m.field >= 0) {
            // A field holding a plain value takes no index.
            if (!args.empty() && !indexable(inst->fields[size_t(m.field)]))
                raise(ScriptErrors::MemberNotSupported);
            return indexValue(inst->fields[size_t(m.field)], args);
        }
        const Procedure* p = m.get ? m.get.get() : m.method.get();
        if (!p)
            raise(ScriptErrors::MemberNotSupported);
        if (p->params.empty() && !args.empty()) {
            ArgList none;
            return indexValue(callProcedure(*p, inst, none), args);
        }
        return callProcedure(*p, inst, args);
    }
    QVariantList list;
    list.reserve(qsizetype(args.size()));
    for (const Arg& a : args)
        list.push_back(a.value);
    QVariant result;
    if (member.isEmpty())
        result = com::Dispatch::invokeDefault(o, com::Dispatch::CallType(callType), list);
    else
        result = com::Dispatch::invoke(o, member, com::Dispatch::CallType(callType), list);
    // Entries that the called object changed go back to the variables behind them. Unchanged ones
    // are not written, so a variable that changed by another way during the call keeps its new
    // value. The second bound covers a list that came back shorter.
    for (size_t i = 0; i < args.size() && i < size_t(list.size()); ++i) {
        if (args[i].ref && list[qsizetype(i)] != args[i].value)
            *args[i].ref = list[qsizetype(i)];
    }
    return result;
}

QVariant Interpreter::callProcedureWith(const Procedure& p, QVariantList& args)
{
    ArgList list(size_t(args.size()));
    for (qsizetype i = 0; i < args.size(); ++i) {
        list[size_t(i)].value = args[i];
        // A ByRef parameter works directly on the caller's list entry, so its result is there
        // after the call. The list must keep its size until then.
        list[size_t(i)].ref = &args[i];
    }
    return callProcedure(p, nullptr, list);
}

// Runs a member on behalf of code outside the script. The call goes by name through invokeObject,
// which makes the check for public members.
QVariant Interpreter::callClassMember(ClassInstance& self, int memberIndex, unsigned callType, QVariantList& args)
{
    const ClassDef& cls = self.classDef();
    ArgList list(size_t(args.size()));
    for (qsizetype i = 0; i < args.size(); ++i) {
        list[size_t(i)].value = args[i];
        list[size_t(i)].ref = &args[i];
    }
    Frame* saved = m_frame;
    // Calls from outside the script see only public members; run them as from global code.
    Frame outside;
    outside.vars = m_globalFrame.vars;
    // The temporary frame has no Me. With the current frame left in place, a call made while one
    // of the object's own methods runs would pass the test for private members.
    m_frame = &outside;
    struct Restore
    {
        Interpreter* self;
        Frame* frame;
        ~Restore() { self->m_frame = frame; }
    } restore{this, saved};
    return invokeObject(com::fromObject(std::static_pointer_cast<QObject>(self.shared_from_this())),
                        cls.members[size_t(memberIndex)].first, callType, list);
}

// Slot 0 holds the result, the parameters start at slot 1 and the other locals follow. For a
// function with two parameters and one local of its own, that is 0 for the result, 1 and 2 for the
// parameters and 3 for the local. The body reaches its variables through `vars`, so a slot can
// point at a variable of the caller.
QVariant Interpreter::callProcedure(const Procedure& p, ClassInstance* me, ArgList& args)
{
    if (args.size() != p.params.size())
        raise(ScriptErrors::WrongArguments);
    const char here = 0;
    // The address of a local shows how far the stack has grown downwards. A limit of 0 turns this
    // test off, since no address lies below it.
    if (m_depth >= kMaxDepth || quintptr(&here) < m_stackLimit)
        raise(ScriptErrors::OutOfStack);
    const size_t n = size_t(p.locals.size());
    std::vector<QVariant> storage(n);
    std::vector<QVariant*> vars(n);
    for (size_t i = 0; i < n; ++i)
        vars[i] = &storage[i];
    for (size_t i = 0; i < args.size(); ++i) {
        // With a reference the slot is redirected to the caller's variable and the storage beside
        // it stays unused; assignments in the body then change that variable at once.
        if (p.params[i].byRef && args[i].ref)
            vars[i + 1] = args[i].ref;
        else
            storage[i + 1] = com::isMissing(args[i].value) ? QVariant() : std::move(args[i].value);
    }
    Frame frame;
    frame.proc = &p;
    frame.me = me;
    frame.vars = vars.data();
    // Declared before the restore object and therefore released after it: if this was the last
    // owner, the instance is destroyed when the caller's frame is current again, not this one.
    std::shared_ptr<ClassInstance> hold = me ? me->weak_from_this().lock() : nullptr;
    Frame* saved = m_frame;
    m_frame = &frame;
    ++m_depth;
    struct Restore
    {
        Interpreter* self;
        Frame* frame;
        ~Restore()
        {
            self->m_frame = frame;
            --self->m_depth;
        }
    } restore{this, saved};
    // Done in the new frame and ahead of the body, so a constant already has its value in
    // statements that stand above its declaration.
    if (!p.consts.empty())
        execConsts(p.consts);
    // The returned Flow is dropped because leaving the body is all that an exit from the procedure
    // asks for.
    execBlock(p.body);
    return std::move(storage[0]);
}

// Stores an evaluated value in a variable, a member or an element. Set demands an object and
// stores it as it is; a plain assignment stores an object's default value, except that a member
// target puts off the choice until the receiving object is known.
void Interpreter::assignTo(const Expr* target, QVariant value, bool isSet)
{
    if (isSet) {
        if (!com::isObject(value))
            raise(ScriptErrors::ObjectRequired);
    } else if (com::isObject(value) && target->kind != ExprKind::Member) {
        value = defaultValue(value);
    }
    switch (target->kind) {
    case ExprKind::Name: {
        const auto& n = static_cast<const NameExpr&>(*target);
        if (QVariant* slot = slotOf(n, true)) {
            *slot = std::move(value);
            return;
        }
        // No storage means that the name is a property of the current object or a member of a
        // named object, which take the value by a call. Procedures, builtins, constants and named
        // objects cannot be assigned.
        const Found f = lookup(n);
        ArgList args(1);
        args[0].value = std::move(value);
        if (f == Found::ClassMember) {
            QVariant me = com::fromObject(std::static_pointer_cast<QObject>(m_frame->me->shared_from_this()));
            invokeObject(me, n.name, isSet ? com::Dispatch::PropertyPutRef : com::Dispatch::PropertyPut, args);
            return;
        }
        if (f == Found::ObjectMember) {
            invokeObject(com::fromObject(m_objects[size_t(n.cacheIndex)].object), n.name, com::Dispatch::PropertyPut,
                         args);
            return;
        }
        raise(ScriptErrors::IllegalAssignment);
    }
    case ExprKind::Member: {
        const auto& m = static_cast<const MemberExpr&>(*target);
        const QVariant object = objectOfExpr(m.object.get());
        const bool script = dynamic_cast<ClassInstance*>(com::objectOf(object)) != nullptr;
        // A script's Property Let receives an object as it is; elsewhere its default value is assigned.
        if (!isSet && !script && com::isObject(value))
            value = defaultValue(value);
        ArgList args(1);
        args[0].value = std::move(value);
        invokeObject(object, m.name,
                     isSet && script ? com::Dispatch::PropertyPutRef : com::Dispatch::PropertyPut, args);
        return;
    }
    case ExprKind::Call: {
        const auto& c = static_cast<const CallExpr&>(*target);
        ArgList args;
        evalArgs(c.args, args);
        // Indices go by value here: without the references, neither a ByRef parameter of a
        // Property Let nor the called object can change the script's index variables.
        for (Arg& a : args)
            a.ref = nullptr;
        const Expr* t = c.target.get();
        if (t->kind == ExprKind::Name) {
            const auto& n = static_cast<const NameExpr&>(*t);
            // The storage is looked up only after the indices have run, since they may contain
            // calls that change the variable.
            QVariant* slot = (n.bind == Bind::Local || n.bind == Bind::Field) ? slotOf(n, true) : nullptr;
            if (!slot) {
                const Found f = lookup(n);
                if (f == Found::Global) {
                    slot = slotOf(n, true);
                } else if (f == Found::ClassMember || f == Found::ObjectMember) {
                    // The value goes behind the indices, so p(1, 2) = v calls the property with 1,
                    // 2 and v.
                    args.push_back({std::move(value), nullptr});
                    const QVariant object
                        = f == Found::ClassMember
                        ? com::fromObject(std::static_pointer_cast<QObject>(m_frame->me->shared_from_this()))
                        : com::fromObject(m_objects[size_t(n.cacheIndex)].object);
                    invokeObject(object, n.name, com::Dispatch::PropertyPut, args);
                    return;
                } else if (f == Found::None && !m_optionExplicit) {
                    raise(ScriptErrors::TypeMismatch);
                } else {
                    raise(f == Found::None ? ScriptErrors::VariableUndefined : ScriptErrors::IllegalAssignment);
                }
            }
            assignIndexed(*slot, args, std::move(value));
            return;
        }
        if (t->kind == ExprKind::Member) {
            const auto& m = static_cast<const MemberExpr&>(*t);
            const QVariant object = objectOfExpr(m.object.get());
            args.push_back({std::move(value), nullptr});
            invokeObject(object, m.name, com::Dispatch::PropertyPut, args);
            return;
        }
        if (t->kind == ExprKind::Call) {
            // "a(0)(1) = v": the element of an element, changed in place.
            assignIndexed(elementOf(static_cast<const CallExpr&>(*t)), args, std::move(value));
            return;
        }
        raise(ScriptErrors::IllegalAssignment);
    }
    default: raise(ScriptErrors::IllegalAssignment);
    }
}

// Returns the element itself, not a copy, so the caller can write into a nested array. For
// a(0)(1)(2) = v, the recursion finds a, steps to its element 0 and returns element 1 of that;
// assignTo then sets index 2 there. The reference lasts only as long as the arrays involved keep
// their storage.
QVariant& Interpreter::elementOf(const CallExpr& c)
{
    ArgList args;
    evalArgs(c.args, args);
    const Expr* t = c.target.get();
    QVariant* container = nullptr;
    if (t->kind == ExprKind::Name)
        container = slotOf(static_cast<const NameExpr&>(*t), false);
    else if (t->kind == ExprKind::Call)
        container = &elementOf(static_cast<const CallExpr&>(*t));
    com::VariantArray* a = container ? arrayIn(*container) : nullptr;
    if (!a)
        raise(ScriptErrors::IllegalAssignment);
    const std::vector<qint32> idx = indicesOf(args, args.size());
    return a->at(idx.data(), int(idx.size()));
}

// Sets one element. For an object the value is added to `args` and its default member is assigned,
// so d("k") = v passes "k" and v; the caller should not use the list again afterwards.
void Interpreter::assignIndexed(QVariant& container, ArgList& args, QVariant value)
{
    if (com::VariantArray* a = arrayIn(container)) {
        const std::vector<qint32> idx = indicesOf(args, args.size());
        a->at(idx.data(), int(idx.size())) = std::move(value);
        return;
    }
    if (com::isObject(container)) {
        args.push_back({std::move(value), nullptr});
        invokeObject(container, QString(), com::Dispatch::PropertyPut, args);
        return;
    }
    raise(ScriptErrors::TypeMismatch);
}

// Goes one step only: if the default member gives another object, that object is returned and not
// resolved further. A variable that holds no object raises ObjectNotSet.
QVariant Interpreter::defaultValue(const QVariant& v)
{
    if (!com::isObject(v))
        return v;
    if (!com::objectOf(v))
        raise(ScriptErrors::ObjectNotSet);
    ArgList none;
    return invokeObject(v, QString(), com::Dispatch::PropertyGet | com::Dispatch::Method, none);
}

QVariant Interpreter::newInstance(const QString& className)
{
    const QString key = className.toLower();
    auto it = m_classes.constFind(key);
    if (it == m_classes.constEnd()) {
        // Reached only when the script has no class of that name, so a script's own RegExp class
        // takes precedence.
        if (key == u"regexp")
            return com::fromObject(std::make_shared<RegExpObject>());
        raise(ScriptErrors::ClassNotDefined);
    }
    const ClassPtr& cls = *it;
    auto inst = std::make_shared<ClassInstance>(cls, this, m_alive);
    inst->fields.resize(cls->fields.size());
    for (size_t i = 0; i < cls->fields.size(); ++i) {
        const FieldDef& f = cls->fields[i];
        // Evaluated in the frame of the code that runs New, since no frame of the new instance
        // exists yet.
        if (f.value)
            inst->fields[i] = eval(f.value.get());
        if (!f.isArray)
            continue;
        std::vector<QVariant> uppers;
        for (const ExprPtr& b : f.bounds)
            uppers.push_back(eval(b.get()));
        // A field declared without bounds starts as an array with no dimensions set here;
        // otherwise each bound is evaluated anew for this instance.
        inst->fields[i] = uppers.empty() ? QVariant::fromValue(com::VariantArray())
                                         : QVariant::fromValue(com::VariantArray(boundsOf(uppers)));
    }
    // Comes after all fields and arrays are in place, because the initializer may already use
    // them. The shared owner exists by now as well, which Me needs.
    inst->initialize();
    return com::fromObject(std::static_pointer_cast<QObject>(inst));
}

} // namespace platform::script
