#pragma once
// The real terminal, through ncursesw. It shows the 80 x 25 model at the
// top-left of the terminal (only the rows that changed), maps every cell
// byte to a visible glyph, turns attributes into colours, reads keys as PC
// codes, shows a notice instead of the screen while the terminal is smaller
// than 80 x 25, runs the user's shell, and leaves the terminal as it found
// it on every way out (see platform/terminal_signals.hpp).
//
// No curses in this header.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/attr_colours.hpp"
#include "platform/backend.hpp"
#include "platform/curses_keys.hpp"

struct screen;  // ncurses' SCREEN

namespace platform {

// The notice shown while the terminal is too small, and the way out it names.
std::string size_notice(int width, int height, bool utf8);
constexpr std::string_view size_notice_quit_text =
    "or press Ctrl+Q to quit (changed texts are saved beside their files, as NAME.unsaved)";
// Both, wrapped to the terminal's width.
std::vector<std::string> size_notice_lines(int width, int height, bool utf8);
bool size_fits(int width, int height);

class CursesBackend final : public Backend {
public:
    // Starts curses on the terminal. nullptr, with the reason in `why`, when
    // standard input or output is not a terminal or the terminal cannot
    // address the cursor.
    static std::unique_ptr<CursesBackend> open(UserBreak& user_break, std::string& why);
    ~CursesBackend() override;
    CursesBackend(const CursesBackend&) = delete;
    CursesBackend& operator=(const CursesBackend&) = delete;

    void present(const Screen& screen) override;
    Key read_key(UserBreak& user_break) override;
    std::optional<Key> poll_key(UserBreak& user_break) override;
    void flush_input() override;
    void poll_quit(UserBreak& user_break) override;
    bool input_pending() override;
    bool run_shell() override;
    // platform/curses_run_program.cpp
    std::optional<int> run_program(const std::vector<std::string>& argv) override;
    void clear_terminal() override;
    void draw_pending() override;

    // Ends curses and puts the terminal back; safe to call more than once.
    void restore();

private:
    explicit CursesBackend(UserBreak& user_break) : m_user_break(user_break) {}
    bool start(std::string& why);
    void init_colours();
    void draw(bool full);
    void draw_row(int row);
    bool size_changed() const;
    void update_size();
    void show_size_notice();
    std::optional<Key> translate(int status, unsigned ch);
    std::optional<Key> read_escape();

    UserBreak& m_user_break;
    ::screen* m_screen = nullptr;
    Palette m_palette = Palette::mono;
    bool m_utf8 = false;
    bool m_size_fits = true;
    int m_rows = 0;
    int m_columns = 0;
    std::string m_clear_on_exit;  // set once the program asked for a clear screen at its end
    const Screen* m_pending = nullptr;  // presented, not drawn yet (it outlives the next draw)
    Screen m_model;
    Screen m_drawn;
    bool m_full_redraw = true;
    bool m_dirty = false;
    int m_read_errors = 0;
    std::chrono::steady_clock::time_point m_last_draw{};
    ExtraKeyCodes m_extra_keys;
};

}  // namespace platform
