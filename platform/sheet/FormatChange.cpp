/*
 * Collects a partial cell format: one full set of values plus a bit mask telling which of them
 * count. The setters store a value and raise its bit, merge builds the same pair from a row of
 * cells, and applyTo copies the marked values onto a cell. The mask is needed because a value
 * alone cannot say "unchanged": setBold(false) asks for bold to be removed, while an untouched
 * bold leaves the cell as it is.
 */
#include "platform/sheet/FormatChange.h"

namespace platform::sheet {

// Left and right borders, the bottom border's colour and the pattern background are not hashed, so
// formats that differ only there share a hash and equality has to tell them apart. A field may be
// hashed only if equality compares it too.
size_t qHash(const CellFormat& f, size_t seed)
{
    return qHashMulti(seed, f.numberFormat, f.fontName, f.fontSize, f.fontColor, f.bold, f.italic, f.underline,
        f.strikeout, quint8(f.horizontal), quint8(f.vertical), f.wrapText, quint8(f.borders[0].style), f.borders[0].color,
        quint8(f.borders[2].style), f.pattern, f.patternForeground, f.locked, f.hidden);
}

void FormatChange::setNumberFormat(const QString& code)
{
    m_values.numberFormat = code;
    m_set |= NumberFormat;
}

void FormatChange::setFontName(const QString& name)
{
    m_values.fontName = name;
    m_set |= FontName;
}

void FormatChange::setFontSize(double size)
{
    m_values.fontSize = size;
    m_set |= FontSize;
}

void FormatChange::setFontColor(quint32 color)
{
    m_values.fontColor = color;
    m_set |= FontColor;
}

void FormatChange::setBold(bool on)
{
    m_values.bold = on;
    m_set |= Bold;
}

void FormatChange::setItalic(bool on)
{
    m_values.italic = on;
    m_set |= Italic;
}

void FormatChange::setUnderline(bool on)
{
    m_values.underline = on;
    m_set |= Underline;
}

void FormatChange::setStrikeOut(bool on)
{
    m_values.strikeout = on;
    m_set |= StrikeOut;
}

void FormatChange::setHorizontal(HorizontalAlign align)
{
    m_values.horizontal = align;
    m_set |= Horizontal;
}

void FormatChange::setVertical(VerticalAlign align)
{
    m_values.vertical = align;
    m_set |= Vertical;
}

void FormatChange::setWrapText(bool on)
{
    m_values.wrapText = on;
    m_set |= WrapText;
}

void FormatChange::setBorder(int side, BorderStyle style, quint32 color)
{
    // Sides count top, left, bottom, right, matching the order of the border bits: side 2 gives
    // BorderTop << 2, which is BorderBottom. A side of 4 would land on the Pattern bit.
    Q_ASSERT(side >= 0 && side < 4);
    m_values.borders[side] = {style, color};
    m_set |= BorderTop << side;
}

void FormatChange::setPattern(quint8 pattern, quint32 foreground, quint32 background)
{
    m_values.pattern = pattern;
    m_values.patternForeground = foreground;
    m_values.patternBackground = background;
    // The three bits are raised together here, but merge clears them one by one, so a merged
    // change can hold a pattern without its colours.
    m_set |= Pattern | PatternForeground | PatternBackground;
}

void FormatChange::setLocked(bool on)
{
    m_values.locked = on;
    m_set |= Locked;
}

void FormatChange::setHidden(bool on)
{
    m_values.hidden = on;
    m_set |= Hidden;
}

void FormatChange::applyTo(CellFormat& f) const
{
    const CellFormat& v = m_values;
    if (m_set & NumberFormat)
        f.numberFormat = v.numberFormat;
    if (m_set & FontName)
        f.fontName = v.fontName;
    if (m_set & FontSize)
        f.fontSize = v.fontSize;
    if (m_set & FontColor)
        f.fontColor = v.fontColor;
    if (m_set & Bold)
        f.bold = v.bold;
    if (m_set & Italic)
        f.italic = v.italic;
    if (m_set & Underline)
        f.underline = v.underline;
    if (m_set & StrikeOut)
        f.strikeout = v.strikeout;
    if (m_set & Horizontal)
        f.horizontal = v.horizontal;
    if (m_set & Vertical)
        f.vertical = v.vertical;
    if (m_set & WrapText)
        f.wrapText = v.wrapText;
    for (int side = 0; side < 4; ++side) {
        if (m_set & (BorderTop << side))
            f.borders[side] = v.borders[side];
    }
    if (m_set & Pattern)
        f.pattern = v.pattern;
    if (m_set & PatternForeground)
        f.patternForeground = v.patternForeground;
    if (m_set & PatternBackground)
        f.patternBackground = v.patternBackground;
    if (m_set & Locked)
        f.locked = v.locked;
    if (m_set & Hidden)
        f.hidden = v.hidden;
}

void FormatChange::merge(const CellFormat& f, bool first)
{
    if (first) {
        m_values = f;
        // Twenty ones, bits 0 to 19, one for each Property. A new property needs the mask widened,
        // or merge would never report it as set.
        m_set = 0xFFFFF;
        return;
    }
    const CellFormat& v = m_values;
    // Bits are only cleared, and the values stay those of the first cell. A property lost to one
    // cell therefore stays unset even if later cells match the first again.
    auto keep = [&](Property p, bool same) {
        if (!same)
            m_set &= ~quint32(p);
    };
    keep(NumberFormat, f.numberFormat == v.numberFormat);
    keep(FontName, f.fontName == v.fontName);
    keep(FontSize, f.fontSize == v.fontSize);
    keep(FontColor, f.fontColor == v.fontColor);
    keep(Bold, f.bold == v.bold);
    keep(Italic, f.italic == v.italic);
    keep(Underline, f.underline == v.underline);
    keep(StrikeOut, f.strikeout == v.strikeout);
    keep(Horizontal, f.horizontal == v.horizontal);
    keep(Vertical, f.vertical == v.vertical);
    keep(WrapText, f.wrapText == v.wrapText);
    for (int side = 0; side < 4; ++side)
        keep(Property(BorderTop << side), f.borders[side] == v.borders[side]);
    keep(Pattern, f.pattern == v.pattern);
    keep(PatternForeground, f.patternForeground == v.patternForeground);
    keep(PatternBackground, f.patternBackground == v.patternBackground);
    keep(Locked, f.locked == v.locked);
    keep(Hidden, f.hidden == v.hidden);
}

} // namespace platform::sheet
