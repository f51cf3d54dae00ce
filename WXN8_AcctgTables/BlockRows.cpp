/*
 * Reads and edits the rows and cells of table blocks held as XML, and turns numbers into the texts
 * those cells take. Cell access goes through elementChildren, so a cell index counts elements from
 * 0. mergeAccountRows finds the names a block lacks, adds their rows through insertBlankRows, adds
 * unnamed rows to the companion blocks and clears formulas last. Edits go straight into the
 * caller's document, while tableItemText only wraps finished block markup as a table item.
 */
#include "WXN8_AcctgTables/BlockRows.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace WXN8_AcctgTables::BlockRows {

using platform::xml::XmlNode;

// Nodes that are not elements, such as white space between tags, are left out; counted, they would
// shift the row and cell indexes.
QList<XmlNode> elementChildren(const XmlNode& node)
{
    QList<XmlNode> children;
    for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            children.append(child);
    }
    return children;
}

// Looks at direct children only and matches the id letter for letter, unlike the companion ids in
// mergeAccountRows.
XmlNode findBlock(const XmlNode& tableBlocks, const QString& blockId)
{
    for (const XmlNode& block : elementChildren(tableBlocks)) {
        if (block.nodeName() == QStringLiteral("block") && block.attribute(QStringLiteral("id")) == blockId)
            return block;
    }
    return XmlNode();
}

// The id goes in as the variable $id, so a quote in it cannot change the expression. The path
// starts at the document root, so node may sit anywhere in the tree.
XmlNode findBlockAnywhere(const XmlNode& node, const QString& blockId)
{
    if (node.isNull())
        return XmlNode();
    return node.ownerDocument().documentElement().selectSingleNode(QStringLiteral("//block[@id = $id]"),
                                                                   QVariantMap{{QStringLiteral("id"), blockId}});
}

bool isNumberText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Plain form first, then US English for grouped text, then the default locale. Where that
    // locale has a decimal comma, "1,200" is still 1200, because English is asked before it.
    bool ok = false;
    trimmed.toDouble(&ok);
    if (!ok)
        QLocale(QLocale::English, QLocale::UnitedStates).toDouble(trimmed, &ok);
    if (!ok)
        QLocale().toDouble(trimmed, &ok);
    return ok;
}

// Has to try the same readings in the same order as isNumberText, or a text that passes there
// could give another value here.
double numberOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double number = trimmed.toDouble(&ok);
    if (!ok)
        number = QLocale(QLocale::English, QLocale::UnitedStates).toDouble(trimmed, &ok);
    if (!ok)
        number = QLocale().toDouble(trimmed, &ok);
    return ok ? number : 0;
}

QString cellText(const XmlNode& row, int index)
{
    const QList<XmlNode> cells = elementChildren(row);
    return index >= 0 && index < cells.size() ? cells.at(index).text() : QString();
}

bool setCell(const XmlNode& row, int index, const QString& text)
{
    const QList<XmlNode> cells = elementChildren(row);
    if (index < 0 || index >= cells.size())
        return false;
    // The list is a copy, but its nodes still point into the document, so this changes the row
    // itself.
    XmlNode cell = cells.at(index);
    cell.setText(text);
    return true;
}

namespace {

/** The block's first row with the name in its first cell (when given), 0 in number cells and *null* elsewhere. */
XmlNode blankRowFrom(const XmlNode& model, const QString& name)
{
    // The deep copy keeps the model's cells, so only their texts need resetting. Named Rent, a row
    // of Sales, 1,200 and =B5 becomes Rent, 0 and *null*.
    XmlNode copy = model.cloneNode(true);
    QList<XmlNode> cells = elementChildren(copy);
    int start = 0;
    if (!name.isEmpty() && !cells.isEmpty()) {
        cells.first().setText(name);
        start = 1;
    }
    for (int i = start; i < cells.size(); ++i)
        cells[i].setText(isNumberText(cells.at(i).text()) ? QStringLiteral("0") : QStringLiteral("*null*"));
    return copy;
}

/**
 * One blank row per name, in order, right after the block's first row: where the workbook inserts rows when it
 * fits the block to more rows. The rows below keep their order and meet the same sheet rows as the workbook's, so
 * a cell left "*null*" keeps that row's own content.
 */
void insertBlankRows(const XmlNode& block, const QStringList& names)
{
    // Taken once, before anything is inserted: rows.at(1) stays the old second row, so names A and
    // B give first, A, B, second. Read afresh for each name, it would reverse them.
    const QList<XmlNode> rows = elementChildren(block);
    if (rows.isEmpty() || names.isEmpty())
        return;
    const XmlNode model = rows.first();
    XmlNode target = block;
    for (const QString& name : names) {
        const XmlNode copy = blankRowFrom(model, name);
        if (rows.size() > 1)
            target.insertBefore(copy, rows.at(1));
        else
            target.appendChild(copy);
    }
}

} // namespace

