/*
 * Measures and wraps text with Qt font metrics, on fonts sized so that one pixel stands for one
 * twip. A FontSpec goes through of(), which keeps one TextMetrics per font, and its constructor
 * measures the QFont that qfont builds on a face chosen by installedFace. Wrapping splits the text
 * with lines, then measures ever shorter starts with width and, for words that are too wide,
 * fittingLength. Both the font and the face caches live as long as the program.
 */
#include "platform/print/TextMetrics.h"

#include "platform/print/Units.h"

#include <QtCore/QHash>
#include <QtGui/QFontDatabase>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace platform::print {

namespace {

struct Substitute
{
    const char16_t* name;
    // In order of preference: installedFace takes the first one that is installed. An
    // initializer_list only refers to its elements, which last here because the table is static.
    std::initializer_list<const char16_t*> faces;
};

// Faces documents ask for by name, each with installed faces of the same widths (or the nearest look).
const Substitute kSubstitutes[] = {
    {u"arial", {u"Liberation Sans", u"Arimo", u"DejaVu Sans"}},
    {u"helvetica", {u"Liberation Sans", u"Arimo", u"DejaVu Sans"}},
    {u"ms sans serif", {u"Liberation Sans", u"DejaVu Sans"}},
    {u"tahoma", {u"DejaVu Sans", u"Liberation Sans"}},
    {u"verdana", {u"DejaVu Sans", u"Liberation Sans"}},
    {u"trebuchet ms", {u"DejaVu Sans", u"Liberation Sans"}},
    {u"sans-serif", {u"Liberation Sans", u"DejaVu Sans"}},
    {u"times new roman", {u"Liberation Serif", u"Tinos", u"DejaVu Serif"}},
    {u"times", {u"Liberation Serif", u"Tinos", u"DejaVu Serif"}},
    {u"georgia", {u"DejaVu Serif", u"Liberation Serif"}},
    {u"serif", {u"Liberation Serif", u"DejaVu Serif"}},
    {u"courier new", {u"Liberation Mono", u"Cousine", u"DejaVu Sans Mono"}},
    {u"courier", {u"Liberation Mono", u"Cousine", u"DejaVu Sans Mono"}},
    {u"monospace", {u"Liberation Mono", u"DejaVu Sans Mono"}},
    {u"symbol", {u"DejaVu Sans", u"Liberation Sans"}},
};

// Names are compared trimmed and in lower case, so a key in the table must be lower case to match
// at all.
const Substitute* substituteOf(const QString& name)
{
    const QString key = name.trimmed().toLower();
    for (const Substitute& substitute : kSubstitutes) {
        if (key == QStringView(substitute.name))
            return &substitute;
    }
    return nullptr;
}

/** The installed face a name draws with; the name itself when nothing maps it. */
QString installedFace(const QString& name)
{
    // Results are kept under the exact name, misses included, so a face installed after the first
    // lookup of a name is not noticed.
    static QHash<QString, QString> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QString face = name;
    // The table is asked before the name itself: "Arial" draws with Liberation Sans when that is
    // installed, even if Arial is too.
    if (const Substitute* substitute = substituteOf(name)) {
        for (const char16_t* candidate : substitute->faces) {
            const QString family = QString::fromUtf16(candidate);
            if (QFontDatabase::hasFamily(family)) {
                face = family;
                break;
            }
        }
    }
    cache.insert(name, face);
    return face;
}

bool isBreak(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

const TextMetrics& TextMetrics::of(const FontSpec& font)
{
    static QHash<FontSpec, std::shared_ptr<TextMetrics>> cache;
    auto found = cache.constFind(font);
    // The map holds pointers, so a reference handed out earlier stays valid when the map grows and
    // moves its entries. Nothing is ever removed from it.
    if (found == cache.constEnd())
        found = cache.insert(font, std::shared_ptr<TextMetrics>(new TextMetrics(font)));
    return **found;
}

bool TextMetrics::hasFamily(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    // A name in the table counts as known without checking that one of its substitutes is
    // installed.
    return substituteOf(name) || QFontDatabase::hasFamily(name);
}

QFont TextMetrics::qfont(const FontSpec& font)
{
    QFont result(installedFace(font.name));
    // 12 points become 240 pixels. The minimum of 1 is there because Qt does not accept a pixel
    // size of 0 or less.
    result.setPixelSize(qMax(1, int(std::lround(font.size * kTwipsPerPoint))));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikethrough);
    result.setHintingPreference(QFont::PreferNoHinting);
    // Without kerning no letter pair pulls together, which helps widths grow with length, as the
    // search in fittingLength expects.
    result.setKerning(false);
    return result;
}

// Heights are rounded to whole twips one by one, so ascent plus descent need not equal the line
// height even without leading. The blank's width stays fractional.
TextMetrics::TextMetrics(const FontSpec& font) : m_metrics(qfont(font))
{
    m_ascent = qint32(std::lround(m_metrics.ascent()));
    m_descent = qint32(std::lround(m_metrics.descent()));
    m_lineHeight = qint32(std::lround(m_metrics.lineSpacing()));
    m_space = m_metrics.horizontalAdvance(u' ');
}

double TextMetrics::width(const QString& text) const
{
    return text.isEmpty() ? 0 : m_metrics.horizontalAdvance(text);
}

double TextMetrics::textWidth(const QString& text) const
{
    double widest = 0;
    for (const QString& line : lines(text))
        widest = qMax(widest, width(line));
    return widest;
}

qint32 TextMetrics::textHeight(const QString& text) const
{
    return qint32(lines(text).size()) * m_lineHeight;
}

QStringList TextMetrics::lines(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        result << text.mid(start, i - start);
        // CR LF is one break; without this step it would add an empty line. A break at the end
        // still opens a last line: "a\r\nb\n" gives "a", "b" and an empty one.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    result << text.mid(start);
    return result;
}

qsizetype TextMetrics::fittingLength(const QString& text, double available, bool mustTakeOne) const
{
    if (width(text) <= available)
        return text.size();
    // Binary search over the prefix length; widths grow with the length.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounding up makes low advance when the two are neighbours; rounding down would loop
        // forever. With 10 characters of 100 twips and 350 available, the middles 5, 2, 3 and 4
        // are tried and 3 remains.
        const qsizetype middle = (low + high + 1) / 2;
        if (width(text.left(middle)) <= available)
            low = middle;
        else
            high = middle - 1;
    }
    if (low == 0 && mustTakeOne && !text.isEmpty())
        return 1;
    return low;
}

