/*
 * Turns VBScript source into a flat token list in a single forward pass. tokenize() skips blanks,
 * looks at one character to choose a token type, and hands numbers, hex or octal literals and
 * dates to helpers that advance the shared position m_pos. Helpers return false after recording an
 * error through fail(), which ends the scan. A complete scan ends with a Newline and an End token,
 * so the last statement is terminated even without a final line break. Callers need to check
 * errorNumber() before using the result.
 */
#include "platform/script/Lexer.h"

#include "platform/script/ScriptErrors.h"

namespace platform::script {

namespace {

// An underscore is not accepted here, so a word such as "_x" cannot start a name, while "x_1" is
// one name.
bool isNameStart(QChar c)
{
    return c.isLetter();
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Line ends are left out because they become Newline tokens and advance the line count.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0xA0) || c == u'\f' || c == u'\v';
}

} // namespace

// The source is held by reference, not copied, so the string must outlive the lexer.
Lexer::Lexer(const QString& source)
    : m_src(source)
{
}

// Keeps only the first error and the line reached at that point; 0 means no error so far.
// Returning false lets a helper record the error and stop in one statement.
bool Lexer::fail(int number)
{
    if (!m_errorNumber) {
        m_errorNumber = number;
        m_errorLine = m_line;
    }
    return false;
}

// Moves past blanks and line continuations, noting them in the token about to be read. An
// underscore glued to a name never reaches this check, because tokenize() takes it as part of the
// name.
void Lexer::skipBlanks(Token& t)
{
    const qsizetype n = m_src.size();
    for (;;) {
        while (m_pos < n && isBlank(m_src[m_pos])) {
            ++m_pos;
            t.spaceBefore = true;
        }
        // A "_" after a blank and before the line end joins the next line.
        if (m_pos < n && m_src[m_pos] == u'_' && (m_pos + 1 >= n || !isNameChar(m_src[m_pos + 1]))) {
            // Looks ahead with a separate index, so m_pos stays on the underscore unless a line
            // end really follows. Blanks between the underscore and the line end are allowed.
            qsizetype p = m_pos + 1;
            while (p < n && isBlank(m_src[p]))
                ++p;
            if (p < n && (m_src[p] == u'\r' || m_src[p] == u'\n')) {
                // A CR LF pair counts as one line end, otherwise the line number would advance
                // twice.
                if (m_src[p] == u'\r' && p + 1 < n && m_src[p + 1] == u'\n')
                    ++p;
                m_pos = p + 1;
                ++m_line;
                t.spaceBefore = true;
                t.continued = true;
                continue;
            }
        }
        break;
    }
}

