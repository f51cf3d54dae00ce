/*
 * Checks that segments join with "/" and pop in reverse order, and that a name too long for the
 * buffer is cut.
 */
#include "WXN8_AppData/pathStack.h"

#include <gtest/gtest.h>

using WXN8_AppData::pathStack;

TEST(pathStack, SegmentsJoinAndPopInOrder)
{
    pathStack path;
    EXPECT_EQ(path.Path(), "");
    path.AddPath("group", "g1");
    path.AddPath("text", "");
    EXPECT_EQ(path.Path(), "group.g1/text");
    path.RemovePath();
    EXPECT_EQ(path.Path(), "group.g1");
    path.RemovePath();
    EXPECT_EQ(path.Path(), "");
}

TEST(pathStack, CharactersPastTheBufferAreDropped)
{
    pathStack path;
    const QString name(300, 'n');
    // The leading "/" takes one of the 255 places, so 254 of the 300 characters remain.
    path.AddPath(name, "");
    EXPECT_EQ(path.Path(), name.left(254));
}
