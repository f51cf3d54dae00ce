#include "WXN8_Workbook/editor/CellEntryRule.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/Value.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::sheet::Value;

namespace WXN8_Workbook {

namespace {

// A figure at least this large is none a plan can hold: the statements would overflow.
constexpr double kLargestFigure = 1e15;
// The last day a date's cell shows (31 December 9999).
constexpr double kLastDate = 2958465;

/** A number format in lower case, its colours and its texts (quoted or behind a backslash) left out. */
QString bareFormat(const QString& code)
{
    static const QRegularExpression colourOrText(u"\\[[^\\]]*\\]|\"[^\"]*\"|\\\\."_s);
    return code.toLower().remove(colourOrText);
}

CellEntryRule::Refusal refusal(const char* id, const char* title, const char* prompt, const QString& text)
{
    return {QString::fromLatin1(id), QString::fromUtf8(title), QString::fromUtf8(prompt), text, QString()};
}

CellEntryRule::Refusal notAFigure(const QString& text)
{
    return refusal("err_notafigure",
                   "Not a figure",
                   "\"#text#\" is not a number. Type the figure in digits, for example 4500.",
                   text);
}

CellEntryRule::Refusal tooLarge(const QString& text)
{
    return refusal("err_figuretoolarge",
                   "Figure too large",
                   "#text# is larger than any figure of a plan. Type a smaller figure.",
                   text);
}

CellEntryRule::Refusal notADate(const QString& text)
{
    return refusal("err_notadate",
                   "Not a date",
                   "\"#text#\" is not a date. Type it as the table shows dates, for example 3/15/2027, or as "
                   "2027-03-15.",
                   text);
}

CellEntryRule::Refusal notAFigureFormula(const QString& text)
{
    return refusal("err_formulanotafigure",
                   "Not a figure",
                   "The formula #text# does not work out to a figure. Finish it, or type the figure in digits.",
                   text);
}

CellEntryRule::Refusal unknownFunction(const QString& text, const QString& function)
{
    CellEntryRule::Refusal said = refusal("err_unknownfunction",
                                          "Unknown function",
                                          "The formula #text# calls #function#, which is no function this program "
                                          "knows. Correct the function's name, or type the figure in digits.",
                                          text);
    said.function = function;
    return said;
}

CellEntryRule::Refusal belowZero(CellEntryRule::AtLeastZero what, const QString& text)
{
    if (what == CellEntryRule::AtLeastZero::Loan)
        return refusal("err_loanbelowzero",
                       "Not a loan received",
                       "#text# is below zero. Type the loans you receive, zero or more: what you repay goes in the Cash "
                       "Flow's row \"Loan repayments due\".",
                       text);
    return refusal("err_purchasebelowzero",
                   "Not a purchase",
                   "#text# is below zero. Type what you pay for what you buy, zero or more: the plan works out no sale "
                   "of equipment or stock.",
                   text);
}

/** The workbook's name of the cells that take no figure below zero of a kind. */
const char* atLeastZeroName(CellEntryRule::AtLeastZero what)
{
    return what == CellEntryRule::AtLeastZero::Loan ? "entry_loans" : "entry_purchases";
}

/** Digits the number reader gave up on only because they overflow: "1e309". */
bool overflows(QString text)
{
    static const QRegularExpression decoration(u"[\\s,()$£€¥+-]"_s);
    text.remove(decoration);
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    return !ok && std::isinf(number);
}

} // namespace

CellEntryRule::CellEntryRule(const platform::sheet::CellFormat& format,
                             const Value& value,
                             const QString& rowLabel,
                             bool planTable,
                             const QString& currencySymbol,
                             const std::function<Kind()>& neighbours)
    : m_planTable(planTable)
    , m_currencySymbol(currencySymbol)
{
    const std::optional<Kind> shown = shownBy(format.numberFormat);
    if (!planTable)
        m_kind = value.isNumber() && shown != Kind::Date ? Kind::Figure : Kind::Label;
    else if (shown)
        m_kind = *shown;
    else
        // A cell in General, as the format dialog or a paste may have left it, takes what the cells beside it take.
        m_kind = neighbours();
    const PerCent percent = perCentShownBy(format.numberFormat);
    m_percentCell = m_kind == Kind::Figure && percent == PerCent::Hundredths;
    m_percentRow =
        m_kind == Kind::Figure && !m_percentCell && (percent == PerCent::Figure || rowLabel.contains(u'%'));
}

CellEntryRule::AtLeastZero CellEntryRule::atLeastZeroOf(const platform::sheet::Book& book, int sheet, int row, int col)
{
    for (const AtLeastZero what : {AtLeastZero::Purchase, AtLeastZero::Loan}) {
        if (book.nameHolds(QString::fromLatin1(atLeastZeroName(what)), sheet, row, col))
            return what;
    }
    return AtLeastZero::Any;
}

CellEntryRule CellEntryRule::of(
    const platform::sheet::Book& book, int sheet, int row, int col, bool planTable, const QString& currencySymbol)
{
    CellEntryRule rule(
        book.format(sheet, row, col),
        book.value(sheet, row, col),
        book.value(sheet, row, 1).toText(),
        planTable,
        currencySymbol,
        [&] {
            return neighboursTake(book.lastUsedRow(sheet), book.lastUsedColumn(sheet), row, col, [&](int r, int c) {
                return book.format(sheet, r, c);
            });
        });
    if (planTable)
        rule.setAtLeastZero(atLeastZeroOf(book, sheet, row, col));
    return rule;
}

std::optional<CellEntryRule::Kind> CellEntryRule::shownBy(const QString& numberFormat)
{
    if (platform::sheet::NumberFormat(numberFormat).isDateOrTime())
        return Kind::Date;
    const QString bare = bareFormat(numberFormat).trimmed();
    if (bare.isEmpty() || bare == u"general"_s || bare == u"@"_s)
        return std::nullopt;
    return Kind::Figure;
}

CellEntryRule::PerCent CellEntryRule::perCentShownBy(const QString& numberFormat)
{
    if (bareFormat(numberFormat).contains(u'%'))
        return PerCent::Hundredths;
    // The sign as text, quoted or behind a backslash: 0.00"%" or 0.00\%.
    static const QRegularExpression signAsText(u"\"[^\"]*%[^\"]*\"|\\\\%"_s);
    return numberFormat.contains(signAsText) ? PerCent::Figure : PerCent::None;
}

CellEntryRule::Kind CellEntryRule::neighboursTake(int rows, int columns, int row, int col, const FormatAt& formatAt)
{
    // The input cells of a column take one kind of entry (a list of labels, a month's figures, dates); a cell alone
    // in its column takes what its row does, and one alone in both is a figure of the model, as a term or a rate.
    const auto nearest = [&](int count, int at, const auto& formatOf) -> std::optional<std::optional<Kind>> {
        std::optional<std::optional<Kind>> found;
        for (int distance = 1; distance < count; ++distance) {
            for (const int other : {at - distance, at + distance}) {
                if (other < 1 || other > count)
                    continue;
                const platform::sheet::CellFormat format = formatOf(other);
                if (format.locked)
                    continue;
                if (const std::optional<Kind> shown = shownBy(format.numberFormat))
                    return shown;
                found = std::optional<Kind>();
            }
        }
        return found;
    };
    const auto inColumn = nearest(qMax(rows, row), row, [&](int r) { return formatAt(r, col); });
    const auto taken = inColumn ? inColumn : nearest(qMax(columns, col), col, [&](int c) { return formatAt(row, c); });
    if (!taken)
        return Kind::Figure;
    return taken->value_or(Kind::Label);
}

std::optional<CellEntryRule::Refusal>
CellEntryRule::readTyped(QString& entry, platform::sheet::Book& book, int sheet) const
{
    if (m_kind == Kind::Label) {
        if (!m_planTable)
            readUsersFigure(entry);
        return std::nullopt;
    }
    const QString typed = entry.trimmed();
    if (typed.startsWith(u'=')) {
        Value result;
        try {
            result = book.evaluate(typed.mid(1), sheet);
        } catch (const std::exception&) {
            return notAFigureFormula(typed);
        }
        if (!result.isNumber() && !result.isEmpty()) {
            const QStringList unknown = book.unknownFunctions(typed);
            if (!unknown.isEmpty())
                return unknownFunction(typed, unknown.first());
        }
        return checkFormulaResult(result, typed);
    }
    return readText(entry, true);
}

std::optional<CellEntryRule::Refusal> CellEntryRule::checkFormulaResult(const Value& result,
                                                                        const QString& formula) const
{
    if (result.isEmpty())
        return std::nullopt;
    if (!result.isNumber())
        return notAFigureFormula(formula);
    if (m_atLeastZero != AtLeastZero::Any && result.number() < 0)
        return belowZero(m_atLeastZero, formula);
    return std::nullopt;
}

std::optional<CellEntryRule::Refusal>
CellEntryRule::readStored(Value& value, const QString& formula, const QStringList& unknown) const
{
    if (m_kind == Kind::Label)
        return std::nullopt;
    if (!formula.isEmpty()) {
        if (!value.isNumber() && !value.isEmpty() && !unknown.isEmpty())
            return unknownFunction(u'=' + formula, unknown.first());
        return checkFormulaResult(value, u'=' + formula);
    }
    switch (value.type()) {
    case Value::Type::Empty:
        return std::nullopt;
    case Value::Type::Number:
        if (m_kind == Kind::Date)
            return value.number() >= 0 && value.number() <= kLastDate
                       ? std::nullopt
                       : std::optional(notADate(platform::sheet::generalText(value.number())));
        return checkNumber(value.number(), platform::sheet::generalText(value.number()));
    case Value::Type::Text: {
        QString entry = value.text();
        if (auto refused = readText(entry, false))
            return refused;
        value = entry.isEmpty() ? Value() : Value::fromNumber(entry.toDouble());
        return std::nullopt;
    }
    default:
        return m_kind == Kind::Date ? notADate(value.toText()) : notAFigure(value.toText());
    }
}

std::optional<CellEntryRule::Refusal> CellEntryRule::readText(QString& entry, bool typedInPercent) const
{
    const QString text = entry.trimmed();
    // Blanks leave the cell empty: spaces are no figure, and an empty cell counts as none.
    if (text.isEmpty()) {
        entry.clear();
        return std::nullopt;
    }
    if (m_kind == Kind::Date) {
        double serial = 0;
        if (auto refused = readDateText(text, serial))
            return refused;
        bool plain = false;
        text.toDouble(&plain);
        if (!plain)
            entry = QString::number(serial, 'g', 15);
        return std::nullopt;
    }
    double number = 0;
    if (auto refused = readFigureText(text, number))
        return refused;
    if (auto refused = checkNumber(number, text))
        return refused;
    if (m_percentCell && typedInPercent) {
        // A rate is typed in per cent, its sign or not: 7.5 is 7.5 %.
        entry = QString::number(number / 100, 'g', 15);
        return std::nullopt;
    }
    // A figure written as the table shows it goes in as the number it reads.
    bool plain = false;
    text.toDouble(&plain);
    if (!plain)
        entry = QString::number(number, 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

void CellEntryRule::readUsersFigure(QString& entry) const
{
    // A figure written with group separators, a currency symbol or brackets is the number a sum of the table reads, as
    // any spreadsheet takes it; any other text goes in as typed.
    const QString text = entry.trimmed();
    const std::optional<double> number = figureOf(text);
    if (!number)
        return;
    bool plain = false;
    text.toDouble(&plain);
    if (!plain)
        entry = QString::number(*number, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> CellEntryRule::figureOf(const QString& text) const
{
    const QString figure = text.trimmed();
    double number = 0;
    if (figure.isEmpty() || figure.startsWith(u'=') || readFigureText(figure, number) || checkNumber(number, figure))
        return std::nullopt;
    return number;
}

std::optional<CellEntryRule::Refusal> CellEntryRule::readFigureText(const QString& text, double& number) const
{
    QString figure = text;
    // The plan's symbol may take several characters ("C$", "HK$", "$A"): it goes first, before or after the digits.
    if (!m_currencySymbol.isEmpty() && m_currencySymbol != u"$"_s) {
        const qsizetype at = figure.indexOf(m_currencySymbol, 0, Qt::CaseInsensitive);
        if (at >= 0)
            figure.remove(at, m_currencySymbol.size());
    }
    if (figure.contains(u'%')) {
        if (!m_percentCell && !m_percentRow)
            return refusal("err_percentsign",
                           "Not a per cent cell",
                           "\"#text#\" has a per cent sign, which belongs only in a cell that shows per cent. Type "
                           "the figure without it.",
                           text);
        // The figure before the sign is the per cent the cell or its row shows.
        figure = figure.trimmed();
        if (figure.endsWith(u'%'))
            figure.chop(1);
    }
    // Thousands grouped by spaces, as many regions write them: "1 234 567".
    static const QRegularExpression spaceGroups(u"(?<=\\d)[ \u00a0\u2009\u202f](?=\\d{3}(?!\\d))"_s);
    figure.remove(spaceGroups);
    if (platform::sheet::parseNumericText(figure.trimmed(), number))
        return std::nullopt;
    return overflows(figure) ? tooLarge(text) : notAFigure(text);
}

std::optional<CellEntryRule::Refusal> CellEntryRule::readDateText(const QString& text, double& serial) const
{
    bool ok = false;
    serial = text.toDouble(&ok);
    bool hasDate = false;
    if (!ok)
        ok = platform::sheet::parseDateTimeText(text, serial, hasDate) && hasDate;
    if (ok && serial >= 0 && serial <= kLastDate)
        return std::nullopt;
    return notADate(text);
}

std::optional<CellEntryRule::Refusal> CellEntryRule::checkNumber(double number, const QString& text) const
{
    if (!std::isfinite(number) || std::abs(number) >= kLargestFigure)
        return tooLarge(text);
    if (m_atLeastZero != AtLeastZero::Any && number < 0)
        return belowZero(m_atLeastZero, text);
    return std::nullopt;
}

} // namespace WXN8_Workbook
