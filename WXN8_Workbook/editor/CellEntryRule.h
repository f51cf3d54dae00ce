#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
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
    /**
     * What a figure's cell takes none of below zero, as the workbook names its cells (`entry_purchases`,
     * `entry_loans`): a purchase (the model sells nothing) or a loan received (a repayment goes elsewhere).
     */
    enum class AtLeastZero { Any, Purchase, Loan };
    /**
     * How a number format shows per cent: not at all; with its own sign, the cell holding hundredths (0.25 shows
     * 25 %); or with the sign written as text after a figure in per cent (6.5 shows 6.5 %).
     */
    enum class PerCent { None, Hundredths, Figure };

    /** Why an entry is refused: a message id with its English texts, "#text#" standing for the entry. */
    struct Refusal
    {
        QString id;
        QString title;
        QString prompt;
        /** The entry as it reached the cell. */
        QString text;
        /** A function the entry's formula calls that is unknown, "#function#" in the prompt. */
        QString function;
    };

    /** The format of a cell of a sheet, by its row and column. */
    using FormatAt = std::function<platform::sheet::CellFormat(int row, int col)>;

    /**
     * The rule of a cell as it is before the entry, its row labelled `rowLabel`. In a plan's own table a date's or a
     * figure's number format decides; a cell in General or Text takes what the input cells beside it take
     * (`neighbours`, asked only then). In a table of the user's own only a cell holding a number outside a date's
     * format takes figures alone.
     */
    CellEntryRule(const platform::sheet::CellFormat& format,
                  const platform::sheet::Value& value,
                  const QString& rowLabel,
                  bool planTable,
                  const QString& currencySymbol,
                  const std::function<Kind()>& neighbours);
    /** The rule of a cell of a book, its row's label in column A. */
    static CellEntryRule
    of(const platform::sheet::Book& book, int sheet, int row, int col, bool planTable, const QString& currencySymbol);
    /** What a cell of a book takes none of below zero. */
    static AtLeastZero atLeastZeroOf(const platform::sheet::Book& book, int sheet, int row, int col);
    void setAtLeastZero(AtLeastZero what) { m_atLeastZero = what; }
    /** What a number format shows: a date or a figure; nothing for General and Text, which show what they hold. */
    static std::optional<Kind> shownBy(const QString& numberFormat);
    /** How a number format shows per cent. */
    static PerCent perCentShownBy(const QString& numberFormat);
    /**
     * What an input cell of a plan's table takes from the other input cells of its column, else of its row (rows 1
     * to `rows`, columns 1 to `columns`): what the nearest one's number format shows, a label where none shows a
     * figure or a date, and a figure where the cell stands alone, as the model's own figures do.
     */
    static Kind neighboursTake(int rows, int columns, int row, int col, const FormatAt& formatAt);

    Kind kind() const { return m_kind; }
    /**
     * Reads a typed entry: when the cell takes it, `entry` becomes what the cell stores (a figure written as the
     * table shows figures its number, a rate typed in per cent its fraction, a date its serial, blanks nothing); a
     * formula must work out to a figure in `book`. A label's cell of a table of the user's own takes a figure so
     * written as its number too.
     */
    std::optional<Refusal> readTyped(QString& entry, platform::sheet::Book& book, int sheet) const;
    /**
     * Checks what a command left in the cell, `formula` empty for a constant, `unknown` the functions it calls that
     * are unknown: a text that reads as the cell's figure or date becomes that number in `value`.
     */
    std::optional<Refusal>
    readStored(platform::sheet::Value& value, const QString& formula, const QStringList& unknown = {}) const;
    /**
     * The number of a figure written as tables show figures, with group separators (commas or spaces), a currency
     * symbol or brackets ("(200)", "$1,234", "1 234"), as a label's cell of a table of the user's own takes it when
     * typed; none for any other text.
     */
    std::optional<double> figureOf(const QString& text) const;

private:
    std::optional<Refusal> readText(QString& entry, bool typedInPercent) const;
    void readUsersFigure(QString& entry) const;
    std::optional<Refusal> readFigureText(const QString& text, double& number) const;
    std::optional<Refusal> readDateText(const QString& text, double& serial) const;
    std::optional<Refusal> checkNumber(double number, const QString& text) const;
    std::optional<Refusal> checkFormulaResult(const platform::sheet::Value& result, const QString& formula) const;

    Kind m_kind = Kind::Label;
    bool m_planTable = true;
    /** The cell shows per cent: a rate typed as it shows, 25 for 25 %. */
    bool m_percentCell = false;
    /** The row says its figures are per cent ("% a year"), or the cell shows the sign after them: it may come with
     * them. */
    bool m_percentRow = false;
    QString m_currencySymbol;
    AtLeastZero m_atLeastZero = AtLeastZero::Any;
};

} // namespace WXN8_Workbook
