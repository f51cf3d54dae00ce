/*
 * Turns numbers, dates and text into what a cell shows under a number format code, and reads typed
 * numbers, dates and times back into values. A code is split at ";" into sections, each compiled
 * once into tokens plus counts; format() then picks a section by the sign of the value and passes
 * it to the date or the number writer. Both directions share the day serials of the 1900 system
 * through serialFromDate and dateFromSerial. Compiled formats sit in one cache behind a mutex,
 * while the decimal and group marks are remembered per thread.
 */
#include "platform/sheet/NumberFormat.h"

#include "platform/sheet/Value.h"

#include <QtCore/QCache>
#include <QtCore/QDate>
#include <QtCore/QMutex>

#include <cmath>

namespace platform::sheet {

namespace {

// One element of a compiled section. Date codes are stored in lower case, except that minutes are
// upper case and AM/PM and A/P stay as written here; formatDate compares them case by case.
struct Token
{
    enum class Kind
    {
        Literal,
        Digit,   // ch is '0', '#' or '?'
        Point,
        Exponent, // text "E+" or "E-"
        Percent,
        Text,     // "@"
        Date,     // text: y, yy, yyyy, m.., d.., h, hh, M, MM (minutes), s, ss, AM/PM, A/P, [h], [m], [s]
        General,
    };
    Kind kind;
    QString text;
    QChar ch;
};

struct NamedColor
{
    const char16_t* name;
    quint32 color; // red in the lowest byte
};

constexpr NamedColor kColors[] = {
    {u"black", 0x000000},
    {u"blue", 0xFF0000},
    {u"cyan", 0xFFFF00},
    {u"green", 0x00FF00},
    {u"magenta", 0xFF00FF},
    {u"red", 0x0000FF},
    {u"white", 0xFFFFFF},
    {u"yellow", 0x00FFFF},
};

bool isDigitPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'?';
}

// The decimal digits of x >= 0 rounded half away from zero to `decimals` places, as shown: 15 significant digits,
// 17 from 1E15 on, where fewer would change whole numbers and lose halves.
void decimalDigits(double x, int decimals, QString& integer, QString& fraction)
{
    // Works on the printed decimal digits instead of the binary value, so that 1.005 at two
    // decimals gives 1.01 although its binary form lies slightly below.
    integer.clear();
    fraction.clear();
    if (x == 0.0) {
        integer = QStringLiteral("0");
        fraction = QString(decimals, u'0');
        return;
    }
    // One digit stands before the point, so 14 decimals make 15 significant digits and 16 make 17.
    const int precision = x >= 1e15 ? 16 : 14;
    const QString e = QString::number(x, 'e', precision); // d.ddd...e±XX
    QString digits = e.left(1) + e.mid(2, precision);
    int exponent = e.mid(e.indexOf(u'e') + 1).toInt();
    // 1234.567 with two decimals has exponent 3, so 6 digits are kept: 123456 is followed by a 7
    // and becomes 123457, that is 1234.57.
    const int keep = exponent + 1 + decimals; // digits kept from the first significant one
    // The first significant digit lies more than one place behind the last one shown, so it cannot
    // round up: 0.0004 at two decimals is 0.00.
    if (keep < 0) {
        integer = QStringLiteral("0");
        fraction = QString(decimals, u'0');
        return;
    }
    // keep may be 0 here, and then the first digit alone decides. 0.006 at two decimals keeps no
    // digit, rounds up to a prepended 1 with exponent -2, and shows as 0.01.
    if (keep < digits.size()) {
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            // The carry runs left through the nines. For 9.99 at one decimal "99" turns into "00",
            // and the prepended 1 with the raised exponent gives 10.0.
            while (i >= 0 && digits[i] == u'9') {
                digits[i] = u'0';
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                digits.prepend(u'1');
                ++exponent;
            }
        }
    }
    // digits now stand for d.ddd × 10^exponent.
    const int intCount = exponent + 1;
    // Values below 1 need the zeros between the point and their first digit.
    if (intCount <= 0) {
        integer = QStringLiteral("0");
        fraction = QString(-intCount, u'0') + digits;
    } else if (intCount >= digits.size()) {
        integer = digits + QString(intCount - digits.size(), u'0');
    } else {
        integer = digits.left(intCount);
        fraction = digits.mid(intCount);
    }
    // Whatever the path, exactly `decimals` digits leave here; formatNumber indexes the fraction
    // by placeholder and relies on it.
    if (fraction.size() < decimals)
        fraction += QString(decimals - fraction.size(), u'0');
    fraction.truncate(decimals);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
}

QString grouped(const QString& digits, const QString& separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // Counts from the right: with 7 digits the separator goes before the second and the fifth,
        // as in 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

} // namespace

