/*
 * Tests the yes-or-no question in three layers: what a key means, how the line with the default is
 * worded, and the window that shows it and waits for a key. The window tests run on a headless
 * backend with scripted keys, pushed before the question is asked, and read the backend's screen
 * afterwards, as it still shows the closed window.
 */
#include <gtest/gtest.h>

#include "platform/headless_backend.hpp"
#include "shell/ask_yes_no.hpp"

using namespace shell;
using platform::char_key;
using platform::extended_key;
using platform::Key;

TEST(AskYesNo, KeyTable) {
    struct Case {
        Key key;
        bool yes_with_default_yes;
        bool yes_with_default_no;
    };
    // Y and N in either case, and Esc, have a fixed meaning, Esc being no. The other keys, among
    // them Enter, blank, function keys and code 3, take the default: 'x' is yes under
    // default_is_yes and no under default_is_no.
    const Case cases[] = {
        {char_key('y'), true, true},   {char_key('Y'), true, true},   {char_key('n'), false, false},
        {char_key('N'), false, false}, {char_key(13), true, false},   {char_key(' '), true, false},
        {char_key(27), false, false},  {char_key('x'), true, false},  {char_key('j'), true, false},
        {extended_key(59), true, false}, {extended_key(72), true, false}, {char_key(3), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_means_yes(c.key, YesNoDefault::default_is_yes), c.yes_with_default_yes) << platform::key_name(c.key);
        EXPECT_EQ(key_means_yes(c.key, YesNoDefault::default_is_no), c.yes_with_default_no) << platform::key_name(c.key);
    }
}

TEST(AskYesNo, LineStatesTheDefault) {
    // The capital letter marks the default. The blanks at both ends belong to the line and count
    // in the width of the window.
    EXPECT_EQ(yes_no_line("File exists: overwrite?", YesNoDefault::default_is_yes), " File exists: overwrite? [Y/n] ");
    EXPECT_EQ(yes_no_line("Discard changes in <question>?", YesNoDefault::default_is_no),
              " Discard changes in <question>? [y/N] ");
}

namespace {

// Declared in order of dependence: the desktop is constructed from the two members above it, the
// services from the desktop and the table.
struct Fixture {
    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    presentation::WindowTable table = presentation::WindowTable::built_in();
    presentation::WindowServices services{desktop, table};
};

}  // namespace

TEST(AskYesNo, WindowGeometryAndAnswerCell) {
    Fixture f;
    f.services.open_window(presentation::WindowId::vrk_w, "", 0, 0, 24, 80);
    ASSERT_TRUE(f.backend.push_script("y"));
    EXPECT_TRUE(ask_yes_no(f.services, "Quit?", YesNoDefault::default_is_no));
    // " Quit? [y/N] " is 13 long: width 17, column (80 - 17) / 2 - 1 = 30.
    const platform::Screen& shown = f.backend.screen();
    EXPECT_EQ(shown.row_text(8), std::string(30, ' ') + "┌───────────────┐");
    EXPECT_EQ(shown.row_text(9), std::string(30, ' ') + "│ Quit? [y/N]   │");
    EXPECT_EQ(shown.at({9, 30}).attr, 74);
    EXPECT_EQ(shown.at({9, 31}).attr, 15);
    // The frame is at column 30 and the 13 characters fill 31 to 43, so the answer cell with its
    // own colour is 44.
    EXPECT_EQ(shown.at({9, 44}).attr, 78);
    EXPECT_EQ(shown.cursor, (platform::Point{9, 44}));
    EXPECT_EQ(f.desktop.windows().current_number(), 1);
    // The window is gone from the desktop and the row is empty again.
    EXPECT_EQ(f.desktop.screen().row_text(9), "");
}

TEST(AskYesNo, LongQuestionIsCutAtTheWindowEdge) {
    Fixture f;
    ASSERT_TRUE(f.backend.push_script("Esc"));
    std::string question(90, 'q');
    EXPECT_FALSE(ask_yes_no(f.services, question, YesNoDefault::default_is_yes));
    const platform::Screen& shown = f.backend.screen();
    // The line is 1 + 90 + 7 = 98 characters, but the window stops at 78 columns with 76 inside:
    // one blank and 75 letters. The "[Y/n]" is lost, and Esc still answers no.
    EXPECT_EQ(shown.row_text(9), "│ " + std::string(75, 'q') + "│");
}

TEST(AskYesNo, WithoutATableEntryThereIsNoAnswer) {
    Fixture f;
    // Entry 18 is the one the question needs. Without it the answer is no, despite the yes
    // default, and the waiting key is not read.
    f.table.remove_number(18);
    ASSERT_TRUE(f.backend.push_script("y"));
    EXPECT_FALSE(ask_yes_no(f.services, "Sure?", YesNoDefault::default_is_yes));
    EXPECT_EQ(f.backend.keys_left(), 1u);
}
