#pragma once

#include "common/XmlElementOf.h"

#include <QtCore/QByteArray>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_EditText {

using common::GetXMLElement;
using common::Indent;

/** The whole file as text (system code page); empty when it cannot be opened. */
QString ReadTextFile(const QString& path);
/** The text between `<tag ...>` and `</tag>` when it is wrapped exactly so (letter case counts), else unchanged. */
QString StripOuterTag(const QString& tag, const QString& html);
/** The whole file; raises com::ComError when it cannot be opened or is empty. */
QByteArray ReadFileBytes(const QString& path);
/** Writes the bytes from the start of the file (made when missing, shortened first); false on failure. */
bool WriteFileBytes(const QString& path, const QVariant& bytes);
/** A new id: 32 upper-case hexadecimal digits; empty when none could be made. */
QString NewItemID();
/** Plain text of HTML: P and DIV start tags (any case) become CR LF, other tags go; text after an open "<" is dropped.
 */
QString StripHTMLTags(const QString& html);
/** Whether an id and extension may name a picture file: 32 hexadecimal digits and 1 to 5 letters or digits. */
bool IsPictureFileName(const QString& id, const QString& extension);
/** Whether `path` lies inside `folder` once both are made absolute and clean. */
bool IsInsideFolder(const QString& path, const QString& folder);
/**
 * `word`, put in place of `replaced`, in its case pattern: in capitals after a word of capitals, with a capital
 * first letter after a word that starts with one, else as it stands.
 */
QString InCasePatternOf(const QString& replaced, const QString& word);

/**
 * Where a window whose frame is `frame` goes so that it leaves `avoid` in view: where it stands when it covers
 * nothing of it, else just below it, else just above it, else against the side of the screen with more room;
 * always within `screen` as far as it fits.
 */
QPoint PlacedClearOf(const QRect& frame, const QRect& avoid, const QRect& screen);

} // namespace WXN8_EditText
