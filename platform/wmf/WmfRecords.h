/*
 * Holds the numbers of the metafile format: the record functions and the values that go into their
 * parameters. They are written to files as they stand, so none can be renumbered. WmfWriter casts
 * a Record to the function word of each record and fills the parameter words from the wmfc
 * constants. Several groups are packed fields and not single bits, and those come with a mask that
 * has to be applied before comparing.
 */
#pragma once

#include <QtCore/QtGlobal>

namespace platform::wmf {

/** Record functions of a Windows metafile; the high byte is a hint of the parameter count, not a size. */
enum class Record : quint16 {
    // Closes the list of records; it has no parameters.
    Eof = 0x0000,
    RealizePalette = 0x0035,
    SetPalEntries = 0x0037,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetRelAbs = 0x0105,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    SetTextCharExtra = 0x0108,
    // A negative parameter counts back from the latest save, so -1 undoes the last SaveDc.
    RestoreDc = 0x0127,
    ResizePalette = 0x0139,
    DibCreatePatternBrush = 0x0142,
    SetLayout = 0x0149,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    OffsetClipRgn = 0x0220,
    FillRegion = 0x0228,
    SetMapperFlags = 0x0231,
    SelectPalette = 0x0234,
    SetTextJustification = 0x020A,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    // Polygon and Polyline carry a point count and then the points, so their length differs from
    // record to record.
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    FloodFill = 0x0419,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    AnimatePalette = 0x0436,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    ExtFloodFill = 0x0548,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    Escape = 0x0626,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    BitBlt = 0x0922,
    DibBitBlt = 0x0940,
    // Character advances may follow the string, and are left out when the spacing is up to the
    // reader.
    ExtTextOut = 0x0A32,
    StretchBlt = 0x0B23,
    DibStretchBlt = 0x0B41,
    SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
    SaveDc = 0x001E,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    // Takes the number of an object in the metafile's object table; creating an object does not
    // select it.
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    // Frees the object's number, which the next created object may then take.
    DeleteObject = 0x01F0,
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
};

/** Constants of the records' parameters. */
namespace wmfc {

// Marks the placeable header that stands before the standard one and gives bounds and resolution.
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
// Counted in bytes, while the sizes inside the format are in 16-bit words: 22 bytes are 11 words,
// the last of them the checksum.
constexpr int PlaceableHeaderBytes = 22;
constexpr int HeaderBytes = 18;

// Text alignment flags.
constexpr quint16 TaUpdateCp = 0x0001;
// Zero, so it can only be recognised by masking: left means that flags & TaHorizontalMask is 0.
constexpr quint16 TaLeft = 0x0000;
constexpr quint16 TaRight = 0x0002;
// Contains the bit of TaRight; testing for 0x0002 alone would take centred text for right-aligned.
constexpr quint16 TaCenter = 0x0006;
constexpr quint16 TaTop = 0x0000;
constexpr quint16 TaBottom = 0x0008;
// Contains the bit of TaBottom, so it too has to be compared under TaVerticalMask.
constexpr quint16 TaBaseline = 0x0018;
constexpr quint16 TaHorizontalMask = 0x0006;
constexpr quint16 TaVerticalMask = 0x0018;

// Extended text output options.
constexpr quint16 EtoOpaque = 0x0002;
constexpr quint16 EtoClipped = 0x0004;

// Background modes.
constexpr quint16 Transparent = 1;
constexpr quint16 Opaque = 2;

// Polygon fill modes.
constexpr quint16 Alternate = 1;
constexpr quint16 Winding = 2;

// Map modes.
constexpr quint16 MmText = 1;
constexpr quint16 MmLoMetric = 2;
constexpr quint16 MmHiMetric = 3;
constexpr quint16 MmLoEnglish = 4;
constexpr quint16 MmHiEnglish = 5;
constexpr quint16 MmTwips = 6;
constexpr quint16 MmIsotropic = 7;
// The scale comes from the window and viewport extents, separately for each axis.
constexpr quint16 MmAnisotropic = 8;

/** Logical units per inch of a metric or English map mode; 0 for the others. */
constexpr int metricUnitsPerInch(quint16 mapMode)
{
    switch (mapMode) {
    // Units of 0.1 mm, and 25.4 / 0.1 is 254.
    case MmLoMetric:
        return 254;
    case MmHiMetric:
        return 2540;
    case MmLoEnglish:
        return 100;
    case MmHiEnglish:
        return 1000;
    // A twip is a twentieth of a point, and 20 * 72 is 1440.
    case MmTwips:
        return 1440;
    default:
        return 0;
    }
}

// Pen styles and flags.
constexpr quint16 PsSolid = 0;
constexpr quint16 PsDash = 1;
constexpr quint16 PsDot = 2;
constexpr quint16 PsDashDot = 3;
constexpr quint16 PsDashDotDot = 4;
constexpr quint16 PsNull = 5;
constexpr quint16 PsInsideFrame = 6;
// The styles are numbers and not flags: 3 is dash-dot, not dash plus dot. A dashed pen with flat
// ends is 0x0201, and the mask leaves 1.
constexpr quint16 PsStyleMask = 0x000F;
// Round ends and round joins are both zero, so a pen with neither field set is round.
constexpr quint16 PsEndcapRound = 0x0000;
constexpr quint16 PsEndcapSquare = 0x0100;
constexpr quint16 PsEndcapFlat = 0x0200;
constexpr quint16 PsEndcapMask = 0x0F00;
constexpr quint16 PsJoinRound = 0x0000;
constexpr quint16 PsJoinBevel = 0x1000;
constexpr quint16 PsJoinMiter = 0x2000;
constexpr quint16 PsJoinMask = 0xF000;

// Brush styles and hatches.
constexpr quint16 BsSolid = 0;
constexpr quint16 BsNull = 1;
constexpr quint16 BsHatched = 2;
constexpr quint16 BsPattern = 3;
constexpr quint16 BsDibPattern = 5;
// The style with which a brush's parameters announce that a bitmap follows instead of a colour and
// hatch.
constexpr quint16 BsDibPatternPt = 6;
constexpr quint16 HsHorizontal = 0;
constexpr quint16 HsVertical = 1;
constexpr quint16 HsFDiagonal = 2;
constexpr quint16 HsBDiagonal = 3;
constexpr quint16 HsCross = 4;
constexpr quint16 HsDiagCross = 5;

// Font character sets.
constexpr quint8 AnsiCharset = 0;
constexpr quint8 DefaultCharset = 1;
constexpr quint8 SymbolCharset = 2;

// Raster operations of the bit-block records.
constexpr quint32 SrcCopy = 0x00CC0020;
constexpr quint32 SrcPaint = 0x00EE0086;
constexpr quint32 SrcAnd = 0x008800C6;
constexpr quint32 SrcInvert = 0x00660046;
constexpr quint32 NotSrcCopy = 0x00330008;
constexpr quint32 PatCopy = 0x00F00021;
constexpr quint32 PatInvert = 0x005A0049;
constexpr quint32 DstInvert = 0x00550009;
constexpr quint32 Blackness = 0x00000042;
constexpr quint32 Whiteness = 0x00FF0062;

constexpr quint16 DibRgbColors = 0;

} // namespace wmfc

} // namespace platform::wmf
