#pragma once

#include "platform/sheet/io/WorkbookModel.h"

#include <QtCore/QByteArray>

namespace platform::sheet::io {

/**
 * Reads comma-separated values into a one-sheet workbook model. Quoted fields may hold separators, doubled
 * quotes and line breaks. A field that reads as a number (en-US form first, then the user's regional form),
 * a percentage or TRUE/FALSE is stored as such; everything else, a leading "=" included, stays text.
 * The bytes are UTF-8, or Windows-1252 when they are no valid UTF-8.
 */
class CsvReader
{
public:
    static bool read(const QByteArray& bytes, const QString& sheetName, WorkbookModel& model, QString* error,
                     QChar separator = u',');
};

} // namespace platform::sheet::io
