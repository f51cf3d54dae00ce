#pragma once

#include <QtCore/QString>

#include <memory>

namespace common {
class Resources;
}

namespace Wxn8_Port {

/**
 * The library's texts: "Port.xml" beside the library (localized variants first, then the compressed form), read
 * anew on every request under the one locale the library keeps. Without the file every text is empty.
 */
namespace PortTexts {

QString locale();
void setLocale(const QString& localeId);
/** The folder of the library, where its texts and style sheets lie. */
QString libraryFolder();
std::shared_ptr<common::Resources> load();
/** A text of a group ("" for the top level), empty when missing. */
QString text(const QString& group, const QString& id);
/** The top-level "title", the caption of the library's message boxes. */
QString title();

} // namespace PortTexts

} // namespace Wxn8_Port
