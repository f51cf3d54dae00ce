#pragma once

#include "platform/sheet/io/WorkbookModel.h"

#include <QtCore/QByteArray>

namespace platform::sheet::io {

/**
 * Reads an Office Open XML spreadsheet package into a workbook model: sheets, shared and inline strings, shared
 * formulas, styles, column and row attributes, defined names, sheet protection and calculation settings.
 * Cells beyond row 65536 or column 256 are left out with a warning.
 */
class XlsxReader
{
public:
    /**
     * False with error set when the package is damaged or no spreadsheet, and overLimit when a part is larger than
     * the reader takes; model is then unspecified.
     */
    static bool read(const QByteArray& package, WorkbookModel& model, QString* error, bool* overLimit = nullptr);
};

} // namespace platform::sheet::io
