#pragma once

#include "platform/sheet/io/WorkbookModel.h"

namespace platform::sheet {
class Book;
}

namespace platform::sheet::io {

/** Moves a workbook between the engine's book and the file model. */
class BookModel
{
public:
    /** Everything of the book that a file keeps. */
    static WorkbookModel fromBook(const Book& book);
    /**
     * Fills a new book from the model. Formulas the engine cannot read (links to other files or programs among
     * them) keep their cached value, and names it cannot define are left out; both are added to warnings, and the
     * cells of those formulas ("Sheet1!A1") to formulasAsValues. Throws FileError for sheet names it refuses.
     */
    static void
    toBook(const WorkbookModel& model, Book& book, QStringList* warnings, QStringList* formulasAsValues = nullptr);
    /** The same from a model that is used up on the way: its formula texts are let go as they are read. */
    static void
    toBook(WorkbookModel&& model, Book& book, QStringList* warnings, QStringList* formulasAsValues = nullptr);
};

} // namespace platform::sheet::io
