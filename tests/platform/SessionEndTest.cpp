// The end of the session as the process meets it: termination signals reported in the event loop, and the
// one call when the display connection breaks.
#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

sighandler_t currentHandler(int signalNumber)
{
    struct sigaction current { };
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// Each signal is reported once, in order, and none ends the process; a second catcher gets none of them.
TEST(TerminationSignals, EachSignalIsReportedInTheEventLoopAndTheProcessGoesOn)
{
    platform::TerminationSignals caught;
    ASSERT_TRUE(caught.catching());
    platform::TerminationSignals second;
    EXPECT_FALSE(second.catching());
    QSignalSpy received(&caught, &platform::TerminationSignals::received);

    ::raise(SIGTERM);
    ::raise(SIGHUP);
    ::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 3; }));
    EXPECT_EQ(received[0][0].toInt(), SIGTERM);
    EXPECT_EQ(received[1][0].toInt(), SIGHUP);
    EXPECT_EQ(received[2][0].toInt(), SIGTERM);
}

// A signal ignored when the catcher came (nohup) stays ignored; the handling from before comes back when
// the catcher goes.
TEST(TerminationSignals, AnIgnoredSignalStaysIgnoredAndTheOldHandlingComesBack)
{
    ::signal(SIGHUP, SIG_IGN);
    {
        platform::TerminationSignals caught;
        ASSERT_TRUE(caught.catching());
        QSignalSpy received(&caught, &platform::TerminationSignals::received);
        EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
        EXPECT_NE(currentHandler(SIGTERM), SIG_DFL);
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }));
        EXPECT_EQ(received[0][0].toInt(), SIGTERM);
    }
    EXPECT_EQ(currentHandler(SIGTERM), SIG_DFL);
    EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
    ::signal(SIGHUP, SIG_DFL);
}

// Qt's xcb plugin prints this warning, then ends the process, when the X server has gone.
TEST(DisplayLost, TheHandlerRunsOnceOnTheWarningThatTheConnectionBroke)
{
    int calls = 0;
    platform::setDisplayLostHandler([&calls] { ++calls; });
    qWarning("An unrelated warning");
    EXPECT_EQ(calls, 0);
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    EXPECT_EQ(calls, 1);
    qWarning("The X11 connection broke: I/O error (code 1)");
    EXPECT_EQ(calls, 1);
    platform::setDisplayLostHandler({});
}

} // namespace
