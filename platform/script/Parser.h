#pragma once

#include "platform/script/Ast.h"
#include "platform/script/Lexer.h"

#include <QtCore/QSet>

#include <functional>

namespace platform::script {

/** Parses VBScript source into a `Unit` and binds procedure locals and class fields to slots. */
class Parser
{
public:
    enum class Mode { Statements, Expression };

    Parser(const QString& source, Mode mode);

    /** `isGlobal` tells whether a name is a known global, so that an assignment inside a procedure to an unknown
     *  name makes an implicit local instead. */
    std::unique_ptr<Unit> parse(const std::function<bool(const QString&)>& isGlobal);

    /** Code run by Execute or Eval inside a procedure sees that procedure's locals and its class's fields. */
    void setOuterScope(const Procedure* procedure, const ClassDef* cls)
    {
        m_outerProc = procedure;
        m_outerClass = cls;
    }

    int errorNumber() const { return m_errorNumber; }
    int errorLine() const { return m_errorLine; }

private:
    struct Failed
    {
    };

    const Token& cur() const { return m_tokens[m_pos]; }
    const Token& peek(int n = 1) const;
    bool isKw(const char16_t* kw, int ahead = 0) const;
    bool acceptKw(const char16_t* kw);
    void expectKw(const char16_t* kw, int error);
    bool accept(Tok kind);
    void expect(Tok kind, int error);
    [[noreturn]] void fail(int number);
    bool atStatementEnd() const;
    void endStatement();
    void skipNewlines();
    QString expectName();
    bool isReserved(const Token& t) const;

    void parseBlock(Block& into);
    bool atBlockEnd() const;
    StmtPtr parseStatement();
    StmtPtr parseIf();
    StmtPtr parseSelect();
    StmtPtr parseFor();
    StmtPtr parseDo();
    StmtPtr parseWhile();
    StmtPtr parseDim(StmtKind kind);
    StmtPtr parseConst();
    StmtPtr parseAssignOrCall(bool isSet);
    StmtPtr parseWith();
    StmtPtr parseExit();
    StmtPtr parseOnError();
    void parseProcedure(ProcKind kind, bool isPublic, bool isDefault, ClassDef* owner);
    void parseClass();
    void parseClassBody(ClassDef& cls);

    ExprPtr parseExpr();
    ExprPtr parseImp();
    ExprPtr parseEqv();
    ExprPtr parseXor();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parseCompare();
    ExprPtr parseConcat();
    ExprPtr parseAdd();
    ExprPtr parseMod();
    ExprPtr parseIntDiv();
    ExprPtr parseMul();
    ExprPtr parseUnary();
    ExprPtr parsePow();
    ExprPtr parseSigned();
    ExprPtr parsePostfix(bool stopAtSpacedParen);
    ExprPtr parsePrimary();
    bool finalParenGroup() const;
    /** Returns the depth of the deepest argument. */
    int parseArgs(std::vector<ExprPtr>& args, Tok close);
    /** `e` one level above the deeper of m_exprDepth and `childDepth`; refuses a tree deeper than the limit. */
    ExprPtr grown(ExprPtr e, int childDepth);

    void bindProcedure(Procedure& proc);
    void bindGlobal();

    QString m_source;
    Mode m_mode;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_errorNumber = 0;
    int m_errorLine = 0;
    std::unique_ptr<Unit> m_unit;
    Procedure* m_proc = nullptr;
    ClassDef* m_class = nullptr;
    int m_withDepth = 0;
    int m_nesting = 0;
    int m_exprDepth = 0;
    int m_loopDepth = 0;
    bool m_singleLine = false;
    std::function<bool(const QString&)> m_isGlobal;
    QStringList m_fixedGlobals; // arrays declared with bounds, by scope
    QStringList m_fixedLocals;
    bool isFixedArray(const QString& key) const;
    QSet<QString> m_globalNames;    // declared or assigned at global level, while binding
    QSet<QString> m_procedureNames; // keys of the unit's procedures, while binding
    const Procedure* m_outerProc = nullptr;
    const ClassDef* m_outerClass = nullptr;
};

} // namespace platform::script
