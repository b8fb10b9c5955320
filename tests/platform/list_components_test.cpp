/*
 * Tests the pick list, the long list and the line input by running each on a bench with a scripted
 * keyboard. A script that ends in a choice or Esc makes run return true and leaves a result to
 * compare; one that stops earlier makes it return false, which the drawing tests use to look at
 * the component as it last stood. Many cases also check the window list afterwards, because a
 * component must take its own window away.
 */
#include <gtest/gtest.h>

#include "platform/highlight.hpp"
#include "platform/line_input.hpp"
#include "platform/long_list.hpp"
#include "platform/pick_list.hpp"
#include "tests/platform/component_bench.hpp"

namespace platform {
namespace {

const std::vector<std::string> text_actions = {"edit/compile text", "load text", "save text", "rename text",
                                               "discard text"};

// The corner is the top left cell of the frame. The widest item has 17 characters; a blank and a
// frame cell on each side make the window 21 wide, and five items with the frame make it 7 high.
PickListRequest text_menu() { return PickListRequest{"<description>", text_actions, 121, 94, {14, 58}}; }

TEST(PickList, ShowsTheItemsWithTheFirstHighlighted) {
    ComponentBench bench;
    bench.desktop.windows().make(WindowSpec{4, 7, 0, "", 0, 0, 24, 80});
    EXPECT_FALSE(bench.run("", [&] { pick_list(bench.desktop, text_menu()); }));
    EXPECT_EQ(bench.shown(14, 20),
              "                                                          ┌───<description>───┐\n"
              "                                                          │ edit/compile text │\n"
              "                                                          │ load text         │\n"
              "                                                          │ save text         │\n"
              "                                                          │ rename text       │\n"
              "                                                          │ discard text      │\n"
              "                                                          └───────────────────┘\n");
    const Screen& screen = bench.backend.screen();
    EXPECT_EQ(screen.at({15, 60}).attr, highlight_attr(121));
    EXPECT_EQ(screen.at({16, 60}).attr, 121);
    EXPECT_EQ(screen.at({14, 58}).attr, 94);
}

TEST(PickList, Choices) {
    struct Row {
        const char* script;
        std::optional<int> chosen;
    };
    // Choices count from 1 and Esc gives none. Up from the first item wraps to the fifth. A first
    // letter in either case chooses at once, without Enter, while a letter that begins no item is
    // ignored.
    const Row rows[] = {
        {"Enter", 1},      {"Down Down Enter", 3}, {"Up Enter", 5},   {"End Up F10", 4},
        {"r", 4},          {"D", 5},               {"x Down Enter", 2}, {"Esc", std::nullopt},
        {"Down Esc", std::nullopt},
    };
    for (const Row& row : rows) {
        ComponentBench bench;
        bench.desktop.windows().make(WindowSpec{4, 7, 0, "", 0, 0, 24, 80});
        std::optional<int> chosen;
        EXPECT_TRUE(bench.run(row.script, [&] { chosen = pick_list(bench.desktop, text_menu()); })) << row.script;
        EXPECT_EQ(chosen, row.chosen) << row.script;
        EXPECT_EQ(bench.desktop.windows().numbers(), std::vector<int>{4}) << row.script;
        EXPECT_EQ(bench.desktop.windows().current_number(), 4);
    }
}

TEST(PickList, KeepsItsWindowOnTheScreen) {
    PickListRequest request = text_menu();
    request.corner = {22, 75};
    PickList state(request);
    // The window moves up and left until it fits: 80 - 21 gives column 59, and row 17 with 7 rows
    // ends on row 23, so row 24 stays free.
    EXPECT_EQ(state.window, (Rect{17, 59, 7, 21}));
    ComponentBench bench;
    EXPECT_TRUE(bench.run("Esc", [&] { pick_list(bench.desktop, request); }));
    EXPECT_TRUE(bench.desktop.windows().numbers().empty());
}

TEST(PickList, WindowGoesAlsoWhenAnErrorPassesThrough) {
    ComponentBench bench;
    bench.desktop.windows().make(WindowSpec{4, 7, 0, "", 0, 0, 24, 80});
    // The keys run out while the list is still open, so it is left without a choice, and its
    // window must go on that way out too.
    EXPECT_FALSE(bench.run("Down", [&] { pick_list(bench.desktop, text_menu()); }));
    EXPECT_EQ(bench.desktop.windows().numbers(), std::vector<int>{4});
}

std::vector<std::string> window_names() {
    return {"vrk_w",  "vrk_menu_w", "vrk_cues", "describe_w", "question_w", "search_w", "mwg_w",
            "colors_w", "edit_w",   "interrupt_w", "data_w",  "files_w",    "io_menu_w", "pick_w"};
}

TEST(LongList, ScrollsWithinItsLimit) {
    ComponentBench bench;
    LongListRequest request{"Windows", window_names(), 112, 26, {3, 2}, 4};
    // Five Downs reach item 6, search_w. With 4 rows in sight the list scrolls just far enough to
    // show it at the bottom, so item 3 comes first.
    EXPECT_FALSE(bench.run("Down Down Down Down Down", [&] { long_list(bench.desktop, request); }));
    EXPECT_EQ(bench.shown(3, 8),
              "  ┌───Windows───┐\n"
              "  │ vrk_cues    │\n"
              "  │ describe_w  │\n"
              "  │ question_w  │\n"
              "  │ search_w    │\n"
              "  └─────────────┘\n");
    EXPECT_EQ(bench.backend.screen().at({7, 4}).attr, highlight_attr(112));
}

TEST(LongList, Choices) {
    struct Row {
        const char* script;
        std::optional<int> chosen;
    };
    // Unlike in the pick list, a letter only moves the highlight to the next name that begins with
    // it, and Enter chooses: one d finds describe_w (4), a second data_w (11). PgDn moves 4 items,
    // from 1 to 5 to 9.
    const Row rows[] = {
        {"Enter", 1},  {"PgDn PgDn Enter", 9},   {"End F10", 14}, {"m Enter", 7},
        {"d d Enter", 11}, {"d Enter", 4}, {"i Enter", 10}, {"z Enter", 1},   {"Esc", std::nullopt},
    };
    for (const Row& row : rows) {
        ComponentBench bench;
        LongListRequest request{"Windows", window_names(), 112, 26, {3, 2}, 4};
        std::optional<int> chosen;
        EXPECT_TRUE(bench.run(row.script, [&] { chosen = long_list(bench.desktop, request); })) << row.script;
        EXPECT_EQ(chosen, row.chosen) << row.script;
        EXPECT_TRUE(bench.desktop.windows().numbers().empty());
    }
}

TEST(LineInput, Editing) {
    struct Row {
        const char* start;
        const char* script;
        std::optional<std::string> result;
    };
    // The cursor starts at the end of the text, so Left and Backspace on "abc" remove the b. C-y
    // empties the line, and Esc gives no result, which differs from an empty one.
    const Row rows[] = {
        {"*.SAY", "Enter", "*.SAY"},
        {"*.SAY", "\"fam\" Enter", "fam"},                 // the first character replaces
        {"*.SAY", "End \"x\" Enter", "*.SAYx"},            // a move keeps the text
        {"abc", "Home Del Right \"Z\" Enter", "bZc"},
        {"abc", "Left Backspace Enter", "ac"},
        {"abc", "C-y \"q\" Enter", "q"},
        {"abc", "Esc", std::nullopt},
        {"", "\"a b\" Tab Enter", "a b"},                  // control keys insert nothing
    };
    for (const Row& row : rows) {
        ComponentBench bench;
        bench.desktop.windows().make(WindowSpec{81, 112, 94, "", 9, 18, 3, 60});
        std::optional<std::string> result;
        EXPECT_TRUE(bench.run(row.script, [&] {
            result = read_line_input(bench.desktop, LineInputRequest{{0, 17}, 40, row.start});
        })) << row.script;
        EXPECT_EQ(result, row.result) << row.script;
    }
}

TEST(LineInput, ScrollsALongLine) {
    ComponentBench bench;
    bench.desktop.windows().make(WindowSpec{81, 112, 0, "", 0, 0, 1, 20});
    std::string long_text(30, 'a');
    long_text += "XYZ";
    EXPECT_FALSE(bench.run("End", [&] { read_line_input(bench.desktop, LineInputRequest{{0, 2}, 10, long_text, 40}); }));
    // The field is 10 cells wide, and its last cell is kept for the cursor behind the text. So the
    // last 9 of the 33 characters show, and the cursor stands at 2 + 9 = 11.
    EXPECT_EQ(bench.shown(0, 0), "  aaaaaaXYZ\n");
    EXPECT_EQ(bench.backend.screen().cursor, (Point{0, 11}));
    EXPECT_TRUE(bench.backend.screen().cursor_visible);
}

}  // namespace
}  // namespace platform
