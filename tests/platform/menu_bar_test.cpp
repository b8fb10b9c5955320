#include <gtest/gtest.h>

#include "base/error.hpp"
#include "platform/headless_backend.hpp"
#include "platform/menu_bar.hpp"

using namespace platform;

namespace {

std::vector<MenuEntry> entries() {
    return {{"About", {}}, {"Bye!", {}}, {"Description", {}}, {"Question", {}},
            {"Search", {}}, {"UI", {"set colors", "save colors", "aux status lines"}}, {"Xos", {}}};
}

// The choices a key script makes, with a handler that keeps the menu up
// until Bye! (2, 0).
std::vector<MenuChoice> choices_of(const std::string& script) {
    HeadlessBackend backend;
    EXPECT_TRUE(backend.push_script(script));
    UserBreak user_break;
    Desktop desktop(backend, user_break);
    std::vector<MenuChoice> made;
    try {
        run_menu_bar(desktop, entries(), 26, [&](int entry, int sub) {
            made.push_back({entry, sub});
            return !(entry == 2 && sub == 0);
        });
    } catch (const base::Error& e) {
        ADD_FAILURE() << "error " << e.number << " after " << made.size() << " choices";
    }
    EXPECT_EQ(backend.keys_left(), 0u);
    EXPECT_TRUE(desktop.windows().numbers().empty());
    return made;
}

}  // namespace

TEST(MenuBar, KeysGiveChoices) {
    struct Case {
        const char* script;
        std::vector<MenuChoice> choices;
    };
    const Case cases[] = {
        {"Enter b", {{1, 0}, {2, 0}}},
        {"a d q s x B", {{1, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}, {2, 0}}},
        {"Right Enter", {{2, 0}}},
        {"Left Enter b", {{7, 0}, {2, 0}}},                   // wraps to the last
        {"End Left Down Enter b", {{6, 1}, {2, 0}}},           // Down opens UI's list
        {"u Down Enter b", {{6, 2}, {2, 0}}},
        {"u Up Enter b", {{6, 3}, {2, 0}}},                    // wraps to the last sub-entry
        {"u a u S Enter b", {{6, 3}, {6, 2}, {2, 0}}},         // sub-entries by first letter; two begin
        {"u s s Enter u s s s Enter b", {{6, 1}, {6, 2}, {2, 0}}},  // with s: each s highlights the next
        {"u Esc Esc Enter Enter b", {{6, 1}, {2, 0}}},   // Esc closes the list; Esc on the bar does nothing
        {"u Right Enter b", {{7, 0}, {2, 0}}},                 // Right closes it and moves on
        {"Tab Tab Enter b", {{3, 0}, {2, 0}}},
        {"z 1 Space #200 b", {{2, 0}}},                        // keys without meaning
        {"F1 Esc u F1 Esc Enter b", {{6, 1}, {2, 0}}},         // F1: the help, on the bar and in the list
        {"F10 Right F10", {{1, 0}, {2, 0}}},                   // F10 chooses as Enter does,
        {"u Down F10 b", {{6, 2}, {2, 0}}},                    // on the bar and in the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(choices_of(c.script), c.choices);
    }
}

TEST(MenuBar, DrawsTheBarAndTheOpenList) {
    HeadlessBackend backend;
    UserBreak user_break;
    Desktop desktop(backend, user_break);
    MenuBar bar(entries(), 26);
    desktop.windows().make(bar.bar_window());
    bar.handle_key(char_key('u'));
    EXPECT_TRUE(bar.sub_open());
    bar.handle_key(extended_key(scan::down));
    bar.draw(desktop);
    const Screen& s = desktop.screen();
    EXPECT_EQ(s.row_text(0), "  About  Bye!  Description  Question  Search  UI  Xos                   F1=help");
    EXPECT_EQ(bar.label_column(5), 46);
    EXPECT_EQ(s.at({0, 46}).attr, 0x21);  // highlighted: colours swapped
    EXPECT_EQ(s.at({0, 2}).attr, 26);
    EXPECT_EQ(s.row_text(1).substr(45), "┌──────────────────┐");
    EXPECT_EQ(s.row_text(2).substr(45), "│ set colors       │");
    EXPECT_EQ(s.row_text(3).substr(45), "│ save colors      │");
    EXPECT_EQ(s.at({3, 46}).attr, 0x21);
    EXPECT_EQ(s.row_text(4).substr(45), "│ aux status lines │");
    bar.handle_key(char_key(27));
    bar.draw(desktop);
    EXPECT_EQ(s.row_text(2), "");
    EXPECT_EQ(desktop.windows().numbers(), std::vector<int>{81});
}

TEST(MenuBar, OutputGoesOnToTheWindowCurrentBefore) {
    HeadlessBackend backend("a");
    UserBreak user_break;
    Desktop desktop(backend, user_break);
    desktop.windows().make({1, 7, 0, "", 0, 0, 24, 80});
    int current_in_handler = 0;
    run_menu_bar(desktop, entries(), 26, [&](int, int) {
        current_in_handler = desktop.windows().current_number();
        return false;
    });
    EXPECT_EQ(current_in_handler, 1);
    EXPECT_EQ(desktop.windows().numbers(), std::vector<int>{1});
}
