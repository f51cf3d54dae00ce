/*
 * Checks the free helper functions of the edit control and a few static conversions of EditText,
 * with no widget created. Tag stripping and window placement run from case tables, while the other
 * tests call a helper directly on literal input or on files in a temporary folder. Several of them
 * fix what happens on bad input: some helpers throw, others return false or an empty text, and
 * callers depend on the difference.
 */
#include "WXN8_EditText/Helpers.h"
#include "WXN8_EditText/EditText.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_EditText;

namespace {

struct StripCase
{
    const char* name;
    QString html;
    QString text;
};

class StripHTMLTagsTest : public ::testing::TestWithParam<StripCase>
{
};

TEST_P(StripHTMLTagsTest, TurnsParagraphsIntoLineBreaks)
{
    EXPECT_EQ(StripHTMLTags(GetParam().html), GetParam().text);
}

// The opening tag gives the line break and the closing tag gives nothing, so even the first
// paragraph starts with one. Entities stay as they are, and a bracket that is never closed
// swallows the rest of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    StripHTMLTagsTest,
    ::testing::Values(StripCase{"Paragraphs", QStringLiteral("<P>one</P><p>two</p>"), QStringLiteral("\r\none\r\ntwo")},
                      StripCase{"DivAndPre", QStringLiteral("<div>a</div><PRE>b</PRE>"), QStringLiteral("\r\na\r\nb")},
                      StripCase{"OtherTagsGo", QStringLiteral("<B>bold</B> &nbsp;x"), QStringLiteral("bold &nbsp;x")},
                      StripCase{"UnclosedTagDropsRest", QStringLiteral("keep<B lost"), QStringLiteral("keep")}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClearCase
{
    const char* name;
    QRect frame; // on a screen of 1000 x 800
    QRect avoid;
    QPoint expected;
};

// A moved frame keeps 8 pixels from the line. Below a line at 300 with height 20 that is 300 + 20
// + 8 = 328. Below a line at 500 it would be 528 + 300 = 828, past 800, so the frame goes above:
// 500 - 8 - 300 = 192. A frame 500 high fits on neither side of the line at 380; there is more
// room below (400 against 380), so it sits on the bottom edge at 800 - 500 = 300.
const ClearCase kClearCases[] = {
    {"CoversNothingAndStays", QRect(300, 250, 400, 300), QRect(0, 40, 1000, 20), QPoint(300, 250)},
    {"CoversTheLineAndGoesBelowIt", QRect(300, 250, 400, 300), QRect(0, 300, 1000, 20), QPoint(300, 328)},
    {"NoRoomBelowGoesAbove", QRect(300, 250, 400, 300), QRect(0, 500, 1000, 20), QPoint(300, 192)},
    {"NoRoomEitherSideTakesTheRoomierEdge", QRect(300, 150, 400, 500), QRect(0, 380, 1000, 20), QPoint(300, 300)},
    {"OffTheScreenComesBack", QRect(900, -50, 400, 300), QRect(0, 700, 1000, 20), QPoint(600, 0)},
};

class PlacedClearOfTest : public ::testing::TestWithParam<ClearCase>
{
};

TEST_P(PlacedClearOfTest, LeavesTheLineInViewWithinTheScreen)
{
    EXPECT_EQ(PlacedClearOf(GetParam().frame, GetParam().avoid, QRect(0, 0, 1000, 800)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacedClearOfTest, ::testing::ValuesIn(kClearCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(HelpersTest, StripOuterTagTakesOnlyAnExactFontWrapper)
{
    // Attributes in the opening tag are accepted, but the tag name must match in case. Text
    // without that wrapper comes back unchanged.
    EXPECT_EQ(StripOuterTag(QStringLiteral("FONT"), QStringLiteral("<FONT face=\"Arial\">x</FONT>")), u"x");
    EXPECT_EQ(StripOuterTag(QStringLiteral("FONT"), QStringLiteral("<B>x</B>")), u"<B>x</B>");
    EXPECT_EQ(StripOuterTag(QStringLiteral("FONT"), QStringLiteral("<font>x</font>")), u"<font>x</font>");
}

TEST(HelpersTest, NewItemIdIsThirtyTwoUpperCaseHexDigits)
{
    const QString first = NewItemID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, NewItemID());
}

TEST(HelpersTest, FilesRoundTripAsBytesAndMissingFilesFailQuietly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The eight bytes include the literal's own terminating zero.
    const QByteArray bytes("\x00\x01\xff pic", 8);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    EXPECT_EQ(ReadFileBytes(path), bytes);
    // Only a byte array is written; text is refused with false rather than encoded.
    EXPECT_FALSE(WriteFileBytes(path, QStringLiteral("not bytes")));
    // The two readers differ on a missing file: the byte reader throws, the text reader returns an
    // empty string.
    EXPECT_ANY_THROW(ReadFileBytes(dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(ReadTextFile(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(HelpersTest, PictureNamesAreIdsAndShortExtensionsOnly)
{
    // The digits come in both cases on purpose: unlike the ids NewItemID makes, an accepted name
    // may use lower case.
    const QString id = QStringLiteral("0123456789ABCDEF0123456789abcdef");
    EXPECT_TRUE(IsPictureFileName(id, QStringLiteral("png")));
    EXPECT_FALSE(IsPictureFileName(id, QStringLiteral("")));
    EXPECT_FALSE(IsPictureFileName(id, QStringLiteral("toolong")));
    EXPECT_FALSE(IsPictureFileName(id, QStringLiteral("p/../x")));
    EXPECT_FALSE(IsPictureFileName(QStringLiteral("../../etc/passwd"), QStringLiteral("png")));
}

TEST(HelpersTest, InsideFolderRefusesPathsThatClimbOut)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_TRUE(IsInsideFolder(folder + QStringLiteral("a.png"), folder));
    // This path still begins with the folder's own text, so comparing prefixes is not enough; the
    // ".." has to be resolved first. The file need not exist, as none is created here.
    EXPECT_FALSE(IsInsideFolder(folder + QStringLiteral("../a.png"), folder));
    EXPECT_FALSE(IsInsideFolder(QStringLiteral("/etc/passwd"), folder));
}

TEST(HelpersTest, PointSizesFallIntoTheSevenBands)
{
    // The upper end of a band belongs to it: 30 is still 6 and 31 is already 7. Sizes below the
    // first band, even negative ones, give 1.
    const std::pair<qint16, qint16> numbers[] = {
        {7, 1}, {8, 1}, {10, 2}, {13, 3}, {16, 4}, {20, 5}, {30, 6}, {31, 7}, {40, 7}, {-5, 1}};
    for (const auto& [points, number] : numbers)
        EXPECT_EQ(EditText::PointsToFontSizeNumber(points), number) << points;
    EXPECT_EQ(EditText::PointsToFontSizeName(12), QStringLiteral("small"));
    EXPECT_EQ(EditText::PointsToFontSizeName(14), QStringLiteral("medium"));
    EXPECT_EQ(EditText::PointsToFontSizeName(36), QStringLiteral("xx-large"));
    EXPECT_EQ(EditText::PointsToFontSizeName(2), QStringLiteral("xx-small"));
}

TEST(HelpersTest, ColoursBecomeRedGreenBlueText)
{
    // Red is in the lowest byte, the reverse of the text's order: 0x123456 has red 56, green 34
    // and blue 12, giving #563412.
    const std::pair<qint32, const char*> colours[] = {
        {0, "#000000"}, {255, "#FF0000"}, {65280, "#00FF00"}, {16711680, "#0000FF"}, {0x123456, "#563412"}};
    for (const auto& [colour, text] : colours)
        EXPECT_EQ(EditText::ColorToHTML(colour), QLatin1String(text)) << colour;
}

} // namespace
