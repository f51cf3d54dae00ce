// A generated 60-month model: 278 blocks of six line items, 100,080 formula cells, shared by the benchmarks.
#pragma once

#include "platform/sheet/Book.h"

#include <memory>

namespace platform::sheet::bench {

constexpr int kMonths = 60;
constexpr int kBlocks = 278;
constexpr int kRowsPerBlock = 6;
constexpr int kModelFormulas = kBlocks * kRowsPerBlock * kMonths;

/** The model, recalculated: inputs on the first sheet, the monthly blocks on "Model". */
inline std::unique_ptr<Book> makeMonthlyModel()
{
    auto book = std::make_unique<Book>();
    book->setSheetName(1, QStringLiteral("Inputs"));
    book->addSheet(QStringLiteral("Model"));
    // Row b of the first sheet feeds block b: the starting amount in A (1001 for row 1), the
    // growth rate in B and the cost share in C.
    for (int b = 1; b <= kBlocks; ++b) {
        book->setValue(1, b, 1, Value::fromNumber(1000 + b));
        book->setValue(1, b, 2, Value::fromNumber(0.01));
        book->setValue(1, b, 3, Value::fromNumber(0.6));
    }
    for (int b = 0; b < kBlocks; ++b) {
        // Blocks are stacked without gaps: block 0 takes rows 1 to 6, block 277 rows 1663 to 1668.
        // The input row is b + 1 because rows count from 1.
        const int r = 1 + b * kRowsPerBlock;
        const QString in = QString::number(b + 1);
        const QString revenue = QString::number(r);
        const QString cost = QString::number(r + 1);
        const QString margin = QString::number(r + 2);
        const QString cumulative = QString::number(r + 3);
        for (int m = 1; m <= kMonths; ++m) {
            // Month 1 sits in column B. Its prev is the unfilled column A, so the formulas that
            // look back need a separate form for month 1.
            const int c = m + 1;
            const QString col = columnName(c);
            const QString prev = columnName(c - 1);
            // For block 0, B1 is Inputs!$A$1 and C1 is B1*(1+Inputs!$B$1), so each month depends
            // on the one before it.
            book->setFormula(2, r, c,
                             m == 1 ? QString(u"Inputs!$A$" + in) : QString(prev + revenue + u"*(1+Inputs!$B$" + in + u')'));
            book->setFormula(2, r + 1, c, col + revenue + u"*Inputs!$C$" + in);
            book->setFormula(2, r + 2, c, col + revenue + u'-' + col + cost);
            // A running total: B4 is B3, then C4 is B4+C3.
            book->setFormula(2, r + 3, c, m == 1 ? QString(col + margin) : QString(prev + cumulative + u'+' + col + margin));
            book->setFormula(2, r + 4, c, u"SUM(" + col + revenue + u':' + col + cumulative + u')');
            book->setFormula(2, r + 5, c, u"IF(" + col + margin + u">0," + col + margin + u"*0.3,0)");
        }
    }
    book->recalc();
    return book;
}

} // namespace platform::sheet::bench
