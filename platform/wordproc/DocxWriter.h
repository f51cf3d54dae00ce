#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace platform::wordproc {

class WordDocument;

/** Writes a document as an Office Open XML word-processing package (.docx) or as its single-file XML form. */
class DocxWriter
{
public:
    using Part = std::pair<QString, QByteArray>;

    /** The package's parts by name, in the order they are stored. */
    static QList<Part> parts(const WordDocument& document);
    /** The zip package; empty when it could not be made. */
    static QByteArray package(const WordDocument& document);
    /** The same parts in one XML file (a flat package). */
    static QByteArray flatXml(const WordDocument& document);
    /** Writes the package (or the flat XML when flat) through a temporary file renamed over path. */
    static bool save(const WordDocument& document, const QString& path, QString* error = nullptr, bool flat = false);
};

/** Text escaped for XML character data and attributes; characters XML cannot hold are left out. */
QString xmlEscaped(const QString& text);

} // namespace platform::wordproc
