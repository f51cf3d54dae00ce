#include "WXN8_AcctgTables/BlockRows.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

#include <cmath>

namespace WXN8_AcctgTables::BlockRows {

using platform::xml::XmlNode;

QList<XmlNode> elementChildren(const XmlNode& node)
{
    QList<XmlNode> children;
    for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            children.append(child);
    }
    return children;
}

XmlNode findBlock(const XmlNode& tableBlocks, const QString& blockId)
{
    for (const XmlNode& block : elementChildren(tableBlocks)) {
        if (block.nodeName() == QStringLiteral("block") && block.attribute(QStringLiteral("id")) == blockId)
            return block;
    }
    return XmlNode();
}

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
    bool ok = false;
    trimmed.toDouble(&ok);
    if (!ok)
        QLocale(QLocale::English, QLocale::UnitedStates).toDouble(trimmed, &ok);
    if (!ok)
        QLocale().toDouble(trimmed, &ok);
    return ok;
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
    XmlNode cell = cells.at(index);
    cell.setText(text);
    return true;
}

void insertBlankRow(const XmlNode& block, const QString& name, int trailingRows)
{
    const QList<XmlNode> rows = elementChildren(block);
    if (rows.isEmpty())
        return;
    XmlNode copy = rows.first().cloneNode(true);
    QList<XmlNode> cells = elementChildren(copy);
    int start = 0;
    if (!name.isEmpty() && !cells.isEmpty()) {
        cells.first().setText(name);
        start = 1;
    }
    for (int i = start; i < cells.size(); ++i)
        cells[i].setText(isNumberText(cells.at(i).text()) ? QStringLiteral("0") : QStringLiteral("*null*"));
    XmlNode target = block;
    const int position = int(rows.size()) - trailingRows;
    if (position <= 0 || position >= rows.size())
        target.appendChild(copy);
    else
        target.insertBefore(copy, rows.at(position));
}

void clearFormulaCells(const XmlNode& node)
{
    if (node.isNull())
        return;
    for (XmlNode cell : node.ownerDocument().selectNodes(QStringLiteral("//c"))) {
        if (cell.text().startsWith(u'='))
            cell.setText(QStringLiteral("*null*"));
    }
}

void mergeAccountRows(const XmlNode& tableBlocks,
                      const QString& blockId,
                      const QStringList& names,
                      QStringList& addedNames,
                      const QStringList& companions,
                      int trailingRows)
{
    if (tableBlocks.isNull() || !tableBlocks.hasChildNodes())
        return;
    if (!blockId.isEmpty()) {
        const XmlNode block = findBlock(tableBlocks, blockId);
        if (!block.isNull()) {
            for (const QString& name : names) {
                bool found = false;
                for (const XmlNode& row : elementChildren(block)) {
                    if (cellText(row, 0) == name) {
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    addedNames.append(name);
                    insertBlankRow(block, name, trailingRows);
                }
            }
        }
    }
    for (const XmlNode& block : elementChildren(tableBlocks)) {
        if (!companions.contains(block.attribute(QStringLiteral("id")), Qt::CaseInsensitive))
            continue;
        for (int i = 0; i < addedNames.size(); ++i)
            insertBlankRow(block, QString(), trailingRows);
    }
    if (!addedNames.isEmpty())
        clearFormulaCells(tableBlocks);
}

QString amountText(double amount)
{
    if (amount == 0)
        return QStringLiteral("0");
    QString text = QString::number(amount, 'g', 15);
    if (text.contains(u'e')) {
        // Keep a plain decimal form for the sheet; 15 significant digits at most.
        const int decimals = std::max(0, 14 - int(std::floor(std::log10(std::fabs(amount)))));
        text = QString::number(amount, 'f', std::min(decimals, 20));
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
    return amountText(percent / 100.0);
}

QString growthFormula(double amount, const QString& separator, int rowNumber)
{
    return u'=' + amountText(amount) + separator + QString::number(rowNumber) + u')';
}

qint32 dayNumber(const QDateTime& when)
{
    const double days = double(QDate(1899, 12, 30).daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
    return qint32(std::nearbyint(days));
}

QString tableItemText(const QString& tableId, const QString& tableBlocksXml, const QDateTime& when)
{
    const QString crlf = QStringLiteral("\r\n");
    return crlf + QStringLiteral("<tableitem id=\"") + tableId + QStringLiteral("\">") + crlf
           + QStringLiteral("<lastsavedid>QB") + QString::number(dayNumber(when)) + QStringLiteral("</lastsavedid>") + crlf
           + tableBlocksXml + crlf + QStringLiteral("</tableitem>");
}

} // namespace WXN8_AcctgTables::BlockRows
