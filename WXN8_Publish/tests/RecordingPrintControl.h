/*
 * Lets a test see which layout calls were made and how tables were defined, not just the finished
 * page. The recorded setters first add a line to a shared list and then hand the call to the real
 * control, so the page comes out as usual. Tables are copied into a second list when they end, and
 * a test reads both lists afterwards or filters the calls by name.
 */
#pragma once

#include "platform/print/PrintControl.h"

#include <QtCore/QStringList>

namespace publishtest {

/** The real page surface, noting the layout calls made on it as "Call(value)" lines. */
class RecordingPrintControl : public platform::print::PrintControl
{
public:
    /** A table as it stood when its definition ended. */
    struct TableSnapshot
    {
        qint32 marginLeft = 0;
        qint32 border = 0;
        QList<qint32> widths;
    };

    QStringList calls;
    QList<TableSnapshot> tables;

    void endTable() override
    {
        // The copy is taken before the base call, while the table is still open and its cells can
        // be asked. An end without an open table records nothing but is still passed on.
        if (isTableOpen()) {
            TableSnapshot table{marginLeft(), tableBorder(), {}};
            const qint32 columns = tableCell(platform::print::CellSetting::Columns).toInt();
            // Columns count from 1, and the widths are read at row 0.
            for (qint32 column = 1; column <= columns; ++column)
                table.widths << tableCell(platform::print::CellSetting::ColumnWidth, 0, column).toInt();
            tables << table;
        }
        PrintControl::endTable();
    }

    void addParagraph(const QString& text) override
    {
        calls << QStringLiteral("Paragraph(%1)").arg(text);
        PrintControl::addParagraph(text);
    }
    void addText(const QString& text) override
    {
        calls << QStringLiteral("Text(%1)").arg(text);
        PrintControl::addText(text);
    }
    void setFontBold(bool bold) override
    {
        calls << QStringLiteral("FontBold(%1)").arg(bold);
        PrintControl::setFontBold(bold);
    }
    void setFontItalic(bool italic) override
    {
        calls << QStringLiteral("FontItalic(%1)").arg(italic);
        PrintControl::setFontItalic(italic);
    }
    void setFontSize(double points) override
    {
        calls << QStringLiteral("FontSize(%1)").arg(points);
        PrintControl::setFontSize(points);
    }
    void drawRectangle(qint32 left, qint32 top, qint32 right, qint32 bottom) override
    {
        calls << QStringLiteral("Rectangle(%1,%2,%3,%4)").arg(left).arg(top).arg(right).arg(bottom);
        PrintControl::drawRectangle(left, top, right, bottom);
    }
    void setCurrentX(qint32 twips) override
    {
        calls << QStringLiteral("CurrentX(%1)").arg(twips);
        PrintControl::setCurrentX(twips);
    }
    /** Only the calls whose name starts with one of the prefixes. */
    QStringList only(const QStringList& prefixes) const
    {
        QStringList kept;
        // The opening bracket makes the whole name count: "Font" finds nothing, "FontBold" finds
        // its calls. The result keeps the order of the calls, not that of the prefixes.
        for (const QString& call : calls)
            for (const QString& prefix : prefixes)
                if (call.startsWith(prefix + u'('))
                    kept << call;
        return kept;
    }
};

} // namespace publishtest
