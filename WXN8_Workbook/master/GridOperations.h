#pragma once

#include <exception>

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

/** The grid operations the workbook master needs beyond those a view offers itself. */
namespace GridOperations {

/** Settings of a master's new book: sheet tabs hidden, default font Verdana 10. */
void setUpNewBook(platform::sheet::View& view);

/** Copies whole row `from` onto rows first..last, formulas only (relative references follow). */
void copyRowFormulas(platform::sheet::View& view, int from, int first, int last);

} // namespace GridOperations

/** Runs one step of a routine whose failing steps are skipped. */
template <class Step> void step(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}
} // namespace WXN8_Workbook
