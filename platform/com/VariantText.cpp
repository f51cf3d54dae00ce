/*
 * Turns numbers, currency amounts and dates into text, and text back into numbers and dates, by a
 * region's conventions. Writers share a few format helpers, and en-US is handled as a fixed case
 * instead of through the region's own date and time formats. Readers come in two forms: one reads
 * by the given region alone, the other tries the invariant locale first and the region second.
 * Date reading splits the text into tokens, takes out the time, then sorts the remaining numbers
 * and names into year, month and day. Readers report failure by returning false and leave the
 * output untouched.
 */
#include "platform/com/Clock.h"
#include "platform/com/Variant.h"

#include <QtCore/QStringView>

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace com {

namespace {

// Compares only language and territory, so an en-US locale with customised formats also counts and
// gets the fixed date and time patterns below.
bool isInvariant(const QLocale& region)
{
    return region.language() == QLocale::English && region.territory() == QLocale::UnitedStates;
}

// "%.<digits>G" without the C library's locale: exponent as E+15 / E-05.
QString generalText(double value, int digits, const QLocale& region)
{
    // Negative zero compares equal to 0.0 as well, so it comes out as "0" and not "-0".
    if (value == 0.0)
        return u"0"_s;
    char buffer[64];
    // General form drops trailing zeros and turns to an exponent once the number needs more than
    // the given digits: with 15 digits, 1e14 is written out in full while 1e15 becomes "1E+15".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    // to_chars writes no terminating zero, so the length has to come from the returned end
    // pointer.
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // to_chars writes e+15 / e-05 already; only the letter changes.
        text[e] = u'E';
    }
    const QString point = region.decimalPoint();
    if (point != u"."_s)
        text.replace(u'.', point);
    return text;
}

QString widenedYear(QString format)
{
    // A format that already has four must be left alone, since replacing each "yy" would double
    // it. "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!format.contains(u"yyyy"_s))
        format.replace(u"yy"_s, u"yyyy"_s);
    return format;
}

QString shortDateFormat(const QLocale& region)
{
    if (isInvariant(region))
        return u"M/d/yyyy"_s;
    return widenedYear(region.dateFormat(QLocale::ShortFormat));
}

QString longTimeFormat(const QLocale& region)
{
    if (isInvariant(region))
        return u"h:mm:ss AP"_s;
    QString format = region.timeFormat(QLocale::LongFormat);
    // Dates carry no zone.
    format.remove(u't');
    // Taking out the zone letter can leave a blank at the end, as in "h:mm:ss AP t".
    return format.trimmed();
}

} // namespace

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3". NaN and the
// infinities are caught first because they have words of their own here.
QString doubleText(double value, const QLocale& region)
{
    if (std::isnan(value))
        return u"NaN"_s;
    if (std::isinf(value))
        return value > 0 ? u"Infinity"_s : u"-Infinity"_s;
    return generalText(value, 15, region);
}

QString singleText(float value, const QLocale& region)
{
    // The words for NaN and the infinities are kept in one place, doubleText.
    if (std::isnan(value) || std::isinf(value))
        return doubleText(value, region);
    // Seven digits of the float, not of its double widening.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    double shortest = 0;
    std::from_chars(buffer, result.ptr, shortest);
    return generalText(shortest, 7, region);
}

QString currencyText(Currency value, const QLocale& region)
{
    const qint64 scaled = value.scaled();
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic keeps the lowest qint64 correct, whose positive counterpart
    // does not fit a signed 64-bit number.
    const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    QString text = QString::number(magnitude / quint64(Currency::Scale));
    quint64 fraction = magnitude % quint64(Currency::Scale);
    if (fraction != 0) {
        // The padding keeps leading zeros of the fraction: 500 becomes "0500", then "05" once the
        // trailing zeros go. The fraction is not zero here, so the loop stops with at least one
        // digit left.
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += region.decimalPoint() + digits;
    }
    return negative ? u"-"_s + text : text;
}

