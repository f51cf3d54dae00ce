/*
 * Checks FileIcon on a fixture with four images, on icons built in memory and on damaged copies of
 * the fixture. Saved files are compared byte for byte, loaded again or listed with the external
 * icotool program, which must be installed. The expected offsets follow the ICO layout: a header
 * of 6 bytes, 16 bytes for each directory entry, then the image data. FileIcon numbers images from
 * 1, while setEntry32 counts directory entries from 0.
 */
#include "WXN8_App/Library/FileIcon.h"

#include "platform/com/ComError.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtGui/QImage>

#include <functional>

using WXN8_App::FileIcon;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE needs a function that returns void, and a failure leaves this helper but not the
    // test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString icotoolList(const QString& path)
{
    QProcess tool;
    // The list has one line for each image, with "--icon", its size and its bit depth; the tests
    // count or search for these texts.
    tool.start("icotool", {"-l", path});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Callers pass only the class's own offset, such as 1050; objectNumber turns it into the number
// the error carries.
template <class F> void expectIconError(F call, qint32 offset, const QString& description)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ComError::objectNumber(offset));
        EXPECT_EQ(e.description(), description);
        EXPECT_TRUE(e.source().endsWith(".FileIcon"));
    }
}

class FileIconTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString source() const { return testsupport::fixture("sizes.ico"); }
    QTemporaryDir m_dir;
};

TEST_F(FileIconTest, LoadAndSaveUnchangedIsByteIdentical)
{
    FileIcon icon;
    ASSERT_TRUE(icon.LoadIcon(source()));
    EXPECT_EQ(icon.ImageCount(), 4);
    ASSERT_TRUE(icon.SaveIcon(path("copy.ico")));
    // Saving under a new name also makes it the icon's file name.
    EXPECT_EQ(icon.Filename(), path("copy.ico"));
    EXPECT_EQ(readAll(path("copy.ico")), readAll(source()));
    EXPECT_EQ(icotoolList(path("copy.ico")), icotoolList(source()));
}

TEST_F(FileIconTest, RemovingAnImageKeepsOffsetsRight)
{
    FileIcon icon;
    ASSERT_TRUE(icon.LoadIcon(source()));
    // These values are read before the removal, because the old image 3 is image 2 afterwards.
    const quint32 removedSize = icon.ImageSize(2);
    const quint32 thirdOffset = icon.Entry(3).imageOffset;
    const quint32 firstOffset = icon.Entry(1).imageOffset;
    const QByteArray third = icon.ImageBytes(3);
    icon.RemoveImage(2);
    ASSERT_EQ(icon.ImageCount(), 3);
    // The directory loses one entry of 16 bytes, so the first image moves up by 16. The image
    // behind the removed one moves up by the removed data as well.
    EXPECT_EQ(icon.Entry(1).imageOffset, firstOffset - 16);
    EXPECT_EQ(icon.Entry(2).imageOffset, thirdOffset - removedSize - 16);
    ASSERT_TRUE(icon.SaveIcon(path("three.ico")));

    FileIcon reloaded;
    ASSERT_TRUE(reloaded.LoadIcon(path("three.ico")));
    EXPECT_EQ(reloaded.ImageBytes(2), third);
    EXPECT_EQ(reloaded.Entry(2).imageOffset, icon.Entry(2).imageOffset);
    EXPECT_EQ(icotoolList(path("three.ico")).count("--icon"), 3);
}

TEST_F(FileIconTest, RemovingTheOnlyImageLeavesNothingToSave)
{
    FileIcon icon;
    ASSERT_TRUE(icon.LoadIcon(source()));
    for (int i = 0; i < 3; ++i)
        icon.RemoveImage(1);
    // One image is left after three removals. It goes although 7 is not its number.
    icon.RemoveImage(7);
    EXPECT_EQ(icon.ImageCount(), 0);
    expectIconError([&] { icon.SaveIcon(path("none.ico")); }, 1052, "Icon contains no images.");
    FileIcon unnamed;
    // This icon has no images either, so the missing file name is reported first.
    expectIconError([&] { unnamed.SaveIcon(); }, 1051, "No filename specified.");
}

