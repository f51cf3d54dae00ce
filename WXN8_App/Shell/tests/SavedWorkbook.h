#pragma once

// What a saved workbook holds, read back from its file as another program would read it.

#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>

namespace shelltest {

/**
 * A saved workbook's rows of a block, each as its name and the figures of its `count` columns from `first` on
 * (counted from the name's column): the twelve months by default.
 */
inline QStringList savedRows(const QString& workbook, const QString& range, int first = 2, int count = 12)
{
    const auto book = platform::sheet::io::WorkbookFile::load(workbook);
    if (!book || !book->hasName(range))
        return {u"(no range " + range + u')'};
    const QString refersTo = book->nameRefersTo(range);
    const int sheet = book->sheetIndex(refersTo.section(u'!', 0, 0).remove(u'\''));
    const auto area = book->nameAreas(range).front();
    QStringList rows;
    for (int row = area.row1; row <= area.row2; ++row) {
        QStringList figures;
        for (int column = area.col1 + first; column < area.col1 + first + count; ++column)
            figures << QString::number(book->value(sheet, row, column).number(), 'g', 12);
        rows << book->value(sheet, row, area.col1).text() + QStringLiteral(": ") + figures.join(u' ');
    }
    return rows;
}

/**
 * The past performance table's rows as a saved workbook holds them: first "Years: " and the years its columns are
 * labelled with, then each row's name and its three years.
 */
inline QStringList savedPastPerformance(const QString& workbook)
{
    // The labels stand in the table's third row, above its figures.
    QStringList rows{
        QStringLiteral("Years: ") +
        savedRows(workbook, QStringLiteral("table_pastperformance"), 1, 3).value(2).section(QStringLiteral(": "), 1)};
    for (const char* block :
         {"sales", "shorttermassets", "longtermassets", "liabilities", "longtermliabilities", "capital"})
        rows += savedRows(workbook, QStringLiteral("db_pastperformance_") + QLatin1StringView(block), 1, 3);
    return rows;
}

/**
 * The rows of a saved workbook that say by how much a balance sheet does not balance, of the balance sheet's four
 * dates and the past performance's three years: each reads "...: 0 0 0 0" when the workbook balances.
 */
inline QStringList imbalances(const QString& workbook)
{
    return savedRows(workbook, QStringLiteral("table_balance"), 1, 4).filter(QStringLiteral("Difference")) +
           savedRows(workbook, QStringLiteral("table_pastperformance"), 1, 3).filter(QStringLiteral("Difference"));
}

/** Whether every imbalance row of the saved workbook reads 0. */
inline bool balances(const QString& workbook)
{
    const QStringList rows = imbalances(workbook);
    static const QRegularExpression zeros(QStringLiteral(": (-?0 ?)+$"));
    return rows.size() == 2 &&
           std::all_of(rows.cbegin(), rows.cend(), [](const QString& row) { return zeros.match(row).hasMatch(); });
}

} // namespace shelltest
