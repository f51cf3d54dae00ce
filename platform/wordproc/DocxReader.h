#pragma once

#include "platform/wordproc/WordDocument.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace platform::wordproc {

/**
 * Reads an Office Open XML word-processing package (.docx) into a document: sections with their page set-up,
 * headers and footers, paragraphs with styles, lists, fields and pictures, tables, bookmarks and styles. A damaged
 * package, an entry whose name leaves the package, a part over the size limits or XML with a document type
 * declaration is refused with a clear error.
 */
class DocxReader
{
public:
    /** The document, or nothing with error() saying why. */
    std::optional<WordDocument> read(const QByteArray& package);
    std::optional<WordDocument> load(const QString& path);
    QString error() const { return m_error; }

private:
    QString m_error;
};

} // namespace platform::wordproc
