/*
 * Tests a scrolling text view and a temporary cue line without a real terminal. The scroll tests
 * build a view directly, feed it keys from a headless script and check which line and column come
 * first. The drawing test runs show_text through the bench and compares the screen, and the cue
 * test checks that a hint's text comes and goes with the scope of its CueHint object.
 */
#include "platform/help_viewer.hpp"

#include <gtest/gtest.h>

#include "platform/cue_hint.hpp"
#include "tests/platform/component_bench.hpp"

namespace platform {
namespace {

// The last line ends with a newline too. The view must not count an empty line after it, or End in
// the 30-line test would give 23 instead of 22.
std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(TextView, ScrollKeys) {
    struct Row {
        const char* script;
        int top;
        int left;
    };
    // The window is 10 rows high with its frame, so 8 lines show and the last possible top is 30 -
    // 8 = 22. A page moves 7 lines, which keeps one old line in sight; four pages would be 28 but
    // stop at 22.
    const Row rows[] = {
        {"Down Down", 2, 0},  {"Down Up Up", 0, 0},   {"PgDn", 7, 0},         {"PgDn PgDn PgDn PgDn", 22, 0},
        {"End", 22, 0},       {"End PgUp", 15, 0},    {"Right Right", 0, 0},  {"Right Left Left", 0, 0},
        {"End C-Home", 0, 0}, {"x y Tab", 0, 0},
    };
    for (const Row& row : rows) {
        TextView view(TextViewRequest{"", numbered_lines(30), 7, 7, {0, 0, 10, 40}});
        HeadlessBackend keys(row.script);
        UserBreak user_break;
        while (keys.keys_left() > 0)
            EXPECT_EQ(view.handle_key(keys.read_key(user_break)), KeyResult::go_on) << row.script;
        EXPECT_EQ(view.top, row.top) << row.script;
        EXPECT_EQ(view.left, row.left) << row.script;
    }
    for (const char* closing : {"Esc", "Enter", "F1", "F10"}) {
        TextView view(TextViewRequest{"", "x", 7, 7});
        EXPECT_EQ(view.handle_key(*parse_key_name(closing)), KeyResult::done) << closing;
    }
}

// Sideways the view goes no farther than the longest line's end at the
// right edge (38 columns here), in steps of 8.
TEST(TextView, ScrollsSidewaysToTheLongestLine) {
    struct Row {
        std::size_t longest;
        const char* script;
        int left;
    };
    // For 53 characters the limit is 53 - 38 = 15, so the second Right stops at 15, not 16, and a
    // Left from there gives 7. With 38 characters or fewer there is nothing to scroll to.
    const Row rows[] = {
        {53, "Right", 8},        {53, "Right Right", 15},       {53, "Right Right Right Right", 15},
        {53, "Right Right Left", 7}, {53, "Right Left Left", 0}, {53, "Right Right Home", 0},
        {46, "Right Right", 8},  {38, "Right", 0},              {12, "Right Right", 0},
    };
    for (const Row& row : rows) {
        std::string text = "short\n" + std::string(row.longest, 'x') + "\n\tx\n";
        TextView view(TextViewRequest{"", text, 7, 7, {0, 0, 10, 40}});
        HeadlessBackend keys(row.script);
        UserBreak user_break;
        while (keys.keys_left() > 0)
            view.handle_key(keys.read_key(user_break));
        EXPECT_EQ(view.left, row.left) << row.longest << " " << row.script;
    }
}

TEST(TextView, ShowsTabsAsBlanksAndScrollsSideways) {
    ComponentBench bench;
    std::string text = "a\tb\n" + std::string(50, '-') + "END\n\x01\x02";
    // The script ends before a closing key, so run gives false, but the last drawing can still be
    // compared. The frame leaves 28 columns, so six Rights stop at 53 - 28 = 25.
    EXPECT_FALSE(bench.run("Right Right Right Right Right Right", [&] {
        show_text(bench.desktop, TextViewRequest{"T", text, 7, 7, {2, 2, 6, 30}});
    }));
    EXPECT_EQ(bench.shown(2, 7),
              "  ┌─────────────T──────────────┐\n"
              "  │                            │\n"
              "  │-------------------------END│\n"
              "  │                            │\n"
              "  │                            │\n"
              "  └────────────────────────────┘\n");
    ComponentBench start;
    EXPECT_FALSE(start.run("", [&] { show_text(start.desktop, TextViewRequest{"T", text, 7, 7, {2, 2, 6, 30}}); }));
    EXPECT_EQ(start.shown(3, 5),
              "  │a       b                   │\n"
              "  │----------------------------│\n"
              "  │☺☻                          │\n");
}

TEST(CueHint, ShowsOverTheCueLineAndGoes) {
    ComponentBench bench;
    WindowStack& windows = bench.desktop.windows();
    windows.make(WindowSpec{cue_line_window, 94, 0, "", 24, 0, 1, 80});
    windows.write_run({0, 0}, 80, "[view] the caller's cue line");
    // Made last, this window is the current one, and it must stay current while the hint shows and
    // after it goes.
    windows.make(WindowSpec{17, 7, 43, "", 0, 0, 24, 80});
    {
        CueHint hint(bench.desktop, 112, "[line] the component's keys");
        EXPECT_EQ(windows.current_number(), 17);
        EXPECT_EQ(bench.desktop.screen().row_text(24), "[line] the component's keys");
        EXPECT_EQ(bench.desktop.screen().at({24, 0}).attr, 94);  // the caller's colours
    }
    EXPECT_EQ(windows.current_number(), 17);
    EXPECT_EQ(bench.desktop.screen().row_text(24), "[view] the caller's cue line");
    {
        CueHint none(bench.desktop, 112, "");
        EXPECT_EQ(windows.numbers(), (std::vector<int>{cue_line_window, 17}));
    }
}

}  // namespace
}  // namespace platform
