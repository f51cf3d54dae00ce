/*
 * Converts cell values to text and variants and back, and decides when two of them are equal. The
 * type tag of a value picks the field that counts: numbers and logicals share the number field,
 * while texts and errors have their own. Error codes and their spellings come from one table that
 * is searched in both directions.
 */
#include "platform/sheet/Value.h"

#include <charconv>
#include <cmath>

namespace platform::sheet {

namespace {

struct ErrorName
{
    ErrorCode code;
    const char16_t* text;
};

// ErrorCode::None has no row, so errorText gives a null string for it.
constexpr ErrorName kErrorNames[] = {
    {ErrorCode::Null, u"#NULL!"},
    {ErrorCode::Div0, u"#DIV/0!"},
    {ErrorCode::Value, u"#VALUE!"},
    {ErrorCode::Ref, u"#REF!"},
    {ErrorCode::Name, u"#NAME?"},
    {ErrorCode::Num, u"#NUM!"},
    {ErrorCode::NA, u"#N/A"},
};

} // namespace

QString errorText(ErrorCode code)
{
    for (const auto& entry : kErrorNames) {
        if (entry.code == code)
            return QString::fromUtf16(entry.text);
    }
    return {};
}

// The whole text must match a spelling, in upper or lower case; None means that it is not an error
// text.
ErrorCode errorFromText(QStringView text)
{
    for (const auto& entry : kErrorNames) {
        if (text.compare(QStringView(entry.text), Qt::CaseInsensitive) == 0)
            return entry.code;
    }
    return ErrorCode::None;
}

QString numberText(double number)
{
    if (number == 0.0)
        return QStringLiteral("0");
    // Whole numbers below 1E+15 read the same in full: the common case, without the general conversion.
    if (std::fabs(number) < 1e15 && number == std::trunc(number)) {
        // Below 1E+15 there are at most 15 digits and a sign, so 24 characters are enough and
        // to_chars cannot run out of room.
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, qint64(number)).ptr;
        return QString::fromLatin1(digits, end - digits);
    }
    QString text = QString::number(number, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // 1e+20 -> 1E+20, as spreadsheets show it.
        text[e] = u'E';
        // The exponent has a sign and at least two digits, so e + 2 is its first digit: 1e-07 ends
        // up as 1E-7.
        if (text.at(e + 2) == u'0')
            text.remove(e + 2, 1);
    }
    return text;
}

Value Value::fromText(const QString& text)
{
    Value v;
    v.m_type = Type::Text;
    v.m_text = text;
    return v;
}

// Integers go through double, so 64-bit ones beyond 2^53 can be rounded. An error written by
// toVariant comes back as plain text, not as an error.
Value Value::fromVariant(const QVariant& variant)
{
    switch (variant.typeId()) {
    case QMetaType::Bool:
        return fromBool(variant.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return fromNumber(variant.toDouble());
    case QMetaType::QString:
        return fromText(variant.toString());
    default:
        return {};
    }
}

QString Value::toText() const
{
    switch (m_type) {
    case Type::Empty:
        return {};
    case Type::Number:
        return numberText(m_number);
    case Type::Text:
        return m_text;
    case Type::Bool:
        return m_number != 0.0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Type::Error:
        return errorText(m_error);
    }
    return {};
}

QVariant Value::toVariant() const
{
    switch (m_type) {
    case Type::Empty:
        return {};
    case Type::Number:
        return m_number;
    case Type::Text:
        return m_text;
    case Type::Bool:
        return m_number != 0.0;
    case Type::Error:
        return errorText(m_error);
    }
    return {};
}

// Types are compared first, so the number 1 and TRUE differ although both store 1.0. Text
// comparison is case-sensitive.
bool Value::operator==(const Value& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Empty:
        return true;
    case Type::Number:
    case Type::Bool:
        return m_number == other.m_number;
    case Type::Text:
        return m_text == other.m_text;
    case Type::Error:
        return m_error == other.m_error;
    }
    return false;
}

} // namespace platform::sheet
