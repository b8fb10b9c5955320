#include "presentation/window_console.hpp"

#include "platform/keys.hpp"
#include "presentation/data_error_view.hpp"

namespace presentation {

// Output is presented as it is written; the backend draws at most a frame
// every few milliseconds, so a search that writes a lot stays fast.
void WindowConsole::write(std::string_view text) {
    m_services.windows().write(text);
    m_services.desktop().present();
}

void WindowConsole::newline() {
    m_services.windows().newline();
    m_services.desktop().present();
}

// A long computation reads no keys: the size notice's Ctrl+Q is looked for
// here.
void WindowConsole::idle() {
    m_services.desktop().present();
    m_services.desktop().poll_quit();
}

frontend::CursorPos WindowConsole::cursor() {
    platform::Point p = m_services.windows().cursor();
    return {p.row, p.column};
}

void WindowConsole::set_cursor(frontend::CursorPos pos) {
    m_services.windows().set_cursor({pos.row, pos.column});
}

frontend::Key WindowConsole::read_key() { return m_services.desktop().read_key(); }

// The answer line of a `get`: read key by key, echoed at the cursor.
std::optional<std::string> WindowConsole::read_line() { return read_line_by_keys(*this); }

const std::atomic<bool>& WindowConsole::user_break() { return m_services.desktop().user_break().flag; }

void WindowConsole::log_event(std::string_view text) { m_services.log_event(text); }

int WindowConsole::singleton_prompt() {
    std::optional<WindowAttrs> describe = m_services.table().lookup(WindowId::describe_w);
    m_services.cue_line(describe ? to_attr(describe->screen_attr) : platform::attr_normal, singleton_cue_text);
    std::optional<int> status;
    // The editor is retried until it runs; each failed try was logged by it.
    for (int tries = 0; !status && m_read_only_edit && tries < 100; ++tries)
        status = m_read_only_edit();
    m_services.remove_cue_line();
    return status.value_or(0);
}

void WindowConsole::show_search_cue(bool pausing) {
    std::optional<WindowAttrs> search = m_services.table().lookup(WindowId::search_w);
    m_services.remove_cue_line();
    m_services.cue_line(search ? to_attr(search->screen_attr) : platform::attr_normal,
                        pausing ? pausing_cue_text : running_cue_text);
    m_services.desktop().present_now();
}

void WindowConsole::show_data_error(std::string_view file_name, std::string_view text,
                                    std::string_view message) {
    presentation::show_data_error(m_services, m_messages, m_help_file, file_name, text, message);
}

std::optional<std::string> read_line_by_keys(frontend::Console& console) {
    std::string line;
    for (;;) {
        frontend::Key k = console.read_key();
        if (k.code == 13 || k.code == 0) {
            console.newline();
            return line;
        }
        if (k.code == 8) {
            if (line.empty())
                continue;
            line.pop_back();
            frontend::CursorPos pos = console.cursor();
            console.write(" ");
            console.set_cursor(pos);
            if (pos.column > 0)
                pos.column -= 1;
            console.set_cursor(pos);
            console.write(" ");
            console.set_cursor(pos);
            continue;
        }
        if (line.size() >= max_line_keys)
            continue;
        char c = static_cast<char>(k.code);
        console.write(std::string_view(&c, 1));
        line.push_back(c);
    }
}

}  // namespace presentation