QStringList TextMetrics::wrap(const QString& text, double available, bool breakWords) const
{
    QStringList result;
    for (const QString& paragraphLine : lines(text)) {
        QString rest = paragraphLine;
        // An empty line is added here because the loop below would skip it and lose the blank
        // line.
        if (rest.isEmpty()) {
            result << QString();
            continue;
        }
        while (!rest.isEmpty()) {
            if (width(rest) <= available) {
                result << rest;
                break;
            }
            // The last break where the start fits, else cut the first word.
            qsizetype cut = -1;
            for (qsizetype i = 1; i < rest.size(); ++i) {
                // Only the first blank of a run is a candidate, so blanks at a line's end do not
                // count towards its width. At 100 twips a character and 700 available, "one two
                // three" is cut at 3, then at 7, giving "one two" and "three".
                if (isBreak(rest.at(i)) && !isBreak(rest.at(i - 1))) {
                    if (width(rest.left(i)) > available)
                        break;
                    cut = i;
                }
            }
            if (cut < 0 && breakWords) {
                // Taking at least one character keeps the loop moving even when the width is too
                // small for any.
                cut = fittingLength(rest, available, true);
            } else if (cut < 0) {
                // Starting at 1 keeps the cut above 0 when the rest opens with a blank; the word
                // then runs on past the width to the next break.
                cut = 1;
                while (cut < rest.size() && !isBreak(rest.at(cut)))
                    ++cut;
            }
            result << rest.left(cut);
            qsizetype next = cut;
            // The blanks at the cut belong to neither line, so a continued line starts with a
            // word.
            while (next < rest.size() && isBreak(rest.at(next)))
                ++next;
            rest = rest.mid(next);
        }
    }
    return result;
}

} // namespace platform::print
