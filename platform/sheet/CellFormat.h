#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <array>

namespace platform::sheet {

/** Horizontal alignment codes. */
enum class HorizontalAlign : quint8
{
    General = 1,
    Left = 2,
    Center = 3,
    Right = 4,
    Fill = 5,
    Justify = 6,
    CenterAcross = 7,
};

enum class VerticalAlign : quint8
{
    Top = 1,
    Center = 2,
    Bottom = 3,
};

/** Border line styles: 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair. */
enum class BorderStyle : quint8
{
    None = 0,
    Thin = 1,
    Medium = 2,
    Dashed = 3,
    Dotted = 4,
    Thick = 5,
    Double = 6,
    Hair = 7,
};

/** Border sides, in the order the callers index them. */
enum BorderSide
{
    BorderTop = 0,
    BorderLeft = 1,
    BorderBottom = 2,
    BorderRight = 3,
};

/** The format of a cell, held once per distinct value in the book. Colours are 0x00BBGGRR. */
struct CellFormat
{
    struct Border
    {
        BorderStyle style = BorderStyle::None;
        quint32 color = 0;
        bool operator==(const Border& other) const = default;
    };

    QString numberFormat = QStringLiteral("General");
    QString fontName;    // empty: the book's default font
    double fontSize = 0; // 0: the book's default size
    quint32 fontColor = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    HorizontalAlign horizontal = HorizontalAlign::General;
    VerticalAlign vertical = VerticalAlign::Bottom;
    bool wrapText = false;
    std::array<Border, 4> borders{};
    quint8 pattern = 0; // 0 none, 1 solid in the foreground colour
    quint32 patternForeground = 0;
    quint32 patternBackground = 0xFFFFFF;
    bool locked = true;
    bool hidden = false;

    bool operator==(const CellFormat& other) const = default;
};

size_t qHash(const CellFormat& format, size_t seed = 0);

} // namespace platform::sheet
