// The search mode on the screen, with the engine's answers scripted: the
// question printed, answers one per line, pausing, the count, the end prompt
// and the error paths.

#include "presentation/search_mode.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "base/error.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "platform/desktop.hpp"
#include "platform/headless_backend.hpp"
#include "tests/support/events_window.hpp"
#include "tests/support/memory_console.hpp"

namespace presentation {
namespace {

// Answers from a list; after the list, no more answers, an error, or (with
// `endless`) a proof that runs on, polling the user break as the engine does
// at every step.
class ScriptedAnswers : public AnswerStream {
public:
    ScriptedAnswers(std::deque<std::string> lines, platform::UserBreak& user_break, bool endless,
                    std::optional<int> fail_with)
        : m_lines(std::move(lines)), m_break(user_break), m_endless(endless), m_fail_with(fail_with) {}
    std::optional<std::string> next_answer() override {
        ++asked;
        if (!m_lines.empty()) {
            std::string line = m_lines.front();
            m_lines.pop_front();
            return line;
        }
        if (m_fail_with)
            base::raise(*m_fail_with);
        if (!m_endless)
            return std::nullopt;
        // A long proof: Ctrl+C arrives after a while (the signal handler's
        // call), and the next poll ends it.
        for (int step = 0;; ++step) {
            if (step == 1000)
                m_break.request();
            platform::poll_user_break(m_break);
        }
    }
    int asked = 0;

private:
    std::deque<std::string> m_lines;
    platform::UserBreak& m_break;
    bool m_endless;
    std::optional<int> m_fail_with;
};

class SearchModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.open_window(WindowId::vrk_w, "", 0, 0, 24, 80);
        services.open_window(WindowId::msg_w, "Events", 16, 0, 8, 40);
        test_support::MemoryConsole console;
        frontend::TokenList tokens;
        frontend::Arena arena;
        ASSERT_TRUE(frontend::scan_text("$map !p -> {a; b; c}\n$topic @q(!p)\n$para @q\n$rule @q(a).\n"
                                        "$rule @q(b).\n$rule @q(c).\n$end_para\n",
                                        tokens, arena, messages));
        ASSERT_TRUE(frontend::parse_description(tokens, kb, messages, console)) << console.output;
        tokens.clear();
        ASSERT_TRUE(frontend::scan_text("@q(X).", tokens, arena, messages));
        ASSERT_TRUE(frontend::parse_question(tokens, kb, messages, console)) << console.output;
    }

    // Runs the mode with the answers; pausing as the engine sets it at start.
    void search(std::deque<std::string> lines, bool pausing, bool endless = false,
                std::optional<int> fail_with = std::nullopt) {
        mode.start = [=, this]() -> std::unique_ptr<AnswerStream> {
            if (pausing)
                kb.set_flag(frontend::Flag::pause_after_answers);
            else
                kb.clear_flag(frontend::Flag::pause_after_answers);
            return std::make_unique<ScriptedAnswers>(lines, user_break, endless, fail_with);
        };
        finished = run_search_mode(mode);
    }

    std::vector<std::string> events() const { return test_support::events_lines(desktop.screen()); }
    std::string seen_row(int r) const { return backend.screen().row_text(r); }
    // A row of the search window's interior as the user saw it, without
    // the frame and trailing blanks.
    std::string seen_line(int r) const {
        std::string row = backend.screen().row_bytes(r).substr(1, 78);
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }

    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    WindowTable table = WindowTable::built_in();
    WindowServices services{desktop, table};
    frontend::KnowledgeBase kb;
    frontend::EditMessages messages;
    SearchMode mode{services, {std::string(VORKEL_SOURCE_DIR) + "/data/VRK.ERR"}, kb, {}};
    bool finished = false;
};

TEST_F(SearchModeTest, AllAnswersWithoutPausingThenTheBlinkingPrompt) {
    backend.push_script("x Enter Space");
    search({"X->a", "X->b", "X->c"}, false);
    EXPECT_TRUE(finished);
    // What the user saw while the prompt waited.
    EXPECT_NE(seen_row(0).find("The answers that..."), std::string::npos);
    EXPECT_EQ(seen_line(1), "$if@q(X).");
    EXPECT_EQ(seen_line(2), "X->a");
    EXPECT_EQ(seen_line(3), "X->b");
    EXPECT_EQ(seen_line(4), "X->c");
    EXPECT_EQ(seen_line(5), "3 <answer>s.");
    EXPECT_EQ(seen_line(6), "[ press SPACE bar ]");
    // The cue line says what the prompt waits for; the search's own is back
    // under it once the prompt is gone.
    EXPECT_EQ(seen_row(24), end_prompt_cue_text);
    // The prompt's cells blink: the window's attribute with bit 7 set.
    for (int c = 1; c <= 19; ++c)
        EXPECT_EQ(backend.screen().at({6, c}).attr, 112 | 128) << c;
    EXPECT_EQ(backend.screen().at({6, 20}).attr, 112);
    // Keys other than the space bar were ignored.
    EXPECT_EQ(backend.keys_left(), 0u);
    EXPECT_EQ(events(), (std::vector<std::string>{"", "<search> mode!", "<search> completed.",
                                                  "exit <search> mode."}));
}

