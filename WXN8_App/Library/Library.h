#pragma once

#include "platform/com/KeyedCollection.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace platform::xml {
class XmlNode;
}

/** General helpers of the main program: file names, URL text, temporary files, whole files, shell, GUIDs. */
namespace WXN8_App::Library {

// File names (nothing is looked up on disk). "/" and "\" both separate path components.
/** The last component of the path; trailing separators are ignored. */
QString GetFileName(const QString& path);
/** The text after the last "."; the whole text when there is none. */
QString GetExtension(const QString& path);
/** The text after the last "."; empty when there is none or the text ends with it. */
QString FileExtension(const QString& path);
/** The text before the last "."; raises error 5 when the text holds no ".". */
QString StripExtension(const QString& path);
/** Keeps ASCII letters, digits and the characters  _.^&'@{}[],$=!-#()%+~ ; drops every other character. */
QString SafeFileName(const QString& text);

// URL text in the Western code page (not UTF-8), as the redirect service expects.
QString EncodeURL(const QString& text, bool plusForBlank);
QString DecodeURL(const QString& text);

// Files and folders.
/** A new, empty file "wxn....tmp" in the process's private temporary folder; raises error 5 when it cannot be made. */
QString NewTempFile();
/** A fresh name in the private temporary folder that names no file; the caller makes the file or folder. */
QString NewTempPath();
/** Creates the folder and every missing folder above it; raises 76 (path not found) or 70 (permission denied). */
void MakePath(const QString& folder);
/** True when a file or folder of that name exists, hidden ones included; "*" and "?" in the name match. */
bool PathExists(const QString& path);
/** False for a missing path; true when the file is read-only, a folder, or another holder locks it (flock). */
bool IsFileLocked(const QString& path);
/** True when an existing file cannot be written whoever holds it: no owner write bit, or a read-only file system. */
bool IsFileReadOnly(const QString& path);
/** True when a file can be created in the folder and deleted again. */
bool IsFolderWritable(const QString& folder);
/** The whole file; raises 53 (file not found), 70 or 75 (path/file access) when it cannot be read. */
QByteArray ReadFileBytes(const QString& path);
/** Replaces the file with the bytes (never half a file) and returns the path; raises 76 or 70. */
QString WriteBytesToFile(const QByteArray& bytes, const QString& path);

// Shell, identifiers and values.
/** Opens a file, folder or URL with its associated program, or starts a program with the parameters. Never raises. */
bool ShellOpen(const QString& target, const QString& parameters);
/** A new GUID: 32 upper-case hexadecimal digits, or "{8-4-4-4-12}" with braces. */
QString NewGUID(bool withBraces);
/** The value converted to variant type 2, 3, 4, 5, 6, 7, 8 or 11; any other type gives Empty. Raises 13 or 6. */
QVariant ConvertToVarType(const QVariant& value, int varType);
/** True when the collection holds an item under the key. */
template <class T> bool CollectionHasKey(const QString& key, const com::KeyedCollection<T>& collection)
{
    return collection.contains(key);
}
/** The value as an XML element; raises 13 (type mismatch) when it holds none. */
platform::xml::XmlNode AsElement(const QVariant& object);

} // namespace WXN8_App::Library
