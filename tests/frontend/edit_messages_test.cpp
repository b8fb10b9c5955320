/*
 * Checks which of several reported messages the store holds on to. Reports through add() are
 * printed and compete by position, set() overrides without printing, and take() hands over the
 * held message and leaves the store empty.
 */
#include <gtest/gtest.h>

#include "frontend/edit_messages.hpp"
#include "tests/support/memory_console.hpp"

using namespace frontend;
using test_support::MemoryConsole;

TEST(EditMessages, KeepsTheFarthestAndMarksTheDropped) {
    MemoryConsole console;
    EditMessages messages;
    messages.add(console, "first", Offset{40});
    messages.add(console, "second", Offset{12});
    // A tie goes to the earlier report, so this one is starred although it lies no nearer than the
    // 40 held.
    messages.add(console, "same place", Offset{40});
    messages.add(console, "farther", Offset{41});
    EXPECT_EQ(console.output, "[40] first\n*[12] second\n*[40] same place\n[41] farther\n");
    EditMessage taken = messages.take();
    EXPECT_EQ(taken.message, "farther");
    EXPECT_EQ(taken.position.value, 41);
}

TEST(EditMessages, SetReplacesSilentlyEvenAtASmallerPosition) {
    MemoryConsole console;
    EditMessages messages;
    messages.add(console, "syntax", Offset{40});
    messages.set("semantic", Offset{3});
    EXPECT_EQ(console.output, "[40] syntax\n");
    EXPECT_EQ(messages.peek()->message, "semantic");
    // Position 5 beats the 3 that set() left, though 40 was reported before: the comparison is
    // with the message held now.
    messages.add(console, "later", Offset{5});
    EXPECT_EQ(messages.peek()->message, "later");
    EXPECT_EQ(console.output, "[40] syntax\n[5] later\n");
}

TEST(EditMessages, TakeEmptiesTheStore) {
    EditMessages messages;
    EditMessage none = messages.take();
    EXPECT_EQ(none.message, "");
    EXPECT_EQ(none.position.value, 0);
    EXPECT_FALSE(messages.peek());
    messages.set("x", Offset{7});
    EXPECT_EQ(messages.take().position.value, 7);
    EXPECT_FALSE(messages.peek());
    messages.set("y", Offset{8});
    messages.clear();
    EXPECT_EQ(messages.take().message, "");
}

TEST(EditMessages, AfterTakeTheNextReportIsKeptWhateverItsPosition) {
    MemoryConsole console;
    EditMessages messages;
    messages.add(console, "a", Offset{100000});
    messages.take();
    // Position 0 is also what an empty store hands out, so emptiness cannot be judged by a smaller
    // position alone.
    messages.add(console, "b", Offset{0});
    EXPECT_EQ(console.output, "[100000] a\n[0] b\n");
    EXPECT_EQ(messages.peek()->message, "b");
}
