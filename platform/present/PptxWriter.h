#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <utility>

namespace platform::wordproc {
struct Table;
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
    /** The height a table takes on a slide with its columns fitted to a width, in points. */
    static double tableHeight(const wordproc::Table& table, double width);
};

} // namespace platform::present
