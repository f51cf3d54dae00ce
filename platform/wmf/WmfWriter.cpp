/*
 * Builds a placeable Windows metafile in memory. Drawing and state methods append records to
 * m_records, and data closes the list, puts the two headers before it and ends the writing.
 * m_state mirrors what a player would have set at this point, so that settings which change
 * nothing are not written again; save and restore must therefore copy it along with their records.
 * Pens, brushes and fonts go through selectCached, which keeps a table numbered as the player
 * numbers its objects. Most coordinates are limited to 16 bits on the way out.
 */
#include "platform/wmf/WmfWriter.h"

#include "platform/files/AtomicFile.h"
#include "platform/wmf/Dib.h"
#include "platform/wmf/WmfCodePage.h"
#include "platform/wmf/WmfRecords.h"

#include <QtCore/QtEndian>
#include <QtGui/QGradient>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::wmf {

namespace {

// The kinds index the arrays in State, and KindCount gives their size.
enum Kind { PenKind, BrushKind, FontKind, KindCount };

// Objects kept alive for reuse before the least recently used one is deleted.
constexpr int kObjectCache = 48;
// The largest signed 16-bit number; caps the points of a polyline piece or polygon and the
// characters of one text.
constexpr int kMaxPoints = 32767;

// Holds a value at the edge of the range instead of letting it wrap: 40000 becomes 32767, where a
// plain cast would give -25536 and throw the point to the other side.
qint16 clamp16(qint64 value)
{
    return qint16(std::clamp<qint64>(value, -32768, 32767));
}

// Low byte first on any host, as the format demands.
void appendWord(QByteArray& out, quint16 word)
{
    char bytes[2];
    qToLittleEndian(word, bytes);
    out.append(bytes, 2);
}

// The low word goes first: 0x9AC6CDD7 is stored as D7 CD C6 9A.
void appendDword(QByteArray& out, quint32 value)
{
    appendWord(out, quint16(value & 0xFFFF));
    appendWord(out, quint16(value >> 16));
}

// Four bytes in the order red, green, blue, zero. Alpha is dropped, so callers pass the colour
// through onWhite first.
void appendColor(QByteArray& out, const QColor& color)
{
    out.append(char(color.red()));
    out.append(char(color.green()));
    out.append(char(color.blue()));
    out.append('\0');
}

// A colour with its transparency laid on white, since metafile colours are opaque.
QColor onWhite(const QColor& color, qreal coverage = 1.0)
{
    const qreal a = color.alphaF() * coverage;
    // Black at a coverage of 0.4 gives 255 * 0.6 = 153 in each channel, a light grey.
    const auto mix = [a](int c) { return int(std::lround(c * a + 255 * (1 - a))); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

// Averages the stops without regard to their positions, alpha included: black and white stops give
// a middle grey however they are placed.
QColor meanColor(const QGradient& gradient)
{
    const QGradientStops stops = gradient.stops();
    if (stops.isEmpty())
        return Qt::black;
    qreal r = 0, g = 0, b = 0, a = 0;
    for (const QGradientStop& stop : stops) {
        r += stop.second.redF();
        g += stop.second.greenF();
        b += stop.second.blueF();
        a += stop.second.alphaF();
    }
    const qreal n = qreal(stops.size());
    return QColor::fromRgbF(float(r / n), float(g / n), float(b / n), float(a / n));
}

// The ten bytes of a pen record: style, width, an unused second width and the colour. They also
// serve as the key of the object cache, so equal pens must give equal bytes.
QByteArray penParams(const QPen& pen)
{
    QByteArray params;
    quint16 style = wmfc::PsSolid;
    switch (pen.style()) {
    case Qt::NoPen:
        style = wmfc::PsNull;
        break;
    case Qt::DashLine:
    case Qt::CustomDashLine:
        style = wmfc::PsDash;
        break;
    case Qt::DotLine:
        style = wmfc::PsDot;
        break;
    case Qt::DashDotLine:
        style = wmfc::PsDashDot;
        break;
    case Qt::DashDotDotLine:
        style = wmfc::PsDashDotDot;
        break;
    default:
        break;
    }
    const QColor color = pen.color();
    // A pen that would leave no mark becomes a null pen, as laying its colour on white would draw
    // a white line.
    if (color.alpha() == 0 || pen.brush().style() == Qt::NoBrush)
        style = wmfc::PsNull;
    // Cap and join are added to the style word above the line style; the round forms are zero and
    // need no bits.
    switch (pen.capStyle()) {
    case Qt::FlatCap:
        style |= wmfc::PsEndcapFlat;
        break;
    case Qt::SquareCap:
        style |= wmfc::PsEndcapSquare;
        break;
    default:
        break;
    }
    switch (pen.joinStyle()) {
    case Qt::BevelJoin:
        style |= wmfc::PsJoinBevel;
        break;
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin:
        style |= wmfc::PsJoinMiter;
        break;
    default:
        break;
    }
    // Width 0 asks for the thinnest line whatever the scale.
    const int width = pen.isCosmetic() ? 0 : int(std::lround(pen.widthF()));
    appendWord(params, style);
    appendWord(params, quint16(clamp16(width)));
    appendWord(params, 0);
    appendColor(params, onWhite(color));
    return params;
}

// Diagonal cross serves as the default, so the caller has to pass hatch patterns only.
quint16 hatchOf(Qt::BrushStyle style)
{
    switch (style) {
    case Qt::HorPattern:
        return wmfc::HsHorizontal;
    case Qt::VerPattern:
        return wmfc::HsVertical;
    case Qt::CrossPattern:
        return wmfc::HsCross;
    case Qt::BDiagPattern:
        return wmfc::HsBDiagonal;
    case Qt::FDiagPattern:
        return wmfc::HsFDiagonal;
    default:
        return wmfc::HsDiagCross;
    }
}

// Dense patterns have no counterpart among the hatches and become a solid colour thinned towards
// white: black with Dense4Pattern gives 128 in each channel. Other styles keep their full colour.
qreal densityOf(Qt::BrushStyle style)
{
    switch (style) {
    case Qt::Dense1Pattern:
        return 0.94;
    case Qt::Dense2Pattern:
        return 0.88;
    case Qt::Dense3Pattern:
        return 0.63;
    case Qt::Dense4Pattern:
        return 0.5;
    case Qt::Dense5Pattern:
        return 0.37;
    case Qt::Dense6Pattern:
        return 0.12;
    case Qt::Dense7Pattern:
        return 0.06;
    default:
        return 1.0;
    }
}

// The parameters of a brush record; the first word tells the record: a pattern brush starts with its style 6.
QByteArray brushParams(const QBrush& brush)
{
    QByteArray params;
    const Qt::BrushStyle style = brush.style();
    QColor color = brush.color();
    quint16 kind = wmfc::BsSolid;
    quint16 hatch = 0;
    switch (style) {
    case Qt::NoBrush:
        kind = wmfc::BsNull;
        break;
    case Qt::HorPattern:
    case Qt::VerPattern:
    case Qt::CrossPattern:
    case Qt::BDiagPattern:
    case Qt::FDiagPattern:
    case Qt::DiagCrossPattern:
        kind = wmfc::BsHatched;
        hatch = hatchOf(style);
        break;
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern:
        color = meanColor(*brush.gradient());
        break;
    case Qt::TexturePattern: {
        const QImage texture = brush.textureImage();
        // A texture goes out whole as a bitmap after two words. One without an image falls through
        // to a solid brush in the brush's colour.
        if (!texture.isNull()) {
            appendWord(params, wmfc::BsDibPatternPt);
            appendWord(params, wmfc::DibRgbColors);
            params.append(Dib::encode(texture));
            return params;
        }
        break;
    }
    default:
        break;
    }
    // Nothing would show through opaque white, so a fully transparent colour or gradient becomes
    // no fill.
    if (color.alpha() == 0)
        kind = wmfc::BsNull;
    appendWord(params, kind);
    appendColor(params, onWhite(color, densityOf(style)));
    appendWord(params, hatch);
    return params;
}

// The font record's fields in their fixed order, ending with a 32-byte face name. The character
// set is part of the bytes, so one font used with two character sets makes two cached objects.
QByteArray fontParams(const WmfFont& font, quint8 charset)
{
    QByteArray params;
    // A negative height means the height of the characters; a positive one would be that of the
    // line cell, which includes the internal leading.
    appendWord(params, quint16(clamp16(-qAbs(font.height))));
    appendWord(params, 0);
    // The angle is written twice, for the line of text and for the single characters, so that both
    // turn together.
    appendWord(params, quint16(clamp16(font.escapement)));
    appendWord(params, quint16(clamp16(font.escapement)));
    appendWord(params, quint16(std::clamp(font.weight, 0, 1000)));
    params.append(char(font.italic ? 1 : 0));
    params.append(char(font.underline ? 1 : 0));
    params.append(char(font.strikeOut ? 1 : 0));
    params.append(char(charset));
    params.append('\0'); // default output precision
    params.append('\0'); // default clipping precision
    params.append('\4'); // antialiased quality
    params.append('\0'); // default pitch and family
    // At most 31 bytes of the name are kept, so that at least one zero ends the field: a name of 5
    // bytes gets 27 zeros.
    QByteArray face = WmfCodePage::encode(font.face).bytes.left(31);
    face.append(QByteArray(32 - face.size(), '\0'));
    params.append(face);
    return params;
}

} // namespace

// What a player has set after the records so far. The starting values are those of a fresh device,
// so the first setter call with a default value writes nothing.
struct WmfWriter::State
{
    // Bytes of the selected objects, compared to skip a repeated selection and read by
    // writeBackgroundMode.
    QByteArray params[KindCount];
    // Table indexes, with -1 for nothing selected. A new kind needs its own -1 here, since a
    // missing entry would be 0, which is a valid slot.
    int selected[KindCount] = {-1, -1, -1};
    WmfFont font;
    bool fontSet = false;
    // Character set of the last font written; setFont goes on using it until a text needs another.
    quint8 fontCharset = 0;
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    // The wanted mode; it may differ from the written one until a record that depends on it goes
    // out.
    bool backgroundOpaque = false;
    // What the records last set; a device starts opaque.
    bool writtenOpaque = true;
    quint16 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
};

// The player's object table as it stands after the records so far, with the stack of saved states.
struct WmfWriter::Objects
{
    struct Slot
    {
        // -1 marks a free slot; the slot stays in the table, so the indexes of the others do not
        // move.
        int kind = -1;
        QByteArray params;
        quint64 lastUse = 0;
    };
    std::vector<Slot> table;
    std::vector<State> saved;
    quint64 clock = 0;

    // Saved states count too, because a restore selects their objects again and these must still
    // exist.
    bool inUse(int index, const State& current) const
    {
        const auto holds = [index](const State& state) {
            return std::find(std::begin(state.selected), std::end(state.selected), index) != std::end(state.selected);
        };
        return holds(current) || std::any_of(saved.begin(), saved.end(), holds);
    }
};

WmfWriter::WmfWriter(const QRect& bounds, int unitsPerInch)
    : m_state(std::make_unique<State>()), m_objects(std::make_unique<Objects>()), m_bounds(bounds),
      m_unitsPerInch(std::clamp(unitsPerInch, 1, 65535))
{
    // Parameters go in reverse order, y before x and height before width. With the anisotropic
    // mode the window set here defines the coordinates, and a player can fit it to any target
    // size.
    record(quint16(Record::SetMapMode), {qint16(wmfc::MmAnisotropic)});
    record(quint16(Record::SetWindowOrg), {clamp16(bounds.top()), clamp16(bounds.left())});
    record(quint16(Record::SetWindowExt), {clamp16(bounds.height()), clamp16(bounds.width())});
    // Writes out the rule that State starts with, so setFillRule can compare against it from the
    // beginning.
    record(quint16(Record::SetPolyFillMode), {qint16(wmfc::Alternate)});
}

WmfWriter::~WmfWriter() = default;

QRect WmfWriter::bounds() const
{
    return m_bounds;
}

int WmfWriter::unitsPerInch() const
{
    return m_unitsPerInch;
}

// Finds the finest resolution, up to preferred, at which the longer side still fits 16-bit
// coordinates. For 40 inches 32767 / 40 gives 819, and 819 * 40 = 32760 fits; 10 inches allow 3276
// and get a preferred 1440. preferred must be at least 1.
int WmfWriter::unitsPerInchFor(const QSizeF& inches, int preferred)
{
    const qreal largest = std::max(inches.width(), inches.height());
    if (largest <= 0)
        return preferred;
    return std::clamp(int(std::floor(32767 / largest)), 1, preferred);
}

void WmfWriter::record(quint16 function, std::initializer_list<qint16> words)
{
    QByteArray params;
    for (const qint16 word : words)
        appendWord(params, quint16(word));
    record(function, params);
}

// Appends one record: its size in words, the function and the parameters. Once data has closed the
// metafile, further records are dropped.
void WmfWriter::record(quint16 function, const QByteArray& params)
{
    if (m_finished)
        return;
    const qsizetype padded = params.size() + (params.size() & 1);
    // Three words cover the size and the function, and an odd length gets a zero byte: 7 bytes of
    // parameters count as 8 and make 3 + 4 = 7 words.
    const auto words = quint32(3 + padded / 2);
    appendDword(m_records, words);
    appendWord(m_records, function);
    m_records.append(params);
    if (params.size() & 1)
        m_records.append('\0');
    // The header has to name the size of the largest record.
    m_maxRecordWords = std::max(m_maxRecordWords, words);
}

// Selects the object with these parameters, creating it only if the table does not hold it yet.
// The table must follow the player's numbering exactly, as a wrong index would select another
// object from there on.
void WmfWriter::selectCached(int kind, const QByteArray& params)
{
    State& state = *m_state;
    // Already selected, so no record is needed.
    if (state.selected[kind] >= 0 && state.params[kind] == params)
        return;
    auto& table = m_objects->table;
    const quint64 now = ++m_objects->clock;
    int index = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind == kind && table[i].params == params) {
            index = int(i);
            break;
        }
    }
    if (index < 0) {
        // The new object takes the lowest free slot, as a player numbers them.
        auto free = std::find_if(table.begin(), table.end(), [](const Objects::Slot& slot) { return slot.kind < 0; });
        // Deleting starts only with a full table and no free slot. Between objects not in use the
        // one selected longest ago goes.
        if (free == table.end() && int(table.size()) >= kObjectCache) {
            int oldest = -1;
            for (size_t i = 0; i < table.size(); ++i) {
                if (!m_objects->inUse(int(i), state) &&
                    (oldest < 0 || table[i].lastUse < table[size_t(oldest)].lastUse))
                    oldest = int(i);
            }
            // If every object is in use, the table grows past the limit instead.
            if (oldest >= 0) {
                // The deletion must be written before the creation, so that the player too has
                // this number free for the new object.
                record(quint16(Record::DeleteObject), {qint16(oldest)});
                table[size_t(oldest)].kind = -1;
                free = table.begin() + oldest;
            }
        }
        if (free == table.end()) {
            table.push_back({});
            free = table.end() - 1;
        }
        index = int(free - table.begin());
        free->kind = kind;
        free->params = params;
        // Brushes have two kinds of record; the first parameter word, low byte first, tells a
        // bitmap brush from the others.
        if (kind == PenKind)
            record(quint16(Record::CreatePenIndirect), params);
        else if (kind == FontKind)
            record(quint16(Record::CreateFontIndirect), params);
        else if (quint16(quint8(params[0]) | (quint8(params[1]) << 8)) == wmfc::BsDibPatternPt)
            record(quint16(Record::DibCreatePatternBrush), params);
        else
            record(quint16(Record::CreateBrushIndirect), params);
    }
    // Reused objects are stamped as well, which keeps frequent ones in the table.
    table[size_t(index)].lastUse = now;
    record(quint16(Record::SelectObject), {qint16(index)});
    state.selected[kind] = index;
    state.params[kind] = params;
}

