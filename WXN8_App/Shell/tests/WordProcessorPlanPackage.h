#pragma once

#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

namespace shelltest {

/** The entries of a word-processor document's package by name; empty when it cannot be read. */
inline QMap<QString, QByteArray> packageEntries(const QString& document)
{
    QMap<QString, QByteArray> entries;
    QFile file(document);
    platform::sheet::io::ZipReader reader;
    if (!file.open(QIODevice::ReadOnly) || !reader.open(file.readAll()))
        return entries;
    for (const QString& name : reader.entries())
        entries.insert(name, reader.read(name).value_or(QByteArray()));
    return entries;
}

/** Writes the entries as the document's package, in place of what it held. */
inline bool writePackage(const QString& document, const QMap<QString, QByteArray>& entries)
{
    platform::sheet::io::ZipWriter writer;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        writer.add(it.key(), it.value());
    const QByteArray package = writer.finish();
    QFile file(document);
    return !package.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(package) == package.size();
}

/** The plan's part of a document the program wrote (its first custom XML part). */
inline QByteArray planPart(const QString& document)
{
    return packageEntries(document).value(QStringLiteral("customXml/item1.xml"));
}

inline bool setPlanPart(const QString& document, const QByteArray& part)
{
    QMap<QString, QByteArray> entries = packageEntries(document);
    if (!entries.contains(QStringLiteral("customXml/item1.xml")))
        return false;
    entries.insert(QStringLiteral("customXml/item1.xml"), part);
    return writePackage(document, entries);
}

/** The part with the text of its carried workbook replaced. */
inline QByteArray withCarriedWorkbook(QByteArray part, const QByteArray& text)
{
    const qsizetype open = part.indexOf('>', part.indexOf("<workbook")) + 1;
    const qsizetype close = part.indexOf("</workbook>");
    if (open <= 0 || close < open)
        return QByteArray();
    return part.replace(open, close - open, text);
}

/** Writes the workbook the document's plan part carries to `file`; false when it carries none. */
inline bool writeCarriedWorkbook(const QString& document, const QString& file)
{
    const QByteArray part = planPart(document);
    const qsizetype open = part.indexOf('>', part.indexOf("<workbook")) + 1;
    const qsizetype close = part.indexOf("</workbook>");
    if (open <= 0 || close <= open)
        return false;
    QFile out(file);
    const QByteArray bytes = QByteArray::fromBase64(part.mid(open, close - open));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

/** A cell of a workbook file as text; "(unread)" when the file cannot be read. */
inline QString workbookCellText(const QString& book, const QString& sheet, int row, int col)
{
    try {
        const auto read = platform::sheet::io::WorkbookFile::load(book);
        return read->value(read->sheetIndex(sheet), row, col).toText();
    } catch (const std::exception&) {
        return QStringLiteral("(unread)");
    }
}

} // namespace shelltest