// One section of a format code, compiled by its constructor and held as const afterwards. The
// tokens keep the order of output, and the counts save the writers from scanning them for padding
// and scaling.
struct NumberFormat::Section
{
    std::vector<Token> tokens;
    bool hasColor = false;
    quint32 color = 0;
    bool isDate = false;
    bool isGeneral = false;
    bool hasDigits = false;
    bool hasText = false;
    bool grouping = false;
    bool ampm = false;
    int scale = 0;    // trailing commas: divide by 1000 each
    // Number of "%" signs, each of which multiplies the value by 100.
    int percent = 0;
    // Digit placeholders after the point, without those of the exponent.
    int decimals = 0;
    // Least number of integer digits, filled up with zeros; the "?" counted next to it fill with
    // blanks.
    int intZeros = 0;
    int intQuestions = 0;
    int expDigits = 0;
    bool scientific = false;
    bool hasPoint = false;
    int lcid = 0; // a "[$-LCID]" tag without a symbol: the section shows that locale's way

    explicit Section(QStringView s) { parse(s); }

    // Reads the code in one pass. Each branch leaves i on the last character it used, because the
    // loop steps past that one.
    void parse(QStringView s)
    {
        bool afterPoint = false;
        bool afterExponent = false;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            const QChar lower = c.toLower();
            if (c == u'"') {
                const qsizetype end = s.indexOf(u'"', i + 1);
                // A quote that is never closed runs to the end of the section.
                const qsizetype stop = end < 0 ? s.size() : end;
                literal(s.mid(i + 1, stop - i - 1).toString());
                i = stop;
            } else if (c == u'\\') {
                if (i + 1 < s.size())
                    literal(QString(s[++i]));
            } else if (c == u'_') {
                // "_" asks for a blank as wide as the next character; that character is skipped
                // and one space stands in for it.
                ++i;
                literal(QStringLiteral(" "));
            } else if (c == u'*') {
                ++i; // fill characters depend on the column width; nothing is shown for them
            } else if (c == u'[') {
                const qsizetype end = s.indexOf(u']', i);
                // An unclosed bracket ends the parse, and what was read up to there still counts.
                if (end < 0)
                    break;
                bracket(s.mid(i + 1, end - i - 1));
                i = end;
            } else if (isDigitPlaceholder(c)) {
                hasDigits = true;
                // Placeholders after the exponent only set its least width; they make no tokens,
                // as the exponent is written in one piece.
                if (afterExponent) {
                    ++expDigits;
                    continue;
                }
                tokens.push_back({Token::Kind::Digit, {}, c});
                if (afterPoint) {
                    ++decimals;
                } else if (c == u'0') {
                    ++intZeros;
                } else if (c == u'?') {
                    ++intQuestions;
                }
            } else if (c == u'.') {
                if (!tokens.empty() && tokens.back().kind == Token::Kind::Date && tokens.back().text.startsWith(u's')) {
                    // Fractions of a second are not shown; keep the literal out.
                    while (i + 1 < s.size() && s[i + 1] == u'0')
                        ++i;
                } else if (!afterPoint && !isDate) {
                    afterPoint = true;
                    hasPoint = true;
                    tokens.push_back({Token::Kind::Point, {}, c});
                } else {
                    literal(QStringLiteral("."));
                }
            } else if (c == u',') {
                // A comma has three meanings: between placeholders it groups thousands, after the
                // last one it scales, and elsewhere it is text, as in "mmmm d, yyyy".
                const bool prevDigit = !tokens.empty() && tokens.back().kind == Token::Kind::Digit;
                const bool nextDigit = i + 1 < s.size() && isDigitPlaceholder(s[i + 1]);
                if (prevDigit && nextDigit) {
                    grouping = true;
                } else if (prevDigit || (!tokens.empty() && scale > 0 && tokens.back().kind == Token::Kind::Digit)) {
                    // Commas after the digits divide by a thousand each.
                    qsizetype j = i;
                    while (j < s.size() && s[j] == u',')
                        ++j;
                    // "#,,##0" still groups, while "0,," has no placeholder after its commas and
                    // divides by a million, so 5000000 shows as 5.
                    if (j < s.size() && isDigitPlaceholder(s[j])) {
                        grouping = true;
                    } else {
                        scale += int(j - i);
                    }
                    i = j - 1;
                } else {
                    literal(QStringLiteral(","));
                }
            } else if (c == u'%') {
                ++percent;
                tokens.push_back({Token::Kind::Percent, QStringLiteral("%"), c});
            } else if ((lower == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-') && hasDigits) {
                scientific = true;
                afterExponent = true;
                tokens.push_back({Token::Kind::Exponent, QStringLiteral("E") + s[i + 1], c});
                ++i;
            } else if (c == u'@') {
                hasText = true;
                tokens.push_back({Token::Kind::Text, {}, c});
            } else if (s.mid(i).startsWith(u"general", Qt::CaseInsensitive)) {
                isGeneral = true;
                tokens.push_back({Token::Kind::General, {}, c});
                i += 6;
            } else if (s.mid(i).startsWith(u"am/pm", Qt::CaseInsensitive)) {
                ampm = true;
                date(QStringLiteral("AM/PM"));
                i += 4;
            } else if (s.mid(i).startsWith(u"a/p", Qt::CaseInsensitive)) {
                ampm = true;
                date(QStringLiteral("A/P"));
                i += 2;
            } else if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's') {
                // A run of one letter forms one code whatever its case, so "YYYY" and "yyyy" are
                // the same.
                qsizetype j = i;
                while (j < s.size() && s[j].toLower() == lower)
                    ++j;
                date(QString(int(j - i), lower));
                i = j - 1;
            } else {
                literal(QString(c));
            }
        }
        // Has to wait for the end, since an "m" may depend on seconds that come after it.
        resolveMinutes();
    }

    void literal(const QString& text)
    {
        // Neighbouring literals are joined into one token.
        if (!tokens.empty() && tokens.back().kind == Token::Kind::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({Token::Kind::Literal, text, {}});
    }

    void date(const QString& code)
    {
        // One date code makes the whole section a date: later points become text, and format()
        // sends the value to formatDate.
        isDate = true;
        tokens.push_back({Token::Kind::Date, code, {}});
    }

    // Handles a color, a currency or locale tag, or an elapsed time. Any other content, a
    // condition for instance, is dropped without a trace in the output.
    void bracket(QStringView content)
    {
        for (const auto& named : kColors) {
            if (content.compare(QStringView(named.name), Qt::CaseInsensitive) == 0) {
                hasColor = true;
                color = named.color;
                return;
            }
        }
        if (content.startsWith(u'$')) {
            // "[$€-407]" shows the symbol and ignores the locale; "[$-407]" has no symbol, so the
            // hexadecimal number becomes the section's locale.
            const qsizetype dash = content.indexOf(u'-');
            const QStringView symbol = content.mid(1, dash < 0 ? -1 : dash - 1);
            if (!symbol.isEmpty())
                literal(symbol.toString());
            else if (dash >= 0)
                lcid = content.mid(dash + 1).toInt(nullptr, 16);
            return;
        }
        const QString lower = content.toString().toLower();
        // The number of letters does not matter, so "[hh]" is stored as "[h]".
        if (lower == u"h" || lower == u"hh" || lower == u"m" || lower == u"mm" || lower == u"s" || lower == u"ss")
            date(u'[' + lower.left(1) + u']');
    }

    // "m" after hours or before seconds means minutes.
    void resolveMinutes()
    {
        // Index of the last date token seen, whatever literals stand between.
        int previous = -1;
        for (int k = 0; k < int(tokens.size()); ++k) {
            if (tokens[k].kind != Token::Kind::Date)
                continue;
            Token& t = tokens[k];
            if ((t.text == u"m" || t.text == u"mm")) {
                bool minutes = previous >= 0 && (tokens[previous].text.startsWith(u'h') || tokens[previous].text == u"[h]");
                // Only the next date code counts: the "mm" of "mm:ss" are minutes, those of "mm/dd
                // hh:ss" stay months.
                for (int n = k + 1; !minutes && n < int(tokens.size()); ++n) {
                    if (tokens[n].kind == Token::Kind::Date) {
                        minutes = tokens[n].text.startsWith(u's');
                        break;
                    }
                }
                // Upper case is the mark by which formatDate tells minutes from months. "mmm" and
                // longer codes do not get here and stay months.
                if (minutes)
                    t.text = t.text.toUpper();
            }
            previous = k;
        }
    }
};

