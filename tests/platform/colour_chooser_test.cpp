/*
 * Drives the colour chooser with scripted keys and checks the attribute it returns along with the
 * window it recolours. Each test makes a window on a fresh bench and runs choose_colour while the
 * script feeds it keys. Moves recolour the window at once, Enter or F10 keeps the choice and Esc
 * puts the old colour back. The chooser's palette is a window of its own, whose placement is
 * tested separately.
 */
#include "platform/colour_chooser.hpp"

#include <gtest/gtest.h>

#include "tests/platform/component_bench.hpp"

namespace platform {
namespace {

// The numbers after the title are row, column, height and width, so the window's last cell is at
// row 14, column 69.
WindowSpec dialog(Attr screen, Attr frame) { return WindowSpec{10, screen, frame, "Set colors...", 5, 30, 10, 40}; }

TEST(ColourChooser, Choices) {
    struct Row {
        ColourPart target;
        Attr screen, frame;
        const char* script;
        Attr result;
    };
    // Left and Right change the foreground in the low four bits, Up and Down the background above
    // it, and both wrap within their own part. From 26 (0x1a), Right gives 27 and Down 42 (0x2a).
    // Left from 1 would reach 0, which for a frame means no frame, so it goes on to 15. Enter on
    // 0x9e gives 0x1e because the palette has no blinking colours.
    const Row rows[] = {
        {ColourPart::frame, 112, 26, "Enter", 26},
        {ColourPart::frame, 112, 26, "Right F10", 27},
        {ColourPart::frame, 112, 26, "Down Enter", 42},
        {ColourPart::frame, 112, 26, "Up Up Enter", 0x70 | 10},     // 1 -> 0 -> 7
        {ColourPart::frame, 112, 26, "Right Right Esc", 26},
        {ColourPart::frame, 112, 1, "Left Enter", 15},               // black on black is passed over
        {ColourPart::frame, 112, 16, "Left Enter", 31},           
        {ColourPart::frame, 112, 0x9e, "Esc", 0x9e},                 // Esc keeps a blinking colour
        {ColourPart::frame, 112, 0x9e, "Enter", 0x1e},
        {ColourPart::interior, 112, 26, "Left Enter", 127},
        {ColourPart::interior, 112, 26, "Home PgDn Enter", 0x70},
        {ColourPart::interior, 112, 26, "End PgUp Enter", 0x0f},
        {ColourPart::interior, 112, 26, "Down Down Esc", 112},
        {ColourPart::interior, 0, 26, "Left Enter", 15},             // black on black is a fine interior
    };
    for (const Row& row : rows) {
        ComponentBench bench;
        bench.desktop.windows().make(dialog(row.screen, row.frame));
        Attr result = 0;
        EXPECT_TRUE(bench.run(row.script, [&] { result = choose_colour(bench.desktop, row.target); })) << row.script;
        EXPECT_EQ(result, row.result) << row.script;
        const Window* window = bench.desktop.windows().current();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->number(), 10);
        // The window must end up with the returned colour, after Esc too, when the moves before it
        // have already recoloured it.
        EXPECT_EQ(row.target == ColourPart::frame ? window->frame_attr() : window->screen_attr(), row.result);
        // Only the dialog is left, so the chooser has closed its own window.
        EXPECT_EQ(bench.desktop.windows().numbers(), std::vector<int>{10});
    }
}

TEST(ColourChooser, ShowsEachChoiceAtOnce) {
    ComponentBench bench;
    bench.desktop.windows().make(dialog(112, 26));
    // The script has no Enter or Esc, so the keys run out with the chooser still open. That is why
    // false is expected, and why the screen can be looked at in the middle of a choice.
    EXPECT_FALSE(bench.run("Right Down", [&] { choose_colour(bench.desktop, ColourPart::frame); }));
    const Screen& screen = bench.backend.screen();
    EXPECT_EQ(screen.at({5, 30}).attr, 0x2b);  // the dialog's frame in the choice
    EXPECT_EQ(screen.at({14, 69}).attr, 0x2b);
    EXPECT_EQ(bench.shown(5, 7),
              "            ┌────────────────┐┌────────────Set colors...─────────────┐\n"
              "            │xxxxxxxxxxxxxxxx││                                      │\n"
              "            │xxxxxxxxxxxxxxxx││                                      │\n");
    // The palette's inside starts at row 6, column 13, with a row for each background and a column
    // for each foreground. The choice 0x2b is therefore at row 6 + 2 = 8, column 13 + 11 = 24,
    // where the cursor stands as well.
    EXPECT_EQ(screen.at({8, 13 + 11}).ch, '*');  // background 2, foreground 11
    EXPECT_EQ(screen.at({8, 13 + 11}).attr, 0x2b);
    EXPECT_EQ(screen.at({6, 13 + 4}).attr, 0x04);
    EXPECT_EQ(screen.cursor, (Point{8, 24}));
}

TEST(ColourChooser, PaletteFindsRoom) {
    struct Row {
        Rect window;
        Rect palette;
    };
    // The palette takes 10 rows and 18 columns: 8 backgrounds by 16 foregrounds plus a frame. It
    // touches the window where it fits, as in 30 - 18 = 12 on the left or 12 - 10 = 2 above. With
    // no room on any side it covers part of the window.
    const Row rows[] = {
        {{5, 30, 10, 40}, {5, 12, 10, 18}},   // left
        {{0, 0, 10, 40}, {0, 40, 10, 18}},    // right
        {{0, 0, 10, 70}, {10, 0, 10, 18}},    // below
        {{12, 0, 11, 70}, {2, 0, 10, 18}},    // above
        {{0, 0, 24, 80}, {0, 0, 10, 18}},     // no room: the corner
    };
    for (const Row& row : rows)
        EXPECT_EQ(palette_place(row.window), row.palette);
}

TEST(ColourChooser, AWindowWithoutFrameHasNoFrameColour) {
    ComponentBench bench;
    bench.desktop.windows().make(dialog(112, 0));
    // The empty script shows that the call returns 0 at once, without waiting for a key.
    EXPECT_TRUE(bench.run("", [&] { EXPECT_EQ(choose_colour(bench.desktop, ColourPart::frame), 0); }));
}

}  // namespace
}  // namespace platform
