#pragma once

#include <QtCore/QString>

#include <memory>

namespace platform::sheet {
class Book;
}

namespace seedbook {

/**
 * The sample edition's seed workbook: a small financial model (start-up costs, sales forecast with its actual
 * and variance tables, personnel, profit and loss, cash flow, balance sheet, break-even, milestones) with the
 * definition sheets that describe its tables, charts and plan settings. Computed, with iteration on.
 */
std::shared_ptr<platform::sheet::Book> buildSeedBook();

/** The bakery sample plan's own workbook, kept beside it: the seed's model under the sample's company name. */
std::shared_ptr<platform::sheet::Book> buildSampleBook();

/** Each sheet's computed values as comma-separated text, one file per sheet, named after its position. */
void writeValueTables(const platform::sheet::Book& book, const QString& folder);

} // namespace seedbook
