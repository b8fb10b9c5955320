// Searching as a user does it, with the real engine: an example loaded and
// compiled through the text modes, then the search mode with pausing, Esc, the
// user break, and a faulty data file.

#include "shell/search_action.hpp"

#include <atomic>
#include <chrono>
#include <thread>

#include "presentation/data_error_view.hpp"
#include "shell/text_mode.hpp"
#include "tests/shell/workbench_fixture.hpp"

namespace shell::testing {
namespace {

class SearchTask : public WorkbenchTest {
protected:
    // Loads a file into the slot and compiles it, as from the text menu.
    void compile(SlotKind slot, const std::string& name, const std::string& text) {
        write_file(name, text);
        keys("l \"" + name + "\" Enter");
        run_text_mode(ctx, slot);
        keys("e F10");
        ASSERT_FALSE(runs_out_of_keys([&] { run_text_mode(ctx, slot); })) << seen();
        ASSERT_EQ(last_events(2)[0], std::string(slot_name(slot)) + " compiled.") << now();
    }
    void load_family() {
        compile(SlotKind::say, "family.SAY", read_source("examples/family.SAY"));
        compile(SlotKind::ask, "family.ASK", read_source("examples/family.ASK"));
    }
    static std::string read_source(const std::string& name) {
        return base::read_text_file(std::string(VORKEL_SOURCE_DIR) + "/" + name).value_or("");
    }
    // A row of the search window's interior as last seen, trailing blanks cut.
    std::string line(int r) const {
        std::string row = backend.screen().row_bytes(r).substr(1, 78);
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }
};

TEST_F(SearchTask, EscAfterTheFirstAnswer) {
    load_family();
    // Esc at the first pause; the end prompt waits for the space bar.
    keys("Esc x Space");
    ASSERT_TRUE(runs_out_of_keys([&] { run_search(ctx); }) == false);
    EXPECT_EQ(last_events(4), (std::vector<std::string>{"<search> mode!", "<search> discontinued.",
                                                        "<search> completed.", "exit <search> mode."}));
    // What the user saw at the end prompt.
    EXPECT_EQ(line(1), "$if@ancestor(ann,Who).");
    EXPECT_EQ(line(2), "Who->bob");
    EXPECT_EQ(line(3), "One <answer>.");
    EXPECT_EQ(line(4), "[ press SPACE bar ]");
}

TEST_F(SearchTask, SteppingThroughEveryAnswer) {
    load_family();
    backend.keep_frames = true;
    keys("Space Space Space Space Space Space Space");
    run_search(ctx);
    EXPECT_EQ(line(2), "Who->bob");
    EXPECT_EQ(line(3), "Who->beth");
    EXPECT_EQ(line(8), "6 <answer>s.");
    EXPECT_EQ(line(9), "[ press SPACE bar ]");
    // While pausing, the cue line names the keys.
    bool cue = false;
    for (const platform::Screen& frame : backend.frames)
        cue = cue || frame.row_text(24) == std::string(presentation::pausing_cue_text);
    EXPECT_TRUE(cue);
    EXPECT_EQ(last_events(3), (std::vector<std::string>{"<search> mode!", "<search> completed.",
                                                        "exit <search> mode."}));
}

TEST_F(SearchTask, SearchWithoutAQuestion) {
    keys("Space");
    EXPECT_FALSE(run_search(ctx));
    EXPECT_NE(seen_row(9).find(" <question> not compiled. "), std::string::npos) << seen();
}

TEST_F(SearchTask, CtrlCStopsAnEndlessSearch) {
    // A loop that never ends and never grows.
    compile(SlotKind::say, "loop.SAY", "$map !p -> {a}\n");
    compile(SlotKind::ask, "loop.ASK", "$no_pause, $repeat ($yes) $until ($zap).\n");
    // Ctrl+C as the signal handler delivers it, from outside the search,
    // until the search has taken it.
    std::atomic<bool> done{false};
    std::thread presser([&] {
        while (!done.load()) {
            user_break.request();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    keys("Space");
    run_search(ctx);
    done = true;
    presser.join();
    EXPECT_NE(seen_row(9).find(" User break (Ctrl+C). "), std::string::npos) << seen();
    // No count text, no end prompt.
    for (int r = 1; r < 23; ++r)
        EXPECT_NE(line(r), "No.") << r;
    for (int r = 1; r < 23; ++r) {
        EXPECT_EQ(line(r).find("<answer>"), std::string::npos) << r;
        EXPECT_EQ(line(r).find("press SPACE"), std::string::npos) << r;
    }
    EXPECT_EQ(last_events(5), (std::vector<std::string>{"<search> mode!", "Interrupt!", "User break (Ctrl+C).",
                                                        "<search> not completed.", "exit <search> mode."}));
}

TEST_F(SearchTask, FaultyDataFileIsShownAndTheSearchAbandoned) {
    // The third claim names another verb.
    write_file("bad.dat", "@capital(france, paris)\n@capital(italy, rome)\n@city(oslo)\n");
    compile(SlotKind::say, "caps.SAY",
            "$map !place -> {$name}\n$topic @capital(!place, !place) -> \"bad.dat\"\n");
    compile(SlotKind::ask, "caps.ASK", "$no_pause, @capital(Country, City).\n");
    backend.keep_frames = true;
    keys("Esc Space");
    run_search(ctx);
    const platform::Screen* view = nullptr;
    for (const platform::Screen& frame : backend.frames)
        if (frame.dump_text().find("<data> error") != std::string::npos)
            view = &frame;
    ASSERT_NE(view, nullptr);
    std::string shown = view->dump_text();
    EXPECT_NE(shown.find("DISPLAY"), std::string::npos) << shown;
    EXPECT_NE(shown.find("bad.dat"), std::string::npos) << shown;
    EXPECT_NE(shown.find("$file declared as @capital(!place,!place)"), std::string::npos) << shown;
    EXPECT_EQ(view->row_text(24), std::string(presentation::data_error_cue_text));
    // The two good claims were answers before the fault was met.
    EXPECT_EQ(line(3), "Country->france, City->paris");
    EXPECT_EQ(line(4), "Country->italy, City->rome");
    EXPECT_EQ(last_events(4), (std::vector<std::string>{"Interrupt!", "Search abandoned.", "<search> not completed.",
                                                        "exit <search> mode."}));
}

TEST_F(SearchTask, DataFileThatDoesNotScanPutsTheCursorOnTheFault) {
    write_file("bad.dat", "@capital(france, paris)\n@capital(italy, ~rome)\n");
    compile(SlotKind::say, "caps.SAY",
            "$map !place -> {$name}\n$topic @capital(!place, !place) -> \"bad.dat\"\n");
    compile(SlotKind::ask, "caps.ASK", "@capital(Country, City).\n");
    backend.keep_frames = true;
    keys("Esc Space");
    run_search(ctx);
    const platform::Screen* view = nullptr;
    for (const platform::Screen& frame : backend.frames)
        if (frame.dump_text().find("<data> error") != std::string::npos && !view)
            view = &frame;
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->dump_text().find("Cursor points to error."), std::string::npos) << view->dump_text();
    ASSERT_TRUE(view->cursor_visible);
    EXPECT_EQ(view->at(view->cursor).ch, '~') << view->dump_text();
    // Scanning fails before any claim is read: no answer was shown.
    EXPECT_EQ(line(3), "");
    EXPECT_EQ(last_events(3), (std::vector<std::string>{"Search abandoned.", "<search> not completed.",
                                                        "exit <search> mode."}));
}

TEST_F(SearchTask, GetReadsTheAnswerLineWithEchoInTheSearchWindow) {
    compile(SlotKind::say, "squares.SAY", read_source("examples/squares.SAY"));
    compile(SlotKind::ask, "squares.ASK", read_source("examples/squares.ASK"));
    // 12, a typing slip taken back, 0; the pause after the one answer; the
    // end prompt.
    keys("\"12\" Enter \"7\" Backspace \"0\" Enter Space Space");
    run_search(ctx);
    std::string window;
    for (int r = 1; r < 23; ++r)
        window += line(r) + "\n";
    EXPECT_NE(window.find("{$number}:12\nsquare 144, cube 1728\n"), std::string::npos) << window;
    EXPECT_NE(window.find("{$number}:0\nBye.\n"), std::string::npos) << window;
    EXPECT_NE(window.find("Bye.\nYes.\nOne <answer>.\n[ press SPACE bar ]"), std::string::npos) << window;
}

// The terminal shrinks while a search runs: the search reads no keys, yet
// the notice's Ctrl+Q ends the program at once, the keys typed at the
// notice before it dropped.
TEST_F(SearchTask, QuitAtTheSizeNoticeDuringALongSearch) {
    compile(SlotKind::say, "upto.SAY",
            "$topic @upto({$number})\n$para @upto\n"
            "$rule @upto(N) $if { {$number}: N == 300000 -> $yes ; $add(N, 1, M), @upto(M) }.\n$end_para\n");
    compile(SlotKind::ask, "upto.ASK", "@upto(0).");
    backend.notice_shown = true;
    keys("x Esc QUIT Space");
    EXPECT_THROW(run_search(ctx), platform::QuitRequest);
    EXPECT_EQ(last_events(1), std::vector<std::string>{"<search> mode!"}) << now();
    EXPECT_EQ(backend.keys_left(), 1u);  // the space after the Ctrl+Q is left
    // With the screen shown, a search reads nothing it was not asked for.
    backend.notice_shown = false;
    keys("Space");
    run_search(ctx);
    EXPECT_EQ(backend.keys_left(), 0u);
    EXPECT_EQ(last_events(2), (std::vector<std::string>{"<search> completed.", "exit <search> mode."}));
}

}  // namespace
}  // namespace shell::testing
