#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace acctgtablestest {

// A table item written compactly: blocks "id|row;row", cells split by "^". `head` goes before the blocks, and each
// block element carries `blockAttributes`.
inline QString tableItemText(const QStringList& specs, const QString& head, const QString& blockAttributes)
{
    QString text = "<tableitem id=\"T\">" + head + "<tableblocks>";
    for (const QString& spec : specs) {
        const QStringList parts = spec.split('|');
        text += "<block id=\"" + parts.at(0) + "\" " + blockAttributes + ">";
        for (const QString& row : parts.value(1).split(';', Qt::SkipEmptyParts)) {
            text += "<r>";
            for (const QString& cell : row.split('^'))
                text += "<c>" + cell.toHtmlEscaped() + "</c>";
            text += "</r>";
        }
        text += "</block>";
    }
    return text + "</tableblocks></tableitem>";
}

// A row's twelve months (columns C to N), after its name and rate, with its year's total in column O.
inline QString monthsRow(const QString& name, const QStringList& months)
{
    return name + "^0.05^" + months.join('^') + "^=SUM(C5:N5)";
}

inline QStringList numbers(int from, int to)
{
    QStringList figures;
    for (int n = from; n <= to; ++n)
        figures << QString::number(n);
    return figures;
}

inline QStringList zeros(int count)
{
    return QStringList(count, "0");
}

} // namespace acctgtablestest
