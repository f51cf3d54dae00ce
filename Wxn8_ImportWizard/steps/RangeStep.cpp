/*
 * Checks whether a typed cell reference fits a block of a plan table, reads its numbers, proposes
 * a first reference, and shows the page on which the user picks one. The checks work on the book
 * itself and not on the grid, so cells beyond the part shown can still be named. On the page, grid
 * and text box drive each other: a selection is written into the box as a reference, and a
 * reference in the box is selected in the grid. The box is the one that feeds the store, and a
 * flag together with blocked signals keeps the two from calling each other in a circle.
 */
#include "Wxn8_ImportWizard/steps/RangeStep.h"

#include "Wxn8_ImportWizard/steps/StepLayout.h"
#include "platform/com/ClassRegistry.h"
#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/NumberFormat.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::Book;

namespace Wxn8_ImportWizard {

WXN8_REGISTER_CLASS("Wxn8_ImportWizard.ShowRange", ShowRange);

namespace {

constexpr int kShownRows = 200;
constexpr int kShownColumns = 52;
// A figure no business's books hold: at this size a figure cannot be kept to the cent, and the grid shows ######.
constexpr double kLargestFigure = 1e15;

// Rows and columns count from 1 here, as in the book: row 7, column 4 gives "D7".
QString cellName(int row, int col)
{
    return platform::sheet::columnName(col) + QString::number(row);
}

/** Whether a number format shows its number as a percentage: a "%" outside quotes and escapes. */
bool isPercentFormat(const QString& code)
{
    bool quoted = false;
    // The formats 0% and 0.0% count as percentages, while 0"%" and 0\% do not, since there the
    // sign is mere text. A backslash outside quotes skips the character after it.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\\')
            ++i;
        else if (!quoted && c == u'%')
            return true;
    }
    return false;
}

/** Why a number is no count of units, or empty when it is one. */
QString notAUnitCount(const Book& book, int sheet, int row, int col, double number)
{
    // The first reason that applies is the one given, so the order matters: a date is stored as a
    // number and would otherwise pass as a count, and -0.5 is reported as "negative", not as
    // "fraction".
    const QString code = book.format(sheet, row, col).numberFormat;
    if (platform::sheet::NumberFormat(code).isDateOrTime())
        return u"date"_s;
    if (isPercentFormat(code))
        return u"percent"_s;
    if (std::fabs(number) >= kLargestFigure)
        return u"too-large"_s;
    if (number < 0)
        return u"negative"_s;
    if (number != std::floor(number))
        return u"fraction"_s;
    return QString();
}

} // namespace