QString dateText(Date value, const QLocale& region)
{
    const QDate date = value.date();
    QTime time = value.time();
    // Shown to the second.
    const int ms = time.msecsSinceStartOfDay();
    // Rounds half a second up: 1500 ms gives 2000. The cap of 86399000 is 23:59:59, so 23:59:59.7
    // stays on its day instead of reaching 24:00, which is no valid QTime.
    time = QTime::fromMSecsSinceStartOfDay(qMin((ms + 500) / 1000 * 1000, 86399000));
    // Tested after rounding, so a date 400 ms past midnight shows no time.
    const bool withTime = time.msecsSinceStartOfDay() != 0;
    const QLocale& textLocale = isInvariant(region) ? invariantLocale() : region;
    QString text;
    if (value.hasDate())
        text = textLocale.toString(date, shortDateFormat(region));
    // A value without a date shows its time even at midnight; otherwise its text would be empty.
    if (withTime || !value.hasDate()) {
        if (!text.isEmpty())
            text += u' ';
        text += textLocale.toString(time, longTimeFormat(region));
    }
    return text;
}

// Accepts surrounding blanks, one sign, digits with at most one decimal point, and an exponent.
// Group separators are refused, as is anything left over at the end. The output is written only on
// success.
bool parseNumber(const QString& text, const QLocale& region, double* out)
{
    QStringView s = QStringView(text).trimmed();
    if (s.isEmpty())
        return false;
    // &H / &O forms: 16-bit when they fit four (six) digits, as the literals are.
    if (s.size() > 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (base == 0)
            return false;
        bool ok = false;
        const quint64 value = s.mid(2).toULongLong(&ok, base);
        if (!ok || value > 0xFFFFFFFFull)
            return false;
        // The digit count matters for hex: "&HFFFF" has four digits and wraps to -1, while
        // "&H0FFFF" has five and gives 65535. For octal only the value counts. Larger values wrap
        // at 32 bits, so "&HFFFFFFFF" is -1.
        if (value <= 0xFFFF && (base == 16 ? s.size() - 2 <= 4 : value <= 0xFFFF))
            *out = double(qint16(quint16(value)));
        else
            *out = double(qint32(quint32(value)));
        return true;
    }
    const QString point = region.decimalPoint();
    // The number is rebuilt in the plain ASCII form from_chars reads, whatever the region's point
    // is.
    QByteArray plain;
    plain.reserve(s.size());
    qsizetype i = 0;
    // from_chars refuses a leading plus, so it is skipped and only a minus is copied.
    if (s[i] == u'+' || s[i] == u'-') {
        if (s[i] == u'-')
            plain += '-';
        ++i;
    }
    int digits = 0;
    bool seenPoint = false;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            plain += char(c.unicode());
            ++digits;
            ++i;
        } else if (!seenPoint && s.mid(i).startsWith(point)) {
            plain += '.';
            seenPoint = true;
            // The region's point is a string and may be longer than one character, so the index
            // moves by its size.
            i += point.size();
        } else {
            break;
        }
    }
    // Refuses a lone sign or point, while ".5" and "5." pass.
    if (digits == 0)
        return false;
    // A "d" marks an exponent just as "e" does: "1D3" is rebuilt as "1e3" and gives 1000. An
    // exponent letter without digits after it fails the whole text.
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        plain += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            plain += char(s[i++].unicode());
        int expDigits = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            plain += char(s[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // The whole text must be used up. "12abc" fails here, and so does "1.2.3", whose second point
    // ended the digit loop.
    if (i != s.size())
        return false;
    double value = 0;
    const auto result = std::from_chars(plain.constData(), plain.constData() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Tiny values read as 0; huge ones are no number.
        if (plain.contains("e-"))
            value = 0;
        else
            return false;
    } else if (result.ec != std::errc()) {
        return false;
    }
    *out = value;
    return true;
}

// The invariant reading wins when both would work: in a region with a decimal comma "1.234" is a
// little over one, and "1,5" reaches the second pass and gives 1.5.
bool readNumber(const QString& text, const QLocale& region, double* out)
{
    if (parseNumber(text, invariantLocale(), out))
        return true;
    return !isInvariant(region) && parseNumber(text, region, out);
}

// --- Dates ---

namespace {

// The text is a view into the string being parsed, so tokens must not outlive it. The value is set
// for numbers only.
struct Token
{
    enum Type { Number, Word, Colon, Separator } type;
    QStringView text;
    int value = 0;
};

// A character that fits no token kind fails the whole text through ok. An empty list with ok true
// means there was nothing to read.
QList<Token> tokenize(QStringView s, bool* ok)
{
    QList<Token> tokens;
    qsizetype i = 0;
    *ok = true;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isDigit()) {
            qsizetype j = i;
            while (j < s.size() && s[j].isDigit())
                ++j;
            // Nine digits at most reach 999999999, which fits an int, so the conversion below
            // cannot overflow.
            if (j - i > 9) {
                *ok = false;
                return {};
            }
            Token t{Token::Number, s.mid(i, j - i)};
            t.value = t.text.toInt();
            tokens.append(t);
            i = j;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < s.size() && (s[j].isLetter() || s[j] == u'.'))
                ++j;
            QStringView word = s.mid(i, j - i);
            // Drops the dot of an abbreviation: "Sept." becomes "Sept". The word began with a
            // letter, so it cannot become empty.
            while (word.endsWith(u'.'))
                word.chop(1);
            tokens.append(Token{Token::Word, word});
            i = j;
        } else if (c == u':') {
            tokens.append(Token{Token::Colon, s.mid(i, 1)});
            ++i;
        } else if (c.isSpace() || c == u'/' || c == u'-' || c == u'.' || c == u',') {
            tokens.append(Token{Token::Separator, s.mid(i, 1)});
            ++i;
        } else {
            *ok = false;
            return {};
        }
    }
    return tokens;
}

