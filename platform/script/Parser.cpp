/*
 * Turns script text into a syntax tree by recursive descent. The lexer produces the whole token
 * list first, then the statement methods walk it with one shared cursor, m_pos, and fill a Unit
 * with code, procedures and classes. parseStatement picks the construct and parseBlock recurses
 * into bodies, while expressions descend through one method per precedence level, from parseExpr
 * down to parsePrimary. The current class, procedure, loop depth, With depth and single-line If
 * are members that a construct sets around its body and restores afterwards. An error stores its
 * number and line and throws Failed, which parse() turns into a null result. parse() does not
 * rewind the cursor, so one Parser serves one parse.
 */
#include "platform/script/Parser.h"

#include "platform/script/ScriptErrors.h"


namespace platform::script {

namespace {

// Words that expectName and parsePrimary refuse as plain identifiers. Some words the parser also
// tests for, such as property, step, default, option and erase, are left out on purpose of the
// grammar: they act as keywords in certain positions and stay usable as names elsewhere. Adding a
// word here makes scripts that use it as a variable fail.
const char16_t* const kReserved[] = {
    u"and",   u"call",   u"case",  u"class", u"const", u"dim",  u"do",    u"each", u"else",
    u"elseif", u"empty", u"end",   u"eqv",   u"exit",  u"false", u"for",  u"function", u"if",
    u"imp",   u"in",     u"is",    u"loop",  u"mod",   u"new",  u"next",  u"not",  u"nothing",
    u"null",  u"on",     u"or",    u"private", u"public", u"redim", u"select", u"set", u"sub",
    u"then",  u"to",     u"true",  u"until", u"wend",  u"while", u"with", u"xor",  u"me",
};

// Nesting beyond this is refused rather than risking the stack (while parsing and while evaluating).
constexpr int kMaxNesting = 2000;
// Expression trees are walked recursively (binding, evaluation, destruction): their depth is bounded too.
constexpr int kMaxExprDepth = 2000;

// Counts one level of recursion for as long as the object lives. The decrement sits in the
// destructor so that the count is also restored when fail() throws through the frame. It holds a
// reference, so the counter must outlive it; here that is m_nesting, shared by statements and
// expressions.
struct Nesting
{
    int& depth;
    explicit Nesting(int& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
};

bool sameWord(const QString& text, const char16_t* kw)
{
    return text.compare(QStringView(kw), Qt::CaseInsensitive) == 0;
}

} // namespace

Parser::Parser(const QString& source, Mode mode)
    : m_source(source)
    , m_mode(mode)
{
}

// The index is clamped to the last token, so looking ahead near the end repeats that token instead
// of reading past the list. The list must hold at least one token, because size() - 1 would wrap
// around on an empty one.
const Token& Parser::peek(int n) const
{
    const size_t i = std::min(m_pos + size_t(n), m_tokens.size() - 1);
    return m_tokens[i];
}

// Tests without consuming. Tokens flagged dotAfterName or bracketed do not match, so a bracketed
// name spelled like a keyword is still an identifier. The same two flags exempt a token in
// isReserved, and the two tests have to agree.
bool Parser::isKw(const char16_t* kw, int ahead) const
{
    const Token& t = ahead ? peek(ahead) : cur();
    return t.kind == Tok::Name && !t.dotAfterName && !t.bracketed && sameWord(t.text, kw);
}

bool Parser::acceptKw(const char16_t* kw)
{
    if (!isKw(kw))
        return false;
    ++m_pos;
    return true;
}

void Parser::expectKw(const char16_t* kw, int error)
{
    if (!acceptKw(kw))
        fail(error);
}

bool Parser::accept(Tok kind)
{
    if (cur().kind != kind)
        return false;
    ++m_pos;
    return true;
}

void Parser::expect(Tok kind, int error)
{
    if (!accept(kind))
        fail(error);
}

// Does not return. The reported line is that of the current token, so call it before moving past
// the offending token. Callers count on the throw: several continue as if the condition held, and
// parsePrimary has no return after its switch.
void Parser::fail(int number)
{
    m_errorNumber = number;
    m_errorLine = cur().line;
    throw Failed{};
}

bool Parser::atStatementEnd() const
{
    const Tok k = cur().kind;
    if (k == Tok::Newline || k == Tok::Colon || k == Tok::End)
        return true;
    // In a single-line If, "Else" and "End If" end the statement before them.
    return m_singleLine && (isKw(u"else") || isKw(u"end"));
}

// Consumes at most one separator. At the end of input there is nothing to consume, and a following
// "End" is left in place for the construct that has to match it.
void Parser::endStatement()
{
    // Inside a single-line If just a colon may be consumed. The newline, Else or End must stay,
    // because the loops in parseIf use them to see where the branch stops; eating the newline here
    // would pull the next source line into the If.
    if (m_singleLine) {
        if (cur().kind == Tok::Colon)
            ++m_pos;
        else if (!atStatementEnd())
            fail(ScriptErrors::ExpectedEndOfStatement);
        return;
    }
    if (cur().kind == Tok::Newline || cur().kind == Tok::Colon)
        ++m_pos;
    else if (cur().kind != Tok::End && !isKw(u"end")) // "x = 1 End Sub" on one line
        fail(ScriptErrors::ExpectedEndOfStatement);
}

void Parser::skipNewlines()
{
    while (cur().kind == Tok::Newline || cur().kind == Tok::Colon)
        ++m_pos;
}

bool Parser::isReserved(const Token& t) const
{
    if (t.kind != Tok::Name || t.dotAfterName || t.bracketed)
        return false;
    for (const char16_t* kw : kReserved)
        if (sameWord(t.text, kw))
            return true;
    return false;
}

// Returns the spelling as written and advances. Code that needs case-insensitive lookup uses a
// lowercased key instead, such as the one parseProcedure stores.
QString Parser::expectName()
{
    if (cur().kind != Tok::Name || isReserved(cur()))
        fail(ScriptErrors::ExpectedIdentifier);
    return m_tokens[m_pos++].text;
}

// Returns the finished Unit, or null with m_errorNumber and m_errorLine set. Tokenizing is
// completed before any parsing, so a lexical error near the end of the text is reported ahead of a
// syntax error near its start.
std::unique_ptr<Unit> Parser::parse(const std::function<bool(const QString&)>& isGlobal)
{
    m_isGlobal = isGlobal;
    Lexer lexer(m_source);
    m_tokens = lexer.tokenize();
    if (lexer.errorNumber()) {
        m_errorNumber = lexer.errorNumber();
        m_errorLine = lexer.errorLine();
        return nullptr;
    }
    m_unit = std::make_unique<Unit>();
    try {
        // Expression mode accepts exactly one expression, with blank lines or colons allowed
        // around it. Anything left over is an error rather than being ignored.
        if (m_mode == Mode::Expression) {
            skipNewlines();
            m_unit->expression = parseExpr();
            skipNewlines();
            if (cur().kind != Tok::End)
                fail(ScriptErrors::ExpectedEndOfStatement);
        } else {
            skipNewlines();
            while (cur().kind != Tok::End) {
                // parseStatement would report a stray closing word with a general error, so it is
                // caught first: Next and Loop have their own error numbers, and the other closers
                // share ExpectedStatement.
                if (atBlockEnd())
                    fail(isKw(u"next") ? ScriptErrors::UnexpectedNext
                                       : (isKw(u"loop") ? ScriptErrors::LoopWithoutDo : ScriptErrors::ExpectedStatement));
                // A null statement is not a failure. Procedures, classes, class members and Option
                // Explicit store themselves in the unit or the class and leave nothing to execute
                // at this position.
                if (StmtPtr s = parseStatement())
                    m_unit->code.push_back(std::move(s));
                skipNewlines();
            }
        }
        // Runs once the whole tree exists, and inside the try, so a Failed thrown from it also
        // ends in a null result.
        bindGlobal();
    } catch (const Failed&) {
        return nullptr;
    }
    return std::move(m_unit);
}

// Lists the words that can close or divide a block. A new block construct with its own closing
// word needs that word here, otherwise parseBlock would hand it to parseStatement.
bool Parser::atBlockEnd() const
{
    return isKw(u"end") || isKw(u"else") || isKw(u"elseif") || isKw(u"case") || isKw(u"loop") || isKw(u"next")
        || isKw(u"wend");
}

// Stops in front of the closing word without checking that it is the right one. The caller does
// that with expectKw, so a For body that runs into "Loop" is reported by parseFor as a missing
// Next.
void Parser::parseBlock(Block& into)
{
    skipNewlines();
    while (cur().kind != Tok::End && !atBlockEnd()) {
        if (StmtPtr s = parseStatement())
            into.push_back(std::move(s));
        skipNewlines();
    }
}

// Dispatches on the leading word. The order matters: modifiers come first, then procedures, class
// members and keyword statements, and whatever remains is read as an assignment or a call. Words
// that are not reserved are tested together with the token after them where they could also be
// names, as with Property, Option and Stop.
StmtPtr Parser::parseStatement()
{
    Nesting guard(m_nesting);
    if (m_nesting > kMaxNesting)
        fail(ScriptErrors::OutOfStack);
    const int line = cur().line;
    // A leading dot refers to the object of an enclosing With, so it can start a statement just
    // while m_withDepth is above zero.
    if (cur().kind == Tok::Dot && m_withDepth > 0)
        return parseAssignOrCall(false);
    if (cur().kind != Tok::Name)
        fail(ScriptErrors::ExpectedStatement);

    bool isPublic = true;
    bool hasScope = false;
    if (isKw(u"public") || isKw(u"private")) {
        isPublic = isKw(u"public");
        hasScope = true;
        ++m_pos;
    }
    bool isDefault = false;
    // "Public Default" is a field named Default unless a procedure follows.
    if (hasScope && isKw(u"default") && (isKw(u"sub", 1) || isKw(u"function", 1) || isKw(u"property", 1))) {
        ++m_pos;
        isDefault = true;
    }
    // "Property" alone is a name; with Get, Let or Set it starts a property.
    const bool isProperty = isKw(u"property") && (isKw(u"get", 1) || isKw(u"let", 1) || isKw(u"set", 1));
    if (isKw(u"sub") || isKw(u"function") || isProperty) {
        // A procedure cannot be declared inside another one or in a single-line If. Besides the
        // language rule, m_proc and m_fixedLocals hold the state of a single procedure, so nesting
        // would overwrite it.
        if (m_proc || m_singleLine)
            fail(ScriptErrors::SyntaxError);
        ProcKind kind = ProcKind::Sub;
        if (acceptKw(u"function")) {
            kind = ProcKind::Function;
        } else if (acceptKw(u"sub")) {
            kind = ProcKind::Sub;
        } else {
            ++m_pos;
            if (!m_class)
                fail(ScriptErrors::MustBeInsideClass);
            if (acceptKw(u"get"))
                kind = ProcKind::PropertyGet;
            else if (acceptKw(u"let"))
                kind = ProcKind::PropertyLet;
            else if (acceptKw(u"set"))
                kind = ProcKind::PropertySet;
            else
                fail(ScriptErrors::ExpectedLetSetGet);
        }
        parseProcedure(kind, isPublic, isDefault, m_class);
        return nullptr;
    }
    // Default was accepted above because Property followed, but that Property has no Get, Let or
    // Set after it, so no procedure was parsed.
    if (isDefault)
        fail(ScriptErrors::SyntaxError);
    if (m_class && !m_proc && isKw(u"const")) {
        // A class's Const is a private field set when an instance is made.
        StmtPtr s = parseConst();
        // The cast holds because parseConst builds a DimStmt. The initial values are moved out
        // into the class's fields and the emptied statement is then dropped.
        for (DimItem& item : static_cast<DimStmt&>(*s).items) {
            const QString key = item.name->key;
            if (m_class->member(key))
                fail(ScriptErrors::NameRedefined);
            FieldDef f;
            f.isPublic = false;
            f.name = item.name->name;
            f.value = std::move(item.value);
            // The index is taken before the push, so it names the slot about to be filled: with
            // two fields present, size() is 2 and the new field lands at index 2. Swapping these
            // two lines would make the member point one past its field.
            m_class->memberFor(key).field = int(m_class->fields.size());
            m_class->fields.push_back(std::move(f));
        }
        return nullptr;
    }
    if (hasScope) {
        // In a class body Const was handled above, so this is a global or local one. The scope
        // word has been consumed and is not recorded in the statement.
        if (isKw(u"const"))
            return parseConst();
        if (m_class && !m_proc) {
            // Class fields.
            do {
                FieldDef f;
                f.isPublic = isPublic;
                f.name = expectName();
                if (accept(Tok::LParen)) {
                    // "a()" sets isArray and leaves bounds empty, while "a(3)" has one bound.
                    // isFixedArray relies on that difference: a field counts as fixed when its
                    // bounds are not empty.
                    f.isArray = true;
                    if (cur().kind != Tok::RParen) {
                        do
                            f.bounds.push_back(parseExpr());
                        while (accept(Tok::Comma));
                    }
                    expect(Tok::RParen, ScriptErrors::ExpectedRParen);
                }
                const QString key = f.name.toLower();
                if (m_class->member(key))
                    fail(ScriptErrors::NameRedefined);
                m_class->memberFor(key).field = int(m_class->fields.size());
                m_class->fields.push_back(std::move(f));
            } while (accept(Tok::Comma));
            endStatement();
            return nullptr;
        }
        // The scope word stands where Dim would, and parseDim takes its line number from that
        // previous token.
        StmtPtr s = parseDim(StmtKind::Dim);
        return s;
    }

    if (isKw(u"class")) {
        if (m_proc || m_class || m_singleLine)
            fail(ScriptErrors::SyntaxError);
        ++m_pos;
        parseClass();
        return nullptr;
    }
    if (m_class && !m_proc) {
        if (isKw(u"dim")) {
            // "Dim" in a class body declares public fields.
            m_tokens[m_pos].text = QStringLiteral("Public");
            return parseStatement();
        }
        fail(ScriptErrors::ExpectedStatement);
    }
    if (acceptKw(u"dim"))
        return parseDim(StmtKind::Dim);
    if (acceptKw(u"redim"))
        return parseDim(StmtKind::ReDim);
    if (isKw(u"const"))
        return parseConst();
    if (acceptKw(u"if"))
        return parseIf();
    if (acceptKw(u"select"))
        return parseSelect();
    if (acceptKw(u"for"))
        return parseFor();
    if (acceptKw(u"do"))
        return parseDo();
    if (acceptKw(u"while"))
        return parseWhile();
    if (acceptKw(u"with"))
        return parseWith();
    if (acceptKw(u"exit"))
        return parseExit();
    if (isKw(u"on") && isKw(u"error", 1))
        return parseOnError();
    // Both words are required because neither is reserved: "option = 1" remains an ordinary
    // assignment.
    if (isKw(u"option") && isKw(u"explicit", 1)) {
        m_pos += 2;
        m_unit->optionExplicit = true;
        endStatement();
        return nullptr;
    }
    if (acceptKw(u"set"))
        return parseAssignOrCall(true);
    if (acceptKw(u"let"))
        return parseAssignOrCall(false);
    if (acceptKw(u"erase")) {
        auto s = std::make_unique<EraseStmt>(line);
        auto target = std::make_unique<NameExpr>(cur().line, expectName());
        // Decided while parsing, from the declarations read so far, in the same way as for ReDim.
        s->fixed = isFixedArray(target->key);
        s->target = std::move(target);
        endStatement();
        return s;
    }
    if (isKw(u"randomize")) {
        ++m_pos;
        auto s = std::make_unique<RandomizeStmt>(line);
        if (!atStatementEnd())
            s->seed = parseExpr();
        endStatement();
        return s;
    }
    // Stop counts as a statement when nothing follows it, and it becomes a Nop. With something
    // after it, as in "stop = 1", it is treated as a name.
    if (isKw(u"stop") && (peek().kind == Tok::Newline || peek().kind == Tok::Colon || peek().kind == Tok::End)) {
        ++m_pos;
        endStatement();
        return std::make_unique<Stmt>(StmtKind::Nop, line);
    }
    if (acceptKw(u"call")) {
        auto s = std::make_unique<CallStmt>(line);
        // After Call the parentheses are the argument list, so a lone argument is not wrapped in
        // Op::Paren here, unlike in parseAssignOrCall: "Call F(x)" hands over x itself.
        s->call = parsePostfix(false);
        if (s->call->kind != ExprKind::Call && s->call->kind != ExprKind::Name && s->call->kind != ExprKind::Member)
            fail(ScriptErrors::ExpectedIdentifier);
        endStatement();
        return s;
    }
    if (isReserved(cur()) && !isKw(u"me")) // "Me.Field = v" and "Me.Method" are statements
        fail(ScriptErrors::ExpectedStatement);
    return parseAssignOrCall(false);
}

// Handles "target = value", "Name", "Name(x)" and "Name arg, arg", which look alike at first. It
// reads a full postfix expression and looks at the next token; if neither "=" nor the statement
// end follows, it returns to the start and reads again with the arguments outside the callee. For
// "Foo (1) + 2, 3" the first pass takes Foo(1) and meets "+", and the second stops after Foo and
// reads the arguments (1) + 2 and 3.
StmtPtr Parser::parseAssignOrCall(bool isSet)
{
    const int line = cur().line;
    const size_t start = m_pos;
    ExprPtr lhs = parsePostfix(false);
    // parsePostfix stops before operators, so the first "=" is still unread and means assignment.
    // Later ones belong to the value: "a = b = c" stores the result of comparing b with c.
    if (accept(Tok::Eq)) {
        if (lhs->kind != ExprKind::Name && lhs->kind != ExprKind::Member && lhs->kind != ExprKind::Call)
            fail(ScriptErrors::IllegalAssignment);
        auto s = std::make_unique<AssignStmt>(line);
        s->isSet = isSet;
        s->target = std::move(lhs);
        s->value = parseExpr();
        endStatement();
        return s;
    }
    if (isSet)
        fail(ScriptErrors::ExpectedEquals);
    auto s = std::make_unique<CallStmt>(line);
    if (atStatementEnd()) {
        if (lhs->kind == ExprKind::Call) {
            // "Name(x)" as a statement passes x by value: the parentheses belong to the argument.
            auto* call = static_cast<CallExpr*>(lhs.get());
            if (call->args.size() == 1 && call->args[0])
                call->args[0] = std::make_unique<UnaryExpr>(line, Op::Paren, std::move(call->args[0]));
        } else if (lhs->kind != ExprKind::Name && lhs->kind != ExprKind::Member) {
            fail(ScriptErrors::ExpectedStatement);
        }
        s->call = std::move(lhs);
        endStatement();
        return s;
    }
    // "Name arg, arg": the arguments follow without parentheses.
    m_pos = start;
    ExprPtr callee = parsePostfix(true);
    if (callee->kind != ExprKind::Name && callee->kind != ExprKind::Member && callee->kind != ExprKind::Call)
        fail(ScriptErrors::ExpectedStatement);
    auto call = std::make_unique<CallExpr>(line, std::move(callee));
    while (true) {
        // A comma where an argument should start stands for an omitted one, stored as null so that
        // later arguments keep their positions: "F 1, , 3" gives 1, null, 3.
        if (cur().kind == Tok::Comma) {
            call->args.push_back(nullptr);
            ++m_pos;
            continue;
        }
        call->args.push_back(parseExpr());
        if (!accept(Tok::Comma))
            break;
        if (atStatementEnd())
            call->args.push_back(nullptr);
    }
    s->call = std::move(call);
    endStatement();
    return s;
}

// Called with If already consumed, hence the line of the previous token. blocks[i] belongs to
// conditions[i], and an Else adds one block without a condition, so blocks is either as long as
// conditions or one longer.
StmtPtr Parser::parseIf()
{
    const int line = m_tokens[m_pos - 1].line;
    auto s = std::make_unique<IfStmt>(line);
    s->conditions.push_back(parseExpr());
    expectKw(u"then", ScriptErrors::ExpectedThen);
    // A newline straight after Then selects the block form. Other tokens, including a colon,
    // select the single-line form, whose extent is the source line.
    if (cur().kind != Tok::Newline && cur().kind != Tok::End) {
        // Single-line form: statements up to the line end, with an optional Else part.
        const bool outer = m_singleLine;
        m_singleLine = true;
        accept(Tok::Colon);
        s->blocks.emplace_back();
        while (cur().kind != Tok::Newline && cur().kind != Tok::End && !isKw(u"else") && !isKw(u"end")) {
            if (accept(Tok::Colon))
                continue;
            if (StmtPtr st = parseStatement())
                s->blocks.back().push_back(std::move(st));
        }
        if (acceptKw(u"else")) {
            s->blocks.emplace_back();
            // An Else belongs to the innermost If that lacks one. In "If a Then If b Then x Else y
            // Else z" the inner If takes y, then stops at the second Else because outer is true,
            // and the outer If takes z.
            while (cur().kind != Tok::Newline && cur().kind != Tok::End && !(outer && isKw(u"else"))
                   && !isKw(u"end")) {
                if (accept(Tok::Colon))
                    continue;
                if (StmtPtr st = parseStatement())
                    s->blocks.back().push_back(std::move(st));
            }
        }
        if (isKw(u"end") && isKw(u"if", 1)) // "If x Then y Else z End If" on one line
            m_pos += 2;
        m_singleLine = outer;
        // The outermost If consumes the newline, and does so after m_singleLine is back to false,
        // since endStatement would otherwise leave it. An inner If leaves it for the loops of the
        // outer one.
        if (!outer)
            endStatement();
        return s;
    }
    s->blocks.emplace_back();
    parseBlock(s->blocks.back());
    while (true) {
        if (acceptKw(u"elseif")) {
            s->conditions.push_back(parseExpr());
            expectKw(u"then", ScriptErrors::ExpectedThen);
            s->blocks.emplace_back();
            parseBlock(s->blocks.back());
            continue;
        }
        if (acceptKw(u"else")) {
            s->blocks.emplace_back();
            parseBlock(s->blocks.back());
        }
        // Reached after the Else block or when no further branch follows. An ElseIf or second Else
        // after Else is therefore met by the expectKw below and fails with ExpectedEnd.
        break;
    }
    expectKw(u"end", ScriptErrors::ExpectedEnd);
    expectKw(u"if", ScriptErrors::ExpectedIf);
    endStatement();
    return s;
}

StmtPtr Parser::parseSelect()
{
    const int line = m_tokens[m_pos - 1].line;
    expectKw(u"case", ScriptErrors::ExpectedCase);
    auto s = std::make_unique<SelectStmt>(line);
    s->subject = parseExpr();
    endStatement();
    skipNewlines();
    bool sawElse = false;
    while (acceptKw(u"case")) {
        // Case Else has to be the last clause. It is stored as a clause with no items.
        if (sawElse)
            fail(ScriptErrors::ExpectedEnd);
        CaseClause clause;
        if (acceptKw(u"else")) {
            sawElse = true;
        } else {
            do {
                CaseItem item;
                // Three item forms end up in CaseItem: "Is >= 5" fills op and value, "1 To 5"
                // fills value and upper, and a plain expression fills value alone.
                if (acceptKw(u"is")) {
                    switch (cur().kind) {
                    case Tok::Eq: item.op = Op::Eq; break;
                    case Tok::Ne: item.op = Op::Ne; break;
                    case Tok::Lt: item.op = Op::Lt; break;
                    case Tok::Gt: item.op = Op::Gt; break;
                    case Tok::Le: item.op = Op::Le; break;
                    case Tok::Ge: item.op = Op::Ge; break;
                    default: fail(ScriptErrors::SyntaxError);
                    }
                    ++m_pos;
                    // parseConcat binds tighter than the comparisons, so the operand ends before a
                    // further comparison operator instead of absorbing it.
                    item.value = parseConcat();
                } else {
                    item.value = parseExpr();
                    if (acceptKw(u"to"))
                        item.upper = parseExpr();
                }
                clause.items.push_back(std::move(item));
            } while (accept(Tok::Comma));
        }
        parseBlock(clause.body);
        s->clauses.push_back(std::move(clause));
    }
    expectKw(u"end", ScriptErrors::ExpectedEnd);
    expectKw(u"select", ScriptErrors::ExpectedSelect);
    endStatement();
    return s;
}

StmtPtr Parser::parseFor()
{
    const int line = m_tokens[m_pos - 1].line;
    // Each is reserved, so testing for it first cannot mistake a loop variable of that name.
    if (acceptKw(u"each")) {
        auto s = std::make_unique<ForEachStmt>(line);
        s->variable = std::make_unique<NameExpr>(cur().line, expectName());
        expectKw(u"in", ScriptErrors::ExpectedIn);
        s->collection = parseExpr();
        endStatement();
        // The depth is raised around the body alone, so that parseExit can accept Exit For and
        // Exit Do there. Plain increments suffice, because an exception ends the whole parse.
        ++m_loopDepth;
        parseBlock(s->body);
        --m_loopDepth;
        expectKw(u"next", ScriptErrors::ExpectedNext);
        endStatement();
        return s;
    }
    auto s = std::make_unique<ForStmt>(line);
    s->variable = std::make_unique<NameExpr>(cur().line, expectName());
    expect(Tok::Eq, ScriptErrors::ExpectedEquals);
    s->from = parseExpr();
    expectKw(u"to", ScriptErrors::ExpectedTo);
    s->to = parseExpr();
    if (acceptKw(u"step"))
        s->step = parseExpr();
    endStatement();
    ++m_loopDepth;
    parseBlock(s->body);
    --m_loopDepth;
    expectKw(u"next", ScriptErrors::ExpectedNext);
    // The name after Next is skipped without being compared with the loop variable. In a
    // single-line If the second test keeps a following Else or End from being taken for that name.
    if (cur().kind == Tok::Name && !atStatementEnd())
        ++m_pos; // "Next i"
    endStatement();
    return s;
}

// The condition may stand after Do or after Loop, and testFirst records which. With neither,
// condition stays null; with both, the second one is refused.
StmtPtr Parser::parseDo()
{
    const int line = m_tokens[m_pos - 1].line;
    auto s = std::make_unique<DoStmt>(line);
    if (isKw(u"while") || isKw(u"until")) {
        s->until = isKw(u"until");
        ++m_pos;
        s->condition = parseExpr();
        s->testFirst = true;
    } else if (!atStatementEnd()) {
        fail(ScriptErrors::ExpectedWhileUntilOrEnd);
    }
    endStatement();
    ++m_loopDepth;
    parseBlock(s->body);
    --m_loopDepth;
    expectKw(u"loop", ScriptErrors::ExpectedLoop);
    if (isKw(u"while") || isKw(u"until")) {
        if (s->condition)
            fail(ScriptErrors::ExpectedEndOfStatement);
        s->until = isKw(u"until");
        ++m_pos;
        s->condition = parseExpr();
        s->testFirst = false;
    }
    endStatement();
    return s;
}

// Builds the same node as Do While and leaves until and testFirst at the defaults of DoStmt, so
// changing those defaults changes While loops too.
StmtPtr Parser::parseWhile()
{
    const int line = m_tokens[m_pos - 1].line;
    auto s = std::make_unique<DoStmt>(line);
    s->condition = parseExpr();
    endStatement();
    ++m_loopDepth;
    parseBlock(s->body);
    --m_loopDepth;
    expectKw(u"wend", ScriptErrors::ExpectedWend);
    endStatement();
    return s;
}

StmtPtr Parser::parseDim(StmtKind kind)
{
    auto s = std::make_unique<DimStmt>(kind, m_tokens[m_pos - 1].line);
    if (kind == StmtKind::ReDim && acceptKw(u"preserve"))
        s->preserve = true;
    do {
        DimItem item;
        item.name = std::make_unique<NameExpr>(cur().line, expectName());
        if (accept(Tok::LParen)) {
            item.isArray = true;
            if (cur().kind != Tok::RParen) {
                do
                    item.bounds.push_back(parseExpr());
                while (accept(Tok::Comma));
            }
            expect(Tok::RParen, ScriptErrors::ExpectedRParen);
        } else if (kind == StmtKind::ReDim) {
            fail(ScriptErrors::ExpectedLParen);
        }
        // Fixed arrays are remembered by key as their declarations are read, and a later ReDim or
        // Erase looks them up through isFixedArray. "Dim a(3)" is recorded, whereas "Dim a()" has
        // no bounds and is not.
        if (kind == StmtKind::ReDim)
            item.fixedTarget = isFixedArray(item.name->key);
        else if (!item.bounds.empty())
            (m_proc ? m_fixedLocals : m_fixedGlobals).push_back(item.name->key);
        s->items.push_back(std::move(item));
    } while (accept(Tok::Comma));
    endStatement();
    return s;
}

StmtPtr Parser::parseConst()
{
    // Unlike parseDim, it is called with its keyword still unread, so the line comes from the
    // current token and the step over Const follows.
    auto s = std::make_unique<DimStmt>(StmtKind::Const, cur().line);
    ++m_pos;
    do {
        DimItem item;
        item.name = std::make_unique<NameExpr>(cur().line, expectName());
        expect(Tok::Eq, ScriptErrors::ExpectedEquals);
        item.value = parseExpr();
        s->items.push_back(std::move(item));
    } while (accept(Tok::Comma));
    endStatement();
    return s;
}

StmtPtr Parser::parseWith()
{
    auto s = std::make_unique<WithStmt>(m_tokens[m_pos - 1].line);
    s->object = parseExpr();
    endStatement();
    // Raised after the object has been parsed, so a leading dot in the object expression needs an
    // outer With: "With .Child" is refused at the outermost level.
    ++m_withDepth;
    parseBlock(s->body);
    --m_withDepth;
    expectKw(u"end", ScriptErrors::ExpectedEnd);
    expectKw(u"with", ScriptErrors::SyntaxError);
    endStatement();
    return s;
}

StmtPtr Parser::parseExit()
{
    const int line = m_tokens[m_pos - 1].line;
    ExitKind what = ExitKind::None;
    if (acceptKw(u"do"))
        what = ExitKind::Do;
    else if (acceptKw(u"for"))
        what = ExitKind::For;
    else if (acceptKw(u"sub"))
        what = ExitKind::Sub;
    else if (acceptKw(u"function"))
        what = ExitKind::Function;
    else if (acceptKw(u"property"))
        what = ExitKind::Property;
    else
        fail(ScriptErrors::InvalidExit);
    const bool inProc = m_proc != nullptr;
    // Sub and Function must match the kind of the enclosing procedure exactly, and Property fits
    // Get, Let and Set. m_loopDepth does not distinguish kinds of loop, so Exit Do and Exit For
    // ask just for some enclosing loop in the same procedure.
    if ((what == ExitKind::Sub && (!inProc || m_proc->kind != ProcKind::Sub))
        || (what == ExitKind::Function && (!inProc || m_proc->kind != ProcKind::Function))
        || (what == ExitKind::Property
            && (!inProc || m_proc->kind == ProcKind::Sub || m_proc->kind == ProcKind::Function))
        || ((what == ExitKind::Do || what == ExitKind::For) && m_loopDepth == 0))
        fail(ScriptErrors::InvalidExit);
    endStatement();
    return std::make_unique<ExitStmt>(line, what);
}

StmtPtr Parser::parseOnError()
{
    const int line = cur().line;
    m_pos += 2;
    bool resumeNext = false;
    if (acceptKw(u"resume")) {
        expectKw(u"next", ScriptErrors::SyntaxError);
        resumeNext = true;
    } else if (acceptKw(u"goto")) {
        // Zero is the one target accepted after GoTo; labels and other numbers are syntax errors.
        if (cur().kind != Tok::Integer || cur().integer != 0)
            fail(ScriptErrors::SyntaxError);
        ++m_pos;
    } else {
        fail(ScriptErrors::SyntaxError);
    }
    endStatement();
    return std::make_unique<OnErrorStmt>(line, resumeNext);
}

// Searches from the inside out: locals of the current procedure, its parameters, members of the
// current class, then globals. A parameter or a class member that matches ends the search, so a
// global fixed array of the same name does not make it count as fixed.
bool Parser::isFixedArray(const QString& key) const
{
    if (m_proc) {
        if (m_fixedLocals.contains(key))
            return true;
        for (const Param& p : m_proc->params)
            if (p.name.compare(key, Qt::CaseInsensitive) == 0)
                return false;
    }
    if (m_class) {
        if (const ClassMember* m = m_class->member(key))
            return m->field >= 0 && !m_class->fields[size_t(m->field)].bounds.empty();
    }
    return m_fixedGlobals.contains(key);
}

// Parses from the name to the closing End, then files the procedure with its owner class or, when
// owner is null, with the unit. It is filed after its body has been read, so duplicates are
// detected at that point and not at the header.
void Parser::parseProcedure(ProcKind kind, bool isPublic, bool isDefault, ClassDef* owner)
{
    auto proc = std::make_shared<Procedure>();
    proc->kind = kind;
    proc->isPublic = isPublic;
    proc->isDefault = isDefault;
    proc->owner = owner;
    proc->line = cur().line;
    if (owner && cur().kind == Tok::Name) // a member may be named like a keyword ("Property Get Error")
        proc->name = m_tokens[m_pos++].text;
    else
        proc->name = expectName();
    proc->key = proc->name.toLower();
    if (accept(Tok::LParen)) {
        if (cur().kind != Tok::RParen) {
            do {
                Param p;
                if (acceptKw(u"byval"))
                    p.byRef = false;
                else
                    acceptKw(u"byref");
                p.name = expectName();
                if (accept(Tok::LParen)) {
                    expect(Tok::RParen, ScriptErrors::ExpectedRParen);
                    p.isArray = true;
                }
                proc->params.push_back(p);
            } while (accept(Tok::Comma));
        }
        expect(Tok::RParen, ScriptErrors::ExpectedRParen);
    }
    // The body may start on the header's line: "Sub S x = 1 End Sub".
    if (cur().kind == Tok::Newline || cur().kind == Tok::Colon)
        ++m_pos;
    // From here parseDim records fixed arrays as locals, parseExit checks against this procedure's
    // kind, and a nested declaration is refused. It is a raw pointer into proc, cleared as soon as
    // the body is done.
    m_proc = proc.get();
    m_fixedLocals.clear();
    const int loops = m_loopDepth;
    // Starts from zero so that a procedure declared inside a loop cannot use Exit For or Exit Do
    // to leave that outer loop. The old depth returns after the body.
    m_loopDepth = 0;
    parseBlock(proc->body);
    m_loopDepth = loops;
    m_proc = nullptr;
    expectKw(u"end", ScriptErrors::ExpectedEnd);
    switch (kind) {
    case ProcKind::Sub: expectKw(u"sub", ScriptErrors::ExpectedSub); break;
    case ProcKind::Function: expectKw(u"function", ScriptErrors::ExpectedFunction); break;
    default: expectKw(u"property", ScriptErrors::ExpectedProperty); break;
    }
    endStatement();

    if (owner) {
        // Class_Initialize and Class_Terminate run on their own and may also be called as members.
        if (proc->key == u"class_initialize" && kind == ProcKind::Sub)
            owner->initialize = proc;
        if (proc->key == u"class_terminate" && kind == ProcKind::Sub)
            owner->terminate = proc;
        ClassMember& m = owner->memberFor(proc->key);
        ProcPtr* slot = nullptr;
        switch (kind) {
        case ProcKind::Sub:
        case ProcKind::Function: slot = &m.method; break;
        case ProcKind::PropertyGet: slot = &m.get; break;
        case ProcKind::PropertyLet: slot = &m.let; break;
        case ProcKind::PropertySet: slot = &m.set; break;
        }
        // One name may combine a Get, a Let and a Set, one of each. A second procedure in the same
        // slot, a field of that name, or a mix of method and property is a redefinition. slot
        // points into m, so it stays usable as long as no member is added in between.
        if (*slot || m.field >= 0 || (m.method && kind != ProcKind::Sub && kind != ProcKind::Function)
            || ((m.get || m.let || m.set) && (kind == ProcKind::Sub || kind == ProcKind::Function)))
            fail(ScriptErrors::NameRedefined);
        *slot = proc;
        if (isDefault)
            owner->defaultMember = proc->key;
    } else {
        // A later Sub or Function of the same name replaces the earlier one, as in the language.
        for (ProcPtr& p : m_unit->procedures) {
            if (p->key == proc->key) {
                // The replacement keeps the position of the earlier procedure, and the early
                // return avoids adding it a second time.
                p = proc;
                return;
            }
        }
        m_unit->procedures.push_back(proc);
    }
}

// m_class is set for the duration of the body, which makes parseStatement store what it reads as
// members. The class joins the unit after End Class has been matched, and cls keeps it alive until
// then.
void Parser::parseClass()
{
    auto cls = std::make_shared<ClassDef>();
    cls->name = expectName();
    endStatement();
    m_class = cls.get();
    skipNewlines();
    // Stops at End alone, unlike parseBlock. Words such as Next or Loop have no meaning in a class
    // body and go to parseStatement, which rejects them.
    while (cur().kind != Tok::End && !isKw(u"end")) {
        parseStatement();
        skipNewlines();
    }
    m_class = nullptr;
    expectKw(u"end", ScriptErrors::ExpectedEnd);
    expectKw(u"class", ScriptErrors::ExpectedClass);
    endStatement();
    m_unit->classes.push_back(cls);
}

// Expressions, lowest precedence first. m_exprDepth holds the depth of the tree last returned.

ExprPtr Parser::grown(ExprPtr e, int childDepth)
{
    m_exprDepth = qMax(m_exprDepth, childDepth) + 1;
    if (m_exprDepth > kMaxExprDepth)
        fail(ScriptErrors::OutOfStack);
    return e;
}

// Entry point for a complete expression, and the place where parentheses and arguments recurse.
// The counter is also raised in parseNot and parseSigned, so one pair of parentheses costs three
// levels of the 2000.
ExprPtr Parser::parseExpr()
{
    Nesting guard(m_nesting);
    if (m_nesting > kMaxNesting)
        fail(ScriptErrors::OutOfStack);
    return parseImp();
}

// Generates one left-associative binary level: 10 - 4 - 3 becomes (10 - 4) - 3, because the loop
// folds what it has into the left side and reads the right side from the next tighter level. The
// depth of the left side has to be saved before next() runs, as that call overwrites m_exprDepth.
#define WXN8_BINARY_LEVEL(name, next, cond, opExpr)                                                              \
    ExprPtr Parser::name()                                                                                       \
    {                                                                                                            \
        ExprPtr left = next();                                                                                   \
        while (cond) {                                                                                           \
            const int depth = m_exprDepth;                                                                       \
            const int line = cur().line;                                                                         \
            const Op op = opExpr;                                                                                \
            ++m_pos;                                                                                             \
            ExprPtr right = next();                                                                              \
            left = grown(std::make_unique<BinaryExpr>(line, op, std::move(left), std::move(right)), depth);      \
        }                                                                                                        \
        return left;                                                                                             \
    }

WXN8_BINARY_LEVEL(parseImp, parseEqv, isKw(u"imp"), Op::Imp)
WXN8_BINARY_LEVEL(parseEqv, parseXor, isKw(u"eqv"), Op::Eqv)
WXN8_BINARY_LEVEL(parseXor, parseOr, isKw(u"xor"), Op::Xor)
WXN8_BINARY_LEVEL(parseOr, parseAnd, isKw(u"or"), Op::Or)
WXN8_BINARY_LEVEL(parseAnd, parseNot, isKw(u"and"), Op::And)
WXN8_BINARY_LEVEL(parseConcat, parseAdd, cur().kind == Tok::Amp, Op::Concat)
WXN8_BINARY_LEVEL(parseAdd, parseMod, cur().kind == Tok::Plus || cur().kind == Tok::Minus,
                  cur().kind == Tok::Plus ? Op::Add : Op::Sub)
WXN8_BINARY_LEVEL(parseMod, parseIntDiv, isKw(u"mod"), Op::Mod)
WXN8_BINARY_LEVEL(parseIntDiv, parseMul, cur().kind == Tok::Backslash, Op::IntDiv)
WXN8_BINARY_LEVEL(parseMul, parseUnary, cur().kind == Tok::Star || cur().kind == Tok::Slash,
                  cur().kind == Tok::Star ? Op::Mul : Op::Div)

#undef WXN8_BINARY_LEVEL

ExprPtr Parser::parseNot()
{
    Nesting guard(m_nesting);
    if (m_nesting > kMaxNesting)
        fail(ScriptErrors::OutOfStack);
    // Not sits below the comparisons, so "Not a = b" negates the whole comparison. It calls itself
    // to allow "Not Not x", and that recursion bypasses parseExpr, which is why it has a guard of
    // its own.
    if (isKw(u"not")) {
        const int line = cur().line;
        ++m_pos;
        ExprPtr operand = parseNot();
        return grown(std::make_unique<UnaryExpr>(line, Op::Not, std::move(operand)), 0);
    }
    return parseCompare();
}

// Comparisons share one level and group from the left: "a < b = c" compares the result of a < b
// with c. Is belongs here as well, though it arrives as a name and not as an operator token.
ExprPtr Parser::parseCompare()
{
    ExprPtr left = parseConcat();
    while (true) {
        Op op;
        switch (cur().kind) {
        case Tok::Eq: op = Op::Eq; break;
        case Tok::Ne: op = Op::Ne; break;
        case Tok::Lt: op = Op::Lt; break;
        case Tok::Gt: op = Op::Gt; break;
        case Tok::Le: op = Op::Le; break;
        case Tok::Ge: op = Op::Ge; break;
        default:
            if (!isKw(u"is"))
                return left;
            op = Op::Is;
        }
        const int depth = m_exprDepth;
        const int line = cur().line;
        ++m_pos;
        // "1 > Not 5 > 3": a Not after a comparison takes the rest of the comparison.
        ExprPtr right = isKw(u"not") ? parseNot() : parseConcat();
        left = grown(std::make_unique<BinaryExpr>(line, op, std::move(left), std::move(right)), depth);
    }
}

ExprPtr Parser::parseUnary()
{
    return parsePow();
}

// A sign binds tighter than "^": "-3^2" is 9 and "2^-1" is 0.5.
ExprPtr Parser::parseSigned()
{
    Nesting guard(m_nesting);
    if (m_nesting > kMaxNesting)
        fail(ScriptErrors::OutOfStack);
    if (cur().kind == Tok::Minus || cur().kind == Tok::Plus) {
        const int line = cur().line;
        const bool neg = cur().kind == Tok::Minus;
        ++m_pos;
        ExprPtr operand = parseSigned();
        // A plus sign leaves no node in the tree, so "+x" yields the same tree as "x".
        if (!neg)
            return operand;
        return grown(std::make_unique<UnaryExpr>(line, Op::Neg, std::move(operand)), 0);
    }
    return parsePostfix(false);
}

// Groups from the left, so 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64. Both operands come from parseSigned,
// which lets a sign stand directly after the caret.
ExprPtr Parser::parsePow()
{
    ExprPtr left = parseSigned();
    while (cur().kind == Tok::Caret) {
        const int depth = m_exprDepth;
        const int line = cur().line;
        ++m_pos;
        ExprPtr right = parseSigned();
        left = grown(std::make_unique<BinaryExpr>(line, Op::Pow, std::move(left), std::move(right)), depth);
    }
    return left;
}

// Extends a primary with member accesses and argument lists, as in a.b(1).c, wrapping the
// expression so far each time. With stopAtSpacedParen set, which the second pass of
// parseAssignOrCall does, it leaves parentheses unread when they begin the first argument.
ExprPtr Parser::parsePostfix(bool stopAtSpacedParen)
{
    ExprPtr e = parsePrimary();
    while (true) {
        // A dot after a space starts a new operand, so inside a With block "Foo .Bar" passes .Bar
        // to Foo instead of reading a member of Foo. The continued flag lifts that rule for a
        // member chain.
        if (cur().kind == Tok::Dot && (!cur().spaceBefore || cur().continued) && e->kind != ExprKind::Literal) {
            ++m_pos;
            if (cur().kind != Tok::Name)
                fail(ScriptErrors::ExpectedIdentifier);
            const int line = cur().line;
            e = grown(std::make_unique<MemberExpr>(line, std::move(e), m_tokens[m_pos++].text), 0);
            continue;
        }
        if (cur().kind == Tok::LParen && e->kind != ExprKind::Literal) {
            // In "Name(x) + 1, y" as a statement the last parentheses open the first argument.
            if (stopAtSpacedParen && (cur().spaceBefore || finalParenGroup()))
                return e;
            const int depth = m_exprDepth;
            const int line = cur().line;
            ++m_pos;
            auto call = std::make_unique<CallExpr>(line, std::move(e));
            const int argsDepth = parseArgs(call->args, Tok::RParen);
            // Parsing the arguments has overwritten m_exprDepth, so the callee's depth is put back
            // and grown() then takes the larger of the two. Without this a long chain of calls
            // would look shallow.
            m_exprDepth = depth;
            e = grown(std::move(call), argsDepth);
            continue;
        }
        return e;
    }
}

// Called with the cursor on an opening parenthesis. It finds the matching one and checks what
// follows: in "Name(x) + 1, y" that is "+", so the group is final, while in "Name(x).Go 1" a dot
// follows and the group is part of the callee. Parentheses left open at the line end give false.
bool Parser::finalParenGroup() const
{
    int depth = 0;
    for (size_t i = m_pos; i < m_tokens.size(); ++i) {
        const Tok k = m_tokens[i].kind;
        if (k == Tok::LParen) {
            ++depth;
        } else if (k == Tok::RParen) {
            if (--depth == 0) {
                const Tok next = i + 1 < m_tokens.size() ? m_tokens[i + 1].kind : Tok::End;
                return next != Tok::Dot && next != Tok::LParen;
            }
        } else if (k == Tok::Newline || k == Tok::End) {
            return false;
        }
    }
    return false;
}

// Expects the opening parenthesis to be consumed and consumes the closing one. It returns the
// depth of the deepest argument, because m_exprDepth reflects just the last one parsed. "()" gives
// no arguments, "(1,,3)" gives 1, null, 3, and "(1,)" gives 1, null.
int Parser::parseArgs(std::vector<ExprPtr>& args, Tok close)
{
    int depth = 0;
    if (accept(close))
        return depth;
    while (true) {
        // The comma is left unread here, since it also serves as the separator that the expect
        // below consumes.
        if (cur().kind == Tok::Comma) {
            args.push_back(nullptr);
        } else if (cur().kind == close) {
            args.push_back(nullptr);
            ++m_pos;
            return depth;
        } else {
            args.push_back(parseExpr());
            depth = qMax(depth, m_exprDepth);
        }
        if (accept(close))
            return depth;
        expect(Tok::Comma, ScriptErrors::ExpectedRParen);
    }
}

// Sets m_exprDepth to 1 for a leaf; branches that build something deeper correct it. The reference
// t stays valid after the cursor moves, because the token list does not change size while parsing.
ExprPtr Parser::parsePrimary()
{
    m_exprDepth = 1;
    const Token& t = cur();
    const int line = t.line;
    switch (t.kind) {
    case Tok::Integer:
        ++m_pos;
        // A literal takes the narrowest type its value fits, whatever its form: "&hFFFFFFFF&" is the Integer -1.
        if (t.integer >= -32768 && t.integer <= 32767)
            return std::make_unique<LiteralExpr>(line, QVariant::fromValue(qint16(t.integer)));
        return std::make_unique<LiteralExpr>(line, QVariant::fromValue(qint32(t.integer)));
    case Tok::Float:
        ++m_pos;
        return std::make_unique<LiteralExpr>(line, QVariant(t.number));
    case Tok::String:
        ++m_pos;
        return std::make_unique<LiteralExpr>(line, QVariant(t.text));
    case Tok::Date: {
        ++m_pos;
        // The text is converted by the evaluator's date rules; mark it so.
        auto e = std::make_unique<CallExpr>(line, std::make_unique<NameExpr>(line, QStringLiteral("CDate")));
        e->args.push_back(std::make_unique<LiteralExpr>(line, QVariant(t.text)));
        // The call node stands above its name and its literal, which makes two levels, and grown()
        // is not involved to count them.
        m_exprDepth = 2;
        return e;
    }
    case Tok::LParen: {
        ++m_pos;
        ExprPtr inner = parseExpr();
        expect(Tok::RParen, ScriptErrors::ExpectedRParen);
        // Parentheses are kept as a node of their own, so "(x)" remains distinct from "x" in the
        // tree. parseAssignOrCall uses the same Op::Paren to mark an argument passed by value.
        return grown(std::make_unique<UnaryExpr>(line, Op::Paren, std::move(inner)), 0);
    }
    case Tok::Dot: {
        if (m_withDepth == 0)
            fail(ScriptErrors::SyntaxError);
        ++m_pos;
        if (cur().kind != Tok::Name)
            fail(ScriptErrors::ExpectedIdentifier);
        // A null object stands for the object of the enclosing With, so code that walks the tree
        // must expect a MemberExpr without one.
        return std::make_unique<MemberExpr>(line, nullptr, m_tokens[m_pos++].text);
    }
    case Tok::Name: {
        if (isKw(u"true") || isKw(u"false")) {
            const bool v = isKw(u"true");
            ++m_pos;
            return std::make_unique<LiteralExpr>(line, QVariant(v));
        }
        if (isKw(u"empty")) {
            ++m_pos;
            return std::make_unique<LiteralExpr>(line, QVariant());
        }
        if (isKw(u"null") || isKw(u"nothing")) {
            // Named constants: the evaluator supplies their values.
            return std::make_unique<NameExpr>(line, m_tokens[m_pos++].text);
        }
        if (isKw(u"me")) {
            // Checked when it runs: code that Execute runs inside a method may use Me too.
            ++m_pos;
            return std::make_unique<Expr>(ExprKind::Me, line);
        }
        if (acceptKw(u"new")) {
            return std::make_unique<NewExpr>(line, expectName());
        }
        // Comes after the reserved words that are valid operands, such as True, Empty, Me and New.
        // Moved above them, it would reject those too.
        if (isReserved(t))
            fail(ScriptErrors::ExpectedExpression);
        ++m_pos;
        return std::make_unique<NameExpr>(line, t.text);
    }
    default:
        fail(ScriptErrors::ExpectedExpression);
    }
}

} // namespace platform::script
