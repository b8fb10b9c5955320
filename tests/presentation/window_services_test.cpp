/*
 * Runs WindowServices on a desktop backed by a headless backend, so keys come from a script and
 * the result is read back as screen cells. Calls go through the services, which take numbers and
 * colours from a WindowTable and open, write or close windows on the desktop. The tests then look
 * at two pictures: the desktop's own screen, which follows each change, and the backend's, which
 * still holds a message box after the box has gone. Keys must be pushed before a call that waits
 * for one.
 */
#include <gtest/gtest.h>

#include "base/error.hpp"
#include "platform/headless_backend.hpp"
#include "presentation/window_services.hpp"

using namespace presentation;
using platform::Point;
using platform::Rect;

namespace {

// Members are built in the order they are declared, and the later ones are constructed from the
// earlier: desktop from backend and user_break, services from desktop and table. Keep that order.
struct Fixture {
    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    WindowTable table = WindowTable::built_in();
    WindowServices services{desktop, table};
    platform::Screen& screen() { return desktop.screen(); }
};

}  // namespace

TEST(WindowServices, CentredBoxGeometry) {
    struct Case {
        int length;
        Rect box;
    };
    // The box is four columns wider than the length, up to 78, and its column is (80 - width) / 2
    // - 1. Length 12 gives width 16 and column 31; 73 gives 77 and (80 - 77) / 2 - 1 = 0; 82 would
    // give 86 and is held at 78.
    const Case cases[] = {
        {12, {8, 31, 3, 16}},  // a 10-character text with its two blanks
        {82, {8, 0, 3, 78}},   // an 80-character text
        {74, {8, 0, 3, 78}},
        {73, {8, 0, 3, 77}},
        {0, {8, 37, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centred_box(c.length), c.box) << c.length;
}

TEST(WindowServices, OpenWindowTakesNumberAndColoursFromTheTable) {
    Fixture f;
    ASSERT_TRUE(f.services.open_window(WindowId::msg_w, "Events", 16, 0, 8, 40));
    const platform::Window* w = f.desktop.windows().current();
    EXPECT_EQ(w->number(), 9);
    EXPECT_EQ(w->screen_attr(), 112);
    EXPECT_EQ(w->frame_attr(), 26);
    // Number 7 is the entry of about_w. Without it the window cannot open, and window 9 stays
    // current.
    f.table.remove_number(7);
    EXPECT_FALSE(f.services.open_window(WindowId::about_w, "", 6, 18, 7, 40));
    EXPECT_EQ(f.desktop.windows().current_number(), 9);
    EXPECT_TRUE(f.services.close_window(WindowId::msg_w));
    EXPECT_FALSE(f.services.close_window(WindowId::msg_w));
}

TEST(WindowServices, LogEventWritesInTheEventsWindowAndKeepsTheCurrent) {
    Fixture f;
    f.services.open_window(WindowId::vrk_w, "", 0, 0, 24, 80);
    f.services.open_window(WindowId::msg_w, "Events", 16, 0, 8, 40);
    f.services.open_window(WindowId::about_w, "", 6, 18, 7, 40);
    f.services.log_event("first");
    // A leading newline leaves an empty row before the text, so the second event lands on row 19
    // and not 18.
    f.services.log_event("\n<description> mode!");
    EXPECT_EQ(f.desktop.windows().current_number(), 7);
    EXPECT_EQ(f.screen().row_text(17), "│first                                 │");
    EXPECT_EQ(f.screen().row_text(18), "│                                      │");
    EXPECT_EQ(f.screen().row_text(19), "│<description> mode!                   │");
    // The Events window scrolls as lines are added; the cursor waits on the
    // empty last line.
    for (int i = 0; i < 6; ++i)
        f.services.log_event("line " + std::to_string(i));
    EXPECT_EQ(f.screen().row_text(17), "│line 1                                │");
    EXPECT_EQ(f.screen().row_text(21), "│line 5                                │");
    EXPECT_EQ(f.screen().row_text(22), "│                                      │");
}

TEST(WindowServices, CueLineIsWindow83OnTheLastRow) {
    Fixture f;
    f.services.open_window(WindowId::vrk_w, "", 0, 0, 24, 80);
    f.services.cue_line(94, "[main] Type 1st letter of menu item or highlight & type CR/Enter");
    EXPECT_EQ(f.desktop.windows().current_number(), 1);
    const platform::Window* cue = f.desktop.windows().find(83);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->outer(), (Rect{24, 0, 1, 80}));
    EXPECT_EQ(f.screen().row_text(24), "[main] Type 1st letter of menu item or highlight & type CR/Enter");
    // The text ends before column 79, yet that cell has the cue colour: the whole row is painted.
    EXPECT_EQ(f.screen().at({24, 79}).attr, 94);
    // A second cue line lies on top and is cut at the width.
    f.services.cue_line(7, std::string(100, 'x'));
    EXPECT_EQ(f.screen().row_text(24), std::string(80, 'x'));
    f.services.remove_cue_line();
    EXPECT_EQ(f.screen().row_text(24), "[main] Type 1st letter of menu item or highlight & type CR/Enter");
    f.services.remove_cue_line();
    EXPECT_EQ(f.screen().row_text(24), "");
    EXPECT_EQ(f.desktop.windows().current_number(), 1);
}

TEST(WindowServices, MessageBoxShowsTheTextAndMarksTheCursor) {
    Fixture f;
    f.services.open_window(WindowId::vrk_w, "", 0, 0, 24, 80);
    // A copy, compared row by row below to prove that closing the box restores what lay under it.
    platform::Screen before = f.screen();
    ASSERT_TRUE(f.backend.push_script("Enter Esc Esc"));
    EXPECT_TRUE(f.services.message_box("0123456789", EscMode::esc_enabled));
    const platform::Screen& shown = f.backend.screen();
    EXPECT_EQ(shown.row_text(9).substr(0, 31), std::string(31, ' '));
    // Byte offsets equal columns here, as a cell is one byte. The box starts at column 31, the
    // text with its two blanks fills 32 to 43, and the cursor cell is 44.
    EXPECT_EQ(shown.row_bytes(9).substr(31, 16), "\xb3 0123456789   \xb3");
    EXPECT_EQ(shown.at({9, 44}).attr, 78);
    EXPECT_EQ(shown.at({9, 43}).attr, 15);
    EXPECT_EQ(shown.cursor, (Point{9, 44}));
    EXPECT_EQ(f.desktop.windows().current_number(), 1);
    for (int r = 0; r < 25; ++r)
        EXPECT_EQ(f.screen().row(r), before.row(r));
    // The second key, Esc, refuses the box when Esc is enabled; the third, also Esc, counts as
    // acceptance when it is disabled.
    EXPECT_FALSE(f.services.message_box("x", EscMode::esc_enabled));
    EXPECT_TRUE(f.services.message_box("x", EscMode::esc_disabled));
}

// A text too long for one line is wrapped at blanks, the box one row higher
// per line; a line that fills the box leaves no empty row after it.
TEST(WindowServices, MessageBoxWrapsALongText) {
    Fixture f;
    std::string first(74, 'a');
    ASSERT_TRUE(f.backend.push_script("Enter"));
    EXPECT_TRUE(f.services.message_box(first + " bb", EscMode::esc_disabled));
    const platform::Screen& shown = f.backend.screen();
    EXPECT_EQ(shown.row_bytes(8).substr(0, 2), "\xda\xc4");  // 78 wide, from column 0
    EXPECT_EQ(shown.row_bytes(9).substr(0, 78), "\xb3 " + first + " \xb3");
    EXPECT_EQ(shown.row_bytes(10).substr(0, 78), "\xb3 bb" + std::string(73, ' ') + "\xb3");
    EXPECT_EQ(shown.row_bytes(11).substr(0, 2), "\xc0\xc4");
    // The last line decides the cursor: border at 0, blank at 1, "bb" at 2 and 3, blank at 4, so
    // column 5.
    EXPECT_EQ(shown.cursor, (Point{10, 5}));
}

TEST(WindowServices, MessageBoxRemovesItsWindowWhenInputEnds) {
    Fixture f;
    // No script was pushed, so waiting for a key throws. The box must still be closed on that way
    // out, or it would remain the current window.
    EXPECT_THROW(f.services.message_box("no keys", EscMode::esc_enabled), base::Error);
    EXPECT_FALSE(f.desktop.windows().has_current());
}
