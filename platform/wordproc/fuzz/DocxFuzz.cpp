// libFuzzer target for the .docx reader. An odd first byte hands the rest over as a raw package; an even one splits
// it at "@" into the parts of a package (stored, so checksums hold). Whatever reads is written and must read again.
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"

#include "platform/sheet/io/ZipWriter.h"

#include <cstdint>
#include <cstdlib>

using namespace platform::wordproc;

namespace {

const char* const kParts[] = {"word/document.xml",
                              "word/styles.xml",
                              "word/numbering.xml",
                              "word/_rels/document.xml.rels",
                              "word/header1.xml",
                              "_rels/.rels"};

QByteArray packParts(const QByteArray& data)
{
    const QList<QByteArray> parts = data.split('@');
    platform::sheet::io::ZipWriter zip;
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(kParts)); ++i)
        zip.add(QString::fromLatin1(kParts[i]), parts.at(i), false);
    if (parts.size() < qsizetype(std::size(kParts)))
        zip.add(QStringLiteral("_rels/.rels"),
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                "Id=\"r1\" Type=\"x/officeDocument\" Target=\"word/document.xml\"/></Relationships>",
                false);
    return zip.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray package = (data[0] & 1) ? rest : packParts(rest);
    DocxReader reader;
    const std::optional<WordDocument> document = reader.read(package);
    if (!document)
        return 0;
    (void)document->text();
    (void)document->bookmarks();
    DocxReader again;
    if (!again.read(DocxWriter::package(*document)))
        std::abort();
    return 0;
}