// Scans from the current m_pos, which is never reset, so a second call does not start over.
std::vector<Token> Lexer::tokenize()
{
    std::vector<Token> out;
    const qsizetype n = m_src.size();
    bool afterDot = false;
    while (true) {
        Token t;
        skipBlanks(t);
        // Read after skipBlanks(), so a token following a continuation gets the line it stands on,
        // not the line where the statement began.
        t.line = m_line;
        if (m_pos >= n) {
            t.kind = Tok::Newline;
            out.push_back(t);
            t.kind = Tok::End;
            out.push_back(t);
            break;
        }
        const QChar c = m_src[m_pos];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && m_pos + 1 < n && m_src[m_pos + 1] == u'\n')
                ++m_pos;
            ++m_pos;
            t.kind = Tok::Newline;
            out.push_back(t);
            ++m_line;
            afterDot = false;
            continue;
        }
        // The comment stops before the line end, so the next round still emits the Newline that
        // closes the statement. A trailing underscore inside a comment is swallowed and does not
        // join lines.
        if (c == u'\'') {
            while (m_pos < n && m_src[m_pos] != u'\r' && m_src[m_pos] != u'\n')
                ++m_pos;
            continue;
        }
        // Brackets are dropped from the text: "[my var]" gives the name "my var". The closing
        // bracket must come before the next line feed. This branch bypasses the Rem test, so
        // "[rem]" is an ordinary name.
        if (isNameStart(c) || c == u'[') {
            if (c == u'[') {
                const qsizetype close = m_src.indexOf(u']', m_pos);
                const qsizetype eol = m_src.indexOf(u'\n', m_pos);
                if (close < 0 || (eol >= 0 && eol < close)) {
                    fail(ScriptErrors::ExpectedIdentifier);
                    break;
                }
                t.text = m_src.mid(m_pos + 1, close - m_pos - 1);
                t.bracketed = true;
                m_pos = close + 1;
            } else {
                const qsizetype start = m_pos;
                while (m_pos < n && isNameChar(m_src[m_pos]))
                    ++m_pos;
                t.text = m_src.mid(start, m_pos - start);
                // "Rem" starts a comment unless it is a member name.
                if (!afterDot && t.text.compare(u"rem", Qt::CaseInsensitive) == 0) {
                    while (m_pos < n && m_src[m_pos] != u'\r' && m_src[m_pos] != u'\n')
                        ++m_pos;
                    continue;
                }
            }
            t.kind = Tok::Name;
            t.dotAfterName = afterDot;
            afterDot = false;
            out.push_back(t);
            continue;
        }
        // Names have been handled by now, so any other token ends the effect of a preceding dot;
        // the Dot case below sets the flag again.
        afterDot = false;
        // A dot before a digit starts a number unless it directly follows a name: "x = .5" gives
        // the float 0.5, while "a.5" gives Name, Dot, Integer.
        if (c.isDigit() || (c == u'.' && m_pos + 1 < n && m_src[m_pos + 1].isDigit()
                            && (out.empty() || t.spaceBefore || out.back().kind != Tok::Name))) {
            if (!readNumber(t))
                break;
            out.push_back(t);
            continue;
        }
        if (c == u'"') {
            QString text;
            ++m_pos;
            bool closed = false;
            while (m_pos < n) {
                const QChar d = m_src[m_pos];
                if (d == u'\r' || d == u'\n')
                    break;
                ++m_pos;
                // A doubled quote stands for one quote character: "a""b" yields a"b. A single
                // quote closes the string.
                if (d == u'"') {
                    if (m_pos < n && m_src[m_pos] == u'"') {
                        text += u'"';
                        ++m_pos;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += d;
            }
            if (!closed) {
                fail(ScriptErrors::UnterminatedString);
                break;
            }
            t.kind = Tok::String;
            t.text = text;
            out.push_back(t);
            continue;
        }
        if (c == u'#') {
            if (!readDate(t))
                break;
            out.push_back(t);
            continue;
        }
        if (c == u'&') {
            // "&h" starts a hex literal only when a hex digit follows: `"x" &hi` joins with the variable hi.
            if (m_pos + 2 < n && (m_src[m_pos + 1] == u'H' || m_src[m_pos + 1] == u'h')
                && isxdigit(m_src[m_pos + 2].toLatin1())) {
                m_pos += 2;
                if (!readHex(t, 16))
                    break;
                out.push_back(t);
                continue;
            }
            const bool octal = m_pos + 2 < n && (m_src[m_pos + 1] == u'O' || m_src[m_pos + 1] == u'o')
                && m_src[m_pos + 2] >= u'0' && m_src[m_pos + 2] <= u'7';
            if (octal || (m_pos + 1 < n && m_src[m_pos + 1].isDigit())) {
                // Skips "&" alone for "&17" or "&o" for "&o17"; both then read as octal 17, which
                // is 15. "&8" also comes here and fails in readHex(), which finds no octal digit.
                m_pos += m_src[m_pos + 1].isDigit() ? 1 : 2;
                if (!readHex(t, 8))
                    break;
                out.push_back(t);
                continue;
            }
        }
        // The character is consumed before the switch, so the two-character operators test
        // m_src[m_pos] as their second character.
        ++m_pos;
        switch (c.unicode()) {
        case u':': t.kind = Tok::Colon; break;
        case u'(': t.kind = Tok::LParen; break;
        case u')': t.kind = Tok::RParen; break;
        case u',': t.kind = Tok::Comma; break;
        case u'.': t.kind = Tok::Dot; afterDot = true; break;
        case u'+': t.kind = Tok::Plus; break;
        case u'-': t.kind = Tok::Minus; break;
        case u'*': t.kind = Tok::Star; break;
        case u'/': t.kind = Tok::Slash; break;
        case u'\\': t.kind = Tok::Backslash; break;
        case u'^': t.kind = Tok::Caret; break;
        case u'&': t.kind = Tok::Amp; break;
        case u'=':
            // "=>" and "=<" are the same operators as ">=" and "<=".
            if (m_pos < n && m_src[m_pos] == u'>') {
                ++m_pos;
                t.kind = Tok::Ge;
            } else if (m_pos < n && m_src[m_pos] == u'<') {
                ++m_pos;
                t.kind = Tok::Le;
            } else {
                t.kind = Tok::Eq;
            }
            break;
        case u'<':
            if (m_pos < n && m_src[m_pos] == u'>') {
                ++m_pos;
                t.kind = Tok::Ne;
            } else if (m_pos < n && m_src[m_pos] == u'=') {
                ++m_pos;
                t.kind = Tok::Le;
            } else {
                t.kind = Tok::Lt;
            }
            break;
        case u'>':
            if (m_pos < n && m_src[m_pos] == u'<') { // "><" is "<>"
                ++m_pos;
                t.kind = Tok::Ne;
            } else if (m_pos < n && m_src[m_pos] == u'=') {
                ++m_pos;
                t.kind = Tok::Ge;
            } else {
                t.kind = Tok::Gt;
            }
            break;
        default:
            fail(ScriptErrors::InvalidCharacter);
            return out;
        }
        out.push_back(t);
    }
    if (m_errorNumber) {
        out.clear();
    }
    return out;
}

