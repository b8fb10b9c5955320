#pragma once
// A Console over memory for tests: output collects in `output` ('\n' for each
// newline), keys and lines come from queues, events collect in `events`.

#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "frontend/console.hpp"

namespace test_support {

class MemoryConsole : public frontend::Console {
public:
    std::string output;
    std::vector<std::string> events;
    std::deque<frontend::Key> keys;
    std::deque<std::string> lines;
    std::vector<std::string> data_errors;
    std::deque<int> prompt_answers;  // singleton_prompt pops these; 0 when empty
    int prompts = 0;
    std::atomic<bool> break_flag{false};

    void write(std::string_view text) override { output += text; }
    void newline() override { output += '\n'; }
    frontend::CursorPos cursor() override { return m_cursor; }
    void set_cursor(frontend::CursorPos pos) override { m_cursor = pos; }
    frontend::Key read_key() override {
        if (keys.empty())
            base::raise(base::error_end_of_input);
        frontend::Key key = keys.front();
        keys.pop_front();
        return key;
    }
    // As the batch console: no line left ends the search.
    std::optional<std::string> read_line() override {
        if (lines.empty())
            base::raise(base::error_end_of_input);
        std::string line = lines.front();
        lines.pop_front();
        return line;
    }
    const std::atomic<bool>& user_break() override { return break_flag; }
    void log_event(std::string_view text) override { events.emplace_back(text); }
    int singleton_prompt() override {
        ++prompts;
        if (prompt_answers.empty())
            return 0;
        int answer = prompt_answers.front();
        prompt_answers.pop_front();
        return answer;
    }
    void show_search_cue(bool) override {}
    void show_data_error(std::string_view file_name, std::string_view, std::string_view message) override {
        data_errors.push_back(std::string(file_name) + ": " + std::string(message));
    }

private:
    frontend::CursorPos m_cursor;
};

}  // namespace test_support
