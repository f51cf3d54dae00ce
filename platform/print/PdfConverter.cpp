/*
 * Writes the kept pages of a print control to a PDF, after ruling out an empty control and a
 * locked target; the painting runs inside the callback that AtomicFile::save calls with the device
 * to write to.
 */
#include "platform/print/PdfConverter.h"

#include "platform/print/PrintControl.h"

#include "platform/files/AtomicFile.h"

#include <QtGui/QPdfWriter>

using namespace Qt::StringLiterals;

namespace platform::print {

bool PdfConverter::convertDocument(const PrintControl& control, const QString& path, QString* error)
{
    if (control.pageCount() == 0) {
        if (error)
            *error = u"The document has no pages"_s;
        return false;
    }
    if (platform::files::AtomicFile::isLocked(path)) {
        if (error)
            *error = u"%1 is locked or read-only"_s.arg(path);
        return false;
    }
    return platform::files::AtomicFile::save(
        path,
        [&control](QIODevice& device) {
            QPdfWriter writer(&device);
            // At 1440 dots per inch one device unit is one twip.
            writer.setResolution(1440);
            writer.setCreator(u"WXN8"_s);
            return control.paintPages(writer);
        },
        error);
}

} // namespace platform::print
