/*
 * Checks that a divider stays two pixels high, takes the width it is given and paints a dark row
 * above a light one. Sizes run as a parameterized test; the painting is read back from a grabbed
 * image.
 */
#include "common/widgets/Divider.h"
#include "testsupport/CaseNames.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

struct SizeCase
{
    int width;
    int height;
};

void PrintTo(const SizeCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.width);
}

class DividerSize : public testing::TestWithParam<SizeCase>
{
};

// The heights asked for lie below, at and above two (1, 2, 19 and 50), so neither growing nor
// shrinking may get through.
TEST_P(DividerSize, StaysTwoPixelsHighAndTakesTheWidth)
{
    const SizeCase& c = GetParam();
    common::Divider divider;
    divider.resize(c.width, c.height);
    EXPECT_EQ(divider.height(), 2);
    EXPECT_EQ(divider.width(), c.width);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases,
                         DividerSize,
                         testing::Values(SizeCase{320, 19}, SizeCase{40, 1}, SizeCase{600, 50}, SizeCase{100, 2}),
                         testsupport::NameFrom<&SizeCase::width>{});

TEST(Divider, DrawsADarkLineAboveALightOneAcrossItsWidth)
{
    common::Divider divider;
    divider.resize(120, 30);
    const QImage image = divider.grab().toImage();
    image.save(QStringLiteral(WXN8_BINARY_DIR "/Divider.png"));
    ASSERT_EQ(image.height(), 2);
    const QColor dark = divider.palette().color(QPalette::Dark);
    const QColor light = divider.palette().color(QPalette::Light);
    // Columns 0 and 119 are the ends of the 120 pixel width.
    for (int x : {0, 60, 119}) {
        EXPECT_EQ(image.pixelColor(x, 0).rgb(), dark.rgb()) << x;
        EXPECT_EQ(image.pixelColor(x, 1).rgb(), light.rgb()) << x;
    }
}

} // namespace
