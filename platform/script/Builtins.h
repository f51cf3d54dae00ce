#pragma once

#include "platform/script/Interpreter.h"
#include "platform/script/ScriptErrors.h"

#include "platform/com/Variant.h"

namespace platform::script {

/** A built-in function of the language: arguments arrive evaluated, by value. */
struct BuiltinDef
{
    const char16_t* name;
    short minArgs;
    short maxArgs; // -1: any number
    QVariant (*fn)(Interpreter& interp, ArgList& args);
};

/** True for the numeric conversions (CInt, CDbl...), whose value a Call statement may not drop. */
bool isNumericConversion(const BuiltinDef& b);
/** Randomize: mixes `seed` into the generator state as the language does. */
void randomize(quint32& state, double seed);

/** The region of the script whose built-in function runs on this thread (set around each call). */
extern thread_local const QLocale* t_scriptRegion;
QLocale scriptRegion();

/** The built-in function of that lower-case name, or nullptr. */
const BuiltinDef* findBuiltin(const QString& key);
/** The built-in constant of that lower-case name (vbCrLf, Null, Nothing...), or nullptr. */
const QVariant* findConstant(const QString& key);

/** Argument access for the built-in functions' bodies. */
namespace builtin {

/** True when argument `i` was given (not left out). */
inline bool has(const ArgList& a, size_t i)
{
    return i < a.size() && !com::isMissing(a[i].value);
}

inline const QVariant& val(const ArgList& a, size_t i)
{
    return a[i].value;
}

[[noreturn]] inline void fail(int number)
{
    ScriptErrors::raise(number);
}

/** Argument `i` as a Long, or `fallback` when it was left out. */
inline qint32 intArg(const ArgList& a, size_t i, qint32 fallback)
{
    return has(a, i) ? com::CLng(a[i].value) : fallback;
}

} // namespace builtin

} // namespace platform::script