void WmfWriter::setPen(const QPen& pen)
{
    selectCached(PenKind, penParams(pen));
}

void WmfWriter::setBrush(const QBrush& brush)
{
    selectCached(BrushKind, brushParams(brush));
}

void WmfWriter::setFont(const WmfFont& font)
{
    // Kept whole, since text may have to write the same font again with another character set.
    m_state->font = font;
    m_state->fontSet = true;
    selectCached(FontKind, fontParams(font, m_state->fontCharset));
}

// Switches the current font to the character set a text was encoded in, because a reader takes the
// code page from the font. Without an earlier setFont it selects a font with the default values of
// WmfFont.
void WmfWriter::setCurrentFontCharset(quint8 charset)
{
    if (m_state->fontSet && m_state->fontCharset == charset && m_state->selected[FontKind] >= 0)
        return;
    m_state->fontCharset = charset;
    m_state->fontSet = true;
    selectCached(FontKind, fontParams(m_state->font, charset));
}

void WmfWriter::setTextColor(const QColor& color)
{
    // Compared after mixing with white, so two colours that look the same on paper cause no second
    // record.
    const QColor opaque = onWhite(color);
    if (opaque == m_state->textColor)
        return;
    m_state->textColor = opaque;
    QByteArray params;
    appendColor(params, opaque);
    record(quint16(Record::SetTextColor), params);
}

