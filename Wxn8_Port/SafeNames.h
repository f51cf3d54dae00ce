#pragma once

#include <QtCore/QString>

namespace Wxn8_Port {

/**
 * Plain patterns for the values of received files that name a file or a resource. A value that fails its
 * pattern names nothing.
 */
namespace SafeNames {

/** An item id: 32 hexadecimal digits. */
bool isItemId(const QString& id);
/** An edition id, with or without its version digit: 1 to 16 letters and digits. */
bool isEditionId(const QString& id);
/** A picture's file extension the preview writes (without the dot). */
bool isPictureExtension(const QString& extension);
/** A file base name of letters, digits, "-" and "_" only, at most 64 characters; `fallback` when nothing is left. */
QString safeBaseName(const QString& name, const QString& fallback);

/** Writes the text as UTF-8; false when NoOverwrite is set and the file exists, or when the write fails. */
bool StringToFile(const QString& path, const QString& text, bool NoOverwrite);

} // namespace SafeNames

} // namespace Wxn8_Port
