#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cmath>

namespace platform::sheet {

/** The longest text a formula may produce; longer results are #VALUE!. */
constexpr qsizetype kMaxTextLength = 32767;

/** Error values a cell or a formula can hold. */
enum class ErrorCode : quint8
{
    None = 0,
    Null,
    Div0,
    Value,
    Ref,
    Name,
    Num,
    NA,
};

QString errorText(ErrorCode code);
ErrorCode errorFromText(QStringView text);

/** A cell value: empty, number, text, logical or error. */
class Value
{
public:
    enum class Type : quint8
    {
        Empty,
        Number,
        Text,
        Bool,
        Error,
    };

    Value() = default;
    /** A number; infinities and NaN become #NUM!. */
    static Value fromNumber(double number)
    {
        Value v;
        if (!std::isfinite(number)) {
            v.m_type = Type::Error;
            v.m_error = ErrorCode::Num;
            return v;
        }
        v.m_type = Type::Number;
        v.m_number = number;
        return v;
    }
    static Value fromText(const QString& text);
    static Value fromBool(bool value)
    {
        Value v;
        v.m_type = Type::Bool;
        v.m_number = value ? 1.0 : 0.0;
        return v;
    }
    static Value fromError(ErrorCode code)
    {
        Value v;
        v.m_type = Type::Error;
        v.m_error = code;
        return v;
    }
    /** Converts a variant at the API edge: numbers, texts, booleans; anything else is empty. */
    static Value fromVariant(const QVariant& variant);

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isText() const { return m_type == Type::Text; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isError() const { return m_type == Type::Error; }

    double number() const { return m_type == Type::Number || m_type == Type::Bool ? m_number : 0.0; }
    const QString& text() const { return m_text; }
    bool boolean() const { return m_number != 0.0; }
    ErrorCode error() const { return m_type == Type::Error ? m_error : ErrorCode::None; }

    /** The unformatted text of the value: numbers in their shortest general form, TRUE/FALSE, error texts. */
    QString toText() const;
    QVariant toVariant() const;

    bool operator==(const Value& other) const;

private:
    Type m_type = Type::Empty;
    ErrorCode m_error = ErrorCode::None;
    double m_number = 0.0;
    QString m_text;
};

/** Shortest general text of a number, at most 15 significant digits. */
QString numberText(double number);

} // namespace platform::sheet
