#pragma once

#include <exception>

namespace common {

/** Runs one step of a longer piece of work; an error ends that step only (whoever raised it has reported it). */
template <typename Step> void ignoringErrors(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace common