void WmfWriter::setBackgroundColor(const QColor& color)
{
    const QColor opaque = onWhite(color);
    if (opaque == m_state->backgroundColor)
        return;
    m_state->backgroundColor = opaque;
    QByteArray params;
    appendColor(params, opaque);
    record(quint16(Record::SetBkColor), params);
}

// Only noted here; writeBackgroundMode writes it before a record it matters to.
void WmfWriter::setBackgroundOpaque(bool opaque)
{
    m_state->backgroundOpaque = opaque;
}

// Shapes pass true and texts false. A plain shape is thus written in opaque mode even if
// transparent was asked for, while a hatched brush or a dashed pen brings the requested mode back.
void WmfWriter::writeBackgroundMode(bool forSolidFill)
{
    // The mode matters only to hatches, styled lines and texts. Solid fills go out with the device's opaque
    // default, since some readers take a transparent mode for a half-transparent fill.
    const bool pattern =
        m_state->params[BrushKind].size() >= 8 && quint8(m_state->params[BrushKind][0]) == wmfc::BsHatched;
    // The line style sits in the low byte of the first word, below the cap and join bits.
    const bool styledPen = m_state->params[PenKind].size() >= 2 &&
                           (quint8(m_state->params[PenKind][0]) & wmfc::PsStyleMask) != wmfc::PsSolid &&
                           (quint8(m_state->params[PenKind][0]) & wmfc::PsStyleMask) != wmfc::PsNull;
    const bool opaque = forSolidFill && !pattern && !styledPen ? true : m_state->backgroundOpaque;
    // Compared with what was last written, not with what was asked, so a run of plain shapes adds
    // no records.
    if (opaque == m_state->writtenOpaque)
        return;
    m_state->writtenOpaque = opaque;
    record(quint16(Record::SetBkMode), {qint16(opaque ? wmfc::Opaque : wmfc::Transparent)});
}

