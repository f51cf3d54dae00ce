#pragma once

#include <QtCore/QByteArray>

namespace platform::print {

class FlowRecord;

/**
 * Writes a recorded flow as an RTF document: sections with their page size, orientation, margins, header and
 * footer (a "%d" becomes a page number field), paragraphs with their fonts and alignment, tables with widths,
 * spans, borders and backgrounds, pictures as PNG, explicit page starts as page breaks, RTF fragments as given.
 */
class RtfWriter
{
public:
    static QByteArray write(const FlowRecord& flow, qint32 firstPageNumber = 1);
};

} // namespace platform::print
