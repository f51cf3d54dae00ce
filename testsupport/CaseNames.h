#pragma once

// Readable names for the cases of parameterised tests, in test names and in failure messages.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::ValuesIn(kCases), testsupport::CaseName{});
//   using testsupport::PrintTo; // in the namespace that declares the case type: failures print the case's name
//
// A table without a `name` member names its cases by one field: testsupport::NameFrom<&Case::formula>{}.

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace testsupport {

inline std::string caseLabel(std::string_view text)
{
    return std::string(text);
}
inline std::string caseLabel(const char* text)
{
    return text ? std::string(text) : std::string();
}
inline std::string caseLabel(const std::string& text)
{
    return text;
}
inline std::string caseLabel(const QString& text)
{
    return text.toStdString();
}
inline std::string caseLabel(const QByteArray& text)
{
    return text.toStdString();
}
inline std::string caseLabel(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
}
inline std::string caseLabel(const char16_t* text)
{
    return text ? caseLabel(std::u16string_view(text)) : std::string();
}
template <class Number>
requires std::is_arithmetic_v<Number> std::string caseLabel(Number number)
{
    return std::to_string(number);
}
template <class Enum>
requires std::is_enum_v<Enum> std::string caseLabel(Enum value)
{
    return std::to_string(std::underlying_type_t<Enum>(value));
}

/** A valid test name from a label: letters and digits stay, every other run becomes one underscore. A label that
 * loses characters this way (or is empty) takes the case's index as well, so that two labels that differ only in
 * punctuation still name two tests. */
inline std::string testName(std::string_view label, std::size_t index)
{
    std::string name;
    bool lossy = label.empty();
    for (const char c : label) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            name += c;
        } else if (c == '_') {
            name += c;
        } else {
            lossy = true;
            if (!name.empty() && name.back() != '_')
                name += '_';
        }
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    if (lossy)
        name += (name.empty() ? "Empty_" : "_") + std::to_string(index);
    return name;
}

template <class T>
concept NamedCase = requires(const T& value)
{
    caseLabel(value.name);
};

/** Name generator for tables whose cases carry a `name`. */
struct CaseName
{
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        return testName(caseLabel(info.param.name), info.index);
    }
};

/** Name generator for tables named by another field of their cases. */
template <auto Field> struct NameFrom
{
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        return testName(caseLabel(info.param.*Field), info.index);
    }
};

/** Name generator for tables of plain values (strings, numbers). */
struct ValueName
{
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        return testName(caseLabel(info.param), info.index);
    }
};

/** Prints a named case by its name; found by argument-dependent lookup through `using testsupport::PrintTo;`. */
template <NamedCase T> void PrintTo(const T& value, std::ostream* out)
{
    *out << caseLabel(value.name);
}

} // namespace testsupport