void WmfWriter::setTextAlign(quint16 flags)
{
    if (flags == m_state->textAlign)
        return;
    m_state->textAlign = flags;
    record(quint16(Record::SetTextAlign), {qint16(flags)});
}

void WmfWriter::setFillRule(Qt::FillRule rule)
{
    if (rule == m_state->fillRule)
        return;
    m_state->fillRule = rule;
    record(quint16(Record::SetPolyFillMode), {qint16(rule == Qt::WindingFill ? wmfc::Winding : wmfc::Alternate)});
}

// Each save copies the whole mirror, so that restore can return to it just as the player does.
void WmfWriter::save()
{
    m_objects->saved.push_back(*m_state);
    record(quint16(Record::SaveDc), {});
}

// Without a matching save nothing is written, which keeps the records balanced. Objects created
// since the save stay in the table, as restoring does not delete them.
void WmfWriter::restore()
{
    if (m_objects->saved.empty())
        return;
    *m_state = m_objects->saved.back();
    m_objects->saved.pop_back();
    record(quint16(Record::RestoreDc), {-1});
}

void WmfWriter::intersectClipRect(const QRect& rect)
{
    // QRect::bottom and right name the last unit inside, while the record wants the edge after it:
    // top 0 and height 10 give a bottom of 9, written as 10.
    record(quint16(Record::IntersectClipRect),
           {clamp16(rect.bottom() + 1), clamp16(rect.right() + 1), clamp16(rect.top()), clamp16(rect.left())});
}

