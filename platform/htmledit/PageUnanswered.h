#pragma once

#include "platform/com/ComError.h"

namespace platform::htmledit {

/**
 * A call of the surface that got no answer: its page did not answer in time, stopped or went. Unlike a refusal of
 * the page, it says nothing of what the page did with the call; a late answer may still come.
 */
class PageUnanswered : public com::ComError
{
public:
    explicit PageUnanswered(const QString& description);
};

} // namespace platform::htmledit
