/*
 * Decides how the names in a parsed unit are reached, by local slot, class field or dynamic
 * lookup, and writes the answer into the NameExpr. The walk functions go through the tree and hand
 * names to a visitor, while collectDeclarations gathers the declared names beforehand. bindGlobal
 * drives it all: it fills the sets of global and procedure names first, because bindProcedure
 * reads both to decide whether an assigned name may become a new local. A slot number is the
 * position of the name's lower-case key in the procedure's locals list, so that list must not be
 * reordered after binding.
 */
#include "platform/script/Parser.h"

#include "platform/script/ScriptErrors.h"

namespace platform::script {

// Binding: procedure locals and class fields become slots; everything else is looked up on first use.

namespace {

using NameVisitor = std::function<void(NameExpr&, bool isTarget, bool isCallee)>;

// A null expression is accepted because callers pass optional parts unchecked, such as the upper
// end of a Select item or the step of a For.
void walkExpr(Expr* e, const NameVisitor& visit)
{
    if (!e)
        return;
    switch (e->kind) {
    case ExprKind::Name: visit(static_cast<NameExpr&>(*e), false, false); break;
    // The member's own name is resolved on the object at run time, so for a.b.c the visitor sees
    // just a.
    case ExprKind::Member: walkExpr(static_cast<MemberExpr*>(e)->object.get(), visit); break;
    case ExprKind::Call: {
        auto* c = static_cast<CallExpr*>(e);
        // The callee flag is set when arguments are present, which lets bindProcedure tell F(1), a
        // new call, from a plain F, the result slot.
        if (c->target->kind == ExprKind::Name)
            visit(static_cast<NameExpr&>(*c->target), false, !c->args.empty());
        else
            walkExpr(c->target.get(), visit);
        for (auto& a : c->args)
            walkExpr(a.get(), visit);
        break;
    }
    case ExprKind::Unary: walkExpr(static_cast<UnaryExpr*>(e)->operand.get(), visit); break;
    case ExprKind::Binary:
        walkExpr(static_cast<BinaryExpr*>(e)->left.get(), visit);
        walkExpr(static_cast<BinaryExpr*>(e)->right.get(), visit);
        break;
    default: break;
    }
}

// A bare name is the one form that counts as assigned. In a(i) = 1 or a.b = 1 the name a is read
// to find the place to store, so it goes through walkExpr and cannot create a variable.
void walkTarget(Expr* e, const NameVisitor& visit)
{
    if (e && e->kind == ExprKind::Name)
        visit(static_cast<NameExpr&>(*e), true, false);
    else
        walkExpr(e, visit);
}

void walkBlock(Block& block, const NameVisitor& visit);

void walkStmt(Stmt& s, const NameVisitor& visit)
{
    switch (s.kind) {
    case StmtKind::Assign: {
        auto& a = static_cast<AssignStmt&>(s);
        // The target goes before the value so that x = x + 1 with an undeclared x first creates
        // the slot and then finds it for the x on the right.
        walkTarget(a.target.get(), visit);
        walkExpr(a.value.get(), visit);
        break;
    }
    case StmtKind::Call: walkExpr(static_cast<CallStmt&>(s).call.get(), visit); break;
    case StmtKind::If: {
        auto& i = static_cast<IfStmt&>(s);
        for (auto& c : i.conditions)
            walkExpr(c.get(), visit);
        for (auto& b : i.blocks)
            walkBlock(b, visit);
        break;
    }
    case StmtKind::Select: {
        auto& sel = static_cast<SelectStmt&>(s);
        walkExpr(sel.subject.get(), visit);
        for (auto& c : sel.clauses) {
            for (auto& item : c.items) {
                walkExpr(item.value.get(), visit);
                walkExpr(item.upper.get(), visit);
            }
            walkBlock(c.body, visit);
        }
        break;
    }
    case StmtKind::For: {
        auto& f = static_cast<ForStmt&>(s);
        // The loop variable comes first for the same reason as an assignment target: the bounds
        // and the body then see the slot it may have created.
        walkTarget(f.variable.get(), visit);
        walkExpr(f.from.get(), visit);
        walkExpr(f.to.get(), visit);
        walkExpr(f.step.get(), visit);
        walkBlock(f.body, visit);
        break;
    }
    case StmtKind::ForEach: {
        auto& f = static_cast<ForEachStmt&>(s);
        walkTarget(f.variable.get(), visit);
        walkExpr(f.collection.get(), visit);
        walkBlock(f.body, visit);
        break;
    }
    case StmtKind::Do: {
        auto& d = static_cast<DoStmt&>(s);
        walkExpr(d.condition.get(), visit);
        walkBlock(d.body, visit);
        break;
    }
    case StmtKind::Dim:
    case StmtKind::ReDim:
    case StmtKind::Const: {
        auto& d = static_cast<DimStmt&>(s);
        for (auto& item : d.items) {
            // A declared name is visited as a target. Names that collectDeclarations already
            // placed are found in the list, so this makes no second slot for them.
            visit(*item.name, true, false);
            for (auto& b : item.bounds)
                walkExpr(b.get(), visit);
            walkExpr(item.value.get(), visit);
        }
        break;
    }
    case StmtKind::Erase: walkExpr(static_cast<EraseStmt&>(s).target.get(), visit); break;
    case StmtKind::With: {
        auto& w = static_cast<WithStmt&>(s);
        walkExpr(w.object.get(), visit);
        walkBlock(w.body, visit);
        break;
    }
    case StmtKind::Randomize: walkExpr(static_cast<RandomizeStmt&>(s).seed.get(), visit); break;
    default: break;
    }
}

void walkBlock(Block& block, const NameVisitor& visit)
{
    for (auto& s : block)
        walkStmt(*s, visit);
}

// Names in first-seen order, with an index to find each in constant time.
struct NameList
{
    // A reference to a list owned by the caller. Additions must go through push_back here, or the
    // index falls behind the list.
    QStringList& names;
    QHash<QString, qsizetype> index;