void insertBlankRow(const XmlNode& block, const QString& name)
{
    insertBlankRows(block, {name});
}

void clearFormulaCells(const XmlNode& node)
{
    if (node.isNull())
        return;
    // Reaches the whole document, whatever node is passed, so blocks that got no rows lose their
    // formulas too.
    for (XmlNode cell : node.ownerDocument().selectNodes(QStringLiteral("//c"))) {
        if (cell.text().startsWith(u'='))
            cell.setText(QStringLiteral("*null*"));
    }
}

void mergeAccountRows(const XmlNode& tableBlocks,
                      const QString& blockId,
                      const QStringList& names,
                      QStringList& addedNames,
                      const QStringList& companions)
{
    if (tableBlocks.isNull() || !tableBlocks.hasChildNodes())
        return;
    if (!blockId.isEmpty()) {
        const XmlNode block = findBlock(tableBlocks, blockId);
        if (!block.isNull()) {
            // The block's names are looked up in a set: a scan of its rows per name grows with the square.
            QSet<QString> present;
            for (const XmlNode& row : elementChildren(block))
                present.insert(cellText(row, 0));
            QStringList missing;
            for (const QString& name : names) {
                if (present.contains(name))
                    continue;
                // Marked as present at once, so a name given twice gets one row.
                present.insert(name);
                missing.append(name);
            }
            addedNames.append(missing);
            insertBlankRows(block, missing);
        }
    }
    // Counts names the caller had already put in addedNames: with 2 from before and 1 added now,
    // each companion gets 3 rows.
    const QStringList blanks(addedNames.size(), QString());
    for (const XmlNode& block : elementChildren(tableBlocks)) {
        if (companions.contains(block.attribute(QStringLiteral("id")), Qt::CaseInsensitive))
            insertBlankRows(block, blanks);
    }
    if (!addedNames.isEmpty())
        clearFormulaCells(tableBlocks);
}

QString amountText(double amount)
{
    if (amount == 0)
        return QStringLiteral("0");
    QString text = QString::number(amount, 'g', 15);
    // Reached below 0.0001 and from 1e15 up, where 'g' writes an exponent. For 0.00001234 the
    // logarithm floors to -5, so 19 decimals are written and the closing zeros cut, leaving
    // 0.00001234.
    if (text.contains(u'e')) {
        // Keep a plain decimal form for the sheet; 15 significant digits at most.
        const int decimals = std::max(0, 14 - int(std::floor(std::log10(std::fabs(amount)))));
        text = QString::number(amount, 'f', std::min(decimals, 20));
        // Zeros are cut only after a point: 1e15 is written without one, and its zeros belong to
        // the value.
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    }
    return text;
}

QString rateText(qint16 percent)
{
    // Dividing by 100.0 keeps the fraction; whole-number division would turn 5 into 0.
    return amountText(percent / 100.0);
}

QString growthFormula(double amount, const QString& separator, int rowNumber)
{
    // The separator has to bring the opening bracket, as only the closing one is added here.
    return u'=' + amountText(amount) + separator + QString::number(rowNumber) + u')';
}

qint32 dayNumber(const QDateTime& when)
{
    const double days =
        double(QDate(1899, 12, 30).daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
    // Halves go to the even number in the default rounding mode: noon on 1 January 1900 is 2.5 and
    // gives 2, noon a day later is 3.5 and gives 4.
    return qint32(std::nearbyint(days));
}

QString tableItemText(const QString& tableId, const QString& tableBlocksXml, const QDateTime& when)
{
    const QString crlf = QStringLiteral("\r\n");
    // The blocks go in as markup, so they must be well-formed already. The saved id holds only a
    // day number, so two items built in one morning share it.
    return crlf + QStringLiteral("<tableitem id=\"") + tableId + QStringLiteral("\">") + crlf +
           QStringLiteral("<lastsavedid>QB") + QString::number(dayNumber(when)) + QStringLiteral("</lastsavedid>") +
           crlf + tableBlocksXml + crlf + QStringLiteral("</tableitem>");
}

} // namespace WXN8_AcctgTables::BlockRows