namespace {

using Section = NumberFormat::Section;

// Cuts the code at each ";" that is not quoted, bracketed or escaped. Quotes, brackets and
// backslashes stay in the parts, because Section::parse reads them again.
std::vector<QString> splitSections(const QString& code)
{
    std::vector<QString> parts;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"' && !bracket)
            quoted = !quoted;
        else if (c == u'[' && !quoted)
            bracket = true;
        else if (c == u']' && !quoted)
            bracket = false;
        // Both characters are copied at once, so an escaped quote opens no text and an escaped ";"
        // splits nothing.
        if (c == u'\\' && !quoted && i + 1 < code.size()) {
            current += c;
            current += code[++i];
            continue;
        }
        if (c == u';' && !quoted && !bracket) {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last part is added even when empty, so "0;" has two sections and ";;;" has four.
    parts.push_back(current);
    return parts;
}

QLocale localeOfLcid(int lcid, const QLocale& fallback)
{
    // Only the low 16 bits name the language and region; ids not listed keep the caller's locale.
    switch (lcid & 0xFFFF) {
    case 0x0409:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 0x0809:
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case 0x1009:
        return QLocale(QLocale::English, QLocale::Canada);
    case 0x0C09:
        return QLocale(QLocale::English, QLocale::Australia);
    case 0x1409:
        return QLocale(QLocale::English, QLocale::NewZealand);
    case 0x1C09:
        return QLocale(QLocale::English, QLocale::SouthAfrica);
    case 0x3C09:
        return QLocale(QLocale::English, QLocale::HongKong);
    case 0x4809:
        return QLocale(QLocale::English, QLocale::Singapore);
    case 0x0407:
        return QLocale(QLocale::German, QLocale::Germany);
    case 0x040C:
        return QLocale(QLocale::French, QLocale::France);
    case 0x0C0C:
        return QLocale(QLocale::French, QLocale::Canada);
    case 0x0410:
        return QLocale(QLocale::Italian, QLocale::Italy);
    case 0x0C0A:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case 0x0413:
        return QLocale(QLocale::Dutch, QLocale::Netherlands);
    default:
        return fallback;
    }
}

// A locale without date conventions of its own (C/POSIX) writes and reads dates the en-US way.
QLocale dateLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString dateSeparator(const QLocale& locale)
{
    // The first character of the short date pattern that is not a letter: "." for "dd.MM.yyyy".
    for (QChar c : dateLocale(locale).dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter())
            return QString(c);
    }
    return QStringLiteral("/");
}

QString formatDate(const Section& section, double value, const QLocale& locale)
{
    double days = std::floor(value);
    const double fraction = value - days;
    // The time is rounded to whole seconds before it is split up. 1.999999 rounds to 86400
    // seconds, which moves on to day 2 at 0:00:00 instead of showing a 60th second.
    qint64 seconds = qint64(std::llround(fraction * 86400.0));
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!dateFromSerial(days, year, month, day))
        return QString(11, u'#');
    // Used for weekday names alone. Year, month and day come straight from dateFromSerial, since
    // serials 0 and 60 stand for days that QDate does not know.
    const QDate date(year, month, day);
    const int hour = int(seconds / 3600);
    const int minute = int(seconds / 60 % 60);
    const int second = int(seconds % 60);
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char(u'0')); };
    QString out;
    for (const Token& t : section.tokens) {
        switch (t.kind) {
        case Token::Kind::Literal:
            // "/" stands for the locale's date separator.
            out += t.text.contains(u'/') ? QString(t.text).replace(u'/', dateSeparator(locale)) : t.text;
            break;
        case Token::Kind::Date: {
            const QString& c = t.text;
            if (c.startsWith(u'y')) {
                // One or two letters show the last two digits, 24 for 2024; longer codes show the
                // full year.
                out += c.size() <= 2 ? two(year % 100) : QString::number(year);
            } else if (c == u"m") {
                out += QString::number(month);
            } else if (c == u"mm") {
                out += two(month);
            } else if (c == u"mmm") {
                out += locale.standaloneMonthName(month, QLocale::ShortFormat);
            } else if (c == u"mmmmm") {
                out += locale.monthName(month, QLocale::LongFormat).left(1);
            } else if (c.startsWith(u"mmmm")) {
                out += locale.monthName(month, QLocale::LongFormat);
            } else if (c == u"d") {
                out += QString::number(day);
            } else if (c == u"dd") {
                out += two(day);
            } else if (c == u"ddd") {
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            } else if (c.startsWith(u"dddd")) {
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            } else if (c.startsWith(u'h')) {
                int h = hour;
                if (section.ampm)
                    h = h % 12 == 0 ? 12 : h % 12;
                out += c.size() >= 2 ? two(h) : QString::number(h);
            } else if (c == u"M") {
                out += QString::number(minute);
            } else if (c == u"MM") {
                out += two(minute);
            } else if (c == u"s") {
                out += QString::number(second);
            } else if (c.startsWith(u's')) {
                out += two(second);
            } else if (c == u"AM/PM") {
                out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            } else if (c == u"A/P") {
                out += hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
            } else if (c == u"[h]") {
                // Elapsed units include the whole days: 1.5 gives 36 hours, 2160 minutes or 129600
                // seconds.
                out += QString::number(qint64(days) * 24 + hour);
            } else if (c == u"[m]") {
                out += QString::number((qint64(days) * 24 + hour) * 60 + minute);
            } else if (c == u"[s]") {
                out += QString::number(qint64(days) * 86400 + seconds);
            }
            break;
        }
        // In a date the sign is shown as text and scales nothing.
        case Token::Kind::Percent:
            out += t.text;
            break;
        default:
            break;
        }
    }
    return out;
}

