// The workbench console: output into the current window, events into the
// Events window, the search cue lines, the singleton prompt and line input.

#include "presentation/window_console.hpp"

#include <gtest/gtest.h>

#include "platform/desktop.hpp"
#include "platform/headless_backend.hpp"
#include "tests/support/memory_console.hpp"

namespace presentation {
namespace {

struct WindowConsoleTest : ::testing::Test {
    void SetUp() override {
        services.open_window(WindowId::msg_w, "Events", 16, 0, 8, 40);
        services.open_window(WindowId::search_w, "", 0, 0, 10, 80);
    }
    // A row inside the search window, without its frame.
    std::string line(int r) const {
        std::string text = desktop.screen().row_bytes(r).substr(1, 78);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::string row(int r) const {
        std::string text = desktop.screen().row_bytes(r);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    WindowTable table = WindowTable::built_in();
    WindowServices services{desktop, table};
    frontend::EditMessages messages;
    WindowConsole console{services, messages, "vrk-hlp.txt"};
};

TEST_F(WindowConsoleTest, WritesAtTheCurrentWindowsCursor) {
    console.write("ab");
    console.newline();
    console.write("c");
    EXPECT_EQ(console.cursor().row, 1);
    EXPECT_EQ(console.cursor().column, 1);
    console.set_cursor({0, 5});
    console.write("x");
    EXPECT_EQ(line(1), "ab   x");
    EXPECT_EQ(line(2), "c");
    console.log_event("an event");
    EXPECT_EQ(row(17).substr(0, 9), "\xb3" "an event");
    console.write("d");  // the current window is still the search window
    EXPECT_EQ(line(1), "ab   xd");
}

TEST_F(WindowConsoleTest, SearchCuesReplaceEachOtherInTheSearchColours) {
    services.cue_line(94, " search...");
    console.show_search_cue(true);
    EXPECT_EQ(row(24), std::string(pausing_cue_text));
    console.show_search_cue(false);
    EXPECT_EQ(row(24), std::string(running_cue_text));
    EXPECT_EQ(desktop.screen().at({24, 0}).attr, 112);
    services.remove_cue_line();
    EXPECT_EQ(row(24), "");  // one cue line was up at a time
}

TEST_F(WindowConsoleTest, SingletonPromptRetriesTheEditorUntilItRuns) {
    int calls = 0;
    std::string cue_while_editing;
    console.set_read_only_edit([&]() -> std::optional<int> {
        cue_while_editing = row(24);
        if (++calls < 3)
            return std::nullopt;
        return 1;
    });
    EXPECT_EQ(console.singleton_prompt(), 1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(cue_while_editing, std::string(singleton_cue_text));
    EXPECT_EQ(row(24), "");
}

TEST_F(WindowConsoleTest, LineInputEchoesAndTakesBackspace) {
    backend.push_script("\"ab\" Backspace \"c\" Enter");
    EXPECT_EQ(console.read_line(), "ac");
    EXPECT_EQ(line(1), "ac");
    EXPECT_EQ(console.cursor().row, 1);
}

TEST_F(WindowConsoleTest, UserBreakIsTheDesktopsFlag) {
    EXPECT_FALSE(console.user_break().load());
    user_break.request();
    EXPECT_TRUE(console.user_break().load());
}

// A console that records the cursor moves of the line input.
class CursorConsole : public test_support::MemoryConsole {
public:
    std::string cells = std::string(10, '.');
    int column = 0;
    void write(std::string_view text) override {
        MemoryConsole::write(text);
        for (char c : text)
            cells[static_cast<std::size_t>(column++)] = c;
    }
    void newline() override {
        MemoryConsole::newline();
        column = 0;
    }
    frontend::CursorPos cursor() override { return {0, column}; }
    void set_cursor(frontend::CursorPos pos) override { column = pos.column; }
};

frontend::Key key(std::uint8_t code, std::uint8_t scan = 0) { return frontend::Key{code, scan}; }

TEST(LineInput, EchoesKeysAndHonoursBackspace) {
    CursorConsole console;
    console.keys = {key(8), key('a'), key('b'), key(8), key('c'), key(13), key('z')};
    EXPECT_EQ(read_line_by_keys(console), "ac");
    // Backspace blanked the cell at the cursor and the b before it; c took the b's place.
    EXPECT_EQ(console.cells.substr(0, 4), "ac .");
    EXPECT_EQ(console.output.back(), '\n');
    EXPECT_EQ(console.keys.size(), 1u);            // the z is left for the next read
}

TEST(LineInput, AnExtendedKeyEndsTheLineAndIsDropped) {
    CursorConsole console;
    console.keys = {key('1'), key('2'), key(0, 72), key('x')};
    EXPECT_EQ(read_line_by_keys(console), "12");
    EXPECT_EQ(console.keys.size(), 1u);
}

}  // namespace
}  // namespace presentation
