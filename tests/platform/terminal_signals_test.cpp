/*
 * Tests when repeated break presses count as an emergency, with times passed in as milliseconds,
 * so no test has to wait.
 */
#include <gtest/gtest.h>

#include "platform/terminal_signals.hpp"

using namespace platform;

TEST(TerminalSignals, ThreeUnconsumedBreaksWithinTwoSecondsMeanEmergency) {
    UserBreak brk;
    EXPECT_FALSE(note_break_press(brk, 1000));
    EXPECT_TRUE(brk.pending());
    EXPECT_FALSE(note_break_press(brk, 1500));
    // 2900 is 1900 ms after the first press, still inside the two seconds.
    EXPECT_TRUE(note_break_press(brk, 2900));
}

TEST(TerminalSignals, ConsumedOrSlowBreaksStartTheCountAgain) {
    UserBreak brk;
    EXPECT_FALSE(note_break_press(brk, 0));
    EXPECT_FALSE(note_break_press(brk, 100));
    brk.take();  // the program noticed
    // Presses before take no longer count, so three new ones are needed.
    EXPECT_FALSE(note_break_press(brk, 200));
    EXPECT_FALSE(note_break_press(brk, 300));
    EXPECT_TRUE(note_break_press(brk, 400));
    brk.clear();
    EXPECT_FALSE(note_break_press(brk, 10000));
    EXPECT_FALSE(note_break_press(brk, 11000));
    EXPECT_FALSE(note_break_press(brk, 13000));  // more than 2 s after the first
}
