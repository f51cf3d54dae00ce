// Reads a book described as text, applies edit commands and prints every cell and name.
#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/tests/tools/TextBook.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cstdio>

using namespace platform::sheet;

// Exits with 2 when no book is named and with 1 when the book cannot be opened or a SheetError or
// FileError is thrown; 0 means the commands ran and the result was printed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: sheettool BOOK.txt|BOOK.xlsx|BOOK.ods|BOOK.csv|- [command args...]...\n"
                             "commands: recalc, insert-rows|delete-rows|insert-cols|delete-cols SHEET AT COUNT,\n"
                             "  rename-sheet OLD NEW, delete-sheet SHEET, copy FROM TO [all|formulas|values|formats],\n"
                             "  paste-from BOOK.txt FROM TO, fill-down|fill-right RANGE, sort RANGE KEY [KEY [KEY]],\n"
                             "  set CELL CONTENT, define NAME REF, delete-name NAME, write FILE.xlsx\n");
        return 2;
    }
    const QString path = args.takeFirst();
    const QString suffix = path.section(u'.', -1).toLower();
    // A dash is ruled out first, since it stands for standard input. The suffix was lowered above,
    // so BOOK.XLSX is loaded as a workbook too; other names are read as the text form.
    const bool workbookFile = path != u"-" && (suffix == u"xlsx" || suffix == u"ods" || suffix == u"csv");
    QFile file;
    if (!workbookFile) {
        // The name has to be set before open(), an order the comma operator guarantees; standard
        // input is opened from its stream and needs no name.
        const bool opened = path == u"-" ? file.open(stdin, QIODevice::ReadOnly) : (file.setFileName(path), file.open(QIODevice::ReadOnly));
        if (!opened) {
            std::fprintf(stderr, "sheettool: cannot read %s\n", qPrintable(path));
            return 1;
        }
    }
    try {
        std::shared_ptr<Book> book = workbookFile ? io::WorkbookFile::load(path) : std::make_shared<Book>();
        if (!workbookFile)
            readTextBook(*book, QString::fromUtf8(file.readAll()));
        // Commands run from left to right on the same book. Each pass must leave a shorter list,
        // or the loop would not end; a write without a file name falls through to applyCommand.
        while (!args.isEmpty()) {
            if (args.first() == u"write" && args.size() >= 2) {
                io::WorkbookFile::save(*book, args.at(1));
                args = args.mid(2);
            } else {
                args = applyCommand(*book, args);
            }
        }
        // Printing comes after the last command, so a command that throws leaves no listing on
        // standard output.
        writeTextBook(*book, [](const QString& piece) {
            const QByteArray bytes = piece.toUtf8();
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        });
        std::fflush(stdout);
    } catch (const SheetError& e) {
        std::fprintf(stderr, "sheettool: %s\n", e.what());
        return 1;
    } catch (const io::FileError& e) {
        std::fprintf(stderr, "sheettool: %s\n", e.what());
        return 1;
    }
    return 0;
}