/** The marks of the last locale asked: a sheet is formatted cell by cell in one locale. */
struct NumberMarks
{
    QLocale locale;
    QString decimalPoint;
    QString groupSeparator;
};

const NumberMarks& marksOf(const QLocale& locale)
{
    // One entry per thread, so no lock is needed. The reference returned stays good only until the
    // same thread asks for another locale, so callers use it at once.
    thread_local NumberMarks marks{QLocale::c(), QLocale::c().decimalPoint(), QLocale::c().groupSeparator()};
    if (marks.locale != locale)
        marks = NumberMarks{locale, locale.decimalPoint(), locale.groupSeparator()};
    return marks;
}

// Expects a value that is not negative, since format() takes the sign off first. It scales the
// value, gets the digits as text, pads and trims them, and then walks the tokens to place them.
QString formatNumber(const Section& section, double value, const QLocale& locale)
{
    // 0.25 under "0%" becomes 25; each trailing comma takes off three places.
    value *= std::pow(100.0, section.percent);
    value /= std::pow(1000.0, section.scale);
    QString integer;
    QString fraction;
    QString exponentText;
    if (section.scientific) {
        int exponent = value == 0.0 ? 0 : int(std::floor(std::log10(value)));
        // With several integer placeholders ("##0.0E+0") the exponent is a multiple of their count.
        int intPlaces = 0;
        for (const Token& t : section.tokens) {
            if (t.kind == Token::Kind::Point || t.kind == Token::Kind::Exponent)
                break;
            if (t.kind == Token::Kind::Digit)
                ++intPlaces;
        }
        const int step = intPlaces > 1 ? intPlaces : 1;
        if (step > 1)
            exponent = int(std::floor(double(exponent) / step)) * step;
        double mantissa = value == 0.0 ? 0.0 : value / std::pow(10.0, exponent);
        decimalDigits(mantissa, section.decimals, integer, fraction);
        // Rounding can add a digit: 9.99 under "0.0E+0" comes out as 10.0, so the exponent goes up
        // by one step and the digits are made again, giving 1.0E+1.
        if (value != 0.0 && integer.size() > step) {
            exponent += step;
            mantissa = value / std::pow(10.0, exponent);
            decimalDigits(mantissa, section.decimals, integer, fraction);
        }
        QString e = QString::number(std::abs(exponent));
        // "E+00" shows an exponent of 3 as 03.
        if (e.size() < section.expDigits)
            e.prepend(QString(section.expDigits - e.size(), u'0'));
        exponentText = (exponent < 0 ? QStringLiteral("-") : QString()) + e;
    } else {
        decimalDigits(value, section.decimals, integer, fraction);
    }
    // A zero integer part is dropped so that the placeholders decide: 0.5 is .50 under "#.00" and
    // 0.50 under "0.00".
    if (integer == u"0")
        integer.clear();
    if (integer.size() < section.intZeros)
        integer.prepend(QString(section.intZeros - integer.size(), u'0'));
    // Follows the zero padding, so that filled zeros are grouped as well: 7 under "0,000" is
    // 0,007. The blanks for "?" come after it and get no separators.
    if (section.grouping)
        integer = grouped(integer, marksOf(locale).groupSeparator);
    if (section.intQuestions > 0 && integer.size() < section.intZeros + section.intQuestions)
        integer.prepend(QString(section.intZeros + section.intQuestions - integer.size(), u' '));
    // Optional decimals drop their trailing zeros; "?" shows a blank instead.
    int kept = int(fraction.size());
    {
        int k = 0;
        std::vector<QChar> decimalPlaces;
        bool afterPoint = false;
        for (const Token& t : section.tokens) {
            if (t.kind == Token::Kind::Point)
                afterPoint = true;
            else if (t.kind == Token::Kind::Exponent)
                break;
            else if (afterPoint && t.kind == Token::Kind::Digit)
                decimalPlaces.push_back(t.ch);
        }
        // Goes from the right and stops at a "0" placeholder or at a digit that is not zero. 1.5
        // under "0.0##" has the fraction 500, of which just the 5 is kept; under "0.0?" the last
        // place becomes a blank.
        for (k = int(decimalPlaces.size()) - 1; k >= 0 && decimalPlaces[k] != u'0' && fraction[k] == u'0'; --k) {
            if (decimalPlaces[k] == u'?')
                fraction[k] = u' ';
            else
                kept = k;
        }
        fraction.truncate(kept);
    }

    QString out;
    bool integerDone = false;
    bool afterPoint = false;
    int fractionIndex = 0;
    bool exponentDone = false;
    for (const Token& t : section.tokens) {
        switch (t.kind) {
        case Token::Kind::Literal:
        case Token::Kind::Percent:
            out += t.text;
            break;
        case Token::Kind::Digit:
            if (exponentDone)
                break;
            if (!afterPoint) {
                // The whole integer part goes out at the first integer placeholder; the others
                // have already done their work in the padding.
                if (!integerDone) {
                    out += integer;
                    integerDone = true;
                }
            } else if (fractionIndex < fraction.size()) {
                out += fraction[fractionIndex++];
            }
            break;
        case Token::Kind::Point:
            // In a code such as ".00" no placeholder has written the integer part yet, so it must
            // go out before the point.
            if (!integerDone) {
                out += integer;
                integerDone = true;
            }
            afterPoint = true;
            // "#.##" shows nothing at all for zero.
            if (!integer.isEmpty() || !fraction.isEmpty() || section.decimals == 0)
                out += marksOf(locale).decimalPoint;
            break;
        case Token::Kind::Exponent:
            if (!integerDone) {
                out += integer;
                integerDone = true;
            }
            out += t.text.left(1);
            // "E+" shows the plus of an exponent that is not negative and "E-" leaves it out; a
            // minus is already part of exponentText.
            if (!exponentText.startsWith(u'-') && t.text.endsWith(u'+'))
                out += u'+';
            out += exponentText;
            exponentDone = true;
            break;
        case Token::Kind::General:
            out += generalText(value, locale);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

NumberFormat::NumberFormat(const QString& code)
    : m_code(code)
{
    // An empty code acts as General. The sections are shared and const, so copies of a format need
    // not compile again.
    for (const QString& part : splitSections(code.isEmpty() ? QStringLiteral("General") : code))
        m_sections.push_back(std::make_shared<const Section>(part));
    // The four sections are positive, negative, zero and text; any further ones are dropped.
    if (m_sections.size() > 4)
        m_sections.resize(4);
}

NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(const NumberFormat&) = default;
NumberFormat& NumberFormat::operator=(const NumberFormat&) = default;

bool NumberFormat::isDateOrTime() const
{
    // The first section decides for the whole format.
    return m_sections.front()->isDate;
}

QString NumberFormat::format(double value, const QLocale& locale, quint32* color) const
{
    const Section* section = m_sections.front().get();
    bool minus = false;
    const int n = int(m_sections.size());
    // The negative section gets the value without its sign and shows the sign in its own way: -5
    // under "0;(0)" is (5). When that section is empty, as in "0;", the first one is used with a
    // minus put in front.
    if (value < 0 && n >= 2 && !m_sections[1]->tokens.empty()) {
        section = m_sections[1].get();
        value = -value;
    } else if (value == 0 && n >= 3) {
        section = m_sections[2].get();
    } else if (value < 0) {
        minus = true;
        value = -value;
    }
    // Without a color in the section the caller's variable is left as it was, so it should hold a
    // default beforehand.
    if (color && section->hasColor)
        *color = section->color;
    const QLocale shown = section->lcid ? localeOfLcid(section->lcid, locale) : locale;
    if (section->isDate) {
        // A negative value has no date, so it fills with "#", as serials outside the calendar do
        // in formatDate.
        if (minus)
            return QString(11, u'#');
        return formatDate(*section, value, shown);
    }
    // General is written here only when the section has no digit placeholders; otherwise
    // formatNumber handles both.
    const bool general = section->isGeneral && !section->hasDigits;
    QString text = general ? QString() : formatNumber(*section, value, shown);
    if (general) {
        // "General" with literals around it, as in "General\" units\"".
        for (const Token& t : section->tokens)
            text += t.kind == Token::Kind::General ? generalText(value, shown) : t.text;
    }
    if (minus) {
        // A value that rounds to zero in the shown digits shows no sign.
        bool allZero = true;
        // -0.001 under "0.00" gives 0.00 without a minus. General is exempt and keeps its sign.
        for (QChar c : text) {
            if (c.isDigit() && c != u'0')
                allZero = false;
        }
        if (!allZero || general)
            text.prepend(u'-');
    }
    return text;
}

QString NumberFormat::formatText(const QString& text) const
{
    // Text uses the fourth section, or else a first one that has "@" and no digit placeholders;
    // without either it is shown unchanged. The empty fourth section of ";;;" therefore hides
    // text.
    const Section* section = nullptr;
    if (m_sections.size() >= 4)
        section = m_sections[3].get();
    else if (m_sections.front()->hasText && !m_sections.front()->hasDigits)
        section = m_sections.front().get();
    if (!section)
        return text;
    QString out;
    for (const Token& t : section->tokens) {
        if (t.kind == Token::Kind::Text)
            out += text;
        else if (t.kind == Token::Kind::Literal)
            out += t.text;
    }
    return out;
}

QString NumberFormat::format(double value, const QString& code, const QLocale& locale)
{
    static QMutex mutex;
    static QCache<QString, NumberFormat> cache(256);
    // Held until the function returns, not just for the search: the cache owns the formats, and an
    // insert from another thread could delete the one still in use here.
    QMutexLocker lock(&mutex);
    NumberFormat* compiled = cache.object(code);
    if (!compiled) {
        compiled = new NumberFormat(code);
        // The cache takes ownership. At a cost of 1 each it holds up to 256 codes and then drops
        // those used least recently.
        cache.insert(code, compiled);
    }
    return compiled->format(value, locale);
}

QString generalText(double value, const QLocale& locale)
{
    // Up to 15 significant digits; whole numbers below 10^16 in full, others in scientific notation when
    // plain digits would be too long.
    QString text;
    if (value == std::trunc(value) && std::fabs(value) < 1e16)
        text = QString::number(value, 'f', 0);
    else
        text = numberText(value);
    // A negative zero would otherwise show its sign.
    if (text == u"-0")
        text = QStringLiteral("0");
    if (const QString& point = marksOf(locale).decimalPoint; point != u".")
        text.replace(u'.', point);
    return text;
}

// Takes signs, percent and currency off the outside step by step, and then leaves the bare number
// to the locale. value is written only on success.
bool parseNumericText(const QString& input, double& value, const QLocale& locale)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    bool negative = false;
    if (text.startsWith(u'(') && text.endsWith(u')')) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        // A minus flips the sign already found, so "(-5)" is 5, while a plus changes nothing.
        negative = negative != text.startsWith(u'-');
        text = text.mid(1).trimmed();
    }
    bool percent = false;
    if (text.endsWith(u'%')) {
        percent = true;
        text.chop(1);
        text = text.trimmed();
    }
    // A currency sign before or after the digits.
    const QString symbols = locale.currencySymbol() + QStringLiteral("$£€¥");
    bool symbol = false;
    // Works character by character, so a currency symbol of several letters is taken off one
    // letter at a time.
    while (!text.isEmpty() && symbols.contains(text.front())) {
        text = text.mid(1).trimmed();
        symbol = true;
    }
    while (!text.isEmpty() && symbols.contains(text.back()))
        text = text.chopped(1).trimmed();
    // "$-5" puts the sign after the symbol.
    if (symbol && text.startsWith(u'-')) {
        negative = !negative;
        text = text.mid(1);
    }
    if (text.isEmpty() || !(text.front().isDigit() || text.front() == locale.decimalPoint().front() || text.front() == u'.'))
        return false;
    bool ok = false;
    // The caller's locale has the first say, and en-US is tried only when that fails. Where the
    // comma is the decimal mark, "1,234" is therefore 1.234.
    double x = locale.toDouble(text, &ok);
    if (!ok) {
        static const QLocale us(QLocale::English, QLocale::UnitedStates);
        x = us.toDouble(text, &ok);
    }
    if (!ok)
        return false;
    if (percent)
        x /= 100.0;
    value = negative ? -x : x;
    return true;
}

// Day 1 is 1 January 1900, and an invalid date gives -1.
double serialFromDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return -1;
    static const QDate epoch(1899, 12, 31);
    double serial = double(epoch.daysTo(date));
    // The 1900 system counts a 29 February 1900.
    if (serial >= 60)
        serial += 1;
    return serial;
}

