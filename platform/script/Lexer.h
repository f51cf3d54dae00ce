#pragma once

#include <QtCore/QString>

#include <vector>

namespace platform::script {

enum class Tok : unsigned char {
    End,
    Newline, // a line end
    Colon,   // ":" between statements on one line
    Name,
    Integer,
    Float,
    String,
    Date,
    LParen,
    RParen,
    Comma,
    Dot,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Amp,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
};

struct Token
{
    Tok kind = Tok::End;
    int line = 1;
    bool spaceBefore = false; // a blank stood right before this token
    bool dotAfterName = false; // the name follows a "." (member names may be keywords)
    bool bracketed = false;    // written as [name]: never a keyword
    bool continued = false;    // a "_" line continuation came right before this token
    QString text;             // names and strings
    double number = 0.0;      // float literals
    qint64 integer = 0;       // integer literals; `hexWidth` marks &H/&O forms
    int hexWidth = 0;         // 16 or 32 for &H/&O literals, which wrap to a signed value of that width
};

/** Splits VBScript source into tokens; on a lexical error sets `errorNumber` and `errorLine`. */
class Lexer
{
public:
    explicit Lexer(const QString& source);

    std::vector<Token> tokenize();
    int errorNumber() const { return m_errorNumber; }
    int errorLine() const { return m_errorLine; }

private:
    bool fail(int number);
    bool readNumber(Token& t);
    bool readHex(Token& t, int base);
    bool readDate(Token& t);
    void skipBlanks(Token& t);

    const QString& m_src;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_errorNumber = 0;
    int m_errorLine = 0;
};

} // namespace platform::script
