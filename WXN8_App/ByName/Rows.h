#pragma once

#include "platform/com/MemberContract.h"

// How the tables write their rows: a read, an assignment, or a call with that many arguments.
namespace WXN8_App::ByName::rows {

inline com::ContractMember get(const char* name, int arguments = 0)
{
    return {QString::fromLatin1(name), com::Dispatch::PropertyGet, arguments};
}

inline com::ContractMember let(const char* name, int arguments = 0)
{
    return {QString::fromLatin1(name), com::Dispatch::PropertyPut, arguments};
}

inline com::ContractMember call(const char* name, int arguments = 0)
{
    return {QString::fromLatin1(name), com::Dispatch::Method, arguments};
}

} // namespace WXN8_App::ByName::rows
