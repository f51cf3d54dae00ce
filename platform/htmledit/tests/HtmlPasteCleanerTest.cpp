#include "platform/htmledit/HtmlPasteCleaner.h"

#include <gtest/gtest.h>

using platform::htmledit::HtmlPasteCleaner;

TEST(HtmlPasteCleaner, Placeholder)
{
    EXPECT_EQ(HtmlPasteCleaner::clean("<b>x</b>"), "<B>x</B>");
}
