#pragma once

namespace platform::sheet {

class BookData;

/** Recomputes what changed since the last call, in dependency order, iterating over circular groups. */
void recalculate(BookData& book);

} // namespace platform::sheet
