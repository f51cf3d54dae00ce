/*
 * Puts a currency symbol into the number formats of table cells, one cell at a time.
 * FormatSelectionAsCurrency and ApplyCustomCurrencyToAll keep the shape of a currency format and
 * exchange m_previousCurrencySymbol for m_currencySymbol, while ApplyRegionalCurrencyToAll puts
 * one of two formats built from the QLocale in place of the whole format. Both runs over all
 * tables walk m_definitions, lift the protection of each view while its cells change and widen the
 * number columns at the end. A std::exception inside one table ends that table only, and the run
 * goes on with the next.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>

// Currency formats: the selection's, the plan's symbol over every table, and the symbol of the user's region.
using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::Book;
using platform::sheet::FormatChange;

namespace WXN8_Workbook {

namespace {

// Used for selected cells that have no currency format of their own. The "_)" leaves a gap as wide
// as a closing bracket, so positive figures line up with the bracketed negative ones.
const QString kDefaultCurrencyFormat = u"$#,##0_);[Red]($#,##0)"_s;

/** Whether the regional run touches a format: not general, a plain 0, a percentage or a date. */
bool takesRegionalCurrency(const QString& format, const QString& symbol)
{
    const QString upper = format.toUpper();
    // An M or a Y anywhere rules the format out, so "h:mm" is passed over as well as "d/m/yyyy".
    if (upper == u"GENERAL"_s || upper == u"0"_s || upper.contains(u'%') || upper.contains(u'Y') ||
        upper.contains(u'M'))
        return false;
    // The dollar sign counts in any region. The test for an empty symbol is needed because every
    // text contains the empty one. "#,##0.00" holds neither sign and stays as it is.
    return upper.contains(u'$') || (!symbol.isEmpty() && upper.contains(symbol));
}

void setNumberFormat(Book& book, int sheet, int row, int col, const QString& format)
{
    FormatChange change;
    change.setNumberFormat(format);
    book.applyFormat(sheet, {Area::cell(row, col)}, change);
}

// Drops a std::exception from the step so that the caller carries on; exceptions of other types
// still pass through.
template <typename Step> void spreadsheetCurrencyStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

} // namespace

// Never returns an empty text: RegionalCurrencyFormat tests with startsWith and endsWith, and both
// hold for an empty symbol.
QString Spreadsheet::RegionalCurrencySymbol()
{
    const QString symbol = QLocale().currencySymbol(QLocale::CurrencySymbol);
    return symbol.isEmpty() ? u"$"_s : symbol;
}

QString Spreadsheet::RegionalCurrencyFormat(bool decimals)
{
    // The symbol stands where the user's region writes it: before the amount or after it.
    const QLocale locale;
    const QString symbol = RegionalCurrencySymbol();
    const QString amount = decimals ? u"#,##0.00"_s : u"#,##0"_s;
    // The symbol goes after the amount only when the sample ends with it and does not start with
    // it; any other layout falls back to the symbol in front.
    const bool after =
        !locale.toCurrencyString(1.0).startsWith(symbol) && locale.toCurrencyString(1.0).endsWith(symbol);
    const QString positive = after ? amount + u" $"_s : u"$"_s + amount;
    return WorkbookHelper::RewriteCurrencyFormat(positive + u"_);[Red]("_s + positive + u')', symbol, u"$"_s);
}

void Spreadsheet::FormatSelectionAsCurrency()
{
    m_gridView->book().setModified(true);
    Area area = m_gridView->selectionArea(0);
    // The loops below visit every cell of the area, so it is cut at the last column and row of the
    // grid first.
    area.col2 = qMin(area.col2, m_gridView->MaxCol());
    area.row2 = qMin(area.row2, m_gridView->MaxRow());
    const int sheet = m_gridView->CurrentSheet();
    m_masterBook->setCurrentSheet(sheet);
    // The loop moves the master's selection to each cell in turn; this text puts it back
    // afterwards.
    const QString selection = m_masterBook->Selection();
    Book& book = m_masterBook->book();
    for (int row = area.row1; row <= area.row2; ++row) {
        for (int col = area.col1; col <= area.col2; ++col) {
            m_masterBook->SetSelection(row, col, row, col);
            const QString format = book.format(sheet, row, col).numberFormat;
            // A currency cell is its own source and so keeps its decimals and its style for
            // negatives; a General cell starts from the default format.
            const QString source =
                WorkbookHelper::IsCurrencyFormat(format, m_previousCurrencySymbol) ? format : kDefaultCurrencyFormat;
            // The call names no cell: it works on the master's selection, which was set to this
            // cell just above.
            m_masterBook->setCellNumberFormat(
                WorkbookHelper::RewriteCurrencyFormat(source, m_currencySymbol, m_previousCurrencySymbol));
        }
    }
    m_masterBook->setSelection(selection);
    spreadsheetCurrencyStep([&] { platform::sheet::grid::widenColumnsForNumbers(*m_gridView, area); });
    m_grid->Repaint();
}

void Spreadsheet::widenTablesForNumbers()
{
    // A longer symbol ("HK$" for "$") must not turn the figures into "#".
    for (const TableDefPtr& definition : m_definitions) {
        platform::sheet::View* view = tableView(definition->ID());
        if (!view || !definition->RangeNames)
            continue;
        for (const QString& name : *definition->RangeNames) {
            // One step for each name, so a name that cannot be resolved does not keep the other
            // ranges from being widened.
            spreadsheetCurrencyStep([&] {
                for (const Area& area : view->book().nameAreas(name))
                    platform::sheet::grid::widenColumnsForNumbers(*view, area);
            });
        }
    }
}

