#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <memory>
#include <vector>

namespace platform::sheet {

/**
 * A number format compiled once: up to four sections (positive; negative; zero; text), colours, quoted and
 * escaped literals, "_x" spacing, digit placeholders with grouping and scaling, percent, scientific notation,
 * "[$sym-LCID]" tags, date and time codes and "General". Codes are written the en-US way ("#,##0.00"); the
 * locale gives the separators and month and day names of the shown text.
 */
class NumberFormat
{
public:
    explicit NumberFormat(const QString& code = QStringLiteral("General"));
    ~NumberFormat();
    NumberFormat(const NumberFormat&);
    NumberFormat& operator=(const NumberFormat&);

    const QString& code() const { return m_code; }
    bool isDateOrTime() const;

    /** The shown text of a number; color gets the section's colour (red in the lowest byte) or stays as it is. */
    QString format(double value, const QLocale& locale = QLocale(), quint32* color = nullptr) const;
    /** The shown text of a text value: the text section with "@", else the text itself. */
    QString formatText(const QString& text) const;

    /** Formats with a cached compiled form of code. */
    static QString format(double value, const QString& code, const QLocale& locale = QLocale());

    struct Section;

private:
    QString m_code;
    std::vector<std::shared_ptr<const Section>> m_sections;
};

/** Shortest text of a number as the "General" format shows it, with the locale's decimal separator. */
QString generalText(double value, const QLocale& locale = QLocale());

/**
 * Reads numeric text as typed or shown: signs, parentheses for negatives, group separators, a trailing percent,
 * a currency sign, an exponent. The locale's separators are tried first, then the en-US ones.
 */
bool parseNumericText(const QString& text, double& value, const QLocale& locale = QLocale());

/**
 * Reads date and time text as typed: "1/2/2024" (day, month and year in the locale's order), "2024-01-02",
 * "2-Jan-2024", "January 2, 2024", "13:30", "1:30 PM", or a date followed by a time. serial gets the date serial
 * plus the fraction of a day; hasDate tells whether a date part was there.
 */
bool parseDateTimeText(const QString& text, double& serial, bool& hasDate, const QLocale& locale = QLocale());

/** A date serial of the 1900 system (1 = 1900-01-01, with its 29 February 1900) and back. */
double serialFromDate(int year, int month, int day);
bool dateFromSerial(double serial, int& year, int& month, int& day);

} // namespace platform::sheet
