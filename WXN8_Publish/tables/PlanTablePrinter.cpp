/*
 * Prints a table row by row on the engine's print control and formats its cells from a named style
 * or from XML carried in the rows. print sets the table's font and margins, opens the table, and
 * for each row calls addTable before it sets that row's spans, borders, colours and alignment.
 * Cell settings address the row by its number from 1, so they must follow the addTable call of the
 * same row. Nearly all control calls run as separate steps that log a failure and go on, which
 * lets the closing steps end the table and bring back the document's settings.
 */
#include "WXN8_Publish/tables/PlanTablePrinter.h"

#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/PublishLibrary.h"
#include "WXN8_Publish/engine/VSPrintExport.h"

#include "common/XmlElementOf.h"
#include "common/tablestyles/FontObject.h"
#include "common/tablestyles/TableStyleFormat.h"
#include "common/tablestyles/TableStyleItem.h"
#include "common/tablestyles/colTableStyles.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/print/PrintControl.h"
#include "platform/xml/XmlNode.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::print::CellSetting;
using platform::print::PrintControl;
using platform::xml::XmlNode;

namespace WXN8_Publish {

namespace {

// Logs a std::exception instead of passing it on. Assignments made before the failure stay in
// force and those after it are lost, so settings that must not depend on each other belong in
// separate steps.
template <class F> void planTablePrinterStep(F&& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        qCDebug(lcPublish) << "A table step was skipped:" << error.what();
    }
}

QList<XmlNode> elementChildren(const XmlNode& node)
{
    QList<XmlNode> children;
    for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            children << child;
    }
    return children;
}

/** A required attribute; raises when it is missing, so that only that assignment is skipped. */
QString attributeOf(const XmlNode& element, const QString& name)
{
    if (!element.hasAttribute(name))
        com::raise(com::ComError::InvalidProcedureCall);
    return element.attribute(name);
}

qint32 numberOf(const QString& text)
{
    return com::CLng(QVariant(text));
}

/** The table-wide border code of a style: 4 a box, 3 top and bottom, 2 top, 1 bottom, 0 none. */
qint32 tableBorderOf(const common::TableStyleFormat& format, bool* topAndBottom)
{
    *topAndBottom = false;
    // Left and right borders count when all four sides are set and are otherwise ignored: top,
    // bottom and left without right give 3, and left with right alone gives 0.
    if (format.BorderTop && format.BorderBottom && format.BorderLeft && format.BorderRight)
        return 4;
    if (format.BorderTop && format.BorderBottom) {
        *topAndBottom = true;
        return 3;
    }
    if (format.BorderTop)
        return 2;
    if (format.BorderBottom)
        return 1;
    return 0;
}

