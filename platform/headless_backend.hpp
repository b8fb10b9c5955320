#pragma once
// A backend without a terminal, for tests: keys come from a queue filled from a
// key script, the screen is kept as last presented and can be dumped as text
// and attributes.
//
// A key script is a list of items separated by blanks: a key name of
// platform/keys.hpp ("Enter", "Esc", "F10", "Down", "A-x", "C-c", "y"), a
// quoted string whose characters are typed one by one ("\"hello world\""),
// the word BREAK, which sets the user break at that point as Ctrl+C does, or
// the word QUIT, which ends the program there as Ctrl+Q at the size notice
// does (QuitRequest).

#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/backend.hpp"

namespace platform {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() = default;
    // The script must be valid (checked).
    explicit HeadlessBackend(std::string_view script);

    // Appends a script's items; false (and nothing appended) on an unknown item.
    bool push_script(std::string_view script);
    void push_key(Key key);
    void push_text(std::string_view text);
    void push_break();
    std::size_t keys_left() const { return m_input.size(); }

    void present(const Screen& screen) override;
    Key read_key(UserBreak& user_break) override;
    std::optional<Key> poll_key(UserBreak& user_break) override;
    // Counts the call only: a script is what the user types later, not
    // keys typed ahead.
    void flush_input() override;
    // With typeahead set, every key that has a key after it came in a burst.
    bool input_pending() override;
    bool run_shell() override;
    void clear_terminal() override;
    // With notice_shown set: drops the keys of the script up to a QUIT,
    // which raises QuitRequest (BREAK items go into the flag).
    void poll_quit(UserBreak& user_break) override;

    // The screen as last presented.
    const Screen& screen() const { return m_screen; }
    std::string dump_text() const { return m_screen.dump_text(); }
    std::string dump_attrs() const { return m_screen.dump_attrs(); }

    // When set, the screen as the user sees it each time a key is read.
    bool keep_frames = false;
    bool typeahead = false;
    // The terminal taken as too small, its size notice shown (poll_quit).
    bool notice_shown = false;
    std::vector<Screen> frames;

    int presents = 0;
    int shell_runs = 0;
    bool shell_works = true;  // what run_shell answers
    int clears = 0;
    int flushes = 0;

private:
    struct BreakItem {};
    struct QuitItem {};
    using Item = std::variant<Key, BreakItem, QuitItem>;
    // Moves leading BREAK items into the flag.
    void take_breaks(UserBreak* user_break);

    std::deque<Item> m_input;
    Screen m_screen;
};

}  // namespace platform
