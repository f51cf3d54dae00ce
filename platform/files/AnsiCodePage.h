#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform::files {

/** The Western (Windows-1252) code page that files and URLs of the old format use. */
namespace AnsiCodePage {

/** Each character as its code-page byte; a character the code page lacks becomes "?". */
QByteArray encode(const QString& text);
/** Each byte as the character it stands for in the code page. */
QString decode(const QByteArray& bytes);
/** Text of a file in the "ANSI" form: UTF-8 (a BOM dropped) when the bytes are valid UTF-8, else the code page. */
QString decodeText(const QByteArray& bytes);
/**
 * URL text decoded in the code page: "+" is a blank, "%" and up to two hexadecimal digits is the character of
 * that code (no digits give code 0); each code is one character, with no UTF-8 decoding.
 */
QString decodeUrl(const QString& text);

} // namespace AnsiCodePage

} // namespace platform::files