void WmfWriter::moveTo(const QPoint& point)
{
    record(quint16(Record::MoveTo), {clamp16(point.y()), clamp16(point.x())});
}

void WmfWriter::lineTo(const QPoint& point)
{
    writeBackgroundMode(true);
    record(quint16(Record::LineTo), {clamp16(point.y()), clamp16(point.x())});
}

// A line record starts at the current position, so each line needs its own move first.
void WmfWriter::line(const QPoint& from, const QPoint& to)
{
    moveTo(from);
    lineTo(to);
}

void WmfWriter::rectangle(const QRect& rect)
{
    writeBackgroundMode(true);
    record(quint16(Record::Rectangle),
           {clamp16(rect.bottom() + 1), clamp16(rect.right() + 1), clamp16(rect.top()), clamp16(rect.left())});
}

// corner is the full width and height of the ellipse that rounds the corners, not its radii.
void WmfWriter::roundRect(const QRect& rect, const QSize& corner)
{
    writeBackgroundMode(true);
    record(quint16(Record::RoundRect),
           {clamp16(corner.height()),
            clamp16(corner.width()),
            clamp16(rect.bottom() + 1),
            clamp16(rect.right() + 1),
            clamp16(rect.top()),
            clamp16(rect.left())});
}

void WmfWriter::ellipse(const QRect& rect)
{
    writeBackgroundMode(true);
    record(quint16(Record::Ellipse),
           {clamp16(rect.bottom() + 1), clamp16(rect.right() + 1), clamp16(rect.top()), clamp16(rect.left())});
}