TEST_F(SearchModeTest, EscAtTheFirstPauseDiscontinues) {
    backend.push_script("Esc Space");
    search({"X->a", "X->b", "X->c"}, true);
    // The pause marked the cell after the answer, at the start of the next line.
    EXPECT_EQ(seen_line(2), "X->a");
    EXPECT_EQ(seen_line(3), "One <answer>.");
    EXPECT_EQ(events(), (std::vector<std::string>{"", "<search> mode!", "<search> discontinued.",
                                                  "<search> completed.", "exit <search> mode."}));
}

TEST_F(SearchModeTest, PauseMarksTheCellAfterTheAnswerAndWaitsThere) {
    services.open_window(WindowId::search_w, "", 0, 0, 24, 80);
    kb.set_flag(frontend::Flag::pause_after_answers);
    struct Case {
        const char* written;
        const char* key;
        platform::Point mark;
        bool go_on;
    };
    const Case cases[] = {
        {"X->a\n", "Down", {1, 0}, true},  // at a line start: that cell
        {"X->b", "Esc", {1, 5}, false},     // after text: one cell further on
        {"", "x", {1, 6}, true},
    };
    for (const Case& c : cases) {
        services.windows().write(c.written);
        backend.push_script(c.key);
        EXPECT_EQ(continue_wanted(services, kb), c.go_on) << c.written;
        EXPECT_EQ(services.windows().cursor(), c.mark) << c.written;
        EXPECT_EQ(services.windows().attr_at(c.mark), 15) << c.written;
    }
    kb.clear_flag(frontend::Flag::pause_after_answers);
    EXPECT_TRUE(continue_wanted(services, kb));  // no key read
}

TEST_F(SearchModeTest, NoAnswers) {
    backend.push_script("Space");
    search({}, true);
    EXPECT_EQ(seen_line(2), "No.");
}

TEST_F(SearchModeTest, CtrlCInterruptsALongSearch) {
    backend.push_script("Space");
    search({"X->a"}, false, true);
    // The break: a message box, then the events; no count, no end prompt.
    EXPECT_NE(seen_row(9).find(" User break (Ctrl+C). "), std::string::npos) << backend.dump_text();
    EXPECT_EQ(seen_line(2), "X->a");
    EXPECT_EQ(seen_line(3), "");
    EXPECT_EQ(events(), (std::vector<std::string>{"<search> mode!", "Interrupt!", "User break (Ctrl+C).",
                                                  "<search> not completed.", "exit <search> mode."}));
    EXPECT_FALSE(user_break.pending());
}

TEST_F(SearchModeTest, AnAbandonedSearchShowsErrorZero) {
    backend.push_script("Space");
    search({"X->a"}, false, false, base::error_abandoned);
    EXPECT_NE(seen_row(9).find(" Search abandoned. "), std::string::npos) << backend.dump_text();
    EXPECT_EQ(events(), (std::vector<std::string>{"<search> mode!", "Interrupt!", "Search abandoned.",
                                                  "<search> not completed.", "exit <search> mode."}));
}

TEST_F(SearchModeTest, UnknownErrorNumberIsShownAsItsNumber) {
    mode.message_files = {};
    backend.push_script("Space");
    search({}, false, false, 4242);
    EXPECT_EQ(events(), (std::vector<std::string>{"<search> mode!", "Interrupt!", "Error No. = 4242",
                                                  "<search> not completed.", "exit <search> mode."}));
}

TEST_F(SearchModeTest, WithoutAQuestionOnlyABoxIsShown) {
    kb.clear_question();
    backend.push_script("Space");
    search({"X->a"}, false);
    EXPECT_FALSE(finished);
    EXPECT_NE(seen_row(9).find(" <question> not compiled. "), std::string::npos) << backend.dump_text();
    EXPECT_EQ(events(), std::vector<std::string>{});
}

}  // namespace
}  // namespace presentation
