#pragma once

#include "platform/sheet/io/WorkbookModel.h"

#include <QtCore/QByteArray>

namespace platform::sheet::io {

/** Writes a workbook model as an Office Open XML spreadsheet package (.xlsx). */
class XlsxWriter
{
public:
    /** The package bytes; empty only when the zip layer failed. */
    static QByteArray write(const WorkbookModel& book);
};

/** "A1" text of a cell. */
QByteArray cellReference(int row, int col);

} // namespace platform::sheet::io
