#pragma once

#include "platform/sheet/io/WorkbookModel.h"

#include <QtCore/QByteArray>

namespace platform::sheet::io {

/**
 * Reads separated values into a one-sheet workbook model. Quoted fields may hold separators, doubled quotes and
 * line breaks. A field that reads as a number (en-US form first, then the user's regional form), a percentage or
 * TRUE/FALSE is stored as such ("1,234.56", its thousands grouped by commas, too); everything else, a leading "="
 * included, stays text. The bytes are UTF-16 (by their mark, or by the zero bytes of Latin letters), UTF-8, or
 * Windows-1252 when they are no valid UTF-8.
 *
 * The separator is found from the file unless given: a comma, a semicolon, a tab or a vertical bar, the one that splits
 * the most of its first lines into the same number of fields (a comma when none splits a line). A file separated
 * otherwise than by commas whose numbers are written with a decimal comma ("1.234,56") and never a decimal point is
 * read with that decimal comma.
 */
class CsvReader
{
public:
    static bool read(const QByteArray& bytes,
                     const QString& sheetName,
                     WorkbookModel& model,
                     QString* error,
                     QChar separator = QChar());
    /** The separator the file's first lines use: ',', ';', '\t' or '|'. */
    static QChar separatorOf(const QString& text);
    /** Whether the file, separated by `separator`, writes its numbers with a decimal comma. */
    static bool decimalCommaIn(const QString& text, QChar separator);
};

} // namespace platform::sheet::io
