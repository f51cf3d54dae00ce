/*
 * Translates paper between its stored key, Qt's page size and twips, and chooses a paper when a
 * document names none. The choice goes down a chain in which an invalid paper passes the question
 * on: documentPaper asks the installed source, defaultPaper the default printer, and ofLocale
 * answers from the country. The installed source is shared by the whole process.
 */
#include "platform/print/PaperSize.h"

#include "platform/print/SystemPrinters.h"
#include "platform/print/Units.h"

#include <QtCore/QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform::print {

namespace {

// The countries whose paper is US Letter; A4 is the paper everywhere else.
constexpr QLocale::Territory kLetterTerritories[] = {
    QLocale::Belize,
    QLocale::Canada,
    QLocale::Chile,
    QLocale::Colombia,
    QLocale::CostaRica,
    QLocale::ElSalvador,
    QLocale::Guatemala,
    QLocale::Mexico,
    QLocale::Nicaragua,
    QLocale::Panama,
    QLocale::Peru,
    QLocale::Philippines,
    QLocale::PuertoRico,
    QLocale::UnitedStates,
    QLocale::Venezuela,
};

constexpr double kMillimetresPerInch = 25.4;

// A static inside the function is built on first use, so a source can be installed whatever order
// the program's globals start in.
std::function<QPageSize()>& documentSource()
{
    static std::function<QPageSize()> source;
    return source;
}

} // namespace

QPageSize PaperSize::fromKey(const QString& key)
{
    const QString text = key.trimmed();
    if (text.isEmpty())
        return QPageSize();
    // Named sizes are tried first, without regard to case, so "letter" finds Letter. Custom is
    // skipped because it stands for no fixed size.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto size = QPageSize::PageSizeId(id);
        if (size != QPageSize::Custom && QPageSize::key(size).compare(text, Qt::CaseInsensitive) == 0)
            return QPageSize(size);
    }
    // Takes "215.9x279.4mm" as well as "100 X 150 MM"; decimals need a point, whatever the locale.
    static const QRegularExpression own(u"^(\\d+(?:\\.\\d+)?)\\s*x\\s*(\\d+(?:\\.\\d+)?)\\s*mm$"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = own.match(text);
    if (!match.hasMatch())
        return QPageSize();
    const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
    if (size.width() < 10 || size.height() < 10 || size.width() > 5000 || size.height() > 5000)
        return QPageSize();
    // A size close to a standard one becomes that standard size, so "215.9x279.4mm" comes back as
    // Letter and key then returns its name.
    return QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

QString PaperSize::key(const QPageSize& paper)
{
    if (!paper.isValid())
        return QString();
    if (paper.id() != QPageSize::Custom)
        return paper.key();
    // A sheet of 100 by 150 mm gives "100.0x150.0mm", the form that fromKey parses.
    const QSizeF size = paper.size(QPageSize::Millimeter);
    return QString::number(size.width(), 'f', 1) + u'x' + QString::number(size.height(), 'f', 1) + u"mm"_s;
}

QPageSize PaperSize::ofLocale(const QLocale& locale)
{
    // The country decides and the language does not: Spanish gives Letter in Mexico and A4 in
    // Spain.
    for (const QLocale::Territory territory : kLetterTerritories) {
        if (locale.territory() == territory)
            return QPageSize(QPageSize::Letter);
    }
    return QPageSize(QPageSize::A4);
}

QPageSize PaperSize::defaultPaper(const QLocale& locale)
{
    const SystemPrinters& printers = SystemPrinters::current();
    const QPageSize paper = printers.defaultPaper(printers.defaultName());
    return paper.isValid() ? paper : ofLocale(locale);
}

QSize PaperSize::twips(const QPageSize& paper)
{
    // Measured in the units the paper is defined in: a size in another unit is rounded.
    QSizeF size;
    // Letter, defined as 8.5 by 11 inches, comes to exactly 12240 by 15840; A4, defined in
    // millimetres, is rounded to 11906 by 16838.
    switch (paper.definitionUnits()) {
    case QPageSize::Inch:
        size = paper.definitionSize() * kTwipsPerInch;
        break;
    case QPageSize::Point:
        size = paper.definitionSize() * kTwipsPerPoint;
        break;
    default:
        size = paper.size(QPageSize::Millimeter) * (kTwipsPerInch / kMillimetresPerInch);
        break;
    }
    const qint32 width = qint32(std::lround(size.width()));
    const qint32 height = qint32(std::lround(size.height()));
    // The shorter side becomes the width, so a sheet defined as 17 by 11 inches comes out as 15840
    // by 24480.
    return QSize(qMin(width, height), qMax(width, height));
}

QPageSize PaperSize::ofTwips(qint32 width, qint32 height)
{
    const QSizeF millimetres(double(qMin(width, height)) / kTwipsPerInch * kMillimetresPerInch,
                             double(qMax(width, height)) / kTwipsPerInch * kMillimetresPerInch);
    // The fuzzy match makes up for the rounding in twips: 11906 is about 210.01 mm and still finds
    // A4.
    return QPageSize(millimetres, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

bool PaperSize::usesInches(const QLocale& locale)
{
    // The United Kingdom has a measurement system of its own in Qt and so counts as centimetres
    // here.
    return locale.measurementSystem() == QLocale::ImperialUSSystem;
}

QPageSize PaperSize::documentPaper()
{
    // The source is asked on each call, so the answer follows the document that is open at that
    // moment.
    const QPageSize paper = documentSource() ? documentSource()() : QPageSize();
    return paper.isValid() ? paper : defaultPaper();
}

void PaperSize::setDocumentPaper(std::function<QPageSize()> source)
{
    // Whatever the source captures must live until another source replaces it.
    documentSource() = std::move(source);
}

} // namespace platform::print