namespace {

// Points are stored x before y, unlike the single coordinates in other records.
QByteArray pointParams(const QPolygon& points)
{
    QByteArray params;
    params.reserve(points.size() * 4);
    for (const QPoint& point : points) {
        appendWord(params, quint16(clamp16(point.x())));
        appendWord(params, quint16(clamp16(point.y())));
    }
    return params;
}

// An outline of at most the record's point count, every n-th point kept.
QPolygon thinned(const QPolygon& points, int limit)
{
    if (points.size() <= limit)
        return points;
    QPolygon result;
    // 65534 points with a limit of 32767 give a step of 2, keeping points 0, 2, 4 and so on up to
    // 65532. The last point may go, as the polygon closes itself.
    const qreal step = qreal(points.size()) / limit;
    for (int i = 0; i < limit; ++i)
        result << points[qsizetype(i * step)];
    return result;
}

} // namespace

void WmfWriter::polyline(const QPolygon& points)
{
    writeBackgroundMode(true);
    // A long line goes out in pieces that share their end points.
    for (qsizetype start = 0; start + 1 < points.size(); start += kMaxPoints - 1) {
        // 40000 points give a piece of 32767 and one of 7234 that starts again at point 32766. A
        // single point gives no record.
        const QPolygon piece = points.mid(start, kMaxPoints);
        QByteArray params;
        appendWord(params, quint16(piece.size()));
        params.append(pointParams(piece));
        record(quint16(Record::Polyline), params);
    }
}

void WmfWriter::polygon(const QPolygon& points)
{
    if (points.size() < 2)
        return;
    writeBackgroundMode(true);
    const QPolygon outline = thinned(points, kMaxPoints);
    QByteArray params;
    appendWord(params, quint16(outline.size()));
    params.append(pointParams(outline));
    record(quint16(Record::Polygon), params);
}

// Writes several outlines as one shape, filled by the current fill rule. Outlines with fewer than
// two points are left out, and if none remains nothing is written.
void WmfWriter::polyPolygon(const QList<QPolygon>& polygons)
{
    // Collected apart, because the record lists the sizes of all outlines before the first point.
    QByteArray counts;
    QByteArray points;
    int count = 0;
    for (const QPolygon& polygon : polygons) {
        if (polygon.size() < 2 || count == 65535)
            continue;
        // Each outline's size is an unsigned word here, hence the higher limit than for a single
        // polygon.
        const QPolygon outline = thinned(polygon, 65535);
        appendWord(counts, quint16(outline.size()));
        points.append(pointParams(outline));
        ++count;
    }
    if (count == 0)
        return;
    writeBackgroundMode(true);
    QByteArray params;
    appendWord(params, quint16(count));
    params.append(counts);
    params.append(points);
    record(quint16(Record::PolyPolygon), params);
}

