#pragma once

#include "platform/print/PrintFont.h"

#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

namespace platform::print {

/**
 * Measures text in twips for one font. Fonts are made at a pixel size of 20 per point, so one pixel of the font is
 * one twip, without hinting: widths scale with the size and come out alike on screen, in PDF and on paper. Common
 * face names of other systems (Arial, Times New Roman, Courier New...) map to installed metric-compatible faces.
 */
class TextMetrics
{
public:
    /** The shared metrics of a font (made on first use; the user-interface thread only). */
    static const TextMetrics& of(const FontSpec& font);
    /** True for an installed face and for the common faces that map to one. */
    static bool hasFamily(const QString& name);
    /** The font to draw with, at 20 pixels per point. */
    static QFont qfont(const FontSpec& font);

    double width(const QString& text) const;
    /** Widest line of a text with line breaks. */
    double textWidth(const QString& text) const;
    /** Height of one line: ascent, descent and leading. */
    qint32 lineHeight() const { return m_lineHeight; }
    /** Lines of a text times the line height; one line for the empty text. */
    qint32 textHeight(const QString& text) const;
    qint32 ascent() const { return m_ascent; }
    qint32 descent() const { return m_descent; }
    /** Width of one blank. */
    double spaceWidth() const { return m_space; }

    /**
     * The lines of a text wrapped at word boundaries to a width; CR LF, CR and LF break lines. A word wider than
     * the width is cut between characters when breakWords, else it stands whole on a line of its own (a number
     * cut in two would read as two numbers). Every line holds something, so wrapping always ends.
     */
    QStringList wrap(const QString& text, double width, bool breakWords = true) const;
    /** The longest start of a one-line text that fits the width (at least one character of a non-empty text when
     *  mustTakeOne). */
    qsizetype fittingLength(const QString& text, double width, bool mustTakeOne) const;

    /** Splits text into lines at CR LF, CR and LF. */
    static QStringList lines(const QString& text);

private:
    explicit TextMetrics(const FontSpec& font);

    QFontMetricsF m_metrics;
    qint32 m_lineHeight = 0;
    qint32 m_ascent = 0;
    qint32 m_descent = 0;
    double m_space = 0;
};

} // namespace platform::print
