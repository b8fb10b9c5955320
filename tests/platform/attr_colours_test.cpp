/*
 * Checks how a PC text attribute, with the foreground in the low four bits, the background in the
 * next three and blink on top, becomes a colour pair and style for the terminal. A palette is
 * first chosen from what the terminal offers, and the style of an attribute then depends on that
 * palette. The tables give exact results for chosen attributes, while the loops run over whole
 * ranges to check the numbering of pairs. The last test covers the smallest terminal size and the
 * notice shown below it.
 */
#include <gtest/gtest.h>

#include "platform/attr_colours.hpp"
#include "platform/curses_backend.hpp"

using namespace platform;

TEST(AttrColours, PaletteChoice) {
    EXPECT_EQ(choose_palette(true, 256, 65536, false), Palette::vga256);
    // Pairs limit the choice as much as colours do. Sixteen foregrounds on eight backgrounds need
    // pair numbers up to 1 + 7 * 16 + 15 = 128, so 64 pairs drop even a 256-colour terminal to 8
    // colours. Those need 64 pairs, and with 32 only mono is left.
    EXPECT_EQ(choose_palette(true, 256, 64, false), Palette::ansi8);
    EXPECT_EQ(choose_palette(true, 16, 256, false), Palette::ansi16);
    EXPECT_EQ(choose_palette(true, 8, 64, false), Palette::ansi8);
    EXPECT_EQ(choose_palette(true, 8, 32, false), Palette::mono);
    EXPECT_EQ(choose_palette(false, 0, 0, false), Palette::mono);
    EXPECT_EQ(choose_palette(true, 256, 65536, true), Palette::mono);
}

TEST(AttrColours, StylesPerPalette) {
    struct Case {
        Attr attr;
        Palette palette;
        CellStyle style;
    };
    // In 8 colours the pair is background * 8 + 7 - foreground, which puts light grey on black at
    // 0 * 8 + 7 - 7 = 0. Brightness does not fit into the pair there: 94 has foreground 14, which
    // becomes ANSI 3 with the first flag set. The larger palettes number pairs from 1 as 1 +
    // background * 16 + foreground, so 94 gets 1 + 80 + 14 = 95.
    const Case cases[] = {
        // 94: yellow on magenta.
        {94, Palette::vga256, {1 + 5 * 16 + 14, 227, 127, false, false, false, false}},
        {94, Palette::ansi16, {1 + 5 * 16 + 14, 3 + 8, 5, false, false, false, false}},
        {94, Palette::ansi8, {5 * 8 + 7 - 3, 3, 5, true, false, false, false}},
        {94, Palette::mono, {0, -1, -1, true, false, false, false}},
        // 7: light grey on black; in 8 colours the default pair 0.
        {7, Palette::vga256, {8, 248, 16, false, false, false, false}},
        {7, Palette::ansi8, {0, 7, 0, false, false, false, false}},
        // 112: black on light grey; mono shows it reversed.
        {112, Palette::mono, {0, -1, -1, false, false, true, false}},
        {112, Palette::ansi16, {1 + 7 * 16, 0, 7, false, false, false, false}},
        // 248: blinking dark grey on light grey.
        {248, Palette::vga256, {1 + 7 * 16 + 8, 240, 248, false, true, false, false}},
        {248, Palette::mono, {0, -1, -1, true, true, true, false}},
        // 78: yellow on red; 26 light green on blue.
        {78, Palette::ansi8, {1 * 8 + 7 - 3, 3, 1, true, false, false, false}},
        {26, Palette::ansi16, {1 + 16 + 10, 2 + 8, 4, false, false, false, false}},
        // Foreground equal to background: a blank in mono.
        {0x11, Palette::mono, {0, -1, -1, false, false, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(style_for(c.attr, c.palette), c.style) << int(c.attr) << " palette " << int(c.palette);
}

TEST(AttrColours, PairsStayInRange) {
    // Mono is left out because its styles in the table above all use pair 0.
    for (Palette p : {Palette::vga256, Palette::ansi16, Palette::ansi8}) {
        for (int a = 0; a < 256; ++a) {
            CellStyle s = style_for(static_cast<Attr>(a), p);
            EXPECT_GE(s.pair, 0);
            EXPECT_LE(s.pair, pairs_needed(p));
        }
    }
    // No two attributes without blink share a pair with different colours.
    for (int a = 0; a < 128; ++a)
        for (int b = a + 1; b < 128; ++b) {
            // Only attributes below 128 are compared, because the blink bit is not part of the
            // pair: 248 and 120 both give 121.
            CellStyle x = style_for(static_cast<Attr>(a), Palette::vga256);
            CellStyle y = style_for(static_cast<Attr>(b), Palette::vga256);
            EXPECT_NE(x.pair, y.pair);
        }
}

TEST(AttrColours, Vga256AvoidsTheThemeColours) {
    // Terminal themes commonly redefine the first 16 entries of the 256-colour palette, while
    // those from 16 up have standard values.
    for (int c = 0; c < 16; ++c)
        EXPECT_GE(vga256_colour(c), 16);
    // The PC order has blue in bit 0 and red in bit 2, ANSI the reverse. So 1 and 4 change places,
    // as do 3 and 6.
    EXPECT_EQ(ansi_colour(1), 4);  // PC blue is ANSI 4
    EXPECT_EQ(ansi_colour(4), 1);
}

TEST(TerminalSize, CheckAndNotice) {
    EXPECT_TRUE(size_fits(80, 25));
    EXPECT_TRUE(size_fits(200, 60));
    EXPECT_FALSE(size_fits(80, 24));
    EXPECT_FALSE(size_fits(79, 25));
    EXPECT_EQ(size_notice(80, 24, true), "needs 80×25, this terminal is 80×24; enlarge it");
    EXPECT_EQ(size_notice(70, 20, false), "needs 80x25, this terminal is 70x20; enlarge it");
    // The notice and its way out, wrapped to the terminal's width.
    std::vector<std::string> lines = size_notice_lines(40, 10, false);
    // The first line is 36 characters long, and " enlarge" would make it 44, over the 40 allowed.
    EXPECT_EQ(lines, (std::vector<std::string>{"needs 80x25, this terminal is 40x10;", "enlarge it",
                                               "or press Ctrl+Q to quit (changed texts", "are saved beside their files, as",
                                               "NAME.unsaved)"}));
    // size() counts bytes and the × takes two in UTF-8, so this bound is slightly stricter than
    // the width in columns.
    for (const std::string& line : size_notice_lines(20, 5, true))
        EXPECT_LE(line.size(), 20u) << line;
}
