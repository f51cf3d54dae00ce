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
     * Fills a new book from the model. Formulas the engine cannot read keep their cached value, and names it
     * cannot define are left out; both are added to warnings. Throws FileError for sheet names it refuses.
     */
    static void toBook(const WorkbookModel& model, Book& book, QStringList* warnings);
    /** The same from a model that is used up on the way: its formula texts are let go as they are read. */
    static void toBook(WorkbookModel&& model, Book& book, QStringList* warnings);
};

} // namespace platform::sheet::io
