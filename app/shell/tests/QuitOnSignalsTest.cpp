// A SIGTERM (a logout) reaches the program as a call on its event loop, where closing can stop
// the runs properly, rather than killing it mid-write.

#include "app/shell/QuitOnSignals.h"

#include "testing/Eventually.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>

namespace quorvex {
namespace {

TEST(QuitOnSignals, ATermSignalRunsTheQuitActionOnTheEventLoop) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    int calls = 0;
    QuitOnSignals([&] { ++calls; });
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(calls, 0);  // nothing runs inside the signal handler
    ASSERT_EVENTUALLY(calls == 1, 5000);
}

}  // namespace
}  // namespace quorvex