    explicit NameList(QStringList& list) : names(list)
    {
        // The list may already hold names; on a duplicate the first position wins, as it does in
        // push_back.
        for (qsizetype i = 0; i < names.size(); ++i)
            if (!index.contains(names[i]))
                index.insert(names[i], i);
    }
    qsizetype indexOf(const QString& key) const { return index.value(key, -1); }
    bool contains(const QString& key) const { return index.contains(key); }
    void push_back(const QString& key)
    {
        // The name is appended even when it is a duplicate, so positions keep matching the list,
        // but the index still points at the first one.
        if (!index.contains(key))
            index.insert(key, names.size());
        names.push_back(key);
    }
    qsizetype size() const { return names.size(); }
};

// `outer` tells the names a ReDim resizes where they already live (a global, a class field) instead of declaring.
void collectDeclarations(Block& block, NameList& names, std::vector<const DimStmt*>& consts,
                         const std::function<bool(const QString&)>& outer = {})
{
    // Nested blocks are searched too, because a Dim inside an If or a loop declares for the whole
    // procedure and not for that block.
    for (auto& s : block) {
        switch (s->kind) {
        case StmtKind::Dim:
        case StmtKind::ReDim:
        case StmtKind::Const:
            // These are plain pointers into the tree, valid as long as the block's statements
            // live.
            if (s->kind == StmtKind::Const)
                consts.push_back(static_cast<const DimStmt*>(s.get()));
            for (auto& item : static_cast<DimStmt&>(*s).items) {
                const QString& key = item.name->key;
                // A ReDim of a name that is already local resizes the local, even if an outer
                // variable has the same name; that is why names is asked before outer.
                if (s->kind == StmtKind::ReDim && outer && !names.contains(key) && outer(key))
                    continue;
                if (!names.contains(key))
                    names.push_back(key);
            }
            break;
        case StmtKind::If:
            for (auto& b : static_cast<IfStmt&>(*s).blocks)
                collectDeclarations(b, names, consts, outer);
            break;
        case StmtKind::Select:
            for (auto& c : static_cast<SelectStmt&>(*s).clauses)
                collectDeclarations(c.body, names, consts, outer);
            break;
        case StmtKind::For: collectDeclarations(static_cast<ForStmt&>(*s).body, names, consts, outer); break;
        case StmtKind::ForEach: collectDeclarations(static_cast<ForEachStmt&>(*s).body, names, consts, outer); break;
        case StmtKind::Do: collectDeclarations(static_cast<DoStmt&>(*s).body, names, consts, outer); break;
        case StmtKind::With: collectDeclarations(static_cast<WithStmt&>(*s).body, names, consts, outer); break;
        default: break;
        }
    }
}

} // namespace

// Lays out the slots as result, parameters, declared names, then names created by assignment.
// Function F(a, b) with Dim c gives F = 0, a = 1, b = 2, c = 3.
void Parser::bindProcedure(Procedure& proc)
{
    proc.locals.clear();
    NameList locals(proc.locals);
    const bool hasResult = proc.kind == ProcKind::Function || proc.kind == ProcKind::PropertyGet;
    // Slot 0 is filled for procedures without a result as well, so the first parameter has slot 1
    // in both cases.
    locals.push_back(hasResult ? proc.key : QString());
    for (const Param& p : proc.params) {
        const QString key = p.name.toLower();
        // The result name is in the list by now, so a parameter named like its own function is
        // refused along with a repeated parameter.
        if (locals.contains(key))
            fail(ScriptErrors::NameRedefined);
        locals.push_back(key);
    }
    proc.consts.clear();
    ClassDef* cls = proc.owner;
    collectDeclarations(proc.body, locals, proc.consts, [&](const QString& key) {
        return (cls && cls->member(key)) || m_unit->globals.contains(key) || (m_isGlobal && m_isGlobal(key));
    });
    const bool explicitOnly = m_unit->optionExplicit;
    walkBlock(proc.body, [&](NameExpr& n, bool isTarget, bool isCallee) {
        qsizetype i = locals.indexOf(n.key);
        if (i == 0 && isCallee)
            i = -1; // "Name(args)" inside Function Name calls it again
        if (i >= 0) {
            n.bind = Bind::Local;
            n.index = int(i);
            return;
        }
        // Reached when no local matches: a local hides a class member. Methods and properties have
        // no field index and stay dynamic, since using them runs code.
        if (cls) {
            if (const ClassMember* m = cls->member(n.key)) {
                if (m->field >= 0) {
                    n.bind = Bind::Field;
                    n.index = m->field;
                } else {
                    n.bind = Bind::Dynamic;
                }
                return;
            }
        }
        // Without Option Explicit, assigning to an unknown name creates a local. Names of globals
        // and procedures are left out, so assigning to those goes to the dynamic lookup and makes
        // no hidden copy.
        if (isTarget && !explicitOnly && !m_globalNames.contains(n.key) && !(m_isGlobal && m_isGlobal(n.key))) {
            if (!m_procedureNames.contains(n.key)) {
                n.bind = Bind::Local;
                // The new slot number is the list's size before the push, so this line must stay
                // ahead of push_back.
                n.index = int(locals.size());
                locals.push_back(n.key);
                return;
            }
        }
        n.bind = Bind::Dynamic;
    });
}

// Binds the unit's own code, then its procedures and those of its classes.
void Parser::bindGlobal()
{
    NameList globals(m_unit->globals);
    // No outer test is passed, so a ReDim in global code declares the name.
    collectDeclarations(m_unit->code, globals, m_unit->consts);
    NameList assigned(m_unit->assignedGlobals);
    if (!m_unit->optionExplicit) {
        walkBlock(m_unit->code, [&](NameExpr& n, bool isTarget, bool) {
            // Assigned but undeclared names are kept apart from the declared globals; both lists
            // feed m_globalNames below.
            if (isTarget && !globals.contains(n.key) && !assigned.contains(n.key))
                assigned.push_back(n.key);
        });
    }
    // These sets must be complete before the first bindProcedure call, or an assignment inside a
    // procedure would take a global for a new local.
    m_globalNames = QSet<QString>(m_unit->globals.begin(), m_unit->globals.end());
    m_globalNames.unite(QSet<QString>(m_unit->assignedGlobals.begin(), m_unit->assignedGlobals.end()));
    m_procedureNames.clear();
    for (const ProcPtr& p : m_unit->procedures)
        m_procedureNames.insert(p->key);
    // With an outer procedure set, the unit's code shares that procedure's slots, then the fields
    // of the outer class. Nothing is added to the outer locals, so unknown names stay dynamic.
    const NameVisitor bindOuter = [this](NameExpr& n, bool, bool) {
        n.bind = Bind::Dynamic;
        if (m_outerProc) {
            const qsizetype i = m_outerProc->locals.indexOf(n.key);
            if (i >= 0) {
                n.bind = Bind::Local;
                n.index = int(i);
                return;
            }
        }
        if (m_outerClass) {
            const ClassMember* m = m_outerClass->member(n.key);
            if (m && m->field >= 0) {
                n.bind = Bind::Field;
                n.index = m->field;
            }
        }
    };
    walkBlock(m_unit->code, bindOuter);
    if (m_unit->expression)
        walkExpr(m_unit->expression.get(), bindOuter);
    for (const ProcPtr& p : m_unit->procedures)
        bindProcedure(*p);
    for (const ClassPtr& c : m_unit->classes) {
        // A member may have several bodies, such as a Get and a Let of the same property; the
        // missing ones are null and are skipped.
        for (auto& [key, m] : c->members)
            for (ProcPtr* p : {&m.method, &m.get, &m.let, &m.set})
                if (*p)
                    bindProcedure(**p);
    }
}

} // namespace platform::script
