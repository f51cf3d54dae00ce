/*
 * Checks the print settings on their own, with no engine or page behind them: what a new object
 * starts with, how header and footer texts survive being set and read, and how one switch hides
 * them together with the borders. Each test builds its own object, so none depends on another.
 */
#include "WXN8_Publish/engine/PrintSettings.h"

#include "testsupport/PrintQt.h"

#include "platform/com/ClassRegistry.h"

#include <gtest/gtest.h>

using WXN8_Publish::PrintSettings;

TEST(PrintSettings, NewSettingsHaveBordersHeaderAndFooterOnAndTheContentsHeader)
{
    PrintSettings settings;
    EXPECT_TRUE(settings.MarginTopBorder());
    EXPECT_TRUE(settings.MarginBottomBorder());
    EXPECT_TRUE(settings.UseHeaderAndFooter);
    EXPECT_EQ(settings.TOCHeader.toString(), QStringLiteral("|Table of Contents|"));
    EXPECT_FALSE(settings.DefaultFont);
    EXPECT_FALSE(settings.MarginLeft.isValid());
    EXPECT_TRUE(com::ClassRegistry::isRegistered(QStringLiteral("WXN8_Publish.PrintSettings")));
}

TEST(PrintSettings, PercentAndBlankIsKeptDoubledAndReadBackAsGiven)
{
    PrintSettings settings;
    settings.setHeader(QStringLiteral("50% off|Plan|Page %d"));
    EXPECT_EQ(settings.Header(), QStringLiteral("50% off|Plan|Page %d"));
    // The percent before a blank is doubled, while the one in %d stays single so that it can still
    // take the page number.
    EXPECT_EQ(PrintSettings::doublePercent(settings.Header()), QStringLiteral("50%% off|Plan|Page %d"));
    settings.setFooter(QStringLiteral("||Page %d"));
    EXPECT_EQ(settings.Footer(), QStringLiteral("||Page %d"));
}

TEST(PrintSettings, WithoutHeaderAndFooterTheyAndTheBordersReadEmptyUntilSwitchedBack)
{
    PrintSettings settings;
    settings.setHeader(QStringLiteral("|Plan|"));
    settings.setFooter(QStringLiteral("||Page %d"));
    settings.UseHeaderAndFooter = false;
    EXPECT_EQ(settings.Header(), QString());
    EXPECT_EQ(settings.Footer(), QString());
    EXPECT_FALSE(settings.MarginTopBorder());
    EXPECT_FALSE(settings.MarginBottomBorder());
    // The texts are not set again here, so the switch has to hide them without discarding them.
    settings.UseHeaderAndFooter = true;
    EXPECT_EQ(settings.Header(), QStringLiteral("|Plan|"));
    EXPECT_TRUE(settings.MarginTopBorder());
}