// Writes one line of text with its reference point placed by the current alignment. The encoding
// comes first, since it decides the character set the font has to have.
void WmfWriter::text(const QPoint& point, const QString& text, const QList<int>& advances)
{
    if (text.isEmpty())
        return;
    // Even at two bytes a character, 32767 characters make 65534 bytes, which the 16-bit count can
    // hold.
    const WmfCodePage::Encoded encoded = WmfCodePage::encode(text.left(kMaxPoints));
    setCurrentFontCharset(encoded.charset);
    writeBackgroundMode(false);
    QByteArray params;
    appendWord(params, quint16(clamp16(point.y())));
    appendWord(params, quint16(clamp16(point.x())));
    appendWord(params, quint16(encoded.bytes.size()));
    // No options, so no rectangle stands between this word and the string.
    appendWord(params, 0);
    params.append(encoded.bytes);
    if (encoded.bytes.size() & 1)
        params.append('\0');
    // The record wants one advance per byte. If the counts differ, as with two-byte characters or
    // a shortened text, the advances are left out and the reader spaces the text itself.
    if (advances.size() == encoded.bytes.size()) {
        for (const int advance : advances)
            appendWord(params, quint16(clamp16(advance)));
    }
    record(quint16(Record::ExtTextOut), params);
}

// Writes the whole image stretched over target. Source and target sizes go height before width,
// with the source starting at 0, 0, and the bitmap follows the fixed parameters.
void WmfWriter::image(const QRect& target, const QImage& image)
{
    if (image.isNull() || target.isEmpty())
        return;
    QByteArray params;
    appendDword(params, wmfc::SrcCopy);
    appendWord(params, wmfc::DibRgbColors);
    appendWord(params, quint16(clamp16(image.height())));
    appendWord(params, quint16(clamp16(image.width())));
    appendWord(params, 0);
    appendWord(params, 0);
    appendWord(params, quint16(clamp16(target.height())));
    appendWord(params, quint16(clamp16(target.width())));
    appendWord(params, quint16(clamp16(target.top())));
    appendWord(params, quint16(clamp16(target.left())));
    params.append(Dib::encode(image));
    record(quint16(Record::StretchDib), params);
}

// Closes the metafile and returns it. Later calls give the same bytes, and nothing can be drawn
// any more.
QByteArray WmfWriter::data()
{
    if (m_finished)
        return m_data;
    // Must come before m_finished is set, or record would drop it.
    record(quint16(Record::Eof), {});
    m_finished = true;

    QByteArray placeable;
    appendDword(placeable, wmfc::PlaceableKey);
    appendWord(placeable, 0);
    appendWord(placeable, quint16(clamp16(m_bounds.left())));
    appendWord(placeable, quint16(clamp16(m_bounds.top())));
    // Right and bottom are the edges after the last unit, added in 64 bits so that the sum cannot
    // overflow before it is limited.
    appendWord(placeable, quint16(clamp16(qint64(m_bounds.left()) + m_bounds.width())));
    appendWord(placeable, quint16(clamp16(qint64(m_bounds.top()) + m_bounds.height())));
    appendWord(placeable, quint16(m_unitsPerInch));
    appendDword(placeable, 0);
    // The exclusive or of the ten words before it, 20 bytes in all, so it can only be computed
    // once they are complete.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + i * 2);
    appendWord(placeable, checksum);

    QByteArray header;
    appendWord(header, 1); // in memory
    appendWord(header, 9); // header words
    appendWord(header, 0x0300);
    // The whole size in words without the placeable header: 9 for this header plus the records,
    // which record keeps at an even number of bytes.
    appendDword(header, quint32(9 + m_records.size() / 2));
    // The table never shrinks, so its size is the highest number of objects that existed at once.
    appendWord(header, quint16(m_objects->table.size()));
    appendDword(header, m_maxRecordWords);
    appendWord(header, 0);

    m_data = placeable + header + m_records;
    m_records.clear();
    return m_data;
}

// Finishes the metafile through data, so drawing has to be done before.
bool WmfWriter::save(const QString& path)
{
    return files::AtomicFile::save(path, data());
}

} // namespace platform::wmf
