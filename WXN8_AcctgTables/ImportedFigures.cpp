/*
 * Keeps the numbers that imports wrote in a map from a text key to a number, so that they can be
 * told from typed ones later. The constructor and text() carry the map from and to XML, update()
 * rebuilds it after a run from the month cells before and after, and wrote() looks one figure up.
 * They share the key made by keyOf, which names a calendar month and not a column.
 */
#include "WXN8_AcctgTables/ImportedFigures.h"

#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_AcctgTables/TableEdits.h"

#include "platform/xml/XmlDocument.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_AcctgTables {

namespace {

// The parts stand in the order text() splits them, so none of them may hold a line break. Only the
// block ignores letter case. The month is a running number: June 2025 is 2025 * 12 + 5 = 24305.
QString keyOf(const QString& table, const QString& block, const QString& row, const PlanStart& month)
{
    return table + u'\n' + block.toLower() + u'\n' + row + u'\n' + QString::number(month.year * 12 + month.month - 1);
}

bool sameFigure(double a, double b)
{
    // The tolerance takes up rounding from a figure's trip through text. It grows with the figure,
    // 0.001 at a million, and stays at 1e-9 for figures up to 1.
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

/** A number other than 0, as an import writes one. */
bool isFigure(const QString& text)
{
    return BlockRows::isNumberText(text) && BlockRows::numberOf(text) != 0;
}

/** Each month's cell text of the rows of `blocks` in the table item, by key. */
QHash<QString, QString> monthCells(const QString& tableItem, const PlanStart& start, const QStringList& blocks)
{
    QHash<QString, QString> cells;
    XmlDocument item;
    if (!item.loadXML(tableItem))
        return cells;
    const QString table = item.documentElement().attribute(u"id"_s);
    for (const TableEdits::MonthRow& row :
         TableEdits::monthRows(item.documentElement().selectSingleNode(u"tableblocks"_s), blocks)) {
        // Unnamed rows would share one key and could not be told apart.
        if (row.name.isEmpty())
            continue;
        for (int month = 0; month < 12; ++month) {
            const QString key = keyOf(table, row.block, row.name, start.plus(month));
            // Of two rows of one name, the first, as the writers take it.
            if (!cells.contains(key))
                cells.insert(key, BlockRows::cellText(row.row, row.first + month).trimmed());
        }
    }
    return cells;
}

} // namespace

ImportedFigures::ImportedFigures(const QString& text)
{
    XmlDocument record;
    if (text.isEmpty() || !record.loadXML(text))
        return;
    for (const XmlNode& figure : BlockRows::elementChildren(record.documentElement())) {
        const PlanStart month{figure.attribute(u"month"_s).toInt(), figure.attribute(u"year"_s).toInt()};
        m_figures.insert(
            keyOf(figure.attribute(u"table"_s), figure.attribute(u"block"_s), figure.attribute(u"row"_s), month),
            BlockRows::numberOf(figure.text()));
    }
}

QString ImportedFigures::text() const
{
    XmlDocument record;
    XmlNode root = record.appendChild(record.createElement(u"importedfigures"_s));
    QStringList keys = m_figures.keys();
    // A hash has no fixed order; sorting gives the same record the same text.
    keys.sort();
    for (const QString& key : std::as_const(keys)) {
        const QStringList parts = key.split(u'\n');
        // Undoes keyOf: 24305 / 12 is 2025 and 24305 % 12 + 1 is 6, so June 2025.
        const int index = parts.value(3).toInt();
        XmlNode figure = root.appendChild(record.createElement(u"figure"_s));
        figure.setAttribute(u"table"_s, parts.value(0));
        figure.setAttribute(u"block"_s, parts.value(1));
        figure.setAttribute(u"row"_s, parts.value(2));
        figure.setAttribute(u"year"_s, QString::number(index / 12));
        figure.setAttribute(u"month"_s, QString::number(index % 12 + 1));
        figure.setText(BlockRows::amountText(m_figures.value(key)));
    }
    return root.xml();
}

bool ImportedFigures::wrote(
    const QString& table, const QString& block, const QString& row, const PlanStart& month, const QString& figure) const
{
    const auto found = m_figures.constFind(keyOf(table, block, row, month));
    // Numbers are compared, not texts, so "1,200" matches a recorded 1200. A formula or a 0 does
    // not match.
    return found != m_figures.cend() && isFigure(figure) && sameFigure(*found, BlockRows::numberOf(figure));
}

void ImportedFigures::update(const QStringList& before,
                             const QStringList& after,
                             const PlanStart& start,
                             const QStringList& blocks)
{
    QHash<QString, double> figures;
    for (qsizetype i = 0; i < after.size(); ++i) {
        // Both texts are read with the same start, so before has to hold the tables as they stood
        // after any move of the start. Where it has no text that loads, each figure in after
        // counts as written.
        const QHash<QString, QString> was = monthCells(before.value(i), start, blocks);
        const QHash<QString, QString> now = monthCells(after.at(i), start, blocks);
        for (auto cell = now.cbegin(); cell != now.cend(); ++cell) {
            if (!isFigure(*cell))
                continue;
            const double number = BlockRows::numberOf(*cell);
            const auto earlier = m_figures.constFind(cell.key());
            // A recorded 500 that the run left alone is kept by the second test below. If 600 was
            // typed over it before the run, neither test holds and the record drops it.
            const bool written = !was.contains(cell.key()) || was.value(cell.key()) != *cell;
            if (written || (earlier != m_figures.cend() && sameFigure(*earlier, number)))
                figures.insert(cell.key(), number);
        }
    }
    // Replaced only here, because the loop still reads the earlier record.
    m_figures = figures;
}

} // namespace WXN8_AcctgTables
