#pragma once

// Reads an RTF file the print engine wrote for what a word processor makes of its layout: table rows against the
// text width of their section, contents lines and their page references, and where the page count restarts.
#include <QtCore/QByteArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtGui/QColor>

namespace rtfcheck {

using namespace Qt::StringLiterals;

/** Control word value: "\pgwsxn12240" gives 12240 for "pgwsxn"; fallback when absent. */
inline qint64 controlValue(const QByteArray& text, const char* word, qint64 fallback)
{
    const QRegularExpression pattern(u"\\\\"_s + QString::fromLatin1(word) + u"(-?\\d+)"_s);
    const auto match = pattern.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLongLong() : fallback;
}

/** Rows that start left of their section's margin or end right of its text width: "line 12: 0..14388 of 13680". */
inline QStringList rowsOutsideTheText(const QByteArray& rtf)
{
    QStringList outside;
    qint64 textWidth = 12240 - 2 * 1800;
    const QList<QByteArray> lines = rtf.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype section = line.lastIndexOf("\\sectd");
        if (section >= 0) {
            const QByteArray format = line.mid(section);
            textWidth = controlValue(format, "pgwsxn", 12240) - controlValue(format, "marglsxn", 1800) -
                        controlValue(format, "margrsxn", 1800);
        }
        if (!line.startsWith("\\trowd"))
            continue;
        const qint64 left = controlValue(line, "trleft", 0);
        const qsizetype last = line.lastIndexOf("\\cellx");
        const qint64 right = last < 0 ? left : controlValue(line.mid(last), "cellx", left);
        if (left < 0 || right > textWidth)
            outside << u"line %1: %2..%3 of %4"_s.arg(i + 1).arg(left).arg(right).arg(textWidth);
    }
    return outside;
}

/** The names of the bookmarks a file sets. */
inline QSet<QString> bookmarks(const QByteArray& rtf)
{
    QSet<QString> names;
    static const QRegularExpression pattern(u"\\{\\\\\\*\\\\bkmkstart ([^}]+)\\}"_s);
    for (auto it = pattern.globalMatch(QString::fromLatin1(rtf)); it.hasNext();)
        names.insert(it.next().captured(1).trimmed());
    return names;
}

/** The bookmarks the page references of a file name, in order. */
inline QStringList pageReferences(const QByteArray& rtf)
{
    QStringList names;
    static const QRegularExpression pattern(u"\\\\fldinst PAGEREF (\\S+)"_s);
    for (auto it = pattern.globalMatch(QString::fromLatin1(rtf)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

/** The fill colour of the first cell of the table row that holds the text; an invalid colour when none. */
inline QColor rowFill(const QByteArray& rtf, const QByteArray& text)
{
    const qsizetype at = rtf.indexOf(text);
    const qsizetype row = at < 0 ? -1 : rtf.lastIndexOf("\\trowd", at);
    if (row < 0)
        return {};
    const qint64 index = controlValue(rtf.mid(row, at - row), "clcbpat", -1);
    const qsizetype table = rtf.indexOf("{\\colortbl;");
    if (index < 1 || table < 0)
        return {};
    const QList<QByteArray> colours = rtf.mid(table, rtf.indexOf('}', table) - table).split(';');
    if (index >= colours.size())
        return {};
    const QByteArray& entry = colours.at(index);
    return QColor(
        int(controlValue(entry, "red", 0)), int(controlValue(entry, "green", 0)), int(controlValue(entry, "blue", 0)));
}

} // namespace rtfcheck
