#include "platform/html/WebEngineSetup.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Prepared as the program does, before the application object exists.
const QByteArray kOpenGLBeforeTheApplication = (platform::html::prepareWebEngine(), qgetenv("QT_XCB_GL_INTEGRATION"));

struct FlagsCase
{
    const char* given;
    bool sandboxed;
    const char* expected;
};

// The engine runs the program's pages in one renderer, started without the zygotes when there is no sandbox, unless
// the caller has chosen a process model of its own.
TEST(WebEngineSetup, ChromiumFlagsChooseTheProcessModelUnlessOneIsGiven)
{
    const FlagsCase cases[] = {
        {"", true, "--renderer-process-limit=1 --process-per-site"},
        {"--disable-gpu", true, "--disable-gpu --renderer-process-limit=1 --process-per-site"},
        {"", false, "--renderer-process-limit=1 --process-per-site --no-zygote"},
        {"--disable-gpu --no-sandbox",
         false,
         "--disable-gpu --no-sandbox --renderer-process-limit=1 --process-per-site --no-zygote"},
        {"--renderer-process-limit=4", true, "--renderer-process-limit=4"},
        {"--no-sandbox --renderer-process-limit=1", false, "--no-sandbox --renderer-process-limit=1"},
        {"--single-process --no-sandbox", false, "--single-process --no-sandbox"},
    };
    for (const FlagsCase& c : cases)
        EXPECT_EQ(platform::html::chromiumFlags(QByteArray(c.given), c.sandboxed), QByteArray(c.expected)) << c.given;
}

// The window system's OpenGL stays unloaded while the application object is built, and programs started once the
// application runs see the environment as it was.
TEST(WebEngineSetup, OpenGLIsLeftOutOnlyWhileTheApplicationStarts)
{
    EXPECT_EQ(kOpenGLBeforeTheApplication, QByteArray("none"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
}

} // namespace
