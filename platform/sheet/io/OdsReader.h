#pragma once

#include "platform/sheet/io/WorkbookModel.h"

#include <QtCore/QByteArray>

namespace platform::sheet::io {

/**
 * Reads the cells of an OpenDocument spreadsheet (.ods) into a workbook model: sheets with values, formulas
 * (turned into A1 form), hidden rows and columns, sheet protection, named ranges and iteration settings.
 * Formats, row heights and column widths are not read.
 */
class OdsReader
{
public:
    /** False with error set when the file cannot be read, and overLimit when a part is larger than the reader takes. */
    static bool read(const QByteArray& package, WorkbookModel& model, QString* error, bool* overLimit = nullptr);
};

/** An OpenFormula expression ("of:=SUM([.A1:.B2];1)") in A1 form ("SUM(A1:B2,1)"). */
QString formulaFromOpenFormula(const QString& expression);
/** An OpenDocument range address ("$'My Sheet'.$A$1:.$B$2") in A1 form ("'My Sheet'!$A$1:$B$2"). */
QString referenceFromAddress(QStringView address);

} // namespace platform::sheet::io
