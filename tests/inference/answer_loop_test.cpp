// The answer loop the search mode and `vorkel run` share: what it shows, asks
// and logs for answers that run out, a user who stops them, and an error.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "inference/search.hpp"

namespace inference {
namespace {

// Plays back the given lines, one per call. Once they are gone, a call raises the given error, or
// returns nullopt when there is none, which ends the answers normally.
class Scripted : public AnswerStream {
public:
    Scripted(std::deque<std::string> lines, std::optional<int> error_at_end)
        : m_lines(std::move(lines)), m_error(error_at_end) {}
    std::optional<std::string> next_answer() override {
        if (m_lines.empty()) {
            if (m_error)
                base::raise(*m_error);
            return std::nullopt;
        }
        std::string line = m_lines.front();
        m_lines.pop_front();
        return line;
    }

private:
    std::deque<std::string> m_lines;
    std::optional<int> m_error;
};

// Records everything in one list, in order: "show X", "ask", "log X", "error N".
class RecordingView : public SearchView {
public:
    std::vector<std::string> seen;
    int stop_after = -1;  // answers the user takes before Esc; -1: all

    void show_line(std::string_view line) override { seen.push_back("show " + std::string(line)); }
    bool continue_wanted() override {
        seen.push_back("ask");
        // A negative stop_after is caught before the decrement, so it stays -1 and the user goes
        // on to the end. With 1, the first ask lowers it to 0 and the reply is no; with 2, the
        // second ask is refused.
        return stop_after < 0 || --stop_after > 0;
    }
    void log_event(std::string_view text) override { seen.push_back("log " + std::string(text)); }
    void report_error(int number) override { seen.push_back("error " + std::to_string(number)); }
    // Turns a base::Error thrown by the step into its number; nullopt means that the step
    // finished. Other exceptions pass through and fail the test.
    std::optional<int> run_trapped(const std::function<void()>& step) override {
        try {
            step();
        } catch (const base::Error& e) {
            return e.number;
        }
        return std::nullopt;
    }
};

TEST(AnswerLoop, ShowsCountsAndLogs) {
    struct Case {
        const char* name;
        std::deque<std::string> answers;
        std::optional<int> error;
        int stop_after;
        // The loop's expected return value: a stop by the user still counts as completed, only an
        // error does not.
        bool completed;
        // The exact order matters: a stop is logged before the count is shown, and an error leaves
        // the count out.
        std::vector<std::string> seen;
    } cases[] = {
        {"no answer", {}, std::nullopt, -1, true, {"show No.", "log <search> completed."}},
        {"all answers",
         {"X->a", "X->b"},
         std::nullopt,
         -1,
         true,
         {"show X->a", "ask", "show X->b", "ask", "show 2 <answer>s.", "log <search> completed."}},
        {"stopped after the first",
         {"X->a", "X->b"},
         std::nullopt,
         1,
         true,
         {"show X->a", "ask", "log <search> discontinued.", "show One <answer>.", "log <search> completed."}},
        {"an error after an answer",
         {"Yes."},
         base::error_stack_overflow,
         -1,
         false,
         {"show Yes.", "ask", "error 1010", "log <search> not completed."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingView view;
        view.stop_after = c.stop_after;
        // The stream is made only when the loop calls this, from a copy of the answers, as
        // Scripted empties its own queue.
        bool completed = run_answer_loop(
            [&] { return std::unique_ptr<AnswerStream>(std::make_unique<Scripted>(c.answers, c.error)); }, view);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(view.seen, c.seen);
    }
}

// The error comes from making the stream, before there is one to read, so nothing is shown or
// asked.
TEST(AnswerLoop, AnErrorWhileStartingIsReported) {
    RecordingView view;
    EXPECT_FALSE(run_answer_loop([]() -> std::unique_ptr<AnswerStream> { base::raise(base::error_user_break); },
                                 view));
    EXPECT_EQ(view.seen, (std::vector<std::string>{"error 1050", "log <search> not completed."}));
}

}  // namespace
}  // namespace inference
