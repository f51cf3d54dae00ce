/*
 * Checks how pictures become RTF pict groups, first through GetImageRTF alone and then inside a
 * whole RTF document printed from HTML. A group is split into its control words and its decoded
 * bytes, and the bytes are compared with the source picture. PNG and JPEG files go in byte for
 * byte, GIF and BMP pictures are turned into PNG, and a metafile loses its placeable header.
 */
#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/PictureRtf.h"
#include "WXN8_Publish/engine/VSPrintExport.h"
#include "WXN8_Publish/windows/ctlVSPrintExport.h"

#include "platform/wmf/Metafile.h"
#include "platform/wmf/WmfPaintDevice.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace WXN8_Publish;

namespace {

const QString kPictures = QStringLiteral(WXN8_FIXTURES_DIR "/topics/");

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray pictureRtfReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** The group's control words up to the data, and the data decoded from its hexadecimal text. */
struct Group
{
    QString words;
    QByteArray data;
};

// Expects the control words to end at the first CRLF. They keep their opening brace. From the
// rest, the closing brace is cut and the line breaks are removed, so that the hex text 0a1b, for
// example, becomes two bytes.
Group split(const QString& rtf)
{
    const qsizetype end = rtf.indexOf(u"\r\n"_s);
    QString hex = rtf.mid(end + 2);
    hex.chop(1); // the closing brace
    hex.remove(u"\r\n"_s);
    return {rtf.left(end), QByteArray::fromHex(hex.toLatin1())};
}

/** A metafile of a blue box two inches wide and one high. */
QString writeMetafile(const QString& folder)
{
    const QString path = folder + u"/box.wmf"_s;
    platform::wmf::WmfPaintDevice device(QSize(2880, 1440));
    {
        // The inner block ends the painter before the save, because a paint device is complete
        // only once painting on it has ended.
        QPainter painter(&device);
        painter.fillRect(QRect(0, 0, 2880, 1440), Qt::blue);
    }
    device.save(path);
    return path;
}

struct RtfCase
{
    const char* name;
    QString file;
    // Includes the opening brace, because split leaves it on the words.
    QString words;
    /** The data is the file's own bytes (else a PNG of the same picture). */
    bool ownBytes;
};

// GoogleTest finds this overload through the parameter's type and uses it in messages; without it
// the struct would be shown as raw bytes. It must stay in the same namespace as RtfCase.
void PrintTo(const RtfCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictureGroup : public ::testing::TestWithParam<RtfCase>
{
};

TEST_P(PictureGroup, FromThePicturesBytes)
{
    const QString path = kPictures + GetParam().file;
    const QString rtf = GetImageRTF(path);
    ASSERT_TRUE(rtf.startsWith(u"{\\pict"_s));
    // Skips the group's own opening brace, so a brace found here belongs to a nested group.
    EXPECT_FALSE(rtf.mid(1).contains(u'{')) << "no nested group";
    EXPECT_TRUE(rtf.endsWith(u'}'));
    const Group group = split(rtf);
    EXPECT_EQ(group.words, GetParam().words);
    if (GetParam().ownBytes) {
        EXPECT_EQ(group.data, pictureRtfReadAll(path));
    } else {
        QImage png;
        ASSERT_TRUE(png.loadFromData(group.data, "PNG"));
        // Both sides are brought to one pixel format first, because the source and the PNG may
        // load in different ones and only the picture itself is to be compared.
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), QImage(path).convertToFormat(QImage::Format_RGB32));
    }
}

// Sizes at the screen's resolution: 15 twips to the pixel.
INSTANTIATE_TEST_SUITE_P(
    PictureRtf,
    PictureGroup,
    ::testing::Values(
        RtfCase{"Png", u"chart.png"_s, u"{\\pict\\pngblip\\picw120\\pich60\\picwgoal1800\\pichgoal900"_s, true},
        RtfCase{"Jpeg", u"photo.jpg"_s, u"{\\pict\\jpegblip\\picw80\\pich60\\picwgoal1200\\pichgoal900"_s, true},
        RtfCase{"Gif", u"logo.gif"_s, u"{\\pict\\pngblip\\picw40\\pich40\\picwgoal600\\pichgoal600"_s, false},
        RtfCase{"Bitmap", u"badge.bmp"_s, u"{\\pict\\pngblip\\picw30\\pich30\\picwgoal450\\pichgoal450"_s, false}),
    [](const ::testing::TestParamInfo<RtfCase>& info) { return std::string(info.param.name); });