RangeFit RangeFit::check(const Book& book,
                         int sheet,
                         const QString& text,
                         int rows,
                         int columns,
                         bool unitCounts,
                         const QStringList& unworked)
{
    RangeFit fit;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        fit.refusal = u"no-range"_s;
        return fit;
    }
    Area area;
    // The parser moves pos past the reference it reads. Anything left over, as in "C5:N6 x",
    // leaves pos short of the end and refuses the text. Upper case lets "c5:n6" through.
    qsizetype pos = 0;
    const QString upper = trimmed.toUpper();
    if (!platform::sheet::parseAreaAt(upper, pos, area) || pos != upper.size() ||
        (area.kind != Area::Kind::Cell && area.kind != Area::Kind::Range)) {
        fit.refusal = u"not-a-range"_s;
        return fit;
    }
    fit.row1 = area.row1;
    fit.col1 = area.col1;
    fit.rows = area.rows();
    fit.columns = area.columns();
    // The columns must match exactly, but surplus rows may still turn out to be empty, so only too
    // few rows are refused at this point.
    if (fit.rows < rows || fit.columns != columns) {
        fit.refusal = u"range-size"_s;
        return fit;
    }
    // A formula without its result reads empty, but its row is no empty row.
    const auto holdsNothing = [&](int row) {
        for (int col = area.col1; col <= area.col2; ++col) {
            if (!book.value(sheet, row, col).isEmpty() || unworked.contains(cellName(row, col)))
                return false;
        }
        return true;
    };
    // With as many rows as the block, every row is taken, empty or not. With more, only those
    // holding something are: for a block of 2 rows, C5:N7 with row 6 empty gives rows 5 and 7,
    // while three filled rows give 3 and are refused below.
    for (int row = area.row1; row <= area.row2; ++row) {
        if (fit.rows == rows || !holdsNothing(row))
            fit.sheetRows << row;
    }
    if (fit.sheetRows.size() != rows) {
        fit.refusal = u"range-size"_s;
        return fit;
    }
    bool any = false;
    for (qsizetype at = 0; at < fit.sheetRows.size(); ++at) {
        const int row = fit.sheetRows.at(at);
        // The position in the block is noted, not the sheet row: C5:N6 with nothing in row 6 notes
        // 2. Taller cells have already lost their empty rows, so this happens just when the row
        // counts are equal.
        if (holdsNothing(row))
            fit.emptyRows << int(at + 1);
        for (int col = area.col1; col <= area.col2; ++col) {
            const auto value = book.value(sheet, row, col);
            // An empty cell reads 0, but a formula without its result is no figure of 0.
            if (value.isEmpty() && unworked.contains(cellName(row, col))) {
                fit.refusal = u"range-unworked"_s;
                fit.cell = cellName(row, col);
                return fit;
            }
            if (value.isEmpty())
                continue;
            if (!value.isNumber()) {
                // A formula that calls a function the engine does not know gives no figure: the message names it.
                const QStringList unknown = value.isError() ? book.unknownFunctions(sheet, row, col) : QStringList();
                fit.refusal = unknown.isEmpty() ? u"range-text"_s : u"range-unknown-function"_s;
                fit.cell = cellName(row, col);
                fit.function = unknown.value(0);
                return fit;
            }
            // Set before the unit check, so cells that hold nothing but dates or fractions are
            // refused for their units and not as empty.
            any = true;
            // Without unit counts the first figure that is too large ends the check; with them the
            // loop runs on and gathers every unsuitable number for one message.
            if (!unitCounts) {
                if (std::fabs(value.number()) >= kLargestFigure) {
                    fit.refusal = u"range-too-large"_s;
                    fit.cell = cellName(row, col);
                    return fit;
                }
                continue;
            }
            const QString why = notAUnitCount(book, sheet, row, col, value.number());
            if (!why.isEmpty())
                fit.notUnits.append({cellName(row, col), why});
        }
    }
    if (!any)
        fit.refusal = u"range-empty"_s;
    else if (!fit.notUnits.isEmpty())
        fit.refusal = u"range-units"_s;
    return fit;
}

// Reads the rows and columns that check noted, so it needs the same book and sheet that check was
// given.
QList<QList<double>> RangeFit::values(const Book& book, int sheet) const
{
    QList<QList<double>> rowsOut;
    for (const int row : sheetRows) {
        QList<double> line;
        for (int col = col1; col < col1 + columns; ++col) {
            const auto value = book.value(sheet, row, col);
            line << (value.isNumber() ? value.number() : 0.0);
        }
        rowsOut << line;
    }
    return rowsOut;
}

// Only the first number, searched row by row, is tried as the top left corner. If the block does
// not fit from there, the result is empty and no later number is tried.
QString RangeFit::propose(const Book& book, int sheet, int rows, int columns)
{
    const int lastRow = book.lastUsedRow(sheet);
    const int lastCol = book.lastUsedColumn(sheet);
    for (int row = 1; row <= lastRow; ++row) {
        for (int col = 1; col <= lastCol; ++col) {
            if (!book.value(sheet, row, col).isNumber())
                continue;
            // A number in C (column 3) and a block of 12 columns end at 3 + 12 - 1 = 14, which is
            // N.
            const int lastColumn = col + columns - 1;
            if (lastColumn > lastCol)
                return QString();
            // The rows that hold something, as many as the block has: a blank line between products is none.
            int taken = 0;
            // A row counts once, at its first filled cell, and a formula without a value counts as
            // filled, as it may in check. For 2 rows from C5 with row 6 blank, row 5 makes 1 and
            // row 7 makes 2, giving "C5:N7", from which check drops row 6 again.
            for (int at = row; at <= lastRow; ++at) {
                for (int c = col; c <= lastColumn; ++c) {
                    if (book.value(sheet, at, c).isEmpty() && book.formula(sheet, at, c).isEmpty())
                        continue;
                    if (++taken == rows)
                        return cellName(row, col) + u':' + cellName(at, lastColumn);
                    break;
                }
            }
            return QString();
        }
    }
    return QString();
}

