/*
 * Runs the main menu's entries, its questions before leaving and its about box without a terminal:
 * a headless backend feeds scripted keys, and the tests then look at the screen, the windows and
 * the slots. The Fixture puts recorders in place of the session's actions, so a dispatch shows up
 * as a string in calls. Keys must be scripted before the menu code is called, and a zero
 * keys_left() afterwards shows that it read them to the end.
 */
#include <gtest/gtest.h>

#include "base/error.hpp"
#include "platform/headless_backend.hpp"
#include "shell/main_menu.hpp"

using namespace shell;

namespace {

// Declaration order matters: desktop is built from backend and user_break, and session from
// desktop. The recorders capture this, so a Fixture must stay where it was built.
struct Fixture {
    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    Session session{desktop, {}};
    std::vector<std::string> calls;

    Fixture() {
        session.actions.text_mode = [this](SlotKind k) { calls.push_back(k == SlotKind::say ? "say" : "ask"); };
        session.actions.search = [this] { calls.push_back("search"); };
        session.actions.set_colors = [this] { calls.push_back("set colors"); };
        session.actions.save_colors = [this] { calls.push_back("save colors"); };
        // These two windows are open from the start, and the dispatch test checks that no others
        // remain after an action. msg_w begins at row 16, so its first line inside the frame is
        // row 17.
        session.services.open_window(presentation::WindowId::vrk_w, "", 0, 0, 24, 80);
        session.services.open_window(presentation::WindowId::msg_w, "Events", 16, 0, 8, 40);
    }
};

}  // namespace

TEST(MainMenu, HasSevenEntriesAndTheUiList) {
    auto entries = main_menu_entries();
    ASSERT_EQ(entries.size(), 7u);
    const char* labels[] = {"About", "Bye!", "Description", "Question", "Search", "UI", "Xos"};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(entries[i].label, labels[i]);
        // Only index 5, UI, carries a sub-list. These indexes count from 0, whereas
        // main_menu_action counts entries from 1, so UI is entry 6 there.
        EXPECT_EQ(entries[i].sub_entries.empty(), i != 5);
    }
    EXPECT_EQ(entries[5].sub_entries, (std::vector<std::string>{"set colors", "save colors", "aux status lines"}));
}

TEST(MainMenu, DispatchTable) {
    struct Case {
        int entry, sub;
        const char* keys;  // what the action reads
        bool keeps_menu;
        const char* call;  // the action run, "" for none
        int shell_runs;
    };
    // Sub 0 means the entry itself. A sub number the entry doesn't have, such as 6,4 or 1,1, runs
    // nothing and stays in the menu, while an entry outside 1 to 7 ends it whatever the sub, as
    // -1,3 shows.
    const Case cases[] = {
        {1, 0, "x", true, "", 0},               // about box, one key
        {2, 0, "", false, "", 0},               // Bye! with nothing changed ends
        {3, 0, "", true, "say", 0},
        {4, 0, "", true, "ask", 0},
        {5, 0, "", true, "search", 0},
        {6, 1, "", true, "set colors", 0},
        {6, 2, "", true, "save colors", 0},
        {6, 3, "Esc", true, "", 0},             // key-hint editor, left at once
        {7, 0, "", true, "", 1},                // the shell
        {6, 0, "", true, "", 0},                // "UI" itself
        {6, 4, "", true, "", 0},
        {1, 1, "", true, "", 0},
        {7, 2, "", true, "", 0},
        {0, 0, "", false, "", 0},               // out of range ends the menu
        {8, 0, "", false, "", 0},
        {-1, 3, "", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + "," + std::to_string(c.sub));
        Fixture f;
        ASSERT_TRUE(f.backend.push_script(c.keys));
        EXPECT_EQ(main_menu_action(f.session, c.entry, c.sub), c.keeps_menu);
        std::vector<std::string> expected;
        if (*c.call)
            expected.push_back(c.call);
        EXPECT_EQ(f.calls, expected);
        EXPECT_EQ(f.backend.keys_left(), 0u);
        EXPECT_EQ(f.backend.shell_runs, c.shell_runs);
        EXPECT_EQ(f.desktop.windows().numbers(), (std::vector<int>{1, 9}));
    }
}

