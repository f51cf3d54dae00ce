#include "tools/seedbook/SeedBook.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/WorkbookFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <cstdio>

// seedbook [--sample [bakery|green-lane]] OUT.xlsx [--values FOLDER]: writes the sample edition's seed workbook
// (with --sample, a sample plan's own workbook, the bakery's unless named), and optionally the values our engine
// computes for each sheet (one CSV file per sheet, by position) for comparison with other programs.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    std::shared_ptr<platform::sheet::Book> (*build)() = &seedbook::buildSeedBook;
    if (!args.isEmpty() && args.first() == u"--sample") {
        args.removeFirst();
        build = &seedbook::buildSampleBook;
        if (!args.isEmpty() && args.first() == u"green-lane") {
            build = &seedbook::buildGardenSampleBook;
            args.removeFirst();
        } else if (!args.isEmpty() && args.first() == u"bakery")
            args.removeFirst();
    }
    if (args.isEmpty() || args.size() == 2 || (args.size() == 3 && args.at(1) != u"--values") || args.size() > 3) {
        std::fprintf(stderr, "usage: seedbook [--sample [bakery|green-lane]] OUT.xlsx [--values FOLDER]\n");
        return 2;
    }
    try {
        const auto book = build();
        platform::sheet::io::WorkbookFile::save(*book, args.at(0));
        if (args.size() == 3)
            seedbook::writeValueTables(*book, args.at(2));
    } catch (const platform::sheet::SheetError& e) {
        std::fprintf(stderr, "seedbook: %s\n", e.what());
        return 1;
    } catch (const platform::sheet::io::FileError& e) {
        std::fprintf(stderr, "seedbook: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seedbook: %s\n", e.what());
        return 1;
    }
    return 0;
}
