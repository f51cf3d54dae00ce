#pragma once

#include "platform/sheet/CellFormat.h"

namespace platform::sheet {

/**
 * A cell-format object: format properties of which each is either set or left unchanged. Read from a selection,
 * a property is set when every cell agrees on it; applied to a selection, only the set properties change.
 */
class FormatChange
{
public:
    enum Property : quint32
    {
        NumberFormat = 1u << 0,
        FontName = 1u << 1,
        FontSize = 1u << 2,
        FontColor = 1u << 3,
        Bold = 1u << 4,
        Italic = 1u << 5,
        Underline = 1u << 6,
        Horizontal = 1u << 7,
        Vertical = 1u << 8,
        WrapText = 1u << 9,
        BorderTop = 1u << 10, // style and colour of one side; the next three follow in side order
        BorderLeft = 1u << 11,
        BorderBottom = 1u << 12,
        BorderRight = 1u << 13,
        Pattern = 1u << 14,
        PatternForeground = 1u << 15,
        PatternBackground = 1u << 16,
        Locked = 1u << 17,
        Hidden = 1u << 18,
        StrikeOut = 1u << 19,
    };

    FormatChange() = default;

    bool isSet(Property property) const { return m_set & property; }
    void unset(Property property) { m_set &= ~quint32(property); }
    /** Properties are read from here; only those that are set count. */
    const CellFormat& values() const { return m_values; }

    void setNumberFormat(const QString& code);
    void setFontName(const QString& name);
    void setFontSize(double size);
    void setFontColor(quint32 color);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setStrikeOut(bool on);
    void setHorizontal(HorizontalAlign align);
    void setVertical(VerticalAlign align);
    void setWrapText(bool on);
    void setBorder(int side, BorderStyle style, quint32 color);
    void setPattern(quint8 pattern, quint32 foreground, quint32 background);
    void setLocked(bool on);
    void setHidden(bool on);

    /** Writes the set properties into format. */
    void applyTo(CellFormat& format) const;
    /** The first cell's format sets everything; later cells unset what they disagree on. */
    void merge(const CellFormat& format, bool first);

private:
    CellFormat m_values;
    quint32 m_set = 0;
};

} // namespace platform::sheet
