/*
 * Checks the backend that takes its keys from a script instead of a keyboard, first alone and then
 * under a desktop. A script is queued as keys, which reads and polls take in order, while a break
 * goes into the flag passed along with the call.
 */
#include <gtest/gtest.h>

#include "base/error.hpp"
#include "platform/desktop.hpp"
#include "platform/headless_backend.hpp"

using namespace platform;

TEST(HeadlessBackend, ScriptsGiveKeysInOrder) {
    HeadlessBackend backend;
    UserBreak brk;
    ASSERT_TRUE(backend.push_script("F10 \"a b\" Esc  Down\nA-x"));
    std::vector<Key> keys;
    while (backend.keys_left() > 0)
        keys.push_back(backend.read_key(brk));
    // Quoted text gives one key per character, the space included.
    std::vector<Key> expected = {extended_key(68), char_key('a'), char_key(' '), char_key('b'),
                                 char_key(27), extended_key(80), extended_key(45)};
    EXPECT_EQ(keys, expected);
}

TEST(HeadlessBackend, BadScriptsAreRejectedWhole) {
    HeadlessBackend backend;
    // "Enter" is valid, yet it must not stay queued when a later word fails.
    EXPECT_FALSE(backend.push_script("Enter Bogus"));
    EXPECT_FALSE(backend.push_script("\"unclosed"));
    EXPECT_EQ(backend.keys_left(), 0u);
}

TEST(HeadlessBackend, PollTakesBreaksIntoTheFlag) {
    HeadlessBackend backend("BREAK x");
    UserBreak brk;
    // One poll both sets the flag and goes on to the next key.
    EXPECT_EQ(backend.poll_key(brk), char_key('x'));
    EXPECT_TRUE(brk.pending());
    EXPECT_EQ(backend.poll_key(brk), std::nullopt);
}

TEST(Desktop, ReadKeyPresentsTheScreenWithTheCursor) {
    HeadlessBackend backend("Enter");
    UserBreak brk;
    Desktop desktop(backend, brk);
    desktop.windows().make({1, 7, 0, "", 0, 0, 24, 80});
    desktop.windows().write("hello");
    EXPECT_EQ(desktop.read_key(), char_key(13));
    EXPECT_EQ(backend.screen().row_text(0), "hello");
    EXPECT_TRUE(backend.screen().cursor_visible);
    EXPECT_EQ(backend.screen().cursor, (Point{0, 5}));
    // The only key is used up, so this read throws, but the screen has been presented by then with
    // the cursor hidden.
    EXPECT_THROW(desktop.read_key(CursorMode::hidden), base::Error);
    EXPECT_FALSE(backend.screen().cursor_visible);
}
