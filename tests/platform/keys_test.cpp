/*
 * Checks the mapping between keys and their written names, in both directions, and the scan codes
 * behind the Alt letters. Scripts in the other tests are written with such names, so a change here
 * changes what those scripts mean.
 */
#include <gtest/gtest.h>

#include "platform/keys.hpp"

using namespace platform;

TEST(Keys, NamesRoundTrip) {
    struct Case {
        Key key;
        const char* name;
    };
    // A character key and an extended key may share a number and still differ: 200 is "#200" as a
    // character and "#0:200" as an extended key. Codes 8, 9 and 13 take their own names rather
    // than a C- letter.
    const Case cases[] = {
        {char_key(27), "Esc"},          {char_key(13), "Enter"},        {char_key(8), "Backspace"},
        {char_key(9), "Tab"},           {char_key(' '), "Space"},       {char_key('y'), "y"},
        {char_key('Y'), "Y"},           {char_key(3), "C-c"},           {char_key(19), "C-s"},
        {extended_key(59), "F1"},       {extended_key(68), "F10"},      {extended_key(133), "F11"},
        {extended_key(84), "S-F1"},     {extended_key(103), "C-F10"},   {extended_key(104), "A-F1"},
        {extended_key(72), "Up"},       {extended_key(80), "Down"},     {extended_key(75), "Left"},
        {extended_key(77), "Right"},    {extended_key(71), "Home"},     {extended_key(79), "End"},
        {extended_key(73), "PgUp"},     {extended_key(81), "PgDn"},     {extended_key(82), "Ins"},
        {extended_key(83), "Del"},      {extended_key(15), "S-Tab"},    {extended_key(115), "C-Left"},
        {extended_key(132), "C-PgUp"},  {extended_key(16), "A-q"},      {extended_key(30), "A-a"},
        {extended_key(50), "A-m"},      {char_key(200), "#200"},        {extended_key(200), "#0:200"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_name(c.key), c.name);
        auto parsed = parse_key_name(c.name);
        // Stops here on a failed parse, since the next line dereferences the result.
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(*parsed, c.key) << c.name;
    }
}

TEST(Keys, UnknownNamesAreRejected) {
    for (const char* name : {"", "Escape", "F0", "F13", "A-1", "C-1", "#0", "#256", "#0:999", "ab"})
        EXPECT_FALSE(parse_key_name(name)) << name;
}

TEST(Keys, AltLettersFollowTheKeyboardRows) {
    EXPECT_EQ(alt_scan('x'), 45);
    EXPECT_EQ(alt_scan('X'), 45);
    EXPECT_EQ(alt_scan('p'), 25);
    EXPECT_EQ(alt_scan('l'), 38);
    EXPECT_EQ(alt_scan('1'), 0);
    // alt_letter gives the lower-case letter back, so the loop runs over lower case only.
    for (char c = 'a'; c <= 'z'; ++c)
        EXPECT_EQ(alt_letter(alt_scan(c)), c);
}
