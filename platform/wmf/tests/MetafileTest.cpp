/*
 * Tests how metafiles are read and played, using fixture files and bytes composed here. A small
 * builder strings records together and puts a plain or placeable header before them; the bytes go
 * through Metafile::fromData() and toImage(), and the tests sample pixels or measure the dark area
 * of the picture. Parameterized suites cover the fixtures, single records and damaged input, and
 * separate tests cover errors, frames, painter state and the work budget. Objects are selected by
 * slot number, so the order in which a case creates and deletes them matters.
 */
#include "platform/wmf/Metafile.h"

#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <functional>

using platform::wmf::Metafile;
using testsupport::fixture;

namespace {

QByteArray readFixture(const QString& name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares channel by channel and ignores alpha. With the default tolerance, a red of 207 still
// passes for 255, but 206 does not.
bool near(QRgb pixel, const QColor& color, int tolerance = 48)
{
    return qAbs(qRed(pixel) - color.red()) <= tolerance && qAbs(qGreen(pixel) - color.green()) <= tolerance &&
           qAbs(qBlue(pixel) - color.blue()) <= tolerance;
}

// Grows a rectangle around each pixel darker than grey 160 and stays empty when there is none, so
// callers check for that before using its edges. The area must lie within the image, as the pixels
// are read without a bounds check here.
QRect inkBounds(const QImage& image, const QRect& area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Builds metafiles record by record, for the records and the damage no writer at hand produces.
class Records
{
public:
    // The words are written in the order given, which for most records is the reverse of a drawing
    // call: a rectangle takes bottom, right, top, left, and points take y before x. Negative
    // values are stored as their 16-bit pattern, so -1 and 0xFFFF give the same word.
    Records& add(quint16 function, std::initializer_list<int> words, const QByteArray& tail = {})
    {
        QByteArray params;
        for (const int word : words)
            appendWord(params, quint16(word));
        params.append(tail);
        // Records are counted in 16-bit words. Without the padding an odd tail would be left out
        // of the size by half a word, and the next record would be read from the wrong byte.
        if (params.size() & 1)
            params.append('\0');
        // The size counts itself (two words) and the function (one) as well as the parameters: a
        // rectangle with four parameters has size 7.
        appendDword(m_records, quint32(3 + params.size() / 2));
        appendWord(m_records, function);
        m_records.append(params);
        return *this;
    }
    // Adds bytes without computing a size or padding them, so that a record can carry a size that
    // is wrong.
    Records& raw(const QByteArray& bytes)
    {
        m_records.append(bytes);
        return *this;
    }
    /** A placeable metafile of that frame, ended unless told otherwise. */
    QByteArray placeable(const QRect& frame, int unitsPerInch, bool end = true) const
    {
        QByteArray data;
        appendDword(data, 0x9AC6CDD7);
        appendWord(data, 0);
        // The right and bottom edges are computed from the size because QRect::right() is one less
        // than left plus width. A frame of QRect(0, 0, 100, 100) must be stored as 0, 0, 100, 100,
        // not with 99.
        for (const int value : {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()})
            appendWord(data, quint16(value));
        appendWord(data, quint16(unitsPerInch));
        appendDword(data, 0);
        // The checksum is the exclusive or of the ten words before it, so it can only be computed
        // once all of them are in place. With it the placeable header is 22 bytes long.
        quint16 checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= qFromLittleEndian<quint16>(data.constData() + i * 2);
        appendWord(data, checksum);
        return data + plain(end);
    }
    // Leaves m_records untouched and adds the end record to a copy, so one builder can give
    // several metafiles. The end record is 3 words long with function 0.
    QByteArray plain(bool end = true) const
    {
        QByteArray records = m_records;
        if (end)
            records.append(QByteArray::fromHex("030000000000"));
        QByteArray data;
        appendWord(data, 1);
        appendWord(data, 9);
        appendWord(data, 0x0300);
        // The total size in words, including the 9 of this header but not the placeable header
        // before it. It is the only field taken from the records; the others are constants,
        // whatever the records hold.
        appendDword(data, quint32(9 + records.size() / 2));
        appendWord(data, 8);
        appendDword(data, 100);
        appendWord(data, 0);
        return data + records;
    }
    // Four bytes with red first and a zero last, whereas the pixels of a bitmap start with blue.
    static QByteArray color(const QColor& c)
    {
        QByteArray bytes(4, '\0');
        bytes[0] = char(c.red());
        bytes[1] = char(c.green());
        bytes[2] = char(c.blue());
        return bytes;
    }

private:
    static void appendWord(QByteArray& out, quint16 word)
    {
        out.append(char(word & 0xFF));
        out.append(char(word >> 8));
    }
    // The low word goes first: 0x9AC6CDD7 is written as d7 cd c6 9a.
    static void appendDword(QByteArray& out, quint32 value)
    {
        appendWord(out, quint16(value));
        appendWord(out, quint16(value >> 16));
    }
    QByteArray m_records;
};

constexpr quint16 kCreateBrush = 0x02FC;
constexpr quint16 kCreatePen = 0x02FA;
constexpr quint16 kSelect = 0x012D;
constexpr quint16 kRectangle = 0x041B;

// A solid brush selected and a null pen, for filled shapes without outlines.
Records& solid(Records& records, const QColor& color, int slot)
{
    // A create record does not name its slot: the object takes the lowest free one. The caller
    // therefore has to pass the number it will get, which is the count of objects created before
    // as long as none was deleted.
    records.add(kCreateBrush, {0}, Records::color(color) + QByteArray(2, '\0'));
    records.add(kSelect, {slot});
    return records;
}

} // namespace

// twips is the expected natural size of the picture; the test accepts a difference of 2 for
// rounding.
struct ReadCase
{
    const char* name;
    QString file;
    bool placeable;
    QSize twips;
};

class MetafileReading : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(MetafileReading, ReadsTheFramesOfOtherProgramsMetafiles)
{
    const Metafile metafile = Metafile::fromFile(fixture(GetParam().file));
    ASSERT_TRUE(metafile.isValid());
    EXPECT_FALSE(metafile.isTruncated());
    EXPECT_EQ(metafile.isPlaceable(), GetParam().placeable);
    EXPECT_NEAR(metafile.sizeInTwips().width(), GetParam().twips.width(), 2);
    EXPECT_NEAR(metafile.sizeInTwips().height(), GetParam().twips.height(), 2);
}

// The plain file holds the same records as the shapes file, as the test of plainData() below
// shows. Its size still differs, 9856 by 7210 twips against 5587 by 4087, because the placeable
// header is what gives the units their scale.
INSTANTIATE_TEST_SUITE_P(
    Fixtures,
    MetafileReading,
    ::testing::Values(ReadCase{"Shapes", QStringLiteral("libreoffice-shapes.wmf"), true, QSize(5587, 4087)},
                      ReadCase{"Text", QStringLiteral("libreoffice-text.wmf"), true, QSize(5647, 2647)},
                      ReadCase{"Image", QStringLiteral("libreoffice-image.wmf"), true, QSize(4208, 2709)},
                      // Without its placeable header the frame is the window its records set, in twips.
                      ReadCase{"Plain", QStringLiteral("plain-shapes.wmf"), false, QSize(9856, 7210)}),
    [](const auto& info) { return std::string(info.param.name); });

// The unit of x and y depends on the suite: fractions of the picture's width and height for the
// fixtures, which are drawn at several sizes, but pixels for the single records, which are drawn
// at 100 by 100.
struct Probe
{
    qreal x;
    qreal y;
    QColor color;
};

struct RenderCase
{
    const char* name;
    QString file;
    std::vector<Probe> probes;
};

class MetafileRendering : public ::testing::TestWithParam<RenderCase>
{
};

TEST_P(MetafileRendering, PlaysOtherProgramsMetafilesAtAnySize)
{
    const Metafile metafile = Metafile::fromFile(fixture(GetParam().file));
    // The scales give 48, 96 and 240 dots per inch. Since the probes are fractions, the same list
    // serves all three.
    for (const qreal scale : {0.5, 1.0, 2.5}) {
        const QImage image = metafile.toImage(metafile.sizeAt(96 * scale));
        for (const Probe& probe : GetParam().probes) {
            const QRgb pixel = image.pixel(int(probe.x * image.width()), int(probe.y * image.height()));
            EXPECT_TRUE(near(pixel, probe.color)) << "at " << probe.x << ", " << probe.y << " scale " << scale << ": "
                                                  << qPrintable(QColor(pixel).name());
        }
    }
}

// White probes matter as much as coloured ones: they fail when a shape spills into a gap or the
// background is filled.
INSTANTIATE_TEST_SUITE_P(
    Fixtures,
    MetafileRendering,
    ::testing::Values(RenderCase{"Shapes",
                                 QStringLiteral("libreoffice-shapes.wmf"),
                                 {{0.2, 0.2, QColor(0x1f77b4)},
                                  {0.73, 0.2, QColor(0xff7f0e)},
                                  {0.25, 0.8, QColor(0x2ca02c)},
                                  {0.58, 0.52, QColor(0x9467bd)},
                                  {0.02, 0.2, Qt::black},
                                  {0.5, 0.3, Qt::white},
                                  {0.9, 0.9, Qt::white}}},
                      RenderCase{"Image",
                                 QStringLiteral("libreoffice-image.wmf"),
                                 {{0.1, 0.15, Qt::red},
                                  {0.5, 0.15, QColor(0, 160, 0)},
                                  {0.1, 0.85, Qt::blue},
                                  {0.5, 0.85, QColor(255, 200, 0)},
                                  {0.85, 0.5, QColor(0x404040)},
                                  {0.64, 0.5, Qt::white}}},
                      RenderCase{"Plain",
                                 QStringLiteral("plain-shapes.wmf"),
                                 {{0.2, 0.2, QColor(0x1f77b4)}, {0.25, 0.8, QColor(0x2ca02c)}, {0.9, 0.9, Qt::white}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Metafile, PlaysTextsOfOtherProgramsInTheirFontsColoursAndDirections)
{
    const Metafile metafile = Metafile::fromFile(fixture(QStringLiteral("libreoffice-text.wmf")));
    const QImage image = metafile.toImage(metafile.sizeAt(192));
    const int w = image.width();
    // The picture is divided by position: the left three quarters hold the horizontal texts, one
    // in each quarter of the height from the top, and the right quarter holds the turned one. A
    // text drawn at the wrong place would be missing from its area.
    const int h = image.height();
    // "Sales forecast": a wide black line of text at the top.
    const QRect title = inkBounds(image, QRect(0, 0, w * 3 / 4, h / 4));
    EXPECT_GT(title.width(), w / 2);
    EXPECT_LT(title.height(), h / 4);
    // "Year 2025" in dark blue, "Café déjà vu" in red.
    const QRect year = inkBounds(image, QRect(0, h / 4, w * 3 / 4, h / 4));
    // The loops below use the centre and edges of this rectangle, which mean nothing when it is
    // empty.
    ASSERT_FALSE(year.isEmpty());
    const QRect cafe = inkBounds(image, QRect(0, h / 2, w * 3 / 4, h / 4));
    ASSERT_FALSE(cafe.isEmpty());
    bool blue = false;
    bool red = false;
    // One row through the middle of the text is enough here; the red text is searched over its
    // whole box. A single pixel near the colour counts, as most pixels at the edges of letters are
    // blends with the background.
    for (int x = year.left(); x <= year.right(); ++x)
        blue = blue || near(image.pixel(x, year.center().y()), QColor(0x1f4e79), 30);
    for (int y = cafe.top(); y <= cafe.bottom(); ++y) {
        for (int x = cafe.left(); x <= cafe.right(); ++x)
            red = red || near(image.pixel(x, y), QColor(0xc00000), 30);
    }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(red);
    // "Units" turned upright: taller than wide.
    const QRect units = inkBounds(image, QRect(w * 3 / 4, 0, w / 4, h));
    EXPECT_GT(units.height(), 2 * units.width());
}

// Tells apart the three errors: the file could not be read, the bytes are no metafile at all, or a
// placeable header is followed by something that is not a metafile header.
TEST(Metafile, RefusesWhatIsNoMetafile)
{
    EXPECT_EQ(Metafile().error(), Metafile::Error::NotAMetafile);
    EXPECT_EQ(Metafile::fromData(QByteArray()).error(), Metafile::Error::NotAMetafile);
    EXPECT_EQ(Metafile::fromData("\x89PNG\r\n\x1a\n not a picture at all").error(), Metafile::Error::NotAMetafile);
    EXPECT_EQ(Metafile::fromFile(fixture(QStringLiteral("none.wmf"))).error(), Metafile::Error::Unreadable);
    // A placeable header before something else.
    QByteArray broken = Records().placeable(QRect(0, 0, 100, 100), 1440);
    // Byte 22 is the first one after the placeable header and holds the type of the plain header,
    // 1 in a sound file. The checksum does not cover it, so the placeable header itself stays
    // correct and only what follows is wrong.
    broken[22] = 7;
    EXPECT_EQ(Metafile::fromData(broken).error(), Metafile::Error::BadHeader);
}

TEST(Metafile, KeepsTheRecordsBeforeACut)
{
    Records records;
    // Bottom 50, right 100, top 0, left 0: the upper half of the frame. At one pixel to the unit,
    // (50, 25) lies inside and (50, 75) below.
    solid(records, Qt::red, 0).add(kRectangle, {50, 100, 0, 0});
    const QByteArray whole = records.placeable(QRect(0, 0, 100, 100), 100);
    // The end record has 6 bytes, so half of it remains while the rectangle before it is complete.
    // The metafile has to count as valid and truncated at once.
    const QByteArray cut = whole.left(whole.size() - 3); // into the end record
    const Metafile metafile = Metafile::fromData(cut);
    ASSERT_TRUE(metafile.isValid());
    EXPECT_TRUE(metafile.isTruncated());
    EXPECT_TRUE(near(metafile.toImage(QSize(100, 100)).pixel(50, 25), Qt::red));
    EXPECT_TRUE(near(metafile.toImage(QSize(100, 100)).pixel(50, 75), Qt::white));
}

TEST(Metafile, PlainMetafileWithoutWindowIsFramedByWhatItDraws)
{
    Records records;
    // Drawn from (200, 100) to (400, 300). The expected bounds include both edges, hence 201 units
    // each way instead of 200.
    solid(records, Qt::blue, 0).add(kRectangle, {300, 400, 100, 200});
    const Metafile metafile = Metafile::fromData(records.plain());
    EXPECT_FALSE(metafile.isPlaceable());
    // Neither a placeable header nor a window gives a scale here, and the reader falls back to 96
    // units per inch.
    EXPECT_EQ(metafile.unitsPerInch(), 96);
    EXPECT_EQ(metafile.bounds(), QRect(200, 100, 201, 201));
    EXPECT_TRUE(near(metafile.toImage(QSize(20, 20)).pixel(10, 10), Qt::blue));
}

TEST(Metafile, PlainDataIsTheMetafileWithoutItsPlaceableHeader)
{
    const QByteArray data = readFixture(QStringLiteral("libreoffice-shapes.wmf"));
    const Metafile metafile = Metafile::fromData(data);
    EXPECT_EQ(metafile.plainData(), readFixture(QStringLiteral("plain-shapes.wmf")));
    // Data without a placeable header must pass through unchanged, so taking the header off twice
    // is the same as doing it once.
    EXPECT_EQ(Metafile::fromData(metafile.plainData()).plainData(), metafile.plainData());
}

TEST(Metafile, DrawsIntoTheTargetOnlyAndLeavesThePainterAsItWas)
{
    Records records;
    solid(records, Qt::red, 0).add(kRectangle, {1000, 1000, -1000, -1000}); // far beyond the frame
    const Metafile metafile = Metafile::fromData(records.placeable(QRect(0, 0, 100, 100), 100));
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::green);
    // The target is given in the painter's coordinates: with this shift, (90, 80) with a size of
    // 100 covers the pixels from 100 to 200 in both directions. The probes at 95 and 205 lie just
    // outside and must stay white although the rectangle reaches far past the frame.
    painter.translate(10, 20);
    metafile.play(painter, QRectF(90, 80, 100, 100));
    // Playing changes pens, mapping and clipping on the caller's painter, so its pen and transform
    // are compared with what was set before the call.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(10, 20));
    painter.end();
    EXPECT_TRUE(near(image.pixel(150, 150), Qt::red));
    EXPECT_TRUE(near(image.pixel(95, 150), Qt::white));
    EXPECT_TRUE(near(image.pixel(150, 95), Qt::white));
    EXPECT_TRUE(near(image.pixel(205, 150), Qt::white));
}

// build appends the records to an empty builder; the test adds the headers and the end record.
struct RecordCase
{
    const char* name;
    std::function<void(Records&)> build;
    std::vector<Probe> probes;
};

class MetafileRecords : public ::testing::TestWithParam<RecordCase>
{
};

// Frames of 100 x 100 units: each case draws into it and names colours at places of a 100 x 100 picture.
TEST_P(MetafileRecords, PlaysTheRecordAsADeviceWould)
{
    Records records;
    GetParam().build(records);
    // The picture has as many pixels as the frame has units, so probes and record coordinates can
    // be compared directly unless a case sets a mapping of its own.
    const Metafile metafile = Metafile::fromData(records.placeable(QRect(0, 0, 100, 100), 100));
    ASSERT_TRUE(metafile.isValid());
    const QImage image = metafile.toImage(QSize(100, 100));
    for (const Probe& probe : GetParam().probes) {
        const QRgb pixel = image.pixel(int(probe.x), int(probe.y));
        EXPECT_TRUE(near(pixel, probe.color))
            << "at " << probe.x << ", " << probe.y << ": " << qPrintable(QColor(pixel).name());
    }
}

namespace {

QByteArray dib2x2()
{
    // 24 bits, bottom-up: the first row stored is the bottom one.
    QByteArray dib = QByteArray::fromHex("28000000"
                                         "02000000"
                                         "02000000"
                                         "0100"
                                         "1800"
                                         "00000000"
                                         "10000000"
                                         "00000000"
                                         "00000000"
                                         "00000000"
                                         "00000000");
    // Two pixels of 3 bytes make 6, filled up to 8, so the two rows take the 16 bytes that the
    // header states. The lower row is blue and yellow, the upper one red and green.
    dib += QByteArray::fromHex("ff0000"
                               "00ffff"
                               "0000") +
           QByteArray::fromHex("0000ff"
                               "00ff00"
                               "0000");
    return dib;
}

} // namespace

// Each case checks a place the record must paint and, in most, one it must leave alone. Where
// clipping, slots or a saved state are involved, the order of the records is itself the subject of
// the test.
INSTANTIATE_TEST_SUITE_P(
    Records,
    MetafileRecords,
    ::testing::Values(RecordCase{"WindowMapsLogicalUnitsOntoTheFrame",
                                 [](Records& r) {
                                     // The extent lists y first: -10 high, 10 wide. From the
                                     // origin at 1000, 1000 the rectangle goes 5 units right and 5
                                     // down in y, half the window each way, and so fills the upper
                                     // left quarter.
                                     r.add(0x020B, {1000, 1000}).add(0x020C, {-10, 10}); // 10 x 10, y upward
                                     solid(r, Qt::red, 0).add(kRectangle, {995, 1005, 1000, 1000});
                                 },
                                 {{25, 25, Qt::red}, {75, 25, Qt::white}, {25, 75, Qt::white}}},
                      RecordCase{"MetricMapModeCountsUpward",
                                 [](Records& r) {
                                     r.add(0x0103, {6}); // twips: 100 frame units per inch at 1440 twips
                                     // 720 twips are half an inch, or 50 frame units. As y counts
                                     // upward, -720 to -1440 lies between 50 and 100 units below
                                     // the top, which makes this the lower left quarter.
                                     solid(r, Qt::red, 0).add(kRectangle, {-1440, 720, -720, 0});
                                 },
                                 {{25, 75, Qt::red}, {75, 75, Qt::white}, {25, 25, Qt::white}}},
                      RecordCase{"PieIsFilledBetweenItsRadials",
                                 [](Records& r) {
                                     solid(r, Qt::blue, 0);
                                     r.add(0x081A, {0, 100, 50, 100, 100, 100, 0, 0}); // from 3 o'clock to 12 o'clock
                                 },
                                 {{75, 25, Qt::blue}, {25, 25, Qt::white}, {75, 75, Qt::white}}},
                      RecordCase{"ChordCutsAlongItsChord",
                                 [](Records& r) {
                                     solid(r, Qt::blue, 0);
                                     // The first two pairs are the end (50, 100) and the start
                                     // (50, 0) of the arc, y before x, followed by the box of the
                                     // circle. The arc runs counter-clockwise from the top through
                                     // the left side to the bottom.
                                     r.add(0x0830, {100, 50, 0, 50, 100, 100, 0, 0}); // the left half of the circle
                                 },
                                 {{20, 50, Qt::blue}, {80, 50, Qt::white}}},
                      RecordCase{"RegionsFillAndClip",
                                 [](Records& r) {
                                     // One scan from y 0 to 50 with the spans 0-50 and 75-100.
                                     r.add(0x06FF, {0, 6, 0, 0, 0, 1, 0, 0, 0, 100, 50, 4, 0, 50, 0, 50, 75, 100, 4});
                                     // The region took slot 0, so this brush gets slot 1 and the
                                     // red one below slot 2.
                                     r.add(0x02FC, {0}, Records::color(Qt::green) + QByteArray(2, '\0'));
                                     r.add(0x0228, {0, 1}); // fill the region with the green brush
                                     r.add(0x012C, {0});    // then clip to it
                                     // Covers the whole frame, so only the clip decides what turns
                                     // red: both spans of the scan do, while the gap between x 50
                                     // and 75 and everything below y 50 stay white.
                                     solid(r, Qt::red, 2).add(kRectangle, {100, 100, 0, 0});
                                 },
                                 {{25, 25, Qt::red}, {85, 25, Qt::red}, {60, 25, Qt::white}, {50, 75, Qt::white}}},
                      RecordCase{"ExcludedRectangleStaysUntouchedUntilRestored",
                                 [](Records& r) {
                                     solid(r, Qt::red, 0);
                                     // Saved before the exclusion, so that the restore below can
                                     // bring back the state without it.
                                     r.add(0x001E, {});
                                     r.add(0x0415, {100, 50, 0, 0}); // exclude the left half
                                     // The upper half of the frame, of which only the right part
                                     // may appear while the left half is excluded.
                                     r.add(kRectangle, {50, 100, 0, 0});
                                     // As a signed word this is -1, the most recently saved state.
                                     r.add(0x0127, {0xFFFF}); // back to no clip
                                     // The lower half. Its left part shows only if the restore has
                                     // removed the exclusion.
                                     r.add(kRectangle, {100, 100, 50, 0});
                                 },
                                 {{25, 25, Qt::white}, {75, 25, Qt::red}, {25, 75, Qt::red}}},
                      RecordCase{"StretchedBitmapTakesItsRowsBottomUp",
                                 [](Records& r) {
                                     // The first two words are one 32-bit operation, low word
                                     // first. After them come the source size of 2 by 2 and its
                                     // origin, then the target size of 100 by 100 and its origin.
                                     // Each bitmap pixel grows to a quarter of the picture.
                                     r.add(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, dib2x2());
                                 },
                                 {{25, 25, Qt::red}, {75, 25, Qt::green}, {25, 75, Qt::blue}, {75, 75, Qt::yellow}}},
                      RecordCase{"PatternBrushRepeatsItsBitmap",
                                 [](Records& r) {
                                     r.add(0x0142, {6, 0}, dib2x2());
                                     r.add(kSelect, {0});
                                     // The pattern starts at the frame's origin and repeats every
                                     // 2 pixels, so (3, 3) shows the same bitmap pixel as (1, 1),
                                     // the yellow one at the lower right.
                                     r.add(0x061D, {0x0021, 0x00F0, 100, 100, 0, 0});
                                 },
                                 {{0, 0, Qt::red}, {1, 0, Qt::green}, {0, 1, Qt::blue}, {3, 3, Qt::yellow}}},
                      RecordCase{"BitBlockWithoutBitmapPaintsByItsOperation",
                                 [](Records& r) {
                                     // The operation needs neither a source nor a brush. The size
                                     // is 50 high and 100 wide at the origin, so only the upper
                                     // half turns black.
                                     r.add(0x0940, {0x0042, 0x0000, 0, 0, 0, 50, 100, 0, 0});
                                 }, // blackness
                                 {{50, 25, Qt::black}, {50, 75, Qt::white}}},
                      RecordCase{"DeletedObjectSlotIsTakenByTheNextObject",
                                 [](Records& r) {
                                     solid(r, Qt::red, 0);
                                     r.add(0x02FC, {0}, Records::color(Qt::green) + QByteArray(2, '\0')); // slot 1
                                     // The red brush is still selected when its slot is freed. It
                                     // must go on painting until another brush is selected, even
                                     // after the slot holds a different object.
                                     r.add(0x01F0, {0});                                                 // slot 0 freed
                                     r.add(0x02FC, {0}, Records::color(Qt::blue) + QByteArray(2, '\0')); // slot 0 again
                                     r.add(kRectangle, {50, 100, 0, 0});                                 // still red
                                     // Slot 0 now means the blue brush. Had the new brush been
                                     // appended as slot 2 instead of filling the gap, this would
                                     // not select it.
                                     r.add(kSelect, {0});
                                     r.add(kRectangle, {100, 100, 50, 0}); // blue
                                 },
                                 {{50, 25, Qt::red}, {50, 75, Qt::blue}}},
                      RecordCase{"WidePenOutlinesInItsColour",
                                 [](Records& r) {
                                     r.add(kCreatePen, {0, 20, 0}, Records::color(Qt::magenta));
                                     r.add(kSelect, {0});
                                     // Moves to x 0, y 50 and draws to x 100. The pen is 20 units
                                     // wide and centred on the line, covering y 40 to 60: the
                                     // probes at 45 and 55 lie inside, the one at 30 outside.
                                     r.add(0x0214, {50, 0}).add(0x0213, {50, 100});
                                 },
                                 {{50, 45, Qt::magenta}, {50, 55, Qt::magenta}, {50, 30, Qt::white}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Metafile, TextStandsWhereItsAlignmentPutsIt)
{
    // "HH" centred on x 50 with its top at y 20, then right-aligned on x 90 with its base line at y 90.
    Records records;
    // The first word is -20: a negative height gives the em height of the characters rather than
    // that of the line. The fifth word, 9001, is a weight of 400.
    QByteArray font = QByteArray::fromHex("ecff"
                                          "0000"
                                          "0000"
                                          "0000"
                                          "9001"
                                          "00000000"
                                          "00000000");
    // The face name is padded with zeros to its fixed 32 bytes.
    font += QByteArray("Liberation Sans").leftJustified(32, '\0');
    records.add(0x02FB, {}, font).add(kSelect, {0});
    records.add(0x012E, {0x0006});
    // In this record the position comes after the characters, y first: 1400 is 20 and 3200 is 50.
    records.add(0x0521, {2}, QByteArray("HH") + QByteArray::fromHex("14003200"));
    records.add(0x012E, {0x0018 | 0x0002});
    // This record puts the position first, y before x, then the length and the options, and the
    // characters last.
    records.add(0x0A32, {90, 90, 2, 0}, QByteArray("HH"));
    const Metafile metafile = Metafile::fromData(records.placeable(QRect(0, 0, 100, 100), 100));
    const QImage image = metafile.toImage(QSize(100, 100));

    const QRect top = inkBounds(image, QRect(0, 0, 100, 50));
    ASSERT_FALSE(top.isEmpty());
    EXPECT_NEAR(top.center().x(), 50, 2);
    // The reference point is the top of the line, and capitals begin slightly below it, so the ink
    // may start up to 5 pixels lower but never above.
    EXPECT_GE(top.top(), 20);
    EXPECT_LE(top.top(), 25);
    const QRect bottom = inkBounds(image, QRect(0, 50, 100, 50));
    ASSERT_FALSE(bottom.isEmpty());
    // The edge at x 90 lies to the right of pixel 89, the last one the text may cover. The letters
    // have no descenders, so their lowest ink is likewise in the row just above the base line at
    // 90.
    EXPECT_NEAR(bottom.right(), 89, 2);
    EXPECT_NEAR(bottom.bottom(), 89, 1);
}

struct HostileCase
{
    const char* name;
    // A function instead of the bytes themselves, so that large inputs are built and fixtures read
    // only when their test runs, not when the suite is registered.
    std::function<QByteArray()> data;
};

class MetafileHostile : public ::testing::TestWithParam<HostileCase>
{
};

// Damaged and hostile files play without a crash, within their frame; the work budget below keeps them short.
TEST_P(MetafileHostile, PlaysWithinItsLimits)
{
    const Metafile metafile = Metafile::fromData(GetParam().data());
    // Whatever records were refused or cut off, a picture of the requested size has to come back.
    const QImage image = metafile.toImage(QSize(200, 200));
    EXPECT_EQ(image.size(), QSize(200, 200));
}

// Long corner-to-corner polylines, then a blue fill of the whole picture: the fill comes after a few of them, but
// not after more than one picture may spend.
TEST(Metafile, PlayingStopsOnceThePicturesWorkBudgetIsSpent)
{
    // Two polylines are 16,000 points and leave enough budget for the fill; 2000 are 16 million
    // and use it up before the fill is reached.
    for (const auto& [polylines, filled] : {std::pair{2, true}, std::pair{2000, false}}) {
        Records records;
        records.add(kCreatePen, {1, 0, 0}, Records::color(Qt::red)).add(kSelect, {0});
        QByteArray points;
        // 1027 is 10000, so the points alternate between the lower right and the upper left
        // corner, and each segment crosses the whole picture.
        for (int i = 0; i < 8000; ++i)
            points += QByteArray::fromHex(i % 2 ? "00000000" : "10271027");
        for (int i = 0; i < polylines; ++i)
            records.add(0x0325, {8000}, points);
        // The pen took slot 0, so the brush is in slot 1. The rectangle comes last and covers the
        // whole frame: whether it appears tells whether playing got this far.
        solid(records, Qt::blue, 1).add(kRectangle, {10000, 10000, 0, 0});
        const QImage image =
            Metafile::fromData(records.placeable(QRect(0, 0, 10000, 10000), 1440)).toImage(QSize(200, 200));
        // This pixel lies well away from the diagonal that the polylines follow, so it is blue
        // only if the fill was played.
        EXPECT_EQ(near(image.pixel(150, 40), Qt::blue), filled) << polylines << " polylines";
    }
}

// The first two cases damage the record size itself. With a size of 0, a reader that steps by it
// would stay at the same record forever; with 0x7fffffff words, the size in bytes no longer fits a
// signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Records,
    MetafileHostile,
    ::testing::Values(
        HostileCase{
            "RecordSizeZero",
            [] { return Records().raw(QByteArray::fromHex("000000001b04")).placeable(QRect(0, 0, 10, 10), 96); }},
        HostileCase{
            "RecordSizeBeyondTheFile",
            [] { return Records().raw(QByteArray::fromHex("ffffff7f1b04")).placeable(QRect(0, 0, 10, 10), 96); }},
        HostileCase{"ObjectsThatDoNotExist",
                    [] {
                        Records r;
                        // No object was created, so selecting, deleting, filling a region and
                        // clipping to one all name empty slots.
                        r.add(kSelect, {40000}).add(0x01F0, {65535}).add(0x0228, {7, 9}).add(0x012C, {123});
                        return r.placeable(QRect(0, 0, 10, 10), 96);
                    }},
        HostileCase{"FullObjectTable",
                    [] {
                        Records r;
                        // More pens than a 16-bit slot number can address, which ends at 65535.
                        // Freeing slot 3 afterwards and creating one more pen checks that a full
                        // table can still take an object.
                        for (int i = 0; i < 70000; ++i)
                            r.add(kCreatePen, {0, 1, 0}, Records::color(Qt::red));
                        r.add(0x01F0, {3}).add(kCreatePen, {0, 1, 0}, Records::color(Qt::red)).add(kSelect, {3});
                        return r.placeable(QRect(0, 0, 10, 10), 96);
                    }},
        HostileCase{"RestoringMoreStatesThanSaved",
                    [] {
                        Records r;
                        for (int i = 0; i < 1000; ++i)
                            r.add(0x001E, {});
                        // A negative number counts back from the latest state and a positive one
                        // names a saved level. Both go far beyond the 1000 states saved, and the
                        // last restore follows when it is open what is left to bring back.
                        r.add(0x0127, {-30000}).add(0x0127, {30000}).add(0x0127, {-1});
                        return r.placeable(QRect(0, 0, 10, 10), 96);
                    }},
        HostileCase{
            "CountsBeyondTheRecord",
            [] {
                Records r;
                // Each record claims more than it holds: 32767 points with one present, 65535
                // polygons with a single point count, and 30000 characters with none.
                r.add(0x0324, {32767, 1, 1}).add(0x0538, {65535, 500, 1, 2}).add(0x0A32, {1, 1, 30000, 6, 0, 0});
                // A text length below zero, then a region that announces 30000 scans, the first of
                // them with 60000 values, and ends there.
                r.add(0x0521, {-5}).add(0x06FF, {0, 6, 0, 0, 0, 30000, 0, 0, 0, 10, 10, 60000});
                return r.placeable(QRect(0, 0, 10, 10), 96);
            }},
        HostileCase{"GiantBitmapHeader",
                    [] {
                        // 65535 by 65535 pixels at 32 bits would take about 17 GB, a size that
                        // also overflows 32-bit arithmetic. The 20 zero bytes added below only
                        // complete the header, so there are no pixels at all.
                        QByteArray dib = QByteArray::fromHex("28000000"
                                                             "ffff0000"
                                                             "ffff0000"
                                                             "0100"
                                                             "2000"
                                                             "00000000");
                        return Records()
                            .add(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 10, 10, 0, 0}, dib + QByteArray(20, '\0'))
                            .placeable(QRect(0, 0, 10, 10), 96);
                    }},
        HostileCase{"GiantFontsPensAndMappings",
                    [] {
                        Records r;
                        // A height of -32767 and a width of 32767, with weight 1000 and italic,
                        // underline and strike-out set.
                        QByteArray font = QByteArray::fromHex("0180"
                                                              "ff7f"
                                                              "1000"
                                                              "0000"
                                                              "e803"
                                                              "01010100"
                                                              "00000000");
                        r.add(0x02FB, {}, font + QByteArray("Arial").leftJustified(32, '\0')).add(kSelect, {0});
                        r.add(kCreatePen, {1, 32767, 0}, Records::color(Qt::red)).add(kSelect, {1});
                        // A window of one unit is stretched over a frame 65535 units wide, so the
                        // already huge font and pen are enlarged by that factor again.
                        r.add(0x020C, {1, 1}).add(0x020B, {-32768, -32768});
                        r.add(0x0521, {10}, QByteArray("0123456789") + QByteArray::fromHex("00000000"));
                        // Each polyline joins three corners of the 16-bit range, far outside the
                        // window, and repeating it 2000 times adds up the cost of wide, stretched
                        // lines.
                        for (int i = 0; i < 2000; ++i)
                            r.add(0x0325, {3, -32768, -32768, 32767, 32767, -32768, 32767});
                        return r.placeable(QRect(-32768, -32768, 65535, 65535), 1);
                    }},
        // A text of negative length made the frame of a plain metafile be sought before the file's start.
        HostileCase{"PlainTextOfNegativeLength",
                    [] {
                        // Only a metafile without a frame of its own has its records searched for
                        // one, so this needs plain() to reach the text length on that path.
                        return Records().add(0x0521, {-100, 1, 2}).plain();
                    }},
        // A frame 14 units wide and 8448 high stretches its texts 800 times: the font engine failed on them.
        HostileCase{"TextDrawnOutBeyondReading", [] { return readFixture(QStringLiteral("stretched-text.wmf")); }}),
    [](const auto& info) { return std::string(info.param.name); });
