/*
 * Edits the XML text of one plan table at a time and hands back the whole item as text. Each edit
 * loads the text into a document of its own, picks rows by block id and writes cells in place.
 * Where figures change columns, a row's old figures are copied out before its first cell is
 * written. `renewed` comes last, as it both stamps the item and turns it into the returned text.
 */
#include "WXN8_AcctgTables/TableEdits.h"

#include "WXN8_AcctgTables/BlockRows.h"

#include "platform/com/ItemId.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_AcctgTables::TableEdits {

namespace {

// The past performance table's year columns, after the row's name.
constexpr int kPastYears = 3;

/** The item's new save id: the workbook reads again only a table whose id changed. */
QString renewed(XmlDocument& item)
{
    // A change made to the document after this call would miss the returned text. An item without
    // the element gets one.
    const XmlNode root = item.documentElement();
    XmlNode stamp = root.selectSingleNode(u"lastsavedid"_s);
    if (stamp.isNull())
        stamp = XmlNode(root).appendChild(item.createElement(u"lastsavedid"_s));
    stamp.setText(com::NewItemID());
    return root.xml();
}

bool isFormula(const QString& text)
{
    return text.trimmed().startsWith(u'=');
}

// The sheet's columns of the first year's months: C to N.
constexpr int kFirstMonthColumn = 3;
constexpr int kMonths = 12;

/** Whether the formula reads only cells of the columns A and B, the row's name and rate: its month is no matter. */
bool readsNoMonth(const QString& formula)
{
    // Quoted text goes first, so that a string such as "C5" is not taken for a cell.
    static const QRegularExpression strings(u"\"[^\"]*\""_s);
    // `$C$5` and `C5` both yield the column C, while a function name such as LOG10( is no
    // reference. So `=100 * (1 + B7 / 100)` passes with B alone, `=SUM(C5:C9)` fails at C, and a
    // formula without references passes.
    static const QRegularExpression reference(u"(?<![A-Za-z0-9_.$])\\$?([A-Za-z]{1,3})\\$?[0-9]+(?![A-Za-z0-9_(])"_s);
    QString text = formula;
    text.remove(strings);
    for (auto match = reference.globalMatch(text); match.hasNext();) {
        const QString column = match.next().captured(1).toUpper();
        if (column != u"A"_s && column != u"B"_s)
            return false;
    }
    return true;
}

/** Whether a month's cell holds a figure other than 0: a number, or a formula other than a growth of 0. */
bool holdsFigure(const QString& text)
{
    if (isFormula(text)) {
        // `=0.00 * (1 + B5)` matches and counts as no figure; in `=0.5 * (1 + B5)` the 5 stands
        // before the asterisk, so that is a figure.
        static const QRegularExpression zeroGrowth(u"^=\\s*[-+]?0*\\.?0*\\s*\\*"_s);
        return !zeroGrowth.match(text.trimmed()).hasMatch();
    }
    return BlockRows::isNumberText(text) && BlockRows::numberOf(text) != 0;
}

/** Whether two month cells hold the same input: the same number, however written, or the same text. */
bool sameInput(const QString& one, const QString& other)
{
    if (BlockRows::isNumberText(one) && BlockRows::isNumberText(other))
        return BlockRows::numberOf(one) == BlockRows::numberOf(other);
    return one.trimmed() == other.trimmed();
}

} // namespace

QString withoutUnits(const QString& tableItem)
{
    XmlDocument item;
    if (!item.loadXML(tableItem))
        return QString();
    for (const QString& id : {u"db_sales_units"_s, u"db_sales_prices"_s, u"db_sales_costs"_s}) {
        const XmlNode block = BlockRows::findBlockAnywhere(item.documentElement(), id);
        for (const XmlNode& row : BlockRows::elementChildren(block)) {
            const QList<XmlNode> cells = BlockRows::elementChildren(row);
            // The first cell is the product's name.
            for (int i = 1; i < cells.size(); ++i) {
                if (BlockRows::isNumberText(cells.at(i).text()))
                    BlockRows::setCell(row, i, u"0"_s);
            }
        }
    }
    return renewed(item);
}

QString pastYearsMoved(const QString& tableItem, int years, bool* dropped)
{
    if (dropped)
        *dropped = false;
    XmlDocument item;
    if (!item.loadXML(tableItem))
        return QString();
    for (const char* name :
         {"sales", "shorttermassets", "longtermassets", "liabilities", "longtermliabilities", "capital"}) {
        const XmlNode block =
            BlockRows::findBlockAnywhere(item.documentElement(), u"db_pastperformance_"_s + QLatin1StringView(name));
        for (const XmlNode& row : BlockRows::elementChildren(block)) {
            // With `years` at 1, column 2 takes what column 1 held, and column 1 has been
            // overwritten by then.
            QStringList figures;
            for (int year = 1; year <= kPastYears; ++year)
                figures << BlockRows::cellText(row, year);
            if (BlockRows::elementChildren(row).size() <= kPastYears ||
                std::any_of(figures.cbegin(), figures.cend(), isFormula))
                continue;
            for (int year = 1; year <= kPastYears; ++year) {
                const int from = year - years;
                BlockRows::setCell(row, year, from >= 1 && from <= kPastYears ? figures.at(from - 1) : u"0"_s);
                // The same move seen from the old column: with `years` at 1, column 3 would go to
                // 4, so a figure other than 0 there is lost and reported.
                const int to = year + years;
                if (dropped && (to < 1 || to > kPastYears) && BlockRows::numberOf(figures.at(year - 1)) != 0)
                    *dropped = true;
            }
        }
    }
    return renewed(item);
}