bool dateFromSerial(double serial, int& year, int& month, int& day)
{
    // The upper limit is 31 December 9999.
    if (serial < 0 || serial > 2958465)
        return false;
    const qint64 n = qint64(std::floor(serial));
    // The day that exists only in the 1900 system; QDate could not produce it.
    if (n == 60) {
        year = 1900;
        month = 2;
        day = 29;
        return true;
    }
    // Day 0 shows as 0 January 1900, which lets a pure time below 1 pass through a date format.
    if (n == 0) {
        year = 1900;
        month = 1;
        day = 0;
        return true;
    }
    static const QDate epoch(1899, 12, 31);
    // Takes the extra day off again: 61 becomes 60 days after the epoch, 1 March 1900. This has to
    // mirror serialFromDate.
    const QDate date = epoch.addDays(n > 60 ? n - 1 : n);
    year = date.year();
    month = date.month();
    day = date.day();
    return true;
}

namespace {

// Order of day, month and year in the locale's short date: "dmy", "mdy" or "ymd".
QString dateOrder(const QLocale& locale)
{
    QString order;
    // Notes each letter at its first appearance, so "dd.MM.yyyy" gives "dmy". A pattern without
    // all three falls back to the en-US order.
    for (QChar c : dateLocale(locale).dateFormat(QLocale::ShortFormat)) {
        const QChar k = c.toLower();
        if ((k == u'd' || k == u'm' || k == u'y') && !order.contains(k))
            order += k;
    }
    return order.size() == 3 ? order : QStringLiteral("mdy");
}

// Month 1..12 of a full or abbreviated month name, in the locale or in English; 0 for none.
int monthOfName(QStringView word, const QLocale& locale)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The locale's names come first, then the English ones. The whole word must match, so "Janu"
    // is no month.
    for (const QLocale& l : {dateLocale(locale), english}) {
        for (int m = 1; m <= 12; ++m) {
            if (word.compare(l.monthName(m, QLocale::LongFormat), Qt::CaseInsensitive) == 0
                || word.compare(l.monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
                return m;
        }
    }
    return 0;
}

// A year as typed: two digits are 1930-2029.
int yearOf(QStringView digits)
{
    const int y = digits.toInt();
    // 29 is 2029 and 30 is 1930. Three digits, or more than four, give -1, which readDate refuses.
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return digits.size() == 4 ? y : -1;
}

// "1/2/2024" (in the locale's order), "2024-01-02", "2-Jan-2024", "January 2, 2024", "Jan 2024".
bool readDate(QStringView text, const QLocale& locale, double& serial)
{
    struct Field
    {
        QStringView text;
        bool word;
    };
    // Runs of digits or of letters, three at most; a change from one to the other also starts a
    // new field, so "2Jan" has two.
    Field fields[3];
    int count = 0;
    bool blanks = false;
    const QChar ownSeparator = dateSeparator(locale).front();
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isDigit() || c.isLetter()) {
            qsizetype j = i;
            while (j < text.size() && (c.isDigit() ? text[j].isDigit() : text[j].isLetter()))
                ++j;
            if (count == 3)
                return false;
            fields[count++] = {text.mid(i, j - i), c.isLetter()};
            i = j;
            continue;
        }
        if (c == u' ' || c == u',')
            blanks = true;
        else if (c != u'/' && c != u'-' && c != ownSeparator)
            return false;
        ++i;
    }
    int words = 0;
    for (int k = 0; k < count; ++k)
        words += fields[k].word ? 1 : 0;
    int year = -1;
    int month = 0;
    // Stays 1 for a month and year without a day, as in "Jan 2024".
    int day = 1;
    if (words == 0) {
        // Numbers alone need all three fields and no blanks or commas between them, so a list like
        // "1, 2, 3" is not taken for a date.
        if (count != 3 || blanks)
            return false;
        // A first field of more than two digits can only be the year, so "2024-01-02" reads the
        // same in every locale.
        const QString order = fields[0].text.size() > 2 ? QStringLiteral("ymd") : dateOrder(locale);
        for (int k = 0; k < 3; ++k) {
            if (order[k] == u'y')
                year = yearOf(fields[k].text);
            else if (order[k] == u'm')
                month = fields[k].text.toInt();
            else
                day = fields[k].text.toInt();
        }
    } else {
        if (words != 1)
            return false;
        // With exactly one word among at most three fields there can be no more than two numbers.
        int numbers[2] = {0, 0};
        QStringView numberTexts[2];
        int n = 0;
        for (int k = 0; k < count; ++k) {
            if (fields[k].word) {
                month = monthOfName(fields[k].text, locale);
            } else {
                numberTexts[n] = fields[k].text;
                numbers[n++] = fields[k].text.toInt();
            }
        }
        if (month == 0)
            return false;
        if (count == 3) {
            // The numbers are day and then year wherever the word stands: "January 2, 2024" and
            // "2-Jan-2024" both leave 2 and 2024.
            day = numbers[0];
            year = yearOf(numberTexts[1]);
        } else if (count == 2 && fields[0].word && numberTexts[0].size() == 4) {
            year = yearOf(numberTexts[0]);
        } else {
            return false;
        }
    }
    // The year -1 from yearOf fails here as well. Checking the date first means that
    // serialFromDate cannot return its -1.
    if (year < 1900 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    serial = serialFromDate(year, month, day);
    return true;
}

// "13:30", "1:30:15 PM", "9 AM", "25:00": the time as a fraction of a day (more than one past midnight).
bool readTime(QStringView text, double& fraction)
{
    int half = 0; // 1 = AM, 2 = PM
    for (const auto& [suffix, value] : {std::pair{u"AM", 1}, {u"PM", 2}, {u"A", 1}, {u"P", 2}}) {
        if (text.endsWith(QStringView(suffix), Qt::CaseInsensitive)) {
            half = value;
            text.chop(QStringView(suffix).size());
            text = text.trimmed();
            break;
        }
    }
    const auto parts = text.split(u':');
    // A bare number is a time only with AM or PM: "9 AM" is one, "9" is not.
    if (parts.size() > 3 || (parts.size() == 1 && half == 0))
        return false;
    double fields[3] = {0, 0, 0};
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QStringView part = parts[k];
        if (part.isEmpty() || !part.front().isDigit())
            return false;
        bool ok = false;
        // Only the seconds may have decimals.
        fields[k] = k == 2 ? part.toDouble(&ok) : double(part.toInt(&ok));
        // Minutes and seconds stay below 60, but hours have no upper limit without AM or PM, so
        // "25:00" is a little more than one day.
        if (!ok || (k > 0 && fields[k] >= 60))
            return false;
    }
    double hours = fields[0];
    if (half != 0) {
        if (hours > 12)
            return false;
        // 12 AM becomes hour 0, 12 PM stays 12 and 1 PM becomes 13.
        hours = std::fmod(hours, 12) + (half == 2 ? 12 : 0);
    }
    // "1:30 PM" is 48600 seconds, or 0.5625 of a day.
    fraction = (hours * 3600 + fields[1] * 60 + fields[2]) / 86400.0;
    return true;
}

} // namespace