ShowRange::ShowRange(QWidget* parent)
    : QWidget(parent), m_title(StepLayout::label(this, "Label1", true)),
      m_instruction(StepLayout::label(this, "Label2")), m_grid(new QTableWidget(this)), m_caption(new QLabel(this)),
      m_text(new QLineEdit(this))
{
    m_grid->setObjectName(u"Grid1"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->horizontalHeader()->setDefaultSectionSize(64);
    m_text->setObjectName(u"Text1"_s);
    m_caption->setObjectName(u"Label3"_s);
    m_caption->setBuddy(m_text);
    auto* row = new QHBoxLayout;
    row->addWidget(m_caption);
    row->addWidget(m_text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_instruction);
    layout->addWidget(m_grid, 1);
    layout->addLayout(row);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &ShowRange::selected);
    // Every change of the text reaches the store, whether typed, proposed or taken from a
    // selection. Store and key must therefore be set before the first text is.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_store)
            m_store->replace(text.trimmed(), m_key);
        highlight(text);
    });
}

void ShowRange::highlight(const QString& text)
{
    // The text came from the user's own selection in the grid, which must stay as it is.
    if (m_selecting)
        return;
    // Typed or proposed cells show selected in the sheet.
    const QSignalBlocker quiet(m_grid);
    // The old selection goes first, so a half-typed or invalid reference leaves nothing selected.
    m_grid->clearSelection();
    Area area;
    qsizetype pos = 0;
    const QString upper = text.trimmed().toUpper();
    if (!platform::sheet::parseAreaAt(upper, pos, area) || pos != upper.size() ||
        (area.kind != Area::Kind::Cell && area.kind != Area::Kind::Range))
        return;
    // The grid counts from 0 and the reference from 1: C5:N6 becomes rows 4 to 5 and columns 2 to
    // 13.
    m_grid->setRangeSelected(QTableWidgetSelectionRange(area.row1 - 1, area.col1 - 1, area.row2 - 1, area.col2 - 1),
                             true);
    m_grid->viewport()->update();
}

void ShowRange::showSheet(const Book& book, int sheet)
{
    const int rows = qMin(book.lastUsedRow(sheet), kShownRows);
    const int columns = qMin(book.lastUsedColumn(sheet), kShownColumns);
    // Signals are held back so that rebuilding the grid does not reach selected and change the
    // text.
    const QSignalBlocker quiet(m_grid);
    m_grid->clear();
    m_grid->setRowCount(rows);
    m_grid->setColumnCount(columns);
    QStringList headers;
    for (int col = 1; col <= columns; ++col)
        headers << platform::sheet::columnName(col);
    m_grid->setHorizontalHeaderLabels(headers);
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= columns; ++col) {
            const QString text = book.formattedText(sheet, row, col);
            if (text.isEmpty())
                continue;
            auto* item = new QTableWidgetItem(text);
            if (book.value(sheet, row, col).isNumber())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row - 1, col - 1, item);
        }
    }
}

void ShowRange::selected()
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    // No selection, or one in several pieces, cannot be written as a single reference, so the text
    // stays as it was.
    if (ranges.size() != 1)
        return;
    const QTableWidgetSelectionRange& range = ranges.first();
    QString text = cellName(range.topRow() + 1, range.leftColumn() + 1);
    if (range.rowCount() > 1 || range.columnCount() > 1)
        text += u':' + cellName(range.bottomRow() + 1, range.rightColumn() + 1);
    // setText emits textChanged before it returns. The flag spans that call: the store is written,
    // but highlight leaves the grid alone.
    m_selecting = true;
    m_text->setText(text);
    m_selecting = false;
}

} // namespace Wxn8_ImportWizard
