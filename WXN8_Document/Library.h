#pragma once

#include <QtCore/QString>

/** Path and file helpers of the plan document. Paths use "/" as the folder separator. */
namespace WXN8_Document::Library {

/** The text after the last "/"; the whole text when there is none. */
QString GetFileName(const QString& path);
/** The text before the last "/"; raises invalid argument (5) for a path without one. */
QString GetFolderName(const QString& path);
/** False for an empty path or a folder; true for an existing file, hidden ones included. */
bool FileExists(const QString& path);
/**
 * True when the file cannot be opened for reading, or when another holder keeps a lock on it; a missing file also
 * counts as locked. Never raises.
 */
bool IsFileLocked(const QString& path);
/** Creates the folder and every missing folder above it; raises when one cannot be made. */
void MakePath(const QString& path);
bool IsFolder(const QString& path);

} // namespace WXN8_Document::Library