void Spreadsheet::ApplyCustomCurrencyToAll()
{
    const QString description = u"applying regional currency"_s;
    RequestWorkbookSave();
    // Each distinct format is rewritten once; the key ignores letter case.
    QHash<QString, QString> rewritten;
    // Both symbols must be known and differ. With an empty previous symbol, a text cell of blanks
    // would match after trimming and be overwritten.
    const bool relabel = !m_previousCurrencySymbol.isEmpty() && !m_currencySymbol.isEmpty() &&
                         m_previousCurrencySymbol != m_currencySymbol;
    BusyState busy(*this);
    const qint32 total = qint32(m_definitions.count());
    qint32 n = 0;
    for (const TableDefPtr& definition : m_definitions) {
        // Counted before the check for a view, so the progress reaches the total even when some
        // tables have none.
        ++n;
        ReportProgress(n, total, description);
        if (n % 5 == 0)
            RequestWorkbookSave();
        platform::sheet::View* view = tableView(definition->ID());
        if (!view)
            continue;
        // Put back after the catch block, so a table whose run breaks off halfway gets its
        // protection back too.
        const bool protection = view->EnableProtection();
        view->setEnableProtection(false);
        try {
            Book& book = view->book();
            const int sheet = view->CurrentSheet();
            for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
                for (int col = 1; col <= book.lastUsedColumn(sheet); ++col) {
                    // A unit label that is the symbol alone ("$" beside the amounts) follows it.
                    if (relabel) {
                        // This comes before the format check, whose "continue" would skip a label
                        // cell without a currency format. Going from "$" to "€", " $ " becomes "€"
                        // and "Cost in $" stays; a formula that yields the symbol is left alone,
                        // as writing text would replace it.
                        const platform::sheet::Value value = book.value(sheet, row, col);
                        if (value.isText() && value.text().trimmed() == m_previousCurrencySymbol &&
                            book.formula(sheet, row, col).isEmpty())
                            book.setValue(sheet, row, col, platform::sheet::Value::fromText(m_currencySymbol));
                    }
                    const QString format = book.format(sheet, row, col).numberFormat;
                    if (!WorkbookHelper::IsCurrencyFormat(format, m_previousCurrencySymbol))
                        continue;
                    const QString key = format.toLower();
                    auto found = rewritten.constFind(key);
                    if (found == rewritten.constEnd())
                        found = rewritten.insert(
                            key,
                            WorkbookHelper::RewriteCurrencyFormat(format, m_currencySymbol, m_previousCurrencySymbol));
                    setNumberFormat(book, sheet, row, col, *found);
                }
            }
        } catch (const std::exception&) {
        }
        view->setEnableProtection(protection);
    }
    widenTablesForNumbers();
    ReportProgress(-1, total, description);
}

// Asks first and changes nothing unless the answer is Ok or Yes. Unlike the custom run it skips
// user-defined tables, and it does not touch m_currencySymbol or m_previousCurrencySymbol.
void Spreadsheet::ApplyRegionalCurrencyToAll()
{
    const QString description = u"applying regional currency"_s;
    const QString symbol = RegionalCurrencySymbol();
    const EditorAnswer answer = showMessage(u"confirm_regionalsettings"_s,
                                            u"Set Currency format using Windows Regional Settings"_s,
                                            u"Apply currency format defined in your Windows Regional Settings?"_s,
                                            EditorMessage::Icon::Question,
                                            EditorMessage::Buttons::OkCancel);
    if (answer != EditorAnswer::Ok && answer != EditorAnswer::Yes)
        return;
    const QString withDecimals = RegionalCurrencyFormat(true);
    const QString withoutDecimals = RegionalCurrencyFormat(false);
    BusyState busy(*this);
    const qint32 total = qint32(m_definitions.count());
    qint32 n = 0;
    for (const TableDefPtr& definition : m_definitions) {
        ++n;
        ReportProgress(n, total, description);
        if (definition->IsUserDefined)
            continue;
        platform::sheet::View* view = tableView(definition->ID());
        if (!view)
            continue;
        const bool protection = view->EnableProtection();
        view->setEnableProtection(false);
        try {
            Book& book = view->book();
            const int sheet = view->CurrentSheet();
            for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
                for (int col = 1; col <= book.lastUsedColumn(sheet); ++col) {
                    const QString format = book.format(sheet, row, col).numberFormat;
                    if (!takesRegionalCurrency(format, symbol))
                        continue;
                    // Only the presence of a decimal point is carried over: "$#,##0" gets the
                    // format without decimals, while "$#,##0.000" gets the one with two.
                    setNumberFormat(book, sheet, row, col, format.contains(u'.') ? withDecimals : withoutDecimals);
                }
            }
        } catch (const std::exception&) {
        }
        view->setEnableProtection(protection);
    }
    widenTablesForNumbers();
    // Table numbers start at 1, so -1 cannot be mistaken for one; it is sent once the columns are
    // widened.
    ReportProgress(-1, total, description);
}

} // namespace WXN8_Workbook
