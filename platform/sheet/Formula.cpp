/*
 * Compiles formula text into postfix code and turns that code back into text. The parser descends
 * recursively and emits operands before the operator or function that uses them, keeping numbers,
 * strings and areas in side tables that instructions address by index. Parsing fills a growable
 * FormulaParts, which build then copies into a single memory block holding the Formula and its
 * tables. Sheets and names are stored as ids, so both parsing and writing need a FormulaContext to
 * translate them. The last functions read and write plain comma-separated lists of areas.
 */
#include "platform/sheet/Formula.h"

#include "platform/sheet/Functions.h"
#include "platform/sheet/Value.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace platform::sheet {

namespace {

using Op = Instr::Op;

// The dollar sign is accepted so that absolute references such as $A$1 reach parseWord. Digits and
// the point are left out because parsePrimary takes them as numbers or row ranges.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$';
}

bool formulaIsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$';
}

// A higher number binds tighter, and 0 means the operator is not binary, which ends the loop in
// parseExpression. Signs and percent are absent because parseUnary handles them before any binary
// operator is looked at.
int binaryPrecedence(Op op)
{
    switch (op) {
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge:
        return 1;
    case Op::Concat:
        return 2;
    case Op::Add:
    case Op::Sub:
        return 3;
    case Op::Mul:
    case Op::Div:
        return 4;
    case Op::Pow:
        return 5;
    default:
        return 0;
    }
}

const char16_t* opText(Op op)
{
    switch (op) {
    case Op::Add:
        return u"+";
    case Op::Sub:
        return u"-";
    case Op::Mul:
        return u"*";
    case Op::Div:
        return u"/";
    case Op::Pow:
        return u"^";
    case Op::Concat:
        return u"&";
    case Op::Eq:
        return u"=";
    case Op::Ne:
        return u"<>";
    case Op::Lt:
        return u"<";
    case Op::Gt:
        return u">";
    case Op::Le:
        return u"<=";
    case Op::Ge:
        return u">=";
    default:
        return u"";
    }
}

} // namespace

/** A formula as it is compiled, before it is laid out in one block. */
struct FormulaParts
{
    // Postfix order: each instruction follows its operands. For numbers, strings, errors and areas
    // the index points into a table or holds the code itself, so the tables may only be appended
    // to while compiling.
    std::vector<Instr> m_code;
    std::vector<double> m_numbers;
    std::vector<QString> m_strings;
    std::vector<Area> m_areas;
    bool m_volatile = false;
    bool m_dynamic = false;
    bool m_usesNames = false;
};

// Recursive descent over the text with a single position. Errors do not unwind by exception: the
// first one is kept in m_error, and the loops and callers test it to stop early.
class FormulaParser
{
public:
    // The text, context and parts are held by view or reference and must outlive the parser.
    FormulaParser(QStringView text, FormulaContext& context, FormulaParts& formula)
        : m_text(text)
        , m_context(context)
        , m_formula(formula)
    {
    }