// The n-th element child of formats sets column n, whatever its name, so a cell without formats
// still needs an element to keep the later ones in place. The font attributes are separate steps:
// a missing colour doesn't stop bold or italic.
void applyOwnFormats(PrintControl& control, const XmlNode& formats, qint32 row)
{
    qint32 column = 0;
    for (const XmlNode& cell : elementChildren(formats)) {
        ++column;
        for (const XmlNode& part : elementChildren(cell)) {
            const QString name = part.nodeName();
            if (name == u"font"_s) {
                planTablePrinterStep([&] {
                    control.setTableCell(CellSetting::ForeColor, numberOf(attributeOf(part, u"color"_s)), row, column);
                });
                planTablePrinterStep([&] {
                    control.setTableCell(CellSetting::FontBold, com::CBool(attributeOf(part, u"bold"_s)), row, column);
                });
                planTablePrinterStep([&] {
                    control.setTableCell(
                        CellSetting::FontItalic, com::CBool(attributeOf(part, u"italic"_s)), row, column);
                });
            } else if (name == u"alignment"_s) {
                planTablePrinterStep([&] {
                    const qint32 horizontal = numberOf(attributeOf(part, u"horizontal"_s));
                    // Codes 1 and 2 share alignment 6, while 3 gives 7 and 4 gives 8. Any other
                    // code leaves the cell's alignment as it was.
                    if (horizontal == 1 || horizontal == 2)
                        control.setTableCell(CellSetting::Align, 6, row, column);
                    else if (horizontal == 3)
                        control.setTableCell(CellSetting::Align, 7, row, column);
                    else if (horizontal == 4)
                        control.setTableCell(CellSetting::Align, 8, row, column);
                });
            } else if (name == u"border"_s) {
                const std::pair<const char16_t*, CellSetting> sides[] = {{u"bottom", CellSetting::BorderBottom},
                                                                         {u"top", CellSetting::BorderTop},
                                                                         {u"left", CellSetting::BorderLeft},
                                                                         {u"right", CellSetting::BorderRight}};
                for (const auto& [side, setting] : sides) {
                    planTablePrinterStep([&] {
                        // A missing side raises within its own step and leaves that border
                        // untouched, while an empty value counts as a code and gives width 2.
                        const qint16 width =
                            PlanTablePrinter::BorderCodeToWidth(attributeOf(part, QString::fromUtf16(side)).trimmed());
                        control.setTableCell(setting, width, row, column, row, column);
                    });
                }
            } else if (name == u"pattern"_s) {
                planTablePrinterStep([&] {
                    const QString fill = attributeOf(part, u"fill"_s);
                    // Fill 0 leaves the background alone, 1 takes the foreground colour and
                    // anything else the background colour. A colour of 0 is sent as 1, so 0
                    // doesn't reach the cell from here.
                    if (fill == u"0"_s)
                        return;
                    qint32 color = numberOf(attributeOf(part, fill == u"1"_s ? u"crforeground"_s : u"crbackground"_s));
                    control.setTableCell(CellSetting::BackColor, color == 0 ? 1 : color, row, column);
                });
            }
        }
    }
}

// Later settings win over earlier ones: bands or plain colours come first, then the last column,
// the first column and the first row, so the last cell of row 1 ends up in the first row's
// colours. A null format is allowed and leaves just the alignment of entries that start with ">".
void applyStyle(PrintControl& control,
                const common::TableStyleFormat* format,
                const QStringList& entries,
                const QString& marker,
                bool subtotals,
                qint32 row)
{
    const qint32 columnBands = format && format->AlternateColumns ? qint32(format->AlternateColumns->size()) : 0;
    const qint32 rowBands = format && format->AlternateRows ? qint32(format->AlternateRows->size()) : 0;
    const qint32 last = qint32(entries.size()) - 1;
    if (format && subtotals && marker.contains(u"<borderbottom"_s))
        planTablePrinterStep([&] { control.setTableCell(CellSetting::BorderBottom, 2, row, 1, row, last + 1); });
    for (qint32 k = 0; k <= last; ++k) {
        const qint32 column = k + 1;
        if (entries.at(k).startsWith(u'>'))
            planTablePrinterStep([&] { control.setTableCell(CellSetting::Align, 8, row, column); });
        if (!format)
            continue;
        planTablePrinterStep([&] {
            // The plain colours apply when the style has no bands. Since k counts from 0 and row
            // from 1, two column bands give columns 1, 2, 3 the entries 0, 1, 0, but two row bands
            // give rows 1, 2, 3 the entries 1, 0, 1. With both kinds, the row band is set second
            // and replaces the column band's colour.
            if (columnBands == 0 && rowBands == 0) {
                control.setTableCell(CellSetting::BackColor, format->ColorBackground, row, column);
                control.setTableCell(CellSetting::ForeColor, format->ColorForeground, row, column);
                return;
            }
            if (columnBands > 0)
                control.setTableCell(CellSetting::BackColor,
                                     format->AlternateColumns->at(k % columnBands)->ColorBackground,
                                     row,
                                     column);
            if (rowBands > 0)
                control.setTableCell(
                    CellSetting::BackColor, format->AlternateRows->at(row % rowBands)->ColorBackground, row, column);
        });
        if (k == last && format->LastColumn) {
            planTablePrinterStep([&] {
                control.setTableCell(CellSetting::BackColor, format->LastColumn->ColorBackground, row, column);
                control.setTableCell(CellSetting::ForeColor, format->LastColumn->ColorForeground, row, column);
            });
        }
        if (k == 0 && format->FirstColumn) {
            planTablePrinterStep([&] {
                // A first column without a font raises here instead of being dereferenced, which
                // skips the italic setting and nothing else.
                if (!format->FirstColumn->Font)
                    com::raise(com::ComError::ObjectVariableNotSet);
                control.setTableCell(CellSetting::FontItalic, format->FirstColumn->Font->Italic, row, column);
            });
        }
        // A first row marked as a body row keeps the colours set above.
        if (row == 1 && format->FirstRow && !marker.contains(u"<bodyrow"_s)) {
            planTablePrinterStep([&] {
                control.setTableCell(CellSetting::BackColor, format->FirstRow->ColorBackground, row, column);
                control.setTableCell(CellSetting::ForeColor, format->FirstRow->ColorForeground, row, column);
            });
        }
    }
}

} // namespace

