/*
 * Checks how the main window's first rectangle and its maximized flag follow from the screen size
 * and the stored settings. A table row runs as one test: SetUp clears the five settings, the test
 * saves the row's values and then asks DesktopPlacement::stored() for the result. The settings
 * outlive a single test, so without that clearing a row would also see what an earlier one saved.
 */
#include "WXN8_App/Desktop/DesktopPlacement.h"

#include "common/AppGlobal.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QMap>

namespace {

using WXN8_App::Desktop::DesktopPlacement;

const QStringList kValues = {QStringLiteral("Desktop.Maximized"),
                             QStringLiteral("Desktop.Left"),
                             QStringLiteral("Desktop.Top"),
                             QStringLiteral("Desktop.Width"),
                             QStringLiteral("Desktop.Height")};

struct PlacementCase
{
    const char* name;
    QSize screen;
    QMap<QString, QString> stored;
    QRect geometry;
    bool maximized;
};

// The defaults take 80 percent of each side, rounded and centred: 1024 * 0.8 = 819.2 gives height
// 819, and (1024 - 819) / 2 gives top 102. Stored lengths count 15 to the pixel, so 1500 becomes
// 100. An edge goes to 0 when nothing of the window would be on the screen: left -20000 is -1333,
// and adding width 600 still ends below 0, whereas -3000 is -200 and stays.
const PlacementCase kPlacementCases[] = {
    {"FirstStartCoversEightyPercentCentred", {1280, 1024}, {}, {128, 102, 1024, 819}, false},
    {"FirstStartOnA800PixelScreenIsMaximised", {800, 600}, {}, {80, 60, 640, 480}, true},
    {"FirstStartOnAWiderScreenIsNot", {801, 600}, {}, {80, 60, 641, 480}, false},
    {"StoredTwipsBecomePixels",
     {1280, 1024},
     {{"Desktop.Left", "1500"},
      {"Desktop.Top", "3000"},
      {"Desktop.Width", "9000"},
      {"Desktop.Height", "6000"},
      {"Desktop.Maximized", "0"}},
     {100, 200, 600, 400},
     false},
    {"LeftBeyondTheScreenStartsAtZero", {1280, 1024}, {{"Desktop.Left", "30000"}}, {0, 102, 1024, 819}, false},
    {"WindowWhollyLeftOfTheScreenStartsAtZero",
     {1280, 1024},
     {{"Desktop.Left", "-20000"}, {"Desktop.Width", "9000"}},
     {0, 102, 600, 819},
     false},
    {"TopBelowTheScreenStartsAtZero", {1280, 1024}, {{"Desktop.Top", "20000"}}, {128, 0, 1024, 819}, false},
    {"WindowWhollyAboveTheScreenStartsAtZero",
     {1280, 1024},
     {{"Desktop.Top", "-9000"}, {"Desktop.Height", "6000"}},
     {128, 0, 1024, 400},
     false},
    {"PartlyOffTheScreenStays", {1280, 1024}, {{"Desktop.Left", "-3000"}}, {-200, 102, 1024, 819}, false},
    {"ValuesThatAreNoNumbersKeepTheDefaults",
     {1280, 1024},
     {{"Desktop.Left", "wide"}, {"Desktop.Height", ""}, {"Desktop.Maximized", "maybe"}},
     {128, 102, 1024, 819},
     false},
    {"StoredMaximisedOnAWideScreen", {1280, 1024}, {{"Desktop.Maximized", "True"}}, {128, 102, 1024, 819}, true},
    {"StoredNormalOnASmallScreen", {800, 600}, {{"Desktop.Maximized", "0"}}, {80, 60, 640, 480}, false},
};

class StoredPlacement : public ::testing::TestWithParam<PlacementCase>
{
protected:
    void SetUp() override
    {
        for (const QString& name : kValues)
            common::AppGlobal::DeleteSetting(true, QString(), name);
    }
};

TEST_P(StoredPlacement, ComesFromTheScreenAndTheStoredValues)
{
    const PlacementCase& c = GetParam();
    // Settings that a row leaves out stay absent, so one row can test stored values and defaults
    // side by side.
    for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
        common::AppGlobal::SaveSetting(true, QString(), it.key(), it.value());
    const DesktopPlacement placement = DesktopPlacement::stored(c.screen);
    EXPECT_EQ(placement.geometry, c.geometry);
    EXPECT_EQ(placement.maximized, c.maximized);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Table, StoredPlacement, ::testing::ValuesIn(kPlacementCases), testsupport::CaseName{});

} // namespace
