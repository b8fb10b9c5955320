/*
 * Lets the fuzz targets run with no user or screen: output is only counted and reading ends at
 * once instead of waiting. The count lets two parses be compared by how much they wrote.
 */
#pragma once
// The Console of the fuzz targets: counts what is written, has no input.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/console.hpp"
#include "base/error.hpp"

namespace fuzz {

class NullConsole : public frontend::Console {
public:
    std::size_t written = 0;
    std::atomic<bool> flag{false};
    void write(std::string_view text) override { written += text.size(); }
    // Counts as one character, so "ab" and a newline make 3.
    void newline() override { ++written; }
    frontend::CursorPos cursor() override { return {}; }
    void set_cursor(frontend::CursorPos) override {}
    frontend::Key read_key() override { base::raise(base::error_end_of_input); }
    std::optional<std::string> read_line() override { return std::nullopt; }
    // Returned by reference, so a caller holding it sees later changes.
    const std::atomic<bool>& user_break() override { return flag; }
    void log_event(std::string_view) override {}
    int singleton_prompt() override { return 0; }
    void show_search_cue(bool) override {}
    void show_data_error(std::string_view, std::string_view, std::string_view) override {}
};

}  // namespace fuzz
