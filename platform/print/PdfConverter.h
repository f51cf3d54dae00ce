#pragma once

#include <QtCore/QString>

namespace platform::print {

class PrintControl;

/** Writes a print control's kept pages as a PDF file, each page at its own size, texts as text. */
class PdfConverter
{
public:
    /**
     * Replaces the file with the document through a temporary file beside it; false, with the reason in error and
     * the old file untouched, when the file is locked or read-only, the folder cannot be written or the control
     * holds no pages.
     */
    static bool convertDocument(const PrintControl& control, const QString& path, QString* error = nullptr);
};

} // namespace platform::print
