/*
 * Both ends keep one order: note the current window's number, change the stack, then select that
 * number again, 0 meaning there is none to return to.
 */
#include "platform/cue_hint.hpp"

namespace platform {

CueHint::CueHint(Desktop& desktop, Attr attr, const std::string& text) : m_desktop(desktop) {
    if (text.empty())
        return;
    WindowStack& windows = desktop.windows();
    int caller = windows.current_number();
    // Over a caller's cue line the hint keeps that line's colours.
    if (windows.select(cue_line_window))
        attr = windows.current()->screen_attr();
    windows.make(WindowSpec{cue_line_window, attr, 0, "", screen_rows - 1, 0, 1, screen_columns});
    windows.write_run({0, 0}, screen_columns, text);
    // Stays false for an empty text, so the destructor then leaves a caller's cue line alone.
    m_shown = true;
    if (caller != 0)
        windows.select(caller);
}

CueHint::~CueHint() {
    if (!m_shown)
        return;
    WindowStack& windows = m_desktop.windows();
    int caller = windows.current_number();
    windows.remove(cue_line_window);
    if (caller != 0 && caller != cue_line_window)
        windows.select(caller);
}

}  // namespace platform
