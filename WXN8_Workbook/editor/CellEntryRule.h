#pragma once

#include <QtCore/QString>

#include <optional>

namespace platform::sheet {
class Book;
struct CellFormat;
class Value;
} // namespace platform::sheet

namespace WXN8_Workbook {

/**
 * What a cell of a table takes, whichever way an entry reaches it (typed, pasted, filled, a dialog's formula): a
 * figure's cell a number or nothing, a date's cell a date or nothing, a label's cell any text.
 */
class CellEntryRule
{
public:
    enum class Kind { Label, Figure, Date };

    /** Why an entry is refused: a message id with its English texts, "#text#" standing for the entry. */
    struct Refusal
    {
        QString id;
        QString title;
        QString prompt;
        /** The entry as it reached the cell. */
        QString text;
    };

    /**
     * The rule of a cell as it is before the entry, its row labelled `rowLabel`. In a plan's own table the number
     * format decides (a date's, a figure's, or General and Text for a label, unless the cell holds a number); in a
     * table of the user's own only a cell holding a number outside a date's format takes figures alone.
     */
    CellEntryRule(const platform::sheet::CellFormat& format,
                  const platform::sheet::Value& value,
                  const QString& rowLabel,
                  bool planTable,
                  const QString& currencySymbol);
    /** The rule of a cell of a book, its row's label in column A. */
    static CellEntryRule
    of(const platform::sheet::Book& book, int sheet, int row, int col, bool planTable, const QString& currencySymbol);

    Kind kind() const { return m_kind; }
    /**
     * Reads a typed entry: when the cell takes it, `entry` becomes what the cell stores (a figure written as the
     * table shows figures its number, a rate typed in per cent its fraction, a date its serial, blanks nothing); a
     * formula must work out to a figure in `book`.
     */
    std::optional<Refusal> readTyped(QString& entry, platform::sheet::Book& book, int sheet) const;
    /**
     * Checks what a command left in the cell, `formula` empty for a constant: a text that reads as the cell's figure
     * or date becomes that number in `value`.
     */
    std::optional<Refusal> readStored(platform::sheet::Value& value, const QString& formula) const;

private:
    std::optional<Refusal> readText(QString& entry, bool typedInPercent) const;
    std::optional<Refusal> readFigureText(const QString& text, double& number) const;
    std::optional<Refusal> readDateText(const QString& text, double& serial) const;
    std::optional<Refusal> checkNumber(double number, const QString& text) const;

    Kind m_kind = Kind::Label;
    /** The cell shows per cent: a rate typed as it shows, 25 for 25 %. */
    bool m_percentCell = false;
    /** The row says its figures are per cent ("% a year"): the sign may come with them. */
    bool m_percentRow = false;
    QString m_currencySymbol;
};

} // namespace WXN8_Workbook
