#pragma once

namespace platform::sheet {

class BookData;

/** Recomputes what changed since the last call, in dependency order, iterating over circular groups. */
void recalculate(BookData& book);
/**
 * Builds the dependency graph now when it is not valid (after a load, say), so that the next recalculation does
 * only the computing; that one then recomputes every formula.
 */
void buildDependencies(BookData& book);
/** Recomputes every formula, whatever changed. */
void recalculateAll(BookData& book);

} // namespace platform::sheet
