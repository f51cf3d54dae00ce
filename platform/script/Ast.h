#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <vector>

namespace platform::script {

struct ClassDef;

enum class ExprKind : unsigned char { Literal, Name, Member, Call, Unary, Binary, New, Me };

enum class Op : unsigned char {
    Neg,
    Not,
    Paren, // a parenthesised operand: always passed by value
    Pow,
    Mul,
    Div,
    IntDiv,
    Mod,
    Add,
    Sub,
    Concat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};

/** How a name was bound: locals and class members at parse time, the rest on first use. */
enum class Bind : unsigned char { Unresolved, Local, Global, Field, Dynamic };

struct Expr
{
    explicit Expr(ExprKind k, int l) : kind(k), line(l) {}
    virtual ~Expr() = default;
    ExprKind kind;
    int line;
};
using ExprPtr = std::unique_ptr<Expr>;

struct LiteralExpr : Expr
{
    LiteralExpr(int l, QVariant v) : Expr(ExprKind::Literal, l), value(std::move(v)) {}
    QVariant value;
};

struct NameExpr : Expr
{
    NameExpr(int l, QString n) : Expr(ExprKind::Name, l), name(std::move(n)), key(name.toLower()) {}
    QString name;
    QString key; // lower case
    Bind bind = Bind::Unresolved;
    int index = -1;
    // Cache of a runtime lookup, valid while the host's generation stays the same.
    mutable quint32 generation = 0;
    mutable int cacheKind = 0;
    mutable int cacheIndex = -1;
    mutable const void* cachePtr = nullptr;
};

/** `object.name`; a null object means the object of the enclosing With. */
struct MemberExpr : Expr
{
    MemberExpr(int l, ExprPtr o, QString n) : Expr(ExprKind::Member, l), object(std::move(o)), name(std::move(n)) {}
    ExprPtr object;
    QString name;
};

/** `target(args)`: a call, an array index or a default member. */
struct CallExpr : Expr
{
    CallExpr(int l, ExprPtr t) : Expr(ExprKind::Call, l), target(std::move(t)) {}
    ExprPtr target;
    std::vector<ExprPtr> args; // a null entry is a left-out argument
};

struct UnaryExpr : Expr
{
    UnaryExpr(int l, Op o, ExprPtr e) : Expr(ExprKind::Unary, l), op(o), operand(std::move(e)) {}
    Op op;
    ExprPtr operand;
};

struct BinaryExpr : Expr
{
    BinaryExpr(int l, Op o, ExprPtr a, ExprPtr b)
        : Expr(ExprKind::Binary, l), op(o), left(std::move(a)), right(std::move(b))
    {
    }
    Op op;
    ExprPtr left;
    ExprPtr right;
};

struct NewExpr : Expr
{
    NewExpr(int l, QString n) : Expr(ExprKind::New, l), className(std::move(n)) {}
    QString className;
};

enum class StmtKind : unsigned char {
    Assign,
    Call,
    If,
    Select,
    For,
    ForEach,
    Do,
    Exit,
    Dim,
    ReDim,
    Const,
    Erase,
    OnError,
    With,
    Randomize,
    Nop,
};

struct Stmt
{
    explicit Stmt(StmtKind k, int l) : kind(k), line(l) {}
    virtual ~Stmt() = default;
    StmtKind kind;
    int line;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct AssignStmt : Stmt
{
    AssignStmt(int l) : Stmt(StmtKind::Assign, l) {}
    ExprPtr target;
    ExprPtr value;
    bool isSet = false;
};

struct CallStmt : Stmt
{
    CallStmt(int l) : Stmt(StmtKind::Call, l) {}
    ExprPtr call;
};

struct IfStmt : Stmt
{
    IfStmt(int l) : Stmt(StmtKind::If, l) {}
    std::vector<ExprPtr> conditions;
    std::vector<Block> blocks; // one per condition, plus the Else block when there is one
};

struct CaseItem
{
    Op op = Op::Eq; // Eq for a plain value; other comparisons for "Is <op> value"
    ExprPtr value;
    ExprPtr upper; // "value To upper"
};

struct CaseClause
{
    std::vector<CaseItem> items; // empty for Case Else
    Block body;
};

struct SelectStmt : Stmt
{
    SelectStmt(int l) : Stmt(StmtKind::Select, l) {}
    ExprPtr subject;
    std::vector<CaseClause> clauses;
};

struct ForStmt : Stmt
{
    ForStmt(int l) : Stmt(StmtKind::For, l) {}
    ExprPtr variable;
    ExprPtr from;
    ExprPtr to;
    ExprPtr step;
    Block body;
};

struct ForEachStmt : Stmt
{
    ForEachStmt(int l) : Stmt(StmtKind::ForEach, l) {}
    ExprPtr variable;
    ExprPtr collection;
    Block body;
};

struct DoStmt : Stmt
{
    DoStmt(int l) : Stmt(StmtKind::Do, l) {}
    ExprPtr condition; // may be null
    bool testFirst = true;
    bool until = false;
    Block body;
};

enum class ExitKind : unsigned char { None, Do, For, Sub, Function, Property };

struct ExitStmt : Stmt
{
    ExitStmt(int l, ExitKind w) : Stmt(StmtKind::Exit, l), what(w) {}
    ExitKind what;
};

struct DimItem
{
    std::unique_ptr<NameExpr> name;
    std::vector<ExprPtr> bounds; // upper bounds; empty with `isArray` for "Dim a()"
    bool isArray = false;
    bool fixedTarget = false; // ReDim of an array that Dim gave fixed bounds
    ExprPtr value; // Const only
};

struct DimStmt;

struct DimStmt : Stmt
{
    DimStmt(StmtKind k, int l) : Stmt(k, l) {}
    std::vector<DimItem> items;
    bool preserve = false;
};

struct EraseStmt : Stmt
{
    EraseStmt(int l) : Stmt(StmtKind::Erase, l) {}
    ExprPtr target;
    bool fixed = false; // the array has fixed bounds: Erase clears its elements instead of freeing it
};

struct OnErrorStmt : Stmt
{
    OnErrorStmt(int l, bool r) : Stmt(StmtKind::OnError, l), resumeNext(r) {}
    bool resumeNext;
};

struct WithStmt : Stmt
{
    WithStmt(int l) : Stmt(StmtKind::With, l) {}
    ExprPtr object;
    Block body;
};

struct RandomizeStmt : Stmt
{
    RandomizeStmt(int l) : Stmt(StmtKind::Randomize, l) {}
    ExprPtr seed;
};

enum class ProcKind : unsigned char { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct Param
{
    QString name;
    bool byRef = true;
    bool isArray = false;
};

struct Procedure
{
    QString name;
    QString key;
    ProcKind kind = ProcKind::Sub;
    bool isPublic = true;
    bool isDefault = false;
    int line = 0;
    std::vector<Param> params;
    Block body;
    // Slot 0 holds the result; parameters follow, then the declared and implicit locals.
    QStringList locals;
    std::vector<const DimStmt*> consts; // set before the body runs, wherever they stand in it
    ClassDef* owner = nullptr;
};
using ProcPtr = std::shared_ptr<Procedure>;

struct FieldDef
{
    QString name;
    bool isPublic = true;
    bool isArray = false;
    std::vector<ExprPtr> bounds;
    ExprPtr value; // a class Const's value
};

struct ClassMember
{
    int field = -1;
    ProcPtr method; // Sub or Function
    ProcPtr get;
    ProcPtr let;
    ProcPtr set;
};

struct ClassDef
{
    QString name;
    std::vector<FieldDef> fields;
    std::vector<std::pair<QString, ClassMember>> members; // by lower-case name
    ProcPtr initialize;
    ProcPtr terminate;
    QString defaultMember; // lower case; empty when none

    QHash<QString, int> memberIndex; // position in members by lower-case name

    /** Position of a member in members, or -1. */
    int memberId(const QString& key) const { return memberIndex.value(key, -1); }
    const ClassMember* member(const QString& key) const
    {
        const int id = memberId(key);
        return id < 0 ? nullptr : &members[size_t(id)].second;
    }
    ClassMember& memberFor(const QString& key)
    {
        const int id = memberId(key);
        if (id >= 0)
            return members[size_t(id)].second;
        memberIndex.insert(key, int(members.size()));
        members.emplace_back(key, ClassMember{});
        return members.back().second;
    }
};
using ClassPtr = std::shared_ptr<ClassDef>;

/** One parsed piece of code: its global statements, procedures and classes. */
struct Unit
{
    Block code;
    std::vector<ProcPtr> procedures;
    std::vector<ClassPtr> classes;
    bool optionExplicit = false;
    QStringList globals;         // names declared at global level
    QStringList assignedGlobals; // names only assigned at global level: made on first assignment
    ExprPtr expression;  // the parsed expression of an Eval
    std::vector<const DimStmt*> consts; // global Consts, set before the code runs
};

} // namespace platform::script
