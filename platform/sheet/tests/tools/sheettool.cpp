// Reads a book described as text, applies edit commands and prints every cell and name.
#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/tests/tools/TextBook.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <cstdio>

using namespace platform::sheet;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: sheettool BOOK.txt|- [command args...]...\n"
                             "commands: recalc, insert-rows|delete-rows|insert-cols|delete-cols SHEET AT COUNT,\n"
                             "  rename-sheet OLD NEW, delete-sheet SHEET, copy FROM TO [all|formulas|values|formats],\n"
                             "  paste-from BOOK.txt FROM TO, fill-down|fill-right RANGE, sort RANGE KEY [KEY [KEY]],\n"
                             "  set CELL CONTENT, define NAME REF, delete-name NAME\n");
        return 2;
    }
    QFile file;
    const QString path = args.takeFirst();
    const bool opened = path == u"-" ? file.open(stdin, QIODevice::ReadOnly) : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        std::fprintf(stderr, "sheettool: cannot read %s\n", qPrintable(path));
        return 1;
    }
    try {
        Book book;
        readTextBook(book, QString::fromUtf8(file.readAll()));
        while (!args.isEmpty())
            args = applyCommand(book, args);
        QTextStream(stdout) << writeTextBook(book);
    } catch (const SheetError& e) {
        std::fprintf(stderr, "sheettool: %s\n", e.what());
        return 1;
    }
    return 0;
}
