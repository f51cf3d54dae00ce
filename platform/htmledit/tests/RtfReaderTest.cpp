#include "platform/htmledit/RtfReader.h"

#include <gtest/gtest.h>

using platform::htmledit::RtfReader;

TEST(RtfReader, Placeholder)
{
    EXPECT_EQ(RtfReader().read("{\\rtf1 hello\\par}").html, "<P>hello</P>");
}
