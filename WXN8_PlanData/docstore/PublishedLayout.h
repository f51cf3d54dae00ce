#pragma once

#include <QtCore/QString>

namespace WXN8_PlanData {

/**
 * How items are written into a document that is built from publish XML, beside a plan's own document: tables
 * carry their titles, bodies fit the line of the page they stand on, plain paragraphs take "Normal" and tables the
 * export's table style.
 */
struct PublishedLayout
{
    /** The export's table style by name; empty for plain grids. */
    QString tableStyle;
};

} // namespace WXN8_PlanData
