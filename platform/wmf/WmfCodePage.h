#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform::wmf {

/** Metafile texts are bytes in the code page of their font's character set. */
namespace WmfCodePage {

struct Encoded
{
    QByteArray bytes;
    quint8 charset = 0;
};

/** The bytes of text in the first character set whose code page holds all of it (Western first); when none does,
 * Western bytes with "?" for what it lacks. */
Encoded encode(const QString& text);
/** The text of bytes written in a font of that character set. */
QString decode(const QByteArray& bytes, quint8 charset);
/** True for the character sets whose code page spends two bytes on some characters. */
bool isDoubleByte(quint8 charset);

} // namespace WmfCodePage

} // namespace platform::wmf
