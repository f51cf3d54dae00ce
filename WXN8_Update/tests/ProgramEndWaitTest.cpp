#include "WXN8_Update/Engine/ProgramEndWait.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using WXN8_Update::ProgramEndWait;

// The program that hands updates over is no child of the manager, and its parent may not have reaped it yet.
TEST(ProgramEndWait, AnEndedProcessCountsAsEndedBeforeItsParentReapsIt)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0) << "the child is a zombie now";

    EXPECT_FALSE(ProgramEndWait::isRunning(child));
    EXPECT_TRUE(ProgramEndWait::isRunning(QCoreApplication::applicationPid()));
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(ProgramEndWait::isRunning(child));
}

TEST(ProgramEndWait, AProcessThatDoesNotRunEndsTheWaitAtOnce)
{
    ProgramEndWait wait;
    QList<bool> finished;
    QObject::connect(&wait, &ProgramEndWait::finished, [&](bool ended) { finished.append(ended); });
    wait.start(0, 60000);
    EXPECT_EQ(finished, QList<bool>({true}));
    EXPECT_FALSE(wait.isWaiting());
}
