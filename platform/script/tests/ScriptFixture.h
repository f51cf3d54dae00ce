#pragma once

#include "TestObjects.h"

#include "platform/script/ScriptHost.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace scripttest {

/** A host with Response registered; run() returns what the statements wrote. */
class ScriptFixture : public ::testing::Test
{
protected:
    ScriptFixture() { host.AddObject(QStringLiteral("Response"), &response); }

    QString run(const QString& code)
    {
        response.text.clear();
        host.ExecuteStatement(code);
        return response.text;
    }

    /** "TypeName:text" of an expression's value. */
    QString evalText(const QString& expression)
    {
        const QVariant v = host.Eval(expression);
        return com::typeName(v) + u':' + (com::isObject(v) ? QString() : com::CStr(v));
    }

    /** The error a failing run raised, or number 0. */
    platform::script::ScriptError failure(const QString& code)
    {
        try {
            host.ExecuteStatement(code);
        } catch (const com::ComError&) {
            return host.Error();
        }
        return {};
    }

    ResponseDouble response;
    platform::script::ScriptHost host;
};

} // namespace scripttest
