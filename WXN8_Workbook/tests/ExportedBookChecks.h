#pragma once

// Reads an exported workbook file as a spreadsheet reader would show it: the numbers that do not fit their
// column, the columns hidden and the print area of each sheet.
#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/WorkbookModel.h"
#include "platform/sheet/io/XlsxReader.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <memory>
#include <set>

namespace exportedbook {

struct ExportedBook
{
    platform::sheet::io::WorkbookModel model;
    std::shared_ptr<platform::sheet::Book> book;

    explicit ExportedBook(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            platform::sheet::io::XlsxReader::read(file.readAll(), model, nullptr);
        book = platform::sheet::io::WorkbookFile::load(path);
    }

    const platform::sheet::io::SheetModel* sheet(const QString& name) const
    {
        for (const auto& s : model.sheets) {
            if (s.name == name)
                return &s;
        }
        return nullptr;
    }

    /** "Sheet!O5 ($1,234,567) in 9.0 digits" for each number on a shown row and column of a visible sheet that is
     *  wider than its column: a digit per character and one of margin. */
    QStringList numbersWiderThanTheirColumn() const
    {
        QStringList found;
        for (int s = 1; s <= book->sheetCount(); ++s) {
            if (book->sheetVisibility(s) != platform::sheet::Book::SheetVisibility::Visible)
                continue;
            for (int col = 1; col <= book->lastUsedColumn(s); ++col) {
                const int width = book->columnWidth(s, col);
                if (book->isColumnHidden(s, col) || width <= 0)
                    continue;
                for (int row = 1; row <= book->lastUsedRow(s); ++row) {
                    if (book->isRowHidden(s, row) || !book->value(s, row, col).isNumber())
                        continue;
                    const QString text = book->formattedText(s, row, col);
                    if ((text.size() + 1) * 256 > width)
                        found << book->sheetName(s) + u'!' + platform::sheet::columnName(col) + QString::number(row) +
                                     u" (" + text + u") in " + QString::number(width / 256.0, 'f', 1) + u" digits";
                }
            }
        }
        return found;
    }

    std::set<int> hiddenColumns(const QString& name) const
    {
        const auto* s = sheet(name);
        return s ? s->hiddenColumns : std::set<int>{};
    }

    /** The print area of a sheet, as the file names it; empty when it has none. */
    QString printArea(const QString& name) const { return sheetName(name, u"_xlnm.Print_Area"); }
    /** The rows or columns a sheet repeats on every printed page; empty when it has none. */
    QString printTitles(const QString& name) const { return sheetName(name, u"_xlnm.Print_Titles"); }
    /** The sheets the file keeps out of view, in their order. */
    QStringList hiddenSheets() const
    {
        QStringList hidden;
        for (const auto& s : model.sheets) {
            if (s.visibility != platform::sheet::io::SheetModel::Visibility::Visible)
                hidden << s.name;
        }
        return hidden;
    }

private:
    QString sheetName(const QString& sheet, QStringView name) const
    {
        for (size_t i = 0; i < model.sheets.size(); ++i) {
            if (model.sheets[i].name != sheet)
                continue;
            for (const auto& n : model.names) {
                if (n.localSheet == int(i) && n.name.compare(name, Qt::CaseInsensitive) == 0)
                    return n.refersTo;
            }
        }
        return {};
    }
};

} // namespace exportedbook
