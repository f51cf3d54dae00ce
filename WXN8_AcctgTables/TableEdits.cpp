#include "WXN8_AcctgTables/TableEdits.h"

#include "WXN8_AcctgTables/BlockRows.h"

#include "platform/com/ItemId.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QLocale>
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

/** The cell's figure; 0 for an empty cell and for a text that is no number. */
double figureOf(const QString& text)
{
    bool ok = false;
    const double plain = text.trimmed().toDouble(&ok);
    return ok ? plain : QLocale(QLocale::English, QLocale::UnitedStates).toDouble(text.trimmed());
}

// The sheet's columns of the first year's months: C to N.
constexpr int kFirstMonthColumn = 3;
constexpr int kMonths = 12;

/** Whether the formula reads only cells of the columns A and B, the row's name and rate: its month is no matter. */
bool readsNoMonth(const QString& formula)
{
    static const QRegularExpression strings(u"\"[^\"]*\""_s);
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
        static const QRegularExpression zeroGrowth(u"^=\\s*[-+]?0*\\.?0*\\s*\\*"_s);
        return !zeroGrowth.match(text.trimmed()).hasMatch();
    }
    return BlockRows::isNumberText(text) && figureOf(text) != 0;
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
            QStringList figures;
            for (int year = 1; year <= kPastYears; ++year)
                figures << BlockRows::cellText(row, year);
            if (BlockRows::elementChildren(row).size() <= kPastYears ||
                std::any_of(figures.cbegin(), figures.cend(), isFormula))
                continue;
            for (int year = 1; year <= kPastYears; ++year) {
                const int from = year - years;
                BlockRows::setCell(row, year, from >= 1 && from <= kPastYears ? figures.at(from - 1) : u"0"_s);
                const int to = year + years;
                if (dropped && (to < 1 || to > kPastYears) && figureOf(figures.at(year - 1)) != 0)
                    *dropped = true;
            }
        }
    }
    return renewed(item);
}

QString monthsMoved(const QString& tableItem, int months, MonthsNotes* notes, const QStringList& blocks, bool fill)
{
    XmlDocument item;
    if (!item.loadXML(tableItem) || months == 0)
        return QString();
    bool moved = false;
    const XmlNode tableBlocks = item.documentElement().selectSingleNode(u"tableblocks"_s);
    for (const XmlNode& block : BlockRows::elementChildren(tableBlocks)) {
        // Only the model's own ranges: a table made from a spreadsheet has no months.
        const QString id = block.attribute(u"id"_s);
        if (!id.startsWith(u"db_"_s, Qt::CaseInsensitive) ||
            (!blocks.isEmpty() && !blocks.contains(id, Qt::CaseInsensitive)))
            continue;
        bool ok = false;
        const int startColumn = block.attribute(u"startcol"_s).toInt(&ok);
        const int first = kFirstMonthColumn - startColumn;
        if (!ok || first < 0)
            continue;
        // A month not yet lived holds no actual figure to copy.
        const bool fills = fill && !id.endsWith(u"_actual"_s, Qt::CaseInsensitive);
        for (const XmlNode& row : BlockRows::elementChildren(block)) {
            if (BlockRows::elementChildren(row).size() < first + kMonths)
                continue;
            QStringList figures;
            for (int month = 0; month < kMonths; ++month)
                figures << BlockRows::cellText(row, first + month);
            const auto stays = [](const QString& text) { return isFormula(text) && !readsNoMonth(text); };
            if (std::any_of(figures.cbegin(), figures.cend(), stays) ||
                std::none_of(figures.cbegin(), figures.cend(), holdsFigure))
                continue;
            // A row's name stands in column A, or what its formula there gave when the table was saved; the rows
            // of actual months, from column B, repeat a planned row's.
            const XmlNode label = startColumn == 1 ? BlockRows::elementChildren(row).value(0) : XmlNode();
            const QString name = (isFormula(label.text()) ? label.attribute(u"val"_s) : label.text()).trimmed();
            const bool named = !name.isEmpty() && name != u"*null*"_s;
            for (int month = 0; month < kMonths; ++month) {
                const int from = month + months;
                QString text = u"0"_s;
                if (from >= 0 && from < kMonths) {
                    text = figures.at(from);
                } else if (fills) {
                    text = figures.at(from < 0 ? 0 : kMonths - 1);
                    if (notes && holdsFigure(text))
                        notes->filled = true;
                }
                BlockRows::setCell(row, first + month, text);
                const int to = month - months;
                const QString& figure = figures.at(month);
                if (!notes || (to >= 0 && to < kMonths) || !holdsFigure(figure) || !named)
                    continue;
                if (!notes->rowsLeft.contains(name))
                    notes->rowsLeft << name;
                if (!isFormula(figure))
                    notes->typedLeft.append({name, month, figure.trimmed()});
            }
            moved = true;
        }
    }
    return moved ? renewed(item) : QString();
}

} // namespace WXN8_AcctgTables::TableEdits
