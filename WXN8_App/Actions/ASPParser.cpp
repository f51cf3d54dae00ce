/*
 * Converts a template in one pass from start to end. GetCode first reduces line ends and
 * delimiters to single characters, then takes turns between literal text, which textChunk and
 * outputLine make into Response.Output statements, and code blocks, which it copies.
 */
#include "WXN8_App/Actions/ASPParser.h"

#include "platform/com/ComError.h"

#include <QtCore/QStringList>

namespace WXN8_App::Actions {

namespace {

// Stand-ins for the delimiters while a text is parsed; template text does not contain them.
constexpr QChar kCodeStart(0x7F);
constexpr QChar kExpressionStart(0xFE);
constexpr QChar kBlockEnd(0xFF);

const QString kLineEnd = QStringLiteral("\r\n");
// Ends each output statement; GetCode looks for this exact text when it trims the last one.
const QString kOutputLineEnd = QStringLiteral(" & vbCrLf\r\n");

QString literal(const QString& run)
{
    // Quotes are doubled as VBScript requires: say "hi" becomes "say ""hi""".
    QString quoted = run;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

qsizetype blockEnd(const QString& text, qsizetype from)
{
    const qsizetype end = text.indexOf(kBlockEnd, from);
    if (end < 0)
        com::raise(com::ComError::InvalidProcedureCall);
    return end;
}

/** One output statement for a line of literal text and expressions. */
QString outputLine(const QString& line)
{
    // The line a<%=x%>b gives Response.Output "a" & x & "b" & vbCrLf. An expression must close on
    // its own line, because textChunk has already split the text at line breaks.
    QStringList parts;
    qsizetype pos = 0;
    while (pos < line.size()) {
        const qsizetype start = line.indexOf(kExpressionStart, pos);
        if (start < 0) {
            parts.append(literal(line.mid(pos)));
            break;
        }
        if (start > pos)
            parts.append(literal(line.mid(pos, start - pos)));
        const qsizetype end = blockEnd(line, start + 1);
        parts.append(line.mid(start + 1, end - start - 1));
        pos = end + 1;
    }
    return QStringLiteral("Response.Output ") + parts.join(QStringLiteral(" & ")) + kOutputLineEnd;
}

QString textChunk(const QString& chunk)
{
    // Empty lines give no statement, so the line break right after a code block prints nothing.
    QString code;
    for (const QString& line : chunk.split(u'\r', Qt::SkipEmptyParts))
        code += outputLine(line);
    return code;
}

} // namespace

QString ASPParser::GetCode(const QString& source) const
{
    QString text = source;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    // "<%=" has to go before "<%", which would otherwise match its first two characters and leave
    // the "=" behind.
    text.replace(QStringLiteral("<%="), QString(kExpressionStart))
        .replace(QStringLiteral("%>"), QString(kBlockEnd))
        .replace(QStringLiteral("<%"), QString(kCodeStart));

    QString code;
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = text.indexOf(kCodeStart, pos);
        const QString chunk = text.mid(pos, start < 0 ? -1 : start - pos);
        if (!chunk.isEmpty())
            code += textChunk(chunk);
        if (start < 0)
            break;
        const qsizetype end = blockEnd(text, start + 1);
        code += text.mid(start + 1, end - start - 1) + kLineEnd;
        pos = end + 1;
    }
    // Text that ends in output loses its final vbCrLf: "Hi" gives just Response.Output "Hi".
    if (code.endsWith(kOutputLineEnd))
        code.chop(kOutputLineEnd.size());
    return code;
}

} // namespace WXN8_App::Actions
