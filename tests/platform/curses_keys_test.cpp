/*
 * Checks how curses input becomes PC keys, along two paths. Function and cursor key codes go
 * through key_from_curses_code, together with a map of extra codes, and are compared by key name.
 * Plain characters go through key_from_character and are compared as key values. On both paths
 * input without a PC key must give an empty result.
 */
#include <gtest/gtest.h>

#include <curses.h>

#include "platform/curses_keys.hpp"

using namespace platform;

TEST(CursesKeys, CodesToPcKeys) {
    struct Case {
        int code;
        const char* key;
    };
    // Function keys come in groups of twelve: 1 to 12 plain, 13 to 24 with Shift, 25 to 36 with
    // Ctrl, 49 to 60 with Alt. So KEY_F(34) is 34 - 24 = 10, C-F10.
    const Case cases[] = {
        {KEY_F(1), "F1"},      {KEY_F(10), "F10"},    {KEY_F(11), "F11"},   {KEY_F(12), "F12"},
        {KEY_F(13), "S-F1"},   {KEY_F(22), "S-F10"},  {KEY_F(23), "S-F11"}, {KEY_F(24), "S-F12"},
        {KEY_F(25), "C-F1"},   {KEY_F(34), "C-F10"},  {KEY_F(35), "C-F11"}, {KEY_F(36), "C-F12"},
        {KEY_F(49), "A-F1"},   {KEY_F(58), "A-F10"},  {KEY_F(59), "A-F11"}, {KEY_F(60), "A-F12"},
        {KEY_HOME, "Home"},    {KEY_A1, "Home"},      {KEY_FIND, "Home"},   {KEY_END, "End"},
        {KEY_C1, "End"},       {KEY_SELECT, "End"},   {KEY_UP, "Up"},       {KEY_DOWN, "Down"},
        {KEY_LEFT, "Left"},    {KEY_RIGHT, "Right"},  {KEY_PPAGE, "PgUp"},  {KEY_A3, "PgUp"},
        {KEY_NPAGE, "PgDn"},   {KEY_C3, "PgDn"},      {KEY_IC, "Ins"},      {KEY_DC, "Del"},
        {KEY_SLEFT, "Left"},   {KEY_SHOME, "Home"},   {KEY_SR, "Up"},       {KEY_SF, "Down"},
        {KEY_SDC, "Del"},      {KEY_BTAB, "S-Tab"},   {KEY_ENTER, "Enter"}, {KEY_BACKSPACE, "Backspace"},
        {KEY_SUSPEND, "C-z"},
    };
    for (const Case& c : cases) {
        auto key = key_from_curses_code(c.code, {});
        // Stops the test here, because the next line dereferences the key.
        ASSERT_TRUE(key) << c.key;
        EXPECT_EQ(key_name(*key), c.key);
    }
    EXPECT_FALSE(key_from_curses_code(KEY_RESIZE, {}));
    EXPECT_FALSE(key_from_curses_code(KEY_MOUSE, {}));
    EXPECT_FALSE(key_from_curses_code(KEY_B2, {}));
    // Code 553 gets its key from the map passed in, not from a curses constant.
    ExtraKeyCodes extra{{553, extended_key(scan::ctrl_left)}};
    EXPECT_EQ(key_from_curses_code(553, extra), extended_key(scan::ctrl_left));
}

TEST(CursesKeys, CharactersToPcKeys) {
    EXPECT_EQ(key_from_character('\r'), char_key(13));
    EXPECT_EQ(key_from_character('\n'), char_key(13));
    EXPECT_EQ(key_from_character(127), char_key(8));
    EXPECT_EQ(key_from_character(8), char_key(8));
    EXPECT_EQ(key_from_character(9), char_key(9));
    EXPECT_EQ(key_from_character(19), char_key(19));  // ^S arrives as a key
    EXPECT_EQ(key_from_character(28), char_key(28));  // ^\ too
    EXPECT_EQ(key_from_character('a'), char_key('a'));
    // Characters beyond ASCII become their CP437 byte; the euro sign below has none and so gives
    // no key.
    EXPECT_EQ(key_from_character(U'é'), char_key(0x82));
    EXPECT_EQ(key_from_character(U'ß'), char_key(0xe1));
    EXPECT_EQ(key_from_character(U'─'), char_key(0xc4));
    EXPECT_FALSE(key_from_character(U'€'));
    EXPECT_FALSE(key_from_character(0));
}
