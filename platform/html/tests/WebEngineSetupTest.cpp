#include "platform/html/WebEngineSetup.h"

#include <gtest/gtest.h>

namespace {

struct FlagsCase
{
    const char* given;
    const char* expected;
};

// The engine runs the program's pages in one renderer unless the caller has chosen a process model of its own.
TEST(WebEngineSetup, ChromiumFlagsLimitTheRenderersUnlessALimitIsGiven)
{
    const FlagsCase cases[] = {
        {"", "--renderer-process-limit=1 --process-per-site"},
        {"--disable-gpu --no-sandbox", "--disable-gpu --no-sandbox --renderer-process-limit=1 --process-per-site"},
        {"--renderer-process-limit=4", "--renderer-process-limit=4"},
        {"--single-process --no-sandbox", "--single-process --no-sandbox"},
    };
    for (const FlagsCase& c : cases)
        EXPECT_EQ(platform::html::chromiumFlags(QByteArray(c.given)), QByteArray(c.expected)) << c.given;
}

} // namespace