// Splits the text into a date in front and a time behind, reads each part that is there, and adds
// the two. serial is set only on success, whereas hasDate may already be set when the date turns
// out to be unreadable.
bool parseDateTimeText(const QString& input, double& serial, bool& hasDate, const QLocale& locale)
{
    const QStringView text = QStringView(input).trimmed();
    if (text.isEmpty() || !(text.front().isDigit() || text.front().isLetter()))
        return false;
    // The time starts with the digits before the first ":", or with the number before a trailing AM/PM.
    qsizetype timeStart = text.size();
    if (const qsizetype colon = text.indexOf(u':'); colon > 0) {
        timeStart = colon;
        // In "1/2/2024 13:30" this goes back from the colon over "13", leaving "1/2/2024 " as the
        // date.
        while (timeStart > 0 && text[timeStart - 1].isDigit())
            --timeStart;
    } else if (const qsizetype blank = text.lastIndexOf(u' '); blank > 0) {
        const QStringView last = text.mid(blank + 1);
        if (last.compare(u"AM", Qt::CaseInsensitive) == 0 || last.compare(u"PM", Qt::CaseInsensitive) == 0) {
            timeStart = blank;
            // In "Jan 2, 2024 9 AM" the blanks before AM are passed first and then the 9, so the
            // time is "9 AM".
            while (timeStart > 0 && text[timeStart - 1] == u' ')
                --timeStart;
            while (timeStart > 0 && text[timeStart - 1].isDigit())
                --timeStart;
        }
    }
    double fraction = 0;
    // When no time was found, timeStart is still the end of the text and the fraction stays 0.
    if (timeStart < text.size() && !readTime(text.mid(timeStart), fraction))
        return false;
    const QStringView datePart = text.left(timeStart).trimmed();
    double days = 0;
    // An empty date part means a time alone, whose serial is just the fraction.
    hasDate = !datePart.isEmpty();
    if (hasDate && !readDate(datePart, locale, days))
        return false;
    // In the en-US order "1/2/2024 13:30" is day 45293 plus 0.5625.
    serial = days + fraction;
    return true;
}

} // namespace platform::sheet