TEST_F(FileIconTest, AddedImagesFollowOneAnother)
{
    FileIcon icon;
    icon.AddImage(32, 32, 16);
    // The data starts after the 6-byte header and one entry of 16 bytes.
    EXPECT_EQ(icon.Entry(1).imageOffset, 22u);
    // A header of 40 bytes, 16 colours of 4 bytes (64), 32 rows of 16 bytes for the pixels (512)
    // and 32 rows of 4 bytes for the mask (128) make 744.
    EXPECT_EQ(icon.ImageSize(1), 744u);
    expectIconError([&] { icon.AddImage(32, 32, 16); }, 1049, "Icon already exists.");

    icon.AddImage(16, 16, 2);
    // The second directory entry pushes the first image from 22 to 38, and the new image follows
    // its 744 bytes.
    EXPECT_EQ(icon.Entry(1).imageOffset, 38u);
    EXPECT_EQ(icon.Entry(2).imageOffset, 38u + 744u);
    // A row of 16 one-bit pixels needs 2 bytes but is padded to 4, in the colour part and in the
    // mask.
    EXPECT_EQ(icon.ImageSize(2), quint32(40 + 8 + 16 * 4 + 16 * 4));
    ASSERT_TRUE(icon.SaveIcon(path("added.ico")));
    const QString listed = icotoolList(path("added.ico"));
    // AddImage takes a number of colours, not a depth: 16 colours are 4 bits, 2 colours are 1 bit.
    EXPECT_TRUE(listed.contains("--width=32 --height=32 --bit-depth=4")) << listed.toStdString();
    EXPECT_TRUE(listed.contains("--width=16 --height=16 --bit-depth=1")) << listed.toStdString();

    // A new image is black and fully opaque.
    const QImage added = icon.ComposedImage(2);
    EXPECT_EQ(added.pixel(3, 3), qRgba(0, 0, 0, 255));
}

TEST_F(FileIconTest, TrueColourCountFindsTheTwentyFourBitDuplicate)
{
    FileIcon icon;
    // A colour count of 0 is reported as 16777216, which is 2 to the power of 24. Asking for that
    // number is then refused as a duplicate, while a second 0 is accepted.
    icon.AddImage(16, 16, 0);
    EXPECT_EQ(icon.ImageColourCount(1), 16777216u);
    expectIconError([&] { icon.AddImage(16, 16, 16777216); }, 1049, "Icon already exists.");
    icon.AddImage(16, 16, 0);
    EXPECT_EQ(icon.ImageCount(), 2);
}

TEST_F(FileIconTest, MissingOrTextFileIsNoIconWithoutError)
{
    writeAll(path("text.ico"), "just some text, not an icon");
    for (const QString& file : {path("missing.ico"), path("text.ico")}) {
        FileIcon icon;
        EXPECT_FALSE(icon.LoadIcon(file));
        EXPECT_EQ(icon.ImageCount(), 0);
    }
}

// One kind of damage, done in place to the fixture's bytes, and the end of the message LoadIcon
// must raise for it.
struct CraftedCase
{
    const char* name;
    std::function<void(QByteArray&)> damage;
    const char* detail;
};

void PrintTo(const CraftedCase& c, std::ostream* os)
{
    *os << c.name;
}

// In an entry, byte 8 starts the data size and byte 12 the data offset. Entry 1 with field 12 is
// written at 6 + 16 + 12 = 34.
void setEntry32(QByteArray& bytes, int entry, int field, quint32 value)
{
    qToLittleEndian(value, bytes.data() + 6 + 16 * entry + field);
}

