/*
 * Ties the window stack, the screen and the backend together: present() puts the current cursor
 * into the screen and hands it to the backend, which may draw it later.
 */
#include "platform/desktop.hpp"

namespace platform {

Desktop::Desktop(Backend& backend, UserBreak& user_break)
    : m_backend(backend), m_user_break(user_break), m_windows(m_screen) {}

void Desktop::present(CursorMode mode) {
    auto cursor = m_windows.cursor_on_screen();
    m_screen.cursor_visible = mode == CursorMode::window && cursor.has_value();
    if (cursor)
        m_screen.cursor = *cursor;
    m_backend.present(m_screen);
}

void Desktop::present_now(CursorMode mode) {
    present(mode);
    m_backend.draw_pending();
}

Key Desktop::read_key(CursorMode mode) {
    present(mode);
    return m_backend.read_key(m_user_break);
}

std::optional<Key> Desktop::poll_key() { return m_backend.poll_key(m_user_break); }

Trap Desktop::trap() {
    // The callback captures this, so the desktop must outlive the trap.
    return Trap(m_user_break, [this] { m_backend.flush_input(); });
}

bool Desktop::run_shell() {
    bool started = m_backend.run_shell();
    present();
    return started;
}

void Desktop::clear_terminal() {
    // Cleared along with the backend's copy, or the next present() would bring the old text back.
    m_screen.clear();
    m_backend.clear_terminal();
}

}  // namespace platform
