#pragma once
// The context every screen-bound part of the program works in: the virtual
// screen, its windows, the backend that shows them and reads keys, and the
// user-break flag. It is passed explicitly (there is no global one).
//
// read_key() presents the screen first, so whatever was drawn is visible
// before the program waits.

#include "platform/backend.hpp"
#include "platform/screen.hpp"
#include "platform/settings.hpp"
#include "platform/trap.hpp"
#include "platform/user_break.hpp"
#include "platform/windows.hpp"

namespace platform {

enum class CursorMode {
    window,  // the hardware cursor at the current window's cursor
    hidden,  // no cursor (menus, lists)
};

class Desktop {
public:
    Desktop(Backend& backend, UserBreak& user_break);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }
    WindowStack& windows() { return m_windows; }
    Backend& backend() { return m_backend; }
    UserBreak& user_break() { return m_user_break; }
    // The platform settings (key-hint texts, editor settings) read at start
    // and written at exit; components read their cue-line text here.
    Settings& settings() { return m_settings; }
    const std::string& key_hint(KeyHint hint) const { return m_settings.key_hint(hint); }

    // The screen size the program sees: always 25 x 80.
    static constexpr int rows() { return screen_rows; }
    static constexpr int columns() { return screen_columns; }

    // Shows the screen now (long computations call it now and then).
    void present(CursorMode mode = CursorMode::window);
    // present() and then draw at once, not at the next frame.
    void present_now(CursorMode mode = CursorMode::window);
    // Presents, then waits for one key (see Backend::read_key).
    Key read_key(CursorMode mode = CursorMode::window);
    std::optional<Key> poll_key();
    // See Backend::poll_quit.
    void poll_quit() { m_backend.poll_quit(m_user_break); }

    // A trap whose user break drops the keys typed ahead.
    Trap trap();

    bool run_shell();
    void clear_terminal();

private:
    Backend& m_backend;
    UserBreak& m_user_break;
    Screen m_screen;
    WindowStack m_windows;
    Settings m_settings = Settings::defaults();
};

}  // namespace platform
