#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace platform::sheet {
class Book;
}

namespace platform::sheet::io {

struct WorkbookModel;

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

    /** What a file held that its book cannot: a save writes the book without it. */
    struct Losses
    {
        /** Cells with content beyond the sheets' last row or column, and the sheets they are on. */
        qint64 cellsLeftOut = 0;
        QStringList cutSheets;
        /** Cells ("Sheet1!A1") whose formulas the book cannot hold, links to other files or programs among them. */
        QStringList formulasAsValues;

        bool isEmpty() const { return cellsLeftOut == 0 && formulasAsValues.isEmpty(); }
    };

    /**
     * Reads a file into a new book, the type found from the content (.csv by its name). Throws FileError with a
     * clear message for a missing, damaged, password-protected or unknown file; nothing else is touched then.
     */
    static std::shared_ptr<Book>
    load(const QString& path, Type* type = nullptr, QStringList* warnings = nullptr, Losses* losses = nullptr);
    /**
     * Reads a file and, once it is read whole, puts its contents in place of what book holds; views of book then
     * show the file. On any error book is left as it was.
     */
    static void loadInto(const QString& path,
                         Book& book,
                         Type* type = nullptr,
                         QStringList* warnings = nullptr,
                         Losses* losses = nullptr);
    /** Writes the book as .xlsx, replacing the file whole; throws FileError and keeps the old file on failure. */
    static void save(const Book& book, const QString& path);
    /** Writes a workbook model as .xlsx in the same way. */
    static void save(const WorkbookModel& model, const QString& path);
};

} // namespace platform::sheet::io