// An offset of 0xFFFFFFF0 plus a size of 16 is 0 in 32 bits, so a range check on a wrapped sum
// would let it pass. The short directory ends after 43 bytes, inside the third entry, while the
// header still announces four.
const CraftedCase kCrafted[] = {
    {"OffsetPastTheEnd",
     [](QByteArray& b) { setEntry32(b, 1, 12, quint32(b.size())); },
     "Icon Images Array is Corrupt."},
    {"OffsetWrapsAround", [](QByteArray& b) { setEntry32(b, 0, 12, 0xFFFFFFF0u); }, "Icon Images Array is Corrupt."},
    {"ImageOver4MiB", [](QByteArray& b) { setEntry32(b, 2, 8, 5u * 1024 * 1024); }, "Icon Images Array is Corrupt."},
    {"TooManyImages",
     [](QByteArray& b) { qToLittleEndian<quint16>(300, b.data() + 4); },
     "Icon Directory Array is Corrupt."},
    {"DirectoryCutShort", [](QByteArray& b) { b.truncate(6 + 16 * 2 + 5); }, "Icon Directory Array is Corrupt."},
};

class FileIconCrafted : public FileIconTest, public ::testing::WithParamInterface<CraftedCase>
{
};

TEST_P(FileIconCrafted, IsRefusedWithoutReadingOutsideTheFile)
{
    QByteArray bytes = readAll(source());
    GetParam().damage(bytes);
    writeAll(path("crafted.ico"), bytes);
    FileIcon icon;
    expectIconError(
        [&] { icon.LoadIcon(path("crafted.ico")); }, 1050, QString("Failed to load icon: ") + GetParam().detail);
    // A refused file must leave no half-loaded images behind.
    EXPECT_EQ(icon.ImageCount(), 0);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(FileIcon, FileIconCrafted, ::testing::ValuesIn(kCrafted), testsupport::CaseName{});

TEST_F(FileIconTest, SavingLaysImagesOutAfterTheDirectory)
{
    // A gap between the directory and the first image disappears on saving.
    QByteArray bytes = readAll(source());
    const int count = 4;
    bytes.insert(6 + 16 * count, QByteArray(10, '\x55'));
    // Each offset grows by the 10 inserted bytes; otherwise the images would be read 10 bytes too
    // early.
    for (int i = 0; i < count; ++i)
        setEntry32(bytes, i, 12, qFromLittleEndian<quint32>(bytes.constData() + 6 + 16 * i + 12) + 10);
    writeAll(path("gap.ico"), bytes);
    FileIcon icon;
    ASSERT_TRUE(icon.LoadIcon(path("gap.ico")));
    ASSERT_TRUE(icon.SaveIcon(path("tight.ico")));
    EXPECT_EQ(readAll(path("tight.ico")), readAll(source()));
}

TEST_F(FileIconTest, RendersColourMaskAndTransparency)
{
    FileIcon icon;
    ASSERT_TRUE(icon.LoadIcon(source()));
    for (int image = 1; image <= icon.ImageCount(); ++image) {
        SCOPED_TRACE(image);
        const QImage colour = icon.RenderImage(image, 0);
        const QImage mask = icon.RenderImage(image, 1);
        const QImage composed = icon.ComposedImage(image);
        ASSERT_EQ(colour.width(), icon.ImageWidth(image));
        // The colour is rebuilt without its alpha, so only red, green and blue are compared.
        EXPECT_EQ(qRgb(qRed(colour.pixel(1, 0)), qGreen(colour.pixel(1, 0)), qBlue(colour.pixel(1, 0))),
                  qRgb(255, 0, 0));
        EXPECT_EQ(qBlue(colour.pixel(5, 5)), 255);
        // White in the mask means transparent and black means opaque, so (0, 0) has alpha 0 in the
        // composed image and (1, 0) has 255.
        EXPECT_EQ(mask.pixel(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(mask.pixel(1, 0), 0xFF000000u);
        EXPECT_EQ(qAlpha(composed.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(composed.pixel(1, 0)), 255);
    }
}

} // namespace