TEST(PictureRtf, MetafileGoesInWithoutItsPlaceableHeader)
{
    QTemporaryDir dir;
    const QString path = writeMetafile(dir.path());
    const platform::wmf::Metafile metafile = platform::wmf::Metafile::fromFile(path);
    ASSERT_TRUE(metafile.isValid());
    const Group group = split(GetImageRTF(path));
    // The goal size is in twips, two inches by one, while picw and pich carry the size in
    // hundredths of a millimetre as the metafile reports it.
    EXPECT_EQ(
        group.words,
        u"{\\pict\\wmetafile8\\picw%1\\pich%2\\picwgoal2880\\pichgoal1440"_s.arg(metafile.sizeInHimetric().width())
            .arg(metafile.sizeInHimetric().height()));
    EXPECT_EQ(group.data, metafile.plainData());
}

TEST(PictureRtf, WhatIsNotAPictureGivesNothing)
{
    QTemporaryDir dir;
    // The name ends in .png, so only the content can show that this is no picture.
    QFile text(dir.filePath(u"notes.png"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Writes the text out to disk before GetImageRTF reads the file.
    text.close();
    EXPECT_EQ(GetImageRTF(text.fileName()), QString());
    EXPECT_EQ(GetImageRTF(dir.filePath(u"missing.png"_s)), QString());
}

TEST(PictureRtf, HostAnswersGetImageRtf)
{
    WXN8_Publish::ctlVSPrintExport host;
    const QString chart = kPictures + u"chart.png"_s;
    // The host must answer with the same text as the direct call; a command it does not know gives
    // an invalid variant.
    EXPECT_EQ(host.Execute(u"GetImageRtf"_s, chart).toString(), GetImageRTF(chart));
    EXPECT_FALSE(host.Execute(u"other"_s, chart).isValid());
}

TEST(PictureRtf, TopicPicturesGoIntoTheRtfFileAsGroups)
{
    QTemporaryDir dir;
    for (const QString& name : {u"chart.png"_s, u"photo.jpg"_s, u"logo.gif"_s})
        ASSERT_TRUE(QFile::copy(kPictures + name, dir.filePath(name)));
    writeMetafile(dir.path());
    const QString rtf = dir.filePath(u"topic.rtf"_s);
    VSPrintExport engine;
    engine.setTempPath(dir.path());
    publishtest::startKept(engine, rtf, docRTF);
    // The src names carry no folder; the pictures lie in the folder that is both the engine's temp
    // path and the place of the RTF file. The chart floats at the left, so a wrap is opened while
    // the other pictures follow.
    engine.PrintHTML(u"<P>Before</P><IMG id=a src=\"chart.png\" align=left><IMG src=\"photo.jpg\">"
                     "<IMG id=b src=\"box.wmf\"><IMG src=\"logo.gif\" width=10><P>After</P>"_s);
    // Read before EndDoc: the wrap must be over when PrintHTML returns, not just when the document
    // ends.
    EXPECT_EQ(engine.state().ImageWrapMargin, 60);
    EXPECT_EQ(engine.state().ImageBottom, 0);
    EXPECT_FALSE(engine.state().WrapBlocks);
    // Finishes the document, so the RTF file is read back only after this.
    engine.EndDoc();
    const QString text = QString::fromUtf8(pictureRtfReadAll(rtf));
    // The GIF's group still says picw40 although its tag asks for a width of 10, since picw holds
    // the stored picture's own pixels.
    for (const QString& kind : {u"pngblip\\picw120"_s, u"jpegblip"_s, u"wmetafile8"_s, u"pngblip\\picw40"_s})
        EXPECT_TRUE(text.contains(u"{\\pict\\"_s + kind)) << kind.toStdString();
    EXPECT_FALSE(text.contains(u"\\li-"_s)) << "the floating picture's paragraphs keep the text margin";
    EXPECT_LT(text.indexOf(u"Before"_s), text.indexOf(u"{\\pict"_s));
    EXPECT_GT(text.indexOf(u"After"_s), text.lastIndexOf(u"{\\pict"_s));
    publishtest::keepSample(rtf, u"pictures.rtf"_s);
}

} // namespace