// The error must not escape from main_menu_action: a message box shows it and takes the Enter, and
// the menu stays open.
TEST(MainMenu, ActionErrorsAreReportedAndTheMenuGoesOn) {
    Fixture f;
    f.session.actions.search = [] { base::raise(base::error_user_break); };
    ASSERT_TRUE(f.backend.push_script("Enter"));  // the message box
    EXPECT_TRUE(main_menu_action(f.session, 5, 0));
    EXPECT_EQ(f.backend.keys_left(), 0u);
    EXPECT_NE(f.desktop.screen().dump_text().find("Interrupt!"), std::string::npos);
}

// Setting a slot's text moves the slot to the end of the order, so marking ask first makes it the
// first one asked about. The y discards it at once, and the later Esc doesn't bring it back; it
// only stops the leaving.
TEST(MainMenu, ConfirmByeAsksLeastRecentlyChangedFirst) {
    Fixture f;
    f.backend.keep_frames = true;
    f.session.slots.set_slot_text(SlotKind::ask, SlotText::marked("q"));
    f.session.slots.set_slot_text(SlotKind::say, SlotText::marked("d"));
    ASSERT_TRUE(f.backend.push_script("y Esc"));
    EXPECT_FALSE(confirm_bye(f.session));
    ASSERT_EQ(f.backend.frames.size(), 2u);
    EXPECT_NE(f.backend.frames[0].row_text(9).find("Discard changes in <question>? [y/N]"), std::string::npos);
    EXPECT_NE(f.backend.frames[1].row_text(9).find("Discard changes in <description>? [y/N]"), std::string::npos);
    EXPECT_TRUE(f.session.slots.slot_record(SlotKind::ask).text.is_nil());
    EXPECT_TRUE(f.session.slots.slot_record(SlotKind::say).text.is_marked());
    EXPECT_NE(f.desktop.screen().row_text(17).find("<question> discarded."), std::string::npos);
    // Asked again, only the description is left.
    ASSERT_TRUE(f.backend.push_script("Y"));
    EXPECT_TRUE(confirm_bye(f.session));
    EXPECT_TRUE(f.session.slots.slot_record(SlotKind::say).text.is_nil());
}

TEST(MainMenu, ConfirmByeClearsTheKnowledgeOfDiscardedSlots) {
    Fixture f;
    f.session.knowledge.set_question({});
    ASSERT_NE(f.session.knowledge.question(), nullptr);
    f.session.slots.set_slot_text(SlotKind::ask, SlotText::marked("q"));
    ASSERT_TRUE(f.backend.push_script("y"));
    EXPECT_TRUE(confirm_bye(f.session));
    EXPECT_EQ(f.session.knowledge.question(), nullptr);
}

TEST(MainMenu, AboutBox) {
    Fixture f;
    f.backend.keep_frames = true;
    ASSERT_TRUE(f.backend.push_script("Esc"));
    about_box(f.session);
    ASSERT_EQ(f.backend.frames.size(), 1u);
    const platform::Screen& s = f.backend.frames[0];
    std::string line;
    for (int i = 0; i < 38; ++i)
        line += "─";
    EXPECT_EQ(s.row_text(6), std::string(18, ' ') + "┌" + line + "┐");
    EXPECT_EQ(s.row_text(8), std::string(18, ' ') + "│   Vorkel Prototype                   │");
    // Column 22 is the V of the title: the frame stands in column 18 and three blanks follow it.
    EXPECT_EQ(s.at({8, 22}).attr, 18);
    EXPECT_EQ(s.at({6, 18}).attr, 94);
    EXPECT_EQ(f.desktop.windows().current_number(), 9);
    EXPECT_EQ(f.desktop.screen().row_text(8), "");
}

// Unlike an error raised inside an action, a BREAK among the keys is swallowed, and the about box
// goes on waiting until Enter.
TEST(MainMenu, CtrlCInAnActionIsDroppedNotAnError) {
    Fixture f;
    ASSERT_TRUE(f.backend.push_script("BREAK Enter"));
    EXPECT_TRUE(main_menu_action(f.session, 1, 0));  // the about box takes Enter
    EXPECT_EQ(f.backend.keys_left(), 0u);
    EXPECT_EQ(f.desktop.screen().dump_text().find("Interrupt!"), std::string::npos);
}
