/*
 * Finds a record by name, turning the collection's 1-based position into a 0-based index.
 */
#include "WXN8_ODBCAcctg/cSubtotals.h"

namespace WXN8_ODBCAcctg {

std::shared_ptr<cSubtotals> SubtotalsList::find(const QString& name) const
{
    const qsizetype position = positionOf(name);
    return position > 0 ? at(position - 1) : nullptr;
}

} // namespace WXN8_ODBCAcctg
