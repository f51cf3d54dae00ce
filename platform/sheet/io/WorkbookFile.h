#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace platform::sheet {
class Book;
}

namespace platform::sheet::io {

/** Reading and writing whole workbook files: .xlsx both ways, .ods and .csv for reading. */
class WorkbookFile
{
public:
    enum class Type
    {
        Xlsx = 11,
        Ods = 12,
        Csv = 13,
    };

    /**
     * Reads a file into a new book, the type found from the content (.csv by its name). Throws FileError with a
     * clear message for a missing, damaged or unknown file; nothing else is touched then. cellsLeftOut receives the
     * number of cells with content beyond the sheet's last row or column, which no book can hold.
     */
    static std::shared_ptr<Book>
    load(const QString& path, Type* type = nullptr, QStringList* warnings = nullptr, qint64* cellsLeftOut = nullptr);
    /**
     * Reads a file and, once it is read whole, puts its contents in place of what book holds; views of book then
     * show the file. On any error book is left as it was.
     */
    static void loadInto(const QString& path, Book& book, Type* type = nullptr, QStringList* warnings = nullptr);
    /** Writes the book as .xlsx, replacing the file whole; throws FileError and keeps the old file on failure. */
    static void save(const Book& book, const QString& path);
};

} // namespace platform::sheet::io
