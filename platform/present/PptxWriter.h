#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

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
};

} // namespace platform::present