// Reads a decimal literal from m_pos, which is at a digit or at a dot followed by a digit.
bool Lexer::readNumber(Token& t)
{
    const qsizetype n = m_src.size();
    const qsizetype start = m_pos;
    bool isFloat = false;
    while (m_pos < n && m_src[m_pos].isDigit())
        ++m_pos;
    if (m_pos < n && m_src[m_pos] == u'.') {
        isFloat = true;
        ++m_pos;
        while (m_pos < n && m_src[m_pos].isDigit())
            ++m_pos;
    }
    // The exponent is taken only if a digit follows the optional sign. In "1e" the letter stays
    // unread and the name check below rejects it.
    if (m_pos < n && (m_src[m_pos] == u'e' || m_src[m_pos] == u'E')) {
        qsizetype p = m_pos + 1;
        if (p < n && (m_src[p] == u'+' || m_src[p] == u'-'))
            ++p;
        if (p < n && m_src[p].isDigit()) {
            isFloat = true;
            m_pos = p;
            while (m_pos < n && m_src[m_pos].isDigit())
                ++m_pos;
        }
    }
    if (m_pos < n && isNameChar(m_src[m_pos]))
        return fail(ScriptErrors::ExpectedEndOfStatement);
    const QString text = m_src.mid(start, m_pos - start);
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
        return fail(ScriptErrors::SyntaxError);
    // Whole numbers up to 2147483647 become Integer; 2147483648 becomes Float, as does anything
    // with a dot or exponent, even "1.0".
    if (!isFloat && d <= 2147483647.0) {
        t.kind = Tok::Integer;
        t.integer = text.toLongLong();
    } else {
        t.kind = Tok::Float;
        t.number = d;
    }
    return true;
}

// Expects m_pos just past the prefix and a base of 16 or 8.
bool Lexer::readHex(Token& t, int base)
{
    const qsizetype n = m_src.size();
    const qsizetype start = m_pos;
    while (m_pos < n && (base == 16 ? isxdigit(m_src[m_pos].toLatin1()) : (m_src[m_pos] >= u'0' && m_src[m_pos] <= u'7')))
        ++m_pos;
    if (m_pos == start)
        return fail(ScriptErrors::SyntaxError);
    bool ok = false;
    const quint64 v = m_src.mid(start, m_pos - start).toULongLong(&ok, base);
    // Values that need more than 32 bits are rejected, whether or not they still fit the 64-bit
    // conversion.
    if (!ok || v > 0xFFFFFFFFull)
        return fail(ScriptErrors::SyntaxError);
    bool forceLong = false;
    if (m_pos < n && m_src[m_pos] == u'&') {
        ++m_pos;
        forceLong = true;
    }
    t.kind = Tok::Integer;
    // Up to 0xFFFF the value wraps as signed 16-bit, unless a trailing "&" asks for 32 bits:
    // &hFFFF is -1, &hFFFF& is 65535, and &hFFFFFFFF is -1 with width 32.
    if (!forceLong && v <= 0xFFFF) {
        t.integer = static_cast<qint16>(static_cast<quint16>(v));
        t.hexWidth = 16;
    } else {
        t.integer = static_cast<qint32>(static_cast<quint32>(v));
        t.hexWidth = 32;
    }
    return true;
}

// Takes the text between two "#" signs, trimmed but not parsed, so a malformed date passes through
// here. The search starts after the opening sign, and a line feed before the closing one is a
// syntax error.
bool Lexer::readDate(Token& t)
{
    const qsizetype close = m_src.indexOf(u'#', m_pos + 1);
    const qsizetype eol = m_src.indexOf(u'\n', m_pos + 1);
    if (close < 0 || (eol >= 0 && eol < close))
        return fail(ScriptErrors::SyntaxError);
    t.kind = Tok::Date;
    t.text = m_src.mid(m_pos + 1, close - m_pos - 1).trimmed();
    m_pos = close + 1;
    return true;
}

} // namespace platform::script
