#include "platform/com/Currency.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <cmath>

namespace com {

Currency Currency::fromDouble(double value)
{
    const double scaled = roundHalfEven(value * double(Scale));
    // 2^63 is the first value that no longer fits.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        raise(ComError::Overflow);
    return Currency(qint64(scaled));
}

} // namespace com
