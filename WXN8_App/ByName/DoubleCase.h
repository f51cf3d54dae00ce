#pragma once

#include "WXN8_App/ByName/MemberTables.h"

#include <ostream>

namespace WXN8_App::ByName {

/** A test double and the table of the real object it stands in for (a double built on a real class: its base). */
struct DoubleCase
{
    const char* name;
    const QMetaObject* fake;
    com::MemberContract table;
    const QMetaObject* base = nullptr;

    /** What the double offers that callers do not reach on the real object; empty when it keeps to the table. */
    QStringList beyond() const { return table.beyond(*fake, base); }
};

inline void PrintTo(const DoubleCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace WXN8_App::ByName
