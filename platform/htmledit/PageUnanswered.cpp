/*
 * Fills in the error number and source that unanswered calls share, so that only the description
 * varies.
 */
#include "platform/htmledit/PageUnanswered.h"

namespace platform::htmledit {

PageUnanswered::PageUnanswered(const QString& description)
    : com::ComError(com::ComError::InvalidProcedureCall, QStringLiteral("HTML editing surface"), description)
{
}

} // namespace platform::htmledit
