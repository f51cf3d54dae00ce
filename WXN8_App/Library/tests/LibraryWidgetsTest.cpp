/*
 * Checks the icon, picture, window and path helpers of Library against real widgets and one icon
 * file with several sizes. Files are written to temporary folders that go with the test. Path
 * shortening is tested twice: by character count from a table, and by pixel width with the font of
 * a form.
 */
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_App/Library/FileIcon.h"
#include "WXN8_App/Library/Library.h"

#include "platform/com/ComError.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

using namespace WXN8_App;

namespace {

// The tests count on this file holding 16, 32 and 48 pixel images, the 32 pixel one in two colour
// depths, and none of 64 pixels.
QString iconFile()
{
    return testsupport::fixture("sizes.ico");
}

// A file that cannot be opened reads as an empty array.
QByteArray libraryWidgetsReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Passes only if `call` raises the error with both this number and this text; a call that returns
// normally is a failure.
void expectNoImages(const std::function<void()>& call)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ComError::objectNumber(1052));
        EXPECT_EQ(e.description(), "Icon contains no images.");
    }
}

TEST(LibraryWidgets, SaveIconSizeKeepsEveryDepthOfThatSize)
{
    QTemporaryDir dir;
    Library::SaveIconSize(iconFile(), dir.filePath("32.ico"), 32);
    FileIcon reduced;
    ASSERT_TRUE(reduced.LoadIcon(dir.filePath("32.ico")));
    // Asserted, since the loop and the comparison below ask for images 1 and 2; images are counted
    // from 1.
    ASSERT_EQ(reduced.ImageCount(), 2);
    for (int image = 1; image <= 2; ++image)
        EXPECT_EQ(reduced.ImageWidth(image), 32);
    // Different colour counts show that two depths were kept and not one image twice.
    EXPECT_NE(reduced.ImageColourCount(1), reduced.ImageColourCount(2));
}

TEST(LibraryWidgets, SaveIconSizeCopiesTheSourceWhenTheSizeIsMissing)
{
    QTemporaryDir dir;
    Library::SaveIconSize(iconFile(), dir.filePath("64.ico"), 64);
    // With no 64 pixel image to pick, the target must equal the source byte for byte.
    EXPECT_EQ(libraryWidgetsReadAll(dir.filePath("64.ico")), libraryWidgetsReadAll(iconFile()));
}

TEST(LibraryWidgets, IconPictureOfOneSize)
{
    const QPixmap picture = Library::IconPicture(iconFile(), 48);
    EXPECT_EQ(picture.size(), QSize(48, 48));
    // A size that is not in the file raises the error; no other size is scaled to fit.
    expectNoImages([] { Library::IconPicture(iconFile(), 64); });
    QTemporaryDir dir;
    QFile text(dir.filePath("text.ico"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an icon");
    // Closing flushes the text to disk before IconPicture opens the file by its path.
    text.close();
    expectNoImages([&] { Library::IconPicture(dir.filePath("text.ico"), 32); });
}

TEST(LibraryWidgets, LoadIconFileHasEverySizeOrNothing)
{
    const QIcon icon = Library::LoadIconFile(iconFile());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
    // A missing file gives a null icon here, whereas IconPicture raises an error when it finds no
    // image.
    EXPECT_TRUE(Library::LoadIconFile("/no/such/icon.ico").isNull());
    EXPECT_EQ(Library::IconHandlePicture(icon).size(), QSize(48, 48));
    EXPECT_TRUE(Library::IconHandlePicture(QIcon()).isNull());
}

TEST(LibraryWidgets, WindowKeepsItsBigAndSmallIconsApart)
{
    QWidget window;
    FileIcon big;
    ASSERT_TRUE(big.LoadIcon(iconFile()));
    // Images are picked by position: the checks below need number 3 to be 32 pixels wide and
    // number 1 to be 16.
    Library::SetWindowIcon(&window, QIcon(big.IconPicture(3)), true);
    Library::SetWindowIcon(&window, QIcon(big.IconPicture(1)), false);
    QList<QSize> sizes = window.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    // An empty icon clears the big slot only; the small one set earlier must survive.
    Library::SetWindowIcon(&window, QIcon(), true);
    sizes = window.windowIcon().availableSizes();
    EXPECT_FALSE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
}

TEST(LibraryWidgets, TopLevelWindowFollowsTheOwnerChain)
{
    QWidget main;
    // Declared after its parent, so it is destroyed first and `main` never tries to delete an
    // object on the stack.
    QDialog dialog(&main);
    auto* button = new QPushButton(&dialog);
    // A window without an owner has no other window above it; the button reaches `main` by way of
    // the dialog.
    EXPECT_EQ(Library::TopLevelWindow(&main), nullptr);
    EXPECT_EQ(Library::TopLevelWindow(&dialog), &main);
    EXPECT_EQ(Library::TopLevelWindow(button), &main);
}

TEST(LibraryWidgets, BytesToPictureReadsImageFilesAndRefusesOthers)
{
    EXPECT_EQ(Library::BytesToPicture(libraryWidgetsReadAll(iconFile())).isNull(), false);
    try {
        Library::BytesToPicture("no picture at all");
        ADD_FAILURE() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), 481);
    }
}

struct CompactCase
{
    const char* name;
    QString path;
    // The result must stay below this number, so the longest one allowed has maxChars - 1
    // characters.
    int maxChars;
    QString expected;
};

void PrintTo(const CompactCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each shortened result fills its limit: "/home/us" + "..." + "/plan.wxp" is 8 + 3 + 9 = 20
// characters for a limit of 21, ".../plan.wxp" is 12 for 13, and "averyv..." is 9 for 10. The
// folders give way first, and the file name is cut only when it does not fit by itself.
const CompactCase kCompactions[] = {
    {"Fits", "/home/u/plan.wxp", 40, "/home/u/plan.wxp"},
    {"MiddleReplaced", "/home/user/Documents/Plans/plan.wxp", 21, "/home/us.../plan.wxp"},
    {"OnlyTheName", "/home/user/Documents/Plans/plan.wxp", 13, ".../plan.wxp"},
    {"NameCut", "/home/user/averyverylongname.wxp", 10, "averyv..."},
};

class CompactPathLength : public ::testing::TestWithParam<CompactCase>
{
};

TEST_P(CompactPathLength, StaysBelowTheLimit)
{
    const QString result = Library::CompactPathToLength(GetParam().path, GetParam().maxChars);
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_LT(result.size(), GetParam().maxChars);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(LibraryWidgets, CompactPathLength, ::testing::ValuesIn(kCompactions), testsupport::CaseName{});

TEST(LibraryWidgets, CompactPathFitsTheWidthOfTheFormFont)
{
    QWidget form;
    const QFontMetrics metrics(form.font());
    const QString path = "/home/user/Documents/Business Plans/2026/Expansion plan.wxp";
    // Blanks around the path are dropped even when nothing has to be shortened.
    EXPECT_EQ(Library::CompactPath("  " + path + " ", 10000, &form), path);
    // Half the full width forces a cut, yet leaves room for the whole file name.
    const int width = metrics.horizontalAdvance(path) / 2;
    const QString compact = Library::CompactPath(path, width, &form);
    EXPECT_TRUE(compact.contains("...")) << compact.toStdString();
    EXPECT_TRUE(compact.endsWith("/Expansion plan.wxp")) << compact.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(compact), width);
    // Nothing fits into one pixel, so the shortening stops at the limit of 10 characters instead
    // of going down to an empty text.
    EXPECT_EQ(Library::CompactPath(path, 1, &form), Library::CompactPathToLength(path, 10));
}

} // namespace
