#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <utility>

namespace platform::wordproc {
struct TableRow;
}

namespace platform::present {

struct Presentation;

/** Writes a presentation as an Office Open XML presentation package (.pptx). */
class PptxWriter
{
public:
    using Part = std::pair<QString, QByteArray>;

    static QList<Part> parts(const Presentation& presentation);
    /** The zip package; empty when it could not be made. */
    static QByteArray package(const Presentation& presentation);
    /** Writes the package through a temporary file renamed over path. */
    static bool save(const Presentation& presentation, const QString& path, QString* error = nullptr);

    /** Where a text slide's body stands, in points. */
    static QRectF bodyArea(const Presentation& presentation);
    /** The height a table row takes on a slide, in points: its tallest cell's lines in their type. */
    static double tableRowHeight(const wordproc::TableRow& row);
};

} // namespace platform::present
