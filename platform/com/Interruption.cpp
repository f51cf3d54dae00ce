/*
 * Keeps two process-wide atomic flags that one thread may set while another polls them through
 * check().
 */
#include "platform/com/Interruption.h"

#include "platform/com/ComError.h"

#include <atomic>

namespace com {

namespace {

std::atomic<bool> s_taskStop{false};
std::atomic<bool> s_programEnds{false};

} // namespace

void Interruption::request()
{
    s_taskStop = true;
}

void Interruption::requestEnd()
{
    s_programEnds = true;
}

bool Interruption::requested()
{
    return s_taskStop || s_programEnds;
}

bool Interruption::ending()
{
    return s_programEnds;
}

void Interruption::reset()
{
    // The end flag stays set, so after requestEnd() check() still raises in later tasks.
    s_taskStop = false;
}

void Interruption::check()
{
    if (requested())
        raise(ErrorNumber);
}

} // namespace com
