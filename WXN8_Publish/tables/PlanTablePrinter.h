#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace WXN8_Publish {

class VSPrintExport;

/**
 * Prints a plan table from its print rows: each row a column format line ("#" joined cells, "<" "^" ">"
 * alignment, widths), the cell texts, a subtotal marker and, optionally, the row's own cell formats. The cells
 * take a named table style, or with the style "1000" their own formats.
 */
class PlanTablePrinter
{
public:
    /** Never raises: a step that fails is skipped. */
    static void print(VSPrintExport& engine, const QVariant& rows, const QString& title, const QString& styleId);
    /** A border attribute as a cell border width: "0" and "4" give 0, "2" 4, "5" 6, anything else 2. */
    static qint16 BorderCodeToWidth(const QString& code);
    /** The rows of a print rows value (a list of string lists, or of variant lists). */
    static QList<QStringList> rowsOf(const QVariant& rows);
};

} // namespace WXN8_Publish
