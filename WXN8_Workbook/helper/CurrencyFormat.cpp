// The one rewrite of currency number formats, for the workbook and for the table editor.
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook::WorkbookHelper {

bool IsCurrencyFormat(const QString& format, const QString& previousSymbol)
{
    if (format == u"0" || format.contains(u'%') || format.contains(u"YY") || format.contains(u"MM") ||
        format.toLower() == u"general")
        return false;
    return format.contains(u'$') || (!previousSymbol.isEmpty() && format.contains(previousSymbol));
}

QString RewriteCurrencyFormat(const QString& format, const QString& symbol, const QString& previousSymbol)
{
    // A locale currency tag: "[$" symbol "-" locale id "]"; "[$-409]" (no symbol) only sets a locale.
    static const QRegularExpression localeTag(QStringLiteral("\\[\\$[^\\]\\-]+-[0-9A-Fa-f]+\\]"));
    static const QRegularExpression red(QStringLiteral("\\[Red\\]"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression redMark(QStringLiteral("\\[\\*\\*\\*\\]"));
    QString quote;
    if (symbol.size() >= 2) {
        quote = QStringLiteral("\"");
        if (format.contains(symbol))
            return format;
    }
    QString text = format;
    text.remove(u'"');
    text.replace(localeTag, previousSymbol);
    text.replace(red, QStringLiteral("[***]"));
    // A language tag without a symbol keeps its "$".
    text.replace(QStringLiteral("[$-"), QStringLiteral("[\x01-"));
    // A one-letter symbol is a literal only behind a backslash; spreadsheet programs refuse it bare.
    const bool letter = symbol.size() == 1 && symbol.at(0).isLetter();
    const QString quoted = letter ? QString(u'\\' + symbol) : QString(quote + symbol + quote);
    if (!previousSymbol.isEmpty()) {
        if (letter)
            text.replace(QRegularExpression(u"(?<!\\\\)"_s + QRegularExpression::escape(previousSymbol)), quoted);
        else
            text.replace(previousSymbol, quoted);
    }
    static const QRegularExpression bareDollar(QStringLiteral("(?<!\\\\)\\$"));
    if (symbol == u"$")
        text.replace(bareDollar, QStringLiteral("\\$"));
    else if (!symbol.contains(u'$'))
        text.replace(u'$', quoted);
    text.replace(redMark, QStringLiteral("[Red]"));
    text.replace(QStringLiteral("[\x01-"), QStringLiteral("[$-"));
    return text;
}

} // namespace WXN8_Workbook::WorkbookHelper
