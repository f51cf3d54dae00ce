#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace platform::sheet::grid {

/**
 * The system clipboard as the grid uses it: a copy puts tab-separated text and the grid's own flavour, a token
 * that names the copy the process holds (formulas and formats stay in the engine's clipboard).
 */
class GridClipboard
{
public:
    static const QString kMimeType;

    /** Puts text and a new token on the clipboard. */
    static void putCopy(const QString& text);
    /** Whether the clipboard still holds this process's latest copy. */
    static bool holdsOwnCopy();
    static QString text();
    /** True when the clipboard holds only text flavours. */
    static bool isPlainText();
    /** Rows split at line ends, cells at tabs; a last empty line is dropped. */
    static std::vector<QStringList> parseText(const QString& text);
};

} // namespace platform::sheet::grid
