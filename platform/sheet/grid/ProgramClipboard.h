#pragma once

#include <QtCore/QByteArray>

#include <memory>

class QMimeData;

namespace platform::sheet {
class Book;
}

namespace platform::sheet::grid {

/**
 * A block of cells that another spreadsheet program put on the clipboard, read from the richest type it offers:
 * gnumeric's own cells, the OpenDocument spreadsheet of LibreOffice, then any program's HTML table. The block
 * is sheet 1 of a book of its own, from A1, with formulas, values and number formats as the program had them;
 * sheet 2 holds the values the program computed, at the same places.
 */
class ProgramClipboard
{
public:
    struct Block
    {
        std::shared_ptr<Book> book;
        int rows = 0;
        int columns = 0;
        bool isEmpty() const { return !book || rows == 0 || columns == 0; }
    };

    /** Whether the clipboard holds cells of another spreadsheet program (not only text, not our own copy). */
    static bool holdsProgramBlock(const QMimeData* data);
    /** The program's block; empty when no type could be read. */
    static Block read(const QMimeData& data);

    static Block readGnumeric(const QByteArray& xml);
    static Block readOpenDocument(const QByteArray& package);
    static Block readHtml(const QByteArray& html);
};

} // namespace platform::sheet::grid