QList<MonthRow> monthRows(const XmlNode& tableBlocks, const QStringList& blocks)
{
    QList<MonthRow> rows;
    for (const XmlNode& block : BlockRows::elementChildren(tableBlocks)) {
        // Only the model's own ranges: a table made from a spreadsheet has no months.
        const QString id = block.attribute(u"id"_s);
        if (!id.startsWith(u"db_"_s, Qt::CaseInsensitive) ||
            (!blocks.isEmpty() && !blocks.contains(id, Qt::CaseInsensitive)))
            continue;
        bool ok = false;
        const int startColumn = block.attribute(u"startcol"_s).toInt(&ok);
        // Zero-based cell of column C: a block that starts in column A (1) gives 2, one from B
        // gives 1; one that starts after C gives a negative number and is skipped.
        const int first = kFirstMonthColumn - startColumn;
        if (!ok || first < 0)
            continue;
        for (const XmlNode& row : BlockRows::elementChildren(block)) {
            if (BlockRows::elementChildren(row).size() < first + kMonths)
                continue;
            const XmlNode label = startColumn == 1 ? BlockRows::elementChildren(row).value(0) : XmlNode();
            // A label formula's text starts with =, so its saved result in `val` serves as the
            // name; the placeholder `*null*` counts as no name.
            QString name = (isFormula(label.text()) ? label.attribute(u"val"_s) : label.text()).trimmed();
            if (name == u"*null*"_s)
                name.clear();
            rows.append({id, name, row, first});
        }
    }
    return rows;
}

QString monthsMoved(const QString& tableItem,
                    int months,
                    MonthsNotes* notes,
                    const QStringList& blocks,
                    bool fill,
                    const ImportedFigure& imported,
                    const QStringList& unfilled)
{
    XmlDocument item;
    if (!item.loadXML(tableItem) || months == 0)
        return QString();
    const QString table = item.documentElement().attribute(u"id"_s);
    bool moved = false;
    for (const MonthRow& month : monthRows(item.documentElement().selectSingleNode(u"tableblocks"_s), blocks)) {
        // A month not yet lived holds no actual figure to copy ("db_sales_actual_units" among the actual blocks).
        const bool fills = fill && !month.block.contains(u"_actual"_s, Qt::CaseInsensitive) &&
                           !unfilled.contains(month.block, Qt::CaseInsensitive);
        QStringList figures;
        for (int m = 0; m < kMonths; ++m)
            figures << BlockRows::cellText(month.row, month.first + m);
        // One such formula holds back the whole row, as its references would not move with the
        // figures; a growth formula reads the row's own rate, which its months share.
        const auto stays = [](const QString& text) { return isFormula(text) && !readsNoMonth(text); };
        // Rows without a figure are passed over too, so a table of zeros alone counts as unmoved
        // and gives "".
        if (std::any_of(figures.cbegin(), figures.cend(), stays) ||
            std::none_of(figures.cbegin(), figures.cend(), holdsFigure))
            continue;
        for (int m = 0; m < kMonths; ++m) {
            // With `months` at 2, cell 0 takes month 2 while cells 10 and 11 have no source; at
            // -2, cells 0 and 1 have none. A move of twelve or more leaves no cell with a source.
            const int from = m + months;
            QString text = u"0"_s;
            if (from >= 0 && from < kMonths) {
                text = figures.at(from);
            } else if (fills) {
                const int source = from < 0 ? 0 : kMonths - 1;
                text = figures.at(source);
                if (notes && holdsFigure(text)) {
                    notes->filled = true;
                    // The month beside the one copied, on the side away from the months that came in.
                    const QString& beside = figures.at(from < 0 ? 1 : kMonths - 2);
                    // With months of 100 and a last one of 900, the 900 is what gets copied and
                    // the 100 beside it differs, so the row is named.
                    if (!sameInput(text, beside) && !month.name.isEmpty() && !notes->oneOffs.contains(month.name))
                        notes->oneOffs << month.name;
                }
            }
            BlockRows::setCell(month.row, month.first + m, text);
            // Where the old month goes: with `months` at 2, months 0 and 1 land at -2 and -1 and
            // are lost. Zeros and figures of unnamed rows go unreported.
            const int to = m - months;
            const QString& figure = figures.at(m);
            if (!notes || (to >= 0 && to < kMonths) || !holdsFigure(figure) || month.name.isEmpty())
                continue;
            // Notes are only added to, so one object can gather several tables, and rows of the
            // same name share one entry.
            if (!notes->rowsLeft.contains(month.name))
                notes->rowsLeft << month.name;
            // A formula here can only be one that reads no column but A and B, since rows with
            // others were skipped; it is put down as imported.
            const bool typed =
                !isFormula(figure) && !(imported && imported(table, month.block, month.name, m, figure.trimmed()));
            if (typed)
                notes->typedLeft.append({month.name, m, figure.trimmed(), month.block});
            else if (!notes->importedLeft.contains(month.name))
                notes->importedLeft << month.name;
        }
        moved = true;
    }
    return moved ? renewed(item) : QString();
}

} // namespace WXN8_AcctgTables::TableEdits
