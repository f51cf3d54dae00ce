#pragma once

#include "platform/com/ComError.h"

#include <functional>

namespace testsupport {

/** The number of the error `call` raises, 0 when it raises none. */
inline qint32 errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const com::ComError& error) {
        return error.number();
    }
    return 0;
}

} // namespace testsupport