// Gives 1 to 12, or 0 for no match. Any prefix of three letters or more will do: "Sept" fails
// against the short name "Sep" but matches "September". Invariant names are tried before the
// region's, and a prefix shared by two months gives the earlier one.
int monthFromName(QStringView word, const QLocale& region)
{
    if (word.size() < 3)
        return 0;
    for (const QLocale* locale : {&invariantLocale(), &region}) {
        for (int m = 1; m <= 12; ++m) {
            const QString longName = locale->monthName(m, QLocale::LongFormat);
            const QString shortName = locale->monthName(m, QLocale::ShortFormat);
            if (word.compare(longName, Qt::CaseInsensitive) == 0 ||
                QStringView(shortName).startsWith(word, Qt::CaseInsensitive) ||
                (word.size() >= 3 && QStringView(longName).startsWith(word, Qt::CaseInsensitive)))
                return m;
        }
    }
    return 0;
}

// Needs the full or the short name; unlike months, other prefixes do not match.
bool isDayName(QStringView word, const QLocale& region)
{
    for (const QLocale* locale : {&invariantLocale(), &region}) {
        for (int d = 1; d <= 7; ++d) {
            if (word.compare(locale->dayName(d, QLocale::LongFormat), Qt::CaseInsensitive) == 0 ||
                word.compare(locale->dayName(d, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// 'M', 'd', 'y' in the order the region writes a short date.
QString dateOrder(const QLocale& region)
{
    // Only the first appearance of each letter counts, so "dd.MM.yyyy" gives "dMy". A lowercase m
    // would mean minutes and is not taken for the month.
    const QString format = region.dateFormat(QLocale::ShortFormat);
    QString order;
    for (const QChar c : format) {
        const QChar lower = c == u'M' ? c : c.toLower();
        if ((lower == u'M' || lower == u'd' || lower == u'y') && !order.contains(lower))
            order += lower;
    }
    return order.size() == 3 ? order : u"Mdy"_s;
}

int fullYear(const Token& t)
{
    // The number of digits written decides, not the value: "29" is 2029 and "30" is 1930, but
    // "0029" stays 29 and validDate then refuses it.
    if (t.text.size() <= 2)
        return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

bool validDate(int y, int m, int d)
{
    return y >= 100 && y <= 9999 && QDate::isValid(y, m, d);
}

// Reads with one region only. The order matters: the time is taken out first, so its numbers
// cannot be counted as date parts.
bool parseIn(const QString& text, const QLocale& region, Date* out)
{
    bool ok = false;
    const QList<Token> tokens = tokenize(QStringView(text).trimmed(), &ok);
    if (!ok || tokens.isEmpty())
        return false;

    // Time: n:n[:n] with an optional AM/PM word after it.
    int hour = -1, minute = 0, second = 0;
    QList<Token> rest;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // An hour of -1 means no time was found yet. Only the first time is taken; the colon of a
        // second one stays in the rest and fails the text later.
        if (hour < 0 && tokens[i].type == Token::Number && i + 2 < tokens.size() && tokens[i + 1].type == Token::Colon &&
            tokens[i + 2].type == Token::Number) {
            hour = tokens[i].value;
            minute = tokens[i + 2].value;
            i += 2;
            if (i + 2 < tokens.size() && tokens[i + 1].type == Token::Colon && tokens[i + 2].type == Token::Number) {
                second = tokens[i + 2].value;
                i += 2;
            }
            // Fractions of a second are dropped.
            if (i + 2 < tokens.size() && tokens[i + 1].type == Token::Separator && tokens[i + 1].text == u"." &&
                tokens[i + 2].type == Token::Number)
                i += 2;
            qsizetype j = i + 1;
            while (j < tokens.size() && tokens[j].type == Token::Separator && tokens[j].text == u" ")
                ++j;
            if (j < tokens.size() && tokens[j].type == Token::Word) {
                const QStringView w = tokens[j].text;
                const bool am = w.compare(u"AM", Qt::CaseInsensitive) == 0 || w.compare(u"A", Qt::CaseInsensitive) == 0 ||
                                w.compare(region.amText(), Qt::CaseInsensitive) == 0;
                const bool pm = w.compare(u"PM", Qt::CaseInsensitive) == 0 || w.compare(u"P", Qt::CaseInsensitive) == 0 ||
                                w.compare(region.pmText(), Qt::CaseInsensitive) == 0;
                // Any other word is left unconsumed, so in "10:30 Jan 5" the loop goes on to keep
                // "Jan" as a date part.
                if (am || pm) {
                    if (hour < 1 || hour > 12)
                        return false;
                    // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12
                    // PM is 12 and 1 PM is 13.
                    hour = (hour % 12) + (pm ? 12 : 0);
                    i = j;
                }
            }
            continue;
        }
        rest.append(tokens[i]);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;

    // Date parts are separated as the region writes them ("/" in en-US, "." in de-DE), by spaces and commas
    // around month names, or by "-" in the ISO order year-month-day.
    const QString format = region.dateFormat(QLocale::ShortFormat);
    // "2024-01-15" passes in any region this way, while "15-01-2024" needs a region whose short
    // format contains "-".
    const bool isoOrder = !rest.isEmpty() && rest[0].type == Token::Number && rest[0].text.size() == 4;
    QList<Token> numbers;
    int month = 0;
    for (const Token& t : rest) {
        if (t.type == Token::Separator) {
            const QChar c = t.text[0];
            if (!(c == u' ' || c == u',' || format.contains(c) || (c == u'-' && isoOrder)))
                return false;
        } else if (t.type == Token::Number) {
            numbers.append(t);
        } else if (t.type == Token::Word) {
            // A weekday name, as long dates write it, says nothing the date does not.
            if (isDayName(t.text, region))
                continue;
            const int m = monthFromName(t.text, region);
            // An unknown word or a second month name makes the text no date.
            if (m == 0 || month != 0)
                return false;
            month = m;
        } else if (t.type == Token::Colon) {
            return false;
        }
    }

    int year = 0, day = 0;
    bool hasDate = true;
    // Nothing but separators or weekday names is left, so the value can only be a time.
    if (numbers.isEmpty() && month == 0) {
        hasDate = false;
    } else if (month != 0) {
        if (numbers.size() == 2) {
            // More than two digits or a value over 31 cannot be a day. "5 Jan 2020" takes 5 as the
            // day, "2020 Jan 5" takes the first number as the year.
            const bool firstIsYear = numbers[0].text.size() > 2 || numbers[0].value > 31;
            year = fullYear(firstIsYear ? numbers[0] : numbers[1]);
            day = firstIsYear ? numbers[1].value : numbers[0].value;
        } else if (numbers.size() == 1) {
            // "Jan 2020" is the first of that month, while "Jan 15" is the fifteenth in the
            // current year.
            if (numbers[0].text.size() > 2 || numbers[0].value > 31) {
                year = fullYear(numbers[0]);
                day = 1;
            } else {
                year = Clock::today().year();
                day = numbers[0].value;
            }
        } else {
            return false;
        }
    } else if (numbers.size() == 3) {
        const QString order = dateOrder(region);
        // A leading year fixes the order as year, month, day, whatever the region writes.
        if (numbers[0].text.size() > 2 || numbers[0].value > 31) {
            year = fullYear(numbers[0]);
            month = numbers[1].value;
            day = numbers[2].value;
        } else {
            int values[3] = {0, 0, 0};
            // Slots hold month, day and year in that order. With "Mdy", "15/1/2024" gives month 15
            // and day 1, which the swap below turns into 15 January.
            for (int k = 0; k < 3; ++k) {
                const QChar part = order[k];
                if (part == u'y')
                    values[2] = fullYear(numbers[k]);
                else if (part == u'M')
                    values[0] = numbers[k].value;
                else
                    values[1] = numbers[k].value;
            }
            month = values[0];
            day = values[1];
            year = values[2];
            // A month past 12 with a day that could be a month: the parts were the other way round.
            if (month > 12 && day <= 12)
                std::swap(month, day);
        }
    } else if (numbers.size() == 2) {
        const QString order = dateOrder(region);
        // A second number that must be a year makes this month and year: "3/2020" is 1 March 2020.
        // Otherwise it is a day and month of the current year, in the region's order.
        if (numbers[1].text.size() > 2 || numbers[1].value > 31) {
            month = numbers[0].value;
            year = fullYear(numbers[1]);
            day = 1;
        } else {
            const bool monthFirst = order.indexOf(u'M') < order.indexOf(u'd');
            month = monthFirst ? numbers[0].value : numbers[1].value;
            day = monthFirst ? numbers[1].value : numbers[0].value;
            if (month > 12 && day <= 12)
                std::swap(month, day);
            year = Clock::today().year();
        }
    } else {
        return false;
    }
    // Catches what the branches let through, such as 30 February or a month still above 12 after
    // the swap.
    if (hasDate && !validDate(year, month, day))
        return false;
    // A weekday name alone, for example, carries neither date nor time.
    if (!hasDate && hour < 0)
        return false;

    // A date without a time gets midnight, since hour is still -1 then.
    const QTime time(qMax(hour, 0), minute, second);
    if (!hasDate) {
        *out = Date::fromTime(time);
        return true;
    }
    *out = Date::fromDateTime(QDateTime(QDate(year, month, day), time));
    return true;
}

} // namespace

bool parseDate(const QString& text, const QLocale& region, Date* out)
{
    return parseIn(text, region, out);
}

// Text the invariant reading accepts does not reach the region's, so the region's day and month
// order counts only for what the first pass refuses. Use parseDate to read by the region alone.
bool readDate(const QString& text, const QLocale& region, Date* out)
{
    if (parseIn(text, invariantLocale(), out))
        return true;
    return !isInvariant(region) && parseIn(text, region, out);
}

} // namespace com
