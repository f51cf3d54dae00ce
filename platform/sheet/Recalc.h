#pragma once

namespace platform::sheet {

class BookData;

/** Recomputes what changed since the last call, in dependency order, iterating over circular groups. */
void recalculate(BookData& book);
/** Recomputes every formula, whatever changed. */
void recalculateAll(BookData& book);

} // namespace platform::sheet