    // On failure the message gets the position where reading stopped, counted from 1. The error
    // pointer may be null, and on success it is not written.
    bool run(QString* error)
    {
        skipSpaces();
        if (atEnd()) {
            fail(u"empty formula");
        } else {
            parseExpression(1);
            skipSpaces();
            // A complete expression may be followed by nothing but blanks: in "1 2" the 2 is left
            // over and rejected here.
            if (!atEnd() && m_error.isEmpty())
                fail(u"unexpected character");
        }
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error + u" at " + QString::number(m_pos + 1);
            return false;
        }
        return true;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end this yields a null character, which matches no operator or delimiter, so
    // callers can look ahead without checking bounds.
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
    }
    void skipSpaces()
    {
        while (!atEnd() && (peek() == u' ' || peek() == u'\n' || peek() == u'\r' || peek() == u'\t'))
            ++m_pos;
    }
    void fail(QStringView message)
    {
        // The first failure wins, since later ones are often only its consequences.
        if (m_error.isEmpty())
            m_error = message.toString();
    }
    // Each instruction records whether it was emitted inside the arguments of a function that
    // takes arrays. The argument count is narrowed to eight bits, so parseCall must check its
    // range first.
    void put(Op op, int index = 0, int argc = 0)
    {
        m_formula.m_code.push_back(Instr{op, static_cast<quint8>(argc), m_arrayDepth > 0, index});
    }

    // Only looks and does not move; a length of 0 means there is no operator here. The
    // two-character operators are tried before plain < and >, or "<=" would be split.
    Op readBinaryOperator(qsizetype& length) const
    {
        length = 1;
        switch (peek().unicode()) {
        case u'+':
            return Op::Add;
        case u'-':
            return Op::Sub;
        case u'*':
            return Op::Mul;
        case u'/':
            return Op::Div;
        case u'^':
            return Op::Pow;
        case u'&':
            return Op::Concat;
        case u'=':
            return Op::Eq;
        case u'<':
            if (peek(1) == u'>') {
                length = 2;
                return Op::Ne;
            }
            if (peek(1) == u'=') {
                length = 2;
                return Op::Le;
            }
            return Op::Lt;
        case u'>':
            if (peek(1) == u'=') {
                length = 2;
                return Op::Ge;
            }
            return Op::Gt;
        default:
            length = 0;
            return Op::Missing;
        }
    }

    // Precedence climbing. For 1+2*3 the + (3) parses its right side with minimum 4, which still
    // admits * (4), so the code becomes 1 2 3 Mul Add. Passing precedence + 1 makes equal
    // operators group to the left: 8-3-2 is (8-3)-2, and likewise 2^3^2 is (2^3)^2.
    void parseExpression(int minPrecedence)
    {
        const Depth depth(*this);
        if (!m_error.isEmpty())
            return;
        parseUnary();
        while (m_error.isEmpty()) {
            skipSpaces();
            qsizetype length = 0;
            const Op op = readBinaryOperator(length);
            const int precedence = length ? binaryPrecedence(op) : 0;
            if (precedence == 0 || precedence < minPrecedence)
                return;
            m_pos += length;
            parseExpression(precedence + 1);
            put(op);
        }
    }

    // Deep nesting would exhaust the stack; spreadsheets allow far less anyway.
    struct Depth
    {
        // Both parseExpression and parseUnary count, so each pair of parentheses costs two levels:
        // a number inside 99 pairs reaches exactly 200, and a hundredth pair fails. The destructor
        // gives the level back on early returns too.
        explicit Depth(FormulaParser& parser)
            : p(parser)
        {
            if (++p.m_depth > 200)
                p.fail(u"formula nested too deeply");
        }
        ~Depth() { --p.m_depth; }
        FormulaParser& p;
    };

    // Signs bind tighter than any binary operator but looser than percent: -2^2 compiles to 2 Neg
    // 2 Pow, that is (-2)^2, and -5% to 5 Percent Neg. The sign is emitted after the recursive
    // call to keep postfix order.
    void parseUnary()
    {
        const Depth depth(*this);
        if (!m_error.isEmpty())
            return;
        skipSpaces();
        if (peek() == u'-' || peek() == u'+') {
            const Op op = peek() == u'-' ? Op::Neg : Op::Plus;
            ++m_pos;
            parseUnary();
            put(op);
            return;
        }
        parsePrimary();
        skipSpaces();
        while (m_error.isEmpty() && peek() == u'%') {
            ++m_pos;
            put(Op::Percent);
            skipSpaces();
        }
    }

    // Picks the form of the operand from its first character alone and leaves exactly one operand
    // in the code when it succeeds.
    void parsePrimary()
    {
        if (atEnd()) {
            fail(u"missing operand");
            return;
        }
        const QChar c = peek();
        if (c == u'(') {
            ++m_pos;
            parseExpression(1);
            skipSpaces();
            if (peek() != u')') {
                fail(u"missing )");
                return;
            }
            ++m_pos;
            // The postfix order already fixes the grouping; this instruction lets text() write the
            // parentheses back, as it adds none of its own.
            put(Op::Paren);
            return;
        }
        if (c == u'"') {
            parseString();
            return;
        }
        if (c == u'#') {
            parseErrorLiteral();
            return;
        }
        if (c == u'\'') {
            parseQuotedSheetReference();
            return;
        }
        if (c.isDigit() || c == u'.') {
            // "3:5" is a row range, anything else a number.
            Area area;
            // The trial works on a copy of the position, so that parseNumber still starts at the
            // first digit when no row range is found.
            qsizetype p = m_pos;
            if (parseAreaAt(m_text, p, area) && area.kind == Area::Kind::Rows) {
                m_pos = p;
                pushArea(area);
                return;
            }
            parseNumber();
            return;
        }
        if (isNameStart(c)) {
            parseWord();
            return;
        }
        fail(u"unexpected character");
    }

    // Takes digits and points greedily and leaves judging them to the conversion: "1.2.3" is read
    // whole and then reported as a bad number.
    void parseNumber()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && (peek().isDigit() || peek() == u'.'))
            ++m_pos;
        if (!atEnd() && (peek() == u'e' || peek() == u'E')) {
            // The e belongs to the number only if a digit follows, after an optional sign.
            // Otherwise m_pos stays on the e and the number ends before it.
            qsizetype p = m_pos + 1;
            if (p < m_text.size() && (m_text[p] == u'+' || m_text[p] == u'-'))
                ++p;
            if (p < m_text.size() && m_text[p].isDigit()) {
                m_pos = p;
                while (!atEnd() && peek().isDigit())
                    ++m_pos;
            }
        }
        // The digits, point and exponent read here are ASCII: converted straight from a byte copy, or by the
        // general conversion where that fails, so both accept the same texts.
        const QStringView digits = m_text.mid(start, m_pos - start);
        double value = 0;
        bool ok = false;
        if (char bytes[64]; digits.size() < qsizetype(sizeof bytes)) {
            qsizetype n = 0;
            for (const QChar c : digits) {
                if (c.unicode() >= 0x80)
                    break;
                bytes[n++] = char(c.unicode());
            }
            if (n == digits.size()) {
                // from_chars stops quietly at the first character it cannot use, so the end must
                // be compared as well: "1.2.3" gives 1.2 without an error.
                const auto [end, error] = std::from_chars(bytes, bytes + n, value);
                ok = error == std::errc() && end == bytes + n;
            }
        }
        if (!ok)
            value = digits.toDouble(&ok);
        if (!ok) {
            fail(u"bad number");
            return;
        }
        m_formula.m_numbers.push_back(value);
        put(Op::Number, int(m_formula.m_numbers.size() - 1));
    }

    // A doubled quote stands for one quote inside the string, so "a""b" yields a"b. The test for
    // the second quote has to come before the closing one is accepted.
    void parseString()
    {
        ++m_pos;
        QString value;
        while (true) {
            if (atEnd()) {
                fail(u"unterminated string");
                return;
            }
            if (peek() == u'"') {
                if (peek(1) == u'"') {
                    value += u'"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            value += peek();
            ++m_pos;
        }
        m_formula.m_strings.push_back(value);
        put(Op::String, int(m_formula.m_strings.size() - 1));
    }

    void parseErrorLiteral()
    {
        static const char16_t* const kTexts[] = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!", u"#N/A"};
        for (const char16_t* t : kTexts) {
            const QStringView literal(t);
            if (m_text.mid(m_pos).startsWith(literal, Qt::CaseInsensitive)) {
                m_pos += literal.size();
                // The table's spelling is looked up instead of the typed text, which may be in
                // another case.
                put(Op::Error, int(errorFromText(literal)));
                return;
            }
        }
        fail(u"unknown error literal");
    }

    void pushArea(const Area& area)
    {
        m_formula.m_areas.push_back(area);
        put(Op::Ref, int(m_formula.m_areas.size() - 1));
    }

    // Expects the position on the exclamation mark. The sheet is filled in after parseAreaAt,
    // which reads only the part behind the mark.
    void parseSheetReference(int sheet)
    {
        if (peek() != u'!') {
            fail(u"missing !");
            return;
        }
        ++m_pos;
        Area area;
        if (!parseAreaAt(m_text, m_pos, area)) {
            fail(u"bad reference");
            return;
        }
        area.sheet = sheet;
        pushArea(area);
    }

    // Reads 'It''s'!A1 as sheet It's, a doubled apostrophe standing for one. The sheet must be
    // known to the context at this point because the area stores its id, not its name.
    void parseQuotedSheetReference()
    {
        ++m_pos;
        QString name;
        while (true) {
            if (atEnd()) {
                fail(u"unterminated sheet name");
                return;
            }
            if (peek() == u'\'') {
                if (peek(1) == u'\'') {
                    name += u'\'';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            name += peek();
            ++m_pos;
        }
        const int sheet = m_context.sheetIdByName(name);
        if (sheet < 0) {
            fail(u"unknown sheet");
            return;
        }
        parseSheetReference(sheet);
    }

    // The order of the tests decides the meaning. A sheet prefix and a call come before
    // references, since a function name such as LOG10 also has the shape of a cell. TRUE, FALSE
    // and names come last, and what remains with a dollar sign can only be a broken reference.
    void parseWord()
    {
        const qsizetype start = m_pos;
        qsizetype end = m_pos;
        while (end < m_text.size() && formulaIsNameChar(m_text[end]))
            ++end;
        const QStringView word = m_text.mid(start, end - start);
        if (end < m_text.size() && m_text[end] == u'!') {
            const int sheet = m_context.sheetIdByName(word);
            if (sheet < 0) {
                fail(u"unknown sheet");
                return;
            }
            m_pos = end;
            parseSheetReference(sheet);
            return;
        }
        if (end < m_text.size() && m_text[end] == u'(' && !word.contains(u'$')) {
            m_pos = end + 1;
            parseCall(word);
            return;
        }
        Area area;
        qsizetype p = start;
        if (parseAreaAt(m_text, p, area)) {
            // The area may reach beyond the word, as the colon in A1:B2 is not a name character,
            // so the position comes from p and not from end.
            m_pos = p;
            pushArea(area);
            return;
        }
        m_pos = end;
        if (word.compare(u"TRUE", Qt::CaseInsensitive) == 0) {
            put(Op::Bool, 1);
        } else if (word.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            put(Op::Bool, 0);
        } else if (word.contains(u'$')) {
            fail(u"bad reference");
        } else {
            put(Op::Name, m_context.nameId(word));
            m_formula.m_usesNames = true;
        }
    }

    // Entered just behind the opening parenthesis. The array depth is raised only while the
    // arguments are parsed, so everything inside them is flagged, nested calls included, whereas
    // the Func instruction takes the flag of its surroundings.
    void parseCall(QStringView name)
    {
        int argc = 0;
        int id = functionId(name);
        const int arrays = takesArrayArguments(id) ? 1 : 0;
        m_arrayDepth += arrays;
        parseArguments(argc);
        m_arrayDepth -= arrays;
        if (!m_error.isEmpty())
            return;
        if (argc > 255) {
            fail(u"too many arguments");
            return;
        }
        if (id < 0) {
            // Unknown functions keep their text and evaluate to #NAME?.
            m_formula.m_strings.push_back(name.toString().toUpper());
            // Negative indexes mark unknown functions: string n is stored as -(n + 1), so the
            // first one is -1 and cannot be confused with function id 0. Readers undo it with
            // -index - 1.
            id = -int(m_formula.m_strings.size());
        } else {
            m_formula.m_volatile = m_formula.m_volatile || isVolatileFunction(id);
            m_formula.m_dynamic = m_formula.m_dynamic || isDynamicReferenceFunction(id);
        }
        put(Op::Func, id, argc);
    }

    // Each argument leaves one operand, an omitted one a Missing, so that argc matches the
    // operands in the code. F() has no arguments, F(1,) has two and F(,) has two Missing ones.
    void parseArguments(int& argc)
    {
        skipSpaces();
        if (peek() == u')') {
            ++m_pos;
        } else {
            while (m_error.isEmpty()) {
                skipSpaces();
                if (peek() == u',' || peek() == u')')
                    put(Op::Missing);
                else
                    parseExpression(1);
                ++argc;
                skipSpaces();
                if (peek() == u',') {
                    ++m_pos;
                    continue;
                }
                if (peek() == u')') {
                    ++m_pos;
                    break;
                }
                fail(u"missing )");
                return;
            }
        }
    }

    QStringView m_text;
    FormulaContext& m_context;
    FormulaParts& m_formula;
    qsizetype m_pos = 0;
    int m_depth = 0;
    // A count and not a flag, so that leaving an inner array function does not end the state of an
    // outer one.
    int m_arrayDepth = 0;
    QString m_error;
};

// Returns null on failure. The buffers are shared by all calls on a thread, so the context's
// lookups must not parse another formula while this one is being read.
std::unique_ptr<Formula> Formula::parse(QStringView text, FormulaContext& context, QString* error)
{
    // Compiled into buffers kept between calls, then laid out at their final sizes in one allocation.
    thread_local FormulaParts scratch;
    // Clearing happens at the start, which also removes what a failed parse left behind; the
    // vectors keep their capacity.
    scratch.m_code.clear();
    scratch.m_numbers.clear();
    scratch.m_strings.clear();
    scratch.m_areas.clear();
    scratch.m_volatile = scratch.m_dynamic = scratch.m_usesNames = false;
    FormulaParser parser(text, context, scratch);
    if (!parser.run(error))
        return nullptr;
    return build(scratch);
}

// Places the Formula at the front of one raw block, with its tables behind it and the strings
// last, so the size is the offset of the strings plus their own length.
std::unique_ptr<Formula> Formula::build(const FormulaParts& parts)
{
    const quint32 strings = quint32(parts.m_strings.size());
    const auto sizeFor = [&](const Formula& f) { return f.stringsAt() + strings * sizeof(QString); };
    // Serves only to compute the layout before the real object exists. Its string count is left
    // alone, as there are no strings behind it for the destructor to destroy.
    Formula counts;
    counts.m_codeCount = quint32(parts.m_code.size());
    counts.m_numberCount = quint32(parts.m_numbers.size());
    counts.m_areaCount = quint32(parts.m_areas.size());
    std::unique_ptr<Formula> formula(new (::operator new(sizeFor(counts))) Formula);
    // The counts determine where the tables lie, so they are set before anything is copied.
    formula->m_codeCount = counts.m_codeCount;
    formula->m_numberCount = counts.m_numberCount;
    formula->m_areaCount = counts.m_areaCount;
    formula->m_volatile = parts.m_volatile;
    formula->m_dynamic = parts.m_dynamic;
    formula->m_usesNames = parts.m_usesNames;
    std::uninitialized_copy(parts.m_numbers.begin(), parts.m_numbers.end(), formula->numberData());
    std::uninitialized_copy(parts.m_areas.begin(), parts.m_areas.end(), formula->areaData());
    std::uninitialized_copy(parts.m_code.begin(), parts.m_code.end(), formula->codeData());
    std::uninitialized_copy(parts.m_strings.begin(), parts.m_strings.end(), formula->stringData());
    // Set last because the destructor destroys this many strings: if a copy throws earlier, it
    // does not touch strings that were never constructed.
    formula->m_stringCount = strings;
    return formula;
}

Formula::~Formula()
{
    // Strings are the only table entries destroyed here, so Instr, Area and the numbers must not
    // come to own resources.
    std::destroy_n(stringData(), m_stringCount);
}

// Goes through build because the strings need real copies, not a copy of the block's bytes. The
// tables keep their order, so the indexes in the code stay valid.
std::unique_ptr<Formula> Formula::clone() const
{
    FormulaParts parts;
    parts.m_code.assign(code().begin(), code().end());
    parts.m_numbers.assign(numbers().begin(), numbers().end());
    parts.m_strings.assign(strings().begin(), strings().end());
    parts.m_areas.assign(areas().begin(), areas().end());
    parts.m_volatile = m_volatile;
    parts.m_dynamic = m_dynamic;
    parts.m_usesNames = m_usesNames;
    return build(parts);
}

namespace {

// A sheet id below 0 means the reference was written without a sheet and gets no prefix. An id
// whose name comes back empty turns the whole reference into #REF!.
QString areaWithSheet(const Area& area, const FormulaContext& context)
{
    if (!area.isValid())
        return QStringLiteral("#REF!");
    if (area.sheet < 0)
        return areaText(area);
    const QString sheet = context.sheetNameById(area.sheet);
    if (sheet.isEmpty())
        return QStringLiteral("#REF!");
    return quotedSheetName(sheet) + u'!' + areaText(area);
}

} // namespace

QString Formula::text(const FormulaContext& context) const
{
    // Operands are written side by side into one text, each from its start to the next one's; an operator joins
    // the last ones where they stand.
    QString out;
    std::vector<qsizetype> starts;
    starts.reserve(8);
    // Remembers the last prefix so that a run of references to one sheet looks its name up once.
    // The -1 matches no area, as only ids from 0 up get here.
    int lastSheet = -1;
    QString lastSheetPrefix; // "'My Sheet'!" of lastSheet
    for (const Instr& in : code()) {
        switch (in.op) {
        case Op::Number:
            starts.push_back(out.size());
            out += numberText(numberData()[in.index]);
            break;
        case Op::String:
            starts.push_back(out.size());
            out += u'"';
            for (const QChar c : stringData()[in.index]) {
                if (c == u'"')
                    out += u'"';
                out += c;
            }
            out += u'"';
            break;
        case Op::Bool:
            starts.push_back(out.size());
            out += in.index ? u"TRUE" : u"FALSE";
            break;
        case Op::Error:
            starts.push_back(out.size());
            out += errorText(ErrorCode(in.index));
            break;
        case Op::Ref: {
            // As areaWithSheet writes it.
            starts.push_back(out.size());
            const Area& area = areaData()[in.index];
            if (area.isValid() && area.sheet >= 0) {
                if (area.sheet != lastSheet) {
                    const QString sheet = context.sheetNameById(area.sheet);
                    lastSheet = area.sheet;
                    lastSheetPrefix = sheet.isEmpty() ? QString() : quotedSheetName(sheet) + u'!';
                }
                if (lastSheetPrefix.isEmpty()) {
                    out += u"#REF!";
                    break;
                }
                out += lastSheetPrefix;
            }
            appendAreaText(out, area);
            break;
        }
        case Op::Name:
            starts.push_back(out.size());
            out += context.nameText(in.index);
            break;
        case Op::Missing:
            // An omitted argument is an empty operand: it adds no text, but its start is needed to
            // place the commas.
            starts.push_back(out.size());
            break;
        case Op::Neg:
            out.insert(starts.back(), u'-');
            break;
        case Op::Plus:
            out.insert(starts.back(), u'+');
            break;
        case Op::Percent:
            out += u'%';
            break;
        case Op::Paren:
            out.insert(starts.back(), u'(');
            out += u')';
            break;
        case Op::Func: {
            const QString name = in.index >= 0 ? functionName(in.index) : stringData()[-in.index - 1];
            if (in.argc == 0) {
                starts.push_back(out.size());
                out += name + u"()";
                break;
            }
            // For IF with operands "123" and starts 0, 1, 2, the commas give "12,3" and then
            // "1,2,3", and the name gives "IF(1,2,3)".
            const size_t first = starts.size() - in.argc;
            // Commas from the last argument back, so that the starts still to use stay where they are.
            for (size_t i = starts.size() - 1; i > first; --i)
                out.insert(starts[i], u',');
            out.insert(starts[first], name + u'(');
            out += u')';
            // All arguments collapse into one operand that begins where the first one did.
            starts.resize(first + 1);
            break;
        }
        default: {
            // With 1 2 3 Mul Add the text is "123" and the starts are 0, 1, 2. Mul inserts at 2,
            // giving "12*3", and drops that start; Add inserts at 1, giving "1+2*3".
            const qsizetype right = starts.back();
            starts.pop_back();
            out.insert(right, QStringView(opText(in.op)));
            break;
        }
        }
    }
    if (starts.empty())
        return QString();
    return starts.back() == 0 ? out : out.mid(starts.back());
}

// Lists each id once, in order of first use.
std::vector<int> Formula::nameIds() const
{
    std::vector<int> ids;
    for (const Instr& in : code()) {
        if (in.op == Op::Name && std::find(ids.begin(), ids.end(), in.index) == ids.end())
            ids.push_back(in.index);
    }
    return ids;
}

// Each unknown call stores its own string, so repeats are filtered by text; the names were
// upper-cased when parsed, so foo and FOO count as one.
QStringList Formula::unknownFunctions() const
{
    QStringList names;
    for (const Instr& in : code()) {
        if (in.op == Op::Func && in.index < 0 && !names.contains(strings()[size_t(-in.index - 1)]))
            names << strings()[size_t(-in.index - 1)];
    }
    return names;
}

// Changes the code in place; text() then writes the name that belongs to toId.
void Formula::renameName(int fromId, int toId)
{
    for (Instr& in : std::span<Instr>(codeData(), m_codeCount)) {
        if (in.op == Op::Name && in.index == fromId)
            in.index = toId;
    }
}

// Accepts an optional leading = and then areas separated by commas. Each area starts again from
// defaultSheet, so in Sheet2!A1,B1 the B1 does not inherit Sheet2. On failure the list may already
// hold the areas read before the bad one.
bool parseReferenceList(QStringView text, const FormulaContext& context, int defaultSheet, std::vector<Area>& areas,
    const AreaReader& readArea)
{
    areas.clear();
    qsizetype pos = 0;
    auto skip = [&] {
        while (pos < text.size() && text[pos] == u' ')
            ++pos;
    };
    skip();
    if (pos < text.size() && text[pos] == u'=')
        ++pos;
    while (true) {
        skip();
        int sheet = defaultSheet;
        qsizetype bang = -1;
        if (pos < text.size() && text[pos] == u'\'') {
            QString name;
            qsizetype p = pos + 1;
            while (p < text.size()) {
                if (text[p] == u'\'') {
                    if (p + 1 < text.size() && text[p + 1] == u'\'') {
                        name += u'\'';
                        p += 2;
                        continue;
                    }
                    break;
                }
                name += text[p++];
            }
            // Covers both a missing closing apostrophe, where p has reached the end, and a quoted
            // name not followed by an exclamation mark.
            if (p + 1 >= text.size() || text[p + 1] != u'!')
                return false;
            sheet = context.sheetIdByName(name);
            bang = p + 1;
        } else {
            const qsizetype next = text.indexOf(u'!', pos);
            const qsizetype comma = text.indexOf(u',', pos);
            // The mark belongs to this area only if it comes before the next comma: in
            // A1,Sheet2!B1 the comma is at 2 and the mark at 9, so A1 has no prefix.
            if (next >= 0 && (comma < 0 || next < comma)) {
                sheet = context.sheetIdByName(text.mid(pos, next - pos));
                bang = next;
            }
        }
        if (bang >= 0) {
            // Tested only when a prefix was written, so a negative defaultSheet is passed on to
            // the areas unchanged.
            if (sheet < 0)
                return false;
            pos = bang + 1;
        }
        Area area;
        // readArea has to move pos past what it read, because the check for a comma or the end
        // continues from there.
        if (!readArea(text, pos, area))
            return false;
        area.sheet = sheet;
        areas.push_back(area);
        skip();
        if (pos >= text.size())
            return true;
        if (text[pos] != u',')
            return false;
        ++pos;
    }
}

// Without sheets the text no longer tells which sheet an area is on, so reading it back relies on
// the right defaultSheet. An empty list gives an empty text, and no leading = is written.
QString referenceListText(const std::vector<Area>& areas, const FormulaContext& context, bool withSheet)
{
    QString text;
    for (const Area& area : areas) {
        if (!text.isEmpty())
            text += u',';
        text += withSheet ? areaWithSheet(area, context) : areaText(area);
    }
    return text;
}

} // namespace platform::sheet
