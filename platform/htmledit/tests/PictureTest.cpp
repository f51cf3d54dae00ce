#include "SurfaceFixture.h"

#include "platform/htmledit/PictureConverter.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

using namespace surfacetest;
using platform::htmledit::PictureConverter;

namespace {

QByteArray png(Qt::GlobalColor color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Stands in for the metafile player of the drawing layer, which is not part of this build yet.
class BlueConverter : public PictureConverter
{
public:
    QByteArray toPng(const QByteArray& picture, const QString& format) override
    {
        seen.append(format + u':' + QString::fromLatin1(picture));
        return png(Qt::blue);
    }
    QStringList seen;
};

class PictureTest : public SurfaceTest
{
public:
    void TearDown() override { PictureConverter::install(nullptr); }

    /** The colour in the middle of the first picture of the text, once it had time to load. */
    QColor shown(const QString& source)
    {
        load("<IMG src=\"" + source + "\" width=40 height=40>");
        settle(400);
        return surface().grab().toImage().pixelColor(28, 28);
    }
};

TEST_F(PictureTest, PicturesOfThePictureFolderShow)
{
    write(folder() + "/red.png", png(Qt::red));
    EXPECT_EQ(shown(QUrl::fromLocalFile(folder() + "/red.png").toString()), QColor(Qt::red));
    EXPECT_EQ(shown("red.png"), QColor(Qt::red));
}

TEST_F(PictureTest, PicturesElsewhereDoNotShow)
{
    QTemporaryDir elsewhere;
    write(elsewhere.path() + "/red.png", png(Qt::red));
    EXPECT_NE(shown(QUrl::fromLocalFile(elsewhere.path() + "/red.png").toString()), QColor(Qt::red));
    // Nor through a way out of the folder.
    EXPECT_NE(shown("../" + QFileInfo(elsewhere.path()).fileName() + "/red.png"), QColor(Qt::red));
}

TEST_F(PictureTest, MetafilesShowThroughTheInstalledConverter)
{
    BlueConverter converter;
    PictureConverter::install(&converter);
    write(folder() + "/chart.wmf", "metafile bytes");
    EXPECT_EQ(shown("chart.wmf"), QColor(Qt::blue));
    EXPECT_EQ(converter.seen, QStringList({"wmf:metafile bytes"}));
    // The text keeps the metafile as its picture.
    EXPECT_EQ(stored(), "<IMG src=\"chart.wmf\" width=\"40\" height=\"40\">");
}

// A range and an element brought into view: the picture at the end of a long text comes to the top.
TEST_F(PictureTest, ScrollingIntoViewBringsThePictureUp)
{
    write(folder() + "/red.png", png(Qt::red));
    QString html;
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<P>Paragraph %1 of a long topic.</P>").arg(i);
    load(html + "<P id=last><IMG src=\"red.png\" width=40 height=40></P>" + html);
    settle(300);
    const auto red = [this](int y) { return surface().grab().toImage().pixelColor(28, y) == QColor(Qt::red); };
    EXPECT_FALSE(red(20));
    auto range = doc->bodyRange();
    range->moveToElementText(*doc->elementById("last"));
    range->scrollIntoView(true);
    settle(200);
    EXPECT_TRUE(red(20));
    doc->elementsByTagName("P")[0]->scrollIntoView(true);
    settle(200);
    EXPECT_FALSE(red(20));
    doc->elementById("last")->scrollIntoView(true);
    settle(200);
    EXPECT_TRUE(red(20));
}

TEST_F(PictureTest, MetafilesShowAsMissingWithoutAConverter)
{
    write(folder() + "/plain.wmf", "metafile bytes");
    const QColor colour = shown("plain.wmf");
    EXPECT_NE(colour, QColor(Qt::blue));
    EXPECT_NE(colour, QColor(Qt::red));
}

} // namespace