qint16 PlanTablePrinter::BorderCodeToWidth(const QString& code)
{
    if (code == u"0"_s || code == u"4"_s)
        return 0;
    if (code == u"2"_s)
        return 4;
    if (code == u"5"_s)
        return 6;
    return 2;
}

QList<QStringList> PlanTablePrinter::rowsOf(const QVariant& rows)
{
    // A value of exactly this type is taken whole. Any other list is rebuilt element by element
    // through CStr, so numbers in variant rows become text; an invalid value gives no rows.
    if (rows.canConvert<QList<QStringList>>() && rows.metaType() == QMetaType::fromType<QList<QStringList>>())
        return rows.value<QList<QStringList>>();
    QList<QStringList> result;
    for (const QVariant& row : rows.toList()) {
        QStringList elements;
        for (const QVariant& element : row.toList())
            elements << com::CStr(element);
        result << elements;
    }
    return result;
}

void PlanTablePrinter::print(VSPrintExport& engine, const QVariant& item, const QString&, const QString& styleId)
{
    PrintControl* control = nullptr;
    planTablePrinterStep([&] { control = &engine.printer(); });
    if (!control)
        return;
    const QList<QStringList> rows = rowsOf(item);
    // The first row decides for the whole table: a fourth element there means own formats are
    // given. Style "1000" without them falls back to style "100"; with them no style is looked up,
    // so format stays null below.
    const bool ownFormatsGiven = !rows.isEmpty() && rows.first().size() > 3;
    const bool ownFormatMode = ownFormatsGiven && styleId == u"1000"_s;
    const QString id = !ownFormatsGiven && styleId == u"1000"_s ? u"100"_s : styleId;
    std::shared_ptr<common::TableStyleItem> style;
    if (!ownFormatMode) {
        planTablePrinterStep([&] {
            if (engine.TableStyles() && engine.TableStyles()->ItemExists(id))
                style = engine.TableStyles()->Item(id);
        });
    }
    const std::shared_ptr<PrintSettings> table = engine.DocTablePrintSettings();
    const std::shared_ptr<PrintSettings> document = engine.DocPrintSettings();

    qint32 reserve = 0;
    qint32 left = control->marginLeft();
    planTablePrinterStep([&] {
        if (table && table->DefaultFont)
            control->setFont(*table->DefaultFont);
    });
    // Measured after the table font is set, because the three text heights kept free at the page
    // end depend on it.
    planTablePrinterStep([&] { reserve = qint32(std::lround(3.0 * control->textHeight(u"ABCDEF"_s))); });
    planTablePrinterStep([&] {
        // The indent is folded into the margin: 1440 and 300 give a margin of 1740 and no indent.
        // left is kept because the row loop sets it again after a page change.
        if (table)
            left = com::CLng(table->MarginLeft) + com::CLng(table->IndentLeft);
        control->setMarginLeft(left);
        control->setIndentLeft(0);
    });
    engine.state().InPlanTable = true;
    planTablePrinterStep([&] { control->startTable(); });

    // format points into style, which has to stay alive until the rows are done. It is null when
    // no style was found, and the table then gets border 0 and no style colours.
    const common::TableStyleFormat* format = style && style->Format ? style->Format.get() : nullptr;
    bool subtotals = false;
    if (!format) {
        planTablePrinterStep([&] { control->setTableBorder(0); });
    } else {
        planTablePrinterStep([&] {
            control->setPenColor(format->BorderColor);
            bool topAndBottom = false;
            control->setTableBorder(tableBorderOf(*format, &topAndBottom));
            if (topAndBottom) {
                control->setTableLineWidth(10);
                control->setTableInnerBorderWidth(10);
                control->setTableBorderWidth(10);
            }
        });
        subtotals = format->SubtotalRows != nullptr;
    }

    for (qint32 i = 1; i <= qint32(rows.size()); ++i) {
        const QStringList& row = rows.at(i - 1);
        const QString formatLine = row.value(0);
        planTablePrinterStep([&] {
            // With a page height of 15840, a bottom margin of 1440 and a reserve of 720, the check
            // triggers once the position is beyond 13680. It comes before addTable, so the row
            // itself goes to the new position.
            if (control->currentY() + reserve > control->pageHeight() - control->marginBottom()) {
                engine.CheckNewPageTrigger();
                control->setMarginLeft(left);
            }
        });
        // The "#" marks are taken out before the control gets the format; formatLine keeps them
        // for the merging below.
        planTablePrinterStep([&] { control->addTable(QString(formatLine).remove(u'#'), QString(), row.value(1)); });
        const QStringList entries = formatLine.split(u'|');
        XmlNode own;
        if (ownFormatMode && !row.value(3).isEmpty()) {
            const XmlNode parsed = common::GetXMLElement(row.value(3));
            if (!parsed.isNull() && parsed.baseName() == u"rowCellFormats"_s)
                own = parsed;
        }
        if (formatLine.contains(u'#')) {
            // Neighbouring entries with "#" form one span: "<900#|<900#|>1200" joins columns 1 and
            // 2 and leaves 3 alone. Two separate spans therefore need an unmarked entry between
            // them.
            for (qint32 k = 0; k < qint32(entries.size());) {
                if (!entries.at(k).contains(u'#')) {
                    ++k;
                    continue;
                }
                qint32 end = k;
                while (end < qint32(entries.size()) && entries.at(end).contains(u'#'))
                    ++end;
                planTablePrinterStep([&] { control->setTableCell(CellSetting::ColumnSpan, end - k, i, k + 1); });
                k = end;
            }
        }
        // Own formats replace the style altogether. In own format mode, a row without a usable
        // rowCellFormats element passes a null format instead.
        if (!own.isNull())
            applyOwnFormats(*control, own, i);
        else
            applyStyle(*control, ownFormatMode ? nullptr : format, entries, row.value(2), subtotals, i);
    }

    // The table always ends and the document's settings always come back.
    planTablePrinterStep([&] { control->endTable(); });
    planTablePrinterStep([&] { control->setPenColor(0); });
    engine.state().InPlanTable = false;
    // Font, margin and indent come back in separate steps, so that one failure doesn't hold up the
    // others.
    planTablePrinterStep([&] {
        if (document && document->DefaultFont)
            control->setFont(*document->DefaultFont);
    });
    planTablePrinterStep([&] {
        if (document)
            control->setMarginLeft(com::CLng(document->MarginLeft));
    });
    planTablePrinterStep([&] {
        if (document)
            control->setIndentLeft(com::CLng(document->IndentLeft));
    });
}

} // namespace WXN8_Publish
