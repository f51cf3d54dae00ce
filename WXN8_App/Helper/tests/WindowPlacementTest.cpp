/*
 * Stores a window's left edge as text, restores a placement from it and checks that a value unfit
 * for use leaves the window where it was.
 */
#include "WXN8_App/Helper/WindowPlacement.h"

#include "common/AppGlobal.h"

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

namespace {

using WXN8_App::WindowPlacement;

struct StoredCase
{
    const char* name;
    const char* left; // twips as stored
    int expectedLeft; // pixels
};

void PrintTo(const StoredCase& c, std::ostream* os)
{
    *os << c.name;
}

// 1500 twips become 100 pixels, so 15 twips make one pixel. The other rows expect 40, the left
// edge the window already has. "1e300" and "inf" can be read as floating-point numbers but fit no
// int, so being a number is not enough.
const StoredCase kStoredCases[] = {
    {"TwipsBecomePixels", "1500", 100},
    {"TextThatIsNoNumberKeepsTheWindowsPlace", "left", 40},
    {"ANumberNoScreenHasKeepsTheWindowsPlace", "1e300", 40},
    {"InfinityKeepsTheWindowsPlace", "inf", 40},
};

class StoredWindowPlace : public ::testing::TestWithParam<StoredCase>
{
};

TEST_P(StoredWindowPlace, IsReadOnlyWhenItIsAPlaceOnTheScreen)
{
    common::AppGlobal::SaveSetting(true, QString(), QStringLiteral("frmTest.Left"), QString::fromUtf8(GetParam().left));
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    WindowPlacement placement;
    placement.restore(&window, QStringLiteral("frmTest"));
    EXPECT_EQ(placement.normalGeometry().left(), GetParam().expectedLeft);
    // The test stores no width or height, so the size has to be the window's own.
    EXPECT_EQ(placement.normalGeometry().size(), QSize(300, 200));
    // Removes the stored value so that it does not reach later tests.
    common::AppGlobal::DeleteSetting(true, QString(), QStringLiteral("frmTest.Left"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredWindowPlace, ::testing::ValuesIn(kStoredCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
