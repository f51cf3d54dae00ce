// libFuzzer target for the workbook readers. The first byte picks the route: a raw package for the xlsx or
// ods reader, CSV text, or parts split at "\n@@\n" and packed (stored, so checksums hold) as xlsx or ods parts.
#include "platform/sheet/io/BookModel.h"
#include "platform/sheet/io/CsvReader.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/OdsReader.h"
#include "platform/sheet/io/XlsxReader.h"
#include "platform/sheet/io/XlsxWriter.h"
#include "platform/sheet/io/ZipWriter.h"

#include "platform/sheet/Book.h"

#include <cstdint>

using namespace platform::sheet;
using namespace platform::sheet::io;

namespace {

// The position is the mapping: packParts gives the i-th piece of the input the i-th name here, so
// a reorder changes what an existing input stands for.
const char* const kXlsxParts[] = {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                                  "xl/styles.xml", "xl/_rels/workbook.xml.rels", "_rels/.rels"};

QByteArray packParts(const QByteArray& data, bool ods)
{
    const QList<QByteArray> parts = data.split('@');
    ZipWriter zip;
    if (ods) {
        zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", false);
        zip.add(QStringLiteral("content.xml"), parts.value(0), false);
        return zip.finish();
    }
    // The 6 is the length of kXlsxParts and keeps the index inside it. Pieces past the sixth are
    // dropped; with fewer pieces the later parts are absent from the package.
    for (qsizetype i = 0; i < parts.size() && i < 6; ++i)
        zip.add(QString::fromLatin1(kXlsxParts[i]), parts[i], false);
    return zip.finish();
}

// Takes a model that was read through a book, a recalculation and the writer. A FileError is an
// accepted refusal; another exception escapes and ends the run as a finding.
void toBookAndBack(const WorkbookModel& model)
{
    Book book;
    QStringList warnings;
    try {
        BookModel::toBook(model, book, &warnings);
        book.recalc();
        XlsxWriter::write(BookModel::fromBook(book));
    } catch (const FileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // The route byte must exist, and 1 MiB caps the work of one input.
    if (size < 1 || size > (1 << 20))
        return 0;
    // The remainder maps each byte value to a route: 8 % 5 = 3 packs the rest as xlsx parts.
    const int route = bytes[0] % 5;
    const QByteArray data(reinterpret_cast<const char*>(bytes + 1), qsizetype(size - 1));
    WorkbookModel model;
    QString error;
    bool ok = false;
    switch (route) {
    case 0: ok = XlsxReader::read(data, model, &error); break;
    case 1: ok = OdsReader::read(data, model, &error); break;
    case 2: ok = CsvReader::read(data, QStringLiteral("Fuzz"), model, &error); break;
    case 3: ok = XlsxReader::read(packParts(data, false), model, &error); break;
    case 4: ok = OdsReader::read(packParts(data, true), model, &error); break;
    }
    if (ok)
        toBookAndBack(model);
    return 0;
}
