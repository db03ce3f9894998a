// Ctrl-C during an analysis sweep at a terminal: the first asks the sweep to
// stop, a second at once ends the program as Ctrl-C always did; without a
// terminal, and once the sweep is over, Ctrl-C is what it always was.
#include <gtest/gtest.h>

#include <csignal>

#include "dialogue/interrupt.h"

namespace {

TEST(SweepInterruptDeathTest, FirstCtrlCAsksTheSweepToStopASecondEndsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        const SweepInterrupt interrupt(true);
        EXPECT_FALSE(interrupt.requested());
        std::raise(SIGINT);
        EXPECT_TRUE(interrupt.requested());
        // The second, within two seconds of the first.
        EXPECT_EXIT(std::raise(SIGINT), testing::KilledBySignal(SIGINT), "");
    }
    // A new sweep starts with nothing asked.
    const SweepInterrupt next(true);
    EXPECT_FALSE(next.requested());
}

TEST(SweepInterruptDeathTest, CtrlCEndsTheRunOutsideATerminalSweep) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a script nothing is taken over.
    EXPECT_EXIT(
        {
            const SweepInterrupt interrupt(false);
            std::raise(SIGINT);
        },
        testing::KilledBySignal(SIGINT), "");
    // After the sweep, the handler of before is back.
    EXPECT_EXIT(
        {
            { const SweepInterrupt interrupt(true); }
            std::raise(SIGINT);
        },
        testing::KilledBySignal(SIGINT), "");
}

}  // namespace
