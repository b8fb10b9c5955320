/*
 * Checks WindowTable as an ordered list of window entries that is searched from the front. Entries
 * are found by identifier or by name, removed by number and added at the end, so changing one
 * means looking it up, removing it and appending the altered copy. Order therefore carries
 * meaning, and the tests check it along with the values.
 */
#include <gtest/gtest.h>

#include "presentation/window_table.hpp"

using namespace presentation;

TEST(WindowTable, BuiltInOrderAndValues) {
    WindowTable t = WindowTable::built_in();
    ASSERT_EQ(t.entries().size(), 20u);
    const char* order[] = {"vrk_w", "vrk_menu_w", "vrk_cues", "describe_w", "question_w", "search_w", "msg_w",
                           "colors_w", "edit_w", "interrupt_w", "data_w", "files_w", "io_menu_w", "pick_w",
                           "save_w", "load_w", "rename_w", "discard_w", "confirm_w", "about_w"};
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(window_id_name(t.entries()[i].id), order[i]) << i;
    EXPECT_EQ(t.entries()[0], (WindowAttrs{WindowId::vrk_w, "vrk_w", 1, 7, 0}));
    // Identifier and name are separate: the entry of msg_w is named "mwg_w", and lookup_name goes
    // by the name.
    EXPECT_EQ(t.entries()[6], (WindowAttrs{WindowId::msg_w, "mwg_w", 9, 112, 26}));
    EXPECT_EQ(t.entries()[9], (WindowAttrs{WindowId::interrupt_w, "interrupt_w", 19, 79, 81}));
    EXPECT_EQ(t.entries()[19], (WindowAttrs{WindowId::about_w, "about_w", 7, 18, 94}));
    // Every identifier once; numbers 1 to 20 once each.
    std::vector<int> numbers;
    for (const WindowAttrs& e : t.entries())
        numbers.push_back(e.number);
    // Once sorted, a missing or repeated number would put some position out of step with i + 1.
    std::sort(numbers.begin(), numbers.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i + 1);
}

TEST(WindowTable, LookupsByIdAndByName) {
    WindowTable t = WindowTable::built_in();
    EXPECT_EQ(t.lookup(WindowId::msg_w)->name, "mwg_w");
    EXPECT_EQ(t.lookup_name("mwg_w")->id, WindowId::msg_w);
    EXPECT_FALSE(t.lookup_name("msg_w"));
    EXPECT_EQ(t.lookup_name("edit_w")->number, 17);
    EXPECT_FALSE(t.lookup_name("EDIT_W"));
}

TEST(WindowTable, ReplaceMovesTheEntryToTheEnd) {
    WindowTable t = WindowTable::built_in();
    // The entry is copied out before it is removed, since the lookup would find nothing
    // afterwards.
    WindowAttrs cues = *t.lookup(WindowId::vrk_cues);
    EXPECT_TRUE(t.remove_number(cues.number));
    cues.screen_attr = 31;
    t.append(cues);
    EXPECT_EQ(t.entries().size(), 20u);
    EXPECT_EQ(t.entries().back(), cues);
    // The entries behind the removed one move up: describe_w goes from index 3 to 2.
    EXPECT_EQ(t.entries()[2].id, WindowId::describe_w);
    EXPECT_EQ(t.lookup(WindowId::vrk_cues)->screen_attr, 31);
    EXPECT_FALSE(t.remove_number(99));
}

TEST(WindowTable, FirstMatchWinsAndEmptyTableFails) {
    WindowTable t;
    EXPECT_FALSE(t.lookup(WindowId::vrk_w));
    // Appending does not refuse a repeated identifier. The earlier entry hides the later one until
    // it is removed.
    t.append({WindowId::vrk_w, "a", 1, 7, 0});
    t.append({WindowId::vrk_w, "b", 2, 7, 0});
    EXPECT_EQ(t.lookup(WindowId::vrk_w)->name, "a");
    t.remove_number(1);
    EXPECT_EQ(t.lookup(WindowId::vrk_w)->name, "b");
    t.clear();
    EXPECT_TRUE(t.entries().empty());
}

TEST(WindowTable, IdentifierNamesRoundTrip) {
    for (int i = 0; i < window_id_count; ++i) {
        auto id = static_cast<WindowId>(i);
        EXPECT_EQ(window_id_from_name(window_id_name(id)), id);
    }
    // This name belongs to an entry in the table and is no identifier, so the conversion refuses
    // it.
    EXPECT_FALSE(window_id_from_name("mwg_w"));
}
