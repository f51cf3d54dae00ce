#pragma once

#include <QtCore/QLocale>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QPageSize>

#include <functional>

namespace platform::print {

/**
 * Paper by the key a document stores ("A4", "Letter", or "215.9x279.4mm" for a size of its own), the paper a new
 * document takes (the default printer's, else the one used in the locale's country), and its size in twips.
 */
class PaperSize
{
public:
    /** The paper a key names; invalid for a key that names none. */
    static QPageSize fromKey(const QString& key);
    static QString key(const QPageSize& paper);
    /** US Letter in the countries that use it (the United States, Canada, Mexico and others of the Americas), A4
     *  elsewhere. */
    static QPageSize ofLocale(const QLocale& locale);
    /** The default printer's paper, or the locale's where there is no printer. */
    static QPageSize defaultPaper(const QLocale& locale = QLocale());
    /** Width and height of an upright sheet, in twips. */
    static QSize twips(const QPageSize& paper);
    /** The paper of an upright sheet so many twips wide and high: a standard size where one matches. */
    static QPageSize ofTwips(qint32 width, qint32 height);
    /** Whether lengths on paper read in inches in the locale (as where Letter is used), not in centimetres. */
    static bool usesInches(const QLocale& locale = QLocale());
    /** The paper of the document the program has open, for the prints that start from a window rather than from
     *  the document's own print: what the installed source gives, else the default paper. */
    static QPageSize documentPaper();
    /** Puts `source` in use for documentPaper; an empty one puts the default paper back. */
    static void setDocumentPaper(std::function<QPageSize()> source);
};

} // namespace platform::print
