/*
 * Reads an amount in three steps: parentheses come off, a pattern checks the form, and the number
 * is converted without its commas. The output is written only on success.
 */
#include "platform/acctg/AmountText.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace platform::acctg {

bool readAmount(const QString& text, double& value)
{
    static const QRegularExpression kAmount(
        QStringLiteral("^([-+]?)(\\d{1,3}(?:,\\d{3})+|\\d+)?(\\.\\d*)?([eE][-+]?\\d+)?$"));
    QString body = text.trimmed();
    bool negative = false;
    if (body.startsWith(u'(') && body.endsWith(u')')) {
        body = body.mid(1, body.size() - 2).trimmed();
        negative = true;
    }
    const QRegularExpressionMatch match = kAmount.match(body);
    // Digits on one side of the point at least.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).size() < 2))
        return false;
    // Parentheses already mean negative, so "(-5)" is refused.
    if (negative && !match.captured(1).isEmpty())
        return false;
    bool ok = false;
    const double number = QString(body).remove(u',').toDouble(&ok);
    // "1e999" fits the pattern but is beyond a double and is refused here.
    if (!ok || !std::isfinite(number))
        return false;
    value = negative ? -number : number;
    return true;
}

} // namespace platform::acctg
